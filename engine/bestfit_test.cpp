#include "engine/bestfit.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/message.h"
#include "core/rng.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/file_limit.h"
#include "testing/index_setup.h"

namespace {

using namespace detdata;
using core::Mat1;
using core::Span1;
using core::Vec1;

// ---- the shared solver

// Factors of a table of coefficients, and the normalisation written out for the expectations.
std::vector<double> solve(const std::vector<std::vector<double>>& coef, const std::vector<double>& n) {
    const int k = static_cast<int>(n.size());
    Mat1<double> c(k, k);
    Vec1<double> cnt(k), x(k);
    for (int i = 1; i <= k; ++i) {
        cnt(i) = n[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= k; ++j)
            c(i, j) = coef[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
    stand::detail::bestfit_solve(c, cnt, x);
    return std::vector<double>(x.begin(), x.end());
}

std::vector<double> normalised(std::vector<double> x, const std::vector<double>& n) {
    double sn = 0, snx = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sn += n[i];
        snx += n[i] * x[i];
    }
    for (double& v : x)
        v *= sn / snx;
    return x;
}

void expect_near(const std::vector<double>& got, const std::vector<double>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-12) << "member " << i + 1;
}

TEST(BestFitSolve, TwoAndThreeMembersByHand) {
    // Two: x2 = 1, x1 = b12 / a11, then normalised by the counts.
    expect_near(solve({{4, 6}, {5, 3}}, {4, 3}), normalised({1.5, 1.0}, {4, 3}));
    // Three: equations 1 and 2 with x3 = 1, by Cramer's rule.
    const double a1 = 5, a2 = 6, b12 = 2, b13 = 3, b21 = 1, b23 = 4;
    const double det = a1 * a2 - b12 * b21;
    const double x1 = (b13 * a2 + b12 * b23) / det, x2 = (a1 * b23 + b21 * b13) / det;
    expect_near(solve({{a1, b12, b13}, {b21, a2, b23}, {7, 8, 9}}, {5, 6, 9}),
                normalised({x1, x2, 1.0}, {5, 6, 9}));
}

TEST(BestFitSolve, MembersOutsideTheSystem) {
    // A member without usable years keeps 1; the others are solved without it.
    expect_near(solve({{4, 0, 6}, {0, 0, 0}, {5, 0, 3}}, {4, 0, 3}),
                {normalised({1.5, 1.0}, {4, 3})[0], 1.0, normalised({1.5, 1.0}, {4, 3})[1]});
    // Two pairs that share nothing: each pair is a system of its own, with its own normalisation.
    const auto p1 = normalised({1.5, 1.0}, {4, 3}), p2 = normalised({0.5, 1.0}, {2, 2});
    expect_near(solve({{4, 6, 0, 0}, {5, 3, 0, 0}, {0, 0, 2, 1}, {0, 0, 1, 2}}, {4, 3, 2, 2}),
                {p1[0], p1[1], p2[0], p2[1]});
    // A singular system has no finite solution: its members keep 1.
    expect_near(solve({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {3, 3, 3}), {1, 1, 1});
    // A single member is trivial.
    expect_near(solve({{5}}, {5}), {1});
}

// ---- best-fit chronology

class BestFitCrn : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
        dir.enter("bestfit");
    }
    void TearDown() override {
        dir.leave();
        core::set_message_display({});
    }
    // Group chronologies given row by row from `first`, with depth 2; ccnt, cok and the span
    // over `years` rows; one series per group (indices 1, 2, 3, ...) in group g.
    void groups(const std::vector<std::pair<int, std::vector<double>>>& g, int years) {
        cur = static_cast<int>(g.size());
        xfy = 1900;
        xyr = years;
        xly = xfy + years - 1;
        for (int k = 1; k <= cur; ++k) {
            const auto& [first, v] = g[static_cast<std::size_t>(k - 1)];
            for (std::size_t t = 0; t < v.size(); ++t) {
                const int p = first + static_cast<int>(t);
                xcrn(p, k) = v[t];
                xnum(p, k) = 2;
                cok(p, k) = 1;
                ++ccnt(p);
            }
            testsupport::add_series(xfy + first - 1, std::vector<double>(v.size(), k), k);
        }
        for (int p = 1; p <= years; ++p)
            cok(p, 12) = ccnt(p) > 0 ? 1 : 0;
    }
    std::vector<std::string> shown;
    testsupport::WorkDir dir;
};

// The best-fit chronology computed here from its definition: mean scaling over the usable
// years, the equations of groups 1..G-1 with the last fixed at 1 (dense solve), normalisation.
struct Fit {
    std::vector<double> f, x, combined;
};
Fit independent(int weighted) {
    const int G = cur, Y = xyr;
    auto usable = [&](int p, int g) { return xnum(p, g) > 0 && ccnt(p) > 1; };
    std::vector<double> n(static_cast<std::size_t>(G)), f(static_cast<std::size_t>(G));
    std::vector<std::vector<double>> c(static_cast<std::size_t>(G),
                                       std::vector<double>(static_cast<std::size_t>(Y)));
    for (int g = 0; g < G; ++g) {
        double s = 0;
        for (int p = 1; p <= Y; ++p)
            if (usable(p, g + 1)) {
                n[static_cast<std::size_t>(g)] += 1;
                s += xcrn(p, g + 1);
            }
        f[static_cast<std::size_t>(g)] = n[static_cast<std::size_t>(g)] / s;
        for (int p = 1; p <= Y; ++p)
            c[static_cast<std::size_t>(g)][static_cast<std::size_t>(p - 1)] =
                f[static_cast<std::size_t>(g)] * xcrn(p, g + 1);
    }
    Eigen::MatrixXd m = Eigen::MatrixXd::Zero(G - 1, G - 1);
    Eigen::VectorXd r = Eigen::VectorXd::Zero(G - 1);
    for (int g = 0; g < G - 1; ++g)
        for (int p = 1; p <= Y; ++p) {
            if (!usable(p, g + 1))
                continue;
            const double w = ccnt(p) - 1;
            const auto cg = c[static_cast<std::size_t>(g)][static_cast<std::size_t>(p - 1)];
            m(g, g) += weighted ? w * cg : cg;
            for (int h = 0; h < G; ++h) {
                if (h == g || !usable(p, h + 1))
                    continue;
                const auto ch = c[static_cast<std::size_t>(h)][static_cast<std::size_t>(p - 1)];
                const double b = weighted ? ch : ch / w;
                if (h == G - 1)
                    r(g) += b;
                else
                    m(g, h) -= b;
            }
        }
    const Eigen::VectorXd sol = m.fullPivLu().solve(r);
    std::vector<double> x(static_cast<std::size_t>(G), 1.0);
    for (int g = 0; g < G - 1; ++g)
        x[static_cast<std::size_t>(g)] = sol(g);
    x = normalised(x, n);
    Fit out{f, x, std::vector<double>(static_cast<std::size_t>(Y))};
    for (int g = 0; g < G; ++g)
        out.f[static_cast<std::size_t>(g)] *= x[static_cast<std::size_t>(g)];
    for (int p = 1; p <= Y; ++p) {
        double s = 0;
        for (int g = 0; g < G; ++g)
            if (cok(p, g + 1) == 1)
                s += x[static_cast<std::size_t>(g)] *
                     c[static_cast<std::size_t>(g)][static_cast<std::size_t>(p - 1)];
        out.combined[static_cast<std::size_t>(p - 1)] = ccnt(p) > 0 ? s / ccnt(p) : 0.0;
    }
    return out;
}

TEST_F(BestFitCrn, ThreeGroupsAgainstTheirDefinition) {
    for (int code = 4; code <= 5; ++code) {
        SCOPED_TRACE(code);
        testsupport::reset_data();
        // Group 1 rows 1-5, group 2 rows 3-7, group 3 rows 5-8; rows 1, 2 and 8 hold one group,
        // row 5 all three, row 9 none.
        groups({{1, {0.9, 1.1, 1.2, 0.8, 1.0}}, {3, {1.5, 1.3, 1.9, 1.6, 1.2}}, {5, {0.8, 0.6, 0.7, 0.5}}},
               9);
        bfc = code;
        const Fit want = independent(code == 5);
        stand::bestfit_crn();
        for (int p = 1; p <= 9; ++p)
            EXPECT_NEAR(xcrn(p, 12), want.combined[static_cast<std::size_t>(p - 1)], 1e-12) << p;
        EXPECT_EQ(xcrn(9, 12), 0.0);
        EXPECT_NEAR(xcrn(1, 12), want.f[0] * 0.9, 1e-12); // one group: its own value
        const int first_row[] = {1, 3, 5};
        const double first_value[] = {0.9, 1.5, 0.8};
        for (int g = 1; g <= 3; ++g) {
            const double f = want.f[static_cast<std::size_t>(g - 1)];
            EXPECT_NEAR(dx(ring_pos(g, 1)), g * f, 1e-12) << g;
            EXPECT_NEAR(xcrn(first_row[g - 1], g), f * first_value[g - 1], 1e-12) << g;
        }
        // Each group's factor differs from the plain mean scaling: the system did something.
        EXPECT_GT(std::abs(want.x[0] - 1.0), 1e-3);
        // The report's numbers, from the final columns over each group's usable years.
        const auto lines = testsupport::lines_of("zzz.prn");
        ASSERT_EQ(lines.size(), 5u);
        for (int g = 1; g <= 3; ++g) {
            double n = 0, sg = 0, sc = 0, sw = 0, swg = 0, swc = 0;
            for (int p = 1; p <= 9; ++p)
                if (xnum(p, g) > 0 && ccnt(p) > 1) {
                    const double w = ccnt(p) - 1;
                    n += 1;
                    sg += xcrn(p, g);
                    sc += xcrn(p, 12);
                    sw += w;
                    swg += w * xcrn(p, g);
                    swc += w * xcrn(p, 12);
                }
            const double want_fields[] = {n,
                                          want.f[static_cast<std::size_t>(g - 1)],
                                          want.x[static_cast<std::size_t>(g - 1)],
                                          sg / n,
                                          sc / n,
                                          swg / sw,
                                          swc / sw};
            const std::string& l = lines[static_cast<std::size_t>(g)];
            ASSERT_EQ(l.size(), 71u);
            EXPECT_EQ(std::stoi(l.substr(0, 3)), g);
            EXPECT_NEAR(std::stod(l.substr(3, 8)), want_fields[0], 0.05);
            for (int f = 1; f <= 6; ++f)
                EXPECT_NEAR(std::stod(l.substr(static_cast<std::size_t>(11 + 10 * (f - 1)), 10)),
                            want_fields[f], 5e-7)
                    << "line " << g << " field " << f;
        }
        EXPECT_EQ(lines[4], "");
    }
}

TEST_F(BestFitCrn, TwoGroupsAndTheReport) {
    // Over their common years both scaled groups sum to their count: the second keeps factor 1,
    // and so does the first.
    groups({{1, {0.8, 1.0, 1.2, 1.4}}, {3, {2.0, 3.0, 1.6}}}, 5);
    bfc = 4;
    stand::bestfit_crn();
    const double f1 = 2.0 / 2.6, f2 = 2.0 / 5.0;
    const double c3 = (f1 * 1.2 + f2 * 2.0) / 2, c4 = (f1 * 1.4 + f2 * 3.0) / 2;
    EXPECT_NEAR(xcrn(3, 12), c3, 1e-12);
    EXPECT_NEAR(xcrn(5, 12), f2 * 1.6, 1e-12);
    auto line = [](int g, double n, double f, double x, double m, double cm, double wm, double wc) {
        char b[100];
        std::snprintf(b, sizeof b, "%3d%8.1f%10.6f%10.6f%10.6f%10.6f%10.6f%10.6f", g, n, f, x, m, cm, wm, wc);
        return std::string(b);
    };
    const std::vector<std::string> want{
        "CRN   Count  Mean Adj    BFmean     Mean   CRN Mean    Wt BFM   Wt Mean",
        line(1, 2, f1, 1, 1, (c3 + c4) / 2, 1, (c3 + c4) / 2),
        line(2, 2, f2, 1, 1, (c3 + c4) / 2, 1, (c3 + c4) / 2),
        "",
    };
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), want);
    EXPECT_TRUE(shown.empty());
}

TEST_F(BestFitCrn, ReportThatCannotBeWrittenIsToldAndTheChronologyStillBuilt) {
    std::filesystem::create_directory("zzz.prn");
    groups({{1, {0.8, 1.0, 1.2, 1.4}}, {3, {2.0, 3.0, 1.6}}}, 5);
    bfc = 4;
    stand::bestfit_crn();
    EXPECT_EQ(shown, std::vector<std::string>{"Open zzz.prn fail err =    21: Is a directory"});
    EXPECT_NEAR(xcrn(5, 12), 0.4 * 1.6, 1e-12);
}

// A report cut short (a full disk) leaves the earlier zzz.prn byte for byte and says so; the
// chronology is built all the same.
TEST_F(BestFitCrn, AReportCutShortKeepsTheEarlierFile) {
    { std::ofstream("zzz.prn") << "an earlier table\n"; }
    groups({{1, {0.8, 1.0, 1.2, 1.4}}, {3, {2.0, 3.0, 1.6}}}, 5);
    bfc = 4;
    {
        const testsupport::FileSizeLimit limit(60);
        stand::bestfit_crn();
    }
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].starts_with("Write zzz.prn fail err =")) << shown[0];
    EXPECT_EQ(shown[1], "zzz.prn: the earlier file is kept");
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), std::vector<std::string>{"an earlier table"});
    EXPECT_NEAR(xcrn(5, 12), 0.4 * 1.6, 1e-12);
}

// ---- best-fit tree

class BestFitTree : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
};

// The factors of trees 1..N (one system; later trees share nothing) from the definition: usable
// years, counts and means, the mean-scaled indices, the equations of trees 1..N-1 with tree N
// fixed at 1 (dense solve) and the normalisation. Returns x_i / m_i.
std::vector<double> tree_factors(int N) {
    auto present = [](int i, int year) {
        return year >= fy(i) && year <= ly(i) && xok(ring_pos(i, year - fy(i) + 1)) == 1;
    };
    auto usable = [](int year) { return xnum(year - xfy + 1, 12) > 1; };
    auto value = [](int i, int year) { return dx(ring_pos(i, year - fy(i) + 1)); };
    std::vector<double> n(static_cast<std::size_t>(N)), m(static_cast<std::size_t>(N));
    for (int i = 1; i <= N; ++i) {
        double s = 0;
        for (int y = fy(i); y <= ly(i); ++y)
            if (present(i, y) && usable(y)) {
                n[static_cast<std::size_t>(i - 1)] += 1;
                s += value(i, y);
            }
        m[static_cast<std::size_t>(i - 1)] = s / n[static_cast<std::size_t>(i - 1)];
    }
    auto scaled = [&](int j, int year) {
        return value(j, year) /
               (std::max(xnum(year - xfy + 1, 12) - 1, 1) * m[static_cast<std::size_t>(j - 1)]);
    };
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(N - 1, N - 1);
    Eigen::VectorXd r = Eigen::VectorXd::Zero(N - 1);
    for (int i = 1; i < N; ++i) {
        a(i - 1, i - 1) = n[static_cast<std::size_t>(i - 1)];
        for (int j = 1; j <= N; ++j)
            for (int y = xfy; y <= xly && j != i; ++y)
                if (present(i, y) && present(j, y)) {
                    if (j == N)
                        r(i - 1) += scaled(j, y);
                    else
                        a(i - 1, j - 1) -= scaled(j, y);
                }
    }
    const Eigen::VectorXd sol = a.fullPivLu().solve(r);
    std::vector<double> x(static_cast<std::size_t>(N), 1.0);
    for (int i = 1; i < N; ++i)
        x[static_cast<std::size_t>(i - 1)] = sol(i - 1);
    x = normalised(x, n);
    for (int i = 0; i < N; ++i)
        x[static_cast<std::size_t>(i)] /= m[static_cast<std::size_t>(i)];
    return x;
}

// Runs the best-fit tree and checks every tree's factor against `want` (trees beyond it keep 1).
void check_tree_factors(const std::vector<double>& want) {
    std::vector<double> before(static_cast<std::size_t>(pool_used()));
    for (int k = 1; k <= pool_used(); ++k)
        before[static_cast<std::size_t>(k - 1)] = dx(k);
    stand::bestfit_tree();
    for (int i = 1; i <= nc; ++i) {
        SCOPED_TRACE(i);
        const double factor =
            i <= static_cast<int>(want.size()) ? want[static_cast<std::size_t>(i - 1)] : 1.0;
        EXPECT_NEAR(bfdx(i), factor, 1e-11 * factor);
        for (int k = 1; k <= yr(i); ++k)
            EXPECT_NEAR(dx(ring_pos(i, k)), before[static_cast<std::size_t>(ring_pos(i, k) - 1)] * factor,
                        1e-11);
    }
}

TEST_F(BestFitTree, FactorsAgainstTheirDefinition) {
    using testsupport::add_series;
    add_series(1900, {1.1, 0.9, 1.3, 1.0, 0.8, 1.2, 1.1, 0.7, 0.9, 1.0});
    add_series(1905, {1.6, 1.4, -9, 1.8, 1.5, 1.7, 1.2, 1.9, 1.3, 1.6}); // 1907 missing
    add_series(1908, {0.5, 0.6, 0.4, 0.7, 0.6});
    add_series(1950, {2.0, 2.0, 2.0}); // shares no year: keeps its indices
    dx(ring_pos(2, 3)) = 5.0;          // a missing ring's index is scaled but not used
    testsupport::set_span();
    const auto want = tree_factors(3);
    EXPECT_GT(std::abs(want[0] - 1.0), 1e-3);
    check_tree_factors(want);
}

TEST_F(BestFitTree, ManyStaggeredTrees) {
    // 60 trees of 30 to 79 rings with missing rings, spread over 200 years; then two trees that
    // only share years with each other, a system of their own (both at the same level).
    core::Rng rng(7);
    for (int i = 1; i <= 60; ++i) {
        const int len = 30 + (i * 17) % 50;
        const double level = 0.5 + rng.uniform();
        std::vector<double> v(static_cast<std::size_t>(len));
        for (auto& d : v)
            d = rng.uniform() < 0.03 ? -9 : level * (0.7 + 0.6 * rng.uniform());
        testsupport::add_series(1800 + (i * 29) % (200 - len), v);
    }
    testsupport::add_series(2100, {1.0, 2.0, 3.0});
    testsupport::add_series(2101, {2.0, 1.0});
    testsupport::set_span();
    auto want = tree_factors(60);
    // The pair: over their two common years tree 62's mean-scaled indices sum to 2, as do tree
    // 61's, so x61 = x62 = 1 and each is only divided by its mean (2.5 and 1.5).
    want.push_back(1 / 2.5);
    want.push_back(1 / 1.5);
    check_tree_factors(want);
}

TEST_F(BestFitTree, NoTreesAndOneTree) {
    testsupport::set_span();
    stand::bestfit_tree(); // an empty store: nothing to do
    testsupport::add_series(1900, {1.2, 0.8});
    testsupport::set_span();
    stand::bestfit_tree();
    EXPECT_EQ(bfdx(1), 1.0);
    EXPECT_EQ(dx(2), 0.8);
}

} // namespace
