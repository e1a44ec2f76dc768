/*
 * Holds the menu of the figure set and ties its entries to the code that computes and draws them.
 * scand_val joins the three label tables into one run of 90 names, and scandv passes a chosen
 * entry to the shared dispatcher together with kFrame, which carries the binding table. Labels and
 * bindings meet only through the entry number, which is kept in step by hand: entry 66 is the
 * sixth text of kLabels3 and the binding that begins with 66. Entries may share a study and differ
 * in the drawing, as 5 and 11 do, or share both and differ in the arguments.
 */
#include "figures/scand/scand.h"

#include <array>

#include "core/text.h"
#include "figures/common/dispatch.h"
#include "figures/scand/measured.h"
#include "figures/scand/methods.h"
#include "figures/scand/rand_trend.h"
#include "figures/scand/rcs_random.h"
#include "figures/scand/tornedalen.h"
#include "figures/scand/tthh/climate.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "figures/scand/tthh/rescale_tthh.h"
#include "figures/scand/tthh/tthh.h"
#include "figures/scand/yamal_indices.h"

namespace scand {

namespace {

using Table = std::array<const char*, 30>;

// Entries 1 to 30, 31 to 60 and 61 to 90; an empty entry shows only its number.
constexpr Table kLabels1 = {
    "Exit end align",
    "Save this plot",
    "( 3)",
    "( 4) Fig1 Torn All v Living",
    "( 5) Fig2 Long Step CRN",
    "( 6) Fig3 Short Step CRN",
    "( 7) Fig4 HB Rand CRN",
    "( 8) Fig5 Short Slope CRN",
    "( 9) Fig6 Ages and Steps",
    "(10)",
    "(11) SM01 Long Step RCS",
    "(12) SM02 Multi-Slope",
    "(13) SM03 Short Step RCS",
    "(14) SM04 HB Rand RCS",
    "(15) SM05 Short Slope RCS",
    "(16) SM06 RCS slop no mean",
    "(17) SM07 CRN slop no mean",
    "(18) SM08 RCS mean no slop",
    "(19) SM09 CRN mean no slop",
    "(20) SM10 150 year",
    "(21) SM11 200 year",
    "(22) SM12 250 year",
    "(23) SM13 300 year",
    "(24) SM14 350 year",
    "(25) SM15 Ages and Slopes",
    "(26)",
    "(27)",
    "(28)",
    "(29)",
    "(30)",
};
// The position sets the entry number, 31 for the first text; the number inside the text is only
// for the reader. An unused entry therefore keeps its place as a bare number. If a text were
// dropped, the later ones would move up by one and the array would end in a null pointer, which
// scand_val would hand to core::pad. In this table the bare numbers have no binding.
constexpr Table kLabels2 = {
    "(31) TTHH Fig1 GCHN/CHTD",
    "(32) TTHH Fig2 raw ring",
    "(33) TTHH Fig3 HF fit",
    "(34) TTHH Fig4 NEXP CRNs",
    "(35) TTHH Fig5 Sig Free",
    "(36) TTHH Fig6 Results",
    "(37) TTHH Fig7 Mean Tree",
    "(38)",
    "(39) TTHH slope adjusted",
    "(40) Ymbelle Bar Chart",
    "(41) TTHH Bar Chart",
    "(42) Canada Temp Compare",
    "(43) Ymbelle CRN",
    "(44) TTHH Bar Chart TFree",
    "(45) TTHH Bar Chart HPass",
    "(46) TTHH SigFree Counts",
    "(47) TTHH Slope adjust",
    "(48) TTHH Slope adjust2",
    "(49) TTHH Short CRNs",
    "(50)",
    "(51)",
    "(52) Rescale TTHH",
    "(53)",
    "(54)",
    "(55) TT Resp/Not raw",
    "(56) 32 Resp/Not mean raw",
    "(57) 34 Resp NEXP CRNs",
    "(58) 35 Resp SF NEXP",
    "(59) All compare",
    "(60)",
};
// Positions 1 to 30 here are entries 61 to 90. Giving a bare number a text changes the menu alone;
// the entry also needs a line in kBindings before it has a study and a drawing. Entries 66 and 67
// run one study with arguments 1 and 2 but draw it differently, while 85 and 86 run different
// studies and share one drawing routine.
constexpr Table kLabels3 = {
    "(61) 2RC01 Pith Offset",
    "(62) 2RC02 Yamal EPS",
    "(63) RCS EPS",
    "(64) 2RC04 U Curves",
    "(65) 2RC05 SDev Indices",
    "(66) 2RC06 MRCS Random",
    "(67) 2RC07 MRCS Random Reset",
    "(68) 2RC08 RCS Curves",
    "(69)",
    "(70)",
    "(71) SM201 RCS Power Trans",
    "(72)",
    "(73)",
    "(74)",
    "(75)",
    "(76)",
    "(77)",
    "(78)",
    "(79)",
    "(80) EA Oak",
    "(81) German Oak 1-6",
    "(82)",
    "(83)",
    "(84) TTHH Spline Detrend",
    "(85) TTHH Spline v GHCN",
    "(86) TTHH Spline v CHTD",
    "(87)",
    "(88) Plot 7000 Tornedalen",
    "(89) Plot 7000 - 10yr SigFree",
    "(90) Plot 7000 - First diff",
};

// The entries bound so far: each study with its argument, then its drawing routine.
const study::Binding kBindings[] = {
    // Steps and slopes on Yamal and Finnish trees.
    {5, [](int) { rcfig02(); }, 0, rcfig03d, 3},
    {6, [](int) { rcfig03(); }, 0, rcfig03d, 1},
    {8, rcfig05, 1, rcfig03d, 2},
    {11, [](int) { rcfig02(); }, 0, rcsm01d, 3},
    {13, [](int) { rcfig03(); }, 0, rcsm01d, 1},
    {15, rcfig05, 1, rcsm01d, 2},
    {16, rcfig05, 2, rcsm01d, 4},
    {17, rcfig05, 2, rcfig03d, 4},
    {18, rcfig05, 3, rcsm01d, 5},
    {19, rcfig05, 3, rcfig03d, 5},
    {20, rc_sm21, 2, rcfig03d, 6},
    {21, rc_sm21, 3, rcfig03d, 6},
    {22, rc_sm21, 4, rcfig03d, 6},
    {23, rc_sm21, 5, rcfig03d, 6},
    {24, rc_sm21, 6, rcfig03d, 6},
    // Random trees with a known trend.
    {7, [](int) { rcfig04(); }, 0, [](int) { rcfig04d(); }, 0},
    {14, [](int) { rcfig04(); }, 0, [](int) { rcsm04d(); }, 0},
    // Measured data.
    {4, [](int) { rcfig01(); }, 0, [](int) { rcfig01d(); }, 0},
    {61, [](int) { rc_fig01(); }, 0, [](int) { rc_fig01d(); }, 0},
    {9, rcfig06, 1, rcfig06d, 1},
    {12, [](int) { rcsm02(); }, 0, [](int) { rcsm02d(); }, 0},
    {25, rcfig06, 2, rcfig06d, 2},
    {62, [](int) { yamaleps(); }, 0, [](int) { yamalepsd(); }, 0},
    {63, [](int) { rcseps(); }, 0, [](int) { rcsepsd(); }, 0},
    {80, [](int) { ea_sep(); }, 0, [](int) { ea_sepd(); }, 0},
    {81, [](int) { ger_oak(); }, 0, [](int) { ger_oakd(); }, 0},
    // Yamal index spread and distributions.
    {64, [](int) { rc_fig10(); }, 0, [](int) { rc_fig10d(); }, 0},
    {65, [](int) { rc_fig11(); }, 0, [](int) { rc_fig11d(); }, 0},
    {71, [](int) { yam_ptdev(); }, 0, [](int) { yam_ptdevd(); }, 0},
    // The synthetic sine-signal population.
    {66, rcs_fig12, 1, [](int) { rcs_fig12d(); }, 0},
    {67, rcs_fig12, 2, [](int) { rcs_fig13d(); }, 0},
    {68, [](int) { rcs_fig14(); }, 0, [](int) { rcs_fig14d(); }, 0},
    // Tornedalen temperature and the Tornetrask and Finnish chronologies.
    {88, [](int) { plot7000t(); }, 0, [](int) { plot7000td(); }, 0},
    {89, plot7000, 1, plot7000d, 1},
    {90, plot7000, 2, plot7000d, 2},
    // TTHH.
    {31, [](int) { julaug(); }, 0, [](int) { julaugd(); }, 0},
    {32, [](int) { tthhmean(); }, 0, [](int) { tthhmeand(); }, 0},
    {33, [](int) { tthh_hp(); }, 0, [](int) { tthh_hpd(); }, 0},
    {34, ttexample4, 1, [](int) { ttexample4d(); }, 0},
    {35, ttexample, 1, [](int) { ttexampled(); }, 0},
    {36, ttresult, 1, [](int) { ttresultd(); }, 0},
    {37, [](int) { ttcompare(); }, 0, [](int) { ttcompared(); }, 0},
    {39, [](int) { ttslope(); }, 0, [](int) { ttsloped(); }, 0},
    {40, [](int) { ymbbar(); }, 0, [](int) { ymbbard(); }, 0},
    {41, [](int) { ttbar(); }, 0, [](int) { ttbard(); }, 0},
    {42, [](int) { cantemp(); }, 0, [](int) { cantempd(); }, 0},
    {43, [](int) { ymbcrn(); }, 0, [](int) { ymbcrnd(); }, 0},
    {44, [](int) { ttbar2(); }, 0, [](int) { ttbar2d(); }, 0},
    {45, [](int) { ttbar3(); }, 0, [](int) { ttbar3d(); }, 0},
    {46, ttexample4, 1, [](int) { ttexample3d(); }, 0},
    {47, [](int) { ttsladj(); }, 0, [](int) { ttsladjd(); }, 0},
    {48, [](int) { ttsladj2(); }, 0, [](int) { ttsladj2d(); }, 0},
    {49, [](int) { tthh3(); }, 0, [](int) { tthh3d(); }, 0},
    {52, [](int) { resc_tthh(); }, 0, [](int) { resc_tthhd(); }, 0},
    {55, [](int) { tthhresp(); }, 0, [](int) { tthhrespd(); }, 0},
    {56, [](int) { tthhresmn(); }, 0, [](int) { tthhresmnd(); }, 0},
    {57, ttexample4, 3, [](int) { ttexample4d(); }, 0},
    {58, ttexample, 3, [](int) { ttexampled(); }, 0},
    {59, [](int) { ttresm(); }, 0, [](int) { ttresmd(); }, 0},
    {84, [](int) { tthh_splin(); }, 0, [](int) { tthh_splind(); }, 0},
    {85, [](int) { tthh_splin2(); }, 0, [](int) { tthh_splin2d(); }, 0},
    {86, [](int) { tthh_splin3(); }, 0, [](int) { tthh_splin2d(); }, 0},
};
// The text is the start of a saved plot's path: entry 66 is saved as scand/Scan66.eps. A binding
// gives the entry number, the study with its argument, then the drawing with its argument.
// Routines without a parameter are wrapped in a lambda that ignores its int, so the 0 beside them
// has no effect. The bindings are grouped by subject and not sorted, so the number in front
// identifies an entry, not its place in the table.
const study::Frame kFrame{"scand/Scan", kBindings};

} // namespace

// n runs on through the three tables, so the first text of kLabels2 becomes name 31 and the last
// of kLabels3 name 90; the order of the tables in the loop fixes the numbering. Names count from
// 1, hence the increment before use. A second call writes the same names again.
void scand_val() {
    int n = 0;
    for (const Table* t : {&kLabels1, &kLabels2, &kLabels3})
        for (const char* label : *t)
            scnam(++n) = core::pad(label, kLabelWidth);
}

// cur is the entry to act on and prev the one chosen before it. The order matters because saving
// works on prev: scandv(66, 3) runs and draws entry 66, while scandv(2, 66) saves the plot of
// entry 66.
void scandv(int cur, int prev) { study::dispatch(kFrame, cur, prev); }

} // namespace scand
