// The oak principal-component study on small raw files: which trees are chosen, the correlation
// matrices against an independent Pearson computation, the report's fixed 30 columns, and the
// hand-over to the principal components.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/stats.h"
#include "utils/settings.h"

namespace {

using namespace detdata;
using testsupport::pearson;

// n trees with a shared signal and noise of their own (0.01 mm), from `first` to `last`, named
// Q001...; then, with `late_early`, a tree from 1901 and one to 1949.
std::string oaks(int n, int first, int last, bool late_early = true) {
    unsigned state = 12345u;
    const auto noise = [&] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % 61) - 30;
    };
    std::string text;
    const auto add = [&](const std::string& name, int fy, int ly) {
        std::vector<int> v;
        for (int y = fy; y <= ly; ++y)
            v.push_back(150 + 40 * ((y * 7) % 9) / 8 + noise());
        text += fixtures::tucson(name, fy, v, 999);
    };
    for (int k = 1; k <= n; ++k)
        add(fixtures::fmt("Q%03d", k), first, last);
    if (late_early) {
        add("LATE", 1901, 1990);
        add("EARLY", 1880, 1949);
    }
    return text;
}

class OakDist : public testsupport::SetPage {
  protected:
    OakDist() : SetPage("oak_dist", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
    static void list(const std::string& file) {
        study::set_path(1, file);
        nfil = 1;
        cf = 1;
    }
};

TEST_F(OakDist, CorrelationsAgainstPearsonAndTheHandOver) {
    fixtures::write_file("oak.raw", oaks(4, 1880, 2000));
    fixtures::write_file("Journal.prn", "before\n");
    list("oak.raw");
    plot::oak_dist();
    ASSERT_EQ(nc, 6);
    // The trees relative to the site chronology, computed here: chosen Q001-Q004 only.
    std::vector<std::vector<double>> rel(4);
    for (int i = 1; i <= 4; ++i)
        for (int y = 1900; y <= 1950; ++y) {
            const int p = ad(i) + y - fy(i), t = y - cfy(1) + 1;
            ASSERT_GE(xnum(t, 12), 2);
            rel[static_cast<std::size_t>(i - 1)].push_back(dx(p) / xcrn(t, 12));
        }
    std::vector<std::vector<double>> r(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (i != j)
                r[i][j] = pearson(rel[i], rel[j]);
    const auto lines = testsupport::lines_of("oak_dist.prn");
    ASSERT_EQ(lines.size(), 1u + 4 + 1 + 4 + 1 + 101);
    EXPECT_EQ(lines[0], fixtures::fmt("    6 Cores,%7d rings, %-60s", 4 * 121 + 90 + 70, "oak.raw"));
    for (int i = 0; i < 4; ++i) {
        std::string want = fixtures::fmt("%3d", i + 1);
        for (int k = 0; k < 30; ++k)
            want += fixtures::fmt("%4d", k < 4 ? static_cast<int>(std::lround(100 * r[i][k])) + 100 : 100);
        EXPECT_EQ(lines[static_cast<std::size_t>(1 + i)], want);
        EXPECT_NEAR(chrondata::xtt(i + 1, 1 + (i + 1) % 4), r[i][(i + 1) % 4], 1e-12);
    }
    EXPECT_EQ(lines[5], "");
    // Column correlations of the matrix over its 4 rows, the zero diagonal included.
    std::vector<double> c0, c1;
    for (int i = 0; i < 4; ++i) {
        c0.push_back(r[i][0]);
        c1.push_back(r[i][1]);
    }
    EXPECT_NEAR(chrondata::xte(1, 2), pearson(c0, c1), 1e-12);
    EXPECT_EQ(lines[6].substr(0, 11),
              fixtures::fmt("  1 100%4d", static_cast<int>(std::lround(100 * pearson(c0, c1))) + 100));
    EXPECT_EQ(lines[10], "    5");
    EXPECT_EQ(lines[11], " 1900    5"); // LATE from 1901
    EXPECT_EQ(lines[61], " 1950    5"); // EARLY ended in 1949
    EXPECT_EQ(lines[111], " 2000    4");
    // The hand-over: the four trees as climate series, their scores after them, the journal.
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 1);
    EXPECT_EQ(botlin, 1);
    EXPECT_EQ(journal, 1);
    ASSERT_EQ(mcf, 8);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(mnam(k), fixtures::fmt("Q%03d", k));
        EXPECT_EQ(met(51, k), rel[static_cast<std::size_t>(k - 1)][50]);
    }
    EXPECT_EQ(mnam(5), "PC01");
    const std::string journal_text = fixtures::slurp("Journal.prn");
    EXPECT_EQ(journal_text.rfind("before\n", 0), 0u);
    EXPECT_NE(journal_text.find("PRINCIPLE COMPONENT REPORT"), std::string::npos);
}

// Two trees alone: the chronology rests on two trees, enough for indices relative to it.
TEST_F(OakDist, TwoTreesAreRelativeToTheirChronology) {
    fixtures::write_file("oak.raw", oaks(2, 1880, 2000, false));
    list("oak.raw");
    plot::oak_dist();
    ASSERT_EQ(nc, 2);
    ASSERT_EQ(mcf, 4);
    for (int k = 1; k <= 2; ++k)
        for (int y : {1900, 1950}) {
            const int t = y - cfy(1) + 1;
            ASSERT_EQ(xnum(t, 12), 2);
            EXPECT_EQ(met(y - 1899, k), dx(ad(k) + y - fy(k)) / xcrn(t, 12)) << k << " " << y;
        }
}

TEST_F(OakDist, ThirtyColumnsAndTheTreeLimit) {
    fixtures::write_file("many.raw", oaks(31, 1900, 1950));
    list("many.raw");
    plot::oak_dist();
    const auto lines = testsupport::lines_of("oak_dist.prn");
    ASSERT_EQ(lines.size(), 1u + 31 + 1 + 31 + 1 + 101);
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(i)].size(), 3u + 30 * 4) << i;
    EXPECT_EQ(lines[64], "   32");
    EXPECT_EQ(mcf, 62);

    fixtures::write_file("too_many.raw", oaks(181, 1900, 1950));
    list("too_many.raw");
    answer(1);
    plot::oak_dist();
    EXPECT_EQ(
        testsupport::messages(),
        (std::vector<std::string>{"Oak distribution: more than 180 trees cover 1900-1950 - study ended"}));
    EXPECT_EQ(testsupport::lines_of("oak_dist.prn").size(), lines.size()); // the last report stays
}

TEST_F(OakDist, MissingFileEndsTheStudy) {
    list("none.raw");
    answer(2);
    plot::oak_dist();
    testsupport::expect_ended("Site", "none.raw", "oak_dist.prn", [] {});
}

} // namespace
