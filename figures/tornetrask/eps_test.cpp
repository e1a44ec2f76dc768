// The running RBar and EPS studies through the set's dispatcher on small data trees: the table
// line by line, the saved figure, a missing data set and a set without a year of 4 series.
#include "figures/tornetrask/eps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/running_eps_setup.h"
#include "testing/store_setup.h"
#include "testing/torn_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

class EpsStudy : public testsupport::TornPage {
  protected:
    EpsStudy() : TornPage("epsstudy", false) {}
    static void cont() { gfx::test::click(2800, 50); }
    static void gs_renders(const std::string& f) {
        ASSERT_TRUE(fs::exists(f)) << f;
        if (std::system("command -v gs >/dev/null 2>&1") == 0) {
            const std::string cmd =
                "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage " + f + " >gs.out 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << f;
        }
    }
};

TEST_F(EpsStudy, Entry23TableAndSavedFigure) {
    fixtures::write_file("../../raw/torn/S88G08.mxd", testsupport::eps_five());
    cont();
    vantle::vantlev(23, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    // Two-curve signal-free RCS, then the 50-year spline.
    EXPECT_EQ(idt, 50);
    EXPECT_EQ(src, 2);
    EXPECT_EQ(srcno, 2);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(cnam(1), core::pad("../../raw/torn/S88G08.mxd", 60));
    EXPECT_EQ(core::rtrim(wnam(21)), "Vantle 2008 MXD");
    EXPECT_EQ(cfy(1), 1900);
    ASSERT_EQ(cyr(1), 60);
    EXPECT_EQ(num(31, 1), 3);
    // Slot 2's years hold the first and last centre as positions of slot 1.
    EXPECT_EQ(cfy(2), 29);
    EXPECT_EQ(cly(2), 36);

    const auto lines = testsupport::lines_of("S23.col");
    ASSERT_EQ(lines.size(), 2u + 8u + 2u + 60u);
    EXPECT_EQ(lines[0], "Range 1903 1959  fy  1928  ly 1935");
    EXPECT_EQ(lines[1], "  Year Count  Scnt  Rcnt sp RBar RC RBar sp EPS RC EPS  efECS aefEPS");
    for (int j = 29; j <= 36; ++j) {
        // The 3-series year 1930 keeps its row in the study.
        EXPECT_EQ(lines[static_cast<std::size_t>(j - 27)],
                  fmt("%6d%6d%6d%6d%8.2f%8.2f%7.2f%7.2f%7.2f%7.2f", 1899 + j, num(j, 1), num(j, 8),
                      num(j, 11), crn(j, 8), crn(j, 11), crn(j, 16), crn(j, 17), crn(j, 18), crn(j, 19)));
        EXPECT_GT(num(j, 8), 0);
    }
    EXPECT_EQ(lines[10], "");
    EXPECT_EQ(lines[11], "  Year Count      CRN     dCRN    dSDev   ScSDev    OSDev");
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(lines[static_cast<std::size_t>(11 + i)],
                  fmt("%6d%6d%9.4f%9.4f%9.4f%9.4f%9.4f%9.4f", 1899 + i, num(i, 1), crn(i, 1), crn(i, 2),
                      crn(i, 3), crn(i, 4), crn(i, 5), crn(i, 6)));

    // Drawn: RBar and EPS of the centres 1928 to 1934 with the legend.
    EXPECT_NE(gfx::test::find_text("Vantle 2008 MXD"), nullptr);
    EXPECT_NE(gfx::test::find_text("RCS adj eff EPS"), nullptr);
    int areas = 0; // the sample depth, in the EPS panel's box
    for (const auto& f : gfx::test::fills())
        areas += f.colour == 7 && f.x.front() >= 200 && f.x.back() <= 2550 && f.y.front() == 1060;
    EXPECT_EQ(areas, 1);

    cont();
    vantle::vantlev(2, 23);
    gs_renders("vantle/irv23.eps");
}

// The figure's fixed layout: boxes, value ranges, line width, captions; curves unbroken at a
// centre without a valid pair, slot 18 not drawn.
TEST_F(EpsStudy, FigureLayout) {
    testsupport::eps_level_slots(0.45, 0.31, 0.85, 0.82, 0.95, 0.76);
    okc(7, 8) = 0;
    wnam(21) = core::pad("Legend", 20);
    vantle::eps_ready = true;
    gfx::erase();
    vantle::eps_vantld();
    // RBar 0.1 to 0.8 over 440 up to 140, EPS 0.7 to 1.0 over 1060 up to 460, the drawn centres
    // 1904 to 1908 over 200 to 2550; curves 4 wide.
    testsupport::expect_levels({{15, 290}, {12, 350}, {15, 760}, {12, 820}, {9, 940}}, 4, 200, 2550);
    for (const int colour : {15, 12, 9})
        EXPECT_FALSE(testsupport::level_run(colour, 4, 560, 200, 2550)); // slot 18 at 0.95
    testsupport::expect_captions({
        {"Legend", 700, 95, 15, 22},
        {"Spline RBar", 2580, 160, 15, 22},
        {"RCS RBar", 2580, 200, 12, 22},
        {"Spline EPS", 2660, 480, 15, 22},
        {"RCS EPS", 2660, 520, 12, 22},
        {"RCS adj eff EPS", 2660, 560, 9, 22},
        {"Sample", 2558, 688, 15, 18},
    });
    // Each panel's legends right of its frame, the EPS panel's past its depth scale (inside the
    // frame the sample-depth area would lie under them), and no top label by the RBar floor 20
    // above it: no line of the page (curve, grid line, tick) meets them, and the layout check
    // finds nothing.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    for (const char* text : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS adj eff EPS"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    EXPECT_NE(gfx::test::find_text("RBar Values"), nullptr);
    EXPECT_NE(gfx::test::find_text("EPS Values"), nullptr);
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
}

// The data set, legend and table of entries 23 to 26; a missing set ends each study alike.
TEST_F(EpsStudy, VariantsNameTheirFiles) {
    struct Case {
        int k;
        const char *path, *legend, *table;
    };
    const Case cases[] = {
        {1, "../../raw/torn/S88G08.mxd", "Vantle 2008 MXD", "S23.col"},
        {2, "../../raw/torn/S88G1112A.mxd", "Adjusted MXD", "S24.col"},
        {3, "../../raw/torn/S88G0812.raw", "TRW 130 trees", "S25.col"},
        {4, "../../raw/torn/alltrw.raw", "TRW 650 trees", "S26.col"},
    };
    for (const Case& c : cases) {
        gfx::erase();
        cont();
        cont();
        cont();
        vantle::vantlev(22 + c.k, 3);
        EXPECT_EQ(cnam(1), core::pad(c.path, 60));
        EXPECT_EQ(wnam(21), core::pad(c.legend, 20));
        EXPECT_EQ(wnam(20), core::pad(c.table, 20));
        const std::string missing = "'" + std::string(c.path) + "' - Does not exist";
        EXPECT_EQ(testsupport::messages(),
                  (std::vector<std::string>{missing, "Tornetrask data missing - study ended"}));
        EXPECT_FALSE(fs::exists(c.table));
        EXPECT_FALSE(vantle::eps_ready);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

TEST_F(EpsStudy, MissingSetEndsTheStudy) {
    // Reader's message, the study's message, then Continue.
    cont();
    cont();
    cont();
    vantle::vantlev(24, 3);
    EXPECT_EQ(gfx::test::pending(), 0);
    // The drawing then draws nothing; "Save this plot" gives an empty page.
    testsupport::expect_ended("../../raw/torn/S88G1112A.mxd", "S24.col", vantle::eps_vantld);
    cont();
    vantle::vantlev(2, 24);
    gs_renders("vantle/irv24.eps");
}

TEST_F(EpsStudy, TableThatCannotBeWritten) {
    fixtures::write_file("../../raw/torn/S88G08.mxd", testsupport::eps_five());
    fs::create_directories("S23.col"); // a folder of that name
    gfx::test::click(100, 2000);       // the error box
    cont();
    vantle::vantlev(23, 3);
    EXPECT_EQ(gfx::test::texts_with("Open S23.col fail err =").size(), 1u);
    EXPECT_EQ(gfx::test::pending(), 0);
    // Slots and figure stay.
    EXPECT_EQ(cfy(2), 29);
    EXPECT_GT(num(29, 8), 0);
    EXPECT_NE(gfx::test::find_text("Vantle 2008 MXD"), nullptr);
}

TEST_F(EpsStudy, SaveWithoutTheVantleFolder) {
    fs::remove_all("vantle");
    gfx::test::click(100, 2000); // the error box
    cont();
    vantle::vantlev(2, 23);
    EXPECT_EQ(gfx::test::texts_with("Open vantle/irv23.eps fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("vantle"));
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(EpsStudy, NoYearOfFourSeries) {
    fixtures::write_file("../../raw/torn/S88G0812.raw",
                         testsupport::eps_series({1900, 1902, 1904}, {60, 58, 56}));
    cont();
    cont();
    vantle::vantlev(25, 3);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"No year with more than 3 series - no RBar windows"});
    const auto lines = testsupport::lines_of("S25.col");
    ASSERT_EQ(lines.size(), 2u + 2u + 60u);
    EXPECT_EQ(lines[0], "Range    0    0  fy     0  ly    0");
    EXPECT_EQ(lines[2], "");
    // Frames only.
    gfx::erase();
    vantle::eps_vantld();
    EXPECT_NE(gfx::test::find_text("EPS Values"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Spline RBar"), nullptr);
    EXPECT_TRUE(gfx::test::fills().empty());
}

} // namespace
