// Sylvor's comparison menus on the demo's chronologies and climate files, every screen checked by
// its display list: no two texts overlap, none leaves its button, panel or the page. The
// comparison menu in its three displays with typed years and stiffness, the climate and index
// series menus, the cross-correlation display as table and plot, and the regression menu with
// its list, a regression run and the most permutations a field takes. Captions stay inside their
// message boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/compare_setup.h"
#include "testing/layout_check.h"

namespace {

// One user action: a click on button k (or at a page position), then typed text ended by Return.
struct Act {
    const char* what;
    int k;
    const char* keys = nullptr;
    int x = 0, y = 0;
};

class CompareScreens : public testsupport::ComparePage {
  protected:
    CompareScreens() : ComparePage("compare_screens") {}
    static void queue(testsupport::LayoutCheck& layout, const std::vector<Act>& acts) {
        for (const Act& a : acts) {
            layout.mark(a.what);
            if (a.k > 0)
                click_button(a.k);
            else
                gfx::test::click(a.x, a.y);
            if (a.keys != nullptr)
                gfx::test::keys(std::string(a.keys) + "\r");
        }
    }
};

TEST_F(CompareScreens, EveryMenuOnTheDemoFiles) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met", "Journal.prn"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    testsupport::LayoutCheck layout;
    layout.message_boxes(testsupport::kit_message_boxes()); // captions inside their boxes too
    queue(layout, {
                      {"comparison menu", 351},
                      {"scatter plot: nearest year marked", 359},
                      {"pair sort", 352},
                      {"line graph", 350},
                      {"first year typed", 343, "1950"},
                      {"last year typed", 344, "2000"},
                      {"stiffness typed", 345, "9999"},
                      {"journal on", 347},
                      {"climate series menu", 341},
                      {"climate series: Create Mean", 369},
                      {"climate series: entries chosen", 0, nullptr, 250, 275},
                      {"climate series: Exit", 381},
                      {"index series menu", 342},
                      {"index series: Last Year", 431},
                      {"index series: Exit", 445},
                      {"cross-correlation table", 353},
                      {"cross-correlation: Down", 394},
                      {"cross-correlation: Select Row", 398},
                      {"cross-correlation: plot", 402},
                      {"cross-correlation: Exit", 404},
                      {"regression menu", 354},
                      {"regression: Column 'Y'", 415},
                      {"regression: the first entry", 0, nullptr, 300, 225},
                      {"regression: Ok", 0, nullptr, 2935, 1072},
                      {"regression: Rows 'Xs'", 416},
                      {"regression: the second entry", 0, nullptr, 300, 275},
                      {"regression: Ok", 0, nullptr, 2935, 1132},
                      {"regression: Regress", 418},
                      {"regression: run", 0, "", 2935, 1252},
                      {"regression: the most permutations typed", 423, "99999"},
                      {"regression: Exit", 420},
                      {"quit", 340},
                  });
    zibprocs::chron_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    layout.expect_none();
    // The road went where it was meant to: the typed period and stiffness taken, the regression
    // of the climate series stored after them.
    EXPECT_EQ(chrondata::dsfy, 1950);
    EXPECT_EQ(chrondata::dsly, 2000);
    EXPECT_EQ(detdata::cdsp, 9999);
    EXPECT_EQ(chrondata::nperm, 99999);
    ASSERT_EQ(detdata::mcf, 25);
    EXPECT_EQ(detdata::mnam(25), "Reg1");
}

// A message on the line graph and on the scatter plot (the missing help file, said when help is
// asked for over a button) stands in the strip below the plots, never across a curve.
TEST_F(CompareScreens, MessagesStandClearOfThePlots) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    const testsupport::NoHelpFile no_help;
    testsupport::LayoutCheck layout;
    queue(layout, {{"line graph", 350}});
    testsupport::help_over(343);
    queue(layout, {{"scatter plot", 351}});
    testsupport::help_over(343);
    queue(layout, {{"quit", 340}});
    zibprocs::chron_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(layout.take_messages(), std::vector<std::string>(2, "Help file help.prn not found"));
    layout.expect_none();
}

// Series names of the stores' full 20 characters in every place that shows them: the
// comparison menu's series buttons, the index series menu's name field, its chosen line and the
// line of what an "Ok" made (naming fewer series where all would leave the page), the climate
// series menu's name prompt beside its list's fifth column, the cross-correlation table's and
// plot's row and column names, and the regression menu's line of predictors.
TEST_F(CompareScreens, TwentyCharacterNamesStayInTheirPlaces) {
    using namespace detdata;
    for (int s = 1; s <= 12; ++s)
        testsupport::add_crn(
            fmt::format("Chronology{:010d}", s), 1900, 100,
            [s](int y) { return 1.0 + 0.1 * std::sin(y * (s + 1.5)); }, 5);
    for (int s = 1; s <= 150; ++s) // the climate list's five columns full
        testsupport::add_met(fmt::format("ClimateSeries{:07d}", s), 1900, 100,
                             [s](int y) { return std::cos(y * (s + 0.5)); });
    chrondata::data.edited_bank = chrondata::data.edited_met = true;
    chron::keep_stores(); // the menu opens on them
    const std::string stem(18, 'W');
    testsupport::LayoutCheck layout;
    queue(layout, {
                      {"index series menu", 342},
                      {"index series: Princ Comp", 440},
                      {"index series: Select All", 443},
                      {"index series: PC name prefix typed", 446, "WWWWWWWWWWWWWWWWWW"},
                      {"index series: Ok", 0, nullptr, 2930, (b(440).y1 + b(440).y2) / 2},
                      {"index series: Exit", 445},
                      {"climate series menu", 341},
                      {"climate series: Princ Comp", 377},
                      {"climate series: Select All", 379},
                      {"climate series: Exit", 381},
                      {"cross-correlation table", 353},
                      {"cross-correlation plot", 402},
                      {"cross-correlation: Exit", 404},
                      {"regression menu", 354},
                      {"regression: Rows 'Xs'", 416},
                      {"regression: entry 1", 0, nullptr, 300, 225},
                      {"regression: entry 2", 0, nullptr, 300, 275},
                      {"regression: entry 3", 0, nullptr, 300, 325},
                      {"regression: entry 4", 0, nullptr, 300, 375},
                      {"regression: entry 5", 0, nullptr, 300, 425},
                      {"regression: entry 6", 0, nullptr, 300, 475},
                      {"regression: entry 7", 0, nullptr, 300, 525},
                      {"regression: entry 8", 0, nullptr, 300, 575},
                      {"regression: entry 9", 0, nullptr, 300, 625},
                      {"regression: Ok", 0, nullptr, 2935, 1132},
                      {"regression: Exit", 420},
                      {"quit", 340},
                  });
    std::vector<std::string> lines; // the lines under the list at each wait
    gfx::test::on_wait([&] {
        layout.check();
        for (const auto& t : gfx::test::texts())
            if (t.x == 200 && (t.y == 1730 || t.y == 1790))
                lines.push_back(t.text);
    });
    zibprocs::chron_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    layout.expect_none();
    ASSERT_EQ(icf, 24);
    EXPECT_EQ(wnam(13), stem + "01");
    EXPECT_EQ(wnam(24), stem + "12");
    const auto said = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(said("Chosen: Chronology0000000001, Chronology0000000002, Chronology0000000003, "
                     "Chronology0000000004, Chronology0000000005, Chronology0000000006 and 6 more"));
    EXPECT_TRUE(said("Chosen: ClimateSeries0000001, ClimateSeries0000002, ClimateSeries0000003, "
                     "ClimateSeries0000004, ClimateSeries0000005 and 145 more"));
    EXPECT_TRUE(said("Predictors X: Chronology0000000001, Chronology0000000002, Chronology0000000003, "
                     "Chronology0000000004, Chronology0000000005 and 4 more"));
    EXPECT_TRUE(said("Princ Comp of Chronology0000000001, Chronology0000000002 and 10 more: made " + stem +
                     "01, " + stem + "02 and 10 more"));
}

} // namespace
