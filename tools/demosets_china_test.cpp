// The China set's demo data: the relations its studies rely on, read back with the system's own
// readers from a fresh generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/demo_sets.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "tools/demosets.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

using Read = testsupport::ReadSeries;

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Ring values alike to the thousandth written (a Tucson file writes 0.999 as 0.998: 999 is an end
// marker of that layout).
bool alike(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() > b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 0.0015)
            return false;
    return true;
}

std::vector<std::string> lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double sa = 0, sb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sa += a[i];
        sb += b[i];
    }
    double q = 0, qa = 0, qb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        q += (a[i] - sa / n) * (b[i] - sb / n);
        qa += (a[i] - sa / n) * (a[i] - sa / n);
        qb += (b[i] - sb / n) * (b[i] - sb / n);
    }
    return q / std::sqrt(qa * qb);
}

// The seven site files of the group in reading order, then QF: layout (T Tucson, C compact, H
// Heidelberg), prefix of the names, first year, altitude range of the pith file's fourth field
// (0, 0: none).
struct Site {
    const char* path;
    char layout;
    const char* prefix;
    int first, alt_lo, alt_hi;
};
const Site kSites[] = {
    {"raw/bbb/DLHm.raw", 'T', "DLH", -2100, 3700, 4100},
    {"raw/bbb/GMm.raw", 'C', "GM", 1001, 0, 0},
    {"raw/bbb/HYGm.raw", 'H', "HYG", 801, 3300, 3600},
    {"raw/bbb/ZMSXm.raw", 'T', "ZMSX", 901, 3400, 3700},
    {"raw/bbb/dulanm.raw", 'C', "DUL", 601, 3550, 3850},
    {"raw/bbb/chin005m.raw", 'H', "C05", 701, 3500, 3800},
    {"raw/bbb/chin006m.raw", 'T', "C06", 801, 3600, 3900},
    {"raw/bbb/QFm.raw", 'C', "QF", 1001, 3250, 3500},
};

class ChinaDemo : public testsupport::DemoGeneration<demosets::write_all> {
  protected:
    // The series of the generated raw file `rel`, read without a message.
    static std::vector<Read> read(const std::string& rel) {
        std::vector<Read> r = DemoGeneration::read(rel);
        EXPECT_TRUE(testsupport::messages().empty()) << rel;
        return r;
    }
};

TEST_F(ChinaDemo, SiteFilesSpanTheirYearsWithPithAndAltitude) {
    for (const Site& s : kSites) {
        SCOPED_TRACE(s.path);
        const auto t = read(s.path);
        ASSERT_FALSE(t.empty());
        int first = 9999, last = -9999;
        const bool dlh = std::string(s.prefix) == "DLH";
        for (std::size_t k = 0; k < t.size(); ++k) {
            const Read& r = t[k];
            first = std::min(first, r.fy);
            last = std::max(last, r.ly);
            EXPECT_TRUE(r.name.starts_with(s.prefix)) << r.name;
            // DLH's last four trees are cores that missed the pith by 150-180 years.
            const bool far = dlh && k + 4 >= t.size();
            EXPECT_GE(r.fy - r.pith, far ? 150 : 1) << r.name;
            EXPECT_LE(r.fy - r.pith, far ? 180 : 31) << r.name;
        }
        EXPECT_EQ(first, s.first);
        EXPECT_EQ(last, 2011);
        const std::string head = lines(at(s.path)).front();
        EXPECT_EQ(head.starts_with("HEADER:"), s.layout == 'H') << head;
        EXPECT_EQ(head.ends_with("~"), s.layout == 'C') << head;
        EXPECT_EQ(head.starts_with(t.front().name + " "), s.layout == 'T') << head;
        // "(A10,I6,F8.0,I6)": a line a series, the altitude in columns 25-30 where the site has one.
        const std::string path = s.path;
        const auto pl = lines(at(path.substr(0, path.rfind('.') + 1) + "pth"));
        ASSERT_EQ(pl.size(), t.size());
        for (std::size_t k = 0; k < t.size(); ++k) {
            EXPECT_EQ(core::rtrim(pl[k].substr(0, 10)), t[k].name);
            EXPECT_EQ(std::stoi(pl[k].substr(10, 6)), t[k].pith);
            if (s.alt_hi == 0) {
                EXPECT_EQ(pl[k].size(), 24u) << pl[k];
            } else {
                ASSERT_EQ(pl[k].size(), 30u) << pl[k];
                const int alt = std::stoi(pl[k].substr(24, 6));
                EXPECT_GE(alt, s.alt_lo);
                EXPECT_LE(alt, s.alt_hi);
            }
        }
    }
    // DLH holds trees on both sides of 3800 m.
    const auto pl = lines(at("raw/bbb/DLHm.pth"));
    EXPECT_TRUE(std::any_of(pl.begin(), pl.end(),
                            [](const std::string& l) { return std::stoi(l.substr(24)) > 3800; }));
    EXPECT_TRUE(std::any_of(pl.begin(), pl.end(),
                            [](const std::string& l) { return std::stoi(l.substr(24)) <= 3800; }));
}

// Every 200-year window of DLH's first 800 years lies wholly inside at least two trees, so that
// the running correlation between trees has pairs where the twelve lanes change trees together.
TEST_F(ChinaDemo, DlhWindowsOfTwoCenturiesHoldTwoWholeTrees) {
    const auto t = read("raw/bbb/DLHm.raw");
    for (int a = -2100; a + 199 <= -1300; ++a) {
        const auto whole =
            std::count_if(t.begin(), t.end(), [a](const Read& r) { return r.fy <= a && r.ly >= a + 199; });
        EXPECT_GE(whole, 2) << "window from " << a;
    }
}

TEST_F(ChinaDemo, GroupCoversItsSpanAndAllmHoldsItsLaterTrees) {
    std::vector<Read> group;
    for (int k = 0; k < 7; ++k) {
        const auto t = read(kSites[k].path);
        group.insert(group.end(), t.begin(), t.end());
    }
    std::vector<int> depth(2011 + 2100 + 1, 0);
    for (const Read& r : group)
        for (int y = r.fy; y <= r.ly; ++y)
            ++depth[static_cast<std::size_t>(y + 2100)];
    EXPECT_GE(*std::min_element(depth.begin(), depth.end()), 4);
    EXPECT_GT(*std::min_element(depth.begin() + 1900 + 2100, depth.end()), 25);
    // The group spans -2100 to 2011; GM, the second site, begins after row 2000 of its chronology.
    int g0 = 9999, g1 = -9999, gm = 9999;
    for (const Read& r : group) {
        g0 = std::min(g0, r.fy);
        g1 = std::max(g1, r.ly);
        if (r.name.starts_with("GM"))
            gm = std::min(gm, r.fy);
    }
    EXPECT_EQ(g0, -2100);
    EXPECT_EQ(g1, 2011);
    EXPECT_GT(gm - g0 + 1, 2000);

    // Allm.raw: the group's trees from -1650 on, in order, the same values.
    const auto all = read("raw/bbb/Allm.raw");
    std::vector<const Read*> want;
    for (const Read& r : group)
        if (r.fy >= -1650)
            want.push_back(&r);
    ASSERT_EQ(all.size(), want.size());
    EXPECT_LE(all.size(), 430u);
    int first = 9999, last = -9999;
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k].name, want[k]->name);
        EXPECT_EQ(all[k].fy, want[k]->fy);
        EXPECT_EQ(all[k].pith, want[k]->pith);
        EXPECT_EQ(all[k].v.size(), want[k]->v.size());
        EXPECT_TRUE(alike(all[k].v, want[k]->v)) << all[k].name;
        first = std::min(first, all[k].fy);
        last = std::max(last, all[k].ly);
    }
    EXPECT_EQ(last, 2011);
    EXPECT_LE(last - first + 1, 3700);
}

TEST_F(ChinaDemo, NineteenSitesInTheirTreeRangesAndTheMidFileIsTheirBeginning) {
    const auto pm = read("raw/bbb/bbb1/All_Pm.raw");
    ASSERT_EQ(pm.size(), 419u);
    const int bounds[] = {0,   9,   37,  59,  85,  134, 160, 186, 217, 228,
                          237, 250, 257, 276, 301, 307, 321, 381, 399, 419};
    for (int k = 1; k <= 19; ++k)
        for (int i = bounds[k - 1] + 1; i <= bounds[k]; ++i) {
            const Read& r = pm[static_cast<std::size_t>(i - 1)];
            char want[16];
            std::snprintf(want, sizeof want, "P%02d%03d", k, i - bounds[k - 1]);
            EXPECT_EQ(r.name, want);
            EXPECT_GE(r.ly - r.fy + 1, 50) << r.name;
            EXPECT_LE(r.ly - r.fy + 1, 150) << r.name;
            EXPECT_GE(r.ly, 1990) << r.name;
            EXPECT_LE(r.ly, 2011) << r.name;
        }
    EXPECT_EQ(read("raw/bbb/bbb1/All_Midm.raw").size(), 270u);
    for (const char* ext : {"raw", "pth"}) {
        const std::string whole = slurp(at(std::string("raw/bbb/bbb1/All_Pm.") + ext));
        const std::string mid = slurp(at(std::string("raw/bbb/bbb1/All_Midm.") + ext));
        EXPECT_TRUE(mid.size() < whole.size() && whole.starts_with(mid)) << ext;
    }
}

TEST_F(ChinaDemo, DulanVersionsAreTheSiteTreesCutAndMeasuredAgain) {
    struct Version {
        const char* site;
        const char* cut;
        const char* again; // nullptr: none
    };
    const Version versions[] = {
        {"raw/bbb/chin005m.raw", "raw/bbb/dulan/chin005.raw", "raw/bbb/dulan/chin005-Shenge.rwl"},
        {"raw/bbb/chin006m.raw", "raw/bbb/dulan/chin006.raw", "raw/bbb/dulan/chin006-Dulan.rwl"},
        {"raw/bbb/dulanm.raw", "raw/bbb/dulan/dulan.rwl", nullptr},
    };
    for (const Version& v : versions) {
        SCOPED_TRACE(v.cut);
        const auto site = read(v.site), cut = read(v.cut);
        std::size_t k = 0;
        for (const Read& s : site) {
            if (1993 - s.fy + 1 < 30)
                continue; // too few rings up to 1993
            ASSERT_LT(k, cut.size());
            const Read& c = cut[k++];
            EXPECT_EQ(c.name, s.name);
            EXPECT_EQ(c.fy, s.fy);
            EXPECT_EQ(c.ly, std::min(s.ly, 1993));
            EXPECT_TRUE(alike(c.v, s.v)) << c.name;
        }
        EXPECT_EQ(k, cut.size());
        int first = 9999, last = -9999;
        for (const Read& c : cut) {
            first = std::min(first, c.fy);
            last = std::max(last, c.ly);
        }
        EXPECT_LE(first, 1001);
        EXPECT_EQ(last, 1993);
        if (v.again == nullptr)
            continue;
        const auto again = read(v.again);
        ASSERT_EQ(again.size(), cut.size());
        for (std::size_t i = 0; i < cut.size(); ++i) {
            EXPECT_EQ(again[i].name, cut[i].name);
            EXPECT_EQ(again[i].fy, cut[i].fy);
            EXPECT_EQ(again[i].ly, cut[i].ly);
            EXPECT_NE(again[i].v, cut[i].v);
            EXPECT_GT(pearson(again[i].v, cut[i].v), 0.95) << cut[i].name;
        }
    }
}

// Ring widths by ring age (years since the pith year), averaged over the trees of each file that
// the China studies build RCS curves from: where five trees or more stand, the mean stays under
// 0.6 mm, the lowest top of the fixed "Mean Ring" frames those curves are drawn in; at the
// youngest ages, where one to four trees stand, under the 0.76 of the lowest frame that draws them.
TEST_F(ChinaDemo, MeanWidthsByRingAgeStayUnderTheMeanRingFrames) {
    std::vector<std::string> files;
    for (const Site& s : kSites)
        files.emplace_back(s.path);
    for (const char* f : {"raw/bbb/Allm.raw", "raw/bbb/bbb1/All_Pm.raw", "raw/bbb/dulan/chin005.raw",
                          "raw/bbb/dulan/chin005-Shenge.rwl", "raw/bbb/dulan/chin006.raw",
                          "raw/bbb/dulan/chin006-Dulan.rwl", "raw/bbb/dulan/dulan.rwl"})
        files.emplace_back(f);
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::vector<double> sum, cnt;
        for (const Read& r : read(f))
            for (std::size_t j = 0; j < r.v.size(); ++j) {
                const auto age = static_cast<std::size_t>(r.fy + static_cast<int>(j) - r.pith);
                if (age >= sum.size()) {
                    sum.resize(age + 1, 0.0);
                    cnt.resize(age + 1, 0.0);
                }
                sum[age] += r.v[j];
                cnt[age] += 1.0;
            }
        ASSERT_FALSE(sum.empty());
        for (std::size_t a = 0; a < sum.size(); ++a)
            if (cnt[a] > 0.0)
                EXPECT_LT(sum[a] / cnt[a], cnt[a] >= 5.0 ? 0.6 : 0.76)
                    << "age " << a << ", " << cnt[a] << " trees";
    }
}

} // namespace
