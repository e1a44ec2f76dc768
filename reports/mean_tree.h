// Mean trees: the cores of a raw data file grouped into trees by name and each tree of
// overlapping, alike-named cores replaced by one mean series ("mean.fil", "mean.prn", the mean
// raw file and its pith file beside each input file).
//
// A tree is a run of cores in name order (first eight characters, a-z in capitals) whose names
// have the trimmed length of the run's first core's and agree with it but for the last
// non-blank character. Status of a core in "mean.prn": 0 in its tree's mean (message: the
// mean's name), 1 "One core is a Mean", 2 "Name length misfit", 3 "Core - no overlap",
// 4 "One core this tree".
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"
#include "series/raw_write.h"

namespace rfigs {

// Orders series 1..nc by name (upper-cased first eight characters; equal keys in store order)
// into order(1..nc) and marks the first position of each tree in start (1, else 0); each
// tree's core with the earliest first year (the first on ties) is moved to its first position.
void pith_sort(core::Vec1<int>& order, core::Vec1<int>& start);

// Name of the mean raw file of `file`: "m" before the extension (a '.' among the last seven
// characters), else appended; and its pith file: up to and including the '.' then "pth", or
// the mean raw file's name followed by ".pth" when it has no '.'.
std::string mean_name(std::string_view file);
std::string mean_pith_name(std::string_view mean);

// One file's trees on the store as read: the core listing and the output listing written to
// `out`, the store replaced by the output series in tree order (means and single cores).
// False, with the store unchanged, when the output series do not fit beside the cores.
bool mean_tree1(stand::OutFile& out);

// Entry 4: every file of "mean.fil" through mean_tree1, its output written beside it.
void mean_tree();

} // namespace rfigs
