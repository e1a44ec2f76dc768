// Regional temperature of the old instrumental grid-box data set: 99 boxes of monthly values for
// 1856-1992, their seasonal means, and eleven regional cos-latitude weighted means, each
// stabilised against its changing number of boxes and normalised over 1901-1940.
//
// Input "../../raw/hug/N98_clim/all_instrts.txt": per box a line "(2F10.2)" of the centre's
// longitude (east positive) and latitude, then 137 lines "(I5,12F10.3)" (the year, unused, and
// January to December in tenths of a degree; exactly -999 missing).
//
// Slots (first year 1856, 137 rows): b (1 to 99) box b's June-August mean, 99 + b its
// April-September mean (degrees; depth the months present); region k (1 to 11) owns 198 + k
// (weighted mean, "<name> Mean Anom"), 209 + k (variance-stabilised, "<name> Var Stab") and
// 220 + k (0.1 times its z-score over 1901-1940, "<name> Norm Var"); -9.99 where unflagged.
#pragma once

#include "core/array.h"

namespace nat98 {

inline constexpr int kOldBoxes = 99, kOldYears = 137, kOldRegions = 11;

// Reads the file into slots 1 to 2 nb (nb boxes of ny years) and each box's centre. False after
// the reader's message when the file does not open; a position line that does not read is
// reported ("Read1 ") and left missing; a month value of a year line that does not read is left
// missing, and those lines are reported once after reading ("Read2 " with the file, the first
// such line and how many more); after the end of the file, reported once, the remaining boxes
// are missing.
bool read_ogbox(int nb, int ny, core::Vec1<double>& lat, core::Vec1<double>& lon);

// The chosen-slot list detdata::chs, chc := the box numbers of region k (1 esib, 2 csib, 3 wsib,
// 4 neur, 5 seur, 6 ena, 7 nwna, 8 swna, 9 all, 10 north, 11 south) in ascending order.
void old_reg(int k, int nb, const core::Vec1<double>& lat, const core::Vec1<double>& lon);

// Entry 71 (June-August; a box weighs cos(latitude) times its months present that year):
// "../../raw/hug/N98_clim/gridT1_TRW.crn" (the 99 box series), "old_grid_TRW.crn" (33
// regional series), the reports "zzz6.prn" (stabilisation) and "zzz7.prn" (regions).
void old_gbox();
// Entry 72 (April-September; a box weighs cos(latitude)): "gridT1_MXD.crn", "old_grid_MXD.crn",
// "zzz4.prn" and "zzz5.prn".
void old_gbox2();

} // namespace nat98
