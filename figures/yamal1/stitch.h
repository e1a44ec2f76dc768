// Entries 70 to 72 "(70) Y11 Yamal Stitch 1 RCS" .. "(72) Y13 Yamal Stitch 3 RCS": how the
// eleven Yamal sites without KHAD fit together under signal-free RCS with m = 1, 2 or 3 curves.
//
// Slot 35 the chronology of all eleven sites; slot k (1-11) site k's mean index by row of slot
// 35's axis (num the present rings, cfy and cly the rows of its series), 11 + k the same divided
// by the site's fitting factor F(k); both then smoothed by a 20-year spline over the rows with
// rings. Site measures: crn(k, 26) "Index" (mean index of the site's rings), crn(k, 27) F(k) (mean
// of index / common chronology in the ring's year, over the rings where the chronology is above
// 0), crn(11 + k, 26) "CRN" (the chronology weighted by the site's depth), crn(11 + k, 27) "Ratio"
// (Index / CRN); crn(22 + k, 26..27) 0. A site without rings has 0 measures and no scaled line.
// Panel text in cnam(40); report "zzz.prn".
#pragma once

namespace yamal1 {

// m RCS curves (1 to 3; src 1 or 2, srcno m).
void yml_stit(int m);
// a) the site chronologies unscaled, b) scaled to fit, 1600-2006.
void yml_stitd();

} // namespace yamal1
