// Cohort comparisons of two Tornetrask update collections: RCS chronologies of the old-tree and
// young-tree cohorts and of both together, side by side on one calendar, with their column
// tables and figures.
//   S18 (entry 44): ring widths of G08 and G12, "S18.col", three panels.
//   S9  (entry 43): densities of G11 and G12, "S9.col", three panels.
//   S6  (entry 40): densities of G08 and G11, adjusted and as measured, with the yearly standard
//                   deviation of the indices, "S6.col", four panels.
// The drawings read only the chronology slots and wnam, so "Save this plot" draws them again.
#pragma once

namespace vantle {

// S18 and S9: slots 1-4 the chronologies of cnam(1..4) alone, 5 and 6 of each collection's two
// files together, 10 the base year m (smallest first year of slots 1-6) in its first-year field,
// 11-16 slots 1-6 on one row scale (row r = year m + r - 1; first- and last-year fields hold the
// first and last row of the copy). One RCS curve, signal-free processing off.
void g12g08t();
void g12g11();
void g12g08td();
void g12g11d();

// S6: slots 1, 3, 5, 7 the chronologies of the file pairs cnam(1, 2), (3, 4), (5, 6), (7, 8);
// slots 2, 4, 6, 8 the yearly standard deviations of their indices (values only, rows of the
// paired chronology); slots 11-18 their values on one row scale from the smallest first year.
// wnam(10..12) the legends "G11A St Dev", "G11A", "G11". One RCS curve, signal-free on.
void g11g08();
void g11g08d();

} // namespace vantle
