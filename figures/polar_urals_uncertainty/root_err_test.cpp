#include "figures/polar_urals_uncertainty/root_err.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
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

std::string root_err_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Series from..to-1 of a set of 10: series i has 110 rings from 1580 + 4i (widths in 0.01 mm).
std::string series(int from, int to) {
    std::string t;
    for (int i = from; i < to; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 110; ++j) {
            const int year = 1580 + 4 * i + j;
            v.push_back(60 + 2500 / (j + 15) + 20 * ((year * 7) % 5) + 9 * ((j * 13 + i * 7) % 11));
        }
        t += fixtures::tucson(root_err_fmt("RT%02d", i + 1), 1580 + 4 * i, v, 999);
    }
    return t;
}

class RootErr : public testsupport::TornPage {
  protected:
    RootErr() : TornPage("rooterr", true, {"raw/ural", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        fixtures::write_file("../../raw/ural/urals.raw", series(0, 10));
        fixtures::write_file("../../raw/ural/urals_nor.raw", series(5, 10)); // from 1600
    }
};

// Mean and sample deviation of slot s over rows a..b.
void mean_sd(int s, int a, int b, double& m, double& d) {
    m = d = 0.0;
    for (int r = a; r <= b; ++r)
        m += crn(r, s);
    m /= b - a + 1;
    for (int r = a; r <= b; ++r)
        d += (crn(r, s) - m) * (crn(r, s) - m);
    d = std::sqrt(d / (b - a));
}

// A no-root set 20 years later: z-scores over the years from 1600, 20 leading zeros, two standard
// errors from the spread and the depth (0 at depths 1 and 2), the report over both spans.
TEST_F(RootErr, AlignmentZScoresAndReport) {
    yamal2::polu_err(2);
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(cfy(1), 1580);
    const int n1 = cyr(1);
    ASSERT_EQ(n1, 1580 + 36 + 110 - 1580);
    double m = 0.0, d = 0.0;
    mean_sd(1, 21, n1, m, d);
    EXPECT_NEAR(m, 0.0, 1e-9);
    EXPECT_NEAR(d, 1.0, 1e-9);
    mean_sd(2, 21, n1, m, d); // the no-root chronology spans 1600-1725 as well
    EXPECT_NEAR(m, 0.0, 1e-9);
    EXPECT_NEAR(d, 1.0, 1e-9);
    for (int r = 1; r <= 20; ++r)
        for (int s : {2, 4, 6, 8}) {
            ASSERT_EQ(crn(r, s), 0.0) << r << " " << s;
            ASSERT_EQ(num(r, 2), 0) << r;
        }
    EXPECT_EQ(num(21, 2), 1); // 1600: the no-root set's first series alone
    EXPECT_EQ(num(21 + 16, 2), 5);
    for (int r = 1; r <= n1; ++r)
        for (int j : {1, 2}) {
            const int n = num(r, j);
            if (n <= 2)
                ASSERT_EQ(crn(r, j + 4), 0.0) << r;
            else
                ASSERT_NEAR(crn(r, j + 4), crn(r, j + 2) * 2.0 / std::sqrt(n), 1e-12) << r;
        }
    EXPECT_GT(crn(30, 3), 0.0);

    const auto t = lines_of("zzz.prn");
    ASSERT_EQ(t.size(), static_cast<std::size_t>(n1));
    std::string row = root_err_fmt("%6d%6d%6d", 1580, num(1, 1), 0);
    for (int s = 1; s <= 6; ++s)
        row += root_err_fmt("%8.3f", crn(1, s));
    EXPECT_EQ(t[0], row);
    EXPECT_EQ(t[20].substr(0, 18), root_err_fmt("%6d%6d%6d", 1600, num(21, 1), 1));
}

// A no-root set beginning first loses its earlier years with one message; a missing file ends
// the study; the figure's three panels (frames, ranges, colours) through the dispatcher.
TEST_F(RootErr, EarlierNoRootSetMissingFileAndFigure) {
    fixtures::write_file("../../raw/ural/urals.raw", series(2, 10));     // from 1588
    fixtures::write_file("../../raw/ural/urals_nor.raw", series(0, 10)); // from 1580
    testsupport::answer_boxes(1);
    yamal2::polu_err(2);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(cfy(1), 1588);
    EXPECT_EQ(num(1, 2), 3); // series 1-3 of the no-root set in 1588
    EXPECT_EQ(lines_of("zzz.prn").size(), static_cast<std::size_t>(cyr(1)));

    gfx::erase();
    testsupport::answer_boxes(1); // the study's message again, then Continue
    gfx::test::click(2800, 50);
    yamal2::yam2v(65, 3);
    testsupport::expect_captions({{"With Roots (count)", 900, 150, 9},
                                  {"No roots", 1700, 150, 12},
                                  {"No roots (count)", 1700, 560, 12},
                                  {"StdErr With Roots", 900, 970, 9},
                                  {"StdErr No Roots", 1700, 970, 12}});
    // Three panels on 200-2400 from 120, 530, 940, 400 high, over slot 1's years: z-scores on
    // -2.6 to 6.0 (slots 1, 2), splines on the same (7, 8), standard errors on 0 to 5 (5, 6); with
    // roots colour 9, without 12, thick (4) where more than 3 series.
    std::vector<double> xs;
    for (int r = 1; r <= cyr(1); ++r)
        xs.push_back(cfy(1) + r - 1);
    auto col = [&](int s) {
        std::vector<double> v;
        for (int r = 1; r <= cyr(1); ++r)
            v.push_back(num(r, 1) > 3 && num(r, 2) > 3 ? crn(r, s) : 1e9); // thick rows only
        return v;
    };
    const struct {
        int top, with, without;
        double lo, hi;
    } panels[] = {{120, 1, 2, -2.6, 6.0}, {530, 7, 8, -2.6, 6.0}, {940, 5, 6, 0.0, 5.0}};
    for (const auto& p : panels) {
        const urtest::Box box{200, 2400, p.top, p.top + 400, xs.front(), xs.back(), p.lo, p.hi};
        EXPECT_TRUE(ytest::framed(200, 2400, p.top, p.top + 400)) << p.top;
        EXPECT_TRUE(urtest::has_step(box, xs, col(p.with), 9, 4)) << p.top;
        EXPECT_TRUE(urtest::has_step(box, xs, col(p.without), 12, 4)) << p.top;
    }

    fs::remove("../../raw/ural/urals_nor.raw");
    fs::remove("zzz.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::polu_err(2);
    testsupport::expect_ended("Polar Urals", "../../raw/ural/urals_nor.raw", "zzz.prn", yamal2::polu_errd);
}

} // namespace
