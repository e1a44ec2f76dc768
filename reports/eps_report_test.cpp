// Sylvor's RBar and EPS report (raw-data entries 26 and 27): the report line by line, its name,
// the saved figure, a missing file, and Kesta without the entries.
#include "reports/eps_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reports/rfigs.h"
#include "series/options.h"
#include "testing/frame_check.h"
#include "testing/report_setup.h"
#include "testing/running_eps_setup.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using fixtures::fmt;

class EpsReport : public rtest::Report {
  protected:
    void SetUp() override {
        rtest::Report::SetUp();
        core::set_program(core::Program::sylvor);
        fs::create_directories("data");
        fs::create_directories("rfigs");
    }
    static void cont() { gfx::test::click(2800, 50); }
    // The list holding one file of that short name, current.
    static void one_file(const std::string& path, const std::string& shortname) {
        rtest::list({path});
        wnam(1) = shortname;
    }
};

TEST_F(EpsReport, Entry26ReportAndFigure) {
    fixtures::write_file("data/S88G08.mxd", testsupport::eps_five());
    one_file("data/S88G08.mxd", "S88G08.mxd");
    wnam(61) = "earlier";
    cont();
    rfigs::rf_plot(26, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(cnam(60), "S88G08.mxd");
    EXPECT_EQ(wnam(61), "S88G08.mxd");
    EXPECT_EQ(cnam(61), "Two-Curve, Signal-Free RCS");
    EXPECT_EQ(cnam(62), "EPS_S88G08.prn");
    EXPECT_EQ(src, 2);
    EXPECT_EQ(srcno, 2);
    EXPECT_EQ(idt, 50);

    const auto l = testsupport::lines_of("EPS_S88G08.prn");
    ASSERT_EQ(l.size(), 13u + 7u + 8u + 60u);
    EXPECT_EQ(l[0], "S88G08.mxd            Two-Curve, Signal-Free RCS" + std::string(34, ' '));
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "Chronology 1900 1959  >4 Range 1903 1959RBar Range  fy  1928 1935");
    const std::vector<std::string> legend = {
        "Scnt    = Count for Rbar of Spline",
        "Rcnt    = Count for Rbar of RCS",
        "sp RBar = Rbar of 50-year Spline",
        "RC RBar = Rbar of RCS",
        "sp EPS  = EPS for 50-year Spline",
        "RC EPS  = EPS for RCS",
        "efEPS   = Effective EPS for RCS",
        "aefEPS  = Adjusted effective EPS for RCS",
        "",
        "  Year Count  Scnt  Rcnt sp RBar RC RBar sp EPS RC EPS  efECS aefEPS"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + 3, l.begin() + 13), legend);
    // Centres 1928 to 1935 but 1930, which has 3 series.
    std::size_t k = 13;
    for (int j = 29; j <= 36; ++j) {
        if (j == 31) {
            EXPECT_EQ(okc(j, 8), 0);
            continue;
        }
        EXPECT_EQ(okc(j, 8), 1);
        EXPECT_EQ(l[k++],
                  fmt("%6d%6d%6d%6d%8.2f%8.2f%7.2f%7.2f%7.2f%7.2f", 1899 + j, num(j, 1), num(j, 8),
                      num(j, 11), crn(j, 8), crn(j, 11), crn(j, 16), crn(j, 17), crn(j, 18), crn(j, 19)));
    }
    const std::vector<std::string> second = {" ",
                                             "CRN    = RCS chronology indices",
                                             "Rdev   = RCS standard deviation",
                                             "ScRdev = RCS scaled standard deviation",
                                             "SCRN   = Spline chronology indices",
                                             "Sdev   = Spline standard deviation",
                                             "ScSdev = Spline scaled standard deviation",
                                             "Year Count     CRN    Rdev  ScRdev    SCRN    SDev  ScSdev"};
    EXPECT_EQ(std::vector<std::string>(l.begin() + 20, l.begin() + 28), second);
    for (int i = 1; i <= 60; ++i)
        EXPECT_EQ(l[static_cast<std::size_t>(27 + i)],
                  fmt("%5d%5d%8.4f%8.4f%8.4f%8.4f%8.4f%8.4f", 1899 + i, num(i, 1), crn(i, 1), crn(i, 2),
                      crn(i, 3), crn(i, 4), crn(i, 5), crn(i, 6)));

    // The figure: titles and the gap-masked curves; then saved again.
    EXPECT_NE(gfx::test::find_text("S88G08.mxd"), nullptr);
    EXPECT_NE(gfx::test::find_text("Two-Curve, Signal-Free RCS"), nullptr);
    EXPECT_NE(gfx::test::find_text("RCS adj eff EPS"), nullptr);
    cont();
    rfigs::rf_plot(2, 26);
    ASSERT_TRUE(fs::exists("rfigs/rfig26.eps"));
    if (std::system("command -v gs >/dev/null 2>&1") == 0) {
        EXPECT_EQ(
            std::system("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage rfigs/rfig26.eps >gs.out 2>&1"),
            0);
    }
}

// The figure's fixed layout: boxes, value ranges, line width, the two titles of 60 characters;
// a centre without a valid pair leaves a gap.
TEST_F(EpsReport, FigureLayout) {
    testsupport::eps_level_slots(0.495, 0.66, 0.8, 0.9, 0.95, 0.6);
    cnam(60) = "S88G08.mxd";
    cnam(61) = "Two-Curve, Signal-Free RCS";
    rfigs::eps_ready = true;
    gfx::erase();
    rfigs::eps_prep2d();
    // RBar 0.0 to 0.99 over 440 up to 140, EPS 0.5 to 1.0 over 1050 up to 450, the drawn
    // centres 1904 to 1908 over 200 to 2400; curves 1 wide.
    const std::vector<testsupport::Level> levels = {{15, 290}, {12, 240}, {15, 690}, {12, 570}, {9, 930}};
    testsupport::expect_levels(levels, 1, 200, 2400);
    testsupport::expect_captions({
        {"S88G08.mxd", 500, 95, 15, 22},
        {"Two-Curve, Signal-Free RCS", 1400, 95, 15, 22},
        {"Spline RBar", 2430, 160, 15, 22}, // right of the RBar frame, one above the other
        {"RCS RBar", 2430, 200, 12, 22},
        {"Spline EPS", 2510, 470, 15, 22}, // right of the EPS frame past its depth scale: in
        {"RCS EPS", 2510, 510, 12, 22},    // the frame the depth area lies
        {"RCS adj eff EPS", 2510, 550, 9, 22},
        {"Sample", 2408, 678, 15, 18},
    });
    // No top label of the EPS panel by the RBar floor 10 above it.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    // Clear of every curve, grid line and tick.
    for (const char* legend : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS adj eff EPS"})
        EXPECT_EQ(testsupport::lines_touching(*gfx::test::find_text(legend)), std::vector<std::string>{})
            << legend;
    ASSERT_NE(gfx::test::find_text("S88G08.mxd"), nullptr);
    ASSERT_NE(gfx::test::find_text("Two-Curve, Signal-Free RCS"), nullptr);
    EXPECT_EQ(gfx::test::find_text("S88G08.mxd")->text.size(), 60u);
    EXPECT_EQ(gfx::test::find_text("Two-Curve, Signal-Free RCS")->text.size(), 60u);

    // No valid pair at the centre of 1906 (x 1300): the curves break on both sides of it.
    okc(7, 8) = 0;
    gfx::erase();
    rfigs::eps_prep2d();
    testsupport::expect_levels(levels, 1, 200, 750);
    testsupport::expect_levels(levels, 1, 1850, 2400);
    for (const testsupport::Level& c : levels) {
        EXPECT_FALSE(testsupport::level_run(c.colour, 1, c.y, 750, 1850)) << c.y;
    }
}

TEST_F(EpsReport, Entry27AndShortNames) {
    struct Case {
        const char* shortname;
        const char* report;
    };
    const Case cases[] = {{"S8.m", "EPS_.prn"}, {"S88G0", "EPS_S.prn"}, {"abc", "EPS_.prn"}};
    for (const Case& c : cases) {
        fixtures::write_file("data/set.raw", testsupport::eps_five());
        one_file("data/set.raw", c.shortname);
        fs::remove(c.report);
        cont();
        rfigs::rf_plot(27, 26);
        EXPECT_EQ(cnam(62), c.report);
        ASSERT_TRUE(fs::exists(c.report)) << c.report;
        EXPECT_EQ(testsupport::lines_of(c.report)[0],
                  fmt("%-20s  %-60s", c.shortname, "One-Curve, Signal-Free RCS"));
        EXPECT_EQ(src, 1);
        EXPECT_EQ(srcno, 1);
    }
}

TEST_F(EpsReport, MissingFileAndKesta) {
    one_file("data/none.mxd", "none.mxd");
    rtest::Report::answer();
    cont();
    rfigs::rf_plot(26, 3);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"'data/none.mxd' - Does not exist"});
    EXPECT_FALSE(fs::exists("EPS_none.prn"));
    EXPECT_EQ(gfx::test::pending(), 0);
    gfx::erase();
    rfigs::eps_prep2d();
    EXPECT_TRUE(gfx::test::texts().empty());

    // Kesta has neither entry.
    core::set_program(core::Program::kesta);
    fixtures::write_file("data/S88G08.mxd", testsupport::eps_five());
    one_file("data/S88G08.mxd", "S88G08.mxd");
    cont();
    rfigs::rf_plot(26, 3);
    EXPECT_FALSE(fs::exists("EPS_S88G08.prn"));
}

} // namespace
