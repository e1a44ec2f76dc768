// Site and cohort comparisons: the site collection S88 beside a second collection split into
// an old and a young cohort (G08 or G1112, as measured or adjusted), by ring age (mean ring value
// of each group at each cambial age) and by calendar year (mean RCS index of each group).
//   Entries 61, 62: fig1_mxd(1, 2), densities S88 v G08 / G08A, "Fig1.col" / "Fig2.col", five panels.
//   Entries 35, 36: fig1_mxd(3, 4), ring widths S88 v G08 / G08A, "S1.col" / "S2.col", four panels.
//   Entries 41, 42: fig1_g11(1, 2), densities S88 v G1112 / G1112A, "S7.col" / "S8.col", five panels.
// Groups: A the site collection (file 1), B the second collection (files 2 and 3), C its old
// cohort (file 2), D its young cohort (file 3). Slots 23-26 hold A-D by ring age (row = age =
// year - pith year), slots 33-36 A-D by calendar year (row 1 = first year of slot 1), slot 1 the
// RCS chronology of all series. Every ring counts in these slots, an estimated missing ring
// too; a row without rings is missing (count 0, value 0); an empty group has length 0.
#pragma once

namespace vantle {

// Reads cnam(1..3), detrends all series with one signal-free RCS curve into slot 1 and fills
// slots 23-26 and 33-36; kind 1 averages the raw ring values by age, any other kind the
// signal-free values (pool array ax keeps the values averaged). False when an input was missing
// (the study ends) or the span of the series is too long for the slots.
bool comp_sites(int kind);

// The studies: names of the variant into cnam(1..3) and wnam(2..6) (an unknown variant keeps
// the names there), values and counts of all slots cleared, comp_sites(variant), the table
// wnam(6).
void fig1_mxd(int variant);
void fig1_g11(int variant);

// The figures, from wnam(2..5) and the slots only.
void fig1_mxdd();  // five panels, densities S88 v G08
void figa1_trwd(); // four panels, ring widths S88 v G08
void fig1_g11d();  // five panels, densities S88 v G1112, years to 2010

} // namespace vantle
