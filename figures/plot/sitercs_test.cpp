// The site RCS comparison on small raw and climate files: site chronologies against the trees'
// RCS and spline indices averaged here, an empty year inside a span, a site never resting on
// more than 3 rings, correlations over the valid pairs against an independent computation, the
// climate lines and the age curves read back from "RCScrns.crn".
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/china_met.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/stats.h"
#include "utils/index_file.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using testsupport::pearson;

std::string src_tree(const std::string& name, int fy, int ly, int w, int phase) {
    std::vector<int> v;
    for (int y = fy; y <= ly; ++y)
        v.push_back(w + 120 * 30 / (y - fy + 30) + ((y + phase) * 17 % 13) * 4 + (y * 7 % 9) * 3);
    return fixtures::tucson(name, fy, v, 999);
}

class SiteRcs : public testsupport::SetPage {
  protected:
    SiteRcs() : SetPage("sitercs", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
    // Site 1: five trees 1901-2000; site 2: two trees with no ring in 1941-1950; site 3: four
    // trees from 1921, three to 1990 and one to 1980. One climate file 1901-2000 with January
    // 1950 missing.
    void SetUp() override {
        SetPage::SetUp();
        std::string s1, s3;
        for (int k = 1; k <= 5; ++k)
            s1 += src_tree("A" + std::to_string(k), 1901, 2000, 80 + 10 * k, k);
        for (int k = 1; k <= 4; ++k)
            s3 += src_tree("C" + std::to_string(k), 1921, k == 4 ? 1980 : 1990, 90 + 7 * k, 3 * k);
        fixtures::write_file("s1.raw", s1);
        fixtures::write_file("s2.raw",
                             src_tree("B1", 1901, 1940, 100, 2) + src_tree("B2", 1951, 2000, 120, 5));
        fixtures::write_file("s3.raw", s3);
        chtest::write_met("clim.met", 1901, 2000, [](int y, int m) {
            return y == 1950 && m == 1 ? -999 : (y * 31 + m * 7) % 23 - 11;
        });
        fixtures::write_file("clim.fil", "clim.met\n");
        for (int k = 1; k <= 3; ++k)
            study::set_path(k, "s" + std::to_string(k) + ".raw");
        nfil = 3;
        cf = 1;
    }
};

// Per site, each ring's index of a run over all three files with the given detrending code.
std::vector<double> indices(int code) {
    crcsutil::det_default();
    idt = code;
    cf = 110;
    study::empty_store();
    for (const char* f : {"s1.raw", "s2.raw", "s3.raw"})
        EXPECT_TRUE(stand::read_rft(f));
    stand::detrend();
    return std::vector<double>(&dx(1), &dx(1) + pool_used());
}

TEST_F(SiteRcs, SiteChronologiesAndCorrelationsOverValidYears) {
    const std::vector<double> rcs = indices(-2), spline = indices(20);
    plot::sitercs();
    ASSERT_EQ(nc, 11);
    EXPECT_EQ(cf, 118);
    EXPECT_EQ(append, 1);
    const int ends[4] = {0, 5, 7, 11};
    ASSERT_EQ(cfy(120), 1901);
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        for (int y = 1901; y <= 2000; ++y) {
            double a = 0, b = 0;
            int n = 0;
            for (int i = ends[k - 1] + 1; i <= ends[k]; ++i)
                if (y >= fy(i) && y <= ly(i)) {
                    const int p = ad(i) + y - fy(i);
                    a += rcs[static_cast<std::size_t>(p - 1)];
                    b += spline[static_cast<std::size_t>(p - 1)];
                    ++n;
                }
            const int t = y - 1900;
            ASSERT_EQ(num(t, k), n) << y;
            ASSERT_EQ(okc(t, k), n > 0 ? 1 : 0) << y; // site 2's 1941-1950 missing, not 1.0
            if (n > 0) {
                ASSERT_NEAR(crn(t, k), a / n, 1e-12) << y;
                ASSERT_NEAR(crn(t, 3 + k), b / n, 1e-12) << y;
            }
        }
    }
    EXPECT_EQ((std::vector<int>{cfy(1), cly(1), cyr(1)}), (std::vector<int>{1901, 2000, 100}));
    EXPECT_EQ((std::vector<int>{cfy(2), cly(2), cyr(2)}), (std::vector<int>{2001, 2000, 0}));
    EXPECT_EQ((std::vector<int>{cfy(3), cly(3), cyr(3)}), (std::vector<int>{1921, 1990, 70}));

    const auto lines = testsupport::lines_of("SiteCompare.prn");
    ASSERT_GE(lines.size(), 13u);
    EXPECT_EQ(lines[0], " 1 = " + core::pad("s1.raw", 40));
    EXPECT_EQ(lines[4], "Num Cores Start   End   Mn Age  Mn Ring");
    EXPECT_EQ(lines[6].substr(0, 21), "  2     2  2001  2000");
    EXPECT_EQ(lines[6].substr(21, 9), "     45.0"); // (40 + 50) / 2 rings
    // Pairs: with site 2 over no years, 0.00; sites 1 and 3 over 1921-1990.
    std::vector<double> h1, h3;
    for (int t = 21; t <= 90; ++t) {
        h1.push_back(crn(t, 4));
        h3.push_back(crn(t, 6));
    }
    EXPECT_EQ(lines[10], "Correlation between 1 and 2 from 2001 to 2000 =   0.00");
    EXPECT_EQ(lines[11],
              fixtures::fmt("Correlation between 1 and 3 from 1921 to 1990 =%7.2f", pearson(h1, h3)));
    EXPECT_EQ(lines[12], "Correlation between 2 and 3 from 2001 to 1990 =   0.00");

    // Climate: site 1 against January over 1901-2000 without the missing 1950; the previous
    // year pairs site 1902-2000 with climate 1901-1999, leaving out the pairs with 1950.
    const auto jan = [](int y) { return static_cast<double>((y * 31 + 7) % 23 - 11); };
    std::vector<double> s, c, sp, cp;
    for (int y = 1901; y <= 2000; ++y)
        if (y != 1950) {
            s.push_back(crn(y - 1900, 4));
            c.push_back(jan(y));
        }
    EXPECT_EQ(lines[13], " " + core::pad("clim.met", 60));
    EXPECT_EQ(lines[14],
              "       "
              "    Jan    Feb    Mar    Apr    May    Jun    Jul    Aug    Sep    Oct    Nov    Dec");
    EXPECT_EQ(lines[15].substr(0, 14), fixtures::fmt("1 corr %7.2f", pearson(s, c)));
    EXPECT_EQ(lines[16].substr(0, 14), "2 corr    0.00");
    // The high-passed climate: the month minus its 20-year spline.
    std::size_t prev = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == " Previous Year High Pass")
            prev = i;
    ASSERT_GT(prev, 0u);
    ASSERT_EQ(lines.size(), prev + 6);
    for (int y = 1901; y <= 1999; ++y)
        if (y != 1950) {
            sp.push_back(crn(y + 1 - 1900, 4));
            cp.push_back(met(y - 1900, 1)); // January high-passed, row 1 = 1901
        }
    EXPECT_EQ(lines[prev + 3].substr(0, 14), fixtures::fmt("1 corr %7.2f", pearson(sp, cp)));

    // Age curves: site 1's mean raw width by age (pith the year before the first ring).
    const int first_free = 1;
    icf = 0;
    crcsutil::read_index("RCScrns.crn");
    ASSERT_EQ(icf, 4);
    EXPECT_EQ(cfy(first_free), 1);
    EXPECT_EQ(cly(first_free), 100);
    double width1 = 0;
    for (int i = 1; i <= 5; ++i)
        width1 += x(ad(i) + 9); // age 10
    EXPECT_NEAR(crn(10, first_free), width1 / 5, 0.0015);
    EXPECT_EQ(cly(3), 60);  // site 3: the last age of more than 3 rings, not of 3
    EXPECT_EQ(cly(4), 100); // all sites: the highest age of any ring
}

TEST_F(SiteRcs, SiteNumbersAboveNineShowAsStars) {
    for (int k = 1; k <= 10; ++k) {
        const std::string file = "t" + std::to_string(k) + ".raw";
        fixtures::write_file(file, src_tree("T" + std::to_string(k), 1901, 1960, 100 + k, k));
        study::set_path(k, file);
    }
    nfil = 10;
    plot::sitercs();
    const auto lines = testsupport::lines_of("SiteCompare.prn");
    std::vector<std::string> heads;
    for (const std::string& l : lines)
        if (l.size() > 6 && l.substr(1, 6) == " corr ")
            heads.push_back(l.substr(0, 1));
    ASSERT_EQ(heads.size(), 30u); // three blocks of ten sites, in site order
    EXPECT_EQ(heads[8], "9");
    EXPECT_EQ(heads[9], "*");
    EXPECT_EQ(heads[10], "1");
}

TEST_F(SiteRcs, MoreThanTwentyNineFilesAreRefused) {
    nfil = 30;
    answer(1);
    plot::sitercs();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"Site RCSs: 30 files in the list, at most 29 - study ended"}));
    EXPECT_FALSE(std::filesystem::exists("SiteCompare.prn"));
}

TEST_F(SiteRcs, MissingSiteFileEndsTheStudy) {
    study::set_path(2, "none.raw");
    answer(2);
    plot::sitercs();
    testsupport::expect_ended("Site", "none.raw", "SiteCompare.prn", [] { plot::sitercsd(); });
}

} // namespace
