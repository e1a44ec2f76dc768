#include "figures/yamal1/yamal1.h"

#include <vector>

#include "figures/common/dispatch.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/closeup.h"
#include "figures/yamal1/end_dip.h"
#include "figures/yamal1/expvrep.h"
#include "figures/yamal1/fig2.h"
#include "figures/yamal1/filter_trees.h"
#include "figures/yamal1/grid_comp.h"
#include "figures/yamal1/growth_rcs.h"
#include "figures/yamal1/khad.h"
#include "figures/yamal1/old_versions.h"
#include "figures/yamal1/polar_groups.h"
#include "figures/yamal1/polar_trees.h"
#include "figures/yamal1/polar_variants.h"
#include "figures/yamal1/py100.h"
#include "figures/yamal1/rcs_comp.h"
#include "figures/yamal1/regional_bands.h"
#include "figures/yamal1/regional_rcs.h"
#include "figures/yamal1/running.h"
#include "figures/yamal1/site_curves.h"
#include "figures/yamal1/site_rcs.h"
#include "figures/yamal1/site_sep.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/stitch.h"
#include "figures/yamal1/update_sites.h"
#include "figures/yamal1/versions.h"
#include "figures/yamal1/yseason.h"
#include "utils/mouse.h"

namespace yamal1 {

namespace {

// Entries that carry a text; every other entry (12 to 17, 44 to 47, 57 to 59, 74, 84 to 90)
// shows its number, two places, in parentheses.
const study::Label kYamal1Labels[] = {
    {1, "Exit end align"},
    {2, "Save this plot"},
    {3, "( 3) Fig2 Yamal Sites"},
    {4, "( 4) Fig3 2 RCS reset/not"},
    {5, "( 5) Fig4 Yamal 1-2-norm"},
    {6, "( 6) Fig5 Root or Not"},
    {7, "( 7) Fig6 Polar TRW 1-2-norm"},
    {8, "( 8) Fig7 Polar Density"},
    {9, "( 9) Fig8 All Three detail"},
    {10, "(10) Fig9 RCS 1-2-3 Normal"},
    {11, "(11) Fig10 Yamal History"},
    {18, "(18) PY01 Pol/Yam RCS curve"},
    {19, "(19) PY02 End Align Dip"},
    {20, "(20) PY10 100yr PY compare"},
    {21, "(21) PY11 RCS 1-2-3 Ratio"},
    {22, "(22) PY12 Yamal TRW Normal"},
    {23, "(23) PY13 Polar TRW Normal"},
    {24, "(24) PY14 Polar MXD Normal"},
    {25, "(25) PY15  RCS Correlations"},
    {26, "(26) PY16  Norm Correlations"},
    {27, "(27) PY17 Yam v Pol TRW Norm"},
    {28, "(28) PY18 Yam v Pol MXD Norm"},
    {29, "(29) PY19 Pol TRW v MXD Norm"},
    {30, "(30) PY20 Filter Trees Cols"},
    {31, "(31) P01 Polar Sites 100_yr"},
    {32, "(32) P02 Polar 100_yr MXD/TRW"},
    {33, "(33) P03 Polar Sites RCS"},
    {34, "(34) P04 Polar RCS MXD/TRW"},
    {35, "(35) P08 Polar Indiv trees"},
    {36, "(36) P09 - Individual MXD"},
    {37, "(37) P10 TRW 100-yr/sep RCS"},
    {38, "(38) P11 MXD 100-yr/sep RCS"},
    {39, "(39) P12 sep/1/2 RCS no root"},
    {40, "(40) P13 sep/1/2 CRN no root"},
    {41, "(41) P14 MXD RCS curves"},
    {42, "(42) P15 MXD Chronologies"},
    {43, "(43) P16 MXD pou_la_Mod"},
    {48, "(48) PC Rep Climate Data"},
    {49, "(49) PC1 Climate Figure"},
    {50, "(50) PC2 Yam/Pol Filt Ratio"},
    {51, "(51) PC3 Yam/Pol Filt Norm"},
    {52, "(52) PC4 Yam/Pol Clim Ratio"},
    {53, "(53) PC5 Yam/Pol Clim Normal"},
    {54, "(54) PC Explain Var Report"},
    {55, "(55) PC Climate Data"},
    {56, "(56) PC6 Season Plot"},
    {60, "(60) E2 Trees - St.Error"},
    {61, "(61) Y1 Yamal Sites 100-yr"},
    {62, "(62) Y2 Yamal Separate"},
    {63, "(63) Y3 Yamal Sites RCS CRN"},
    {64, "(64) Y4 Yamal Indiv Curves"},
    {65, "(65) Y5 Khad in RCS curves"},
    {66, "(66) Y6 Khad in chrons"},
    {67, "(67) Y7 Khad problems"},
    {68, "(68) Y9 Yamal 1/2 Site RCS"},
    {69, "(69) Y10 Yamal 1/2 Site CRN"},
    {70, "(70) Y11 Yamal Stitch 1 RCS"},
    {71, "(71) Y12 Yamal Stitch 2 RCS"},
    {72, "(72) Y13 Yamal Stitch 3 RCS"},
    {73, "(73) Y14 Yamal Grow 3 RCs"},
    {75, "(75) PY21 Running mean"},
    {76, "(76) PY22 Running St.Dev"},
    {77, "(77) PY23 Early Yamal detail"},
    {78, "(78) PY24 Yamal TRW"},
    {79, "(79) PY25 Polar TRW"},
    {80, "(80) PY26 Polar MXD"},
    {81, "(81) PY27 Fig9 3-Curve RCS"},
    {82, "(82) PY28 Yamal Old"},
    {83, "(83) PY29 Polar Old"},
};

// What each entry runs: its study with its argument, then its drawing routine with its argument
// (the figure that "Save this plot" draws again). Entries 48 and 55 write reports only.
const std::vector<study::Binding> kBindings = {
    {3, [](int) { fig2(); }, 0, [](int) { fig2d(); }, 0},
    // Growth-rate RCS curves with and without the trees' means reset.
    {4, [](int) { fig3(); }, 0, [](int) { fig3d(); }, 0},
    {73, [](int) { yml_growth(); }, 0, [](int) { yml_growthd(); }, 0},
    // The Yamal collection's versions by RCS variant.
    {5, [](int) { yam_his(); }, 0, [](int) { fig4d(); }, 0},
    {11, [](int) { yam_his(); }, 0, [](int) { yam_his4d(); }, 0},
    {7, [](int) { fig6(); }, 0, [](int) { fig6d(); }, 0},
    {8, [](int) { fig7(); }, 0, [](int) { fig7d(); }, 0},
    // The regional sets by one, two and three curves.
    {10, [](int) { fig9(); }, 0, fig9d, 1},
    {81, [](int) { fig9(); }, 0, fig9d, 2},
    {21, [](int) { pol_comp(); }, 0, [](int) { pol_compd(); }, 0},
    {6, [](int) { fig5(); }, 0, [](int) { fig5d(); }, 0},
    // The regional sets' RCS curves compared; their signal-free indices aligned at the last ring.
    {18, [](int) { rcs_comp(); }, 0, [](int) { rcs_compd(); }, 0},
    {19, [](int) { end_dip(); }, 0, [](int) { end_dipd(); }, 0},
    {20, [](int) { py100_comp(); }, 0, [](int) { py100_compd(); }, 0},
    // The regional chronologies by band and by correlation.
    {22, compnorm, 1, [](int) { compnormd(); }, 0},
    {23, compnorm, 2, [](int) { compnormd(); }, 0},
    {24, compnorm, 3, [](int) { compnormd(); }, 0},
    {25, py_corr, 1, [](int) { py_corrd(); }, 0},
    {26, py_corr, 2, [](int) { py_corrd(); }, 0},
    {27, [](int) { pycrns(); }, 0, pycrnsd, 1},
    {28, [](int) { pycrns(); }, 0, pycrnsd, 2},
    {29, [](int) { pycrns(); }, 0, pycrnsd, 3},
    // Band-filtered regional chronologies: tree-level means, their standard errors.
    {30, [](int) { py_cols(); }, 0, [](int) { py_colsd(); }, 0},
    {60, [](int) { py_cols(); }, 0, [](int) { py_sits2d(); }, 0},
    // Running means and deviations of the regional chronologies and Yamalia.
    {75, [](int) { runmn(); }, 0, [](int) { runmnd(); }, 0},
    {76, [](int) { runmn(); }, 0, [](int) { runmn1d(); }, 0},
    // The Polar Urals groups, trees and update sites.
    {31, [](int) { pu_sep100(); }, 0, [](int) { pu_sep100d(); }, 0},
    {32, [](int) { pu_sep102(); }, 0, [](int) { pu_sep2d(); }, 0},
    {33, [](int) { pu_sep(); }, 0, [](int) { pu_sepd(); }, 0},
    {34, [](int) { pu_sep2(); }, 0, [](int) { pu_sep2d(); }, 0},
    {35, pu_indiv, 1, pu_indivd, 1},
    {36, pu_indiv, 2, pu_indivd, 2},
    {37, uu_sep100, 1, uu_sepd, 1},
    {38, uu_sep100, 2, uu_sepd, 2},
    {39, figuu, 1, figuurd, 1},
    {40, figuu, 1, figuucd, 1},
    {41, figuu, 2, figuurd, 2},
    {42, figuu, 2, figuucd, 2},
    {43, [](int) { figuuz(); }, 0, [](int) { figuuzd(); }, 0},
    // The climate chain: entry 48 writes the adjusted grid-box file the others read.
    {48, [](int) { grid_comp(); }, 0, nullptr, 0},
    {49, [](int) { py_stat(); }, 0, [](int) { py_statd(); }, 0},
    {50, expvar, 1, expvard, 1},
    {51, expvar, 2, expvard, 2},
    {52, climexp, 1, [](int) { climexpd(); }, 0},
    {53, climexp, 2, [](int) { climexpd(); }, 0},
    {54, [](int) { expvrep(); }, 0, [](int) { expvrepd(); }, 0},
    {55, [](int) { climdat(); }, 0, nullptr, 0},
    {56, [](int) { yseason(); }, 0, [](int) { yseasond(); }, 0},
    // The site studies.
    {61, [](int) { yml_sep100(); }, 0, [](int) { yml_sepd(); }, 0},
    {62, yml_sep3r, 2, [](int) { yml_sepr3d(); }, 0},
    {63, [](int) { yml_sep(); }, 0, [](int) { yml_sepd(); }, 0},
    {64, [](int) { yml_sepr(); }, 0, [](int) { yml_seprd(); }, 0},
    {65, figy, kSites, figyad, kSites},
    {66, figy, kSites, figyd, kSites},
    {67, [](int) { yml_khad(); }, 0, [](int) { yml_khadd(); }, 0},
    {68, [](int) { yml_sep1r(); }, 0, [](int) { yml_sepr1d(); }, 0},
    {69, [](int) { yml_sep1r(); }, 0, [](int) { yml_sepr2d(); }, 0},
    {70, yml_stit, 1, [](int) { yml_stitd(); }, 0},
    {71, yml_stit, 2, [](int) { yml_stitd(); }, 0},
    {72, yml_stit, 3, [](int) { yml_stitd(); }, 0},
    // The regional chronologies in close-up; 78 to 80 write the 2013 chronology files.
    {9, [](int) { fig8(); }, 0, [](int) { fig8d(); }, 0},
    {77, [](int) { py25(); }, 0, [](int) { py25d(); }, 0},
    {78, py28, 1, [](int) { py28d(); }, 0},
    {79, py28, 2, [](int) { py28d(); }, 0},
    {80, py28, 3, [](int) { py28d(); }, 0},
    // Earlier versions of the Yamal and Polar Urals chronologies.
    {82, [](int) { yam_old(); }, 0, [](int) { yam_oldd(); }, 0},
    {83, [](int) { pol_old(); }, 0, [](int) { pol_oldd(); }, 0},
};

// Entry 48 writes the adjusted grid-box file that the climate entries 49 to 56 read.
const study::Need kNeeds[] = {{49, kAdjusted, 48}, {50, kAdjusted, 48}, {51, kAdjusted, 48},
                              {52, kAdjusted, 48}, {53, kAdjusted, 48}, {54, kAdjusted, 48},
                              {55, kAdjusted, 48}, {56, kAdjusted, 48}};

const study::Frame kFrame{"yamal/ym1", kBindings, crcsutil::kContinueHelp, true, kNeeds};

} // namespace

void yam1_val() { study::fill_labels(y1nam, kYamal1Labels); }

void yam1v(int cur, int prev) { study::dispatch(kFrame, cur, prev); }

} // namespace yamal1
