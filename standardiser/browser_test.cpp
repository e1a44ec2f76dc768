// The figure-set browser on the test page: which entry a click picks (the grid's columns are
// drawn 733 units wide, and hit-tested with the same width), the entry handed on as previous,
// "Save this plot" twice in a row, and over a figure file of an earlier run.
#include "standardiser/browser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/dispatch.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/workdir.h"
#include "utils/list_file.h"
#include "utils/mouse.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class Browser : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("browser");
        testsupport::reset_all();
        kestaprocs::kesta_setup();
        gfx::test::enable();
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

// A set without labels or dispatcher: the click's entry becomes the highlighted one (chc(1)),
// entry 1 leaves, clicks outside the entries change nothing.
TEST_F(Browser, ClickToEntry) {
    struct Case {
        int x, y, entry; // entry 3: the click picked nothing
    } const cases[] = {
        {201, 250, 2},                     // just below the first row
        {1000, 1000, 47},                  // column 1, row 16
        {932, 1000, 17},                   // last unit of column 0
        {933, 1000, 47},                   // first unit of column 1
        {300, 1700, 31},                   // bottom edge: first entry of the next column
        {1000, 1700, 61}, {2000, 1700, 3}, // bottom edge of the third column: above 90
        {2398, 1699, 90},                  // the last cell (three columns of 733 end at 2399)
        {2399, 1699, 3},  {2400, 500, 3},  // right edge: a fourth column
        {100, 500, 3},                     // outside the grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        gfx::test::click(c.x, c.y);
        gfx::test::click(300, 210); // entry 1
        kestaprocs::tfigs_menu(99);
        EXPECT_EQ(chc(1), c.entry);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

TEST_F(Browser, SaveThisPlotTwiceWritesThePreviousEntryThenEntryTwo) {
    fs::create_directory("rfigs");
    for (int k = 0; k < 2; ++k) {
        gfx::test::click(300, 260); // "Save this plot"
        gfx::test::click(2800, 52); // "Continue"
    }
    gfx::test::click(300, 210);
    kestaprocs::tfigs_menu(2);
    EXPECT_TRUE(fs::exists("rfigs/rfig03.eps"));
    EXPECT_TRUE(fs::exists("rfigs/rfig02.eps"));
    EXPECT_EQ(gfx::test::pending(), 0);
}

// What the dispatcher of a test set saw as each entry started: the entry, the current list
// entry, its name and the detrending option; each entry then leaves others behind.
struct BrowserSeen {
    int entry, cf;
    std::string first;
    int idt;
    bool operator==(const BrowserSeen&) const = default;
};
std::vector<BrowserSeen> browser_seen;
void overwriting_dispatch(int cur, int) {
    browser_seen.push_back({cur, cf, core::rtrim(cnam(1)), idt});
    cf = 2;
    cnam(1) = core::pad("left.crn", 60);
    idt = 9;
}

// A set whose entries each start from the user's state gets it back before every entry but
// "Save this plot", which draws from what the entry before it left, and its file button names the
// user's current file at every pass; another set's entries see what the one before left, and its
// button names the current file they left. Leaving gives the user's state back either way.
TEST_F(Browser, EachEntryStartsFromTheUsersListWhereTheSetAsks) {
    const core::Vec1<std::string> labels(90, std::string(30, ' '));
    for (const bool each : {true, false}) {
        SCOPED_TRACE(each);
        nfil = 2;
        cnam(1) = core::pad("a.raw", 60);
        cnam(2) = core::pad("b.raw", 60);
        cf = 1;
        idt = 3;
        browser_seen.clear();
        for (const auto& [x, y] : {std::pair{300, 410}, {300, 260}, {300, 460}, {300, 210}})
            gfx::test::click(x, y);     // entries 5, 2 ("Save this plot"), 6, then 1 (leave)
        std::vector<std::string> named; // the file button's label at each pass
        gfx::test::on_wait([&named] {
            for (const auto& t : gfx::test::texts())
                if (core::trim(t.text).ends_with(".raw"))
                    named.push_back(core::trim(t.text));
        });
        const kestaprocs::FigureSet set{&labels, overwriting_dispatch, each};
        kestaprocs::browse_set(&set);
        gfx::test::on_wait({});
        const std::string after = each ? "a.raw" : "b.raw";
        EXPECT_EQ(named, (std::vector<std::string>{"a.raw", after, after, after}));
        const BrowserSeen user{0, 1, "a.raw", 3}, left{0, 2, "left.crn", 9};
        auto as = [](int entry, BrowserSeen s) {
            s.entry = entry;
            return s;
        };
        EXPECT_EQ(browser_seen,
                  (std::vector<BrowserSeen>{as(5, user), as(2, left), as(6, each ? user : left)}));
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(core::rtrim(cnam(1)), "a.raw");
        EXPECT_EQ(idt, 3);
    }
}

// The drawing settings in force as each entry of a test set started; each entry then turns
// the ticks off and names its axes, as a figure may.
std::vector<gfx::Settings> settings_seen;
void settings_dispatch(int, int) {
    settings_seen.push_back(gfx::settings());
    gfx::ticks(0, "XY");
    gfx::name("Left by the entry", "X");
}

// Every entry but "Save this plot" starts from the drawing defaults, the first one too, whatever
// was in force before the visit or the entry before it left; "Save this plot" draws with what
// the entry before left.
TEST_F(Browser, EachEntryStartsFromTheDrawingDefaults) {
    const core::Vec1<std::string> labels(90, std::string(30, ' '));
    settings_seen.clear();
    gfx::restore(gfx::Settings{}); // not the defaults: other heights, ticks and digits
    gfx::labels("NONE", "Y");
    for (const auto& [x, y] : {std::pair{300, 410}, {300, 460}, {300, 260}, {300, 510}, {300, 210}})
        gfx::test::click(x, y); // entries 5, 6, 2 ("Save this plot"), 7, then 1 (leave)
    const kestaprocs::FigureSet set{&labels, settings_dispatch, false};
    kestaprocs::browse_set(&set);
    ASSERT_EQ(settings_seen.size(), 4u);
    gfx::Settings defaults;
    defaults.text_h = 25;
    defaults.name_h = 20;
    defaults.digits[0] = -1;
    defaults.ticks[0] = 10;
    defaults.ticks[1] = 5;
    defaults.ticks_out[0] = defaults.ticks_out[1] = true;
    EXPECT_EQ(settings_seen[0], defaults);
    EXPECT_EQ(settings_seen[1], defaults);
    EXPECT_EQ(settings_seen[2].ticks[0], 0);
    EXPECT_EQ(settings_seen[2].names[0], "Left by the entry");
    EXPECT_EQ(settings_seen[3], defaults);
}

// The series count and first ring in store as each entry started. The first entry either
// rewrites the current file with a second series, or leaves another first ring in the store;
// none changes the list, the current file or the options.
std::vector<std::pair<int, double>> rings_seen;
bool store_left_changed = false;
void quiet_dispatch(int, int) {
    rings_seen.emplace_back(nc, x(1));
    if (rings_seen.size() > 1)
        return;
    if (store_left_changed)
        x(1) = 7.0;
    else
        fixtures::write_file("a.raw", fixtures::tucson("A1", 1901, fixtures::ramp(30, 100), 999) +
                                          fixtures::tucson("A2", 1901, fixtures::ramp(30, 150), 999));
}

// The next entry finds the store as the user left it: where the entries left the user's state as
// it was, the current file is not read and standardised again (its new second series stays out);
// where an entry left other series in store, the user's are put back.
TEST_F(Browser, EachEntryFindsTheUsersStoreReadOnlyWhenChanged) {
    const core::Vec1<std::string> labels(90, std::string(30, ' '));
    for (bool changed : {false, true}) {
        SCOPED_TRACE(changed);
        fixtures::write_file("a.raw", fixtures::tucson("A1", 1901, fixtures::ramp(30, 100), 999));
        nfil = 1;
        cnam(1) = core::pad("a.raw", 60);
        cf = 1;
        ASSERT_TRUE(crcsutil::new_chron(1));
        ASSERT_EQ(nc, 1);
        rings_seen.clear();
        store_left_changed = changed;
        for (const auto& [px, py] : {std::pair{300, 410}, {300, 460}, {300, 210}})
            gfx::test::click(px, py); // entries 5 and 6, then 1 (leave)
        const kestaprocs::FigureSet set{&labels, quiet_dispatch, true};
        kestaprocs::browse_set(&set);
        ASSERT_EQ(rings_seen.size(), 2u);
        EXPECT_EQ(rings_seen[1], rings_seen[0]);
        EXPECT_NE(rings_seen[0].second, 7.0);
    }
}

// The current file's button (1400-2350): a name that fits is shown whole; a longer path shows as
// much of its end as fits after "...", so the file's own name stays in the button.
TEST_F(Browser, FileButtonShowsTheEndOfALongPath) {
    const std::string longest = "../../treerings/WSL/INDICES/CHRONOS//swn001.HCI";
    for (const std::string& name :
         {std::string("abis.rwm"), longest, "../../" + longest, std::string(120, 'x')}) {
        SCOPED_TRACE(name);
        nfil = 1;
        cf = 1;
        cnam(1) = name;
        gfx::test::click(300, 210); // entry 1
        kestaprocs::tfigs_menu(99);
        const gfx::test::Text* shown = nullptr;
        for (const auto& t : gfx::test::texts())
            if (t.x == 1410 && t.y == 42)
                shown = &t;
        ASSERT_NE(shown, nullptr);
        const gfx::test::Frame e = gfx::test::extent(*shown);
        EXPECT_GE(e.l, 1400);
        EXPECT_LE(e.r, 2350);
        if (name.size() < 40) {
            EXPECT_EQ(shown->text, name);
            continue;
        }
        ASSERT_EQ(shown->text.rfind("...", 0), 0u) << shown->text;
        const std::string tail = shown->text.substr(3);
        ASSERT_LT(tail.size(), name.size());
        EXPECT_EQ(name.substr(name.size() - tail.size()), tail);
        // One character more would not fit between the button's margins.
        gfx::test::Text more = *shown;
        more.text = "..." + name.substr(name.size() - tail.size() - 1);
        EXPECT_GT(gfx::test::extent(more).r, 2340);
    }
}

// What each entry of the save tests' sets was called with, and for each "Save this plot"
// whether the watched file held the earlier run's bytes as it began.
std::vector<std::pair<int, int>> save_seen;
std::vector<bool> save_found_earlier;
std::string save_watched, save_earlier;
void note_save_call(int cur, int prev) {
    save_seen.emplace_back(cur, prev);
    if (cur == 2)
        save_found_earlier.push_back(fs::exists(save_watched) &&
                                     fixtures::slurp(save_watched) == save_earlier);
}
void five_draw(int) { gfx::messag("figure five", 500, 500); }
const study::Binding kFiveBindings[] = {{5, nullptr, 0, five_draw, 0}};
const study::Frame kFiveFrame{"sets/ab1", kFiveBindings};
void five_set(int cur, int prev) {
    note_save_call(cur, prev);
    study::dispatch(kFiveFrame, cur, prev);
}
void reports_set(int cur, int prev) {
    note_save_call(cur, prev);
    rfigs::rf_plot(cur, prev);
}

// "Save this plot" over a figure file of an earlier run asks and leaves it as it is; the browser
// keeps its entries as before that click, so that the next click on it saves the figure the
// question named, not entry 2's page. Any other click between lets the question lapse. A file
// this run wrote, or a missing one, is written without a question.
TEST_F(Browser, SaveOverAnEarlierRunsFigureAsksAndTheNextClickSavesThatFigure) {
    using Seen = std::vector<std::pair<int, int>>;
    const struct Case {
        const char* what;
        bool reports;      // the raw-data reports (entry 16), else a figure set (entry 5)
        bool earlier;      // the figure's file is there from an earlier run
        const char* steps; // entries, 'C' Continue, 'o' a click beside the entries
        Seen seen;
        std::vector<bool> found_earlier;
        int asked;
        bool kept; // the earlier bytes stay
    } cases[] = {
        {"the same click again saves it; then no question",
         false,
         true,
         "5 C 2 2 C 5 C 2 C 1",
         {{5, 3}, {2, 5}, {2, 5}, {5, 2}, {2, 5}},
         {true, true, false},
         1,
         false},
        {"another entry lets it lapse",
         false,
         true,
         "5 C 2 5 C 2 1",
         {{5, 3}, {2, 5}, {5, 5}, {2, 5}},
         {true, true},
         2,
         true},
        {"a click beside the entries lets it lapse",
         false,
         true,
         "5 C 2 o 2 1",
         {{5, 3}, {2, 5}, {2, 5}},
         {true, true},
         2,
         true},
        {"a missing file: no question", false, false, "5 C 2 C 1", {{5, 3}, {2, 5}}, {false}, 0, false},
        {"the reports' figure",
         true,
         true,
         "16 C 2 2 C 1",
         {{16, 3}, {2, 16}, {2, 16}},
         {true, true},
         1,
         false},
    };
    const core::Vec1<std::string> labels(90, std::string(30, ' '));
    rfigs::rfig_val();
    fs::create_directory("sets");
    fs::create_directory("rfigs");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stand::reset_warnings(); // a run of its own: the files there are an earlier run's
        for (const char* f : {"sets/ab105.eps", "sets/ab102.eps", "rfigs/rfig16.eps", "rfigs/rfig02.eps"})
            fs::remove(f);
        save_watched = c.reports ? "rfigs/rfig16.eps" : "sets/ab105.eps";
        save_earlier = "%!PS-Adobe-3.0 EPSF-3.0\n% an earlier run's figure\n";
        if (c.earlier)
            fixtures::write_file(save_watched, save_earlier);
        save_seen.clear();
        save_found_earlier.clear();
        std::istringstream steps(c.steps);
        for (std::string t; steps >> t;) {
            if (t == "C")
                gfx::test::click(2800, 52);
            else if (t == "o")
                gfx::test::click(100, 500);
            else
                gfx::test::click(300, 200 + 50 * (std::stoi(t) - 1) + 25);
        }
        testsupport::Heard heard;
        const kestaprocs::FigureSet set{c.reports ? &rfigs::rfnam : &labels,
                                        c.reports ? reports_set : five_set, c.reports};
        kestaprocs::browse_set(&set);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(save_seen, c.seen);
        EXPECT_EQ(save_found_earlier, c.found_earlier);
        const std::string question = save_watched + " exists (not written in this run): click " +
                                     (c.reports ? "(2) Save this plot" : "Save this plot") +
                                     " again to replace it";
        EXPECT_EQ(std::count(heard.said().begin(), heard.said().end(), question), c.asked);
        ASSERT_TRUE(fs::exists(save_watched));
        EXPECT_EQ(fixtures::slurp(save_watched) == save_earlier, c.kept);
        if (!c.kept)
            EXPECT_GT(fs::file_size(save_watched), save_earlier.size());
        EXPECT_FALSE(fs::exists(c.reports ? "rfigs/rfig02.eps" : "sets/ab102.eps"));
    }
}

} // namespace
