// The Dulan-area data sets (entries 45 to 48): the versions of chin005, chin006 and dulan under
// one-curve signal-free RCS (45 curves, 46 chronologies and "zzz.prn" of six correlations), the
// three site files together under one to six curves (47), and each file's mean index under one
// to three curves (48).
//
// Slots: 45/46: k the chronology of file k (1 to 12); 45: 12 + k its RCS curve by ring age;
// 46: 12 + k its 30-year spline, 24 + k the chronology over the spline, 36 + k the chronology,
// position 1 = the year 1001 (a file beginning later fills from its own first year).
// 47: 1-6 the chronologies with 1-6 curves (50-year splines). 48: 1-3 the chronologies with
// 1-3 curves, 3 m + k the mean index of file k under m curves by position of slot 1 (cfy, cly
// the first and last position), all 50-year splines.
#pragma once

namespace china {

void rcsdulan(int variant);
void rcsduland(int variant);
void dulan123();
void dulan123d();
void dulans();
void dulansd();

} // namespace china
