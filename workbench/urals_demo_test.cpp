// The Polar Urals uncertainty set through Sylvor's figure-set browser (set 4) on the demo data
// set: every entry once, each followed by "Continue", and "Save this plot" right after each entry
// that draws; nothing said (messages taken from core's message listener, as the browser clears the
// page at every pass), the bootstrap files and the figures written. Each input file of the set,
// removed from a copy, is said missing by an entry that reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/missing_inputs.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"
#include "workbench/start.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;

void urals_demo_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}

TEST(SylvorUralsDemo, EveryEntryOnce) {
    const int drawn[] = {12, 15, 16, 17, 18, 22, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41,
                         42, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,
                         61, 62, 63, 64, 65, 66, 67, 68, 69, 74, 75, 76, 77, 78, 79, 80};
    testsupport::SetsRoot root;
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    zibprocs::zib_setup();
    testsupport::open_test_page();
    detdata::lnam = "ars.fil";
    ASSERT_TRUE(zibprocs::start_initt());
    const std::string data = core::trim(detdata::cnam(detdata::cf));
    testsupport::LayoutCheck layout;
    layout.mark("set 4 opened");
    for (int n = 2; n <= 90; ++n) {
        layout.mark("set 4 entry " + std::to_string(n));
        urals_demo_click_entry(n);
        gfx::test::click(2800, 52);
        if (std::find(std::begin(drawn), std::end(drawn), n) != std::end(drawn)) {
            layout.mark("set 4 entry 2 after " + std::to_string(n));
            urals_demo_click_entry(2);
            gfx::test::click(2800, 52);
        }
    }
    urals_demo_click_entry(1);
    const testsupport::Heard heard;
    zibprocs::tfigs_menu(4);
    layout.expect_none();
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    // Entry 22 after entry 18 (which reads the Urals file into list place 1) still bootstraps the
    // user's current file.
    EXPECT_FALSE(fs::exists("../../raw/ural/urals.rawbootc"));
    for (const std::string& file :
         {std::string("Saved.boot"), std::string("Saved.bootc"), data + "boot", data + "bootc",
          std::string("yamal/ym203.eps"), std::string("Urals.boot"), std::string("zzz.prn"),
          std::string("PY_Chrons.prn"), std::string("UTab1.prn")})
        EXPECT_TRUE(fs::exists(file)) << file;
    // Thirteen rescaling blocks, each finite, and the adjusted files beside their groups.
    const std::string report = fixtures::slurp("Rescale_Pol.prn");
    int blocks = 0;
    for (std::size_t at = report.find("Mean adj"); at != std::string::npos;
         at = report.find("Mean adj", at + 1))
        ++blocks;
    EXPECT_EQ(blocks, 13);
    for (const char* bad : {"nan", "inf", "*", "Not adjusted"})
        EXPECT_EQ(report.find(bad), std::string::npos) << bad;
    EXPECT_TRUE(fs::exists("../../raw/polar/poula/polurootadj.mxd"));
    EXPECT_TRUE(fs::exists("../../raw/polar/polaradj.raw"));
    // The table of 17 sites: pairs of 100 common years or more, none of them below 5 valued years.
    const std::string table = fixtures::slurp("UTab1.prn");
    EXPECT_EQ(table.find("2.00"), std::string::npos);
    EXPECT_EQ(table.find("nan"), std::string::npos);
    for (int n : drawn) {
        char eps[32];
        std::snprintf(eps, sizeof eps, "yamal/ym2%02d.eps", n);
        EXPECT_TRUE(fs::exists(eps)) << eps;
    }
    core::set_program(core::Program::kesta);
}

// Each input file of the set (path under the sets folder) and the first entry of the set that
// reads it: without the file the entry says the file does not exist.
TEST(SylvorUralsDemo, EachInputFileMissingIsSaid) {
    const testsupport::SetInput cases[] = {
        {15, "raw/siberia/urals.raw"},
        {17, "raw/yam/supp/urals.boot"},
        {18, "raw/ural/urals.raw"},
        {31, "raw/polar/poula/larch.raw"},
        {31, "raw/polar/poula/larchm.raw"},
        {31, "raw/polar/poula/polurula.raw"},
        {31, "raw/polar/poula/pou_la_mod.raw"},
        {31, "raw/polar/poula/pou_la_modc.raw"},
        {31, "raw/polar/poula/pou_la_sub.raw"},
        {31, "raw/polar/poula/pou_la_subc.raw"},
        {31, "raw/polar/spruce/pou_pc.raw"},
        {31, "raw/polar/spruce/pou_pcm.raw"},
        {31, "raw/yam/yamalad.raw"},
        {31, "raw/yam/yamaladm.raw"},
        {31, "raw/yam/yml-all.raw"},
        {32, "raw/polar/polar.raw"},
        {32, "raw/polar/polarx.mxd"},
        {37, "raw/polar/polar.mxd"},
        {45, "raw/polar/poula/poluroot.raw"},
        {45, "raw/polar/poula/polustem.raw"},
        {46, "raw/polar/poula/poluroot.mxd"},
        {46, "raw/polar/poula/polustem.mxd"},
        {47, "raw/polar/poula/pou_la_stem.raw"},
        {48, "raw/polar/poula/pou_la_mod.mxd"},
        {48, "raw/polar/poula/pou_la_stem.mxd"},
        {51, "raw/polar/poula/poupolux.raw"},
        {51, "raw/polar/purla/purlax.raw"},
        {52, "raw/polar/poula/poupolux.mxd"},
        {52, "raw/polar/purla/purlax.mxd"},
        {53, "raw/polar/poula/polurulax.raw"},
        {54, "raw/polar/poula/polurulax.mxd"},
        {55, "raw/polar/purla/purlasi_scm.raw"},
        {55, "raw/polar/purla/purlasim.raw"},
        {56, "raw/polar/purla/purlasi_scm.mxd"},
        {56, "raw/polar/purla/purlasim.mxd"},
        {61, "raw/ural/polarmav.raw"},
        {61, "raw/ural/polarmav_nor.raw"},
        {61, "raw/ural/urals_nor.raw"},
        {70, "raw/polar/poula/pou_la.raw"},
        {70, "raw/ural/KEDVLANO.raw"},
        {70, "raw/ural/KHADYTLA.raw"},
        {70, "raw/ural/KHEYLANA.raw"},
        {70, "raw/ural/KOZHLASI.raw"},
        {70, "raw/ural/MUZYLASI.raw"},
        {70, "raw/ural/NADILASI.raw"},
        {70, "raw/ural/NONBLASI.raw"},
        {70, "raw/ural/PDP.rwl"},
        {70, "raw/ural/PLL.rwl"},
        {70, "raw/ural/PLO.rwl"},
        {70, "raw/ural/PLR.rwl"},
        {70, "raw/ural/SHCHLA.raw"},
        {70, "raw/ural/russ001.rwl"},
        {70, "raw/ural/russ002.rwl"},
        {74, "raw/polar/polarxs.mxd"},
    };
    testsupport::expect_each_missing_said(4, cases, nullptr, [] {
        detdata::lnam = "ars.fil";
        ASSERT_TRUE(zibprocs::start_initt());
    });
}

} // namespace
