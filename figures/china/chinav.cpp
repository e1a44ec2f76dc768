#include "figures/china/chinav.h"

#include <fmt/format.h>

#include "core/text.h"

namespace china {

namespace {

// One entry of the menu: its title after the number field, and what it runs: the study with
// its variant, then the drawing routine with its variant ("Save this plot" draws that again).
// A routine that has not landed yet is null; the comment names it.
struct Entry {
    int n;
    const char* title;
    void (*study)(int);
    int study_var;
    void (*draw)(int);
    int draw_var;
};

const Entry kTable[] = {
    // Delingha temperature versions, station precipitation tables.
    {3, "Delinga Temp Stat/Hom", nullptr, 0, nullptr, 0},  // bbbdeli1, bbbdelid
    {4, "Delinga Temp Stat/Prev", nullptr, 0, nullptr, 0}, // bbbdeli2, bbbdelid
    {5, "Delinga Temp Hom/Prev", nullptr, 0, nullptr, 0},  // bbbdeli3, bbbdelid
    {7, "China mean precip", nullptr, 0, nullptr, 0},      // ch_prec1, ch_prec1d
    {8, "China mean groups", nullptr, 0, nullptr, 0},      // ch_prec2, ch_prec1d
    // Station group climate files (study only): precipitation n - 9, temperature n - 13.
    {10, "Create DDC Precip", nullptr, 1, nullptr, 0},    // ddc_prec
    {11, "Create QTY Precip", nullptr, 2, nullptr, 0},    // ddc_prec
    {12, "Create DDCQTY Precip", nullptr, 3, nullptr, 0}, // ddc_prec
    {14, "Create DDC temp", nullptr, 1, nullptr, 0},      // ddc_temp
    {15, "Create QTY temp", nullptr, 2, nullptr, 0},      // ddc_temp
    {16, "Create DDCQTY temp", nullptr, 3, nullptr, 0},   // ddc_temp
    {18, "M Season", nullptr, 0, nullptr, 0},             // mseason
    // Seasonal climate response (cseason, cseasond): variant n - 7 for 20-22, n - 18 for 23-30.
    {20, "DHL/Dulan mean precip", nullptr, 13, nullptr, 13},
    {21, "HYG/XM - mean precip", nullptr, 14, nullptr, 14},
    {22, "All mean prcip", nullptr, 15, nullptr, 15},
    {23, "DHL Precip", nullptr, 5, nullptr, 5},
    {24, "HYG/XM Precip", nullptr, 6, nullptr, 6},
    {25, "HYG Precip", nullptr, 7, nullptr, 7},
    {26, "ZMSX Precip", nullptr, 8, nullptr, 8},
    {27, "Chin005 Precip", nullptr, 9, nullptr, 9},
    {28, "Chin006 Precip", nullptr, 10, nullptr, 10},
    {29, "Dulan Precip", nullptr, 11, nullptr, 11},
    {30, "DHL Region", nullptr, 12, nullptr, 12},
    // Trees of the merged files: sites, extreme years, correlations, clusters.
    {31, "bbb sites", nullptr, 0, nullptr, 0},            // bbb_sit, bbb_sitd
    {32, "bbb volcano", nullptr, 0, nullptr, 0},          // bbb_volc, bbb_volcd
    {33, "bbb SF indices", nullptr, 0, nullptr, 0},       // bbb_sfind, bbb_sfindd
    {34, "bbb SF Tree Corr All", nullptr, 0, nullptr, 0}, // bbb_tcor
    {35, "bbb SF Tree - 500AD+", nullptr, 0, nullptr, 0}, // bbb_tcor5
    {36, "bbb SF Tree Corr Mid", nullptr, 0, nullptr, 0}, // bbb_mcor
    {38, "bbb cluster", nullptr, 0, nullptr, 0},          // bbb_clus
    // Altitude.
    {40, "bbb Altitude", nullptr, 0, nullptr, 0},          // bbb_alt, bbb_altd
    {41, "bbb Alt CRNs 60yr", nullptr, 0, nullptr, 0},     // bbb_alt2, bbb_alt2d
    {42, "bbb Alt germinate", nullptr, 0, nullptr, 0},     // bbb_alt8, bbb_alt8d
    {43, "bbb Alt - SF extremes", nullptr, 0, nullptr, 0}, // bbb_alt9, bbb_alt9d
    // Dulan data sets.
    {45, "RCS Curves Dulan", nullptr, 1, nullptr, 1},   // rcsdulan, rcsduland
    {46, "Chronologies Dulan", nullptr, 2, nullptr, 2}, // rcsdulan, rcsduland
    {47, "Dulan 1-n RCS", nullptr, 0, nullptr, 0},      // dulan123, dulan123d
    {48, "Dulan sites", nullptr, 0, nullptr, 0},        // dulans, dulansd
    // Final and paper chronologies, chronology against climate.
    {50, "Final Chronology", nullptr, 0, nullptr, 0},     // chron1, chron1d
    {51, "Final v many 2-curve", nullptr, 0, nullptr, 0}, // chron2, chron2d
    {52, "Cov Clim", nullptr, 0, nullptr, 0},             // covclim, covclimd
    {56, "Figure 2 - CRNs", nullptr, 0, nullptr, 0},      // figure2, figure2d
    {57, "Figure 3 - HF CRNs", nullptr, 0, nullptr, 0},   // figure2, figure3d
    // Groups, spreads and RCS curves of the site group.
    {61, "bbb - 1 RCS groups", nullptr, 1, nullptr, 1},      // bbb_group, bbb_groupd
    {62, "bbb - 4 RCS groups", nullptr, 2, nullptr, 2},      // bbb_group, bbb_groupd
    {63, "bbb - 1 RCS 4 growths", nullptr, 0, nullptr, 0},   // bbb_fs, bbb_fsd
    {64, "bbb - 1 v 4 RCS compare", nullptr, 0, nullptr, 0}, // bbb_fs2, bbb_fs2d
    {65, "bbb - Age based indices", nullptr, 0, nullptr, 0}, // bbb_fs3, bbb_fs3d
    {66, "bbb - SDev 1 RCS", nullptr, 1, nullptr, 0},        // bbb_sdev, bbb_sdevd
    {67, "bbb - SDev 4 RCS", nullptr, 2, nullptr, 0},        // bbb_sdev, bbb_sdevd
    {68, "bbb 1-6 RCS curves", nullptr, 0, nullptr, 0},      // rcs_crns, rcs_crnsd
    {70, "bbb - Individuals", nullptr, 0, nullptr, 0},       // bbb_ind, bbb_indd
    {71, "bbb - Ind 100-yrs", nullptr, 0, nullptr, 0},       // bbb_ind, bbb_ind2d
    // Signal strength and standard errors: variants n - 72 and n - 76.
    {73, "EPS Rep - DLH + GM", nullptr, 1, nullptr, 0},      // eps_rep, eps_repd
    {74, "EPS Rep - All Regions", nullptr, 2, nullptr, 0},   // eps_rep, eps_repd
    {77, "St. Error - LP/HP 1 RCS", nullptr, 1, nullptr, 0}, // bcomplp, bcomplpd
    {78, "St. Error - LP/HP 2 RCS", nullptr, 2, nullptr, 0}, // bcomplp, bcomplpd
    {79, "St. Error - LP/HP 3 RCS", nullptr, 3, nullptr, 0}, // bcomplp, bcomplpd
    {80, "St. Error - LP/HP 4 RCS", nullptr, 4, nullptr, 0}, // bcomplp, bcomplpd
    // Station temperature trends; temperature seasons (cseason n - 83).
    {83, "bbb Climate", nullptr, 1, nullptr, 0},         // bbb_clim
    {84, "Temperature seasons", nullptr, 1, nullptr, 1}, // cseason, cseasond
    {85, "Temperature 2", nullptr, 2, nullptr, 2},       // cseason, cseasond
    {86, "Temp seasons -1", nullptr, 3, nullptr, 3},     // cseason, cseasond
    {87, "Temperature 2", nullptr, 4, nullptr, 4},       // cseason, cseasond
};

} // namespace

void china_val() {
    for (int n = 1; n <= kEntries; ++n)
        chnam(n) = core::pad(fmt::format("({:2d})", n), kLabelWidth);
    chnam(1) = core::pad("Exit end align", kLabelWidth);
    chnam(2) = core::pad("Save this plot", kLabelWidth);
    for (const Entry& e : kTable)
        chnam(e.n) = core::pad(fmt::format("({:2d}) {}", e.n, e.title), kLabelWidth);
}

} // namespace china
