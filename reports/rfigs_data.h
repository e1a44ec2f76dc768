// The raw-data report set's module data: the browser's label table, whether the RBar and EPS
// report read its file, and "zzz.prn", open while the tree adjustment runs.
#pragma once

#include <string>

#include "core/array.h"
#include "series/raw_write.h"

namespace rfigs {

inline constexpr int kEntries = 90;
inline constexpr int kLabelWidth = 30;

// Written by: rfig_val (the labels), the RBar and EPS report (eps_ready) and the tree adjustment
// (zzz), the browser (last, note); the figures and "Save this plot" read them. Worker threads: none read it.
struct Data {
    core::Vec1<std::string> rfnam{kEntries}; // entry n's label, "(n) ..." blank-padded to 30
    bool eps_ready = false;                  // the last RBar and EPS report read its file
    stand::OutFile zzz;                      // "zzz.prn" while the adjustment runs
    int last = 0;                            // the entry run last (0: none)
    std::string note;                        // its no-figure line; empty when it drew

    bool operator==(const Data&) const = default;
};
inline Data data;

// Restores the program-start values: a fresh Data (a "zzz.prn" left open is closed).
inline void reset() { core::renew(data); }

} // namespace rfigs
