/*
 * Detrends the series of 23 files, each once with sfo 1 and once with sfo 2, and tabulates which
 * curves were fitted and how the resulting chronology slopes. For each file yelt_nexp reads the
 * series into the shared store, then calls count_row straight after each detrending, because the
 * next run replaces the curve codes and the chronology in slot f. Results gather in num and crn
 * and are printed only after the last file, so a failed read leaves no table.
 */
#include "figures/odds/yelt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/odds/odds.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace odds {

namespace {

using namespace detdata;

constexpr int kFiles = 23;
constexpr int kCount = 25; // slots 25-30: the counts; crn(·, 25) the slope, crn(·, 26) its line
const char* const kNames[kFiles] = {"DP21.raw", "DP27.raw", "DP30.raw", "OC9.raw",  "OC10.raw", "OC50.raw",
                                    "OC52.raw", "OC53.raw", "OC54.raw", "PC18.raw", "TM1.raw",  "TM2.raw",
                                    "DP23.raw", "DP24.raw", "DP25.raw", "DP26.raw", "DP31.raw", "JC1.raw",
                                    "OC2.raw",  "OC51.raw", "PC17.raw", "SC1.raw",  "TH1.raw"};

// Row `row` of the table from the run just made on slot f: counts by curve code and the slope;
// false when no slope was computed.
bool count_row(int row, int f) {
    int horiz = 0, nexp = 0, line = 0, spline = 0;
    for (int i = 1; i <= nc; ++i) {
        horiz += jdt(i) == 5;
        nexp += jdt(i) == 2;
        line += jdt(i) == 4;
        spline += jdt(i) < 0;
    }
    num(row, kCount) = nc;
    num(row, kCount + 1) = horiz;
    num(row, kCount + 2) = nexp;
    num(row, kCount + 3) = line;
    num(row, kCount + 4) = spline;
    // Whole-number division drops the fraction: 7 of 30 gives 700 / 30 = 23.
    num(row, kCount + 5) = nc > 0 ? horiz * 100 / nc : 0;
    // Set before the early return, so no slope of an earlier run stays here; the caller blanks the
    // field by the false result, not by this 0.
    crn(row, kCount) = 0.0;
    // Rows of 1930 (or the first year) to min(last year, 2007).
    const int r1 = std::max(1931 - cfy(f), 1);
    // Row r is the year cfy(f) + r - 1. From a first year of 1880, r1 = 51 is 1930; a last year of
    // 1950 gives r2 = 71 and n = 21, just enough, while 1949 gives 20 and no slope.
    const int r2 = std::min(cly(f), 2007) - cfy(f) + 1;
    const int n = r2 - r1 + 1;
    if (cyr(f) < 1 || n <= 20 || r2 > kYearCap)
        return false;
    double slope = 0.0, intercept = 0.0, x0 = 0.0;
    stand::trend(n, core::Span1<const double>(crn.column(f) + r1 - 1, n),
                 core::Span1<double>(crn.column(kCount + 1) + r1 - 1, n), slope, intercept, x0);
    crn(row, kCount) = slope;
    return true;
}

} // namespace

void yelt_nexp() {
    for (int f = 1; f <= kFiles; ++f)
        study::set_path(f, std::string("../../raw/div/Yelt2/") + kNames[f - 1]);
    crcsutil::det_default();
    idt = 2;
    std::vector<bool> sloped(2 * kFiles + 1, false);
    for (int f = 1; f <= kFiles; ++f) {
        sfo = 1;
        cf = f;
        if (!study::read_group(kSet, {core::rtrim(cnam(f))}))
            return;
        stand::detrend();
        sloped[static_cast<std::size_t>(f)] = count_row(f, f);
        sfo = 2;
        stand::detrend();
        sloped[static_cast<std::size_t>(kFiles + f)] = count_row(kFiles + f, f);
    }
    std::vector<std::string> lines{" Cores Horiz  NEXP  Line Splin     %   Slope"};
    const char* const groups[6] = {"Mixed   - SF off", "Group 1 - SF off", "Group 2 - SF off",
                                   "Mixed   - SF on",  "Group 1 - SF on",  "Group 2 - SF on"};
    // The first table row of each group; the last three are the first three moved on by kFiles.
    const int starts[6] = {1, 2, 13, 24, 25, 36};
    for (int i = 1; i <= 2 * kFiles; ++i) {
        for (int g = 0; g < 6; ++g)
            if (starts[g] == i)
                lines.push_back(groups[g]);
        std::string l;
        for (int c = 0; c < 6; ++c)
            l += core::fmt_i(num(i, kCount + c), 6, core::Ovf::stars);
        l += sloped[static_cast<std::size_t>(i)] ? core::fmt_f(crn(i, kCount), 8, 4, core::Ovf::stars)
                                                 : std::string(8, ' ');
        l += std::string(i <= kFiles ? 2 : 4, ' ');
        // The directory in cnam takes 20 characters, so the file name starts at 21.
        l += core::sub(cnam(i <= kFiles ? i : i - kFiles), 21, 8);
        lines.push_back(l);
    }
    study::write_lines("zzz.prn", lines);
}

} // namespace odds
