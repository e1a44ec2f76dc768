// Test support of the Yamal study tests: reading back what a figure put on the page (curve
// colours inside a panel, the extent of a curve, axis frames) and snapshots of the display list
// to compare a redraw with the first drawing. Page units throughout.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx.h"
#include "testing/fixtures.h"

namespace ytest {

// Colours of the curves inside the panel top..bottom (frames, ticks and grid aside).
inline std::set<int> colours_in(int top, int bottom) {
    std::set<int> c;
    for (const auto& l : gfx::test::lines())
        if (l.y1 > top && l.y1 < bottom && l.y2 > top && l.y2 < bottom && l.x1 != l.x2 && l.colour != 15 &&
            std::abs(l.x2 - l.x1) < 2199)
            c.insert(l.colour);
    return c;
}

// The display list, texts and lines apart.
using List = std::array<std::vector<std::string>, 2>;
inline List display() {
    List d;
    for (const auto& t : gfx::test::texts())
        d[0].push_back(fixtures::fmt("T %s %d %d %d %d", t.text.c_str(), t.x, t.y, t.height, t.colour));
    for (const auto& l : gfx::test::lines())
        d[1].push_back(
            fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    return d;
}

// The figure drawn again: the same list, the browser's Continue button after the first aside.
inline void expect_redrawn(const List& shown, const List& again) {
    for (int k = 0; k < 2; ++k) {
        ASSERT_LE(again[k].size(), shown[k].size());
        EXPECT_GT(again[k].size() + 10, shown[k].size());
        EXPECT_TRUE(std::equal(again[k].begin(), again[k].end(), shown[k].begin())) << k;
    }
}

// Lines of colour c and width w within the page rows top..bottom: leftmost and rightmost x.
inline std::pair<double, double> extent(int c, int w, int top, int bottom) {
    std::pair<double, double> r{1e9, -1e9};
    for (const auto& l : gfx::test::lines())
        if (l.colour == c && l.width == w && std::min(l.y1, l.y2) > top && std::max(l.y1, l.y2) < bottom)
            r = {std::min({r.first, l.x1, l.x2}), std::max({r.second, l.x1, l.x2})};
    return r;
}

// Whether an axis frame spans the page box l..r, t..b (its top and bottom edges drawn).
inline bool framed(int l, int r, int t, int b) {
    auto edge = [&](int y) {
        for (const auto& e : gfx::test::lines())
            if (e.y1 == y && e.y2 == y && std::min(e.x1, e.x2) == l && std::max(e.x1, e.x2) == r)
                return true;
        return false;
    };
    return edge(t) && edge(b);
}

// What the page holds, to compare a redraw with the first drawing.
struct Page {
    std::vector<std::string> texts;
    std::vector<double> lines;
    Page() {
        for (const auto& t : gfx::test::texts())
            texts.push_back(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y) + "," +
                            std::to_string(t.colour) + "," + std::to_string(t.height));
        for (const auto& l : gfx::test::lines())
            lines.insert(lines.end(), {l.x1, l.y1, l.x2, l.y2, double(l.colour), double(l.width)});
    }
    bool operator==(const Page&) const = default;
};

// A Tucson file of n series of `len` rings, series i (from 0) named id followed by i + 1 in two
// digits and starting in first + step i; widths (0.01 mm) with an age trend and a signal shared
// by year, varied by seed.
inline std::string trend_set(const char* id, int first, int n, int len, int step, int seed) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v;
        for (int j = 0; j < len; ++j) {
            const int year = first + step * i + j;
            v.push_back(60 + 3000 / (j + 20) + 15 * ((year * 7 + seed) % 5) +
                        8 * ((j * 13 + i * 5 + seed) % 9));
        }
        t += fixtures::tucson(fixtures::fmt("%s%02d", id, i + 1), first + step * i, v, 999);
    }
    return t;
}

} // namespace ytest
