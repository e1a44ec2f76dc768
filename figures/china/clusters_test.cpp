// Tree clusters: k-means against a plain reimplementation of its rules (start partition, strict
// improvement, lowest-numbered cluster on ties, centroids updated at once, pass log), its edge
// cases, and the study on a small merged file.
#include "figures/china/clusters.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/fields.h"
#include "figures/china/chinav.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"

namespace {

using namespace detdata;

class ChinaClusters : public chtest::ChinaStudy {
  protected:
    ChinaClusters() : ChinaStudy("chinaclus") {}
};

using Table = std::vector<std::vector<double>>; // [tree][row]; NaN-free, absent marked separately

struct Fixture {
    int n, nt;
    Table x;
    std::vector<std::vector<int>> p;
};

// The rules written plainly: centroids recomputed from the members after every move.
struct Reference {
    std::vector<int> m;
    std::vector<std::string> log;
    int passes = 0;
};

Reference reference(const Fixture& f, int k, int max_pass) {
    Reference r;
    r.m.resize(static_cast<std::size_t>(f.nt));
    for (int i = 0; i < f.nt; ++i)
        r.m[static_cast<std::size_t>(i)] = (i + 1) % k + 1;
    auto centroid = [&](int g, int j, int& count) {
        double s = 0.0;
        count = 0;
        for (int i = 0; i < f.nt; ++i)
            if (r.m[static_cast<std::size_t>(i)] == g &&
                f.p[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) {
                s += f.x[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
                ++count;
            }
        return count > 0 ? s / count : 0.0;
    };
    auto dist = [&](int i, int g) {
        double d = 0.0;
        for (int j = 0; j < f.n; ++j)
            if (f.p[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]) {
                int c = 0;
                const double e =
                    f.x[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] - centroid(g, j, c);
                d += e * e;
            }
        return d;
    };
    auto total = [&] {
        double s = 0.0;
        for (int i = 0; i < f.nt; ++i)
            s += dist(i, r.m[static_cast<std::size_t>(i)]);
        return "  Clene" + core::fmt_f(s, 10, 2) + " sumf" + core::fmt_f(s, 10, 2);
    };
    r.log.push_back(std::string(17, ' ') + total());
    for (int q = 1; q <= max_pass; ++q) {
        r.passes = q;
        int moves = 0;
        for (int i = 0; i < f.nt; ++i) {
            const int a = r.m[static_cast<std::size_t>(i)];
            bool shares = false;
            for (int j = 0; j < f.n; ++j) {
                int c = 0;
                centroid(a, j, c);
                shares = shares || (f.p[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] && c > 1);
            }
            if (!shares)
                continue;
            int b = a;
            double best = dist(i, a);
            for (int g = 1; g <= k; ++g)
                if (g != a && dist(i, g) < best) {
                    best = dist(i, g);
                    b = g;
                }
            if (b != a) {
                r.m[static_cast<std::size_t>(i)] = b;
                ++moves;
            }
        }
        r.log.push_back(core::fmt_i(q, 4) + "  Swapped" + core::fmt_i(moves, 4) + total());
        if (moves == 0)
            break;
    }
    return r;
}

struct Result {
    std::vector<int> m;
    std::vector<std::string> log;
    int passes = 0;
};

Result run(const Fixture& f, int k, int max_pass) {
    core::Mat1<double> x(f.n, f.nt);
    core::Mat1<int> p(f.n, f.nt);
    for (int i = 1; i <= f.nt; ++i)
        for (int j = 1; j <= f.n; ++j) {
            p(j, i) = f.p[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
            x(j, i) = p(j, i) ? f.x[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] : 0.0;
        }
    core::Vec1<int> m(f.nt);
    Result r;
    china::kmeans(f.n, f.nt, k, max_pass, r.passes, p, x, m, r.log);
    for (int i = 1; i <= f.nt; ++i)
        r.m.push_back(m(i));
    return r;
}

// Six trees over eight rows, two of them with gaps, tree 6 with no present ring; values in
// quarters so that every mean of up to four members is exact.
Fixture six_trees() {
    Fixture f{8, 6, {}, {}};
    f.x = {
        {1.00, 1.25, 0.75, 1.00, 1.50, 0.50, 1.00, 1.25}, {0.50, 0.75, 1.25, 1.50, 0.50, 1.00, 0.75, 0.50},
        {1.00, 1.25, 1.00, 0.75, 1.50, 0.50, 1.25, 1.25}, {0.50, 0.50, 1.25, 1.50, 0.75, 1.00, 0.50, 0.75},
        {1.50, 1.00, 1.00, 1.00, 1.25, 0.75, 1.00, 1.00}, {1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00, 1.00}};
    f.p = {{1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 0, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1},
           {0, 1, 1, 1, 1, 1, 1, 0}, {1, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0}};
    return f;
}

TEST_F(ChinaClusters, KmeansFollowsTheRulesOnSixTrees) {
    const Fixture f = six_trees();
    for (int k = 3; k <= 5; ++k) {
        SCOPED_TRACE(k);
        const Reference want = reference(f, k, 20);
        const Result got = run(f, k, 20);
        EXPECT_EQ(got.m, want.m);
        EXPECT_EQ(got.log, want.log);
        EXPECT_EQ(got.passes, want.passes);
        EXPECT_EQ(got.m[5], 6 % k + 1); // no present ring: never moves
        // Centroids left in slots 3..k + 2: the members' means by row.
        for (int g = 1; g <= k; ++g)
            for (int j = 1; j <= f.n; ++j) {
                double s = 0.0;
                int c = 0;
                for (int i = 0; i < f.nt; ++i)
                    if (got.m[static_cast<std::size_t>(i)] == g &&
                        f.p[static_cast<std::size_t>(i)][static_cast<std::size_t>(j - 1)]) {
                        s += f.x[static_cast<std::size_t>(i)][static_cast<std::size_t>(j - 1)];
                        ++c;
                    }
                EXPECT_EQ(num(j, g + 2), c);
                EXPECT_DOUBLE_EQ(crn(j, g + 2), c > 0 ? s / c : 0.0);
            }
    }
    // The fixture does move trees with three clusters.
    EXPECT_NE(run(f, 3, 20).log[1].substr(13, 4), "   0");
}

// One row, four trees starting in clusters 2, 3, 1, 2 of three.
TEST_F(ChinaClusters, TiesStayAndTheLowestBetterClusterWins) {
    struct Case {
        const char* what;
        std::vector<double> v;
        std::vector<int> m;
    };
    const Case cases[] = {
        // Tree 1 at 0 with tree 4 at 2 (own centroid 1, D 1): cluster 1 at -1 is as close, stays;
        // tree 4 ties with cluster 3 at 3, stays.
        {"equal distance stays", {0, 3, -1, 2}, {2, 3, 1, 2}},
        // Tree 1 at 0 with tree 4 at 4 (D 4): clusters 1 (-1) and 3 (1) both at distance 1: the
        // lower wins; tree 4 is then alone and stays.
        {"lowest of equal better", {0, 1, -1, 4}, {1, 3, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f{1, 4, {}, {}};
        for (double v : c.v) {
            f.x.push_back({v});
            f.p.push_back({1});
        }
        EXPECT_EQ(run(f, 3, 20).m, c.m);
    }
}

TEST_F(ChinaClusters, FewerTreesThanClustersAndThePassLimit) {
    Fixture f = six_trees();
    f.nt = 3;
    f.x.resize(3);
    f.p.resize(3);
    const Result few = run(f, 5, 20);
    EXPECT_EQ(few.m, (std::vector<int>{2, 3, 4}));
    ASSERT_EQ(few.log.size(), 2u);
    EXPECT_EQ(few.log[1].substr(0, 17), "   1  Swapped   0");
    EXPECT_EQ(few.passes, 1);

    // A clustering still moving when the limit comes stops after that pass.
    const Fixture all = six_trees();
    const Result cut = run(all, 3, 1);
    ASSERT_EQ(cut.log.size(), 2u);
    EXPECT_NE(cut.log[1].substr(13, 4), "   0");
    EXPECT_EQ(cut.passes, 1);
    EXPECT_EQ(china::kMaxPasses, 20);
}

// The merged file: 12 trees of 200 rings from 1601 to 1900 (one every 10 years), so the first
// and last rows have one or two trees; one tree with a missing ring.
void write_merged() {
    std::vector<chtest::Ser> trees;
    for (int i = 0; i < 12; ++i) {
        std::vector<int> v = chtest::wave(200, 700 + 60 * i, 1 + i % 3, i % 4);
        if (i == 5)
            v[30] = -1;
        trees.push_back({"ALLC" + std::to_string(i + 10), 1601 + 10 * i, v});
    }
    ttest::raw("raw/bbb/Allm.raw", trees);
}

TEST_F(ChinaClusters, StudyReportsTheMembershipsAndRerunsTheSame) {
    write_merged();
    gfx::test::click(2800, 50);
    china::chinav(38, 3);
    ASSERT_EQ(nc, 12);
    ASSERT_EQ(cfy(1), 1601);
    // Rows of one or two trees hold 1.0 in slot 1.
    EXPECT_EQ(num(1, 1), 1);
    EXPECT_DOUBLE_EQ(crn(1, 1), 1.0);
    EXPECT_EQ(num(cyr(1), 1), 1);
    EXPECT_DOUBLE_EQ(crn(cyr(1), 1), 1.0);
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GE(lines.size(), 12u + 2u + 16u);
    const std::size_t head = lines.size() - 13;
    EXPECT_EQ(lines[head - 1], "");
    EXPECT_EQ(lines[head], "                  3    4    5    6    7    8    9   10");
    for (int i = 1; i <= 12; ++i) {
        const std::string& l = lines[head + static_cast<std::size_t>(i)];
        EXPECT_EQ(l.substr(0, 14), core::pad("ALLC" + std::to_string(i + 9), 8) + core::fmt_i(i, 4) + "  ");
        for (int k = 3; k <= 10; ++k) {
            EXPECT_EQ(l.substr(static_cast<std::size_t>(14 + 5 * (k - 3)), 5),
                      core::fmt_i(num(i, k + 17), 5));
            EXPECT_GE(num(i, k + 17), 1);
            EXPECT_LE(num(i, k + 17), k);
        }
    }
    // Every clustering's log: a start line, then passes ending without moves or at pass 20.
    EXPECT_EQ(lines[0].substr(0, 24), std::string(19, ' ') + "Clene");
    std::vector<int> memberships;
    for (int i = 1; i <= 12; ++i)
        for (int k = 20; k <= 27; ++k)
            memberships.push_back(num(i, k));
    gfx::test::click(2800, 50);
    china::chinav(38, 38);
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), lines);
    std::vector<int> again;
    for (int i = 1; i <= 12; ++i)
        for (int k = 20; k <= 27; ++k)
            again.push_back(num(i, k));
    EXPECT_EQ(again, memberships);
}

TEST_F(ChinaClusters, MissingFileEndsTheStudy) {
    answer(2);
    china::bbb_clus();
    testsupport::expect_ended("China", "../../raw/bbb/Allm.raw", "zzz.prn", [] {});
}

} // namespace
