/*
 * Correlates monthly temperature with precipitation at paired stations and writes a report, one
 * block per month. The station files are read in a fixed order, twelve series each, so a series
 * number follows from file and month alone. For each pair the common years are correlated twice,
 * first as read and then after a fitted line is taken from each series.
 */
#include "figures/china/station_corr.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/stats.h"
#include "figures/china/china_data.h"
#include "figures/common/study.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"

namespace china {

namespace {

using namespace detdata;

constexpr int kFiles = 15;
constexpr int kTemps = 7;            // files 1-7 temperature, 8-15 precipitation
constexpr int kStationMinYears = 20; // shortest common period reported

const std::array<const char*, kFiles> kStationNames = {
    "Chaka", "Delingha", "Dulan",   "Zhangye", "Qilian", "Tuole",    "Yeniugou", "Delingha",
    "Dulan", "Chaka",    "Jiuquan", "Qilian",  "Tuole",  "Yeniugou", "Zhangye"};
// The station pairs (temperature file, precipitation file) in report order.
const std::array<std::array<int, 2>, 7> kPairs = {
    {{1, 10}, {2, 8}, {3, 9}, {4, 15}, {5, 12}, {6, 13}, {7, 14}}};

// Value and flag of climate series s in year y (not present outside its span).
bool present(int s, int y, double& v) {
    // A series from 1950 has 1960 in row 11. The row is checked before okm is read, and v is left
    // untouched when the year is absent.
    const int r = y - mfy(s) + 1;
    if (r < 1 || r > myr(s) || r > kMetYears || okm(r, s) != 1)
        return false;
    v = met(r, s);
    return true;
}

} // namespace

void mseason() {
    met.fill(0.0);
    okm.fill(0);
    // The count restarts at 0 so that file 1 supplies series 1 to 12.
    mcf = 0;
    for (int k = 1; k <= kFiles; ++k) {
        const std::string kind = k <= kTemps ? "T_" : "P_";
        metn(k) = "../../raw/bbb/clim/stat/" + kind + kStationNames[static_cast<std::size_t>(k - 1)] + ".met";
        study::set_label(k, std::string(kStationNames[static_cast<std::size_t>(k - 1)]) +
                                (k <= kTemps ? " Temp" : " Precip"));
        const int before = mcf;
        crcsutil::read_metf(metn(k));
        // A file that adds any other number of series would shift all later ones and break the
        // numbering used below, so the study stops before a report is written.
        if (mcf != before + 12) {
            study::data_missing(kSet);
            return;
        }
    }
    mfil = kFiles;
    fm = mfy(1);
    lm = mly(1);
    // fm and lm become the earliest first and latest last year over all series, not their common
    // span.
    for (int s = 2; s <= mcf; ++s) {
        fm = std::min(fm, mfy(s));
        lm = std::max(lm, mly(s));
    }
    chs = 1;
    chc(1) = 1;

    std::vector<std::string> lines;
    for (int mo = 1; mo <= 12; ++mo) {
        lines.push_back("Years   Corr  Horiz  " + mth.substr(static_cast<std::size_t>(3 * (mo - 1)), 3));
        for (const auto& [a, b] : kPairs) {
            // For March, the pair of files 2 and 8 uses series 15 and 87.
            const int sa = 12 * (a - 1) + mo, sb = 12 * (b - 1) + mo;
            // Spans 1950-1990 and 1960-2000 share 1960-1990, 31 years. Spans that do not overlap
            // give a length of 0 or less, which the minimum also rejects.
            const int y1 = std::max(mfy(sa), mfy(sb)), y2 = std::min(mly(sa), mly(sb));
            const int len = y2 - y1 + 1;
            if (len < kStationMinYears)
                continue;
            core::Vec1<double> t(len), p(len), gt(len), gp(len);
            core::Vec1<int> okt(len), okp(len), both(len);
            int n = 0;
            for (int j = 1; j <= len; ++j) {
                okt(j) = present(sa, y1 + j - 1, t(j)) ? 1 : 0;
                okp(j) = present(sb, y1 + j - 1, p(j)) ? 1 : 0;
                // present() sets no value for an absent year, so a defined 0 is stored; the flag
                // marks it as missing.
                if (okt(j) == 0)
                    t(j) = 0.0;
                if (okp(j) == 0)
                    p(j) = 0.0;
                both(j) = okt(j) * okp(j);
                // n counts years with both values, so it can be smaller than len, and even than
                // the minimum, when there are gaps.
                n += both(j);
            }
            double r_raw = 0.0, r_trend = 0.0, slope = 0.0, icpt = 0.0, x0 = 0.0;
            int flag = 0;
            stand::covmiss(p, t, both, len, r_raw, flag);
            // Each line is fitted with the series' own flags, so it also uses years in which the
            // partner is missing; the correlations use only shared years.
            stand::trendmiss(len, t, gt, okt, slope, icpt, x0);
            stand::trendmiss(len, p, gp, okp, slope, icpt, x0);
            // Residuals in slots 1 (temperature) and 2, the lines in slots 3 and 4.
            core::Vec1<double> rt(len), rp(len);
            for (int j = 1; j <= len; ++j) {
                rt(j) = t(j) - gt(j);
                rp(j) = p(j) - gp(j);
                // Every reported pair overwrites these rows, so the slots end with the last one;
                // rows past its length keep values from longer earlier pairs.
                if (j <= kYearCap) {
                    crn(j, 1) = rt(j);
                    crn(j, 2) = rp(j);
                    crn(j, 3) = gt(j);
                    crn(j, 4) = gp(j);
                }
            }
            stand::covmiss(rp, rt, both, len, r_trend, flag);
            lines.push_back(core::fmt_i(n, 5) + core::fmt_f(r_raw, 7, 2) + core::fmt_f(r_trend, 7, 2) + "  " +
                            core::pad(wnam(a), 20) + core::pad(wnam(b), 20));
        }
    }
    study::write_lines("zzz.prn", lines);
}

} // namespace china
