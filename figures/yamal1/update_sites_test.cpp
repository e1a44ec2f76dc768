// The update-site readers, the 100-year separation, the depth-weighted site mean of the site
// template and its span table, and Fig5's column file, on the demo data against independent
// sums, runs and lines.
#include "figures/yamal1/update_sites.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/polar_trees.h"
#include "figures/yamal1/yamal1.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class UpdateSites : public testsupport::SetsPage {
  protected:
    UpdateSites() : SetsPage(yamal1::reset, study::reset_site) {}
};

std::string fmt6(int v) {
    char b[32];
    std::snprintf(b, sizeof b, "%6d", v);
    return b;
}

// read_uu(3) names all six sites and reads three; the density reader leaves wnam(26).
TEST_F(UpdateSites, ReadersNameEverySite) {
    core::Vec1<int> ns;
    ASSERT_TRUE(yamal1::read_uu(3, ns));
    ASSERT_EQ(ns.size(), 3);
    EXPECT_EQ(nc, ns(3));
    EXPECT_LT(ns(1), ns(2));
    EXPECT_EQ(core::rtrim(cnam(6)), "../../raw/ural/russ001.rwl");
    EXPECT_EQ(core::rtrim(wnam(26)), "Russ001");
    EXPECT_EQ(core::rtrim(nam(ns(3))).substr(0, 3), "PLU");
    ASSERT_TRUE(yamal1::read_uum(5, ns));
    EXPECT_EQ(core::rtrim(wnam(23)), "Polurula");
    EXPECT_EQ(core::rtrim(wnam(26)), "Russ001");
    EXPECT_TRUE(testsupport::messages().empty());
}

// Entry 37: site means of the spline run (slot k) and of the RCS run (slot n + k) by row of
// slot 26, counts of present rings, and their 10-year smooths over the rows with rings.
TEST_F(UpdateSites, SeparationMeansAndSmooths) {
    yamal1::uu_sep100(1);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 26);
    EXPECT_EQ(core::rtrim(wnam(41)), "TRW");
    core::Vec1<int> ns;
    ASSERT_TRUE(yamal1::read_uu(6, ns)); // the same series in the same order, for the positions
    const int n = 6, axis = cfy(26);
    int first = 1;
    for (int k = 1; k <= n; ++k) {
        SCOPED_TRACE(k);
        for (int r = 1; r <= cyr(26); ++r) {
            double a = 0.0, b = 0.0;
            int c = 0;
            for (int i = first; i <= ns(k); ++i) {
                const int j = axis + r - 1 - fy(i);
                if (j >= 0 && j < yr(i) && xok(ad(i) + j) == 1) {
                    a += dx(ad(i) + j);
                    b += yamal1::data.zx(ad(i) + j);
                    ++c;
                }
            }
            ASSERT_EQ(num(r, k), c) << r;
            ASSERT_NEAR(crn(r, k), c > 0 ? a / c : 0.0, 1e-12) << r;
            ASSERT_NEAR(crn(r, n + k), c > 0 ? b / c : 0.0, 1e-12) << r;
        }
        const int m = cyr(k);
        core::Vec1<double> s(m);
        stand::spline_miss(m, core::Span1<const double>(crn.column(k) + cfy(k) - 1, m), 10,
                           core::Span1<double>(s.data(), m),
                           core::Span1<const int>(okc.column(k) + cfy(k) - 1, m));
        for (int i = 1; i <= m; ++i)
            ASSERT_NEAR(crn(cfy(k) + i - 1, 2 * n + k), s(i), 1e-12) << i;
        first = ns(k) + 1;
    }
}

// Entries 39-42: slot 82 is the depth-weighted mean of the separate chronologies before their
// smoothing, then smoothed at 50 years like slots 80 and 81.
TEST_F(UpdateSites, WeightedMeanOfTheSeparateChronologies) {
    yamal1::figuu(2);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::rtrim(cnam(44)), "d) MXD Chronologies");
    const int m = cyr(80), axis = cfy(80);
    std::vector<double> got;
    for (int r = 1; r <= m; ++r)
        got.push_back(crn(r, 82));
    core::Vec1<double> sum(m, 0.0);
    core::Vec1<int> depth(m, 0);
    study::rcs_options(1, true);
    for (int k = 1; k <= 5; ++k) {
        ASSERT_TRUE(study::read_group(yamal1::kSet, {core::rtrim(cnam(k))}));
        cf = 100;
        stand::detrend();
        for (int r = 1; r <= cyr(100); ++r) {
            const int q = cfy(100) - axis + r;
            sum(q) += num(r, 100) * crn(r, 100);
            depth(q) += num(r, 100);
        }
    }
    core::Vec1<double> mean(m);
    core::Vec1<int> ok(m);
    for (int r = 1; r <= m; ++r) {
        mean(r) = depth(r) > 0 ? sum(r) / depth(r) : 0.0;
        ok(r) = depth(r) > 0 ? 1 : 0;
        ASSERT_EQ(num(r, 82), depth(r)) << r;
    }
    stand::spline_miss(m, core::Span1<const double>(mean.data(), m), 50, core::Span1<double>(mean.data(), m),
                       core::Span1<const int>(ok.data(), m));
    for (int r = 1; r <= m; ++r)
        ASSERT_NEAR(got[static_cast<std::size_t>(r - 1)], mean(r), 1e-12) << r;
}

// Entry 43's table: ages of the site curves, then calendar years of the site chronologies.
TEST_F(UpdateSites, SpanTable) {
    yamal1::figuuz();
    ASSERT_TRUE(testsupport::messages().empty());
    std::vector<std::string> want;
    for (int j = 1; j <= 5; ++j)
        want.push_back(core::pad(core::cut(wnam(20 + j), 8), 8) + fmt6(cfy(j)) + fmt6(cly(j)) + fmt6(cyr(j)));
    want.emplace_back();
    for (int j = 1; j <= 5; ++j)
        want.push_back(core::pad(wnam(20 + j), 20) + fmt6(cfy(80) + cfy(5 + j) - 1) +
                       fmt6(cfy(80) + cly(5 + j) - 1) + fmt6(cyr(5 + j)));
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), want);
    EXPECT_EQ(want[0].substr(0, 8), "Pou_la_m");
    EXPECT_EQ(want[6].substr(0, 20), "Pou_la_mod          ");
}

// Entry 6: "Fig5.col" holds 1225 lines rebuilt from the slots; the stem-only chronology does not
// depend on the options the entry before left.
TEST_F(UpdateSites, Fig5ColumnsAndStemChronology) {
    testsupport::answer_boxes(1); // the header's mistyped name
    yamal1::fig5();
    const auto lines = testsupport::lines_of("Fig5.col");
    ASSERT_EQ(lines.size(), 1225u);
    auto count = [](int s, int r, bool position) {
        const int lo = position ? cfy(s) : 1, hi = position ? cly(s) : cyr(s);
        return r >= lo && r <= hi ? num(r, s) : 0;
    };
    EXPECT_EQ(lines[0], fmt6(1) + fmt6(cfy(1)) + fmt6(cly(1)) + fmt6(cyr(1)));
    EXPECT_EQ(lines[9], fmt6(83) + fmt6(cfy(83)) + fmt6(cly(83)) + fmt6(cyr(83)));
    for (int y : {778, 871, 872, 1500, 1990}) {
        const int r = y - cfy(1) + 1, q = y - cfy(80) + 1;
        std::string l = fmt6(y) + fmt6(count(1, r, false)) + fmt6(count(4, r, true)) +
                        fmt6(count(5, r, true)) + fmt6(count(6, r, true));
        if (y >= 872)
            l += fmt6(count(80, q, false)) + fmt6(count(83, q, true)) + fmt6(count(84, q, true)) +
                 fmt6(count(85, q, true));
        EXPECT_EQ(lines[static_cast<std::size_t>(12 + y - 778)], l) << y;
    }
    EXPECT_EQ(lines[12 + 93].size(), 30u);
    EXPECT_EQ(lines[12 + 94].size(), 54u);
    std::vector<double> stem;
    for (int r = 1; r <= cyr(80); ++r)
        stem.push_back(crn(r, 80));
    idb = 2;
    gtr = 3;
    testsupport::answer_boxes(1);
    yamal1::fig5();
    for (int r = 1; r <= cyr(80); ++r)
        ASSERT_EQ(crn(r, 80), stem[static_cast<std::size_t>(r - 1)]) << r;
}

} // namespace
