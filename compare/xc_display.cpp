#include "compare/xc_display.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/stores.h"
#include "compare/xcorr.h"
#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/folders.h"
#include "series/names.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "utils/graph.h"

namespace chron {

namespace {

using detdata::b;

bool xc_hi(int k) { return b(k).hi != 0; }
bool row_op() { return xc_hi(396) || xc_hi(398); }
bool col_op() { return xc_hi(395) || xc_hi(397); }

std::string col_name(int p) { return core::rtrim(store_view(detdata::toplin).name(chrondata::xco(p))); }
std::string row_name(int q) { return core::rtrim(store_view(detdata::botlin).name(chrondata::xro(q))); }

// A series name of up to 20 characters in its place of the table, written at the largest height,
// at most h, at which its ink stays within `room` page units of its corner: to the right for a
// row name (angle 0), down the page for a column name slanted by `deg` degrees (negative: the
// names fall to the right). The height in force is left as it was.
void name_at(const std::string& name, int x, int y, int h, int deg, double room) {
    const double rad = deg * 3.14159265358979 / 180;
    const double along = deg == 0 ? 1.0 : std::abs(std::sin(rad)), across = deg == 0 ? 0.0 : std::cos(rad);
    const double reach = along * gfx::text_length(name, h) + across * h; // grows with the height
    const int fit = reach <= room ? h : std::max(1, static_cast<int>(std::floor(room * h / reach)));
    const int was = gfx::text_height();
    gfx::height(fit);
    gfx::angle(deg);
    gfx::messag(name, x, y);
    gfx::angle(0);
    gfx::height(was);
}

void xc_display_place(int k, int x1, int y1, int x2, int y2) {
    b(k).x1 = x1;
    b(k).y1 = y1;
    b(k).x2 = x2;
    b(k).y2 = y2;
    b(k).label = std::string(detdata::kLabel, ' ');
    b(k).on = 1;
    b(k).hi = 1;
}

void fill4(int xa, int ya, int xb, int yb, int xc, int yc, int xd, int yd) {
    const int x[4] = {xa, xb, xc, xd}, y[4] = {ya, yb, yc, yd};
    gfx::areaf(x, y, 4);
}
void rect(int x1, int y1, int x2, int y2) { fill4(x1, y1, x2, y1, x2, y2, x1, y2); }

// Visible counts and first positions kept inside the lists.
void fit_view(int rows) {
    using namespace chrondata;
    lrow = std::min(rows, xrf);
    lcoll = std::min(19, xcf);
    xcy = std::min(xcy, xrf - lrow + 1);
    xcx = std::min(xcx, xcf - lcoll + 1);
}

bool chosen(int p) {
    for (int i = 1; i <= detdata::chs; ++i)
        if (detdata::chc(i) == p)
            return true;
    return false;
}

} // namespace

std::string xc_cell(double v) {
    const std::string s = core::fmt_f(v, 4, 2, core::Ovf::stars);
    return s[0] == '*' ? core::fmt_f(v, 4, 1, core::Ovf::stars) : s;
}

int xc_bar(double v) { return static_cast<int>(core::nint(100.0 * v) * 233 / 80); }

std::string xc_note() {
    using namespace chrondata;
    // Pairs of two series, and apart the cells of a series against itself (counted only where the
    // table holds no pair of two).
    struct Tally {
        int pairs = 0, short_pairs = 0, most = 0, flat = 0;
    } two, self;
    // A pair counts once: with one store on both sides the cells (c, r) and (r, c) hold the same
    // two series, and (c, c) a series against itself.
    const bool one_store = detdata::toplin == detdata::botlin;
    std::set<std::pair<int, int>> seen;
    for (int p = 1; p <= xcf; ++p)
        for (int q = 1; q <= xrf; ++q) {
            const int c = xco(p), r = xro(q);
            if (c < 1 || c > kTable || r < 1 || r > kTable)
                continue;
            const std::pair<int, int> pair =
                one_store ? std::pair(std::min(c, r), std::max(c, r)) : std::pair(c, r);
            if (!seen.insert(pair).second)
                continue;
            Tally& t = one_store && c == r ? self : two;
            ++t.pairs;
            if (xt95(c, r) != kNoCorr)
                continue;
            if (xtn(c, r) < kMinPairs) {
                ++t.short_pairs;
                t.most = std::max(t.most, xtn(c, r));
            } else {
                ++t.flat;
            }
        }
    const auto [pairs, short_pairs, most, flat] = two.pairs > 0 ? two : self;
    const auto count = [](int n) { return std::to_string(n) + (n == 1 ? " pair" : " pairs"); };
    std::string note;
    if (short_pairs > 0)
        note = fmt::format("a pair needs {} common years with values; {}, at most {}", kMinPairs,
                           short_pairs == pairs
                               ? std::string("no pair here has them")
                               : count(short_pairs) + (short_pairs == 1 ? " has" : " have") + " fewer",
                           most);
    if (flat > 0)
        note += (note.empty() ? "" : "; ") + count(flat) + (flat == 1 ? " has" : " have") +
                " a series constant over its common years";
    return note.empty() ? note : "-- (no correlation): " + note;
}

void plot_xc() {
    if (xc_hi(406)) {
        const std::string file = xc_hi(402) ? "XCDisp.eps" : "XCPlot.eps";
        b(406).hi = 0;
        // A figure of an earlier run is replaced only at the next "Save .ps".
        if (stand::may_replace(file, "Save .ps") && crcsutil::can_create(file)) {
            detdata::psok = 1;
            gfx::disfin();
            gfx::metafl("EPS");
            detdata::figm = file;
            gfx::setfil(file);
            crcsutil::plot_psbeg();
            xc_hi(402) ? plot_xc2() : plot_xc1();
            crcsutil::plot_psend();
            if (gfx::file_written())
                stand::note_saved(file);
            core::message(crcsutil::ps_saved_note(file));
        }
    }
    xc_hi(402) ? plot_xc2() : plot_xc1();
    gfx::setclr(15);
}

void plot_xc1() {
    using namespace chrondata;
    fit_view(30);
    ys = 46;
    xs = 121;
    const int bot = 240 + 46 * lrow, right = 342 + 121 * lcoll;
    xc_display_place(389, 40, 240, 342, bot);
    xc_display_place(390, 40, 148, right, 240);
    gfx::height(18);
    gfx::linwid(1);
    gfx::setclr(14);
    if (row_op() && detdata::chs >= 1) {
        for (int q = xcy; q <= xcy + lrow - 1; ++q)
            if (chosen(q))
                rect(40, 240 + 46 * (q - xcy), 342, 240 + 46 * (q - xcy + 1));
    } else if (col_op() && detdata::chs > 0) {
        for (int p = xcx; p <= xcx + lcoll - 1; ++p)
            if (chosen(p)) {
                const int x = 342 + 121 * (p - xcx);
                fill4(x - 242, 148, x, 240, x + 121, 240, x - 121, 148);
            }
    }
    gfx::setclr(15);
    gfx::line(40, 240, 40, bot);
    for (int i = 0; i <= lcoll; ++i) {
        const int x = 342 + 121 * i;
        gfx::line(x - 242, 148, x, 240);
        gfx::line(x, 240, x, bot);
    }
    gfx::line(100, 148, right - 242, 148);
    for (int i = 0; i <= lrow; ++i)
        gfx::line(40, 240 + 46 * i, right, 240 + 46 * i);
    // Row names end before the first column's line; column names above the table's top line.
    for (int q = xcy; q <= xcy + lrow - 1; ++q)
        name_at(row_name(q), 48, 256 + 46 * (q - xcy), 18, 0, 342 - 6 - 48);
    for (int p = xcx; p <= xcx + lcoll - 1; ++p)
        name_at(col_name(p), 181 + 121 * (p - xcx), 148, 18, -20, 240 - 2 - 148);
    for (int p = xcx; p <= xcx + lcoll - 1; ++p)
        for (int q = xcy; q <= xcy + lrow - 1; ++q) {
            const int c = xco(p), r = xro(q);
            if (blank95 == 1 && xt95(c, r) != 1)
                continue;
            const std::string cell = xt95(c, r) == kNoCorr ? "  --" : xc_cell(xtt(c, r));
            gfx::messag(cell + " ", 352 + 121 * (p - xcx), 256 + 46 * (q - xcy));
        }
    // What the "--" cells mean, under the table, where they show (cells not significant left
    // blank show none).
    if (const std::string note = xc_note(); blank95 != 1 && !note.empty())
        gfx::messag(note, 40, bot + 30);
    gfx::height(22);
    gfx::linwid(4);
    gfx::messag("CROSS CORRELATION TABLE (uses available years)", 342, 98);
    gfx::linwid(1);
}

void plot_xc2() {
    using namespace chrondata;
    fit_view(6);
    ys = 233;
    xs = 121;
    const int bot = 300 + 233 * lrow, right = 282 + 121 * lcoll;
    xc_display_place(389, 40, 300, 282, bot);
    xc_display_place(390, 40, 184, right, 300);
    gfx::height(18);
    gfx::setclr(14);
    if (col_op() && detdata::chs > 0) {
        for (int p = xcx; p <= xcx + lcoll - 1; ++p)
            if (chosen(p)) {
                const int x = 282 + 121 * (p - xcx);
                fill4(x - 242, 184, x, 300, x + 121, 300, x - 121, 184);
            }
    }
    if (row_op() && detdata::chs > 0) {
        for (int q = xcy; q <= xcy + lrow - 1; ++q)
            if (chosen(q)) {
                const int t = 300 + 233 * (q - xcy);
                rect(282, t + 174, 882, t + 232);
            }
    }
    gfx::setclr(8);
    for (int i = 0; i <= lcoll; ++i) {
        const int x = 282 + 121 * i;
        gfx::line(x - 242, 184, x, 300);
    }
    gfx::line(40, 184, right - 242, 184);
    for (int q = xcy; q <= xcy + lrow - 1; ++q) {
        const int t = 300 + 233 * (q - xcy);
        for (int i = 0; i <= lcoll; ++i)
            gfx::line(282 + 121 * i, t, 282 + 121 * i, t + 174);
        for (int k = 0; k <= 3; ++k)
            gfx::line(282, t + 58 * k, right, t + 58 * k);
    }
    // The bars before every text: a bar above 0.4 or below -0.2 reaches past its band (up to
    // the legend at 1.0), and the texts written after it stay readable over it.
    for (int p = xcx; p <= xcx + lcoll - 1; ++p) {
        const int x = 282 + 121 * (p - xcx);
        for (int q = xcy; q <= xcy + lrow - 1; ++q) {
            const int base = 300 + 233 * (q - xcy) + 116;
            const int c = xco(p), r = xro(q);
            gfx::setclr(11);
            rect(x + 12, base, x + 108, base - xc_bar(xtt(c, r)));
            gfx::setclr(12);
            rect(x + 24, base, x + 48, base - xc_bar(xte(c, r)));
            gfx::setclr(9);
            rect(x + 72, base, x + 96, base - xc_bar(xtl(c, r)));
        }
    }
    gfx::setclr(8);
    static const char* const scale[4] = {" 0.4", " 0.2", " 0.0", "-0.2"};
    for (int q = xcy; q <= xcy + lrow - 1; ++q) {
        const int t = 300 + 233 * (q - xcy);
        for (int k = 0; k <= 3; ++k)
            gfx::messag(scale[k], 202, t + 58 * k - 10);
        gfx::height(22);
        gfx::linwid(4);
        gfx::messag(row_name(q), 290, t + 193);
        gfx::height(18);
        gfx::linwid(1);
    }
    // Column names above the first band's top scale number (10 above its line).
    for (int p = xcx; p <= xcx + lcoll - 1; ++p)
        name_at(col_name(p), 153 + 121 * (p - xcx), 197, 18, -27, 300 - 10 - 2 - 197);
    gfx::height(22);
    gfx::setclr(15);
    gfx::linwid(4);
    gfx::messag("CROSS CORRELATION PLOT", 40 + (right - 282) / 2, 82);
    gfx::setclr(11);
    gfx::messag("Full Period", 887, 142);
    gfx::setclr(12);
    gfx::messag("First Half", 1492, 142);
    gfx::setclr(9);
    gfx::messag("Second Half", 2097, 142);
    gfx::linwid(1);
    gfx::height(18);
}

bool write_xctab() {
    using namespace chrondata;
    const std::string file = std::string(kXcDir) + "/" + kXcReport;
    if (!stand::make_folder(kXcDir))
        return true;
    if (!stand::may_replace(file, "Ok"))
        return false;
    stand::OutFile out;
    if (!out.open(file, false, "Open"))
        return true;
    auto put = [&](const std::string& s) { out.put(s, "Write ", file); };
    // The names in their 12 characters, made unique over the columns and rows together: names
    // that would read alike there are told apart, and a series on both sides (one store on both)
    // reads the same in its column and its row.
    std::vector<std::pair<int, int>> series; // (store kind, series number), columns first
    std::vector<std::string> names;
    auto name_of = [&](int kind, int s, const std::string& name) {
        const auto at = std::find(series.begin(), series.end(), std::pair(kind, s));
        if (at != series.end())
            return static_cast<std::size_t>(at - series.begin());
        series.emplace_back(kind, s);
        names.push_back(name);
        return names.size() - 1;
    };
    core::Vec1<std::size_t> cols(xcf), rows(xrf); // each column's and row's entry of `names`
    for (int p = 1; p <= xcf; ++p)
        cols(p) = name_of(detdata::toplin, xco(p), col_name(p));
    for (int q = 1; q <= xrf; ++q)
        rows(q) = name_of(detdata::botlin, xro(q), row_name(q));
    const std::vector<rawfmt::Renamed> renamed = rawfmt::column_names(names, 12);
    put("Cross Correlation tables");
    bool dashed = false; // a cell shows "--"
    for (int c0 = 1; c0 <= xcf; c0 += 12) {
        const int ce = std::min(c0 + 11, xcf);
        for (int h = 0; h <= 2; ++h) {
            std::string s(static_cast<std::size_t>(12 + 5 * h), ' ');
            for (int p = c0 + h; p <= ce; p += 3)
                s += core::pad(names[cols(p)], 12) + "   ";
            put(core::rtrim(s));
        }
        for (int q = 1; q <= xrf; ++q) {
            std::string s = core::pad(names[rows(q)], 12);
            for (int k = 0; k <= 11; ++k) {
                const int p = c0 + k;
                if (p > ce || (blank95 == 1 && xt95(xco(p), xro(q)) != 1))
                    s += "     ";
                else if (xt95(xco(p), xro(q)) == kNoCorr) {
                    s += "   --";
                    dashed = true;
                } else {
                    s += ' '; // a blank before every value
                    s += xc_cell(xtt(xco(p), xro(q)));
                }
            }
            put(s);
        }
    }
    // What the "--" cells mean, as under the table on the screen.
    if (const std::string note = xc_note(); dashed && !note.empty()) {
        put("");
        put(note);
    }
    const bool written = out.ok();
    out.close("Write ", file);
    if (written) {
        rawfmt::say_renamed(file + " - names that would read alike made unique", renamed);
        stand::tell_saved(file);
    }
    return true;
}

} // namespace chron
