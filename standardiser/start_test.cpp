// Kesta from its entry on the test page: first start, the demo directory, typed list names,
// the two figure-set browsers, a program stop and the help key; and the help file that the
// help table reaches.
#include "standardiser/start.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "platform/session.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/save_fixture.h"
#include "utils/index_file.h"
#include "utils/mouse.h"
#include "utils/options_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// Page positions of the start menu and the browser.
constexpr std::pair<int, int> kListName{800, 142}, kQuit{2700, 52}, kStartFigures{2700, 472},
    kVantle{2700, 532}, kEntry1{300, 210}, kEntry2{300, 260}, kContinue{2800, 52}, kNowhere{1500, 1000},
    kCurveFit{2700, 292}, kRcs{2700, 352}, kRcsQuit{2760, 52};

void click(std::pair<int, int> p) { gfx::test::click(p.first, p.second); }

class Kesta : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("kesta");
        testsupport::reset_all();
        reset_settings();
        gfx::test::enable();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }
    // The demo directory copied in, with an options file of horizontal-line detrending (a
    // quick curve fit) when `quick`.
    static void demo(bool quick) {
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(), fs::copy_options::recursive);
        if (quick) {
            reset_options();
            idt = 5;
            crcsutil::write_first_default();
            reset_options();
            reset_settings();
        }
    }
    // Series in a Tucson file: the distinct names before the first blank.
    static int series_in(const std::string& file) {
        std::set<std::string> names;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);)
            names.insert(core::trim(l.substr(0, 8)));
        return static_cast<int>(names.size());
    }
    // Series in a Heidelberg file: its KeyCode lines.
    static int blocks_in(const std::string& file) {
        int n = 0;
        std::ifstream in(file);
        for (std::string l; std::getline(in, l);)
            n += l.rfind("KeyCode=", 0) == 0;
        return n;
    }
    static std::string first_line(const std::string& file) {
        std::ifstream in(file);
        std::string l;
        std::getline(in, l);
        return l;
    }
    static int does_not_exist() {
        return static_cast<int>(gfx::test::texts_with(" - does not exist?").size());
    }
    // Runs Kesta on the script queued so far, which ends while a message waits for its key: the
    // texts of the messages on the page then. The store and the settings are then made afresh.
    static std::vector<std::string> waiting_message() {
        EXPECT_THROW(kestaprocs::kesta(), gfx::test::ScriptEnded);
        const std::vector<std::string> shown = testsupport::messages();
        testsupport::reset_all();
        reset_settings();
        gfx::test::enable();
        return shown;
    }
    testsupport::WorkDir work_;
};

TEST_F(Kesta, FirstStartInAnEmptyDirectory) {
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_TRUE(fs::exists("RCSdefault.fil"));
    EXPECT_EQ(testsupport::lines_of("RCSdefault.fil").size(), 127u);
    EXPECT_EQ(fileok, 1); // written, then read
    EXPECT_EQ(lfileok, 0);
    EXPECT_EQ(chronok, 0);
    EXPECT_EQ(does_not_exist(), 2);
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(cf, 0);
    // The list name on its button; the file button shows its own label.
    EXPECT_NE(gfx::test::find_text("ars.fil"), nullptr);
    EXPECT_NE(gfx::test::find_text("?"), nullptr);
    // The option codes came from the file just written.
    EXPECT_EQ(sfono, 10);
    EXPECT_EQ(rdtno, 60);
}

TEST_F(Kesta, DemoDirectoryReadsTheListAndTheFirstFile) {
    demo(false);
    click(kNowhere); // a message of the engine, if any, takes it; else it chooses nothing
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(lfileok, 1);
    EXPECT_EQ(chronok, 1);
    EXPECT_EQ(nfil, 6);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(core::rtrim(cnam(1)), "torn.rwl");
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_EQ(does_not_exist(), 0);
    const auto* name = gfx::test::find_text("torn.rwl");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 610);
    EXPECT_EQ(name->y, 192);
}

// The flags beside the list and file names are what is true of the files when the menu is drawn,
// not when the start last looked: a menu left since (RCS Detrend) may have read both, or either
// may have gone.
TEST_F(Kesta, TheStartMenuSaysWhatIsTrueOfItsFilesNow) {
    testsupport::open_test_page();
    kestaprocs::kesta_setup();
    std::ofstream("ars.fil") << "gp.rwl\n";
    std::ofstream("gp.rwl") << "x\n";
    lnam = "ars.fil";
    nfil = 1;
    cnam(1) = core::pad("gp.rwl", 60);
    cf = 1;
    lfileok = chronok = 0; // as a start before the files were there left them
    kestaprocs::draw_start_common(465);
    EXPECT_EQ(does_not_exist(), 0);
    EXPECT_EQ(lfileok, 1);
    EXPECT_EQ(chronok, 1);

    fs::remove("gp.rwl");
    gfx::erase();
    kestaprocs::draw_start_common(465);
    EXPECT_EQ(does_not_exist(), 1);
    EXPECT_EQ(lfileok, 1);
    EXPECT_EQ(chronok, 0);
}

TEST_F(Kesta, TheFirstFileIsDetrended) {
    demo(true);
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(idt, 5);
    EXPECT_EQ(nc, series_in("torn.rwl"));
    ASSERT_GT(xyr, 300);
    EXPECT_EQ(xfy, *std::min_element(&fy(1), &fy(1) + nc));
    // Indices of a horizontal line: each series' rings over their mean.
    int good = 0;
    for (int j = 1; j <= yr(1); ++j)
        good += dx(ring_pos(1, j)) > 0;
    EXPECT_EQ(good, yr(1));
}

// A damaged current file's problems are said at the start, each once: leaving Curve-fit and
// entering RCS read the file again, unchanged, and say none of them again.
TEST_F(Kesta, ADamagedFilesProblemsSaidOnceWhileItIsUnchanged) {
    demo(true);
    std::vector<std::string> rows = testsupport::lines_of("torn.rwl");
    ASSERT_GT(rows.size(), 40u);
    rows[30].replace(8, 4, "17!0"); // a decade's year
    testsupport::write_lines("torn.rwl", rows);
    testsupport::Heard heard;
    gfx::test::keys(std::string(6, ' ')); // the boxes' keys, and keys the start menu ignores
    click(kCurveFit);
    click(kRcsQuit);
    click(kNowhere);
    click(kRcs);
    click(kRcsQuit);
    click(kNowhere);
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    const std::vector<std::string> told = testsupport::said_naming(heard, "torn.rwl");
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(told.back().ends_with(" series not read")) << told.back();
    EXPECT_TRUE(testsupport::each_once(told)) << told.size() << " said";
    EXPECT_GE(nc, 1);
}

TEST_F(Kesta, TypedListNames) {
    demo(true);
    click(kListName);
    gfx::test::keys("ab\r"); // two characters: nothing changes
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(lnam, "ars.fil");
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_EQ(does_not_exist(), 0);

    // A longer name is taken whole; it does not exist, so the store stays.
    const std::string name = "a_list_of_sites_in_the_north.fil";
    click(kListName);
    gfx::test::keys(name + "\r");
    click(kListName);
    gfx::test::keys("x\r"); // one character: the label typed before comes back and is read again
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(lnam, name);
    EXPECT_EQ(lfileok, 0);
    EXPECT_EQ(chronok, 1);
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_EQ(does_not_exist(), 1);
    EXPECT_NE(gfx::test::find_text(name), nullptr);

    // A list of its own: the current entry stays at its position.
    std::ofstream("two.fil") << "site1.rwl\nsite2.fh\n";
    click(kListName);
    gfx::test::keys("two.fil\r");
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(nfil, 2);
    EXPECT_EQ(nc, series_in("site1.rwl"));
}

// A typed list whose file cannot be read (no raw layout, or missing): the reader's message; the
// list and file before stay current and named, and the RCS menu works on that file's series.
TEST_F(Kesta, ATypedListWhoseFileFailsKeepsTheFileBefore) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {{"notes.txt", "File type unknown notes.txt (tried Tucson, compact, Heidelberg)"},
                          {"gone.rwl", "gone.rwl Raw data file does not exist"}};
    demo(true);
    std::ofstream("notes.txt") << "some words\nand more words\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream("bad.fil") << c.file << "\nsite1.rwl\n";
        click(kListName);
        gfx::test::keys("bad.fil\r");
        EXPECT_EQ(waiting_message(), std::vector<std::string>{c.message});

        click(kListName);
        gfx::test::keys("bad.fil\r");
        gfx::test::keys(" "); // the reader's message
        click(kRcs);
        click(kRcsQuit);
        click(kQuit);
        EXPECT_EQ(kestaprocs::kesta(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(lnam, "ars.fil");
        EXPECT_EQ(nfil, 6);
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(core::rtrim(b(24).label), "torn.rwl");
        EXPECT_EQ(nc, series_in("torn.rwl"));
        EXPECT_EQ(lfileok, 1);
        EXPECT_EQ(chronok, 1);
        EXPECT_NE(gfx::test::find_text("ars.fil"), nullptr);
        EXPECT_NE(gfx::test::find_text("torn.rwl"), nullptr);
        EXPECT_EQ(does_not_exist(), 0);
        testsupport::reset_all();
        reset_settings();
        gfx::test::enable();
    }
}

// With no series read, the menus that need them say so and draw nothing.
TEST_F(Kesta, WithoutSeriesTheDetrendMenusSaySo) {
    std::ofstream("ars.fil") << "notes.txt\n";
    std::ofstream("notes.txt") << "some words\n";
    for (const auto& menu : {kRcs, kCurveFit}) {
        gfx::test::keys(" "); // the reader's message at the start, said once (RCS reads the file again)
        click(menu);
        const auto shown = waiting_message();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "No raw data loaded"), 1);
        EXPECT_EQ(gfx::test::find_text("Calc CRN"), nullptr);
    }
    gfx::test::keys(" ");
    click(kRcs);
    gfx::test::keys(" ");
    click(kCurveFit);
    gfx::test::keys(" ");
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(nc, 0);
    EXPECT_NE(gfx::test::find_text("notes.txt"), nullptr);
}

// A list the reader refuses (a name under three characters, a blank line): its message, and
// the list and file before stay; at the first start the program starts with an empty list. The
// program goes on either way.
TEST_F(Kesta, ARefusedListKeepsTheListBeforeAndTheProgramGoesOn) {
    demo(true);
    std::ofstream("short.fil") << "site1.rwl\nab\n";
    click(kListName);
    gfx::test::keys("short.fil\r");
    EXPECT_EQ(waiting_message(),
              std::vector<std::string>{"No   2 filename too short " + core::pad("short.fil", 60)});
    click(kListName);
    gfx::test::keys("short.fil\r");
    gfx::test::keys(" ");
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(lnam, "ars.fil");
    EXPECT_EQ(nfil, 6);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(nc, series_in("torn.rwl"));
    EXPECT_NE(gfx::test::find_text("ars.fil"), nullptr);

    // First start on a list with a blank line.
    testsupport::reset_all();
    reset_settings();
    gfx::test::enable();
    std::ofstream("ars.fil") << "site1.rwl\n\nsite2.fh\n";
    EXPECT_EQ(waiting_message(),
              std::vector<std::string>{"No   2 filename too short " + core::pad("ars.fil", 60)});
    gfx::test::keys(" ");
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(nfil, 0);
    EXPECT_EQ(cf, 0);
    EXPECT_EQ(nc, 0);
    EXPECT_NE(gfx::test::find_text("?"), nullptr);
}

TEST_F(Kesta, FigureSetBrowsersOpenAndLeave) {
    demo(true);
    click(kStartFigures);
    click(kEntry2); // "Save this plot" of entry 3
    click(kContinue);
    click(kEntry1);
    click(kVantle);
    click(kEntry2);
    click(kContinue);
    click(kEntry1);
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_TRUE(fs::exists("rfigs/rfig03.eps"));
    EXPECT_TRUE(fs::exists("vantle/irv03.eps"));
    // Back in the start menu with the store detrended again.
    EXPECT_NE(gfx::test::find_text("Vantle Paper"), nullptr);
    EXPECT_GT(xyr, 300);
}

// The raw-data reports through the browser: raw statistics of the list, the tree figure by
// last year and its EPS copy, the batch of chronologies; back in the start menu.
TEST_F(Kesta, RawDataReportsThroughTheBrowser) {
    demo(true);
    click(kStartFigures);
    gfx::test::click(300, 425); // entry 5: raw statistics
    click(kContinue);
    gfx::test::click(300, 975); // entry 16: trees by last year
    click(kContinue);
    click(kEntry2); // "Save this plot" of entry 16
    click(kContinue);
    gfx::test::click(300, 325); // entry 3: the chronologies of "crns.fil"; asks over the demo's crns.crn
    gfx::test::click(300, 325); // clicked again at once: replaced
    click(kContinue);
    click(kEntry1);
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    const auto stats = testsupport::lines_of("rawstats.prn");
    ASSERT_EQ(stats.size(), 1u + 6u + 3u);
    EXPECT_EQ(core::rtrim(stats[1].substr(0, 60)), "torn.rwl");
    EXPECT_TRUE(fs::exists("rfigs/rfig16.eps"));
    EXPECT_GT(fs::file_size("rfigs/rfig16.eps"), 10000u);
    icf = 0;
    crcsutil::read_index("crns.crn");
    EXPECT_EQ(icf, 3);
    EXPECT_EQ(core::rtrim(wnam(3)), "abis RCSF");
}

TEST_F(Kesta, BrowserShowsItsLabelsAndTheCurrentEntry) {
    demo(true);
    click(kStartFigures);
    gfx::test::click(1000, 1000); // entry 47: runs nothing, then "Continue"
    click(kContinue);
    gfx::test::click(2400, 500); // the grid's right edge: no entry
    gfx::test::click(300, 1700); // its bottom edge: entry 31
    click(kContinue);
    click(kEntry1);
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// The browser's file button: the file grid's choice becomes the current file, read and
// standardised; a listed file that has gone keeps the file before, and the program goes on.
TEST_F(Kesta, BrowserFileButtonChoosesTheCurrentFile) {
    for (const bool gone : {false, true}) {
        SCOPED_TRACE(gone);
        demo(true);
        if (gone)
            fs::remove("lapp.fh");
        click(kStartFigures);
        gfx::test::click(1800, 52);  // the current file: the file grid
        gfx::test::click(300, 262);  // its second entry, lapp.fh
        gfx::test::click(2140, 52);  // Exit
        gfx::test::click(100, 1900); // outside the grid: the message of a missing file, if one shows
        click(kEntry1);
        click(kQuit);
        EXPECT_EQ(kestaprocs::kesta(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(cf, gone ? 1 : 2);
        EXPECT_EQ(nc, gone ? series_in("torn.rwl") : blocks_in("lapp.fh"));
        EXPECT_EQ(core::rtrim(nam(1)), gone ? core::trim(first_line("torn.rwl").substr(0, 8)) : "LP001A");
        gfx::test::clear_script();
        work_.leave();
        work_.enter("kesta");
        testsupport::reset_all();
        reset_settings();
        gfx::test::enable();
    }
}

// An options file that can be neither written nor read (a link into a folder that is not
// there): the write's error box and the message, then Kesta goes on to its start menu.
TEST_F(Kesta, AnOptionsFileThatCannotBeWrittenOrReadDoesNotEndTheProgram) {
    fs::create_symlink("no_folder/options", "RCSdefault.fil");
    gfx::test::keys("ab"); // the write's error box, then the message
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// A stop in a run as Kesta's shows its text on the page until a key, and the run ends with
// status 1.
TEST_F(Kesta, AStopShowsItsTextUntilAKey) {
    gfx::test::keys("x");
    const int status = gfx::run_window(
        [] {
            stand::graph_start("XWIN");
            core::stop("Stopped here");
        },
        [] { gfx::hold_stop_text(); });
    EXPECT_EQ(status, 1);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_FALSE(gfx::test::texts_with("Stopped here").empty());
}

TEST_F(Kesta, HelpKeyInTheStartMenu) {
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    gfx::test::help(kQuit.first, kQuit.second);
    gfx::test::help(1100, 142); // message 306 beside the list name
    click(kQuit);
    EXPECT_EQ(kestaprocs::kesta(), 0);
    std::vector<std::string> titles;
    for (const auto& t : gfx::test::texts())
        if (t.x == 88 && t.y == 1822)
            titles.push_back(core::rtrim(t.text));
    EXPECT_EQ(titles, (std::vector<std::string>{"Quit", "List file does not exist"}));
}

// ---- the help file of the demo directory

struct HelpFile {
    std::set<int> buttons, messages;
    int records = 0;
    bool ends = false;
};

HelpFile read_help(const fs::path& file) {
    HelpFile h;
    std::ifstream in(file);
    std::string line;
    EXPECT_TRUE(std::getline(in, line) && std::getline(in, line));
    while (!h.ends && std::getline(in, line)) {
        ++h.records;
        const int more = core::int_field(line, 1, 2), button = core::int_field(line, 3, 4),
                  message = core::int_field(line, 7, 4), n = core::int_field(line, 11, 4);
        EXPECT_TRUE(core::rtrim(line).size() > 14 && core::rtrim(line).size() <= 94) << line;
        EXPECT_TRUE(n >= 0 && n <= 4) << line; // the lines stay inside the help box
        if (button != 0) {
            EXPECT_TRUE(h.buttons.insert(button).second) << "two records for button " << button;
        }
        if (message != 0) {
            EXPECT_TRUE(h.messages.insert(message).second) << "two records for message " << message;
        }
        for (int j = 0; j < n; ++j) {
            EXPECT_TRUE(static_cast<bool>(std::getline(in, line))) << "record " << h.records;
            EXPECT_LE(line.size(), 72u) << line;
        }
        h.ends = more == 0;
    }
    EXPECT_FALSE(std::getline(in, line)) << "lines after the last record";
    return h;
}

TEST(KestaHelpFile, EveryButtonAndMessageTheHelpTableReachesHasARecord) {
    testsupport::reset_all();
    kestaprocs::kesta_setup();
    const HelpFile h = read_help(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn");
    EXPECT_TRUE(h.ends);
    EXPECT_LT(h.records, 500);

    // Kesta's menus: the message lists and button ranges of their help identifiers.
    const std::vector<std::pair<int, int>> ranges = {{1, 58},    {55, 61},   {66, 193},  {199, 224},
                                                     {264, 268}, {271, 273}, {452, 464}, {235, 258}};
    std::vector<int> messages = {1,   2,   7,   20,  21,  22,  23,  24,  41,  7,   8,   9,   55,  56,
                                 26,  27,  28,  29,  30,  101, 102, 103, 105, 106, 107, 109, 110, 111,
                                 113, 117, 121, 190, 191, 192, 193, 4,   5,   268, 271, 273};
    for (int k = 67; k <= 87; ++k)
        messages.push_back(k);
    for (int k = 125; k <= 185; k += 4)
        messages.push_back(k);
    for (int k : {10, 199, 211})
        for (int j = k; j <= (k == 10 ? 19 : k == 199 ? 209 : 224); ++j)
            messages.push_back(j);
    for (int k = 303; k <= 318; ++k)
        messages.push_back(k);
    for (int k : {235, 236, 237, 238, 239, 249, 250, 254, 255, 257}) // RCS selection and its grid
        messages.push_back(k);
    // Never shown in Kesta: the hidden figure buttons.
    const std::set<int> never = {457, 459, 460, 461, 462, 464, 465};
    int buttons = 0;
    for (const auto& [first, last] : ranges)
        for (int k = first; k <= last; ++k) {
            const auto& btn = b(k);
            if (btn.x2 == 0 || never.count(k))
                continue;
            ++buttons;
            EXPECT_TRUE(h.buttons.count(k)) << "no help record for button " << k;
        }
    EXPECT_GE(buttons, 213);
    for (int k : messages) {
        if (madd(k).x2 != 0) {
            EXPECT_TRUE(h.messages.count(k)) << "no help record for message " << k;
        }
    }
}

TEST(KestaHelpFile, TheTableFindsTheDisplayAndSaveMenusItems) {
    testsupport::WorkDir work;
    work.enter("kestahelp");
    testsupport::reset_all();
    testsupport::open_test_page();
    kestaprocs::kesta_setup();
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    struct Case {
        int id, x, y, found;
        const char* title;
    };
    const Case cases[] = {
        {3, 1900, 400, 105, "2nd RCS"},
        {3, 1900, 1700, 185, "11th CRN"},
        {3, 2300, 1470, 191, "Line Thickness"},
        {3, 2700, 1280, 190, "Mode of the line buttons"},
        {4, 300, 1220, 224, "Tree AR Indices"},
        {4, 1870, 1270, 13, "Extension"},
        {4, 1500, 1390, 208, "File Name"},
        {7, 300, 170, 271, "Choose a Plot/Action"},
        {1, 2700, 1080, 41, "Curve fit: No Detrend"},
    };
    for (const Case& c : cases) {
        gfx::erase();
        msx = c.x;
        msy = c.y;
        crcsutil::zib_help(c.id);
        EXPECT_EQ(mous, c.found) << c.x << "," << c.y;
        EXPECT_NE(gfx::test::find_text(c.title), nullptr) << c.title;
    }
    gfx::test::clear_script();
    work.leave();
}

// Kesta's Save RAW and Save CRN write into work/: a save there in place that was killed part-way
// leaves the file's earlier text in the keep folder, an append killed part-way its new text beside
// crns.crn, and each start in the folder above says both.
TEST_F(Kesta, AStartSaysTheCopyKeptForASaveIntoWork) {
    const savetest::Home home;
    fs::create_directory("work");
    std::ofstream("work/rawdata.rww") << "part new\n";
    const fs::path copy = home.keep_folder("work") / "rawdata.rww.earlier-Ab12Cd";
    fs::create_directories(copy.parent_path());
    std::ofstream(copy) << "earlier\n";
    std::ofstream("work/crns.crn") << "old\n";
    std::ofstream("work/.crns.crn.saving-Cd34Ef") << "old\nappended\n";
    const struct passwd* me = ::getpwuid(::geteuid());
    const std::vector<std::string> said = {
        "work/rawdata.rww: a save writing it in place did not finish; its earlier text is kept in " +
            home.told(copy),
        "work/.crns.crn.saving-Cd34Ef: left by a save that did not finish, holds new text for work/crns.crn "
        "that was not put in place (13 bytes, " +
            std::string(me != nullptr ? me->pw_name : "?") + "'s)"};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        testsupport::reset_all();
        reset_settings();
        testsupport::Heard heard;
        click(kNowhere); // the messages' keys
        click(kNowhere);
        click(kQuit);
        EXPECT_EQ(kestaprocs::kesta(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), said);
    }
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(fs::exists("work/.crns.crn.saving-Cd34Ef"));
}

} // namespace
