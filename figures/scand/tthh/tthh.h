// The TTHH treeline studies of the Scandinavian set: one Canadian treeline site, TTHH, against
// the Dawson station temperatures. Each study reads its fixed data sets (paths relative to the
// working directory, "../../raw/tthh/...", "../../clim/canada/..."), leaves its results in the
// chronology slots, the climate store and the list names, and writes its reports; its drawing
// routine draws only from those, so "Save this plot" draws the same figure again.
//
// A missing or unreadable data set or climate file ends a study after the reader's message and
// one "TTHH data missing - study ended": nothing is written, and its drawing then draws nothing.
//
// Original trees are the series whose name begins "00"; all others are update trees. The last
// 11 series of the mean-tree file are the non-responders.
#pragma once

namespace scand {

// The 18 chronology variants (slots 1 to 18) of the mean-tree file ("../../raw/tthh/tthh_allm.raw";
// k = 2 the core file "tthh_all.raw"; k other than 1 and 2 the mean-tree file without its last 11
// series), from two negative-exponential engine runs, without (slot 1) and with (slot 4)
// signal-free processing, and group means of their indices by fit (horizontal: curve code 5) and
// origin:
//   run without signal-free: 2 horizontal, 3 sloping; 7 update trees (8 horizontal, 9 sloping);
//                            10 original trees (11 horizontal, 12 sloping)
//   signal-free run:         5, 6; 13 (14, 15); 16 (17, 18) likewise
// A group's span is that of its rings; a group without members has length 0. List name 27 holds
// the path, 40 the caption ("Using All Trees" or "Excluding non-responders"); qx the signal-free
// indices. False when the study ended (data missing, or 11 series or fewer to leave out).
bool ttexample4a(int k);

// Entries 34, 46 (k 1) and 57 (k 3): the variants, the report "zzz.prn" of their spans, values,
// counts and totals, then every slot replaced by its 20-year spline and slot 50, the mean-adjusted
// chronology: slot 1 before 1900, from 1900 the mean of slots 2 and 3 weighted by their ring
// counts over 1900-1975 (slot 1 throughout when those counts are 0). Positions of slot 50 are
// those of slot 1.
void ttexample4(int k);
// Figure of entries 34 and 57: four panels of the negative-exponential chronologies.
void ttexample4d();
// Figure of entry 46: three panels of the signal-free chronologies by fit and origin.
void ttexample3d();

// Entries 35 (k 1) and 58 (k 3): the variants smoothed by 20-year splines, slot 51 (1 before
// 1900, from 1900 the count-weighted mean of slots 5 and 6 over slot 4, then times the matched
// slot 4), each signal-free chronology 5, 6, 13, 16, 4 brought to the 1650-1850 slope and level of
// its partner 2, 3, 7, 10, 1, and six chronologies written to "crns.crn".
void ttexample(int k);
// Figure of entries 35 and 58: five panels, signal-free against negative-exponential.
void ttexampled();

// Entry 36: slots 1 and 4 of the variants (slot 4 matched to slot 1 over 1650-1850) and the
// June-July means of the Dawson files as z-scores over their common years: slot 1 with the GHCN
// file's (climate series 13), slot 4 with the CHTD file's (climate series 1).
void ttresult(int k);
// Figure of entry 36: two panels of z-scores, 1897-2000.
void ttresultd();

// Entry 37: RCS chronologies of the core file (slot 1) and the mean-tree file (slot 2), each from
// an emptied store, for their sample depths.
void ttcompare();
// Figure of entry 37: core counts as bars, mean-tree counts as a line.
void ttcompared();

// Entry 32: mean raw ring width by year of the update trees (slot 2) and original trees (slot
// 3), smoothed by 20-year splines, with their means over the common years in slots 4 and 5;
// slot 1 the span and counts of all series.
void tthhmean();
// Figure of entry 32: the two curves and their mean lines, 1601-2000.
void tthhmeand();

} // namespace scand
