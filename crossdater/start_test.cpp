// The start menu run end to end on the test page: labels and flags at start, the option
// toggles and typed values, the chronology list and its picks, the output types, the actions
// and their refusals, and the help key.
#include "crossdater/start.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/choose.h"
#include "crossdater/copies.h"
#include "crossdater/crossdate.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "platform/gfx.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/save_fixture.h"
#include "testing/vimo_setup.h"

namespace {

namespace fs = std::filesystem;
using fixtures::fmt;
using vimotest::messages;
using vimotest::write_file;

// A Tucson raw file of `cores` series of n rings from `first` (0.001 mm); `tweak` may change
// core c's values before they are written.
std::string start_site(const std::string& prefix, int cores, int first, int n,
                       const std::function<void(int c, std::vector<int>& v)>& tweak = {}) {
    std::string out;
    for (int c = 1; c <= cores; ++c) {
        std::vector<int> v;
        for (int j = 0; j < n; ++j) {
            const int year = first + j;
            v.push_back(1000 + static_cast<int>(400 * std::sin(0.9 * year) + 150 * std::cos(2.3 * year * c)));
        }
        if (tweak)
            tweak(c, v);
        out += fixtures::tucson(prefix + std::to_string(c), first, v, -9999);
    }
    return out;
}

// A Tucson index file of three years from 1900, depth 5.
const std::string kIndex = "ICRN  1900 900  5 950  51000  5" + [] {
    std::string rest;
    for (int i = 0; i < 7; ++i)
        rest += "9990  0";
    return rest;
}() + "  IND\n";

// The centre of button k's box.
void click(int k) {
    const auto& b = vimodata::b(k);
    gfx::test::click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
}

class VimoStart : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimostart");
        write_file("a.rwl", start_site("A", 3, 1901, 80));
        write_file("b.rwl", start_site("B", 2, 1890, 70));
        write_file("i.crn", kIndex);
        write_file("Vimo.fil", "a.rwl\nb.rwl\n");
        fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "Help.prn", "Help.prn");
        vimoprocs::cross_screen = nullptr;
    }
    void TearDown() override {
        vimoprocs::cross_screen = nullptr;
        VimoTest::TearDown();
    }
    // Runs the start menu from a fresh store: the script, then Quit.
    void run(const std::function<void()>& script) {
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        script();
        gfx::test::click(2320, 50); // Quit
        vimoprocs::start_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    // The message box that a click on button k shows (the script ends in its key wait).
    // `listing` keys first for the list's own wait (a listed file that cannot be used).
    std::vector<std::string> box_of(int k, int listing = 0) {
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        vimotest::answer(listing);
        click(k);
        EXPECT_THROW(vimoprocs::start_menu(), gfx::test::ScriptEnded);
        return messages();
    }
    static bool shown(const std::string& text) { return gfx::test::find_text(text) != nullptr; }
};

TEST_F(VimoStart, LabelsAndFlagsAtStart) {
    using namespace vimodata;
    run([] {});
    for (int k : {94, 95, 96})
        EXPECT_EQ(b(k).label, core::pad(" Yes", 60));
    EXPECT_EQ(b(97).label, core::pad("   32", 60));
    EXPECT_EQ(b(98).label, core::pad("   11", 60));
    EXPECT_EQ(b(99).label, core::pad("   50", 60));
    EXPECT_EQ(b(100).label, core::pad("   25", 60));
    EXPECT_EQ(b(31).label, core::pad("  100", 60));
    EXPECT_EQ(b(101).label, core::pad("a.rwl", 60));
    EXPECT_EQ(b(111).hi, 1);
    EXPECT_EQ(b(112).hi, 0);
    EXPECT_EQ(b(113).hi, 0);
    EXPECT_EQ(b(114).hi, 1);
    EXPECT_EQ(b(115).hi, 0);
    EXPECT_DOUBLE_EQ(scx, 25.0);
    // The page of the last pass: options, summary and actions, not the list.
    for (const char* t : {"Use Spline Detrend", "PARAMETER OPTIONS", "(Range limit 1 to 11)",
                          "Current Chronology", "Years  1901 to  1980", "Crossdate the Data", "a.RWW",
                          "Index.prn", "Save crn: Index.prn", "Crossdate"})
        EXPECT_TRUE(shown(t)) << t;
    EXPECT_FALSE(shown("Choose a Chronology"));
    // Messages 6 and 11 once for each of buttons 94 to 100.
    EXPECT_EQ(gfx::test::texts_with("PARAMETER OPTIONS").size(), 7u);
}

// The start page keeps its texts apart and inside their buttons, and the range limit stands on
// the row of the number it limits, the autoregressive model's highest order.
TEST_F(VimoStart, TextsKeepTheirPlaces) {
    testsupport::LayoutCheck layout;
    run([] {});
    layout.expect_none();
    const auto* limit = gfx::test::find_text("(Range limit 1 to 11)");
    const auto* ar = gfx::test::find_text("AR model - max years");
    ASSERT_NE(limit, nullptr);
    ASSERT_NE(ar, nullptr);
    EXPECT_EQ(limit->y, ar->y);
    EXPECT_GT(limit->x, vimodata::b(98).x2);
}

// The name Save Raw writes (message 21) shows its end when the listed path is long: the whole
// name when it fits before the page's right margin, else "..." and the longest end that does.
TEST_F(VimoStart, LongSavedNameShowsItsEnd) {
    constexpr double kRoom = 2940 - 2460; // from message 21's box to the right margin
    struct Case {
        const char* listed;
        const char* saved;
        bool whole;
    };
    const Case cases[] = {
        {"a.rwl", "a.RWW", true},
        {"north_ridge_core_s.rwl", "north_ridge_core_s.RWW", true},
        {"north_ridge_core_set1.rwl", "north_ridge_core_set1.RWW", false},
        {"sites/northern_ridge/plot_a/core_set_twelve.rwl", "sites/northern_ridge/plot_a/core_set_twelve.RWW",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listed);
        fs::create_directories(fs::path(c.listed).parent_path().empty() ? "."
                                                                        : fs::path(c.listed).parent_path());
        write_file(c.listed, start_site("A", 2, 1901, 60));
        write_file("Vimo.fil", std::string(c.listed) + "\n");
        testsupport::LayoutCheck layout;
        run([] {});
        layout.expect_none();
        EXPECT_EQ(vimodata::mtext(21), core::pad(c.saved, 60));
        const gfx::test::Text* shown_name = nullptr;
        for (const auto& t : gfx::test::texts())
            if (t.x == 2460 && t.y == 1455)
                shown_name = &t;
        ASSERT_NE(shown_name, nullptr);
        const std::string text = core::rtrim(shown_name->text);
        const std::string saved = c.saved;
        EXPECT_LE(gfx::test::extent(*shown_name).r, 2940.5);
        if (c.whole) {
            EXPECT_EQ(text, saved);
        } else {
            ASSERT_EQ(text.rfind("...", 0), 0u) << text;
            const std::string end = text.substr(3);
            ASSERT_LT(end.size(), saved.size());
            EXPECT_EQ(saved.substr(saved.size() - end.size()), end);
            // One more character of the name would pass the margin.
            EXPECT_GT(gfx::text_length("..." + saved.substr(saved.size() - end.size() - 1), 25), kRoom);
        }
    }
}

TEST_F(VimoStart, TogglesAndOutputTypes) {
    using namespace vimodata;
    run([] {
        click(94);
        click(95);
        click(95);
        click(96);
        click(112);
        click(115);
    });
    EXPECT_EQ(splineon, 0);
    EXPECT_EQ(b(94).label, core::pad(" No", 60));
    EXPECT_EQ(aron, 1);
    EXPECT_EQ(b(95).label, core::pad(" Yes", 60));
    EXPECT_EQ(logon, 0);
    EXPECT_EQ(b(111).hi + b(112).hi * 2 + b(113).hi * 4, 2);
    EXPECT_EQ(mtext(21), core::pad("a.RWW", 60)); // what Save Raw writes, in any layout
    EXPECT_EQ(b(114).hi, 0);
    EXPECT_EQ(b(115).hi, 1);
    EXPECT_EQ(mtext(32), core::pad("Column.prn", 60));
    EXPECT_EQ(mtext(35), core::pad("Save crn: Column.prn", 60));
}

// A typed number outside its range is refused and said with the range; the value stays.
TEST_F(VimoStart, TypedRanges) {
    struct Case {
        int button;
        const char* keys;
        int* option;
        int want;
        const char* said; // "" nothing
    };
    const std::vector<Case> cases = {
        {97, "2\r", &vimodata::ss, 32, "Spline cut off 3 to 999 years: 2 not taken"},
        {97, "1000\r", &vimodata::ss, 32, "Spline cut off 3 to 999 years: 1000 not taken"},
        {97, "3\r", &vimodata::ss, 3, ""},
        {97, "999\r", &vimodata::ss, 999, ""},
        {97, "45x", &vimodata::ss, 32, "Spline cut off 3 to 999 years: 45x not taken"},
        {97, "-\r", &vimodata::ss, 32, ""},
        {98, "0\r", &vimodata::jpr, 11, "AR model order 1 to 11: 0 not taken"},
        {98, "12\r", &vimodata::jpr, 11, "AR model order 1 to 11: 12 not taken"},
        {98, "1\r", &vimodata::jpr, 1, ""},
        {98, "7\r", &vimodata::jpr, 7, ""},
        // No two series share more than the 80 years of a.rwl's cores (1901 to 1980); the
        // Overlap (25) sets the least Segment, the Segment (50) the largest Overlap: named.
        {99, "3\r", &vimodata::seg, 50, "Segment 26 to 80 years (above the Overlap 25): 3 not taken"},
        {99, "25\r", &vimodata::seg, 50, "Segment 26 to 80 years (above the Overlap 25): 25 not taken"},
        {99, "26\r", &vimodata::seg, 26, ""},
        {99, "81\r", &vimodata::seg, 50,
         "Segment 26 to 80 years (the 80 years two series share at most): 81 not taken"},
        {99, "80\r", &vimodata::seg, 80, ""},
        {100, "50\r", &vimodata::olap, 25, "Overlap 1 to 49 years (below the Segment 50): 50 not taken"},
        {100, "49\r", &vimodata::olap, 49, ""},
        {100, "0\r", &vimodata::olap, 25, "Overlap 1 to 49 years: 0 not taken"},
        {100, "1\r", &vimodata::olap, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.button) + " " + c.keys);
        testsupport::Heard heard;
        run([&] {
            click(c.button);
            gfx::test::keys(c.keys);
            vimotest::answer(*c.said != 0 ? 1 : 0);
        });
        EXPECT_EQ(*c.option, c.want);
        EXPECT_EQ(vimodata::b(c.button).label, core::pad(core::fmt_i(c.want, 5), 60));
        EXPECT_EQ(heard.said(), *c.said != 0 ? std::vector<std::string>{c.said} : std::vector<std::string>{});
    }
    // A segment length of 4 needs an overlap below it; 100 is compared with the segment in force.
    testsupport::Heard heard;
    run([] {
        click(100);
        gfx::test::keys("3\r");
        click(99);
        gfx::test::keys("4\r");
        click(100);
        gfx::test::keys("4\r");
        vimotest::answer(1);
    });
    EXPECT_EQ(vimodata::olap, 3);
    EXPECT_EQ(vimodata::seg, 4);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Overlap 1 to 3 years (below the Segment 4): 4 not taken"});

    // Cores of 20 years: no segment fits above the Overlap 25, and the years they share are said.
    write_file("c.rwl", start_site("C", 3, 1901, 20));
    write_file("Vimo.fil", "c.rwl\n");
    heard.clear();
    run([] {
        click(99);
        gfx::test::keys("30\r");
        vimotest::answer(1);
    });
    EXPECT_EQ(vimodata::seg, 50);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Segment (none fits above the Overlap 25 within the 20 years "
                                       "two series share at most): 30 not taken, 50 kept"});
}

TEST_F(VimoStart, ChronologyListOpensAndPicks) {
    using namespace vimodata;
    write_file("Vimo.fil", "a.rwl\ni.crn\nb.rwl\n");
    run([] {
        click(101);
        gfx::test::click(1500, 1000); // no entry there
        gfx::test::click(300, 300);   // entry 2: the index file
    });
    // The index file is current; the cores stay those of a.rwl.
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(b(101).label, core::pad("i.crn", 60));
    EXPECT_EQ(mtext(21), core::pad("a.RWW", 60)); // Save Raw writes the cores under their own file's name
    EXPECT_EQ(mtext(1), core::pad("Years  1900 to  1902", 60));
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(core::rtrim(nam(1)), "A1");
    EXPECT_EQ(b(94).on, 1);
    EXPECT_EQ(b(104).on, 0);

    // While the list is open only Quit and the list are drawn, and other buttons are not clicked.
    run([] {
        click(101);
        gfx::test::click(920, 560); // where 94 was: the list box, entry 7 beyond nfil
    });
    EXPECT_EQ(splineon, 1);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(b(104).on, 1);
    EXPECT_TRUE(shown("Choose a Chronology"));
    EXPECT_TRUE(shown("Leave the Program"));
    EXPECT_FALSE(shown("Crossdate"));
    EXPECT_FALSE(shown("PARAMETER OPTIONS"));
    EXPECT_EQ(gfx::test::find_text("a.rwl")->x, 205);
    EXPECT_TRUE(shown("b.rwl"));

    // Picking the raw file b.rwl loads its cores.
    run([] {
        click(101);
        gfx::test::click(300, 240 + 2 * 46 + 10);
    });
    EXPECT_EQ(cf, 3);
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(core::rtrim(nam(1)), "B1");
    EXPECT_EQ(nd, 5);
}

// The crossdating screen stand-in: one ring of core 1 corrected in its working copy and saved
// back with "Save Change" (in memory).
void save_one_change() {
    using namespace vimodata;
    tr1 = 1;
    tr2 = 2;
    ASSERT_TRUE(vimoutil::set_chs());
    x(ring_pos(nd + 1, 5)) += 0.25;
    ASSERT_TRUE(vimoutil::save_tree(1));
}

// A warning stays on the screen until the next click, and that click, on the thing it names,
// goes ahead: no key first.
TEST_F(VimoStart, UnsavedChangesNeedASecondClickToDrop) {
    using namespace vimodata;
    const std::string warning = "Unsaved changes: Save Raw, or click Quit again to drop them";
    const std::string file_warning =
        "Unsaved changes: Cancel and Save Raw, or click the file again to drop them";
    vimoprocs::cross_screen = save_one_change;
    testsupport::Heard heard;
    struct Case {
        const char* what;
        std::function<void()> script; // run() ends it with a Quit
        int warnings;
        int left = 0; // clicks left unread when the menu ends
    };
    const Case cases[] = {
        {"Quit twice", [] { click(105), click(102); }, 1},
        {"Save Raw first", [] { click(105), click(106), vimotest::answer(1); }, 0},
        {"another click in between warns again", [] { click(105), click(102), click(94), click(102); }, 2},
        {"no change", [] { click(102); }, 0, 1}, // the first Quit quits; the last stays unread
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("a.RWW"); // a case's save is an earlier run's file for the next
        heard.clear();
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        c.script();
        gfx::test::click(2320, 50); // Quit
        vimoprocs::start_menu();
        EXPECT_EQ(gfx::test::pending(), c.left);
        EXPECT_EQ(std::count(heard.said().begin(), heard.said().end(), warning), c.warnings);
    }

    // The warning stands on the strip while the menu waits for the click it names.
    fs::remove("a.RWW");
    heard.clear();
    vimodata::reset();
    vimoprocs::set_up_graph();
    gfx::test::clear_script();
    click(105);
    click(102);
    EXPECT_THROW(vimoprocs::start_menu(), gfx::test::ScriptEnded);
    EXPECT_EQ(vimotest::messages(), std::vector<std::string>{warning});

    // Loading another file of the list: warned with the list left open, loaded on the second pick.
    heard.clear();
    run([] {
        click(105);
        click(101);
        gfx::test::click(300, 240 + 46 + 10); // b.rwl
        gfx::test::click(300, 240 + 46 + 10);
    });
    EXPECT_EQ(heard.said(), std::vector<std::string>{file_warning});
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(core::rtrim(nam(1)), "B1");
    EXPECT_EQ(unsaved, 0);

    // Cancel leaves the list with the file and its changes as they were, and Save Raw is there
    // (the file of the case above gone, so that Save Raw need not ask before replacing it).
    fs::remove("a.RWW");
    heard.clear();
    run([] {
        click(105);
        click(101);
        gfx::test::click(300, 240 + 46 + 10); // b.rwl: warned
        click(103);                           // Cancel
        click(106);                           // Save Raw, and what it saved
        vimotest::answer(1);
    });
    ASSERT_FALSE(heard.said().empty());
    EXPECT_EQ(heard.said().front(), file_warning);
    EXPECT_EQ(std::count(heard.said().begin(), heard.said().end(), file_warning), 1);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(unsaved, 0);
    EXPECT_EQ(b(103).on, 0);
    EXPECT_EQ(b(105).on, 1);
    EXPECT_TRUE(std::filesystem::exists("a.RWW"));

    // An index file leaves the cores as they are: picked at once, the changes still unsaved (the
    // Quit after it warns: the pick said nothing).
    fs::remove("a.RWW");
    write_file("Vimo.fil", "a.rwl\ni.crn\n");
    heard.clear();
    run([] {
        click(105);
        click(101);
        gfx::test::click(300, 240 + 46 + 10); // i.crn
        click(102);
    });
    EXPECT_EQ(heard.said(), std::vector<std::string>{warning});
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(core::rtrim(nam(1)), "A1");
    EXPECT_EQ(unsaved, 1);

    // ... and Save Raw keeps them: the cores go to the saved-series file of a.rwl, which the
    // start page shows, and Quit needs no second click.
    fs::remove("a.RWW");
    heard.clear();
    run([] {
        click(105);
        click(101);
        gfx::test::click(300, 240 + 46 + 10); // i.crn
        click(106);
        vimotest::answer(1);
    });
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved 3 series to a.RWW (Tucson)"});
    EXPECT_EQ(unsaved, 0);
    ASSERT_EQ(mtext(21), core::pad("a.RWW", 60));
    write_file("Vimo.fil", "a.RWW\n");
    run([] {});
    ASSERT_EQ(core::rtrim(nam(1)), "A1");
    const double ring5 = 1000 + static_cast<int>(400 * std::sin(0.9 * 1905) + 150 * std::cos(2.3 * 1905));
    EXPECT_NEAR(x(ring_pos(1, 5)), (ring5 + 250) / 1000.0, 1e-9); // the corrected ring
}

// The window's close button asks as Quit does: with unsaved changes the first close warns and
// the window stays; a second close, or Quit after it, drops them.
TEST_F(VimoStart, CloseButtonWarnsOnItsOwn) {
    const std::string quit = "Unsaved changes: Save Raw, or click Quit again to drop them";
    const std::string close = "Unsaved changes: Save Raw, or close the window again to drop them";
    vimoprocs::cross_screen = save_one_change;
    testsupport::Heard heard;
    struct Case {
        const char* what;
        std::function<void()> script; // a last click stays unread when the program ends
        std::vector<std::string> said;
    };
    const auto shut = [] { gfx::test::close(); };
    const Case cases[] = {
        {"nothing unsaved", [&] { shut(); }, {}},
        {"close twice", [&] { click(105), shut(), shut(); }, {close}},
        {"Save Raw between", [&] { click(105), shut(), click(106), shut(); }, {close}},
        {"another click between warns again",
         [&] { click(105), shut(), click(94), shut(), shut(); },
         {close, close}},
        // The close button is an action of its own: a warning for Quit lapses at it, and one
        // for the close at Quit.
        {"Quit warned, then close", [&] { click(105), click(102), shut(), shut(); }, {quit, close}},
        {"close warned, then Quit", [&] { click(105), shut(), click(102), click(102); }, {close, quit}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("a.RWW"); // a case's save is an earlier run's file for the next
        heard.clear();
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        c.script();
        click(94);
        EXPECT_EQ(vimoprocs::vimo(), 0);
        EXPECT_EQ(gfx::test::pending(), 1);
        std::vector<std::string> said;
        for (const auto& t : heard.said())
            if (t.rfind("Unsaved", 0) == 0)
                said.push_back(t);
        EXPECT_EQ(said, c.said);
    }

    // The window stays with the warning on its strip.
    vimodata::reset();
    vimoprocs::set_up_graph();
    gfx::test::clear_script();
    click(105);
    gfx::test::close();
    EXPECT_THROW(vimoprocs::vimo(), gfx::test::ScriptEnded);
    EXPECT_EQ(vimotest::messages(), std::vector<std::string>{close});
}

// Whether the text stands whole on the page: no fill drawn after it reaches its ink (a cleared
// message strip included), nor the ink of a message shown over it.
bool in_sight(const gfx::test::Text& t) {
    const auto e = gfx::test::extent(t);
    auto meet = [&e](double l, double top, double r, double bottom) {
        return l < e.r && e.l < r && top < e.b && e.t < bottom;
    };
    const auto& fills = gfx::test::fills();
    for (std::size_t i = static_cast<std::size_t>(std::max(0, t.fills)); i < fills.size(); ++i) {
        const auto& f = fills[i];
        if (meet(*std::min_element(f.x.begin(), f.x.end()), *std::min_element(f.y.begin(), f.y.end()),
                 *std::max_element(f.x.begin(), f.x.end()), *std::max_element(f.y.begin(), f.y.end())))
            return false;
    }
    for (const auto& u : gfx::test::texts_with(" - hit key to continue")) {
        const auto m = gfx::test::extent(u);
        if (meet(m.l, m.t, m.r, m.b))
            return false;
    }
    return true;
}

// A message leaves in sight the rows it is about: the list entry a warning refuses to load (in
// the grid's last row) and the start menu's output-type row under an error.
TEST_F(VimoStart, MessagesLeaveTheirRowsInSight) {
    using namespace vimodata;
    const std::string warning = "Unsaved changes: Cancel and Save Raw, or click the file again to drop them";
    std::string list = "a.rwl\n";
    for (int i = 2; i <= 29; ++i)
        list += "b.rwl\n";
    write_file("z.rwl", start_site("Z", 2, 1900, 60));
    write_file("Vimo.fil", list + "z.rwl\n");
    vimoprocs::cross_screen = save_one_change;
    vimodata::reset();
    vimoprocs::set_up_graph();
    gfx::test::clear_script();
    click(105);
    click(101);
    gfx::test::click(300, 240 + 29 * 46 + 10); // entry 30, z.rwl: warned, the list stays open
    EXPECT_THROW(vimoprocs::start_menu(), gfx::test::ScriptEnded);
    ASSERT_EQ(messages(), std::vector<std::string>{warning});
    const auto* entry = gfx::test::find_text("z.rwl");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->y, 240 + 29 * 46 + 12);
    EXPECT_TRUE(in_sight(*entry));

    write_file("Vimo.fil", "");
    EXPECT_EQ(box_of(105), std::vector<std::string>{"No usable file in Vimo.fil"});
    for (const char* row : {"Chronology output type", "Index.prn", "Tucson", "Column"}) {
        const auto shown_row = gfx::test::texts_with(row);
        ASSERT_FALSE(shown_row.empty()) << row;
        EXPECT_TRUE(in_sight(shown_row.back())) << row;
    }
}

TEST_F(VimoStart, ListHitsFollowTheDrawnGrid) {
    using namespace vimodata;
    std::string list;
    for (int i = 1; i <= 31; ++i) {
        const std::string name = vimotest::numbered("s", i) + ".rwl";
        write_file(name, start_site(vimotest::numbered("S", i) + "_", 1, 1900, 45));
        list += name + "\n";
    }
    write_file("Vimo.fil", list);
    struct Case {
        int x, y, entry;
    };
    for (const Case c : {Case{1043, 245, 31}, Case{300, 701, 11}, Case{300, 699, 10}, Case{1032, 300, 2},
                         Case{1034, 300, 0}, Case{300, 1625, 0}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        run([&] {
            click(101);
            gfx::test::click(c.x, c.y);
            if (c.entry == 0)
                gfx::test::click(300, 250); // back to entry 1
        });
        EXPECT_EQ(cf, c.entry == 0 ? 1 : c.entry);
        EXPECT_EQ(b(94).on, 1);
    }
}

TEST_F(VimoStart, SummaryFollowsTheCoresTheCrossdatingLeft) {
    using namespace vimodata;
    // The same file without its first core, loaded on its own: the summary to expect.
    std::string rest;
    for (const auto& l : vimotest::lines_of("a.rwl"))
        if (l.rfind("A1 ", 0) != 0)
            rest += l + "\n";
    write_file("c.rwl", rest);
    write_file("Vimo.fil", "c.rwl\n");
    run([] {});
    const std::vector<std::string> expected = {mtext(3), mtext(4), mtext(5)};
    ASSERT_EQ(core::rtrim(mtext(3)), "Number of cores      2");

    write_file("Vimo.fil", "a.rwl\nb.rwl\n");
    vimoprocs::cross_screen = [] { // the first core deleted on the choose menu
        chc(1) = 1;
        chs = 1;
        vimoutil::del_core();
    };
    run([] {
        click(105);
        click(102);
        vimotest::answer(1); // Quit warns of the unsaved change
    });
    EXPECT_EQ((std::vector<std::string>{mtext(3), mtext(4), mtext(5)}), expected);
}

// A ring corrected and saved on the crossdating screen: the current file's chronology and its
// summary are those of the file that holds the corrected ring.
TEST_F(VimoStart, ChronologyFollowsARingSavedOnTheCrossdatingScreen) {
    using namespace vimodata;
    // a.rwl with the fifth ring of its first core 0.25 mm wider, as save_one_change makes it.
    write_file("c.rwl", start_site("A", 3, 1901, 80, [](int c, std::vector<int>& v) {
                   if (c == 1)
                       v[4] += 250;
               }));
    write_file("Vimo.fil", "c.rwl\n");
    run([] {});
    ASSERT_EQ(cyr(1), 80);
    std::vector<double> expected;
    for (int j = 1; j <= cyr(1); ++j)
        expected.push_back(crn(j, 1));
    const std::vector<std::string> summary = {mtext(3), mtext(4), mtext(5)};

    write_file("Vimo.fil", "a.rwl\nb.rwl\n");
    run([] {});
    std::vector<double> before;
    for (int j = 1; j <= cyr(1); ++j)
        before.push_back(crn(j, 1));
    ASSERT_GT(std::fabs(before[4] - expected[4]), 1e-3); // the ring moves the chronology

    vimoprocs::cross_screen = save_one_change;
    run([] {
        click(105);
        click(102);
        vimotest::answer(1); // Quit warns of the unsaved change
    });
    ASSERT_EQ(cyr(1), 80);
    for (int j = 1; j <= cyr(1); ++j) {
        EXPECT_NEAR(crn(j, 1), expected[static_cast<std::size_t>(j - 1)], 1e-9) << j;
        EXPECT_NEAR(ax(ring_pos(nc + 1, j)), expected[static_cast<std::size_t>(j - 1)], 1e-9)
            << j; // the shown series
    }
    EXPECT_EQ((std::vector<std::string>{mtext(3), mtext(4), mtext(5)}), summary);
}

TEST_F(VimoStart, ListSaysWhichFilesItCannotShow) {
    struct Case {
        int files;
        const char* note; // nullptr: every file has its cell
    };
    const Case cases[] = {
        {90, nullptr},
        {91, "Files 91 to 91 of Vimo.fil cannot be chosen here: move them into its first 90 lines to choose "
             "them"},
        {92, "Files 91 to 92 of Vimo.fil cannot be chosen here: move them into its first 90 lines to choose "
             "them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        std::string list;
        for (int i = 1; i <= c.files; ++i) {
            const std::string name = vimotest::numbered("s", i) + ".rwl";
            if (!fs::exists(name))
                write_file(name, start_site(vimotest::numbered("S", i) + "_", 1, 1900, 45));
            list += name + "\n";
        }
        write_file("Vimo.fil", list);
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::test::clear_script();
        click(101);
        EXPECT_THROW(vimoprocs::start_menu(), gfx::test::ScriptEnded);
        EXPECT_EQ(vimodata::nfil, c.files);
        EXPECT_EQ(gfx::test::texts_with("cannot be chosen here").size(), c.note == nullptr ? 0u : 1u);
        if (c.note == nullptr)
            continue;
        const auto* note = gfx::test::find_text(c.note);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->x, 200);
        EXPECT_EQ(note->y, 240 + 30 * 46 + 20);
    }
}

TEST_F(VimoStart, ActionsWriteTheirFiles) {
    testsupport::Heard heard;
    run([] {
        // Each save's message waits for a key.
        click(106), vimotest::answer(1); // Save Raw, Tucson
        click(107), vimotest::answer(1); // Save Crn, Index.prn
        click(115);
        click(107), vimotest::answer(1); // Column.prn
        click(108), vimotest::answer(1);
        click(109), vimotest::answer(1);
    });
    // Each says what it wrote.
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Saved 3 series to a.RWW (Tucson)",
                                "Saved the chronology of a.rwl to Index.prn: 1901 to 1980",
                                "Saved the chronology of a.rwl to Column.prn: 1901 to 1980",
                                "Saved Stats.prn: statistics of 3 cores of a.rwl",
                                "Saved Corr.prn: correlations with the chronology of a.rwl",
                            }));
    for (const char* f : {"a.RWW", "Index.prn", "Column.prn", "Stats.prn", "Corr.prn"})
        EXPECT_TRUE(fs::exists(f)) << f;
    EXPECT_EQ(vimodata::mtext(21), core::pad("a.RWW", 60));
    EXPECT_EQ(vimotest::lines_of("Column.prn").size(), 81u);
}

// Every file a save of Vimo names by default is asked about as Save Raw's is: the first click
// leaves the earlier run's file byte for byte, a click between lets the question lapse, the same
// button clicked again at once replaces it, and a file this run wrote is replaced without a word.
TEST_F(VimoStart, EverySaveAsksBeforeReplacingAnEarlierRunsFile) {
    struct Case {
        int button;
        bool column;
        const char* file;
        const char* label;
    };
    const Case cases[] = {{107, false, "Index.prn", "Save Crn"},
                          {107, true, "Column.prn", "Save Crn"},
                          {108, false, "Stats.prn", "Stats Rep"},
                          {109, false, "Corr.prn", "Corr Rep"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(c.file, "earlier\n");
        const std::string ask = std::string(c.file) + " exists (not written in this run): click " + c.label +
                                " again to replace it";
        testsupport::Heard heard;
        const auto said = [&] {
            std::vector<std::string> v;
            for (const std::string& t : heard.said())
                if (t.find(c.file) != std::string::npos)
                    v.push_back(t.rfind("Saved", 0) == 0 ? "Saved" : t);
            heard.clear();
            return v;
        };
        run([&] {
            if (c.column)
                click(115);
            click(c.button);
            click(94); // another click: the question lapses
            click(c.button);
        });
        EXPECT_EQ(said(), (std::vector<std::string>{ask, ask}));
        EXPECT_EQ(vimotest::lines_of(c.file), std::vector<std::string>{"earlier"});
        run([&] {
            if (c.column)
                click(115);
            click(c.button);
            click(c.button), vimotest::answer(1); // replaced
            click(c.button), vimotest::answer(1); // written in this run: not asked
        });
        EXPECT_EQ(said(), (std::vector<std::string>{ask, "Saved", "Saved"}));
        EXPECT_NE(vimotest::lines_of(c.file), std::vector<std::string>{"earlier"});
    }
}

// A saved-series file that this run did not write (an earlier day's corrections) is replaced
// only when Save Raw is clicked again at once, the question saying what it holds and that it
// is later than the file the cores came from; that file is not asked about.
TEST_F(VimoStart, SaveRawAsksBeforeReplacingAnEarlierFile) {
    const vimotest::UtcZone utc;
    const std::string ask =
        "a.RWW (not written in this run; 2 series, saved 2020-01-02 10:30, later than a.rwl; replacing it "
        "loses the years of A1, A2; and puts back A3, which it lacks) exists: click Save Raw again to "
        "replace it";
    const std::string earlier = start_site("A", 2, 1901, 20);
    write_file("a.RWW", earlier);
    vimotest::stamp_at("a.rwl", 60);
    vimotest::stamp_at("a.RWW", 24 * 60 + 10 * 60 + 30);
    // The read says that the saved-series file holds later work than the file listed.
    const std::string later = "a.RWW (saved 2020-01-02 10:30) is later than a.rwl: list a.RWW in Vimo.fil to "
                              "go on with the work saved there";
    testsupport::Heard heard;
    run([] {
        vimotest::answer(1);             // the read's note
        click(106), vimotest::answer(1); // asked
        click(94);                       // another click between: asked again
        click(106), vimotest::answer(1); // asked
    });
    EXPECT_EQ(heard.said(), (std::vector<std::string>{later, ask, ask}));
    EXPECT_EQ(fixtures::slurp("a.RWW"), earlier);
    EXPECT_EQ(vimodata::unsaved, 0);

    heard.clear();
    run([] {
        vimotest::answer(1);
        click(106), vimotest::answer(1);
        click(106), vimotest::answer(1); // replaced
        click(106), vimotest::answer(1); // written in this run: not asked again
    });
    EXPECT_EQ(heard.said(), (std::vector<std::string>{later, ask, "Saved 3 series to a.RWW (Tucson)",
                                                      "Saved 3 series to a.RWW (Tucson)"}));
    EXPECT_EQ(vimotest::lines_of("a.RWW").front().substr(0, 12), "A1      1901");

    // The corrected file listed and loaded again is saved over itself without a question.
    write_file("Vimo.fil", "a.RWW\n");
    heard.clear();
    run([] { click(106), vimotest::answer(1); });
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved 3 series to a.RWW (Tucson)"});
}

TEST_F(VimoStart, CrossdateRunsTheAttachedScreen) {
    int runs = 0;
    vimoprocs::cross_screen = [&] {
        ++runs;
        vimodata::chs = 0;
        vimodata::sccc = 30;
    };
    run([] { click(105); });
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(vimodata::chs, 1);
    EXPECT_EQ(vimodata::chc(1), vimodata::cf);
    EXPECT_EQ(vimodata::sccc, 0);
    // Fewer than two series: a message instead.
    write_file("tiny.crn", kIndex);
    write_file("Vimo.fil", "tiny.crn\n");
    EXPECT_EQ(box_of(105), std::vector<std::string>{"Crossdating needs two series"});
    EXPECT_EQ(runs, 1);
}

// Spline, AR and Logs switched to No are used by the next Crossdate: the screen sees the raw
// widths (rescaled by their mean), for the cores and for their file's chronology beside them, also
// with an index file current; back to Yes, the transformed indices again.
TEST_F(VimoStart, CrossdateComputesWithTheOptionsShown) {
    using namespace vimodata;
    // Ratios of ring 2 to ring 1 of core 1 and of a.rwl's chronology (slot nc + its entry), as
    // the screen sees them.
    double core_ratio = 0.0, crn_ratio = 0.0, raw_core = 0.0, raw_crn = 0.0;
    vimoprocs::cross_screen = [&] {
        const auto at = [](int slot, int ring) { return ax(ring_pos(slot, ring)); };
        const int a = core::rtrim(cnam(1)) == "a.rwl" ? 1 : 2;
        core_ratio = at(1, 2) / at(1, 1);
        crn_ratio = at(nc + a, 2) / at(nc + a, 1);
        double first = 0.0, second = 0.0;
        for (int k = 1; k <= nc; ++k) {
            first += x(ring_pos(k, 1));
            second += x(ring_pos(k, 2));
        }
        raw_core = x(ring_pos(1, 2)) / x(ring_pos(1, 1));
        raw_crn = second / first;
    };
    run([] { click(94), click(95), click(96), click(105); });
    EXPECT_NEAR(core_ratio, raw_core, 1e-9);
    EXPECT_NEAR(crn_ratio, raw_crn, 1e-9);
    run([] { click(94), click(95), click(96), click(105), click(94), click(95), click(96), click(105); });
    EXPECT_GT(std::abs(core_ratio - raw_core), 1e-3);
    EXPECT_GT(std::abs(crn_ratio - raw_crn), 1e-3);

    write_file("Vimo.fil", "i.crn\na.rwl\n"); // the index file current, a.rwl's cores loaded
    run([] { click(94), click(95), click(96), click(105); });
    ASSERT_EQ(rftype(cf), 4);
    EXPECT_NEAR(core_ratio, raw_core, 1e-9);
    EXPECT_NEAR(crn_ratio, raw_crn, 1e-9);
}

TEST_F(VimoStart, IndexFileCurrentRefusesCoreActions) {
    write_file("Vimo.fil", "i.crn\na.rwl\n");
    for (int k : {108, 109})
        EXPECT_EQ(box_of(k), std::vector<std::string>{"i.crn is an index file: its cores are not loaded"})
            << k;
    run([] { click(107), vimotest::answer(1); });
    EXPECT_FALSE(fs::exists("i.RWW"));
    EXPECT_FALSE(fs::exists("Stats.prn"));
    // Save Raw writes the cores loaded (a.rwl's, which may hold corrections) to a.rwl's
    // saved-series file, as Save Raw with a.rwl current does; with no cores loaded it is refused.
    testsupport::Heard heard;
    run([] { click(106), vimotest::answer(1); });
    EXPECT_EQ(vimodata::mtext(21), core::pad("a.RWW", 60));
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved 3 series to a.RWW (Tucson)"});
    EXPECT_FALSE(fs::exists("i.RWW"));
    ASSERT_TRUE(fs::exists("a.RWW"));
    fs::remove("a.RWW");
    write_file("Vimo.fil", "i.crn\n");
    EXPECT_EQ(box_of(106), std::vector<std::string>{"i.crn is an index file: its cores are not loaded"});
    EXPECT_FALSE(fs::exists("i.RWW"));
    EXPECT_FALSE(fs::exists("a.RWW"));
    // The chronology as read: 900, 950, 1000 with depth 5.
    const auto lines = vimotest::lines_of("Index.prn");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 31), "i.crn 1900 900  5 950  51000  5");
}

TEST_F(VimoStart, NoUsableFile) {
    write_file("Vimo.fil", "gone.rwl\n");
    for (int k : {101, 105, 106, 107, 108, 109})
        EXPECT_EQ(box_of(k, 1), std::vector<std::string>{"No usable file in Vimo.fil"}) << k;
    run([] {
        gfx::test::keys(" "); // the listing
        click(101);
        gfx::test::keys(" ");
    });
    EXPECT_EQ(vimodata::b(104).on, 0);
    EXPECT_EQ(core::rtrim(vimodata::b(101).label), "");
}

TEST_F(VimoStart, HelpKeyShowsTheButtonsRecord) {
    run([] { gfx::test::help(2370, 170); });
    bool title = false;
    for (const auto& t : gfx::test::texts())
        title = title || (t.x == 88 && t.y == 1792 && core::rtrim(t.text) == "Crossdate");
    EXPECT_TRUE(title);
}

TEST_F(VimoStart, ProgramEntryQuitsWithStatus0) {
    gfx::test::click(2320, 50);
    EXPECT_EQ(vimoprocs::vimo(), 0);
}

// Each start says what saves cut short left: new text beside a file of the folder that was not
// put in place, and the earlier text kept for a file in a folder below it that a save in place
// left partly written; another program's name beside a file (rsync's) is not said. The next
// start says them again.
TEST_F(VimoStart, AStartSaysWhatCutSavesLeft) {
    const savetest::Home home;
    write_file(".a.rwl.saving-Ab12Cd", "new text\n");
    write_file(".a.rwl.Xy7k2Q", "rsync's\n");
    fs::create_directory("work");
    write_file("work/b.rwl", "part new\n");
    const fs::path copy = home.keep_folder("work") / "b.rwl.earlier-Ef34Gh";
    fs::create_directories(copy.parent_path());
    savetest::put_text(copy, "earlier\n");
    const struct passwd* me = ::getpwuid(::geteuid());
    const std::vector<std::string> said = {
        ".a.rwl.saving-Ab12Cd: left by a save that did not finish, holds new text for a.rwl that was not put "
        "in "
        "place (9 bytes, " +
            std::string(me != nullptr ? me->pw_name : "?") + "'s)",
        "work/b.rwl: a save writing it in place did not finish; its earlier text is kept in " +
            home.told(copy)};
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        testsupport::Heard heard;
        run([] { vimotest::answer(2); });
        EXPECT_EQ(heard.said(), said);
    }
    EXPECT_TRUE(fs::exists(".a.rwl.Xy7k2Q"));
    EXPECT_TRUE(fs::exists(copy));
}

} // namespace
