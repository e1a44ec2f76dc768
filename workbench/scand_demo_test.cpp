// Set 9 through Sylvor's figure-set browser on the demo data set: every entry from 2 to 90 once,
// each bound one followed by "Save this plot", with nothing said (messages taken from core's
// message listener, as the browser clears the page at every pass); the reports and figures the
// bound entries write. Each input file of the set, removed from a copy, is said missing by an
// entry that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "figures/scand/scand.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/eps_box.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/missing_inputs.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

// The texts of set 9 that its documented layouts place so.
const std::string kEaNames =
    "entry 80 writes the twelve site names 150 units apart at text height 22, wider than that";
const std::vector<testsupport::LayoutAllowance> kScandLayout = {
    {"12.0", "20.0",
     "entry 42 stacks its twelve month strips 10 units apart: the lowest level label of one strip meets "
     "the highest of the next"},
    {"Blickling", "Felbrigg", kEaNames},
    {"Hethersett", "Hevingham", kEaNames},
    {"Hevingham", "Sandringham", kEaNames},
    {"Sandringham", "Cambridge", kEaNames},
    {"Cambridge", "CastleAcre", kEaNames},
    {"CastleAcre", "Norwich", kEaNames},
};

void scand_demo_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

TEST(SylvorScandDemo, EveryEntryOnceAndEachBoundFigureSaved) {
    const int bound[] = {7,  14, 31, 32, 33, 34, 35, 36, 37, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                         49, 52, 55, 56, 57, 58, 59, 64, 65, 66, 67, 68, 71, 84, 85, 86, 88, 89, 90};
    testsupport::SetsRoot root;
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    scand::reset();
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    testsupport::open_test_page();
    stand::axis_settings(20); // the axis settings of Sylvor's start-up, kept by its screen
    testsupport::LayoutCheck layout(kScandLayout);
    layout.mark("set 9 opened");
    for (int n = 2; n <= 90; ++n) {
        layout.mark("set 9 entry " + std::to_string(n));
        scand_demo_click_entry(n);
        gfx::test::click(2800, 52);
        if (std::find(std::begin(bound), std::end(bound), n) != std::end(bound)) {
            layout.mark("set 9 entry 2 after " + std::to_string(n));
            scand_demo_click_entry(2);
            gfx::test::click(2800, 52);
        }
    }
    scand_demo_click_entry(1);
    const testsupport::Heard heard;
    zibprocs::tfigs_menu(9);
    layout.expect_none();
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    for (const char* f : {"zzz.prn", "crns.crn", "Rescale_tthh.prn", "../../raw/tthh/tthh_origadj.raw",
                          "Tornedalen.prn", "Torn_Finn.prn"})
        EXPECT_TRUE(fs::exists(f)) << f;
    for (int n : bound) {
        char eps[32];
        std::snprintf(eps, sizeof eps, "scand/Scan%02d.eps", n);
        ASSERT_TRUE(fs::exists(eps)) << eps;
        EXPECT_TRUE(testsupport::eps_figure(eps)) << eps;
    }
    core::set_program(core::Program::kesta);
}

// Each input file of the set (path under the sets folder) and the first entry of the set that
// reads it: without the file the entry says the file does not exist.
TEST(SylvorScandDemo, EachInputFileMissingIsSaid) {
    const testsupport::SetInput cases[] = {
        {4, "raw/torn/alltrw.raw"},         {4, "raw/torn/torn-liv.raw"},
        {5, "raw/yam/yml-all.raw"},         {6, "raw/finnmrg.raw"},
        {9, "raw/RCS/finn150.raw"},         {9, "raw/RCS/finn200.raw"},
        {9, "raw/RCS/finn250.raw"},         {9, "raw/RCS/finn300.raw"},
        {9, "raw/RCS/finn350.raw"},         {31, "clim/canada/dawsonCHTD.dat"},
        {31, "clim/canada/dawsonGHCN.dat"}, {32, "raw/tthh/tthh_allm.raw"},
        {37, "raw/tthh/tthh_all.raw"},      {39, "raw/tthh/tthh.raw"},
        {40, "raw/tthh/tthhymb.prn"},       {42, "clim/canada/montemp/mm2100402.txt"},
        {52, "raw/tthh/tthh_orig.raw"},     {52, "raw/tthh/tthh_upda.raw"},
        {61, "raw/torn/S88G0812.raw"},      {61, "raw/torn/S88G1112A.mxd"},
        {62, "raw/yam/yamalad.raw"},        {80, "raw/EAoak/bli.raw"},
        {80, "raw/EAoak/cam.raw"},          {80, "raw/EAoak/cas.raw"},
        {80, "raw/EAoak/fel.raw"},          {80, "raw/EAoak/fox.raw"},
        {80, "raw/EAoak/het.raw"},          {80, "raw/EAoak/hev.raw"},
        {80, "raw/EAoak/nor.raw"},          {80, "raw/EAoak/otl.raw"},
        {80, "raw/EAoak/pas.raw"},          {80, "raw/EAoak/pet.raw"},
        {80, "raw/EAoak/san.raw"},          {81, "raw/euroak/germ1000.raw"},
        {88, "clim/swetemp.raw"},           {89, "raw/advance.raw"},
        {89, "raw/tornetrask.raw"},
    };
    testsupport::expect_each_missing_said(
        9, cases, [] { scand::reset(); }, nullptr);
}

} // namespace
