// The one rule for a repeated name: "_2", "_3", ... at its end, within its width.
#include "series/unique_name.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// The rows cover a free name, a gap in the numbers, a cut that ends on a blank, and the step to
// two digits.
TEST(UniqueName, FirstFreeSuffixWithinTheWidth) {
    const struct {
        std::string name;
        int width;
        std::set<std::string> taken;
        std::string want;
    } cases[] = {
        {"ABM", 8, {}, "ABM"},
        {"ABM", 8, {"ABM"}, "ABM_2"},
        {"ABM", 8, {"ABM", "ABM_2"}, "ABM_3"},
        {"ABM", 8, {"ABM", "ABM_3"}, "ABM_2"},
        {"ABCDEFGH", 8, {"ABCDEFGH"}, "ABCDEF_2"},
        {"ABCDE FG", 8, {"ABCDE FG"}, "ABCDE_2"}, // blanks before the suffix dropped
        {"GHIJKL0", 7, {"GHIJKL0"}, "GHIJK_2"},
        {"A", 8, {"A", "A_2", "A_3", "A_4", "A_5", "A_6", "A_7", "A_8", "A_9"}, "A_10"},
        {"ABCDEFGH",
         8,
         {"ABCDEFGH", "ABCDEF_2", "ABCDEF_3", "ABCDEF_4", "ABCDEF_5", "ABCDEF_6", "ABCDEF_7", "ABCDEF_8",
          "ABCDEF_9"},
         "ABCDE_10"},
    };
    for (const auto& c : cases) {
        // EXPECT_EQ lets the loop go on after a mismatch, so the trace puts the row's name beside
        // each failure.
        SCOPED_TRACE(c.name);
        // The lambda asks this row's set alone: with "ABM" and "ABM_3" held, "ABM_2" is the first
        // refused by it.
        EXPECT_EQ(
            stand::unique_name(c.name, c.width, [&](const std::string& s) { return c.taken.count(s) > 0; }),
            c.want);
    }
}

} // namespace
