// Entry 18 "(18) PY01 Pol/Yam RCS curve": the regional curves of the two ring-width sets (k = 1
// Yamal "../../raw/yam/yml-all.raw", 2 Polar "../../raw/polar/polar.raw") under a two-curve
// signal-free RCS over the trees sorted by growth rate. Curve g of set k (1 the slow-growing
// group, 2 the fast) goes to slot 2g + k by ring age: row a holds the smoothed curve at age a
// and its ring count, cfy and cly the curve's first and last age; rows past the last age hold
// 0. Slots 1 and 2 keep the sets' chronologies.
#pragma once

namespace yamal1 {

void rcs_comp();
// One panel: the four curves over ages 1 to 400.
void rcs_compd();

} // namespace yamal1
