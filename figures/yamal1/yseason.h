// Season study (entry 56): which months the 15-year high pass and the 15-100-year band pass of
// the three regional chronologies follow. Two-curve signal-free RCS normal-distribution
// chronologies of sets k = 1..3 (slot k; k + 3 low pass, k + 6 rest, k + 9 band pass, k + 12
// high pass, with the flags of slot k) against the twelve months of the adjusted grid-box file
// (climate series m, tenths of a degree, to 2005; m + 48 low pass, m + 36 rest, m + 24 band
// pass, m + 12 high pass) by study::seasons.
//
// Tables of band b (2 high pass, 3 band pass) and set k: value (e, L) for centre month e and
// length L at num(20 b - 1 + e, 20 k - 1 + L). "zzz.prn" per set and band: (A20,2X,A60) set
// label and band name, the block lines of study::seasons, an empty line. idb stays 2.
#pragma once

#include <vector>

#include "core/array.h"

namespace yamal1 {

void yseason();
// One table: slot cf against the month series of band b; out(e, L); false when the common
// period is under 20 years (after its two messages).
bool yseasons(int b, int ne, int nl, core::Mat1<int>& res, std::vector<std::string>& lines);
// The six tables: sets from top to bottom, high pass left and band pass right.
void yseasond();

} // namespace yamal1
