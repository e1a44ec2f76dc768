// Vimo's correlations and reports: RBAR against pair-by-pair correlations, the core-to-
// chronology check against a direct leave-one-out mean, the segment grid and tables of
// "Corr.prn", and the pages and totals of "Stats.prn".
#include "crossdater/reports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/correl.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::lines_of;

// Pearson's correlation, two-pass.
double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= n;
    mb /= n;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa * sbb > 0.0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

double index_at(int k, int year) { return vimodata::ax(vimodata::ring_pos(k, year - vimodata::fy(k) + 1)); }

// Core k's indices over years a .. b.
std::vector<double> indices(int k, int a, int b) {
    std::vector<double> v;
    for (int y = a; y <= b; ++y)
        v.push_back(index_at(k, y));
    return v;
}

// The mean of the other cores' indices by year over a .. b (every core measured where it has years).
std::vector<double> others_mean(int k, int a, int b) {
    std::vector<double> v;
    for (int y = a; y <= b; ++y) {
        double s = 0.0;
        int n = 0;
        for (int i = 1; i <= vimodata::nc; ++i)
            if (i != k && y >= vimodata::fy(i) && y <= vimodata::ly(i)) {
                s += index_at(i, y);
                ++n;
            }
        v.push_back(s / n);
    }
    return v;
}

std::vector<double> reports_noise(int n, unsigned seed, double common_weight,
                                  const std::vector<double>& common, int offset) {
    std::mt19937 g(seed);
    std::normal_distribution<double> e(0.0, 1.0);
    std::vector<double> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] =
            1.0 + 0.2 * (e(g) + common_weight * common[static_cast<std::size_t>(i + offset)]);
    return v;
}

class VimoReports : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimorep");
        vimotest::list_one("data/site12.rwl", 3);
        vimodata::nfil = 1;
        std::mt19937 g(99);
        std::normal_distribution<double> e(0.0, 1.0);
        common_.resize(20000);
        for (double& v : common_)
            v = e(g);
    }
    // A core of indices over first .. last sharing the common signal (by calendar year).
    int add(const std::string& id, int first, int last, unsigned seed) {
        const int n = last - first + 1;
        return vimotest::add_core(id, first, reports_noise(n, seed, 1.5, common_, first + 5000));
    }
    // The chronology of the cores (transforms off: the indices are the values), then the
    // pseudo-series of list entries 1 .. nfil from their bank columns.
    static void build() {
        using namespace vimodata;
        splineon = aron = logon = 0;
        ASSERT_TRUE(vimoutil::data_man2());
        for (int i = 1; i <= nfil; ++i) {
            const int d = nc + i;
            nam(d) = core::pad(vimotest::numbered("CRN", i), kId);
            fy(d) = cfy(i);
            ly(d) = cly(i);
            yr(d) = cyr(i);
            ad(d + 1) = ad(d) + cyr(i);
            for (int j = 1; j <= cyr(i); ++j) {
                ax(ad(d) + j - 1) = crn(j, i);
                xok(ad(d) + j - 1) = num(j, i) > 0 ? 1 : 0;
            }
        }
        nd = nc + nfil;
    }
    static std::vector<std::string> corr() {
        vimotest::answer(1); // "Saved Corr.prn ..."
        vimoutil::cor_report();
        return lines_of("Corr.prn");
    }
    std::vector<double> common_;
};

TEST(VimoCells, CorrelationCells) {
    struct Case {
        double r;
        const char* cell;
    };
    for (const Case& c :
         {Case{0.45, "  .45"}, Case{-0.07, " -.07"}, Case{1.0, " 1.00"}, Case{-1.0, "-1.00"},
          Case{0.999, " 1.00"}, Case{-0.996, "-1.00"}, Case{0.004, "  .00"}, Case{-0.004, "  .00"},
          Case{0.994, "  .99"}, Case{0.055, "  .06"}, Case{-0.5, " -.50"}, Case{0.0, "  .00"}}) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(vimoutil::corr_cell(c.r), c.cell);
    }
}

TEST(VimoCorrelation, FlaggedNeedsThreePairs) {
    const std::vector<double> x = {1, 2, 3, 4, 5}, y = {2, 1, 4, 3, 6};
    std::vector<int> ok = {1, 0, 1, 0, 1};
    double r = 0.0;
    int valid = 0;
    vimoutil::covmiss(core::Span1<const double>(x.data(), 5), core::Span1<const double>(y.data(), 5),
                      core::Span1<const int>(ok.data(), 5), 5, r, valid);
    EXPECT_EQ(valid, 1);
    EXPECT_NEAR(r, pearson({1, 3, 5}, {2, 4, 6}), 1e-15);
    ok[2] = 0;
    vimoutil::covmiss(core::Span1<const double>(x.data(), 5), core::Span1<const double>(y.data(), 5),
                      core::Span1<const int>(ok.data(), 5), 5, r, valid);
    EXPECT_EQ(valid, 0);
    EXPECT_EQ(r, 2.0);
}

// ---- RBAR and the core-to-chronology check

TEST_F(VimoReports, RbarAgreesWithPairByPair) {
    using namespace vimodata;
    // Staggered cores of many lengths (some too short to pair), two constant ones, more than one block.
    std::mt19937 g(5);
    std::uniform_int_distribution<int> start(1000, 1600), len(20, 300);
    for (int k = 1; k <= 300; ++k) {
        const int a = start(g), n = len(g);
        add(vimotest::numbered("K", k), a, a + n - 1, static_cast<unsigned>(k));
    }
    for (int j = 1; j <= yr(7); ++j)
        ax(ring_pos(7, j)) = 1.25;
    for (int j = 1; j <= yr(8); ++j)
        ax(ring_pos(8, j)) = 0.0;
    core::Vec1<double> r(1);
    double mean = 0.0;
    vimoutil::rbar(r, mean);
    ASSERT_GE(r.size(), nc);

    std::vector<double> sum(static_cast<std::size_t>(nc) + 1, 0.0);
    std::vector<int> cnt(sum.size(), 0);
    double total = 0.0;
    int pairs = 0;
    for (int i = 1; i <= nc; ++i)
        for (int j = i + 1; j <= nc; ++j) {
            const int a = std::max(fy(i), fy(j)), b = std::min(ly(i), ly(j));
            if (b - a + 1 < 40)
                continue;
            const double rij = pearson(indices(i, a, b), indices(j, a, b));
            sum[static_cast<std::size_t>(i)] += rij;
            sum[static_cast<std::size_t>(j)] += rij;
            ++cnt[static_cast<std::size_t>(i)];
            ++cnt[static_cast<std::size_t>(j)];
            total += rij;
            ++pairs;
        }
    ASSERT_GT(pairs, 1000);
    int lonely = 0;
    for (int i = 1; i <= nc; ++i) {
        const auto ii = static_cast<std::size_t>(i);
        EXPECT_NEAR(r(i), cnt[ii] > 0 ? sum[ii] / cnt[ii] : 0.0, 1e-9) << i;
        lonely += cnt[ii] == 0 ? 1 : 0;
    }
    EXPECT_GT(lonely, 0);
    EXPECT_NEAR(mean, total / pairs, 1e-9);
    EXPECT_TRUE(std::isfinite(r(7)));
    EXPECT_GT(mean, 0.3); // the common signal shows
}

TEST_F(VimoReports, RbarEdges) {
    using namespace vimodata;
    core::Vec1<double> r(5);
    double mean = 9.0;
    // Identical cores: 1.
    const std::vector<double> w = reports_noise(60, 3, 0.0, common_, 0);
    vimotest::add_core("A", 1900, w);
    vimotest::add_core("B", 1900, w);
    vimoutil::rbar(r, mean);
    EXPECT_NEAR(mean, 1.0, 1e-12);
    EXPECT_NEAR(r(2), 1.0, 1e-12);
    // 39 common years: no pair, mean 0.
    vimodata::reset();
    vimotest::add_core("A", 1900, w);
    vimotest::add_core("B", 1921, w);
    vimoutil::rbar(r, mean);
    EXPECT_EQ(mean, 0.0);
    EXPECT_EQ(r(1), 0.0);
    // 40 common years: a pair.
    fy(2) = 1920;
    ly(2) = 1979;
    vimoutil::rbar(r, mean);
    EXPECT_NE(mean, 0.0);
}

TEST_F(VimoReports, CbarIsTheCorrelationWithTheOtherCores) {
    using namespace vimodata;
    // Cores over 1800-1899 and one 1850-1960 whose end stands alone (depth 1 after 1899).
    add("A", 1800, 1899, 1);
    add("B", 1800, 1899, 2);
    add("C", 1810, 1899, 3);
    add("D", 1850, 1960, 4);
    add("E", 1900, 1930, 5); // depth 2 with D over 1900-1930
    build();
    core::Vec1<double> r(1);
    double mean = 0.0;
    vimoutil::cbar(r, mean);
    // The reference: the other cores' sum over the number of cores in the year, the core included.
    auto reference = [](int k, int a, int b) {
        std::vector<double> v;
        for (int y = a; y <= b; ++y) {
            double sum = 0.0;
            int n = 0;
            for (int i = 1; i <= nc; ++i)
                if (y >= fy(i) && y <= ly(i)) {
                    sum += index_at(i, y);
                    ++n;
                }
            v.push_back((sum - index_at(k, y)) / n);
        }
        return v;
    };
    // A: years 1800-1899 (depth 2 from 1800: A and B).
    EXPECT_NEAR(r(1), pearson(indices(1, 1800, 1899), reference(1, 1800, 1899)), 1e-12);
    EXPECT_NEAR(r(3), pearson(indices(3, 1810, 1899), reference(3, 1810, 1899)), 1e-12);
    // D: 1850-1930 once the depth-1 end 1931-1960 is trimmed.
    EXPECT_NEAR(r(4), pearson(indices(4, 1850, 1930), reference(4, 1850, 1930)), 1e-12);
    // E: 31 years, too few.
    EXPECT_EQ(r(5), 0.0);
    EXPECT_NEAR(mean, (r(1) + r(2) + r(3) + r(4)) / 4.0, 1e-15);
}

// ---- "Corr.prn"

TEST_F(VimoReports, SevenSegmentsFrom1812To1987) {
    add("A", 1800, 1987, 1);
    add("B", 1812, 1999, 2);
    build();
    const auto l = corr();
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], " Correlation tables from 1800 to 1999 for " + core::pad("data/site12.rwl", 60));
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "Year      1800 1825 1850 1875 1900 1925 1950  Mean");
    EXPECT_EQ(l[3], "To        1849 1874 1899 1924 1949 1974 1999  Core");
    for (std::size_t i = 2; i < l.size(); ++i) {
        if (!l[i].empty()) {
            EXPECT_EQ(l[i].size(), 15u + 5 * 7) << l[i];
        }
    }
    // Before the chronologies are appended (nd not yet counting the cores) the cores are reported alike.
    vimodata::nd = 0;
    EXPECT_EQ(corr(), l);
}

TEST_F(VimoReports, ThirtySegmentsInTwoTablesWithRunningMeans) {
    using namespace vimodata;
    add("A", 1000, 1775, 1);
    add("B", 1000, 1775, 2);
    add("C", 1000, 1775, 3);
    build();
    const auto l = corr();
    // Title; table 1: blank, Year, To, 3 cores, blank, Means, blank; table 2 likewise.
    ASSERT_EQ(l.size(), 1u + 2 * 9);
    EXPECT_EQ(l[2].substr(0, 19), "Year      1000 1025");
    EXPECT_EQ(l[2].size(), 15u + 5 * 24);
    EXPECT_EQ(l[11], "Year      1600 1625 1650 1675 1700 1725  Mean");
    EXPECT_EQ(l[12], "To        1649 1674 1699 1724 1749 1774  Core");
    // Each cell is the correlation with the mean of the other two cores; the last cell of the
    // second table the mean over all 30 segments.
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        double all = 0.0;
        std::string row1 = core::pad(nam(k), 8) + " ", row2 = row1;
        double means1[24] = {};
        for (int j = 1; j <= 30; ++j) {
            const int s = 1000 + 25 * (j - 1), e = s + 49;
            const double rj = pearson(indices(k, s, e), others_mean(k, s, e));
            all += rj;
            (j <= 24 ? row1 : row2) += vimoutil::corr_cell(rj);
            if (j <= 24)
                means1[j - 1] = rj;
        }
        double first24 = 0.0;
        for (double v : means1)
            first24 += v;
        EXPECT_EQ(l[static_cast<std::size_t>(3 + k)], row1 + " " + vimoutil::corr_cell(first24 / 24));
        EXPECT_EQ(l[static_cast<std::size_t>(12 + k)], row2 + " " + vimoutil::corr_cell(all / 30));
    }
    EXPECT_EQ(l[7], "");
    EXPECT_EQ(l[8].substr(0, 9), "Means    ");
    EXPECT_EQ(l[8].size(), 15u + 5 * 24);
    EXPECT_EQ(l[9], "");
}

TEST_F(VimoReports, PartialSegmentsWidenInsideTheSeries) {
    using namespace vimodata;
    add("L1", 1800, 1899, 1);
    add("L2", 1800, 1899, 2);
    add("X", 1830, 1870, 3);
    add("Y", 1830, 1900, 4);
    build();
    const auto l = corr();
    ASSERT_GE(l.size(), 9u);
    EXPECT_EQ(l[2], "Year      1800 1825 1850  Mean");
    // X: one cell, 1825-1874, from its own 1830-1870.
    const double rx = pearson(indices(3, 1830, 1870), others_mean(3, 1830, 1870));
    EXPECT_EQ(l[6], "X             " + vimoutil::corr_cell(rx) + "      " + vimoutil::corr_cell(rx));
    // Y: 1830-1879 in 1825-1874 (50 years from its first), 1850-1899 in 1850-1899.
    const double ry2 = pearson(indices(4, 1830, 1879), others_mean(4, 1830, 1879));
    const double ry3 = pearson(indices(4, 1850, 1899), others_mean(4, 1850, 1899));
    EXPECT_EQ(l[7], "Y             " + vimoutil::corr_cell(ry2) + vimoutil::corr_cell(ry3) + " " +
                        vimoutil::corr_cell((ry2 + ry3) / 2));
    // Means: per segment over the cores that have a cell.
    const double l1 = pearson(indices(1, 1825, 1874), others_mean(1, 1825, 1874));
    const double l2 = pearson(indices(2, 1825, 1874), others_mean(2, 1825, 1874));
    EXPECT_EQ(l[9].substr(9 + 5, 5), core::fmt_f((l1 + l2 + rx + ry2) / 4, 5, 2));
}

TEST_F(VimoReports, DepthOneYearsCountAsTwo) {
    using namespace vimodata;
    // L 1800-1899 and S 1800-1849: depth 1 over 1850-1899 counts as 2, so L's reference there is
    // 2 x chronology - L = L itself, while Y1..Y2 = 1800..1849 bounds the windows.
    add("L", 1800, 1899, 1);
    add("S", 1800, 1849, 2);
    add("T", 1890, 1899, 3); // depth 2 over 1890-1899
    build();
    const auto l = corr();
    // Y1 = 1800, Y2 = 1899: segments 1800, 1825, 1850.
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[2], "Year      1800 1825 1850  Mean");
    // L in 1850-1899: the reference is L itself where only L has rings, (2 c - L) / 1 where T joins.
    std::vector<double> ref;
    for (int y = 1850; y <= 1899; ++y) {
        const int row = y - cfy(1) + 1;
        const int n = std::max(num(row, 1), 2);
        ref.push_back((n * crn(row, 1) - index_at(1, y)) / (n - 1));
    }
    const double r3 = pearson(indices(1, 1850, 1899), ref);
    EXPECT_EQ(l[4].substr(19, 5), vimoutil::corr_cell(r3));
}

TEST_F(VimoReports, OtherFilesChronologiesAfterTheMeans) {
    using namespace vimodata;
    add("A", 1800, 1899, 1);
    add("B", 1800, 1899, 2);
    nfil = 2;
    // Entry 2: a chronology of its own over 1780-1880.
    cfy(2) = 1780;
    cly(2) = 1880;
    cyr(2) = 101;
    for (int j = 1; j <= 101; ++j) {
        crn(j, 2) = 1.0 + 0.1 * std::sin(j * 0.7);
        num(j, 2) = j >= 31 && j <= 35 ? 0 : 4; // 1810-1814 without data
    }
    build();
    const auto l = corr();
    // Year line, To line, A, B, blank, Means, blank, CRN2 (CRN1 is the file's own chronology).
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[9].substr(0, 8), "CRN2    ");
    // Its cell in 1800-1849: with the chronology itself over its years with data.
    std::vector<double> a, b;
    for (int y = 1800; y <= 1849; ++y) {
        if (y >= 1810 && y <= 1814)
            continue;
        a.push_back(index_at(nc + 2, y));
        b.push_back(crn(y - 1800 + 1, 1));
    }
    EXPECT_EQ(l[9].substr(9, 5), vimoutil::corr_cell(pearson(a, b)));
    for (const auto& line : l)
        EXPECT_EQ(line.find("CRN1"), std::string::npos);
}

TEST_F(VimoReports, IdenticalCoresAndNegativeYears) {
    using namespace vimodata;
    const std::vector<double> w = reports_noise(100, 4, 0.0, common_, 0);
    vimotest::add_core("A", -120, w);
    vimotest::add_core("B", -120, w);
    build();
    const auto l = corr();
    // The grid floors negative years: -120 starts the segment of -125.
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[2].substr(0, 14), "Year      -125");
    EXPECT_EQ(l[4].substr(0, 14), "A         1.00");
    // "Stats.prn": RBAR 1.00.
    vimotest::answer(1);
    vimoutil::stats_rep();
    const auto s = lines_of("Stats.prn");
    ASSERT_GE(s.size(), 5u);
    EXPECT_EQ(s[4].substr(s[4].size() - 7), "   1.00");
}

// Years before -999 fill five columns: the title keeps a blank before each, and a table that
// reaches them has columns of six, its cells widened alike.
TEST_F(VimoReports, YearsBeforeMinus999StayApart) {
    add("A", -1300, -1151, 1);
    add("B", -1290, -1151, 2);
    build();
    const auto l = corr();
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], " Correlation tables from -1300 to -1151 for " + core::pad("data/site12.rwl", 60));
    // A = 25 x floor(-1290 / 25) = -1300, B = 25 x (floor(-1152 / 25) + 1) - 1 = -1151: 5 segments.
    EXPECT_EQ(l[2], "Year      -1300 -1275 -1250 -1225 -1200  Mean");
    EXPECT_EQ(l[3], "To        -1251 -1226 -1201 -1176 -1151  Core");
    EXPECT_EQ(l[4].substr(0, 9), "A        ");
    for (std::size_t i = 2; i < l.size(); ++i) {
        if (!l[i].empty()) {
            EXPECT_EQ(l[i].size(), 15u + 6 * 5) << l[i];
        }
    }
}

TEST_F(VimoReports, TitleOnlyWithoutReplicatedYears) {
    add("A", 1800, 1899, 1);
    add("B", 1900, 1999, 2);
    build();
    const auto l = corr();
    ASSERT_EQ(l.size(), 1u);
    EXPECT_NE(l[0].find("Correlation tables from 1800 to 1999"), std::string::npos);
    EXPECT_EQ(vimotest::messages(),
              std::vector<std::string>{"Saved Corr.prn: correlations with the chronology "
                                       "of data/site12.rwl (no year of more than one core)"});
}

// A segment longer than the grid over the replicated years: the title alone, and said why.
TEST_F(VimoReports, TitleOnlyWhenNoSegmentFits) {
    add("A", 1800, 1899, 1);
    add("B", 1800, 1899, 2);
    build();
    vimodata::seg = 101;
    EXPECT_EQ(corr().size(), 1u);
    EXPECT_EQ(vimotest::messages().back(),
              "Saved Corr.prn: correlations with the chronology of data/site12.rwl "
              "(no table: the segment of 101 years is longer than the years "
              "1800 to 1899)");
}

TEST_F(VimoReports, ReportThatCannotBeOpened) {
    add("A", 1800, 1899, 1);
    add("B", 1800, 1899, 2);
    build();
    std::filesystem::create_directory("Corr.prn");
    std::filesystem::create_directory("Stats.prn");
    vimotest::answer(2);
    vimoutil::cor_report();
    vimoutil::stats_rep();
    const auto m = vimotest::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Open Corr.prn fail err =    21: Is a directory");
    EXPECT_EQ(m[1], "Open Stats.prn fail err =    21: Is a directory");
}

// ---- "Stats.prn"

TEST_F(VimoReports, StatsPagesAndTotals) {
    using namespace vimodata;
    for (int k = 1; k <= 119; ++k)
        add(vimotest::numbered("T", k), 1700 + k % 7, 1799, static_cast<unsigned>(k));
    add("LONE", 1900, 1959, 500); // no 40-year overlap with any other core
    build();
    core::Vec1<double> rr(1), rc(1);
    double rmean = 0.0, cmean = 0.0;
    vimoutil::rbar(rr, rmean);
    vimoutil::cbar(rc, cmean);
    vimotest::answer(1);
    vimoutil::stats_rep();
    const auto s = lines_of("Stats.prn");
    const std::string h1 = "Name      First   Last    Age   Mean  S.Dev Correl.   RBAR";
    const std::string h2 = std::string(11, ' ') + "year   year        Ring (mm)    with CRN   Tree";
    // Title; per page: 2 headings, blank, cores, blank; then blank and 5 totals.
    ASSERT_EQ(s.size(), 1u + (3 + 50 + 1) * 2 + (3 + 20 + 1) + 1 + 5);
    EXPECT_EQ(s[0], " Stats report for " + core::pad("data/site12.rwl", 60));
    for (std::size_t at : {1u, 55u, 109u}) {
        EXPECT_EQ(s[at], h1);
        EXPECT_EQ(s[at + 1], h2);
        EXPECT_EQ(s[at + 2], "");
    }
    EXPECT_EQ(s[54], "");
    EXPECT_EQ(s[108], "");
    EXPECT_EQ(s[132], "");
    EXPECT_EQ(s[133], "");
    // A core line, checked field by field.
    const int k = 51; // first core of page 2
    const auto w = rings(x, k);
    double mean = 0.0, ss2 = 0.0;
    for (double v : w)
        mean += v;
    mean /= yr(k);
    for (double v : w)
        ss2 += (v - mean) * (v - mean);
    EXPECT_EQ(s[58], core::pad(nam(k), 8) + core::fmt_i(fy(k), 7) + core::fmt_i(ly(k), 7) +
                         core::fmt_i(yr(k), 7) + core::fmt_f(mean, 7, 2) +
                         core::fmt_f(std::sqrt(ss2 / (yr(k) - 1)), 7, 2) + core::fmt_f(rc(k), 7, 2) +
                         core::fmt_f(rr(k), 7, 2));
    // The lone core: RBAR 0.00, not in the mean RBAR.
    EXPECT_EQ(s[131].substr(0, 8), "LONE    ");
    EXPECT_EQ(s[131].substr(s[131].size() - 7), "   0.00");
    EXPECT_EQ(rr(120), 0.0);
    EXPECT_GT(rmean, 0.0);
    // Totals.
    double rings_total = 0.0, width_total = 0.0;
    for (int i = 1; i <= nc; ++i) {
        rings_total += yr(i);
        for (double v : rings(x, i))
            width_total += v;
    }
    EXPECT_EQ(s[134], " Number of trees     120");
    EXPECT_EQ(s[135], " Mean tree age   " + core::fmt_f(rings_total / 120, 7, 2));
    EXPECT_EQ(s[136], " Mean ring width " + core::fmt_f(width_total / rings_total, 7, 2));
    EXPECT_EQ(s[137], " Mean correlation" + core::fmt_f(cmean, 7, 2));
    EXPECT_EQ(s[138], " Mean RBAR       " + core::fmt_f(rmean, 7, 2));
}

TEST_F(VimoReports, StatsWithoutCores) {
    vimotest::answer(1);
    vimoutil::stats_rep();
    EXPECT_EQ(vimotest::messages(),
              std::vector<std::string>{"Saved Stats.prn: statistics of 0 cores of data/site12.rwl"});
    const auto s = lines_of("Stats.prn");
    ASSERT_EQ(s.size(), 7u);
    EXPECT_EQ(s[2], " Number of trees       0");
    EXPECT_EQ(s[6], " Mean RBAR          0.00");
}

} // namespace
