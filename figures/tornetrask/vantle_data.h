// The Tornetrask figure set's module data: the browser's label table, what each study leaves
// for its drawing routine (its ready flag and the sets it keeps), the pass records of the
// differential RCS study and the report of the cohort adjustment. Each file sees its part under
// the names it uses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/array.h"
#include "figures/tornetrask/pertree.h"

namespace vantle {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// Which study's results the slots hold (cohort and site studies): the drawings draw only their own.
enum class CohortsReady { none, s18, s9, s6 };
enum class SitesReady { none, mxd, g11 };

// Written by: vantle_val (the labels) and each study of the set (its own members); the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> vtnam{kEntries}; // entry n's label, blank-padded to 30 characters

    // ---- the study ran to its end (the drawing draws nothing otherwise)
    bool abisko_ready = false, botten_ready = false, distrib_ready = false, divergence_ready = false;
    bool eps_ready = false, history_ready = false, irvan_ready = false, multircs_ready = false;
    bool mxdtst_ready = false, passes_ready = false, pertree_ready = false, season_ready = false;
    bool tcomp_ready = false, ucurve_ready = false;
    CohortsReady cohorts_ready = CohortsReady::none;
    SitesReady sites_ready = SitesReady::none;

    // ---- what the studies keep for their drawings
    std::array<bool, 3> abisko_matched{}, abisko_long{}; // chronology k's scalings could be formed
    std::array<bool, 4> tcomp_done{};                    // chronology k was z-scored
    TreeSet pertree_density, divergence_density;         // the density sets kept after the store is replaced
    core::Vec1<int> pertree_twin, divergence_twin;       // density series of each ring-width series, 0 none
    int diffrcs_passes_run = 0;
    core::Vec1<double> diffrcs_changes;     // changes(q) for pass q >= 2
    std::vector<std::string> adjust_report; // the cohort adjustment's report lines
    std::string adjust_cohort_file;         // the file of the cohort being adjusted

    bool operator==(const Data&) const = default;
};
inline Data data;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace vantle
