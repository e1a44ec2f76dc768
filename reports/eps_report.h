// Sylvor's RBar and EPS report of the current raw file of the list (entries 26 and 27 of the
// raw-data report set): signal-free RCS indices with one or two curves against 50-year spline
// indices in 50-year windows, written to "EPS_" + file stem + ".prn", and its two-panel figure.
#pragma once

#include "reports/rfigs_data.h"

namespace rfigs {

// Whether the last report read its file: the figure draws nothing otherwise.
inline bool& eps_ready = data.eps_ready;

// The report of the list's current file cnam(cf): mode 1 with two RCS curves
// ("Two-Curve, Signal-Free RCS"), any other with one ("One-Curve, Signal-Free RCS"). Sets
// cnam(60) and wnam(61) to the file's short name, cnam(61) to the method and cnam(62) to the
// report's name; cf is kept. A file that cannot be read ends the report after the reader's
// message: no report, nothing drawn.
void eps_prep(int mode);
// The figure of the last report: running RBar above, EPS over the sample depth below, gaps at
// centres without a valid pair, titled with cnam(60) and cnam(61).
void eps_prep2d();

} // namespace rfigs
