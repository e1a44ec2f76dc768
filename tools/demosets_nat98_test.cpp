// The MXD network set's demo data: the site lists, the sites' raw files and index chronologies
// and the regional folders, read back from a fresh generation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "testing/demo_sets.h"
#include "testing/store_setup.h"
#include "tools/demosets.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> n98_lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

struct Region {
    const char* code;
    int count;
};
const Region k1998[] = {{"esib", 6},  {"csib", 31}, {"wsib", 42}, {"neur", 46},
                        {"seur", 72}, {"ena", 34},  {"nwna", 30}, {"swna", 53}};

class Nat98Demo : public testsupport::DemoGeneration<demosets::write_all> {
  protected:
    // The 1998 codes in list order, from the list.
    static std::vector<std::string> codes98() {
        std::vector<std::string> c;
        const auto l = n98_lines(at("raw/hug/b98sens_site.txt"));
        for (std::size_t i = 7; i < l.size(); ++i)
            c.push_back(core::trim(core::str_field(l[i], 34, 9)));
        return c;
    }
};

TEST_F(Nat98Demo, SiteListsHoldTheTablesSitesInRegionOrder) {
    const auto l98 = n98_lines(at("raw/hug/b98sens_site.txt"));
    ASSERT_EQ(l98.size(), 7u + 314u);
    const auto codes = codes98();
    std::size_t k = 0;
    int implied = 0;
    for (const Region& r : k1998) {
        for (int i = 1; i <= r.count; ++i, ++k) {
            char want[32];
            std::snprintf(want, sizeof want, "%.3s%03d", r.code, i);
            EXPECT_EQ(codes[k], want);
            const std::string& line = l98[7 + k];
            double lat = 0, lon = 0;
            ASSERT_TRUE(core::try_real_field(line, 51, 8, lon, 2)) << line;
            ASSERT_TRUE(core::try_real_field(line, 59, 10, lat, 2)) << line;
            EXPECT_TRUE(lat > 30 && lat < 75 && lon > -180 && lon < 180) << line;
            implied += line.substr(50).find('.') == std::string::npos ? 1 : 0;
        }
        EXPECT_TRUE(fs::is_directory(at("raw/hug/" + std::string(r.code))));
    }
    EXPECT_EQ(implied, 314 / 7);

    // 2001: a region line before each region's sites; WNA's gives 47 for its 48 sites.
    const auto l01 = n98_lines(at("raw/hug/b01abd_site.txt"));
    ASSERT_EQ(l01.size(), 7u + 9u + 389u);
    EXPECT_EQ(l01[7], "NWNA  26");
    EXPECT_EQ(l01[7 + 27], "WNA   47");
    EXPECT_EQ(core::trim(core::str_field(l01[8], 27, 9)), "esi001");
    EXPECT_EQ(core::trim(core::str_field(l01.back(), 27, 9)), "abd075");
}

// Each 1998 site: ring widths and densities of the same 4 trees to 1990-1994, a pith file but for
// every 40th site, and an index chronology of its years with their depths and a few -999 values.
TEST_F(Nat98Demo, EverySiteHasItsFilesAndIndexChronology) {
    const auto codes = codes98();
    ASSERT_EQ(codes.size(), 314u);
    int no_pith = 0, mxd_gaps = 0, trw_gaps = 0;
    for (std::size_t n = 0; n < codes.size(); ++n) {
        const std::string stem = "treerings/ivrels/" + codes[n];
        SCOPED_TRACE(stem);
        const auto trw = read(stem + ".raw");
        const auto mxd = read(stem + ".mxd");
        ASSERT_EQ(trw.size(), 4u);
        ASSERT_EQ(mxd.size(), 4u);
        int fy = 9999, ly = 0;
        for (std::size_t t = 0; t < 4; ++t) {
            EXPECT_EQ(trw[t].name, mxd[t].name);
            EXPECT_EQ(trw[t].fy, mxd[t].fy);
            EXPECT_EQ(trw[t].ly, mxd[t].ly);
            EXPECT_GE(trw[t].ly, 1990);
            EXPECT_LE(trw[t].ly, 1994);
            for (double d : mxd[t].v)
                EXPECT_TRUE(d >= 0.3 && d <= 1.2) << d;
            fy = std::min(fy, trw[t].fy);
            ly = std::max(ly, trw[t].ly);
            // Each tree begins 0-15 years after the one before; in esib (the first 6 sites) all
            // four begin together, so its site chronologies start on every tree.
            if (t > 0) {
                const int lag = trw[t].fy - trw[t - 1].fy;
                EXPECT_TRUE(lag >= 0 && lag <= (n < 6 ? 0 : 15)) << t << ": " << lag;
            }
        }
        const bool pith = fs::exists(at(stem + ".pth"));
        EXPECT_EQ(pith, n % 40 != 0);
        no_pith += pith ? 0 : 1;

        const auto hci = n98_lines(at("treerings/WSL/INDICES/CHRONOS/" + codes[n] + ".HCI"));
        ASSERT_EQ(static_cast<int>(hci.size()), ly - fy + 2);
        EXPECT_EQ(hci.back(), core::pad(codes[n], 12) + "9999");
        for (int y = fy; y <= ly; ++y) {
            const std::string& h = hci[static_cast<std::size_t>(y - fy)];
            EXPECT_EQ(core::int_field(h, 13, 4), y);
            int depth = 0;
            for (const auto& t : trw)
                depth += y >= t.fy && y <= t.ly ? 1 : 0;
            EXPECT_EQ(core::int_field(h, 17, 4), depth);
            const int id = core::int_field(h, 29, 4), iw = core::int_field(h, 53, 4);
            mxd_gaps += id == -999 ? 1 : 0;
            trw_gaps += iw == -999 ? 1 : 0;
            EXPECT_TRUE(id == -999 || (id > 50 && id < 150)) << h;
            EXPECT_TRUE(iw == -999 || (iw > 200 && iw < 5000)) << h;
        }
    }
    EXPECT_EQ(no_pith, 8);
    EXPECT_EQ(mxd_gaps, 314 / 9);
    EXPECT_EQ(trw_gaps, 314 / 11);
}

// The northern European single-series files: an index line for each raw line, and every ring's
// TRW index above 0 (the reading study reports an index of exactly 0 as a fault); nr05's first
// tree has MXD raw -999 in its 20th and 21st rings.
TEST_F(Nat98Demo, SingleSeriesIndicesAreNeverZero) {
    int sites = 0, rings = 0, gaps = 0;
    for (const std::string& path : n98_lines(at("raw/neur/sites.fil"))) {
        if (path.size() < 10)
            continue;                                               // a group's count line
        const std::string stem = path.substr(14, path.size() - 18); // "../../raw/mxd/<stem>.raw"
        SCOPED_TRACE(stem);
        const auto her = n98_lines(at("treerings/WSL/RAW-DATA/SINGLES/" + stem + ".HER"));
        const auto hei = n98_lines(at("treerings/WSL/INDICES/SINGLES/" + stem + ".HEI"));
        ASSERT_EQ(her.size(), hei.size());
        ASSERT_FALSE(her.empty());
        ++sites;
        for (std::size_t i = 0; i < her.size(); ++i) {
            if (core::int_field(her[i], 13, 4) == 9999)
                continue;
            ++rings;
            EXPECT_GT(core::int_field(hei[i], 53, 4), 0) << i + 1 << ": " << hei[i];
            if (core::int_field(her[i], 29, 4) == -999)
                gaps += stem == "nr05" && i >= 19 && i <= 20 ? 1 : 100;
        }
    }
    EXPECT_EQ(sites, 46);
    EXPECT_GT(rings, 46 * 5 * 150);
    EXPECT_EQ(gaps, 2);
}

// A northern European site's 5 trees each begin up to 40 years after the one before, but up to
// 5 in the last group (nr39 ... nr46), whose sites start on several trees.
TEST_F(Nat98Demo, NeurTreesBeginCloseTogetherInTheLastGroup) {
    int wide = 0;
    for (int site = 2; site <= 46; ++site) {
        char stem[16];
        std::snprintf(stem, sizeof stem, "nr%02d", site);
        SCOPED_TRACE(stem);
        const auto trw = read(std::string("raw/mxd/") + stem + ".raw");
        ASSERT_EQ(trw.size(), 5u);
        for (std::size_t t = 1; t < 5; ++t) {
            const int lag = trw[t].fy - trw[t - 1].fy;
            EXPECT_TRUE(lag >= 0 && lag <= (site >= 39 ? 5 : 40)) << t << ": " << lag;
            wide += lag > 5 ? 1 : 0;
        }
    }
    EXPECT_GT(wide, 0); // the other groups keep their wide spread
}

// The first northern European group (abisko, nr02 ... nr06) stands lowest in the stacked MXD
// figure, whose floor lies 0.2 under an index of 1: its sites' density indices (each ring over its
// tree's 31-year running mean, averaged over the trees standing) stay above 0.8 in 1620-1994,
// the signal's deepest lows included.
TEST_F(Nat98Demo, FirstGroupDensityIndicesStayAboveTheStackedFloor) {
    for (const char* stem : {"abisko", "nr02", "nr03", "nr04", "nr05", "nr06"}) {
        SCOPED_TRACE(stem);
        const auto mxd = read(std::string("raw/mxd/") + stem + ".mxd");
        ASSERT_EQ(mxd.size(), 5u);
        std::vector<double> sum(1995 - 1620, 0.0);
        std::vector<int> trees(sum.size(), 0);
        for (const auto& t : mxd) {
            const int n = static_cast<int>(t.v.size());
            for (int i = 0; i < n; ++i) {
                double mean = 0;
                int k = 0;
                for (int j = std::max(0, i - 15); j <= std::min(n - 1, i + 15); ++j, ++k)
                    mean += t.v[static_cast<std::size_t>(j)];
                const int y = t.fy + i;
                if (y >= 1620 && y <= 1994) {
                    sum[static_cast<std::size_t>(y - 1620)] += t.v[static_cast<std::size_t>(i)] * k / mean;
                    ++trees[static_cast<std::size_t>(y - 1620)];
                }
            }
        }
        double low = 9;
        for (std::size_t r = 0; r < sum.size(); ++r)
            if (trees[r] > 0)
                low = std::min(low, sum[r] / trees[r]);
        EXPECT_GT(low, 0.8);
        EXPECT_LT(low, 0.95); // the lows still show
    }
}

} // namespace

namespace {

// The instrumental series: 22 files, leading and inner NaN lines, CSU from 1890; a mask of 36
// lines of 72 characters with the sites' boxes.
TEST_F(Nat98Demo, ClimateSeriesAndBoxMask) {
    int leading = 0, inner = 0;
    for (const char* season : {"aprsep", "junaug"})
        for (const char* region :
             {"ESU", "CSU", "WSU", "NEUR", "SEUR", "ENA", "NWNA", "SWNA", "NORTH", "SOUTH", "ALL"}) {
            const auto l =
                n98_lines(at(std::string("raw/hug/N98_clim/reginstr_") + season + "_" + region + ".txt"));
            ASSERT_GT(l.size(), 100u) << region;
            EXPECT_EQ(core::int_field(l[1], 1, 4), std::string(region) == "CSU" ? 1890 : 1860);
            leading += core::str_field(l[1], 12, 3) == "NaN" ? 1 : 0;
            for (std::size_t i = 4; i < l.size(); ++i)
                inner += core::str_field(l[i], 12, 3) == "NaN" ? 1 : 0;
        }
    EXPECT_GT(leading, 0);
    EXPECT_GT(inner, 0);
    const auto mask = n98_lines(at("raw/hug/N98_clim/alltreeringboxes_5by5.txt"));
    ASSERT_EQ(mask.size(), 36u);
    int boxes = 0;
    for (const std::string& l : mask) {
        EXPECT_EQ(l.size(), 72u);
        boxes += static_cast<int>(std::count(l.begin(), l.end(), '1'));
    }
    EXPECT_GT(boxes, 8);
}

} // namespace
