// The paper figures of the site group: the site means by position against sums over the
// four-curve run's rings, the late site at its own position, the weighted mean of the sites'
// two-curve chronologies, the slot report, the spline stiffness put back, the two figures.
#include "figures/china/paper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/china/chinav.h"
#include "figures/china/sites.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class ChinaPaper : public chtest::ChinaStudy {
  protected:
    ChinaPaper() : ChinaStudy("chinapaper") {}
};

TEST_F(ChinaPaper, SiteMeansAndWeightedMeanByPosition) {
    chtest::write_sites();
    cdsp = 37;
    china::figure2();
    EXPECT_EQ(cdsp, 37);
    EXPECT_EQ(idb, 1);
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(cfy(1), -99);
    ASSERT_EQ(cyr(1), 2100);
    const int n = cyr(1);

    // The site slots, unsmoothed, against the indices of the same four-curve run made again.
    std::vector<std::vector<double>> val(8, std::vector<double>(n + 1, 0.0));
    std::vector<std::vector<int>> cnt(8, std::vector<int>(n + 1, 0));
    std::vector<int> first(8), last(8), depth;
    {
        china::SiteCounts ns{};
        const auto slots = crn; // the study's slots, kept while the store is read again
        const auto counts = num;
        const auto flags = okc;
        const auto f = cfy, l = cly, y = cyr;
        ASSERT_TRUE(china::read_bbb(ns, 7));
        crcsutil::det_default();
        cdsp = 50;
        idb = 2;
        src = 2;
        srcno = 4;
        cf = 100;
        stand::detrend();
        for (int k = 1; k <= 7; ++k) {
            first[k] = n + 1;
            last[k] = 0;
            for (int i = ns[k - 1] + 1; i <= ns[k]; ++i)
                for (int j = 1; j <= yr(i); ++j) {
                    const int p = fy(i) + j - 1 + 100;
                    if (xok(ad(i) + j - 1) != 1)
                        continue;
                    val[k][p] += dx(ad(i) + j - 1);
                    cnt[k][p] += 1;
                    first[k] = std::min(first[k], p);
                    last[k] = std::max(last[k], p);
                }
        }
        crn = slots;
        num = counts;
        okc = flags;
        cfy = f;
        cly = l;
        cyr = y;
    }
    for (int k = 1; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const int s = 5 + k;
        EXPECT_EQ(cfy(s), first[k]);
        EXPECT_EQ(cly(s), last[k]);
        EXPECT_EQ(cyr(s), last[k] - first[k] + 1);
        for (int p = 1; p <= n; ++p) {
            ASSERT_EQ(num(p, s), cnt[k][p]) << p;
            ASSERT_EQ(okc(p, s), cnt[k][p] > 0 ? 1 : 0) << p;
            if (cnt[k][p] > 0)
                ASSERT_NEAR(crn(p, s), val[k][p] / cnt[k][p], 1e-12) << p;
        }
    }
    // The late site starts at its own position, past 2000; its gap is empty, one tree alone keeps
    // its index.
    EXPECT_EQ(cfy(7), 2041);
    EXPECT_EQ(num(2041, 7), 1);
    EXPECT_EQ(okc(2065, 7), 0);
    // Before 1941 only DLH covers a year: the weighted mean is its two-curve value there.
    for (int p : {1, 500, 1040, 2040}) {
        EXPECT_EQ(num(p, 21), num(p, 22)) << p;
        EXPECT_DOUBLE_EQ(crn(p, 21), crn(p, 22)) << p;
    }
    EXPECT_EQ(cfy(23), 2041);
    EXPECT_EQ(cfy(22), 1);

    // The report: slots 1 to 30, positions for the site slots.
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "     1   -99  2000  2100");
    EXPECT_EQ(lines[6], "     7  2041  2100    60");
    EXPECT_EQ(lines[22], "    23  2041  2100    60");
}

// Figures 2 and 3 from the same study: captions at their places, the same page drawn again,
// "Save this plot" after 56 and 57 drawing with their own routines (the box each leaves).
TEST_F(ChinaPaper, FiguresTwoAndThree) {
    chtest::write_sites();
    struct Case {
        int entry;
        void (*draw)();
        std::vector<testsupport::Caption> captions;
        int grl, grt;
    };
    const Case cases[] = {
        {56,
         china::figure2d,
         {{"a) Four growth-rate Chronologies", 250, 170, 15, 22},
          {"Slowest", 900, 170, 9, 22},
          {"Fastest", 1650, 170, 12, 22},
          {"b) Four-curve RCS, Mean Index for each Site", 250, 630, 15, 22},
          {"DLH", 200, 565, 9, 22},
          {"Chin006", 1700, 565, 15, 22},
          {"c) Two-curve RCS for each Site separately", 250, 1040, 15, 22},
          {"All sites One-curve RCS", 1450, 1464, 12, 22},
          {"Sum of Two-curve RCS Indices", 800, 1464, 9, 22},
          {"d) All sites Four-curve RCS", 220, 1464, 15, 22}},
         200,
         1420},
        {57,
         china::figure3d,
         {{"a) Four growth-rate Chronologies", 200, 220, 15, 22},
          {"Slowest", 400, 150, 9, 22},
          {"3rd-Fastest", 670, 150, 13, 22},
          {"Fastest", 1210, 150, 12, 22},
          {"DLH", 200, 625, 9, 22},
          {"c) Two-curve RCS for each Site separately", 200, 1100, 15, 22},
          {"Sum of Two-curve RCS Indices", 850, 1510, 9, 22},
          {"d) All sites Four-curve RCS", 170, 1510, 15, 22}},
         1460,
         1480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        cdsp = 30;
        gfx::test::click(2800, 50);
        china::chinav(c.entry, 3);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(cdsp, 30);
        for (const testsupport::Caption& t : c.captions)
            testsupport::expect_captions({t});
        // Panels 10 units apart: the labels at their meeting edges do not meet; in 57 the group
        // names above the left panel stay out of the right one.
        testsupport::LayoutCheck layout;
        layout.check();
        layout.expect_none();
        if (c.entry == 57)
            for (const char* text : {"Slowest", "3rd-Fastest", "2nd-Fastest", "Fastest"}) {
                const gfx::test::Text* t = gfx::test::find_text(text);
                ASSERT_NE(t, nullptr) << text;
                EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
            }
        if (c.entry == 56) {
            // No grid line, frame edge or tick (horizontal lines, vertical ones shorter than a
            // panel) meets the letters of panel d's texts, their descenders a third of the height
            // under the baseline included.
            for (const char* text :
                 {"All sites One-curve RCS", "Sum of Two-curve RCS Indices", "d) All sites Four-curve RCS"}) {
                const gfx::test::Text* t = gfx::test::find_text(text);
                ASSERT_NE(t, nullptr) << text;
                EXPECT_EQ(testsupport::lines_touching(*t, testsupport::grid_or_tick),
                          std::vector<std::string>{})
                    << text;
            }
        }
        chtest::expect_same_redraw(c.draw);
        grl = grt = 0;
        gfx::test::click(2800, 50);
        china::chinav(2, c.entry);
        EXPECT_EQ(grl, c.grl);
        EXPECT_EQ(grt, c.grt);
        EXPECT_TRUE(fs::exists("china/ch" + std::to_string(c.entry) + ".eps"));
    }
}

} // namespace
