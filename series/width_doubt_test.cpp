#include "series/width_doubt.h"

#include <gtest/gtest.h>

#include <vector>

#include "series/parsed.h"

namespace {

// Which of a series' values whose width changed stay in doubt (their rings): the span is that of
// the other values above 0, missing rings and the other changed values aside; a value ending
// early leaves doubt only where its digit put back would make it the widest. Their neighbours stand
// under five times off them (singled out below).
TEST(WidthDoubt, KeepsTheValuesABlankCannotExplain) {
    struct Changed {
        long ring;
        int moved;
    };
    const struct {
        const char* what;
        std::vector<double> values;
        std::vector<Changed> changed;
        std::vector<bool> in_doubt;
        std::vector<long> kept;
    } cases[] = {
        {"a blank lost before a narrower value", {20, 300, 200, 0, 45}, {{5, -1}}, {}, {}},
        {"a digit lost, the value put back within the span", {20, 300, 250, 0, 28}, {{5, -1}}, {}, {5}},
        {"below the least, a missing ring aside", {200, 300, 250, 0, 45}, {{5, -1}}, {}, {5}},
        {"a digit lost, put back as wide as the widest", {20, 300, 250, 0, 30}, {{5, -1}}, {}, {5}},
        {"two digits lost", {20, 300, 120, 0, 25}, {{5, -2}}, {}, {}},
        {"ending late within the span", {200, 3000, 500, 0, 2301}, {{5, 1}}, {}, {}},
        {"ending late above the widest", {200, 300, 250, 0, 2301}, {{5, 1}}, {}, {5}},
        {"ending late below the least", {200, 300, 250, 0, 150}, {{5, 1}}, {}, {5}},
        {"ending late as narrow as the least", {200, 300, 250, 0, 200}, {{5, 1}}, {}, {}},
        {"ending late as wide as the widest", {200, 300, 250, 0, 300}, {{5, 1}}, {}, {}},
        {"in doubt whatever it reads as", {20, 300, 250, 0, 45}, {{5, -1}}, {true}, {5}},
        {"the flag of its own place", {20, 300, 200, 45, 46}, {{4, -1}, {5, -1}}, {false, true}, {5}},
        {"no other value", {0, 45}, {{2, -1}}, {}, {2}},
        {"the other changed value outside the span", {20, 200, 2500, 45}, {{3, 1}, {4, -1}}, {}, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<rawfmt::WidthRead> widths;
        for (const Changed& ch : c.changed)
            widths.push_back({7, ch.ring, c.values[static_cast<std::size_t>(ch.ring - 1)], ch.moved});
        rawfmt::keep_width_doubts(widths, c.values, c.in_doubt);
        std::vector<long> kept;
        for (const rawfmt::WidthRead& w : widths)
            kept.push_back(w.ring);
        EXPECT_EQ(kept, c.kept);
    }
}

// A value its neighbours single out stays in doubt where a blank could have moved it (within the
// span; ending early, its digit put back wider than all): five times below both its nearest values
// above 0 whose width did not change, or above both (one at a series' end). A value lost its
// leading digit, 5.93 read 0.93 among values of 0.2-6.1 mm, is so named with its year.
TEST(WidthDoubt, AValueItsNeighboursSingleOutStaysInDoubt) {
    const struct {
        const char* what;
        std::vector<double> values;
        long ring;
        int moved;
        bool kept;
        long also = 0; // another ring whose width changed (ending late)
    } cases[] = {
        {"a leading digit lost", {0.2, 3.0, 5.8, 0.93, 6.1, 2.5}, 4, -1, true},
        {"under five times below one neighbour", {0.2, 3.0, 5.8, 0.93, 4.6, 2.5}, 4, -1, false},
        {"five times below both", {0.2, 3.0, 5.0, 1.0, 5.0, 2.5}, 4, -1, true},
        {"below one, above the other", {0.1, 3.0, 5.0, 0.93, 0.15, 6.0}, 4, -1, false},
        {"a digit added, above both", {2.0, 3.0, 0.5, 4.11, 0.6, 6.0}, 4, 1, true},
        {"at the series' end, its one neighbour", {0.2, 3.0, 5.8, 6.1, 0.93}, 5, -1, true},
        {"missing rings beside it passed over", {0.2, 3.0, 5.8, 0.0, 0.93, 0.0, 6.1}, 5, -1, true},
        {"a changed neighbour passed over", {0.2, 3.0, 5.8, 0.93, 0.9, 6.1}, 4, -1, true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t at = static_cast<std::size_t>(c.ring - 1);
        std::vector<rawfmt::WidthRead> widths{{7, c.ring, c.values[at], c.moved}};
        if (c.also > 0)
            widths.push_back({7, c.also, c.values[static_cast<std::size_t>(c.also - 1)], 1});
        rawfmt::keep_width_doubts(widths, c.values);
        const bool kept = !widths.empty() && widths.front().ring == c.ring;
        EXPECT_EQ(kept, c.kept);
    }
}

} // namespace
