// Working copies and ring edits: the copies and the pool stay packed through inserts, deletes
// and write backs; a delete is undone exactly; the age and pool limits; new rings; the
// leave-one-out chronology against a direct mean of the other cores.
#include "crossdater/copies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "crossdater/store.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::messages;
using vimotest::packed;

// n values from a fixed seed-like sequence, all different and positive.
std::vector<double> values(int n, double phase) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(1.0 + 0.5 * std::sin(phase + 1.3 * j) + 0.01 * j);
    return v;
}

// The ring values of slot k: widths, indices and flags by ring.
struct Rings {
    std::vector<double> x, ax;
    std::vector<int> ok;
    bool operator==(const Rings&) const = default;
};
Rings rings_of(int k) {
    using namespace vimodata;
    Rings r;
    for (int j = 1; j <= yr(k); ++j) {
        r.x.push_back(x(ring_pos(k, j)));
        r.ax.push_back(ax(ring_pos(k, j)));
        r.ok.push_back(xok(ring_pos(k, j)));
    }
    return r;
}

class VimoCopies : public vimotest::VimoTest {
  protected:
    // Four cores (no list file, so no leave-one-out): 1900-1929, 1890-1949, 1910-1934, 1850-1899.
    void four_cores() {
        add_core("A", 1900, values(30, 0.1), values(30, 2.1));
        add_core("B", 1890, values(60, 0.2), values(60, 2.2));
        add_core("C", 1910, values(25, 0.3), values(25, 2.3));
        add_core("D", 1850, values(50, 0.4), values(50, 2.4));
    }
};

TEST_F(VimoCopies, CopiesStayPackedThroughInsertDeleteAndWriteBack) {
    using namespace vimodata;
    four_cores();
    tr1 = 2;
    tr2 = 3;
    ASSERT_TRUE(vimoutil::remove_tree());
    EXPECT_EQ(ad(5), ad(4) + yr(4));
    EXPECT_TRUE(packed());
    EXPECT_EQ(rings_of(5), rings_of(2));
    EXPECT_EQ(rings_of(6), rings_of(3));
    EXPECT_EQ(nam(5), nam(2));
    const Rings c = rings_of(3), d = rings_of(4), bottom = rings_of(6);

    // Two rings into the top copy: the bottom copy moves up with its values.
    insdel = 1900;
    ASSERT_TRUE(vimoutil::ins_year(5, false));
    insdel = 1949 + 2; // after the last ring (the series now ends in 1950)
    ASSERT_TRUE(vimoutil::ins_year(5, false));
    EXPECT_EQ(yr(5), 62);
    EXPECT_EQ(fy(5), 1890);
    EXPECT_EQ(ly(5), 1951);
    EXPECT_TRUE(packed());
    EXPECT_EQ(rings_of(6), bottom);
    EXPECT_EQ(tr1ok, 1); // the copy of a core: changed

    // Written back: core 2 takes the copy's rings; cores 3 and 4 move two up with theirs.
    const int ad3 = ad(3), ad4 = ad(4);
    const Rings top = rings_of(5);
    ASSERT_TRUE(vimoutil::save_tree(1));
    EXPECT_EQ(ad(3), ad3 + 2);
    EXPECT_EQ(ad(4), ad4 + 2);
    EXPECT_EQ(rings_of(2), top);
    EXPECT_EQ(fy(2), 1890);
    EXPECT_EQ(ly(2), 1951);
    EXPECT_EQ(nam(2), core::pad("B", kId));
    EXPECT_EQ(rings_of(3), c);
    EXPECT_EQ(rings_of(4), d);
    EXPECT_EQ(rings_of(6), bottom);
    EXPECT_TRUE(packed());

    // A delete from the bottom copy, written back: core 3 shrinks and core 4 moves one down.
    insdel = 1915;
    ASSERT_TRUE(vimoutil::del_year(6));
    EXPECT_TRUE(packed());
    ASSERT_TRUE(vimoutil::save_tree(2));
    EXPECT_EQ(yr(3), 24);
    EXPECT_EQ(ly(3), 1933);
    EXPECT_EQ(ad(4), ad3 + 2 + 24);
    EXPECT_EQ(rings_of(4), d);
    EXPECT_TRUE(packed());
}

TEST_F(VimoCopies, EditsOfACoresCopyAreTransformedAndFlagged) {
    using namespace vimodata;
    four_cores();
    aron = logon = 0;
    splineon = 0; // indices are the widths: the transform is visible
    tr1 = 1;
    tr2 = 4;
    ASSERT_TRUE(vimoutil::remove_tree());
    insdel = 1905;
    ASSERT_TRUE(vimoutil::del_year(5));
    EXPECT_EQ(tr1ok, 1);
    EXPECT_EQ(tr2ok, 0);
    for (int j = 1; j <= yr(5); ++j)
        EXPECT_EQ(ax(ring_pos(5, j)), x(ring_pos(5, j))) << j;
    tr1ok = 0;
    insdel = 1860;
    ASSERT_TRUE(vimoutil::ins_year(6, false));
    EXPECT_EQ(tr1ok, 0);
    EXPECT_EQ(tr2ok, 1);
}

TEST_F(VimoCopies, DeleteMovesLaterRingsOneYearEarlierAndIsUndoneExactly) {
    using namespace vimodata;
    std::vector<int> ok(100, 1);
    ok[5] = 0; // year 1905 is a missing ring
    add_core("A", 1900, values(100, 0.5), values(100, 1.5), ok);
    add_core("B", 1920, values(40, 0.6), values(40, 1.6));
    const std::vector<double> before_x(x.begin(), x.begin() + 140);
    const std::vector<double> before_ax(ax.begin(), ax.begin() + 140);
    const std::vector<int> before_ok(xok.begin(), xok.begin() + 140);
    tr1 = 1;
    tr2 = 2;
    ASSERT_TRUE(vimoutil::remove_tree());

    // In a core itself (the edit table's road): no transform, values exact.
    insdel = 1905;
    ASSERT_TRUE(vimoutil::del_year(1));
    EXPECT_EQ(fy(1), 1900);
    EXPECT_EQ(ly(1), 1998);
    EXPECT_EQ(rgx, before_x[5]);
    EXPECT_EQ(rgax, before_ax[5]);
    EXPECT_EQ(rgxok, 0);
    EXPECT_EQ(x(ring_pos(1, 6)), before_x[6]); // 1906's ring is now at 1905
    EXPECT_EQ(ad(2), 100);
    EXPECT_TRUE(packed());
    ASSERT_TRUE(vimoutil::ins_year(1, true));
    EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + 140), before_x);
    EXPECT_EQ(std::vector<double>(ax.begin(), ax.begin() + 140), before_ax);
    EXPECT_EQ(std::vector<int>(xok.begin(), xok.begin() + 140), before_ok);
    EXPECT_EQ(ly(1), 1999);
    EXPECT_TRUE(packed());
    EXPECT_EQ(tr1ok + tr2ok, 0);

    // Years outside the series change nothing.
    for (int y : {1899, 2000}) {
        insdel = y;
        EXPECT_FALSE(vimoutil::del_year(1)) << y;
    }
    for (int y : {1899, 2001}) {
        insdel = y;
        EXPECT_FALSE(vimoutil::ins_year(1, false)) << y;
    }
    EXPECT_EQ(std::vector<double>(x.begin(), x.begin() + 140), before_x);
    EXPECT_EQ(yr(1), 100);
}

TEST_F(VimoCopies, ElevenRingsCanLoseOneTenCannot) {
    using namespace vimodata;
    add_core("A", 1900, values(11, 0.1));
    add_core("B", 1900, values(30, 0.2));
    tr1 = 1;
    tr2 = 2;
    ASSERT_TRUE(vimoutil::remove_tree());
    insdel = 1903;
    EXPECT_TRUE(vimoutil::del_year(3)); // the top copy, slot nd + 1
    EXPECT_EQ(yr(3), 10);
    vimotest::answer(1);
    EXPECT_FALSE(vimoutil::del_year(3));
    EXPECT_EQ(yr(3), 10);
    EXPECT_EQ(messages(), std::vector<std::string>{"Tree age too small "});
    EXPECT_EQ(gfx::test::pending(), 0);
    // Taking back an insert is no delete of the age check: the copy returns to its length.
    insdel = 1900;
    ASSERT_TRUE(vimoutil::ins_year(3, false));
    EXPECT_TRUE(vimoutil::del_year(3, true));
    EXPECT_EQ(yr(3), 10);
    EXPECT_TRUE(packed());
}

TEST_F(VimoCopies, NewRingsBeforeTheFirstYearAndAfterTheLast) {
    using namespace vimodata;
    const std::vector<double> w = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0};
    add_core("A", 1900, w);
    add_core("B", 1900, values(30, 0.2));
    tr1 = 2;
    tr2 = 1;
    ASSERT_TRUE(vimoutil::remove_tree());
    const int k = 4; // the bottom copy, of core A
    struct Case {
        int year;        // insert before
        int ring;        // where the new ring lies after the insert
        double width;    // expected estimate
        int first, last; // years of the series afterwards
    };
    const Case cases[] = {
        {1900, 1, (1 + 2 + 3 + 4 + 5 + 6) / 6.0, 1900, 1912},     // a new first ring
        {1913, 14, (7 + 8 + 9 + 10 + 11 + 12) / 6.0, 1900, 1913}, // appended: six preceding
        {1912, 13, (12 + 9.5) / 2.0, 1900, 1914},                 // two following rings only
    };
    for (const auto& c : cases) {
        insdel = c.year;
        ASSERT_TRUE(vimoutil::ins_year(k, false)) << c.year;
        const int p = ring_pos(k, c.ring);
        EXPECT_DOUBLE_EQ(x(p), c.width) << c.year;
        EXPECT_EQ(xok(p), 0) << c.year;
        EXPECT_EQ(fy(k), c.first);
        EXPECT_EQ(ly(k), c.last);
        EXPECT_TRUE(packed());
    }
    // The ring before which the first insert went is one year later: 1900's width is at 1901.
    EXPECT_EQ(x(ring_pos(k, 2)), 1.0);
    EXPECT_EQ(tr2ok, 1);
}

TEST_F(VimoCopies, InsertAndWriteBackRefusedWhenThePoolIsFull) {
    using namespace vimodata;
    // Core 1 fills the pool but for 30 + 20 + 20 + 20 + 1 positions.
    add_core("BIG", -2000, std::vector<double>(kPool - 91, 1.0));
    add_core("B", 1900, values(30, 0.2));
    add_core("C", 1900, values(20, 0.3));
    tr1 = 3;
    tr2 = 3;
    ASSERT_TRUE(vimoutil::remove_tree());
    EXPECT_EQ(ad(6) + yr(6) - 1, kPool - 1);
    insdel = 1905;
    ASSERT_TRUE(vimoutil::ins_year(4, false));
    const Rings top = rings_of(4), bottom = rings_of(5);
    vimotest::answer(2);
    EXPECT_FALSE(vimoutil::ins_year(5, false));
    EXPECT_EQ(rings_of(5), bottom);
    tr1ok = 1;
    EXPECT_FALSE(vimoutil::save_tree(1)); // core 3 would grow by one
    EXPECT_EQ(yr(3), 20);
    EXPECT_EQ(tr1ok, 1);
    EXPECT_EQ(rings_of(4), top);
    EXPECT_EQ(messages(), (std::vector<std::string>{"Would be too many rings", "Would be too many rings"}));
    EXPECT_TRUE(packed());

    // Copies of the big core cannot be made: they are left empty.
    tr1 = 1;
    vimotest::answer(1);
    EXPECT_FALSE(vimoutil::remove_tree());
    EXPECT_EQ(yr(4), 0);
    EXPECT_EQ(yr(5), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(VimoCopies, InsertRefusedWhenTheSeriesWouldEndMoreThan12000YearsAfterTheStore) {
    using namespace vimodata;
    add_core("OLD", -9000, values(20, 0.1));
    add_core("NEW", 2980, values(20, 0.2)); // ends 2999: -9000 .. 2999 is exactly 12000 years
    tr1 = 2;
    tr2 = 1;
    ASSERT_TRUE(vimoutil::remove_tree());
    insdel = 2990;
    vimotest::answer(1);
    EXPECT_FALSE(vimoutil::ins_year(3, false));
    EXPECT_EQ(messages(), std::vector<std::string>{"Chronology age limit MXY reached"});
    insdel = 2990;
    EXPECT_TRUE(vimoutil::del_year(3));
    EXPECT_TRUE(vimoutil::ins_year(3, false)); // back to 2999: allowed
    EXPECT_EQ(ly(3), 2999);
}

// The chronology of a raw file of three cores without the core compared with it.
class VimoLeaveOneOut : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        // A: 1900-1939 (its ring of 1935 missing), B: 1910-1949, C: 1920-1959. A alone in
        // 1900-1909, all three in 1920-1939.
        std::vector<int> ok(40, 1);
        ok[35] = 0;
        vimotest::add_core("A", 1900, values(40, 0.1), values(40, 0.7), ok);
        vimotest::add_core("B", 1910, values(40, 0.2), values(40, 1.7));
        vimotest::add_core("C", 1920, values(40, 0.3), values(40, 2.7));
        vimotest::raw_file();
    }
    static double index(int k, int year) {
        using namespace vimodata;
        return ax(ad(k) + year - fy(k));
    }
    static int flag(int k, int year) {
        using namespace vimodata;
        return xok(ad(k) + year - fy(k));
    }
};

TEST_F(VimoLeaveOneOut, ChronologyCopyHoldsTheOtherCoresMean) {
    using namespace vimodata;
    ASSERT_EQ(nd, 4);
    for (const bool core_on_top : {true, false}) {
        tr1 = core_on_top ? 1 : 4;
        tr2 = core_on_top ? 4 : 1;
        ASSERT_TRUE(vimoutil::remove_tree());
        const int g = core_on_top ? 6 : 5;
        for (int y = 1920; y <= 1939; ++y) {
            if (y == 1935)
                continue;
            const double others = (index(2, y) + index(3, y)) / 2.0;
            EXPECT_NEAR(index(g, y), others, 1e-12) << y;
            EXPECT_EQ(flag(g, y), 1);
        }
        for (int y = 1910; y <= 1919; ++y)
            EXPECT_NEAR(index(g, y), index(2, y), 1e-12) << y; // A and B: B alone remains
        for (int y = 1900; y <= 1909; ++y) {
            EXPECT_EQ(index(g, y), 1.0) << y; // A alone
            EXPECT_EQ(flag(g, y), 0) << y;
        }
        // A's missing ring was no part of the mean; the years after A keep the chronology.
        for (int y : {1935, 1940, 1959})
            EXPECT_EQ(index(g, y), index(4, y)) << y;
    }
}

TEST_F(VimoLeaveOneOut, NoneForOtherPairs) {
    using namespace vimodata;
    auto unchanged = [](int copy, int source) { return rings_of(copy) == rings_of(source); };
    struct Pair {
        int top, bottom;
    };
    for (const Pair p : {Pair{1, 2}, Pair{2, 1}}) { // two cores
        tr1 = p.top;
        tr2 = p.bottom;
        ASSERT_TRUE(vimoutil::remove_tree());
        EXPECT_TRUE(unchanged(5, p.top));
        EXPECT_TRUE(unchanged(6, p.bottom));
    }
    // The current file is an index file: its "cores" are no part of its chronology.
    rftype(1) = 4;
    tr1 = 1;
    tr2 = 4;
    ASSERT_TRUE(vimoutil::remove_tree());
    EXPECT_TRUE(unchanged(6, 4));
    rftype(1) = 3;

    // Another list entry's chronology.
    cnam(2) = core::pad("other.rwl", kLabel);
    rftype(2) = 3;
    rawok(2) = 1;
    nfil = 2;
    cfy(2) = cfy(1);
    cly(2) = cly(1);
    cyr(2) = cyr(1);
    for (int j = 1; j <= cyr(1); ++j) {
        crn(j, 2) = crn(j, 1);
        num(j, 2) = num(j, 1);
    }
    vimoutil::show_crns();
    ASSERT_EQ(nd, 5);
    tr1 = 1;
    tr2 = 5;
    ASSERT_TRUE(vimoutil::remove_tree());
    EXPECT_TRUE(unchanged(7, 5));
    tr2 = 4;
    ASSERT_TRUE(vimoutil::remove_tree());
    EXPECT_FALSE(unchanged(7, 4));
}

} // namespace
