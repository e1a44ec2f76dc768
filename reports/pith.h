// Pith reports and joined sites.
//
// "Core_pith.prn": the current file's cores in tree order (see pith_sort): for a tree's first
// core its pith estimate (its rings from the first to the pith offset, cm) and the sum of its
// first 50 rings (cm); for each other core the radius the first core grew before this core
// begins (cm). "blank.pth": a pith file in which every core of a tree has the tree's pith
// year and the first core's distance plus its own missing radius.
// ARSTAN pith listing (".apth"): rings to the pith (4), 4 blanks, name (8), first year (6).
#pragma once

#include <string>
#include <string_view>

namespace rfigs {

// Entry 18: "Core_pith.prn" and "blank.pth" of the current file; the store keeps its pith
// years and distances as read.
void pith_year();

// Name of the ARSTAN pith listing of a raw file: up to and including its extension '.' then
// "apth"; the trimmed name followed by ".apth" without one.
std::string apth_name(std::string_view file);

// Entry 20: the ARSTAN pith listing of every file of the list file.
void arstan_pith();

// Entry 22: every file of the list file joined into "allsites.raw" and "allsites.pth"; a file
// that does not fit in the store beside those before it is reported and left out.
void all_sites();

} // namespace rfigs
