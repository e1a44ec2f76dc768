// The paper chronology figures of the Qinghai site group (entries 56, 57): the four-curve RCS
// chronology of the seven sites with its four growth-rate group chronologies, each site's mean
// index, the one-curve chronology and each site's own two-curve chronology, 50-year smoothed
// (Figure 2) and annual beside smoothed for the recent centuries (Figure 3).
//
// Slots as figure2 leaves them (positions count from slot 1's first year):
//   1      four-curve RCS normal-score chronology (signal-free)    2-5   its group chronologies
//   6-12   mean index of site 1-7 by position (cfy/cly positions)   13    one-curve chronology
//   14-20  scratch: site k's two-curve chronology by year
//   21     depth-weighted mean of the seven two-curve chronologies  22-28 site k's, at positions
//   29     smoothed slot 1   30-33 smoothed groups   34-40 smoothed site means   41 smoothed 13
//   49     smoothed slot 21  50-56 site k's smoothed two-curve chronology, at positions
// Report "zzz.prn": per slot 1 to 30 its number, first, last and length ("(6I6)" fields).
#pragma once

namespace china {

void figure2();
void figure2d();
void figure3d();

} // namespace china
