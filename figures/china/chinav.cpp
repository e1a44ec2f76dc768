#include "figures/china/chinav.h"

#include <vector>

#include "figures/china/alt_bands.h"
#include "figures/china/altitude.h"
#include "figures/china/climate_seasons.h"
#include "figures/china/clusters.h"
#include "figures/china/cov_clim.h"
#include "figures/china/delingha.h"
#include "figures/china/dulan.h"
#include "figures/china/eps_rep.h"
#include "figures/china/extremes.h"
#include "figures/china/final.h"
#include "figures/china/group_climate.h"
#include "figures/china/groups.h"
#include "figures/china/growth.h"
#include "figures/china/paper.h"
#include "figures/china/precip_tables.h"
#include "figures/china/rcs_sites.h"
#include "figures/china/site_crns.h"
#include "figures/china/station_corr.h"
#include "figures/china/std_errors.h"
#include "figures/china/tree_corr.h"
#include "figures/common/dispatch.h"

namespace china {

namespace {

// A routine without an argument, bound where the frame passes one.
template <void (*F)()> void no_arg(int) { F(); }

// One entry of the menu: its label, and what it runs: the study with its variant, then the
// drawing routine with its variant (what "Save this plot" draws again). A routine whose step has
// not landed is null (the comment names it): the entry then runs nothing.
struct Entry {
    const char* label;
    study::Binding run;
};

const Entry kTable[] = {
    {"Exit end align", {1, nullptr, 0, nullptr, 0}},
    {"Save this plot", {2, nullptr, 0, nullptr, 0}},
    // Delingha temperature versions, station precipitation tables.
    {"( 3) Delinga Temp Stat/Hom", {3, [](int) { bbbdeli1(); }, 0, [](int) { bbbdelid(); }, 0}},
    {"( 4) Delinga Temp Stat/Prev", {4, [](int) { bbbdeli2(); }, 0, [](int) { bbbdelid(); }, 0}},
    {"( 5) Delinga Temp Hom/Prev", {5, [](int) { bbbdeli3(); }, 0, [](int) { bbbdelid(); }, 0}},
    {"( 7) China mean precip", {7, [](int) { ch_prec1(); }, 0, [](int) { ch_prec1d(); }, 0}},
    {"( 8) China mean groups", {8, [](int) { ch_prec2(); }, 0, [](int) { ch_prec1d(); }, 0}},
    // Station group climate files (study only): precipitation n - 9, temperature n - 13.
    {"(10) Create DDC Precip", {10, ddc_prec, 1, nullptr, 0}},
    {"(11) Create QTY Precip", {11, ddc_prec, 2, nullptr, 0}},
    {"(12) Create DDCQTY Precip", {12, ddc_prec, 3, nullptr, 0}},
    {"(14) Create DDC temp", {14, ddc_temp, 1, nullptr, 0}},
    {"(15) Create QTY temp", {15, ddc_temp, 2, nullptr, 0}},
    {"(16) Create DDCQTY temp", {16, ddc_temp, 3, nullptr, 0}},
    {"(18) M Season", {18, [](int) { mseason(); }, 0, nullptr, 0}},
    // Seasonal climate response (cseason, cseasond): variant n - 7 for 20-22, n - 18 for 23-30.
    {"(20) DHL/Dulan mean precip", {20, cseason, 13, [](int) { cseasond(); }, 0}},
    {"(21) HYG/XM - mean precip", {21, cseason, 14, [](int) { cseasond(); }, 0}},
    {"(22) All mean prcip", {22, cseason, 15, [](int) { cseasond(); }, 0}},
    {"(23) DHL Precip", {23, cseason, 5, [](int) { cseasond(); }, 0}},
    {"(24) HYG/XM Precip", {24, cseason, 6, [](int) { cseasond(); }, 0}},
    {"(25) HYG Precip", {25, cseason, 7, [](int) { cseasond(); }, 0}},
    {"(26) ZMSX Precip", {26, cseason, 8, [](int) { cseasond(); }, 0}},
    {"(27) Chin005 Precip", {27, cseason, 9, [](int) { cseasond(); }, 0}},
    {"(28) Chin006 Precip", {28, cseason, 10, [](int) { cseasond(); }, 0}},
    {"(29) Dulan Precip", {29, cseason, 11, [](int) { cseasond(); }, 0}},
    {"(30) DHL Region", {30, cseason, 12, [](int) { cseasond(); }, 0}},
    // Trees of the merged files: sites, extreme years, correlations, clusters.
    {"(31) bbb sites", {31, no_arg<bbb_sit>, 0, no_arg<bbb_sitd>, 0}},
    {"(32) bbb volcano", {32, no_arg<bbb_volc>, 0, no_arg<bbb_volcd>, 0}},
    {"(33) bbb SF indices", {33, no_arg<bbb_sfind>, 0, no_arg<bbb_sfindd>, 0}},
    {"(34) bbb SF Tree Corr All", {34, no_arg<bbb_tcor>, 0, nullptr, 0}},
    {"(35) bbb SF Tree - 500AD+", {35, no_arg<bbb_tcor5>, 0, nullptr, 0}},
    {"(36) bbb SF Tree Corr Mid", {36, no_arg<bbb_mcor>, 0, nullptr, 0}},
    {"(38) bbb cluster", {38, no_arg<bbb_clus>, 0, nullptr, 0}},
    // Altitude.
    {"(40) bbb Altitude", {40, no_arg<bbb_alt>, 0, no_arg<bbb_altd>, 0}},
    {"(41) bbb Alt CRNs 60yr", {41, no_arg<bbb_alt2>, 0, no_arg<bbb_alt2d>, 0}},
    {"(42) bbb Alt germinate", {42, no_arg<bbb_alt8>, 0, no_arg<bbb_alt8d>, 0}},
    {"(43) bbb Alt - SF extremes", {43, no_arg<bbb_alt9>, 0, no_arg<bbb_alt9d>, 0}},
    // Dulan data sets.
    {"(45) RCS Curves Dulan", {45, rcsdulan, 1, rcsduland, 1}},
    {"(46) Chronologies Dulan", {46, rcsdulan, 2, rcsduland, 2}},
    {"(47) Dulan 1-n RCS", {47, no_arg<dulan123>, 0, no_arg<dulan123d>, 0}},
    {"(48) Dulan sites", {48, no_arg<dulans>, 0, no_arg<dulansd>, 0}},
    // Final and paper chronologies, chronology against climate.
    {"(50) Final Chronology", {50, [](int) { chron1(); }, 0, [](int) { chron1d(); }, 0}},
    {"(51) Final v many 2-curve", {51, [](int) { chron2(); }, 0, [](int) { chron2d(); }, 0}},
    {"(52) Cov Clim", {52, [](int) { covclim(); }, 0, [](int) { covclimd(); }, 0}},
    {"(56) Figure 2 - CRNs", {56, [](int) { figure2(); }, 0, [](int) { figure2d(); }, 0}},
    {"(57) Figure 3 - HF CRNs", {57, [](int) { figure2(); }, 0, [](int) { figure3d(); }, 0}},
    // Groups, spreads and RCS curves of the site group.
    {"(61) bbb - 1 RCS groups", {61, bbb_group, 1, bbb_groupd, 1}},
    {"(62) bbb - 4 RCS groups", {62, bbb_group, 2, bbb_groupd, 2}},
    {"(63) bbb - 1 RCS 4 growths", {63, no_arg<bbb_fs>, 0, no_arg<bbb_fsd>, 0}},
    {"(64) bbb - 1 v 4 RCS compare", {64, no_arg<bbb_fs2>, 0, no_arg<bbb_fs2d>, 0}},
    {"(65) bbb - Age based indices", {65, no_arg<bbb_fs3>, 0, no_arg<bbb_fs3d>, 0}},
    {"(66) bbb - SDev 1 RCS", {66, bbb_sdev, 1, [](int) { bbb_sdevd(); }, 0}},
    {"(67) bbb - SDev 4 RCS", {67, bbb_sdev, 2, [](int) { bbb_sdevd(); }, 0}},
    {"(68) bbb 1-6 RCS curves", {68, no_arg<rcs_crns>, 0, no_arg<rcs_crnsd>, 0}},
    {"(70) bbb - Individuals", {70, no_arg<bbb_ind>, 0, no_arg<bbb_indd>, 0}},
    {"(71) bbb - Ind 100-yrs", {71, no_arg<bbb_ind>, 0, no_arg<bbb_ind2d>, 0}},
    // Signal strength and standard errors: variants n - 72 and n - 76.
    {"(73) EPS Rep - DLH + GM", {73, eps_rep, 1, no_arg<eps_repd>, 0}},
    {"(74) EPS Rep - All Regions", {74, eps_rep, 2, no_arg<eps_repd>, 0}},
    {"(77) St. Error - LP/HP 1 RCS", {77, bcomplp, 1, no_arg<bcomplpd>, 0}},
    {"(78) St. Error - LP/HP 2 RCS", {78, bcomplp, 2, no_arg<bcomplpd>, 0}},
    {"(79) St. Error - LP/HP 3 RCS", {79, bcomplp, 3, no_arg<bcomplpd>, 0}},
    {"(80) St. Error - LP/HP 4 RCS", {80, bcomplp, 4, no_arg<bcomplpd>, 0}},
    // Station temperature trends; temperature seasons (cseason n - 83).
    {"(83) bbb Climate", {83, bbb_clim, 1, nullptr, 0}},
    {"(84) Temperature seasons", {84, cseason, 1, [](int) { cseasond(); }, 0}},
    {"(85) Temperature 2", {85, cseason, 2, [](int) { cseasond(); }, 0}},
    {"(86) Temp seasons -1", {86, cseason, 3, [](int) { cseasond(); }, 0}},
    {"(87) Temperature 2", {87, cseason, 4, [](int) { cseasond(); }, 0}},
};

// The labels and the bindings of the table, for the frame.
const std::vector<study::Label>& labels() {
    static const std::vector<study::Label> l = [] {
        std::vector<study::Label> r;
        for (const Entry& e : kTable)
            r.push_back({e.run.entry, e.label});
        return r;
    }();
    return l;
}
const std::vector<study::Binding>& bindings() {
    static const std::vector<study::Binding> b = [] {
        std::vector<study::Binding> r;
        for (const Entry& e : kTable)
            if (e.run.entry >= 3)
                r.push_back(e.run);
        return r;
    }();
    return b;
}

// The group climate files that entries 10 to 16 write and later entries read.
constexpr const char* kPrecDdc = "../../raw/bbb/clim/P_DDC.met";
constexpr const char* kPrecQty = "../../raw/bbb/clim/P_QTY.met";
constexpr const char* kPrecAll = "../../raw/bbb/clim/P_DDCQTY.met";
constexpr const char* kTempAll = "../../raw/bbb/clim/T_DDCQTY.met";
const study::Need kNeeds[] = {
    {20, kPrecDdc, 10}, {20, kPrecQty, 11}, {20, kPrecAll, 12}, {21, kPrecDdc, 10},
    {21, kPrecQty, 11}, {21, kPrecAll, 12}, {22, kPrecDdc, 10}, {22, kPrecQty, 11},
    {22, kPrecAll, 12}, {52, kTempAll, 16}, {52, kPrecAll, 12},
};

} // namespace

void china_val() { study::fill_labels(chnam, labels()); }

void chinav(int cur, int prev) { study::dispatch({"china/ch", bindings(), 3, true, kNeeds}, cur, prev); }

} // namespace china
