#include "figures/common/boot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

// One replicate read back from a replicate file.
struct Rep {
    int number = 0, first = 0;
    std::vector<int> crn, num, rcs, rcsn;
};

// The replicates of a file, read with the documented (I8,2X,I8,7X,I4) headers; reading stops at
// the first line that is no header (lines a writer adds after its replicates).
std::vector<Rep> read_reps(const std::string& name) {
    const std::vector<std::string> lines = testsupport::lines_of(name);
    std::vector<Rep> reps;
    std::size_t at = 0;
    auto block = [&](std::vector<int>& v, int& first, int& number) {
        if (at >= lines.size() || lines[at].size() != 77)
            return false;
        const std::string& h = lines[at++];
        const int count = std::stoi(h.substr(0, 8));
        first = std::stoi(h.substr(10, 8));
        number = std::stoi(h.substr(25, 4));
        while (static_cast<int>(v.size()) < count) {
            const std::string& l = lines.at(at++);
            for (std::size_t c = 0; c + 4 <= l.size(); c += 4)
                v.push_back(std::stoi(l.substr(c, 4)));
        }
        return true;
    };
    for (;;) {
        Rep r;
        int f = 0, n = 0;
        if (!block(r.crn, r.first, r.number) || !block(r.num, f, n) || !block(r.rcs, f, n) ||
            !block(r.rcsn, f, n))
            break;
        reps.push_back(r);
    }
    return reps;
}

std::string i4s(const std::vector<int>& v) {
    std::string out, line;
    for (std::size_t i = 0; i < v.size(); ++i) {
        char b[16];
        std::snprintf(b, sizeof b, "%4d", v[i]);
        line += v[i] < -999 || v[i] > 9999 ? "****" : b;
        if ((i + 1) % 26 == 0 || i + 1 == v.size()) {
            out += line + "\n";
            line.clear();
        }
    }
    return out;
}

std::string head(int count, int first, const char* tag, int rep) {
    char b[100];
    std::snprintf(b, sizeof b, "%8d=N%8d=I %s%4d%42s(26I4)\n", count, first, tag, rep, "");
    return b;
}

class BootTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
        dir_.enter("boot");
    }
    void TearDown() override {
        gfx::test::clear_script();
        dir_.leave();
    }
    // A series of the given rings (a negative value is a missing ring).
    static int add(const std::string& name, int first, const std::vector<double>& v, int pith = 0) {
        const int i = testsupport::append_series(name, first, static_cast<int>(v.size()), pith);
        for (int k = 1; k <= yr(i); ++k) {
            x(ad(i) + k - 1) = std::abs(v[static_cast<std::size_t>(k - 1)]);
            xok(ad(i) + k - 1) = v[static_cast<std::size_t>(k - 1)] < 0 ? 0 : 1;
        }
        return i;
    }
    // The run over the whole store: slots 1 and 2 spanned as the studies span them.
    static study::Boot whole(bool from_age1 = false) {
        int first = fy(1), last = ly(1);
        for (int s = 2; s <= nc; ++s) {
            first = std::min(first, fy(s));
            last = std::max(last, ly(s));
        }
        int a1 = 0, m = 0;
        study::boot_ages(a1, m);
        cfy(1) = first;
        cyr(1) = last - first + 1;
        cfy(2) = a1;
        cly(2) = cyr(2) = m;
        return study::Boot{first, last - first + 1, m, 1, 2, from_age1};
    }
    testsupport::WorkDir dir_;
};

// Rings of a pseudo-random width in 0.3 .. 2.3 mm.
std::vector<double> rings(int n, unsigned seed) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j) {
        seed = seed * 1103515245u + 12345u;
        v.push_back(0.3 + ((seed >> 8) % 2000) / 1000.0);
    }
    return v;
}

TEST_F(BootTest, WriterBlocksAreByteExact) {
    for (int n : {26, 27, 260, 261}) {
        SCOPED_TRACE(n);
        const int nage = n / 2 + 1;
        std::vector<int> chron, counts, curve, acounts;
        for (int i = 1; i <= n; ++i) {
            num(i, 3) = chron.emplace_back(1000 + 7 * i);
            num(i, 1) = counts.emplace_back(i % 13);
        }
        for (int a = 1; a <= nage; ++a) {
            crn(a, 2) = 0.0625 * a; // x 1000 is a half at odd a: rounded up
            curve.push_back(static_cast<int>(std::floor(62.5 * a + 0.5)));
            num(a, 2) = acounts.emplace_back(a % 5);
        }
        plot::BootFile f;
        ASSERT_TRUE(plot::boot_open(f, "rep.boot"));
        plot::boot_write(f, 7, -12, n, nage);
        plot::boot_write(f, 1001, -12, n, nage);
        plot::boot_close(f);
        auto rep = [&](int r) {
            return head(n, -12, " CRN", r) + i4s(chron) + head(n, -12, " Num", r) + i4s(counts) +
                   head(nage, 1, " RCS", r) + i4s(curve) + head(nage, 1, " RCS", r) + i4s(acounts);
        };
        EXPECT_EQ(fixtures::slurp("rep.boot"), rep(7) + rep(1001));
        EXPECT_EQ(num(nage, 4), curve.back());
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(BootTest, WriterStarsValuesBeyondFourColumnsAndCountsThemOnce) {
    num(1, 3) = 10000;
    num(2, 3) = -1000;
    num(3, 3) = 9999;
    num(4, 3) = -999;
    crn(1, 2) = 12.0;            // a 12 mm curve value
    gfx::test::click(100, 2000); // answers the message box
    plot::BootFile f;
    ASSERT_TRUE(plot::boot_open(f, "stars.boot"));
    plot::boot_write(f, 1, 1, 4, 1);
    plot::boot_write(f, 2, 1, 4, 1);
    plot::boot_close(f);
    const auto lines = testsupport::lines_of("stars.boot");
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[1], "********9999-999");
    EXPECT_EQ(lines[5], "****");
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"6 values outside -999..9999 written as **** in stars.boot"});
}

TEST_F(BootTest, WriterSkipsAFileThatFailedToOpen) {
    gfx::test::click(100, 2000); // answers the message box
    crn(1, 2) = 1.5;
    plot::BootFile f;
    EXPECT_FALSE(plot::boot_open(f, "no/such/dir/x.boot"));
    plot::boot_write(f, 1, 1, 1, 1);
    plot::boot_close(f);
    EXPECT_EQ(num(1, 4), 1500); // the curve x 1000 is kept for the caller all the same
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_FALSE(std::filesystem::exists("no/such/dir/x.boot"));
}

TEST(BootExtremes, RankOfTheLimits) {
    const std::pair<int, int> cases[] = {{1000, 25}, {2000, 25}, {980, 25}, {940, 24}, {500, 13},
                                         {60, 2},    {59, 1},    {20, 1},   {1, 1}};
    for (const auto& [count, k] : cases)
        EXPECT_EQ(study::Extremes::rank(count), k) << count;
}

TEST(BootExtremes, ListsHoldTheOrderStatisticsOfAllValuesOffered) {
    // Many ties, and values of 10 and more, which must reach the low list as well.
    for (int total : {1000, 30, 3}) {
        SCOPED_TRACE(total);
        study::Extremes e(2);
        std::vector<double> all;
        unsigned s = 7;
        for (int i = 0; i < total; ++i) {
            s = s * 1103515245u + 12345u;
            const double v = 10.0 + static_cast<double>((s >> 10) % 40) / 4.0;
            all.push_back(v);
            e.offer(2, v);
        }
        std::sort(all.begin(), all.end());
        EXPECT_EQ(e.count(1), 0);
        EXPECT_EQ(e.count(2), total);
        for (int k = 1; k <= std::min(total, 25); ++k) {
            EXPECT_EQ(e.high(2, 26 - k), all[all.size() - static_cast<std::size_t>(k)]) << k;
            EXPECT_EQ(e.low(2, 26 - k), all[static_cast<std::size_t>(k - 1)]) << k;
        }
        const int k = study::Extremes::rank(total);
        EXPECT_EQ(e.upper(2), all[all.size() - static_cast<std::size_t>(k)]);
        EXPECT_EQ(e.lower(2), all[static_cast<std::size_t>(k - 1)]);
    }
}

TEST_F(BootTest, DrawnSeriesCountAsOftenAsDrawnAndRatiosUseTheCurveFloor) {
    add("A", 1001, {1.0, 0.01, 1.0});
    add("B", 1001, {4.0, 4.0, 4.0});
    const study::Boot b = whole();
    // Series A twice: the curve at age 2 is (1 + 1 + 4) / 3, and each year has three rings.
    study::boot_replicate(b, {1, 1, 2});
    EXPECT_DOUBLE_EQ(crn(2, 2), 2.0);
    EXPECT_EQ(num(2, 2), 3);
    EXPECT_DOUBLE_EQ(crn(1, 1), (0.5 + 0.5 + 2.0) / 3.0);
    EXPECT_EQ(num(1, 1), 3);
    // Series A alone: the curve is its rings (3 rings an age, no smoothing); the 0.01 mm ring is
    // divided by the 0.02 mm floor.
    study::boot_replicate(b, {1});
    EXPECT_DOUBLE_EQ(crn(3, 2), 0.01);
    EXPECT_DOUBLE_EQ(crn(2, 1), 0.5);
    EXPECT_DOUBLE_EQ(crn(1, 1), 1.0);
}

// The all-series replicate, computed here on its own: mean by age, the age-dependent spline
// from the first age with rings (or age 1), ratios to the floored curve, mean by year.
TEST_F(BootTest, AllSeriesReplicateIsTheOneCurveChronology) {
    for (bool from_age1 : {false, true}) {
        SCOPED_TRACE(from_age1);
        testsupport::reset_data();
        for (int s = 1; s <= 6; ++s) {
            std::vector<double> v = rings(30 + 4 * s, 100u + static_cast<unsigned>(s));
            if (s == 3)
                v[5] = -v[5]; // a missing ring
            add("S" + std::to_string(s), 1000 + 3 * s, v, s == 2 ? 1000 : 0);
        }
        const study::Boot b = whole(from_age1);
        core::Rng rng(study::kBootSeed);
        plot::BootFile f;
        ASSERT_TRUE(plot::boot_open(f, "all.boot"));
        study::Extremes years, ages;
        study::boot_limits(b, rng, &f, years, ages);
        plot::boot_close(f);

        core::Vec1<double> sum(b.m), curve(b.m), chron(b.n);
        core::Vec1<int> cnt(b.m), ycnt(b.n);
        for (int s = 1; s <= nc; ++s)
            for (int j = 1; j <= yr(s); ++j)
                if (xok(ad(s) + j - 1) == 1) {
                    sum(fy(s) - pth(s) + j) += x(ad(s) + j - 1);
                    cnt(fy(s) - pth(s) + j) += 1;
                }
        int a0 = from_age1 ? 1 : 0;
        for (int a = 1; a <= b.m; ++a) {
            curve(a) = cnt(a) > 0 ? sum(a) / cnt(a) : 0.0;
            if (a0 == 0 && cnt(a) > 0)
                a0 = a;
        }
        EXPECT_EQ(a0, from_age1 ? 1 : 2);
        const int len = b.m - a0 + 1;
        stand::spline3(len, core::Span1<const double>(&curve(a0), len), core::Span1<const int>(&cnt(a0), len),
                       4, core::Span1<double>(&curve(a0), len), 0);
        for (int s = 1; s <= nc; ++s)
            for (int j = 1; j <= yr(s); ++j)
                if (xok(ad(s) + j - 1) == 1) {
                    chron(fy(s) - b.first + j) +=
                        x(ad(s) + j - 1) / std::max(curve(fy(s) - pth(s) + j), 0.02);
                    ycnt(fy(s) - b.first + j) += 1;
                }
        const std::vector<Rep> reps = read_reps("all.boot");
        ASSERT_EQ(reps.size(), 1001u);
        const Rep& all = reps.back();
        EXPECT_EQ(all.number, 1001);
        EXPECT_EQ(all.first, b.first);
        ASSERT_EQ(static_cast<int>(all.crn.size()), b.n);
        ASSERT_EQ(static_cast<int>(all.rcs.size()), b.m);
        for (int i = 1; i <= b.n; ++i) {
            EXPECT_EQ(all.num[static_cast<std::size_t>(i - 1)], ycnt(i)) << i;
            EXPECT_EQ(all.crn[static_cast<std::size_t>(i - 1)], std::lround(1000.0 * chron(i) / ycnt(i)))
                << i;
        }
        for (int a = 1; a <= b.m; ++a) {
            EXPECT_EQ(all.rcsn[static_cast<std::size_t>(a - 1)], cnt(a)) << a;
            EXPECT_EQ(all.rcs[static_cast<std::size_t>(a - 1)], std::lround(1000.0 * curve(a))) << a;
        }
    }
}

// Each limit is the k-th value from either end of the resampled replicates read back from the
// file, k = count / 40 within 1..25; an index no replicate reached takes the all-series value.
TEST_F(BootTest, LimitsAreOrderStatisticsOfTheReplicateFile) {
    for (int s = 1; s <= 7; ++s)
        add("S" + std::to_string(s), 1000 + 5 * s, rings(25 + 3 * s, 7u * static_cast<unsigned>(s)));
    // Year index 15 (1019) has no present ring at all.
    for (int s = 1; s <= nc; ++s)
        if (fy(s) <= 1019 && ly(s) >= 1019)
            xok(ad(s) + 1019 - fy(s)) = 0;
    const study::Boot b = whole();
    core::Rng rng(study::kBootSeed);
    plot::BootFile f;
    ASSERT_TRUE(plot::boot_open(f, "lim.boot"));
    study::Extremes years, ages;
    study::boot_limits(b, rng, &f, years, ages);
    plot::boot_close(f);
    const std::vector<Rep> reps = read_reps("lim.boot");
    ASSERT_EQ(reps.size(), 1001u);

    auto check = [&](int rows, int lo_slot, int all_slot, auto values, auto counts, const char* what) {
        std::vector<int> seen_ranks;
        for (int i = 1; i <= rows; ++i) {
            std::vector<int> v;
            for (int r = 0; r < 1000; ++r)
                if (counts(reps[static_cast<std::size_t>(r)], i) > 0)
                    v.push_back(values(reps[static_cast<std::size_t>(r)], i));
            std::sort(v.begin(), v.end());
            const long lo = std::lround(1000.0 * crn(i, lo_slot)),
                       hi = std::lround(1000.0 * crn(i, lo_slot + 1));
            if (v.empty()) {
                EXPECT_EQ(crn(i, lo_slot), crn(i, all_slot)) << what << i;
                EXPECT_EQ(crn(i, lo_slot + 1), crn(i, all_slot)) << what << i;
                seen_ranks.push_back(0);
                continue;
            }
            const int c = static_cast<int>(v.size());
            const int k = std::min(25, std::max(1, (c + 20) / 40));
            seen_ranks.push_back(k);
            EXPECT_EQ(lo, v[static_cast<std::size_t>(k - 1)]) << what << i << " c " << c;
            EXPECT_EQ(hi, v[v.size() - static_cast<std::size_t>(k)]) << what << i << " c " << c;
        }
        return seen_ranks;
    };
    const auto yr_ranks = check(
        b.n, 3, 1, [](const Rep& r, int i) { return r.crn[static_cast<std::size_t>(i - 1)]; },
        [](const Rep& r, int i) { return r.num[static_cast<std::size_t>(i - 1)]; }, "year ");
    check(
        b.m, 5, 2, [](const Rep& r, int a) { return r.rcs[static_cast<std::size_t>(a - 1)]; },
        [](const Rep& r, int a) { return r.rcsn[static_cast<std::size_t>(a - 1)]; }, "age ");
    // The fixture reaches ranks below 25 and an index without rings.
    EXPECT_EQ(yr_ranks[14], 0);
    EXPECT_LT(*std::min_element(yr_ranks.begin(), yr_ranks.begin() + 5), 25);
    EXPECT_EQ(*std::max_element(yr_ranks.begin(), yr_ranks.end()), 25);
    // Slots 1 and 2 keep the all-series replicate; the limit slots carry their spans.
    EXPECT_EQ(std::lround(1000.0 * crn(30, 1)), reps.back().crn[29]);
    EXPECT_EQ(cfy(3), b.first);
    EXPECT_EQ(cyr(4), b.n);
    EXPECT_EQ(cfy(5), 2);
    EXPECT_EQ(cyr(6), b.m);
}

TEST_F(BootTest, OneSeriesGivesLimitsEqualToTheChronologyEvenAbove10mm) {
    add("BIG", 1500, {12.0, 13.5, 14.0, 12.5, 15.0});
    const study::Boot b = whole();
    core::Rng rng(study::kBootSeed);
    study::Extremes years, ages;
    study::boot_limits(b, rng, nullptr, years, ages);
    for (int i = 1; i <= b.n; ++i) {
        EXPECT_EQ(years.count(i), 1000);
        EXPECT_DOUBLE_EQ(crn(i, 3), crn(i, 1));
        EXPECT_DOUBLE_EQ(crn(i, 4), crn(i, 1));
    }
    for (int a = 2; a <= b.m; ++a) {
        EXPECT_GE(crn(a, 5), 12.0);
        EXPECT_DOUBLE_EQ(crn(a, 5), crn(a, 2));
        EXPECT_DOUBLE_EQ(crn(a, 6), crn(a, 2));
    }
}

} // namespace

// Mean and spread from sums: mean where a row has replicates, the divide-by-c deviation from 3
// replicates on, rows without replicates (and stale values) 0.
TEST_F(BootTest, MomentsOfTheSums) {
    struct Row {
        std::vector<double> v; // the replicates' values of the row
        double mean, sd;
    };
    const Row rows[] = {
        {{}, 0.0, 0.0},
        {{1.5}, 1.5, 0.0},
        {{1.0, 3.0}, 2.0, 0.0},
        {{1.0, 2.0, 6.0}, 3.0, std::sqrt(14.0 / 3.0)}, // squares 1 + 1 + 9 about the mean 3
        {{2.0, 2.0, 2.0, 2.0}, 2.0, 0.0},
    };
    for (int s = 30; s <= 33; ++s)
        crn(7, s) = 9.0; // stale
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int r = static_cast<int>(i) + 1;
        crn(r, 10) = crn(r, 12) = 0.0;
        num(r, 10) = static_cast<int>(rows[i].v.size());
        for (double v : rows[i].v) {
            crn(r, 10) += v;
            crn(r, 12) += v * v;
        }
    }
    study::boot_moments(10, 12, static_cast<int>(std::size(rows)), 30, 31);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_DOUBLE_EQ(crn(r, 30), rows[i].mean) << r;
        EXPECT_NEAR(crn(r, 31), rows[i].sd, 1e-12) << r;
    }
    EXPECT_EQ(crn(7, 30), 0.0);
    EXPECT_EQ(crn(7, 31), 0.0);
    // The sample form: divisor c - 1 from 2 replicates on (one replicate has no spread).
    const double sample[] = {0.0, 0.0, std::sqrt(2.0), std::sqrt(14.0 / 2.0), 0.0};
    study::boot_moments(10, 12, static_cast<int>(std::size(rows)), 32, 33, true);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int r = static_cast<int>(i) + 1;
        EXPECT_DOUBLE_EQ(crn(r, 32), rows[i].mean) << r;
        EXPECT_NEAR(crn(r, 33), sample[i], 1e-12) << r;
    }
    EXPECT_EQ(crn(7, 33), 0.0);
}

// The spread run: replicate 0 of all series first, then 1000 resampled ones, each in the file
// and summed per year and age where it has rings.
TEST_F(BootTest, SpreadRunSumsReplicateZeroThenTheResampledOnes) {
    add("A", 1001, rings(30, 7), 1000);
    add("B", 1011, rings(20, 9), 1008);
    const study::Boot b = whole(true);
    core::Rng rng(study::kBootSeed);
    plot::BootFile f;
    ASSERT_TRUE(plot::boot_open(f, "spread.boot"));
    study::boot_sums(b, rng, &f, 21);
    plot::boot_close(f);
    const auto lines = testsupport::lines_of("spread.boot");
    // Per replicate: CRN header + 2 lines, Num header + 2 lines, two RCS blocks of 1 + 2 lines.
    ASSERT_EQ(lines.size(), 1001u * 12);
    auto field = [&](std::size_t line, int k) {
        return std::stoi(lines[line].substr(static_cast<std::size_t>(4 * k), 4));
    };
    ASSERT_EQ(b.n, 30);
    std::vector<double> sum(31, 0.0);
    std::vector<int> count(31, 0);
    for (std::size_t r = 0; r < 1001; ++r) {
        const std::size_t at = 12 * r;
        EXPECT_EQ(std::stoi(lines[at].substr(25, 4)), static_cast<int>(r));
        for (int i = 0; i < 30; ++i)
            if (field(at + 4 + static_cast<std::size_t>(i / 26), i % 26) > 0) {
                sum[static_cast<std::size_t>(i + 1)] +=
                    field(at + 1 + static_cast<std::size_t>(i / 26), i % 26) / 1000.0;
                count[static_cast<std::size_t>(i + 1)] += 1;
            }
    }
    for (int i = 1; i <= 30; ++i) {
        EXPECT_EQ(num(i, 21), count[static_cast<std::size_t>(i)]) << i;
        EXPECT_NEAR(crn(i, 21), sum[static_cast<std::size_t>(i)], 0.0005 * 1001) << i;
    }
    // Year 1001 holds series A alone, 1011 both; replicate 0 is all series.
    std::vector<int> all;
    study::boot_all(2, all);
    study::boot_replicate(b, all);
    EXPECT_EQ(field(1, 0), std::lround(1000.0 * crn(1, 1)));
    EXPECT_LT(num(1, 21), 1001);
    EXPECT_EQ(num(11, 21), 1001);
    // No ring of age 1 (smoothed as 0, in no replicate's sums); age 2 is A's alone, age 4 both series'.
    EXPECT_EQ(num(1, 22), 0);
    EXPECT_LT(num(2, 22), 1001);
    EXPECT_EQ(num(4, 22), 1001);
}
