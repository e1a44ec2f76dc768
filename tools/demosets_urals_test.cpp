// The Polar Urals uncertainty set's own demo data, read back with the system's readers from a
// fresh generation: the sets without roots are their sets less the root series, the Siberian
// file keeps 8 series in every year, and the stored replicate file is the procedure's output on
// the long Urals set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/boot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/demo_sets.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "tools/demosets.h"
#include "tools/demosets_urals.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

using UralsRead = testsupport::ReadSeries;

class UralsDemo : public testsupport::DemoGeneration<demosets::write_all> {};

TEST_F(UralsDemo, SetsWithoutRootsAreTheirSetsLessTheRootSeries) {
    struct Pair {
        const char* all;
        const char* nor;
        const char* stem;
        const char* root;
        int first;
    };
    for (const Pair p : {Pair{"raw/ural/urals.raw", "raw/ural/urals_nor.raw", "URS", "URR", 1850},
                         Pair{"raw/ural/polarmav.raw", "raw/ural/polarmav_nor.raw", "PMS", "PMR", 1400}}) {
        SCOPED_TRACE(p.all);
        const std::vector<UralsRead> all = read(p.all), nor = read(p.nor);
        std::vector<UralsRead> stems;
        int roots = 0, first = 9999, last = -9999;
        for (const UralsRead& r : all) {
            (r.name.starts_with(p.stem) ? stems.push_back(r) : void(++roots));
            EXPECT_TRUE(r.name.starts_with(p.stem) || r.name.starts_with(p.root)) << r.name;
            first = std::min(first, r.fy);
            last = std::max(last, r.ly);
        }
        EXPECT_EQ(roots, 4);
        EXPECT_TRUE(stems == nor);
        EXPECT_GE(first, p.first);
        EXPECT_LT(first, p.first + 6);
        EXPECT_EQ(last, 1996);
    }
}

// The density files of the set are the densities of polar.raw's trees: same names and years.
TEST_F(UralsDemo, PolarDensitiesFollowTheRingWidthTrees) {
    const std::vector<UralsRead> widths = read("raw/polar/polar.raw");
    for (const char* f : {"raw/polar/polar.mxd", "raw/polar/polarx.mxd"}) {
        SCOPED_TRACE(f);
        const std::vector<UralsRead> d = read(f);
        ASSERT_EQ(d.size(), widths.size());
        for (std::size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i].name, widths[i].name);
            EXPECT_EQ(d[i].fy, widths[i].fy);
            EXPECT_EQ(d[i].ly, widths[i].ly);
            EXPECT_GT(*std::min_element(d[i].v.begin(), d[i].v.end()), 0.2); // g/cm3, not mm
            EXPECT_LT(*std::max_element(d[i].v.begin(), d[i].v.end()), 1.5);
        }
    }
    EXPECT_TRUE(read("raw/polar/polar.mxd") == read("raw/polar/polarxs.mxd"));
    EXPECT_TRUE(fs::exists(gen_ / "sets/raw/polar/polarx.pth"));
}

TEST_F(UralsDemo, SiberianFileHasEightSeriesEveryYear) {
    const std::vector<UralsRead> s = read("raw/siberia/urals.raw");
    int first = 9999;
    for (const UralsRead& r : s)
        first = std::min(first, r.fy);
    for (int y = first + 6; y <= 1996; ++y) {
        int d = 0;
        for (const UralsRead& r : s)
            d += r.fy <= y && y <= r.ly ? 1 : 0;
        ASSERT_GE(d, 8) << y;
    }
}

// The replicate file: 1001 replicates numbered 0-1000, each over the years 598-1996 and the ages
// 1-488 that the read-back's tables end at; replicate 0 the all-series replicate of the long
// Urals set, with rings in every year and at every age but 1 (pith years lie before the first
// ring), and its curve inside the 0-1.5 mm frame of entry 17.
TEST_F(UralsDemo, ReplicateFileIsTheProcedureOnTheLongUralsSet) {
    std::ifstream in(gen_ / "sets/raw/yam/supp/urals.boot");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    constexpr int f = 598, n = 1996 - 598 + 1, m = 488;
    constexpr std::size_t yl = (n + 25) / 26, al = (m + 25) / 26; // lines of a block
    constexpr std::size_t per = 4 + 2 * yl + 2 * al;
    ASSERT_EQ(lines.size(), 1001 * per);
    for (std::size_t r = 0; r < 1001; ++r) {
        const std::size_t h = r * per;
        for (const std::size_t at : {h, h + 1 + yl}) {
            ASSERT_EQ(core::int_field(lines[at], 1, 8), n) << r;
            ASSERT_EQ(core::int_field(lines[at], 11, 8), f) << r;
            ASSERT_EQ(core::int_field(lines[at], 26, 4), static_cast<int>(r));
        }
        for (const std::size_t at : {h + 2 + 2 * yl, h + 3 + 2 * yl + al}) {
            ASSERT_EQ(core::int_field(lines[at], 1, 8), m) << r;
            ASSERT_EQ(core::int_field(lines[at], 11, 8), 1) << r;
        }
    }
    auto value = [&](std::size_t block, int i) { // replicate 0: block line, then value i (1..)
        return core::int_field(lines[block + 1 + static_cast<std::size_t>((i - 1) / 26)],
                               4 * ((i - 1) % 26) + 1, 4);
    };
    demosets::to_store(demosets::urals_long(1));
    const study::Boot b{f, n, m, 1, 2, true};
    std::vector<int> all;
    study::boot_all(nc, all);
    study::boot_replicate(b, all);
    for (int i = 1; i <= n; ++i) {
        EXPECT_EQ(value(0, i), std::lround(1000.0 * crn(i, 1))) << i;
        EXPECT_GT(value(1 + yl, i), 0) << "rings in year " << f + i - 1;
    }
    for (int a = 1; a <= m; ++a) {
        const int curve = value(2 + 2 * yl, a), rings = value(3 + 2 * yl + al, a);
        EXPECT_EQ(curve, std::lround(1000.0 * crn(a, 2))) << a;
        EXPECT_GT(curve, 0) << a;
        EXPECT_LT(curve, 1500) << a;
        EXPECT_EQ(rings > 0, a > 1) << a;
    }
}

} // namespace

namespace {

// Well-replicated span (years with more than 4 series) of a site's file: first and last year.
std::pair<int, int> replicated(const std::vector<testsupport::ReadSeries>& s) {
    int first = 99999, last = -99999;
    for (int y = -2000; y <= 2100; ++y) {
        int n = 0;
        for (const auto& r : s)
            n += r.fy <= y && y <= r.ly && r.ok[y - r.fy] == 1 ? 1 : 0;
        if (n > 4) {
            first = std::min(first, y);
            last = std::max(last, y);
        }
    }
    return {first, last};
}

TEST_F(UralsDemo, UralsSitesOverlapByAHundredYearsButOnePairBy99) {
    const char* const sites[] = {
        "raw/ural/NONBLASI.raw",      "raw/ural/KEDVLANO.raw", "raw/ural/SHCHLA.raw",
        "raw/ural/russ002.rwl",       "raw/ural/KOZHLASI.raw", "raw/ural/MUZYLASI.raw",
        "raw/polar/poula/pou_la.raw", "raw/ural/PLL.rwl",      "raw/ural/KHADYTLA.raw",
        "raw/ural/PLR.rwl",           "raw/ural/PDP.rwl",      "raw/ural/PLO.rwl",
        "raw/ural/NADILASI.raw",      "raw/ural/KHEYLANA.raw"};
    std::vector<std::pair<int, int>> spans;
    for (const char* f : sites)
        spans.push_back(replicated(read(f)));
    int short_pairs = 0;
    for (std::size_t i = 0; i < spans.size(); ++i)
        for (std::size_t j = i + 1; j < spans.size(); ++j) {
            const int n =
                std::min(spans[i].second, spans[j].second) - std::max(spans[i].first, spans[j].first) + 1;
            if (n < 100) {
                ++short_pairs;
                EXPECT_EQ(n, 99) << sites[i] << " " << sites[j];
            }
        }
    EXPECT_EQ(short_pairs, 1);
}

// The rescaling groups lie off their references; the count figure's mean trees are fewer than
// their cores in every year.
TEST_F(UralsDemo, RescalingGroupsAndCountSets) {
    auto mean = [](const char* f) {
        double s = 0.0;
        int n = 0;
        for (const auto& r : read(f))
            for (std::size_t j = 0; j < r.v.size(); ++j)
                if (r.ok[j] == 1) {
                    s += r.v[j];
                    ++n;
                }
        return s / n;
    };
    EXPECT_LT(mean("raw/polar/poula/poluroot.raw"), 0.95 * mean("raw/polar/poula/polustem.raw"));
    EXPECT_GT(mean("raw/polar/poula/polurulax.raw"), 1.05 * mean("raw/polar/poula/pou_la_stem.raw"));
    for (const char* f :
         {"raw/polar/poula/poluroot.mxd", "raw/polar/poula/polustem.mxd", "raw/polar/purla/purlax.mxd",
          "raw/polar/poula/poupolux.mxd", "raw/polar/purla/purlasim.mxd"}) {
        const double m = mean(f);
        EXPECT_GT(m, 0.3) << f;
        EXPECT_LT(m, 1.0) << f;
    }
    for (auto [cores, means] :
         {std::pair{"raw/polar/spruce/pou_pc.raw", "raw/polar/spruce/pou_pcm.raw"},
          std::pair{"raw/polar/poula/larch.raw", "raw/polar/poula/larchm.raw"},
          std::pair{"raw/polar/poula/pou_la_modc.raw", "raw/polar/poula/pou_la_mod.raw"}}) {
        const auto c = read(cores), m = read(means);
        EXPECT_GT(c.size(), m.size()) << cores;
        EXPECT_FALSE(m.empty()) << means;
    }
}

} // namespace
