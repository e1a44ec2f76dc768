// The TTHH chronology variants: which series each slot takes (fit of each run, origin by the
// name's first two characters), the group means against the test's own, the variant without the
// non-responders, the combined chronology from 1900, and the end on missing or too small data.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/tthh.h"
#include "series/store.h"
#include "testing/sets_page.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

// 14 trees; the originals (names beginning "00") are series 1, 4, 5, 8, 10 and 12; "0A" and " 00"
// are update trees. Rising trees fall back to the horizontal line.
std::vector<testsupport::TthhTree> fourteen() {
    return {tthh_tree("00A", 1600, 300, false, 1),   tthh_tree("0A", 1620, 280, false, 2),
            tthh_tree(" 00", 1610, 260, true, 3),    tthh_tree("00B", 1630, 250, true, 4),
            tthh_tree("00C", 1650, 300, false, 5),   tthh_tree("UPD1", 1700, 300, false, 6),
            tthh_tree("UPD2", 1750, 250, true, 7),   tthh_tree("00D", 1680, 280, false, 8),
            tthh_tree("UPD3", 1800, 200, false, 9),  tthh_tree("00E", 1720, 260, true, 10),
            tthh_tree("UPD4", 1660, 340, false, 11), tthh_tree("00F", 1900, 80, false, 12),
            tthh_tree("UPD5", 1850, 150, true, 13),  tthh_tree("UPD6", 1640, 360, false, 14)};
}
const std::set<int> kOriginals = {1, 4, 5, 8, 10, 12};

// Slot s's count and value at `year` (0 outside its span).
int count_at(int s, int year) {
    const int r = year - cfy(s) + 1;
    return r >= 1 && r <= cyr(s) ? num(r, s) : 0;
}
double value_at(int s, int year) {
    const int r = year - cfy(s) + 1;
    return r >= 1 && r <= cyr(s) ? crn(r, s) : 0.0;
}

// Each year: slots 2+3, 7+10, 8+9+11+12 count what slot 1 counts; 5+6, 13+16, 14+15+17+18 what
// slot 4 counts.
void expect_partitions() {
    for (int y = cfy(1); y <= cly(1); ++y) {
        const int n1 = count_at(1, y), n4 = count_at(4, y);
        ASSERT_EQ(n1, n4) << y;
        EXPECT_EQ(count_at(2, y) + count_at(3, y), n1) << y;
        EXPECT_EQ(count_at(7, y) + count_at(10, y), n1) << y;
        EXPECT_EQ(count_at(8, y) + count_at(9, y) + count_at(11, y) + count_at(12, y), n1) << y;
        EXPECT_EQ(count_at(5, y) + count_at(6, y), n4) << y;
        EXPECT_EQ(count_at(13, y) + count_at(16, y), n4) << y;
        EXPECT_EQ(count_at(14, y) + count_at(15, y) + count_at(17, y) + count_at(18, y), n4) << y;
    }
}

class Variants : public testsupport::TthhPage {
  protected:
    Variants() : TthhPage("tthhvar") {}
};

TEST_F(Variants, GroupsByFitAndOriginOnFourteenTrees) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", fourteen());
    ASSERT_TRUE(scand::ttexample4a(1));
    ASSERT_EQ(nc, 14);
    EXPECT_EQ(nam(3), " 00");
    EXPECT_EQ(core::rtrim(cnam(40)), "Using All Trees");
    expect_partitions();

    // The test's own means of the run without signal-free (dx, its curve codes) and of the
    // signal-free indices kept in qx by origin alone.
    struct Group {
        int slot;
        bool free;
        int fit, origin; // fit 1 horizontal, 2 sloping; origin 1 update, 2 original; 0 either
    };
    const Group groups[] = {{2, false, 1, 0}, {3, false, 2, 0},  {7, false, 0, 1},  {8, false, 1, 1},
                            {9, false, 2, 1}, {10, false, 0, 2}, {11, false, 1, 2}, {12, false, 2, 2},
                            {13, true, 0, 1}, {16, true, 0, 2}};
    int horizontal = 0;
    for (int i = 1; i <= nc; ++i)
        horizontal += jdt(i) == 5;
    EXPECT_GT(horizontal, 0);
    EXPECT_LT(horizontal, nc);
    for (const Group& g : groups) {
        SCOPED_TRACE(g.slot);
        int first = 0;
        for (int y = 1550; y <= 2010; ++y) {
            double sum = 0.0;
            int n = 0;
            for (int i = 1; i <= nc; ++i) {
                const bool orig = kOriginals.contains(i), hz = jdt(i) == 5;
                if ((g.origin == 1 && orig) || (g.origin == 2 && !orig) || (g.fit == 1 && !hz) ||
                    (g.fit == 2 && hz) || y < fy(i) || y > ly(i))
                    continue;
                const int p = ad(i) + y - fy(i);
                sum += g.free ? scand::qx(p) : dx(p);
                ++n;
            }
            if (n > 0 && first == 0)
                first = y;
            EXPECT_EQ(count_at(g.slot, y), n) << y;
            EXPECT_NEAR(value_at(g.slot, y), n > 0 ? sum / n : 0.0, 1e-12) << y;
        }
        EXPECT_EQ(cfy(g.slot), first);
    }
}

// Slot 50: slot 1 before 1900; from 1900 the horizontal and sloping means (slots 2, 3) weighted
// by their ring counts over 1900-1975.
TEST_F(Variants, CombinedChronologyFrom1900) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", fourteen());
    scand::ttexample4(1);
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::variants4);
    long long a = 0, b = 0;
    for (int y = 1900; y <= 1975; ++y)
        a += count_at(2, y), b += count_at(3, y);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const double wh = static_cast<double>(a) / static_cast<double>(a + b), ws = 1.0 - wh;
    for (int y : {1600, 1899, 1900, 1901, 1975, 1999}) {
        SCOPED_TRACE(y);
        const int p = y - cfy(1) + 1;
        const double want = y < 1900 ? crn(p, 1) : wh * value_at(2, y) + ws * value_at(3, y);
        EXPECT_NEAR(crn(p, 50), want, 1e-12);
        EXPECT_GT(std::abs(crn(p, 1) - wh * value_at(2, y) - ws * value_at(3, y)), 1e-6); // the two differ
    }
}

TEST_F(Variants, DataSetAndCaptionByK) {
    auto cores = fourteen();
    for (auto& t : cores)
        t.name += "A";
    cores.pop_back();
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", fourteen());
    testsupport::write_tthh("../../raw/tthh/tthh_all.raw", cores);
    struct Case {
        int k, series;
        const char *path, *caption;
    };
    const Case cases[] = {{1, 14, "../../raw/tthh/tthh_allm.raw", "Using All Trees"},
                          {2, 13, "../../raw/tthh/tthh_all.raw", "Using All Trees"},
                          {3, 3, "../../raw/tthh/tthh_allm.raw", "Excluding non-responders"},
                          {7, 3, "../../raw/tthh/tthh_allm.raw", "Excluding non-responders"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        ASSERT_TRUE(scand::ttexample4a(c.k));
        EXPECT_EQ(nc, c.series);
        EXPECT_EQ(cnam(27), core::pad(c.path, 60));
        EXPECT_EQ(cnam(40), core::pad(c.caption, 60));
        // Slot 1 counts the rings of the series kept, no more.
        for (int y = cfy(1); y <= cly(1); ++y) {
            int n = 0;
            for (int i = 1; i <= nc; ++i)
                n += y >= fy(i) && y <= ly(i);
            EXPECT_EQ(count_at(1, y), n) << y;
        }
        expect_partitions();
    }
}

TEST_F(Variants, MissingOrTooSmallDataEndsTheStudy) {
    testsupport::answer_boxes(2);
    EXPECT_FALSE(scand::ttexample4a(1));
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'../../raw/tthh/tthh_allm.raw' - Does not exist",
                                        "TTHH data missing - study ended"}));
    EXPECT_EQ(scand::data.tthh_ready, scand::TthhReady::none);

    auto eleven = fourteen();
    eleven.resize(11);
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", eleven);
    gfx::erase();
    testsupport::answer_boxes(1);
    EXPECT_FALSE(scand::ttexample4a(3));
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_NE(testsupport::messages()[0].find("11 series or fewer"), std::string::npos);
    EXPECT_TRUE(scand::ttexample4a(1));
}

// The studies on the demo data.
class VariantsDemo : public testsupport::SetsPage {
  protected:
    VariantsDemo() : SetsPage(scand::reset, nullptr, false) {}
};

// On the demo data set: every series in one fit group of each run and one origin.
TEST_F(VariantsDemo, PartitionsOnTheDemoData) {
    for (int k : {1, 3}) {
        ASSERT_TRUE(scand::ttexample4a(k));
        EXPECT_EQ(nc, k == 1 ? 84 : 73);
        expect_partitions();
        for (int s = 2; s <= 18; ++s)
            EXPECT_GT(cyr(s), 0) << s;
    }
}

} // namespace
