#include "figures/tornetrask/divergence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/detrend.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using ttest::Ser;
using ttest::wave;

class Divergence : public ttest::TornTest {};

std::vector<Ser> trees(int level) {
    return {{"D1", 1800, wave(150, level, 1, 1)},
            {"D2", 1850, wave(120, level + 100, 2, 2)},
            {"D3", 1900, wave(90, level + 50, 3, 1)},
            {"D4", 1820, wave(160, level - 50, 1, 1)}};
}

// The end-aligned table against sums formed here from the engine's values of the same run.
TEST_F(Divergence, EndAlignedTableAndFiles) {
    ttest::raw("raw/torn/S88.mxd", trees(600));
    ttest::raw("raw/torn/S88.raw", trees(1000));

    crcsutil::det_default();
    idt = -2;
    nc = 0;
    cf = 1;
    ASSERT_TRUE(stand::read_rft("../../raw/torn/S88.mxd"));
    stand::detrend();
    std::vector<double> f(1001, 0.0), c(1001, 0.0);
    std::vector<int> n(1001, 0);
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int r = 1000 - yr(i) + k;
            f[r] += fx(ad(i) + k - 1);
            c[r] += cx(ad(i) + k - 1);
            ++n[r];
        }

    testsupport::reset_all();
    vantle::old_div(-2);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(num(1000, 30), 4);
    EXPECT_EQ(num(1000 - 90, 30), 3);
    EXPECT_EQ(num(1000 - 160, 30), 0);
    for (int r = 1; r <= 1000; ++r) {
        ASSERT_EQ(num(r, 30), n[r]) << r;
        const int d = std::max(n[r], 1);
        EXPECT_NEAR(crn(r, 30), f[r] / d, 1e-12) << r;
        EXPECT_NEAR(crn(r, 31), c[r] / d, 1e-12) << r;
    }
    auto lines = testsupport::lines_of("S3.col");
    ASSERT_EQ(lines.size(), 403u);
    EXPECT_EQ(lines[0], "Counts");
    EXPECT_EQ(lines[1], "Signal Free Means");
    EXPECT_EQ(lines[2], "Expected Growth");
    EXPECT_EQ(lines[3].substr(0, 12), "  -399     0");
    EXPECT_EQ(lines[402], fixtures::fmt("%6d%6d%8.3f%8.3f", 0, 4, f[1000] / 4, c[1000] / 4));
    EXPECT_EQ(lines[402 - 89], fixtures::fmt("%6d%6d%8.3f%8.3f", -89, 4, f[911] / 4, c[911] / 4));
    // Density layout in the count columns of slots 6 to 9.
    EXPECT_EQ(num(2, 6), 1850);
    EXPECT_EQ(num(2, 7), 1969);
    EXPECT_EQ(num(2, 8), 120);
    EXPECT_EQ(num(2, 9), 151);

    // "S3_ind.raw": the ring-width series in sort order with their relative indices in 0.001.
    std::string expect;
    for (int k = 1; k <= nc; ++k) {
        const int i = tre(k);
        std::vector<int> v;
        for (int j = 1; j <= yr(i); ++j)
            v.push_back(static_cast<int>(std::lround(ax(ad(i) + j - 1) * 1000.0)));
        expect += fixtures::tucson(nam(i), fy(i), v, -9999);
    }
    EXPECT_EQ(fixtures::slurp("S3_ind.raw"), expect);

    // Panel a: ring positions -399..0 over 200-2400, 0.5 to 0.7 over 500-140, the outermost
    // ring at the right edge; panel b: years 601..1980, indices -3.7 to 3.9 over 1000-650.
    gfx::erase();
    vantle::old_divd();
    auto ends_at = [](int colour, double x, double y) {
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && std::abs(l.x2 - x) < 0.01 && std::abs(l.y2 - y) < 0.01)
                return true;
        return false;
    };
    EXPECT_TRUE(ends_at(9, 2400.0, 500.0 - (crn(1000, 31) - 0.5) / 0.2 * 360.0));
    EXPECT_TRUE(ends_at(12, 2400.0, 500.0 - (crn(1000, 30) - 0.5) / 0.2 * 360.0));
    ASSERT_EQ(fy(1), 1800);
    const double bx = 200.0 + (1801.0 - 601.0) / 1379.0 * 2200.0;
    EXPECT_TRUE(ends_at(7, bx, 1000.0 - (ax(ad(1) + 1) + 3.7) / 7.6 * 350.0));
}

// 1200-ring density series enter with their last 1000 rings, one message counting them; a
// 30-ring series is drawn whole in the colour of the last 40 years.
TEST_F(Divergence, LongAndShortSeries) {
    // Slow swings of each tree's own: the z-scores stay near the sine's, inside the frames.
    auto swing = [](int n, int phase) {
        std::vector<int> v;
        for (int k = 0; k < n; ++k)
            v.push_back(static_cast<int>(600 * (1.0 + 0.2 * std::sin(6.2832 * (k + phase) / 80.0))));
        return v;
    };
    std::vector<Ser> s = {
        {"L1", 700, swing(1200, 0)}, {"L2", 1880, swing(30, 20)}, {"L3", 700, swing(1200, 40)}};
    ttest::raw("raw/torn/S88.mxd", s);
    ttest::raw("raw/torn/S88.raw", s);
    answer(1);
    vantle::old_div(-2);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0],
              "2 series of more than 1000 rings: their last 1000 rings are aligned");
    EXPECT_EQ(num(1, 30), 2);
    EXPECT_EQ(num(971, 30), 3);
    EXPECT_EQ(num(970, 30), 2);
    EXPECT_EQ(num(1000, 30), 3);

    gfx::erase();
    vantle::old_divd();
    // Segments of panels b (y 650-1000) and c (1010-1370) by colour.
    int early_b = 0, late_b = 0, early_c = 0, late_c = 0;
    for (const auto& l : gfx::test::lines()) {
        const bool b = l.y1 > 650 && l.y1<1000, c = l.y1> 1010 && l.y1 < 1370;
        early_b += b && l.colour == 7;
        late_b += b && l.colour == 12;
        early_c += c && l.colour == 7;
        late_c += c && l.colour == 12;
    }
    EXPECT_EQ(early_b, 2 * (1160 - 1));
    EXPECT_EQ(late_b, 39 + 29 + 39);
    EXPECT_EQ(early_c, early_b);
    EXPECT_EQ(late_c, late_b);
    EXPECT_NE(gfx::test::find_text("End-Aligned Trees"), nullptr);
    for (const auto& t : gfx::test::texts())
        EXPECT_EQ(t.text.find("without MXD"), std::string::npos) << t.text;
}

// A ring-width tree without a density twin: its ring-width curve only, and the count shown.
TEST_F(Divergence, TreesWithoutDensityAreCounted) {
    auto mxd = trees(600);
    mxd.erase(mxd.begin() + 1); // no density series of D2
    ttest::raw("raw/torn/S88.mxd", mxd);
    ttest::raw("raw/torn/S88.raw", trees(1000));
    vantle::old_div(-2);
    ASSERT_TRUE(testsupport::messages().empty());
    gfx::erase();
    vantle::old_divd();
    const auto* alone = gfx::test::find_text("1 trees without MXD");
    ASSERT_NE(alone, nullptr);
    EXPECT_EQ(alone->x, 250);
    EXPECT_EQ(alone->y, 1040);
    int early_b = 0, early_c = 0;
    for (const auto& l : gfx::test::lines()) {
        early_b += l.colour == 7 && l.y1 > 650 && l.y1 < 1000;
        early_c += l.colour == 7 && l.y1 > 1010 && l.y1 < 1370;
    }
    EXPECT_EQ(early_b, (150 - 41) + (120 - 41) + (90 - 41) + (160 - 41));
    EXPECT_EQ(early_c, early_b - (120 - 41));
}

TEST_F(Divergence, MissingDensitiesEndTheStudy) {
    ttest::raw("raw/torn/S88.raw", trees(1000));
    answer(2);
    vantle::old_div(-2);
    EXPECT_FALSE(std::filesystem::exists("S3_ind.raw"));
    testsupport::expect_ended("../../raw/torn/S88.mxd", "S3.col", vantle::old_divd);
}

} // namespace
