/*
 * Checks the regression and its numerical helpers against results reached by another route:
 * hand-sized matrices, Eigen's QR solution, tabled F values, a numerical integral and a second
 * count of the permutations. The fixture resets the shared chrondata tables and collects the
 * messages shown. Tests then fill rgy and rgx, set the options and call chron::regression, reading
 * the results from RegFit and rgr. The permutation checks also depend on the seed and on the order
 * of the random draws, so a change to either in the code under test must be mirrored here.
 */
#include "compare/regression.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/message.h"

namespace {

// Each test starts with the constant on, two-tailed probabilities, no permutations and an empty
// list of messages; tests change the options they need.
class RegressionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        chrondata::reset();
        chrondata::rgconst = 1;
        chrondata::itail = 1;
        chrondata::rgmod = 0;
        chrondata::nperm = 99;
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
    }
    // The display callback holds a pointer to this fixture, so it must be removed before the
    // fixture goes.
    void TearDown() override { core::set_message_display({}); }

    // Fills rgy and rgx (constant column first when rgconst is 1) from n rows of k predictors;
    // y = sum of beta_j x_j + noise.
    void fill(int n, int k, std::mt19937& g, const std::vector<double>& beta, double noise) {
        std::normal_distribution<double> d(0.0, 1.0);
        // With the constant, predictor j moves to column j + 1 and y gets an intercept of 0.5;
        // without it both shifts vanish. beta needs at least k values.
        const int c = chrondata::rgconst == 1 ? 1 : 0;
        for (int t = 1; t <= n; ++t) {
            double y = 0.5 * c + noise * d(g);
            if (c == 1)
                chrondata::rgx(t, 1) = 1.0;
            for (int j = 1; j <= k; ++j) {
                // The slight trend, rising to 0.1 in the last year, gives the predictors a mean
                // that is not zero.
                const double x = d(g) + 0.1 * t / n;
                chrondata::rgx(t, j + c) = x;
                y += beta[static_cast<std::size_t>(j - 1)] * x;
            }
            chrondata::rgy(t) = y;
        }
    }
    // Copies the 1-based table into a 0-based Eigen matrix, so later changes to rgx do not reach
    // the reference solution.
    static Eigen::MatrixXd design(int n, int m) {
        Eigen::MatrixXd x(n, m);
        for (int t = 1; t <= n; ++t)
            for (int j = 1; j <= m; ++j)
                x(t - 1, j - 1) = chrondata::rgx(t, j);
        return x;
    }
    static Eigen::VectorXd response(int n) {
        Eigen::VectorXd y(n);
        for (int t = 1; t <= n; ++t)
            y(t - 1) = chrondata::rgy(t);
        return y;
    }
    std::vector<std::string> shown;
};

TEST_F(RegressionTest, GaussjInvertsAndFlagsSingularMatrices) {
    // The matrix is larger than the systems inverted in it, so gaussj must keep to the leading m
    // rows and columns.
    core::Mat1<double> a(360, 360);
    a(1, 1) = 4;
    a(1, 2) = 7;
    a(2, 1) = 2;
    a(2, 2) = 6;
    // The start value is neither result, so a flag left unset would fail the check.
    int flag = -1;
    // Traced: the pivot 7 is at (1, 2), so the rows are exchanged; the second pivot is -10/7.
    // Elimination leaves -0.7, 0.6 and 0.4, -0.2 by rows, and exchanging the columns back gives
    // 0.6, -0.7 and -0.2, 0.4.
    chron::gaussj(2, a, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_NEAR(a(1, 1), 0.6, 1e-15);
    EXPECT_NEAR(a(1, 2), -0.7, 1e-15);
    EXPECT_NEAR(a(2, 1), -0.2, 1e-15);
    EXPECT_NEAR(a(2, 2), 0.4, 1e-15);

    std::mt19937 g(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // Size 1 has no elimination at all, and 360 fills the whole matrix. The diagonal has magnitude
    // of about m / 2 with alternating signs, against other elements between -1 and 1, which keeps
    // the systems well conditioned and gives pivots of both signs.
    for (int m : {1, 3, 17, 120, 360}) {
        Eigen::MatrixXd e(m, m);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < m; ++j)
                e(i, j) = u(g) + (i == j ? 0.5 * m + 1.0 : 0.0) * (i % 2 ? 1 : -1);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j)
                a(i, j) = e(i - 1, j - 1);
        chron::gaussj(m, a, flag);
        ASSERT_EQ(flag, 0) << m;
        Eigen::MatrixXd inv(m, m);
        for (int i = 1; i <= m; ++i)
            for (int j = 1; j <= m; ++j)
                inv(i - 1, j - 1) = a(i, j);
        // The product with the original matrix is compared with the identity, so no reference
        // inverse is needed.
        EXPECT_LT((e * inv - Eigen::MatrixXd::Identity(m, m)).cwiseAbs().maxCoeff(), 1e-10) << m;
    }

    // Two equal rows: flag 1, "Singular matrix" on standard output and the strip, no stop.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            a(i, j) = i == 3 ? j : j + 10.0 * i;
    // Row 1 now equals row 3, which holds 1, 2, 3, while row 2 holds 21, 22, 23. After two pivots
    // what is left is at most rounding error, far below the limit.
    a(1, 1) = 1;
    a(1, 2) = 2;
    a(1, 3) = 3;
    testing::internal::CaptureStdout();
    chron::gaussj(3, a, flag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Singular matrix\n");
    EXPECT_EQ(flag, 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Singular matrix");
    testing::internal::CaptureStdout();
    // An m of 0 is refused before the matrix is touched, whatever the failed inversion left in it.
    chron::gaussj(0, a, flag);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "illogical m in Gaussj.\n");
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(shown.back(), "illogical m in Gaussj.");
}

// The singular limit is an absolute pivot of 1e-8: a pivot at the limit is singular, one just
// above it inverts.
TEST_F(RegressionTest, GaussjSingularLimitIsAPivotOfOneHundredMillionth) {
    core::Mat1<double> a(360, 360);
    struct Case {
        double pivot;
        int flag;
    };
    for (const Case& c :
         {Case{1.2e-8, 0}, Case{-1.2e-8, 0}, Case{1e-8, 1}, Case{-1e-8, 1}, Case{0.8e-8, 1}}) {
        SCOPED_TRACE(c.pivot);
        // diag(pivot, 1): the 1 is pivoted first, the small one last.
        a(1, 1) = c.pivot;
        // gaussj overwrites its input, so each case must set all four elements again.
        a(1, 2) = a(2, 1) = 0.0;
        a(2, 2) = 1.0;
        int flag = -1;
        testing::internal::CaptureStdout();
        chron::gaussj(2, a, flag);
        // The captured text is dropped; capturing just keeps the message of the singular cases out
        // of the test output.
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(flag, c.flag);
        if (c.flag == 0) {
            // The inverse is about 8.3e7 here, so the check multiplies it by the pivot and makes
            // the tolerance relative.
            EXPECT_NEAR(a(1, 1) * c.pivot, 1.0, 1e-12);
            EXPECT_DOUBLE_EQ(a(2, 2), 1.0);
        }
    }
}

TEST_F(RegressionTest, PofMatchesPublishedCriticalValues) {
    struct Case {
        double f;
        int m1, m2;
        double p;
    };
    // F critical values: odd and even degrees of freedom on both sides.
    for (const Case& c : {Case{4.9646, 1, 10, 0.05}, Case{3.4928, 2, 20, 0.05}, Case{4.3468, 3, 7, 0.05},
                          Case{3.6990, 5, 30, 0.01}, Case{161.45, 1, 1, 0.05}, Case{19.000, 2, 2, 0.05}}) {
        // The tabled critical values are rounded, so the tail is compared to within 5e-5 and not
        // to machine precision.
        EXPECT_NEAR(chron::pof(c.f, c.m1, c.m2), c.p, 5e-5) << c.f << " " << c.m1 << " " << c.m2;
    }
    // The value lies just below the 1e-6 under which pof returns 1 without using the series.
    EXPECT_EQ(chron::pof(9.9e-7, 3, 7), 1.0);
    EXPECT_EQ(chron::pof(2.0, 0, 7), 1.0);
    EXPECT_EQ(chron::pof(2.0, 3, 0), 1.0);
    EXPECT_EQ(chron::pof(INFINITY, 3, 7), 0.0); // a perfect fit
    // A value that is not a number passes the early tests and is turned into 1 by the final clamp.
    EXPECT_EQ(chron::pof(NAN, 3, 7), 1.0);
    // F(2, 2): the tail is 1 / (1 + f)
    EXPECT_NEAR(chron::pof(3.0, 2, 2), 0.25, 1e-14);
    // The tail as the regularised incomplete beta I_x(m2 / 2, m1 / 2), x = m2 / (m2 + m1 f),
    // integrated by Simpson's rule, for every parity of both degrees of freedom.
    for (int m1 = 2; m1 <= 7; ++m1)
        for (int m2 : {2, 3, 4, 9, 30, 31})
            for (double f : {0.3, 1.0, 2.5, 6.0}) {
                // For m1 = m2 = 2 and f = 3 this gives a = b = 1 and x0 = 2 / 8 = 0.25, which is
                // the tail itself.
                const double a = m2 / 2.0, b = m1 / 2.0, x0 = m2 / (m2 + m1 * f);
                const double lb = std::lgamma(a) + std::lgamma(b) - std::lgamma(a + b);
                auto dens = [&](double x) {
                    // At x = 0 the logarithm cannot be taken, so the limit is given directly: 1 /
                    // B for a = 1 and 0 for larger a. With m2 = 1, a would be 0.5 and the density
                    // unbounded there, so m2 starts at 2.
                    return x <= 0.0 ? (a == 1.0 ? std::exp(-lb) : 0.0)
                                    : std::exp((a - 1) * std::log(x) + (b - 1) * std::log1p(-x) - lb);
                };
                // Simpson's rule needs an even number of intervals; inner points are weighted 4
                // and 2 in turn, the ends 1.
                const int k = 20000;
                const double h = x0 / k;
                double s = dens(0.0) + dens(x0);
                for (int i = 1; i < k; ++i)
                    s += (i % 2 ? 4.0 : 2.0) * dens(i * h);
                EXPECT_NEAR(chron::pof(f, m1, m2), s * h / 3.0, 1e-6) << m1 << " " << m2 << " " << f;
            }
}

TEST_F(RegressionTest, PermuteShufflesIntoAPermutation) {
    core::Vec1<int> o(500);
    for (int k = 1; k <= 500; ++k)
        o(k) = k;
    chron::perm_rng().reseed(12);
    chron::permute(500, o);
    // Sorting a copy and finding 1..500 again proves that no value was lost or doubled.
    std::vector<int> s(o.begin(), o.end());
    int moved = 0;
    for (int k = 1; k <= 500; ++k)
        moved += o(k) != k;
    std::sort(s.begin(), s.end());
    for (int k = 1; k <= 500; ++k)
        EXPECT_EQ(s[static_cast<std::size_t>(k - 1)], k);
    // A random permutation leaves about one element in place on average, so the bound of 450 is a
    // loose one.
    EXPECT_GT(moved, 450);
    // the swaps themselves: j = 1 + trunc(k u) for k = n..2
    core::Rng g(12);
    core::Vec1<int> e(5);
    // Values of 10 k differ from the positions, so mistaking an index for a value would show. Both
    // arrays must start the same for the comparison.
    for (int k = 1; k <= 5; ++k)
        e(k) = 10 * k;
    for (int k = 5; k >= 2; --k)
        std::swap(e(k), e(1 + static_cast<int>(k * g.uniform())));
    core::Vec1<int> r(5);
    for (int k = 1; k <= 5; ++k)
        r(k) = 10 * k;
    // The earlier shuffle has moved the generator on; without reseeding the draws would not match
    // those of g.
    chron::perm_rng().reseed(12);
    chron::permute(5, r);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(r(k), e(k));
}

TEST_F(RegressionTest, CoefficientsTValuesAndRsqEqualLeastSquares) {
    std::mt19937 g(11);
    for (int cons : {1, 0}) {
        chrondata::rgconst = cons;
        const int n = 80, k = 5, m = k + cons;
        fill(n, k, g, {0.8, -0.3, 0.0, 0.2, 1.1}, 0.7);
        chron::RegFit fit;
        ASSERT_TRUE(chron::regression(n, m, fit));
        const Eigen::MatrixXd x = design(n, m);
        const Eigen::VectorXd y = response(n);
        // Eigen solves by a QR decomposition of X, without forming the normal equations used by
        // the code under test.
        const Eigen::VectorXd b = x.colPivHouseholderQr().solve(y);
        const Eigen::VectorXd r = y - x * b;
        const double d = n - m;
        const double s2 = r.squaredNorm() / d;
        // The diagonal of s2 (X'X)^-1 holds the squared standard errors, which turn the
        // coefficients into t values below.
        const Eigen::MatrixXd cov = s2 * (x.transpose() * x).inverse();
        const double sst = cons ? (y.array() - y.mean()).square().sum() : y.squaredNorm();
        for (int j = 1; j <= m; ++j) {
            EXPECT_NEAR(fit.b(j), b(j - 1), 1e-9) << cons << " " << j;
            EXPECT_NEAR(fit.t(j), b(j - 1) / std::sqrt(cov(j - 1, j - 1)), 1e-9) << cons << " " << j;
        }
        EXPECT_NEAR(fit.rsq, 1.0 - r.squaredNorm() / sst, 1e-9);
        for (int t = 1; t <= n; ++t)
            EXPECT_NEAR(chrondata::rgr(t), r(t - 1), 1e-9);
        // m - cons is the number of real predictors, 5 in both rounds, since the constant does not
        // count as one.
        const double f = fit.rsq * d / ((m - cons) * (1.0 - fit.rsq));
        EXPECT_NEAR(fit.f, f, 1e-9 * f);
        EXPECT_NEAR(fit.pf, chron::pof(f, m - cons, n - m), 1e-12);
    }
}

TEST_F(RegressionTest, OnePredictorTailsAndConstantOnly) {
    std::mt19937 g(3);
    const int n = 40;
    fill(n, 1, g, {0.25}, 1.0);
    chron::RegFit two;
    ASSERT_TRUE(chron::regression(n, 2, two));
    // With a constant and one predictor the F of the model is the square of that predictor's t, so
    // the two-tailed probabilities agree as well.
    EXPECT_NEAR(two.f, two.t(2) * two.t(2), 1e-9 * two.f);
    EXPECT_NEAR(two.pf, two.p(2), 1e-12);
    chrondata::itail = 0;
    // The first round keeps the predictor and the second negates it, so the one-tailed probability
    // is checked for t of both signs. It must be half the two-tailed one each time, because the
    // tail follows the sign of t.
    for (double sgn : {1.0, -1.0}) {
        for (int t = 1; t <= n; ++t)
            chrondata::rgx(t, 2) *= sgn; // flips the sign of t
        chron::RegFit one;
        ASSERT_TRUE(chron::regression(n, 2, one));
        EXPECT_NEAR(one.p(2), two.p(2) / 2.0, 1e-15);
        EXPECT_NEAR(one.p(1), two.p(1) / 2.0, 1e-15);
        EXPECT_EQ(one.pf, two.pf); // never halved
    }

    // the constant only: R squared 0, probability of F 1; no permutation count reaches F
    chrondata::rgmod = 1;
    chron::RegFit c;
    ASSERT_TRUE(chron::regression(n, 1, c));
    EXPECT_NEAR(c.rsq, 0.0, 1e-12);
    EXPECT_EQ(c.pf, 1.0);
    // F is not a number here, so each of the 99 arrangements is counted: (1 + 99) / 100 = 1.
    EXPECT_EQ(c.pfp, 1.0);
}

// The permutation tests recomputed independently: the same generator, shuffles and sign draws,
// each arrangement fitted by Eigen; the counters start at 1.
struct Expected {
    // Probabilities by column, counted from 0: q[j - 1] belongs to column j.
    std::vector<double> q;
    double pfp;
};
Expected independent(int n, int m, int mode, int cons, int nperm, bool two, const Eigen::MatrixXd& x,
                     const Eigen::VectorXd& y, const Eigen::VectorXd& t, double f) {
    // The private generator must give the same stream as the one regression reseeds, so the draws
    // below have to come in the same order and number.
    core::Rng g(12);
    std::vector<int> order(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k)
        order[static_cast<std::size_t>(k)] = k;
    const double d = n - m;
    const double sst = cons ? (y.array() - y.mean()).square().sum() : y.squaredNorm();
    const Eigen::VectorXd res = y - x * x.colPivHouseholderQr().solve(y);
    // Without the constant the design is stacked on its negative, as regression does in rows n +
    // 1..2n.
    const Eigen::MatrixXd xx = cons ? x : Eigen::MatrixXd((Eigen::MatrixXd(2 * n, m) << x, -x).finished());
    const Eigen::MatrixXd inv = (xx.transpose() * xx).inverse();
    std::vector<int> cnt(static_cast<std::size_t>(m) + 1, 1);
    int fc = 1;
    // One arrangement: shuffle on from the last order, refit, and count F, the t values or both as
    // the flags say.
    auto one = [&](bool resid, bool countf, bool countt) {
        for (int k = n; k >= 2; --k)
            std::swap(order[static_cast<std::size_t>(k)],
                      order[static_cast<std::size_t>(1 + static_cast<int>(k * g.uniform()))]);
        Eigen::VectorXd v(cons ? n : 2 * n);
        for (int k = 1; k <= n; ++k) {
            const int o = order[static_cast<std::size_t>(k)] - 1;
            if (cons) {
                v(k - 1) = resid ? res(o) : y(o);
            } else {
                const double s = g.uniform() >= 0.5 ? 1.0 : -1.0;
                v(k - 1) = s * y(o);
                v(n + k - 1) = -v(k - 1);
            }
        }
        const Eigen::VectorXd b = xx.colPivHouseholderQr().solve(v);
        const Eigen::VectorXd fit = xx * b;
        const double sse = (v - fit).squaredNorm();
        if (countf) {
            // Without the constant the fitted squares cover 2n rows, hence twice the observed
            // total.
            const double r = cons ? (fit.squaredNorm() - fit.sum() * fit.sum() / n) / sst
                                  : fit.squaredNorm() / (2.0 * sst);
            const double fs = r * d / ((cons ? m - 1 : m) * (1.0 - r));
            fc += fs >= f;
        }
        if (countt)
            for (int j = cons ? 2 : 1; j <= m; ++j) {
                const double ts = b(j - 1) / (std::sqrt(inv(j - 1, j - 1)) * std::sqrt(sse / d));
                const double to = t(j - 1);
                // The comparison adds 1 when the shuffled t is as extreme as the observed one,
                // ties included.
                cnt[static_cast<std::size_t>(j)] +=
                    two ? std::fabs(ts) >= std::fabs(to) : (to >= 0 ? ts >= to : ts <= to);
            }
    };
    // Mode 1 counts everything in one pass; otherwise F is counted on shuffled values first and t
    // in a second pass of as many arrangements. Changing the order of the passes would give each
    // the other's draws.
    if (mode == 1) {
        for (int i = 0; i < nperm; ++i)
            one(false, true, true);
    } else {
        for (int i = 0; i < nperm; ++i)
            one(false, true, false);
        for (int i = 0; i < nperm; ++i)
            one(true, false, true);
    }
    Expected e;
    e.pfp = static_cast<double>(fc) / (nperm + 1);
    // With the constant, the counter of column 1 is not raised, so q[0] is 1 / (nperm + 1),
    // whereas regression reports 1 for that column.
    for (int j = 1; j <= m; ++j)
        e.q.push_back(static_cast<double>(cnt[static_cast<std::size_t>(j)]) / (nperm + 1));
    return e;
}

TEST_F(RegressionTest, PermutationTestsMatchAnIndependentCount) {
    struct Case {
        int mode, cons, tail;
    };
    std::mt19937 g(21);
    // The cases cover both modes, with and without the constant, and both kinds of tail.
    for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{1, 0, 0}, Case{2, 0, 1}, Case{2, 1, 0}}) {
        chrondata::rgmod = c.mode;
        chrondata::rgconst = c.cons;
        chrondata::itail = c.tail;
        chrondata::nperm = 199;
        const int n = 30, k = 3, m = k + c.cons;
        fill(n, k, g, {0.4, -0.25, 0.05}, 1.0);
        const Eigen::MatrixXd x = design(n, m);
        const Eigen::VectorXd y = response(n);
        chron::RegFit fit, again;
        ASSERT_TRUE(chron::regression(n, m, fit));
        Eigen::VectorXd t(m);
        for (int j = 1; j <= m; ++j)
            t(j - 1) = fit.t(j);
        const Expected e = independent(n, m, c.mode, c.cons, 199, c.tail == 1, x, y, t, fit.f);
        const std::string what = std::to_string(c.mode) + "/" + std::to_string(c.cons);
        // The probabilities are whole counts over 200, so a single arrangement judged differently
        // would shift them by 0.005 and fail.
        EXPECT_DOUBLE_EQ(fit.pfp, e.pfp) << what;
        // The constant is skipped, because the two sides give it different fixed values.
        for (int j = 1 + c.cons; j <= m; ++j)
            EXPECT_DOUBLE_EQ(fit.q(j), e.q[static_cast<std::size_t>(j - 1)]) << what << " " << j;
        // a second run on the same data gives the same probabilities
        ASSERT_TRUE(chron::regression(n, m, again));
        EXPECT_EQ(again.pfp, fit.pfp);
        for (int j = 1; j <= m; ++j)
            EXPECT_EQ(again.q(j), fit.q(j));
        // rows 1..n of rgy and rgx are as they were; observed statistics do not depend on the mode
        EXPECT_EQ(response(n), y);
        chrondata::rgmod = 0;
        chron::RegFit plain;
        ASSERT_TRUE(chron::regression(n, m, plain));
        // Without the constant this also shows that the reported t comes from the n rows and not
        // from the doubled ones.
        EXPECT_EQ(plain.t(m), fit.t(m));
        EXPECT_EQ(plain.f, fit.f);
    }
}

TEST_F(RegressionTest, StrongPredictorReachesTheFloor) {
    std::mt19937 g(5);
    for (int mode : {1, 2})
        for (int cons : {1, 0}) {
            chrondata::rgmod = mode;
            chrondata::rgconst = cons;
            // With 999 arrangements the smallest possible probability is (0 + 1) / 1000 = 0.001.
            chrondata::nperm = 999;
            const int n = 60;
            fill(n, 2, g, {1.0, 0.0}, 0.07); // r about 0.99 with the first predictor
            chron::RegFit fit;
            ASSERT_TRUE(chron::regression(n, 2 + cons, fit));
            EXPECT_GT(fit.rsq, 0.97) << mode << cons;
            // Column 1 + cons is the first predictor, which makes up nearly all of y; no shuffle
            // should come near its t.
            EXPECT_DOUBLE_EQ(fit.q(1 + cons), 0.001) << mode << cons;
            EXPECT_DOUBLE_EQ(fit.pfp, 0.001) << mode << cons;
            for (int j = 1 + cons; j <= 2 + cons; ++j) {
                // The second predictor has a true coefficient of 0, so its probability can fall
                // anywhere and just the bounds are checked.
                EXPECT_GE(fit.q(j), 1.0 / 1000);
                EXPECT_LE(fit.q(j), 1.0);
            }
        }
}

TEST_F(RegressionTest, SingularDesignsReportAndStoreNothing) {
    const int n = 20;
    for (int t = 1; t <= n; ++t) {
        chrondata::rgx(t, 1) = 1.0;
        // Column 2 is three times column 1, so X'X is 20, 60 and 60, 180. After the pivot 180 the
        // other diagonal element is 20 - 60 * 60 / 180 = 0, which is below the limit.
        chrondata::rgx(t, 2) = 3.0; // constant predictor with the constant on
        chrondata::rgy(t) = t;
    }
    chron::RegFit fit;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(chron::regression(n, 2, fit));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Singular matrix\n");
    // one zero column alone, without the constant
    chrondata::rgconst = 0;
    for (int t = 1; t <= n; ++t)
        chrondata::rgx(t, 1) = 0.0;
    testing::internal::CaptureStdout();
    // One column takes the reciprocal path instead of gaussj, and its sum of squares of 0 must
    // give the same message.
    EXPECT_FALSE(chron::regression(n, 1, fit));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Singular matrix\n");
    testing::internal::CaptureStdout();
    // No columns pass the size check of regression and are refused in gaussj, hence the other
    // message.
    EXPECT_FALSE(chron::regression(n, 0, fit));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "illogical m in Gaussj.\n");
    EXPECT_EQ(shown,
              (std::vector<std::string>{"Singular matrix", "Singular matrix", "illogical m in Gaussj."}));
}

} // namespace
