#include "figures/nat98/nat98.h"

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/dispatch.h"
#include "figures/nat98/agebands.h"
#include "figures/nat98/climate.h"
#include "figures/nat98/compare.h"
#include "figures/nat98/gridmean.h"
#include "figures/nat98/hugcomp.h"
#include "figures/nat98/metplot.h"
#include "figures/nat98/neur.h"
#include "figures/nat98/neur_stats.h"
#include "figures/nat98/oldgrid.h"
#include "figures/nat98/regional.h"
#include "figures/nat98/site_eps.h"
#include "figures/nat98/sites.h"
#include "figures/nat98/ulvo.h"
#include "series/store.h"
#include "utils/mouse.h"

namespace nat98 {

namespace {

// A routine without an argument, bound where the frame passes one.
template <void (*F)()> void no_arg(int) { F(); }

// One entry of the menu: its label, and what it runs: the study with its argument, then the
// drawing routine with its argument (what "Save this plot" draws again). Where a routine takes
// the entry ("with cur"), the argument is the entry's own number, which is also prev when the
// figure is saved. A routine not built yet is null (the comment names it): the entry then runs
// nothing. Entries without a title (6-8, 13, 26, 28-60, 65, 68, 73-75, 78, 81, 82, 86-90) show
// their number alone.
struct Entry {
    const char* label;
    study::Binding run;
};

const Entry kNat98sTable[] = {
    {"Exit end align", {1, nullptr, 0, nullptr, 0}},
    {"Save this plot", {2, nullptr, 0, nullptr, 0}},
    // Site tables of the 1998 and 2001 networks.
    {"( 3) Hug 1998 sites", {3, no_arg<sit_1998>, 0, nullptr, 0}},
    {"( 4) ABD 2001 sites", {4, no_arg<sit_2001>, 0, nullptr, 0}},
    // Age-band decomposition.
    {"( 5) ABD Method", {5, no_arg<abdmeth>, 0, no_arg<abdmethd>, 0}},
    // Northern Europe: site chronologies (neur_crns with the entry), statistics (neur_stats),
    // correlations (neur_corr).
    {"( 9) NEUR HUG CRNs  not SF", {9, neur_crns, 9, nullptr, 0}},
    {"(10) NEUR HUG CRNs  SF", {10, neur_crns, 10, nullptr, 0}},
    {"(11) NEUR stats report", {11, no_arg<neur_stats>, 0, nullptr, 0}},
    {"(12) NEUR correlations", {12, no_arg<neur_corr>, 0, nullptr, 0}},
    // Northern Europe site plots: site_plot, then site_plotd, each with the entry.
    {"(14) TRW - HUG SF off", {14, site_plot, 14, site_plotd, 14}},
    {"(15) TRW - HUG SF on", {15, site_plot, 15, site_plotd, 15}},
    {"(16) TRW - 20yr SF off", {16, site_plot, 16, site_plotd, 16}},
    {"(17) TRW - 20yr SF on", {17, site_plot, 17, site_plotd, 17}},
    {"(18) TRW - 100yr SF off", {18, site_plot, 18, site_plotd, 18}},
    {"(19) TRW - 100yr SF on", {19, site_plot, 19, site_plotd, 19}},
    {"(20) MXD - HUG SF off", {20, site_plot, 20, site_plotd, 20}},
    {"(21) MXD - HUG SF on", {21, site_plot, 21, site_plotd, 21}},
    {"(22) MXD - 20yr SF off", {22, site_plot, 22, site_plotd, 22}},
    {"(23) MXD - 20yr SF on", {23, site_plot, 23, site_plotd, 23}},
    {"(24) MXD - 100yr SF off", {24, site_plot, 24, site_plotd, 24}},
    {"(25) MXD - 100yr SF on", {25, site_plot, 25, site_plotd, 25}},
    // Site EPS: site_eps.
    {"(27) Site EPS calcs", {27, no_arg<site_eps>, 0, nullptr, 0}},
    // Grid boxes of a region: met_plot, then met_plotd, each with the entry.
    {"(61) J-A Grids/reg short LP", {61, met_plot, 61, met_plotd, 61}},
    {"(62) M-S Grids/reg short LP", {62, met_plot, 62, met_plotd, 62}},
    {"(63) J-A Grids/reg  80% n", {63, met_plot, 63, met_plotd, 63}},
    {"(64) M-S Grids/reg  80% n", {64, met_plot, 64, met_plotd, 64}},
    // Gridded regional means: met_reg, then met_regd, each with the entry.
    {"(66) Met Regions TRW", {66, met_reg, 66, met_regd, 66}},
    {"(67) Met regions MXD", {67, met_reg, 67, met_regd, 67}},
    // Instrumental series and old grid boxes: oc_gbox, clim98, old_gbox, old_gbox2.
    {"(69) OC - grid boxes", {69, no_arg<oc_gbox>, 0, nullptr, 0}},
    {"(70) Reg Clim 98", {70, no_arg<clim98>, 0, nullptr, 0}},
    {"(71) Old grid boxes TRW", {71, no_arg<old_gbox>, 0, nullptr, 0}},
    {"(72) Old grid boxes MXD", {72, no_arg<old_gbox2>, 0, nullptr, 0}},
    // Outside curves: ulvohug; their comparison: hug_comp, then hug_compd.
    {"(76) Ulvo curves (hur+hum)", {76, no_arg<ulvohug>, 0, nullptr, 0}},
    {"(77) Hug Compare", {77, no_arg<hug_comp>, 0, no_arg<hug_compd>, 0}},
    // Regional chronology files of the 1998 network.
    {"(79) Ulvo CRNS > Tuscon", {79, no_arg<ulvocrn>, 0, nullptr, 0}},
    {"(80) Hug+  CRNS > Tuscon", {80, no_arg<hugcrn>, 0, nullptr, 0}},
    // Comparison of the four versions of a region's chronologies.
    {"(83) Compare TRW chons", {83, no_arg<comp_crn>, 0, comp_crnd, 83}},
    {"(84) Compare MXD chons", {84, no_arg<comp_crn>, 0, comp_crnd, 84}},
    {"(85) Compare Report", {85, no_arg<comp_rep>, 0, nullptr, 0}},
};

// The labels and the bindings of the table, for the frame.
const std::vector<study::Label>& labels() {
    static const std::vector<study::Label> l = [] {
        std::vector<study::Label> r;
        for (const Entry& e : kNat98sTable)
            r.push_back({e.run.entry, e.label});
        return r;
    }();
    return l;
}
const std::vector<study::Binding>& bindings() {
    static const std::vector<study::Binding> b = [] {
        std::vector<study::Binding> r;
        for (const Entry& e : kNat98sTable)
            if (e.run.entry >= 3 && (e.run.study || e.run.draw))
                r.push_back(e.run);
        return r;
    }();
    return b;
}

// The region comp_crn reads: that of the current slot, else the first.
int current_region() { return detdata::cf >= 1 && detdata::cf <= kRegions98 ? detdata::cf : 1; }
std::string region_ulvo() { return region_folder(current_region()) + kVersions[0]; }
std::string region_hug() { return region_folder(current_region()) + kVersions[1]; }

// The Northern Europe chronologies entry 12 reads: the unsuffixed file when there is one, else
// the one entry 9 writes.
std::string neur_hug() {
    return std::filesystem::exists("nat98/neurhug.crn") ? "nat98/neurhug.crn" : kNeurFiles[0];
}

// The outside curves entry 77 reads beside the raw file it runs on (the one current_raw puts
// back): its name less the extension, then ".hur". Empty when no raw file is known.
std::string first_hur() {
    const std::string site = raw_file();
    return site.size() > 4 ? site.substr(0, site.size() - 4) + ".hur" : std::string();
}

// Inputs written by other entries: the regional chronologies read the site table of entry 3, the
// correlations and the site plots read the chronology files of entry 9 (without signal-free
// passes) or 10 (with), the Hugershoff comparison the curves of entry 76, the comparisons the
// region's files of entries 79 and 80 (the report those of any region).
const std::vector<study::Need>& needs() {
    static const std::vector<study::Need> n = [] {
        std::vector<study::Need> r;
        for (int e : {79, 80})
            r.push_back({e, "../../raw/hug/site1998.prn", 3});
        r.push_back({12, nullptr, 9, neur_hug});
        // Entry 9 makes a Northern Europe site the list's first file, 76 writes its curves.
        r.push_back({77, nullptr, 0, first_hur, "Run entries 9 and 76 first"});
        for (int e = 14; e <= 25; ++e)
            r.push_back({e, kNeurFiles[static_cast<std::size_t>((e - 14) % 6)], (e - 14) % 2 == 0 ? 9 : 10});
        for (int e : {83, 84}) {
            r.push_back({e, nullptr, 79, region_ulvo});
            r.push_back({e, nullptr, 80, region_hug});
        }
        r.push_back({85, nullptr, 79, [] { return report_input(0); }});
        r.push_back({85, nullptr, 80, [] { return report_input(1); }});
        return r;
    }();
    return n;
}

} // namespace

void nat98_val() { study::fill_labels(natnam, labels()); }

void nat98s(int cur, int prev) {
    // The raw-data file the list's first entry names, for the entries that read it after others
    // left a chronology file there.
    if (const std::string first = core::rtrim(detdata::cnam(1));
        cur != 2 && !first.empty() && !chronology_name(first))
        data.first_raw = first;
    // Entry 77 saves its first page, whereas the screen paged through every series.
    const auto saved = [](int entry) { return entry == 77 ? hug_saved_page() : std::string(); };
    study::dispatch({"nat98/nat", bindings(), crcsutil::kContinueHelp, true, needs(), saved}, cur, prev);
}

} // namespace nat98
