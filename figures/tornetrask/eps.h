// Running RBar and EPS of four Tornetrask data sets (entries 23 to 26): spline and two-curve
// signal-free RCS indices compared in 50-year windows, tabulated in "S23.col" to "S26.col" and
// drawn as running RBar above and EPS over the sample depth below.
#pragma once

#include "series/raw_write.h"

#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// Whether the last running-EPS study read its data set: the drawing draws nothing otherwise.
inline bool& eps_ready = data.eps_ready;

// The study of entry 22 + k (k 1 to 4): reads its data set, runs eps_vantl1(50) into the slots
// and writes its table wnam(20): the window lines, then the chronologies of slots 1 to 6.
void eps_vantl(int k);
// The windows of w years over the loaded store (cf 1, options set): slots 1 to 19 as
// crcsutil::eps_windows describes, and the range line, header and one row per window centre on
// the open table (named wnam(20)).
void eps_vantl1(int w, stand::OutFile& table);
// The figure of entries 23 to 26 from the slots.
void eps_vantld();

} // namespace vantle
