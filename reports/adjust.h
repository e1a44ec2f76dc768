// Set adjustment: the level (and for densities the spread) of one set of measurements, the
// first file of the list, brought into line with a reference set, the second, through their
// ratios to the chronology both make under signal-free RCS; three passes.
//
// "zzz.prn": the three file names (list entries 1, 2 and the adjusted set's), a heading, two
// lines per pass (rings, cores, mean and standard deviation of the ratios of set A, then of set
// R with the pass's chronology slot) and the products of the level and spread factors.
// Bank slots afterwards: 1-3 the passes' chronologies, 4 that of the adjusted set with R;
// 23/24 mean signal-free value by ring age of A and R before, 25/26 mean index by chronology
// position, 27-30 the same after the adjustment.
#pragma once

#include <string>
#include <string_view>

namespace rfigs {

// Output name of the adjusted set: "adj" before the extension ('.' among the last four
// characters), else appended; and its pith file, the extension replaced by "pth" (else
// "<name>adj.pth").
std::string adj_name(std::string_view name);
std::string adj_pith_name(std::string_view name);

// One pass on the store (set A: series 1..na, then set R) and the chronology of bank slot cf:
// writes the pass's two lines to "zzz.prn" (open), returns the level factor and the spread
// factor (sdR / sdA for densities, kind 1; 1 for ring widths) and scales set A's raw values.
// False, changing nothing, when a set has fewer than two rings to compare.
bool adj_mxd(int kind, int na, double& level, double& spread);

// Entries 29 (kind 1, densities) and 30 (kind 2, ring widths): the adjustment, the adjusted set
// written to its raw and pith files, and the bank slots of the figure.
void adjust_mxd(int kind);

// The four-panel figure from the bank slots and names the adjustment left.
void adjust_mxdd();

} // namespace rfigs
