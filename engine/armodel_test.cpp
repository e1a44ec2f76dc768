#include "engine/armodel.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/chron_mean.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/index_setup.h"

namespace {

using Series = std::vector<double>;

// Burg's recursion written out on forward and backward prediction errors.
std::vector<double> burg(const Series& x, int order) {
    const int n = static_cast<int>(x.size());
    double mean = 0;
    for (double v : x)
        mean += v;
    mean /= n;
    Series f(x), b(x);
    for (int t = 0; t < n; ++t)
        f[t] = b[t] = x[t] - mean;
    std::vector<double> a(static_cast<std::size_t>(order) + 1, 0.0);
    for (int k = 1; k <= order; ++k) {
        double num = 0, den = 0;
        for (int t = k; t < n; ++t) {
            num += f[t] * b[t - 1];
            den += f[t] * f[t] + b[t - 1] * b[t - 1];
        }
        const double kappa = 2 * num / den;
        std::vector<double> next(a);
        next[k] = kappa;
        for (int i = 1; i < k; ++i)
            next[i] = a[i] - kappa * a[k - i];
        a = next;
        for (int t = n - 1; t >= k; --t) {
            const double ft = f[t];
            f[t] = ft - kappa * b[t - 1];
            b[t] = b[t - 1] - kappa * ft;
        }
    }
    return a;
}

using testsupport::add_series;
using testsupport::set_span;

// nser series of len years of 1 + 0.1 (common + own), both AR processes with coefficients phi.
void ar_set(const std::vector<double>& phi, int nser, int len) {
    const int burn = 100;
    const int total = (nser + 1) * (len + burn);
    core::Vec1<double> e(total + 5);
    stand::randnorm(total, e);
    auto process = [&](int which) {
        Series s(static_cast<std::size_t>(len + burn), 0.0);
        for (int t = 0; t < len + burn; ++t) {
            double v = e(which * (len + burn) + t + 1);
            for (std::size_t i = 1; i <= phi.size(); ++i)
                if (t >= static_cast<int>(i))
                    v += phi[i - 1] * s[static_cast<std::size_t>(t) - i];
            s[static_cast<std::size_t>(t)] = v;
        }
        return Series(s.begin() + burn, s.end());
    };
    const Series common = process(0);
    for (int i = 1; i <= nser; ++i) {
        const Series own = process(i);
        Series v(static_cast<std::size_t>(len));
        for (int t = 0; t < len; ++t)
            v[t] = 1.0 + 0.1 * (common[t] + own[t]);
        add_series(1701, v);
    }
    set_span();
}

double lag1(int from, int to) {
    double m = 0;
    for (int p = from; p <= to; ++p)
        m += detdata::xcrn(p, 12);
    m /= to - from + 1;
    double num = 0, den = 0;
    for (int p = from; p <= to; ++p) {
        const double d = detdata::xcrn(p, 12) - m;
        den += d * d;
        if (p > from)
            num += d * (detdata::xcrn(p - 1, 12) - m);
    }
    return num / den;
}

class ArModel : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        detdata::krb = 1;
    }
};

TEST_F(ArModel, BurgMatchesTheRecursionOnCompleteData) {
    const int n = 60;
    core::Vec1<double> x(n);
    core::Vec1<int> ok(n, 1);
    Series xs;
    for (int k = 1; k <= n; ++k) {
        x(k) = 1.0 + 0.4 * std::sin(0.7 * k) + 0.2 * std::cos(2.1 * k) + 0.01 * ((k * 37) % 11);
        xs.push_back(x(k));
    }
    const core::Vec1<double> copy = x;
    for (int order = 0; order <= 6; ++order) {
        SCOPED_TRACE(order);
        core::Vec1<double> d(12);
        stand::memcof(x, ok, n, order + 1, d, 1);
        const std::vector<double> a = burg(xs, order);
        EXPECT_EQ(d(12), order);
        for (int i = 1; i <= order; ++i)
            EXPECT_NEAR(d(i), a[static_cast<std::size_t>(i)], 1e-12);
    }
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(x(k), copy(k)); // returned unchanged
}

TEST_F(ArModel, BurgOnConstantOrTinySeriesGivesZeroCoefficients) {
    core::Vec1<double> x(4, 2.0);
    core::Vec1<int> ok(4, 1);
    core::Vec1<double> d(12);
    stand::memcof(x, ok, 4, 3, d, 1);
    EXPECT_EQ(d(1), 0.0);
    EXPECT_EQ(d(2), 0.0);
    EXPECT_EQ(d(12), 2.0);
    stand::memcof(x, ok, 1, 2, d, 1); // one value, order 1
    EXPECT_EQ(d(1), 0.0);
}

TEST_F(ArModel, BurgWithMissingValuesAndGaps) {
    // A single missing value and a gap of two. Missing values stay as they are (not centred) in
    // the sums and are passed over when the prediction errors are updated. Expected coefficients
    // computed once in exact rational arithmetic from the steps of the method.
    const double in[] = {1.2, 0.9, 1.4, 7.0, 1.1, 0.8, 1.3, 9.0, -3.0, 1.0, 1.5, 0.7, 1.2, 0.95};
    const int flags[] = {1, 1, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1};
    const std::vector<std::vector<double>> want = {
        {},
        {-0.16549631216799948},
        {-0.18649300069124478, -0.12687103566350783},
        {-0.19070737536122798, -0.13306591989482183, -0.03321778409030033},
        {-0.19073792442326723, -0.13318829527757242, -0.033393170004827784, -0.00091965984113225648},
    };
    const int n = 14;
    core::Vec1<double> x(n);
    core::Vec1<int> ok(n);
    for (int k = 1; k <= n; ++k) {
        x(k) = in[k - 1];
        ok(k) = flags[k - 1];
    }
    for (int order = 0; order <= 4; ++order) {
        SCOPED_TRACE(order);
        core::Vec1<double> d(12);
        stand::memcof(x, ok, n, order + 1, d, 1);
        EXPECT_EQ(d(12), order);
        for (int i = 1; i <= order; ++i)
            EXPECT_NEAR(d(i), want[static_cast<std::size_t>(order)][static_cast<std::size_t>(i - 1)], 1e-14)
                << i;
    }
    for (int k = 1; k <= n; ++k)
        EXPECT_EQ(x(k), in[k - 1]); // returned unchanged
}

// Lagged covariances C(0..11) in c(1..12), C(0) = 1, of the process whose partial
// autocorrelations are kappa(1..) (0 beyond): built order by order, each C(q) from the order-q
// Yule-Walker equation at lag q.
core::Vec1<double> autocov(const std::vector<double>& kappa) {
    core::Vec1<double> c(12);
    c(1) = 1.0;
    std::vector<double> phi(12, 0.0), prev(12, 0.0); // phi[1..q]
    for (int q = 1; q <= 11; ++q) {
        const double k = q <= static_cast<int>(kappa.size()) ? kappa[static_cast<std::size_t>(q - 1)] : 0.0;
        prev = phi;
        phi[static_cast<std::size_t>(q)] = k;
        for (int j = 1; j < q; ++j)
            phi[static_cast<std::size_t>(j)] =
                prev[static_cast<std::size_t>(j)] - k * prev[static_cast<std::size_t>(q - j)];
        double cq = 0.0;
        for (int j = 1; j <= q; ++j)
            cq += phi[static_cast<std::size_t>(j)] * c(q - j + 1);
        c(q + 1) = cq;
    }
    return c;
}

// Coefficients of order p from C(0..p) by solving the Yule-Walker equations directly.
Eigen::VectorXd yule_walker(const core::Vec1<double>& c, int p) {
    Eigen::MatrixXd r(p, p);
    Eigen::VectorXd rhs(p);
    for (int i = 0; i < p; ++i) {
        rhs(i) = c(i + 2);
        for (int j = 0; j < p; ++j)
            r(i, j) = c(std::abs(i - j) + 1);
    }
    return r.ldlt().solve(rhs);
}

TEST_F(ArModel, PooledOrderIsTheFirstBeforeTheScoreRises) {
    // Each order multiplies the prediction variance by 1 - kappa^2, so the score
    // N ln v + 2 (order + 1) falls at an order exactly when N ln(1 - kappa^2) < -2.
    struct Case {
        const char* what;
        std::vector<double> kappa;
        int years, p;
    };
    const Case cases[] = {
        {"the first rise ends the search, though a later order scores lower", {0.6, 0.05, 0.7}, 100, 1},
        {"a rise while the order is 0 does not end it", {0.05, 0.5, 0.0, 0.8}, 100, 2},
        {"never below order 0", {0.05, 0.1, 0.05}, 100, 0},
        // 100 ln(1 - 0.141^2) = -2.008, 99 ln(1 - 0.141^2) = -1.988
        {"a fall by 0.008 over 100 years", {0.141}, 100, 1},
        {"a rise by 0.012 over 99 years", {0.141}, 99, 0},
        {"at most order 10", std::vector<double>(11, 0.5), 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const core::Vec1<double> cov = autocov(c.kappa);
        core::Vec1<double> d(12);
        const int p = stand::detail::pool_order(cov, c.years, d);
        ASSERT_EQ(p, c.p);
        EXPECT_EQ(d(12), p);
        if (p > 0) {
            const Eigen::VectorXd phi = yule_walker(cov, p);
            for (int i = 1; i <= p; ++i)
                EXPECT_NEAR(d(i), phi(i - 1), 1e-12) << i;
        }
        for (int i = p + 1; i <= 11; ++i)
            EXPECT_EQ(d(i), 0.0) << i;
    }
}

TEST_F(ArModel, PooledOrderTieKeepsTheHigherOrder) {
    // Order 1 scores exactly as order 0 when N ln(1 - c1^2) + 4 = 2 in the arithmetic used;
    // look for such a c1 near sqrt(1 - exp(-2 / N)). Beyond lag 1 the process is AR(1).
    double c1 = 0.0;
    int years = 0;
    for (int n = 1; n <= 400 && years == 0; ++n) {
        double c = std::sqrt(1.0 - std::exp(-2.0 / n));
        for (int step = 0; step < 64; ++step)
            c = std::nextafter(c, 0.0);
        for (int step = 0; step < 128; ++step, c = std::nextafter(c, 1.0)) {
            const double nn = n;
            if (nn * std::log(1.0 - c * c) + 2.0 * 2 == nn * std::log(1.0) + 2.0) {
                c1 = c;
                years = n;
                break;
            }
        }
    }
    ASSERT_GT(years, 0) << "no exact tie found";
    core::Vec1<double> cov(12);
    cov(1) = 1.0;
    for (int h = 1; h <= 11; ++h)
        cov(h + 1) = cov(h) * c1;
    core::Vec1<double> d(12);
    EXPECT_EQ(stand::detail::pool_order(cov, years, d), 1) << years << " " << c1;
    EXPECT_EQ(d(1), c1);
}

TEST_F(ArModel, PrewhiteningAndReddeningFollowTheFilterEquations) {
    core::Vec1<double> d(12);
    d(1) = 0.5;
    d(12) = 1;
    struct Case {
        std::vector<double> x;
        std::vector<int> ok;
        std::vector<double> white, red;
    };
    const std::vector<Case> cases = {
        // mean 2.5, back-cast start -0.75
        {{1, 2, 3, 4}, {1, 1, 1, 1}, {1.375, 2.75, 3.25, 3.75}, {0.625, 1.0625, 2.28125, 3.890625}},
        // mean 8/3 over the present values; the missing one reads 1.0 and counts as 0 after it
        {{1, 9, 3, 4}, {1, 0, 1, 1}, {1 + 5.0 / 12, 1.0, 3.0, 23.0 / 6}, {7.0 / 12, 1.0, 3.0, 1.5 + 8.0 / 3}},
    };
    for (const Case& c : cases) {
        core::Vec1<double> w(4), r(4);
        core::Vec1<int> ok(4);
        for (int k = 1; k <= 4; ++k) {
            w(k) = r(k) = c.x[k - 1];
            ok(k) = c.ok[k - 1];
        }
        stand::albino(w, ok, 4, d);
        stand::commie(r, ok, 4, d);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_NEAR(w(k), c.white[k - 1], 1e-12) << k;
            EXPECT_NEAR(r(k), c.red[k - 1], 1e-12) << k;
        }
    }
}

TEST_F(ArModel, FiltersOfOrderAboveTheSeriesLength) {
    core::Vec1<double> d(12);
    d(1) = 0.3, d(2) = 0.2, d(3) = 0.1;
    d(12) = 3;
    core::Vec1<double> x(2);
    core::Vec1<int> ok(2, 1);
    x(1) = 1.0, x(2) = 3.0;
    stand::albino(x, ok, 2, d);
    // Back-cast from zeros past the end: w = -0.159, -0.13, -0.1 before the centred -1, 1.
    EXPECT_NEAR(x(1), 1.0719, 1e-12);
    EXPECT_NEAR(x(2), 3.333, 1e-12);
}

TEST_F(ArModel, PooledOrderByAicOnAr1AndAr2Sets) {
    struct Case {
        std::vector<double> phi;
    };
    for (const Case& c : {Case{{0.6}}, Case{{0.5, 0.3}}, Case{{0.7, -0.4}}}) {
        SCOPED_TRACE(c.phi.size() * 10 + static_cast<std::size_t>(c.phi[0] * 10));
        detdata::nc = 0;
        ar_set(c.phi, 10, 300);
        core::Vec1<double> d(12);
        int p = -1;
        stand::pool(d, p);
        ASSERT_EQ(p, static_cast<int>(c.phi.size()));
        EXPECT_EQ(d(12), p);
        for (int i = 1; i <= p; ++i)
            EXPECT_NEAR(d(i), c.phi[static_cast<std::size_t>(i - 1)], 0.1);
        // ax holds the indices minus each series' mean.
        double mu = 0;
        for (int k = 1; k <= detdata::yr(1); ++k)
            mu += detdata::dx(k);
        mu /= detdata::yr(1);
        EXPECT_NEAR(detdata::ax(5), detdata::dx(5) - mu, 1e-12);
    }
}

TEST_F(ArModel, PooledLagSumsMatchThePairByPairDefinition) {
    using namespace detdata;
    // Staggered spans, one series shorter than the longest lag and one missing ring.
    const int firsts[] = {1900, 1903, 1910, 1925, 1930};
    const int lengths[] = {40, 5, 30, 12, 8};
    for (int i = 0; i < 5; ++i) {
        Series v(static_cast<std::size_t>(lengths[i]));
        for (int t = 0; t < lengths[i]; ++t)
            v[t] = 1.0 + 0.3 * std::sin(0.9 * t + i) + 0.05 * ((t * 7 + i) % 5);
        add_series(firsts[i], v);
    }
    xok(ad(3) + 4) = 0;
    set_span();
    core::Vec1<double> d(12);
    int p = 0;
    stand::pool(d, p); // centres ax
    core::Vec1<double> c(12);
    stand::detail::pool_lagcov(c);
    for (int h = 0; h <= 11; ++h) {
        double want = 0;
        for (int i = 1; i <= nc; ++i)
            for (int j = 1; j <= nc; ++j) {
                const int first = std::max(fy(i), fy(j)), last = std::min(ly(i), ly(j));
                for (int t = first; t <= last - h; ++t)
                    want += ax(ad(i) + t - fy(i)) * ax(ad(j) + t + h - fy(j));
            }
        EXPECT_NEAR(c(h + 1), want, 1e-12) << h;
    }
}

TEST_F(ArModel, ConstantSetHasOrderZero) {
    add_series(1900, Series(50, 1.0));
    add_series(1910, Series(50, 1.0));
    set_span();
    core::Vec1<double> d(12);
    int p = -1;
    stand::pool(d, p);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(d(12), 0.0);
}

TEST_F(ArModel, StandardChronologyKeepsIndices) {
    ar_set({0.6}, 3, 50);
    detdata::jrb = 1;
    detdata::xcrn(10, 12) = 4.5;
    stand::ar_model();
    for (int k = 1; k <= 150; ++k)
        EXPECT_EQ(detdata::ax(k), detdata::dx(k));
    EXPECT_EQ(detdata::xcrn(10, 12), 4.5);
}

TEST_F(ArModel, ResidualAndArsChronologies) {
    using namespace detdata;
    ar_set({0.6}, 10, 300);
    // One year without any ring.
    for (int i = 1; i <= nc; ++i)
        xok(ad(i) + 199) = 0;
    // A ring of 0 after one of 3 leaves series 1 a prewhitened value far below 0 before the floor.
    dx(ad(1) + 49) = 3.0;
    dx(ad(1) + 50) = 0.0;
    set_span();
    stand::arith_mean(dx);
    const double std_lag = lag1(1, 199);
    EXPECT_GT(std_lag, 0.45);

    // Expected residual chronology: the prewhitened series averaged, the year without data set
    // to 1.0 before the chronology's own model of the pooled order is fitted, then prewhitened.
    core::Vec1<double> dpool(12), dcrn(12);
    int p = 0;
    stand::pool(dpool, p);
    ASSERT_EQ(p, 1);
    stand::armod(p);
    stand::arith_mean(ax);
    ASSERT_NE(xcrn(200, 12), 1.0);
    xcrn(200, 12) = 1.0;
    auto crn = core::Span1<double>::column(xcrn, 12, xyr);
    auto ok = core::Span1<const int>::column(cok, 12, xyr);
    stand::memcof(crn, ok, xyr, p + 1, dcrn, 1);
    stand::albino(crn, ok, xyr, dcrn);
    const std::vector<double> want(xcrn.column(12), xcrn.column(12) + xyr);

    jrb = 2;
    stand::ar_model();
    for (int r = 1; r <= xyr; ++r)
        ASSERT_NEAR(xcrn(r, 12), want[static_cast<std::size_t>(r - 1)], 1e-12) << r;
    EXPECT_LT(std::fabs(lag1(1, 199)), 0.15); // persistence removed
    EXPECT_EQ(xcrn(200, 12), 1.0);
    // No prewhitened ring below 0: the one that would be is 0.
    EXPECT_EQ(ax(ad(1) + 50), 0.0);
    for (int k = 1; k <= pool_used(); ++k)
        ASSERT_GE(ax(k), 0.0) << k;
    std::vector<double> res(xcrn.column(12), xcrn.column(12) + xyr);

    jrb = 3;
    stand::ar_model();
    EXPECT_GT(lag1(1, 199), 0.45); // the pooled persistence put back
    EXPECT_EQ(xcrn(200, 12), 1.0);
    // ARS is the residual chronology reddened by the pooled model.
    core::Vec1<double> red(xyr);
    for (int r = 1; r <= xyr; ++r)
        red(r) = res[static_cast<std::size_t>(r - 1)];
    stand::commie(red, core::Span1<const int>::column(cok, 12, xyr), xyr, dpool);
    for (int r = 1; r <= xyr; ++r)
        ASSERT_NEAR(xcrn(r, 12), red(r), 1e-12) << r;
}

TEST_F(ArModel, PrewhitenedSeriesAreCentredOnOneAndFloored) {
    using namespace detdata;
    // Order 0 keeps the values; a missing ring reads 1.0 and counts in the mean, which is
    // 0.025 here: 1 + (value - 0.025), and 0 where that is below 0.
    add_series(1900, {1, -9, 1, 1});
    add_series(1900, {1, 1, 1});
    const double in[] = {0.2, 5.0, -1.6, 0.5};
    for (int k = 1; k <= 4; ++k)
        ax(ring_pos(1, k)) = in[k - 1];
    // A value that is not a number spreads to the whole series: every ring becomes 0.
    ax(ring_pos(2, 1)) = 0.1;
    ax(ring_pos(2, 2)) = std::numeric_limits<double>::quiet_NaN();
    ax(ring_pos(2, 3)) = -0.1;
    stand::armod(0);
    const double want[] = {1.175, 1.975, 0.0, 1.475};
    for (int k = 1; k <= 4; ++k)
        EXPECT_NEAR(ax(ring_pos(1, k)), want[k - 1], 1e-15) << k;
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(ax(ring_pos(2, k)), 0.0) << k;
}

TEST_F(ArModel, OrderZeroGivesTheMeanOfRecentredSeries) {
    using namespace detdata;
    // Independent white noise around different levels: the pooled order is 0.
    const int nser = 6, len = 80;
    core::Vec1<double> e(nser * len + 5);
    stand::randnorm(nser * len, e);
    for (int i = 0; i < nser; ++i) {
        Series v(len);
        for (int t = 0; t < len; ++t)
            v[t] = 0.8 + 0.1 * i + 0.2 * e(i * len + t + 1);
        add_series(1801 + 5 * i, v);
    }
    xok(ad(2) + 3) = 0; // a missing ring
    set_span();
    core::Vec1<double> d(12);
    int p = -1;
    stand::pool(d, p);
    ASSERT_EQ(p, 0);
    // Expected: each series' present values minus their mean (missing rings 1.0), centred on 1.
    std::vector<double> sum(static_cast<std::size_t>(xyr), 0.0);
    for (int i = 1; i <= nc; ++i) {
        double mu = 0;
        for (int k = 0; k < yr(i); ++k)
            mu += dx(ad(i) + k);
        mu /= yr(i);
        Series w(static_cast<std::size_t>(yr(i)));
        double m = 0;
        for (int k = 0; k < yr(i); ++k) {
            // Order-0 prewhitening gives back the centred values; missing rings read 1.0.
            w[k] = xok(ad(i) + k) == 1 ? dx(ad(i) + k) - mu : 1.0;
            m += w[k];
        }
        m /= yr(i);
        for (int k = 0; k < yr(i); ++k)
            if (xok(ad(i) + k) == 1)
                sum[static_cast<std::size_t>(fy(i) - xfy + k)] += 1.0 + (w[k] - m);
    }
    for (int kind : {2, 3}) {
        jrb = kind;
        stand::ar_model();
        for (int r = 1; r <= xyr; ++r)
            ASSERT_NEAR(xcrn(r, 12), sum[static_cast<std::size_t>(r - 1)] / xnum(r, 12), 1e-12)
                << kind << " " << r;
    }
}

} // namespace
