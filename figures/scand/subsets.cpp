// The Finnish subsets by start period: the step and slope runs repeated on five files of trees
// grouped by the years they start, each file's ratios laid on the common calendar axis of the
// longest subset (file 5), whose years every other file must lie within.
#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/alter.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

namespace {

constexpr int kFiles = 5;
constexpr const char* kPaths[kFiles] = {"../../raw/RCS/finn150.raw", "../../raw/RCS/finn200.raw",
                                        "../../raw/RCS/finn250.raw", "../../raw/RCS/finn300.raw",
                                        "../../raw/RCS/finn350.raw"};
constexpr const char* kSubsetsTitles[kFiles] = {"a) Trees Start 1704 to 1946", "b) Trees Start 1704 to 1886",
                                                "c) Trees Start 1704 to 1774", "d) Trees Start 1620 to 1774",
                                                "e) Trees Start 1550 to 1774"};
constexpr double kFactor[3] = {1.0, 0.7, 0.4};
constexpr double kSubsetsSlope[3] = {0.001, 0.0, -0.001};
constexpr int kSubsetsStepYear = 1920;
// The slot of file 5, run 1, whose years are the common axis.
constexpr int kAxis = 13;
// Panel 1's top; the panels (300 high) stand 50 apart, room for each one's title above it.
constexpr int kTop = 180;
// A reference value at or below this gives no ratio.
constexpr double kFloor = 0.0001;

// The (6I6) line of the store: series, earliest and latest first year, fewest and most rings,
// their range.
std::string store_line() {
    int f0 = 0, f1 = 0, r0 = 0, r1 = 0;
    for (int i = 1; i <= nc; ++i) {
        f0 = i == 1 ? fy(i) : std::min(f0, fy(i));
        f1 = i == 1 ? fy(i) : std::max(f1, fy(i));
        r0 = i == 1 ? yr(i) : std::min(r0, yr(i));
        r1 = i == 1 ? yr(i) : std::max(r1, yr(i));
    }
    std::string line = core::fmt_i(nc, 6);
    for (int v : {f0, f1, r0, r1, r1 - r0 + 1})
        line += core::fmt_i(v, 6);
    return line;
}

// Slot s's elements 1..n moved to o..o + n - 1 through a copy.
void shift(int s, int n, int o) {
    core::Vec1<double> v(n);
    core::Vec1<int> ok(n);
    for (int i = 1; i <= n; ++i) {
        v(i) = crn(i, s);
        ok(i) = okc(i, s);
    }
    for (int i = 1; i <= n; ++i) {
        crn(o + i - 1, s) = v(i);
        okc(o + i - 1, s) = ok(i);
    }
}

// Divides trend line `line` over o..e by its value at the first flagged element of `ratio` that
// `beyond` tells; without such an element (or with a 0 there) the line stays unscaled.
template <class Beyond> void scale_at(int line, int ratio, int o, int e, Beyond beyond) {
    for (int i = o; i <= e; ++i)
        if (okc(i, ratio) == 1 && beyond(crn(i, ratio))) {
            const double d = crn(i, line);
            if (d != 0.0)
                for (int t = o; t <= e; ++t)
                    crn(t, line) /= d;
            return;
        }
}

// File f's ratios (and in the slope variant its run-1 and run-3 trend lines) on the common axis;
// false, with a message, when the file does not lie within file 5's years.
bool place(int f, int v) {
    const int s = 3 * f - 2, n = cyr(s), o = cfy(s) - cfy(kAxis) + 1, e = o + n - 1;
    if (n < 1 || o < 1 || e > cyr(kAxis)) {
        stand::out_err(study::file_part(kPaths[f - 1]) + " not within the years of " +
                       study::file_part(kPaths[kFiles - 1]) + " - its panel left empty");
        return false;
    }
    for (int i = 1; i <= n; ++i)
        num(o + i - 1, s + 15) = num(i, s);
    for (int t = 1; t <= n; ++t) {
        const double ref = crn(t, s + 1);
        if (okc(t, s + 1) == 1 && ref > kFloor) {
            crn(o + t - 1, s + 15) = crn(t, s) / ref;
            crn(o + t - 1, s + 16) = crn(t, s + 2) / ref;
            okc(o + t - 1, s + 15) = 1;
            okc(o + t - 1, s + 16) = 1;
        }
    }
    if (v == 2) {
        shift(s + 49, n, o);
        shift(s + 51, n, o);
        scale_at(s + 49, s + 15, o, e, [](double r) { return r > 1.0; });
        scale_at(s + 51, s + 16, o, e, [](double r) { return r < 1.0; });
    }
    return true;
}

} // namespace

void rcfig06(int v) {
    data.subsets_ready = 0;
    if (v < 1 || v > 2) {
        stand::out_err("Subset variant " + core::fmt_i(v, 1) + " not in 1 to 2 - study ended");
        return;
    }
    crcsutil::det_default();
    idt = -2;
    cf = 0;
    study::set_path(26, v == 1 ? "Step Decrease/No Step" : "Slope Decrease/Original");
    study::set_path(27, v == 1 ? "Step Increase/No Step" : "Slope Increase/Original");
    for (int f = 1; f <= kFiles; ++f) {
        study::set_path(f, kPaths[f - 1]);
        study::set_path(20 + f, kSubsetsTitles[f - 1]);
    }
    std::vector<std::string> report{" Trees  From    To   min   max range"};
    for (int f = 1; f <= kFiles; ++f) {
        for (int k = 1; k <= 3; ++k) {
            const int s = ++cf;
            if (!study::read_group(kScandSet, {kPaths[f - 1]}))
                return;
            if (v == 1) {
                study::step_alter(kSubsetsStepYear, kFactor[k - 1]);
            } else {
                stand::det_crnfy();
                study::trend_line(s + 49, cfy(s), cyr(s), kSubsetsSlope[k - 1]);
                study::tilt_alter(s + 49, study::Tilt::plain);
            }
            stand::detrend();
        }
        report.push_back(store_line());
    }
    // The ratio slots are cleared over every row, values, counts and flags, before files land.
    for (int f = 1; f <= kFiles; ++f)
        for (int s : {3 * f + 13, 3 * f + 14})
            for (int i = 1; i <= kYearCap; ++i) {
                crn(i, s) = 0.0;
                num(i, s) = 0;
                okc(i, s) = 0;
            }
    for (int f = 1; f <= kFiles; ++f)
        data.subset_placed[f - 1] = place(f, v);
    study::write_lines("zzz.prn", report);
    data.subsets_ready = v;
}

void rcfig06d(int v) {
    if (v < 1 || v > 2 || data.subsets_ready == 0)
        return;
    const int first = cfy(kAxis), n = std::min(cyr(kAxis), kYearCap);
    if (n < 1)
        return;
    gfx::ticks(0, "X");
    for (int p = 1; p <= kFiles; ++p) {
        const int q = 3 * p + 13;
        grl = 200;
        grr = 2000;
        grt = kTop + 350 * (p - 1);
        grb = grt + 300;
        gfx::name("Ratio", "Y");
        gfx::name(p == kFiles ? "Calendar Year" : "", "X");
        gfx::labels(p == kFiles ? "FLOAT" : "NONE", "X");
        stand::plot_treesq(n, core::Span1<const int>(num.column(q), n), 99);
        crcsutil::zibbox(first, first + n - 1, v == 1 ? 0.6 : 0.7, v == 1 ? 1.3 : 1.39);
        study::panel_grid(1);
        // The file's span on the common axis; the first three years of files 4 and 5 left out.
        const bool placed = data.subset_placed[p - 1];
        const int i1 = cfy(3 * p) - first + 1 + (p >= 4 ? 3 : 0);
        const int i2 = std::min(cly(3 * p) - first + 1, n);
        const auto values = [](int s) { return study::slot_values(s); };
        const auto flags = [](int s) { return study::slot_flags(s); };
        if (v == 2) {
            gfx::setclr(11);
            if (placed)
                for (int s : {q + 34, q + 36})
                    study::rows_line(first, std::max(i1, 1), i2, values(s), flags(s));
            if (p == 1)
                gfx::messag("Expected Trend", grl + 1450, grt - 80);
        }
        gfx::setclr(9);
        if (placed)
            for (int i = std::max(i1, 1); i <= i2 - 2; i += 5)
                study::rows_line(first, i, i + 2, values(q + 1), flags(q + 1));
        if (p == 1)
            gfx::messag(core::rtrim(cnam(26)), grl + 750, grt - 80);
        gfx::setclr(12);
        if (placed)
            study::rows_line(first, std::max(i1, 1), i2, values(q), flags(q));
        if (p == 1)
            gfx::messag(core::rtrim(cnam(27)), grl + 50, grt - 80);
        // The title above the frame's top left (panel 1's under the legends): inside, the grid
        // lines and the ratios struck it.
        gfx::setclr(15);
        gfx::messag(core::rtrim(cnam(20 + p)), grl + 20, grt - 40);
        gfx::endgrf();
    }
    gfx::ticks(10, "X");
}

} // namespace scand
