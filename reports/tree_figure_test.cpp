#include "reports/tree_figure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// n series from 1800 + i of 50 rings, the even ones with their pith 10 years before their first
// ring; bank slot 1 spans them.
void store(int n) {
    for (int i = 1; i <= n; ++i)
        testsupport::append_series("T" + std::to_string(i), 1800 + i, 50, i % 2 == 0 ? 1790 + i : 0);
    cf = 1;
    cnam(1) = "site.raw";
    cfy(1) = 1801;
    cly(1) = 1850 + n;
    cyr(1) = cly(1) - cfy(1) + 1;
    for (int k = 1; k <= cyr(1); ++k)
        num(k, 1) = 1;
}

// The bars drawn in colour c, and their widths.
std::vector<gfx::test::Line> bars(int c) {
    std::vector<gfx::test::Line> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == c && l.y1 == l.y2 && l.width != 4)
            r.push_back(l);
    return r;
}

using TreeFigure = rtest::Report;

TEST_F(TreeFigure, BarWidthsAndBoxBottom) {
    struct Case {
        int n, bottom, width;
    } const cases[] = {{198, 1200, 2}, {199, 1800, 3}, {1000, 1800, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        testsupport::reset_data();
        gfx::erase();
        store(c.n);
        rfigs::kktree(1);
        rfigs::kktreed();
        EXPECT_EQ(grb, c.bottom);
        const auto measured = bars(12);
        ASSERT_EQ(measured.size(), static_cast<std::size_t>(c.n));
        EXPECT_EQ(measured[0].width, c.width);
        EXPECT_EQ(bars(9).size(), static_cast<std::size_t>(c.n / 2)); // the default pith has no bar
    }
    EXPECT_NE(gfx::test::find_text("Tree distribution through time site.raw"), nullptr);
    EXPECT_NE(gfx::test::find_text("Pith Estimates"), nullptr);
}

TEST_F(TreeFigure, KestaLegendsAndTitle) {
    store(10);
    rfigs::kktree(1);
    rfigs::kktreed();
    EXPECT_EQ(grt, 300);
    struct Case {
        const char* text;
        int x, y, colour;
    } const cases[] = {{"Pith Estimates", 400, 260, 9},
                       {"Measured Rings", 400 + 2200 / 3, 260, 12},
                       {"Tree distribution through time site.raw", 400, 200, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const gfx::test::Text* t = gfx::test::find_text(c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->y, c.y);
        EXPECT_EQ(t->colour, c.colour);
        EXPECT_EQ(t->height, 22);
    }
}

TEST_F(TreeFigure, OrderByPithOrLastYear) {
    testsupport::append_series("A", 1900, 10, 1850); // last 1909
    testsupport::append_series("B", 1800, 110);      // last 1909, pith 1799
    testsupport::append_series("C", 1950, 5);        // last 1954, pith 1949
    rfigs::kktree(1);
    EXPECT_EQ((std::vector<int>{tre(1), tre(2), tre(3)}), (std::vector<int>{2, 1, 3}));
    rfigs::kktree(2);
    // Equal last years in reverse store order.
    EXPECT_EQ((std::vector<int>{tre(1), tre(2), tre(3)}), (std::vector<int>{2, 1, 3}));
}

TEST_F(TreeFigure, SylvorDrawsFiveHundredRows) {
    core::set_program(core::Program::sylvor);
    store(600);
    rfigs::kktree(2);
    rfigs::kktreed();
    EXPECT_EQ(bars(12).size(), 500u);
    EXPECT_EQ(nc, 600);
    EXPECT_EQ(grt, 140);
    ASSERT_NE(gfx::test::find_text("Measured Rings"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Measured Rings")->x, 1100);
}

// Sylvor's title stands from x 420 and ends by 1290, clear of the boxes its page holds on that
// line, smaller for a long file name, and without the name's folders when even height 12 is too
// wide (down to 12 the whole name stays); Kesta's keeps its place and height 22.
TEST_F(TreeFigure, SylvorTitleKeepsClearOfThePageBoxes) {
    const std::string path = "sites/northern/a_long_site_file_name.rwl";          // 71 characters in all
    const std::string longer = "sites/northern/" + std::string(46, 'a') + ".rwl"; // 96
    const std::string tight = "sites/northern/" + std::string(36, 'b') + ".rwl";  // 86: height 12 only
    const struct {
        core::Program program;
        std::string file, shown;
        int x, height;
    } cases[] = {{core::Program::sylvor, "torn.rwl", "torn.rwl", 420, 22},
                 {core::Program::sylvor, path, path, 420, 14},
                 {core::Program::sylvor, tight, tight, 420, 12},
                 {core::Program::sylvor, longer, std::string(46, 'a') + ".rwl", 420, 13},
                 {core::Program::kesta, path, path, 400, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        core::set_program(c.program);
        testsupport::reset_data();
        gfx::erase();
        store(5);
        cnam(1) = c.file;
        rfigs::kktree(1);
        rfigs::kktreed();
        const gfx::test::Text* t = gfx::test::find_text("Tree distribution through time " + c.shown);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->height, c.height);
        if (c.program == core::Program::sylvor)
            EXPECT_LE(gfx::test::extent(*t).r, 1290.0);
    }
}

TEST_F(TreeFigure, EmptyStoreDrawsFrameAndTitle) {
    cf = 1;
    cnam(1) = "none.raw";
    rfigs::kktree(1);
    rfigs::kktreed();
    EXPECT_TRUE(bars(12).empty());
    EXPECT_NE(gfx::test::find_text("Tree distribution through time none.raw"), nullptr);
}

// Entry 16, then "Save this plot": the figure drawn again into rfigs/rfig16.eps from the store
// as the entry left it.
TEST_F(TreeFigure, SavedThroughTheDispatcher) {
    fs::create_directory("rfigs");
    store(20);
    gfx::test::click(2800, 50);
    rfigs::rf_plot(16, 3);
    EXPECT_EQ(bars(12).size(), 20u);
    const int first = tre(1);
    nam(first) = "changed"; // drawn from the store again, not read from a file
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 16);
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 3);
    ASSERT_TRUE(fs::exists("rfigs/rfig16.eps"));
    EXPECT_GT(fs::file_size("rfigs/rfig16.eps"), fs::file_size("rfigs/rfig03.eps") + 1000);
    EXPECT_EQ(
        std::system("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage rfigs/rfig16.eps >/dev/null 2>&1"), 0);
    EXPECT_EQ(tre(1), first);
}

} // namespace
