// Set 9's step, slope and measured-data entries and set 2 through Sylvor's figure-set browser on the demo
// data set: each entry without a missing-data message, then "Save this plot"; each entry's report holds whole
// numbers only and its figure file a drawing; set 2 saves empty pages.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "figures/plot/plot.h"
#include "figures/scand/scand.h"
#include "platform/gfx.h"
#include "testing/kesta_setup.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

void click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}
void click_continue() { gfx::test::click(2800, 52); }

class SylvorMethodsDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        root_.enter();
        core::set_program(core::Program::sylvor);
        testsupport::reset_all();
        scand::reset();
        plot::reset();
        zibprocs::zib_setup();
        zibprocs::fill_set_labels();
        testsupport::open_test_page();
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
        click_entry(n);
        click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
        zibprocs::tfigs_menu(9);
        EXPECT_EQ(gfx::test::pending(), 0);
        for (const auto& m : testsupport::messages())
            EXPECT_EQ(m.find("missing"), std::string::npos) << m;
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
        EXPECT_GT(fs::file_size(eps), 3 * fs::file_size("scand/Scan03.eps")) << eps;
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
        click_entry(c.entry);
        click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
        zibprocs::tfigs_menu(9);
        EXPECT_EQ(gfx::test::pending(), 0);
        for (const auto& m : testsupport::messages())
            EXPECT_EQ(m.find("missing"), std::string::npos) << m;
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
        EXPECT_GT(fs::file_size(eps), 3 * fs::file_size("scand/Scan03.eps")) << eps;
        std::ifstream in(eps);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("nan"), std::string::npos) << eps;
        EXPECT_EQ(text.find("inf"), std::string::npos) << eps;
    }
}

TEST_F(SylvorMethodsDemo, SiteSetSavesEmptyPages) {
    for (int n : {37, 46, 55, 90}) {
        click_entry(n);
        click_continue();
        click_entry(2);
        click_continue();
    }
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(fs::exists("randexp.raw"));
    for (const char* eps : {"Plot/Plot37.eps", "Plot/Plot46.eps", "Plot/Plot55.eps", "Plot/Plot90.eps"}) {
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_EQ(fs::file_size(eps), fs::file_size("Plot/Plot37.eps")) << eps;
    }
    EXPECT_EQ(core::rtrim(plot::plnam(3)), "(3)   read Pek data");
}

TEST_F(SylvorMethodsDemo, SiteGroupEntriesAndTheirSavedFigures) {
    // The split entries work on the current raw file.
    detdata::cnam(1) = core::pad("../../raw/finnmrg.raw", 60);
    detdata::cf = 1;
    click_entry(37); // an empty page to compare with
    click_continue();
    click_entry(2);
    click_continue();
    click_entry(1);
    zibprocs::tfigs_menu(2);
    for (int n : {11, 12, 13, 31, 32, 33, 34, 35, 36}) {
        SCOPED_TRACE(n);
        gfx::erase();
        click_entry(n);
        click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
        zibprocs::tfigs_menu(2);
        EXPECT_EQ(gfx::test::pending(), 0);
        for (const auto& m : testsupport::messages())
            EXPECT_EQ(m.find("missing"), std::string::npos) << m;
        char eps[32];
        std::snprintf(eps, sizeof eps, "Plot/Plot%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_GT(fs::file_size(eps), 3 * fs::file_size("Plot/Plot37.eps")) << eps;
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
        click_entry(n);
        click_continue();
        click_entry(2);
        click_continue();
    }
    click_entry(1);
    zibprocs::tfigs_menu(2);
    EXPECT_EQ(gfx::test::pending(), 0);
    for (const auto& m : testsupport::messages())
        EXPECT_EQ(m.find("missing"), std::string::npos) << m;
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
        EXPECT_GT(fs::file_size(eps), 3 * fs::file_size("Plot/Plot03.eps")) << eps;
        finite(eps);
    }
}

} // namespace
