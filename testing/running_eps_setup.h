// Raw files for the running RBar and EPS tests: Tucson decadal text of a few density series
// sharing a signal, with an age trend and noise, in 0.001 units.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "series/store.h"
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

// The slots of a finished window run, for the figures: slot 1 over 1900-1919 with sample depth
// 10 + i at position i, window centres at positions 5 to 10 (drawn: 1904 to 1908), each curve
// level (RBar slots 8 and 11, EPS slots 16 to 19) and every centre with a valid pair.
inline void eps_level_slots(double r8, double r11, double e16, double e17, double e18, double e19) {
    using namespace detdata;
    cfy(1) = 1900;
    cly(1) = 1919;
    cyr(1) = 20;
    cfy(2) = 5;
    cly(2) = 10;
    cyr(2) = 6;
    for (int i = 1; i <= 20; ++i) {
        num(i, 1) = 10 + i;
        crn(i, 8) = r8;
        crn(i, 11) = r11;
        crn(i, 16) = e16;
        crn(i, 17) = e17;
        crn(i, 18) = e18;
        crn(i, 19) = e19;
        okc(i, 8) = 1;
    }
}

// Whether lines of that colour and width at page height y cover x1 to x2 without a break.
inline bool level_run(int colour, int width, double y, double x1, double x2) {
    std::vector<std::pair<double, double>> runs;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.width == width && std::abs(l.y1 - y) < 0.01 && std::abs(l.y2 - y) < 0.01)
            runs.emplace_back(std::min(l.x1, l.x2), std::max(l.x1, l.x2));
    std::sort(runs.begin(), runs.end());
    double reach = x1;
    for (const auto& [a, b] : runs)
        if (a <= reach + 0.01)
            reach = std::max(reach, b);
    return !runs.empty() && runs.front().first <= x1 + 0.01 && reach >= x2 - 0.01;
}

// A curve drawn at one level: its colour and page height.
struct Level {
    int colour;
    double y;
};

// Each level's curve covers x1 to x2 without a break, in lines of that width.
inline void expect_levels(const std::vector<Level>& levels, int width, double x1, double x2) {
    for (const Level& c : levels)
        EXPECT_TRUE(level_run(c.colour, width, c.y, x1, x2)) << c.y;
}

} // namespace testsupport
