/*
 * Ties the menu entries of this figure set to the routines behind them. One table holds label
 * texts and another holds, for an entry number, a study routine with its argument and a drawing
 * routine with its argument. vantle_val turns the first into the browser's labels, and vantlev
 * hands the second to study::dispatch through kFrame. A study leaves its results and its ready
 * flag in the module data, and the drawing routine picks them up there, so the study has to run
 * first. Entry numbers are the only link between the tables, and the binding rows are grouped by
 * subject, not sorted.
 */
#include "figures/tornetrask/vantle.h"

#include "figures/common/dispatch.h"
#include "figures/tornetrask/abisko.h"
#include "figures/tornetrask/adjust.h"
#include "figures/tornetrask/botten.h"
#include "figures/tornetrask/cohorts.h"
#include "figures/tornetrask/distrib.h"
#include "figures/tornetrask/divergence.h"
#include "figures/tornetrask/eps.h"
#include "figures/tornetrask/find_mxd.h"
#include "figures/tornetrask/history.h"
#include "figures/tornetrask/irvan.h"
#include "figures/tornetrask/multircs.h"
#include "figures/tornetrask/mxdtst.h"
#include "figures/tornetrask/passes.h"
#include "figures/tornetrask/pertree.h"
#include "figures/tornetrask/seasons.h"
#include "figures/tornetrask/sites.h"
#include "figures/tornetrask/std_error.h"
#include "figures/tornetrask/ucurve.h"

namespace vantle {

namespace {

// Entries that carry a text; every other entry shows its number, two places, in parentheses.
const study::Label kVantleLabels[] = {
    {1, "Exit end align"},
    {2, "Save this plot"},
    {3, "( 3)  Find MXD"},
    {23, "(23) MXD EPS S88G08"},
    {24, "(24) MXD EPS S88G1112A"},
    {25, "(25) TRW EPS S88G0812A"},
    {26, "(26) TRW ALL (650 trees)"},
    {28, "(28) MXD-TRW compare  1-22"},
    {29, "(29) MXD-TRW compare 23-44"},
    {30, "(30) MXD-TRW compare 45-65"},
    {31, "(31) Adj MXD G08 > G08A"},
    {32, "(32) Adj MXD G11 > G11A"},
    {33, "(33) Adj MXD G12 > G12A"},
    {34, "(34) Adj MXD G1112 > G1112A"},
    {35, "(35) S1 TRW S88 v G08"},
    {36, "(36) S2 TRW S88 v G08A"},
    {37, "(37) S3 S88 Divergence"},
    {38, "(38) S4 G11o-G08o 15 trees"},
    {39, "(39) S5 G11y-G08y 14 trees"},
    {40, "(40) S6 MXD G11a v G08a"},
    {41, "(41) S7 MXD S88 v G1112"},
    {42, "(42) S8 MXD S88 v G1112A"},
    {43, "(43) S9 MXD G12 v G11"},
    {44, "(44) S18 TRW G12 v G08"},
    {46, "(46) Compare Orig-Adj"},
    {48, "(48) S10 1 or 2 RCS TRW"},
    {49, "(49) S11 1 - 3 RCS ALLTRW"},
    {50, "(50) S12 U Curves Ratio"},
    {51, "(51) S13 TRW Index Distrib"},
    {52, "(52) S14 MXD Index Distrib"},
    {53, "(53) S15 1 RCS Std Error"},
    {54, "(54) S16 2 RCS Std Error"},
    {55, "(55) S17 High/Low Pass Error"},
    {56, "(56) S19 Season Correlate"},
    {57, "(57) S20 MXD/TRW Abisko"},
    {61, "(61) Fig 1 MXD S88 v G08"},
    {62, "(62) Fig 2 MXD S88 v G08A"},
    {63, "(63) Fig 3 MXD_A 1 or 2 RCS"},
    {64, "(64) Fig 4 History Plots"},
    {65, "(65) Fig 5 Reconstruct"},
};

// The labelled entries 3, 23 to 26, 28 to 44, 46, 48 to 57 and 61 to 65 are the set's studies;
// each is bound here with its routines and their arguments.
const study::Binding kBindings[] = {
    // Running RBar and EPS.
    {23, eps_vantl, 1, [](int) { eps_vantld(); }, 0},
    {24, eps_vantl, 2, [](int) { eps_vantld(); }, 0},
    {25, eps_vantl, 3, [](int) { eps_vantld(); }, 0},
    {26, eps_vantl, 4, [](int) { eps_vantld(); }, 0},

    // Cohort adjustment, cohort and site comparisons.
    {31, [](int) { adjg08(); }, 0, nullptr, 0},
    {32, [](int) { adjg11(); }, 0, nullptr, 0},
    {33, [](int) { adjg12(); }, 0, nullptr, 0},
    {34, [](int) { adjg1112(); }, 0, nullptr, 0},
    {35, fig1_mxd, 3, [](int) { figa1_trwd(); }, 0},
    {36, fig1_mxd, 4, [](int) { figa1_trwd(); }, 0},
    {40, [](int) { g11g08(); }, 0, [](int) { g11g08d(); }, 0},
    {43, [](int) { g12g11(); }, 0, [](int) { g12g11d(); }, 0},
    {44, [](int) { g12g08t(); }, 0, [](int) { g12g08td(); }, 0},
    {41, fig1_g11, 1, [](int) { fig1_g11d(); }, 0},
    {42, fig1_g11, 2, [](int) { fig1_g11d(); }, 0},
    {61, fig1_mxd, 1, [](int) { fig1_mxdd(); }, 0},
    {62, fig1_mxd, 2, [](int) { fig1_mxdd(); }, 0},

    // Climate: standard errors, calibration, climate-matched chronologies, seasons.
    {53, [](int v) { tcompc(v); }, 1, [](int) { tcompcd(); }, 0},
    {54, [](int v) { tcompc(v); }, 2, [](int) { tcompcd(); }, 0},
    {56, [](int) { season(); }, 0, [](int) { seasond(); }, 0},
    {57, [](int) { vantle5(); }, 0, [](int) { vantle5d(); }, 0},
    {65, [](int) { botten(); }, 0, [](int) { bottend(); }, 0},

    // Methods: high and low pass, history, multi-curve RCS, adjusted MXD, Find MXD.
    {55, [](int) { torn_complp(); }, 0, [](int) { torn_complpd(); }, 0},
    {64, [](int) { vantle4(); }, 0, [](int) { vantle4d(); }, 0},
    {63, irv_12rcs, 1, irv_12rcsd, 1},
    {48, irv_12rcs, 2, irv_12rcsd, 2},
    {49, irv_12rcs, 3, irv_12rcsd, 3},
    {46, [](int) { irvan(); }, 0, [](int) { irvand(); }, 0},
    {3, [](int) { find_mxd(); }, 0, nullptr, 0},

    // Trees and distributions.
    {28, [](int) { ind_rcs(); }, 0, ind_rcsd, 1},
    {29, [](int) { ind_rcs(); }, 0, ind_rcsd, 2},
    {30, [](int) { ind_rcs(); }, 0, ind_rcsd, 3},
    {37, old_div, -2, [](int) { old_divd(); }, 0},
    {38, [](int) { mxd_tst(); }, 0, mxd_tstd, 1},
    {39, [](int) { mxd_tst(); }, 0, mxd_tstd, 2},
    {50, [](int) { tucurve(); }, 0, [](int) { tucurved(); }, 0},
    {51, tornsd, 1, tornsdd, 1},
    {52, tornsd, 2, tornsdd, 2},

};

// Joins the start of the saved figures' path to the bindings; the entry number in two digits and
// ".eps" complete it, so entry 3 gives "vantle/irv03.eps". It stands after kBindings because its
// initialiser names that table.
const study::Frame kFrame{"vantle/irv", kBindings};

} // namespace

// Rows are matched by their number, but a numbered text also spells that number out, so moving a
// study to another entry means changing both, along with its row in kBindings. An entry without a
// row, such as 4, comes out as "( 4)".
void vantle_val() { study::fill_labels(vtnam, kVantleLabels); }

// Both numbers go through unchanged. For n = 29 the study is ind_rcs, whose lambda drops the 0 it
// is given, and the drawing is ind_rcsd(2); entries 28 and 30 run the same study and differ only
// in that last argument. For n = 2 and prev = 49 the drawing is irv_12rcsd(3), saved as
// "vantle/irv49.eps". Entries 3 and 31 to 34 have a null drawing routine, so saving after one of
// them gives the no-figure line.
void vantlev(int n, int prev) { study::dispatch(kFrame, n, prev); }

} // namespace vantle
