// Synthetic tree-ring data sets for method tests: populations of series with a known common
// signal, built in the series store and written as a Tucson raw file.
#pragma once

namespace crcsutil {

// Builds synthetic data set k (1 .. 128) in the series store and writes it to "Rand" + k in
// three columns + ".raw" ("Rand  5.raw"). The bits of k - 1 choose the design, recorded as a
// 10-character code in wnam(1) followed by ".raw":
//   1 noise        "Y" every ring times a uniform factor 0.8 .. 1.2, "N" none
//   2 trend        "E" a negative exponential per series, "L" one straight line for all
//   3 size         "S" 301 series over 1300-2000, "M" 101 series over 1700-2000
//   4 lengths      "S" 301 rings each, "V" random lengths, the last 101 series ending in 2000
//   5-10 signal    a step or a slope, up or down, at the start ("S...") or end ("E...")
// The signal is left in bank slot cf (rows from cfy(cf)); the chronology span and sample
// depths of the series are set as the detrending sets them; every ring is flagged present.
// The generator is seeded with 11, so a data set is the same on every run.
void randgen(int k);

} // namespace crcsutil
