#include "figures/yamal1/growth_rcs.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr const char* kGrowthRcsAll = "../../raw/yam/yml-all.raw";
constexpr int kGrowthRcsThick = 7; // thick where more rings than this stand behind an age or year
constexpr int kSlow = 22, kFast = 23;

core::Span1<const int> growth_rcs_counts_of(int s) { return core::Span1<const int>(num.column(s), kYearCap); }

void clear_slot(int s) {
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = 0;
        okc(r, s) = 0;
    }
    cfy(s) = cly(s) = cyr(s) = 0;
}

// Reads the collection and runs both standardisations with `classes` growth classes; `curves`
// are the engine's curves copied to slots b + 1.., the first three of them also giving the
// smoothed chronologies of slots b + 5 to b + 7. False when the study ended on missing input.
bool growth_runs(int classes, std::initializer_list<int> curves) {
    study::set_path(1, kGrowthRcsAll);
    study::rcs_options(classes, true);
    cdsp = 50;
    tst = 4;
    if (!study::read_group("Yamal", {kGrowthRcsAll}))
        return false;
    for (int b : {1, 11}) {
        if (b == 11)
            gtr = 3;
        cf = b;
        stand::detrend();
        const int m = std::clamp(cyr(b), 0, kYearCap);
        for (int s = b + 1; s <= b + 7; ++s)
            clear_slot(s);
        int j = 0;
        for (int g : curves) {
            ++j;
            const int s = b + j, last = std::min(sly(g), kClassCap);
            cfy(s) = sfy(g);
            cly(s) = sly(g);
            cyr(s) = sly(g) - sfy(g) + 1;
            for (int a = 1; a <= last; ++a) {
                crn(a, s) = mval(a, g);
                num(a, s) = mcnt(a, g);
                okc(a, s) = mok(a, g);
            }
            if (j > 3)
                continue;
            const int c = b + 4 + j;
            cfy(c) = cfy(b);
            cly(c) = cly(b);
            cyr(c) = cyr(b);
            for (int r = 1; r <= m; ++r) {
                crn(r, c) = xcsm(r, g);
                num(r, c) = xnum(r, g);
                okc(r, c) = cok(r, g);
            }
        }
    }
    return true;
}

// Slots 22 and 23: the second run's indices of the trees of curve 1 and of curve 2 averaged by
// year of slot 1's axis, every ring (estimated ones too), then smoothed at 50 years.
void class_means() {
    for (int s : {kSlow, kFast})
        clear_slot(s);
    for (int i = 1; i <= nc; ++i) {
        if (trm(i) != 1 && trm(i) != 2)
            continue;
        const int s = 21 + trm(i), p = fy(i) - cfy(1) + 1;
        for (int t = 0; t < yr(i); ++t) {
            const int r = p + t;
            if (r < 1 || r > kYearCap)
                continue;
            crn(r, s) += dx(ad(i) + t);
            ++num(r, s);
        }
    }
    const int m = std::clamp(cyr(1), 0, kYearCap);
    for (int s : {kSlow, kFast}) {
        for (int r = 1; r <= m; ++r) {
            okc(r, s) = num(r, s) > 0 ? 1 : 0;
            if (num(r, s) > 0)
                crn(r, s) /= num(r, s);
        }
        cfy(s) = cfy(1);
        cly(s) = cly(1);
        cyr(s) = cyr(1);
        study::smooth_slot(s, s, 50);
    }
}

void growth_rcs_box(int top, int bottom) {
    grl = 200;
    grr = 2400;
    grt = top;
    grb = bottom;
}

void growth_rcs_title(std::string_view t, int y) {
    gfx::setclr(15);
    gfx::messag(t, 1200, y);
    gfx::endgrf();
}

// The years the panels b to d show: from the later of year 1 and slot 1's first year to its
// last, as rows lo..hi of slot 1's axis. False when there are none.
bool year_rows(int& lo, int& hi, int& x0, int& x1) {
    const int n = std::min(cyr(1), kYearCap);
    if (!study::rows_in(cfy(1), n, std::max(1, cfy(1)), cly(1), lo, hi))
        return false;
    x0 = cfy(1) + lo - 1;
    x1 = std::max(cfy(1) + hi - 1, x0 + 1);
    return true;
}

// Panel a: the curves by ring age over the ring counts of the all-tree curve (slot `all`).
// One curve of a panel: its slot, the slot whose counts set its width, its colour, its legend's x.
struct Curve {
    int slot, width, colour, legend_x = 0;
};

void age_panel(int all, double top, std::initializer_list<Curve> curves, std::string_view caption) {
    growth_rcs_box(150, 550);
    gfx::name("Ring Age", "X");
    gfx::name("Ring Width", "Y");
    const int oldest = std::clamp(cly(all), 1, kClassCap);
    stand::plot_trees(oldest, growth_rcs_counts_of(all));
    crcsutil::zibbox(1, std::max(oldest, 2), 0.0, top);
    study::panel_grid(1);
    for (const Curve& c : curves) {
        const int s = c.slot;
        gfx::setclr(c.colour);
        if (cyr(s) >= 1)
            study::depth_rows(cfy(s), std::min(cly(s), kClassCap), 1, study::slot_values(s),
                              growth_rcs_counts_of(s), kGrowthRcsThick);
        gfx::messag(wnam(s), c.legend_x, 105);
    }
    // Between the frame's top and the first grid line below it (47 apart when the top is 1.7).
    growth_rcs_title(caption, 160);
}

// Panels b and c: the curves over the years shown.
void year_panel(int top, int bottom, double ylow, double yhigh, std::initializer_list<Curve> curves,
                std::string_view caption, int caption_y) {
    int lo = 0, hi = 0, x0 = 0, x1 = 0;
    const bool any = year_rows(lo, hi, x0, x1);
    growth_rcs_box(top, bottom);
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("Index Value", "Y");
    if (any)
        stand::plot_trees(hi - lo + 1, core::Span1<const int>(num.column(1) + lo - 1, hi - lo + 1));
    crcsutil::zibbox(any ? x0 : 1, any ? x1 : 2, ylow, yhigh);
    study::panel_grid(1);
    for (const Curve& c : curves) {
        gfx::setclr(c.colour);
        if (any)
            study::depth_rows(lo, hi, cfy(1), study::slot_values(c.slot), growth_rcs_counts_of(c.width),
                              kGrowthRcsThick);
    }
    growth_rcs_title(caption, caption_y);
}

// Panel d: the curves' counts drawn as values; the y labels without decimals only here. The
// caption stands between the frame's top (1420) and the first grid line below it.
void count_panel(double yhigh, std::string_view yname, std::initializer_list<Curve> curves,
                 std::string_view caption, int caption_y) {
    int lo = 0, hi = 0, x0 = 0, x1 = 0;
    const bool any = year_rows(lo, hi, x0, x1);
    growth_rcs_box(1420, 1770);
    gfx::labels("FLOAT", "X");
    gfx::labdig(-1, "Y");
    gfx::name("Calendar Year", "X");
    gfx::name(yname, "Y");
    crcsutil::zibbox(any ? x0 : 1, any ? x1 : 2, 0.0, yhigh);
    study::panel_grid(1);
    core::Vec1<double> v(kYearCap);
    for (const Curve& c : curves) {
        for (int r = 1; r <= kYearCap; ++r)
            v(r) = num(r, c.slot);
        gfx::setclr(c.colour);
        if (any)
            study::depth_rows(lo, hi, cfy(1), core::Span1<const double>(v.data(), kYearCap),
                              growth_rcs_counts_of(c.width), kGrowthRcsThick);
    }
    growth_rcs_title(caption, caption_y);
    gfx::labdig(1, "Y");
}

} // namespace

void yml_growth() {
    data.growth_ended = true;
    for (int k : {2, 6})
        study::set_label(k, "Slowest Growth");
    for (int k : {3, 7})
        study::set_label(k, "Medium Growth");
    for (int k : {4, 8})
        study::set_label(k, "Fastest Growth");
    study::set_label(5, "All trees");
    if (!growth_runs(3, {1, 2, 3, 12}))
        return;
    data.growth_ended = false;
}

void yml_growthd() {
    if (data.growth_ended)
        return;
    age_panel(5, 1.7, {{2, 2, 9, 300}, {3, 3, 12, 850}, {4, 4, 11, 1400}, {5, 5, 15, 1950}},
              "a) Three-curve RCS, Sig-free");
    year_panel(700, 1050, 0.3, 2.0, {{6, 6, 9}, {7, 7, 12}, {8, 8, 11}}, "b) Chronology means 1.0", 730);
    // Panel c's title at the frame's top: the fastest class's reset means run high, up to it.
    year_panel(1060, 1410, 0.3, 2.0, {{16, 6, 9}, {17, 7, 12}, {18, 8, 11}}, "c) Chronology Means Reset",
               1066);
    count_panel(70.0, "Index Value", {{16, 6, 9}, {17, 7, 12}, {18, 8, 11}},
                "d) Sample Counts Each RCS Curve", 1431);
}

void fig3() {
    data.fig3_ended = true;
    study::set_label(2, "Slowest Growth");
    study::set_label(3, "Fastest Growth");
    study::set_label(4, "All trees");
    if (!growth_runs(2, {1, 2, 12}))
        return;
    class_means();
    data.fig3_ended = false;
}

void fig3d() {
    if (data.fig3_ended)
        return;
    age_panel(4, 1.5, {{2, 2, 9, 300}, {3, 3, 12, 850}, {4, 4, 15, 1400}}, "a) Two-curve RCS, Sig-free");
    year_panel(700, 1050, 0.3, 2.2, {{6, 6, 9}, {7, 7, 12}}, "b) Chronology means 1.0", 744);
    year_panel(1060, 1410, 0.3, 2.2, {{kSlow, kSlow, 9}, {kFast, kFast, 12}}, "c) One-curve Means", 1104);
    count_panel(98.0, "Sample Count", {{16, 6, 9}, {17, 7, 12}}, "d) Sample Counts Each RCS Chronology",
                1440);
}

} // namespace yamal1
