// The principal-component tree-index study on a small raw file: chosen trees, the sorted
// correlation lists, the quarter means against the trees' signal-free indices, the report's
// lines, the tree-count bounds and the figure through the display list.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;

// n trees from `from` (1880) to 2000 with a shared signal and noise of their own (0.01 mm),
// named T1..Tn, then LATE from 1901 (not chosen for 1900-2000).
std::string sfindex_site(int n, int from = 1880) {
    unsigned state = 777u;
    const auto noise = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 81) - 40;
    };
    std::string text;
    const auto add = [&](const std::string& name, int fy) {
        std::vector<int> v;
        for (int y = fy; y <= 2000; ++y)
            v.push_back(160 + 50 * ((y * 7) % 9) / 8 + noise());
        text += fixtures::tucson(name, fy, v, 999);
    };
    for (int k = 1; k <= n; ++k)
        add(std::string("T").append(std::to_string(k)), from);
    add("LATE", 1901);
    return text;
}

class Sfindex : public testsupport::SetPage {
  protected:
    Sfindex() : SetPage("sfindex", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        crcsutil::det_default();
        idt = 30;
        study::set_path(1, "other.raw");
        study::set_path(2, "site.raw");
        nfil = 2;
        cf = 2;
    }
};

TEST_F(Sfindex, QuartersOfOneTreeByComponentCorrelation) {
    fixtures::write_file("site.raw", sfindex_site(6));
    plot::sfindex(2);
    EXPECT_EQ(cf, 2); // the file read stays the current entry
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 3);
    ASSERT_EQ(nc, 7);
    ASSERT_EQ(mcf, 12); // six trees and their six component scores
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GE(lines.size(), 6u + 6 + 24 + 1 + 8);
    EXPECT_EQ(lines[0], "T1          1 1880 2000  121");
    EXPECT_EQ(lines[5], "T6          6 1880 2000  121");
    EXPECT_EQ((std::vector<std::string>(lines.begin() + 6, lines.begin() + 12)),
              (std::vector<std::string>{"", "Cross correlations", "", "Cross correlation of correlations", "",
                                        "First few sorted PC correlations"}));
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        // The component run's correlations sorted here: lowest (most negative) first.
        std::vector<std::pair<double, int>> r;
        for (int i = 1; i <= 6; ++i)
            r.push_back({chrondata::rga(i, k), i});
        std::sort(r.begin(), r.end());
        const std::size_t at = 12 + 6 * static_cast<std::size_t>(k - 1);
        std::string low = "PC" + std::to_string(k) + " low  ", names(9, ' '), values(9, ' ');
        for (int m = 0; m < 5; ++m) {
            low += fixtures::fmt("%9d", r[static_cast<std::size_t>(m)].second);
            names +=
                fixtures::fmt(" %-8s", ("T" + std::to_string(r[static_cast<std::size_t>(m)].second)).c_str());
            values += fixtures::fmt("%9.3f", r[static_cast<std::size_t>(m)].first);
        }
        EXPECT_EQ(lines[at], low);
        EXPECT_EQ(lines[at + 1], names);
        EXPECT_EQ(lines[at + 2], values);
        std::string high = "PC" + std::to_string(k) + " high "; // ascending, the highest last
        for (std::size_t m = 1; m <= 5; ++m)
            high += fixtures::fmt("%9d", r[m].second);
        EXPECT_EQ(lines[at + 3], high);
        EXPECT_EQ(lines[at + 5].substr(45), fixtures::fmt("%9.3f", r[5].first));
        // Quarter of one tree: the lowest tree's signal-free indices unchanged, the highest's too.
        for (const auto& [column, tree] : {std::pair{9 + k, r[0].second}, std::pair{13 + k, r[5].second}})
            for (int t = 1; t <= cyr(1); ++t) {
                ASSERT_EQ(num(t, column), 1) << t;
                const int y = cfy(1) + t - 1;
                // ax of the period years was standardised afterwards: compare outside it.
                if (y < 1900) {
                    ASSERT_EQ(crn(t, column), ax(ad(tree) + y - fy(tree))) << t;
                }
            }
    }
}

// Four trees over the period are refused, and 181; five, the fewest, are studied, and 180.
TEST_F(Sfindex, TreeCountOutsideFiveToOneEightyIsRefused) {
    fixtures::write_file("site.raw", sfindex_site(5));
    plot::sfindex(2);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GT(lines.size(), 6u);
    EXPECT_EQ(lines[4], "T5          5 1880 2000  121");
    EXPECT_EQ(lines[5], "");
    std::filesystem::remove("zzz.prn");

    fixtures::write_file("site.raw", sfindex_site(4));
    answer(1);
    plot::sfindex(2);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{
                  "Sig-free indices: 4 trees cover 1900-2000, the study needs 5 to 180 - study ended"}));
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));
    gfx::erase();
    plot::sfindexd(1);
    EXPECT_TRUE(gfx::test::texts().empty());

    fixtures::write_file("site.raw", sfindex_site(180));
    plot::sfindex(2);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto most = testsupport::lines_of("zzz.prn");
    ASSERT_GT(most.size(), 181u);
    EXPECT_EQ(most[179].substr(0, 5), "T180 ");
    EXPECT_EQ(most[180], "");
    std::filesystem::remove("zzz.prn");

    fixtures::write_file("site.raw", sfindex_site(181));
    gfx::erase();
    answer(1);
    plot::sfindex(2);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{
                  "Sig-free indices: 181 trees cover 1900-2000, the study needs 5 to 180 - study ended"}));
    EXPECT_FALSE(std::filesystem::exists("zzz.prn"));
}

TEST_F(Sfindex, MissingFileEndsTheStudy) {
    answer(2);
    plot::sfindex(1);
    testsupport::expect_ended("Site", "site.raw", "zzz.prn", [] { plot::sfindexd(1); });
}

TEST_F(Sfindex, FigureNamesTheFileAndTheOptions) {
    fixtures::write_file("site.raw", sfindex_site(6));
    plot::sfindex(2);
    gfx::erase();
    plot::sfindexd(2);
    testsupport::expect_captions(
        {{"1st PC", 215, 477, 15, 22},
         {"4th PC", 215, 1437, 15},
         {"Low correlations", 1640, 160, 12},
         {"High correlations", 920, 160, 9},
         {"site.raw", 215, 160, 15},
         {"Sig-free tree indices, sorted on corelation with PC, mean 1/4 highest and lowest correlations",
          215, 100, 15},
         {"30yr Spline", 1960, 100, 15},
         {"Sig Free On", 2220, 100, 15}});
    // The options stand after the title on its line, the RCS ones (with the curve count) too.
    stand::axis_settings(20); // Sylvor's start-up axis settings: the axis names of its screen
    for (const int method : {idt, -2}) {
        idt = method;
        src = 2;
        srcno = 5;
        gfx::erase();
        testsupport::LayoutCheck layout;
        plot::sfindexd(2);
        layout.check();
        layout.expect_none();
        if (method == -2)
            testsupport::expect_captions({{"RCS method", 1960, 100, 15}, {"5 Multi RCS", 2460, 100, 15}});
    }
    for (int k = 1; k <= 4; ++k)
        EXPECT_TRUE(ytest::framed(200, 2600, 200 + 320 * (k - 1), 510 + 320 * (k - 1))) << k;
    const ytest::Page first;
    nc = 0;
    gfx::erase();
    plot::sfindexd(2);
    EXPECT_TRUE(ytest::Page() == first);
}

// The components' labels on the panels' floors stand between the bottom edge and the lowest grid
// line (0.5 over 0.3..1.8 of figure 2, the bottom edge itself in figure 1): no grid line, tick
// or curve meets them.
TEST_F(Sfindex, LabelsClearOfTheLines) {
    stand::axis_settings(20); // the axis settings of Sylvor's start-up: ticks outside the frames
    fixtures::write_file("site.raw", sfindex_site(6, 1790));
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        plot::sfindex(kind);
        ASSERT_TRUE(plot::data.sfindex_ready);
        gfx::erase();
        plot::sfindexd(kind);
        for (int k = 1; k <= 4; ++k) {
            const char* label[] = {"1st PC", "2nd PC", "3rd PC", "4th PC"};
            const gfx::test::Text* t = gfx::test::find_text(label[k - 1]);
            ASSERT_NE(t, nullptr) << label[k - 1];
            EXPECT_EQ(t->y, 477 + 320 * (k - 1));
            EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << t->text;
        }
        EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    }
}

} // namespace
