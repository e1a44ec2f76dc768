#include "crossdater/correlate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/correl.h"
#include "crossdater/crossdate.h"
#include "crossdater/screen.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "platform/gfx.h"

namespace vimoutil {

namespace {

constexpr int kCorrPasses = 1000;
constexpr int kMissing = -9999; // cyrs of a segment not made
constexpr int kMaxLag = 10;
constexpr double kFew = 2.0; // a cell of fewer than 3 pairs

// Lag table: 21 columns of 110 from x 300 (column j for lag j - 11), rows of 44 from y 350.
constexpr int kTabX = 300, kTabY = 350, kColW = 110, kRowH = 44;
// Best-fit list: a column of 225 a piece from x 200.
constexpr int kFitX = 200, kFitW = 225, kFitTop = 370, kFitY = 445, kFitStep = 45, kBest = 6;
constexpr int kFitHeadY = 407;                      // the headings between the years and the rows
constexpr int kFitNoteY = kFitY + kFitStep * kBest; // what a column holds, under the rows
constexpr int kLegendY = 270;                       // the lag legend, above the lag table's headings
constexpr int kRowsNoteDy = 35;                     // the line under the lag table, below its last row

int top() { return vimodata::nd + 1; }
int bottom() { return vimodata::nd + 2; }

// The lags computed for the segment s .. e: the shifted top window stays inside the top copy.
int lag_from(int s) { return std::max(-kMaxLag, vimodata::fy(top()) - s); }
int lag_to(int e) { return std::min(kMaxLag, vimodata::ly(top()) - e); }

// A cell of the lag table: sign and two decimals without the leading digit ("+.45", "-.07");
// +-1.00 shows as "+1.0" / "-1.0".
std::string lag_cell(double r) {
    const double v = core::round_dec(r, 2);
    if (v >= 1.0)
        return "+1.0";
    if (v <= -1.0)
        return "-1.0";
    const long h = std::lround(std::fabs(v) * 100.0);
    return std::string(v < 0.0 ? "-." : "+.") + (h < 10 ? "0" : "") + std::to_string(h);
}

// A correlation of the best-fit list in 4 characters with two decimals, the leading zero
// dropped when the sign needs its place; -1.00 does not fit and shows as "****".
std::string fit_cell(double r) {
    const double v = core::round_dec(r, 2);
    if (v >= 1.0)
        return "1.00";
    if (v <= -1.0)
        return "****";
    const long h = std::lround(std::fabs(v) * 100.0);
    return std::string(v < 0.0 ? "-." : "0.") + (h < 10 ? "0" : "") + std::to_string(h);
}

// Heading of lag g in 3 characters: "-10", " -9", ..., "  0", " +1", ..., "+10".
std::string lag_heading(int g) {
    std::string s = std::to_string(std::abs(g));
    if (g != 0)
        s.insert(0, 1, g > 0 ? '+' : '-');
    return core::fmt_a(s, 3);
}

// First and last year of a segment or piece as two 5-column fields, a blank between them when
// the last year fills its five columns (before -999).
std::string year_pair(int first, int last) {
    return core::fmt_i(first, 5) + (last < -999 ? " " : "") + core::fmt_i(last, 5);
}

// The first and last year (year_pair) at (x, y) in the text height in force, or smaller where
// the eleven characters of years before -999 would reach past `room` page units from x (the
// lag table's left edge, the next piece's years).
void year_pair_at(int first, int last, int x, int y, int room) {
    const std::string text = year_pair(first, last);
    const int h = gfx::text_height();
    int fit = h;
    while (fit > 10 && gfx::text_length(text, fit) > room)
        --fit;
    gfx::height(fit);
    gfx::messag(text, x, y);
    gfx::height(h);
}

// Rows of the lag table: the segments made.
int made_rows() {
    int rows = 0;
    for (int i = 1; i <= vimodata::kLagSegs; ++i)
        if (vimodata::cyrs(1, i) > kMissing)
            ++rows;
    return rows;
}

// A line under the lag table's rows.
void rows_line(const std::string& text) {
    if (text.empty())
        return;
    gfx::setclr(15);
    gfx::messag(text, kTabX, kTabY + kRowH * made_rows() + kRowsNoteDy);
}

void box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

} // namespace

int common_years() {
    using namespace vimodata;
    return std::max(0, std::min(ly(top()), ly(bottom())) - std::max(fy(top()), fy(bottom())) + 1);
}

Bounds segment_bounds(int olap, int most, const std::string& shared) {
    Bounds r{std::max(4, olap + 1), most, olap + 1 > 4 ? "above the Overlap " + std::to_string(olap) : "",
             ""};
    if (shared.empty())
        return r;
    const std::string years = "the " + std::to_string(most) + " years " + shared;
    if (r.lo > r.hi)
        r.lo_set = (r.lo_set.empty() ? std::string("of 4 years or more") : r.lo_set) + " within " + years;
    else
        r.hi_set = years;
    return r;
}

int start_within(int start, int lo, int hi) {
    const int now = std::clamp(start, lo, hi);
    if (now != start) {
        using namespace vimodata;
        const int first = std::max(fy(top()), fy(bottom())), last = std::min(ly(top()), ly(bottom()));
        core::message(
            fmt::format("Start Year {} now {}: a Segment of {} years starts by {} within the common "
                        "years {}-{}",
                        start, now, seg, hi, first, last));
    }
    return now;
}

void start_years(int& lo, int& hi) {
    using namespace vimodata;
    lo = std::max(fy(top()), fy(bottom()));
    hi = std::max(lo, std::min(ly(top()), ly(bottom())) - seg + 1);
}

void cor_but(int start) {
    using namespace vimodata;
    b(47).label = core::pad(core::fmt_i(seg, 4), kLabel);
    b(48).label = core::pad(core::fmt_i(olap, 4), kLabel);
    b(50).label = core::pad(core::fmt_i(start, 6), kLabel);
    graph_mes("Correlation");
    for (int k = 46; k <= 52; ++k)
        but_draw(k, 14);
    for (int m = 13; m <= 15; ++m)
        mwrite(m);
    gfx::setclr(15);
    gfx::messag(kLagLegend, kTabX, kLegendY);
}

int cor_tab(int start) {
    using namespace vimodata;
    const int t = top(), bt = bottom();
    const int o1 = std::max(fy(t), fy(bt)), o2 = std::min(ly(t), ly(bt));
    const int y1 = std::max(o1, start), last = o2 - seg + 1;
    const int d = std::max(seg - olap, 1);
    cyrs.fill(kMissing);
    ctab.fill(0.0);
    int n = 0;
    auto add = [&](int s, int e) {
        ++n;
        cyrs(1, n) = s;
        cyrs(2, n) = e;
    };
    int all = 0;
    if (o2 - o1 + 1 < seg) {
        if (o2 >= o1)
            add(o1, o2); // a common span shorter than a segment: one segment over it
        all = n;
    } else {
        const int stop = std::min(y1 + (kLagSegs - 1) * d, last + d - 1);
        for (int y = y1; y <= stop; y += d) {
            const int s = std::min(y, last);
            add(s, s + seg - 1);
        }
        if (y1 <= last + d - 1)
            all = (last + d - 1 - y1) / d + 1;
    }
    for (int i = 1; i <= n; ++i) {
        const int s = cyrs(1, i), e = cyrs(2, i);
        for (int g = lag_from(s); g <= lag_to(e); ++g) {
            double r = kFew;
            pair_cor(t, s + g, bt, s, e - s + 1, r);
            ctab(g + kMaxLag + 1, i) = r;
        }
    }
    return all;
}

std::string lag_rows(int all, int start) {
    using namespace vimodata;
    const int rows = made_rows();
    const int common = common_years();
    if (rows == 1 && common < seg)
        return "One segment over the " + std::to_string(common) + " common years, fewer than the segment's " +
               std::to_string(seg);
    const int first = std::max(fy(top()), fy(bottom())), last = std::min(ly(top()), ly(bottom()));
    if (start <= first || rows == 0) {
        if (all > rows)
            return "Segments 1 to " + std::to_string(rows) + " of " + std::to_string(all) +
                   " shown: a later Start Year shows the rest";
        return "";
    }
    // From a typed Start Year the segments are counted from it, not from the first common year:
    // the years shown are said against the common years.
    return "Segments of " + std::to_string(cyrs(1, 1)) + " to " + std::to_string(cyrs(2, rows)) +
           " shown of the common years " + std::to_string(first) + " to " + std::to_string(last) +
           ": an earlier " + (all > rows ? "or later " : "") + "Start Year shows the rest";
}

void cor_plot() {
    using namespace vimodata;
    const int rows = made_rows();
    const int right = kTabX + kLags * kColW, bottom_y = kTabY + kRowH * rows;
    auto cell_x = [](int j) { return kTabX + kColW * (j - 1); };
    // Whether column j of row i holds a computed correlation of at least 3 pairs.
    auto shown = [](int i, int j) {
        const int g = j - kMaxLag - 1;
        return g >= lag_from(cyrs(1, i)) && g <= lag_to(cyrs(2, i)) && ctab(j, i) != kFew;
    };
    gfx::height(20);
    gfx::setclr(7);
    if (rows > 0)
        box(cell_x(kMaxLag + 1), kTabY, cell_x(kMaxLag + 2), bottom_y);
    gfx::setclr(12);
    for (int i = 1; i <= rows; ++i) {
        int best = 0;
        for (int j = 1; j <= kLags; ++j)
            if (shown(i, j) && (best == 0 || ctab(j, i) > ctab(best, i)))
                best = j;
        if (best > 0)
            box(cell_x(best), kTabY + kRowH * (i - 1), cell_x(best + 1), kTabY + kRowH * i);
    }
    gfx::setclr(2);
    gfx::line(kTabX, kTabY, right, kTabY);
    gfx::line(kTabX, kTabY, kTabX, bottom_y);
    for (int j = 1; j <= kLags; ++j) {
        gfx::setclr(2);
        gfx::line(cell_x(j + 1), kTabY, cell_x(j + 1), bottom_y);
        gfx::setclr(12);
        gfx::messag(lag_heading(j - kMaxLag - 1), cell_x(j) + 10, 325);
    }
    for (int i = 1; i <= rows; ++i) {
        const int yb = kTabY + kRowH * i;
        gfx::setclr(2);
        gfx::line(kTabX, yb, right, yb);
        gfx::setclr(9);
        year_pair_at(cyrs(1, i), cyrs(2, i), 120, yb - 25, kTabX - 10 - 120);
        gfx::setclr(15);
        for (int j = 1; j <= kLags; ++j)
            if (shown(i, j))
                gfx::messag(lag_cell(ctab(j, i)), cell_x(j) + 17, yb - 25);
    }
    gfx::height(25);
}

void cor_best() {
    using namespace vimodata;
    const int t = top(), bt = bottom();
    const int len = std::max({seg, yr(t) / 8, 1});
    core::Vec1<double> best(kBest);
    core::Vec1<int> offset(kBest);
    // Missing rings of each copy before ring j, at j: a piece and a window without any take the
    // correlation of all their pairs at once, as the one with flags would.
    auto missing_before = [](int k) {
        core::Vec1<int> m(yr(k) + 1);
        for (int j = 1; j <= yr(k); ++j)
            m(j + 1) = m(j) + (xok(ring_pos(k, j)) == 1 ? 0 : 1);
        return m;
    };
    const core::Vec1<int> mt = missing_before(t), mb = missing_before(bt);
    int piece = 0;
    for (int ps = fy(t); ps <= ly(t) - len + 1; ps += len) {
        ++piece;
        best.fill(-1.0);
        offset.fill(0);
        int places = 0; // entries that a window filled
        const int it = ps - fy(t) + 1;
        const bool whole_piece = len >= 3 && mt(it + len) == mt(it);
        for (int y = fy(bt); y <= ly(bt) - len + 1; ++y) {
            double r = kFew;
            const int ib = y - fy(bt) + 1;
            if (whole_piece && mb(ib + len) == mb(ib))
                cov(core::Span1<const double>(ax, ad(bt) + ib - 1, len),
                    core::Span1<const double>(ax, ad(t) + it - 1, len), len, r);
            else if (!pair_cor(t, ps, bt, y, len, r))
                continue;
            if (!(r > best(kBest)))
                continue;
            int at = 1; // after the entries at least as large: equal values keep the earlier window first
            while (best(at) >= r)
                ++at;
            for (int j = kBest; j > at; --j) {
                best(j) = best(j - 1);
                offset(j) = offset(j - 1);
            }
            best(at) = r;
            offset(at) = ps - y;
            places = std::min(places + 1, kBest);
        }
        const int x = kFitX + kFitW * (piece - 1);
        gfx::setclr(9);
        year_pair_at(ps, ps + len - 1, x - 32, kFitTop, kFitW - 15);
        gfx::setclr(15);
        gfx::messag("Corr", x, kFitHeadY);
        gfx::setclr(12);
        gfx::messag("  Lag", x + 80, kFitHeadY);
        for (int j = 1; j <= kBest; ++j) {
            const int y = kFitY + kFitStep * (j - 1);
            gfx::setclr(15);
            if (j > places) { // no window filled this place: no correlation, no lag
                gfx::messag("****", x, y);
                continue;
            }
            gfx::messag(fit_cell(best(j)), x, y);
            gfx::setclr(12);
            gfx::messag(core::fmt_i(offset(j), 5), x + 80, y);
        }
    }
    gfx::setclr(15);
    if (piece > 0)
        gfx::messag("Each column: a piece of the top series (its years), its " + std::to_string(kBest) +
                        " best places in the bottom series: correlation and lag (**** no place)",
                    kFitX - 32, kFitNoteY);
}

} // namespace vimoutil

namespace vimoprocs {

void cor_menu() {
    using namespace vimodata;
    int lo = 0, hi = 0;
    vimoutil::start_years(lo, hi);
    int start = lo;
    for (int pass = 1; pass <= vimoutil::kCorrPasses; ++pass) {
        gfx::erase();
        vimoutil::cor_but(start);
        if (b(49).hi != 0) {
            const int all = vimoutil::cor_tab(start);
            vimoutil::cor_plot();
            vimoutil::rows_line(vimoutil::lag_rows(all, start));
        } else {
            vimoutil::cor_best();
        }
        gfx::sendbf();
        vimoutil::mouse_click(46, 52);
        switch (mous) {
        case 46:
            return;
        case 47: {
            // A bound set by the other field or by the pair's years is named with it.
            const vimoutil::Bounds s =
                vimoutil::segment_bounds(olap, vimoutil::common_years(), "the pair shares");
            vimoutil::typed_number(47, seg, s.lo, s.hi, "Segment", " years", s.lo_set, s.hi_set);
            b(99).label = vimoutil::number_label(seg); // the start menu shows the same values
            vimoutil::start_years(lo, hi);             // the first segment starts no later than the last can
            start = vimoutil::start_within(start, lo, hi);
            break;
        }
        case 48: {
            const int common = vimoutil::common_years();
            const bool by_seg = seg - 1 < common;
            const std::string shared = "the " + std::to_string(common) + " years the pair shares";
            vimoutil::typed_number(48, olap, 1, std::min(seg - 1, common), "Overlap", " years", "",
                                   by_seg       ? "below the Segment " + std::to_string(seg)
                                   : common < 1 ? "within " + shared
                                                : shared);
            b(100).label = vimoutil::number_label(olap);
            break;
        }
        case 50:
            vimoutil::start_years(lo, hi);
            vimoutil::typed_number(50, start, lo, hi, "Start Year");
            break;
        case 49:
        case 51:
            b(49).hi = mous == 49 ? 1 : 0;
            b(51).hi = mous == 51 ? 1 : 0;
            break;
        case 52:
            if (!vimoutil::may_drop(vimoutil::kWarnCorChoose))
                break;
            if (choose_screen)
                choose_screen();
            if (!vimoutil::copies_ready())
                return;
            vimoutil::start_years(lo, hi);
            start = lo;
            break;
        default:
            break;
        }
    }
}

} // namespace vimoprocs
