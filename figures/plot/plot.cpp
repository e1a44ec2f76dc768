/*
 * Ties the plot menu's entry numbers, 1 to 90, to their label texts and to the routines that run
 * for them. Labels take their number from their place in three tables of thirty, which plot_val
 * copies into the shared plnam, while kBindings and kNeeds carry the number explicitly. The two
 * sides therefore agree only as long as no label is inserted or removed without renumbering.
 * pl_plot passes its arguments with kFrame, which gathers the bindings and needs, to the common
 * dispatcher. The studies and converters themselves are defined elsewhere; this code only chooses
 * them and their arguments.
 */
#include "figures/plot/plot.h"

#include <array>
#include <span>
#include <string>

#include "core/text.h"
#include "figures/common/dispatch.h"
#include "figures/plot/baxoak.h"
#include "figures/plot/boot_error.h"
#include "figures/plot/boot_rcs.h"
#include "figures/plot/convert.h"
#include "figures/plot/density.h"
#include "figures/plot/divergence.h"
#include "figures/plot/grids.h"
#include "figures/plot/randexp.h"
#include "figures/plot/recons.h"
#include "figures/plot/site_studies.h"
#include "figures/plot/stations.h"
#include "figures/plot/supsmu.h"
#include "figures/plot/tables.h"
#include "figures/plot/tree_tables.h"
#include "series/store.h"
#include "utils/mouse.h"

namespace plot {

namespace {

using Table = std::array<const char*, 30>;

// Entries 1 to 30, 31 to 60 and 61 to 90; an entry without a study shows only its number.
constexpr Table kLabels1 = {
    "Exit plot menu",
    "Save this plot",
    "(3)   read Pek data",
    "(4)   test1",
    "(5)   Read Zorlen",
    "(6)   Read Obzrel",
    "(7)   Read Obzrel env data",
    "(8)   Obzrel Pith",
    "(9)",
    "(10)  Bax Oak",
    "(11)  Bax Separate",
    "(12)  Bax 4 files RCS",
    "(13)  Bax 4 RCS",
    "(14)",
    "(15)  Super smooth",
    "(16)  Ux's Boot Errors",
    "(17)",
    "(18) MND - year and age",
    "(19) Site RCSs (ARS.FIL)",
    "(20)",
    "(21)",
    "(22) Extract Euro PDSI Data",
    "(23) Extract QORtem3v Data",
    "(24) Extract USA Data",
    "(25) QOR 3.0 Temp/Rain/Cloud",
    "(26) Extract QORtEM4 Data",
    "(27) Extract QORt4 Var. Adj",
    "(28) QORTEM4 Low Limit",
    "(29) QORTEM4 High Limit",
    "(30)",
};
// Position 0 is entry 31, so entry n stands at n - 31: entry 42 is at position 11. The numbers
// inside the texts are only display text and must be kept in step by hand. Entries 31 to 36 share
// one drawing routine in kBindings and are told apart there only by the argument, 1, 3, 5 for the
// separated and 2, 4, 6 for the together variants.
constexpr Table kLabels2 = {
    "(31) fast/slow separated",
    "(32) young/old separated",
    "(33) small/big separated",
    "(34) fast/slow together",
    "(35) young/old together",
    "(36) small/big together",
    "(37)",
    "(38)",
    "(39)",
    "(40)",
    "(41)",
    "(42) RCS Boot Indices",
    "(43)",
    "(44) Wolm read data",
    "(45) Wolm read data2",
    "(46) Oak distribution",
    "(47)",
    "(48) Read Gottingen",
    "(49) Read TEGEL OAK",
    "(50) Multi RAW & PTH",
    "(51) Multi MXD",
    "(52) Ulvo .HER files",
    "(53) Ulvo .HUG files",
    "(54) Read Oak (in plot.fil)",
    "(55) Random EXP decay",
    "(56)",
    "(57) Ring mean density HER",
    "(58)",
    "(59)",
    "(60)",
};
// Position 0 is entry 61. A text beyond the thirtieth does not compile, but one too few does: the
// last element is then a null pointer, so an entry without a study still needs its bare number as
// a placeholder.
constexpr Table kLabels3 = {
    "(61) NEXP SF off - (ars.fil)",
    "(62) NEXP SF on - (ars.fil)",
    "(63) Divergence Stats",
    "(64)",
    "(65) Sig-free Indices - slow",
    "(66) Sig-free Indices - fast",
    "(67)",
    "(68) Sort by decade",
    "(69) Read Chinese Stat",
    "(70) Read Chinese G and Q",
    "(71) N-Scan Pith",
    "(72) Read year -month met",
    "(73)",
    "(74)",
    "(75)",
    "(76) Read QSR Yamal",
    "(77) Read Orlkanov 2002",
    "(78) Read Vantle 2002",
    "(79) Read Duv's Climate",
    "(80) Read Vib Pith",
    "(81) China met data",
    "(82) Save Vib's recons",
    "(83)",
    "(84)",
    "(85) Holt signal-free",
    "(86) Swanton signal-free",
    "(87)",
    "(88) KQ NEXP Hor/slope",
    "(89) KQ NEXP Modern",
    "(90) KQ SF NEXP",
};

// Each entry's converter or study with its argument, then its drawing routine with its argument
// (the figure "Save this plot" draws again). The converters and studies bind here as they land.
const study::Binding kBindings[] = {
    {11, baxsep, 0, baxsepd, 0},
    {12, bax4grp, 0, bax4grpd, 0},
    {13, bax4rcs, 0, bax4rcsd, 0},
    {31, fs_sep, 1, fs_sepd, 1},
    {32, fs_sep, 3, fs_sepd, 3},
    {33, fs_sep, 5, fs_sepd, 5},
    {34, fs_tog, 2, fs_sepd, 2},
    {35, fs_tog, 4, fs_sepd, 4},
    {36, fs_tog, 6, fs_sepd, 6},
    {15, [](int) { sup_smo(); }, 0, [](int) { sup_smod(); }, 0},
    {16, [](int) { boot_error(); }, 0, [](int) { boot_errord(); }, 0},
    {42, [](int) { boot_rcs(); }, 0, [](int) { boot_rcsd(); }, 0},
    // Measurement-table converters: no drawing.
    {3, [](int) { readpek(); }, 0, nullptr, 0},
    {5, [](int) { read_zorlen(); }, 0, nullptr, 0},
    {6, [](int) { read_obzrel(); }, 0, nullptr, 0},
    {7, [](int) { read_obze(); }, 0, nullptr, 0},
    {8, [](int) { read_obzp(); }, 0, nullptr, 0},
    {44, [](int) { read_wolm(); }, 0, nullptr, 0},
    {45, [](int) { read_wolm2(); }, 0, nullptr, 0},
    {48, [](int) { read_gottingen(); }, 0, nullptr, 0},
    {49, [](int) { read_tegeloak(); }, 0, nullptr, 0},
    {50, [](int) { multicrns(); }, 0, nullptr, 0},
    {51, [](int) { multimxd(); }, 0, nullptr, 0},
    {52, [](int) { ulvoher(); }, 0, nullptr, 0},
    {53, [](int) { ulvohug(); }, 0, nullptr, 0},
    {54, [](int) { read_oak(); }, 0, nullptr, 0},
    {57, [](int) { meanden(); }, 0, nullptr, 0},
    {71, [](int) { nscan(); }, 0, nullptr, 0},
    {80, [](int) { read_qel(); }, 0, nullptr, 0},
    {18, [](int) { dens_c1(); }, 0, [](int) { dens_c1d(); }, 0},
    {85, holtswan, 1, nullptr, 0},
    {86, holtswan, 2, nullptr, 0},
    // Climate grids, stations and reconstructions: converters without a figure; the oak and
    // spring-climate study.
    {4, [](int) { test1(); }, 0, nullptr, 0},
    {10, baxoak, 0, baxoakd, 0},
    {22, [](int) { extract_pdsi(); }, 0, nullptr, 0},
    {23, [](int) { extract_temp(); }, 0, nullptr, 0},
    {24, [](int) { extract_ustemp(); }, 0, nullptr, 0},
    {25, [](int) { extract30(); }, 0, nullptr, 0},
    {26, [](int v) { extract_qort4(v); }, 1, nullptr, 0},
    {27, [](int v) { extract_qort4(v); }, 2, nullptr, 0},
    {28, [](int v) { extract_qort4(v); }, 3, nullptr, 0},
    {29, [](int v) { extract_qort4(v); }, 4, nullptr, 0},
    {69, [](int) { read_stat(); }, 0, nullptr, 0},
    {70, [](int) { read_gq(); }, 0, nullptr, 0},
    {72, [](int) { read_climmy(); }, 0, nullptr, 0},
    {76, [](int) { read_qsr(); }, 0, nullptr, 0},
    {77, [](int) { readorlk(); }, 0, nullptr, 0},
    {78, [](int) { readtorn(); }, 0, nullptr, 0},
    {79, [](int) { read_duv(); }, 0, nullptr, 0},
    {81, [](int) { read_clim(); }, 0, nullptr, 0},
    {82, [](int) { readqelc(); }, 0, nullptr, 0},
    {19, [](int) { sitercs(); }, 0, [](int) { sitercsd(); }, 0},
    {46, [](int) { oak_dist(); }, 0, nullptr, 0},
    {61, can_exp, 1, [](int) { can_expd(); }, 0},
    {62, can_exp, 2, [](int) { can_expd(); }, 0},
    {63, [](int) { div_stats(); }, 0, nullptr, 0},
    {65, sfindex, 1, sfindexd, 1},
    {66, sfindex, 2, sfindexd, 2},
    {68, [](int) { sort_dec(); }, 0, [](int) { sort_decd(); }, 0},
    {88, [](int) { obzrel(); }, 0, [](int) { obzreld(); }, 0},
    {89, [](int) { obzrel2(); }, 0, obzrel2d, 1},
    {90, [](int) { obzrel3(); }, 0, obzrel2d, 2},
    {55, [](int) { randexp(); }, 0, nullptr, 0},
};

// The current list entry with its last three characters replaced by `ext`; empty while no entry
// is current.
std::string current_as(const char* ext) {
    using namespace detdata;
    // The range test comes first so that cnam is never indexed with a cf outside 1 to kListCap.
    // List names are blank-padded, so the blanks must go before the last three characters are
    // replaced, or blanks would be replaced instead of the extension. With "par", a current entry
    // work/nscan.raw gives work/nscan.par.
    return cf >= 1 && cf <= kListCap ? new_ext(core::rtrim(cnam(cf)), 3, ext) : std::string();
}

// Inputs that only a list of the work folder gives: the pith report reads the tree metadata beside
// the current raw file, the density study the site parameters beside it.
const study::Need kNeeds[] = {
    {8, nullptr, 0, [] { return current_as("dat"); },
     "Choose the list plot1.fil and its file 2 on the main menu first"},
    {18, nullptr, 0, [] { return current_as("par"); },
     "Choose the list plot1.fil and its file 1 on the main menu first"},
};

// Stands after kBindings and kNeeds because it names both. Entries 8 and 18 appear in both tables,
// so renumbering either means changing its binding, its need and its label's place together.
const study::Frame kFrame{"Plot/Plot", kBindings, crcsutil::kContinueHelp, false, kNeeds};

} // namespace

// Writes plnam(1) to plnam(90), so plnam must have room for ninety labels. Calling it again writes
// the same texts to the same places.
void plot_val() {
    // Counts on through all three tables without a reset. It is raised before use, so the first
    // label lands at index 1 and the first of the second table, after thirty, at 31.
    int n = 0;
    // The order of this list sets the entry numbers: swapping two tables would show labels against
    // the wrong studies. Pointers keep the tables from being copied into the list.
    for (const Table* t : {&kLabels1, &kLabels2, &kLabels3})
        for (const char* label : *t)
            plnam(++n) = core::pad(label, kLabelWidth);
}

// Keeps no state of its own and does not check cur or prev. What is particular to this menu comes
// from kFrame, so a new study needs a binding and a label but no change here.
void pl_plot(int cur, int prev) { study::dispatch(kFrame, cur, prev); }

} // namespace plot
