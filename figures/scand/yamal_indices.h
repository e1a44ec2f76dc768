// Set 9's looks at the Yamal tree indices: their spread year by year after one-curve RCS with
// the power transform (entry 71), and their distribution under three standardisations beside a
// normal sample (entry 64) and the spread of the RCS indices and of their normal scores by year
// (entry 65). All read "../../raw/yam/yml-all.raw".
//
// Bank layout, year slots on one grid from the first year of 4 or more present rings (row r =
// cfy(1) + r - 1, cyr(1) rows):
//   entry 71, 65  1 chronology; 2 mean index (num: rings present); 3 deviation; 4 slot 3 ordered
//                 by slot 2; entry 65 also 5 slot 3 / slot 2, 9 mean normal score, 10 its
//                 deviation (0 under 4 rings), 11 slot 10 ordered by slot 9, 12 the sums of
//                 squares of the normal scores (work space)
//   entry 64      1 to 3 chronologies of the 30-year spline, RCS and power-transform passes;
//                 12 to 15 rows 1..1000 the smoothed histograms of those passes' z-scored
//                 indices and of as many normal deviates (bin b: z = (b - 501) / 100)
// Entry 65 writes "zzz.prn": per row (2I6,3F8.3) year, rings, slots 9, 10, 11.
#pragma once

namespace scand {

// Entry 71: the spread of the power-transformed RCS residual indices.
void yam_ptdev();
// Its three panels: mean index over the sample depth, deviations by year, ordered by the mean.
void yam_ptdevd();
// Entry 64: the U curves of the index distributions.
void rc_fig10();
void rc_fig10d();
// Entry 65: the spread of the RCS indices and of their normal scores; writes "zzz.prn".
void rc_fig11();
void rc_fig11d();

} // namespace scand
