// The northern European statistics report against an independent computation on a small site,
// and the correlation reports: the 30-row rule, cells by site and group pair, the files read.
#include "figures/nat98/neur_stats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/neur.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chrondata::xt95;
using chrondata::xtt;
using testsupport::messages;

double ns_pearson(const std::vector<double>& a, const std::vector<double>& b) {
    double ma = 0, mb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ma += a[k] / a.size();
        mb += b[k] / b.size();
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        sab += (a[k] - ma) * (b[k] - mb);
        saa += (a[k] - ma) * (a[k] - ma);
        sbb += (b[k] - mb) * (b[k] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

class Nat98NeurStats : public testsupport::SetPage {
  protected:
    Nat98NeurStats()
        : SetPage("nat98nstats", core::Program::sylvor, {"raw/neur", "raw/mxd", "a/b/nat98"}, nat98::reset) {}

    // The site list of 46 sites; each site's files hold 2 trees of 30 rings, the last site's
    // density file the trees `last` (first year, rings).
    static void list(const std::vector<std::pair<int, int>>& last) {
        std::ofstream f("../../raw/neur/sites.fil");
        int k = 0;
        for (const auto& g : nat98::kNeurTable) {
            f << core::fmt_i(g.sites, 2) << "\n";
            for (int i = 0; i < g.sites; ++i) {
                ++k;
                const std::string stem = "../../raw/mxd/s" + std::to_string(k);
                f << stem << ".raw\n";
                for (const char* ext : {".raw", ".mxd"}) {
                    const bool fixture = k == nat98::kNeurSites && ext[1] == 'm';
                    const auto trees =
                        fixture ? last : std::vector<std::pair<int, int>>{{1901, 30}, {1905, 30}};
                    std::string text;
                    int t = 0;
                    for (const auto& [first, n] : trees) {
                        ++t;
                        std::vector<int> v;
                        for (int y = 0; y < n; ++y)
                            v.push_back(700 + 200 * ((y * 7 + t * 3 + k) % 5) + 90 * ((y * (t + 2)) % 3) -
                                        2 * y);
                        text += fixtures::tucson("t" + std::to_string(t), first, v, -9999);
                    }
                    fixtures::write_file(stem + ext, text);
                }
            }
        }
    }
    // A file of 92 chronologies; chronology c over 1801-1990 with depth depth(c, year) and the
    // value value(c, year).
    template <class Depth, class Value>
    static void crn_file(const std::string& name, Depth depth, Value value) {
        append = 0;
        for (int c = 1; c <= 92; ++c) {
            cf = c;
            cfy(c) = 1801;
            cly(c) = 1990;
            cyr(c) = 190;
            for (int r = 1; r <= 190; ++r) {
                crn(r, c) = value(c, 1800 + r);
                num(r, c) = depth(c, 1800 + r);
                okc(r, c) = 1;
            }
            study::set_label(c, "site" + std::to_string(c) + "name");
            stand::write_index(name);
            append = 1;
        }
        append = 0;
        cf = 1;
        icf = 0;
    }
    static double wave(int c, int year) {
        return 1 + 0.3 * std::sin(c * 0.7 + year * 0.45) + 0.1 * std::cos(year * c * 0.13);
    }
};

// A 4-series file (1901-1960, 1921-1970, 1950-1975, 1941-1960): pairs over 20 common years
// only in RBar (the fourth shares exactly 20 with the first two); Corr against the chronology
// less each series' share; MnRaw over every ring. The header stands before the first MXD file
// only.
TEST_F(Nat98NeurStats, StatisticsAgainstIndependentComputation) {
    list({{1901, 60}, {1921, 50}, {1950, 26}, {1941, 20}});
    cf = 4;
    nat98::neur_stats();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(cf, 4);
    EXPECT_EQ(nfil, 92);
    EXPECT_EQ(core::rtrim(cnam(92)), "../../raw/mxd/s46.mxd");
    const auto lines = testsupport::lines_of("nat98/t1_neurstats.prn");
    ASSERT_EQ(lines.size(), 92u + 1u + 3u);
    EXPECT_EQ(lines[46], "File name                      Cores Start   End Years   Rings  Corr  RBar  MnRaw");
    for (std::size_t k = 0; k < lines.size(); ++k)
        EXPECT_EQ(lines[k].starts_with("File name"), k == 46) << k;

    // The store holds the last file: an independent computation from its indices.
    ASSERT_EQ(nc, 4);
    auto idx = [](int i, int from, int n) {
        std::vector<double> v;
        for (int y = from; y < from + n; ++y)
            v.push_back(dx(ad(i) + y - fy(i)));
        return v;
    };
    const double rbar =
        (ns_pearson(idx(1, 1921, 40), idx(2, 1921, 40)) + ns_pearson(idx(2, 1950, 21), idx(3, 1950, 21))) / 2;
    double corr = 0, mn = 0;
    for (int i = 1; i <= 4; ++i) {
        std::vector<double> reduced;
        for (int y = fy(i); y <= ly(i); ++y) {
            const int row = y - cfy(1) + 1;
            reduced.push_back(crn(row, 1) - dx(ad(i) + y - fy(i)) / std::max(num(row, 1), 1));
        }
        corr += ns_pearson(idx(i, fy(i), yr(i)), reduced) / 4;
    }
    for (int j = 1; j <= 60 + 50 + 26 + 20; ++j)
        mn += x(j) / 156;
    EXPECT_EQ(lines[92], core::pad("../../raw/mxd/s46.mxd", 30) + "     4  1901  1975    75     156" +
                             core::fmt_f(corr, 6, 2) + core::fmt_f(rbar, 6, 2) + core::fmt_f(mn, 7, 3));
    EXPECT_EQ(lines[93], "");
    EXPECT_EQ(lines[94], "                Cores     Rings     Sites");
    EXPECT_EQ(lines[95],
              "Totals     " + core::fmt_i(91 * 2 + 4, 10) + core::fmt_i(91 * 60 + 156, 10) + "        92");
}

// Rows with more than 3 series shared by 29 rows give no correlation, by 30 rows one; the
// diagonal is 1 without a flag.
TEST_F(Nat98NeurStats, ThirtyCommonRows) {
    icf = 3;
    const int starts[] = {1, 22, 21}, ends[] = {50, 90, 90};
    for (int c = 1; c <= 3; ++c) {
        cfy(c) = 1;
        cly(c) = cyr(c) = 90;
        for (int r = 1; r <= 90; ++r) {
            crn(r, c) = wave(c, r);
            num(r, c) = r >= starts[c - 1] && r <= ends[c - 1] ? 4 : 3;
        }
    }
    nat98::cor_tab2();
    EXPECT_EQ(xt95(1, 2), 0);
    EXPECT_EQ(xtt(1, 2), 0.0);
    EXPECT_EQ(xt95(1, 3), 1);
    EXPECT_EQ(xt95(3, 1), 1);
    std::vector<double> a, b;
    for (int r = 21; r <= 50; ++r) {
        a.push_back(wave(1, r));
        b.push_back(wave(3, r));
    }
    EXPECT_NEAR(xtt(1, 3), ns_pearson(a, b), 1e-12);
    EXPECT_EQ(xtt(3, 1), xtt(1, 3));
    EXPECT_EQ(xtt(2, 2), 1.0);
    EXPECT_EQ(xt95(2, 2), 0);
}

// Every pair overlapping: a site's cell for its own group counts the others only, 10 sites show
// "*", a two-site group's cell is the pair's correlation; group-pair means and counts.
TEST_F(Nat98NeurStats, CorrelationCells) {
    crn_file(
        "nat98/neurhug.crn", [](int, int) { return 5; }, wave);
    crn_file(
        "nat98/neurs20.crn", [](int, int) { return 5; }, wave);
    crn_file(
        "nat98/neurs100.crn", [](int, int) { return 5; }, wave);
    nat98::neur_corr();
    EXPECT_TRUE(messages().empty());
    const auto l = testsupport::lines_of("nat98/corr_hug.prn");
    ASSERT_EQ(l.size(), 1u + 46u * 2u + 8u + 1u + 9u + 2u + 9u);
    EXPECT_EQ(l[0],
              "               others    scotpy    scanwpc   scanwpy   scanepc   scannpc   scanepy   scannpy");
    auto r = [](int i, int j) {
        std::vector<double> a, b;
        for (int y = 1801; y <= 1990; ++y) {
            a.push_back(wave(i, y));
            b.push_back(wave(j, y));
        }
        return ns_pearson(a, b);
    };
    // Site 1: group 1 holds 5 others, group 2 ten sites.
    double own = 0, other = 0;
    for (int j = 2; j <= 6; ++j)
        own += r(1, j) / 5;
    for (int j = 7; j <= 16; ++j)
        other += r(1, j) / 10;
    EXPECT_EQ(l[1].substr(0, 30),
              "site1name " + core::fmt_f(own, 7, 2) + "(5)" + core::fmt_f(other, 7, 2) + "(*)");
    EXPECT_EQ(l[2].substr(0, 10), "       mxd");
    // Site 25 in "scanwpy" (sites 25, 26): its own group's cell is r(25, 26), MXD r(71, 72).
    const std::size_t s25 = 1 + 2 * 24 + 3;
    EXPECT_EQ(l[s25].substr(10 + 30, 10), core::fmt_f(r(25, 26), 7, 2) + "(1)");
    EXPECT_EQ(l[s25 + 1].substr(10 + 30, 10), core::fmt_f(r(71, 72), 7, 2) + "(1)");
    // Group pairs: (1, 1) 30 pairs, (1, 2) 60, (4, 4) 2.
    const std::size_t trw = 1 + 92 + 8 + 1;
    EXPECT_EQ(
        l[trw],
        "TRW        others     scotpy     scanwpc    scanwpy    scanepc    scannpc    scanepy    scannpy");
    double g11 = 0, g12 = 0;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 16; ++j)
            if (j > 6)
                g12 += r(i, j) / 60;
            else if (j != i)
                g11 += r(i, j) / 30;
    EXPECT_EQ(l[trw + 1].substr(0, 29),
              "others " + core::fmt_f(g11, 7, 2) + "(30)" + core::fmt_f(g12, 7, 2) + "(60)");
    EXPECT_EQ(l[trw + 4].substr(7 + 33, 11), core::fmt_f(r(25, 26), 7, 2) + "( 2)");
    EXPECT_EQ(
        l[trw + 9 + 2],
        "MXD        others     scotpy     scanwpc    scanwpy    scanepc    scannpc    scanepy    scannpy");
}

// Without the unsuffixed files the "sf0" files are read, each named; a missing third method's
// files leave the first two reports written; a file of other than 92 chronologies gets none.
TEST_F(Nat98NeurStats, FilesRead) {
    crn_file(
        "nat98/neurhugsf0.crn", [](int, int) { return 5; }, wave);
    crn_file(
        "nat98/neurs20sf0.crn", [](int, int) { return 5; }, wave);
    answer(3);
    nat98::neur_corr();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "nat98/neurhug.crn not found - reading nat98/neurhugsf0.crn",
                  "nat98/neurs20.crn not found - reading nat98/neurs20sf0.crn",
                  "nat98/neurs100.crn and nat98/neurs100sf0.crn not found - nat98/corr_s100.prn not written",
              }));
    EXPECT_TRUE(fs::exists("nat98/corr_hug.prn"));
    EXPECT_TRUE(fs::exists("nat98/corr_s20.prn"));
    EXPECT_FALSE(fs::exists("nat98/corr_s100.prn"));

    std::ofstream("nat98/neurs100.crn") << "";
    fs::remove("nat98/corr_hug.prn");
    gfx::erase();
    answer(5);
    nat98::neur_corr();
    EXPECT_EQ(messages().back(),
              "nat98/neurs100.crn holds 0 chronologies, not 92 - nat98/corr_s100.prn not written");
    EXPECT_TRUE(fs::exists("nat98/corr_hug.prn"));
    EXPECT_FALSE(fs::exists("nat98/corr_s100.prn"));
}

} // namespace
