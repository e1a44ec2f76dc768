// The Yamal and Polar Urals figure set's module data: the browser's label table. The studies of
// the set add what they leave for their drawing routines.
#pragma once

#include <string>

#include "core/array.h"
#include "series/store.h"

namespace yamal1 {

inline constexpr int kEntries = 90;

// Written by: yam1_val (the labels) and each study of the set (its own members: entry 3's
// fig2_ended, the climate studies' climate_study, the band studies' bands_study); the browser and the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> y1nam{kEntries}; // entry n's label, blank-padded to 30 characters
    bool fig2_ended = false;                 // entry 3's study ended on missing input: no figure
    bool sep_ended = false;                  // the last site study (61-64, 67-72) ended: no figure
    bool group_ended = false;                // the last Polar Urals group study (31-34) ended
    bool indiv_ended = false;                // the last individual-tree study (35, 36) ended
    bool fig5_ended = false;                 // entry 6's study ended
    bool update_ended = false;               // the last update-site separation (37, 38) ended
    bool growth_ended = false;               // entry 73's study ended
    bool fig3_ended = false;                 // entry 4's study ended
    bool his_ended = false;                  // the last version study (5, 11) ended
    bool fig6_ended = false;                 // entry 7's study ended
    bool fig7_ended = false;                 // entry 8's study ended
    bool closeup_ended = false;              // the last close-up study (9, 77-80) ended
    bool regional_ended = false;             // the last regional comparison (10, 21, 81) ended
    bool curves_ended = false;               // entry 18's study (the regional RCS curves) ended
    bool dip_ended = false;                  // entry 19's study (the end-aligned means) ended
    bool running_ended = false;              // entries 75 and 76's study ended
    bool py100_ended = false;                // entry 20's study ended
    bool old_ended = false;                  // the last earlier-version study (82, 83) ended

    // The update-site separation's one-curve indices of the whole pool, kept while the 100-year
    // spline run replaces dx; filled and read within one study.
    core::Vec1<double> zx{detdata::kRingCap};

    // The climate study whose results the slots and the climate store hold (49 py_stat, 50
    // expvar, 52 climexp, 54 expvrep), 0 when none or when the last one ended on missing data.
    int climate_study = 0;

    // The band study whose results the slots hold (22 compnorm, 25 py_corr, 27 pycrns, 30 py_cols,
    // 56 yseason), 0 when none or when the last one ended on missing data.
    int bands_study = 0;

    bool operator==(const Data&) const = default;
};
inline Data data;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace yamal1
