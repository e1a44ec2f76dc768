#include "figures/tornetrask/diffrcs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/program.h"
#include "engine/curvefit.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/torn_trees_setup.h"

namespace {

using namespace detdata;

class DiffRcs : public ttest::TornTest {
  protected:
    // Four trees of 60 rings from 1900, 1910, 1920 and 1930 (pith the year before: ring k has
    // age k + 1), ring k = f (2 - 0.01 k) with levels f = 0.7, 0.9, 1.1, 1.3: the age curve is
    // 2 - 0.01 (age - 1).
    void SetUp() override {
        TornTest::SetUp();
        for (int t = 0; t < 4; ++t) {
            const int i = testsupport::append_series("D" + std::to_string(t + 1), 1900 + 10 * t, 60);
            for (int k = 1; k <= 60; ++k) {
                x(ad(i) + k - 1) = f[t] * curve(k);
                xok(ad(i) + k - 1) = 1;
            }
        }
        idt = -2;
        src = 1;
        srcno = 1;
        sfo = 1;
        sfono = 10;
        poo = 1;
        rdt = 1;
        gtr = 1;
        cdsp = 20;
        cf = 3;
    }
    static double curve(int age) { return 2.0 - 0.01 * age; }
    const double f[4] = {0.7, 0.9, 1.1, 1.3};
};

// One pass: cx is the age curve, dx = (tx - cx) / r with r the mean tx / cx (here 1).
TEST_F(DiffRcs, OnePassDifferenceIndices) {
    vantle::detdiff();
    EXPECT_EQ(vantle::detail::detdiff_passes(), 1);
    for (int t = 0; t < 4; ++t)
        for (int k = 1; k <= 60; ++k) {
            const int p = ad(t + 1) + k - 1;
            ASSERT_NEAR(cx(p), curve(k), 1e-9) << t << " " << k;
            ASSERT_NEAR(dx(p), (f[t] - 1.0) * curve(k), 1e-9) << t << " " << k;
        }
    // Column 12 is the yearly mean of the indices; 1930 holds all four trees at rings 31, 21, 11, 1.
    const double y1930 =
        ((0.7 - 1) * curve(31) + (0.9 - 1) * curve(21) + (1.1 - 1) * curve(11) + 0.3 * curve(1)) / 4;
    EXPECT_EQ(xfy, 1900);
    EXPECT_EQ(xyr, 90);
    EXPECT_NEAR(xcrn(31, 12), y1930, 1e-9);
    EXPECT_NEAR(crn(31, 3), y1930, 1e-9);
    EXPECT_EQ(cfy(3), 1900);
    EXPECT_EQ(num(31, 3), 4);
    // One curve: the final chronology is group 1, spreads included.
    for (int p = 1; p <= xyr; ++p) {
        EXPECT_EQ(xcrn(p, 12), xcrn(p, 1)) << p;
        EXPECT_EQ(xcsd(p, 12), xcsd(p, 1)) << p;
    }
    EXPECT_GT(xcsd(31, 12), 0.0);
}

// Rings off the smooth curve: the level r (mean tx / cx over the present rings) is no longer 1
// and divides every difference, the missing ring's too.
TEST_F(DiffRcs, LevelDividesTheDifferences) {
    for (int t = 1; t <= 4; ++t)
        for (int k = 1; k <= 60; ++k)
            x(ad(t) + k - 1) *= 1.0 + 0.3 * std::sin(k * t * 0.7);
    xok(ad(2) + 5) = 0;
    vantle::detdiff();
    double s = 0.0;
    int n = 0;
    for (int p = 1; p <= pool_used(); ++p)
        if (xok(p) == 1) {
            s += x(p) / cx(p);
            ++n;
        }
    const double r = s / n;
    EXPECT_GT(std::abs(r - 1.0), 1e-4);
    for (int p = 1; p <= pool_used(); ++p)
        ASSERT_NEAR(dx(p), (x(p) - cx(p)) / r, 1e-12) << p;
}

// sfo 2: at most 1 + sfono passes, ending at the first pass whose column 12 moves by less
// than 0.001 in every year.
TEST_F(DiffRcs, SignalFreePasses) {
    sfo = 2;
    vantle::detdiff();
    const int q = vantle::detail::detdiff_passes();
    ASSERT_GE(q, 2);
    ASSERT_LE(q, 11);
    if (q < 11) {
        EXPECT_LT(vantle::detail::detdiff_change(q), 0.001);
    }
    for (int k = 2; k < q; ++k)
        EXPECT_GE(vantle::detail::detdiff_change(k), 0.001) << k;

    sfono = 0;
    vantle::detdiff();
    EXPECT_EQ(vantle::detail::detdiff_passes(), 1);
    sfono = 1;
    vantle::detdiff();
    EXPECT_EQ(vantle::detail::detdiff_passes(), 2);
}

// A signal-free pass subtracts the previous pass's final chronology from the present rings
// (row = year - xfy + 1); a missing ring keeps its value.
TEST_F(DiffRcs, SignalFreePassSubtractsThePreviousChronology) {
    xok(ad(2) + 7) = 0;
    sfo = 2;
    sfono = 0;
    vantle::detdiff();
    ASSERT_EQ(vantle::detail::detdiff_passes(), 1);
    std::vector<double> first(static_cast<std::size_t>(xyr) + 1);
    for (int p = 1; p <= xyr; ++p)
        first[static_cast<std::size_t>(p)] = xcrn(p, 12);
    sfono = 1;
    vantle::detdiff();
    ASSERT_EQ(vantle::detail::detdiff_passes(), 2);
    for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 60; ++k) {
            const int p = ad(i) + k - 1;
            const double expect =
                xok(p) == 1 ? x(p) - first[static_cast<std::size_t>(fy(i) - 1900 + k)] : x(p);
            ASSERT_NEAR(fx(p), expect, 1e-12) << i << " " << k;
        }
    EXPECT_NE(first[31], 0.0);
}

// Expected values at ages beyond a curve's ends take the curve's end value; a group without
// present rings reads curve 12.
TEST_F(DiffRcs, CurveEndsAndAnEmptyGroup) {
    for (int i = 1; i <= 4; ++i)
        xok(ad(i)) = 0; // no tree has a ring at age 1
    src = 2;
    srcno = 2;
    tst = 1; // tree 4 alone in group 2
    for (int k = 1; k <= 60; ++k)
        xok(ad(4) + k - 1) = 0;
    vantle::detdiff();
    ASSERT_EQ(trm(4), 2);
    const int a0 = fy(1) - pth(1) + 1; // age of every tree's first ring
    EXPECT_EQ(sfy(1), a0 + 1);
    EXPECT_EQ(sfy(12), a0 + 1);
    EXPECT_EQ(sfy(2), 0);
    ASSERT_NE(msmo(a0, 1), msmo(a0 + 1, 1));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(cx(ad(i)), msmo(a0 + 1, 1)) << i;
    for (int k = 2; k <= 60; ++k)
        ASSERT_EQ(cx(ad(4) + k - 1), msmo(a0 + k - 1, 12)) << k;
    EXPECT_EQ(cx(ad(4)), msmo(a0 + 1, 12));
}

// Two groups of the sorted series; the level steps run for the "Mean Single" code of the
// program in use only; src 3 is refused.
TEST_F(DiffRcs, GroupsMeanSingleAndRefusal) {
    src = 2;
    srcno = 2;
    tst = 1; // store order: trees 1-3 in group 1, tree 4 in group 2 (4 / 2 + 1 = 3 a group)
    gtr = 4;
    bfdx.fill(-1.0);
    vantle::detdiff();
    EXPECT_EQ(trm(1), 1);
    EXPECT_EQ(trm(3), 1);
    EXPECT_EQ(trm(4), 2);
    EXPECT_EQ(cur, 2);
    EXPECT_NE(bfdx(1), -1.0);

    core::set_program(core::Program::sylvor);
    bfdx.fill(-1.0);
    vantle::detdiff(); // gtr 4 is no tree adjustment in Sylvor
    EXPECT_EQ(bfdx(1), -1.0);
    gtr = 3;
    vantle::detdiff();
    EXPECT_NE(bfdx(1), -1.0);
    core::set_program(core::Program::kesta);

    src = 3;
    crn(1, 3) = 42.0;
    answer(1);
    vantle::detdiff();
    EXPECT_EQ(crn(1, 3), 42.0);
    EXPECT_EQ(vantle::detail::detdiff_passes(), 0);
    ASSERT_FALSE(testsupport::messages().empty());
    EXPECT_NE(testsupport::messages().back().find("src 1 or 2"), std::string::npos);
}

// A span of 10000 years is detrended, its final chronology smoothed to the last row; a span of
// 10001 years is refused with a message and nothing is detrended.
TEST_F(DiffRcs, SpanLimitAndLastRowSmoothed) {
    // Tree 1 moved back to begin 9999 years before tree 4's last year (1989).
    fy(1) = 1989 - 9999;
    ly(1) = fy(1) + 59;
    pth(1) = fy(1) - 1;
    testsupport::Heard heard;
    vantle::detdiff();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    ASSERT_EQ(vantle::detail::detdiff_passes(), 1);
    ASSERT_EQ(xyr, 10000);
    std::vector<double> c(10000), g(10000);
    for (int p = 1; p <= 10000; ++p)
        c[static_cast<std::size_t>(p - 1)] = xcrn(p, 12);
    stand::splinet(10000, core::Span1<const double>(c.data(), 10000), cdsp,
                   core::Span1<double>(g.data(), 10000));
    EXPECT_NE(g[9999], 0.0);
    for (int p : {1, 60, 9900, 9999, 10000})
        EXPECT_DOUBLE_EQ(xcsm(p, 12), g[static_cast<std::size_t>(p - 1)]) << p;

    fy(1) -= 1;
    ly(1) -= 1;
    pth(1) -= 1;
    crn(1, 3) = 42.0;
    heard.clear();
    answer(1);
    vantle::detdiff();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Chronology span 10001 years, over 10000: not detrended"});
    EXPECT_EQ(vantle::detail::detdiff_passes(), 0);
    EXPECT_EQ(crn(1, 3), 42.0);
}

// Two groups: each group chronology is smoothed over its own rows, the last group's too. Six
// more trees of 50 rings from 1903, 1907, ..., 1923; of the ten, trees 1-6 (1900-1989) form
// group 1 and trees 7-10 (1911-1972) group 2.
TEST_F(DiffRcs, EachGroupChronologySmoothed) {
    for (int j = 0; j < 6; ++j) {
        const int i = testsupport::append_series("E" + std::to_string(j + 1), 1903 + 4 * j, 50);
        for (int k = 1; k <= 50; ++k) {
            x(ad(i) + k - 1) = (0.8 + 0.1 * j) * curve(k) * (1.0 + 0.3 * std::sin(k * (j + 5) * 0.7));
            xok(ad(i) + k - 1) = 1;
        }
    }
    src = 2;
    srcno = 2;
    tst = 1; // store order
    vantle::detdiff();
    ASSERT_EQ(trm(6), 1);
    ASSERT_EQ(trm(7), 2);
    for (const auto& [g, first, n] : {std::tuple{1, 1, 90}, std::tuple{2, 12, 62}}) {
        std::vector<double> c(static_cast<std::size_t>(n)), s(c.size());
        for (int k = 1; k <= n; ++k)
            c[static_cast<std::size_t>(k - 1)] = xcrn(first + k - 1, g);
        stand::splinet(n, core::Span1<const double>(c.data(), n), cdsp, core::Span1<double>(s.data(), n));
        for (int k = 1; k <= n; ++k)
            ASSERT_DOUBLE_EQ(xcsm(first + k - 1, g), s[static_cast<std::size_t>(k - 1)]) << g << " " << k;
        EXPECT_GT(std::abs(xcsm(first + n - 1, g)), 1e-3) << g;
    }
}

// The change of a signal-free pass is the largest over every year of column 12, the last year
// included: a one-ring tree of 0.02 in 1990 (age 62) moves that year most.
TEST_F(DiffRcs, PassChangeCoversTheLastYear) {
    const int i = testsupport::append_series("L", 1990, 1, 1928);
    x(ad(i)) = 0.02;
    xok(ad(i)) = 1;
    sfo = 2;
    sfono = 0;
    vantle::detdiff();
    ASSERT_EQ(xyr, 91);
    std::vector<double> first(92);
    for (int p = 1; p <= 91; ++p)
        first[static_cast<std::size_t>(p)] = xcrn(p, 12);
    sfono = 1;
    vantle::detdiff();
    ASSERT_EQ(vantle::detail::detdiff_passes(), 2);
    auto moved = [&](int p) { return std::abs(xcrn(p, 12) - first[static_cast<std::size_t>(p)]); };
    for (int p = 1; p <= 90; ++p)
        ASSERT_LT(moved(p) + 1e-3, moved(91)) << p;
    EXPECT_DOUBLE_EQ(vantle::detail::detdiff_change(2), moved(91));
}

} // namespace
