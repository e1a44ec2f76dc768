// Ring density study of the current site: mean ring density by calendar year, cambial age, ring
// width and stem diameter, with the mean of a modelled density and the spread of the observed one.
//
// Inputs, named from the current list entry less its last three characters: "raw" (ring widths),
// "mnd" (mean ring densities of the same trees, any raw layout) and "par" (seven model parameters,
// (8X,F10.5) each: base density x 1000, narrow-ring weight, small-stem diameter m, narrow-ring
// width um, large-stem diameter m, small-stem weight, large-stem weight).
//
// Bank slots after the study (rows: width class w = 100 x width in mm, rounded, 1-200; diameter
// class d = whole part of the stem diameter in mm at the ring's start + 1, 1-500; year position
// from slot 1's first year; cambial age): 1 years and ring counts of the width series; 4, 5 mean
// density by width, diameter class (counts 4, 5); 6, 7 their standard deviations; 14, 15 mean
// density by year, age (counts 14, 15); 16, 17 their standard deviations; 20 to 23 the mean
// modelled density by year, age, width class, diameter class. Flags cok columns 4 to 7: width
// class, diameter class, year, age. Deviations are set where a count is above 3, else 0.
// xfy, xly, xyr: the ages A1 .. A2 of the width series.
#pragma once

namespace plot {

// Modelled density into ax for every ring of series 1 to nc: B (1 + s), s the small-stem term
// P6 (D1 - D) / D1 below D1, the large-stem term P7 (D - D2) / (1000 - D2) above D2, and the
// narrow-ring term P2 (W - x) / W below W, D being the diameter (2 x pith distance + twice the
// earlier widths); a term whose divisor is 0 is left out; a missing ring gets B. False when the
// "par" file is missing or holds fewer than seven readable values (message shown).
bool rel_density();

// The study; "zzzd.prn" holds one line per density series paired by name with a width series,
// then slots 20 to 23 at rows 40 to 46. Density and width series pair by name for every sum; a
// series without twin and a ring of age below 1 are left out, told in one message. A missing
// input ends the study with "Site data missing - study ended". cf is left as found.
void dens_c1();

// The figure: four panels of mean, modelled and standard deviation by year, age, width and
// diameter class, each over its sample depth bars.
void dens_c1d();

} // namespace plot
