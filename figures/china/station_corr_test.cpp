// Monthly station correlations: the pairs reported, the shortest period, the marker for too few
// years, and both correlations against an independent computation.
#include "figures/china/station_corr.h"
#include "testing/china_met.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/fixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

// Checks mseason by writing station files made from two formulas, running the study and comparing
// the lines of "zzz.prn" with correlations worked out here. The formulas give each value a trend
// and a scatter, so the plain and the detrended correlation differ. The first test covers a full
// set of files with chosen gaps, the second a set that breaks off after one file. Both write the
// station files before calling mseason, which reads them from disk.
const std::string kScStat = "../../raw/bbb/clim/stat/";

// Pearson correlation of the pairs where both are present.
double sc_pearson(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& ok) {
    // Takes the means over the flagged pairs first, then the products of deviations. It needs
    // flagged pairs with some spread in both series, or the quotient is 0/0.
    double n = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i] != 0) {
            n += 1;
            sx += x[i];
            sy += y[i];
        }
    const double mx = sx / n, my = sy / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i] != 0) {
            sxy += (x[i] - mx) * (y[i] - my);
            sxx += (x[i] - mx) * (x[i] - mx);
            syy += (y[i] - my) * (y[i] - my);
        }
    return sxy / std::sqrt(sxx * syy);
}

// Residuals from the least-squares line over the present positions (x = 1, 2, ...).
std::vector<double> detrended(const std::vector<double>& v, const std::vector<int>& ok) {
    // Closed-form least squares: the values 1, 3, 5 give b = (3 * 22 - 6 * 9) / (3 * 14 - 36) = 2
    // and a = -1, so all residuals are 0. A gap still advances x, which keeps the slope per year.
    // Absent positions get a residual too, so the caller must go on masking them.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (ok[i] != 0) {
            const double x = static_cast<double>(i + 1);
            n += 1;
            sx += x;
            sy += v[i];
            sxx += x * x;
            sxy += x * v[i];
        }
    const double b = (n * sxy - sx * sy) / (n * sxx - sx * sx), a = (sy - b * sx) / n;
    std::vector<double> r;
    for (std::size_t i = 0; i < v.size(); ++i)
        r.push_back(v[i] - (a + b * static_cast<double>(i + 1)));
    return r;
}

// For 1951 and month 1: 72198 % 23 = 1, so 1 - 5 + 1 = -3. From 1951 on the result stays above -5,
// far from the -999 written for a missing month.
int sc_temp(int y, int m) { return (y * 37 + m * 11) % 23 - 5 + (y - 1950); }
// For 1951 and month 1: 103410 % 31 = 25, so 25 + 2 + 3 = 30.
int sc_prec(int y, int m) { return (y * 53 + m * 7) % 31 + 2 * m + 3 * (y - 1950); }

class ChinaStationCorr : public chtest::ChinaStudy {
  protected:
    ChinaStationCorr() : ChinaStudy("chinastatcorr") {}
};

TEST_F(ChinaStationCorr, PairsPeriodsAndCorrelations) {
    fs::create_directories(kScStat);
    // 1951-1970 (20 years) everywhere, but Zhangye's temperature 1952-1970 (19 years): no line.
    // Chaka's January temperature lacks 1955; Delingha's January precipitation has 4 years only.
    for (const char* s : {"Chaka", "Delingha", "Dulan", "Qilian", "Tuole", "Yeniugou"})
        write_met(kScStat + "T_" + s + ".met", 1951, 1970, [s](int y, int m) {
            return std::string(s) == "Chaka" && m == 1 && y == 1955 ? -999 : sc_temp(y, m);
        });
    write_met(kScStat + "T_Zhangye.met", 1952, 1970, sc_temp);
    for (const char* s : {"Delingha", "Dulan", "Chaka", "Jiuquan", "Qilian", "Tuole", "Yeniugou", "Zhangye"})
        write_met(kScStat + "P_" + s + ".met", 1951, 1970, [s](int y, int m) {
            const bool sparse = std::string(s) == "Delingha" && m == 1;
            return sparse && y != 1951 && y != 1960 && y != 1965 && y != 1970 ? -999 : sc_prec(y, m);
        });
    // Old content that must be replaced: a line left over from it would upset the count and
    // positions below.
    fixtures::write_file("zzz.prn", "old\n");
    china::mseason();

    // Only text ended by a newline becomes a line, so an unfinished last line would show up in the
    // count.
    const auto lines = fixtures::slurp("zzz.prn");
    std::vector<std::string> l;
    for (std::size_t a = 0, b; (b = lines.find('\n', a)) != std::string::npos; a = b + 1)
        l.push_back(lines.substr(a, b - a));
    // Six and not seven pairs, because Zhangye's common period is 19 years; Jiuquan has
    // precipitation but no temperature.
    ASSERT_EQ(l.size(), 12u * 7u); // each month: its header and six pairs
    EXPECT_EQ(l[0], "Years   Corr  Horiz  Jan");
    EXPECT_EQ(l[7 * 11], "Years   Corr  Horiz  Dec");
    for (int mo = 0; mo < 12; ++mo)
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(l[static_cast<std::size_t>(7 * mo + k)].find("Zhangye"), std::string::npos);
    EXPECT_EQ(l[2], "    4   2.00   2.00  Delingha Temp       Delingha Precip     ");

    // Chaka in January: 19 years with both values; against an independent computation.
    std::vector<double> t, p;
    std::vector<int> okt, both;
    for (int y = 1951; y <= 1970; ++y) {
        // The 0.0 for 1955 only holds the position; its flag of 0 keeps it out of the line fit and
        // the correlation.
        t.push_back(y == 1955 ? 0.0 : sc_temp(y, 1));
        p.push_back(sc_prec(y, 1));
        okt.push_back(y == 1955 ? 0 : 1);
        both.push_back(y == 1955 ? 0 : 1);
    }
    const std::vector<int> all(20, 1);
    // Each series loses the trend of its own years, 20 for precipitation and 19 for temperature;
    // only then are the residuals paired over the 19 common years.
    const double r_raw = sc_pearson(p, t, both),
                 r_trend = sc_pearson(detrended(p, all), detrended(t, okt), both);
    EXPECT_EQ(l[1], core::fmt_i(19, 5) + core::fmt_f(r_raw, 7, 2) + core::fmt_f(r_trend, 7, 2) + "  " +
                        core::pad("Chaka Temp", 20) + core::pad("Chaka Precip", 20));
    EXPECT_GT(std::abs(r_raw - r_trend), 0.005); // the trend matters in this fixture

    // Fifteen files of 12 months make the 180 series.
    EXPECT_EQ(mfil, 15);
    EXPECT_EQ(mcf, 180);
    EXPECT_EQ(fm, 1951);
    EXPECT_EQ(lm, 1970);
    EXPECT_EQ(core::rtrim(wnam(15)), "Zhangye Precip");
}

// Only the first file exists, so the message must name the second one, and the study must end
// before it writes a report.
TEST_F(ChinaStationCorr, MissingFileEndsWithoutReport) {
    fs::create_directories(kScStat);
    write_met(kScStat + "T_Chaka.met", 1951, 1970, sc_temp);
    answer(2);
    china::mseason();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"'" + kScStat + "T_Delingha.met' - Does not exist",
                                        "China data missing - study ended"}));
    EXPECT_FALSE(fs::exists("zzz.prn"));
}

} // namespace
