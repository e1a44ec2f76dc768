// Entries 5 and 11: the three Yamal versions' z-scores against the test's own over years 1-1600
// (a fixture version with no data before year 101 and none after 1957), the shared base rows,
// the cleared counts after a version's end, and both figures from one study, redrawn the same
// and leaving the bank as it was.
#include "figures/yamal1/versions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Versions : public testsupport::SetsPage {
  protected:
    Versions() : SetsPage(yamal1::reset) {}

    // Version 3: trees of 300 rings from 101 every 150 years, one more ending in 1957; an age
    // trend times a shared wave.
    static void write_latest() {
        nc = 0;
        ad(1) = 1;
        std::vector<int> starts;
        for (int f = 101; f + 299 <= 1957; f += 150)
            starts.push_back(f);
        starts.push_back(1658);
        int k = 0;
        for (int first : starts) {
            const int i = testsupport::append_series("V" + std::to_string(++k), first, 300);
            for (int j = 1; j <= 300; ++j) {
                const int y = first + j - 1;
                x(ring_pos(i, j)) = (0.5 + 1.5 * std::exp(-j / 50.0)) * (1.0 + 0.2 * std::sin(y / 3.7));
                xok(ring_pos(i, j)) = 1;
            }
            tre(i) = i;
        }
        stand::write_raw("../../raw/yam/yml-all.raw", x);
        fs::remove("../../raw/yam/yml-all.pth");
        nc = 0;
    }

    // The z-scores of the test: mean of the flagged rows of years 1-1600 over 1600, variance
    // over 1599, every row rescaled.
    static std::vector<double> zscores(int s) {
        double sum = 0.0, sq = 0.0;
        for (int r = 1; r <= cyr(s); ++r)
            if (cfy(s) + r - 1 >= 1 && cfy(s) + r - 1 <= 1600 && okc(r, s) == 1)
                sum += crn(r, s);
        const double mean = sum / 1600;
        for (int r = 1; r <= cyr(s); ++r)
            if (cfy(s) + r - 1 >= 1 && cfy(s) + r - 1 <= 1600 && okc(r, s) == 1)
                sq += (crn(r, s) - mean) * (crn(r, s) - mean);
        std::vector<double> z(static_cast<std::size_t>(cyr(s)) + 1);
        for (int r = 1; r <= cyr(s); ++r)
            z[static_cast<std::size_t>(r)] = (crn(r, s) - mean) / std::sqrt(sq / 1599);
        return z;
    }

    // Slots 1-18, values and counts of every row.
    static std::vector<double> bank() {
        std::vector<double> b;
        for (int s = 1; s <= 18; ++s)
            for (int r = 1; r <= kYearCap; ++r) {
                b.push_back(crn(r, s));
                b.push_back(num(r, s));
            }
        return b;
    }
};

TEST_F(Versions, BaseZScoresAndCounts) {
    write_latest();
    for (int r = 1; r <= kYearCap; ++r)
        num(r, 3) = 99; // counts an earlier study left
    yamal1::yam_his();
    ASSERT_FALSE(yamal1::data.his_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(cfy(k + 6), cfy(k)) << k;
        EXPECT_EQ(cfy(k + 12), cfy(k)) << k;
        EXPECT_EQ(cyr(k + 12), cyr(k)) << k;
    }
    EXPECT_EQ(cfy(3), 101);
    EXPECT_EQ(cly(3), 1957);
    for (int r = cyr(3) + 1; r <= cyr(3) + 50; ++r)
        ASSERT_EQ(num(r, 3), 0) << r;
    EXPECT_EQ(cly(3) + 50, 2007);

    // The engine's chronologies of version 3 again, z-scored by the test.
    struct Run {
        int slot, curves, idb;
    };
    for (const Run& run : {Run{3, 1, 1}, Run{9, 2, 1}, Run{15, 2, 2}}) {
        SCOPED_TRACE(run.slot);
        study::rcs_options(run.curves, true);
        idb = run.idb;
        cf = 30;
        stand::detrend();
        const std::vector<double> z = zscores(30);
        ASSERT_EQ(cyr(30), cyr(run.slot));
        for (int r = 1; r <= cyr(30); ++r)
            ASSERT_NEAR(crn(r, run.slot), z[static_cast<std::size_t>(r)], 1e-9) << r;
    }
    // The smooths are 50-year splines of their slots.
    study::smooth_slot(9, 31, 50);
    for (int r = 1; r <= cyr(9); ++r)
        ASSERT_NEAR(crn(r, 12), crn(r, 31), 1e-12) << r;
}

TEST_F(Versions, BothFiguresFromOneStudy) {
    // The lines a title must keep clear of: all but the vertical grid lines, which cross the
    // whole frame.
    auto across = [](const gfx::test::Line& l) { return l.x1 != l.x2 || std::abs(l.y2 - l.y1) < 100; };
    const gfx::Settings start = gfx::settings();
    gfx::test::click(2800, 50);
    yamal1::yam1v(5, 5);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_TRUE(ytest::framed(200, 1890, 200, 700));
    EXPECT_TRUE(ytest::framed(1900, 2400, 200, 700));
    EXPECT_TRUE(ytest::framed(200, 2400, 780, 1280));
    testsupport::expect_captions({{"a) Yamal All Smoothed", 400, 209, 15, 22},
                                  {"b)", 1950, 209, 15, 22},
                                  {"c) Yamal All", 2520, 880, 15, 22},
                                  {"One-curve RCS", 400, 155, 15, 22},
                                  {"Two-curve RCS", 1000, 155, 9, 22},
                                  {"Two-curve RCS, Normal", 1600, 155, 12, 22}});
    // a) leaves out its last year (2000), which stood at b)'s corner; the legend row over the
    // two frames spans both.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(),
              std::vector<std::string>{"Two-curve RCS, Normal at 1600,155"});
    for (const char* title : {"a) Yamal All Smoothed", "b)"})
        for (const gfx::test::Text& t : gfx::test::texts_with(title))
            EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << title;
    for (auto [top, bottom] : {std::pair{200, 700}, {780, 1280}})
        EXPECT_TRUE(ytest::colours_in(top, bottom).contains(9) &&
                    ytest::colours_in(top, bottom).contains(12));
    const std::vector<double> before = bank();
    const auto shown = ytest::display();
    gfx::erase();
    gfx::restore(start);
    yamal1::fig4d();
    ytest::expect_redrawn(shown, ytest::display());
    EXPECT_EQ(bank(), before);

    gfx::erase();
    yamal1::yam_his4d();
    const int tops[6] = {140, 410, 680, 1010, 1280, 1550}, bottoms[6] = {400, 670, 940, 1270, 1540, 1810};
    const char* titles[6] = {
        "a) Yamal QSR (2000) and Phil Trans (2008)", "b) Yamal (2009)", "c) Yamal (2012)",
        "d) Yamal QSR (2000) and Phil Trans (2008)", "e) Yamal (2009)", "f) Yamal (2012)"};
    for (int p = 0; p < 6; ++p) {
        EXPECT_TRUE(ytest::framed(200, 2000, tops[p], bottoms[p])) << p;
        // The title between the frame's top and the first grid line, clear of the lines.
        testsupport::expect_captions({{titles[p], 300, tops[p] + 12, 15, 22}});
        for (const gfx::test::Text& t : gfx::test::texts_with(titles[p]))
            EXPECT_EQ(testsupport::lines_touching(t, across), std::vector<std::string>{}) << p;
        EXPECT_TRUE(ytest::colours_in(tops[p], bottoms[p]).contains(9)) << p;
    }
    testsupport::expect_captions(
        {{"One-curve RCS", 250, 95, 15, 22}, {"Two-curve RCS, Normal", 1350, 95, 12, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    EXPECT_EQ(bank(), before);
    // Version 2 (to 2002) ends inside panel e: nothing of it drawn past its last year.
    EXPECT_LE(ytest::extent(9, 1, 1280, 1540).second, 200 + 1800.0 * (cly(2) - 1800) / (2007 - 1800) + 1);
}

TEST_F(Versions, MissingVersionEndsTheStudy) {
    fs::remove("../../raw/yam/yamal_all.raw");
    testsupport::answer_boxes(2);
    yamal1::yam_his();
    testsupport::expect_ended("Yamal", "../../raw/yam/yamal_all.raw", "zzz.prn", yamal1::fig4d);
    EXPECT_EQ(idb, 1);
}

} // namespace
