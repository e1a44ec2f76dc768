#include "compare/plots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compare/menu.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/compare_setup.h"
#include "testing/heard.h"
#include "testing/layout_check.h"

namespace {

class NothingToPlot : public testsupport::ComparePage {
  protected:
    NothingToPlot() : ComparePage("nothing_to_plot") {}
};

const std::string kTopClimate = "Nothing to plot: the top line shows climate series, and there are none.";
const std::string kReadsClimate =
    "Chron's reads the monthly climate files named in clim.fil, one file name a line.";
const std::string kSwitchTop = "\"Met Data\" switches the top line to the chronologies.";

// A line without a series is said with what Chron's reads for it and, where the other store
// holds series, the button that switches the line to them; two lines on one empty store once.
TEST_F(NothingToPlot, SaysWhatEachEmptyLineLacks) {
    const struct {
        int top_kind, bottom_kind, climate, bank;
        std::vector<std::string> lines;
    } cases[] = {
        {1, 0, 0, 1, {kTopClimate, kReadsClimate, kSwitchTop}},
        {1,
         0,
         0,
         0,
         {kTopClimate, kReadsClimate,
          "Nothing to plot: the bottom line shows chronologies, and there are none.",
          "Chron's reads the chronologies of crns.crn (see the message on reading it)."}},
        {1, 1, 0, 1, {kTopClimate, kReadsClimate, kSwitchTop}},
        {0,
         1,
         1,
         0,
         {"Nothing to plot: the top line shows chronologies, and there are none.",
          "Chron's reads the chronologies of crns.crn (see the message on reading it).",
          "\"Index Data\" switches the top line to the climate series."}},
        {1, 0, 1, 1, {}},
    };
    for (const auto& c : cases) {
        detdata::mcf = detdata::icf = 0;
        if (c.climate > 0)
            testsupport::add_met("T", 1901, {1.0, 2.0});
        if (c.bank > 0)
            testsupport::add_crn("C", 1901, {1.0, 2.0}, 3);
        detdata::toplin = c.top_kind;
        detdata::botlin = c.bottom_kind;
        EXPECT_EQ(chron::nothing_to_plot(1, 1), c.lines)
            << c.top_kind << c.bottom_kind << c.climate << c.bank;
    }
}

// Chron's in a folder of chronologies without clim.fil says what it reads for the climate series,
// and its figure draws no empty axes (nor writes one with "Save Plot") until a line is switched to
// the chronologies; what it says stands clear of the buttons.
TEST_F(NothingToPlot, ChronsWithoutClimListDrawsNoEmptyFigure) {
    std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/crns.crn", "crns.crn");
    testsupport::Heard heard;
    gfx::test::keys(" "); // the message
    click_button(356);    // Save Plot
    gfx::test::keys(" "); // its message
    click_button(348);    // the top line to the chronologies
    click_button(340);
    std::vector<std::size_t> frames;             // axis frames at each wait for a click
    std::vector<std::vector<std::string>> notes; // the lines in their place
    testsupport::LayoutCheck layout;
    gfx::test::on_wait([&] {
        layout.check();
        if (gfx::test::pending() == 5 || gfx::test::pending() == 3)
            return; // the waits of the messages
        frames.push_back(gfx::test::frames().size());
        std::vector<std::string> n;
        for (const auto& t : gfx::test::texts())
            if (t.x == 200 && t.y >= 350 && t.y < 470)
                n.push_back(t.text);
        notes.push_back(n);
    });
    zibprocs::chron_menu();
    gfx::test::on_wait(nullptr);
    EXPECT_EQ(gfx::test::pending(), 0);
    layout.expect_none();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"No climate series: Chron's reads the monthly climate files "
                                        "named in clim.fil (one file name a line), and this folder "
                                        "has no clim.fil",
                                        "Save Plot: nothing to plot, no file written"}));
    EXPECT_FALSE(std::filesystem::exists("CRNplot.eps"));
    const std::vector<std::string> note{kTopClimate, kReadsClimate, kSwitchTop};
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], 0u);
    EXPECT_EQ(frames[1], 0u);
    EXPECT_GT(frames[2], 0u);
    EXPECT_EQ(notes, (std::vector<std::vector<std::string>>{note, note, {}}));
}

} // namespace
