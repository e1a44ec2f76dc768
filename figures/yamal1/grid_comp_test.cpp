/*
 * Checks grid_comp() against seven made-up box files whose values and gaps come from value() and
 * grid_comp_present(). The expected spans, correlations, base statistics and inserts are worked
 * out again from those two functions by span(), pair() and base(), then compared with the report
 * text, the store and the adjusted file. Two further tests cover a box file that is absent and an
 * adjusted file that cannot be opened. Each test calls write_boxes() before grid_comp(), which
 * reads the files from disk.
 */
#include "figures/yamal1/grid_comp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/yamal1/yamal1.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

// Entry b - 1 is box b, in the same order as the study's own list; the series numbers checked
// below depend on it.
const char* const kGcFiles[7] = {"4vT67.5N67.5E.dat", "4vT62.5N67.5E.dat", "4vT62.5N72.5E.dat",
                                 "4T67.5N62.5E.dat",  "4T67.5N72.5E.dat",  "4T72.5N67.5E.dat",
                                 "4T72.5N72.5E.dat"};
constexpr int kGcFirst = 1895, kGcLast = 1945;
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The seven-box fixture, boxes 1..7, tenths of a degree.
double value(int b, int y, int m) { return 10 * b + 3 * m + (y * (b + 2) + m * 7) % 13 - 6; }
// A month is present unless one of these cases removes it, and each case leads the study into a
// different branch. A new gap must leave every box and month at least one year with a value, or
// the searches in span() find no end.
bool grid_comp_present(int b, int y, int m) {
    if (b == 1) // January from 1896; June: both, box 2 only, box 3 only, neither; September: both
        if ((m == 1 && y == 1895) || (m == 6 && y >= 1896 && y <= 1899) || (m == 9 && y == 1896))
            return false;
    // With the gaps of box 3 below, June of box 1 can be filled from both boxes in 1896, from box
    // 2 alone in 1897, from box 3 alone in 1898 and from neither in 1899.
    if (b == 2 && m == 6 && (y == 1898 || y == 1899))
        return false;
    if (b == 3 && m == 6 && (y == 1897 || y == 1899))
        return false;
    // Only 1900 is left inside the base period, fewer than the two years a standard deviation
    // needs. September 1896 is therefore filled from box 2 alone, although box 3 has a value for
    // that year.
    if (b == 3 && m == 9 && y >= 1901 && y <= 1940) // one base year only: no infill from box 3
        return false;
    if (b == 5 && m == 4) // four years over a span of five: too few for a correlation
        return y == 1941 || y == 1943 || y == 1944 || y == 1945;
    if (m == 3 && ((b == 6 && y > 1910) || (b == 7 && y < 1920))) // no common years
        return false;
    return true;
}

// The layout is the one the study itself writes: 56 columns of text, two four-digit years, then
// per year the year and twelve five-column numbers. That is why the last part of the main test can
// read the adjusted file back with the same reader.
void write_boxes() {
    for (int b = 1; b <= 7; ++b) {
        std::string text = fmt("%-56s%4d%4d\n", "Fixture box", kGcFirst, kGcLast);
        for (int y = kGcFirst; y <= kGcLast; ++y) {
            text += fmt("%4d", y);
            // The cast loses nothing, as value() is worked in integers: box 1 in January 1900
            // gives 10 + 3 + 5707 % 13 - 6 = 7.
            for (int m = 1; m <= 12; ++m)
                text += fmt("%5d", grid_comp_present(b, y, m) ? static_cast<int>(value(b, y, m)) : -999);
            text += "\n";
        }
        fixtures::write_file(std::string("../../raw/yam/clim/") + kGcFiles[b - 1], text);
    }
}

// Span of box b's month m: first and last year with a value.
void span(int b, int m, int& first, int& last) {
    first = kGcFirst;
    last = kGcLast;
    // The search moves only where a gap touches the end of the record: January of box 1 starts in
    // 1896, April of box 5 in 1941 and March of box 7 in 1920, while March of box 6 ends in 1910.
    while (!grid_comp_present(b, first, m))
        ++first;
    while (!grid_comp_present(b, last, m))
        --last;
}
bool has(int b, int y, int m) {
    int f = 0, l = 0;
    span(b, m, f, l);
    // The span test is needed because grid_comp_present() knows nothing of the record's limits and
    // answers true for most years outside 1895 to 1945.
    return y >= f && y <= l && grid_comp_present(b, y, m);
}

double grid_comp_pearson(const std::vector<double>& x, const std::vector<double>& y) {
    const double n = static_cast<double>(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    // A series without variation, or an empty one, gives 0 instead of a division by zero.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0.0;
}

// Span length and correlation of boxes a and b in month m, as the report states them.
void pair(int a, int b, int m, int& n, double& r) {
    int fa = 0, la = 0, fb = 0, lb = 0;
    span(a, m, fa, la);
    span(b, m, fb, lb);
    const int first = std::max(fa, fb), last = std::min(la, lb);
    n = last - first + 1;
    r = 0.0;
    if (n < 1)
        return;
    std::vector<double> x, y;
    for (int t = first; t <= last; ++t)
        if (grid_comp_present(a, t, m) && grid_comp_present(b, t, m)) {
            x.push_back(value(a, t, m));
            y.push_back(value(b, t, m));
        }
    // The value 2.0 marks a correlation not worked out, and it needs both conditions: a gap in the
    // common span and fewer than five shared years. April of box 5 shares four years over a span
    // of five with box 1, so it gets 2.0.
    const bool gap = static_cast<int>(x.size()) < n;
    r = gap && x.size() < 5 ? 2.0 : grid_comp_pearson(x, y);
}

// Base statistics of box b in month m over 1900-1940 (the years box 1 also has); false as
// the report's -999.0.
bool base(int b, int m, double& mean, double& sd) {
    std::vector<double> v;
    for (int y = 1900; y <= 1940; ++y)
        if (has(b, y, m) && has(1, y, m))
            v.push_back(value(b, y, m));
    // mean and sd are left untouched here, but a series without spread fails only after both are
    // set, so callers have to reset them on false.
    if (v.size() < 2)
        return false;
    mean = 0;
    for (double x : v)
        mean += x / static_cast<double>(v.size());
    double q = 0;
    for (double x : v)
        q += (x - mean) * (x - mean);
    sd = std::sqrt(q / static_cast<double>(v.size() - 1));
    return sd > 0;
}

class GridComp : public testsupport::SetPage {
  protected:
    GridComp() : SetPage("gridcomp", core::Program::sylvor, {"raw/yam/clim", "a/b/yamal"}, yamal1::reset) {}
};

// The report, the infilled central box and the adjusted file, against an independent working
// of the fixture.
TEST_F(GridComp, ReportInfillAndAdjustedFile) {
    write_boxes();
    yamal1::grid_comp();
    EXPECT_TRUE(testsupport::messages().empty());
    // Seven files of twelve months. The test stops here if the count is wrong, since everything
    // below indexes the store by these series numbers.
    ASSERT_EQ(mcf, 84);
    EXPECT_EQ(core::rtrim(metn(4)), "../../raw/yam/clim/4T67.5N62.5E.dat");
    EXPECT_EQ(core::rtrim(metn(8)), "../../raw/yam/clim/AdjvT67.5N67.5E.dat");

    // The expected report, line by line.
    std::vector<std::string> want;
    for (int b = 1; b <= 7; ++b) {
        want.push_back("  From    To Years Count     GridBox.Month");
        for (int m = 1; m <= 12; ++m) {
            int f = 0, l = 0, count = 0;
            span(b, m, f, l);
            for (int y = f; y <= l; ++y)
                count += grid_comp_present(b, y, m) ? 1 : 0;
            // The series name is the file name with "dat" replaced by the month, such as
            // "4vT67.5N67.5E.Jan"; its 17 characters fit the report's 20-column field uncut.
            const std::string name =
                std::string(kGcFiles[b - 1]).substr(0, std::string(kGcFiles[b - 1]).size() - 3);
            want.push_back(
                fmt("%6d%6d%6d%6d  %-20s", f, l, l - f + 1, count, (name + kMonths[m - 1]).c_str()));
        }
        want.emplace_back();
    }
    for (int m = 1; m <= 12; ++m) {
        want.push_back(fmt("%s%-54s", kMonths[m - 1], " (Cross correlations - 7x Counts - 7x values)"));
        for (int r = 1; r <= 7; ++r) {
            std::string counts, corrs;
            for (int c = 1; c <= 7; ++c) {
                int n = 0;
                double x = 0;
                // The lower box goes first, as in grid_comp(). On the diagonal nothing is worked
                // and both numbers stay 0.
                if (c != r)
                    pair(std::min(r, c), std::max(r, c), m, n, x);
                counts += fmt("%4d", n);
                corrs += fmt("%7.2f", x);
                EXPECT_EQ(num(12 * (c - 1) + r, m), n) << m << " " << r << " " << c;
                EXPECT_NEAR(crn(12 * (c - 1) + r, m), x, 1e-9) << m << " " << r << " " << c;
            }
            want.push_back(counts + corrs + "  ");
        }
        want.emplace_back();
    }
    // The fixture's cases: April of box 5 has four years over a span of five against box 1
    // (2.00); March of boxes 6 and 7 share no year (a span of -9, 0.00).
    EXPECT_EQ(crn(12 * 4 + 1, 4), 2.0);
    // Row 78 is column 7, row 6 of the March matrix: 1910 - 1920 + 1 = -9.
    EXPECT_EQ(num(12 * 6 + 6, 3), -9);
    EXPECT_EQ(crn(12 * 6 + 6, 3), 0.0);
    want.push_back("Infilling Report");
    for (int m = 1; m <= 12; ++m) {
        double mn[4] = {-999, -999, -999, -999}, sd[4] = {-999, -999, -999, -999};
        bool ok[4] = {};
        for (int b = 1; b <= 3; ++b) {
            ok[b] = base(b, m, mn[b], sd[b]);
            // base() may have set both before it failed, and the report shows -999.0 for either
            // kind of failure.
            if (!ok[b])
                mn[b] = sd[b] = -999;
        }
        want.emplace_back();
        want.push_back(std::string(kMonths[m - 1]) + "   mn1   mn2   mn3   sd1   sd2   sd3  (1900-1940)");
        want.push_back(fmt("   %6.1f%6.1f%6.1f%6.1f%6.1f%6.1f", mn[1], mn[2], mn[3], sd[1], sd[2], sd[3]));
        want.emplace_back();
        want.push_back("  Year  Insert     67E     72E");
        int f = 0, l = 0;
        span(1, m, f, l);
        for (int y = f; y <= l; ++y) {
            // Only gaps inside box 1's own span get a line. January 1895 lies before that month's
            // first year, so it is neither listed nor filled.
            if (grid_comp_present(1, y, m))
                continue;
            const bool h2 = has(2, y, m), h3 = has(3, y, m);
            const double x2 = h2 ? value(2, y, m) : -999, x3 = h3 ? value(3, y, m) : -999;
            // These are worked even when an input is -999, but are used only where u2 or u3 holds.
            const double z2 = (x2 - mn[2]) / sd[2], z3 = (x3 - mn[3]) / sd[3];
            // ok[1] is not tested because the fixture gives box 1 all 41 base years in every
            // month.
            const bool u2 = h2 && ok[2], u3 = h3 && ok[3];
            const double insert = u2 && u3 ? (z2 + z3) * sd[1] / 2 + mn[1]
                                  : u2     ? z2 * sd[1] + mn[1]
                                  : u3     ? z3 * sd[1] + mn[1]
                                           : -999.0;
            want.push_back(fmt("%6d%8.1f%8.1f%8.1f", y, insert, x2, x3));
            EXPECT_EQ(okm(y - f + 1, m), insert != -999.0 ? 1 : 0) << y << " " << m;
            if (insert != -999.0) {
                EXPECT_NEAR(met(y - f + 1, m), insert, 1e-9) << y << " " << m;
            }
        }
    }
    // Comparing the whole text at once also catches extra lines, missing lines and trailing
    // blanks.
    EXPECT_EQ(fixtures::slurp("PY_Clim.prn"), [&] {
        std::string s;
        for (const std::string& l : want)
            s += l + "\n";
        return s;
    }());
    // A missing June whose southern boxes lack it too stays missing.
    const auto lines = testsupport::lines_of("PY_Clim.prn");
    EXPECT_NE(std::find(lines.begin(), lines.end(), fmt("%6d%8.1f%8.1f%8.1f", 1899, -999.0, -999.0, -999.0)),
              lines.end());

    // The adjusted file: the union of the months' years, each month read back as written.
    const auto adj = testsupport::lines_of("../../raw/yam/clim/AdjvT67.5N67.5E.dat");
    // One header line and 51 years, 1895 to 1945.
    ASSERT_EQ(adj.size(), 52u);
    EXPECT_EQ(adj[0], " T67.5N  67.5E  QORTEM4  Temperature Anomaly Adj        18951945");
    // January has no value in 1895, but the other months start then, so the row exists with -999
    // in its first place.
    EXPECT_EQ(adj[1].substr(0, 9), "1895 -999");
    std::vector<double> central(12 * 52);
    // The infilled store is copied first because reading the adjusted file back overwrites the
    // same series.
    core::Mat1<double> before(kMetYears, 12);
    core::Mat1<int> had(kMetYears, 12);
    core::Vec1<int> first(12);
    for (int m = 1; m <= 12; ++m) {
        first(m) = mfy(m);
        for (int r = 1; r <= kMetYears; ++r) {
            before(r, m) = met(r, m);
            had(r, m) = okm(r, m);
        }
    }
    // Starting the count again at zero puts the twelve months back into series 1 to 12.
    mcf = 0;
    crcsutil::read_metf("../../raw/yam/clim/AdjvT67.5N67.5E.dat");
    ASSERT_EQ(mcf, 12);
    for (int m = 1; m <= 12; ++m) {
        // The reader starts a series at its first year with a value, so the -999 of January 1895
        // is dropped again.
        EXPECT_EQ(mfy(m), m == 1 ? 1896 : 1895) << m;
        EXPECT_EQ(mly(m), kGcLast) << m;
        for (int y = mfy(m); y <= kGcLast; ++y) {
            const int r0 = y - first(m) + 1, r = y - mfy(m) + 1;
            // Inserted months must come back as present and unfilled ones, such as June 1899, as
            // missing.
            EXPECT_EQ(okm(r, m), had(r0, m)) << y << " " << m;
            if (had(r0, m) == 1) {
                // The file holds whole tenths, so exact equality is right once the stored value is
                // rounded; inserts usually carry decimals.
                EXPECT_EQ(met(r, m), std::round(before(r0, m))) << y << " " << m;
            }
        }
    }
}

// Box 4 is removed, so three boxes load and mcf stays short of 48. The study has to stop there,
// with neither the report nor the adjusted file written.
TEST_F(GridComp, MissingBoxEndsTheStudy) {
    write_boxes();
    fs::remove("../../raw/yam/clim/4T67.5N62.5E.dat");
    answer(2);
    yamal1::grid_comp();
    testsupport::expect_ended("Yamal", "../../raw/yam/clim/4T67.5N62.5E.dat", "PY_Clim.prn", [] {});
    EXPECT_FALSE(fs::exists("../../raw/yam/clim/AdjvT67.5N67.5E.dat"));
}

// An adjusted file that cannot be created: its "Open " box, the study ends; the report is
// written and the store keeps the infilled months.
TEST_F(GridComp, AdjustedFileThatCannotBeOpened) {
    write_boxes();
    // A directory under the file's own name makes the open fail, with error 21 as the system's
    // reason.
    fs::create_directories("../../raw/yam/clim/AdjvT67.5N67.5E.dat");
    answer(1);
    yamal1::grid_comp();
    EXPECT_NE(
        gfx::test::find_text("Open ../../raw/yam/clim/AdjvT67.5N67.5E.dat fail err =    21: Is a directory"),
        nullptr);
    EXPECT_TRUE(fs::exists("PY_Clim.prn"));
    // June 1896 is row 2 of series 6 and was a gap in the input, so a 1 here shows that the infill
    // took place and outlived the failed open.
    EXPECT_EQ(okm(1896 - 1895 + 1, 6), 1);
}

} // namespace
