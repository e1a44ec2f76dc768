#include "series/missing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Three series worked by hand: S1 1.0 2.0 3.0 from 2000 (pith 1999); S2 missing, 4.0 from 2005
// (pith 2004), a year no other series measured; S3 one missing ring in 2001 (pith 2000).
// S2's level is 4.0 over the curve at its second ring (age or ring 2: (2.0 + 4.0) / 2), 4/3; its
// first ring takes that times the curve at age 1 (1.0) by age, and 0 by ring number. S3 has no
// measured ring (level 1) and takes the mean of 2001, 2.0, by either rule.
TEST(Missing, EstimatesByAgeCurveOrRingNumber) {
    for (const auto& [curve, s2] :
         {std::pair{stand::MissCurve::age, 4.0 / 3.0}, std::pair{stand::MissCurve::ring, 0.0}}) {
        core::Vec1<int> fy(3), yr(3), ad(4), pith(3), xok(6);
        core::Vec1<double> x(6);
        const int f[] = {2000, 2005, 2001}, n[] = {3, 2, 1}, p[] = {1999, 2004, 2000};
        ad(1) = 1;
        for (int i = 1; i <= 3; ++i) {
            fy(i) = f[i - 1];
            yr(i) = n[i - 1];
            pith(i) = p[i - 1];
            ad(i + 1) = ad(i) + yr(i);
        }
        const double v[] = {1.0, 2.0, 3.0, -1.0, 4.0, -1.0};
        for (int q = 1; q <= 6; ++q) {
            x(q) = v[q - 1];
            xok(q) = v[q - 1] >= 0.0 ? 1 : 0;
        }
        stand::estimate_missing({fy, yr, ad, &pith, x, xok}, 1, 3, curve);
        EXPECT_EQ((std::vector<double>{x(1), x(2), x(3), x(5)}), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
        EXPECT_DOUBLE_EQ(x(4), s2);
        EXPECT_DOUBLE_EQ(x(6), 2.0);
        EXPECT_EQ(xok(4) + xok(6), 0);
        // A series out of the range given is left alone.
        x(4) = -1.0;
        stand::estimate_missing({fy, yr, ad, &pith, x, xok}, 1, 1, curve);
        EXPECT_EQ(x(4), -1.0);
    }
}

} // namespace
