// Histograms of z-scores in bins of 0.01 standard deviations and the normal deviates beside them.
#include "figures/common/index_hist.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class IndexHist : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
};

double slot_sum(int s) {
    double t = 0.0;
    for (int b = 1; b <= study::kHistBins; ++b)
        t += crn(b, s);
    return t;
}

TEST_F(IndexHist, BinsOfHalfAndBeyondFiveDeviations) {
    struct Case {
        double z;
        int bin;
    };
    const Case cases[] = {{-0.5, 451},  {0.5, 551},  {-5.0, 1},   {-5.01, 1},  {-80.0, 1},
                          {4.99, 1000}, {5.0, 1000}, {6.0, 1000}, {-4.995, 1}, {4.985, 1000}};
    for (const Case& c : cases)
        EXPECT_EQ(study::tucurve_bin(c.z), c.bin) << c.z;
}

// Values at +-0.5 and beyond +-5 standard deviations land in their bins; the counts sum to n;
// the array is left as z-scores; a set without spread counts every value at z = 0.
TEST_F(IndexHist, CountsOfKnownZScores) {
    // z: 58 zeros, 40 pairs +-0.5, 2 pairs +-5.5; sum of squares 20 + 121 = 141 = n - 1, so the
    // sample deviation is 1. Stored as 10 + 3 z.
    std::vector<double> z(58, 0.0);
    for (int k = 0; k < 40; ++k)
        z.insert(z.end(), {-0.5, 0.5});
    for (int k = 0; k < 2; ++k)
        z.insert(z.end(), {-5.5, 5.5});
    const int n = static_cast<int>(z.size());
    ASSERT_EQ(n, 142);
    std::vector<double> v;
    for (double x : z)
        v.push_back(10.0 + 3.0 * x);
    study::tucurve_count(n, 9, core::Span1<double>(v.data(), n));
    EXPECT_EQ(slot_sum(9), n);
    for (int b : {1, 451, 501, 551, 1000})
        EXPECT_EQ(crn(b, 9), b == 501 ? 58.0 : b == 451 || b == 551 ? 40.0 : 2.0) << b;
    for (int k = 0; k < n; ++k)
        EXPECT_NEAR(v[static_cast<std::size_t>(k)], z[static_cast<std::size_t>(k)], 1e-12) << k;

    // Equal, and equal up to rounding (sums of tenths that differ in the last place): no spread.
    for (const std::vector<double>& flat :
         {std::vector<double>(7, 3.25), std::vector<double>{0.3, 0.1 + 0.2, 0.3, 0.1 + 0.2, 0.3, 0.3, 0.3}}) {
        std::vector<double> w = flat;
        crn.fill(0.0);
        study::tucurve_count(7, 10, core::Span1<double>(w.data(), 7));
        EXPECT_EQ(crn(501, 10), 7.0);
        EXPECT_EQ(slot_sum(10), 7.0);
    }
}

// The deviates go to the array given, never past its end, the same on every call; a pool within
// 5 rings of the capacity is drawn and counted in the index array itself.
TEST_F(IndexHist, NormalPoolIntoItsTarget) {
    std::vector<double> a(12, -1.0), b(12, -1.0);
    study::normal_pool(8, core::Span1<double>(a.data(), 12));
    study::normal_pool(20, core::Span1<double>(b.data(), 8)); // held to the 8 places given
    for (int k = 0; k < 8; ++k)
        EXPECT_NE(a[static_cast<std::size_t>(k)], 0.0);
    EXPECT_TRUE(std::equal(a.begin(), a.begin() + 8, b.begin()));
    for (int k = 8; k < 12; ++k)
        EXPECT_TRUE(a[static_cast<std::size_t>(k)] == -1.0 && b[static_cast<std::size_t>(k)] == -1.0) << k;
    EXPECT_EQ(dx(1), 0.0);

    const int n = kRingCap - 3;
    dx(kRingCap) = 7.0;
    study::normal_pool(n, core::Span1<double>(dx));
    study::tucurve_count(n, 11, core::Span1<double>(dx));
    EXPECT_EQ(slot_sum(11), n);
    EXPECT_EQ(dx(kRingCap), 7.0);
}

} // namespace
