// Estimates of missing rings, shared by Kesta's and Vimo's readers and Vimo's editor. A missing
// ring (flag 0) takes the mean of the measured rings of the series in its calendar year times
// the series' level: its measured total over the total of a mean curve at its measured rings.
// The programs differ in the curve: Kesta's is by cambial age (year - pith year + 1) and stands
// in for the yearly mean in a year without a measured ring; Vimo's is by ring number and such a
// year gives 0.
#pragma once

#include <climits>

#include "core/array.h"

namespace stand {

enum class MissCurve {
    age,  // by cambial age, the fallback in years without a measured ring
    ring, // by ring number, no fallback
};

// A store's series: ring j of series i at pool position ad(i) + j - 1 of x and xok (1 measured,
// 0 missing); pith years only for the age curve.
struct RingPool {
    const core::Vec1<int>& fy;
    const core::Vec1<int>& yr;
    const core::Vec1<int>& ad;
    const core::Vec1<int>* pith;
    core::Vec1<double>& x;
    const core::Vec1<int>& xok;
};

// Gives each missing ring of series first .. last its estimate from the measured rings of those
// series; flags stay as they are. Calendar years beyond `year_cap` years from the earliest are
// not counted (and take the curve's estimate); ages beyond it likewise. A level that cannot be
// told (no measured ring on the curve) is 1; an estimate that is not finite is 0.
void estimate_missing(const RingPool& s, int first, int last, MissCurve curve, int year_cap = INT_MAX);

} // namespace stand
