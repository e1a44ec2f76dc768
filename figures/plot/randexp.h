// A synthetic test population: 101 trees with a negative-exponential age trend and a little
// random noise, all ending in 2000 and starting two years apart, written as a raw data file for
// testing standardisation methods on data of known form.
#pragma once

namespace plot {

// Fills the store with series "RAND 1  " to "RAND101 " (first years 1700, 1702, ..., 1900, 301
// down to 101 rings, widths in mm, pith the year before the first ring at 0.1 mm) and writes
// them to "randexp.raw". Ring t of a tree of n rings: (A exp(-t / (n / 2)) + 0.1) x noise, with
// amplitude A within 5 % of 2 - n / 300 and the noise within 5 % of 1, from a fixed seed, so the
// file is the same on every run. Chronology slot 1 holds the last tree's trend as scratch.
void randexp();

} // namespace plot
