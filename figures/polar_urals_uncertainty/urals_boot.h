// Bootstrap studies of the fixed Urals data sets: the limits of four sets with and without their
// root samples (entries 61-63) and the replicate file of the Urals set with the replicates' mean
// and spread (entry 18), with their figures.
//
// boot_u: one generator seeded once runs the 2.5 % limits (boot_u1) of the sets, in this order,
// each into the emptied store:
//   list 11 "../../raw/ural/urals.raw"        "a) Urals.raw"          slots 21-26
//   list 12 "../../raw/ural/urals_nor.raw"    "b) Urals_Nor.raw"      slots 27-32
//   list 13 "../../raw/ural/polarmav.raw"     "c) Polar_Mav.raw"      slots 33-38
//   list 14 "../../raw/ural/polarmav_nor.raw" "d) Polar_Mav_Nor.raw"  slots 39-44
// Set k's slots s = 6k + 15: s chronology by year index (span F, last year, n; rings per year),
// s + 1 curve by age (span youngest first age, m, m), s + 2 / s + 3 lower / upper chronology
// limit, s + 4 / s + 5 lower / upper curve limit. "Saved.bootc": the ten legend lines, then per
// set its label (A20), (3I6) cfy, cly, cyr of s and of s + 1, the summary rows; an empty line.
// A missing set ends the study at that set: nothing written, nothing drawn.
//
// boot_rcs2: list 1 := "../../raw/ural/urals.raw" / "Urals.raw"; replicate 0 of all series
// then 1000 resampled ones (smoothed from age 1) into "Urals.boot". Slots 21 / 22 the sums by
// year (span of slot 1) / by age (cyr m) with the replicates in num, 23 / 24 the sums of
// squares; 41 / 42 mean / standard deviation (divisor c, 0 under 3 replicates) by year index,
// 43 / 44 by age; rows without replicates hold 0. cf is 1 afterwards.
#pragma once

namespace yamal2 {

// Entries 61-63: the four sets' limits and "Saved.bootc".
void boot_u();
// Their figures, four panels (set 1 at the top): the curves with their bands by ring age (61),
// the chronologies with their bands by year 600-1996 (62), and the same bands drawn as distances
// from the chronology about 1.0 (63).
void boot_urd();
void boot_ucd();
void boot_uc1d();

// Entry 18: "Urals.boot" and the replicates' mean and spread.
void boot_rcs2();
// Its figure: mean curve by age with a line of +/- one deviation at each age, over the mean
// chronology from the later of 900 and the first year with the deviation drawn about 1.0.
void boot_rcs2d();

} // namespace yamal2
