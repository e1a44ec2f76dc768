#include "engine/rcs_detrend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/program.h"
#include "core/rng.h"
#include "engine/chron_mean.h"
#include "engine/detrend.h"
#include "engine/rcs_curves.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/index_setup.h"
#include "testing/workdir.h"

namespace {

using namespace detdata;
using core::Vec1;

constexpr double kRcsPi = 3.141592653589793;

class RcsDetrend : public testsupport::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        codes();
        dir.enter("rcs");
    }
    void TearDown() override {
        dir.leave();
        EngineTest::TearDown();
    }
    // RCS with one age curve, no smoothing, no iteration, the standard chronology steps, slot 1.
    static void codes() {
        idt = -2;
        itn = ind = krb = isb = sfo = src = trc = gtr = bfc = idb = jrb = tst = 1;
        poo = 1;
        rdt = 2;
        srcno = 1;
        sfono = 10;
        rdtno = 60;
        gtrno = 20;
        cdsp = 30;
        cf = 1;
    }
    testsupport::WorkDir dir;
};

// A series from year `first` whose first ring has cambial age a0 (pith a0 - 1 years before)
// at `dist` mm from the pith, with ring widths w (-9: missing, estimated 1.0).
int rcs_add(int first, const std::vector<double>& w, int a0 = 1, double dist = 0.5) {
    const int i = testsupport::append_series("", first, static_cast<int>(w.size()), first - a0 + 1, dist);
    for (int k = 1; k <= yr(i); ++k) {
        const int pos = ring_pos(i, k);
        const double v = w[static_cast<std::size_t>(k - 1)];
        xok(pos) = v == -9 ? 0 : 1;
        x(pos) = v == -9 ? 1.0 : v;
    }
    return i;
}

// n series of 120 to 249 rings spread over 500 years from 1001, cambial ages from 1 to 25 at
// their first ring: widths age_curve(age) x signal(year) x (1 + sd x normal noise).
void grow(int n, const std::function<double(int)>& age_curve, const std::function<double(int)>& signal,
          double sd = 0.05) {
    core::Rng rng(7);
    auto normal = [&] {
        double u = 0;
        while (u <= 0)
            u = rng.uniform();
        return std::sqrt(-2 * std::log(u)) * std::cos(2 * kRcsPi * rng.uniform());
    };
    for (int i = 1; i <= n; ++i) {
        const int len = 120 + (i * 37) % 130, first = 1001 + (i * 53) % (500 - len + 1),
                  a0 = 1 + (i * 11) % 25;
        std::vector<double> w(static_cast<std::size_t>(len));
        for (int t = 1; t <= len; ++t)
            w[static_cast<std::size_t>(t - 1)] =
                age_curve(a0 + t - 1) * signal(first + t - 1) * (1 + sd * normal());
        rcs_add(first, w, a0, 0.5 * a0);
    }
}

// Mean of the present values of a pool array over all series (or series i).
double pool_mean(const Vec1<double>& v, int i = 0) {
    double s = 0;
    int n = 0;
    for (int j = 1; j <= nc; ++j)
        for (int k = 1; k <= yr(j); ++k)
            if ((i == 0 || i == j) && xok(ring_pos(j, k)) == 1) {
                s += v(ring_pos(j, k));
                ++n;
            }
    return s / n;
}

// Mean ratio tx / cx of the present rings of the pool (or of series i).
double mean_ratio(int i = 0) {
    double s = 0;
    int n = 0;
    for (int j = 1; j <= nc; ++j)
        for (int k = 1; k <= yr(j); ++k)
            if ((i == 0 || i == j) && xok(ring_pos(j, k)) == 1) {
                s += tx(ring_pos(j, k)) / cx(ring_pos(j, k));
                ++n;
            }
    return s / n;
}

// ---- known answers

struct Errors {
    double all = 0, ends = 0,
           curve = 0; // chronology rms (all rows, 60 rows at each end), worst age-curve error
};

// Departures of the chronology (scaled to mean 1) from the signal over rows with 5 or more rings,
// and the largest relative departure of curve 1 from the age curve (up to a factor) over ages
// with 10 or more rings.
Errors errors(const std::function<double(int)>& age_curve, const std::function<double(int)>& signal) {
    double ms = 0, mc = 0;
    int c = 0;
    for (int p = 1; p <= xyr; ++p)
        if (xnum(p, 12) >= 5) {
            ms += signal(xfy + p - 1);
            mc += xcrn(p, 12);
            ++c;
        }
    Errors e;
    int ce = 0;
    for (int p = 1; p <= xyr; ++p)
        if (xnum(p, 12) >= 5) {
            const double d = xcrn(p, 12) / mc * c - signal(xfy + p - 1) / ms * c;
            e.all += d * d;
            if (p <= 60 || p > xyr - 60) {
                e.ends += d * d;
                ++ce;
            }
        }
    e.all = std::sqrt(e.all / c);
    e.ends = std::sqrt(e.ends / ce);
    double ratio = 0;
    int na = 0;
    for (int a = 1; a <= max_classes(); ++a)
        if (mcnt(a, 1) >= 10) {
            ratio += msmo(a, 1) / age_curve(a);
            ++na;
        }
    ratio /= na;
    for (int a = 1; a <= max_classes(); ++a)
        if (mcnt(a, 1) >= 10)
            e.curve = std::max(e.curve, std::abs(msmo(a, 1) / age_curve(a) / ratio - 1));
    return e;
}

TEST_F(RcsDetrend, SingleCurveRecoversTheAgeCurveAndTheSignal) {
    auto age_curve = [](int a) { return 1.2 * std::exp(-0.02 * a) + 0.3; };
    // A 45-year signal: one pass already finds both.
    auto wave = [](int y) { return 1.0 + 0.25 * std::sin(2 * kRcsPi * (y - 1000) / 45.0); };
    grow(80, age_curve, wave);
    rdt = 1;
    for (int sf = 1; sf <= 2; ++sf) {
        sfo = sf;
        stand::detrend();
        const Errors e = errors(age_curve, wave);
        EXPECT_LT(e.all, 0.02) << "sfo " << sf;
        EXPECT_LT(e.curve, sf == 1 ? 0.1 : 0.04) << "sfo " << sf;
    }
    // A trend over the centuries enters the age curve, which distorts the chronology most at its
    // ends; the signal-free passes take it out of the curve again.
    auto trend = [](int y) { return 0.7 + 0.6 * (y - 1001) / 500.0; };
    nc = 0;
    grow(80, age_curve, trend);
    sfo = 1;
    stand::detrend();
    const Errors off = errors(age_curve, trend);
    sfo = 2;
    sfono = 30;
    stand::detrend();
    const Errors on = errors(age_curve, trend);
    EXPECT_GT(stand::detail::rcs_passes(), 3);
    EXPECT_LT(stand::detail::rcs_passes(), 31);
    EXPECT_GT(off.ends, 0.07);
    EXPECT_LT(on.ends, 0.3 * off.ends);
    EXPECT_LT(on.all, 0.4 * off.all);
    EXPECT_GT(off.curve, 0.08);
    EXPECT_LT(on.curve, 0.03);
    EXPECT_TRUE(shown.empty());
}

TEST_F(RcsDetrend, PassesStopWhenTheLargestChangeIsUnderAThousandth) {
    auto age_curve = [](int a) { return 1.2 * std::exp(-0.02 * a) + 0.3; };
    auto trend = [](int y) { return 0.7 + 0.6 * (y - 1001) / 500.0; };
    grow(30, age_curve, trend);
    src = 2;
    srcno = 2;
    sfo = 2;
    sfono = 40;
    stand::detrend();
    const int passes = stand::detail::rcs_passes();
    ASSERT_GT(passes, 3);
    ASSERT_LT(passes, 41);
    std::vector<double> measured;
    for (int q = 2; q <= passes; ++q)
        measured.push_back(stand::detail::rcs_change(q));
    // Runs stopped after each pass give the chronologies the changes are taken between.
    Vec1<double> before(xyr);
    for (int q = 1; q <= passes; ++q) {
        SCOPED_TRACE(q);
        sfo = q == 1 ? 1 : 2;
        sfono = q - 1;
        stand::detrend();
        ASSERT_EQ(stand::detail::rcs_passes(), q);
        if (q > 1) {
            double largest = 0;
            for (int p = 1; p <= xyr; ++p)
                largest = std::max(largest, std::abs(xcrn(p, 12) - before(p)));
            EXPECT_NEAR(measured[static_cast<std::size_t>(q - 2)], largest, 1e-12);
            EXPECT_EQ(largest < 0.001, q == passes);
        }
        for (int p = 1; p <= xyr; ++p)
            before(p) = xcrn(p, 12);
    }
    EXPECT_EQ(stand::detail::rcs_change(1), -1.0);
}

// ---- one pass

TEST_F(RcsDetrend, SignalFreeValuesDivideByThePreviousChronology) {
    rcs_add(1900, {1.0, 1.2, 0.8, 1.1, 0.0001, 1.3}, 3); // 1904 is near 0 in all three: its
    rcs_add(1902, {2.0, 1.5, 0.0001, 1.8, 2.2, 2.4}, 1); // chronology is below 0.01 and divides
    rcs_add(1903, {0.7, 0.0001, -9, 0.8}, 2);            // nothing
    rcs_add(1899, {0.8, 1.0}, 5);                        // 1899 has one ring: not a valid row
    rcs_add(1910, {1.0, 0.0003, 1.0}, 50);               // 1911 is 0.0003 / 0.02 (the least curve
    rcs_add(1910, {1.0, 0.0003, 1.0}, 50);               // value): 0.015 divides
    stand::detrend();
    Vec1<double> first(xyr); // the final chronology after one pass
    for (int p = 1; p <= xyr; ++p)
        first(p) = xcrn(p, 12);
    ASSERT_LT(first(1904 - xfy + 1), 0.01);
    ASSERT_GT(first(1911 - xfy + 1), 0.01);
    ASSERT_LT(first(1911 - xfy + 1), 0.02);
    sfo = 2;
    sfono = 1;
    stand::detrend();
    ASSERT_EQ(stand::detail::rcs_passes(), 2);
    int divided = 0, small = 0;
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int pos = ring_pos(i, k), p = fy(i) - xfy + k;
            const bool use = xok(pos) == 1 && xnum(p, 12) >= 2 && first(p) >= 0.01;
            EXPECT_DOUBLE_EQ(fx(pos), use ? tx(pos) / first(p) : tx(pos)) << i << " " << k;
            divided += use;
            small += xok(pos) == 1 && xnum(p, 12) >= 2 && first(p) < 0.01;
        }
    EXPECT_EQ(divided, 17); // valid rows 1900, 1902, 1903, 1905, 1906 and 1910 .. 1912
    EXPECT_EQ(small, 3);
}

TEST_F(RcsDetrend, IndicesShareOneLevel) {
    core::Rng rng(3);
    for (int i = 1; i <= 12; ++i) {
        std::vector<double> w(static_cast<std::size_t>(40 + i));
        for (double& v : w)
            v = 0.3 + rng.uniform();
        w[5] = -9;
        rcs_add(1900 + 3 * i, w, 1 + i);
    }
    rdt = 1; // a smoothed curve: the ratios do not average 1 by themselves
    // Ratios: the present indices average 1.
    stand::detrend();
    EXPECT_NEAR(pool_mean(dx), 1.0, 1e-12);
    const double m = mean_ratio();
    for (int k = 1; k <= pool_used(); ++k)
        ASSERT_NEAR(dx(k), tx(k) / cx(k) / m, 1e-12) << k;
    // Residuals: the indices of each series divided by the same mean ratio of the pool.
    ind = 2;
    stand::detrend();
    const double ratio = mean_ratio();
    const Vec1<double> got = dx;
    stand::tree_ind();
    for (int k = 1; k <= pool_used(); ++k)
        ASSERT_NEAR(got(k), dx(k) / ratio, 1e-12) << k;
    EXPECT_GT(std::abs(ratio - 1.0), 1e-3);
}

// Table row of the cambial age and of the radius class of every ring, computed here.
struct Rows {
    std::vector<int> age, cls;
};
Rows rows_of(int i) {
    Rows r;
    double radius = poo == 1 ? pthr(i) : 1.0;
    for (int k = 1; k <= yr(i); ++k) {
        const int a = poo == 1 ? fy(i) - pth(i) + k : k;
        r.age.push_back(std::clamp(a, 1, max_classes()));
        r.cls.push_back(std::clamp(static_cast<int>(std::floor(radius + 0.5)), 1, max_classes()));
        radius += x(ring_pos(i, k));
    }
    return r;
}

TEST_F(RcsDetrend, CurveValuesByAgeClassOrBoth) {
    // Series 5 has no pith entry: with the pith offset its radius starts at 0.1 mm, class 0.
    core::Rng rng(9);
    for (int i = 1; i <= 6; ++i) {
        std::vector<double> w(static_cast<std::size_t>(30 + 2 * i));
        for (double& v : w)
            v = 0.4 + rng.uniform();
        rcs_add(1950 + i, w, i == 5 ? 2 : 3 * i, i == 5 ? 0.1 : 0.7 * i);
    }
    for (int kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        trc = kind;
        stand::detrend();
        for (int i = 1; i <= nc; ++i) {
            const Rows r = rows_of(i);
            for (int k = 1; k <= yr(i); ++k) {
                const double age = msmo(r.age[static_cast<std::size_t>(k - 1)], 1);
                const double cls = dsmo(r.cls[static_cast<std::size_t>(k - 1)], 1);
                const double want = kind == 1 ? age : kind == 2 ? cls : (age + cls) / 2;
                ASSERT_DOUBLE_EQ(cx(ring_pos(i, k)), want) << i << " " << k;
            }
        }
        // The spreads are those of the classes with radius-class curves only.
        const core::Mat1<double> sd = mssd;
        stand::rcs_sdev();
        const core::Mat1<double> by_age = mssd;
        stand::rcs_dsdev();
        const core::Mat1<double> by_class = mssd;
        double differ = 0;
        const int first = kind == 2 ? dfy(1) : sfy(1), last = kind == 2 ? dly(1) : sly(1);
        for (int a = first; a <= last; ++a) {
            ASSERT_EQ(sd(a, 1), kind == 2 ? by_class(a, 1) : by_age(a, 1)) << a;
            differ = std::max(differ, std::abs(by_class(a, 1) - by_age(a, 1)));
        }
        if (kind != 1) {
            EXPECT_GT(differ, 0.01);
        }
    }
    int first_class = 0;
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k)
            first_class += rows_of(i).cls[static_cast<std::size_t>(k - 1)] == 1;
    EXPECT_EQ(dcnt(1, 1), first_class);
    EXPECT_EQ(rows_of(5).cls[0], 1); // class 0, counted in class 1
}

TEST_F(RcsDetrend, RingsOutsideTheirCurveTakeItsNearestEnd) {
    // Chosen curves: series 1 and 2 build curve 1 at ages 10..39, whose last mean (0.01) is
    // raised to 0.02 while the ages after it keep 0.01; series 3 is detrended by curve 1 without
    // building it and is younger and older; series 4 is detrended by curve 2, which nothing
    // builds, and so by curve 12.
    std::vector<double> w1(30, 1.0), w2(30, 1.5);
    w1.back() = w2.back() = 0.01;
    rcs_add(1900, w1, 10);
    rcs_add(1900, w2, 10);
    rcs_add(1900, std::vector<double>(40, 1.0), 1);
    rcs_add(1900, std::vector<double>(10, 1.0), 60);
    src = 3;
    srcno = 2;
    trm(1) = trr(1) = trm(2) = trr(2) = 1;
    trm(3) = 1;
    trr(3) = 0;
    trm(4) = 2;
    trr(4) = 0;
    stand::detrend();
    EXPECT_EQ(sfy(1), 10);
    EXPECT_EQ(sly(1), 39);
    EXPECT_EQ(sfy(2), 0);
    EXPECT_DOUBLE_EQ(msmo(40, 1), 0.01);
    for (int k = 1; k <= 40; ++k)
        EXPECT_DOUBLE_EQ(cx(ring_pos(3, k)), k < 39 ? 1.25 : 0.02) << k;
    for (int k = 1; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(cx(ring_pos(4, k)), 0.02) << k;
    // Radius classes: curve 12 read within its classes.
    trc = 2;
    stand::detrend();
    const Rows r = rows_of(4);
    for (int k = 1; k <= 10; ++k)
        EXPECT_DOUBLE_EQ(cx(ring_pos(4, k)),
                         dsmo(std::clamp(r.cls[static_cast<std::size_t>(k - 1)], dfy(12), dly(12)), 12))
            << k;
}

// ---- adjustments between curves and the final chronology

// 30 series in three groups of the store order (tst 1), each group at its own level.
void three_levels() {
    core::Rng rng(5);
    for (int i = 1; i <= 30; ++i) {
        const double level = i <= 10 ? 0.6 : i <= 20 ? 1.0 : 1.6;
        std::vector<double> w(static_cast<std::size_t>(50 + i % 7));
        for (std::size_t t = 0; t < w.size(); ++t)
            w[t] =
                level * (1.5 * std::exp(-0.03 * static_cast<double>(t)) + 0.5) * (0.8 + 0.4 * rng.uniform());
        rcs_add(1900 + (i * 7) % 40, w, 1 + i % 5);
    }
    src = 2;
    srcno = 3;
}

TEST_F(RcsDetrend, TreeLevelsAgainstTheSingleCurve) {
    three_levels();
    for (int program = 0; program < 2; ++program) {
        core::set_program(program == 0 ? core::Program::kesta : core::Program::sylvor);
        gtr = program == 0 ? 4 : 3;
        for (int count : {1, 2}) {
            SCOPED_TRACE(std::to_string(program) + " src " + std::to_string(count));
            src = count;
            stand::detrend();
            const double m = mean_ratio();
            for (int i = 1; i <= nc; ++i) {
                const Rows r = rows_of(i);
                double s = 0;
                int n = 0;
                for (int k = 1; k <= yr(i); ++k)
                    if (xok(ring_pos(i, k)) == 1) {
                        const int a = std::clamp(r.age[static_cast<std::size_t>(k - 1)], sfy(12), sly(12));
                        s += tx(ring_pos(i, k)) / msmo(a, 12);
                        ++n;
                    }
                ASSERT_NEAR(bfdx(i), s / n, 1e-12) << i;
                // Several curves: each series keeps its level against curve 12; one curve
                // adjusts nothing.
                const double want = count == 2 ? bfdx(i) / m : mean_ratio(i) / m;
                ASSERT_NEAR(pool_mean(dx, i), want, 1e-12) << i;
            }
        }
    }
}

TEST_F(RcsDetrend, RingTransformScalesEachGroupByItsCurve) {
    three_levels();
    gtr = 2;
    gtrno = 20;
    for (int kind : {1, 2}) {
        trc = kind;
        stand::detrend();
        const double m = mean_ratio();
        for (int i = 1; i <= nc; ++i) {
            const double f = kind == 1 ? msmo(20, trm(i)) : dsmo(20, trm(i));
            for (int k = 1; k <= yr(i); ++k) {
                const int pos = ring_pos(i, k);
                ASSERT_NEAR(dx(pos), tx(pos) / cx(pos) * f / m, 1e-12) << i << " " << k;
            }
        }
    }
    // A single curve is not transformed.
    src = 1;
    trc = 1;
    stand::detrend();
    EXPECT_NEAR(pool_mean(dx), 1.0, 1e-12);
}

TEST_F(RcsDetrend, FinalChronologyFromSeveralCurves) {
    three_levels();
    rcs_add(2010, {1, 1, 1}, 60); // rows 1995..2009 have no ring
    src = 3;
    for (int i = 1; i <= nc; ++i)
        trm(i) = trr(i) = std::min((i - 1) / 10 + 1, 3);
    auto group_mean = [](int g, int p) { // mean index of group g's present rings in row p
        double s = 0;
        int n = 0;
        for (int i = 1; i <= nc; ++i)
            if (trm(i) == g && fy(i) - xfy + 1 <= p && p <= ly(i) - xfy + 1 &&
                xok(ring_pos(i, p - fy(i) + xfy)) == 1) {
                s += dx(ring_pos(i, p - fy(i) + xfy));
                ++n;
            }
        return n > 0 ? s / n : 0.0;
    };
    for (int code = 1; code <= 3; ++code) {
        SCOPED_TRACE(code);
        bfc = code;
        stand::detrend();
        ASSERT_EQ(cok(2000 - xfy + 1, 12), 0);
        for (int p = 1; p <= xyr; ++p) {
            for (int g = 1; g <= 3; ++g)
                ASSERT_NEAR(xcrn(p, g), group_mean(g, p), 1e-12) << p; // indices agree with the groups
            if (cok(p, 12) == 0) {
                EXPECT_DOUBLE_EQ(xcrn(p, 12), code == 1 ? 0.0 : 1.0);
                continue;
            }
            double want = 0;
            if (code == 1) {
                double s = 0;
                for (int i = 1; i <= nc; ++i)
                    for (int k = 1; k <= yr(i); ++k)
                        if (fy(i) + k - 1 == xfy + p - 1 && xok(ring_pos(i, k)) == 1)
                            s += dx(ring_pos(i, k));
                want = s / xnum(p, 12);
            } else {
                for (int g = 1; g <= 3; ++g)
                    want += cok(p, g) == 1 ? xcrn(p, g) / ccnt(p) : 0.0;
            }
            ASSERT_NEAR(xcrn(p, 12), want, 1e-12) << p;
        }
        if (code == 3) {
            for (int g = 1; g <= 3; ++g) {
                double s = 0;
                int n = 0;
                for (int p = 1; p <= xyr; ++p)
                    if (cok(p, g) == 1) {
                        s += xcrn(p, g);
                        ++n;
                    }
                EXPECT_NEAR(s / n, 1.0, 1e-12) << g;
            }
        }
    }
    // One curve: the final chronology is group 1's, spread included.
    src = 1;
    stand::detrend();
    for (int p = 1; p <= xyr; ++p) {
        ASSERT_EQ(xcrn(p, 12), xcrn(p, 1));
        ASSERT_EQ(xcsd(p, 12), xcsd(p, 1));
    }
}

// ---- every option

TEST_F(RcsDetrend, EveryOptionRunsInBothPrograms) {
    three_levels();
    rcs_add(1880, {0.5, -9, 0.7, 0.6}, 1, 0.1); // a missing ring and a series without a pith entry
    sfo = 2;
    sfono = 3;
    int runs = 0;
    for (int program = 0; program < 2; ++program) {
        core::set_program(program == 0 ? core::Program::kesta : core::Program::sylvor);
        for (int adj = 1; adj <= gtr_count(); ++adj)
            for (int fin = 1; fin <= bfc_count(); ++fin) {
                SCOPED_TRACE(std::to_string(program) + " gtr " + std::to_string(adj) + " bfc " +
                             std::to_string(fin));
                codes();
                src = 2;
                srcno = 3;
                sfo = 2;
                sfono = 3;
                gtr = adj;
                bfc = fin;
                trc = 1 + runs % 3;
                rdt = 1 + runs % 7;
                krb = 1 + runs % 2;
                itn = 1 + (runs / 2) % 3;
                ind = 1 + (runs / 3) % 2;
                jrb = 1 + runs % 3;
                ++runs;
                stand::detrend();
                for (int i = 1; i <= nc; ++i)
                    ASSERT_EQ(jdt(i), -2);
                for (int k = 1; k <= pool_used(); ++k) {
                    ASSERT_TRUE(std::isfinite(dx(k)) && std::isfinite(fx(k))) << k;
                    ASSERT_GT(cx(k), 0.0) << k;
                }
                for (int p = 1; p <= xyr; ++p)
                    for (int c = 1; c <= 12; ++c)
                        ASSERT_TRUE(std::isfinite(xcrn(p, c)) && std::isfinite(xcsd(p, c))) << p << " " << c;
                for (int a = 1; a <= max_classes(); ++a)
                    ASSERT_TRUE(std::isfinite(msmo(a, 12)) && std::isfinite(mssd(a, 12))) << a;
            }
    }
    EXPECT_EQ(runs, 29);
    EXPECT_TRUE(std::filesystem::exists("zzz.prn")); // the best-fit chronology's table
}

TEST_F(RcsDetrend, FullSpanAndBeyondTheTables) {
    // 10000 rings of 1 mm from a pith 3000 years before: ages and radii run past the tables.
    core::Rng rng(2);
    std::vector<double> w(10000);
    for (double& v : w)
        v = 0.5 + rng.uniform();
    rcs_add(-4999, w, 3000, 0.1);
    rcs_add(-999, std::vector<double>(w.begin(), w.begin() + 6000), 1, 0.1);
    for (int program = 0; program < 2; ++program) {
        core::set_program(program == 0 ? core::Program::kesta : core::Program::sylvor);
        trc = 3;
        rdt = 1;
        sfo = 2;
        sfono = 2;
        stand::detrend();
        const int cap = max_classes();
        EXPECT_EQ(xyr, 10000);
        EXPECT_EQ(sly(12), cap);
        EXPECT_EQ(dly(12), cap);
        EXPECT_GT(mcnt(cap, 12), 5000);
        for (int k = 1; k <= pool_used(); ++k)
            ASSERT_TRUE(std::isfinite(dx(k)) && cx(k) > 0) << k;
        for (int p = 1; p <= xyr; ++p)
            ASSERT_TRUE(std::isfinite(xcrn(p, 12)) && std::isfinite(xcsm(p, 12))) << p;
    }
}

TEST_F(RcsDetrend, RealFilesUnderEveryCurveKind) {
    // gp.rwl has a pith file beside it; ca533.rwl has none (pith one year before, 0.1 mm).
    const std::filesystem::path real =
        std::filesystem::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real";
    for (const char* file : {"gp.rwl", "ca533.rwl"}) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft((real / file).string()));
        for (int kind = 1; kind <= 3; ++kind) {
            SCOPED_TRACE(std::string(file) + " trc " + std::to_string(kind));
            codes();
            trc = kind;
            rdt = 1;
            src = 2;
            srcno = 3;
            bfc = 3;
            sfo = 2;
            stand::detrend();
            EXPECT_GT(stand::detail::rcs_passes(), 1);
            for (int k = 1; k <= pool_used(); ++k)
                ASSERT_TRUE(std::isfinite(dx(k)) && cx(k) > 0) << k;
            for (int p = 1; p <= xyr; ++p)
                ASSERT_TRUE(std::isfinite(xcrn(p, 12)) && std::isfinite(xcsm(p, 12))) << p;
        }
    }
}

} // namespace
