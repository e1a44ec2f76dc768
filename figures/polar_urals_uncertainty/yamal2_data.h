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

    bool operator==(const Data&) const = default;
};
inline Data data;

inline core::Vec1<std::string>& y2nam = data.y2nam;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace yamal2
