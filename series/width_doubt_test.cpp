#include "series/width_doubt.h"

#include <gtest/gtest.h>

#include <vector>

#include "series/parsed.h"

namespace {

// Which of a series' values whose width changed stay in doubt (their rings): the span is that of
// the other values above 0, missing rings and the other changed values aside; a value ending
// early leaves doubt only where its digit put back would make it the widest.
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
        {"a blank lost before a narrower value", {20, 300, 250, 0, 45}, {{5, -1}}, {}, {}},
        {"a digit lost, the value put back within the span", {20, 300, 250, 0, 28}, {{5, -1}}, {}, {5}},
        {"below the least, a missing ring aside", {200, 300, 250, 0, 45}, {{5, -1}}, {}, {5}},
        {"a digit lost, put back as wide as the widest", {20, 300, 250, 0, 30}, {{5, -1}}, {}, {5}},
        {"two digits lost", {20, 300, 250, 0, 25}, {{5, -2}}, {}, {}},
        {"ending late within the span", {200, 3000, 250, 0, 2301}, {{5, 1}}, {}, {}},
        {"ending late above the widest", {200, 300, 250, 0, 2301}, {{5, 1}}, {}, {5}},
        {"ending late below the least", {200, 300, 250, 0, 150}, {{5, 1}}, {}, {5}},
        {"ending late as narrow as the least", {200, 300, 250, 0, 200}, {{5, 1}}, {}, {}},
        {"ending late as wide as the widest", {200, 300, 250, 0, 300}, {{5, 1}}, {}, {}},
        {"in doubt whatever it reads as", {20, 300, 250, 0, 45}, {{5, -1}}, {true}, {5}},
        {"the flag of its own place", {20, 300, 250, 45, 46}, {{4, -1}, {5, -1}}, {false, true}, {5}},
        {"no other value", {0, 45}, {{2, -1}}, {}, {2}},
        {"the other changed value outside the span", {20, 300, 2500, 45}, {{3, 1}, {4, -1}}, {}, {3}},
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

} // namespace
