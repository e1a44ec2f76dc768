/*
 * Reads seven grid-box temperature files into the climate store, correlates each pair of boxes
 * month by month, fills gaps in the first box from the second and third, and writes a report and
 * an adjusted data file. grid_comp() drives the steps; the helpers share the store's met and okm
 * arrays, and value() is the guarded way into them by calendar year. The order of the steps
 * matters: counts and correlations are taken before infill() changes met and okm, and the adjusted
 * file is written after it.
 */
#include "figures/yamal1/grid_comp.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/climate.h"

namespace yamal1 {

namespace {

using namespace detdata;
using core::Ovf;

constexpr int kBoxes = 7;
// The position in this list fixes a box's series numbers. infill() takes the first entry as the
// box to fill and the second and third as its sources, so reordering the names changes the result.
constexpr const char* kBoxFiles[kBoxes] = {
    "../../raw/yam/clim/4vT67.5N67.5E.dat", "../../raw/yam/clim/4vT62.5N67.5E.dat",
    "../../raw/yam/clim/4vT62.5N72.5E.dat", "../../raw/yam/clim/4T67.5N62.5E.dat",
    "../../raw/yam/clim/4T67.5N72.5E.dat",  "../../raw/yam/clim/4T72.5N67.5E.dat",
    "../../raw/yam/clim/4T72.5N72.5E.dat",
};
constexpr const char* kGridCompAdjusted = "../../raw/yam/clim/AdjvT67.5N67.5E.dat";
constexpr const char* kReport = "PY_Clim.prn";
constexpr const char* kTitle = " T67.5N  67.5E  QORTEM4  Temperature Anomaly Adj";
constexpr const char* kTableText = " (Cross correlations - 7x Counts - 7x values)";
// The heading that infill() writes spells out "(1900-1940)" as plain text, so a change to these
// years has to be made there too.
constexpr int kBaseFirst = 1900, kBaseLast = 1940;
constexpr double kGridCompNone = -999.0;

std::string month(int m) { return mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3); }

// Series k's value in year y; false outside its span or where it has none.
bool value(int k, int y, double& v) {
    // Rows count from 1 at the series' own first year: with mfy(k) = 1895, the year 1900 is row 6.
    // The range tests come before okm(r, k) so that no row outside the store is read.
    const int r = y - mfy(k) + 1;
    if (r < 1 || r > myr(k) || r > kMetYears || okm(r, k) != 1)
        return false;
    v = met(r, k);
    return true;
}

// Mean and standard deviation (divisor count - 1) over the base years of series k in which the
// central box's series c also has a value; false with fewer than two such years or no spread.
bool base_stats(int k, int c, double& mean, double& sd) {
    double v = 0.0, w = 0.0;
    std::vector<double> base;
    for (int y = kBaseFirst; y <= kBaseLast; ++y)
        if (value(k, y, v) && value(c, y, w))
            base.push_back(v);
    return study::mean_sd(base, mean, sd);
}

// Correlation and span length of series i and j over their common years: the span may be
// empty (length 0 or less, correlation 0); stand::covmiss over the years both have values.
void correlate(int i, int j, double& r, int& n) {
    // Spans that do not overlap give a length below 1: one ending in 1910 and one starting in 1920
    // give 1910 - 1920 + 1 = -9. That number is reported as it is, and the return below keeps it
    // from sizing the arrays.
    const int first = std::max(mfy(i), mfy(j)), last = std::min(mly(i), mly(j));
    n = last - first + 1;
    r = 0.0;
    if (n < 1)
        return;
    core::Vec1<double> x(n), y(n);
    core::Vec1<int> ok(n);
    for (int t = 1; t <= n; ++t) {
        double a = 0.0, b = 0.0;
        // A year missing from either series keeps its place with zeros and ok 0, so row t stays
        // the same calendar year in x and y.
        const bool both = value(i, first + t - 1, a) && value(j, first + t - 1, b);
        x(t) = both ? a : 0.0;
        y(t) = both ? b : 0.0;
        ok(t) = both ? 1 : 0;
    }
    int flag = 0;
    stand::covmiss(x, y, ok, n, r, flag);
}

void listing(std::vector<std::string>& lines) {
    for (int b = 1; b <= kBoxes; ++b) {
        lines.push_back("  From    To Years Count     GridBox.Month");
        for (int k = 12 * (b - 1) + 1; k <= 12 * b; ++k) {
            int count = 0;
            for (int r = 1; r <= std::min(myr(k), kMetYears); ++r)
                count += okm(r, k) == 1 ? 1 : 0;
            lines.push_back(core::fmt_i(mfy(k), 6, Ovf::stars) + core::fmt_i(mly(k), 6, Ovf::stars) +
                            core::fmt_i(myr(k), 6, Ovf::stars) + core::fmt_i(count, 6, Ovf::stars) + "  " +
                            core::pad(core::cut(mnam(k), 20), 20));
        }
        lines.emplace_back();
    }
}

void tables(std::vector<std::string>& lines) {
    for (int m = 1; m <= 12; ++m) {
        lines.push_back(month(m) + core::pad(core::cut(mess, 54), 54));
        for (int r = 1; r <= kBoxes; ++r) {
            std::string line;
            // Column c of the printed matrix is a block of twelve rows in slot m: box 2 against
            // box 3 is row 12 * 2 + 2 = 26.
            for (int c = 1; c <= kBoxes; ++c)
                line += core::fmt_i(num(12 * (c - 1) + r, m), 4, Ovf::stars);
            for (int c = 1; c <= kBoxes; ++c)
                line += core::fmt_f(crn(12 * (c - 1) + r, m), 7, 2, Ovf::stars);
            lines.push_back(line + "  ");
        }
        lines.emplace_back();
    }
}

// Fills the central box's missing years of month m from boxes 2 and 3.
void infill(int m, std::vector<std::string>& lines) {
    const int c = m, s2 = m + 12, s3 = m + 24;
    double mn[4] = {kGridCompNone, kGridCompNone, kGridCompNone, kGridCompNone},
           sd[4] = {kGridCompNone, kGridCompNone, kGridCompNone, kGridCompNone};
    // The statistics must be complete before the loop below starts, because inserted values are
    // marked present in okm and would otherwise count as base years of the central box.
    const bool ok1 = base_stats(c, c, mn[1], sd[1]);
    const bool ok2 = base_stats(s2, c, mn[2], sd[2]);
    const bool ok3 = base_stats(s3, c, mn[3], sd[3]);
    // Both numbers go back to -999.0 after a failure, whatever base_stats() left in them, so the
    // report never shows half a result.
    for (int k = 1; k <= 3; ++k)
        if (!(k == 1 ? ok1 : k == 2 ? ok2 : ok3))
            mn[k] = sd[k] = kGridCompNone;
    lines.emplace_back();
    lines.push_back(month(m) + "   mn1   mn2   mn3   sd1   sd2   sd3  (1900-1940)");
    std::string stats = "   ";
    for (double v : {mn[1], mn[2], mn[3], sd[1], sd[2], sd[3]})
        stats += core::fmt_f(v, 6, 1, Ovf::stars);
    lines.push_back(stats);
    lines.emplace_back();
    lines.push_back("  Year  Insert     67E     72E");
    for (int r = 1; r <= std::min(myr(c), kMetYears); ++r) {
        if (okm(r, c) == 1)
            continue;
        const int y = mfy(c) + r - 1;
        // value() writes its argument only when it succeeds, so a missing southern value is still
        // -999.0 when the line is printed.
        double x2 = kGridCompNone, x3 = kGridCompNone;
        const bool h2 = value(s2, y, x2), h3 = value(s3, y, x3);
        const bool u2 = ok1 && ok2 && h2, u3 = ok1 && ok3 && h3;
        double insert = kGridCompNone;
        // Each southern value becomes a distance from its own mean in standard deviations, and the
        // average distance is scaled to the central box. With distances 1.0 and 0.5, sd[1] = 4 and
        // mn[1] = 10 the insert is 1.5 * 4 / 2 + 10 = 13.
        if (u2 && u3)
            insert = ((x2 - mn[2]) / sd[2] + (x3 - mn[3]) / sd[3]) * sd[1] / 2.0 + mn[1];
        else if (u2)
            insert = (x2 - mn[2]) / sd[2] * sd[1] + mn[1];
        else if (u3)
            insert = (x3 - mn[3]) / sd[3] * sd[1] + mn[1];
        // Setting okm makes the insert visible to value(), and so to write_adjusted(). With
        // neither source usable the year stays missing but is still listed.
        if (u2 || u3) {
            met(r, c) = insert;
            okm(r, c) = 1;
        }
        lines.push_back(core::fmt_i(y, 6, Ovf::stars) + core::fmt_f(insert, 8, 1, Ovf::stars) +
                        core::fmt_f(x2, 8, 1, Ovf::stars) + core::fmt_f(x3, 8, 1, Ovf::stars));
    }
}

// The adjusted file from the central box's twelve months.
void write_adjusted() {
    // Months can start and end in different years, so the rows run from the earliest start to the
    // latest end. value() turns the years outside a month's own span into -999.
    int first = mfy(1), last = mly(1);
    for (int m = 2; m <= 12; ++m) {
        first = std::min(first, mfy(m));
        last = std::max(last, mly(m));
    }
    stand::OutFile out;
    if (!out.open(kGridCompAdjusted, false, "Open "))
        return;
    if (!out.put(core::pad(kTitle, 48) + "        " + core::fmt_i(first, 4, Ovf::stars) +
                     core::fmt_i(last, 4, Ovf::stars),
                 "Write1 ", kGridCompAdjusted, true))
        return;
    for (int y = first; y <= last; ++y) {
        std::string row = core::fmt_i(y, 4, Ovf::stars);
        for (int m = 1; m <= 12; ++m) {
            double v = kGridCompNone;
            const bool has = value(m, y, v) && std::isfinite(v);
            row += core::fmt_i(has ? core::nint(v) : -999, 5, Ovf::stars);
        }
        if (!out.put(row, "Write2 ", kGridCompAdjusted, true))
            return;
    }
    out.close("Write2 ", kGridCompAdjusted);
}

} // namespace

void grid_comp() {
    data.climate_study = 0;
    for (int b = 1; b <= kBoxes; ++b)
        metn(b) = core::pad(kBoxFiles[b - 1], 60);
    metn(8) = core::pad(kGridCompAdjusted, 60);
    met.fill(0.0);
    okm.fill(0);
    // read_metf() adds its series after the mcf already held, so the count has to start from zero
    // for box 1 to become series 1 to 12.
    mcf = 0;
    for (int b = 1; b <= kBoxes; ++b) {
        crcsutil::read_metf(kBoxFiles[b - 1]);
        // Each file must add exactly twelve series: after the third box mcf has to be 36. Any
        // other count would shift the series numbers of the later boxes, so the study ends before
        // anything is written.
        if (mcf != 12 * b) {
            study::data_missing(kSet);
            return;
        }
    }
    // Clearing the rows first leaves zeros on the diagonal, which the pair loop below never sets.
    for (int s = 1; s <= 12; ++s)
        for (int r = 1; r <= 144; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
        }
    for (int m = 1; m <= 12; ++m)
        for (int a = 1; a < kBoxes; ++a)
            for (int b = a + 1; b <= kBoxes; ++b) {
                double r = 0.0;
                int n = 0;
                correlate(12 * (a - 1) + m, 12 * (b - 1) + m, r, n);
                // Each pair is worked once and stored under both orders, so the printed matrix is
                // symmetric.
                crn(12 * (a - 1) + b, m) = crn(12 * (b - 1) + a, m) = r;
                num(12 * (a - 1) + b, m) = num(12 * (b - 1) + a, m) = n;
            }
    mess = core::pad(kTableText, 160);

    std::vector<std::string> lines;
    listing(lines);
    tables(lines);
    lines.push_back("Infilling Report");
    for (int m = 1; m <= 12; ++m)
        infill(m, lines);
    // The report goes out before the adjusted file, so a failure there does not lose it.
    study::write_lines(kReport, lines);
    write_adjusted();
}

} // namespace yamal1
