// The RCS selection menu and its tree grid on the test page over 120 synthetic trees in three
// curve groups: curves assigned per tree, building or not; the grid's chosen curve, its paging
// past 90 trees; the curve file saved and loaded in the menu and from the RCS menu's curve count.
#include "standardiser/srcs_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_menu.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "utils/list_file.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/srcs_file.h"
#include "utils/utils_data.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr int kTrees = 120;

class Selection : public testsupport::KestaMenuTest {
  protected:
    Selection() : KestaMenuTest("selection") {}
    void SetUp() override {
        KestaMenuTest::SetUp();
        std::string rwl, pth; // the pith file: pith at each first ring
        for (int i = 1; i <= kTrees; ++i) {
            std::vector<int> v;
            const int n = 35 + i % 25;
            for (int j = 1; j <= n; ++j)
                v.push_back(70 + 220 * 25 / (j + 25) + (i * 31 + j * 17) % 45);
            rwl += fixtures::tucson(fixtures::fmt("R%03d", i), 1860 + (i * 3) % 29, v, 999);
            pth += fixtures::pith_line(fixtures::fmt("R%03d", i), 1859 + (i * 3) % 29, 0.01, 4);
        }
        fixtures::write_file("site.rwl", rwl);
        fixtures::write_file("site.pth", pth);
        fixtures::write_file("ars.fil", "site.rwl\n");
        lnam = "ars.fil";
        crcsutil::start_init();
        // Three curves from the tree order, as "Multi RCS" builds them.
        src = 2;
        srcno = 3;
        crcsutil::new_chron(0);
    }
    static void run_selection() {
        click(239);
        kestaprocs::srcs_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    static std::vector<int> assigned(const core::Vec1<int>& v) {
        std::vector<int> r;
        for (int i = 1; i <= nc; ++i)
            r.push_back(v(i));
        return r;
    }
};

TEST_F(Selection, EntryAndShownCurves) {
    ASSERT_EQ(nc, kTrees);
    for (int i = 1; i <= nc; ++i)
        ASSERT_TRUE(trm(i) >= 1 && trm(i) <= 3 && trr(i) == trm(i));
    const int t5 = tre(5);
    trr(t5) = 0;
    run_selection();
    EXPECT_EQ(trr(t5), trm(t5)); // without "Select RCS" every tree builds its curve
    for (int k = 243; k <= 253; ++k)
        EXPECT_EQ(b(k).on, k <= 245 ? 1 : 0) << k;
    EXPECT_TRUE(drawn("DET  3"));
    EXPECT_FALSE(drawn("DET  4"));
    EXPECT_TRUE(drawn("As DET"));
    EXPECT_FALSE(drawn("Previous"));
    EXPECT_TRUE(drawn("Next"));
    EXPECT_TRUE(drawn("site.rwl"));
    // The options the choice is made under.
    for (const std::string& label :
         {itnlab(itn), rdtlab(rdt), indlab(ind), sfolab(sfo), poolab(poo), trclab(trc)})
        EXPECT_TRUE(drawn(label)) << label;
    EXPECT_EQ(b(242 + trm(tre(1))).hi, 1); // the current tree's curve

    src = 3;
    trr(t5) = 0;
    run_selection();
    EXPECT_EQ(trr(t5), 0); // chosen per tree: kept
}

TEST_F(Selection, AssignsCurvesPerTree) {
    const std::vector<int> build = assigned(trr), det = assigned(trm);
    const int t1 = tre(1), t2 = tre(2);
    click(244); // tree 1: curve 2, built
    click(237); // next tree
    click(254); // builds none
    click(247); // "DET  5" is hidden with three curves
    click(245); // curve 3, not built
    click(237);
    click(236); // back to the second tree
    run_selection();
    EXPECT_EQ(cc, 2);
    EXPECT_EQ(trm(t1), 2);
    EXPECT_EQ(trr(t1), 2);
    EXPECT_EQ(trm(t2), 3);
    EXPECT_EQ(trr(t2), 0);
    EXPECT_TRUE(drawn("No RCS"));
    EXPECT_EQ(b(245).hi, 1);
    EXPECT_EQ(b(244).hi, 0);
    EXPECT_EQ(tdfy, fy(t2));
    EXPECT_EQ(b(87).label.substr(0, 5), fixtures::fmt("%5d", ly(t2)));
    int changed = 0;
    for (int i = 1; i <= nc; ++i)
        changed += trr(i) != build[static_cast<std::size_t>(i - 1)] ||
                   trm(i) != det[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(changed, 2);

    // "as DET" again: the tree builds its curve. The menu starts on the first tree again, and
    // with the curves chosen per tree it keeps what each tree builds.
    src = 3;
    click(237);
    click(254);
    run_selection();
    EXPECT_EQ(trr(t2), 3);
    EXPECT_EQ(trr(t1), 2);
}

TEST_F(Selection, SortCyclesThroughAllSeven) {
    ASSERT_EQ(tst, 4);
    for (int i = 0; i < 4; ++i)
        click(235);
    run_selection();
    EXPECT_EQ(tst, 1);
    EXPECT_EQ(core::rtrim(b(235).label), "Not Sorted");
    for (int p = 1; p <= nc; ++p)
        ASSERT_EQ(tre(p), p);
    click(235);
    run_selection();
    EXPECT_EQ(tst, 2);
    EXPECT_TRUE(drawn("Tree Age"));
}

TEST_F(Selection, TreeGridGivesTheChosenCurve) {
    const std::vector<int> build = assigned(trr), det = assigned(trm);
    const int t1 = tre(1), t2 = tre(2), t120 = tre(120);
    click(238);                   // the grid
    click(245);                   // curve 3
    gfx::test::click(210, 210);   // position 1: built, as the current tree builds its curve
    click(254);                   // from now on built by none; no tree changes by itself
    gfx::test::click(210, 260);   // position 2
    click(258);                   // positions 31 .. 120
    gfx::test::click(1700, 1690); // last cell: position 120
    click(257);                   // back to 1 .. 90
    click(256);
    run_selection();
    EXPECT_EQ(cc, 120);
    EXPECT_EQ(trm(t1), 3);
    EXPECT_EQ(trr(t1), 3);
    EXPECT_EQ(trm(t2), 3);
    EXPECT_EQ(trr(t2), 0);
    EXPECT_EQ(trm(t120), 3);
    EXPECT_EQ(trr(t120), 0);
    int changed = 0;
    for (int i = 1; i <= nc; ++i)
        changed += trr(i) != build[static_cast<std::size_t>(i - 1)] ||
                   trm(i) != det[static_cast<std::size_t>(i - 1)];
    EXPECT_EQ(changed, 3);

    // The grid on its first page: each tree with the curve it builds and the one detrending it.
    cc = 1;
    EXPECT_THROW(kestaprocs::name_menu3(), gfx::test::ScriptEnded);
    EXPECT_TRUE(drawn(core::pad(nam(t1), 12) + "R 3 D 3"));
    EXPECT_TRUE(drawn(core::pad(nam(t2), 12) + "R 0 D 3"));
    EXPECT_TRUE(drawn("Next Page"));
    EXPECT_FALSE(drawn("Prev Page"));
    EXPECT_TRUE(drawn("R = RCS curve, D = Detrend Curve"));
}

// The grid's full first page of 90 trees keeps clear of every caption and button: "Leave RCS
// select" and "Exit" stand above it, clear of the third column's first tree, which a click
// there chooses.
TEST_F(Selection, TreeGridPageStandsClearOfItsButtons) {
    testsupport::LayoutCheck layout;
    click(238);
    gfx::test::click(1700, 210); // position 61: the third column's first tree
    click(256);
    run_selection();
    layout.expect_none();
    EXPECT_EQ(cc, 61);
    EXPECT_EQ(trm(tre(61)), trm(tre(1)));
}

TEST_F(Selection, SaveThenLoad) {
    const int t1 = tre(1);
    click(243);
    click(240); // saved with tree 1 on curve 1
    click(245);
    click(241); // unsaved work: said, and kept
    gfx::test::keys(" ");
    click(241); // loaded: curve 1 again
    run_selection();
    ASSERT_TRUE(fs::exists("site.src"));
    EXPECT_EQ(trm(t1), 1);
    EXPECT_EQ(trr(t1), 1);
    const std::vector<int> build = assigned(trr), det = assigned(trm);

    // The RCS menu starts from the options file (one curve); stepping the curve count past
    // "Multi RCS" finds the curve file: "Select RCS" with the saved choice, which a rebuild keeps.
    click(10);
    click(10);
    click(26);
    click(23);
    kestaprocs::rcs_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(src, 3);
    EXPECT_EQ(srcno, 3);
    EXPECT_EQ(core::rtrim(b(10).label), "Select RCS");
    for (int k : {1, 2, 3, 8, 9, 11, 16, 20, 35})
        EXPECT_EQ(b(k).on, 0) << k;
    EXPECT_EQ(assigned(trr), build);
    EXPECT_EQ(assigned(trm), det);
    EXPECT_EQ(bred, 0);
}

// "Save SRCS" writes back, without asking, the curve file of an earlier run that the curves were
// read from ("Load SRCS"); an earlier run's file that was not read is asked about first and left
// as it was.
TEST_F(Selection, SaveSrcsWritesBackTheFileTheCurvesWereReadFrom) {
    ASSERT_TRUE(crcsutil::write_srcs());
    stand::reset_warnings(); // a new run: site.src is an earlier run's
    const std::string earlier = fixtures::slurp("site.src");
    testsupport::Heard heard;
    click(241);           // Load SRCS: nothing made by hand, read at once
    click(254);           // tree 1 builds no curve
    click(240);           // Save SRCS
    gfx::test::keys(" "); // the message
    run_selection();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Saved site.src: the RCS curves of 120 trees (3 curves)"});
    EXPECT_FALSE(kestaprocs::srcs_unsaved());
    EXPECT_NE(fixtures::slurp("site.src"), earlier);

    fixtures::write_file("site.src", earlier);
    heard.clear();
    stand::reset_warnings();          // a run of its own
    crcsutil::data.srcs_read.clear(); // that read no curve file
    click(254);
    click(240);
    run_selection();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"site.src exists (not written in this run): click Save "
                                                     "SRCS again to replace it"});
    EXPECT_EQ(fixtures::slurp("site.src"), earlier);
    EXPECT_TRUE(kestaprocs::srcs_unsaved());
}

// Curves read with "Load SRCS" stay at the menu's next entry as hand-made ones do: a tree the
// file builds no curve from ("No RCS") is not made to build its curve again. Save SRCS says its
// count of curves in the singular for one.
TEST_F(Selection, LoadedCurvesStayAtTheNextEntry) {
    const int t1 = tre(1);
    trr(t1) = 0;
    ASSERT_TRUE(crcsutil::write_srcs());
    kestaprocs::srcs_dropped(); // a later start: nothing held
    trr(t1) = trm(t1);
    click(241); // Load SRCS
    run_selection();
    ASSERT_EQ(trr(t1), 0);
    run_selection();
    EXPECT_EQ(trr(t1), 0);
    EXPECT_FALSE(kestaprocs::srcs_unsaved());

    srcno = 1;
    for (int i = 1; i <= nc; ++i)
        trm(i) = trr(i) = 1;
    testsupport::Heard heard;
    click(240);
    gfx::test::keys(" ");
    run_selection();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Saved site.src: the RCS curves of 120 trees (1 curve)"});
}

// The warning for a click on the button labelled `label`, or for the window's close button.
std::string unsaved(const std::string& label) {
    return "Unsaved RCS curve assignments: Save SRCS, or " +
           (label == "close" ? "close the window" : "click " + label) + " again to drop them";
}

// Hand-made curves are not dropped without a word by "Load SRCS" or by a rebuild that groups the
// trees afresh: the first click says so and changes nothing, the same click again drops them.
// A change back to what the file holds is still work the user made; a save ends the warnings.
TEST_F(Selection, LoadAndRebuildWarnOnceBeforeDroppingHandMadeCurves) {
    const int t1 = tre(1);
    ASSERT_TRUE(crcsutil::write_srcs()); // the file: tree 1 on curve 1, building it
    for (const int k : {241, 242}) {
        SCOPED_TRACE(k);
        testsupport::Heard heard;
        click(254); // tree 1 builds no curve
        click(k);   // said, nothing done, no key to wait for
        click(k);   // the next click, the same: goes ahead
        int before = -1;
        gfx::test::on_wait([&] {
            if (gfx::test::pending() == 2) // between the two
                before = trr(t1);
        });
        run_selection();
        gfx::test::on_wait(nullptr);
        EXPECT_EQ(before, 0);
        EXPECT_EQ(trr(t1), 1);
        EXPECT_FALSE(kestaprocs::srcs_unsaved());
        EXPECT_EQ(heard.said(), std::vector<std::string>{unsaved(k == 241 ? "Load SRCS" : "Calc CRN")});
    }
    // Saved: said, and nothing to warn about.
    testsupport::Heard heard;
    click(254);
    click(240);
    gfx::test::keys(" "); // the message
    click(241);
    run_selection();
    EXPECT_EQ(trr(t1), 0); // as saved, and loaded back
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Saved site.src: the RCS curves of 120 trees (3 curves)"});
}

// Hand-made choices stay when the selection menu is left and entered again, saved or not; after
// an action that drops them the next entry starts afresh (every tree builds its curve).
TEST_F(Selection, HandMadeChoicesStayAtTheNextEntry) {
    const int t1 = tre(1);
    click(254); // tree 1 builds no curve
    run_selection();
    run_selection();
    EXPECT_EQ(trr(t1), 0);
    EXPECT_TRUE(kestaprocs::srcs_unsaved());
    click(240); // Save SRCS
    gfx::test::keys(" ");
    run_selection();
    run_selection();
    EXPECT_EQ(trr(t1), 0);
    EXPECT_FALSE(kestaprocs::srcs_unsaved());
    click(242); // Calc CRN: nothing unsaved, goes ahead and drops them
    run_selection();
    trr(t1) = 0; // not chosen here
    run_selection();
    EXPECT_EQ(trr(t1), trm(t1));
}

// The warning names a typed field by its caption; Return on the field emptied keeps the count,
// drops nothing and rebuilds nothing: the work is still unsaved at "Quit".
TEST_F(Selection, AWarningNamesTheFieldAndAnEmptyEntryKeepsTheWork) {
    const int t1 = tre(1);
    testsupport::Heard heard;
    click(10);  // "Multi RCS"
    click(35);  // the selection menu
    click(254); // tree 1 builds no curve
    click(239);
    click(21);
    gfx::test::keys("5\r"); // the rebuild would drop them: said
    click(21);
    gfx::test::keys("\r");
    click(23);
    click(23);
    int ignored = -1, built = -1;
    gfx::test::on_wait([&] {
        if (gfx::test::pending() == 2) // before "Quit"
            ignored = ignor, built = trr(t1);
    });
    kestaprocs::rcs_menu();
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(ignored, 5);
    EXPECT_EQ(built, 0);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{unsaved("Ignore first"), unsaved("Quit")}));
}

// Kesta's "Quit" of the RCS menu and the window's close button warn once before hand-made curves
// are dropped, another raw file too; the second click (or close) goes ahead.
TEST_F(Selection, QuitCloseAndAnotherFileWarnOnce) {
    const auto handmade = [] {
        click(10);  // "Multi RCS"
        click(35);  // the selection menu
        click(254); // tree 1 builds no curve
        click(239);
    };
    testsupport::Heard heard;
    click(456); // the RCS menu
    handmade();
    click(23); // said, the menu stays
    click(23);
    click(456);
    handmade();
    click(24);          // another file: said, naming the field, the menu stays
    gfx::test::close(); // the close button: an action of its own, said, the window stays
    gfx::test::close();
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{unsaved("Quit"), unsaved("Data File"), unsaved("close")}));
}

// Roads through Kesta with hand-made curves unsaved, in the selection menu: a warning stays until
// the next action (a key is none) and lets only that same action go ahead; any other action,
// the close button included, lets it lapse and warns afresh.
TEST_F(Selection, WarningsHoldUntilTheNextActionOnly) {
    constexpr int kClose = -1, kKey = -2, kNextTree = 237, kLoad = 241;
    struct Road {
        const char* what;
        std::vector<int> steps;
        std::vector<std::string> said;
    };
    const std::string load = unsaved("Load SRCS"), close = unsaved("close");
    const Road roads[] = {
        {"close, a key, Next, close: warned again",
         {kClose, kKey, kNextTree, kClose, kClose},
         {close, close}},
        {"close, a key, close: ends", {kClose, kKey, kClose}, {close}},
        {"Load SRCS, then close: warned for each", {kLoad, kClose, kClose}, {load, close}},
        {"close, Load SRCS, close: the close lapsed", {kClose, kLoad, kClose, kClose}, {close, load, close}},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        testsupport::Heard heard;
        click(456); // the RCS menu
        click(10);  // "Multi RCS"
        click(35);  // the selection menu
        click(254); // tree 1 builds no curve
        for (int k : r.steps)
            if (k == kClose)
                gfx::test::close();
            else if (k == kKey)
                gfx::test::keys(" ");
            else
                click(k);
        EXPECT_EQ(kestaprocs::kesta(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), r.said);
        stand::reset_warnings(); // the next road is a run of its own
        kestaprocs::srcs_dropped();
    }
}

// Leaving the file list with "Exit" and no file chosen reads nothing: the hand-made curves and
// the options changed in the menu stay.
TEST_F(Selection, FileListExitWithNoChoiceKeepsTheWork) {
    const int t1 = tre(1);
    click(10);  // "Multi RCS"
    click(35);  // the selection menu
    click(254); // tree 1 builds no curve
    click(239);
    click(19);  // the tree order: an option changed in the menu
    click(24);  // warned
    click(24);  // the file list
    click(265); // its "Exit", no file chosen
    click(23);  // warned: still unsaved
    click(23);
    int chosen = -1, sort = -1, built = -1;
    bool kept = false;
    gfx::test::on_wait([&] {
        if (gfx::test::pending() == 5) // the tree order just chosen
            chosen = tst;
        if (gfx::test::pending() == 2) { // back from the list
            sort = tst, built = trr(t1);
            kept = kestaprocs::srcs_unsaved();
        }
    });
    kestaprocs::rcs_menu();
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(sort, chosen);
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(kept);
}

// In the RCS menu under "Multi RCS", each click that would group the trees afresh warns once
// and does nothing; the second goes ahead: the curve count steps on once, the ring transform is
// chosen once.
TEST_F(Selection, RegroupingInTheRcsMenuWarnsOnce) {
    const struct {
        int k;
        int (*after)();
        int want;
    } cases[] = {
        {26, [] { return static_cast<int>(kestaprocs::srcs_unsaved()); }, 0}, // Calc CRN
        {10, [] { return src; }, 1},                                          // "Single RCS", no curve file
        {12, [] { return gtr; }, 2},                                          // the ring transform
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        testsupport::Heard heard;
        click(10);  // "Multi RCS"
        click(35);  // the selection menu
        click(254); // tree 1 builds no curve
        click(239);
        const std::string label = c.k == 26 ? "Calc CRN" : c.k == 10 ? "Multi RCS" : "No Adjust";
        click(c.k); // said, nothing done
        click(c.k);
        int seen = -1;
        click(23);
        gfx::test::on_wait([&] {
            if (gfx::test::pending() == 1) // at the last click, before "Quit"
                seen = c.after();
        });
        kestaprocs::rcs_menu();
        gfx::test::on_wait(nullptr);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(seen, c.want);
        EXPECT_EQ(heard.said(), std::vector<std::string>{unsaved(label)});
    }
}

// A warning holds for the next click only: another click between lets it lapse.
TEST_F(Selection, AWarningLapsesAtAnotherClickAndARefusalMarksNothing) {
    testsupport::Heard heard;
    click(10);  // "Multi RCS"
    click(35);  // the selection menu
    click(254); // tree 1 builds no curve
    click(239);
    click(12); // the ring transform: said, refused
    click(19); // another click: the series order
    click(12); // said again
    click(12); // goes ahead
    click(23);
    const int events = gfx::test::pending();
    std::map<int, std::array<int, 2>> seen; // by events done: gtr, unsaved
    gfx::test::on_wait([&] {
        seen[events - gfx::test::pending()] = {gtr, static_cast<int>(kestaprocs::srcs_unsaved())};
    });
    kestaprocs::rcs_menu();
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>(2, unsaved("No Adjust")));
    using Seen = std::array<int, 2>;
    EXPECT_EQ(seen[7], (Seen{1, 1})); // refused twice
    EXPECT_EQ(seen[8], (Seen{2, 0}));
}

// Under "Select RCS" read from the options file, hand-made assignments are warned about before
// the curve count leaves it; the refused click leaves "Calc CRN" unmarked (no option changed).
TEST_F(Selection, LeavingSelectRcsWarnsOnce) {
    ASSERT_TRUE(crcsutil::write_srcs());
    src = 3;
    crcsutil::write_default();
    testsupport::Heard heard;
    click(35);  // the selection menu
    click(254); // tree 1 builds no curve
    click(239);
    click(10); // said, still "Select RCS"
    click(10);
    click(23);
    const int events = gfx::test::pending();
    std::map<int, std::array<int, 2>> seen; // src and bred by events done
    gfx::test::on_wait([&] { seen[events - gfx::test::pending()] = {src, bred}; });
    kestaprocs::rcs_menu();
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    using Seen = std::array<int, 2>;
    EXPECT_EQ(seen[0], (Seen{3, 0}));
    EXPECT_EQ(seen[4], (Seen{3, 0}));
    EXPECT_EQ(seen[5], (Seen{1, 1}));
    EXPECT_EQ(heard.said(), std::vector<std::string>{unsaved("Select RCS")});
}

// The help key explains each screen of the selection: the menu's buttons and captions, then its
// tree grid's, and nothing of a screen behind them (the figure browser's grid under the plots).
TEST_F(Selection, HelpExplainsTheMenuAndItsTreeGridOnly) {
    fs::copy_file(fs::path(TR_SOURCE_DIR) / "demo" / "help.prn", "help.prn");
    std::vector<std::vector<std::string>> waits; // the help titles on the page at each wait
    gfx::test::on_wait([&] {
        std::vector<std::string> titles;
        for (const auto& t : gfx::test::texts())
            if (t.x == 88 && t.y == 1822)
                titles.push_back(core::rtrim(t.text));
        waits.push_back(titles);
    });
    auto help_on = [](int k) { gfx::test::help((b(k).x1 + b(k).x2) / 2, (b(k).y1 + b(k).y2) / 2); };
    help_on(242);
    gfx::test::help(2700, 1300); // the caption "Selected Options"
    gfx::test::help(1000, 1000); // over the plots
    click(238);
    help_on(255);
    gfx::test::help(250, 180);   // the grid's caption
    gfx::test::help(2500, 1900); // nothing there
    click(256);
    run_selection();
    gfx::test::on_wait({});
    const std::vector<std::string> none, calc = {"Calc CRN"}, both = {"Calc CRN", "Selected Options"},
                                         grid = {"Tree grid"},
                                         grid2 = {"Tree grid", "R = RCS curve, D = Detrend Curve"};
    EXPECT_EQ(waits, (std::vector<std::vector<std::string>>{none, calc, both, both, none, grid, grid2, grid2,
                                                            none}));
}

} // namespace
