#include "engine/rcs_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/rng.h"
#include "engine/curvefit.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/index_setup.h"

namespace {

using namespace detdata;
using core::Span1;
using core::Vec1;

class RcsCurves : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        idt = -2;
        itn = ind = krb = isb = sfo = src = trc = gtr = bfc = idb = jrb = 1;
        poo = 2;
        tst = 1;
        rdt = 2;
        srcno = 1;
        rdtno = 60;
        gtrno = 50;
    }
};

// A series from year `first` whose pith is in `pith` (0: the year before) at `dist` mm; `fxv`
// are its signal-free values (-9 a missing ring) and `width` its ring widths (all 1.0 when
// empty; a missing ring keeps its width as an estimate).
int add(int first, const std::vector<double>& fxv, int pith = 0, double dist = 0.1,
        const std::vector<double>& width = {}) {
    const int i = testsupport::append_series("", first, static_cast<int>(fxv.size()), pith, dist);
    for (int k = 1; k <= yr(i); ++k) {
        const int pos = ring_pos(i, k);
        const double v = fxv[static_cast<std::size_t>(k - 1)];
        xok(pos) = v == -9 ? 0 : 1;
        fx(pos) = tx(pos) = v == -9 ? 1.0 : v;
        x(pos) = width.empty() ? 1.0 : width[static_cast<std::size_t>(k - 1)];
    }
    return i;
}

std::vector<double> values(int n, const std::function<double(int)>& f) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int a = 1; a <= n; ++a)
        v[static_cast<std::size_t>(a - 1)] = f(a);
    return v;
}

// ---- groups, counts and spans

TEST_F(RcsCurves, EqualGroupsFollowTheSortOrder) {
    struct Case {
        int n, groups;
        std::vector<int> sizes;
    } cases[] = {
        {100, 3, {34, 34, 32}},
        {10, 11, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {100, 11, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0}},
        {7, 2, {4, 3}},
        {12, 1, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " series in " + std::to_string(c.groups));
        testsupport::reset_data();
        SetUp();
        // Tree size falls with the series number: sort position k holds series n - k + 1.
        for (int i = 1; i <= c.n; ++i)
            add(1900 + i % 7, {1, 1, 1}, 0, 0.1, {0.1 * (c.n - i + 1), 1, 1});
        src = 2;
        srcno = c.groups;
        tst = 3;
        stand::multi_alloc();
        ASSERT_EQ(cur, c.groups);
        EXPECT_EQ(tst, 3);
        std::vector<int> sizes(static_cast<std::size_t>(c.groups));
        int last = 1;
        for (int k = 1; k <= c.n; ++k) {
            const int i = tre(k);
            ASSERT_EQ(i, c.n - k + 1);
            ASSERT_EQ(trr(i), trm(i));
            ASSERT_GE(trm(i), last); // groups are runs of the sort order
            last = trm(i);
            ++sizes[static_cast<std::size_t>(trm(i) - 1)];
        }
        EXPECT_EQ(sizes, c.sizes);
        for (int g = 1; g <= c.groups; ++g) {
            const bool empty = c.sizes[static_cast<std::size_t>(g - 1)] == 0;
            EXPECT_EQ(xaa(g) == 0, empty) << g;
            EXPECT_EQ(sfy(g) == 0 && sly(g) == 0, empty) << g;
        }
    }
    // A sort code outside 1..4 becomes growth rate and stays so.
    src = 1;
    for (int code : {0, 5, 6, 7}) {
        tst = code;
        stand::multi_alloc();
        EXPECT_EQ(tst, 4) << code;
        EXPECT_EQ(cur, 1);
    }
}

TEST_F(RcsCurves, CountsSpansAndAges) {
    add(1901, {1, -9, 1}, 1895); // ages 7, 8, 9; 8 missing
    add(1903, {1, 1});           // no pith entry: ages 2, 3
    add(1950, {1}, 1900);        // age 51
    add(1949, {1, 1}, 1940);     // chosen curve 0, build curve 5: both out of range
    src = 3;
    srcno = 2;
    poo = 1;
    trm(1) = trm(2) = 1;
    trr(1) = 1;
    trr(2) = 0; // builds no curve
    trm(3) = trr(3) = 2;
    trm(4) = 0;
    trr(4) = 5;
    stand::multi_alloc();
    EXPECT_EQ(trm(4), 1);
    EXPECT_EQ(trr(4), 1);
    EXPECT_EQ(trr(2), 0);
    EXPECT_EQ(xfy, 1901);
    EXPECT_EQ(xyr, 50);
    const int depth1[] = {1, 0, 2, 1};
    for (int p = 1; p <= 4; ++p) {
        EXPECT_EQ(xnum(p, 1), depth1[p - 1]) << p;
        EXPECT_EQ(cok(p, 1), depth1[p - 1] > 0 ? 1 : 0) << p;
        EXPECT_EQ(ccnt(p), depth1[p - 1] > 0 ? 1 : 0) << p;
    }
    EXPECT_EQ(xnum(49, 1), 1);
    EXPECT_EQ(xnum(50, 1) + xnum(50, 2), 2);
    EXPECT_EQ(ccnt(50), 2);
    EXPECT_EQ(ccnt(48), 0);
    EXPECT_EQ(xfa(1), 1);
    EXPECT_EQ(xla(1), 50);
    EXPECT_EQ(xaa(1), 50);
    EXPECT_EQ(xfa(2), 50);
    EXPECT_EQ(xaa(2), 1);
    EXPECT_EQ(mcnt(7, 1), 1);
    EXPECT_EQ(mcnt(8, 1), 0);
    EXPECT_EQ(mok(8, 1), 0);
    EXPECT_EQ(mcnt(2, 1), 0); // series 2 builds nothing
    EXPECT_EQ(mcnt(10, 1), 1);
    EXPECT_EQ(mcnt(51, 2), 1);
    EXPECT_EQ(mcnt(51, 12), 1);
    EXPECT_EQ(mcnt(7, 12), 1);
    EXPECT_EQ(sfy(1), 7);
    EXPECT_EQ(sly(1), 11);
    EXPECT_EQ(sfy(2), 51);
    EXPECT_EQ(sly(2), 51);
    EXPECT_EQ(sfy(12), 7);
    EXPECT_EQ(sly(12), 51);
    // Without the pith offset every series starts at age 1.
    poo = 2;
    stand::multi_alloc();
    EXPECT_EQ(sfy(1), 1);
    EXPECT_EQ(sly(1), 3);
    EXPECT_EQ(mcnt(1, 12), 3);
}

TEST_F(RcsCurves, RadiusClassesBeforeEachRing) {
    trc = 2;
    // Radii before the rings: 0.25, 0.5, 1.5, 2.5 (missing), 3.5: classes 0 (counted in 1), 1, 2,
    // -, 4; halves round up.
    add(1900, {1, 1, 1, -9, 1}, 0, 0.25, {0.25, 1.0, 1.0, 1.0, 1.25});
    add(1900, {1, 1}, 0, 0.1, {0.5, 1}); // no pith entry: 0.1 and 0.6, classes 0 and 1
    poo = 1;
    stand::multi_alloc();
    const int want[] = {4, 1, 0, 1, 0};
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(dcnt(d, 1), want[d - 1]) << d;
    EXPECT_EQ(dfy(1), 1);
    EXPECT_EQ(dly(1), 4);
    EXPECT_EQ(dly(12), 4);
    // From 1.0 mm without the pith offset: 1.0, 1.25, 2.25, 3.25 (missing), 4.25.
    poo = 2;
    stand::multi_alloc();
    const int want2[] = {3, 2, 0, 1, 0};
    for (int d = 1; d <= 5; ++d)
        EXPECT_EQ(dcnt(d, 1), want2[d - 1]) << d;
    // Radii beyond the table count in its last class, 4500 in Kesta and 4700 in Sylvor.
    for (int program = 0; program < 2; ++program) {
        core::set_program(program == 0 ? core::Program::kesta : core::Program::sylvor);
        nc = 0;
        add(1900, {1, 1, 1, 1, 1, 1, 1}, 0, 0.1, {1000, 1000, 1000, 1000, 600, 199, 1}); // to 4601, 4800
        stand::multi_alloc();
        const int cap = program == 0 ? 4500 : 4700;
        EXPECT_EQ(dcnt(cap, 1), program == 0 ? 2 : 1);
        EXPECT_EQ(dly(1), cap);
    }
}

// ---- curves

TEST_F(RcsCurves, AgeCurveIsTheMeanByAgeWithGapsCarried) {
    // Ages 1..35 of A and 1..30 of B build curve 1, C builds curve 2; A misses age 31, so age
    // 31 has no ring and takes the mean of age 30; age 5 averages 0.01 and is raised to 0.02.
    auto a = values(35, [](int t) { return t == 31 ? -9 : t == 5 ? 0.01 : 1.0 + 0.01 * t; });
    auto b = values(30, [](int t) { return t == 5 ? 0.01 : 2.0; });
    add(1900, a);
    add(1905, b);
    add(1950, {3, 3, 3});
    src = 3;
    srcno = 2;
    trm(1) = trr(1) = trm(2) = trr(2) = 1;
    trm(3) = trr(3) = 2;
    stand::multi_alloc();
    stand::rcs_age();
    EXPECT_DOUBLE_EQ(mval(1, 1), (1.01 + 2.0) / 2);
    EXPECT_DOUBLE_EQ(mval(30, 1), (1.30 + 2.0) / 2);
    EXPECT_DOUBLE_EQ(mval(31, 1), mval(30, 1));
    EXPECT_DOUBLE_EQ(mval(32, 1), 1.32);
    EXPECT_DOUBLE_EQ(mval(5, 1), 0.01);
    EXPECT_DOUBLE_EQ(msmo(5, 1), 0.02);
    EXPECT_DOUBLE_EQ(msmo(31, 1), mval(30, 1));
    EXPECT_DOUBLE_EQ(msmo(35, 1), 1.35);
    EXPECT_DOUBLE_EQ(msmo(4500, 1), 1.35); // constant to the end of the table
    EXPECT_DOUBLE_EQ(mval(1, 12), (1.01 + 2.0 + 3.0) / 3);
    EXPECT_DOUBLE_EQ(msmo(3, 2), 3.0);
    EXPECT_DOUBLE_EQ(msmo(4, 2), 3.0);
    EXPECT_EQ(sly(12), 35);
}

// Five series building one curve with the signal-free values y by age (and by radius class:
// widths of 1 mm from 1.0 mm make class equal age); two of them end after `deep` ages, so
// the later ages have only three rings.
void five_series(const std::vector<double>& y, int deep, int a0 = 1) {
    nc = 0;
    const int n = static_cast<int>(y.size());
    for (int s = 1; s <= 5; ++s) {
        const int len = s <= 3 ? n : deep;
        add(1900, std::vector<double>(y.begin(), y.begin() + len), 1901 - a0, a0);
    }
}

struct Smoothed {
    std::vector<double> age, cls;
};

// Age and class curves of five_series under the current codes, ages 1..n + 3.
Smoothed smoothed(int n) {
    trc = 3;
    stand::multi_alloc();
    stand::rcs_age();
    stand::rcs_diam();
    Smoothed r;
    for (int a = 1; a <= n + 3; ++a) {
        r.age.push_back(msmo(a, 1));
        r.cls.push_back(dsmo(a, 1));
    }
    return r;
}

TEST_F(RcsCurves, SmoothingByCodeRecoversCleanCurves) {
    // Curves that each method fits exactly; ages after the last with more than 3 rings (50)
    // take the value there.
    struct Case {
        int rdt;
        std::function<double(int)> curve;
        int a0;
    } cases[] = {
        {3, [](int a) { return 1.5 * std::exp(-0.05 * a) + 0.4; }, 1},
        {4, [](int a) { return 0.02 * (55.6 - a); }, 1}, // reaches zero at position 55.6: rounds to 56
        {4, [](int a) { return 0.02 * (a + 5.6); }, 1},  // at -5.6, rounds to -6
        {5, [](int a) { return 0.5 * std::pow(a - 1.0, 0.8) * std::exp(-0.05 * (a - 1.0)); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rdt " + std::to_string(c.rdt));
        poo = 1;
        rdt = c.rdt;
        // a0 > 1: the pith three years before; the class curve starts at the pith distance.
        five_series(values(60, [&](int t) { return c.curve(c.a0 + t - 1); }), 50, c.a0);
        const Smoothed s = smoothed(62);
        EXPECT_TRUE(shown.empty());
        for (int a = c.a0; a <= c.a0 + 59; ++a) {
            const double want = c.curve(std::min(a, c.a0 + 49));
            EXPECT_NEAR(s.age[static_cast<std::size_t>(a - 1)], want, 2e-3 * want) << a;
            EXPECT_NEAR(s.cls[static_cast<std::size_t>(a - 1)], want, 2e-3 * want) << a;
        }
        EXPECT_DOUBLE_EQ(msmo(4500, 1), msmo(c.a0 + 59, 1));
    }
}

TEST_F(RcsCurves, FailedFitsKeepTheMeans) {
    // Each failing curve says so: curve 1 and curve 12, which here holds the same values.
    const std::string kExp = "Negative Exp Fit Failed", kLine = "Trend line Fit Failed";
    struct Case {
        int rdt;
        std::function<double(int)> curve;
        std::vector<std::string> age, cls;
    } cases[] = {
        // A rising curve has no positive rate.
        {3, [](int a) { return 0.5 + 0.01 * a; }, {kExp, kExp}, {kExp, kExp}},
        // A negative level fails for classes only.
        {3, [](int a) { return 2.0 * std::exp(-0.03 * a) - 0.2; }, {}, {kExp, kExp}},
        // Lines reaching zero at positions 55.4 and -4.6 of the fitted part.
        {4, [](int a) { return 0.02 * (55.4 - a); }, {kLine, kLine}, {kLine, kLine}},
        {4, [](int a) { return 0.02 * (a + 4.6); }, {kLine, kLine}, {kLine, kLine}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rdt " + std::to_string(c.rdt));
        rdt = c.rdt;
        auto y = values(60, c.curve);
        five_series(y, 50);
        trc = 1;
        shown.clear();
        stand::multi_alloc();
        stand::rcs_age();
        EXPECT_EQ(shown, c.age);
        trc = 2;
        shown.clear();
        stand::multi_alloc();
        stand::rcs_diam();
        EXPECT_EQ(shown, c.cls);
        if (!c.cls.empty()) {
            for (int a = 1; a <= 60; ++a)
                EXPECT_DOUBLE_EQ(dsmo(a, 1), dval(a, 1)) << a;
        }
    }
    // A curve without any age of more than 3 rings stays unsmoothed, without a message.
    for (int code = 3; code <= 7; ++code) {
        nc = 0;
        add(1900, {1.0, 0.8, 0.7, 0.6, 0.5});
        add(1900, {1.2, 1.0, 0.7});
        rdt = code;
        trc = 3;
        shown.clear();
        stand::multi_alloc();
        stand::rcs_age();
        stand::rcs_diam();
        EXPECT_TRUE(shown.empty());
        EXPECT_DOUBLE_EQ(msmo(2, 1), 0.9);
        EXPECT_DOUBLE_EQ(dsmo(4, 1), 0.6);
    }
}

TEST_F(RcsCurves, SplineStiffnessAndFloors) {
    core::Rng rng(4);
    // 95 ages with more than 3 rings, 100 in all; a trough near 0 in the middle.
    auto y = values(100, [&](int a) { return a >= 30 && a <= 70 ? 0.001 : 0.5 + rng.uniform(); });
    five_series(y, 95);
    struct Case {
        int rdt, rdtno, stiffness;
    } cases[] = {{6, 60, 60}, {6, 17, 17}, {7, -10, 9}, {7, -50, 47}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rdt) + "/" + std::to_string(c.rdtno));
        rdt = c.rdt;
        rdtno = c.rdtno;
        const Smoothed s = smoothed(100);
        Vec1<double> want(95), near(95);
        stand::splinet(95, Span1<const double>(y.data(), 95), c.stiffness, want);
        stand::splinet(95, Span1<const double>(y.data(), 95), c.stiffness + 1, near);
        double gap = 0;
        int floored = 0;
        for (int a = 1; a <= 100; ++a) {
            const double w = want(std::min(a, 95));
            const double age = s.age[static_cast<std::size_t>(a - 1)],
                         cls = s.cls[static_cast<std::size_t>(a - 1)];
            EXPECT_NEAR(age, std::max(w, 0.02), 1e-12) << a;
            EXPECT_NEAR(cls, std::max(w, 0.01), 1e-12) << a;
            floored += w < 0.01;
            gap = std::max(gap, std::abs(w - near(std::min(a, 95))));
        }
        if (c.stiffness < 20) {
            EXPECT_GT(floored, 0); // the floors are reached
        }
        EXPECT_GT(gap, 1e-6);
    }
}

TEST_F(RcsCurves, AgeDependentSplineHoldsItsEndOnlyWhenAsked) {
    // A curve rising again at its end: held at its last fitted value with basal areas, else at
    // the minimum of the last third; class curves are never held. Periods grow as 10 + position.
    auto y =
        values(80, [](int a) { return 1.5 * std::exp(-0.06 * a) + 0.3 + (a > 60 ? 0.02 * (a - 60) : 0.0); });
    five_series(y, 75);
    rdt = 1;
    Vec1<int> cnt(80);
    for (int a = 1; a <= 80; ++a)
        cnt(a) = a <= 75 ? 5 : 3;
    auto spline = [&](int offset, int hold) {
        Vec1<double> g(80);
        stand::spline3(80, Span1<const double>(y.data(), 80), cnt, offset, g, hold);
        return g;
    };
    const Vec1<double> held = spline(10, 1), low = spline(10, 0), other = spline(11, 0);
    for (int basal = 0; basal <= 1; ++basal) {
        itn = basal == 1 ? 3 : 1;
        const Smoothed s = smoothed(80);
        double gap = 0;
        for (int a = 1; a <= 80; ++a) {
            EXPECT_NEAR(s.age[static_cast<std::size_t>(a - 1)], basal ? held(a) : low(a), 1e-12) << a;
            EXPECT_NEAR(s.cls[static_cast<std::size_t>(a - 1)], low(a), 1e-12) << a;
            gap = std::max(gap, std::abs(low(a) - other(a)));
        }
        EXPECT_GT(gap, 1e-6);
    }
    EXPECT_GT(std::abs(held(80) - low(80)), 0.01);
    // Sylvor also holds age curves whose last age is above 1500.
    core::set_program(core::Program::sylvor);
    itn = 1;
    auto longer = values(
        1600, [](int a) { return 1.0 + 0.5 * std::exp(-0.01 * a) + (a > 1400 ? 1e-4 * (a - 1400) : 0); });
    five_series(longer, 1600);
    stand::multi_alloc();
    stand::rcs_age();
    EXPECT_DOUBLE_EQ(msmo(1600, 1), msmo(4700, 1));
    Vec1<int> c5(1600, 5);
    Vec1<double> g(1600);
    stand::spline3(1600, Span1<const double>(longer.data(), 1600), c5, 10, g, 1);
    EXPECT_NEAR(msmo(1600, 1), g(1600), 1e-12);
}

TEST_F(RcsCurves, CodesOutsideTheirValuesCountAsOne) {
    auto y = values(40, [](int a) { return 1.0 + 0.5 * std::sin(0.3 * a); });
    five_series(y, 40);
    rdt = 1;
    const Smoothed want = smoothed(40);
    for (int code : {0, 8, -3}) {
        rdt = code;
        const Smoothed s = smoothed(40);
        EXPECT_EQ(s.age, want.age) << code;
    }
    EXPECT_EQ(rdt, -3); // the code itself stays
    for (int code : {0, 4}) {
        trc = code;
        EXPECT_EQ(stand::curve_kind(), 1);
    }
}

// ---- range of the ring transform

TEST_F(RcsCurves, RingTransformRange) {
    // Two groups of 13 and 11 series; 9 of group 2 cover ages 1..60, 2 only ages 6..45.
    poo = 1;
    src = 2;
    srcno = 2;
    for (int i = 1; i <= 24; ++i) {
        const bool short_one = i >= 23;
        add(1900, std::vector<double>(short_one ? 40 : 60, 1.0), short_one ? 1895 : 0, 0.1,
            std::vector<double>(short_one ? 40 : 60, 2.0));
    }
    stand::multi_alloc();
    int first = -1, last = -1;
    gtr = 2;
    stand::gtrrange(first, last);
    EXPECT_EQ(first, 6);
    EXPECT_EQ(last, 45);
    EXPECT_EQ(gtr, 2);
    // With radius-class curves the class counts decide: 2-mm rings from 1.0 mm fill odd classes;
    // the short series end at class 79.
    poo = 2;
    trc = 2;
    stand::multi_alloc();
    stand::gtrrange(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 79);
    EXPECT_TRUE(shown.empty());
    // Groups of 9, 9 and 6 series: no age has 10 in every curve.
    trc = 1;
    srcno = 3;
    stand::multi_alloc();
    stand::gtrrange(first, last);
    EXPECT_EQ(shown, std::vector<std::string>{"Insufficient trees for Ring transform"});
    EXPECT_EQ(gtr, 1);
    EXPECT_EQ(first, 61);
    EXPECT_EQ(last, 0);
}

} // namespace
