#include "engine/stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/rng.h"

namespace {

using core::Vec1;

Vec1<double> vec(std::initializer_list<double> v) {
    Vec1<double> r(static_cast<int>(v.size()));
    int i = 0;
    for (double x : v)
        r(++i) = x;
    return r;
}

bool ascending(const Vec1<double>& v) { return std::is_sorted(v.begin(), v.end()); }

// The biweight location as published: the root T of sum psi((x - T) / (c MAD)) = 0 with
// psi(u) = u (1 - u^2)^2, found by reweighted means (w = (1 - u^2)^2) from the median to
// full precision; and the biweight scale about it.
struct Biweight {
    double t, s;
};
Biweight reference(std::vector<double> x, double c) {
    std::sort(x.begin(), x.end());
    const size_t n = x.size();
    const double med = (x[n / 2] + x[(n - 1) / 2]) / 2;
    std::vector<double> dev;
    for (double v : x)
        dev.push_back(std::abs(v - med));
    std::sort(dev.begin(), dev.end());
    const double mad = (dev[n / 2] + dev[(n - 1) / 2]) / 2;
    const double d = c * mad;
    double t = med;
    for (int it = 0; it < 1000; ++it) {
        double sw = 0, swx = 0;
        for (double v : x) {
            double u = (v - t) / d;
            if (std::abs(u) < 1) {
                double w = (1 - u * u) * (1 - u * u);
                sw += w;
                swx += w * v;
            }
        }
        t = swx / sw;
    }
    double num = 0, den = 0;
    for (double v : x) {
        double u = (v - t) / d;
        if (std::abs(u) < 1) {
            num += (v - t) * (v - t) * std::pow(1 - u * u, 4);
            den += (1 - u * u) * (1 - 5 * u * u);
        }
    }
    return {t, std::sqrt(n * num / (den * (den - 1)))};
}

struct SmallCase {
    std::vector<double> x;
    double t, s;
};

TEST(Biweight, SmallAndTiedSamplesGiveMedianAndSpread) {
    const SmallCase cases[] = {
        {{4.2}, 4.2, 0.0},
        {{3.0, 1.0}, 2.0, 1.5},                                        // (a + b) / 2 and 0.75 (b - a)
        {{1.0, 10.0, 2.0}, 2.0, 1.5},                                  // MAD 1
        {{10.0, 1.0, 3.0, 2.0}, 2.5, 1.5},                             // MAD (0.5 + 1.5) / 2
        {{1.0, 2.0, 3.0, 4.0, 100.0}, 3.0, 1.5},                       // MAD 1
        {{5.0, 5.0, 5.0, 5.0, 1.0, 9.0, 5.0}, 5.0, 0.0},               // more than half equal: MAD 0
        {{2.0, 2.0000004, 2.0, 2.0000008, 2.0, 7.0}, 2.0000002, 2e-7}, // MAD at most 1e-6
    };
    for (const auto& c : cases) {
        Vec1<double> x(static_cast<int>(c.x.size()));
        for (int i = 1; i <= x.size(); ++i)
            x(i) = c.x[i - 1];
        double t = -1, s = -1;
        stand::biwgt(x, 7.5, x.size(), t, s);
        SCOPED_TRACE(testing::Message() << "n = " << x.size());
        EXPECT_DOUBLE_EQ(t, c.t);
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_TRUE(std::equal(c.x.begin(), c.x.end(), x.begin())); // x is not changed
    }
}

TEST(Biweight, MatchesThePublishedLocationAndScale) {
    std::vector<std::vector<double>> samples = {
        {0.91, 1.04, 0.97, 1.12, 0.88, 1.01},                  // n = 6
        {0.91, 1.04, 0.97, 1.12, 0.88, 1.01, 6.5},             // an outlier
        {1.2, 0.8, 1.1, 0.95, 1.05, 1.3, 0.7, 1.0, 0.9, 1.15}, // n = 10
    };
    core::Rng rng(5);
    std::vector<double> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(0.5 + rng.uniform() + (i % 50 == 0 ? 4.0 : 0.0));
    samples.push_back(many);
    for (const auto& sample : samples) {
        Vec1<double> x(static_cast<int>(sample.size()));
        for (int i = 1; i <= x.size(); ++i)
            x(i) = sample[i - 1];
        double t = 0, s = 0;
        stand::biwgt(x, 7.5, x.size(), t, s);
        Biweight want = reference(sample, 7.5);
        SCOPED_TRACE(testing::Message() << "n = " << x.size());
        EXPECT_NEAR(t, want.t, 1e-4);
        EXPECT_NEAR(s, want.s, 1e-3 * want.s);
        EXPECT_TRUE(std::equal(sample.begin(), sample.end(), x.begin()));
    }
    // The outlier barely moves the location.
    Biweight with = reference(samples[1], 7.5), without = reference(samples[0], 7.5);
    EXPECT_LT(std::abs(with.t - without.t), 0.02);
}

// The biweight step by step as it is defined: x sorted, its median, the median absolute
// deviation, then Newton updates from the median summed in ascending order, stopping after an
// update of at most 0.001 or after `updates` updates, and the scale about the last estimate.
struct Steps {
    double t, s;
    int updates;
    bool settled;
    double med, mad;
};
Steps biweight_steps(std::vector<double> x, double c, int updates = 10) {
    std::sort(x.begin(), x.end());
    const int n = static_cast<int>(x.size());
    auto at = [&](const std::vector<double>& v, int i) { return v[static_cast<std::size_t>(i - 1)]; };
    const double med = (at(x, n / 2 + 1) + at(x, n - n / 2)) / 2;
    std::vector<double> w;
    for (double v : x)
        w.push_back(std::abs(v - med));
    std::sort(w.begin(), w.end());
    const int h = (n + 1) / 2;
    const double mad = (at(w, h) + at(w, n - h + 1)) / 2;
    if (n < 6)
        return {med, 1.5 * mad, 0, true, med, mad};
    if (mad <= 1e-6)
        return {med, mad, 0, true, med, mad};
    const double d = c * mad;
    Steps r{med, 0.0, 0, false, med, mad};
    while (r.updates < updates && !r.settled) {
        double num = 0, den = 0;
        for (double v : x) {
            const double u = (v - r.t) / d;
            if (std::abs(u) < 1) {
                num += u * (1 - u * u) * (1 - u * u);
                den += (1 - u * u) * (1 - 5 * u * u);
            }
        }
        const double next = r.t + d * num / den;
        r.settled = !(std::abs(next - r.t) > 0.001);
        r.t = next;
        ++r.updates;
    }
    double num = 0, den = 0;
    for (double v : x) {
        const double u = (v - r.t) / d;
        if (std::abs(u) < 1) {
            num += (v - r.t) * (v - r.t) * std::pow(1 - u * u, 4);
            den += (1 - u * u) * (1 - 5 * u * u);
        }
    }
    r.s = std::sqrt(n * num / (den * (den - 1)));
    return r;
}

// Collects the messages shown while it lives.
class Messages {
  public:
    Messages() {
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
    }
    ~Messages() { core::set_message_display({}); }
    std::vector<std::string> shown;
};

struct StepCase {
    std::vector<double> x;
    double c;
    int updates;  // as the steps above count them
    bool settled; // within 10 updates
};

TEST(Biweight, SettlesWithinTenUpdatesOfAtMostAThousandth) {
    // Changes of the updates, with c = 3:
    const StepCase cases[] = {
        // ... 0.0026, 0.0013, 0.00065: the tenth update settles.
        {{1.9, 2.1, 1.8, 4.0, 5.7, 3.8, 5.5, 0.6}, 3.0, 10, true},
        // ... 0.0029, 0.0014 (tenth), then 0.00072: not settled after ten.
        {{2.8, 7.8, 3.1, 7.6, 4.2, 2.7, 7.1}, 3.0, 10, false},
        // ... 0.062, 0.00109, 3e-7: a change just above 0.001 takes one more update.
        {{6.2, 5.7, 0.1, 0.2, 6.6, 0.6, 4.8, 0.6, 5.4}, 3.0, 9, true},
        // The steps swing between about 1.33 and 2.58.
        {{0.9, 1.2, 3.5, 4.4, 5.5, 5.7, 7.0}, 3.0, 10, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "x(1) = " << c.x[0]);
        const Steps want = biweight_steps(c.x, c.c);
        ASSERT_EQ(want.updates, c.updates);
        ASSERT_EQ(want.settled, c.settled);
        Messages messages;
        stand::biwgt_rearm();
        Vec1<double> x(static_cast<int>(c.x.size()));
        std::copy(c.x.begin(), c.x.end(), x.begin());
        double t = 0, s = 0;
        stand::biwgt(x, c.c, x.size(), t, s);
        // Not settled: the tenth estimate stands, with its scale (1.5 MAD where the scale's
        // denominator is negative).
        EXPECT_NEAR(t, want.t, 1e-12);
        EXPECT_NEAR(s, std::isnan(want.s) ? 1.5 * want.mad : want.s, 1e-12);
        EXPECT_EQ(messages.shown, c.settled ? std::vector<std::string>{}
                                            : std::vector<std::string>{"BIWGT - NO CONVERGENCE"});
    }
}

TEST(Biweight, NoSettlementIsToldOncePerRun) {
    const std::vector<double> v = {0.9, 1.2, 3.5, 4.4, 5.5, 5.7, 7.0};
    Vec1<double> x(7);
    Messages messages;
    stand::biwgt_rearm();
    double t = 0, s = 0;
    for (int k = 0; k < 3; ++k) {
        std::copy(v.begin(), v.end(), x.begin());
        stand::biwgt(x, 3.0, 7, t, s);
    }
    EXPECT_EQ(messages.shown.size(), 1u);
    stand::biwgt_rearm(); // the next run tells it again
    stand::biwgt(x, 3.0, 7, t, s);
    EXPECT_EQ(messages.shown, std::vector<std::string>(2, "BIWGT - NO CONVERGENCE"));
    EXPECT_TRUE(std::isfinite(t) && std::isfinite(s));
}

// Values for the median and deviation by selection: ties, order and sizes around the sample
// rounds, including a period that gives every sampled position the same value.
std::vector<double> pattern(int n, int kind, core::Rng& rng) {
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double& e = v[static_cast<std::size_t>(i)];
        switch (kind) {
        case 0:
            e = 0.5 + rng.uniform() + (i % 37 == 0 ? 5.0 : 0.0); // outliers
            break;
        case 1:
            e = rng.between(1, 4) * 0.25; // few distinct values
            break;
        case 2:
            e = i; // sorted
            break;
        case 3:
            e = -i; // reversed
            break;
        case 4:
            e = i % std::max(n / 64, 1); // the same value at every 64th of the array
            break;
        case 5:
            e = i == n / 3 ? 1e300 : -2.0 + 1e-3 * rng.uniform(); // one value far off
            break;
        case 6:
            e = 1.0 + rng.between(0, 40) * std::numeric_limits<double>::epsilon(); // a few ulps apart
            break;
        default:
            e = rng.between(0, 3) * std::numeric_limits<double>::denorm_min(); // too close for buckets
            break;
        }
    }
    return v;
}

TEST(Biweight, MedianDeviationAndStepsAsDefinedForAnyOrder) {
    core::Rng rng(11);
    for (int n : {6, 7, 100, 127, 128, 129, 130, 257, 1024, 1500, 1501, 4096}) {
        for (int kind = 0; kind < 8; ++kind) {
            SCOPED_TRACE(testing::Message() << "n = " << n << " kind " << kind);
            const std::vector<double> v = pattern(n, kind, rng);
            Vec1<double> x(n);
            std::copy(v.begin(), v.end(), x.begin());
            double t = 0, s = 0;
            stand::biwgt(x, 7.5, n, t, s);
            const Steps want = biweight_steps(v, 7.5);
            EXPECT_NEAR(t, want.t, 1e-12 * std::max(1.0, std::abs(want.t)));
            EXPECT_NEAR(s, want.s, 1e-12 * std::max(1.0, want.s));
            EXPECT_TRUE(std::equal(v.begin(), v.end(), x.begin()));
            // Deviations below 1e-6: the location is exactly the median and the scale the
            // median absolute deviation, both order statistics.
            std::vector<double> tight(v);
            for (double& e : tight)
                e = 3.0 + e * (1e-7 / n);
            for (int i = 0; i < n / 5; ++i)
                tight[static_cast<std::size_t>(rng.between(0, n - 1))] = 9.0 + i;
            std::copy(tight.begin(), tight.end(), x.begin());
            stand::biwgt(x, 7.5, n, t, s);
            const Steps exact = biweight_steps(tight, 7.5);
            ASSERT_EQ(exact.updates, 0);
            EXPECT_EQ(t, exact.t);
            EXPECT_EQ(s, exact.s);
        }
    }
}

TEST(Biweight, InfiniteOrUndefinedValuesTakeTheLastPlace) {
    // An infinite value is the largest: it moves the median and the deviation by one rank and
    // gets no weight. A value that is not a number, whatever its sign bit, is taken in the same way.
    for (int n : {8, 200, 1001}) {
        for (double odd :
             {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
            SCOPED_TRACE(testing::Message() << n << " " << odd);
            std::vector<double> v;
            for (int i = 1; i < n; ++i)
                v.push_back(1.0 + 0.01 * ((i * 37) % 101));
            std::vector<double> as_infinity = v;
            as_infinity.insert(as_infinity.begin() + n / 2, std::numeric_limits<double>::infinity());
            v.insert(v.begin() + n / 2, odd);
            Vec1<double> x(n);
            std::copy(v.begin(), v.end(), x.begin());
            double t = 0, s = 0;
            stand::biwgt(x, 7.5, n, t, s);
            const Steps want = biweight_steps(as_infinity, 7.5);
            EXPECT_NEAR(t, want.t, 1e-12);
            EXPECT_NEAR(s, want.s, 1e-12);
        }
    }
}

TEST(Median, OddAndEvenCounts) {
    Vec1<double> a = vec({3, 1, 2}), b = vec({4, 1, 3, 2});
    double m = 0;
    stand::mfs(a, 3, m);
    EXPECT_EQ(m, 2.0);
    EXPECT_TRUE(ascending(a));
    stand::mfs(b, 4, m);
    EXPECT_EQ(m, 2.5);
    EXPECT_TRUE(ascending(b));
}

TEST(Sort, AscendingInPlaceLikeTheStandardSort) {
    core::Rng rng(77);
    for (int n : {0, 1, 2, 7, 8, 9, 50, 1000, 20000}) {
        for (int kind = 0; kind < 4; ++kind) {
            std::vector<double> v(n);
            for (int i = 0; i < n; ++i) {
                switch (kind) {
                case 0:
                    v[i] = rng.uniform();
                    break; // random
                case 1:
                    v[i] = static_cast<double>(rng.between(1, 3));
                    break; // many ties
                case 2:
                    v[i] = i;
                    break; // already sorted
                default:
                    v[i] = n - i;
                    break; // reversed
                }
            }
            Vec1<double> x(n);
            std::copy(v.begin(), v.end(), x.begin());
            stand::qcksrt(n, x);
            std::sort(v.begin(), v.end());
            SCOPED_TRACE(testing::Message() << "n = " << n << " kind " << kind);
            EXPECT_TRUE(std::equal(v.begin(), v.end(), x.begin()));
        }
    }
}

TEST(Sort, OnlyTheFirstNValues) {
    Vec1<double> x = vec({3, 2, 1, 0.5});
    stand::qcksrt(3, x);
    EXPECT_EQ(x(1), 1.0);
    EXPECT_EQ(x(3), 3.0);
    EXPECT_EQ(x(4), 0.5);
}

double stats_pearson(const std::vector<double>& x, const std::vector<double>& y) {
    double mx = 0, my = 0;
    for (size_t i = 0; i < x.size(); ++i)
        mx += x[i], my += y[i];
    mx /= x.size(), my /= y.size();
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i)
        sxy += (x[i] - mx) * (y[i] - my), sxx += (x[i] - mx) * (x[i] - mx), syy += (y[i] - my) * (y[i] - my);
    return sxy / std::sqrt(sxx * syy);
}

struct PairCase {
    std::vector<int> ok;
    int flag;
};

TEST(Correlation, PresentPairsNeedFiveUnlessAllArePresent) {
    const std::vector<double> xs = {1.0, 2.5, 2.0, 4.0, 3.1, 5.2, 4.4};
    const std::vector<double> ys = {0.8, 1.9, 2.6, 3.1, 3.9, 4.2, 6.0};
    const PairCase cases[] = {
        {{1, 1, 1}, 1},             // 3 pairs, all present: computed
        {{1, 1, 0, 1, 1}, 0},       // 4 left
        {{1, 0, 1, 1, 1, 1}, 1},    // 5 left
        {{1, 1, 0, 1, 1, 1, 0}, 1}, // 5 left
        {{0, 0, 0, 0, 0, 0, 0}, 0},
        // Flags other than 0 and 1 count as present but do not make a full set.
        {{2, 2, 2}, 0},             // 3 pairs, not all flagged 1
        {{2, 1, 1, 1, 1}, 1},       // 5 present, pair 1 among them
        {{1, 2, 0, 1, 1, 0, 2}, 1}, // 5 present
        {{1, 2, 0, 1, 0, 0, 1}, 0}, // 4 present
    };
    for (const auto& c : cases) {
        const int n = static_cast<int>(c.ok.size());
        Vec1<double> x(n), y(n);
        Vec1<int> ok(n);
        std::vector<double> px, py;
        for (int i = 1; i <= n; ++i) {
            x(i) = xs[i - 1], y(i) = ys[i - 1], ok(i) = c.ok[i - 1];
            if (ok(i))
                px.push_back(x(i)), py.push_back(y(i));
        }
        double r = 0;
        int flag = -1;
        stand::covmiss(x, y, ok, n, r, flag);
        SCOPED_TRACE(testing::Message() << "n = " << n << " present " << px.size());
        EXPECT_EQ(flag, c.flag);
        if (c.flag == 1)
            EXPECT_NEAR(r, stats_pearson(px, py), 1e-12);
        else
            EXPECT_EQ(r, 2.0);
    }
}

TEST(Correlation, SelfOneConstantZero) {
    Vec1<double> x = vec({1, 3, 2, 5, 4}), k = vec({2, 2, 2, 2, 2});
    Vec1<int> ok(5, 1);
    double r = 0;
    int flag = 0;
    stand::cov(x, x, 5, r);
    EXPECT_NEAR(r, 1.0, 1e-15);
    stand::cov(x, k, 5, r);
    EXPECT_EQ(r, 0.0);
    stand::covmiss(k, x, ok, 5, r, flag);
    EXPECT_EQ(r, 0.0);
    EXPECT_EQ(flag, 1);
    Vec1<double> y = vec({5, 1, 4, 2, 3});
    stand::cov(x, y, 5, r);
    EXPECT_NEAR(r, stats_pearson({1, 3, 2, 5, 4}, {5, 1, 4, 2, 3}), 1e-15);
}

// Spread beyond rounding: a deviation above 1e-9 of the largest magnitude. Only x(1..n) counts.
TEST(Spread, TwoPassesAndARelativeTolerance) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> v;
        int n;
        bool spread;
        double mean, sd;
    } const cases[] = {
        {{1.0, 2.0, 3.0}, 3, true, 2.0, 1.0},
        {{1.0, 1.0 + 4e-9}, 2, true, 1.0 + 2e-9, 4e-9 / std::sqrt(2.0)},
        {{1.0, 1.0 + 1e-9}, 2, false, 1.0 + 5e-10, 0.0},
        {{-1e6, -1e6 * (1 + 1e-12), -1e6}, 3, false, -1e6, 0.0},
        {{0.0, 0.0, 0.0}, 3, false, 0.0, 0.0},
        {{4.0, 4.0, 9.0}, 2, false, 4.0, 0.0}, // the third value lies past n
        {{4.0}, 1, false, 0.0, 0.0},
        {{1.0, inf}, 2, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        Vec1<double> x(static_cast<int>(c.v.size()));
        for (std::size_t i = 0; i < c.v.size(); ++i)
            x(static_cast<int>(i) + 1) = c.v[i];
        double mean = -7.0, sd = -7.0;
        EXPECT_EQ(stand::has_spread(x, c.n, mean, sd), c.spread) << c.v.size() << " " << c.mean;
        EXPECT_EQ(stand::has_spread(x, c.n), c.spread) << c.v.size() << " " << c.mean;
        EXPECT_NEAR(mean, c.mean, 1e-12 + 1e-9 * std::fabs(c.mean)) << c.v.size() << " " << c.mean;
        EXPECT_NEAR(sd, c.sd, 1e-15 + 1e-9 * c.sd) << c.v.size() << " " << c.mean;
    }
}

} // namespace
