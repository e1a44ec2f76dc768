/*
 * Runs the regional band and correlation studies and checks the numbers they leave in the shared
 * store, then the figures drawn from them. Expected values come from small helpers that copy a
 * slot out of the store, split it with the engine's spline and work out means, deviations and
 * Pearson correlations on their own. A study has to run before its drawing function, which takes
 * its data from what the study left behind. Each figure is drawn twice with an erase between, and
 * both pages must match. The last test goes through yam1v instead and also takes away one input
 * file at a time.
 */
#include "figures/yamal1/regional_bands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/sets_root.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using ytest::extent;
using ytest::framed;

// Passes yamal1::reset to the SetsPage base; the tests add no state of their own here and work on
// the global store.
class RegionalBands : public testsupport::SetsPage {
  protected:
    RegionalBands() : SetsPage(yamal1::reset) {}
};

// Mean and sample standard deviation of v over the rows where keep(r) holds.
template <class F> std::pair<double, double> regional_mean_sd(const std::vector<double>& v, F keep) {
    double s = 0;
    // Needs at least two kept rows: with none the mean is 0 / 0, with one the deviation is. For
    // rows 1, 2, 3 the mean is 2, q is 2 and the deviation sqrt(2 / 2) = 1.
    int n = 0;
    for (std::size_t r = 1; r < v.size(); ++r)
        if (keep(static_cast<int>(r))) {
            s += v[r];
            ++n;
        }
    const double m = s / n;
    double q = 0;
    for (std::size_t r = 1; r < v.size(); ++r)
        if (keep(static_cast<int>(r)))
            q += (v[r] - m) * (v[r] - m);
    return {m, std::sqrt(q / (n - 1))};
}
// Rows 1..cyr(f) of slot s, index 0 unused.
std::vector<double> regional_slot(int s, int f) {
    // The dummy element makes the vector index equal the store row, so checks can use r for both.
    // f is separate from s because the band slots of a study lie on the rows of another slot,
    // whose length counts.
    std::vector<double> v(1);
    for (int r = 1; r <= cyr(f); ++r)
        v.push_back(crn(r, s));
    return v;
}
// The 100- and 15-year splines of v by the engine's spline alone: low, rest, band, high.
std::vector<std::vector<double>> split(const std::vector<double>& v, bool ratio) {
    const int n = static_cast<int>(v.size()) - 1;
    // b[0] is the low pass, b[1] the rest, b[2] the band pass, b[3] the high pass. The spans start
    // at data() + 1 to leave out the unused index 0.
    std::vector<std::vector<double>> b(4, std::vector<double>(v.size()));
    stand::splinet(n, core::Span1<const double>(v.data() + 1, n), 100,
                   core::Span1<double>(b[0].data() + 1, n));
    for (int r = 1; r <= n; ++r)
        b[1][r] = ratio ? v[r] / b[0][r] : v[r] - b[0][r];
    // The 15-year spline smooths the rest, not v, so the parts recombine exactly. With ratios, v =
    // 1.2 and low 0.8 give rest 1.5; band 1.25 then gives high 1.2, and 0.8 * 1.25 * 1.2 = 1.2.
    // With differences the same v and low give rest 0.4, and band 0.25 leaves high 0.15.
    stand::splinet(n, core::Span1<const double>(b[1].data() + 1, n), 15,
                   core::Span1<double>(b[2].data() + 1, n));
    for (int r = 1; r <= n; ++r)
        b[3][r] = ratio ? b[1][r] / b[2][r] : b[1][r] - b[2][r];
    return b;
}
double regional_pearson(const double* x, const double* y, int n) {
    double mx = 0, my = 0;
    for (int i = 0; i < n; ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    // The sums stay undivided because a common divisor would cancel in the quotient. A constant
    // series makes the denominator 0, so the result is not a number.
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < n; ++i) {
        sxy += (x[i] - mx) * (y[i] - my);
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
    }
    return sxy / std::sqrt(sxx * syy);
}

// The page's texts and lines, to compare a redraw with the first drawing.
std::vector<std::string> page() {
    // Drawing order counts too, since the entries are compared one by one; texts come first, then
    // lines.
    std::vector<std::string> p;
    for (const auto& t : gfx::test::texts())
        p.push_back(t.text + "@" + std::to_string(t.x) + "," + std::to_string(t.y) + "," +
                    std::to_string(t.colour));
    for (const auto& l : gfx::test::lines())
        p.push_back(std::to_string(l.x1) + "," + std::to_string(l.y1) + "," + std::to_string(l.x2) + "," +
                    std::to_string(l.y2) + "," + std::to_string(l.colour) + "," + std::to_string(l.width));
    return p;
}

// Entries 27 to 29: each chronology z-scored over 900-2005, its parts adding up to it; the
// figure draws the pairs (1, 2), (1, 3), (2, 3).
TEST_F(RegionalBands, PairedChronologiesByBand) {
    yamal1::pycrns();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        // Sets that reach beyond 900-2005 at both ends leave the period unclamped, so the fixed
        // years in the filter below are the ones the z-scores were taken over.
        ASSERT_LT(cfy(k), 900);
        ASSERT_GE(cly(k), 2005);
        const auto [m, s] = regional_mean_sd(
            regional_slot(k, k), [&](int r) { return cfy(k) + r - 1 >= 900 && cfy(k) + r - 1 <= 2005; });
        EXPECT_NEAR(m, 0.0, 1e-9);
        EXPECT_NEAR(s, 1.0, 1e-9);
        // Splits the z-scored slot itself, so the bands are compared in the same units.
        const auto b = split(regional_slot(k, k), false);
        for (int r = 1; r <= cyr(k); ++r) {
            // Slot k + 6 is left out of the sum: the rest is already band plus high pass and would
            // count twice.
            ASSERT_NEAR(crn(r, k + 3) + crn(r, k + 9) + crn(r, k + 12), crn(r, k), 1e-9) << r;
            ASSERT_NEAR(crn(r, k + 3), b[0][static_cast<std::size_t>(r)], 1e-9) << r;
            ASSERT_NEAR(crn(r, k + 9), b[2][static_cast<std::size_t>(r)], 1e-9) << r;
        }
    }
    const char* names[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};
    // Zero-based indices into names, while p and the store slots count from 1.
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        gfx::erase();
        yamal1::pycrnsd(p);
        // Panels are 400 high and start every 410, so the fourth runs from 1410 to 1810.
        for (int j = 1; j <= 4; ++j)
            EXPECT_TRUE(framed(240, 2400, 180 + 410 * (j - 1), 580 + 410 * (j - 1))) << j;
        testsupport::expect_captions({{names[pairs[p - 1][0]], 1240, 135, 9},
                                      {names[pairs[p - 1][1]], 1740, 135, 12},
                                      {"Two RCS, Normal Distribution CRNs", 340, 135, 15},
                                      {"a) All Frequencies", 640, 535, 15, 22},
                                      {"b) 100-yr Low Pass", 640, 945, 15},
                                      {"d) 15-yr High Pass", 640, 1765, 15}});
        // 900 to 2005 across the frame; low and band pass at width 4, high pass at 1.
        EXPECT_NEAR(extent(9, 1, 180, 580).first, 240, 0.5);
        EXPECT_NEAR(extent(12, 1, 180, 580).second, 2400, 0.5);
        EXPECT_NEAR(extent(9, 4, 590, 990).first, 240, 0.5);
        EXPECT_NEAR(extent(12, 1, 1410, 1810).second, 2400, 0.5);
        const auto first = page();
        gfx::erase();
        yamal1::pycrnsd(p);
        EXPECT_EQ(page(), first);
    }
}

// Entries 22 to 24: ratio and normal-distribution bands against an independent split, centred
// over the flagged rows and divided by their all-frequency deviation.
TEST_F(RegionalBands, RatioAndNormalChronologiesInFourBands) {
    study::rcs_options(2, true);
    ASSERT_TRUE(yamal1::regional_chron(2));
    // Copied before compnorm runs, because compnorm puts its normal-distribution chronology in the
    // same slot 2. The flags are copied for the same reason.
    const std::vector<double> ratio_crn = regional_slot(2, 2);
    std::vector<int> ok(1);
    for (int r = 1; r <= cyr(2); ++r)
        ok.push_back(okc(r, 2));

    yamal1::compnorm(2);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    // The normal-distribution run comes last, so the current slot is left at 2.
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(core::rtrim(wnam(25)), "Polar TRW");
    ASSERT_EQ(cyr(1), static_cast<int>(ratio_crn.size()) - 1);
    auto flagged = [&](int r) { return ok[static_cast<std::size_t>(r)] == 1; };
    // m1 and s1 belong to the whole ratio chronology. The bands below subtract their own mean but
    // still divide by s1, which keeps their sizes comparable with the chronology.
    const auto [m1, s1] = regional_mean_sd(ratio_crn, flagged);
    const auto b = split(ratio_crn, true);
    const int ratio_slots[4] = {3, 5, 7, 9};
    for (int r = 1; r <= cyr(1); ++r)
        ASSERT_NEAR(crn(r, 1), (ratio_crn[static_cast<std::size_t>(r)] - m1) / s1, 1e-9);
    for (int j = 0; j < 4; ++j) {
        const double m = regional_mean_sd(b[static_cast<std::size_t>(j)], flagged).first;
        for (int r = 1; r <= cyr(1); ++r)
            ASSERT_NEAR(crn(r, ratio_slots[j]),
                        (b[static_cast<std::size_t>(j)][static_cast<std::size_t>(r)] - m) / s1, 1e-9)
                << j << " " << r;
    }
    // Normal version: the centred parts still add up; every slot centred; the low pass keeps a
    // smaller spread than the chronology.
    for (int r = 1; r <= cyr(1); ++r)
        ASSERT_NEAR(crn(r, 4) + crn(r, 8) + crn(r, 10), crn(r, 2), 1e-9) << r;
    // The length comes from slot 1 for all ten slots, as they share its rows.
    for (int s = 1; s <= 10; ++s)
        EXPECT_NEAR(regional_mean_sd(regional_slot(s, 1), flagged).first, 0.0, 1e-9) << s;
    EXPECT_NEAR(regional_mean_sd(regional_slot(2, 1), flagged).second, 1.0, 1e-9);
    // Only the upper limit is checked for the low passes: a band divided by the full chronology's
    // deviation does not get a deviation of 1 itself.
    EXPECT_LT(regional_mean_sd(regional_slot(3, 1), flagged).second, 0.9);
    EXPECT_LT(regional_mean_sd(regional_slot(4, 1), flagged).second, 0.9);

    gfx::erase();
    yamal1::compnormd();
    for (int j = 1; j <= 4; ++j)
        EXPECT_TRUE(framed(200, 2400, 150 + 360 * (j - 1), 500 + 360 * (j - 1))) << j;
    testsupport::expect_captions({{"Two RCS Curve Ratios", 900, 105, 9},
                                  {"Two RCS, Normal Distribution CRNs", 1600, 105, 12},
                                  {"Polar TRW", 300, 105, 15}});
    EXPECT_NEAR(extent(9, 1, 150, 500).first, 200, 0.5);
    EXPECT_LT(extent(12, 1, 1230, 1580).second, 2400);
    const auto first = page();
    gfx::erase();
    yamal1::compnormd();
    EXPECT_EQ(page(), first);
}

// Entries 25 and 26: the 1100-year and running correlations against an independent Pearson.
TEST_F(RegionalBands, CorrelationsOfThePairs) {
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        yamal1::py_corr(kind);
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(idb, 1);
        // Both ends count, so 1100 years start 1099 before the last. The assertion after it makes
        // sure all three sets cover that start and it is not clamped.
        const int last = std::min({cly(1), cly(2), cly(3)}), first = last - 1099;
        ASSERT_GE(first, std::max({cfy(1), cfy(2), cfy(3)}));
        EXPECT_EQ(cfy(6), first + 24);
        EXPECT_EQ(cly(6), last - 25);
        // 1100 - 50 + 1 windows: the last starts in F + 1050 = L - 49, which is row 1051.
        EXPECT_EQ(cyr(7), 1051);
        const int pairs[3][2] = {{1, 2}, {1, 3}, {2, 3}};
        std::vector<std::string> want;
        const char* heads[3] = {"Correlation YTRW - PTRW ", "Correlation YTRW - PMXD ",
                                "Correlation PTRW - PMXD "};
        for (int p = 0; p < 3; ++p) {
            const int a = pairs[p][0], b = pairs[p][1];
            // Address of year y in slot k, from which regional_pearson reads consecutive rows. The
            // sets start in different years, so the same year is a different row in each: with a
            // first year of 500, year 906 is row 407.
            auto at = [](int k, int y) { return &crn(y - cfy(k) + 1, k); };
            EXPECT_NEAR(crn(p + 1, 5), regional_pearson(at(a, first), at(b, first), 1100), 1e-9) << p;
            // Steps by 50 to test windows that do not overlap, 22 of them from F to F + 1050.
            for (int y = first; y <= last - 49; y += 50)
                ASSERT_NEAR(crn(y - first + 1, 6 + p), regional_pearson(at(a, y), at(b, y), 50), 1e-9) << y;
            EXPECT_NEAR(crn(1051, 6 + p), regional_pearson(at(a, last - 49), at(b, last - 49), 50), 1e-9);
            // The row after the last window has to be zero, so nothing stands beyond the series.
            EXPECT_EQ(crn(1052, 6 + p), 0.0);
            // Built from the stored value, which was checked against the test's own Pearson just
            // above; eight characters with three decimals.
            want.push_back(heads[p] + core::fmt_f(crn(p + 1, 5), 8, 3));
        }
        EXPECT_EQ(testsupport::lines_of("zzz.prn"), want);
        EXPECT_EQ(core::rtrim(cnam(40)),
                  kind == 2 ? "Two RCS, Normal Distribution CRNs" : "Two RCS Curve Ratios");

        gfx::erase();
        yamal1::py_corrd();
        for (int j = 1; j <= 3; ++j)
            EXPECT_TRUE(framed(200, 2400, 150 + 360 * (j - 1), 500 + 360 * (j - 1))) << j;
        testsupport::expect_captions({{"50-year Running Correlation", 1800, 105, 12},
                                      {"1100-year Correlation", 1100, 105, 9},
                                      {"a) Yamal TRW v Polar TRW", 300, 455, 15},
                                      {"c) Polar TRW v Polar MXD", 300, 1175, 15}});
        // The 1100-year line spans F to L, the running curve F + 24 to L - 25.
        const double per_year = 2200.0 / 1099.0;
        EXPECT_NEAR(extent(9, 1, 150, 500).first, 200, 0.5);
        EXPECT_NEAR(extent(9, 1, 150, 500).second, 2400, 0.5);
        EXPECT_NEAR(extent(12, 1, 150, 500).first, 200 + 24 * per_year, 0.5);
        EXPECT_NEAR(extent(12, 1, 870, 1220).second, 2400 - 25 * per_year, 0.5);
        const auto drawn = page();
        gfx::erase();
        yamal1::py_corrd();
        EXPECT_EQ(page(), drawn);
    }
    // Polar TRW cut to end 10 years before the others: the common period ends with it.
    const int end = cly(2) - 10;
    // Worked out before the cut, on the chronologies that the last pass (kind 2) left in slots 1
    // and 2.
    const double r1 =
        regional_pearson(&crn(end - 1099 - cfy(1) + 1, 1), &crn(end - 1099 - cfy(2) + 1, 2), 1100);
    // Last year and length go down together, so that first year + length - 1 still gives the last
    // year.
    cly(2) = end;
    cyr(2) -= 10;
    // Called directly, since running py_corr again would refill the slots and undo the cut.
    yamal1::pair_correlations();
    EXPECT_EQ(cfy(6), end - 1099 + 24);
    EXPECT_EQ(cly(8), end - 25);
    EXPECT_NEAR(crn(1, 5), r1, 1e-9);
}

} // namespace

// Through the browser: entries 22 to 29, each saved again; a missing set ends each study.
TEST_F(RegionalBands, EntriesThroughTheDispatcherAndMissingInput) {
    for (int e = 22; e <= 29; ++e) {
        gfx::test::click(2800, 50);
        yamal1::yam1v(e, 3);
        gfx::test::click(2800, 50);
        // The entry number is the second argument here and the first in the call before; the file
        // is looked for after both, for entry 22 "yamal/ym122.eps".
        yamal1::yam1v(2, e);
        EXPECT_TRUE(fs::exists(fixtures::fmt("yamal/ym1%02d.eps", e))) << e;
    }
    EXPECT_TRUE(testsupport::messages().empty());

    // One study, the input file it has to miss, and its drawing function. Plain function pointers
    // suffice because the lambdas capture nothing.
    struct Case {
        void (*study)();
        const char* path;
        void (*draw)();
    };
    const Case cases[] = {
        {yamal1::pycrns, "../../raw/polar/polarxs.mxd", [] { yamal1::pycrnsd(3); }},
        {[] { yamal1::compnorm(1); }, "../../raw/yam/yml-all.raw", yamal1::compnormd},
        {[] { yamal1::py_corr(2); }, "../../raw/polar/polar.raw", yamal1::py_corrd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        fs::rename(c.path, "keep.tmp");
        // A table left by an earlier study would otherwise be taken for output of this one.
        fs::remove("zzz.prn");
        gfx::erase();
        testsupport::answer_boxes(2);
        c.study();
        testsupport::expect_ended("Yamal", c.path, "zzz.prn", c.draw);
        // The distribution setting must be back at 1 even when the study stops early, or later
        // runs would inherit it.
        EXPECT_EQ(idb, 1);
        // Put back before the next case, which hides a different file and needs this one.
        fs::rename("keep.tmp", c.path);
    }
}
