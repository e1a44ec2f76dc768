// RCS chronologies of the Qinghai site group with one to six curves (entry 68), and each site on
// its own under a 100-year spline and two-curve RCS (entries 70 and 71).
//
// Entry 68: slots 1-6 the chronologies with 1-6 curves (100-year splines), wnam(20..25) their
// labels, cnam(21) the title. Entries 70, 71 (sites DLH, GM, HYG, ZMSX, chin005m, chin006m,
// dulanm, labels wnam(21..27)): slot k site k's spline chronology (20-year spline), k + 7 its
// two-curve RCS chronology (50-year spline), k + 14 its all-series RCS curve by cambial age.
#pragma once

namespace china {

void rcs_crns();
// One panel from the year -2000 (or slot 1's first year) on: the six curves, thin where fewer
// than 1000 series cover a year.
void rcs_crnsd();

void bbb_ind();
// Three panels: the sites' RCS curves by age (1 to 2000), their spline and RCS chronologies
// from -2000 to 2012.
void bbb_indd();
// The same, the chronology panels from 1201 without GM, the colours of sites 6 and 7 swapped.
void bbb_ind2d();

} // namespace china
