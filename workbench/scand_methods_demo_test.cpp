// Set 9's step, slope and measured-data entries and set 2 through Sylvor's figure-set browser on the demo
// data set: each entry without a missing-data message, then "Save this plot"; each entry's report holds whole
// numbers only and its figure file a drawing; set 2 saves empty pages.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/plot/plot.h"
#include "figures/scand/scand.h"
#include "platform/gfx.h"
#include "testing/browser_page.h"
#include "testing/eps_box.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "utils/climate.h"
#include "utils/index_file.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

using testsupport::click_continue;
using testsupport::click_entry;
using testsupport::run_entry;
using testsupport::save_entry;

class SylvorMethodsDemo : public ::testing::Test {
  protected:
    testsupport::Heard heard; // what is said, pass after pass
    void SetUp() override {
        root_.enter();
        testsupport::open_browser([] {
            scand::reset();
            plot::reset();
        });
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
    }
    testsupport::SetsRoot root_;
};

TEST_F(SylvorMethodsDemo, StepAndSlopeEntriesAndTheirSavedFigures) {
    click_entry(2); // an empty page to compare with
    click_continue();
    click_entry(1);
    zibprocs::tfigs_menu(9);
    for (int n : {5, 6, 8, 11, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24}) {
        SCOPED_TRACE(n);
        // The browser opened for the entry, then "Save this plot", then left.
        gfx::erase();
        heard.clear();
        run_entry(9, n);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        // The entry's report: lines of integers only, (4I6) then for the slope studies (3I7).
        const auto report = testsupport::lines_of("zzz.prn");
        ASSERT_GE(report.size(), 21u);
        for (std::size_t k = 0; k < report.size(); ++k) {
            std::istringstream in(report[k]);
            int v = 0, count = 0;
            while (in >> v)
                ++count;
            EXPECT_TRUE(in.eof()) << report[k];
            EXPECT_EQ(count, k < 21 ? 4 : 3) << report[k];
        }
        char eps[32];
        std::snprintf(eps, sizeof eps, "scand/Scan%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
        std::ifstream in(eps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("nan"), std::string::npos) << eps;
        EXPECT_EQ(text.find("inf"), std::string::npos) << eps;
    }
}

TEST_F(SylvorMethodsDemo, MeasuredDataEntriesAndTheirSavedFigures) {
    click_entry(2); // an empty page to compare with
    click_continue();
    click_entry(1);
    zibprocs::tfigs_menu(9);
    struct Case {
        int entry;
        const char* report; // the entry's report, "" for none
    };
    const Case cases[] = {{4, "zzz.prn"},  {9, "zzz.prn"},          {12, ""}, {25, "zzz.prn"}, {61, ""},
                          {62, "zzz.prn"}, {63, "EPS_TornTRW.prn"}, {80, ""}, {81, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        std::error_code ec;
        fs::remove("zzz.prn", ec);
        gfx::erase();
        heard.clear();
        run_entry(9, c.entry);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        // Finite numbers only in the report.
        if (*c.report != '\0') {
            ASSERT_TRUE(fs::exists(c.report)) << c.report;
            std::ifstream in(c.report);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(text.empty());
            for (const char* bad : {"nan", "inf", "NaN", "***"})
                EXPECT_EQ(text.find(bad), std::string::npos) << c.report << " " << bad;
        }
        char eps[32];
        std::snprintf(eps, sizeof eps, "scand/Scan%02d.eps", c.entry);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
        std::ifstream in(eps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("nan"), std::string::npos) << eps;
        EXPECT_EQ(text.find("inf"), std::string::npos) << eps;
    }
}

TEST_F(SylvorMethodsDemo, SiteSetSavesEmptyPages) {
    detdata::cnam(1) = core::pad("torn.rwl", 60); // entry 46's study reads the current file
    detdata::cf = 1;
    for (int n : {37, 46, 55, 87}) {
        save_entry(n);
    }
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists("randexp.raw"));
    for (const char* eps : {"Plot/Plot37.eps", "Plot/Plot46.eps", "Plot/Plot55.eps", "Plot/Plot87.eps"}) {
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_FALSE(testsupport::eps_figure(eps)) << eps;
    }
    EXPECT_EQ(core::rtrim(plot::plnam(3)), "(3)   read Pek data");
}

TEST_F(SylvorMethodsDemo, SiteGroupEntriesAndTheirSavedFigures) {
    // The split entries work on the current raw file.
    detdata::cnam(1) = core::pad("../../raw/finnmrg.raw", 60);
    detdata::cf = 1;
    run_entry(2, 37); // an empty page to compare with
    for (int n : {11, 12, 13, 31, 32, 33, 34, 35, 36}) {
        SCOPED_TRACE(n);
        gfx::erase();
        heard.clear();
        run_entry(2, n);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        char eps[32];
        std::snprintf(eps, sizeof eps, "Plot/Plot%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
        for (const std::string& file : {std::string(eps), std::string("Col.prn"), std::string("zzz.prn")}) {
            if (n > 13 && file != eps)
                continue;
            std::ifstream in(file);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_EQ(text.find("nan"), std::string::npos) << file;
            EXPECT_EQ(text.find("inf"), std::string::npos) << file;
        }
    }
}

// Set 2's smoother and bootstrap entries (15; 16: the current file's error bands; 42: the RCS ensembles):
// no missing-data message, finite numbers in their files, and a drawing saved after each.
TEST_F(SylvorMethodsDemo, SiteBootstrapEntriesAndTheirSavedFigures) {
    // Entry 16 works on the current file.
    detdata::cnam(1) = core::pad("../../raw/siberia/urals.raw", 60);
    detdata::cf = 1;
    click_entry(2); // an empty page to compare with
    click_continue();
    for (int n : {15, 16, 42}) {
        SCOPED_TRACE(n);
        save_entry(n);
    }
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    auto finite = [](const std::string& name) {
        std::ifstream in(name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_FALSE(text.empty()) << name;
        for (const char* bad : {"nan", "inf", "****"})
            EXPECT_EQ(text.find(bad), std::string::npos) << name << " " << bad;
    };
    finite("zzz.prn");
    for (const char* boot :
         {"../../raw/scan/scand.boot", "../../raw/siberia/urals.boot", "../../raw/siberia/taimyr.boot"})
        finite(boot);
    for (const char* eps : {"Plot/Plot15.eps", "Plot/Plot16.eps", "Plot/Plot42.eps"}) {
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
        finite(eps);
    }
}

// Set 2's measurement-table converters, oak tree tables and density study on the demo data: each
// entry without a message, its files written with finite numbers only; the density figure saved.
TEST_F(SylvorMethodsDemo, SiteTableEntriesAndTheDensityFigure) {
    struct Case {
        int entry;
        const char* current; // the current list entry the entry works on, "" for none
        std::vector<const char*> files;
    };
    const Case cases[] = {
        {71, "", {"work/nscan.pth", "work/nscan.raw"}},
        {80, "", {"../../raw/bbb/All_P.pth"}},
        {5, "", {"../../PIPE/data/zorlen/spruce.raw", "../../PIPE/data/zorlen/spruce.pth", "zzz.prn"}},
        {3, "", {"../../raw/rand/nbsim1.raw", "../../raw/rand/nbsim2.raw"}},
        {44, "", {"../../raw/cambridge/Hatfield.raw", "../../raw/cambridge/Wytham.raw", "zzz.prn"}},
        {45, "", {"../../treerings/Norfolk/Wolm/Wolm.raw", "zzz.prn"}},
        {54, "", {"../../treerings/morvane/vax_raw/Raw2/fbindexra.w92"}},
        {48,
         "",
         {"../../treerings/EUROPE OAK/q/Belfast.txt", "../../treerings/EUROPE OAK/cph/Denmark.com",
          "../../treerings/EUROPE OAK/pp/Poland.raw"}},
        {49,
         "",
         {"../../treerings/EUROPE OAK/tegel/tegel.txt", "../../treerings/EUROPE OAK/tegel/tegel.raw"}},
        {51, "", {"../../treerings/ivrels/IVR01.mxd", "../../treerings/ivrels/IVR03.mxd"}},
        {50, "", {"../../treerings/ivrels/sites.fil", "../../treerings/ivrels/IVR02.pth"}},
        {57, "", {"../../treerings/wsl/lot1.mnd", "../../treerings/wsl/lot1.ptt"}},
        {52, "", {"../../treerings/wsl/her/h1.mxd", "../../treerings/wsl/her/h2.raw"}},
        {53, "", {"HUGcrns.crn"}},
        {6, "", {"Obzrel/obz1.raw", "Obzrel/obz1.pth"}},
        {8, "Obzrel/obz1.raw", {"Obzrel/obz1.ppp"}},
        {7, "", {"Obzrel/???.dat"}},
        {85, "", {"work/holt.sfi", "work/holtsfi.crn", "work/holt.rww"}},
        {86, "", {"work/swan.ind", "work/swansfm.crn"}},
        {18, "../../treerings/wsl/lot1.raw", {"zzzd.prn"}},
    };
    run_entry(2, 37); // an empty page to compare with
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        if (*c.current != '\0') {
            detdata::cnam(3) = core::pad(c.current, 60);
            detdata::cf = 3;
        }
        gfx::erase();
        heard.clear();
        run_entry(2, c.entry);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), std::vector<std::string>{});
        for (const char* f : c.files) {
            ASSERT_TRUE(fs::exists(f)) << f;
            std::ifstream in(f);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            EXPECT_FALSE(text.empty()) << f;
            for (const char* bad : {"nan", "inf", "***"})
                EXPECT_EQ(text.find(bad), std::string::npos) << f << " " << bad;
        }
    }
    EXPECT_TRUE(testsupport::eps_figure("Plot/Plot18.eps"));
    EXPECT_FALSE(testsupport::eps_figure("Plot/Plot85.eps"));
}

TEST_F(SylvorMethodsDemo, SiteConverterEntriesAndTheOakClimateStudy) {
    const auto type = [](int x, int y, const char* v) {
        gfx::test::click(x, y);
        gfx::test::keys(v);
    };
    const auto write_grid = [] { gfx::test::click(700, 800); };
    // Answers the next n message boxes.
    const auto answer = [](int n = 1) {
        for (int i = 0; i < n; ++i)
            gfx::test::click(100, 2000);
    };
    const auto met_reads = [](const std::string& name) {
        SCOPED_TRACE(name);
        detdata::mcf = 0;
        crcsutil::read_metf(name);
        ASSERT_EQ(detdata::mcf, 12);
        for (int s = 1; s <= 12; ++s)
            for (int r = 1; r <= detdata::myr(s); ++r)
                EXPECT_TRUE(std::isfinite(detdata::met(r, s)));
    };
    struct Case {
        int entry;
        std::function<void()> screen;       // clicks, keys and answers to message boxes after the entry
        std::vector<std::string> mets;      // climate files written
        std::vector<std::string> said = {}; // the prompts the entry shows, in order
    };
    const std::vector<Case> cases = {
        {4, nullptr, {}},
        {22,
         [&] {
             type(700, 910, "52.75\r");
             type(700, 1045, "20.25\r");
             write_grid();
         },
         {"D 52.75N 20.25E.met"}},
        {23, write_grid, {"T50N  5W.met"}},
        {24,
         [&] {
             type(700, 910, "35\r");
             type(700, 1045, "100\r");
             write_grid();
         },
         {}},
        // The half-degree global data sets (470,880 lines of 5,760 characters each) are not in
        // the demo tree.
        {25,
         [&] {
             write_grid();
             answer();
         },
         {},
         {"'../../clim/qor3.0/qorts3_2009tmp.dat' - Does not exist"}},
        {26, write_grid, {"T50N  5Wn.met"}},
        {27, write_grid, {"T50N  5Wv.met"}},
        {28, write_grid, {"T50N  5WL.met"}},
        {29, write_grid, {"T50N  5WH.met"}},
        {69, nullptr, {"../../raw/bbb/clim/stations/52737.met", "../../raw/bbb/clim/stations/52836.met"}},
        {70, nullptr, {}},
        // The Delingha table's name is a fixed absolute path.
        {72, [&] { answer(); }, {}, {"'/local/u417/raw/bbb/clim/DelinghaHom.prn' - Does not exist"}},
        {76, nullptr, {}},
        {77, nullptr, {}},
        // Its site code keeps 5 columns before -999, said.
        {78,
         nullptr,
         {},
         {"Vantle2002.crn - site codes cut to 5 characters, column 6 holding the sign of years before -999: "
          "Vantle as Vantl"}},
        {79, nullptr, {"vT62.5N  67.5E.dat", "vT67.5N  67.5E.dat", "vT62.5N  72.5E.dat"}},
        // Each block's heading shown and a key awaited.
        {81,
         [&] { answer(3); },
         {},
         {"tmp box 30N50N            tmp.90E110E                  19901995",
          "pre box 30N50N            pre.90E110E                  19901995",
          "cld box 30N50N            cld.90E110E                  19901995"}},
        // Reconstructed values as wide as their field keep a blank before them, a decimal fewer.
        {82,
         [&] { answer(); },
         {},
         {"../../raw/bbb/clim/recons.ind - values written with fewer decimals to fit their fields: 614"}},
        {10, nullptr, {}},
    };
    run_entry(2, 37); // an empty page to compare with
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        heard.clear();
        click_entry(c.entry);
        if (c.screen)
            c.screen();
        click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
        zibprocs::tfigs_menu(2);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), c.said);
        for (const std::string& m : c.mets)
            met_reads(m);
    }
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(testsupport::lines_of("pdsi" + std::to_string(k) + ".prn").size(), 109U);
    EXPECT_EQ(testsupport::lines_of("../../raw/bbb/clim/Clim QinghaiT.met").size(), 2U + 3 + 3);
    for (const char* crn : {"QSR2000.crn", "Orlk2002.crn", "Vantle2002.crn"}) {
        SCOPED_TRACE(crn);
        detdata::icf = 0;
        crcsutil::read_index(crn);
        EXPECT_EQ(detdata::icf, 1);
    }
    EXPECT_EQ(detdata::cfy(1), -5407);
    detdata::icf = 0;
    crcsutil::read_indsav("../../raw/bbb/clim/recons.ind");
    EXPECT_EQ(detdata::icf, 6);
    EXPECT_EQ(detdata::cfy(5), 1377);
    // The oak study's report and its saved figure.
    std::ifstream in("zzz.prn");
    const std::string report((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GT(report.size(), 31U * 69);
    for (const char* bad : {"nan", "inf", "***"})
        EXPECT_EQ(report.find(bad), std::string::npos) << bad;
    EXPECT_TRUE(testsupport::eps_figure("Plot/Plot10.eps"));
}

} // namespace
