// The Yamal and Polar Urals figure set's module data: the browser's label table. The studies of
// the set add what they leave for their drawing routines.
#pragma once

#include <string>

#include "core/array.h"

namespace yamal1 {

inline constexpr int kEntries = 90;

// Written by: yam1_val (the labels) and each study of the set (its own members); the browser
// and the drawing routines read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> y1nam{kEntries}; // entry n's label, blank-padded to 30 characters
    bool fig2_ended = false;                 // entry 3's study ended on missing input: no figure
    bool sep_ended = false;                  // the last site study (61-64, 67-72) ended: no figure

    bool operator==(const Data&) const = default;
};
inline Data data;

// Restores the program-start values: a fresh Data.
inline void reset() { core::renew(data); }

} // namespace yamal1
