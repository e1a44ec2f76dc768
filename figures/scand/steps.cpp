// The step studies: every tree's rings from a fixed year on multiplied by the factor of the run.
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/alter.h"
#include "figures/common/slot_ops.h"
#include "figures/common/study.h"
#include "figures/scand/methods.h"
#include "figures/scand/scand_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

namespace method {

std::string span_line(int k, int s) {
    return core::fmt_i(k, 6) + core::fmt_i(cfy(s), 6) + core::fmt_i(cly(s), 6) + core::fmt_i(cyr(s), 6);
}

// Must come before the three calls of run, which count their slots on from cf: starting at 1, they
// fill slots 2 to 7, the ones ratios reads. The ready flag falls here, so a study that stops on
// missing data leaves nothing to draw.
void begin() {
    data.methods_ready = false;
    crcsutil::det_default();
    idt = -2;
    cf = 1;
}

// The group is read anew for each run because alter changes the rings in the store, and the
// factors would otherwise compound. Run k fills slots 2k (plain) and 2k + 1 (signal-free), with
// curves ten slots higher: run 2 gives 4 and 5, curves 14 and 15.
bool run(int k, std::string_view path, void (*alter)(int k), std::vector<std::string>& report) {
    if (!study::read_group(kScandSet, {path}))
        return false;
    alter(k);
    // Mean raw ring width, the signal-free switch as the run before left it.
    idt = 0;
    study::detrend_into(k == 1 ? 1 : k == 2 ? 8 : 9);
    // RCS without and with signal-free iteration, each with its all-series curve.
    idt = -2;
    for (int sf : {1, 2}) {
        ++cf;
        sfo = sf;
        stand::detrend();
        study::curve_into_slot(cf + 10);
    }
    report.push_back(span_line(k, cf - 2));
    report.push_back(span_line(cf, cf - 1));
    report.push_back(span_line(cf, cf));
    return true;
}

// Run 2 is the denominator throughout: 36 and 37 hold runs 3 and 1 over it without signal-free
// iteration, 38 and 39 the same with it.
void ratios(int n) {
    study::slot_ratio(36, 6, 4, n);
    study::slot_ratio(37, 2, 4, n);
    study::slot_ratio(38, 7, 5, n);
    study::slot_ratio(39, 3, 5, n);
}

} // namespace method

namespace {

struct Step {
    int year;
    double factor[3];
};
// Held at file level because method::run takes a plain function pointer, which cannot carry the
// year and factors; step_study sets it before the first run.
Step step;

void alter_step(int k) { study::step_alter(step.year, step.factor[k - 1]); }

// The step study on `path`; legends of runs 3, 1, 2 and the two titles.
void step_study(std::string_view path, const Step& s, bool smooth, const char* const names[5]) {
    method::begin();
    step = s;
    std::vector<std::string> report;
    for (int k = 1; k <= 3; ++k)
        if (!method::run(k, path, alter_step, report))
            return;
    for (int j = 1; j <= 12; ++j)
        report.push_back(method::span_line(j, j));
    const int n = cyr(1);
    // Taken before the smoothing, so slots 36 to 39 come from unsmoothed chronologies even when
    // slots 1 to 9 are smoothed.
    method::ratios(n);
    if (smooth && n >= 1)
        for (int s = 1; s <= 9; ++s)
            study::smooth_slot(s, s, 50);
    study::write_lines("zzz.prn", report);
    for (int j = 0; j < 5; ++j)
        study::set_path(30 + j, names[j]);
    data.methods_ready = true;
}

constexpr const char* kStepsFinnish[5] = {"1920+ Rings *0.4", "Measured Values", "1920+ Rings *0.7",
                                          "a) Finnish Trees - RCS Curves", "a) Finnish Trees - Ring-Width"};
// Run 1 keeps the measured rings here, so the ratios divide by the 0.7 step; in rcfig02 the
// unchanged run is run 2.
constexpr Step kFinnishStep{1920, {1.0, 0.7, 0.4}};

} // namespace

void rcfig02() {
    constexpr const char* names[5] = {"1880+ Rings *0.6", "1880+ Rings *1.4", "Measured Values",
                                      "a) Yamal Trees - RCS Curves", "a) Yamal Trees - Ring-Width"};
    step_study("../../raw/yam/yml-all.raw", {1880, {1.4, 1.0, 0.6}}, true, names);
}

void rcfig03() { step_study("../../raw/finnmrg.raw", kFinnishStep, false, kStepsFinnish); }

// n = 3 reads finn200.raw (50 + 150). A bad n must clear the ready flag itself, since begin is not
// reached.
void rc_sm21(int n) {
    if (n < 1 || n > 6) {
        data.methods_ready = false;
        stand::out_err("Finnish subset " + core::fmt_i(n, 1) + " not in 1 to 6 - study ended");
        return;
    }
    study::set_path(18, "../../raw/RCS/finn" + core::fmt_i(50 + 50 * n, 1) + ".raw");
    step_study(core::rtrim(cnam(18)), kFinnishStep, false, kStepsFinnish);
}

} // namespace scand
