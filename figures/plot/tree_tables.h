// Per-tree exports of one oak site standardised by a 30-year spline with signal-free processing:
// raw widths, signal-free measurements, indices and signal-free indices, each as a column table and
// as a file of per-tree chronologies.
#pragma once

#include <string_view>

#include "core/array.h"

namespace plot {

// The study for site k: 1 "work/holt.raw", 2 "work/swan.raw" (list entries 1 and 2; slot k takes
// the site chronology). Writes, for stems rww, sfm, ind, sfi, "work/holt.<stem>" (column table)
// and "work/holt<stem>.crn" (per-tree chronologies); the signal-free indices are the indices over
// the site chronology, into the ring pool's ax. Slot 10 is the per-tree scratch slot. A missing
// site file ends the study with "Site data missing - study ended".
void holtswan(int k);

// Column table of values (a ring-pool array) for the series in store: per series a header
// (I4,2I6,2X,A12), then per year of the store's span the year (I6) and each series' value x 1000
// (I5; asterisks when it does not fit), -999 outside a series or for a missing ring.
void treecol(std::string_view name, const core::Vec1<double>& values);

// Per-tree chronology file of values: per series 20 blanks and its name (A8), then its rings as
// Tucson chronology lines (site code the name's first 6 characters, type "TRE", count 1 for a
// measured ring, missing with count 0 otherwise), through bank slot cf as scratch.
void treeind(std::string_view name, const core::Vec1<double>& values);

} // namespace plot
