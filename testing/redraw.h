// Test support for the screens' redraws: the heights of the texts on the test page by their
// position, and the check that a screen's redraw writes its texts at the heights of its first
// draw.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "platform/gfx.h"

namespace testsupport {

// Heights of the texts on the test page, by their page position (upper-left corner).
using Heights = std::map<std::pair<int, int>, std::set<int>>;

inline Heights page_heights() {
    Heights h;
    for (const auto& t : gfx::test::texts())
        h[{t.x, t.y}].insert(t.height);
    return h;
}

// Every text position of both pages has the same heights on both; the pages share at least
// `min_shared` positions, so the check does not pass on pages of different screens.
inline void expect_same_heights(const Heights& first, const Heights& redrawn, int min_shared = 5) {
    int shared = 0;
    for (const auto& [at, heights] : first) {
        const auto it = redrawn.find(at);
        if (it == redrawn.end())
            continue;
        ++shared;
        EXPECT_EQ(it->second, heights) << "text at " << at.first << ", " << at.second;
    }
    EXPECT_GE(shared, min_shared);
}

} // namespace testsupport
