// The tree menu and the name lists on the test page: paging that reaches every name, clicks
// picked with the geometry the grid is drawn with, the file grid setting the current file (from
// the start, RCS and curve-fit menus), the tree list, and stepping and sorting in the tree menu.
#include "standardiser/tree_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/start.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_menu.h"
#include "testing/kesta_setup.h"
#include "utils/list_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// A Tucson file of n series named <stem>01.. with an age trend, different first years and lengths.
void raw_file(const std::string& file, const std::string& stem, int n) {
    std::string rwl;
    for (int i = 1; i <= n; ++i) {
        std::vector<int> v;
        const int len = 40 + (i * 13) % 30;
        for (int j = 1; j <= len; ++j)
            v.push_back(90 + (j * 7 + i * 29) % 50 + 200 * 30 / (j + 30));
        rwl += fixtures::tucson(fixtures::fmt("%s%02d", stem.c_str(), i), 1850 + (i * 11) % 37, v, 999);
    }
    fixtures::write_file(file, rwl);
}

class Trees : public testsupport::KestaMenuTest {
  protected:
    Trees() : KestaMenuTest("trees") {}
    // A store of n series named N0001.. (names only), in the sort order `order` (identity when empty).
    static void names_only(int n, const std::vector<int>& order = {}) {
        for (int i = 1; i <= n; ++i) {
            testsupport::append_series(fixtures::fmt("N%04d", i), 1900, 1);
            tre(i) = order.empty() ? i : order[static_cast<std::size_t>(i - 1)];
        }
    }
    // A list of n entries named f001.rwl ...
    static void list_of(int n) {
        for (int i = 1; i <= n; ++i)
            cnam(i) = fixtures::fmt("f%03d.rwl", i);
        nfil = n;
        cf = 1;
    }
    // The list file of the files given, the options file, and the first file read and detrended.
    static void loaded(const std::vector<std::string>& files) {
        std::string list;
        for (const auto& f : files)
            list += f + "\n";
        fixtures::write_file("ars.fil", list);
        lnam = "ars.fil";
        crcsutil::start_init();
    }
};

// Every name of a list of any length can be shown: on entry the current name is on the page,
// "Next Page" reaches the end with the last page full, "Prev Page" returns to the start.
TEST_F(Trees, PagingReachesEveryName) {
    namespace g = kestaprocs::grid;
    for (int ncol : {3, 7}) {
        const int cells = 30 * ncol;
        for (int n : {0, 1, 29, 30, 89, 90, 91, 120, 121, 209, 210, 211, 239, 240, 241, 245, 500, 5000}) {
            for (int cur = 1; cur <= n; cur += n > 600 ? 37 : 1) {
                const int first = g::first_shown(cur, n, ncol);
                ASSERT_TRUE(first >= 1 && first <= cur && cur <= first + cells - 1)
                    << ncol << " " << n << " " << cur;
                ASSERT_LE(first, std::max(n - cells + 1, 1)) << ncol << " " << n << " " << cur;
            }
            std::vector<int> seen(static_cast<std::size_t>(n + 1), 0);
            int first = 1, pages = 1;
            for (; g::more_after(first, n, ncol); ++pages) {
                for (int p = first; p < first + cells; ++p)
                    seen[static_cast<std::size_t>(p)] = 1;
                const int next = g::next_page(first, n, ncol);
                ASSERT_GT(next, first);
                ASSERT_LE(next, first + cells - 30); // a column of the page before stays in view
                first = next;
            }
            for (int p = first; p <= std::min(n, first + cells - 1); ++p)
                seen[static_cast<std::size_t>(p)] = 1;
            EXPECT_EQ(std::count(seen.begin() + 1, seen.end(), 1), n) << ncol << " " << n;
            if (n > cells)
                EXPECT_EQ(first + cells - 1, n) << ncol << " " << n; // the last page is full
            else
                EXPECT_EQ(pages, 1);
            for (int back = 0; first > 1 && back < pages + 1; ++back)
                first = g::prev_page(first, ncol);
            EXPECT_EQ(first, 1);
        }
    }
    // Hand-worked steps.
    EXPECT_EQ(g::next_page(1, 211, 7), 2);
    EXPECT_EQ(g::next_page(1, 500, 7), 181);
    EXPECT_EQ(g::next_page(181, 500, 7), 291);
    EXPECT_EQ(g::prev_page(291, 7), 111);
    EXPECT_EQ(g::next_page(1, 120, 3), 31);
    EXPECT_EQ(g::next_page(1, 200, 3), 61);
    EXPECT_EQ(g::first_shown(150, 210, 7), 1); // one page: every tree stays in reach
    EXPECT_EQ(g::first_shown(400, 500, 7), 291);
    EXPECT_EQ(g::first_shown(100, 120, 3), 31);
}

// Clicks at a cell's edges pick that cell as drawn: seven columns 314 units wide from x = 200,
// three 733 wide; a cell holds its top and left edges; the 2 units right of the last column and
// the bottom edge of the grid pick nothing.
TEST_F(Trees, ClicksPickTheCellsAsDrawn) {
    names_only(210);
    struct Case {
        int x, y, want;
    };
    for (const Case& c : std::vector<Case>{{514, 200, 31},
                                           {513, 249, 1},
                                           {200, 250, 2},
                                           {2397, 1699, 210},
                                           {2398, 1000, 0},
                                           {1000, 1700, 0},
                                           {199, 400, 0}}) {
        cc = 100;
        gfx::test::click(c.x, c.y);
        click(265);
        kestaprocs::name_menu(2);
        EXPECT_EQ(cc, c.want == 0 ? 100 : c.want) << c.x << " " << c.y;
    }
    // The names stand in the cells those clicks aim at.
    ASSERT_TRUE(drawn("N0031"));
    EXPECT_EQ(gfx::test::find_text("N0031")->x, 514 + 5);
    EXPECT_EQ(gfx::test::find_text("N0210")->x, 200 + 6 * 314 + 5);
    EXPECT_EQ(gfx::test::find_text("N0210")->y, 212 + 29 * 50);

    list_of(90);
    for (const Case& c :
         std::vector<Case>{{933, 200, 31}, {932, 1699, 30}, {2399, 1000, 0}, {2398, 1699, 90}}) {
        cf = 45;
        gfx::test::click(c.x, c.y);
        click(265);
        kestaprocs::name_menu(1);
        EXPECT_EQ(cf, c.want == 0 ? 45 : c.want) << c.x << " " << c.y;
    }
    EXPECT_EQ(gfx::test::find_text("f031.rwl")->x, 933 + 5);
}

TEST_F(Trees, FileGridSetsTheCurrentFile) {
    list_of(120);
    cnam(2) = "a_long_directory_name/and/some/site_tr.rwl";                      // 42 characters
    cnam(3) = std::string("abcdefghijklmnopqrstuvwxy") + "0123456789ABCDEFGHIJ"; // 45 characters
    sccc = 1;
    gfx::test::click(300, 262); // entry 2
    click(265);
    kestaprocs::name_menu(1);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(b(24).label, core::pad("and/some/site_tr.rwl", 60)); // the last 20 characters
    EXPECT_EQ(sccc, 1);
    // The first page: only "Next Page" shows, a click at the place of "Prev Page" does nothing.
    EXPECT_TRUE(drawn("Next Page"));
    EXPECT_FALSE(drawn("Prev Page"));
    EXPECT_TRUE(drawn("f090.rwl"));
    EXPECT_FALSE(drawn("f091.rwl"));

    gfx::test::click(300, 312); // entry 3
    click(266);
    click(267);                   // to entries 31..120
    gfx::test::click(1700, 1690); // third column, last row: entry 120
    click(265);
    kestaprocs::name_menu(1);
    EXPECT_EQ(cf, 120);
    EXPECT_EQ(sccc, 1); // the file grid always leaves the first position at 1
    EXPECT_FALSE(drawn("Next Page"));
    EXPECT_TRUE(drawn("Prev Page"));
    EXPECT_TRUE(drawn("f120.rwl"));
    EXPECT_FALSE(drawn("f030.rwl"));

    gfx::test::click(300, 312);
    click(265);
    kestaprocs::name_menu(1);
    EXPECT_EQ(core::rtrim(b(24).label), "0123456789ABCDEFGHIJ"); // characters 26-45

    // A short list: no page buttons; a cell past the last entry changes nothing.
    list_of(5);
    gfx::test::click(300, 800);
    click(267);
    click(265);
    kestaprocs::name_menu(1);
    EXPECT_EQ(cf, 1);
    EXPECT_FALSE(drawn("Next Page"));
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(Trees, TreeListPagesThroughMoreThan210Trees) {
    std::vector<int> reversed;
    for (int i = 245; i >= 1; --i)
        reversed.push_back(i);
    names_only(245, reversed);
    cc = 240;   // the last page is shown full: positions 36 to 245
    click(267); // not drawn there, so not chosen
    click(266);
    gfx::test::click(210, 210); // first cell of positions 1..210
    click(265);
    kestaprocs::name_menu(2);
    EXPECT_EQ(cc, 1);
    EXPECT_EQ(sccc, 1);
    EXPECT_TRUE(drawn("N0245")); // the tree at position 1 in this order
    EXPECT_FALSE(drawn("N0035"));

    click(267);
    gfx::test::click(210, 210);
    click(265);
    kestaprocs::name_menu(2);
    EXPECT_EQ(cc, 36);
    EXPECT_EQ(gfx::test::find_text("N0210")->y, 212); // tre(36) = 210 in the first cell
    EXPECT_EQ(gfx::test::pending(), 0);

    // 210 trees fit one page: no page buttons, every tree on it.
    testsupport::reset_all();
    kestaprocs::kesta_setup();
    names_only(210);
    cc = 200;
    click(265);
    kestaprocs::name_menu(2);
    EXPECT_EQ(sccc, 1);
    EXPECT_FALSE(drawn("Next Page"));
    EXPECT_TRUE(drawn("N0001"));
    EXPECT_TRUE(drawn("N0210"));
}

TEST_F(Trees, TreeMenuStepsAndSorts) {
    raw_file("site.rwl", "K", 12);
    loaded({"site.rwl"});
    ASSERT_EQ(nc, 12);
    ASSERT_EQ(tst, 4);
    cc = 7;
    click(57);
    click(57);
    click(56);
    click(55); // growth rate -> tree name
    click(59);
    kestaprocs::tree_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cc, 2); // the menu starts on the first tree
    EXPECT_EQ(tst, 5);
    for (int k : {19, 55, 209})
        EXPECT_EQ(core::rtrim(b(k).label), "Tree Name") << k;
    for (int p = 1; p <= 12; ++p)
        EXPECT_EQ(tre(p), p) << p; // K01 .. K12 in name order
    EXPECT_EQ(tdfy, fy(tre(2)));
    EXPECT_EQ(tdly, ly(tre(2)));
    EXPECT_EQ(b(86).label.substr(0, 5), fixtures::fmt("%5d", fy(tre(2))));
    EXPECT_EQ(b(87).label.substr(0, 5), fixtures::fmt("%5d", ly(tre(2))));
    EXPECT_TRUE(drawn("K02"));
    EXPECT_TRUE(drawn("Previous"));

    // Around the cycle of seven: pith year, last year, store order.
    for (int i = 0; i < 3; ++i)
        click(55);
    click(59);
    kestaprocs::tree_menu();
    EXPECT_EQ(tst, 1);
    EXPECT_EQ(core::rtrim(b(55).label), "Not Sorted");

    // The first tree shows no "Previous", the last no "Next"; a click at the hidden button's
    // place does nothing.
    click(56);
    click(59);
    kestaprocs::tree_menu();
    EXPECT_EQ(cc, 1);
    EXPECT_FALSE(drawn("Previous"));
    EXPECT_TRUE(drawn("Next"));
    for (int i = 0; i < 12; ++i)
        click(57);
    click(59);
    kestaprocs::tree_menu();
    EXPECT_EQ(cc, 12);
    EXPECT_FALSE(drawn("Next"));
    EXPECT_TRUE(drawn("Previous"));
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(Trees, TreeMenuListAndPlot) {
    raw_file("site.rwl", "K", 12);
    loaded({"site.rwl"});
    click(58);                  // the tree list
    gfx::test::click(210, 410); // position 5
    click(265);
    click(60);            // "Save Plot"
    gfx::test::keys(" "); // its message
    click(59);
    testsupport::Heard heard;
    kestaprocs::tree_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved Trees.eps"});
    EXPECT_EQ(cc, 5);
    EXPECT_EQ(tdfy, fy(tre(5)));
    ASSERT_TRUE(fs::exists("Trees.eps"));
    EXPECT_EQ(fixtures::slurp("Trees.eps").rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);

    // A store of one tree: neither "Previous" nor "Next".
    raw_file("one.rwl", "S", 1);
    loaded({"one.rwl"});
    ASSERT_EQ(nc, 1);
    click(59);
    kestaprocs::tree_menu();
    EXPECT_FALSE(drawn("Previous"));
    EXPECT_FALSE(drawn("Next"));
}

// The start menu's file button: the grid sets the current file, which is checked but not read.
TEST_F(Trees, StartMenuFileButton) {
    raw_file("a.rwl", "A", 3);
    raw_file("b.rwl", "B", 5);
    fixtures::write_file("notes.txt", "some words\nand more words\n");
    fixtures::write_file("ars.fil", "a.rwl\nb.rwl\nmissing.rwl\nnotes.txt\n");
    // (entry's page position, key for the reader's message) -> current entry and series after it
    struct Case {
        int y;
        bool message;
        int cf, nc;
        const char* shown;
    };
    const Case cases[] = {
        {262, false, 2, 5, "b.rwl"}, // read at once
        {312, true, 2, 5, "b.rwl"},  // missing.rwl: reported, b.rwl stays current
        {362, true, 2, 5, "b.rwl"},  // notes.txt: no raw layout, likewise
    };
    for (const Case& c : cases) {
        click(453);
        gfx::test::click(300, c.y);
        click(265);
        if (c.message)
            gfx::test::keys(" ");
    }
    click(454); // Quit
    kestaprocs::start_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(chronok, 1);
    EXPECT_EQ(nc, 5);
    EXPECT_EQ(nam(1), "B01");
    EXPECT_TRUE(drawn("b.rwl"));
    EXPECT_EQ(gfx::test::texts_with("does not exist?").size(), 0u);
}

// With no series in store a missing entry chosen stays named, with " - does not exist?".
TEST_F(Trees, StartMenuFileButtonWithNothingRead) {
    fixtures::write_file("notes.txt", "some words\n");
    fixtures::write_file("ars.fil", "notes.txt\nmissing.rwl\n");
    gfx::test::keys(" "); // the reader's message at the start
    click(453);
    gfx::test::click(300, 262);
    click(265);
    click(454);
    kestaprocs::start_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(chronok, 0);
    EXPECT_EQ(nc, 0);
    EXPECT_TRUE(drawn("missing.rwl"));
    EXPECT_EQ(gfx::test::texts_with("does not exist?").size(), 1u);
}

// The RCS menu's file button reads the chosen file; a chosen file that is missing is reported
// and the file before stays current. "Tree Menu" opens the tree menu.
TEST_F(Trees, RcsMenuFileAndTreeButtons) {
    raw_file("a.rwl", "A", 12);
    raw_file("b.rwl", "B", 7);
    fixtures::write_file("notes.txt", "some words\nand more words\n");
    fixtures::write_file("ars.fil", "a.rwl\nb.rwl\nmissing.rwl\nnotes.txt\n");
    lnam = "ars.fil";
    click(24);
    gfx::test::click(300, 262); // b.rwl
    click(265);
    click(36); // tree menu: one step on
    click(57);
    click(59);
    click(23);
    kestaprocs::rcs_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(nc, 7);
    EXPECT_EQ(nam(1), "B01");
    EXPECT_EQ(core::rtrim(b(24).label), "b.rwl");
    EXPECT_EQ(cc, 2);

    for (int y : {312, 362}) { // missing.rwl; notes.txt, of no raw layout
        click(24);
        gfx::test::click(300, y);
        click(265);
        gfx::test::keys(" "); // the reader's message
        click(23);
        kestaprocs::rcs_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(cf, 2);
        EXPECT_EQ(nc, 7);
        EXPECT_EQ(nam(1), "B01");
        EXPECT_EQ(core::rtrim(b(24).label), "b.rwl");
    }
}

// The curve-fit menu: the tree name opens the tree list, the file button the file grid.
TEST_F(Trees, CurveFitMenuTreeAndFileButtons) {
    raw_file("a.rwl", "A", 12);
    raw_file("b.rwl", "B", 7);
    loaded({"a.rwl", "b.rwl"});
    click(58);
    gfx::test::click(210, 460); // position 6
    click(265);
    click(23);
    kestaprocs::detrend_menu();
    EXPECT_EQ(cc, 6);

    click(24);
    gfx::test::click(300, 262);
    click(265);
    click(23);
    kestaprocs::detrend_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(nc, 7);
}

} // namespace
