// The spread of a value array by year over the store's present rings, on slot 1's years, under
// several count rules, against a computation made here from the rings themselves.
#include "figures/common/year_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

constexpr int kSpreadFirst = 2000, kSpreadYears = 8;

class YearSpread : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        // Five series ending in 2007 from 2000, 2001, ..., 2004; series 4 lacks 2005 and no
        // series has a ring in 2006. Counts 2000-2007: 1 2 3 4 5 4 0 5.
        for (int s = 0; s < 5; ++s) {
            const int i =
                testsupport::append_series("S" + std::to_string(s + 1), kSpreadFirst + s, kSpreadYears - s);
            for (int k = 1; k <= yr(i); ++k) {
                const int y = fy(i) + k - 1;
                xok(ad(i) + k - 1) = y == 2006 || (s == 3 && y == 2005) ? 0 : 1;
            }
        }
        values_.assign(static_cast<std::size_t>(pool_used()), 0.0);
        for (int p = 1; p <= pool_used(); ++p)
            values_[static_cast<std::size_t>(p - 1)] = 0.5 + 0.07 * p + 0.3 * (p % 3);
        cfy(1) = kSpreadFirst;
        cly(1) = kSpreadFirst + kSpreadYears - 1;
        cyr(1) = kSpreadYears;
        for (int r = 1; r <= kSpreadYears; ++r) {
            crn(r, 1) = 100.0 + r;
            crn(r, 8) = 9.0;
        }
    }
    core::Span1<const double> values() const {
        return core::Span1<const double>(values_.data(), static_cast<int>(values_.size()));
    }
    // The present values of year y.
    std::vector<double> of_year(int y) const {
        std::vector<double> v;
        for (int i = 1; i <= nc; ++i)
            if (y >= fy(i) && y <= ly(i) && xok(ad(i) + y - fy(i)) == 1)
                v.push_back(values_[static_cast<std::size_t>(ad(i) + y - fy(i) - 1)]);
        return v;
    }
    std::vector<double> values_;
};

TEST_F(YearSpread, RowsFromTheFirstYearOfTheRuleAgainstTheRings) {
    struct Case {
        study::CountRule rule;
        int first; // first year kept
    };
    const Case cases[] = {{{4, 2}, 2003}, {{1, 2}, 2000}, {{2, 3}, 2001}, {{5, 2}, 2004}};
    for (const Case& c : cases) {
        SetUp();
        const int n = study::year_spread(values(), c.rule);
        SCOPED_TRACE(c.first);
        ASSERT_EQ(n, kSpreadFirst + kSpreadYears - c.first);
        EXPECT_EQ(cfy(1), c.first);
        EXPECT_EQ(cyr(1), n);
        EXPECT_EQ(cly(1), kSpreadFirst + kSpreadYears - 1);
        std::vector<std::pair<double, int>> by_mean;
        for (int r = 1; r <= n; ++r) {
            const int y = c.first + r - 1;
            const std::vector<double> v = of_year(y);
            const int cnt = static_cast<int>(v.size());
            double m = 0.0, q = 0.0;
            for (double x : v)
                m += x;
            m = cnt > 0 ? m / cnt : 0.0;
            for (double x : v)
                q += (x - m) * (x - m);
            const double sd =
                cnt >= std::max(c.rule.spread, 2) ? std::sqrt(std::max(q, 0.001) / (cnt - 1)) : 0.0;
            EXPECT_EQ(crn(r, 1), 100.0 + (y - kSpreadFirst + 1)) << y;
            EXPECT_EQ(num(r, 2), cnt) << y;
            EXPECT_NEAR(crn(r, 2), m, 1e-12) << y;
            EXPECT_NEAR(crn(r, 3), sd, 1e-12) << y;
            EXPECT_NEAR(crn(r, 5), cnt > 0 ? sd / m : 0.0, 1e-12) << y;
            for (int s : {2, 3, 5})
                EXPECT_EQ(okc(r, s), cnt > 0 ? 1 : 0) << y << " " << s;
            by_mean.push_back({m, r});
        }
        // Slot 4: the deviations in the order of the means (no two means are equal here).
        std::sort(by_mean.begin(), by_mean.end());
        for (int i = 1; i <= n; ++i)
            EXPECT_EQ(crn(i, 4), crn(by_mean[static_cast<std::size_t>(i - 1)].second, 3)) << i;
        for (int s = 2; s <= 5; ++s)
            EXPECT_TRUE(cfy(s) == cfy(1) && cly(s) == cly(1) && cyr(s) == n) << s;
        for (int r = n + 1; r <= kSpreadYears; ++r)
            EXPECT_TRUE(crn(r, 1) == 0.0 && crn(r, 8) == 0.0 && num(r, 2) == 0) << r;
    }
}

// The year of one ring keeps its value as mean with no spread; 2001's two values have none under
// a rule asking three; no year reaching the rule leaves no rows.
TEST_F(YearSpread, SmallCountsAndNoQualifyingYear) {
    ASSERT_EQ(study::year_spread(values(), {1, 2}), kSpreadYears);
    EXPECT_EQ(crn(1, 2), values_[0]);
    EXPECT_EQ(crn(1, 3), 0.0);
    EXPECT_GT(crn(2, 3), 0.0);
    SetUp();
    ASSERT_EQ(study::year_spread(values(), {1, 3}), kSpreadYears);
    EXPECT_EQ(crn(2, 3), 0.0);
    EXPECT_GT(crn(3, 3), 0.0);
    SetUp();
    EXPECT_EQ(study::year_spread(values(), {6, 2}), 0);
    EXPECT_EQ(cyr(1), 0);
    for (int r = 1; r <= kSpreadYears; ++r)
        EXPECT_TRUE(crn(r, 1) == 0.0 && num(r, 2) == 0 && okc(r, 3) == 0) << r;
}

// Years whose values hardly differ take the floored spread: 2007's five equal values and 2004's
// five values 0.01 apart (squared deviations 0.001 in all, at the floor) and 2003's four values
// 0.01 apart (0.0005, below it) all give sqrt(0.001 / (n - 1)); the spread over the mean follows.
TEST_F(YearSpread, NearlyEqualValuesTakeTheFlooredSpread) {
    struct Case {
        int year;
        std::vector<double> v;
    };
    const Case cases[] = {{2007, {1.2, 1.2, 1.2, 1.2, 1.2}},
                          {2004, {1.18, 1.19, 1.2, 1.21, 1.22}},
                          {2003, {1.185, 1.195, 1.205, 1.215}}};
    for (const Case& c : cases) {
        std::size_t k = 0;
        for (int i = 1; i <= nc; ++i)
            if (c.year >= fy(i) && c.year <= ly(i) && xok(ad(i) + c.year - fy(i)) == 1)
                values_[static_cast<std::size_t>(ad(i) + c.year - fy(i) - 1)] = c.v.at(k++);
        ASSERT_EQ(k, c.v.size()) << c.year;
    }
    ASSERT_EQ(study::year_spread(values(), {1, 2}), kSpreadYears);
    for (const Case& c : cases) {
        const double n = static_cast<double>(c.v.size()), sd = std::sqrt(0.001 / (n - 1));
        const int r = c.year - kSpreadFirst + 1;
        EXPECT_NEAR(crn(r, 2), 1.2, 1e-12) << c.year;
        EXPECT_NEAR(crn(r, 3), sd, 1e-9) << c.year;
        EXPECT_NEAR(crn(r, 5), sd / 1.2, 1e-9) << c.year;
    }
}

} // namespace
