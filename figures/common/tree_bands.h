// Band filtering of a chronology at tree level and at chronology level. Every series of the
// store and the chronology in slot cf are split into a 100-year low pass, a 15-year band pass of
// what the low pass leaves, and the high pass that remains (study::band_split: by division for
// ratio chronologies, idb 1, by subtraction otherwise); the series' parts are averaged by year
// with two standard errors.
//
// Slots, all in the rows of slot cf (its first year and length; their own years are not set):
//   cf + 4, + 8, + 12, + 16   tree-level means: all frequencies, high, band, low pass
//   cf + 20, + 24, + 28, + 32 two standard errors of those four
//   cf + 36, + 40, + 44       chronology-level high, band and low pass
// Work slots (whatever cf is): 70 the chronology without its low pass; 71/72, 74/75, 77/78,
// 80/81 the yearly sums and sums of squares of the present indices and of their high, band and
// low passes; 73, 76, 79, 82 zero.
#pragma once

#include "figures/common/spread.h" // study::spread, the standard errors' spread

namespace study {

inline constexpr int kBandWork = 70;  // first work slot; the work slots run to 82
inline constexpr int kBandCfMax = 25; // highest slot cf whose derived slots fit below the work slots

// Splits slot cf (detdata::cf) and the indices dx of the store's series, as above. The series'
// ratio (or difference) to their low pass is left in tx, their band pass in cx, their high pass
// in ax. Tree-level rows: depth n = num(t, cf); n 0 is a gap (value 0, flag 0); means over the
// present rings divided by n; two standard errors 2 sd / sqrt(n) above a depth of 3, else 0.
// With idb 1 slot cf becomes z-scores and its three parts are centred on their own means and
// divided by the chronology's standard deviation. A cf outside 1..25 is refused with a message.
// `n` is not read (both callers pass 4).
void py_cols2(int n);

} // namespace study
