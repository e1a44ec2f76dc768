// The RCS menu and the curve-fit menu driven on the test page over a fixture list of 120
// synthetic series: option cycles and labels, the recalculation mark on "Calc CRN", typed fields
// (refused, capped, left without Enter), "Save Plot", the curve and tree buttons, and both menus
// reached from the start menu.
#include "standardiser/rcs_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "standardiser/start.h"
#include "standardiser/tables.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_menu.h"
#include "testing/kesta_setup.h"
#include "utils/graph.h"
#include "utils/list_file.h"
#include "utils/options_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr int kRcsMenuSeries = 120;

class Menus : public testsupport::KestaMenuTest {
  protected:
    Menus() : KestaMenuTest("menus") {}
    void SetUp() override {
        KestaMenuTest::SetUp();
        testsupport::write_site(kRcsMenuSeries);
    }
    // Fill colour of button k's box on the page (-1 when not drawn).
    static int fill_of(int k) {
        const auto& btn = b(k);
        for (const auto& f : gfx::test::fills())
            if (f.pattern == 16 && !f.x.empty() && std::abs(f.x[0] - btn.x1) < 1 &&
                std::abs(f.y[0] - btn.y1) < 1)
                return f.colour;
        return -1;
    }
    // Runs the RCS menu over the queued clicks, closed by "Quit".
    static void run_rcs() {
        click(23);
        kestaprocs::rcs_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    static void run_curve_fit() {
        crcsutil::start_init();
        click(23);
        kestaprocs::detrend_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
};

TEST_F(Menus, OptionClicksMoveCodeAndLabelAndMarkCalcCrn) {
    for (int k : {2, 3, 4, 5, 6, 7, 8, 9, 11, 19})
        click(k);
    run_rcs();
    EXPECT_EQ(nc, kRcsMenuSeries);
    struct Want {
        int k, code;
        const char* text;
    };
    for (const Want w : {Want{2, poo, "PO off"}, Want{3, ind, "Residuals"}, Want{4, krb, "Robust Mean"},
                         Want{5, isb, "RBAR Stab On"}, Want{6, jrb, "RES Chron"}, Want{7, idb, "Normal CRN"},
                         Want{9, rdt, "No Smooth"}, Want{11, trc, "Diam RCS"}}) {
        EXPECT_EQ(w.code, 2) << w.k;
        EXPECT_EQ(label(w.k), w.text);
    }
    EXPECT_EQ(sfo, 1); // from "Sig Free On"
    EXPECT_EQ(label(8), "Sig Free Off");
    EXPECT_EQ(tst, 1); // from growth rate, set by the rebuild on entry
    EXPECT_EQ(label(19), "Not Sorted");
    EXPECT_EQ(b(20).on, 0); // signal-free off hides its iteration count
    EXPECT_EQ(bred, 1);
    EXPECT_EQ(fill_of(26), 12);
    // The screen: both panels with their axis names and the menu's captions.
    for (const char* text : {"Diam RCS", "Calendar Years", "Index", "Chronology Options", "Menu Options"})
        EXPECT_NE(gfx::test::find_text(text), nullptr) << text;
}

TEST_F(Menus, CalcCrnClearsTheMark) {
    click(4);
    click(26);
    run_rcs();
    EXPECT_EQ(krb, 2);
    EXPECT_EQ(bred, 0);
    EXPECT_EQ(fill_of(26), 14);
}

// "Calc CRN" is marked only by a click that changed an option: a value typed again or the curve
// already chosen leave the chronology calculated.
TEST_F(Menus, OnlyAChangedOptionMarksCalcCrn) {
    const struct {
        bool curve_fit;
        int k;
        const char* keys;
        int bred;
    } cases[] = {
        {false, 20, "10\r", 0},                     // the signal-free iterations already 10
        {false, 20, "12\r", 1}, {false, 12, "", 0}, // no adjustment between curves under "Single RCS"
        {true, 43, "", 0},                          // the curve in force
        {true, 44, "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        click(c.k);
        if (*c.keys != 0)
            gfx::test::keys(c.keys);
        if (c.curve_fit)
            run_curve_fit();
        else
            run_rcs();
        EXPECT_EQ(bred, c.bred);
        EXPECT_EQ(fill_of(26), c.bred == 1 ? 12 : 14);
    }
}

TEST_F(Menus, TransformSwitchesTheIndex) {
    const std::vector<std::pair<int, int>> after = {{2, 2}, {3, 1}, {1, 1}};
    for (int n = 1; n <= 3; ++n) {
        for (int i = 0; i < n; ++i)
            click(1);
        run_rcs(); // each run starts again from the options file
        EXPECT_EQ(itn, after[static_cast<std::size_t>(n - 1)].first) << n;
        EXPECT_EQ(ind, after[static_cast<std::size_t>(n - 1)].second) << n;
        EXPECT_EQ(label(1), label14(itnlab, itn).substr(0, label(1).size()));
        EXPECT_EQ(label(3), core::rtrim(label14(indlab, ind)));
    }
}

TEST_F(Menus, SmoothingSplineFieldFollowsItsCode) {
    for (int i = 0; i < 6; ++i)
        click(9); // to "Splin 50% N": 60 is outside -999..-5
    click(13);
    gfx::test::keys("3\r "); // refused, and said
    testsupport::Heard heard;
    run_rcs();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"RCS spline -999 to -5 % of length: 3 not taken"});
    EXPECT_EQ(rdt, 7);
    EXPECT_EQ(rdtno, -10);
    EXPECT_EQ(b(13).on, 1);
    EXPECT_EQ(b(13).label.substr(0, 4), " -10");

    for (int i = 0; i < 6; ++i)
        click(9); // to "Splin 50% N" (-10) again
    for (int i = 0; i < 6; ++i)
        click(9); // around to "Splin 50% Var": -10 becomes 60
    run_rcs();
    EXPECT_EQ(rdt, 6);
    EXPECT_EQ(rdtno, 60);
    EXPECT_EQ(b(13).label.substr(0, 4), "  60");
}

TEST_F(Menus, CurveCountFieldRefusesAndCaps) {
    click(10); // "Multi RCS"
    click(16);
    gfx::test::keys("2\r");
    run_rcs();
    EXPECT_EQ(src, 2);
    EXPECT_EQ(srcno, 2);
    EXPECT_EQ(label(10), "Multi RCS");
    for (int k : {12, 16, 18, 35})
        EXPECT_EQ(b(k).on, 1) << k;

    // 120 series: at most 3 curves; a count above that is lowered and said, one outside 1 to 11
    // refused.
    struct Typed {
        std::string keys;
        int want;
        std::string said;
    };
    const std::vector<Typed> typed = {
        {"12\r", 3, "RCS curves 1 to 11: 12 not taken"},
        {"11\r", 3, "11 RCS curves need 440 series (40 a curve); 120 series: 3 curves used"},
        {"4\r", 3, "4 RCS curves need 160 series (40 a curve); 120 series: 3 curves used"},
        {"1\r", 1, ""}, // as the field shows it for fewer than 80 series
        {"0\r", 3, "RCS curves 1 to 11: 0 not taken"},
        {"-\r", 3, ""},
        {"2\r", 2, ""},
        {"3\r", 3, ""},
    };
    for (const Typed& t : typed) {
        testsupport::Heard heard;
        click(10);
        click(16);
        gfx::test::keys(t.keys);
        if (!t.said.empty())
            gfx::test::keys(" "); // the message's key
        run_rcs();
        EXPECT_EQ(srcno, t.want) << t.keys;
        EXPECT_EQ(b(16).label.substr(0, 4), "   " + std::to_string(t.want));
        EXPECT_EQ(heard.said(),
                  t.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{t.said})
            << t.keys;
    }

    // From "Multi RCS" without a curve file: back to a single curve.
    click(10);
    click(10);
    run_rcs();
    EXPECT_EQ(src, 1);
    EXPECT_EQ(label(10), "Single RCS");
    for (int k : {12, 16, 17, 18, 35})
        EXPECT_EQ(b(k).on, 0) << k;
}

// Under 80 series a typed 2 gives one curve, and says so.
TEST_F(Menus, CurveCountUnderEightySeriesIsSaid) {
    testsupport::write_site(79);
    testsupport::Heard heard;
    click(10); // "Multi RCS"
    click(16);
    gfx::test::keys("2\r ");
    run_rcs();
    EXPECT_EQ(srcno, 1);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"2 RCS curves need 80 series (40 a curve); 79 series: 1 curve used"});
}

// The counts typed into the shared fields are those the engine and the options file take: at
// most 100 signal-free iterations, at most 999 first rings ignored (three digits), of which the
// engine ignores no more than each series' first half: said with what it used.
TEST_F(Menus, TypedCountsStayWithinWhatTheEngineTakes) {
    struct Typed {
        int field;
        const char* keys;
        int want;
        const char* said;
    } const typed[] = {
        {20, "100\r", 100, ""},
        {20, "101\r", 10, "Signal-free iterations 2 to 100: 101 not taken"},
        {20, "99999\r", 10, "Signal-free iterations 2 to 100: 99999 not taken"},
        // Taken, and what it comes to said: the engine keeps half of each series and one ring.
        {21, "999\r", 999,
         "Ignore first 999 rings: a series keeps at least half its rings plus one, so 120 of 120 series had "
         "fewer ignored (19 to 34)"},
        {21, "1000\r", 0, "Ignore first 0 to 999 rings: 1000 not taken"},
        {21, "99999\r", 0, "Ignore first 0 to 999 rings: 99999 not taken"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        testsupport::Heard heard;
        click(t.field);
        gfx::test::keys(t.keys);
        if (*t.said != 0)
            gfx::test::keys(" ");
        run_rcs(); // from the options file: 10 iterations, no ring ignored
        EXPECT_EQ(t.field == 20 ? sfono : ignor, t.want);
        EXPECT_EQ(core::trim(b(t.field).label), std::to_string(t.want));
        EXPECT_EQ(heard.said(), *t.said != 0 ? std::vector<std::string>{t.said} : std::vector<std::string>{});
    }
}

TEST_F(Menus, TypingWithoutEnterChangesNothing) {
    click(20);
    gfx::test::keys("5");
    click(23); // ends the typing without Enter (consumed by the field)
    run_rcs();
    EXPECT_EQ(sfono, 10);
    EXPECT_EQ(b(20).label.substr(0, 4), "  10");
}

TEST_F(Menus, IgnoredRingsRebuildAtOnce) {
    click(4);
    click(21);
    gfx::test::keys("-3\r "); // refused and said: nothing rebuilt, the option change still marked
    {
        testsupport::Heard heard;
        run_rcs();
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Ignore first 0 to 999 rings: -3 not taken"});
    }
    EXPECT_EQ(ignor, 0);
    EXPECT_EQ(bred, 1);
    EXPECT_EQ(fill_of(26), 12);

    click(4);
    click(21);
    gfx::test::keys("2\r"); // taken: rebuilt at once
    run_rcs();
    EXPECT_EQ(ignor, 2);
    EXPECT_EQ(bred, 0);
    EXPECT_EQ(fill_of(26), 14);
}

// A count typed after a trim starts again from the file's rings: 0 gives every ring back.
TEST_F(Menus, IgnoredRingsComeBackWithAnotherCount) {
    run_rcs();
    const int full = yr(1);
    click(21);
    gfx::test::keys("5\r");
    click(21);
    gfx::test::keys("0\r");
    run_rcs();
    EXPECT_EQ(ignor, 0);
    EXPECT_EQ(yr(1), full);
    click(21);
    gfx::test::keys("5\r");
    run_rcs();
    const int trimmed = yr(1);
    EXPECT_LT(trimmed, full);
    click(21);
    gfx::test::keys("5\r");
    click(26); // Calc CRN twice more: trimmed once all the same
    click(26);
    run_rcs();
    EXPECT_EQ(yr(1), trimmed);
}

TEST_F(Menus, SavePlotAndSaveParams) {
    testsupport::Heard heard;
    click(4);
    click(33);
    gfx::test::keys(" "); // the message
    click(38);
    gfx::test::keys(" "); // the message
    run_rcs();
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Saved detrend.eps",
                                                      "Saved RCSdefault.fil: the options and line styles"}));
    ASSERT_TRUE(fs::exists("detrend.eps"));
    EXPECT_EQ(fixtures::slurp("detrend.eps").rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);
    EXPECT_NE(fixtures::slurp("RCSdefault.fil").find("Robust Mean"), std::string::npos);
}

// "Save Params" over an options file of an earlier run asks first and leaves it as it was; the
// same click again at once replaces it, one elsewhere between lets the question lapse.
TEST_F(Menus, SaveParamsAsksBeforeReplacingAnEarlierRunsFile) {
    fixtures::write_file(crcsutil::kDefaultFile, fixtures::slurp(crcsutil::kDefaultFile) + "earlier\n");
    const std::string earlier = fixtures::slurp(crcsutil::kDefaultFile);
    stand::reset_warnings(); // a new run: the file is an earlier run's
    testsupport::Heard heard;
    for (int clicks : {1, 2, 1}) {
        for (int i = 0; i < clicks; ++i)
            stand::action_came();
        gfx::test::keys(" "); // the message of a save
        crcsutil::save_default("Save Params");
        if (heard.said().size() == 1)
            EXPECT_EQ(fixtures::slurp(crcsutil::kDefaultFile), earlier); // asked: left as it was
    }
    const std::string ask =
        "RCSdefault.fil exists (not written in this run): click Save Params again to replace it";
    // Written, it is said.
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{ask, ask, "Saved RCSdefault.fil: the options and line styles"}));
    EXPECT_NE(fixtures::slurp(crcsutil::kDefaultFile), earlier);
}

// "Save Plot" over an earlier detrend.eps puts the drawing in place whole when it is done: a
// copy of the earlier file put back under the name while the screen is drawn is replaced too.
TEST_F(Menus, SavePlotSaysSavedOnlyForAFileItWrote) {
    load(); // the screens installed and the chronology built, as the menu does on entry
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0 an earlier figure\n";
    struct RestoreHook {
        std::function<void()> draw = crcsutil::ps_screen[0];
        ~RestoreHook() { crcsutil::ps_screen[0] = draw; }
    } const restore;
    for (bool put_back : {false, true}) {
        SCOPED_TRACE(put_back ? "earlier file put back" : "drawn over");
        fixtures::write_file("detrend.eps", earlier);
        fixtures::write_file("copy.eps", earlier);
        fs::last_write_time("copy.eps", fs::last_write_time("detrend.eps"));
        crcsutil::ps_screen[0] = [&] {
            restore.draw();
            if (put_back)
                fs::rename("copy.eps", "detrend.eps");
        };
        testsupport::Heard heard;
        stand::reset_warnings();        // a run of its own: the file is an earlier run's
        kestaprocs::menu::save_plot(1); // asked first, the file left as it is
        EXPECT_EQ(fixtures::slurp("detrend.eps"), earlier);
        stand::action_came(); // "Save Plot" again at once
        gfx::test::keys(" "); // the message
        kestaprocs::menu::save_plot(1);
        EXPECT_EQ(heard.said(),
                  (std::vector<std::string>{
                      "detrend.eps exists (not written in this run): click Save Plot again to replace it",
                      "Saved detrend.eps"}));
        EXPECT_NE(fixtures::slurp("detrend.eps"), earlier);
        EXPECT_EQ(fixtures::slurp("detrend.eps").rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);
    }
}

// A drawing whose file cannot be written whole (here the process may write no more than 2000
// bytes to a file, so the EPS stops part-way) is not said to be saved and leaves the earlier
// figure as it was, or no file where there was none.
TEST_F(Menus, SavePlotCutShortIsNotSaid) {
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0 an earlier figure\n";
    for (bool there : {false, true}) {
        SCOPED_TRACE(there ? "over an earlier figure" : "no earlier figure");
        if (there)
            fixtures::write_file("detrend.eps", earlier);
        stand::note_saved("detrend.eps"); // its replacement agreed to: the save goes ahead and is cut
        testsupport::Heard heard;
        gfx::test::keys(" "); // the message
        {
            const testsupport::FileSizeLimit limit(2000);
            kestaprocs::menu::save_plot(1);
        }
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{
                      there ? "detrend.eps not written (the earlier file is kept): File too large"
                            : "detrend.eps not written: File too large"});
        EXPECT_EQ(fs::exists("detrend.eps"), there);
        if (there)
            EXPECT_EQ(fixtures::slurp("detrend.eps"), earlier);
    }
}

// Help asked with no help file anywhere, over the RCS and curve-fit screens with their plots:
// the message is said on the strip, and the screen is drawn again after its key, so no blank
// band of the strip's clearing is left across the plots.
TEST_F(Menus, HelpWithoutHelpFileLeavesThePlotsWhole) {
    // The folders searched for help.prn, restored however the test ends.
    struct RestoreDirs {
        std::vector<std::string> dirs = stand::help_dirs();
        ~RestoreDirs() { stand::help_dirs() = dirs; }
    } const restore;
    stand::help_dirs().clear();
    ASSERT_FALSE(fs::exists("help.prn"));
    for (bool rcs : {true, false}) {
        SCOPED_TRACE(rcs ? "RCS menu" : "curve-fit menu");
        testsupport::Heard heard;
        const auto& calc = b(26);
        gfx::test::help((calc.x1 + calc.x2) / 2, (calc.y1 + calc.y2) / 2);
        gfx::test::keys(" "); // the message's key
        if (rcs)
            run_rcs();
        else
            run_curve_fit();
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Help file help.prn not found"});
        // The page holds the screen drawn after the message: its two plots, no message, and no
        // background fill over any part of a plot frame.
        const auto& frames = gfx::test::frames();
        ASSERT_GE(frames.size(), 2u);
        EXPECT_TRUE(gfx::test::texts_with("not found").empty());
        for (const auto& f : gfx::test::fills()) {
            if (f.colour != 0)
                continue;
            const double l = *std::min_element(f.x.begin(), f.x.end()),
                         r = *std::max_element(f.x.begin(), f.x.end());
            const double t = *std::min_element(f.y.begin(), f.y.end()),
                         bt = *std::max_element(f.y.begin(), f.y.end());
            for (const auto& fr : frames)
                EXPECT_FALSE(l < fr.r && r > fr.l && t < fr.b && bt > fr.t)
                    << "a blank fill " << l << "," << t << " - " << r << "," << bt;
        }
    }
}

TEST_F(Menus, CurveFitEntryDefaults) {
    run_curve_fit();
    EXPECT_EQ(idt, 2);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(tst, 4);
    EXPECT_EQ(bred, 0);
    for (int k = 41; k <= 50; ++k)
        EXPECT_EQ(b(k).hi, k == 43 ? 1 : 0) << k;
    // Hidden while it ran, shown again after.
    EXPECT_EQ(gfx::test::find_text("Display Opt"), nullptr);
    EXPECT_EQ(gfx::test::find_text("Save Params"), nullptr);
    EXPECT_EQ(b(34).on, 1);
    EXPECT_EQ(b(38).on, 1);
    for (const char* text :
         {"Measurements", "Curve-fitting Options", "Previous", "Next", "Current Tree Name"})
        EXPECT_EQ(gfx::test::find_text(text) != nullptr, std::string(text) != "Previous") << text;
}

TEST_F(Menus, CurveButtonsAndSplineFields) {
    click(49);
    click(51);
    gfx::test::keys("5\r "); // refused and said: 100 stays in force
    {
        testsupport::Heard heard;
        run_curve_fit();
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Spline stiffness 10 to 9999 years: 5 not taken"});
    }
    EXPECT_EQ(idt, 100);
    EXPECT_EQ(b(51).on, 1);
    EXPECT_EQ(b(51).label.substr(0, 5), "  100");
    EXPECT_EQ(bred, 1);

    click(49);
    click(51);
    gfx::test::keys("30\r");
    click(50);
    click(47);
    run_curve_fit();
    EXPECT_EQ(idtsl, 30);
    EXPECT_EQ(idtsn, -66);
    EXPECT_EQ(idt, 6);
    EXPECT_EQ(b(47).hi, 1);
    EXPECT_EQ(b(49).hi, 0);
    EXPECT_EQ(b(51).on, 0);
    EXPECT_EQ(b(52).on, 0);
}

TEST_F(Menus, TreesSortAndIgnoredRings) {
    click(57);
    click(57);
    click(56);
    for (int i = 0; i < 7; ++i)
        click(19);
    run_curve_fit();
    EXPECT_EQ(cc, 2);
    EXPECT_EQ(tst, 4);
    EXPECT_EQ(b(56).on, 1);
    EXPECT_NE(gfx::test::find_text(core::rtrim(nam(tre(2)))), nullptr);

    click(21);
    gfx::test::keys("3\r");
    run_curve_fit();
    EXPECT_EQ(ignor, 3);
    EXPECT_EQ(bred, 0); // the count waits for "Calc CRN" and sets no mark
    EXPECT_EQ(fill_of(26), 14);
}

TEST_F(Menus, StartMenuOpensBoth) {
    // "Detrend" beside "RCS Detrend", Quit; "Detrend" beside "Curve-fit Detrend", a curve, Quit.
    gfx::test::click(2700, 352);
    click(4);
    click(23);
    gfx::test::click(2700, 292);
    click(42);
    click(23);
    gfx::test::click(2700, 52);
    kestaprocs::start_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    // The options file came back after the curve-fit menu: RCS detrending, the saved mean.
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(krb, 1);
    EXPECT_EQ(nc, kRcsMenuSeries);
}

} // namespace
