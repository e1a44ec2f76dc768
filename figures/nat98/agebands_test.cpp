// The age-band decomposition: rings placed in bands from the pith by cambial age, band means and
// their z-scores over 1700-1994, the report, and the figure (redrawn the same when saved).
#include "figures/nat98/agebands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/nat98/nat98.h"
#include "figures/nat98/nat98_data.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class Nat98AgeBands : public testsupport::SetPage {
  protected:
    Nat98AgeBands() : SetPage("nat98abd", core::Program::sylvor, {"raw", "a/b/nat98"}, nat98::reset) {}

    // Three series: "old" 1700-1759 from age 95, widths 0.10 + 0.01 x (ring % 5) mm; "ancient"
    // 1700-1994 from age 5101 (in no band), 2 mm; "young" 1800-1810 from age 2 (pith the year
    // before), 0.1 to 1.1 mm.
    static void write_tornend() {
        std::vector<int> old, ancient(295, 2000), young;
        for (int i = 0; i < 60; ++i)
            old.push_back(100 + 10 * (i % 5));
        for (int i = 1; i <= 11; ++i)
            young.push_back(100 * i);
        fixtures::write_file("../../raw/tornend.raw", fixtures::tucson("old", 1700, old, -9999) +
                                                          fixtures::tucson("ancient", 1700, ancient, -9999) +
                                                          fixtures::tucson("young", 1800, young, -9999));
        fixtures::write_file("../../raw/tornend.pth", fixtures::pith_line("old", 1606, 1.0) +
                                                          fixtures::pith_line("ancient", -3400, 1.0) +
                                                          fixtures::pith_line("young", 1799, 1.0));
    }
    static int row(int year) { return year - 1700 + 1; }
};

TEST_F(Nat98AgeBands, RingsByAgeMeansZScoresAndReport) {
    write_tornend();
    cf = 7;
    idt = 3;
    nat98::abdmeth();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 7);
    EXPECT_EQ(idt, 0);
    EXPECT_EQ(core::rtrim(cnam(1)), "../../raw/tornend.raw");
    EXPECT_EQ(nc, 3);
    ASSERT_EQ(cfy(40), 1700);
    ASSERT_EQ(cly(40), 1994);

    // Depths by band and year: age 95 gives 6 rings to band 10, 50 to band 11, the rest to 12;
    // the young series 9 to band 1 and 2 to band 2; the ancient series none.
    std::vector<int> total(20, 0);
    for (int b = 1; b <= 19; ++b)
        for (int r = 1; r <= 295; ++r) {
            total[static_cast<std::size_t>(b)] += num(r, b);
            EXPECT_EQ(okc(r, b), num(r, b) > 0 ? 1 : 0);
        }
    EXPECT_EQ(total, (std::vector<int>{0, 9, 2, 0, 0, 0, 0, 0, 0, 0, 6, 50, 4, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(num(row(1705), 10), 1);
    EXPECT_EQ(num(row(1706), 10), 0);
    EXPECT_EQ(num(row(1706), 11), 1);
    EXPECT_EQ(num(row(1755), 11), 1);
    EXPECT_EQ(num(row(1756), 12), 1);
    EXPECT_EQ(num(row(1800), 1), 1);
    EXPECT_EQ(num(row(1810), 2), 1);
    EXPECT_NEAR(crn(row(1808), 1), 0.9, 1e-9);
    EXPECT_EQ(num(row(1809), 1), 0);
    EXPECT_NEAR(crn(row(1714), 11), 0.14, 1e-9); // ring 14 of "old": 0.10 + 0.04

    // Band 1 (0.1 .. 0.9): mean 0.5, SD sqrt(60 / 8) x 0.1; band 11 (five levels, ten times):
    // mean 0.12, SD 0.1 / 7, so z-scores +-1.4 and +-0.7.
    const double sd1 = std::sqrt(60.0 / 8) * 0.1;
    EXPECT_NEAR(crn(row(1800), 20), (0.1 - 0.5) / sd1, 1e-9);
    EXPECT_NEAR(crn(row(1714), 30), 1.4, 1e-9);
    EXPECT_NEAR(crn(row(1711), 30), -0.7, 1e-9);
    EXPECT_EQ(okc(row(1714), 30), 1);
    // Two years (band 2): z-scores of 0.
    EXPECT_EQ(crn(row(1809), 21), 0.0);
    EXPECT_EQ(crn(row(1810), 21), 0.0);

    const auto rep = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(rep.size(), 2u + 19u + 3u * (1u + 295u));
    EXPECT_EQ(rep[0], "Cores  cfy  cly  cyr  name");
    EXPECT_EQ(rep[1], "    3 1700 1994  295  " + core::pad("../../raw/tornend.raw", 40));
    EXPECT_EQ(rep[2], "    9   0.500   0.274");
    EXPECT_EQ(rep[3], "    2   0.000   0.000");
    EXPECT_EQ(rep[4], "    0   0.000   0.000");
    EXPECT_EQ(rep[12], "   50   0.120   0.014");
    EXPECT_EQ(rep[21], "");
    // 1800: band 1 depth 1, mean 0.100.
    EXPECT_EQ(rep[22 + row(1800) - 1],
              " 1800    1    0    0    0    0    0  0.100  0.000  0.000  0.000  0.000  0.000");
}

// The z-score period's ends inside the data (age = year - pith year + 1, the pith the year
// before the first ring): band 1 has ages 2-10 in 1696-1704 (widths 0.1 to 0.9 mm), band 2 ages
// 12-18 in 1992-1998 (0.1 to 0.7 mm); only 1700-1704 and 1992-1994 enter the mean and spread (5
// rings: mean 0.7, SD sqrt(0.025); 3 rings, the fewest: mean 0.2, SD 0.1), and every year is
// z-scored.
TEST_F(Nat98AgeBands, ZScorePeriodEndsInsideTheData) {
    std::vector<int> early, late;
    for (int i = 1; i <= 9; ++i)
        early.push_back(100 * i);
    for (int i = 1; i <= 7; ++i)
        late.push_back(100 * i);
    fixtures::write_file("../../raw/tornend.raw", fixtures::tucson("early", 1696, early, -9999) +
                                                      fixtures::tucson("late", 1992, late, -9999));
    fixtures::write_file("../../raw/tornend.pth",
                         fixtures::pith_line("early", 1695, 1.0) + fixtures::pith_line("late", 1981, 1.0));
    nat98::abdmeth();
    ASSERT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(cfy(40), 1696);
    const auto at = [](int year) { return year - 1696 + 1; };
    const double sd = std::sqrt(0.025);
    const struct {
        int year, band;
        double z;
    } cases[] = {{1696, 1, (0.1 - 0.7) / sd},
                 {1699, 1, (0.4 - 0.7) / sd},
                 {1700, 1, (0.5 - 0.7) / sd},
                 {1704, 1, (0.9 - 0.7) / sd},
                 {1992, 2, -1.0},
                 {1994, 2, 1.0},
                 {1995, 2, 2.0},
                 {1998, 2, 5.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(crn(at(c.year), c.band + 19), c.z, 1e-9) << c.year;
    const auto rep = testsupport::lines_of("zzz.prn");
    ASSERT_GE(rep.size(), 4u);
    EXPECT_EQ(rep[2], "    5   0.700   0.158");
    EXPECT_EQ(rep[3], "    3   0.200   0.100");
}

// The figure over 1700-1994 on the axis 0.01-20 (1600 page units each way from (200, 1800)):
// band 11's z-score at 1714 drawn at 10 + 1.4; the same lines again when saved.
TEST_F(Nat98AgeBands, FigureByDisplayListAndSaved) {
    write_tornend();
    cf = 1;
    gfx::test::click(2800, 50);
    nat98::nat98s(5, 3);
    ASSERT_EQ(gfx::test::pending(), 0);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Ring Age"), nullptr);
    EXPECT_NE(gfx::test::find_text("501+"), nullptr);
    const auto px = [](double year) { return 200 + (year - 1700) / 294.0 * 1600; };
    const auto py = [](double v) { return 1800 - (v - 0.01) / 19.99 * 1600; };
    bool z11 = false, mean1 = false;
    for (const auto& l : gfx::test::lines()) {
        z11 = z11 || (l.colour == 12 && std::abs(l.x1 - px(1714)) < 1 && std::abs(l.y1 - py(11.4)) < 1);
        mean1 = mean1 || (l.colour == 15 && std::abs(l.x1 - px(1800)) < 1 && std::abs(l.y1 - py(0.1)) < 1);
    }
    EXPECT_TRUE(z11);
    EXPECT_TRUE(mean1);
    const auto lines = gfx::test::lines();
    gfx::erase();
    nat98::abdmethd();
    ASSERT_EQ(gfx::test::lines().size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_TRUE(gfx::test::lines()[i].x1 == lines[i].x1 && gfx::test::lines()[i].y1 == lines[i].y1 &&
                    gfx::test::lines()[i].colour == lines[i].colour)
            << i;
    gfx::test::click(2800, 50);
    nat98::nat98s(2, 5);
    EXPECT_TRUE(std::filesystem::exists("nat98/nat05.eps"));
}

// Each band's name right of the frame (x 1800 + 20), its top at its level b: 1800 - (b - 0.01) /
// 19.99 x 1600, rounded; clear of every line of the page (curves, grid lines every 5 levels, the
// left axis's ticks, the frame).
TEST_F(Nat98AgeBands, BandNamesRightOfTheFrameClearOfEveryLine) {
    write_tornend();
    nat98::abdmeth();
    ASSERT_TRUE(testsupport::messages().empty());
    gfx::erase();
    nat98::abdmethd();
    testsupport::expect_captions({{"1:10", 1820, 1721, 12, 22},
                                  {"41:50", 1820, 1401, 12, 22},
                                  {"91:100", 1820, 1000, 12, 22},
                                  {"101:150", 1820, 920, 12, 22},
                                  {"501+", 1820, 280, 12, 22}});
    int names = 0;
    for (const gfx::test::Text& t : gfx::test::texts()) {
        if (t.text.find_first_of(":+") == std::string::npos) // the band names
            continue;
        ++names;
        EXPECT_EQ(testsupport::lines_touching(t, testsupport::grid_or_tick), std::vector<std::string>{})
            << t.text;
        EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text;
    }
    EXPECT_EQ(names, 19);
}

TEST_F(Nat98AgeBands, MissingFileEndsTheStudy) {
    answer(2);
    nat98::abdmeth();
    testsupport::expect_ended("Network", "../../raw/tornend.raw", "zzz.prn", nat98::abdmethd);
}

} // namespace
