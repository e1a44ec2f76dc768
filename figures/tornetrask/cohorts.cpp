#include "figures/tornetrask/cohorts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

// Which study's results the slots hold: the drawings draw only their own.
using Ready = CohortsReady;
Ready& ready = data.cohorts_ready;

constexpr int kEndYear = 2010; // the S18 and S9 figures end here; their tables at least here
// Texts right of a panel stand this far right of its frame, past the count scale (grr + 8).
constexpr int kCohortTextsRight = 100;

// What S18 and S9 differ in.
struct PairSet {
    Ready kind;
    const char* files[4];
    const char* table;
    const char* pooled[2]; // titles of the pooled columns
    double ylow, yhigh;
    const char* count1; // count label of panel 1
    const char* legend[6];
};

const PairSet kS18 = {Ready::s18,
                      {"../../raw/torn/G08o.raw", "../../raw/torn/G08y.raw", "../../raw/torn/G12o.raw",
                       "../../raw/torn/G12y.raw"},
                      "S18.col",
                      {"G08 All", "G12 All"},
                      0.3,
                      2.0,
                      "G08 counts",
                      {"TRW G08 Old Trees", "TRW G12 Old Trees", "TRW G08 Young Trees", "TRW G12 Young Trees",
                       "TRW G08 All Trees", "TRW G12 All Trees"}};

const PairSet kS9 = {Ready::s9,
                     {"../../raw/torn/G11o.mxd", "../../raw/torn/G11y.mxd", "../../raw/torn/G12o.mxd",
                      "../../raw/torn/G12y.mxd"},
                     "S9.col",
                     {"G11.mxd", "G12.mxd"},
                     0.6,
                     1.53,
                     "G11 counts",
                     {"MXD G11 Old Trees", "MXD G12 Old Trees", "MXD G11 Young Trees", "MXD G12 Young Trees",
                      "MXD G11 All Trees", "MXD G12 All Trees"}};

// Reads the files into an emptied store and detrends them into slot `slot` (cf := slot).
bool chronology(int slot, std::initializer_list<std::string_view> files) {
    if (!study::read_group(files))
        return false;
    cf = slot;
    stand::detrend();
    return true;
}

// Says once that rows beyond a slot's capacity were left out of a copy.
void beyond_capacity(int rows) {
    if (rows > 0)
        stand::out_err(core::fmt_i(rows, 1) + " rows beyond " + core::fmt_i(kYearCap, 1) + " years left out");
}

// Copies rows 1..n of slot `from` into slot `to` from row r0 on: the values and, when `counts`,
// the counts and flags. Returns the number of rows beyond the slot's capacity (left out).
int shift_rows(int from, int to, int r0, int n, bool counts) {
    int lost = 0;
    for (int r = 1; r <= n; ++r) {
        const int row = r0 + r - 1;
        if (row > kYearCap) {
            ++lost;
            continue;
        }
        crn(row, to) = crn(r, from);
        if (counts) {
            num(row, to) = num(r, from);
            okc(row, to) = okc(r, from);
        }
    }
    return lost;
}

void pair_study(const PairSet& p) {
    ready = Ready::none;
    for (int k = 1; k <= 4; ++k)
        study::set_path(k, p.files[k - 1]);
    study::rcs_options(1, false);
    for (int k = 1; k <= 4; ++k)
        if (!chronology(k, {cnam(k)}))
            return;
    if (!chronology(5, {cnam(1), cnam(2)}) || !chronology(6, {cnam(3), cnam(4)}))
        return;
    int m = cfy(1), last = cly(1);
    for (int k = 2; k <= 6; ++k) {
        m = std::min(m, cfy(k));
        last = std::max(last, cly(k));
    }
    for (int s = 10; s <= 16; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    cfy(10) = m;
    int lost = 0;
    for (int k = 1; k <= 6; ++k) {
        const int r0 = cfy(k) - m + 1;
        lost += shift_rows(k, k + 10, r0, cyr(k), true);
        cfy(k + 10) = r0;
        cly(k + 10) = std::min(r0 + cyr(k) - 1, kYearCap);
    }
    beyond_capacity(lost);
    ready = p.kind;

    std::vector<std::string> lines;
    for (int k = 1; k <= 4; ++k)
        lines.push_back(core::sub(cnam(k), 16, 8));
    lines.push_back(p.pooled[0]);
    lines.push_back(p.pooled[1]);
    const int rows = std::min(std::max(kEndYear, last) - m + 1, kYearCap);
    for (int r = 1; r <= rows; ++r) {
        std::string l = core::fmt_i(m + r - 1, 6);
        for (int s = 11; s <= 16; ++s)
            l += core::fmt_i(num(r, s), 5) + core::fmt_f(crn(r, s), 8, 3);
        lines.push_back(l);
    }
    study::write_lines(p.table, lines);
}

// A curve of `n` points with gaps where ok is 0.
void draw_points(const std::vector<double>& xs, const std::vector<double>& ys, const std::vector<int>& ok) {
    const int n = static_cast<int>(xs.size());
    if (n < 1)
        return;
    crcsutil::line_miss(n, core::Span1<const double>(xs.data(), n), core::Span1<const double>(ys.data(), n),
                        core::Span1<const int>(ok.data(), n));
}

// Rows first..last of slot s against the years m + r - 1.
void slot_curve(int s, int first, int last, int m) {
    std::vector<double> xs, ys;
    std::vector<int> ok;
    for (int r = std::max(first, 1); r <= std::min(last, kYearCap); ++r) {
        xs.push_back(m + r - 1);
        ys.push_back(crn(r, s));
        ok.push_back(okc(r, s));
    }
    draw_points(xs, ys, ok);
}

// One panel of a cohort figure: axis texts, count bars (when any), frame, grid, count label and
// two curves with their legends.
struct Panel {
    int top, bottom;
    bool xlabels;
    const char* yname;
    double ylow, yhigh;
    std::vector<int> bars; // empty: none
    std::string count;     // empty: none
    std::string legend1, legend2;
};

template <class Curve1, class Curve2>
void panel(const Panel& p, int x1, int x2, Curve1 first, Curve2 second) {
    grl = 200;
    grr = 2400;
    grt = p.top;
    grb = p.bottom;
    gfx::labels(p.xlabels ? "FLOAT" : "NONE", "X");
    gfx::name(p.xlabels ? "Calendar Year" : "", "X");
    gfx::name(p.yname, "Y");
    if (!p.bars.empty()) {
        const int n = static_cast<int>(p.bars.size());
        stand::plot_trees(n, core::Span1<const int>(p.bars.data(), n));
    }
    crcsutil::zibbox(x1, x2, p.ylow, p.yhigh);
    study::panel_grid(1);
    // The legends and the count label one under another right of the frame, clear of the count
    // scale: inside it the grid line next to the top and the curves ran through them.
    const int x = grr + kCohortTextsRight;
    if (!p.count.empty())
        gfx::messag(p.count, x, grt + 105);
    gfx::setclr(9);
    first();
    gfx::messag(p.legend1, x, grt + 25);
    gfx::setclr(12);
    second();
    gfx::messag(p.legend2, x, grt + 65);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);
}

void pair_draw(const PairSet& p) {
    if (ready != p.kind)
        return;
    const int m = cfy(10);
    const int end = std::max(kEndYear, m + 1);
    const int n = std::min(end - m + 1, kYearCap);
    auto counts = [&](int s) {
        std::vector<int> c;
        for (int r = 1; r <= n; ++r)
            c.push_back(num(r, s));
        return c;
    };
    auto curve = [&](int s) { return [s, m] { slot_curve(s, cfy(s), cly(s), m); }; };
    panel({140, 460, false, "Index", p.ylow, p.yhigh, counts(15), p.count1, p.legend[0], p.legend[1]}, m, end,
          curve(11), curve(13));
    panel({470, 790, false, "Index", p.ylow, p.yhigh, counts(16), "G12 counts", p.legend[2], p.legend[3]}, m,
          end, curve(12), curve(14));
    panel({800, 1120, true, "Index", p.ylow, p.yhigh, {}, "", p.legend[4], p.legend[5]}, m, end, curve(15),
          curve(16));
}

} // namespace

void g12g08t() { pair_study(kS18); }
void g12g11() { pair_study(kS9); }
void g12g08td() { pair_draw(kS18); }
void g12g11d() { pair_draw(kS9); }

void g11g08() {
    ready = Ready::none;
    const char* files[8] = {"../../raw/torn/supp/G08oA15.mxd", "../../raw/torn/supp/G08yA14.mxd",
                            "../../raw/torn/G11oA.mxd",        "../../raw/torn/G11yA.mxd",
                            "../../raw/torn/supp/G08o15.mxd",  "../../raw/torn/supp/G08y14.mxd",
                            "../../raw/torn/G11o.mxd",         "../../raw/torn/G11y.mxd"};
    for (int k = 1; k <= 8; ++k)
        study::set_path(k, files[k - 1]);
    study::set_label(10, "G11A St Dev");
    study::set_label(11, "G11A");
    study::set_label(12, "G11");
    study::rcs_options(1, true);
    for (int k = 1; k <= 7; k += 2) {
        if (!chronology(k, {cnam(k), cnam(k + 1)}))
            return;
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, k + 1) = r <= cyr(k) ? xcsd(r, 12) : 0.0;
    }
    int m = cfy(1), last = cly(1);
    for (int k = 3; k <= 7; k += 2) {
        m = std::min(m, cfy(k));
        last = std::max(last, cly(k));
    }
    for (int s = 11; s <= 18; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, s) = 0.0;
    int lost = 0;
    for (int k = 1; k <= 7; k += 2) {
        const int r0 = cfy(k) - m + 1;
        lost += shift_rows(k, k + 10, r0, cyr(k), false);
        shift_rows(k + 1, k + 11, r0, cyr(k), false); // the spread, on the rows of slot k
    }
    beyond_capacity(lost);
    ready = Ready::s6;

    std::vector<std::string> lines;
    for (int k = 1; k <= 8; ++k)
        lines.push_back(study::file_part(cnam(k)));
    const int rows = std::min(last - m + 1, kYearCap);
    for (int r = 1; r <= rows; ++r) {
        std::string l = core::fmt_i(m + r - 1, 6);
        for (int s = 11; s <= 18; ++s)
            l += core::fmt_f(crn(r, s), 8, 3);
        lines.push_back(l);
    }
    study::write_lines("S6.col", lines);
}

void g11g08d() {
    if (ready != Ready::s6)
        return;
    const int y1 = cfy(1), y2 = cly(1);
    // Values of slot s (chronology slot k, whose years and flags it follows) over the figure's years.
    auto curve = [y1, y2](int s, int k) {
        return [s, k, y1, y2] {
            std::vector<double> xs, ys;
            std::vector<int> ok;
            for (int r = 1; r <= cyr(k); ++r) {
                const int y = cfy(k) + r - 1;
                if (y < y1 || y > y2)
                    continue;
                xs.push_back(y);
                ys.push_back(crn(r, s));
                ok.push_back(okc(r, k));
            }
            draw_points(xs, ys, ok);
        };
    };
    // Counts of slot k in the figure's years (0 outside its span).
    auto counts = [y1, y2](int k) {
        std::vector<int> c;
        for (int y = y1; y <= y2; ++y) {
            const int r = y - cfy(k) + 1;
            c.push_back(r >= 1 && r <= cyr(k) ? num(r, k) : 0);
        }
        return c;
    };
    const std::string g11a_sd = core::rtrim(wnam(10)), g11a = core::rtrim(wnam(11)),
                      g11 = core::rtrim(wnam(12));
    panel({140, 460, false, "Index", 0.6, 1.53, counts(1), "G08 count", "G08", g11}, y1, y2, curve(5, 5),
          curve(7, 7));
    panel({470, 790, false, "Index", 0.6, 1.53, counts(3), "G11 count", "G08A", g11a}, y1, y2, curve(1, 1),
          curve(3, 3));
    panel({800, 1120, false, "St. Dev", 0.0, 0.29, {}, "", "G08 St.Dev", "G11 St.Dev"}, y1, y2, curve(6, 5),
          curve(8, 7));
    panel({1130, 1450, true, "St. Dev", 0.0, 0.29, {}, "", "G08A St.Dev", g11a_sd}, y1, y2, curve(2, 1),
          curve(4, 3));
}

} // namespace vantle
