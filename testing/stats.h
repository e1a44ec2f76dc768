// Statistics that tests compute on their own, written out apart from the engine's routines so
// that a test compares the program against an independent result.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "core/array.h"
#include "series/store.h"

namespace testsupport {

// Pearson correlation of the pairs (a, b); a and b of equal length, neither constant.
inline double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i] / n;
        mb += b[i] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// Count, mean and deviation of v at the present rings (xok 1) of year y over the store's series;
// the deviation has divisor count - 1, its sum of squares floored at 0.001, and is 0 below two rings.
struct Year {
    int count = 0;
    double mean = 0.0, sd = 0.0;
};
inline Year of_year(const core::Vec1<double>& v, int y) {
    using namespace detdata;
    std::vector<double> x;
    for (int i = 1; i <= nc; ++i)
        if (y >= fy(i) && y <= ly(i) && xok(ad(i) + y - fy(i)) == 1)
            x.push_back(v(ad(i) + y - fy(i)));
    Year r;
    r.count = static_cast<int>(x.size());
    for (double e : x)
        r.mean += e / r.count;
    double q = 0.0;
    for (double e : x)
        q += (e - r.mean) * (e - r.mean);
    r.sd = r.count > 1 ? std::sqrt(std::max(q, 0.001) / (r.count - 1)) : 0.0;
    return r;
}

} // namespace testsupport
