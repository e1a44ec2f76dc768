// Entries 10, 81 and 21 on the demo data: the curve counts in each study's order against
// separate engine runs, the two standard errors and "zzz.prn" against the test's own sums and
// formatting, and the figures (captions, colours, kind 2's three-curve lines), redrawn the same
// and leaving the bank as it was.
#include "figures/yamal1/regional_rcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class RegionalRcs : public testsupport::SetsPage {
  protected:
    RegionalRcs() : SetsPage(yamal1::reset) {}

    // The store's set (the last one read) run again with `curves` curves into slot 30.
    static void rerun(int curves, int distribution) {
        study::rcs_options(curves, true);
        cdsp = 50;
        idb = distribution;
        cf = 30;
        stand::detrend();
        idb = 1;
    }

    static std::vector<double> bank() {
        std::vector<double> b;
        for (int s = 1; s <= 36; ++s)
            for (int r = 1; r <= kYearCap; ++r) {
                b.push_back(crn(r, s));
                b.push_back(num(r, s));
            }
        return b;
    }
};

// The trees' measured indices smoothed with a 50-year spline, by calendar year, as the store holds
// them after a run.
std::map<int, std::vector<double>> smoothed_by_year() {
    std::map<int, std::vector<double>> by_year;
    for (int i = 1; i <= nc; ++i) {
        std::vector<double> g(static_cast<std::size_t>(yr(i)));
        stand::splinet(yr(i), core::Span1<const double>(dx.data() + ad(i) - 1, yr(i)), 50,
                       core::Span1<double>(g.data(), yr(i)));
        for (int j = 0; j < yr(i); ++j)
            if (xok(ad(i) + j) == 1)
                by_year[fy(i) + j].push_back(g[static_cast<std::size_t>(j)]);
    }
    return by_year;
}

TEST_F(RegionalRcs, Fig9StandardErrorsAndTable) {
    yamal1::fig9();
    ASSERT_FALSE(yamal1::data.regional_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    // The store holds set 3 as its last (two-curve) run left it: the trees' smoothed indices by
    // year, summed by the test.
    std::map<int, std::vector<double>> by_year = smoothed_by_year();
    int wide = 0, narrow = 0;
    for (int r = 1; r <= cyr(15); ++r) {
        const int n = num(r, 15);
        const auto& v = by_year[cfy(15) + r - 1];
        ASSERT_EQ(static_cast<int>(v.size()), n) << r;
        if (n <= 3) {
            ASSERT_EQ(crn(r, 36), 1.99) << r;
            ++narrow;
            continue;
        }
        double mean = 0.0, ss = 0.0;
        for (double x : v)
            mean += x / n;
        for (double x : v)
            ss += (x - mean) * (x - mean);
        ASSERT_NEAR(crn(r, 36), 2.0 * std::sqrt(std::max(ss, 0.001) / (n - 1)) / std::sqrt(n), 1e-9) << r;
        ++wide;
    }
    EXPECT_GT(wide, 100);
    // Three curves ran before two: slots 9 and 15 against separate runs.
    for (auto [slot, curves] : {std::pair{9, 3}, {15, 2}}) {
        rerun(curves, 2);
        for (int r = 1; r <= cyr(30); ++r)
            ASSERT_NEAR(crn(r, slot), crn(r, 30), 1e-12) << slot << " " << r;
    }

    // "zzz.prn": set 3's rows, then the spans of slots 1 to 3.
    const auto lines = testsupport::lines_of("zzz.prn");
    const int n3 = cyr(15);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(cyr(13) + cyr(14) + n3 + 3 + 3));
    char buf[200];
    const int row = n3 / 2;
    std::snprintf(buf, sizeof buf, "%6d%6d%8.3f%8.3f%8.3f%8.3f%8.3f", cfy(15) + row - 1, num(row, 15),
                  crn(row, 18), crn(row, 31), crn(row, 32), crn(row, 33), crn(row, 36));
    EXPECT_EQ(lines[static_cast<std::size_t>(cyr(13) + cyr(14) + 2 + row - 1)], buf);
    EXPECT_EQ(lines[static_cast<std::size_t>(cyr(13) + cyr(14) + 2 + n3)], "");
    for (int k = 1; k <= 3; ++k) {
        std::snprintf(buf, sizeof buf, "%6d%6d%6d", cfy(k), cly(k), cyr(k));
        EXPECT_EQ(lines[lines.size() - 4 + static_cast<std::size_t>(k)], buf) << k;
    }
}

// Six staggered trees in each set (one more every ten years, then one fewer): rows of 1 to 6
// trees, so the 3-tree and 4-tree years on either side of the cut are both there. Rows of 3
// trees or fewer take 1.99 and no deviation; from 4 trees two standard errors with divisor N - 1.
TEST_F(RegionalRcs, Fig9StandardErrorsEitherSideOfFourTrees) {
    std::string raw, pith;
    for (int t = 0; t < 6; ++t) {
        std::vector<int> v;
        for (int j = 0; j < 80; ++j)
            v.push_back(300 + static_cast<int>(1200 * std::exp(-0.04 * j)) + ((j * 13 + t * 7) % 17) * 25);
        const std::string name = fixtures::fmt("TRE%02d", t + 1);
        raw += fixtures::tucson(name, 1800 + 10 * t, v, -9999);
        pith += fixtures::pith_line(name, 1795 + 10 * t - t, 1.0);
    }
    for (const char* f :
         {"../../raw/yam/yml-all.raw", "../../raw/polar/polar.raw", "../../raw/polar/polarxs.mxd"}) {
        const std::string path = f;
        fixtures::write_file(path, raw);
        fixtures::write_file(path.substr(0, path.rfind('.') + 1) + "pth", pith);
    }
    yamal1::fig9();
    ASSERT_FALSE(yamal1::data.regional_ended);
    ASSERT_TRUE(testsupport::messages().empty());
    std::map<int, std::vector<double>> by_year = smoothed_by_year();
    std::set<int> depths;
    ASSERT_EQ(cyr(15), 130);
    for (int r = 1; r <= cyr(15); ++r) {
        const auto& v = by_year[cfy(15) + r - 1];
        const int n = static_cast<int>(v.size());
        ASSERT_EQ(num(r, 15), n) << r;
        depths.insert(n);
        double sum = 0.0, sq = 0.0;
        for (double x : v) {
            sum += x;
            sq += x * x;
        }
        EXPECT_NEAR(crn(r, 31), sum / n, 1e-12) << r;
        EXPECT_NEAR(crn(r, 33), sq, 1e-12) << r;
        if (n <= 3) {
            EXPECT_EQ(crn(r, 32), 0.0) << r;
            EXPECT_EQ(crn(r, 36), 1.99) << r;
        } else {
            double ss = 0.0;
            for (double x : v)
                ss += (x - sum / n) * (x - sum / n);
            const double sd = std::sqrt(std::max(ss, 0.001) / (n - 1));
            EXPECT_NEAR(crn(r, 32), sd, 1e-9) << r;
            EXPECT_NEAR(crn(r, 36), 2.0 * sd / std::sqrt(n), 1e-9) << r;
        }
        // The three sets are the same trees: the same errors.
        EXPECT_EQ(crn(r, 34), crn(r, 36)) << r;
        EXPECT_EQ(crn(r, 35), crn(r, 36)) << r;
    }
    EXPECT_EQ(depths, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST_F(RegionalRcs, PolCompRunsOneTwoThree) {
    yamal1::pol_comp();
    ASSERT_FALSE(yamal1::data.regional_ended);
    for (int k = 1; k <= 3; ++k)
        for (int s : {k + 3, k + 9, k + 15})
            EXPECT_EQ(cyr(s), cyr(k)) << s;
    for (auto [slot, curves] : {std::pair{9, 2}, {15, 3}}) {
        rerun(curves, 1);
        for (int r = 1; r <= cyr(30); ++r)
            ASSERT_NEAR(crn(r, slot), crn(r, 30), 1e-12) << slot << " " << r;
        for (int r = 1; r <= cyr(3); ++r)
            ASSERT_NEAR(crn(r, slot + 3), xcsm(r, kCols), 1e-12) << slot << " " << r;
    }
}

TEST_F(RegionalRcs, Figures) {
    struct Case {
        int entry;
        std::set<int> a; // line colours of panel a (15 aside; Fig9's narrower grid in 8)
        std::vector<testsupport::Caption> captions;
        std::vector<const char*> absent;
    };
    const Case cases[] = {
        {10,
         {8, 12},
         {{"a) Yamal TRW", 2120, 210, 15, 22},
          {"b) Yamal TRW", 2120, 580, 15, 22},
          {"c) Polar TRW", 2120, 890, 15, 22},
          {"d) Polar MXD", 2120, 1200, 15, 22},
          {"One-curve Normal", 450, 65, 15, 22},
          {"Two-curve Normal", 850, 65, 12, 22},
          {"Two Std Errors", 1650, 65, 11, 22},
          {"e) Yamal TRW", 500, 1725, 15, 22},
          {"f) Yamal TRW", 1105, 1725, 15, 22},
          {"g) Yamal TRW", 1460, 1500, 15, 22}},
         {"Three-curve Normal"}},
        {81, {8, 9, 12}, {{"Three-curve Normal", 1250, 65, 9, 22}, {"c) Polar TRW", 2120, 890, 15, 22}}, {}},
        {21,
         {9, 12},
         {{"a) Yamal TRW", 900, 180, 15, 22},
          {"c) Polar TRW", 900, 1060, 15, 22},
          {"d) Polar MXD", 900, 1470, 15, 22},
          {"One-curve RCS, Ratio", 400, 105, 15, 22},
          {"Two-curve RCS, Ratio", 1000, 105, 9, 22},
          {"Three-curve RCS, Ratio", 1600, 105, 12, 22}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        const gfx::Settings start = gfx::settings();
        gfx::test::click(2800, 50);
        {
            // Panel a's legends over its top stay right of the status box and its "Click Mouse".
            testsupport::LayoutCheck layout;
            yamal1::yam1v(c.entry, c.entry);
            layout.expect_none();
        }
        EXPECT_TRUE(testsupport::messages().empty());
        for (const char* legend :
             {"One-curve Normal", "Two-curve Normal", "Three-curve Normal", "Two Std Errors"})
            for (const gfx::test::Text& t : gfx::test::texts_with(legend))
                EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << legend;
        for (const auto& cap : c.captions)
            testsupport::expect_captions({cap});
        for (const char* t : c.absent)
            EXPECT_EQ(gfx::test::find_text(t), nullptr) << t;
        // Fig9's panel titles stand clear of the horizontal grid lines, ticks and curves (the
        // vertical grid lines cross the whole frame).
        auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
        if (c.entry != 21) {
            for (const char* title : {"a) Yamal TRW", "b) Yamal TRW", "c) Polar TRW", "d) Polar MXD"})
                for (const gfx::test::Text& t : gfx::test::texts_with(title))
                    EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << title;
        }
        EXPECT_EQ(ytest::colours_in(c.entry == 21 ? 150 : 110, c.entry == 21 ? 550 : 410), c.a);
        const std::vector<double> before = bank();
        const auto shown = ytest::display();
        gfx::erase();
        gfx::restore(start);
        if (c.entry == 21)
            yamal1::pol_compd();
        else
            yamal1::fig9d(c.entry == 81 ? 2 : 1);
        ytest::expect_redrawn(shown, ytest::display());
        EXPECT_EQ(bank(), before);
    }
}

} // namespace
