// The twelve Yamal sites compared within one standardisation and each under its own RCS curve.
//
// Entries 61 "(61) Y1 Yamal Sites 100-yr" and 63 "(63) Y3 Yamal Sites RCS CRN": all sites
// standardised together (signal-free, a 100-year spline per series or one RCS curve), the site
// means of yml_sepx in slots 1-12 on slot 13's year axis, their 10-year smooths over the years
// with rings in slots 25-36 (values only: the rows, counts and flags are slot k's). Title in
// cnam(30).
//
// Entries 62 "(62) Y2 Yamal Separate" and 64 "(64) Y4 Yamal Indiv Curves": each site file
// alone under one signal-free RCS curve: slot k its smoothed all-series RCS curve by ring age
// (num the curve's ring counts, cfy and cly its first and last age), slot 12 + k its chronology
// (engine rows). Entry 62 smooths the chronologies by a 20-year spline and writes their spans to
// "zzz.prn"; entry 64 puts the chronologies' sample depths on the common year axis of slot 35
// (cfy and cly of slots 13-24 become rows on it) and writes counts and curves by age and depths
// by year to "zzz.prn". Slot names in the span tables are the site labels' first 8 characters.
#pragma once

namespace yamal1 {

// Entry 61: a 100-year spline per series.
void yml_sep100();
// Entry 63: one RCS curve.
void yml_sep();
// Both: a) the site means 1601-2005, b) their 10-year smooths; thick where more than 3 rings.
void yml_sepd();

// Entry 62 with signal-free code sf (1 off, 2 on; the dispatcher passes 2).
void yml_sep3r(int sf);
// Entry 64 (signal-free on).
void yml_sepr();
// Entry 62's figure: a) the site curves by ring age, b) the site chronologies 1600-2006.
void yml_sepr3d();
// Entry 64's figure: b) the curves' ring counts by age 1-400, c) the sample depths by year.
void yml_seprd();

} // namespace yamal1
