// The display menu driven on the test page over a fixture list of 80 synthetic series: line
// switches and styles reaching the next RCS screen, the grid of the individual curves, the
// typed ranges with their bounds, the smoothed chronology after a new stiffness, and "Save as
// Default".
#include "standardiser/disp_menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tables.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_menu.h"
#include "testing/kesta_setup.h"
#include "utils/list_file.h"
#include "utils/options_file.h"
#include "utils/screens.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr int kSeries = 80;

class Display : public testsupport::KestaMenuTest {
  protected:
    Display() : KestaMenuTest("disp") {}
    void SetUp() override {
        KestaMenuTest::SetUp();
        testsupport::write_site(kSeries);
    }
    // Runs the display menu over the queued clicks, closed by "Exit": the page then holds the
    // menu's last pass.
    static void run_disp() {
        click(67);
        kestaprocs::disp_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    // Lines of the chronology panel (page y 1100 to 1750) in a colour, width and line type.
    static int chron_lines(int colour, int width, int type) {
        int n = 0;
        for (const auto& l : gfx::test::lines())
            if (l.y1 > 1100 && l.y1 < 1750 && l.y2 > 1100 && l.y2 < 1750 && l.colour == colour &&
                l.width == width && l.type == type)
                ++n;
        return n;
    }
};

TEST_F(Display, SwitchesAndStylesReachTheNextRcsScreen) {
    // Before: the chronology (colour 1, width 2) with its label, and no line in the new style.
    click(23);
    kestaprocs::rcs_menu();
    EXPECT_GT(chron_lines(1, 2, 0), 10);
    EXPECT_NE(gfx::test::find_text("Chronology"), nullptr);
    EXPECT_EQ(chron_lines(3, 3, 2), 0);

    click(34);  // "Display Opt"
    click(73);  // "Chronology" off
    click(190); // style mode
    click(191);
    click(191); // thickness 3
    click(192); // style 2
    for (int i = 0; i < 3; ++i)
        click(193); // colour entry 4: colour 3
    click(96);      // applied to "Smooth CRN"
    click(67);
    click(23);
    kestaprocs::rcs_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_FALSE(lins(7).on);
    EXPECT_EQ(label(73), "Off");
    EXPECT_EQ(label(93), "Off");
    EXPECT_EQ(lins(10).thickness, 3);
    EXPECT_EQ(lins(10).style, 2);
    EXPECT_EQ(lins(10).colour, 3);
    EXPECT_TRUE(lins(10).on);
    // The RCS screen drawn after the menu: no chronology, the smoothed one in its new style.
    EXPECT_EQ(chron_lines(1, 2, 0), 0);
    EXPECT_EQ(gfx::test::find_text("Chronology"), nullptr);
    EXPECT_GT(chron_lines(3, 3, 2), 10);
    EXPECT_NE(gfx::test::find_text("Smooth CRN"), nullptr);
}

TEST_F(Display, CurveGridAndStyleButtons) {
    load();
    // One curve: no grid drawn, but its buttons and the style buttons answer where they stand.
    const bool was = lins(15).on;
    click(101);
    click(191);
    run_disp();
    EXPECT_EQ(lins(15).on, !was);
    EXPECT_EQ(label(101), lins(15).on ? "On" : "Off");
    EXPECT_EQ(lth, 2);
    EXPECT_EQ(oocol, 1);
    for (const char* text :
         {"1st RCS", "Individual RCS Curves", "Line Thickness", "Line description to apply"})
        EXPECT_EQ(gfx::test::find_text(text), nullptr) << text;
    EXPECT_NE(gfx::test::find_text("Save as Default"), nullptr);

    // Two curves: rows 1 and 2 of both grids; style mode shows the chosen style. The mode and
    // style start again on each opening.
    src = 2;
    srcno = 2;
    click(190);
    click(145); // "1st CRN" smoothed chronology, record 59, takes the style (1, 1, colour 15)
    run_disp();
    for (const char* text : {"1st RCS", "2nd RCS", "1st CRN", "2nd CRN", "Individual RCS Curves",
                             "Individual Chronologies", "Line Thickness", "Line description to apply"})
        EXPECT_NE(gfx::test::find_text(text), nullptr) << text;
    EXPECT_EQ(gfx::test::find_text("3rd RCS"), nullptr);
    EXPECT_EQ(label(190), "Change Line Style");
    EXPECT_EQ(lth, 1);
    EXPECT_EQ(lins(59).thickness, 1);
    EXPECT_EQ(lins(59).style, 1);
    EXPECT_EQ(lins(59).colour, 15);

    // In style mode the fixed rows' apply buttons style, their On/Off buttons still switch.
    lins(2).on = true;
    click(190); // back to on/off mode is the start; first to style mode
    click(68);
    click(88);
    run_disp();
    EXPECT_FALSE(lins(2).on);
    EXPECT_EQ(lins(2).style, 1);
    EXPECT_EQ(lins(2).colour, 15);
    EXPECT_EQ(label(68), "Off");
}

TEST_F(Display, ColourAndStyleCyclesWrap) {
    load();
    for (int i = 0; i < 16; ++i)
        click(193);
    for (int i = 0; i < 7; ++i)
        click(192);
    for (int i = 0; i < 8; ++i)
        click(191);
    run_disp();
    EXPECT_EQ(lco, 1); // 16 steps: colours 1, 2, ..., 14, 0 and 15 again
    EXPECT_EQ(lst, 1);
    EXPECT_EQ(lth, 1);
    click(190);
    for (int i = 0; i < 15; ++i)
        click(193);
    click(99); // "Tree Indices" (record 13) in the last colour entry, 16
    click(193);
    click(100); // "Tree chronology" (record 14) in entry 1 after the wrap
    run_disp();
    EXPECT_EQ(lins(13).colour, 0);
    EXPECT_EQ(lins(14).colour, 15); // entry 1 after the wrap
}

TEST_F(Display, TypedRangesKeepTheirBounds) {
    load();
    const int tree = tre(cc);
    const int r1 = rdfy, r2 = rdly, c1 = cdfy, c2 = cdly, t1 = tdfy, t2 = tdly, sp = cdsp;
    ASSERT_EQ(r2, sly(12));
    ASSERT_GT(r2 - r1, 30);
    ASSERT_GT(c2 - c1, 30);
    ASSERT_GT(t2 - t1, 30);
    struct Case {
        int k;
        int typed;
        bool enter;
        int* var;
        int want;
        int width;
    };
    const std::vector<Case> cases = {
        {81, r2 - 10, true, &rdfy, r2 - 10, 4},
        {81, r2 - 9, true, &rdfy, r1, 4},
        {81, -1, true, &rdfy, r1, 4},
        {81, 0, true, &rdfy, 0, 4},
        {82, r1 + 9, true, &rdly, r2, 4},
        {82, r1 + 10, true, &rdly, r1 + 10, 4},
        {82, r2 + 1, true, &rdly, r2, 4},
        {83, c1 - 1, true, &cdfy, c1, 5},
        {83, c2 - 10, true, &cdfy, c2 - 10, 5},
        {83, c2 - 9, true, &cdfy, c1, 5},
        {84, c1 + 9, true, &cdly, c2, 4},
        {84, c1 + 10, true, &cdly, c1 + 10, 4},
        {84, xly + 1, true, &cdly, c2, 4},
        {85, 4, true, &cdsp, sp, 4},
        {85, 5, true, &cdsp, 5, 4},
        {85, 9999, true, &cdsp, 9999, 4},
        {85, 10000, true, &cdsp, sp, 4},
        {86, fy(tree) - 1, true, &tdfy, t1, 5},
        {86, t2 - 10, true, &tdfy, t2 - 10, 5},
        {86, t2 - 9, true, &tdfy, t1, 5},
        {87, t1 + 9, true, &tdly, t2, 5},
        {87, ly(tree) + 1, true, &tdly, t2, 5},
        {87, t1 + 10, true, &tdly, t1 + 10, 5},
        {84, c1 + 20, false, &cdly, c2, 4},
        {86, t1 + 1, false, &tdfy, t1, 5},
    };
    for (const Case& c : cases) {
        rdfy = r1, rdly = r2, cdfy = c1, cdly = c2, tdfy = t1, tdly = t2, cdsp = sp;
        testsupport::Heard heard;
        click(c.k);
        gfx::test::keys(std::to_string(c.typed) + (c.enter ? "\r" : ""));
        // A number refused is said (and takes a key); one ended by a click is left unsaid.
        const bool refused = c.enter && c.typed != c.want;
        if (!c.enter)
            click(67); // ends the typing, consumed by the field
        if (refused)
            gfx::test::keys(" ");
        run_disp();
        const std::string what = std::to_string(c.k) + " typed " + std::to_string(c.typed);
        EXPECT_EQ(*c.var, c.want) << what;
        EXPECT_EQ(b(c.k).label, core::pad(core::fmt_i(c.want, c.width), kLabel)) << what;
        ASSERT_EQ(heard.said().size(), refused ? 1u : 0u) << what;
        if (refused) {
            EXPECT_TRUE(heard.said()[0].ends_with(": " + std::to_string(c.typed) + " not taken")) << what;
        }
    }

    // Radius-class curves: the last class of the all-series curve bounds the RCS range.
    trc = 2;
    crcsutil::new_chron(0);
    ASSERT_NE(dly(12), sly(12));
    for (const auto& [typed, want] :
         std::vector<std::pair<int, int>>{{dly(12) + 1, dly(12) - 5}, {dly(12), dly(12)}}) {
        rdly = dly(12) - 5;
        click(82);
        gfx::test::keys(std::to_string(typed) + "\r");
        if (typed != want)
            gfx::test::keys(" "); // the refusal said
        run_disp();
        EXPECT_EQ(rdly, want) << typed;
    }

    // A value wider than its field shows as asterisks.
    rdly = 12345;
    click(82);
    gfx::test::keys("1");
    click(67);
    run_disp();
    EXPECT_EQ(label(82), "****");
}

// A typed year or stiffness refused is said under the field's caption with its range; a lone minus
// is an empty entry, and keys that make no number are refused as well.
TEST_F(Display, RefusedValuesAreSaidWithTheirRange) {
    load();
    const int first = cdfy, last = cdly, stiff = cdsp;
    const std::string years = "CRN First Year " + std::to_string(xfy) + " to " + std::to_string(last - 10);
    struct Case {
        int k;
        const char* keys;
        std::string said; // "" nothing
    } const cases[] = {
        {83, "3000\r", years + ": 3000 not taken"},
        {83, "1200\r", years + ": 1200 not taken"},
        {83, "-\r", ""},
        {83, "19x", years + ": 19x not taken"},
        {85, "3\r", "Spline Stiffness 5 to 9999 years: 3 not taken"},
    };
    for (const Case& c : cases) {
        testsupport::Heard heard;
        click(c.k);
        gfx::test::keys(c.keys);
        if (!c.said.empty())
            gfx::test::keys(" ");
        run_disp();
        EXPECT_EQ(heard.said(),
                  c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said})
            << c.keys;
        EXPECT_EQ(cdfy, first) << c.keys;
        EXPECT_EQ(cdsp, stiff) << c.keys;
    }
}

TEST_F(Display, NewStiffnessSmoothsTheYearsWithData) {
    load();
    const int n = xyr;
    ASSERT_GT(n, 50);
    // An empty year inside the chronology holding a wild value: it must not bend the curve.
    cok(n / 2, 12) = 0;
    xcrn(n / 2, 12) = 50.0;
    const int start = cdsp; // the options file's, kept by the rebuild
    for (const auto& [keys, want] : std::vector<std::pair<std::string, int>>{
             {"4\r", start}, {"5\r", 5}, {"9999\r", 9999}, {"10000\r", 9999}, {"20", 9999}}) {
        for (int p = 1; p <= n; ++p)
            xcsm(p, 12) = -1.0;
        click(85);
        gfx::test::keys(keys);
        if (keys.back() != '\r')
            click(67);
        if (keys == "4\r" || keys == "10000\r")
            gfx::test::keys(" "); // the refusal said
        run_disp();
        EXPECT_EQ(cdsp, want) << keys;
        core::Vec1<double> y(n), g(n);
        core::Vec1<int> ok(n);
        for (int p = 1; p <= n; ++p) {
            y(p) = xcrn(p, 12);
            ok(p) = cok(p, 12);
        }
        stand::spline_miss(n, y, want, g, ok);
        for (int p = 1; p <= n; ++p)
            ASSERT_NEAR(xcsm(p, 12), g(p), 1e-12) << keys << " year row " << p;
        EXPECT_LT(xcsm(n / 2, 12), 5.0) << keys;
    }
}

TEST_F(Display, SaveAsDefaultWritesTheOptionsFile) {
    load();
    fs::remove(crcsutil::kDefaultFile);
    click(78); // "Detrending Curve" off
    click(190);
    click(193);
    click(193); // colour entry 3: colour 2
    click(105); // 2nd RCS smoothed curve, record 19
    click(85);
    gfx::test::keys("77\r");
    click(66);
    gfx::test::keys(" "); // the message
    testsupport::Heard heard;
    run_disp();
    ASSERT_TRUE(fs::exists(crcsutil::kDefaultFile));
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Saved RCSdefault.fil: the options and line styles"});
    const bool was12 = lins(12).on;
    // What the file holds comes back with the options file's reader.
    lins(12).on = true;
    lins(19).colour = 9;
    cdsp = 30;
    crcsutil::read_default();
    EXPECT_EQ(lins(12).on, was12);
    EXPECT_FALSE(lins(12).on);
    EXPECT_EQ(lins(19).colour, 2);
    EXPECT_EQ(cdsp, 77);

    // A curve-fit method: not offered, and a click where it stands writes nothing.
    fs::remove(crcsutil::kDefaultFile);
    idt = 2;
    click(66);
    run_disp();
    EXPECT_FALSE(fs::exists(crcsutil::kDefaultFile));
    EXPECT_EQ(gfx::test::find_text("Save as Default"), nullptr);
}

// The stiffness typed and kept by "Save as Default" stays through a recalculation and comes
// back at the next start: the field shows what smoothed the chronology. A user who never typed
// one gets 40 at each recalculation, also after a start from the first start's options file.
TEST_F(Display, SavedStiffnessStaysThroughRecalculation) {
    load();
    click(85);
    gfx::test::keys("77\r");
    click(66);
    gfx::test::keys(" "); // the message
    run_disp();
    ASSERT_EQ(cdsp, 77);
    for (const char* when : {"Calc CRN", "next start"}) {
        SCOPED_TRACE(when);
        if (std::string(when) == "next start") {
            cdsp = 30;
            crcsutil::reset();
            crcsutil::read_default();
            crcsutil::start_init();
        } else {
            crcsutil::new_chron(0);
        }
        EXPECT_EQ(cdsp, 77);
        EXPECT_EQ(b(85).label.substr(0, 4), "  77");
    }
    // A stiffness outside the field's range takes 40.
    for (int bad : {4, 10000}) {
        cdsp = bad;
        crcsutil::new_chron(0);
        EXPECT_EQ(cdsp, 40) << bad;
    }
    cdsp = 5;
    crcsutil::new_chron(0);
    EXPECT_EQ(cdsp, 5);

    // Never typed: the first start's options file holds the standard 40, which is no choice:
    // a stiffness left elsewhere gives way to it at the next recalculation.
    crcsutil::reset();
    cdsp = kSmoothStiffness;
    crcsutil::write_default();
    crcsutil::read_default();
    ASSERT_EQ(cdsp, 40);
    EXPECT_FALSE(crcsutil::data.cdsp_chosen);
    cdsp = 30;
    crcsutil::new_chron(0);
    EXPECT_EQ(cdsp, 40);
    EXPECT_EQ(b(85).label.substr(0, 4), "  40");
}

TEST_F(Display, CurveFitMenuOpensItInSylvorOnly) {
    // Kesta: "Display Opt" is hidden in the curve-fit menu; a click where it stands does nothing.
    load();
    click(34);
    click(23);
    kestaprocs::detrend_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::find_text("Display Opt"), nullptr);

    // Sylvor: shown and drawn; it opens the display menu, without "Save as Default".
    core::set_program(core::Program::sylvor);
    fs::remove(crcsutil::kDefaultFile); // Sylvor's options file has its own layout
    load();
    click(34);
    click(73);
    click(67);
    click(23);
    kestaprocs::detrend_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_NE(gfx::test::find_text("Display Opt"), nullptr);
    EXPECT_EQ(label(73), "Off");
    EXPECT_EQ(b(66).on, 0);
}

} // namespace
