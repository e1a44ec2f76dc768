// Index distributions (entries 51, 52): the spread of the tree indices behind a two-curve RCS
// chronology, year by year, re-ordered by the year's mean index and scaled by it; the table
// "S13.col" (ring widths) or "S14.col" (densities) and a four-panel figure.
#pragma once

namespace vantle {

// Variant 1 ring widths ("../../raw/torn/S88G0812.raw"), 2 densities
// ("../../raw/torn/S88G1112A.mxd"). Leaves, rows from the first year with 4 or more series
// (cfy(1)) over cyr(1) years: slot 1 the chronology; slot 2 the mean index and the count of
// series; slot 3 the standard deviation; slot 4 slot 3 ordered by ascending mean (equal means:
// later year first); slot 5 slot 3 over slot 2. A year without rings is missing in slots 2, 3
// and 5 (count 0); a year of one series has deviation 0.
void tornsd(int variant);
// The four panels from slots 1 to 5 (nothing when the study ended for want of data).
void tornsdd(int variant);

} // namespace vantle
