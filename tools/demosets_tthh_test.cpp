// The TTHH demo data: the files read back at the counts and relations the module's header
// states (tools/demosets_tthh.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/demo_sets.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const fs::path kTthhSets = fs::path(TR_SOURCE_DIR) / "demo" / "sets";

using DemosetsTree = testsupport::ReadSeries;

std::vector<DemosetsTree> tthh_read(const std::string& rel) {
    return testsupport::read_series(kTthhSets / rel, rel);
}

double demosets_pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(a.size());
    mb /= static_cast<double>(b.size());
    double q = 0, qa = 0, qb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        q += (a[i] - ma) * (b[i] - mb);
        qa += (a[i] - ma) * (a[i] - ma);
        qb += (b[i] - mb) * (b[i] - mb);
    }
    return q / std::sqrt(qa * qb);
}

class TthhDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_all();
        testsupport::open_test_page();
    }
};

TEST_F(TthhDemo, TreesCoresAndCollections) {
    const auto trees = tthh_read("raw/tthh/tthh_allm.raw");
    ASSERT_EQ(trees.size(), 84u);
    std::map<int, int> depth;
    for (std::size_t k = 0; k < trees.size(); ++k) {
        const DemosetsTree& t = trees[k];
        const bool orig = k < 40;
        EXPECT_EQ(t.name, fixtures::fmt(orig ? "00TT%02zu" : "TTU%02zu", orig ? k + 1 : k - 39));
        EXPECT_GE(t.fy, orig ? 1560 : 1580) << t.name;
        EXPECT_LE(t.fy, orig ? 1840 : 1900) << t.name;
        if (orig) {
            EXPECT_GE(t.ly, 1975);
            EXPECT_LE(t.ly, 1985);
        } else {
            EXPECT_EQ(t.ly, 1999);
        }
        for (int y = t.fy; y <= t.ly; ++y)
            ++depth[y];
    }
    for (int y = 1560; y <= 1999; ++y)
        EXPECT_GT(depth[y], 0) << y;

    // Each mean tree is the mean of its two cores by year (to the thousandth written).
    const auto cores = tthh_read("raw/tthh/tthh_all.raw");
    ASSERT_EQ(cores.size(), 168u);
    for (std::size_t k = 0; k < trees.size(); ++k) {
        const DemosetsTree &t = trees[k], &a = cores[2 * k], &b = cores[2 * k + 1];
        ASSERT_EQ(a.name, t.name + "A");
        ASSERT_EQ(b.name, t.name + "B");
        EXPECT_EQ(a.fy, t.fy);
        EXPECT_GT(b.fy, t.fy);
        EXPECT_LE(b.fy, t.fy + 10);
        EXPECT_EQ(b.ly, t.ly);
        for (int y = t.fy; y <= t.ly; ++y) {
            const double va = a.v[static_cast<std::size_t>(y - a.fy)];
            const double m = y < b.fy ? va : (va + b.v[static_cast<std::size_t>(y - b.fy)]) / 2.0;
            EXPECT_NEAR(t.v[static_cast<std::size_t>(y - t.fy)], m, 0.00101) << t.name << " " << y;
        }
    }

    // The site file is the mean-tree file; the collections are its two parts.
    EXPECT_EQ(fixtures::slurp(kTthhSets / "raw/tthh/tthh.raw"),
              fixtures::slurp(kTthhSets / "raw/tthh/tthh_allm.raw"));
    const auto orig = tthh_read("raw/tthh/tthh_orig.raw"), upda = tthh_read("raw/tthh/tthh_upda.raw");
    ASSERT_EQ(orig.size(), 40u);
    ASSERT_EQ(upda.size(), 44u);
    for (std::size_t k = 0; k < 84; ++k) {
        const DemosetsTree& t = k < 40 ? orig[k] : upda[k - 40];
        EXPECT_EQ(t.name, trees[k].name);
        EXPECT_EQ(t.v, trees[k].v);
    }
    // The original trees grow lower: their mean width over 1900-1975 is 60-95 % of the update
    // trees'.
    double so = 0, su = 0;
    int no = 0, nu = 0;
    for (std::size_t k = 0; k < 84; ++k)
        for (int y = 1900; y <= 1975; ++y) {
            const DemosetsTree& t = trees[k];
            if (y < t.fy)
                continue;
            (k < 40 ? so : su) += t.v[static_cast<std::size_t>(y - t.fy)];
            ++(k < 40 ? no : nu);
        }
    EXPECT_GT(so / no / (su / nu), 0.6);
    EXPECT_LT(so / no / (su / nu), 0.95);
}

// The files' first years hold no young tree (the trees beginning before 1610 were 61-80 years old
// at their first ring), and a rising tree (every fourth original tree from the first, every fourth
// update tree from the second) runs from 0.9 to 1.1 times its mean level: its first 30 years
// keep a horizontal-fit chronology of the few trees then standing near 0.9 of its level, not
// near 0.3 to 0.6, and its last 30 years lie above its first.
TEST_F(TthhDemo, FirstYearsHoldNoYoungTreeAndRisingTreesRiseMildly) {
    const auto trees = tthh_read("raw/tthh/tthh_allm.raw");
    ASSERT_EQ(trees.size(), 84u);
    for (std::size_t k = 0; k < trees.size(); ++k) {
        const DemosetsTree& t = trees[k];
        SCOPED_TRACE(t.name);
        EXPECT_GE(t.fy - t.pith, t.fy < 1610 ? 61 : 1);
        EXPECT_LE(t.fy - t.pith, t.fy < 1610 ? 80 : 20);
        const bool rising = k < 40 ? k % 4 == 0 : (k - 40) % 4 == 1;
        if (!rising)
            continue;
        const auto mean = [](auto from, auto to) {
            double s = 0;
            for (auto i = from; i != to; ++i)
                s += *i;
            return s / static_cast<double>(to - from);
        };
        const double all = mean(t.v.begin(), t.v.end());
        const double first = mean(t.v.begin(), t.v.begin() + 30), last = mean(t.v.end() - 30, t.v.end());
        EXPECT_GT(first / all, 0.6);
        EXPECT_LT(first / all, 1.05);
        EXPECT_GT(last / all, 1.0);
        EXPECT_GT(last / first, 1.05);
    }
}

// The Dawson records: 1897-2000 in tenths with one missing month each; their June-July means
// drive the responders' year-to-year growth and not the last 11 trees'.
TEST_F(TthhDemo, DawsonRecordsAndResponders) {
    mcf = 0;
    crcsutil::read_metf((kTthhSets / "clim/canada/dawsonCHTD.dat").string());
    crcsutil::read_metf((kTthhSets / "clim/canada/dawsonGHCN.dat").string());
    ASSERT_EQ(mcf, 24);
    for (int k = 1; k <= 24; ++k) {
        EXPECT_EQ(mfy(k), 1897) << k;
        EXPECT_EQ(mly(k), 2000) << k;
        int missing = 0;
        for (int r = 1; r <= myr(k); ++r)
            missing += okm(r, k) == 0;
        const bool gap = k == 6 || k == 19;
        EXPECT_EQ(missing, gap ? 1 : 0) << k;
    }
    EXPECT_EQ(okm(1950 - 1896, 6), 0);
    EXPECT_EQ(okm(1962 - 1896, 19), 0);
    EXPECT_GT(met(1, 7), 100.0); // July in tenths of a degree

    const auto trees = tthh_read("raw/tthh/tthh_allm.raw");
    double responders = 0, others = 0;
    for (std::size_t k = 0; k < trees.size(); ++k) {
        std::vector<double> dw, dt;
        for (int y = 1899; y <= 1975; ++y) {
            if (y == 1950 || y == 1951 || y - 1 < trees[k].fy)
                continue;
            const auto w = [&](int yy) {
                return std::log(trees[k].v[static_cast<std::size_t>(yy - trees[k].fy)]);
            };
            const auto t = [&](int yy) { return met(yy - 1896, 6) + met(yy - 1896, 7); };
            dw.push_back(w(y) - w(y - 1));
            dt.push_back(t(y) - t(y - 1));
        }
        (k < 73 ? responders : others) += demosets_pearson(dw, dt) / (k < 73 ? 73.0 : 11.0);
    }
    EXPECT_GT(responders, 0.3);
    EXPECT_LT(std::abs(others), 0.15);
}

// The outside chronology and the Canadian record: their layouts, years and missing month, and
// the June-July signal they share with the CHTD record.
TEST_F(TthhDemo, OutsideChronologyAndCanadianRecord) {
    mcf = 0;
    crcsutil::read_metf((kTthhSets / "clim/canada/dawsonCHTD.dat").string());
    ASSERT_EQ(mcf, 12);
    const auto chtd_jj = [](int y) { return met(y - 1896, 6) + met(y - 1896, 7); };

    const auto outside = testsupport::lines_of((kTthhSets / "raw/tthh/tthhymb.prn").string());
    ASSERT_EQ(outside.size(), 401u);
    std::vector<double> o, t;
    for (std::size_t i = 0; i < outside.size(); ++i) {
        ASSERT_EQ(outside[i].size(), 20u);
        EXPECT_EQ(std::stoi(outside[i].substr(0, 10)), 1600 + static_cast<int>(i));
        const double v = std::stod(outside[i].substr(10, 10));
        EXPECT_GT(v, 0.3); // inside the 0.3-1.7 of the figure that draws it
        EXPECT_LT(v, 1.7);
        const int y = 1600 + static_cast<int>(i);
        if (y >= 1901 && y <= 1999 && y != 1950) {
            o.push_back(v);
            t.push_back(chtd_jj(y));
        }
    }
    // The CHTD record's June and July carry some 2.1 C of station noise a month, 1.75 C of it
    // the same in both: about 0.4.
    EXPECT_GT(demosets_pearson(o, t), 0.3);
    EXPECT_LT(demosets_pearson(o, t), 0.5);

    const auto canada = testsupport::lines_of((kTthhSets / "clim/canada/montemp/mm2100402.txt").string());
    ASSERT_EQ(canada.size(), 108u);
    std::vector<double> c, d;
    for (std::size_t i = 0; i < canada.size(); ++i) {
        const int y = 1897 + static_cast<int>(i);
        EXPECT_EQ(std::stoi(canada[i].substr(7, 4)), y);
        for (int m = 1; m <= 12; ++m) {
            const std::string f = canada[i].substr(static_cast<std::size_t>(14 + 7 * (m - 1)), 7);
            EXPECT_EQ(f.back(), ' ');
            EXPECT_EQ(std::stoi(f) == -999, y == 1920 && m == 3) << y << " " << m;
        }
        if (y <= 2000 && y != 1950) {
            c.push_back(std::stod(canada[i].substr(14 + 7 * 5, 6)) +
                        std::stod(canada[i].substr(14 + 7 * 6, 6)));
            d.push_back(chtd_jj(y));
        }
    }
    // The CHTD record's summer noise, the Canadian record's 0.5 C a month: about 0.35.
    EXPECT_GT(demosets_pearson(c, d), 0.25);
    EXPECT_LT(demosets_pearson(c, d), 0.5);
}

} // namespace
