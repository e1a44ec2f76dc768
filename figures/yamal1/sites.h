// The Yamal collection's twelve site files, read into the series store site by site, and the
// site means of one common standardisation on the common chronology's year axis.
//
// Site k's file is cnam(k) and its label wnam(20 + k): 1 "SUB site" (yml-sub.rwl), 2 CCC,
// 3 HDT, 4 JAH (jahm.raw), 5 PM0, 6 POR (por.raw), 7 PVX, 8 TNL, 9 YAD (yad.raw), 10 YX0,
// 11 "Old site" (yml-old.raw), 12 "KHAD site" (khad.raw), all under "../../raw/yam/".
#pragma once

#include "core/array.h"

namespace yamal1 {

inline constexpr int kSites = 12;

// Names all twelve sites (cnam(1..12), wnam(21..32)), empties the store and reads the first n
// site files (n clamped to 1..12): count (n elements) gets the number of series after site k,
// so site k holds series first_series(count, k) to count(k). A missing site file, or one
// without series, ends the study ("Yamal data missing - study ended"): false.
bool read_yml(int n, core::Vec1<int>& count);
// The first series of site k after read_yml.
inline int first_series(const core::Vec1<int>& count, int k) { return k == 1 ? 1 : count(k - 1) + 1; }

// read_yml(n), then the whole store standardised with the caller's options into slot n + 1
// (cf is left at n + 1), then slot k (1..n) := site k's mean index dx by row of slot n + 1
// (row i is year cfy(n + 1) + i - 1): num the present rings, okc 1 where there are any, crn
// their mean (0 and no flag where none, a missing site year included); cfy(k) and cly(k) the
// first and last row of the site's series, missing rings included, cyr(k) = cly(k) - cfy(k) + 1;
// a site without series 3000, -1000, -3999. False when the study ended (a missing file, or a span
// of the series over the slots' 10000 rows): the slots are then as they were.
bool yml_sepx(int n);

// A panel of the site figures: box 200-2400 across, top to bottom; x labels and name, the y name
// (nullptr: as before); frame x1 to x2 by 0 to ytop and its grid.
void site_frame(int top, int bottom, int x1, int x2, double ytop, const char* xlabels, const char* xname,
                const char* yname);

} // namespace yamal1
