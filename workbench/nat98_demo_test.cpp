// The network set through Sylvor's main menu and figure-set browser (set 7, "Nat98") on the demo
// data set: every entry chosen in one visit, the site tables, regional files and comparisons
// built without a missing-data message and with finite numbers, the comparison figures saved,
// and leaving the browser gives the user's list, files and options back with a bank the user's
// menus take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/nat98/neur.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/sylvor_start.h"
#include "utils/index_file.h"
#include "utils/options_file.h"
#include "workbench/start.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

void nat98_click_entry(int n) {
    const int col = (n - 1) / 30, row = (n - 1) % 30;
    gfx::test::click(200 + col * 733 + 100, 200 + row * 50 + 10);
}
void nat98_click_continue() { gfx::test::click(2800, 52); }
void click_nat98() { gfx::test::click(2700, 352 + 60 * (464 - 455)); } // main menu button 464
void nat98_demo_click_quit() { gfx::test::click(2700, 52); }

// The list, its files, the current file and its series, the options.
struct Nat98DemoUserState {
    std::string list;
    int files, current, series, detrending;
    std::vector<std::string> names;
    bool operator==(const Nat98DemoUserState&) const = default;
};
Nat98DemoUserState nat98_demo_user_state() {
    Nat98DemoUserState u{lnam, nfil, cf, nc, idt, {}};
    for (int k = 1; k <= nfil; ++k)
        u.names.push_back(core::rtrim(cnam(k)));
    return u;
}

// Sylvor in the demo tree with horizontal-line detrending (quick), over the clicks `road` queues.
Nat98DemoUserState nat98_demo_run_sylvor(testsupport::SetsRoot& root, void (*road)()) {
    root.enter();
    core::set_program(core::Program::sylvor);
    testsupport::reset_sylvor();
    gfx::test::enable();
    reset_options();
    idt = 5;
    crcsutil::write_first_default();
    reset_options();
    reset_settings();
    road();
    nat98_demo_click_quit();
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    return nat98_demo_user_state();
}

void nat98_demo_expect_finite(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    EXPECT_FALSE(t.empty()) << file;
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(t.find("nan"), std::string::npos) << file;
    EXPECT_EQ(t.find("inf"), std::string::npos) << file;
}

// The entries that read what others write, in their order; each comparison figure saved. The
// age bands come first, since entry 85 writes the same report file after them.
const int kRoad[] = {5,  2, 3,  4, 79, 80, 9,  10, 11, 27, 76, 77, 2, 12, 14, 2,
                     21, 2, 83, 2, 84, 2,  85, 61, 2,  63, 2,  66, 2, 67, 2};
// What the road's entries say, in the road's order, each a key wait: entry 77's figure pauses
// with "A" after the page of each of abisko's 5 series, and saved, says that the file holds the
// first; entry 12 reads the "sf0" files entry 9
// wrote (no entry writes the unsuffixed names it looks for first) and says so for each. A
// message more would take a Continue click, and the road would skip an entry and its figure.
struct Nat98Said {
    int entry;
    const char* text;
};
const Nat98Said kSaid[] = {
    {77, "A"},
    {77, "A"},
    {77, "A"},
    {77, "A"},
    {77, "A"},
    {0, "nat98/nat77.eps holds the page of series 1 (abisk1) of 5"}, // saved after 77
    {12, "nat98/neurhug.crn not found - reading nat98/neurhugsf0.crn"},
    {12, "nat98/neurs20.crn not found - reading nat98/neurs20sf0.crn"},
    {12, "nat98/neurs100.crn not found - reading nat98/neurs100sf0.crn"},
};
int key_waits(int entry) {
    return static_cast<int>(std::count_if(std::begin(kSaid), std::end(kSaid),
                                          [entry](const Nat98Said& s) { return s.entry == entry; }));
}

TEST(SylvorNat98Demo, EveryEntryInOneVisit) {
    testsupport::SetsRoot plain;
    const Nat98DemoUserState before = nat98_demo_run_sylvor(plain, [] {});
    plain.leave();
    ASSERT_GT(before.files, 0);

    testsupport::SetsRoot root;
    testsupport::LayoutCheck layout; // every screen of every entry
    const testsupport::Heard heard;
    const Nat98DemoUserState after = nat98_demo_run_sylvor(root, [] {
        click_nat98();
        int prev = 3;
        for (int n : kRoad) {
            nat98_click_entry(n);
            for (int k = 0; k < key_waits(n); ++k)
                gfx::test::click(100, 2000);
            if (n == 2 && prev == 77)
                gfx::test::click(100, 2000); // which page the saved figure holds
            nat98_click_continue();
            prev = n;
        }
        for (int n = 5; n <= 90; ++n)
            if (std::find(std::begin(kRoad), std::end(kRoad), n) == std::end(kRoad)) {
                nat98_click_entry(n);
                nat98_click_continue();
            }
        nat98_click_entry(1);
    });
    layout.expect_none();
    EXPECT_EQ(after, before);
    EXPECT_LE(icf, kBankLimit); // entry 85 left a region of 424 chronologies
    std::vector<std::string> said;
    for (const Nat98Said& s : kSaid)
        said.push_back(s.text);
    EXPECT_EQ(heard.said(), said);
    EXPECT_EQ(testsupport::lines_of("../../raw/hug/site1998.prn").size(), 8u + 314u);
    EXPECT_EQ(testsupport::lines_of("../../raw/hug/site2001.prn").size(), 10u + 389u);
    for (const char* code : {"esib", "csib", "wsib", "neur", "seur", "ena", "nwna", "swna"})
        for (const char* v : {"ulvo.crn", "hugsf0.crn", "sp80sf0.crn", "sp80sf1.crn"})
            nat98_demo_expect_finite("../../raw/hug/" + std::string(code) + "/" + v);
    nat98_demo_expect_finite("zzz.prn");
    nat98_demo_expect_finite("zzz2.prn");
    for (const char* f : {"old_grid_TRW.crn", "old_grid_MXD.crn", "zzz5.prn", "zzz7.prn",
                          "../../raw/hug/N98_clim/gridT1_TRW.crn", "../../raw/hug/N98_clim/gridT1_MXD.crn"})
        nat98_demo_expect_finite(f);
    const auto report = testsupport::lines_of("zzz.prn");
    EXPECT_EQ(
        std::count_if(report.begin(), report.end(),
                      [](const std::string& l) { return l.find("Start  End Year") != std::string::npos; }),
        8);
    for (const char* f : nat98::kNeurFiles)
        nat98_demo_expect_finite(f);
    for (const char* f : {"nat98/t1_neurstats.prn", "nat98/corr_hug.prn", "nat98/corr_s20.prn",
                          "nat98/corr_s100.prn", "../../raw/mxd/abisko.hur", "../../raw/mxd/abisko.hum"})
        nat98_demo_expect_finite(f);
    for (const char* f :
         {"Tem3TRW.crn", "Tem3MXD.crn", "Grid_mean.prn", "Grid_TRW.prn", "Grid_MXD.prn", "zzz3.prn",
          "../../raw/hug/N98_clim/regclim.crn", "../../raw/hug/N98_clim/alltreeringboxes.txt"})
        nat98_demo_expect_finite(f);
    for (const char* eps :
         {"nat98/nat05.eps", "nat98/nat61.eps", "nat98/nat63.eps", "nat98/nat66.eps", "nat98/nat67.eps",
          "nat98/nat83.eps", "nat98/nat84.eps", "nat98/nat14.eps", "nat98/nat21.eps", "nat98/nat77.eps"})
        EXPECT_GT(fs::file_size(eps), 20000u) << eps;
    // Each regional file holds the 8 variance-adjusted and the 8 normalised series.
    for (const char* crn : {"Tem3TRW.crn", "Tem3MXD.crn"}) {
        icf = 0;
        crcsutil::read_index(crn, kSlots);
        EXPECT_EQ(icf, 16) << crn;
    }
    core::set_program(core::Program::kesta);
}

} // namespace
