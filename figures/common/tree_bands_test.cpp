#include "figures/common/tree_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array.h"
#include "engine/curvefit.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

constexpr int kFirst = 1000; // first year of the chronology slot; no series before 1005
constexpr int kRows = 260;

// The splines' bands of v, worked out here from the engine's spline alone.
struct Bands {
    std::vector<double> low, rest, band, high;
};
Bands split(const std::vector<double>& v, bool ratio) {
    const int n = static_cast<int>(v.size());
    Bands b{std::vector<double>(v.size()), std::vector<double>(v.size()), std::vector<double>(v.size()),
            std::vector<double>(v.size())};
    stand::splinet(n, core::Span1<const double>(v.data(), n), 100, core::Span1<double>(b.low.data(), n));
    for (std::size_t k = 0; k < v.size(); ++k)
        b.rest[k] = ratio ? v[k] / b.low[k] : v[k] - b.low[k];
    stand::splinet(n, core::Span1<const double>(b.rest.data(), n), 15, core::Span1<double>(b.band.data(), n));
    for (std::size_t k = 0; k < v.size(); ++k)
        b.high[k] = ratio ? b.rest[k] / b.band[k] : b.rest[k] - b.band[k];
    return b;
}

double mean_of(const std::vector<double>& v) {
    double s = 0;
    for (double x : v)
        s += x;
    return s / static_cast<double>(v.size());
}
double sd_of(const std::vector<double>& v) {
    const double m = mean_of(v);
    double q = 0;
    for (double x : v)
        q += (x - m) * (x - m);
    return std::sqrt(q / static_cast<double>(v.size() - 1));
}

class TreeBands : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
    }

    // Six series starting 20 years apart from 1005 (depths 1 to 6), each to 1240, around 1 with
    // their own wiggles; series 6 has a missing ring in 1150, series 2 a ring of the same value
    // as series 1 in every year (a year of depth 2 has no spread). Slot f gets depth and the
    // mean of the present indices; its rows before 1005 have depth 0.
    void fixture(int f) {
        for (int i = 1; i <= 6; ++i) {
            const int first = 1005 + 20 * (i - 1), n = 1240 - first + 1;
            const int s = testsupport::append_series("S" + std::to_string(i), first, n);
            for (int k = 1; k <= n; ++k) {
                const int y = first + k - 1, p = ad(s) + k - 1;
                dx(p) = 1.0 + 0.3 * std::sin(0.05 * y) + 0.1 * std::cos(1.7 * y + i * (i == 2 ? 0 : 1)) +
                        0.02 * ((y * 7 + i * 13) % 11) * (i == 2 ? 0 : 1) +
                        (i == 1 ? 0.02 * ((y * 7 + 13) % 11) : 0);
                xok(p) = i == 6 && y == 1150 ? 0 : 1;
            }
        }
        cfy(f) = kFirst;
        cyr(f) = kRows;
        cly(f) = kFirst + kRows - 1;
        for (int r = 1; r <= kRows; ++r) {
            double s = 0;
            int n = 0;
            for (int i = 1; i <= nc; ++i) {
                const int k = kFirst + r - fy(i);
                if (k >= 1 && k <= yr(i) && xok(ad(i) + k - 1) == 1) {
                    s += dx(ad(i) + k - 1);
                    ++n;
                }
            }
            num(r, f) = n;
            okc(r, f) = n > 0 ? 1 : 0;
            crn(r, f) = n > 0 ? s / n : 1.0;
        }
    }
    std::vector<double> slot(int s) const {
        std::vector<double> v;
        for (int r = 1; r <= kRows; ++r)
            v.push_back(crn(r, s));
        return v;
    }
};

// Tree level against an independent computation: means over present rings divided by the
// depth, two standard errors above depth 3, gaps at depth 0; the series' parts in tx, cx, ax;
// the work slots.
TEST_F(TreeBands, TreeLevelMeansAndStandardErrors) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        testsupport::reset_data();
        fixture(1);
        idb = kind;
        cf = 1;
        crn(5, 80) = 9.0; // work slots start from zero
        crn(300, 70) = 9.0;
        crn(3, 5) = 9.0; // derived rows start from zero
        study::py_cols2(4);

        std::vector<std::vector<double>> sum(4, std::vector<double>(kRows + 1)), sq = sum;
        for (int i = 1; i <= nc; ++i) {
            std::vector<double> v(static_cast<std::size_t>(yr(i)));
            for (int k = 1; k <= yr(i); ++k)
                v[static_cast<std::size_t>(k - 1)] = dx(ad(i) + k - 1);
            const Bands b = split(v, kind == 1);
            for (int k = 1; k <= yr(i); ++k) {
                const auto u = static_cast<std::size_t>(k - 1);
                const int p = ad(i) + k - 1;
                ASSERT_NEAR(tx(p), b.rest[u], 1e-12);
                ASSERT_NEAR(cx(p), b.band[u], 1e-12);
                ASSERT_NEAR(ax(p), b.high[u], 1e-12);
                if (xok(p) != 1)
                    continue;
                const int r = fy(i) + k - kFirst;
                const double part[4] = {v[u], b.high[u], b.band[u], b.low[u]};
                for (int j = 0; j < 4; ++j) {
                    sum[j][r] += part[j];
                    sq[j][r] += part[j] * part[j];
                }
            }
        }
        int depth3 = 0;
        for (int r = 1; r <= kRows; ++r) {
            const int n = num(r, 1);
            depth3 += n == 3;
            for (int j = 0; j < 4; ++j) {
                const double mean = n > 0 ? sum[j][r] / n : 0.0;
                double q = sq[j][r] - n * mean * mean;
                if (q < 0.001)
                    q = 0.001;
                const double se = n > 3 ? 2.0 * std::sqrt(q / (n - 1)) / std::sqrt(n) : 0.0;
                ASSERT_NEAR(crn(r, 5 + 4 * j), mean, 1e-9) << r << " " << j;
                ASSERT_EQ(okc(r, 5 + 4 * j), n > 0 ? 1 : 0) << r;
                ASSERT_NEAR(crn(r, 21 + 4 * j), se, 1e-9) << r << " " << j;
                ASSERT_NEAR(crn(r, 71 + 3 * j), sum[j][r], 1e-9) << r;
                ASSERT_NEAR(crn(r, 72 + 3 * j), sq[j][r], 1e-9) << r;
                ASSERT_EQ(crn(r, 73 + 3 * j), 0.0);
            }
        }
        EXPECT_GT(depth3, 0);
        EXPECT_EQ(num(151, 1), 5); // the missing ring of 1150
        EXPECT_EQ(crn(5, 80), 0.0);
        EXPECT_EQ(crn(300, 70), 0.0);
        EXPECT_EQ(crn(3, 5), 0.0);
        EXPECT_EQ(okc(3, 5), 0);
        EXPECT_EQ(crn(kRows + 1, 5), 0.0);
    }
}

// Chronology level: idb 2 leaves slot cf and its parts add up to it; idb 1 makes it z-scores
// and centres its parts, each divided by the chronology's standard deviation.
TEST_F(TreeBands, ChronologyLevelParts) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        testsupport::reset_data();
        fixture(2);
        idb = kind;
        cf = 2;
        const std::vector<double> chron = slot(2);
        const Bands b = split(chron, kind == 1);
        study::py_cols2(4);
        for (int r = 1; r <= kRows; ++r)
            ASSERT_NEAR(crn(r, 70), b.rest[static_cast<std::size_t>(r - 1)], 1e-12);
        EXPECT_EQ(crn(kRows + 1, 70), 0.0);
        if (kind == 2) {
            for (int r = 1; r <= kRows; ++r) {
                ASSERT_EQ(crn(r, 2), chron[static_cast<std::size_t>(r - 1)]);
                ASSERT_NEAR(crn(r, 38) + crn(r, 42) + crn(r, 46), crn(r, 2), 1e-9) << r;
            }
            continue;
        }
        const std::vector<double> z = slot(2);
        EXPECT_NEAR(mean_of(z), 0.0, 1e-12);
        EXPECT_NEAR(sd_of(z), 1.0, 1e-12);
        const double sc = sd_of(chron);
        const std::pair<int, const std::vector<double>*> parts[] = {
            {38, &b.high}, {42, &b.band}, {46, &b.low}};
        for (const auto& [s, want] : parts) {
            const double m = mean_of(*want);
            for (int r = 1; r <= kRows; ++r)
                ASSERT_NEAR(crn(r, s), ((*want)[static_cast<std::size_t>(r - 1)] - m) / sc, 1e-9)
                    << s << " " << r;
        }
    }
}

// Calls for slots 1 and 2 leave each other's derived slots; a slot above 25 is refused.
TEST_F(TreeBands, SlotsOfTwoCallsAndRefusedSlot) {
    fixture(1);
    idb = 2;
    cf = 1;
    study::py_cols2(4);
    std::vector<std::vector<double>> first;
    for (int d = 4; d <= 44; d += 4)
        first.push_back(slot(1 + d));
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, 2) = crn(r, 1) + 0.5;
        num(r, 2) = num(r, 1);
    }
    cfy(2) = cfy(1);
    cyr(2) = cyr(1);
    for (int p = 1; p <= ad(nc) + yr(nc) - 1; ++p)
        dx(p) *= 1.5;
    cf = 2;
    study::py_cols2(4);
    for (int d = 4, j = 0; d <= 44; d += 4, ++j) {
        EXPECT_EQ(slot(1 + d), first[static_cast<std::size_t>(j)]) << d;
        EXPECT_NE(slot(2 + d), first[static_cast<std::size_t>(j)]) << d;
    }

    const std::vector<double> before = slot(70);
    cf = 26;
    testsupport::answer_boxes();
    study::py_cols2(4);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Band filter: slot 26 is not 1 to 25"});
    EXPECT_EQ(slot(70), before);
}

} // namespace
