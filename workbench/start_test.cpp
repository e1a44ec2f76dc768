// Sylvor from its entry on the test page: first start, the demo directory, the journal switch,
// typed list names, the last pass, every main-menu button's menu and back, and the figure-set
// browser (its clicks, "Save this plot", an entry of set 7 that runs nothing, the user's list and options
// back after leaving, a missing file chosen in it), and every module's data back at its start for a run.
#include "workbench/start.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "compare/plots.h"
#include "compare/xc_display.h"
#include "compare/xcorr.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "engine/engine_data.h"
#include "figures/china/china_data.h"
#include "figures/common/dispatch.h"
#include "figures/common/site_template.h"
#include "figures/nat98/nat98.h"
#include "figures/nat98/nat98_data.h"
#include "figures/odds/odds_data.h"
#include "figures/plot/plot.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "figures/scand/scand_data.h"
#include "figures/tornetrask/vantle_data.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "reports/rfigs_data.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/compare_setup.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/reset_check.h"
#include "testing/store_setup.h"
#include "testing/sylvor_start.h"
#include "testing/workdir.h"
#include "utils/graph.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/utils_data.h"
#include "workbench/browser.h"
#include "workbench/tables.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// Page positions of the main menu and the browser.
constexpr std::pair<int, int> kStartJournal{2700, 182}, kListName{800, 142}, kFileButton{1000, 202},
    kQuit{2700, 52}, kEntry1{300, 210}, kEntry2{300, 260}, kContinue{2800, 52}, kNowhere{100, 1900},
    kBrowserFile{1800, 52}, kGridExit{2140, 52};

void start_click(std::pair<int, int> p) { gfx::test::click(p.first, p.second); }
// The main menu's button k (455 to 466 in one column).
void start_menu(int k) { gfx::test::click(2700, 352 + 60 * (k - 455)); }

std::string contents(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Series in a Tucson file: the distinct names before the first blank.
int series_in(const std::string& file) {
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        names.insert(core::trim(l.substr(0, 8)));
    return static_cast<int>(names.size());
}

// Series in a Heidelberg file: its KeyCode lines.
int blocks_in(const std::string& file) {
    int n = 0;
    std::ifstream in(file);
    for (std::string l; std::getline(in, l);)
        n += l.rfind("KeyCode=", 0) == 0;
    return n;
}

int does_not_exist() { return static_cast<int>(gfx::test::texts_with(" - does not exist?").size()); }

class Sylvor : public ::testing::Test {
  protected:
    void SetUp() override { fresh(); }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        testsupport::reset_sylvor(); // nothing left for a later test
        work_.leave();
    }
    void fresh() {
        work_.enter("sylvor");
        testsupport::reset_sylvor();
        gfx::test::enable();
    }
    // The demo directory copied in, with an options file (Sylvor's layout) of horizontal-line
    // detrending, a quick curve fit.
    static void demo() {
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(), fs::copy_options::recursive);
        core::set_program(core::Program::sylvor);
        reset_options();
        idt = 5;
        crcsutil::write_first_default();
        reset_options();
        reset_settings();
    }
    // Runs Sylvor over the clicks queued; every click must have been used.
    static void run() {
        start_click(kQuit);
        EXPECT_EQ(zibprocs::sylvor(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    testsupport::WorkDir work_;
};

TEST_F(Sylvor, FirstStartInAnEmptyDirectory) {
    run();
    EXPECT_TRUE(core::sylvor());
    // Sylvor's label tables of the tree adjustment and the group chronologies (three codes each).
    EXPECT_EQ(gtrlab.size(), 3);
    EXPECT_EQ(bfclab.size(), 3);
    ASSERT_TRUE(fs::exists("RCSdefault.fil"));
    EXPECT_EQ(testsupport::lines_of("RCSdefault.fil").size(), 129u);
    EXPECT_EQ(fileok, 1);
    EXPECT_EQ(lfileok, 0);
    EXPECT_EQ(chronok, 0);
    EXPECT_EQ(does_not_exist(), 2); // 305 and 306
    EXPECT_EQ(cf, 0);
    EXPECT_EQ(nc, 0);
    const auto* name = gfx::test::find_text("?"); // the data-file button's own label
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 610);
    EXPECT_EQ(name->y, 192);
    EXPECT_NE(gfx::test::find_text("ars.fil"), nullptr);
    EXPECT_NE(gfx::test::find_text("Journal Off"), nullptr);
    EXPECT_NE(gfx::test::find_text("Scandinavia & Russia"), nullptr);
    EXPECT_NE(gfx::test::find_text("Current Data File"), nullptr);
}

TEST_F(Sylvor, DemoDirectoryReadsAndStandardisesTheFirstFile) {
    demo();
    testsupport::LayoutCheck layout; // the main menu's texts apart and inside their buttons
    run();
    layout.expect_none();
    EXPECT_EQ(lfileok, 1);
    EXPECT_EQ(chronok, 1);
    EXPECT_EQ(nfil, 6);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_EQ(idt, 5);
    EXPECT_GT(xyr, 300); // the chronology was built
    EXPECT_EQ(does_not_exist(), 0);
    EXPECT_NE(gfx::test::find_text("torn.rwl"), nullptr);
}

// A damaged current file in ars.fil and a damaged options file (read before the window opens,
// as it gives the window's size): what the first reading refused is shown in the window, each
// message in its box with its key wait, before the main menu takes a click, and nothing of it
// goes to standard error.
TEST_F(Sylvor, TheFirstReadingSaysWhatItRefusedInTheWindow) {
    demo();
    std::vector<std::string> options = testsupport::lines_of("RCSdefault.fil");
    ASSERT_GT(options.size(), 3u);
    options[1] = "abc";
    testsupport::write_lines("RCSdefault.fil", options);
    std::vector<std::string> rows = testsupport::lines_of("torn.rwl");
    ASSERT_GT(rows.size(), 40u);
    rows[2].replace(14, 6, " 3x71 "); // a ring of TN001A
    rows[30].replace(8, 4, "17!0");   // a decade's year
    testsupport::write_lines("torn.rwl", rows);
    // Each box read at its wait, while the page shows no main menu yet.
    std::vector<std::string> before_menu;
    bool menu = false;
    gfx::test::on_wait([&] {
        menu = menu || gfx::test::find_text("Current Data File") != nullptr;
        const std::vector<std::string> boxes = testsupport::messages();
        if (!menu && !boxes.empty())
            before_menu.push_back(boxes.back());
    });
    testsupport::Heard heard;
    gfx::test::keys(std::string(8, ' ')); // the boxes' keys, and keys the main menu ignores
    testing::internal::CaptureStderr();
    run();
    const std::string err = testing::internal::GetCapturedStderr();
    gfx::test::on_wait({});
    ASSERT_EQ(heard.said().size(), 4u);
    EXPECT_TRUE(heard.said()[0].starts_with("RCSdefault.fil line 2 ")) << heard.said()[0];
    EXPECT_TRUE(heard.said()[3].ends_with(" series not read")) << heard.said()[3];
    EXPECT_EQ(before_menu, heard.said());
    for (const std::string& said : heard.said())
        EXPECT_EQ(err.find(said), std::string::npos) << said;
    EXPECT_EQ(cf, 1);
    EXPECT_GE(nc, 1);
}

// A damaged current file's problems are said at the start, each once: leaving Curve-fit and
// entering RCS read the file again, unchanged, and say none of them again.
TEST_F(Sylvor, ADamagedFilesProblemsSaidOnceWhileItIsUnchanged) {
    demo();
    std::vector<std::string> rows = testsupport::lines_of("torn.rwl");
    ASSERT_GT(rows.size(), 40u);
    rows[30].replace(8, 4, "17!0"); // a decade's year
    testsupport::write_lines("torn.rwl", rows);
    testsupport::Heard heard;
    gfx::test::keys(std::string(6, ' ')); // the boxes' keys, and keys the main menu ignores
    for (const int k : {455, 456}) {
        start_menu(k);
        start_click({2760, 52});
        start_click(kNowhere);
    }
    run();
    const std::vector<std::string> told = testsupport::said_naming(heard, "torn.rwl");
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().ends_with(" series not read")) << told.back();
    EXPECT_TRUE(testsupport::each_once(told)) << told.size() << " said";
    EXPECT_GE(nc, 1);
}

TEST_F(Sylvor, JournalSwitch) {
    demo();
    // The options file with the journal on: its first line style starts with T.
    auto lines = testsupport::lines_of("RCSdefault.fil");
    ASSERT_EQ(lines.size(), 129u);
    ASSERT_EQ(lines[27][0], 'F');
    lines[27][0] = 'T';
    {
        std::ofstream out("RCSdefault.fil");
        for (const auto& l : lines)
            out << l << '\n';
    }
    const std::string before = contents("RCSdefault.fil");
    run();
    EXPECT_EQ(journal, 1);
    EXPECT_NE(gfx::test::find_text("Journal On"), nullptr);

    start_click(kStartJournal);
    run();
    EXPECT_EQ(journal, 0);
    EXPECT_NE(gfx::test::find_text("Journal Off"), nullptr);
    EXPECT_EQ(contents("RCSdefault.fil"), before);

    // Twice: on again.
    start_click(kStartJournal);
    start_click(kStartJournal);
    run();
    EXPECT_EQ(journal, 1);
}

TEST_F(Sylvor, TypedListNames) {
    demo();
    const int series = series_in("torn.rwl");
    start_click(kListName);
    gfx::test::keys("ab\r"); // two characters: nothing changes
    run();
    EXPECT_EQ(lnam, "ars.fil");
    EXPECT_EQ(nc, series);
    EXPECT_EQ(does_not_exist(), 0);

    // 25 characters, kept whole; no such list, so list and store stay.
    const std::string name = "sites_of_the_far_north.fl";
    ASSERT_EQ(name.size(), 25u);
    start_click(kListName);
    gfx::test::keys(name + "\r");
    run();
    EXPECT_EQ(lnam, name);
    EXPECT_EQ(lfileok, 0);
    EXPECT_EQ(nfil, 6);
    EXPECT_EQ(nc, series);
    EXPECT_EQ(does_not_exist(), 1);
    EXPECT_NE(gfx::test::find_text(name), nullptr);

    // Enter at once after an accepted name runs the start step again: the options file is read
    // again, so the journal switched on in the menu goes back to the file's "off".
    std::ofstream("two.fil") << "site1.rwl\nsite2.fh\n";
    start_click(kListName);
    gfx::test::keys("two.fil\r");
    start_click(kStartJournal);
    start_click(kListName);
    gfx::test::keys("\r");
    run();
    EXPECT_EQ(lnam, "two.fil");
    EXPECT_EQ(nfil, 2);
    EXPECT_EQ(nc, series_in("site1.rwl"));
    EXPECT_EQ(journal, 0);
    EXPECT_NE(gfx::test::find_text("Journal Off"), nullptr);
}

// A typed list whose file gives no series, and one with a name under three characters: the
// message while it waits for its key; then the list and file before stay current and named, the
// RCS menu works on that file, and the program goes on.
TEST_F(Sylvor, ABadListOrFileKeepsTheListAndFileBefore) {
    struct Case {
        const char* list;
        std::string message;
    };
    const Case cases[] = {{"bad.fil", "File type unknown notes.txt (tried Tucson, compact, Heidelberg)"},
                          {"short.fil", "No   2 filename too short " + core::pad("short.fil", 60)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        demo();
        std::ofstream("notes.txt") << "some words\nand more words\n";
        std::ofstream("bad.fil") << "notes.txt\nsite1.rwl\n";
        std::ofstream("short.fil") << "site1.rwl\nab\n";
        start_click(kListName);
        gfx::test::keys(std::string(c.list) + "\r");
        EXPECT_THROW(zibprocs::sylvor(), gfx::test::ScriptEnded);
        EXPECT_EQ(testsupport::messages(), std::vector<std::string>{c.message});
        TearDown();
        fresh();

        demo();
        std::ofstream("notes.txt") << "some words\nand more words\n";
        std::ofstream("bad.fil") << "notes.txt\nsite1.rwl\n";
        std::ofstream("short.fil") << "site1.rwl\nab\n";
        start_click(kListName);
        gfx::test::keys(std::string(c.list) + "\r");
        gfx::test::keys(" ");
        start_menu(456);
        start_click(kNowhere);   // a message of the engine, if one shows, takes it
        start_click({2760, 52}); // the RCS menu's Quit
        run();
        EXPECT_EQ(lnam, "ars.fil");
        EXPECT_EQ(nfil, 6);
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(core::rtrim(b(24).label), "torn.rwl");
        EXPECT_EQ(nc, series_in("torn.rwl"));
        EXPECT_EQ(does_not_exist(), 0);
        EXPECT_NE(gfx::test::find_text("torn.rwl"), nullptr);
        TearDown();
        fresh();
    }
}

// Series made in the comparison tools and not saved (kept when its menu was left): "Quit" and
// the window's close button say so once and end the program when the same is done next (a key
// is no action); a click between, or the other of the two, asks again; with nothing unsaved
// either ends at once.
TEST_F(Sylvor, QuitAndCloseWarnOnceAboutSeriesMadeInTheTools) {
    const std::string quit =
        "Quit drops 1 series made or changed here and not saved (Tmean-1): Save Files keeps it, "
        "or click Quit again to drop it";
    const std::string close =
        "Closing the window drops 1 series made or changed here and not saved (Tmean-1): Save "
        "Files keeps it, or close the window again to drop it";
    struct Road {
        std::vector<std::pair<int, int>> steps; // clicks; (0, 0) a close, (1, 0) a key
        std::vector<std::string> said;
    };
    const std::pair<int, int> shut{0, 0}, key{1, 0};
    const Road roads[] = {
        {{kQuit, key, kQuit}, {quit}},
        {{shut, key, shut}, {close}},
        {{shut, key, kQuit, kQuit}, {close, quit}},
        {{kQuit, shut, shut}, {quit, close}},
        {{kQuit, key, kStartJournal, kQuit, key, kQuit}, {quit, quit}},
    };
    for (const Road& r : roads) {
        fresh();
        testsupport::add_met("Tmean-1", 1901, 10, [](int y) { return y * 0.1; });
        chrondata::data.made_met(1) = 1;
        chron::keep_stores();
        mcf = 0;
        testsupport::Heard heard;
        for (const auto& st : r.steps)
            if (st == shut)
                gfx::test::close();
            else if (st == key)
                gfx::test::keys(" ");
            else
                start_click(st);
        EXPECT_EQ(zibprocs::sylvor(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), r.said);
        work_.leave();
    }
    // nothing unsaved: a close ends at once
    fresh();
    gfx::test::close();
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    // hand-made RCS curve assignments not saved (the detrending menus' Quit warns of them too):
    // the close says so, the next close ends
    fresh();
    crcsutil::data.srcs_unsaved = true;
    testsupport::Heard heard;
    gfx::test::close();
    gfx::test::keys(" ");
    gfx::test::close();
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Unsaved RCS curve assignments: Save SRCS, or close the "
                                                     "window again to drop them"});
}

// The longest warning Sylvor says (the close button with hand-made RCS curves and series of the
// longest names unsaved) and a message longer than the window is wide (a list of series names)
// are written in lines that each end inside the page, clear of one another and of the screen.
TEST_F(Sylvor, LongestWarningAndMessageFitTheWindow) {
    for (int i = 1; i <= 12; ++i)
        testsupport::add_met(std::string(18, 'W') + fixtures::fmt("%02d", i), 1901, 10,
                             [](int y) { return y * 0.1; });
    for (int i = 1; i <= 12; ++i)
        chrondata::data.made_met(i) = 1;
    chron::keep_stores();
    crcsutil::data.srcs_unsaved = true;
    testsupport::open_test_page();
    testsupport::Heard heard;
    testsupport::LayoutCheck layout;
    EXPECT_FALSE(zibprocs::may_close());
    ASSERT_EQ(heard.said().size(), 1u);
    const std::string warning = heard.said().front();
    EXPECT_GT(warning.size(), 250u); // longer than one line of the window
    std::string names;
    for (int i = 1; i <= 40; ++i)
        names += (i == 1 ? "" : ", ") + std::string(12, 'R') + fixtures::fmt("%02d", i) + " as " +
                 std::string(12, 'R') + fixtures::fmt("%02d", i) + "_2";
    gfx::test::keys("    "); // a key for each part it is said in
    core::message("Series renamed to make their names unique: " + names);
    EXPECT_LE(gfx::test::pending(), 2); // more lines than the strip has: said in two parts at least
    layout.check();
    layout.expect_none();
    std::string shown;
    for (const auto& t : gfx::test::texts()) {
        const gfx::test::Frame e = gfx::test::extent(t);
        EXPECT_LE(e.r, 2970.0) << t.text;
        EXPECT_LE(e.b, 2100.0) << t.text;
        if (t.x == 310)
            shown += t.text + " ";
    }
    // Every word of both texts is on the page.
    EXPECT_NE(shown.find("close the window again to drop them"), std::string::npos);
    EXPECT_NE(shown.find("RRRRRRRRRRRR40_2 - hit key to continue"), std::string::npos);
}

TEST_F(Sylvor, TheLastPassEndsLikeQuit) {
    for (int i = 0; i < 10000; ++i)
        start_click(kNowhere);
    EXPECT_EQ(zibprocs::sylvor(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// Each menu's clicks would do something else in the main menu, or leave clicks unused, if the
// menu had not opened: the file grid's second entry becomes current and is read; the detrending menus' Quit
// lies on the main menu's; the comparison menu reads its bank; the browsers' entry 1 is clicked
// on the main menu's file button.
TEST_F(Sylvor, EachButtonOpensItsMenuAndReturns) {
    struct Case {
        int button;
        std::vector<std::pair<int, int>> inside; // clicks in the menu, its exit last
    };
    std::vector<Case> cases = {
        {453, {{300, 262}, kGridExit}},
        {455, {kNowhere, {2760, 52}}},
        {456, {kNowhere, {2760, 52}}},
        {457, {kNowhere, {1850, 52}}},
    };
    for (int k = 458; k <= 466; ++k)
        cases.push_back({k, {{700, 210}}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        demo();
        if (c.button == 453)
            start_click(kFileButton);
        else
            start_menu(c.button);
        for (auto p : c.inside)
            start_click(p);
        start_click(kNowhere); // a message of the engine, if one shows, takes it
        run();
        EXPECT_EQ(cf, c.button == 453 ? 2 : 1);
        if (c.button == 457) {
            EXPECT_GT(icf, 0);
        }
        EXPECT_EQ(nc, c.button == 453 ? blocks_in("lapp.fh") : series_in("torn.rwl"));
        EXPECT_NE(gfx::test::find_text("Leave the Program"), nullptr);
        TearDown();
        fresh();
    }
}

// Sylvor's RCS, curve-fit and save menus laid out: the option labels in their narrower column
// through each transform and stabilisation, the data file by a path wider than its button, a
// typed directory wider than its field (each key's echo and the menu after it).
TEST_F(Sylvor, DetrendingAndSaveMenusKeepTheirTextsInPlace) {
    demo();
    const std::string path = "measurements/northern_sweden/abisko_valley/2026/torn.rwl";
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file("torn.rwl", path);
    std::ofstream("ars.fil") << path << "\nsite1.rwl\n";
    const std::string dir = "/home/researcher/tree-rings/northern_sweden/2026/chronologies";
    zibprocs::zib_setup(); // the tables, to aim the clicks
    const auto click = [](int k) { gfx::test::click((b(k).x1 + b(k).x2) / 2, (b(k).y1 + b(k).y2) / 2); };
    testsupport::LayoutCheck layout;
    std::set<std::string> seen; // every text of every page waited on
    gfx::test::on_wait([&] {
        layout.check();
        for (const auto& t : gfx::test::texts())
            seen.insert(core::rtrim(t.text));
    });
    layout.mark("RCS menu");
    start_menu(456);
    for (int k : {1, 1, 1, 5}) // Adaptive Power, Basal Area, No Transform; RBAR Stab On
        click(k);
    layout.mark("save menu: typed directory");
    click(31);
    click(202);
    gfx::test::keys(dir + "\r");
    click(199);
    layout.mark("curve-fit menu");
    click(23);
    start_menu(455);
    click(5);
    click(23);
    layout.mark("main menu");
    run();
    layout.expect_none();
    // The ends of the path and of the typed directory, behind "...", in their buttons.
    const auto shown_end = [&](const std::string& end) {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const std::string& t) { return t.starts_with("...") && t.ends_with(end); });
    };
    EXPECT_TRUE(shown_end("/2026/torn.rwl"));
    EXPECT_TRUE(shown_end("/chronologies"));
    EXPECT_TRUE(seen.contains("Basal Area"));
    EXPECT_EQ(cf, 1);
}

// ---- the browser

class Browser : public Sylvor {};

// A set without labels or dispatcher: the click's entry becomes the highlighted one (chc(1)),
// entry 1 leaves, clicks outside the entries change nothing.
TEST_F(Browser, ClickToEntry) {
    core::set_program(core::Program::sylvor);
    zibprocs::zib_setup();
    struct Case {
        int x, y, entry; // entry 3: the click picked nothing
    } const cases[] = {
        {201, 201, 1},                                       // top-left corner: leaves at once
        {201, 250, 2},                                       // just below the first row
        {2398, 1699, 90},                                    // bottom-right cell
        {932, 1000, 17},  {933, 1000, 47},                   // the columns are drawn 733 units wide
        {300, 1700, 31},  {1000, 1700, 61}, {2000, 1700, 3}, // bottom edge: next column; 91 ignored
        {2400, 500, 3},   {2399, 1699, 3},                   // right edge: a fourth column
        {100, 500, 3},    {300, 150, 3},                     // outside the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        gfx::test::click(c.x, c.y);
        if (c.entry != 1)
            start_click(kEntry1);
        zibprocs::tfigs_menu(99);
        EXPECT_EQ(chc(1), c.entry == 1 ? 3 : c.entry);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

TEST_F(Browser, SaveThisPlotTwicePassesThreeThenTwo) {
    demo();
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    fs::create_directory("rfigs");
    for (int k = 0; k < 2; ++k) {
        start_click(kEntry2);
        start_click(kContinue);
    }
    start_click(kEntry1);
    zibprocs::tfigs_menu(1);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(fs::exists("rfigs/rfig03.eps"));
    EXPECT_TRUE(fs::exists("rfigs/rfig02.eps"));
}

// Set 7: its labels, and an entry without a study waits for "Continue".
TEST_F(Browser, NetworkSetEntryWithoutStudy) {
    core::set_program(core::Program::sylvor);
    zibprocs::zib_setup();
    zibprocs::fill_set_labels();
    const std::pair<int, const core::Vec1<std::string>*> sets[] = {{7, &nat98::natnam}};
    for (const auto& [set, labels] : sets) {
        SCOPED_TRACE(set);
        ASSERT_EQ(labels->size(), 90);
        EXPECT_EQ((*labels)(1), core::pad("Exit end align", 30));
        EXPECT_EQ((*labels)(2), core::pad("Save this plot", 30));
        EXPECT_EQ((*labels)(3), core::pad("( 3) Hug 1998 sites", 30));
        EXPECT_EQ((*labels)(90), core::pad("(90)", 30));
        gfx::erase();
        gfx::test::click(1000, 1000); // entry 47
        start_click(kContinue);
        start_click(kEntry1);
        zibprocs::tfigs_menu(set);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(chc(1), 47);
        EXPECT_EQ(b(272).on, 0);
        EXPECT_NE(gfx::test::find_text("(47)"), nullptr);
    }
    EXPECT_EQ(core::rtrim(rfigs::rfnam(1)), "(1) Exit Figures Menu");
}

// An entry that reads a list of its own (entry 3, the chronologies of "crns.fil"): after the
// browser the main menu shows the user's list, file and options again.
TEST_F(Browser, LeavingRestoresTheUsersListAndOptions) {
    demo();
    start_click(kFileButton);
    gfx::test::click(300, 262); // the second file, lapp.fh
    start_click(kGridExit);
    start_menu(458);
    gfx::test::click(300, 325); // entry 3
    start_click(kContinue);
    start_click(kEntry1);
    start_click(kNowhere);
    run();
    EXPECT_EQ(lnam, "ars.fil");
    EXPECT_EQ(nfil, 6);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(core::rtrim(cnam(2)), "lapp.fh");
    EXPECT_EQ(idt, 5);
    EXPECT_EQ(core::rtrim(nam(1)), "LP001A");
    EXPECT_TRUE(fs::exists("crns.crn"));
    EXPECT_NE(gfx::test::find_text("lapp.fh"), nullptr);
}

// A listed file that has gone, chosen with the browser's file button: the file before stays
// current with its store, and the program goes on.
TEST_F(Browser, MissingFileChosenInTheBrowser) {
    demo();
    fs::remove("lapp.fh");
    start_menu(458);
    start_click(kBrowserFile);
    gfx::test::click(300, 262);
    start_click(kGridExit);
    start_click(kNowhere); // the message of the missing file
    start_click(kEntry1);
    start_click(kNowhere);
    run();
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_EQ(chronok, 1);
}

} // namespace

namespace {

// The button and message numbers that have a record in a help file.
std::pair<std::set<int>, std::set<int>> help_keys(const fs::path& file) {
    std::set<int> buttons, messages;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        const int more = std::stoi(line.substr(0, 2)), button = std::stoi(line.substr(2, 4)),
                  message = std::stoi(line.substr(6, 4)), n = std::stoi(line.substr(10, 4));
        if (button != 0) {
            EXPECT_TRUE(buttons.insert(button).second) << "two records for button " << button;
        }
        if (message != 0) {
            EXPECT_TRUE(messages.insert(message).second) << "two records for message " << message;
        }
        for (int j = 0; j < n; ++j)
            std::getline(in, line);
        if (more == 0)
            break;
    }
    return {buttons, messages};
}

TEST(SylvorHelp, TheMainMenuHasItsRecordsInTheDemoHelpFile) {
    const auto [buttons, messages] = help_keys(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn");
    for (int k = 451; k <= 466; ++k)
        EXPECT_TRUE(buttons.count(k)) << "no help record for button " << k;
    for (int k = 303; k <= 319; ++k)
        EXPECT_TRUE(messages.count(k)) << "no help record for message " << k;
}

// The main menu's records say what its buttons do: each figure set's browser runs its entries
// and saves where its "Save this plot" writes; "Chron's" names every chronology file it reads.
// The text lines of each button's record in the demo help file, joined by blanks.
std::map<int, std::string> button_texts() {
    std::map<int, std::string> text;
    std::ifstream in(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    while (std::getline(in, line)) {
        const int more = std::stoi(line.substr(0, 2)), button = std::stoi(line.substr(2, 4)),
                  n = std::stoi(line.substr(10, 4));
        std::string body;
        for (int j = 0; j < n && std::getline(in, line); ++j)
            body += line + " ";
        if (button != 0)
            text[button] = body;
        if (more == 0)
            break;
    }
    return text;
}

TEST(SylvorHelp, MainMenuRecordsSayWhatTheButtonsDo) {
    std::map<int, std::string> text = button_texts(); // button -> its text lines
    const std::pair<int, const char*> saves[] = {{459, "Plot/PlotNN.eps"}, {460, "yamal/ym1NN.eps"},
                                                 {461, "yamal/ym2NN.eps"}, {462, "other/othNN.eps"},
                                                 {464, "nat98/natNN.eps"}, {465, "china/chNN.eps"},
                                                 {466, "scand/ScanNN.eps"}};
    for (const auto& [button, eps] : saves) {
        EXPECT_NE(text[button].find(eps), std::string::npos) << button;
        EXPECT_NE(text[button].find("runs its study"), std::string::npos) << button;
    }
    for (const auto& [button, body] : text)
        EXPECT_EQ(body.find("not in this version"), std::string::npos) << button;
    for (const char* file : {"crns.crn in this folder", "Save CRN", "work/crns.crn", "clim.fil"})
        EXPECT_NE(text[457].find(file), std::string::npos) << file;
}

// The title of the help record drawn for the item under (msx, msy) in menu `id`; "" when none.
std::string help_title(int id) {
    gfx::erase();
    crcsutil::zib_help(id);
    for (const auto& t : gfx::test::texts())
        if (t.x == 88 && t.y == 1822)
            return core::rtrim(t.text);
    return "";
}

// Every button and message that the help key can find in a menu of Sylvor has a record of its
// own, not the file's last record, which answers for items without one. Each button of a
// menu's range is asked alone (shown while the others are hidden), as the menu may show it;
// each message box is asked with every button hidden.
TEST_F(Sylvor, EveryItemTheHelpKeyFindsHasItsOwnRecord) {
    core::set_program(core::Program::sylvor);
    testsupport::open_test_page();
    zibprocs::zib_setup();
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    const std::string fallback = "No help for this item";
    // The menus' help identifiers and button ranges; buttons no screen of Sylvor shows.
    const std::pair<int, std::pair<int, int>> menus[] = {{1, {1, 58}},
                                                         {2, {55, 61}},
                                                         {3, {66, 193}},
                                                         {4, {199, 224}},
                                                         {6, {264, 268}},
                                                         {7, {271, 273}},
                                                         {8, {340, 359}},
                                                         {9, {365, 384}},
                                                         {10, {391, 406}},
                                                         {13, {451, 466}},
                                                         {crcsutil::kSrcsHelp, {235, 254}},
                                                         {5, {243, 258}},
                                                         {18, {427, 446}},
                                                         {crcsutil::kContinueHelp, {272, 272}},
                                                         {crcsutil::kGridHelp, {468, 474}},
                                                         {27, {410, 423}}};
    const std::set<int> never = {346, 355, 417};
    std::vector<int> shown(b.size());
    for (int k = 1; k <= b.size(); ++k) {
        shown[k - 1] = b(k).on;
        b(k).on = 0;
    }
    int asked = 0;
    for (const auto& [id, range] : menus) {
        for (int k = range.first; k <= range.second; ++k) {
            if (b(k).x2 <= b(k).x1 || never.count(k))
                continue;
            b(k).on = 1;
            msx = (b(k).x1 + b(k).x2) / 2;
            msy = (b(k).y1 + b(k).y2) / 2;
            const std::string title = help_title(id);
            b(k).on = 0;
            EXPECT_EQ(mous, k) << "menu " << id;
            EXPECT_NE(title, fallback) << "no help record for button " << k << " of menu " << id;
            EXPECT_NE(title, "") << k;
            ++asked;
        }
        for (int m = 1; m <= madd.size(); ++m) {
            if (madd(m).x2 <= madd(m).x1)
                continue;
            msx = (madd(m).x1 + madd(m).x2) / 2;
            msy = (madd(m).y1 + madd(m).y2) / 2;
            const std::string title = help_title(id);
            if (mous == m) {
                EXPECT_NE(title, fallback) << "no help record for message " << m << " of menu " << id;
                ++asked;
            }
        }
    }
    for (int k = 1; k <= b.size(); ++k)
        b(k).on = shown[k - 1];
    EXPECT_GT(asked, 300); // the menus were found
    gfx::test::clear_script();
}

// Help during a wait finds only what that wait's page shows: its menu's buttons and captions
// and the status box, never an item of another screen whose shown flag stays set. The waits by
// the help identifier each passes: the page's buttons (all shown) and captions.
TEST_F(Sylvor, HelpInAWaitFindsNothingTheWaitDoesNotShow) {
    core::set_program(core::Program::sylvor);
    testsupport::open_test_page();
    zibprocs::zib_setup();
    std::ofstream("help.prn") << "Help\n----\n 0   0   0   0Found\n"; // the last record only
    struct Wait {
        const char* name;
        int id, first, last;
        std::set<int> captions;
    };
    const Wait waits[] = {
        {"RCS selection",
         crcsutil::kSrcsHelp,
         235,
         254,
         {235, 236, 237, 238, 239, 243, 244, 245, 246, 247, 248, 249, 250, 254}},
        {"its tree grid", 5, 243, 258, {243, 244, 245, 246, 247, 248, 249, 250, 254, 255, 257}},
        {"a figure's Continue", crcsutil::kContinueHelp, 272, 272, {}},
        {"a climate grid", crcsutil::kGridHelp, 468, 474, {33, 34}},
        {"index series", 18, 427, 446, {42}},
        {"regression", 27, 410, 423, {290, 291, 292, 293, 294, 295}},
    };
    for (const Wait& w : waits) {
        for (int k = w.first; k <= w.last; ++k)
            b(k).on = 1;
        int found = 0;
        for (int x = 50; x < 3000; x += 100)
            for (int y = 25; y < 2100; y += 50) {
                msx = x;
                msy = y;
                const std::string title = help_title(w.id);
                EXPECT_EQ(title, mous == 0 ? "" : "Found") << w.name;
                if (mous == 0)
                    continue;
                ++found;
                const bool own = (mous >= w.first && mous <= w.last) || w.captions.count(mous) || mous == 268;
                EXPECT_TRUE(own) << w.name << ": help at " << x << "," << y << " finds " << mous << " ("
                                 << title << ")";
            }
        EXPECT_GT(found, 0) << w.name;
    }
    gfx::test::clear_script();
}

// The file names (a name with a folder part or not, a dot and an extension) in a record's text.
std::set<std::string> files_named(const std::string& text) {
    static const std::regex name(R"([A-Za-z0-9_]+(/[A-Za-z0-9_]+)*\.(eps|prn|fil|met|crn))");
    std::set<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), name), end; m != end; ++m)
        names.insert(m->str());
    return names;
}

class SylvorHelpFiles : public testsupport::ComparePage {
  protected:
    SylvorHelpFiles() : ComparePage("helpfiles") {}
    // The files that `save` said it saved ("Saved <file>"), each message answered by a key.
    template <class F> static std::set<std::string> saved_by(int messages, F save) {
        testsupport::Heard heard;
        for (int i = 0; i < messages; ++i)
            gfx::test::keys(" ");
        save();
        std::set<std::string> files;
        for (const auto& t : heard.said())
            if (t.rfind("Saved ", 0) == 0 && fs::exists(t.substr(6)))
                files.insert(t.substr(6));
        return files;
    }
};

// The file names a save button's record gives are the files the button writes: every one of
// them, and no other.
TEST_F(SylvorHelpFiles, TheFilesASaveRecordNamesAreTheFilesTheButtonWrites) {
    const std::map<int, std::string> text = button_texts();
    auto named = [&](int k) {
        return text.count(k) != 0 ? files_named(text.at(k)) : std::set<std::string>{};
    };
    using Names = std::set<std::string>;
    EXPECT_EQ(named(33), Names{crcsutil::plot_ps_file(1)});
    EXPECT_EQ(named(60), Names{crcsutil::plot_ps_file(2)});
    EXPECT_EQ(named(38), Names{crcsutil::kDefaultFile});
    EXPECT_EQ(named(66), Names{crcsutil::kDefaultFile});

    toplin = botlin = 1;
    for (int s = 1; s <= 2; ++s)
        testsupport::add_met("Met" + std::to_string(s), 1901, 60, [s](int y) { return (y * (7 + s)) % 13; });
    int top = 1, bottom = 2;
    zibprocs::dsfyly(top, bottom);
    // "Save Plot" in each of the three plots.
    EXPECT_EQ(named(356), saved_by(3, [&] {
                  for (int mode : {350, 351, 352}) {
                      for (int k : {350, 351, 352})
                          b(k).hi = k == mode ? 1 : 0;
                      chrondata::drawon = 1;
                      chron::plot_index(top, bottom);
                  }
              }));
    // "Save Files" of the climate series menu with the name field blank.
    EXPECT_EQ(named(376), saved_by(1, [&] {
                  testsupport::choose({1});
                  b(382).label = std::string(kLabel, ' ');
                  int series = 1;
                  chron::store_op(1, chron::Op::Save, series, 382);
              }));
    // The cross-correlation report, and "Save .ps" of the table and of the plot.
    chron::xcor_tab();
    EXPECT_EQ(named(401), saved_by(1, [] { chron::write_xctab(); }));
    EXPECT_EQ(named(406), saved_by(2, [] {
                  for (int plot : {0, 1}) {
                      b(402).hi = plot;
                      b(406).hi = 1;
                      chron::plot_xc();
                  }
              }));
}

// A run of Sylvor from its start in a test sees every module's data at its program-start
// values, whatever an earlier test in the process left: the store and the utilities, the
// comparison's data, each figure set's, what the sets share (the site studies' pool, the
// dispatcher's last entry, which "Save this plot" redraws) and the drawing settings.
TEST(SylvorStart, EveryModuleBackToItsStartValues) {
    struct Module {
        const char* name;
        std::function<void()> dirty;
        std::function<bool()> fresh;
    };
    const auto module = [](const char* name, auto& live, auto dirty) {
        using D = std::remove_reference_t<decltype(live)>;
        return Module{name, [&live, dirty] { dirty(live); },
                      [&live] { return live == *std::make_unique<D>(); }};
    };
    const Module modules[] = {
        module("store", detdata::store_data, [](auto& d) { testsupport::dirty(d.nc); }),
        module("options", detdata::option_data, [](auto& d) { testsupport::dirty(d.idt); }),
        module("screen", detdata::screen_data, [](auto& d) { testsupport::dirty(d.b); }),
        module("warnings", stand::warn_data, [](auto& d) { testsupport::dirty(d.named); }),
        module("series files", stand::file_data, [](auto& d) { testsupport::dirty(d.saved_chron); }),
        module("engine", stand::engine_data, [](auto& d) { testsupport::dirty(d.sf_valid); }),
        module("settings", detdata::settings_data, [](auto& d) { testsupport::dirty(d.lth); }),
        module("utilities", crcsutil::data, [](auto& d) { testsupport::dirty(d.xwork); }),
        module("comparison", chrondata::data, [](auto& d) { testsupport::dirty(d.dsfy); }),
        module("china", china::data, [](auto& d) { testsupport::dirty(d.chron1_ready); }),
        module("nat98", nat98::data, [](auto& d) { testsupport::dirty(d.comp_ready); }),
        module("odds", odds::data, [](auto& d) { testsupport::dirty(d.odnam); }),
        module("plot", plot::data, [](auto& d) { testsupport::dirty(d.splits_ready); }),
        module("yamal2", yamal2::data, [](auto& d) { testsupport::dirty(d.boot_ready); }),
        module("scand", scand::data, [](auto& d) { testsupport::dirty(d.methods_ready); }),
        module("vantle", vantle::data, [](auto& d) { testsupport::dirty(d.abisko_ready); }),
        module("yamal1", yamal1::data, [](auto& d) { testsupport::dirty(d.fig2_ended); }),
        module("rfigs", rfigs::data, [](auto& d) { testsupport::dirty(d.last); }),
        module("site studies", study::site_data, [](auto& d) { testsupport::dirty(d.ended); }),
        module("dispatcher", study::dispatch_data, [](auto& d) { testsupport::dirty(d.entry); }),
    };
    for (const Module& m : modules)
        m.dirty();
    gfx::height(77); // and the drawing settings an earlier figure left
    gfx::angle(-20);
    for (const Module& m : modules)
        EXPECT_FALSE(m.fresh()) << m.name << ": the change did not reach it";
    testsupport::reset_sylvor();
    for (const Module& m : modules)
        EXPECT_TRUE(m.fresh()) << m.name << " is not back to its start values";
    EXPECT_TRUE(gfx::settings() == gfx::Settings{});
}

TEST_F(Sylvor, HelpKeyInTheMainMenu) {
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    gfx::test::help(kStartJournal.first, kStartJournal.second);
    gfx::test::help(2300, 1010); // message 319 beside "Scand"
    gfx::test::help(kQuit.first, kQuit.second);
    run();
    std::vector<std::string> titles;
    for (const auto& t : gfx::test::texts())
        if (t.x == 88 && t.y == 1822)
            titles.push_back(core::rtrim(t.text));
    EXPECT_EQ(titles, (std::vector<std::string>{"Journal switch (Sylvor)", "Scandinavia & Russia", "Quit"}));
}

} // namespace
