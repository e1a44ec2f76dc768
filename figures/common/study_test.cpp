#include "figures/common/study.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/array.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class StudyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
        dir_.enter("study");
    }
    void TearDown() override {
        gfx::test::clear_script();
        dir_.leave();
    }
    // A series of the given rings (a negative value is a missing ring).
    int add(const std::string& name, int first, const std::vector<double>& v, int pith = 0) {
        const int i = testsupport::append_series(name, first, static_cast<int>(v.size()), pith);
        for (int k = 1; k <= yr(i); ++k) {
            x(ad(i) + k - 1) = v[static_cast<std::size_t>(k - 1)];
            xok(ad(i) + k - 1) = v[static_cast<std::size_t>(k - 1)] < 0 ? 0 : 1;
        }
        return i;
    }
    testsupport::WorkDir dir_;
};

// Rows hand-worked from the rings: series 1 from 1901 (pith 1895), series 2 from 1903 (pith 1900).
TEST_F(StudyTest, GroupMeansByYearAgeAndRing) {
    add("A", 1901, {1.0, 2.0, -1.0, 4.0}, 1895);
    add("B", 1903, {3.0, 5.0, 7.0}, 1900);
    core::Span1<const double> v(x);

    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Year, 5), 0);
    EXPECT_EQ(cfy(5), 1901);
    EXPECT_EQ(cly(5), 1905);
    EXPECT_EQ(cyr(5), 5);
    // 1901: 1; 1902: 2; 1903: B 3 only (A missing); 1904: (4 + 5) / 2; 1905: 7.
    const std::vector<double> by_year = {1.0, 2.0, 3.0, 4.5, 7.0};
    const std::vector<int> counts = {1, 1, 1, 2, 1};
    for (int r = 1; r <= 5; ++r) {
        EXPECT_DOUBLE_EQ(crn(r, 5), by_year[r - 1]) << r;
        EXPECT_EQ(num(r, 5), counts[r - 1]) << r;
        EXPECT_EQ(okc(r, 5), 1) << r;
    }
    EXPECT_EQ(okc(6, 5), 0);

    // Ages (year - pith): A 6, 7, (8), 9; B 3, 4, 5. Rows 3..9, ages 8 without rings.
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Age, 6), 0);
    EXPECT_EQ(cfy(6), 3);
    EXPECT_EQ(cly(6), 9);
    EXPECT_EQ(cyr(6), 7);
    EXPECT_EQ(okc(2, 6), 0);
    EXPECT_DOUBLE_EQ(crn(3, 6), 3.0);
    EXPECT_DOUBLE_EQ(crn(6, 6), 1.0);
    EXPECT_EQ(okc(8, 6), 0);
    EXPECT_EQ(num(8, 6), 0);
    EXPECT_DOUBLE_EQ(crn(8, 6), 0.0);
    EXPECT_DOUBLE_EQ(crn(9, 6), 4.0);

    // Ring ages (year - pith + 1), the series' span: A 7, 8, (9), 10; B 4, 5, 6.
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Age, 8, {std::nullopt, true, true}), 0);
    EXPECT_EQ(cfy(8), 4);
    EXPECT_EQ(cly(8), 10);
    EXPECT_DOUBLE_EQ(crn(4, 8), 3.0);
    EXPECT_DOUBLE_EQ(crn(7, 8), 1.0);
    EXPECT_EQ(num(9, 8), 0);
    EXPECT_DOUBLE_EQ(crn(10, 8), 4.0);

    // Ring numbers: ring 1 (1 + 3) / 2, ring 2 (2 + 5) / 2, ring 3 B only, ring 4 A only.
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Ring, 7), 0);
    EXPECT_EQ(cyr(7), 4);
    EXPECT_DOUBLE_EQ(crn(1, 7), 2.0);
    EXPECT_DOUBLE_EQ(crn(2, 7), 3.5);
    EXPECT_DOUBLE_EQ(crn(3, 7), 7.0);
    EXPECT_EQ(num(3, 7), 1);
    EXPECT_DOUBLE_EQ(crn(4, 7), 4.0);
}

// Year rows start at the first year with a present ring; a group without rings is empty; ages
// below 1 are left out and counted; earlier contents of the slot are cleared.
TEST_F(StudyTest, GroupMeanEdges) {
    add("A", 1801, {-1.0, -1.0, 2.0});
    add("B", 1900, {-1.0, -1.0}, 0);
    add("C", 1950, {1.0, 1.0, 1.0}, 1951);
    core::Span1<const double> v(x);
    crn(9000, 3) = 5.0;
    okc(9000, 3) = 1;
    EXPECT_EQ(study::group_mean(v, 1, 1, study::By::Year, 3), 0);
    EXPECT_EQ(cfy(3), 1803);
    EXPECT_EQ(cyr(3), 1);
    EXPECT_DOUBLE_EQ(crn(1, 3), 2.0);
    EXPECT_EQ(okc(9000, 3), 0);
    EXPECT_DOUBLE_EQ(crn(3, 3), 0.0);

    EXPECT_EQ(study::group_mean(v, 2, 2, study::By::Year, 4), 0);
    EXPECT_EQ(cyr(4), 0);
    EXPECT_EQ(cfy(4), 0);
    EXPECT_EQ(cly(4), 0);

    // The last row of a slot holds a key; one past it is left out.
    add("D", 2000, {3.0, 5.0}, 2000 - 10000);
    EXPECT_EQ(study::group_mean(v, std::vector<int>{4}, study::By::Age, 8), 1);
    EXPECT_EQ(cfy(8), detdata::kYearCap);
    EXPECT_EQ(cyr(8), 1);
    EXPECT_DOUBLE_EQ(crn(detdata::kYearCap, 8), 3.0);

    // Pith 1951 after the first ring: ages -1, 0 left out, age 1 kept.
    EXPECT_EQ(study::group_mean(v, std::vector<int>{3}, study::By::Age, 4), 2);
    EXPECT_EQ(cfy(4), 1);
    EXPECT_EQ(cyr(4), 1);
}

// On a common axis the rows are positions from its year and cfy, cly row numbers; with the
// series' span a missing first or last ring still counts, and a group without series gets the
// span 3000, -1000 that every consumer skips.
TEST_F(StudyTest, GroupMeanOnACommonAxis) {
    add("A", 1901, {-1.0, 2.0, -1.0, 4.0});
    add("B", 1903, {3.0, 5.0, -1.0});
    core::Span1<const double> v(x);
    const study::MeanForm axis{1898, false}, rows{1898, true};
    // Years 1901..1905 are rows 4..8; present rings at rows 5 (A), 6 (B), 7 (A 4, B 5).
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Year, 5, axis), 0);
    EXPECT_EQ(cfy(5), 5);
    EXPECT_EQ(cly(5), 7);
    EXPECT_EQ(cyr(5), 3);
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::Year, 6, rows), 0);
    EXPECT_EQ(cfy(6), 4);
    EXPECT_EQ(cly(6), 8);
    EXPECT_EQ(cyr(6), 5);
    const double values[] = {0.0, 0.0, 0.0, 0.0, 2.0, 3.0, 4.5, 0.0, 0.0};
    const int counts[] = {0, 0, 0, 0, 1, 1, 2, 0, 0};
    for (int r = 1; r <= 9; ++r) {
        EXPECT_DOUBLE_EQ(crn(r, 6), values[r - 1]) << r;
        EXPECT_EQ(num(r, 6), counts[r - 1]) << r;
        EXPECT_EQ(okc(r, 6), counts[r - 1] > 0 ? 1 : 0) << r;
        EXPECT_DOUBLE_EQ(crn(r, 5), values[r - 1]) << r;
    }
    // A series before the axis' first year loses its early rings and starts the span at row 1.
    add("C", 1896, {1.0, 1.0, 1.0, 1.0});
    EXPECT_EQ(study::group_mean(v, 3, 3, study::By::Year, 7, rows), 2);
    EXPECT_EQ(cfy(7), 1);
    EXPECT_EQ(cly(7), 2);
    EXPECT_EQ(num(1, 7), 1);

    EXPECT_EQ(study::group_mean(v, std::vector<int>{}, study::By::Year, 8, rows), 0);
    EXPECT_EQ(cfy(8), 3000);
    EXPECT_EQ(cly(8), -1000);
    EXPECT_EQ(cyr(8), -3999);
    EXPECT_EQ(okc(5, 8), 0);
    // Tornetrask's form is unchanged: an empty group spans nothing.
    EXPECT_EQ(study::group_mean(v, std::vector<int>{}, study::By::Year, 8), 0);
    EXPECT_EQ(cyr(8), 0);
}

// End-aligned rows: every series' last ring on end_row, missing rings keeping their places; a
// series longer than end_row loses its first rings (counted); present flags in place of xok.
TEST_F(StudyTest, GroupMeanAlignedAtTheLastRing) {
    add("A", 1901, {1.0, 2.0, -1.0, 4.0});
    add("B", 1950, {3.0, 5.0, 7.0});
    core::Span1<const double> v(x);
    study::MeanForm end;
    end.end_row = 10;
    // A on rows 7, 8, (9), 10; B on 8, 9, 10.
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::End, 5, end), 0);
    const double values[] = {1.0, 2.5, 5.0, 5.5};
    const int counts[] = {1, 2, 1, 2};
    for (int r = 7; r <= 10; ++r) {
        EXPECT_DOUBLE_EQ(crn(r, 5), values[r - 7]) << r;
        EXPECT_EQ(num(r, 5), counts[r - 7]) << r;
    }
    EXPECT_EQ(num(6, 5), 0);
    EXPECT_EQ(num(11, 5), 0);
    EXPECT_EQ(cfy(5), 7);
    EXPECT_EQ(cly(5), 10);
    EXPECT_EQ(cyr(5), 4);

    // Three rows: A's first ring falls before row 1.
    end.end_row = 3;
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::End, 6, end), 1);
    EXPECT_DOUBLE_EQ(crn(1, 6), 2.5);
    EXPECT_EQ(num(2, 6), 1);
    EXPECT_DOUBLE_EQ(crn(3, 6), 5.5);

    // B's last ring flagged off: row 10 holds A's alone.
    core::Vec1<int> ok(ad(2) + 2);
    for (int p = 1; p <= ok.size(); ++p)
        ok(p) = xok(p);
    ok(ad(2) + 2) = 0;
    end.end_row = 10;
    end.present = core::Span1<const int>(ok);
    EXPECT_EQ(study::group_mean(v, 1, 2, study::By::End, 7, end), 0);
    EXPECT_EQ(num(10, 7), 1);
    EXPECT_DOUBLE_EQ(crn(10, 7), 4.0);
    EXPECT_EQ(num(9, 7), 1);
    // Without end_row the last ring sits on the slot's last row.
    EXPECT_EQ(study::group_mean(v, std::vector<int>{2}, study::By::End, 8), 0);
    EXPECT_EQ(cly(8), detdata::kYearCap);
    EXPECT_DOUBLE_EQ(crn(detdata::kYearCap - 2, 8), 3.0);
}

// Mean 0, sample standard deviation 1 over the period; rows outside it shift by the same amount.
TEST_F(StudyTest, ZScoreOverAPeriod) {
    core::Vec1<double> v(6);
    core::Vec1<int> ok(6, 1);
    const std::vector<double> in = {1.0, 2.0, 3.0, 4.0, 10.0, 7.0};
    for (int i = 1; i <= 6; ++i)
        v(i) = in[static_cast<std::size_t>(i - 1)];
    ok(5) = 0;
    // Years 2001..2006; period 2001-2004: mean 2.5, sd sqrt(5/3).
    ASSERT_TRUE(study::zscore(v, ok, 1, 6, 2001, 2001, 2004));
    const double sd = std::sqrt(5.0 / 3.0);
    EXPECT_NEAR(v(1), -1.5 / sd, 1e-12);
    EXPECT_NEAR(v(4), 1.5 / sd, 1e-12);
    EXPECT_DOUBLE_EQ(v(5), 10.0);
    EXPECT_NEAR(v(6), 4.5 / sd, 1e-12);

    // Period 2002-2004 (2, 3, 4: mean 3, sd 1): the flagged rows before and after it are scaled too.
    for (int i = 1; i <= 6; ++i)
        v(i) = in[static_cast<std::size_t>(i - 1)];
    ASSERT_TRUE(study::zscore(v, ok, 1, 6, 2001, 2002, 2004));
    EXPECT_NEAR(v(1), -2.0, 1e-12);
    EXPECT_NEAR(v(3), 0.0, 1e-12);
    EXPECT_NEAR(v(6), 4.0, 1e-12);

    core::Vec1<double> flat(3, 2.0);
    core::Vec1<int> all(3, 1);
    EXPECT_FALSE(study::zscore(flat, all, 1, 3, 1, 1, 3));
    EXPECT_DOUBLE_EQ(flat(2), 2.0);
    EXPECT_FALSE(study::zscore(v, ok, 1, 6, 2001, 2001, 2001));
}

// Options of the two kinds of study.
// The rows with values form a straight line, their own smoothing spline (the rows without a value
// are left out: the present values are 2 - 0.1 j, j = 1 to 6); a row without a value takes the
// fit of the next row, a trailing one that of the last; years, counts and flags go along.
TEST_F(StudyTest, SmoothSlot) {
    cfy(5) = 1901;
    cly(5) = 1908;
    cyr(5) = 8;
    for (int r = 1, j = 0; r <= 8; ++r) {
        const bool has = r != 4 && r != 8;
        crn(r, 5) = has ? 2.0 - 0.1 * ++j : 99.0;
        okc(r, 5) = has ? 1 : 0;
        num(r, 5) = has ? r + 2 : 0;
    }
    for (int r = 1; r <= 9; ++r)
        crn(r, 6) = 7.0;
    study::smooth_slot(5, 6, 30);
    EXPECT_EQ(cfy(6), 1901);
    EXPECT_EQ(cly(6), 1908);
    EXPECT_EQ(cyr(6), 8);
    for (int r = 1; r <= 8; ++r) {
        const int j = r <= 4 ? r : r == 8 ? 6 : r - 1; // row 4 as row 5, row 8 as row 7
        EXPECT_NEAR(crn(r, 6), 2.0 - 0.1 * j, 1e-9) << r;
        EXPECT_EQ(num(r, 6), num(r, 5)) << r;
        EXPECT_EQ(okc(r, 6), okc(r, 5)) << r;
    }
    EXPECT_EQ(crn(9, 6), 7.0);
    EXPECT_EQ(crn(4, 5), 99.0);
    study::smooth_slot(5, 5, 30); // in place
    EXPECT_NEAR(crn(4, 5), 1.6, 1e-9);
    EXPECT_NEAR(crn(1, 5), 1.9, 1e-9);
}

// Slot 4 over the years 1999..2004, flagged but for 2003: a period with the values 1, 3 of 2000
// and 2001 z-scores them (mean 2, sd sqrt 2); one year, or no spread, gives the message and an
// emptied span (row 7, beyond it, untouched).
TEST_F(StudyTest, ZScoreSlotOrClear) {
    auto fill = [](double second) {
        cfy(4) = 1999;
        cly(4) = 2004;
        cyr(4) = 6;
        const double v[6] = {5.0, 1.0, second, 9.0, 8.0, 6.0};
        for (int r = 1; r <= 6; ++r) {
            crn(r, 4) = v[r - 1];
            okc(r, 4) = r == 5 ? 0 : 1;
        }
        crn(7, 4) = 4.0;
        okc(7, 4) = 1;
    };
    fill(3.0);
    ASSERT_TRUE(study::zscore_slot_or_clear(4, 2000, 2001, "Chron"));
    EXPECT_NEAR(crn(2, 4), -1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(crn(3, 4), 1.0 / std::sqrt(2.0), 1e-12);
    EXPECT_TRUE(testsupport::messages().empty());

    struct Case {
        double second;
        int lo, hi;
        const char* message;
    };
    for (const Case& c : {Case{3.0, 2003, 2004, "Chron has fewer than two years in 2003-2004"},
                          Case{1.0, 2000, 2001, "Chron has no spread in 2000-2001"},
                          // Equal up to rounding: once z-scored to -0.71 and +0.71.
                          Case{1.0 + 1e-15, 2000, 2001, "Chron has no spread in 2000-2001"}}) {
        fill(c.second);
        gfx::erase();
        gfx::test::click(100, 2000);
        EXPECT_FALSE(study::zscore_slot_or_clear(4, c.lo, c.hi, "Chron"));
        EXPECT_EQ(testsupport::messages(), std::vector<std::string>{c.message});
        for (int r = 1; r <= 6; ++r) {
            EXPECT_EQ(crn(r, 4), 0.0) << r;
            EXPECT_EQ(okc(r, 4), 0) << r;
        }
        EXPECT_EQ(crn(7, 4), 4.0);
        EXPECT_EQ(okc(7, 4), 1);
    }
}

TEST_F(StudyTest, ForcedOptions) {
    idt = 5;
    study::rcs_options(2, true);
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(src, 2);
    EXPECT_EQ(srcno, 2);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(sfono, 10);
    study::rcs_options(1, false);
    EXPECT_EQ(src, 1);
    EXPECT_EQ(srcno, 1);
    EXPECT_EQ(sfo, 1);
    study::spline_options(30);
    EXPECT_EQ(idt, 30);
    EXPECT_EQ(sfo, 2);
}

// A missing file of a group: the reader's message, then the study's end, once.
// The lines land in the file in order, replacing an older file; a table that cannot be opened
// shows its error box and leaves nothing behind.
TEST_F(StudyTest, WritesLinesAsATable) {
    fixtures::write_file("t.col", "old\nolder\noldest\n");
    study::write_lines("t.col", {"  1901   1.000", "", "end"});
    EXPECT_EQ(fixtures::slurp("t.col"), "  1901   1.000\n\nend\n");
    gfx::test::click(100, 2000);
    study::write_lines("no/such/t.col", {"x"});
    EXPECT_EQ(gfx::test::texts_with("Open no/such/t.col fail err =").size(), 1u);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_FALSE(std::filesystem::exists("no/such/t.col"));
}

// A failure at the close (a device that takes no data) is told with the label asked.
TEST_F(StudyTest, WritesLinesCloseLabel) {
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (const char* label : {"Write", "Close"}) {
        gfx::erase();
        gfx::test::click(100, 2000);
        if (std::string(label) == "Write")
            study::write_lines("/dev/full", {"x"});
        else
            study::write_lines("/dev/full", {"x"}, label);
        EXPECT_EQ(gfx::test::texts_with(std::string(label) + " /dev/full fail err =").size(), 1u) << label;
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

TEST_F(StudyTest, MissingInputEndsTheStudy) {
    fixtures::write_file("a.raw", fixtures::tucson("T1", 1901, fixtures::ramp(12, 100), -9999));
    EXPECT_TRUE(study::read_group({"a.raw"}));
    EXPECT_EQ(nc, 1);
    gfx::test::click(100, 2000);
    gfx::test::click(100, 2000);
    EXPECT_FALSE(study::read_group({"a.raw", "../../raw/torn/gone.raw", "a.raw"}));
    EXPECT_EQ(nc, 1);
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "'../../raw/torn/gone.raw' - Does not exist");
    EXPECT_EQ(m[1], "Tornetrask data missing - study ended");

    // Each set's studies end with the set's own name; the store keeps what was read before.
    struct Case {
        const char* set;
        bool group;
        int nc;
    };
    const Case cases[] = {
        {"Yamal", true, 1}, {"Odds", false, 2}, {"Polar Urals", true, 1}, {"TTHH", false, 2}};
    for (const Case& c : cases) {
        gfx::erase();
        gfx::test::click(100, 2000);
        gfx::test::click(100, 2000);
        const std::vector<std::string> files = {"a.raw", "gone.raw"};
        EXPECT_FALSE(c.group ? study::read_group(c.set, files)
                             : study::read_more(c.set, {"a.raw", "gone.raw"}))
            << c.set;
        EXPECT_EQ(nc, c.nc) << c.set;
        EXPECT_EQ(testsupport::messages(),
                  (std::vector<std::string>{"'gone.raw' - Does not exist",
                                            std::string(c.set) + " data missing - study ended"}));
        nc = 1;
    }
    gfx::erase();
    gfx::test::click(100, 2000);
    study::data_missing("China");
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"China data missing - study ended"}));

    study::set_path(3, "../x.raw");
    study::set_label(3, "Lab");
    EXPECT_EQ(cnam(3).size(), 60u);
    EXPECT_EQ(wnam(3), "Lab                 ");
}

} // namespace

namespace {

// Rows written by hand: I6 year, I6 count, F8.3 values; stars where a field overflows.
TEST(StudyRow, FixedFormatYearRows) {
    EXPECT_EQ(study::year_row(1901, 12, {1.5, -0.25, 0.0}), "  1901    12   1.500  -0.250   0.000");
    EXPECT_EQ(study::year_row(1901, {-999.0, 12.3456}), "  1901-999.000  12.346");
    EXPECT_EQ(study::year_row(1234567, 1234567, {123456.0}), std::string(20, '*'));
    EXPECT_EQ(study::year_row(-5, 0, {}), "    -5     0");
}

TEST(StudyFilePart, NameAfterTheFolder) {
    EXPECT_EQ(study::file_part("../../raw/torn/S88G08.mxd   "), "S88G08.mxd");
    EXPECT_EQ(study::file_part("a\\b\\c.raw"), "c.raw");
    EXPECT_EQ(study::file_part("plain.raw"), "plain.raw");
    EXPECT_EQ(study::file_part("dir/"), "");
}

} // namespace
