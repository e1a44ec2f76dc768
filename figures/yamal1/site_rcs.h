// Entries 68 "(68) Y9 Yamal 1/2 Site RCS" and 69 "(69) Y10 Yamal 1/2 Site CRN": the eleven
// Yamal sites without KHAD standardised together by signal-free RCS with one curve and with two.
//
// Slots: 80 the two-curve chronology of all eleven sites; for site k, k its mean signal-free
// value by ring age of the one-curve run (num the site's rings per age, cfy and cly its first
// and last age), smoothed by the age-dependent spline; 11 + k its mean index by row of slot 80's
// axis (cfy, cly rows), smoothed by a 20-year spline over the rows with rings; 22 + k and 33 + k
// the same for the two-curve run (spans and counts those of slots k and 11 + k). Report
// "zzz.prn": the spans of slots 1-22 by site label, then both runs row by row.
#pragma once

namespace yamal1 {

void yml_sep1r();
// Entry 68: a) one-curve and b) two-curve site curves by ring age.
void yml_sepr1d();
// Entry 69: a) one-curve and b) two-curve site chronologies, 1600-2006.
void yml_sepr2d();

} // namespace yamal1
