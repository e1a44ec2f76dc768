#include "figures/polar_urals_uncertainty/tree_filter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/common/yamalia.h"
#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/torn_page.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

std::string tree_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// n series of 150 rings from first + 4i, widths (0.01 mm) with an age trend and a shared signal;
// `gap` > 0 leaves that year of every series missing.
std::string tree_set_file(const char* id, int first, int n, int seed, int gap = 0) {
    std::string t;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 150; ++j) {
            const int year = first + 4 * i + j;
            v.push_back(year == gap ? -1
                                    : 60 + 3000 / (j + 20) + 15 * ((year * 7 + seed) % 5) +
                                          8 * ((j * 13 + i * 5 + seed) % 9));
        }
        t += fixtures::tucson(tree_fmt("%s%02d", id, i + 1), first + 4 * i, v, 999);
    }
    return t;
}

class TreeFilter : public testsupport::TornPage {
  protected:
    TreeFilter() : TornPage("treefilt", true, {"raw/yam", "raw/polar", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        fixtures::write_file("../../raw/yam/yml-all.raw", tree_set_file("YM", 1700, 6, 1));
        fixtures::write_file("../../raw/polar/polar.raw", tree_set_file("PO", 1720, 5, 2, 1800));
        fixtures::write_file("../../raw/polar/polarx.mxd", tree_set_file("PX", 1710, 5, 3));
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += tree_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += tree_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        return d;
    }
};

// The four blocks of "PY_Chrons.prn"; slot 4 the mean of the two runs' indices, which the test
// saves and averages itself; idb back to 1.
TEST_F(TreeFilter, ChronologiesAndReport) {
    // The first two runs' indices, as the study forms them.
    study::rcs_options(2, true);
    isb = 1;
    tst = 4;
    idb = 2;
    std::vector<double> sum(400), cnt(400);
    for (const char* p : {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw"}) {
        ASSERT_TRUE(study::read_group("Polar Urals", {std::string_view(p)}));
        cf = 1;
        stand::detrend();
        for (int i = 1; i <= nc; ++i)
            for (int j = 0; j < yr(i); ++j)
                if (xok(ad(i) + j) == 1) {
                    sum[static_cast<std::size_t>(fy(i) + j - 1700)] += dx(ad(i) + j);
                    cnt[static_cast<std::size_t>(fy(i) + j - 1700)] += 1;
                }
    }

    yamal2::py_cols();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    ASSERT_EQ(cfy(4), 1700);
    ASSERT_EQ(cyr(4), 1885 - 1700 + 1); // Polar's last series, 1736-1885
    for (int r = 1; r <= cyr(4); ++r) {
        const auto u = static_cast<std::size_t>(r - 1);
        ASSERT_EQ(num(r, 4), static_cast<int>(cnt[u])) << r;
        if (cnt[u] > 0) {
            ASSERT_NEAR(crn(r, 4), sum[u] / cnt[u], 1e-9) << r;
        }
    }
    EXPECT_EQ(num(1800 - 1700 + 1, 4), 6); // Polar's missing year counts only Yamal's rings

    const auto t = lines_of("PY_Chrons.prn");
    const std::string head = "    Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology";
    const std::string cols =
        "  Year Count  Index   2*SE  Index   2*SE  Index   2*SE  Index   2*SE   High   Band    Low";
    std::size_t at = 0;
    const char* names[4] = {"Yamal TRW   ", "Polar TRW   ", "Polar MXD   ", "Yamalia TRW "};
    for (int k = 1; k <= 4; ++k) {
        ASSERT_LT(at + 2, t.size());
        EXPECT_EQ(t[at], names[k - 1] + head) << k;
        EXPECT_EQ(t[at + 1], cols);
        // Its second row, from the slots.
        std::string row = tree_fmt("%6d%6d", cfy(k) + 1, num(2, k));
        for (int d : {4, 20, 8, 24, 12, 28, 16, 32, 36, 40, 44})
            row += tree_fmt("%7.3f", crn(2, k + d));
        EXPECT_EQ(t[at + 3], row) << k;
        at += static_cast<std::size_t>(cyr(k)) + 2;
        EXPECT_EQ(t[at], "") << k;
        ++at;
    }
    EXPECT_EQ(at, t.size());
    EXPECT_EQ(t[3 * 0 + 2].substr(0, 12), "  1700     1");
}

// Entries 32 and 35 through the dispatcher: set 1's and set 4's bands; panel 1's two lines
// coincide; the missing Polar year is a gap; "Save this plot" redraws the same list; a missing
// file ends the study with the set's message and nothing drawn.
TEST_F(TreeFilter, FiguresAndMissingInput) {
    gfx::test::click(2800, 50);
    yamal2::yam2v(33, 3);
    ASSERT_TRUE(testsupport::messages().empty());
    // Panel 1: every tree-filter segment (colour 9) has its chronology-filter twin (colour 12).
    std::vector<std::string> c9, c12;
    int gap_segments = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.y1 <= 180 || l.y1 >= 580 || l.y2 <= 180 || l.y2 >= 580)
            continue;
        const std::string s = tree_fmt("%.3f %.3f %.3f %.3f", l.x1, l.y1, l.x2, l.y2);
        if (l.colour == 9)
            c9.push_back(s);
        if (l.colour == 12)
            c12.push_back(s);
        // Years 1799-1801 of set 2 (first year 1720): x 240 + 2160 (y - 1720) / span.
        if (l.colour == 9) {
            const double span = cyr(2) - 1;
            const double x1800 = 240 + 2160.0 * (1800 - 1720) / span;
            if (std::min(l.x1, l.x2) < x1800 - 0.5 && std::max(l.x1, l.x2) > x1800 + 0.5)
                ++gap_segments;
        }
    }
    EXPECT_FALSE(c9.empty());
    EXPECT_EQ(c9, c12);
    EXPECT_EQ(gap_segments, 0);
    testsupport::expect_captions({{"Tree Filter", 1040, 135, 9},
                                  {"CRN Filter", 1640, 135, 12},
                                  {"Polar TRW", 440, 135, 15},
                                  {"a)", 260, 535, 15},
                                  {"d)", 260, 1765, 15}});
    // Four panels on 240-2400, boxes from 180 in steps of 410, 400 high, -1.9 to 1.9 over set 2's
    // years: the tree filters (colour 9) of slots 6, 10, 14, 18, the chronology filters (12) of
    // slots 6, 38, 42, 46.
    std::vector<double> xs;
    for (int r = 1; r <= cyr(2); ++r)
        xs.push_back(cfy(2) + r - 1);
    auto col = [&](int s) {
        std::vector<double> v;
        for (int r = 1; r <= cyr(2); ++r)
            v.push_back(crn(r, s));
        return v;
    };
    for (int p = 1; p <= 4; ++p) {
        const int top = 180 + 410 * (p - 1);
        const urtest::Box box{240, 2400, top, top + 400, xs.front(), xs.back(), -1.9, 1.9};
        EXPECT_TRUE(ytest::framed(240, 2400, top, top + 400)) << p;
        EXPECT_TRUE(urtest::has_step(box, xs, col(2 + 4 * p), 9, 1)) << p;
        EXPECT_TRUE(urtest::has_step(box, xs, col(p == 1 ? 6 : 2 + 4 * p + 28), 12, 1)) << p;
    }
    gfx::erase();
    yamal2::py_sitsd(2);
    const std::string first = dump();
    gfx::erase();
    yamal2::py_sitsd(2);
    EXPECT_EQ(dump(), first);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 33);
    EXPECT_TRUE(fs::exists("yamal/ym233.eps"));

    gfx::erase();
    yamal2::py_sitsd(4);
    testsupport::expect_captions({{"Yamalia TRW", 440, 135, 15}});

    fs::remove("../../raw/polar/polarx.mxd");
    fs::remove("PY_Chrons.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::py_cols();
    testsupport::expect_ended("Polar Urals", "../../raw/polar/polarx.mxd", "PY_Chrons.prn",
                              [] { yamal2::py_sitsd(3); });
    EXPECT_EQ(idb, 1);
}

} // namespace
