// The China set through Sylvor's main menu and figure-set browser (set 8, "China") on the demo
// data set: a chosen entry runs without a missing-data message, writes its files with finite
// numbers, "Save this plot" right after writes its figure, and leaving the browser gives the
// user's list, files and options back.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/browser_page.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "testing/sylvor_start.h"
#include "utils/options_file.h"
#include "workbench/start.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

using testsupport::click_continue;
using testsupport::click_entry;
void click_china() { gfx::test::click(2700, 352 + 60 * (465 - 455)); } // main menu button 465
void click_quit() { gfx::test::click(2700, 52); }

// What the user had loaded: the list, its files, the current file and its series, the options.
struct UserState {
    std::string list;
    int files, current, series, detrending;
    std::vector<std::string> names;
    bool operator==(const UserState&) const = default;
};
UserState user_state() {
    UserState u{lnam, nfil, cf, nc, idt, {}};
    for (int k = 1; k <= nfil; ++k)
        u.names.push_back(core::rtrim(cnam(k)));
    return u;
}

// Sylvor in a fresh copy of the demo tree, with an options file of horizontal-line detrending
// (quick), over the clicks queued after `road`; every click must be used.
UserState run_sylvor(testsupport::SetsRoot& root, void (*road)()) {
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
    click_quit();
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::test::clear_script();
    return user_state();
}

// The files of the working directory's text reports hold no NaN or infinity.
void expect_finite(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    std::string t = s.str();
    for (char& c : t)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(t.find("nan"), std::string::npos) << file;
    EXPECT_EQ(t.find("inf"), std::string::npos) << file;
}

// Each entry's files (besides its figure), and the entries run before it in the same browser
// (those writing the files it reads); later steps add their entries.
struct Entry {
    int n;
    std::vector<const char*> files;
    std::vector<int> before = {};
    std::vector<std::string> said = {}; // what the visit says, in order
};
// The station-group climate files that entries 20-22 and 52 read.
const std::vector<int> kGroupFiles = {10, 11, 12, 14, 15, 16};
const Entry kEntries[] = {
    {3, {}},
    // Paper figures, site means and final chronologies.
    {50, {"zzz.prn"}},
    {51, {"zzz.prn"}},
    {56, {"zzz.prn"}},
    {57, {"zzz.prn"}},
    {61, {}},
    {62, {}},
    {66, {}},
    {67, {}},
    // Method comparisons.
    {45, {}},          // Dulan RCS curves
    {46, {"zzz.prn"}}, // Dulan chronologies
    {47, {}},          // Dulan 1-6 curves
    {48, {}},          // Dulan sites
    {63, {"zzz.prn"}}, // growth-rate groups
    {64, {"zzz.prn"}}, // one against four curves
    {65, {"zzz.prn"}}, // indices by age
    {68, {}},          // one to six curves
    {70, {}},          // single sites
    {71, {}},          // single sites from 1201
    {73, {"zzz.prn"}}, // EPS, DLH and GM
    {74, {"zzz.prn"}}, // EPS, all sites
    {77, {"zzz.prn"}}, // standard errors, 1 curve
    {78, {"zzz.prn"}}, // 2 curves
    {79, {"zzz.prn"}}, // 3 curves
    {80, {"zzz.prn"}}, // 4 curves
    // Station climate.
    {4, {}},
    {5, {}},
    {7, {"zzz.prn"}},
    {8, {"zzz.prn"}},
    {16, {"../../raw/bbb/clim/T_DDCQTY.met"}, {10, 11, 12, 14, 15}},
    {18, {"zzz.prn"}},
    {20, {"bbb.met"}, kGroupFiles},
    {21, {"bbb.met"}, kGroupFiles},
    {22, {"bbb.met"}, kGroupFiles},
    {23, {"bbb.met"}},
    {24, {"bbb.met"}},
    {25, {"bbb.met"}},
    {26, {"bbb.met"}},
    {27, {"bbb.met"}},
    {28, {"bbb.met"}},
    {29, {"bbb.met"}},
    {30, {"bbb.met"}},
    {52, {"zzz.prn", "../../raw/bbb/clim/P_DDCQTY.met"}, kGroupFiles},
    {83, {"zzz.prn"}},
    {84, {"bbb.met"}},
    {85, {"bbb.met"}},
    {86, {"bbb.met"}},
    {87, {"bbb.met"}},
    // Altitude and tree-level studies.
    {38, {"zzz.prn"}}, // tree clusters
    {34, {"zzz.prn"}}, // tree correlation matrices
    {35, {"zzz.prn"}}, // the same from 500
    {36, {"zzz.prn"}}, // the middle trees
    {31, {}},          // site chronologies
    {32, {"zzz.prn"}}, // volcanic years
    {33, {"zzz.prn"}}, // signal-free extremes
    {40, {"zzz.prn"}}, // altitude and growth rate
    {41, {"zzz.prn"}}, // altitude classes
    {42, {"zzz.prn"}}, // germination by altitude
    {43, {"zzz.prn"}}, // high and low trees
};

int g_entry = 0;
const std::vector<int>* g_before = nullptr;

// The user's state on the demo tree, from one run of Sylvor that visits nothing.
const UserState& state_before() {
    static const UserState before = [] {
        testsupport::SetsRoot plain;
        const UserState u = run_sylvor(plain, [] {});
        plain.leave();
        core::set_program(core::Program::kesta);
        return u;
    }();
    return before;
}

// One entry per test, so that the entries spread over the test program's parts.
class SylvorChinaEntry : public ::testing::TestWithParam<Entry> {};

TEST_P(SylvorChinaEntry, RunsAndTheBrowserGivesTheUsersStateBack) {
    const Entry& e = GetParam();
    const UserState& before = state_before();
    ASSERT_GT(before.files, 0);
    testsupport::Heard heard; // what the entry's visit says
    testsupport::SetsRoot root;
    g_entry = e.n;
    g_before = &e.before;
    const UserState after = run_sylvor(root, [] {
        click_china();
        for (int b : *g_before) {
            click_entry(b);
            click_continue();
        }
        click_entry(g_entry);
        for (int k = 0; k < 8; ++k) // Continue, also answering any message box the study shows
            click_continue();
        click_entry(2);
        click_continue();
        click_entry(1);
    });
    EXPECT_EQ(after, before);
    EXPECT_EQ(heard.said(), e.said);
    char eps[32];
    std::snprintf(eps, sizeof eps, "china/ch%02d.eps", e.n);
    EXPECT_TRUE(fs::exists(eps)) << eps;
    for (const char* f : e.files) {
        EXPECT_TRUE(fs::exists(f)) << f;
        expect_finite(f);
    }
    core::set_program(core::Program::kesta);
}

INSTANTIATE_TEST_SUITE_P(SylvorChinaDemo, SylvorChinaEntry, ::testing::ValuesIn(kEntries),
                         [](const ::testing::TestParamInfo<Entry>& i) {
                             return "Entry" + std::to_string(i.param.n);
                         });

// What the figures themselves place so: each figure's boxes, axis ranges and text positions are
// fixed, and these texts of theirs cross a neighbour, a box or the page's edge.
std::vector<testsupport::LayoutAllowance> china_layout() {
    std::vector<testsupport::LayoutAllowance> v = {
        {"Precipitation", "", "entry 52: the bar chart's legend stands inside the chart, among the bars", 990,
         755},
        {"b) With Trend(Solid) No Trend (Outline)", "",
         "entry 52: the bar chart's legend stands inside the chart, among the bars", 210, 755},
    };
    return v;
}

// Every entry of set 8 in one visit of the browser, in their order (the station-group files come
// before the entries that read them), with its "Continue" and a few clicks more for the message
// boxes an entry shows; each screen checked for texts that overlap or leave their places.
testsupport::LayoutCheck* g_layout = nullptr;

TEST(SylvorChinaDemo, EveryEntryLaidOut) {
    testsupport::SetsRoot root;
    const testsupport::Heard heard;
    testsupport::LayoutCheck layout(china_layout());
    g_layout = &layout;
    run_sylvor(root, [] {
        click_china();
        testsupport::script_every_entry(8, *g_layout);
    });
    g_layout = nullptr;
    layout.expect_none();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    core::set_program(core::Program::kesta);
}

} // namespace
