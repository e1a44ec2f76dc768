/*
 * Connects the numbered entries of one figure set to the routines that compute and draw them. Two
 * constant tables carry this: one gives titles to entries, the other names for an entry a study
 * with its argument and a drawing routine with its own argument. yam2_val passes the titles on to
 * fill the label array, and yam2v passes a chosen entry with the second table to the shared
 * dispatcher. The tables are tied only by entry number, so a renumbered entry must change in both,
 * and also inside its title where the number is part of the text.
 */
#include "figures/polar_urals_uncertainty/yamal2.h"

#include "figures/common/dispatch.h"
#include "figures/polar_urals_uncertainty/boot_gen.h"
#include "figures/polar_urals_uncertainty/boot_read.h"
#include "figures/polar_urals_uncertainty/index_spread.h"
#include "figures/polar_urals_uncertainty/index_ucurve.h"
#include "figures/polar_urals_uncertainty/rescale_pol.h"
#include "figures/polar_urals_uncertainty/root_err.h"
#include "figures/polar_urals_uncertainty/tree_filter.h"
#include "figures/polar_urals_uncertainty/uboot_error.h"
#include "figures/polar_urals_uncertainty/urals_boot.h"
#include "figures/polar_urals_uncertainty/urals_eps.h"
#include "figures/polar_urals_uncertainty/urals_xc.h"
#include "figures/polar_urals_uncertainty/yam_num.h"

namespace yamal2 {

namespace {

// Entries that carry a title; every other entry shows its number, two places, in parentheses.
const study::Label kLabels[] = {
    {1, "Exit end align"},
    {2, "Save this plot"},
    {12, "(12) Boot General"},
    {15, "(15) Ux Boot Errors - Urals"},
    {16, "(16) Ux Boot - mean - Urals"},
    {17, "(17) Urals1000- +/-2.5%"},
    {18, "(18) Urals create 1000 crns"},
    {22, "(22) Boot QOR"},
    {31, "(31) E1 Fig1 Num Pol-Yam"},
    {32, "(32) E3 Yamal TRW - tree/crn"},
    {33, "(33) E4 Polar TRW - tree/crn"},
    {34, "(34) E5 Polar MXD - tree/crn"},
    {35, "(35) E6 Yamalia - tree/crn"},
    {36, "(36) E7 EPS Polar TRW"},
    {37, "(37) E8 EPS Polar MXD"},
    {38, "(38) E9 EPS Yamal TRW"},
    {39, "(39) E10 EPS Yamal (2000)"},
    {40, "(40) E11 EPS Polar TRW Norm"},
    {41, "(41) E12 EPS Polar MXD Norm"},
    {42, "(42) E13 EPS Yamal Norm"},
    {45, "(45) R02 poluroot.raw"},
    {46, "(46) R03 poluroot.mxd"},
    {47, "(47) R04 pou_la_mod.raw"},
    {48, "(48) R05 pou_la_mod.mxd"},
    {49, "(49) R06 polustem.raw"},
    {50, "(50) R07 polustem.mxd"},
    {51, "(51) R08 purlax.raw"},
    {52, "(52) R09 purlax.mxd"},
    {53, "(53) R10 polurulax.raw"},
    {54, "(54) R11 polurulax.mxd"},
    {55, "(55) R12 purlasi_scm.raw"},
    {56, "(56) R13 purlasi_scm.mxd"},
    {57, "(57) R14 polar.raw"},
    {61, "(61) U1 Boot Urals RCS"},
    {62, "(62) U2 Boot Urals CRN"},
    {63, "(63) U3 Boot Urals CRN 1.0"},
    {64, "(64) U4 -Mavrin with/no root"},
    {65, "(65) U5 -Urals with/no root"},
    {66, "(66) U6 - EPS Urals"},
    {67, "(67) U7 - EPS Urals no root"},
    {68, "(68) U8 - EPS Polar"},
    {69, "(69) U9 - EPS Polar no root"},
    {70, "(70) UTab1 - Urals Xcorr"},
    {74, "(74) PY03 Yam/Pol U Curves"},
    {75, "(75) PY04 Yamal Distrib"},
    {76, "(76) PY05 Polar TRW Distrib"},
    {77, "(77) PY06 Polar MXD Distrib"},
    {78, "(78) PY07 Yamal Norm Distrib"},
    {79, "(79) PY08 Polar TRW Normal"},
    {80, "(80) PY09 Polar MXD Normal"},
};

// What an entry runs: its study, then its drawing routine (the figure that "Save this plot"
// draws again). The set's other studies bind here as they are built.
const study::Binding kBindings[] = {
    {12, [](int) { boot_gen(); }, 0, [](int) { boot_gend(); }, 0},
    {15, [](int) { uboot_error(); }, 0, [](int k) { uboot_errord(k); }, 1},
    {16, [](int) { uboot_error(); }, 0, [](int k) { uboot_errord(k); }, 2},
    {17, [](int) { boot_read(); }, 0, [](int) { boot_readd(); }, 0},
    {18, [](int) { boot_rcs2(); }, 0, [](int) { boot_rcs2d(); }, 0},
    {22, [](int) { boot_qor(); }, 0, [](int) { boot_gend(); }, 0},
    {31, [](int) { yam_num(); }, 0, [](int) { yam_numd(); }, 0},
    {32, [](int) { py_cols(); }, 0, [](int k) { py_sitsd(k); }, 1},
    {33, [](int) { py_cols(); }, 0, [](int k) { py_sitsd(k); }, 2},
    {34, [](int) { py_cols(); }, 0, [](int k) { py_sitsd(k); }, 3},
    {35, [](int) { py_cols(); }, 0, [](int k) { py_sitsd(k); }, 4},
    {36, [](int k) { urals_eps(k); }, 5, [](int) { eps_prepd(); }, 0},
    {37, [](int k) { urals_eps(k); }, 6, [](int) { eps_prepd(); }, 0},
    {38, [](int k) { urals_eps(k); }, 7, [](int) { eps_prepd(); }, 0},
    {39, [](int k) { urals_eps(k); }, 8, [](int) { eps_prepd(); }, 0},
    {40, [](int k) { urals_eps(k); }, 9, [](int) { eps_prepd(); }, 0},
    {41, [](int k) { urals_eps(k); }, 10, [](int) { eps_prepd(); }, 0},
    {42, [](int k) { urals_eps(k); }, 11, [](int) { eps_prepd(); }, 0},
    {45, [](int k) { rescale_pol(k); }, 1, [](int) { rescale_pold(); }, 0},
    {46, [](int k) { rescale_pol(k); }, 2, [](int) { rescale_pold(); }, 0},
    {47, [](int k) { rescale_pol(k); }, 3, [](int) { rescale_pold(); }, 0},
    {48, [](int k) { rescale_pol(k); }, 4, [](int) { rescale_pold(); }, 0},
    {49, [](int k) { rescale_pol(k); }, 5, [](int) { rescale_pold(); }, 0},
    {50, [](int k) { rescale_pol(k); }, 6, [](int) { rescale_pold(); }, 0},
    {51, [](int k) { rescale_pol(k); }, 7, [](int) { rescale_pold(); }, 0},
    {52, [](int k) { rescale_pol(k); }, 8, [](int) { rescale_pold(); }, 0},
    {53, [](int k) { rescale_pol(k); }, 9, [](int) { rescale_pold(); }, 0},
    {54, [](int k) { rescale_pol(k); }, 10, [](int) { rescale_pold(); }, 0},
    {55, [](int k) { rescale_pol(k); }, 11, [](int) { rescale_pold(); }, 0},
    {56, [](int k) { rescale_pol(k); }, 12, [](int) { rescale_pold(); }, 0},
    {57, [](int k) { rescale_pol(k); }, 13, [](int) { rescale_pold(); }, 0},
    {58, [](int k) { rescale_pol(k); }, 14, [](int) { rescale_pold(); }, 0},
    {59, [](int k) { rescale_pol(k); }, 15, [](int) { rescale_pold(); }, 0},
    {60, [](int k) { rescale_pol(k); }, 16, [](int) { rescale_pold(); }, 0},
    {61, [](int) { boot_u(); }, 0, [](int) { boot_urd(); }, 0},
    {62, [](int) { boot_u(); }, 0, [](int) { boot_ucd(); }, 0},
    {63, [](int) { boot_u(); }, 0, [](int) { boot_uc1d(); }, 0},
    {64, [](int k) { polu_err(k); }, 1, [](int) { polu_errd(); }, 0},
    {65, [](int k) { polu_err(k); }, 2, [](int) { polu_errd(); }, 0},
    {66, [](int k) { urals_eps(k); }, 1, [](int) { eps_prepd(); }, 0},
    {67, [](int k) { urals_eps(k); }, 2, [](int) { eps_prepd(); }, 0},
    {68, [](int k) { urals_eps(k); }, 3, [](int) { eps_prepd(); }, 0},
    {69, [](int k) { urals_eps(k); }, 4, [](int) { eps_prepd(); }, 0},
    {74, [](int k) { ucurve(k); }, 1, [](int) { ucurved(); }, 0},
    {75, [](int k) { yam_sdev(k); }, 1, [](int k) { yam_sdevd(k); }, 1},
    {76, [](int k) { yam_sdev(k); }, 2, [](int k) { yam_sdevd(k); }, 2},
    {77, [](int k) { yam_sdev(k); }, 3, [](int k) { yam_sdevd(k); }, 3},
    {78, [](int k) { yam_sdev(k); }, 4, [](int k) { yam_sdevd(k); }, 4},
    {79, [](int k) { yam_sdev(k); }, 5, [](int k) { yam_sdevd(k); }, 5},
    {80, [](int k) { yam_sdev(k); }, 6, [](int k) { yam_sdevd(k); }, 6},
    {70, [](int) { urals_xc(); }, 0, nullptr, 0},
};

// Several rows share a routine and differ only in an argument. Entries 32 to 35 all run py_cols
// and choose their figure by the drawing argument 1 to 4, while entry 67 runs urals_eps(2) and
// then eps_prepd. A 0 stands beside a lambda that ignores its parameter, so changing it there has
// no effect. Entry 70 has a null drawing routine because its study writes a table and draws
// nothing. Entries 1 and 2 have titles but no row here.
const study::Frame kFrame{"yamal/ym2", kBindings};

} // namespace

// Only entries with a row in kLabels get a title from here. Entries 58 to 60 have none although
// they are bound to rescale_pol, so they show as bare numbers such as (58). A newly bound entry
// therefore works without a title, but a title alone runs nothing.
void yam2_val() { study::fill_labels(y2nam, kLabels); }

// The bound lambdas return nothing, so a study cannot report failure through this call, and a
// drawing routine has to find out for itself whether there is something to draw. For entry 31, a
// missing data set makes yam_num return with data.counts_ready false, and yam_numd then leaves at
// once. Because a drawing routine may run again for a saved plot, it must not alter the results
// that its study left behind.
void yam2v(int cur, int prev) { study::dispatch(kFrame, cur, prev); }

} // namespace yamal2
