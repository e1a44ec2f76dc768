#include "figures/common/dispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/raw_format.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/reset_check.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/utils_data.h"

namespace {

namespace fs = std::filesystem;
using detdata::b;

// The routines a test frame binds: each records its name and argument.
std::vector<std::string> calls;
void study_a(int v) { calls.push_back("study_a " + std::to_string(v)); }
void draw_a(int v) {
    calls.push_back("draw_a " + std::to_string(v));
    gfx::messag("figure a", 500, 500);
}
void draw_b(int v) { calls.push_back("draw_b " + std::to_string(v)); }

// A report: writes two files through the text writer, one of them twice, and says what it
// reads is missing when "clim.prn" is.
void report(int) {
    calls.push_back("report");
    for (const char* name : {"PY_Clim.prn", "ClimVar.prn", "PY_Clim.prn"}) {
        rawfmt::OutFile out([]() -> int& { return detdata::ios; }, rawfmt::hook_report());
        out.open(name, false, "Open");
        out.put("1", "Write", name);
        out.close();
    }
    if (!fs::exists("clim.prn"))
        core::message("'clim.prn' - Does not exist");
}

const study::Binding kBindings[] = {
    {5, study_a, 3, draw_a, 1},   {28, study_a, 0, draw_b, 2}, {48, study_a, 7, nullptr, 0},
    {61, nullptr, 0, draw_b, 12}, {70, report, 0, nullptr, 0}, {83, report, 0, draw_a, 0},
    {64, nullptr, 0, draw_a, 4},
};
// Entry 70 reads what 48 writes; 83 what 79 and 80 write; 64 a file of the list the user chooses.
const study::Need kNeeds[] = {{70, "clim.prn", 48},
                              {83, "a.crn", 79},
                              {83, "b.crn", 80},
                              {64, "site.par", 0, nullptr, "Choose the list site.fil and its file 1 first"}};
const study::Frame kFrame{"sets/ab1", kBindings, 3, true, kNeeds};

// Two figures with a year axis: the first sets its label digits and heights, the second leaves
// them to the figure before it. Each keeps the texts it drew (the page is reopened after
// a save, so the display list of the file's page is taken here).
std::vector<std::string> drawn;
void keep_texts() {
    drawn.clear();
    for (const auto& t : gfx::test::texts())
        drawn.push_back(t.text + " " + std::to_string(t.x) + " " + std::to_string(t.y) + " " +
                        std::to_string(t.height) + " " + std::to_string(t.colour));
}
void year_axis() {
    gfx::name("Calendar Year", "X");
    gfx::name("Index", "Y");
    gfx::graf(1850, 1900, 1860, 20, 0, 2, 0, 1);
    gfx::messag("caption", 400, 200);
}
void draw_sets(int) {
    gfx::labdig(2, "XY");
    gfx::hname(30);
    gfx::height(28);
    year_axis();
    keep_texts();
}
void draw_leaves(int) {
    year_axis();
    keep_texts();
}
// A figure that names no axis.
void draw_unnamed(int) {
    gfx::graf(1850, 1900, 1860, 20, 0, 2, 0, 1);
    keep_texts();
}
const study::Binding kLabelled[] = {
    {7, nullptr, 0, draw_sets, 0}, {8, nullptr, 0, draw_leaves, 0}, {9, nullptr, 0, draw_unnamed, 0}};
const study::Frame kLabelFrame{"sets/lb1", kLabelled};
// Another set whose entry 8 draws the same figure.
const study::Binding kOtherLabelled[] = {{8, nullptr, 0, draw_leaves, 0}};
const study::Frame kOtherFrame{"sets/ot1", kOtherLabelled};

class Dispatch : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("dispatch");
        testsupport::reset_data();
        testsupport::open_test_page();
        b(271) = {200, 200, 2400, 1700, core::pad("", detdata::kLabel), 1, 0};
        b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
        fs::create_directories("sets");
        calls.clear();
        study::reset_dispatch();
        crcsutil::reset();
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    static void run(int cur, int prev) {
        gfx::test::click(2800, 50);
        study::dispatch(kFrame, cur, prev);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(b(272).on, 0);
        EXPECT_EQ(b(271).hi, 1);
    }
    testsupport::WorkDir work_;
};

TEST_F(Dispatch, EntriesRunTheirStudyThenTheirDrawing) {
    struct Case {
        int cur;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, {"study_a 3", "draw_a 1"}},
        {28, {"study_a 0", "draw_b 2"}},
        {48, {"study_a 7"}},
        {61, {"draw_b 12"}},
        {12, {}},
        {0, {}},
        {1, {}},
        {91, {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        gfx::messag("old page", 100, 100);
        run(c.cur, 3);
        EXPECT_EQ(calls, c.calls) << c.cur;
        EXPECT_EQ(gfx::test::find_text("old page"), nullptr) << c.cur;
    }
    EXPECT_TRUE(fs::is_empty("sets"));
}

TEST_F(Dispatch, SaveDrawsThePreviousFigureIntoItsFile) {
    struct Case {
        int prev;
        const char* file;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {5, "sets/ab105.eps", {"draw_a 1"}},   // one digit after the "0"
        {28, "sets/ab128.eps", {"draw_b 2"}},  // the drawing's own argument, not the study's
        {61, "sets/ab161.eps", {"draw_b 12"}}, // two digits over the "0"
        {48, "sets/ab148.eps", {}},            // a study without a drawing: an empty page
        {2, "sets/ab102.eps", {}},
        {3, "sets/ab103.eps", {}},
    };
    for (const Case& c : cases) {
        calls.clear();
        run(2, c.prev);
        EXPECT_EQ(calls, c.calls) << c.prev;
        EXPECT_TRUE(fs::exists(c.file)) << c.file;
        EXPECT_EQ(detdata::figm, core::pad(c.file, 16)) << c.prev;
        // The file is named on the page during the Continue wait.
        const auto saved = gfx::test::texts_with(std::string("Saved ") + c.file);
        ASSERT_EQ(saved.size(), 1u) << c.prev;
        EXPECT_EQ(saved[0].text, std::string("Saved ") + c.file);
        EXPECT_EQ(saved[0].colour, 15);
    }
    // The page drawn into the file is not left on the screen.
    EXPECT_EQ(gfx::test::find_text("figure a"), nullptr);
}

// A save over a file of an earlier run asks, writes and draws nothing and returns without the
// Continue wait; the same save next writes the figure, and once more without a question, as
// this run wrote the file.
TEST_F(Dispatch, SaveOverAnEarlierRunsFileAsksFirst) {
    study::Frame frame = kFrame;
    frame.saved = [](int) { return std::string("the first page"); };
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0\n% an earlier run's figure\n";
    fixtures::write_file("sets/ab105.eps", earlier);
    testsupport::Heard heard;
    core::set_message_display([](const std::string&) {}); // no key wait: heard only
    stand::action_came();                                 // the browser's click
    study::dispatch(frame, 2, 5);
    EXPECT_TRUE(crcsutil::data.figure_asked);
    EXPECT_EQ(heard.said(), std::vector<std::string>{"sets/ab105.eps exists (not written in this run): click "
                                                     "Save this plot again to replace it"});
    EXPECT_EQ(fixtures::slurp("sets/ab105.eps"), earlier);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(b(272).on, 0);
    EXPECT_TRUE(gfx::test::texts_with("Saved").empty());
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        heard.clear();
        calls.clear();
        stand::action_came();
        gfx::test::click(2800, 50);
        study::dispatch(frame, 2, 5);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_FALSE(crcsutil::data.figure_asked);
        EXPECT_EQ(heard.said(), std::vector<std::string>{"sets/ab105.eps holds the first page"});
        EXPECT_EQ(calls, std::vector<std::string>{"draw_a 1"});
        EXPECT_NE(fixtures::slurp("sets/ab105.eps"), earlier);
        EXPECT_EQ(gfx::test::texts_with("Saved sets/ab105.eps").size(), 1u);
    }
    core::set_message_display({});
}

// An entry hands on the drawing settings it started from: the figure after one that set its own
// label digits and heights draws as it does alone. A save draws the figure from the settings its
// screen drawing started from, whatever is in force at the save, and hands those on in turn.
TEST_F(Dispatch, EntryHandsOnTheSettingsItStartedFromAndSaveDrawsFromThem) {
    auto run_in = [](int cur, int prev) {
        gfx::test::click(2800, 50);
        study::dispatch(kLabelFrame, cur, prev);
    };
    const gfx::Settings before = gfx::settings();
    run_in(8, 3);
    const auto plain = drawn;
    run_in(7, 8);
    // Entry 7's own digits and heights (text, x, y, height, colour) on its page only.
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [](const std::string& t) {
        return t.starts_with("1860.00 ") && t.ends_with(" 28 15");
    }));
    EXPECT_EQ(gfx::settings(), before);
    drawn.clear();
    run_in(8, 7);
    EXPECT_EQ(drawn, plain);
    // Other settings in force at the save: the file's figure is the screen's all the same.
    gfx::labdig(2, "XY");
    gfx::height(28);
    const gfx::Settings at_save = gfx::settings();
    drawn.clear();
    run_in(2, 8);
    ASSERT_TRUE(fs::exists("sets/lb108.eps"));
    EXPECT_EQ(drawn, plain);
    EXPECT_EQ(gfx::settings(), at_save);
}

// Entry 8 of another set (or entry 7 of this one) drew last, from settings of its own: saving
// entry 8 of this set takes none of them, and draws as a save does when nothing has drawn.
TEST_F(Dispatch, SaveTakesNoSettingsKeptByTheSameEntryOfAnotherSet) {
    auto run_in = [](const study::Frame& f, int cur, int prev) {
        gfx::test::click(2800, 50);
        study::dispatch(f, cur, prev);
    };
    auto heights = [](int digits, int text, int name) {
        gfx::labdig(digits, "XY");
        gfx::height(text);
        gfx::hname(name);
    };
    heights(1, 20, 24);
    run_in(kLabelFrame, 2, 8); // nothing drew yet
    const auto fresh = drawn;
    heights(3, 40, 44);
    run_in(kOtherFrame, 8, 3);
    const auto other = drawn;
    ASSERT_NE(other, fresh);
    heights(1, 20, 24);
    drawn.clear();
    run_in(kLabelFrame, 2, 8);
    EXPECT_EQ(drawn, fresh);
    // Nor the settings of another entry of this set.
    heights(3, 40, 44);
    run_in(kLabelFrame, 7, 3);
    heights(1, 20, 24);
    drawn.clear();
    run_in(kLabelFrame, 2, 8);
    EXPECT_EQ(drawn, fresh);
}

// A figure that names no axis shows no names, neither those of the figure before it on the
// screen nor those the screen holds when it is saved.
TEST_F(Dispatch, FigureWithoutAxisNamesShowsNoneLeftBefore) {
    auto run_in = [](int cur, int prev) {
        gfx::test::click(2800, 50);
        study::dispatch(kLabelFrame, cur, prev);
    };
    auto named = [] {
        return std::count_if(drawn.begin(), drawn.end(), [](const std::string& t) {
            return t.starts_with("Calendar Year ") || t.starts_with("Index ") || t.starts_with("Left ");
        });
    };
    run_in(7, 3);
    ASSERT_EQ(named(), 2);
    run_in(9, 7);
    EXPECT_EQ(named(), 0);
    ASSERT_FALSE(drawn.empty()); // the axis labels
    gfx::name("Left", "XY");
    run_in(2, 9);
    ASSERT_TRUE(fs::exists("sets/lb109.eps"));
    EXPECT_EQ(named(), 0);
    // The names of a figure that names its axes stay.
    run_in(8, 9);
    EXPECT_EQ(named(), 2);
    // Saved when another entry drew last: drawn from the screen's settings.
    gfx::name("Left", "XY");
    run_in(2, 9);
    EXPECT_EQ(named(), 0);
}

TEST_F(Dispatch, SaveWithoutTheFolderShowsTheOpenBoxAndWritesNothing) {
    fs::remove("sets");
    gfx::test::click(100, 2000); // answers the box
    run(2, 5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(gfx::test::texts_with("Open sets/ab105.eps fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("sets/ab105.eps"));
}

TEST_F(Dispatch, ContinueWaitEndsAfterFiftyClicksBesideIt) {
    for (int i = 0; i < 50; ++i)
        gfx::test::click(1000, 1000);
    gfx::test::click(2800, 50); // left for the browser
    study::dispatch(kFrame, 12, 3);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(gfx::test::texts_with("Continue").size(), 50u);
    EXPECT_EQ(b(272).on, 0);
    EXPECT_EQ(detdata::mous, 0);
}

// An entry that draws no figure names on the page the files its study wrote; "Save this plot"
// on it writes that line into the file (read back with ghostscript's text device).
TEST_F(Dispatch, EntryWithoutFigureNamesTheFilesItWrote) {
    struct Case {
        int cur;
        const char* line; // nullptr: no such line
    };
    const Case cases[] = {
        {70, "Entry 70 wrote PY_Clim.prn and ClimVar.prn; no figure"},
        {48, "Entry 48 wrote no file; no figure"},
        {12, "Entry 12 wrote no file; no figure"}, // a blank label
        {28, "Entry 28 wrote no file; no figure"}, // a drawing routine that draws nothing
        {5, nullptr},
        {83, nullptr}, // writes files, but draws
    };
    for (const char* input : {"clim.prn", "a.crn", "b.crn"})
        std::ofstream(input) << "x\n";
    for (const Case& c : cases) {
        run(c.cur, 3);
        const auto lines = gfx::test::texts_with("; no figure");
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty()) << c.cur;
            continue;
        }
        ASSERT_EQ(lines.size(), 1u) << c.cur;
        EXPECT_EQ(lines[0].text, c.line);
        EXPECT_EQ(lines[0].colour, 15);
        EXPECT_GT(lines[0].height, 0);
    }
    EXPECT_EQ(study::no_figure_line(9, {"a.prn", "b.prn", "c.prn"}),
              "Entry 9 wrote a.prn, b.prn and c.prn; no figure");
    // The reason an entry gave goes with a line that names no file only.
    EXPECT_EQ(study::no_figure_line(9, {}, "Run entry 3 first"),
              "Entry 9 wrote no file; no figure: Run entry 3 first");
    EXPECT_EQ(study::no_figure_line(9, {"a.prn"}, "Max CRN limit reached"), "Entry 9 wrote a.prn; no figure");

    // The page saved after entry 70 carries its line; after an entry of another frame, or none
    // run, the entry's number alone.
    run(70, 3);
    run(2, 70);
    run(2, 12);
    if (std::system("command -v gs >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no ghostscript to read the saved pages";
    auto text_of = [](const std::string& eps) {
        const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile=" + eps +
                                ".txt " + eps + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << eps;
        std::string all;
        for (const std::string& l : testsupport::lines_of(eps + ".txt"))
            all += core::trim(l) + " ";
        return all;
    };
    EXPECT_NE(text_of("sets/ab170.eps").find("Entry 70 wrote PY_Clim.prn and ClimVar.prn; no figure"),
              std::string::npos)
        << text_of("sets/ab170.eps");
    EXPECT_NE(text_of("sets/ab112.eps").find("Entry 12: no figure"), std::string::npos)
        << text_of("sets/ab112.eps");
}

// An entry whose input another entry writes (or a list gives) says first what to make first, then
// its own message about the missing file; once the file is there, no such message.
TEST_F(Dispatch, MissingInputOfAnotherEntrySaysWhichToRunFirst) {
    std::vector<std::string> said;
    core::set_message_display([&](const std::string& m) { said.push_back(m); });
    run(70, 3);
    EXPECT_EQ(said, (std::vector<std::string>{"Run entry 48 first", "'clim.prn' - Does not exist"}));
    said.clear();
    run(83, 3);
    EXPECT_EQ(said, (std::vector<std::string>{"Run entries 79 and 80 first", "'clim.prn' - Does not exist"}));
    said.clear();
    std::ofstream("b.crn") << "x\n";
    run(83, 3);
    EXPECT_EQ(said.front(), "Run entry 79 first");
    said.clear();
    run(64, 3);
    EXPECT_EQ(said, std::vector<std::string>{"Choose the list site.fil and its file 1 first"});
    said.clear();
    std::ofstream("site.par") << "x\n";
    run(64, 3);
    EXPECT_TRUE(said.empty()) << said.front();
    std::ofstream("clim.prn") << "x\n";
    run(70, 3);
    EXPECT_TRUE(said.empty()) << said.front();
    core::set_message_display({});
}

// A frame whose saved file holds other than the screen's figure says so after saving it, for
// that entry only.
TEST_F(Dispatch, SavedFileOtherThanTheScreenIsSaid) {
    study::Frame frame = kFrame;
    frame.saved = [](int entry) { return entry == 5 ? std::string("the first page") : std::string(); };
    std::vector<std::string> said;
    core::set_message_display([&](const std::string& m) { said.push_back(m); });
    for (const auto& [cur, prev] : {std::pair{5, 3}, std::pair{2, 5}, std::pair{28, 5}, std::pair{2, 28}}) {
        gfx::test::click(2800, 50);
        study::dispatch(frame, cur, prev);
    }
    EXPECT_TRUE(fs::exists("sets/ab105.eps"));
    EXPECT_TRUE(fs::exists("sets/ab128.eps"));
    EXPECT_EQ(said, std::vector<std::string>{"sets/ab105.eps holds the first page"});
    core::set_message_display({});
}

TEST(DispatchData, ResetGivesAFreshInstance) {
    testsupport::expect_resets("dispatch", study::dispatch_data, study::reset_dispatch,
                               {TR_DIRT(study::dispatch_data.save), TR_DIRT(study::dispatch_data.entry),
                                TR_DIRT(study::dispatch_data.start.name_h),
                                TR_DIRT(study::dispatch_data.note)});
}

TEST(DispatchLabels, NumberedEntriesAndTheSetsTexts) {
    const study::Label labels[] = {
        {1, "Exit end align"}, {2, "Save this plot"}, {25, "(25) PY15  RCS Correlations"}};
    core::Vec1<std::string> names(90);
    study::fill_labels(names, labels);
    EXPECT_EQ(names(1), core::pad("Exit end align", 30));
    EXPECT_EQ(names(2), core::pad("Save this plot", 30));
    EXPECT_EQ(names(3), "( 3)" + std::string(26, ' '));
    EXPECT_EQ(names(9), core::pad("( 9)", 30));
    EXPECT_EQ(names(10), core::pad("(10)", 30));
    EXPECT_EQ(names(25), core::pad("(25) PY15  RCS Correlations", 30));
    EXPECT_EQ(names(90), core::pad("(90)", 30));
}

} // namespace
