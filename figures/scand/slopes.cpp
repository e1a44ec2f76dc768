// The slope studies: every tree's rings multiplied by a straight line over the calendar years of
// the data set (slopes +0.001, 0, -0.001 a year, 1 in the middle year), applied as a tilt, as a
// tilt that keeps each tree's total, or as the level change alone.
#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/common/alter.h"
#include "figures/common/slot_ops.h"
#include "figures/common/study.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "series/screen.h"
#include "series/store.h"

namespace scand {

using namespace detdata;

namespace {

constexpr const char* kFinnish = "../../raw/finnmrg.raw";
constexpr double kSlope[3] = {0.001, 0.0, -0.001};
// The elements whose mean the expected trends are rescaled by.
constexpr int kScaleRow = 310;

study::Tilt tilt = study::Tilt::plain;

// The run's trend line into slot 49 + k over the span of the store (slot cf's), then the trees
// altered by it.
void alter_slope(int k) {
    stand::det_crnfy();
    study::trend_line(49 + k, cfy(1), cyr(1), kSlope[k - 1]);
    study::tilt_alter(49 + k, tilt);
}

// The three runs and the twelve span lines; false when the data were missing.
bool slope_runs(study::Tilt how, std::vector<std::string>& report) {
    method::begin();
    tilt = how;
    for (int k = 1; k <= 3; ++k)
        if (!method::run(k, kFinnish, alter_slope, report))
            return false;
    return true;
}

// The mean of slot s's present elements 1..n; 0 when none is present.
double mean_of(int slot, int n) {
    double s = 0.0;
    int m = 0;
    for (int i = 1; i <= n; ++i)
        if (okc(i, slot) == 1) {
            s += crn(i, slot);
            ++m;
        }
    return m > 0 ? s / m : 0.0;
}

void add_to(int slot, int n, double d) {
    for (int i = 1; i <= n; ++i)
        crn(i, slot) += d;
}

void legends() {
    study::set_path(30, "Slope -0.001");
    study::set_path(31, "Slope +0.001");
    study::set_path(32, "Measured Values");
}

} // namespace

void rcfig05(int v) {
    if (v < 1 || v > 3) {
        data.methods_ready = false;
        stand::out_err("Slope variant " + core::fmt_i(v, 1) + " not in 1 to 3 - study ended");
        return;
    }
    std::vector<std::string> report;
    if (!slope_runs(static_cast<study::Tilt>(v), report))
        return;
    const int n = cyr(1);
    // The expected trends of runs 1 and 3 brought to 1 at elements 310/311 for drawing.
    if (n >= kScaleRow + 1) {
        for (int s : {50, 52}) {
            const double m = (crn(kScaleRow, s) + crn(kScaleRow + 1, s)) / 2.0;
            for (int i = 1; i <= n; ++i)
                crn(i, s) = m == 0.0 ? 0.0 : crn(i, s) / m;
        }
    } else {
        stand::out_err("Expected trends unscaled: fewer than 311 years");
    }
    for (int j = 1; j <= 12; ++j)
        report.push_back(method::span_line(j, j));
    // Per year: the year, its element and the running sum of slot 1's counts.
    long long total = 0;
    for (int i = 1; i <= n; ++i) {
        total += num(i, 1);
        report.push_back(core::fmt_i(cfy(1) + i - 1, 7) + core::fmt_i(i, 7) + core::fmt_i(total, 7));
    }
    study::write_lines("zzz.prn", report);
    method::ratios(n);
    legends();
    constexpr const char* titles[3][2] = {
        {"a) Finnish Trees - RCS Curves", "a) Finnish Trees - Ring-Width"},
        {"a) No mean Finnish Trees - RCS Curves", "a) No mean Finnish Trees - Ring-Width"},
        {"a) No slope Finnish Trees - RCS Curves", "a) No slope Finnish Trees - Ring-Width"},
    };
    study::set_path(33, titles[v - 1][0]);
    study::set_path(34, titles[v - 1][1]);
    data.methods_ready = true;
}

void rc_sm03() {
    std::vector<std::string> report;
    if (!slope_runs(study::Tilt::plain, report))
        return;
    const int n = cyr(1);
    // The expected trends shifted to the means of the signal-free ratios 3 / 5 and 7 / 5 over
    // their present years.
    study::slot_ratio(38, 7, 5, n);
    study::slot_ratio(39, 3, 5, n);
    add_to(50, n, mean_of(39, n) - mean_of(50, n));
    add_to(52, n, mean_of(38, n) - mean_of(52, n));
    for (int j = 1; j <= 12; ++j)
        report.push_back(method::span_line(j, j));
    method::ratios(n);
    study::write_lines("zzz.prn", report);
    legends();
    study::set_path(33, "a) Finnish Trees - RCS Curves");
    study::set_path(34, "a) Finnish Trees - Ring-Width");
    data.methods_ready = true;
}

} // namespace scand
