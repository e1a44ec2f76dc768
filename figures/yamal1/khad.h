// Entry 67 "(67) Y7 Khad problems": the KHAD site (site 12) inside the Yamal chronology.
//
// The study reads all twelve sites and standardises them together by two-curve signal-free RCS
// into slot 1 (own years; cdsp 50). Slot 6 holds the KHAD series' mean index by row of slot 1's
// axis (num the present KHAD rings, cfy and cly the rows of the KHAD series), slot 7 only the
// calendar years of those rows (cfy, cly, cyr), and num(1, 50), num(2, 50) the store positions
// of the first and last KHAD series. Each KHAD series' transformed values tx are replaced by its
// indices under a 30-year spline over its present rings.
#pragma once

namespace yamal1 {

void yml_khad();

// a) the KHAD mean (colour 12) and the all-site chronology (colour 15) over the KHAD years with
// the KHAD sample depth behind them; b) each KHAD tree's smoothed indices in the colour of its
// store position ((i mod 12) + 1), broken at missing rings.
void yml_khadd();

} // namespace yamal1
