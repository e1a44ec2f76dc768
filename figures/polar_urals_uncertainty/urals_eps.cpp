/*
 * Computes running RBar and EPS for one of eleven pairings of raw file and RCS form, writes the
 * report and later draws the figure. urals_eps takes a table row, sets the shared detdata options,
 * reads the file and runs crcsutil::eps_prep1. eps_prepd draws afterwards, and only if
 * data.eps_ready says the last study got to its end; its titles are the ones urals_eps left in
 * cnam(60) and cnam(61).
 */
#include "figures/polar_urals_uncertainty/urals_eps.h"

#include <string>
#include <string_view>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/options_file.h"
#include "utils/running_eps.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr std::string_view kUralsEpsSet = "Polar Urals";

struct UralsEpsVariant {
    const char* file;
    const char* label;
    int curves; // RCS curves (src and srcno)
    int idb;    // 1 ratio, 2 normal-distribution chronology
};

// Row k - 1 serves variant k, so the order is part of the interface. Rows 9 to 11 reuse the files
// of rows 5 to 7 with idb 2.
const UralsEpsVariant kUralsEpsVariants[11] = {
    {"../../raw/ural/urals.raw", "Urals.raw", 1, 1},
    {"../../raw/ural/urals_nor.raw", "Urals_Nor.raw", 1, 1},
    {"../../raw/ural/polarmav.raw", "Polar_Mav.raw", 1, 1},
    {"../../raw/ural/polarmav_nor.raw", "Polar_Mav_Nor.raw", 1, 1},
    {"../../raw/polar/polar.raw", "Polar TRW Ratio", 2, 1},
    {"../../raw/polar/polar.mxd", "Polar MXD Ratio", 2, 1},
    {"../../raw/yam/yml-all.raw", "Yamal TRW ratio", 2, 1},
    {"../../raw/yam/yamalad.raw", "Yamal (Dovrel 2000)", 2, 1},
    {"../../raw/polar/polar.raw", "Polar TRW Norm", 2, 2},
    {"../../raw/polar/polar.mxd", "Polar MXD Norm", 2, 2},
    {"../../raw/yam/yml-all.raw", "Yamal TRW norm", 2, 2},
};

std::string method(const UralsEpsVariant& v) {
    if (v.curves == 1)
        return "One-Curve, Signal-Free, Ratio RCS";
    return v.idb == 1 ? "Two-Curve, Signal-Free, Ratio RCS" : "Two-Curve, Signal-Free, Normal RCS";
}

} // namespace

void urals_eps(int k) {
    if (k < 1 || k > 11)
        return;
    // Cleared before the read, so a study that ends early leaves eps_prepd nothing to draw instead
    // of the previous variant's figure.
    data.eps_ready = false;
    const UralsEpsVariant& v = kUralsEpsVariants[k - 1];
    cf = 21;
    study::rcs_options(v.curves, true);
    study::set_path(21, v.file);
    study::set_label(21, v.label);
    if (!study::read_group(kUralsEpsSet, {std::string_view(v.file)})) {
        idb = 1;
        return;
    }
    // The report's name: the label less its last 4 characters ("Polar TRW Norm" gives
    // "EPS_Polar TRW .prn").
    const std::string label = core::rtrim(v.label);
    // The length test keeps size() - 4 from wrapping around; a label of 4 characters or fewer
    // would give "EPS_.prn".
    const std::string name =
        "EPS_" + (label.size() > 4 ? label.substr(0, label.size() - 4) : std::string()) + ".prn";
    cnam(60) = core::pad(label, 60);
    wnam(61) = core::pad(label, 20);
    cnam(62) = core::pad(name, 60);
    // Held only for this run: both ways out after the read set idb back to 1.
    idb = v.idb;
    cnam(61) = core::pad(method(v), 60);
    stand::OutFile out;
    out.open(name, false, "Open");
    cf = 1;
    crcsutil::eps_prep1(50, out, name);
    out.close("Write", name);
    cf = 21;
    idb = 1;
    data.eps_ready = true;
}

void eps_prepd() {
    if (!data.eps_ready)
        return;
    crcsutil::eps_draw({2400,
                        0.1,
                        0.8,
                        450,
                        1050,
                        0.7,
                        1.0,
                        1,
                        true,
                        {{core::pad(cnam(60), 60), 300}, {core::pad(cnam(61), 60), 1200}}});
}

} // namespace yamal2
