// The site-study set, set 2 of Sylvor's browser: its label table of 90 entries and its dispatcher,
// which runs a chosen entry's converter or study (then the study's drawing routine), writes the
// previous entry's figure to "Plot/PlotNN.eps" on "Save this plot", and waits for "Continue".
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"

namespace plot {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;
// The set's name in "Site data missing - study ended".
inline constexpr std::string_view kSet = "Site";

// Written by: plot_val (the labels); the studies (their ready flags). Worker threads: none read it.
struct Data {
    core::Vec1<std::string> plnam{kEntries}; // entry n's label, blank-padded to 30 characters
    bool splits_ready = false;               // fs_sep or fs_tog ran to the end: fs_sepd draws
    bool baxsep_ready = false;               // baxsep ran to the end: baxsepd draws
    bool bax4grp_ready = false;              // bax4grp ran to the end: bax4grpd draws
    bool bax4rcs_ready = false;              // bax4rcs ran to the end: bax4rcsd draws
    bool errors_ready = false;               // entry 16's slots 1-18 are set (boot_error)
    bool rcs_ready = false;                  // entry 42's ensembles are set (boot_rcs)
    bool smooth_ready = false;               // entry 15's series is smoothed (sup_smo)
    bool density_ready = false;              // dens_c1 ran to the end: dens_c1d draws
    bool baxoak_ready = false;               // baxoak ran to the end: baxoakd draws
    int bax_first = 0, bax_rows = 0;         // baxoak's common period: first year, years
    bool obzrel_ready = false;               // obzrel ran to the end: obzreld draws
    bool obzrelx_ready = false;              // obzrelx ran to the end: obzrel2d draws
    bool can_exp_ready = false;              // can_exp ran to the end: can_expd draws
    bool sort_dec_ready = false;             // sort_dec ran to the end: sort_decd draws
    bool sfindex_ready = false;              // sfindex ran to the end: sfindexd draws
    std::string can_exp_file;                // the file can_exp read, for its report and figure
    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& plnam = data.plnam;
inline bool& errors_ready = data.errors_ready;
inline bool& rcs_ready = data.rcs_ready;
inline bool& smooth_ready = data.smooth_ready;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

// Fills plnam from the set's three tables of 30 labels.
void plot_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it: entry 2 draws the figure of
// entry prev again into "Plot/Plot" + prev in two digits + ".eps" (its no-figure line when prev has no
// drawing routine; no "Plot" folder: the "Open" box and nothing written); a bound entry runs its
// routine, then its drawing routine; any other shows its no-figure line. Then the Continue wait (help page
// 6; the browser's label grid left as it is).
void pl_plot(int cur, int prev);

} // namespace plot
