// The Polar Urals uncertainty figure set's module data: the browser's label table and what the
// studies leave for their drawing routines.
#pragma once

#include <string>

#include "core/array.h"

namespace yamal2 {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// Written by: yam2_val (the labels) and each study of the set (its own members); the drawing
// routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> y2nam{kEntries}; // entry n's label, blank-padded to 30 characters
    bool boot_ready = false;                 // a bootstrap of the current data file ran to its end
    bool urals_ready = false;                // the four Urals sets' bootstrap ran to its end (61-63)
    bool rcs2_ready = false;                 // the Urals replicate file's mean and spread are set (18)
    bool read_ready = false;                 // a replicate file was read back into slots 1-6 (17)
    bool errors_ready = false;               // the error bands of three methods are set (15, 16)
    bool eps_ready = false;                  // a data set's running RBar and EPS are set (36-42, 66-69)
    bool roots_ready = false;                // the with-root and no-root chronologies are set (64, 65)
    bool filters_ready = false;              // the four band-filtered chronologies are set (32-35)
    bool ucurve_ready = false;               // the twelve index histograms are set (74)
    bool spread_ready = false;               // a data set's index spread by year is set (75-80)
    bool rescale_ready = false;              // a rescaling run filled slots 1-4 and 23-30 (45-57)
    bool counts_ready = false;               // the twelve data sets' counts are on one axis (31)

    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& y2nam = data.y2nam;
inline bool& urals_ready = data.urals_ready;
inline bool& rcs2_ready = data.rcs2_ready;
inline bool& read_ready = data.read_ready;
inline bool& errors_ready = data.errors_ready;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace yamal2
