/*
 * Counts z-scores into histograms for one ring-width file and one density file, each under three
 * detrendings and once for a pool of normal values, then smooths them. tucurve fills slots 5 to 12
 * of crn through the shared array dx and writes them to S12.col; tucurved later draws the same
 * slots as two panels. The drawing relies on a ready flag that is set only when the study has run
 * to its end, so tucurve must come first.
 */
#include "figures/tornetrask/ucurve.h"

#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/index_hist.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kBins = study::kHistBins;
constexpr int kZero = study::kHistZero;
constexpr int kPeriod = 60; // smoothing of the histograms, bins
// Four slots per file: 5 to 8 for the first, 9 to 12 for the second.
constexpr int kFirstSlot = 5, kLastSlot = 12;

bool& ucurve_ready = data.ucurve_ready;

// x of bin b: its z-score.
double bin_z(int b) { return (b - kZero) / 100.0; }

void ucurve_write_table() {
    const std::string name = "S12.col";
    // The labels stand in slot order, the order of the columns after the z-score: the fourth, "TRW
    // Normal", is slot 8.
    std::vector<std::string> lines = {"TRW Spline", "TRW 1 RCS ", "TRW 2 RCS ", "TRW Normal",
                                      "MXD Spline", "MXD 1 RCS ", "MXD 2 RCS ", "MXD Normal"};
    for (int b = 1; b <= kBins; ++b) {
        std::string line = core::fmt_f(bin_z(b), 8, 3);
        for (int s = kFirstSlot; s <= kLastSlot; ++s)
            line += core::fmt_f(crn(b, s), 8, 3);
        lines.push_back(line);
    }
    study::write_lines(name, lines, "Close");
}

} // namespace

int tucurve_bin(double z) { return study::tucurve_bin(z); }

// Works on dx, the array tucurve_count reads, so the normal values are counted just as the indices
// are.
void normal_pool(int n) { study::normal_pool(n, core::Span1<double>(dx)); }

void tucurve_count(int n, int slot) { study::tucurve_count(n, slot, core::Span1<double>(dx)); }

void tucurve() {
    // Cleared first, so a run that ends early leaves tucurved with nothing to draw.
    ucurve_ready = false;
    study::set_path(1, "../../raw/torn/S88G0812.raw");
    study::set_path(2, "../../raw/torn/S88G1112A.mxd");
    for (int s = kFirstSlot; s <= kLastSlot; ++s)
        for (int b = 1; b <= kBins; ++b)
            crn(b, s) = 0.0;
    crcsutil::det_default();
    ind = 1;
    itn = 1;
    for (int f = 1; f <= 2; ++f) {
        cf = f;
        // On a failed read the options are reset as at the normal end, no table is written and the
        // ready flag stays false.
        if (!study::read_group({cnam(f)})) {
            crcsutil::det_default();
            return;
        }
        // Taken once per file and passed to all four counts, so the normal pool is as large as the
        // pool of indices.
        const int n = pool_used();
        for (int m = 1; m <= 4; ++m) {
            if (m == 1) {
                idt = 30;
                stand::detrend();
            } else if (m == 2) {
                idt = -2;
                src = 1;
                srcno = 1;
                stand::detrend();
            } else if (m == 3) {
                idt = -2;
                src = 2;
                srcno = 2;
                stand::detrend();
            } else {
                normal_pool(n);
            }
            // File 2 with method 3 gives 4 * 2 + 3 = 11, the slot of "MXD 2 RCS".
            const int slot = 4 * f + m;
            tucurve_count(n, slot);
            // A view of the slot itself, given as both input and output: the smoothed curve
            // replaces the raw counts, and table and figure both show it.
            core::Span1<double> h = core::Span1<double>::column(crn, slot, kBins);
            stand::splinet(kBins, h, kPeriod, h);
        }
    }
    crcsutil::det_default();
    ucurve_write_table();
    ucurve_ready = true;
}

void tucurved() {
    if (!ucurve_ready)
        return;
    core::Vec1<double> xs(kBins);
    for (int b = 1; b <= kBins; ++b)
        xs(b) = bin_z(b);
    grl = 200;
    grr = 2400;
    for (int panel = 1; panel <= 2; ++panel) {
        const bool a = panel == 1;
        // The frames are 400 high with a gap of 10, so only the lower panel carries the x labels
        // and name.
        grt = a ? 150 : 560;
        grb = a ? 550 : 960;
        gfx::ticks(a ? 0 : 5, "Y");
        gfx::labels(a ? "NONE" : "FLOAT", "X");
        gfx::name(a ? "" : "z-score", "X");
        if (a)
            gfx::name("Counts", "Y");
        // 4 and 8 are the slots just before each panel's first, 5 and 9.
        const study::YRange y =
            study::ucurve_range(xs.data(), kBins, a ? 4 : 8, -3.0, 3.0, {1.0, 140.0}, 400);
        // Counts of values: whole numbers on the axis. Panel a stands 10 above b: its label 0 just
        // over its floor is left out.
        gfx::labdig(-1, "Y");
        crcsutil::zibbox(-3, 3, y.lo, y.hi, a ? crcsutil::kBoxLabel : 0.0);
        // Set back once the box is drawn, so later axes do not inherit the whole-number labels.
        gfx::labdig(1, "Y");
        study::panel_grid(4);
        study::ucurve_lines(xs.data(), kBins, a ? 4 : 8);
        if (a)
            study::ucurve_legend("1 RCS Indices", "2 RCS Indices");
        gfx::setclr(15);
        // Page y grows downwards, so + 30 puts the title inside the frame, below its top edge.
        gfx::messag(a ? "a) S88G0812 TRW" : "b) S88G1112A MXD", grl + 100, grt + 30);
        gfx::endgrf();
    }
}

} // namespace vantle
