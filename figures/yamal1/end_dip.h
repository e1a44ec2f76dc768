// Entry 19 "(19) PY02 End Align Dip": a common dip at the outer end of the series. For each
// regional set k (1 Yamal "../../raw/yam/yml-all.raw", 2 Polar TRW "../../raw/polar/polar.raw",
// 3 Polar MXD "../../raw/polar/polarxs.mxd") the study runs a two-curve signal-free RCS into slot
// k, divides each ring's index by the chronology value of its year (the signal-free index) and
// averages these by position counted back from each series' last ring: positions 1 to 1000,
// every series' last ring on position 1000, a missing ring keeping its place. Slot k + 3 holds
// the mean and count over all series (cfy 1, cly and cyr 1000), k + 6 over the modern ones
// (last year 1951 or later), k + 9 over the sub-fossil ones; each position is a mean of the
// present rings there (0 with count 0 where none). A ring whose year has a chronology value of
// 0 is left out; a series of more than 1000 rings enters with its last 1000, and one message
// counts those series.
#pragma once

namespace yamal1 {

void end_dip();
// Three panels, one per set: the three means of positions 601..1000 against -400..-1.
void end_dipd();

} // namespace yamal1
