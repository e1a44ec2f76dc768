// The EPS window statistics against an independent computation (Pearson correlation per pair
// of the trees' spline indices) on hand-made stores, and the two EPS studies on small Yamal and
// Tornetrask files: their reports, the window series kept in the bank, their ends on missing
// input and their figures (Tornetrask curves of two rows).
#include "figures/scand/eps_windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/scand_methods.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using scand::epsw::Window;

// A hand-made store: trees (first year, last year) whose spline index in year y is f(tree, y)
// and RCS index 2 f; missing rings where `missing` says.
struct Tree {
    int fy, ly;
};
double index_of(int t, int y) {
    return 1.0 + 0.3 * std::sin(0.7 * y) + 0.2 * std::cos(1.3 * y * (t + 1) + t);
}

std::vector<double> fill_store(const std::vector<Tree>& trees, double (*f)(int, int) = index_of) {
    nc = 0;
    std::vector<double> rcs;
    for (const Tree& t : trees) {
        ++nc;
        nam(nc) = "T" + std::to_string(nc);
        fy(nc) = t.fy;
        ly(nc) = t.ly;
        yr(nc) = t.ly - t.fy + 1;
        ad(nc + 1) = ad(nc) + yr(nc);
        for (int y = t.fy; y <= t.ly; ++y) {
            const int p = ad(nc) + y - t.fy;
            dx(p) = f(nc, y);
            xok(p) = 1;
            rcs.push_back(2.0 * dx(p));
        }
    }
    return rcs;
}

// Pearson correlation of trees a and b's indices over y..y + 49.
double pearson(int a, int b, int y, double (*f)(int, int) = index_of) {
    double ma = 0, mb = 0;
    for (int k = 0; k < 50; ++k) {
        ma += f(a, y + k) / 50;
        mb += f(b, y + k) / 50;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (int k = 0; k < 50; ++k) {
        const double da = f(a, y + k) - ma, db = f(b, y + k) - mb;
        sab += da * db;
        saa += da * da;
        sbb += db * db;
    }
    return sab / std::sqrt(saa * sbb);
}

Window run(int y, const std::vector<double>& rcs, double s1, double s2, int keep,
           std::vector<std::string>& left) {
    return scand::epsw::window(y, core::Span1<const double>(rcs.data(), static_cast<int>(rcs.size())), s1, s2,
                               9, keep, left);
}

class EpsWindows : public testsupport::ScandMethodPage {
  protected:
    EpsWindows() : ScandMethodPage("scand_eps") {}
};

TEST_F(EpsWindows, StatisticsAgainstPairCorrelations) {
    // Trees 1 to 6 cover 700-749; tree 7 starts in 700 and tree 8 ends in 750: both out.
    const auto rcs = fill_store(
        {{650, 800}, {600, 760}, {690, 751}, {500, 900}, {699, 780}, {620, 770}, {700, 800}, {600, 750}});
    std::vector<std::string> left;
    const Window w = run(700, rcs, 0.3, 0.2, 29, left);
    ASSERT_EQ(w.m, 6);
    EXPECT_TRUE(left.empty());
    double sum = 0.0;
    for (int a = 1; a <= 6; ++a)
        for (int b = a + 1; b <= 6; ++b)
            sum += pearson(a, b, 700);
    const double r = sum / 15.0, eps = 6 * r / (1 + 5 * r), n9 = 0.9 * (1 - r) / (0.1 * r), v = 2.25;
    EXPECT_NEAR(w.rbar, r, 1e-12);
    EXPECT_NEAR(w.eps, eps, 1e-12);
    EXPECT_NEAR(w.n9, n9, 1e-9);
    EXPECT_NEAR(w.v, v, 1e-12);
    EXPECT_EQ(scand::epsw::line(w), fixtures::fmt("%6d%6d%8.3f%8.3f%8.3f%8.3f%8.3f%8.1f%8.1f", 700, 6, 0.3,
                                                  0.2, v, r, eps, n9, v * n9));
    // Tree 4's z-scores, spline and RCS indices in slots 13, 19 and 25; row 1 = 700.
    double mean = 0.0, ss = 0.0;
    for (int k = 0; k < 50; ++k)
        mean += index_of(4, 700 + k) / 50;
    for (int k = 0; k < 50; ++k)
        ss += std::pow(index_of(4, 700 + k) - mean, 2);
    const double sd = std::sqrt(ss / 49);
    for (int row : {1, 50}) {
        const double d = index_of(4, 699 + row);
        EXPECT_NEAR(crn(row, 13), (d - mean) / sd, 1e-12);
        EXPECT_DOUBLE_EQ(crn(row, 19), d);
        EXPECT_DOUBLE_EQ(crn(row, 25), 2 * d);
        EXPECT_EQ(okc(row, 25), 1);
    }
}

TEST_F(EpsWindows, EdgeCases) {
    // Two trees: RBar is their correlation.
    {
        const auto rcs = fill_store({{600, 800}, {650, 760}});
        std::vector<std::string> left;
        const Window w = run(700, rcs, 0.3, 0.3, 29, left);
        EXPECT_EQ(w.m, 2);
        EXPECT_NEAR(w.rbar, pearson(1, 2, 700), 1e-12);
    }
    // RBar 0.5 with 9 trees.
    EXPECT_NEAR(scand::epsw::eps_of(9, 0.5), 0.9, 1e-12);
    EXPECT_NEAR(scand::epsw::n9_of(0.5), 9.0, 1e-12);
    // A tree without spread has z-scores 0: its pairs add 0 to the mean.
    {
        const auto flat = [](int t, int y) { return t == 3 ? 1.0 : index_of(t, y); };
        const auto rcs = fill_store({{600, 800}, {650, 760}, {600, 800}}, flat);
        std::vector<std::string> left;
        const Window w = run(700, rcs, 0.3, 0.3, 29, left);
        EXPECT_NEAR(w.rbar, pearson(1, 2, 700, flat) / 3, 1e-12);
        EXPECT_EQ(crn(10, 12), 0.0);
    }
    // One tree, no spread s2: the undefined fields are 0.
    {
        const auto rcs = fill_store({{600, 800}, {700, 800}});
        std::vector<std::string> left;
        const Window w = run(700, rcs, 0.3, 0.0, 29, left);
        EXPECT_EQ(scand::epsw::line(w),
                  "   700     1   0.300   0.000   0.000   0.000   0.000     0.0     0.0");
    }
    // Window rows outside the spread's rows.
    const std::vector<double> spread(100, 0.5);
    const core::Span1<const double> s(spread.data(), 100);
    EXPECT_EQ(scand::epsw::mean_spread(s, 101, 100, 100), 0.0);
    EXPECT_EQ(scand::epsw::mean_spread(s, 51, 100, 151), 0.0);
    EXPECT_DOUBLE_EQ(scand::epsw::mean_spread(s, 51, 100, 101), 0.5);
}

TEST_F(EpsWindows, TreesBeyondTheSlotsAreLeftOutOfTheFigureOnly) {
    std::vector<Tree> trees;
    for (int k = 0; k < 25; ++k)
        trees.push_back({600 + k, 800 + k});
    const auto rcs = fill_store(trees);
    std::vector<std::string> left;
    const Window w = run(700, rcs, 0.3, 0.3, 20, left);
    EXPECT_EQ(w.m, 25);
    double sum = 0.0;
    for (int a = 1; a <= 25; ++a)
        for (int b = a + 1; b <= 25; ++b)
            sum += pearson(a, b, 700);
    EXPECT_NEAR(w.rbar, sum / 300, 1e-12);
    EXPECT_EQ(left, (std::vector<std::string>{"T21", "T22", "T23", "T24", "T25"}));
    // Slots 10 to 69 hold 20 trees: tree 20's RCS indices in slot 69.
    EXPECT_DOUBLE_EQ(crn(1, 69), 2 * index_of(20, 700));
}

// The studies on small files: Yamal trees from -200 every 10 years living 320 years (26 of them
// cover 700-749), Tornetrask trees as the method fixture from 1600.
class EpsStudies : public EpsWindows {
  protected:
    void SetUp() override {
        EpsWindows::SetUp();
        fs::create_directories("../../raw/torn");
        std::vector<testsupport::MethodTree> yamal;
        for (int y = -200; y <= 690; y += 10)
            yamal.push_back({"Y" + std::to_string(y + 200), y, y + 319});
        testsupport::write_method_trees("../../raw/yam/yamalad.raw", yamal);
        testsupport::write_method_trees("../../raw/torn/alltrw.raw", testsupport::method_trees(1600));
    }
    static std::vector<std::string> page() {
        std::vector<std::string> r;
        // Without the strip of the status box and the "Continue" button.
        for (const auto& t : gfx::test::texts())
            if (t.y > 80 && t.text.find("hit key") == std::string::npos)
                r.push_back(fixtures::fmt("T %s %d %d %d", t.text.c_str(), t.x, t.y, t.colour));
        for (const auto& l : gfx::test::lines())
            if (l.y1 > 80 || l.y2 > 80)
                r.push_back(fixtures::fmt("L %.3f %.3f %.3f %.3f %d", l.x1, l.y1, l.x2, l.y2, l.colour));
        return r;
    }
};

TEST_F(EpsStudies, YamalWindows) {
    gfx::test::click(2800, 50);
    scand::scandv(62, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 13u);
    for (int k = 0; k < 13; ++k) {
        const int y = 100 + 50 * k;
        int m = 0;
        for (int f = -200; f <= 690; f += 10)
            m += f < y && f + 319 > y + 50;
        EXPECT_EQ(lines[k].substr(0, 12), fixtures::fmt("%6d%6d", y, m)) << lines[k];
        EXPECT_EQ(lines[k].size(), 68u);
    }
    EXPECT_EQ(nc, 26);
    EXPECT_EQ(cnam(1), core::pad("../../raw/yam/yamalad.raw", 60));
    testsupport::expect_captions({{"c) 50-year Normalised RCS Indices", 1985, 100, 15},
                                  {"a) 50-year Spline Indices", 255, 100, 15},
                                  {"b) RCS Indices", 1045, 100, 15}});
    // Panel a stands 10 left of panel b: its last year's label is left out of b's corner.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    EXPECT_EQ(gfx::test::texts_with("720").size(), 2u); // panels b and c
    const auto shown = page();
    gfx::erase();
    scand::yamalepsd();
    EXPECT_EQ(page(), shown);
    gfx::test::click(2800, 50);
    scand::scandv(2, 62);
    EXPECT_GT(fs::file_size("scand/Scan62.eps"), 20000u);
}

TEST_F(EpsStudies, TornetraskReportAndYamalWindow) {
    answer(1);
    gfx::test::click(2800, 50);
    scand::scandv(63, 3);
    // 26 trees cover the window; 20 fit the bank.
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0], "Trees of 700 not in the figure: Y840 Y850 Y860 Y870 Y880 Y890");
    EXPECT_EQ(nc, 20);
    const auto lines = testsupport::lines_of("EPS_TornTRW.prn");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Tornetrask TRW"), std::string::npos);
    EXPECT_EQ(lines[lines.size() - 2], "");
    EXPECT_EQ(lines.back().substr(0, 12), "   700    26");
    for (const auto& [k, text] : {std::pair{5, "../../raw/torn/alltrw.raw"},
                                  {6, "EPS_TornTRW.prn"},
                                  {49, "../../raw/yam/yamalad.raw"},
                                  {60, "Tornetrask TRW"},
                                  {61, "Two-Curve, Signal-Free, Ratio RCS"}})
        EXPECT_EQ(core::rtrim(cnam(k)), text);
    testsupport::expect_captions({{"Spline RBar", 2430, 910, 15},
                                  {"RCS RBar", 2430, 950, 12},
                                  {"Tornetrask TRW", 500, 845, 15},
                                  {"Two-Curve, Signal-Free, Ratio RCS", 1400, 845, 15},
                                  {"Spline EPS", 2510, 1220, 15},
                                  {"RCS EPS", 2510, 1260, 12},
                                  {"RCS Adjusted EPS", 2510, 1300, 9},
                                  {"b) RCS Indices", 905, 100, 15}});
    // No line (a curve, a grid line, a tick) meets the legends, each panel's right of its frame,
    // the EPS panel's past its depth scale: inside the EPS panel the depth bars would lie under
    // them.
    for (const char* legend : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS Adjusted EPS"})
        EXPECT_EQ(testsupport::lines_touching(*gfx::test::find_text(legend)), std::vector<std::string>{})
            << legend;
    // The RBar panel's data-set names stand clear of the window panels' "Year" above them.
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    const auto shown = page();
    gfx::erase();
    scand::rcsepsd();
    EXPECT_EQ(page(), shown);
}

// The Tornetrask RBar and EPS curves over the rows of slot 2's first to its last valid centre but
// one: two rows make a segment across the panel; one row draws neither curves nor legends.
TEST_F(EpsWindows, TornetraskCurvesOfTwoRows) {
    struct Case {
        int last; // cly(2); cfy(2) = 10
        bool drawn;
    };
    for (const Case& c : {Case{12, true}, Case{11, false}}) {
        SCOPED_TRACE(c.last);
        nc = 0;
        cfy(1) = 1600;
        cly(1) = 1800;
        cfy(2) = 10;
        cly(2) = c.last;
        for (int r = 10; r <= 11; ++r) {
            okc(r, 8) = 1;
            for (int s : {8, 11, 16, 17, 19})
                crn(r, s) = r == 10 ? 0.3 : 0.5;
        }
        crn(10, 16) = 0.8;
        crn(11, 16) = 0.95;
        scand::data.eps_ready = 63;
        gfx::erase();
        scand::rcsepsd();
        for (const char* legend : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS Adjusted EPS"})
            EXPECT_EQ(gfx::test::texts_with(legend).size(), c.drawn ? 1u : 0u) << legend;
        // Slot 8 (colour 15) over 1609-1610 across the RBar panel (0.1-0.72, page 890-1190); slot
        // 16 across the EPS panel (0.7-1.0, page 1200-1750).
        const auto has = [](double ya, double yb) {
            for (const auto& l : gfx::test::lines())
                if (l.colour == 15 && std::abs(l.x1 - 200) < 0.01 && std::abs(l.x2 - 2400) < 0.01 &&
                    std::abs(l.y1 - ya) < 0.01 && std::abs(l.y2 - yb) < 0.01)
                    return true;
            return false;
        };
        const auto rbar = [](double v) { return 1190 - (v - 0.1) / 0.62 * 300; };
        const auto eps = [](double v) { return 1750 - (v - 0.7) / 0.3 * 550; };
        EXPECT_EQ(has(rbar(0.3), rbar(0.5)), c.drawn);
        EXPECT_EQ(has(eps(0.8), eps(0.95)), c.drawn);
    }
}

TEST_F(EpsStudies, MissingInputEndsTheStudies) {
    fs::remove("../../raw/yam/yamalad.raw");
    answer(2);
    scand::yamaleps();
    testsupport::expect_ended("Scandinavian", "../../raw/yam/yamalad.raw", "zzz.prn", scand::yamalepsd);
    answer(2);
    scand::rcseps();
    testsupport::expect_ended("Scandinavian", "../../raw/yam/yamalad.raw", "EPS_TornTRW.prn", scand::rcsepsd);
    fixtures::write_file("EPS_TornTRW.prn", "old\n"); // the report of an earlier run stays
    answer(2);
    scand::rcseps();
    EXPECT_EQ(fixtures::slurp("EPS_TornTRW.prn"), "old\n");
}

} // namespace
