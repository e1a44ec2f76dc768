// The China figure set's module data: the browser's label table and what the studies leave for
// their drawing routines.
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"

namespace china {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// The set's name in its studies' end message, "China data missing - study ended", shown once
// after the reader's own message when an input file is missing or unreadable; the study then
// writes and draws nothing.
inline constexpr std::string_view kSet = "China";

// Written by: china_val (the labels) and each study of the set (its own members); the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> chnam{kEntries}; // entry n's label, blank-padded to 30 characters
    // The slots hold a finished run of the study, for its drawing (a run ended on missing data
    // leaves none): final chronologies (chron1, chron2), paper figures (figure2), site means
    // (bbb_group, with its number of curves), index spread (bbb_sdev).
    bool chron1_ready = false, chron2_ready = false, paper_ready = false, sdev_ready = false;
    int group_ready = 0;
    // Whether the last run of a study read all its data: its drawing draws nothing otherwise.
    bool fs_ready = false, fs2_ready = false, fs3_ready = false; // growth-rate groups
    bool rcs_ready = false, ind_ready = false;                   // one to six curves, single sites
    int dulan_ready = 0; // Dulan data sets: 45 or 46 (the variant's entry), 47, 48; 0 none
    bool se_ready = false, eps_ready = false;     // low- and high-pass errors, windowed EPS
    bool season_ready = false;                    // cseason left its grids in num and its labels in wnam
    bool deli_ready = false;                      // a Delingha pair is loaded for bbbdelid
    bool prec_ready = false;                      // the station precipitation is loaded for ch_prec1d
    bool cov_ready = false;                       // covclim finished both climate passes
    bool sit_ready = false;                       // site and region chronologies
    bool volc_ready = false, sfind_ready = false; // extreme and volcanic years
    bool alt_ready = false, alt2_ready = false, alt8_ready = false, alt9_ready = false; // altitude

    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& chnam = data.chnam;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace china
