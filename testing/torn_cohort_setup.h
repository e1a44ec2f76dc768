// Test support of the Tornetrask cohort and site studies: a working directory two folders below
// a root that holds raw/torn/, raw files written from ring values in thousandths (negative:
// missing) with their pith files (the page and the data tree: testing/torn_page.h), and checks
// of a figure's texts and display list.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/torn_page.h"

namespace cohort_test {

namespace fs = std::filesystem;

// One series: name, first year, rings in thousandths (negative: missing), pith year (0: the
// year before the first ring) and distance in cm.
struct Tree {
    std::string name;
    int fy;
    std::vector<int> v;
    int pith = 0;
    double cm = 0.5;
};

// Writes the Tucson file `path` (relative to the root, e.g. "raw/torn/S88.mxd") and, when any
// tree has a pith year, its pith file (stem + "pth"), one line per tree.
inline void write_trees(const std::string& path, const std::vector<Tree>& trees) {
    std::string t, p;
    bool any = false;
    for (const Tree& s : trees) {
        t += fixtures::tucson(s.name, s.fy, s.v, -9999);
        p += fixtures::pith_line(s.name, s.pith != 0 ? s.pith : s.fy - 1, s.cm, 4);
        any = any || s.pith != 0;
    }
    fixtures::write_file(path, t);
    if (any)
        fixtures::write_file(path.substr(0, path.size() - 3) + "pth", p);
}

// The same trees with every ring times f (missing rings stay missing).
inline std::vector<Tree> scaled(std::vector<Tree> trees, double f) {
    for (Tree& s : trees)
        for (int& v : s.v)
            if (v >= 0)
                v = static_cast<int>(std::lround(v * f));
    return trees;
}

// A tree of n rings from `first` whose values follow a falling age trend, a common signal of the
// calendar year and a wiggle of its own; `level` in thousandths.
inline Tree grown(const std::string& name, int first, int n, int level, int seed, int pith_before = 5) {
    Tree t{name, first, {}, first - pith_before, 0.5};
    for (int j = 0; j < n; ++j) {
        const int year = first + j, age = j + pith_before;
        const double trend = 0.8 + 0.4 * std::exp(-age / 40.0);
        const double signal = 1.0 + 0.12 * std::sin(0.9 * year) + 0.05 * std::cos(0.31 * year);
        const double own = 1.0 + 0.04 * std::sin(1.7 * j + seed);
        t.v.push_back(static_cast<int>(std::lround(level * trend * signal * own)));
    }
    return t;
}

// The path from the working directory to a file of the root.
inline std::string root(const std::string& p) { return "../../" + p; }

// A text of a figure with its place (page units) and colour.
struct Txt {
    const char* text;
    int x, y, colour;
};

// Each text is on the page at its place in its colour.
inline void expect_texts(const std::vector<Txt>& want) {
    for (const Txt& w : want) {
        bool hit = false;
        for (const auto& t : gfx::test::texts_with(w.text))
            hit = hit || (t.text == w.text && t.x == w.x && t.y == w.y && t.colour == w.colour);
        EXPECT_TRUE(hit) << w.text << " at " << w.x << "," << w.y << " colour " << w.colour;
    }
}

// Each text is on the page at its place in its colour, and no line of the page (a curve, a grid
// line, a tick) touches it there.
inline void expect_texts_clear(const std::vector<Txt>& want) {
    expect_texts(want);
    for (const Txt& w : want)
        for (const auto& t : gfx::test::texts_with(w.text))
            if (t.text == w.text && t.x == w.x && t.y == w.y)
                EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << w.text << " " << w.y;
}

// The display list as text, to compare two drawings.
inline std::string dump() {
    std::string s;
    for (const auto& t : gfx::test::texts())
        s += fixtures::fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
    for (const auto& l : gfx::test::lines())
        s += fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
    for (const auto& f : gfx::test::fills())
        s += fixtures::fmt("F %zu %d\n", f.x.size(), f.colour);
    return s;
}

class TornTest : public testsupport::TornPage {
  protected:
    TornTest() : TornPage("torn") {}
};

} // namespace cohort_test
