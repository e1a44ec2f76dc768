// Test support of the China studies on the Qinghai site group: Sylvor with a fresh store and
// default settings, the test page with the browser's buttons, working in R/a/b of a fresh data
// tree R holding raw/bbb/ and a/b/china/, and the seven site files written from ring values.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "figures/china/china_data.h"
#include "testing/set_page.h"
#include "testing/torn_trees_setup.h"

namespace chtest {

using ttest::Ser;
using ttest::wave;

inline const char* const kSiteFiles[7] = {"raw/bbb/DLHm.raw",    "raw/bbb/GMm.raw",    "raw/bbb/HYGm.raw",
                                          "raw/bbb/ZMSXm.raw",   "raw/bbb/dulanm.raw", "raw/bbb/chin005m.raw",
                                          "raw/bbb/chin006m.raw"};

// The site group of the tests, spanning -99 to 2000 (position p = year + 100):
// - DLH: a tree of 2080 rings from -99, two of 60 rings from 901 and 931 (the latter with a
//   missing 10th ring, 940); alone in every year before 1941;
// - GM, the late site: from 1941 (position 2041, past 2000), one tree alone in 1941-1960, none
//   in 1961-1970 (a gap), two trees from 1971;
// - HYG to Chin006 (site k = 3..7): three trees of 40 rings from 1940 + k, 1945 + k, 1950 + k.
inline std::vector<Ser> site(int k) {
    switch (k) {
    case 1: {
        std::vector<int> c = wave(60, 900, 2, 3);
        c[9] = -1;
        return {
            {"DLH01", -99, wave(2080, 1200, 1, 0)}, {"DLH02", 901, wave(60, 1500, 3, 8)}, {"DLH03", 931, c}};
    }
    case 2:
        return {{"GM01", 1941, wave(20, 800, 2, 5)},
                {"GM02", 1971, wave(20, 1100, 1, 9)},
                {"GM03", 1971, wave(30, 700, 3, 4)}};
    default: {
        std::vector<Ser> s;
        for (int j = 0; j < 3; ++j)
            s.push_back({"S" + std::to_string(k) + std::to_string(j), 1940 + k + 5 * j,
                         wave(40, 600 + 150 * j + 40 * k, j + 1, 4)});
        return s;
    }
    }
}

// Writes the files of sites 1..n (default all seven).
inline void write_sites(int n = 7) {
    for (int k = 1; k <= n; ++k)
        ttest::raw(kSiteFiles[k - 1], site(k));
}

// The figure on the page drawn again from the module data by `draw`: the same lines (places,
// colours, widths) and the same texts as the page began with (the wait's texts follow them).
inline void expect_same_redraw(void (*draw)()) {
    const auto texts = gfx::test::texts();
    const auto lines = gfx::test::lines();
    EXPECT_GT(lines.size(), 100u);
    gfx::erase();
    draw();
    const auto& again = gfx::test::lines();
    ASSERT_EQ(again.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(again[i].x1 == lines[i].x1 && again[i].y1 == lines[i].y1 && again[i].x2 == lines[i].x2 &&
                    again[i].y2 == lines[i].y2 && again[i].colour == lines[i].colour &&
                    again[i].width == lines[i].width)
            << i;
    ASSERT_LE(gfx::test::texts().size(), texts.size());
    for (std::size_t i = 0; i < gfx::test::texts().size(); ++i)
        EXPECT_EQ(gfx::test::texts()[i].text, texts[i].text);
}

class ChinaStudy : public testsupport::SetPage {
  protected:
    explicit ChinaStudy(const char* stem)
        : SetPage(stem, core::Program::sylvor, {"raw/bbb/bbb1", "a/b/china"}, china::reset) {}
};

} // namespace chtest
