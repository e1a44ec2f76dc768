// One to six RCS curves and the single sites: the slots against runs made here, the figures
// (thin lines below 1000 series, GM left out and two colours swapped in entry 71, the age
// panel to 2000) and their redraw, a missing site file.
#include "figures/china/rcs_sites.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/china/sites.h"
#include "figures/common/study.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/china_sites.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using ctest::Ser;
namespace fs = std::filesystem;

class RcsSites : public ctest::Sites {
  protected:
    // Three series a site; DLH from -2100, the others from 900 + 60 k, ZMSX (site 4) from 1300.
    static void write_group() {
        std::vector<std::vector<Ser>> sites;
        for (int k = 1; k <= 7; ++k) {
            std::vector<Ser> s;
            const int first = k == 1 ? -2100 : k == 4 ? 1300 : 900 + 60 * k;
            for (int i = 0; i < 3; ++i)
                s.push_back(ctest::grown("S" + std::to_string(10 * k + i), first + 40 * i, 260 + 30 * i,
                                         400 + 90 * k + 50 * i, 7 * k + i));
            sites.push_back(s);
        }
        ctest::write_sites(sites);
    }
    // Slot `scratch` := the chronology of the store under the current options, smoothed here.
    static void run_into(int scratch, int years) {
        cf = scratch;
        stand::detrend();
        const int n = cyr(scratch);
        core::Span1<double> v(crn.column(scratch), n);
        stand::spline_miss(n, v, years, v, core::Span1<const int>(okc.column(scratch), n));
    }
    static void expect_same(int s, int scratch) {
        ASSERT_EQ(cfy(s), cfy(scratch)) << s;
        ASSERT_EQ(cyr(s), cyr(scratch)) << s;
        for (int r = 1; r <= cyr(s); ++r) {
            EXPECT_EQ(num(r, s), num(r, scratch)) << s << " row " << r;
            if (okc(r, scratch) == 1)
                EXPECT_NEAR(crn(r, s), crn(r, scratch), 1e-12) << s << " row " << r;
        }
    }
};

TEST_F(RcsSites, SixChronologiesAgainstOwnRuns) {
    write_group();
    china::rcs_crns();
    ASSERT_EQ(nc, 21);
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        china::SiteCounts ns{};
        ASSERT_TRUE(china::read_bbb(ns, 7));
        crcsutil::det_default();
        idt = -2;
        src = n == 1 ? 1 : 2; // one curve: code 1; then code 2 with n curves
        srcno = n;
        run_into(70, 100);
        expect_same(n, 70);
    }
    const char* labels[6] = {"One-Curve",  "Two-Curve",  "Three-Curve",
                             "Four-Curve", "Five-Curve", "Six-Curve"};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(wnam(19 + n), core::pad(labels[n - 1], 20));
}

TEST_F(RcsSites, SixCurvesFigure) {
    write_group();
    china::rcs_crns();
    gfx::erase();
    china::rcs_crnsd();
    testsupport::expect_captions({{"One-Curve", 470, 95, 6, 22},
                                  {"Two-Curve", 740, 95, 9},
                                  {"Three-Curve", 1010, 95, 2},
                                  {"Four-Curve", 1280, 95, 12},
                                  {"Five-Curve", 1550, 95, 11},
                                  {"Six-Curve", 1820, 95, 15},
                                  {"RCS Chronologies with One to Six Curves", 350, 170, 15}});
    EXPECT_NE(gfx::test::find_text("Mean Index"), nullptr);
    // 21 series: every curve thin.
    for (int c : {6, 9, 2, 12, 11}) {
        EXPECT_FALSE(ctest::lines_in(c, 1).empty()) << c;
        EXPECT_TRUE(ctest::lines_in(c, 4).empty()) << c;
    }
    expect_redraw(68, china::rcs_crnsd);
}

TEST_F(RcsSites, SingleSitesAgainstOwnRuns) {
    write_group();
    china::bbb_ind();
    // The store holds the last site (Dulan); its labels and slots as each site run alone.
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(wnam(27), core::pad("dulanm raw", 20));
    for (int k : {1, 4, 7}) {
        SCOPED_TRACE(k);
        const char* files[8] = {"",
                                ctest::kSiteFiles[0],
                                ctest::kSiteFiles[1],
                                ctest::kSiteFiles[2],
                                ctest::kSiteFiles[3],
                                ctest::kSiteFiles[5],
                                ctest::kSiteFiles[6],
                                ctest::kSiteFiles[4]};
        study::empty_store();
        ASSERT_TRUE(stand::read_rft(files[k]));
        crcsutil::det_default();
        idt = 100;
        run_into(70, 20);
        expect_same(k, 70);
        src = 2;
        srcno = 2;
        idt = -2;
        run_into(71, 50);
        expect_same(k + 7, 71);
        for (int a = 1; a <= sly(12); ++a) {
            EXPECT_EQ(num(a, k + 14), mcnt(a, 12)) << a;
            EXPECT_DOUBLE_EQ(crn(a, k + 14), mval(a, 12)) << a;
        }
        EXPECT_EQ(num(sly(12) + 1, k + 14), 0);
    }
}

TEST_F(RcsSites, SingleSiteFigures) {
    write_group();
    china::bbb_ind();
    struct Case {
        void (*draw)();
        int entry, colour6, colour7;
        bool gm;
    };
    for (const Case& c :
         {Case{china::bbb_indd, 70, 15, 13, true}, Case{china::bbb_ind2d, 71, 13, 15, false}}) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        c.draw();
        testsupport::expect_captions({{"DLH", 200, 95, 9, 22},
                                      {"GM", 450, 95, 12},
                                      {"chin006m", 1450, 95, c.colour6},
                                      {"dulanm raw", 1700, 95, c.colour7}});
        // GM's lines below the age panel (the chronology panels from y 670) only in entry 70.
        int gm_below = 0, gm_ages = 0;
        for (const auto& l : ctest::lines_in(12))
            ++(std::min(l.y1, l.y2) >= 670 ? gm_below : gm_ages);
        EXPECT_GT(gm_ages, 0);
        EXPECT_EQ(gm_below > 0, c.gm);
        // The age axis ends at 2000; the year axes at 2012 from -2000 (70) or 1201 (71).
        bool age_end = false;
        for (const auto& t : gfx::test::texts())
            age_end = age_end || (std::strtod(t.text.c_str(), nullptr) == 2000.0 && t.y > 540 && t.y < 600);
        EXPECT_TRUE(age_end);
        expect_redraw(c.entry, c.draw);
    }
}

TEST_F(RcsSites, AMissingSiteFileEndsEachStudy) {
    write_group();
    fs::remove("../../raw/bbb/chin005m.raw");
    gfx::erase();
    answer(2);
    china::rcs_crns();
    testsupport::expect_ended("China", "../../raw/bbb/chin005m.raw", "zzz.prn", china::rcs_crnsd);
    gfx::erase();
    answer(2);
    china::bbb_ind();
    testsupport::expect_ended("China", "../../raw/bbb/chin005m.raw", "zzz.prn", china::bbb_indd);
}

} // namespace
