#include "reports/pith.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "platform/gfx.h"
#include "reports/mean_tree.h"
#include "reports/missing.h"
#include "series/raw_read.h"
#include "series/warn.h"
#include "testing/heard.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

using Pith = rtest::Report;

// A tree of two cores: the first from 1800 with its pith in 1790 and ten rings of 1 mm, the
// second from 1805; a one-core tree; a core without a pith file line (pith the year before).
TEST_F(Pith, OffsetReportAndBlankPith) {
    std::vector<int> a(60, 1000), b(20, 2000), c(3, 500);
    rtest::raw("site.raw", {{"ABC01B", 1805, b}, {"XYZ01A", 1900, c}, {"ABC01A", 1800, a}});
    fixtures::write_file("site.pth", fixtures::pith_line("ABC01B", 1801, 0.3) +
                                         fixtures::pith_line("XYZ01A", 1899, 0.4) +
                                         fixtures::pith_line("ABC01A", 1790, 1.2));
    rtest::list({"site.raw"});
    rfigs::pith_year();
    const auto l = lines_of("Core_pith.prn");
    ASSERT_EQ(l.size(), 7u);
    EXPECT_EQ(l[0], " " + core::pad("site.raw", 60));
    EXPECT_EQ(l[1], "Name        Pith    Pith  Start    End      Pith     Missing   1st 50");
    EXPECT_EQ(l[2], "            Year  Offset   Year   Year  Estimate  Radius(cm)    rings");
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4], fixtures::fmt("%-8s%8d%8.1f%7d%7d%10.3f%12s%9.3f", "ABC01A", 1790, 1.2, 1800, 1859, 1.0,
                                  "", 5.0));
    EXPECT_EQ(l[5], fixtures::fmt("%-8s%8d%8.1f%7d%7d%10s%12.3f", "ABC01B", 1801, 0.3, 1805, 1824, "", 0.5));
    // 3 rings: the first-50 sum stops at the last ring; the pith offset of 1 ring.
    EXPECT_EQ(l[6], fixtures::fmt("%-8s%8d%8.1f%7d%7d%10.3f%12s%9.3f", "XYZ01A", 1899, 0.4, 1900, 1902, 0.05,
                                  "", 0.15));
    EXPECT_EQ(lines_of("blank.pth"),
              (std::vector<std::string>{"ABC01B      1790     1.7", "XYZ01A      1899     0.4",
                                        "ABC01A      1790     1.2"}));
    // The store keeps the pith as read, in mm.
    EXPECT_EQ(pth(1), 1801);
    EXPECT_DOUBLE_EQ(pthr(1), 3.0);
}

TEST_F(Pith, ArstanListings) {
    EXPECT_EQ(rfigs::apth_name("site.raw"), "site.apth");
    EXPECT_EQ(rfigs::apth_name("site.rw"), "site.apth");
    EXPECT_EQ(rfigs::apth_name("site.rwlx"), "site.apth"); // the fifth character from the end
    EXPECT_EQ(rfigs::apth_name("site"), "site.apth");
    EXPECT_EQ(rfigs::apth_name("site.apth"), "site.apth");

    rtest::raw("one.raw", {{"AAA01A", 1900, {1000, 1000}}, {"BBB01A", 1950, {1000}}});
    fixtures::write_file("one.pth",
                         fixtures::pith_line("AAA01A", 1880, 1.0) + fixtures::pith_line("BBB01A", 1949, 1.0));
    rtest::raw("two.rwl", {{"CCC01A", 1700, {1000}}});
    rtest::list({"one.raw", "two.rwl"});
    rfigs::arstan_pith();
    EXPECT_EQ(lines_of("one.apth"),
              (std::vector<std::string>{"  19    AAA01A    1900", "   0    BBB01A    1950"}));
    EXPECT_EQ(lines_of("two.apth"), (std::vector<std::string>{"   0    CCC01A    1700"}));
}

TEST_F(Pith, JoinedSites) {
    std::vector<rtest::Ser> s10, s20, s5;
    for (int i = 0; i < 10; ++i)
        s10.push_back({fixtures::fmt("AA%03d", i), 1900 + i, {1000, 1100}});
    for (int i = 0; i < 20; ++i)
        s20.push_back({fixtures::fmt("BB%03d", i), 1800, {900, 800, 700}});
    for (int i = 0; i < 5; ++i)
        s5.push_back({fixtures::fmt("CC%03d", i), 2000, {500}});
    rtest::raw("a.raw", s10);
    rtest::raw("b.raw", s20);
    rtest::raw("c.raw", s5);
    rtest::list({"a.raw", "b.raw", "c.raw"});
    cf = 3;
    rfigs::all_sites();
    EXPECT_EQ(cf, 1);
    nc = 0;
    ASSERT_TRUE(stand::read_rft("allsites.raw"));
    ASSERT_EQ(nc, 35);
    EXPECT_EQ(nam(1), "AA000");
    EXPECT_EQ(nam(11), "BB000");
    EXPECT_EQ(nam(35), "CC004");
    EXPECT_EQ(lines_of("allsites.pth").size(), 35u);
}

// Kesta's store holds 5000 series: of three files of 2000 the third is reported and left out.
TEST_F(Pith, JoinedSitesLeaveOutWhatDoesNotFit) {
    for (const char* f : {"a.raw", "b.raw", "c.raw"}) {
        std::string t;
        for (int i = 0; i < 2000; ++i)
            t += fixtures::tucson(fixtures::fmt("%c%05d", f[0], i), 1900, {1000, 1000}, -9999);
        fixtures::write_file(f, t);
    }
    rtest::list({"a.raw", "b.raw", "c.raw"});
    answer();
    rfigs::all_sites();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"c.raw does not fit beside the 4000 series joined, left out"});
    EXPECT_EQ(nc, 4000);
    EXPECT_EQ(lines_of("allsites.pth").size(), 4000u);
}

// The joined series and their pith file are one save: a pith file that cannot be written keeps
// the earlier allsites.raw too, and the failure names the files kept.
TEST_F(Pith, JoinedSitesAreWrittenWithTheirPithFileOrNotAtAll) {
    rtest::raw("a.raw", {{"AA001", 1900, {1000, 1100}}});
    rtest::list({"a.raw"});
    fixtures::write_file("allsites.raw", "earlier\n");
    fs::create_directory("allsites.pth"); // cannot be written
    stand::reset_warnings();
    rfigs::all_sites(); // asks
    stand::action_came();
    testsupport::Heard heard;
    answer(3);
    rfigs::all_sites();
    EXPECT_EQ(fixtures::slurp("allsites.raw"), "earlier\n");
    const std::vector<std::string> said = heard.said();
    EXPECT_NE(std::find(said.begin(), said.end(), "allsites.raw: the earlier file is kept"), said.end())
        << testing::PrintToString(said);
    // Written whole, both are this run's: the next run of the entry asks nothing.
    fs::remove("allsites.pth");
    for (int click = 1; click <= 2; ++click) { // the earlier allsites.raw: asked again
        stand::action_came();
        rfigs::all_sites();
    }
    EXPECT_EQ(lines_of("allsites.pth").size(), 1u);
    heard.clear();
    stand::action_came();
    rfigs::all_sites();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
}

// The entries that write data files beside their input (joined sites, ARSTAN pith files, mean
// trees, estimated missing rings) replace an earlier run's file only at their second click, and
// one this run wrote without a question.
TEST_F(Pith, EarlierRunsDataFilesAreReplacedOnlyAtTheSecondClick) {
    struct Case {
        const char* file;
        void (*run)();
        const char* label;
    } const cases[] = {
        {"allsites.pth", [] { rfigs::all_sites(); }, "(22) Join All Sites (ars.fil)"},
        {"site.apth", [] { rfigs::arstan_pith(); }, "(20) ARSTAN pith (ars.fil)"},
        {"sitem.raw", [] { rfigs::mean_tree(); }, "(4) Mean tree   (mean.fil)"},
        {"site.mis", [] { rfigs::save_missing(); }, "(7) Save Missing rings (cf)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        rtest::raw("site.raw", {{"AAA01A", 1900, {1000, -1, 1400}}, {"AAA01B", 1901, {1100, 1200, 1300}}});
        rtest::list({"site.raw"});
        fixtures::write_file("mean.fil", "site.raw\n");
        cf = 1;
        stand::reset_warnings();
        fixtures::write_file(c.file, "earlier\n");
        testsupport::Heard heard;
        c.run();
        EXPECT_EQ(fixtures::slurp(c.file), "earlier\n");
        EXPECT_EQ(heard.said().at(0), std::string(c.file) + " exists (not written in this run): click " +
                                          c.label + " again to replace it");
        stand::action_came();
        cf = 1;
        c.run();
        EXPECT_NE(fixtures::slurp(c.file), "earlier\n");
        heard.clear();
        stand::action_came();
        cf = 1;
        c.run(); // this run's: no question
        for (const std::string& t : heard.said())
            EXPECT_EQ(t.find("exists"), std::string::npos) << t;
    }
}

// A data file and its pith file go in place together or neither: a pith file that cannot be
// written leaves the earlier data file as it was, said, and nothing beside it.
TEST_F(Pith, ADataFileAndItsPithFileGoInPlaceTogether) {
    struct Case {
        const char *raw, *pith;
        void (*run)();
    } const cases[] = {
        {"allsites.raw", "allsites.pth", [] { rfigs::all_sites(); }},
        {"sitem.raw", "sitem.pth", [] { rfigs::mean_tree(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        rtest::raw("site.raw", {{"AAA01A", 1900, {1000, 1200, 1400}}, {"AAA01B", 1901, {1100, 1200, 1300}}});
        rtest::list({"site.raw"});
        fixtures::write_file("mean.fil", "site.raw\n");
        fixtures::write_file(c.raw, "earlier\n");
        stand::note_saved(c.raw); // this run's: no question
        fs::create_directory(c.pith);
        testsupport::Heard heard;
        answer(3);
        c.run();
        gfx::test::clear_script();
        EXPECT_EQ(fixtures::slurp(c.raw), "earlier\n");
        const std::vector<std::string> said = heard.said();
        EXPECT_NE(std::find(said.begin(), said.end(), std::string(c.raw) + ": the earlier file is kept"),
                  said.end());
        for (const std::string& t : said)
            EXPECT_EQ(t.find("Saved"), std::string::npos) << t;
        for (const auto& e : fs::directory_iterator("."))
            EXPECT_NE(e.path().filename().string().front(), '.') << e.path();
        fs::remove(c.pith);
    }
}

} // namespace
