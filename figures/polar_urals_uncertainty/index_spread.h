// Index spread by year (entries 75 to 80): the two-curve signal-free RCS indices of one data
// set, year by year: their mean over the sample count, their standard deviation, the deviations
// ordered by the year's mean, and the deviation over the mean; a figure of four panels (three
// for the normal-distribution chronologies).
//
// Variants k: 1 and 4 "../../raw/yam/yml-all.raw" ("Yamal TRW"), 2 and 5
// "../../raw/polar/polar.raw" ("Polar TRW"), 3 and 6 "../../raw/polar/polarxs.mxd" ("Polar
// MXD"); k 1-3 ratio chronologies (idb 1), k 4-6 normal-distribution ones (idb 2).
//
// Slots, rows from the first year with more than 3 rings to slot 1's last year:
//   1  the engine's chronology           2  the mean index; its count the rings of the year
//   3  the standard deviation            4  slot 3 ordered by ascending slot 2
//   5  slot 3 / slot 2
// A year with one ring has its index as mean and deviation 0; a year without rings is missing
// in slots 2, 3 and 5.
#pragma once

namespace yamal2 {

// The study of variant k (1 to 6; others are held within). A missing raw file ends it with the
// set's message; a data set without a year of more than 3 rings leaves empty slots, with one
// message, and the figure its empty frames. Leaves idb 1.
void yam_sdev(int k);

// The panels of variant k from slots 1 to 5, over the years of slot 1: the mean index over the
// sample counts, then bars of slots 3, 4 and (k 1-3) 5. Nothing when the study did not finish.
void yam_sdevd(int k);

} // namespace yamal2
