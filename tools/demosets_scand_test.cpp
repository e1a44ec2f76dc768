// The Scandinavian method set's demo data: the Finnish file's span and its trees about the step
// year 1920, and the start-period subsets as trees of it (tools/demosets_scand.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/demo_sets.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const fs::path kSets = fs::path(TR_SOURCE_DIR) / "demo" / "sets";

using Tree = testsupport::ReadSeries;

std::vector<Tree> read(const std::string& rel) { return testsupport::read_series(kSets / rel, rel); }

class ScandDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        testsupport::open_test_page();
    }
};

TEST_F(ScandDemo, FinnishTreesAboutTheStepYear) {
    const auto trees = read("raw/finnmrg.raw");
    ASSERT_GE(trees.size(), 15u);
    int first = 9999, last = -9999;
    int before = 0, in = 0, after = 0, later = 0;
    for (const Tree& t : trees) {
        first = std::min(first, t.fy);
        last = std::max(last, t.ly);
        before += t.ly < 1920;
        in += t.ly == 1920;
        after += t.ly == 1921;
        later += t.fy > 1920;
    }
    EXPECT_GE(last - first + 1, 311);
    EXPECT_GE(before, 1);
    EXPECT_EQ(in, 1);
    EXPECT_GE(after, 1);
    EXPECT_EQ(later, 1);
}

// The trees of the file's first 30 years stand alone or in pairs there and were past their youth
// at their first ring, so that their mean width stays under the slope figure's top of 1.2 mm even
// as the slope -0.001 run raises it: by 1 + 0.001 x (230 - i) in year 1550 + i, the line through 1
// at the middle of the file's 461 years.
TEST_F(ScandDemo, FirstTreesArePastTheirYouth) {
    const auto trees = read("raw/finnmrg.raw");
    for (const Tree& t : trees) {
        SCOPED_TRACE(t.name);
        const int offset = t.fy - t.pith;
        EXPECT_GE(offset, t.fy < 1580 ? 41 : 1);
        EXPECT_LE(offset, t.fy < 1580 ? 60 : 20);
    }
    for (int y = 1550; y < 1580; ++y) {
        double sum = 0.0;
        int n = 0;
        for (const Tree& t : trees)
            if (y >= t.fy && y <= t.ly) {
                sum += t.v[static_cast<std::size_t>(y - t.fy)];
                ++n;
            }
        ASSERT_GT(n, 0) << y;
        EXPECT_LT(sum / n * (1.0 + 0.001 * (230 - (y - 1550))), 1.2) << y;
    }
}

TEST_F(ScandDemo, SubsetsByStartPeriodAreFinnishTrees) {
    const auto all = read("raw/finnmrg.raw");
    const auto widest = read("raw/RCS/finn350.raw");
    std::size_t previous = 0;
    for (int k = 100; k <= 350; k += 50) {
        SCOPED_TRACE(k);
        const auto sub = read("raw/RCS/finn" + std::to_string(k) + ".raw");
        EXPECT_GT(sub.size(), previous);
        previous = sub.size();
        int past = 0;
        for (const Tree& t : sub) {
            past += t.ly > 1920;
            EXPECT_NE(std::find(all.begin(), all.end(), t), all.end()) << t.name;
            EXPECT_NE(std::find(widest.begin(), widest.end(), t), widest.end()) << t.name;
            EXPECT_GE(t.fy, 1900 - k);
            EXPECT_LT(t.fy, 1900);
        }
        EXPECT_GE(past, 5);
    }
}

// The subset study's step ratio (the chronology of rings after 1920 times 1.0 over that of them
// times 0.7) settles at about (1 - 0.3 f) / 0.7 after the step, f the share of a subset's rings
// after it: a share of a quarter or more keeps it under 1.3, and one of a half or less keeps the
// ratio of the rings times 0.4 over those times 0.7 under 1.3 before the step. The first 24
// trees are living trees sampled in 2010.
TEST_F(ScandDemo, SubsetsHoldAQuarterToAHalfOfTheirRingsAfterTheStep) {
    for (const Tree& t : read("raw/finnmrg.raw")) {
        if (t.name <= "FIN24") {
            EXPECT_EQ(t.ly, 2010) << t.name;
        }
    }
    for (int k = 150; k <= 350; k += 50) {
        SCOPED_TRACE(k);
        int after = 0, all = 0;
        for (const Tree& t : read("raw/RCS/finn" + std::to_string(k) + ".raw")) {
            after += std::max(0, t.ly - std::max(t.fy, 1920) + 1);
            all += t.ly - t.fy + 1;
        }
        EXPECT_GE(4 * after, all);
        EXPECT_LE(2 * after, all);
    }
}

TEST_F(ScandDemo, MeasuredDataFiles) {
    // The living trees are the Tornetrask trees ending in 1990 or later, as measured.
    const auto all = read("raw/torn/alltrw.raw");
    const auto living = read("raw/torn/torn-liv.raw");
    std::vector<Tree> want;
    for (const Tree& t : all)
        if (t.ly >= 1990)
            want.push_back(t);
    EXPECT_EQ(living, want);
    EXPECT_GE(living.size(), 20u);
    // 23 oak sites of 4 trees within 1001-2009; fox.raw's 1700 missing in every tree.
    for (const char* code :
         {"bli", "fel", "fox", "het",  "hev", "san", "cam", "cas", "nor", "otl",   "pas",       "pet",
          "bab", "kin", "new", "fel2", "oxb", "den", "bal", "bra", "ely", "other", "eastanglia"}) {
        const auto site = read(std::string("raw/EAoak/") + code + ".raw");
        EXPECT_EQ(site.size(), 4u) << code;
        for (const Tree& t : site) {
            EXPECT_GE(t.fy, 1001);
            EXPECT_LE(t.ly, 2009);
        }
    }
    read("raw/EAoak/fox.raw");
    for (int i = 1; i <= nc; ++i)
        EXPECT_EQ(xok(ad(i) + 1700 - fy(i)), 0) << i;
    // German oaks from before -2000.
    const auto german = read("raw/euroak/germ1000.raw");
    ASSERT_FALSE(german.empty());
    EXPECT_LT(german.front().fy, -2000);
}

// The Tornedalen record's station noise of 1.5 C is held to two standard deviations: outside the
// summer, where the signal adds its part, every month lies within 3 C of its normal.
TEST_F(ScandDemo, TornedalenNoiseHeldToTwoDeviations) {
    mcf = 0;
    crcsutil::read_metf((kSets / "clim/swetemp.raw").string());
    ASSERT_EQ(mcf, 12);
    EXPECT_EQ(mfy(1), 1802);
    EXPECT_EQ(mly(1), 2002);
    constexpr double normal_t[12] = {-140, -130, -80, -10, 60, 120, 150, 125, 60, 0, -70, -120};
    double widest = 0.0;
    for (int m = 1; m <= 12; ++m) {
        if (m >= 6 && m <= 8)
            continue;
        for (int r = 1; r <= myr(m); ++r)
            widest = std::max(widest, std::abs(met(r, m) - normal_t[m - 1]));
    }
    EXPECT_LE(widest, 30.0);
    EXPECT_GE(widest, 29.0); // the noise reaches its bound
}

} // namespace
