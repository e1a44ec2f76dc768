/*
 * Both functions fill a slot's values, counts and flags row by row and leave its first year, last
 * year and length alone.
 */
#include "figures/common/slot_ops.h"

#include <algorithm>

#include "series/store.h"

namespace study {

using namespace detdata;

void curve_into_slot(int slot, int curve) {
    const int ages = std::clamp(sly(curve), 0, std::min(kClassCap, kYearCap));
    for (int a = 1; a <= ages; ++a) {
        crn(a, slot) = mval(a, curve);
        num(a, slot) = mcnt(a, curve);
        okc(a, slot) = mcnt(a, curve) > 0 ? 1 : 0;
    }
    for (int r = ages + 1; r <= kYearCap; ++r) {
        crn(r, slot) = 0.0;
        num(r, slot) = 0;
        okc(r, slot) = 0;
    }
}

void slot_ratio(int to, int a, int b, int n) {
    n = std::min(n, kYearCap);
    for (int i = 1; i <= n; ++i) {
        const bool ok = okc(i, a) == 1 && okc(i, b) == 1 && crn(i, b) != 0.0;
        crn(i, to) = ok ? crn(i, a) / crn(i, b) : 0.0;
        // A ratio has no ring count of its own, so only the flag tells whether a row is present.
        num(i, to) = 0;
        okc(i, to) = ok ? 1 : 0;
    }
}

} // namespace study
