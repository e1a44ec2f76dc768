// Raw files for the running RBar and EPS tests: Tucson decadal text of a few density series
// sharing a signal, with an age trend and noise, in 0.001 units.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "testing/fixtures.h"

namespace testsupport {

// Series i (0-based) starts in first[i] and has len[i] rings; the years in `gaps` of series 0
// and 1 are missing (-9990).
inline std::string eps_series(const std::vector<int>& first, const std::vector<int>& len,
                              const std::vector<int>& gaps = {}) {
    std::string text;
    unsigned long long s = 777;
    for (std::size_t i = 0; i < first.size(); ++i) {
        std::vector<int> v;
        for (int k = 1; k <= len[i]; ++k) {
            const int y = first[i] + k - 1;
            s = s * 6364136223846793005ULL + 1442695040888963407ULL;
            const double u = static_cast<double>(s >> 11) / 9007199254740992.0;
            const double sig = std::sin(y * 0.7) + 0.5 * std::cos(y * 1.9);
            bool gap = false;
            for (int g : gaps)
                gap = gap || (i < 2 && g == y);
            v.push_back(gap ? -9990
                            : static_cast<int>(1000 * (0.8 * std::exp(-(k + 3.0 * i) / 40.0) + 0.4) *
                                               (1 + 0.15 * sig) * (1 + 0.2 * (u - 0.5))));
        }
        text += fixtures::tucson("T" + std::to_string(i + 1), first[i], v, -9999);
    }
    return text;
}

// Five series over 1900-1959, 52 to 60 rings; 1930 has 3 series (two missing rings):
// 4 or more series from 1903 to 1959, window centres 1928 to 1935.
inline std::string eps_five() {
    return eps_series({1900, 1902, 1904, 1901, 1903}, {60, 58, 56, 55, 57}, {1930});
}

} // namespace testsupport
