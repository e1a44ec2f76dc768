// Every screen of Kesta's menus that the road test does not reach, on the demo data, checked by
// its display list: no two texts overlap, none leaves its button, panel or the page. The tree
// menu with its tree list and display menu, the RCS selection menu with its tree grid, the
// curve-fit menu's spline fields typed into, and the two figure menus with a report and a figure.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "series/help.h"
#include "series/screen.h"
#include "standardiser/start.h"
#include "standardiser/tables.h"
#include "testing/kesta_setup.h"
#include "testing/layout_check.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;

// One user action: a click on button k (or at a page position), then typed text ended by Return,
// and a key for the message it brings (`said`).
struct Act {
    const char* what;
    int k;
    const char* keys = nullptr;
    int x = 0, y = 0;
    bool said = false;
};

class KestaScreens : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("kesta_screens");
        testsupport::reset_all();
        gfx::test::enable();
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        kestaprocs::kesta_setup(); // the tables, to aim the clicks
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    static void queue(testsupport::LayoutCheck& layout, const std::vector<Act>& acts) {
        for (const Act& a : acts) {
            layout.mark(a.what);
            if (a.k > 0) {
                const auto& b = detdata::b(a.k);
                gfx::test::click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
            } else {
                gfx::test::click(a.x, a.y);
            }
            if (a.keys != nullptr)
                gfx::test::keys(std::string(a.keys) + "\r");
            if (a.said)
                gfx::test::keys(" ");
        }
    }
    testsupport::WorkDir work_;
};

TEST_F(KestaScreens, RemainingMenusOnTheDemoData) {
    testsupport::LayoutCheck layout;
    layout.mark("start menu");
    queue(layout, {
                      {"RCS menu", 456},
                      {"RCS menu: an empty spot", 0, nullptr, 1500, 1900},
                      {"tree menu", 36},
                      {"tree menu: next tree", 57},
                      {"tree menu: sorted", 55},
                      {"tree list", 58},
                      {"tree list: a tree", 0, nullptr, 500, 420},
                      {"tree menu after the list", 265},
                      {"display menu from the tree menu", 61},
                      {"display menu: stiffness 10000, refused", 85, "10000", 0, 0, true},
                      {"tree menu after the display menu", 67},
                      {"tree menu left", 59},
                      {"RCS selection menu", 35},
                      {"RCS selection: tree grid", 238},
                      {"RCS selection: a tree chosen", 0, nullptr, 500, 420},
                      {"RCS selection: grid left", 256},
                      {"RCS selection left", 239},
                      {"RCS menu left", 23},
                      {"curve-fit menu", 455},
                      {"curve-fit: an empty spot", 0, nullptr, 1500, 1900},
                      {"curve-fit: Splin 50% Var", 49},
                      {"curve-fit: stiffness 1000", 51, "1000"},
                      {"curve-fit: Splin 50% -N", 50},
                      {"curve-fit: stiffness -200", 52, "-200"},
                      {"curve-fit: tree list", 58},
                      {"curve-fit: list left", 265},
                      {"curve-fit left", 23},
                      {"reports figure menu", 458},
                      {"reports: entry 5", 0, nullptr, 300, 410},
                      {"reports: continue", 272},
                      {"reports: entry 15", 0, nullptr, 300, 910},
                      {"reports: continue", 272},
                      {"reports left", 0, nullptr, 300, 210},
                      {"Vantle figure menu", 463},
                      {"Vantle left", 0, nullptr, 300, 210},
                      {"quit", 454},
                  });
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0); // every click was taken, "Quit" the last
    EXPECT_EQ(layout.take_messages(),
              std::vector<std::string>{"Spline Stiffness 5 to 9999 years: 10000 not taken"});
    layout.expect_none();
    EXPECT_TRUE(fs::exists("rawstats.prn")); // the report of entry 5 ran
}

// A message on each screen with plots (here the missing help file, said when help is asked for
// over a button) stands in the strip below the plots, never across a curve: the RCS menu, the
// RCS selection menu's tree screen and the curve-fit menu.
TEST_F(KestaScreens, MessagesStandClearOfThePlots) {
    std::filesystem::remove("help.prn");
    const testsupport::NoHelpFile no_help;
    testsupport::LayoutCheck layout;
    queue(layout, {{"RCS menu", 456}});
    testsupport::help_over(26);
    queue(layout, {{"RCS selection menu", 35}});
    testsupport::help_over(240);
    queue(layout, {{"RCS selection left", 239}, {"RCS menu left", 23}, {"curve-fit menu", 455}});
    testsupport::help_over(26);
    queue(layout, {{"curve-fit left", 23}, {"quit", 454}});
    EXPECT_EQ(kestaprocs::kesta(), 0);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(layout.take_messages(), std::vector<std::string>(3, "Help file help.prn not found"));
    layout.expect_none();
}

// The raw-data report set through the browser: a report, an entry that runs nothing and a
// figure; the first two leave the line that names what they wrote in place of a figure, shown
// while "Continue" waits.
TEST_F(KestaScreens, ReportEntriesSayTheyDrewNoFigure) {
    const auto entry = [](int n) { gfx::test::click(300 + (n - 1) / 30 * 733, 210 + (n - 1) % 30 * 50); };
    const auto click = [](int k) {
        const auto& b = detdata::b(k);
        gfx::test::click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
    };
    click(458);                      // Figures: the raw-data reports
    for (int n : {5, 8, 15, 7, 2}) { // 7 saves the missing rings of torn.rwl; 2 saves that page
        entry(n);
        click(272); // Continue
    }
    entry(1);
    click(454);
    std::vector<std::string> notes; // at each wait, the line on the page
    gfx::test::on_wait([&] {
        for (const auto& t : gfx::test::texts_with("no figure"))
            notes.push_back(t.text);
    });
    EXPECT_EQ(kestaprocs::kesta(), 0);
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_TRUE(fs::exists("rawstats.prn"));
    EXPECT_EQ(notes, (std::vector<std::string>{"Entry 5 wrote rawstats.prn; no figure",
                                               "Entry 8 wrote no file; no figure",
                                               "Entry 7 wrote torn.mis; no figure"}));
    // The saved page holds that line (a box one line high and wide), not an empty page.
    std::ifstream eps("rfigs/rfig07.eps");
    ASSERT_TRUE(eps.is_open());
    double l = 0, b = 0, r = 0, t = 0;
    for (std::string line; std::getline(eps, line);)
        if (line.starts_with("%%BoundingBox:"))
            std::sscanf(line.c_str() + 14, "%lf %lf %lf %lf", &l, &b, &r, &t);
    EXPECT_GT(r - l, 200);
    EXPECT_LT(t - b, 60);
}

} // namespace
