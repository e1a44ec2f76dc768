// Statistics that tests compute on their own, written out apart from the engine's routines so
// that a test compares the program against an independent result.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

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

} // namespace testsupport
