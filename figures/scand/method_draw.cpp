// The figures of the step and slope studies: their chronologies by calendar year in five panels,
// and their RCS curves by ring age in four, run 1 in colour 12, run 2 in 15 and run 3 in 9.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace scand {

namespace {

using namespace detdata;

constexpr int kLeft = 200, kRight = 2000;
constexpr int kMaxAge = 400;
// Panel 1's top; each panel's title stands above its frame, in the gap under the ticks of the
// panel before (24 long, under its floor): inside, the grid lines and the curves would strike it.
constexpr int kFirstTop = 180, kGap = 70;

struct Curve {
    int colour, slot;
};
using Range = study::YRange;

// The legends of the three runs above panel 1's title (list name `title`), which stands above its
// frame as the other panels' titles do.
void run_legends(int title, int title_dx) {
    const struct {
        int k, colour, dx, dy;
    } texts[] = {{30, 9, 1400, -80}, {31, 12, 200, -80}, {32, 15, 800, -80}, {title, 15, title_dx, -40}};
    for (const auto& t : texts) {
        gfx::setclr(t.colour);
        gfx::messag(core::rtrim(cnam(t.k)), grl + t.dx, grt + t.dy);
    }
}

// A legend inside the panel, under its top.
void text(const char* s, int colour, int dx) {
    gfx::setclr(colour);
    gfx::messag(s, grl + dx, grt + 30);
}

// A panel's title above its frame, its descenders 12 clear of the frame's top.
void title(const char* s, int dx) {
    gfx::setclr(15);
    gfx::messag(s, grl + dx, grt - 40);
}

// The panel's box, axis texts and frame over xfirst..xlast, then its grid.
void method_frame(int top, int bottom, bool last, const char* xname, const char* yname, int xfirst, int xlast,
                  Range y) {
    gfx::name(yname, "Y");
    gfx::name(last ? xname : "", "X");
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    grl = kLeft;
    grr = kRight;
    grt = top;
    grb = bottom;
    crcsutil::zibbox(xfirst, xlast, y.lo, y.hi);
    study::panel_grid(1);
}

bool refused(int v, int last, const char* what) {
    if (v >= 1 && v <= last)
        return false;
    stand::out_err(std::string(what) + " variant " + core::fmt_i(v, 1) + " not in 1 to " +
                   core::fmt_i(last, 1));
    return true;
}

} // namespace

void rcfig03d(int v) {
    if (refused(v, 6, "Chronology figure") || !data.methods_ready)
        return;
    // Ranges of panel 1, panels 2 and 3, panels 4 and 5, each widened where its curves leave it.
    constexpr Range ranges[6][3] = {
        {{0, 1.2}, {0.1, 1.7}, {0.6, 1.3}},      {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}},
        {{0.25, 1.5}, {0.3, 2.4}, {0.64, 1.32}}, {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}},
        {{0.1, 1.2}, {0.2, 1.99}, {0.65, 1.35}}, {{0.1, 1.6}, {0.2, 1.8}, {0.6, 1.3}},
    };
    const bool trend = v == 2 || v == 4 || v == 5;
    const int first = cfy(1), n = std::min(cly(1) - cfy(1) + 1, kYearCap);
    if (n < 1)
        return;
    const auto curves = [&](std::initializer_list<Curve> cs) {
        for (const Curve& c : cs) {
            gfx::setclr(c.colour);
            study::rows_line(first, 1, n, study::slot_values(c.slot), study::slot_flags(c.slot));
        }
    };
    gfx::ticks(5, "X");
    for (int p = 1; p <= 5; ++p) {
        const int top = kFirstTop + (290 + kGap) * (p - 1), bottom = top + 290;
        const Range set = ranges[v - 1][p == 1 ? 0 : p <= 3 ? 1 : 2];
        const Range y = p == 1   ? study::slots_range(set, n, {9, 1, 8}, 290)
                        : p == 2 ? study::slots_range(set, n, {6, 2, 4}, 290)
                        : p == 3 ? study::slots_range(set, n, {7, 3, 5}, 290)
                        : trend
                            ? study::slots_range(set, n, {p == 4 ? 36 : 38, p == 4 ? 37 : 39, 50, 52}, 290)
                            : study::slots_range(set, n, {p == 4 ? 36 : 38, p == 4 ? 37 : 39}, 290);
        if (p == 1) {
            grl = kLeft;
            grr = kRight;
            grt = top;
            grb = bottom;
            stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
        }
        method_frame(top, bottom, p == 5, "Calendar Year",
                     p == 1   ? "Ring Width"
                     : p <= 3 ? "Index Value"
                              : "Ratio",
                     first, first + n - 1, y);
        switch (p) {
        case 1:
            curves({{9, 9}, {12, 1}, {15, 8}});
            run_legends(34, 400);
            break;
        case 2:
            curves({{9, 6}, {12, 2}, {15, 4}});
            title("b) Non-Signal-Free Chronology", 400);
            break;
        case 3:
            curves({{9, 7}, {12, 3}, {15, 5}});
            title("c) Signal-Free Chronology", 400);
            break;
        default:
            if (trend) {
                curves({{11, 50}, {11, 52}});
                text("Expected Trend", 11, 1300);
            }
            curves(p == 4 ? std::initializer_list<Curve>{{9, 36}, {12, 37}}
                          : std::initializer_list<Curve>{{9, 38}, {12, 39}});
            title(p == 4 ? "d) Non-Signal-Free Ratios" : "e) Signal-Free Ratios", 500);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
    gfx::ticks(10, "X");
}

void rcsm01d(int v) {
    if (refused(v, 5, "Curve figure") || !data.methods_ready)
        return;
    constexpr Range ranges[5][2] = {
        {{0, 1.49}, {0.5, 1.4}}, {{0, 1.49}, {0.8, 1.19}}, {{0, 1.4}, {0.5, 1.49}},
        {{0, 1.49}, {0.8, 1.2}}, {{0, 1.7}, {0.84, 1.2}},
    };
    // Ages a0..a1 of the all-series curve, cut at 400; the bars run from a0 to 400.
    const int a0 = std::max(sfy(12), 1), a1 = std::min({sly(12), kMaxAge, kClassCap});
    if (a0 > kMaxAge)
        return;
    const int bars = kMaxAge + 1 - a0, m = std::max(a1 - a0 + 1, 0);
    core::Vec1<int> counts(bars);
    for (int i = 1; i <= bars; ++i)
        counts(i) = a0 + i - 1 <= a1 ? mcnt(a0 + i - 1, 12) : 0;
    core::Vec1<double> ages(std::max(m, 1)), ys(std::max(m, 1));
    core::Vec1<int> ok(std::max(m, 1));
    for (int i = 1; i <= m; ++i)
        ages(i) = a0 + i - 1;
    // Curve slot s, or the ratio s / d formed age by age (a missing or 0 divisor leaves a gap).
    const auto curve = [&](int colour, int s, int d) {
        for (int i = 1; i <= m; ++i) {
            const int a = a0 + i - 1;
            const bool present = okc(a, s) == 1 && (d == 0 || (okc(a, d) == 1 && crn(a, d) != 0.0));
            ys(i) = present ? (d == 0 ? crn(a, s) : crn(a, s) / crn(a, d)) : 0.0;
            ok(i) = present ? 1 : 0;
        }
        gfx::setclr(colour);
        if (m > 0)
            crcsutil::line_miss(m, ages, ys, ok);
    };
    gfx::ticks(5, "X");
    for (int p = 1; p <= 4; ++p) {
        const int top = kFirstTop + (380 + kGap) * (p - 1), bottom = top + 380;
        if (p == 1) {
            grl = kLeft;
            grr = kRight;
            grt = top;
            grb = bottom;
            stand::plot_trees(bars, counts);
        }
        if (p == 4)
            gfx::ticks(10, "X");
        method_frame(top, bottom, p == 4, "Ring Age", p <= 2 ? "Ring Width" : "Ratio", 1, kMaxAge,
                     ranges[v - 1][p <= 2 ? 0 : 1]);
        switch (p) {
        case 1:
            curve(9, 16, 0);
            curve(12, 12, 0);
            curve(15, 14, 0);
            run_legends(33, 500);
            break;
        case 2:
            curve(9, 17, 0);
            curve(12, 13, 0);
            curve(15, 15, 0);
            title("b) Signal-Free RCS Curves", 500);
            break;
        case 3:
            curve(9, 16, 14);
            curve(12, 12, 14);
            title("c) Ratios Non-Signal-Free RCS", 500);
            break;
        default:
            curve(9, 17, 15);
            curve(12, 13, 15);
            title("d) Ratios Signal-free RCS", 500);
        }
        gfx::setclr(15);
        gfx::endgrf();
    }
}

} // namespace scand
