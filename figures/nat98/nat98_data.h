// The hemispheric MXD network figure set's module data: the browser's label table and whether
// the slots hold a finished regional comparison for its drawing.
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"

namespace nat98 {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// The set's name in its studies' end message, "Network data missing - study ended", shown once
// after the reader's own message when an input file is missing or unreadable.
inline constexpr std::string_view kSet = "Network";

// Written by: nat98_val (the labels) and the studies of the set (their own members); the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> natnam{kEntries}; // entry n's label, blank-padded to 30 characters
    // The slots hold one region's z-scored versions from comp_crn run to its end (comp_crnd
    // draws nothing otherwise).
    bool comp_ready = false;
    // The bank holds a northern European chronology file aligned from year site_f (row 1) to
    // site_l by site_plot run to its end (site_plotd draws nothing otherwise).
    bool site_ready = false;
    int site_f = 0, site_l = 0;
    // The store holds hug_comp's six files of hug_series series each (0: none); hug_pages while
    // the study's own screen drawing, a page per series, is still to come.
    int hug_series = 0;
    bool hug_pages = false;
    // Slots 41 to 64 hold met_reg's regional series (met_regd draws nothing otherwise).
    bool met_ready = false;
    // Slots 1 to 38 and 40 hold abdmeth's age-band decomposition (abdmethd draws nothing otherwise).
    bool abd_ready = false;
    // Slots 1 to 4 n hold met_plot's grid-box series of one region (met_plotd draws nothing otherwise).
    bool metplot_ready = false;
    // The raw-data file the list's first entry last named as an entry of the set started (empty:
    // none yet); entries 27 and 77 read it where a later entry left a chronology file there.
    std::string first_raw;

    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& natnam = data.natnam;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace nat98
