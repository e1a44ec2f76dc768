// The set adjustment and rescaling figure's fitted ranges, checked by its display list: each pair
// of panels (age panels from y 140, year panels from 1060; 400 high, 410 apart) spans its curves
// (colours 9 and 12) and leaves bands free of them for its texts: the top 60 of the 400 units
// (texts at top + 25), and the bottom 50 in the age panels (texts at bottom - 45), where the year
// panels' curves reach the floor.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/gfx.h"

namespace testsupport {

inline void expect_rescale_margins() {
    for (const auto& [first, foot] : {std::pair{140, 50.0}, std::pair{1060, 0.0}}) {
        double up = 1e9, down = 1e9;
        for (const auto& l : gfx::test::lines())
            if ((l.colour == 9 || l.colour == 12) && l.y1 > first && l.y1 < first + 810) {
                const int top = l.y1 < first + 405 ? first : first + 410;
                up = std::min(up, std::min(l.y1, l.y2) - top);
                down = std::min(down, top + 400 - std::max(l.y1, l.y2));
            }
        EXPECT_NEAR(up, 60.0, 1e-6) << first;
        EXPECT_NEAR(down, foot, 1e-6) << first;
    }
}

} // namespace testsupport
