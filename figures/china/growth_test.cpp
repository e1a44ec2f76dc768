// Growth-rate groups: the group rule and the engine's own allocation, the tables of entries 63
// and 65 against sums formed here, the three figures and their redraw, a missing site file.
#include "figures/china/growth.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <vector>

#include "engine/curvefit.h"
#include "series/store.h"
#include "testing/china_sites.h"

namespace {

using namespace detdata;
using ctest::Ser;
namespace fs = std::filesystem;

TEST(GrowthGroups, SizesFollowTheRule) {
    struct Case {
        int n;
        std::array<int, 4> want;
    };
    for (const Case& c : {Case{7, {1, 2, 2, 2}}, Case{100, {25, 25, 25, 25}}, Case{101, {25, 25, 26, 25}}}) {
        std::array<int, 4> got{};
        for (int i = 1; i <= c.n; ++i)
            ++got[static_cast<std::size_t>(china::growth_group(i, c.n) - 1)];
        EXPECT_EQ(got, c.want) << c.n;
    }
}

class Growth : public ctest::Sites {
  protected:
    // One series a site, constant widths 0.1 k mm for site k (so the growth order is the site
    // order), of different spans: group 1 is site 1, group 2 sites 2 and 3 (no tree in 1052-1069),
    // group 3 sites 4 and 5, group 4 sites 6 and 7. Ring 10 of site 1 is missing.
    static void write_seven() {
        const int first[7] = {1000, 1000, 1070, 1010, 1012, 1005, 1020};
        const int rings[7] = {50, 52, 50, 55, 51, 53, 50};
        std::vector<std::vector<Ser>> sites;
        for (int k = 1; k <= 7; ++k) {
            Ser s{"S" + std::to_string(k), first[k - 1], std::vector<int>(rings[k - 1], 100 * k)};
            if (k == 1)
                s.v[9] = -1;
            sites.push_back({s});
        }
        ctest::write_sites(sites);
    }
    // Site k's group.
    static int group(int k) { return k == 1 ? 1 : (k + 2) / 2; }
    // values by key (key = row of a table) summed per group (0 = all) over the present rings;
    // then means where counted, and spline of `years` (0: none) over the counted rows lo..hi.
    struct Table {
        std::vector<double> v;
        std::vector<int> n;
    };
    static Table table(int q, const core::Vec1<double>& values, int (*key)(int s, int k)) {
        Table t{std::vector<double>(kYearCap + 1), std::vector<int>(kYearCap + 1)};
        for (int s = 1; s <= nc; ++s)
            if (q == 0 || group(s) == q)
                for (int k = 1; k <= yr(s); ++k)
                    if (xok(ad(s) + k - 1) == 1) {
                        const auto r = static_cast<std::size_t>(key(s, k));
                        t.v[r] += values(ad(s) + k - 1);
                        ++t.n[r];
                    }
        for (std::size_t r = 0; r < t.v.size(); ++r)
            if (t.n[r] > 0)
                t.v[r] /= t.n[r];
        return t;
    }
    static std::vector<double> smoothed(const Table& t, int lo, int hi) {
        const int m = hi - lo + 1;
        std::vector<double> y(t.v.begin() + lo, t.v.begin() + hi + 1), g(y.size());
        std::vector<int> ok(y.size());
        for (int i = 0; i < m; ++i)
            ok[static_cast<std::size_t>(i)] = t.n[static_cast<std::size_t>(lo + i)] > 0 ? 1 : 0;
        stand::spline_miss(m, core::Span1<const double>(y.data(), m), 50, core::Span1<double>(g.data(), m),
                           core::Span1<const int>(ok.data(), m));
        return g;
    }
    // Slot s holds table t over rows lo..hi (values `want` where given), counts and flags.
    static void expect_slot(int s, const Table& t, int lo, int hi,
                            const std::vector<double>* want = nullptr) {
        for (int r = lo; r <= hi; ++r) {
            const auto i = static_cast<std::size_t>(r);
            EXPECT_EQ(num(r, s), t.n[i]) << s << " row " << r;
            EXPECT_EQ(okc(r, s), t.n[i] > 0 ? 1 : 0) << s << " row " << r;
            const double v = want != nullptr ? (*want)[static_cast<std::size_t>(r - lo)] : t.v[i];
            if (t.n[i] > 0)
                EXPECT_NEAR(crn(r, s), v, 1e-12) << s << " row " << r;
        }
    }
};

TEST_F(Growth, RingAndYearTablesOfOneCurve) {
    write_seven();
    china::bbb_fs();
    ASSERT_EQ(nc, 7);
    for (int i = 1; i <= 7; ++i)
        ASSERT_EQ(tre(i), i);
    EXPECT_TRUE(fs::exists("zzz.prn"));
    EXPECT_EQ(fs::file_size("zzz.prn"), 0u);
    // By ring number: group 1 alone has no ring 10; rows 51 and 52 of group 2 hold site 2 alone.
    EXPECT_EQ(num(10, 2), 0);
    EXPECT_EQ(okc(10, 2), 0);
    EXPECT_NEAR(crn(11, 2), 0.1, 1e-12);
    EXPECT_NEAR(crn(50, 3), 0.25, 1e-12);
    EXPECT_NEAR(crn(52, 3), 0.2, 1e-12);
    EXPECT_EQ(num(52, 3), 1);
    const int widest[5] = {0, 50, 52, 55, 53};
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(cfy(q + 1), 1);
        EXPECT_EQ(cly(q + 1), widest[q]);
        expect_slot(q + 1, table(q, x, [](int, int k) { return k; }), 1, widest[q]);
    }
    expect_slot(10, table(0, x, [](int, int k) { return k; }), 1, 55);
    // By year row of slot 1 (year 1000 = row 1), smoothed over each group's own rows.
    ASSERT_EQ(cfy(1), 1000);
    ASSERT_EQ(cly(1), 1119);
    const int lo[5] = {0, 1, 1, 11, 6}, hi[5] = {0, 50, 120, 65, 70};
    auto by_year = [](int s, int k) { return fy(s) - 1000 + k; };
    for (int q = 1; q <= 4; ++q) {
        EXPECT_EQ(cfy(q + 5), lo[q]);
        EXPECT_EQ(cly(q + 5), hi[q]);
        EXPECT_EQ(cyr(q + 5), hi[q] - lo[q] + 1);
        const Table t = table(q, dx, by_year);
        const auto g = smoothed(t, lo[q], hi[q]);
        expect_slot(q + 5, t, lo[q], hi[q], &g);
    }
    for (int r = 53; r <= 70; ++r) // group 2 has no tree in 1052-1069
        EXPECT_EQ(num(r, 7) + okc(r, 7), 0) << r;
    const Table all = table(0, dx, by_year);
    for (int r = 1; r <= 120; ++r)
        EXPECT_EQ(num(r, 11), all.n[static_cast<std::size_t>(r)]) << r;
}

TEST_F(Growth, AgeTablesStartAtThePith) {
    write_seven();
    fixtures::write_file("../../raw/bbb/DLHm.pth", fixtures::pith_line("S1", 980, 0.1));
    china::bbb_fs3();
    ASSERT_EQ(nc, 7);
    ASSERT_EQ(pth(1), 980);
    // Site 1's first ring is at age 21; the others' at age 2 (pith the year before).
    auto age = [](int s, int k) { return fy(s) - pth(s) + k; };
    EXPECT_EQ(cfy(8), 2);
    EXPECT_EQ(cly(8), 70);
    EXPECT_EQ(cfy(4), 21);
    EXPECT_EQ(cly(4), 70);
    // Ages 57 to 70 hold site 1 alone: its own index, unsmoothed in slot 9.
    EXPECT_EQ(num(60, 9), 1);
    EXPECT_DOUBLE_EQ(crn(60, 9), dx(ad(1) + 39));
    expect_slot(9, table(0, dx, age), 2, 70);
    const Table raw = table(0, x, age);
    const auto g8 = smoothed(raw, 2, 70);
    expect_slot(8, raw, 2, 70, &g8);
    for (int q = 1; q <= 4; ++q) {
        const Table t = table(q, dx, age);
        const auto g = smoothed(t, cfy(q + 3), cly(q + 3));
        expect_slot(q + 3, t, cfy(q + 3), cly(q + 3), &g);
    }
}

// A pith 10100 years before the first ring gives ages beyond the tables: the series is left out
// of them, with one message.
TEST_F(Growth, AgesBeyondTheTablesLeftOut) {
    write_seven();
    fixtures::write_file("../../raw/bbb/GMm.pth", fixtures::pith_line("S2", -9100, 0.1));
    answer();
    china::bbb_fs3();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"1 series with ring ages outside 1 to 10000 left out"});
    // Group 2 keeps site 3 alone.
    EXPECT_EQ(cfy(5), 2);
    EXPECT_EQ(cly(5), 51);
    EXPECT_EQ(num(2, 5), 1);
    EXPECT_EQ(num(2, 9), 6);
}

// With 100 series the engine's four curves take 26, 26, 26 and 22 of them.
TEST_F(Growth, FourEngineCurvesOfOneHundredSeries) {
    std::vector<std::vector<Ser>> sites(7);
    for (int i = 0; i < 100; ++i)
        sites[static_cast<std::size_t>(i % 7)].push_back(
            ctest::grown("T" + std::to_string(i), 1000 + i % 13, 60 + i % 9, 300 + 17 * i, i));
    ctest::write_sites(sites);
    china::bbb_fs2();
    ASSERT_EQ(nc, 100);
    EXPECT_EQ(cf, 2);
    std::array<int, 4> got{};
    for (int i = 1; i <= nc; ++i)
        ++got[static_cast<std::size_t>(trm(i) - 1)];
    EXPECT_EQ(got, (std::array<int, 4>{26, 26, 26, 22}));
    EXPECT_EQ(cyr(2), cyr(1));
}

TEST_F(Growth, FiguresAndTheirRedraw) {
    write_seven();
    china::bbb_fs();
    gfx::erase();
    china::bbb_fsd();
    testsupport::expect_captions({{"Single RCS Curve", 600, 230, 15, 22},
                                  {"4 RCS curves by Growth Rate", 600, 630, 15},
                                  {"Single RCS Chronology", 600, 1130, 15},
                                  {"One RCS curve indices averaged by Growth Rate", 500, 1530, 15}});
    for (int c : {12, 9, 11})
        EXPECT_FALSE(ctest::lines_in(c).empty()) << c;
    expect_redraw(63, china::bbb_fsd);

    china::bbb_fs2();
    gfx::erase();
    china::bbb_fs2d();
    testsupport::expect_captions({{"Four RCS curves based on Growth Rate", 700, 230, 15},
                                  {"Four Chronologies - Means 1.0", 300, 830, 15},
                                  {"Single RCS curve chronology", 300, 1300, 15},
                                  {"Four RCS curve chronology", 1200, 1300, 12}});
    expect_redraw(64, china::bbb_fs2d);

    china::bbb_fs3();
    gfx::erase();
    china::bbb_fs3d();
    testsupport::expect_captions({{"Single RCS Curve", 600, 230, 15},
                                  {"Chronology Indices by Age", 300, 730, 15},
                                  {"Growth-rate Chronologies by Age", 300, 1230, 15}});
    expect_redraw(65, china::bbb_fs3d);
}

TEST_F(Growth, AMissingSiteFileEndsEachStudy) {
    write_seven();
    fs::remove("../../raw/bbb/chin006m.raw");
    struct Case {
        void (*study)();
        void (*draw)();
    };
    for (const Case& c : {Case{china::bbb_fs, china::bbb_fsd}, Case{china::bbb_fs2, china::bbb_fs2d},
                          Case{china::bbb_fs3, china::bbb_fs3d}}) {
        gfx::erase();
        answer(2);
        c.study();
        testsupport::expect_ended("China", "../../raw/bbb/chin006m.raw", "zzz.prn", c.draw);
    }
}

} // namespace
