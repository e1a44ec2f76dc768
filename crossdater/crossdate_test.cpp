// The crossdating screen: its arithmetic as one table (axis labels, the clicked year, lag-table
// segments and lag ranges, best-fit pieces, scroll and shift limits, the typed width), the
// standardised curves, and scripted runs of the whole screen on the test page.
#include "crossdater/crossdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/correlate.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "testing/heard.h"
#include "testing/layout_check.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::click_button;

// A repeatable noise value for year y and series s.
double crossdate_noise(int y, int s) {
    const double v = std::sin(12.9898 * y + 78.233 * s) * 43758.5453;
    return v - std::floor(v);
}

// n rings from `first`: a common signal by year plus the series' own noise.
std::vector<double> crossdate_rings(int first, int n, int s, double own = 0.3) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(1.0 + crossdate_noise(first + j, 0) + own * crossdate_noise(first + j, s));
    return v;
}

// Year of the area click at page x (the screen's own arithmetic).
int area_x(int year) {
    using namespace vimodata;
    return 200 + static_cast<int>((year - fs) * scx) + 3;
}

// A skeleton mark as drawn: its year and its ends on the y axis, rounded to 0.001.
struct SkelMark {
    int year;
    double from, to;
    bool operator==(const SkelMark&) const = default;
};

// The vertical lines drawn in `colour`, in user coordinates of the last axis system.
std::vector<SkelMark> skeleton_marks(int colour) {
    std::vector<SkelMark> v;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != colour)
            continue;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        gfx::page_to_user(l.x1, l.y1, x1, y1);
        gfx::page_to_user(l.x2, l.y2, x2, y2);
        EXPECT_NEAR(x1, x2, 1e-6);
        v.push_back(
            {static_cast<int>(std::lround(x1)), std::round(y1 * 1000) / 1000, std::round(y2 * 1000) / 1000});
    }
    return v;
}

class VimoCross : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        vimoprocs::set_up_graph();
        vimodata::b(31).label = vimoutil::number_label(vimodata::sl);
        vimoprocs::choose_screen = nullptr;
    }
    // Two identical cores of 150 rings from 1801 as the compared pair, with their working copies.
    static bool same_pair() {
        const auto w = crossdate_rings(1801, 150, 1);
        add_core("SAME1", 1801, w);
        add_core("SAME2", 1801, w);
        vimodata::tr1 = 1;
        vimodata::tr2 = 2;
        return vimoutil::set_chs();
    }
    // Two cores of the store from scratch as the compared pair, with their working copies.
    static void pair(int first1, int n1, int first2, int n2) {
        vimodata::reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        add_core("TOP", first1, crossdate_rings(first1, n1, 1));
        add_core("BOT", first2, crossdate_rings(first2, n2, 2));
        vimodata::tr1 = 1;
        vimodata::tr2 = 2;
        ASSERT_TRUE(vimoutil::set_chs());
    }
    // Runs the screen: the script, then "Exit Menu".
    static void run(const std::function<void()>& script) {
        gfx::test::clear_script();
        script();
        click_button(29);
        vimoprocs::cross_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
    // The x label furthest left under the graph.
    static int first_x_label() {
        int best = 0, at = 1 << 30;
        for (const auto& t : gfx::test::texts()) {
            int v = 0;
            if (t.y > 1300 && t.y < 1360 && core::parse_int(core::trim(t.text), v) && t.x < at) {
                at = t.x;
                best = v;
            }
        }
        return best;
    }
    // The first and last computed lag of lag-table segment i (cells that are not 0).
    static std::vector<int> lags(int i) {
        std::vector<int> g;
        for (int l = 1; l <= vimodata::kLags; ++l)
            if (vimodata::ctab(l, i) != 0.0)
                g.push_back(l - 11);
        return g.empty() ? g : std::vector<int>{g.front(), g.back()};
    }
    // Best-fit pieces as drawn: their count, the first piece's years and the last piece's.
    static std::vector<int> pieces() {
        std::vector<int> years;
        for (const auto& t : gfx::test::texts())
            if (t.y == 370 && t.colour == 9) {
                years.push_back(std::stoi(t.text.substr(0, 5)));
                years.push_back(std::stoi(t.text.substr(5, 5)));
            }
        const int n = static_cast<int>(years.size()) / 2;
        if (n == 0)
            return {0};
        return {n, years[0], years[1], years[years.size() - 2], years.back()};
    }
    // Runs the screen until its script ends (the state of that moment stays to be checked).
    static void run_until_end(const std::function<void()>& script) {
        gfx::test::clear_script();
        script();
        EXPECT_THROW(vimoprocs::cross_menu(), gfx::test::ScriptEnded);
    }
    static std::vector<int> segments() {
        std::vector<int> v;
        for (int i = 1; i <= vimodata::kLagSegs && vimodata::cyrs(1, i) > -9999; ++i) {
            v.push_back(vimodata::cyrs(1, i));
            v.push_back(vimodata::cyrs(2, i));
        }
        return v;
    }
};

TEST_F(VimoCross, Arithmetic) {
    using namespace vimodata;
    struct Case {
        const char* what;
        std::function<std::vector<int>()> run;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"first x label after fs 1901, 1900, -15, -20",
         [] {
             pair(1800, 200, 1820, 160);
             std::vector<int> v;
             for (const int first : {1901, 1900, -15, -20}) {
                 fs = first;
                 ls = fs + sl - 1;
                 vimoutil::plot_graph();
                 v.push_back(first_x_label());
             }
             return v;
         },
         {1910, 1910, -10, -20}},
        {"area click at x 260 with fs 1900, sl 100",
         [] {
             pair(1800, 200, 1820, 160);
             fs = 1900;
             run([] {
                 click_button(20);
                 gfx::test::click(260, 500);
                 click_button(24);
             });
             return std::vector<int>{fs, insdel};
         },
         {1900, 1902}},
        {"segments of 1801-1900",
         [] {
             pair(1801, 100, 1801, 100);
             vimoutil::cor_tab(1801);
             return segments();
         },
         {1801, 1850, 1826, 1875, 1851, 1900}},
        {"segments of 1801-1910: the fourth start clipped",
         [] {
             pair(1801, 110, 1801, 110);
             vimoutil::cor_tab(1801);
             return segments();
         },
         {1801, 1850, 1826, 1875, 1851, 1900, 1861, 1910}},
        {"segments from a later start year",
         [] {
             pair(1801, 100, 1801, 100);
             vimoutil::cor_tab(1811);
             return segments();
         },
         {1811, 1860, 1836, 1885, 1851, 1900}},
        {"segments of 30 without overlap: the last start clipped to 1871",
         [] {
             pair(1801, 100, 1801, 100);
             seg = 30;
             olap = 0;
             vimoutil::cor_tab(1801);
             return segments();
         },
         {1801, 1830, 1831, 1860, 1861, 1890, 1871, 1900}},
        {"at most 34 segments: the last of 4 years starts at 1801 + 33 x 3",
         [] {
             pair(1801, 300, 1801, 300);
             seg = 4;
             olap = 1;
             vimoutil::cor_tab(1801);
             const std::vector<int> v = segments();
             return std::vector<int>{static_cast<int>(v.size()) / 2, v[v.size() - 2], v.back()};
         },
         {34, 1900, 1903}},
        {"a common span shorter than a segment: one segment over it",
         [] {
             pair(1801, 100, 1871, 100);
             vimoutil::cor_tab(1871);
             return segments();
         },
         {1871, 1900}},
        {"lag range 3 years after the top series' start, and at its end",
         [] {
             pair(1798, 103, 1801, 100);
             vimoutil::cor_tab(1801);
             std::vector<int> v = lags(1);
             for (int g : lags(3))
                 v.push_back(g);
             return v;
         },
         {-3, 10, -10, 0}},
        {"pieces of a 400-year series",
         [] {
             pair(1601, 400, 1601, 400);
             vimoutil::cor_best();
             return pieces();
         },
         {8, 1601, 1650, 1951, 2000}},
        {"pieces of a 100-year series",
         [] {
             pair(1901, 100, 1801, 300);
             vimoutil::cor_best();
             return pieces();
         },
         {2, 1901, 1950, 1951, 2000}},
        {"pieces of a 410-year series: 8 of 51 years, the tail of 2 unused",
         [] {
             pair(1601, 410, 1601, 410);
             vimoutil::cor_best();
             return pieces();
         },
         {8, 1601, 1651, 1958, 2008}},
        {"pieces of a 200-year series with seg 20",
         [] {
             pair(1801, 200, 1801, 200);
             seg = 20;
             olap = 10;
             vimoutil::cor_best();
             return pieces();
         },
         {8, 1801, 1825, 1976, 2000}},
        {"scroll: 50> stops at the last year, <50 at the first, < 1 moves",
         [] {
             pair(1800, 200, 1820, 160);
             fs = 1900;
             vimoutil::scr(-50);
             const int right = fs;
             fs = 1820;
             vimoutil::scr(50);
             const int left = fs;
             fs = 1850;
             vimoutil::scr(1);
             return std::vector<int>{right, left, fs, ls};
         },
         {1899, 1799, 1849, 1948}},
        {"shifts clamped to the 12000-year span",
         [] {
             reset();
             vimoprocs::set_up_graph();
             add_core("OLD", 1, crossdate_rings(1, 100, 1));
             add_core("NEW", 11000, crossdate_rings(11000, 100, 2));
             tr1 = 1;
             tr2 = 2;
             vimoutil::set_chs();
             fy(3) = 11880;
             ly(3) = 11979;
             mous = 12; // top copy, 50>
             vimoutil::topbot(50);
             const int top = fy(3), top_last = ly(3);
             fy(3) = 1;
             ly(3) = 100;
             fy(4) = -880;
             ly(4) = -781;
             mous = 13; // bottom copy, <50
             vimoutil::topbot(-50);
             return std::vector<int>{top, top_last, fy(4), ly(4)};
         },
         {11901, 12000, -900, -801}},
        {"width 20 refused with the range said, 21 taken",
         [] {
             pair(1800, 200, 1820, 160);
             testsupport::Heard heard;
             run([] {
                 click_button(31);
                 gfx::test::keys("20\r");
                 vimotest::answer(1);
             });
             EXPECT_EQ(heard.said(),
                       std::vector<std::string>{"Display width 21 to 12000 years: 20 not taken"});
             const int refused = sl;
             run([] {
                 click_button(31);
                 gfx::test::keys("21\r");
             });
             return std::vector<int>{refused, sl, std::stoi(b(31).label.substr(0, 5)),
                                     static_cast<int>(std::lround(scx * 2100))};
         },
         {100, 21, 21, 250000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.run(), c.expected);
    }
}

// Widths and flags of slot k.
struct Widths {
    std::vector<double> x;
    std::vector<int> ok;
    bool operator==(const Widths&) const = default;
};
Widths widths_of(int k) {
    using namespace vimodata;
    Widths w;
    for (int j = 1; j <= yr(k); ++j) {
        w.x.push_back(x(ring_pos(k, j)));
        w.ok.push_back(xok(ring_pos(k, j)));
    }
    return w;
}

TEST_F(VimoCross, ScrollShiftAndSaveChange) {
    using namespace vimodata;
    pair(1800, 200, 1820, 160);
    const Widths top = widths_of(1);
    fs = 1850;
    run([] {
        click_button(5);  // scroll 10>
        click_button(10); // top 1 >
        click_button(34); // Save Change of the top copy
    });
    EXPECT_EQ(fs, 1860);
    EXPECT_EQ(ls, 1959);
    EXPECT_EQ(fy(1), 1801);
    EXPECT_EQ(ly(1), 2000);
    EXPECT_EQ(widths_of(1), top);
    EXPECT_EQ(tr1ok, 0);
    EXPECT_EQ(b(34).on, 0);
    EXPECT_TRUE(vimotest::packed());

    // Shifting the bottom copy: its "Save Change" comes, the source is untouched until saved.
    run_until_end([] { click_button(17); });
    EXPECT_EQ(fy(4), 1830);
    EXPECT_EQ(tr2ok, 1);
    EXPECT_EQ(b(35).on, 1);
    EXPECT_EQ(fy(2), 1820);
}

// A shift not yet saved back is not dropped without a word: Exit Menu, Choose Cores and the
// correlation menu's Choose warn first and go ahead when clicked again next.
TEST_F(VimoCross, UnsavedShiftIsWarnedAboutBeforeItIsDropped) {
    using namespace vimodata;
    const std::string exit = "Unsaved change to TOP: Save Change, or click Exit Menu again to drop it";
    const std::string choose = "Unsaved change to TOP: Save Change, or click Choose Cores again to drop it";
    const std::string cor = "Unsaved change to TOP: Exit, Save Change, or click Choose again to drop it";
    static int chosen = 0;
    struct Case {
        const char* what;
        std::function<void()> script; // run() ends it with Exit Menu
        std::vector<std::string> said;
        int chosen, first; // choose menus opened; the top core's first year after
    };
    const Case cases[] = {
        {"Exit Menu twice drops it", [] { click_button(10), click_button(29); }, {exit}, 0, 1800},
        {"Save Change first", [] { click_button(10), click_button(34); }, {}, 0, 1801},
        {"a click between warns again",
         [] { click_button(10), click_button(29), click_button(5), click_button(29); },
         {exit, exit},
         0,
         1800},
        {"Choose Cores twice",
         [] { click_button(10), click_button(28), click_button(28); },
         {choose},
         1,
         1800},
        {"the correlation menu's Choose, then back and Save Change",
         [] { click_button(10), click_button(30), click_button(52), click_button(46), click_button(34); },
         {cor},
         0,
         1801},
        {"NOT takes the insert and its warning back",
         [] { click_button(19), gfx::test::click(area_x(1900), 500), click_button(22); },
         {},
         0,
         1800},
    };
    testsupport::Heard heard;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        pair(1800, 200, 1820, 160);
        fs = 1850;
        chosen = 0;
        vimoprocs::choose_screen = [] {
            ++chosen;
            ASSERT_TRUE(vimoutil::set_chs()); // as the menu leaves: the copies made afresh
        };
        heard.clear();
        run(c.script);
        std::vector<std::string> said;
        for (const auto& t : heard.said())
            if (t.rfind("Unsaved", 0) == 0)
                said.push_back(t);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(chosen, c.chosen);
        EXPECT_EQ(fy(1), c.first);
        EXPECT_EQ(tr1ok, 0);
    }
    vimoprocs::choose_screen = nullptr;

    // The warning stands on the strip while the screen waits for the next click.
    pair(1800, 200, 1820, 160);
    run_until_end([] { click_button(10), click_button(29); });
    EXPECT_EQ(vimotest::messages(), std::vector<std::string>{exit});

    // The window's close button, with the shift unsaved: warned, the window stays; closed again,
    // it goes.
    pair(1800, 200, 1820, 160);
    gfx::set_close_guard(vimoutil::close_guard);
    run_until_end([] { click_button(10), gfx::test::close(); });
    EXPECT_EQ(
        vimotest::messages(),
        std::vector<std::string>{"Unsaved change to TOP: Save Change, or close the window again to drop it"});
    pair(1800, 200, 1820, 160);
    gfx::test::clear_script();
    click_button(10);
    gfx::test::close();
    gfx::test::close();
    testsupport::Heard closing;
    EXPECT_THROW(vimoprocs::cross_menu(), gfx::WindowClosed);
    EXPECT_EQ(closing.said().size(), 1u);
    gfx::set_close_guard(nullptr);
}

// The close button with both a changed copy and raw edits unsaved names both in one warning, so
// that closing again drops nothing it did not name; after Save Change the raw edits are warned
// about on their own, and closing again at once drops them.
TEST_F(VimoCross, CloseWarningNamesAChangedCopyAndTheRawEditsTogether) {
    using namespace vimodata;
    struct Guard {
        Guard() { gfx::set_close_guard(vimoutil::close_guard); }
        ~Guard() { gfx::set_close_guard(nullptr); }
    } const guard;
    const std::string both =
        "Unsaved change to TOP and unsaved changes: Save Change and Save Raw, or close the "
        "window again to drop them";
    const std::string raw = "Unsaved changes: Save Raw, or close the window again to drop them";
    pair(1800, 200, 1820, 160);
    unsaved = 1; // an edit of the raw data before the screen opened
    testsupport::Heard heard;
    run_until_end([] { click_button(10), gfx::test::close(), click_button(34), gfx::test::close(); });
    EXPECT_EQ(heard.said(), (std::vector<std::string>{both, raw}));
    EXPECT_EQ(fy(1), 1801); // the change saved back
    EXPECT_EQ(vimotest::messages(), std::vector<std::string>{raw});
    gfx::test::close(); // closed again at once: it goes
    EXPECT_THROW(vimoprocs::cross_menu(), gfx::WindowClosed);
    EXPECT_EQ(heard.said().size(), 2u);

    // Choose Cores agreed to, and the choice leaves no pair: the changed copy went with the screen,
    // so the start menu's close warns of the raw edits only.
    pair(1800, 200, 1820, 160);
    unsaved = 1;
    heard.clear();
    vimoprocs::choose_screen = [] {
        // Agreed to: a close here would warn of the raw edits only.
        EXPECT_EQ(vimoutil::warning_text(vimoutil::kWarnClose),
                  "Unsaved changes: Save Raw, or close the window again to drop them");
        vimodata::nc = vimodata::nd = 1; // all cores but one deleted
        EXPECT_FALSE(vimoutil::set_chs());
    };
    gfx::test::clear_script();
    click_button(10);
    click_button(28);
    click_button(28);
    vimoprocs::cross_menu();
    vimoprocs::choose_screen = nullptr;
    EXPECT_EQ(tr1ok, 0);
    EXPECT_EQ(vimoutil::warning_text(vimoutil::kWarnClose), raw);

    // Closed twice at once with both unsaved: the one warning named both.
    pair(1800, 200, 1820, 160);
    unsaved = 1;
    heard.clear();
    gfx::test::clear_script();
    click_button(10);
    gfx::test::close();
    gfx::test::close();
    EXPECT_THROW(vimoprocs::cross_menu(), gfx::WindowClosed);
    EXPECT_EQ(heard.said(), std::vector<std::string>{both});
}

TEST_F(VimoCross, InsertAndDeleteAreKeptWithOkAndTakenBackWithNot) {
    using namespace vimodata;
    pair(1800, 200, 1820, 160);
    const Widths top = widths_of(1), bottom = widths_of(2);
    fs = 1850;

    // Insert: the Confirm mode shows OK and NOT, the pending year and its mark.
    run_until_end([] {
        click_button(19);
        gfx::test::click(area_x(1900), 500);
    });
    EXPECT_EQ(insdel, 1900);
    EXPECT_EQ(b(21).on + b(22).on, 2);
    EXPECT_EQ(b(1).on + b(23).on + b(24).on + b(25).on, 0);
    EXPECT_EQ(yr(3), 201);
    EXPECT_NE(gfx::test::find_text("Insert 1900"), nullptr);
    int marks = 0;
    for (const auto& f : gfx::test::fills())
        marks += f.colour == 11 ? 1 : 0;
    EXPECT_EQ(marks, 1);

    // Insert then OK: the copy keeps the new ring (the mean of the six after it, missing).
    run_until_end([] {
        click_button(19);
        gfx::test::click(area_x(1900), 500);
        click_button(21);
    });
    ASSERT_EQ(yr(3), 201);
    double six = 0.0;
    for (int j = 101; j <= 106; ++j)
        six += top.x[static_cast<std::size_t>(j - 1)];
    EXPECT_DOUBLE_EQ(x(ad(3) + 100), six / 6);
    EXPECT_EQ(xok(ad(3) + 100), 0);
    EXPECT_EQ(tr1ok, 1);
    EXPECT_EQ(b(34).on, 1);
    EXPECT_EQ(widths_of(1), top); // not saved

    // Insert then NOT; delete then NOT: the copies are as their sources.
    run([] {
        click_button(19);
        gfx::test::click(area_x(1900), 500);
        click_button(22);
        click_button(20);
        gfx::test::click(area_x(1930), 1200);
        click_button(24);
    });
    EXPECT_EQ(widths_of(3), top);
    EXPECT_EQ(widths_of(4), bottom);
    EXPECT_EQ(rgx, bottom.x[110]);
    EXPECT_TRUE(vimotest::packed());

    // Delete then OK, Save Change: the source loses the ring.
    run([] {
        click_button(20);
        gfx::test::click(area_x(1930), 1200);
        click_button(23);
        click_button(35);
    });
    EXPECT_EQ(yr(2), 159);
    EXPECT_EQ(x(ad(2) + 110), bottom.x[111]);
    EXPECT_TRUE(vimotest::packed());
}

// The screen left in Confirm mode (its passes ran out) opens again in Normal mode: the answer
// buttons and the pending "Insert 1900" are not drawn over the choice and the delete buttons.
TEST_F(VimoCross, OpensInNormalModeWhateverModeItWasLeftIn) {
    using namespace vimodata;
    pair(1800, 200, 1820, 160);
    fs = 1850;
    run_until_end([] {
        click_button(19);
        gfx::test::click(area_x(1900), 500);
    });
    ASSERT_EQ(b(21).on + b(22).on, 2);
    testsupport::LayoutCheck check;
    run([] {});
    check.expect_none();
    for (int k = 21; k <= 26; ++k)
        EXPECT_EQ(b(k).on, 0) << k;
    for (int k : {1, 18, 19, 20, 28, 33})
        EXPECT_EQ(b(k).on, 1) << k;
    EXPECT_EQ(gfx::test::find_text("Insert 1900"), nullptr);
    EXPECT_EQ(gfx::test::find_text("NOT"), nullptr);
    EXPECT_NE(gfx::test::find_text("Choose Cores"), nullptr);
}

// The x labels keep apart at every typed width: every 10 years while that leaves them 100 page
// units apart, else every 20, 50, 100, 200, 500 ... years, from the step's multiple after fs.
TEST_F(VimoCross, XLabelsKeepApartAtEveryWidth) {
    using namespace vimodata;
    pair(-1200, 3000, -1100, 2900);
    const struct {
        const char* width;
        int step;
    } cases[] = {{"100\r", 10}, {"250\r", 10}, {"300\r", 20}, {"1000\r", 50}, {"12000\r", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        testsupport::LayoutCheck check;
        run([&c] {
            click_button(31);
            gfx::test::keys(c.width);
        });
        check.expect_none();
        std::vector<int> labels;
        for (const auto& t : gfx::test::texts()) {
            int v = 0;
            if (t.y > 1300 && t.y < 1360 && t.colour == 7 && core::parse_int(core::trim(t.text), v))
                labels.push_back(v);
        }
        std::sort(labels.begin(), labels.end());
        ASSERT_GE(labels.size(), 3u);
        EXPECT_EQ(labels[1] - labels[0], c.step);
        EXPECT_EQ(labels[0] % c.step, 0);
        EXPECT_GT(labels[0], fs);
        EXPECT_LE(labels[0], fs + c.step);
    }
}

TEST_F(VimoCross, ARefusedEditLeavesNothingToConfirm) {
    using namespace vimodata;
    pair(1900, 10, 1880, 100);
    run_until_end([] {
        click_button(20);
        gfx::test::click(area_x(1905), 500);
        vimotest::answer(1); // "Tree age too small "
        click_button(19);
        gfx::test::click(area_x(1850), 500); // before the core's first year
    });
    EXPECT_EQ(yr(3), 10);
    EXPECT_EQ(b(1).on, 1);
    EXPECT_EQ(b(21).on + b(22).on + b(23).on + b(24).on, 0);
    EXPECT_EQ(tr1ok, 0);
}

TEST_F(VimoCross, PageHoldsBothCurvesTheBarTheLiveCorrelationsAndCaptions) {
    using namespace vimodata;
    ASSERT_TRUE(same_pair());
    fs = 1850;
    ls = 1949;
    vimoutil::plot_graph();
    int top = 0, bottom = 0;
    for (const auto& l : gfx::test::lines()) {
        const bool inside = l.x1 >= 200 && l.x2 <= 2700 && l.y1 >= 450 && l.y1 <= 1300;
        top += inside && l.colour == 9 ? 1 : 0;
        bottom += inside && l.colour == 12 ? 1 : 0;
    }
    EXPECT_EQ(top, 99);
    EXPECT_EQ(bottom, 99);
    bool bar = false;
    for (const auto& f : gfx::test::fills())
        bar = bar || (f.colour == 15 && f.x == std::vector<double>{1425, 1450, 1450, 1425} &&
                      f.y == std::vector<double>{1400, 1400, 1580, 1580});
    EXPECT_TRUE(bar);
    // The lag texts: 10 characters, left of the bar and right of it.
    auto lag_texts = [](int x) {
        std::vector<std::string> v;
        for (const auto& t : gfx::test::texts())
            if (t.x == x && t.y >= 1398 && t.y <= 1542)
                v.push_back(t.text);
        return v;
    };
    const auto left = lag_texts(1425 - 200), right = lag_texts(1425 + 40);
    ASSERT_EQ(left.size(), 5u);
    ASSERT_EQ(right.size(), 5u);
    EXPECT_EQ(left[2], " 1.00 <  0");
    EXPECT_EQ(right[2], " 0 >  1.00");
    // One row per lag -2 .. +2, 36 units apart around y 1470, on both sides.
    for (const int x : {1425 - 200, 1425 + 40}) {
        std::vector<int> ys;
        for (const auto& t : gfx::test::texts())
            if (t.x == x && t.y >= 1398 && t.y <= 1542)
                ys.push_back(static_cast<int>(t.y));
        EXPECT_EQ(ys, (std::vector<int>{1398, 1434, 1470, 1506, 1542})) << x;
    }
    EXPECT_EQ(left[0].substr(5), " < -2");
    EXPECT_EQ(right[4].substr(0, 5), "+2 > ");
    EXPECT_EQ(gfx::test::texts_with("Correlation to").size(), 2u);
    EXPECT_NE(gfx::test::find_text("left of bar"), nullptr);
    EXPECT_NE(gfx::test::find_text("right of bar"), nullptr);
    // What the sign of a lag means, under the live correlations.
    const auto* legend = gfx::test::find_text(vimoutil::kLagLegend);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->x, 200);
    EXPECT_EQ(legend->y, 1610);
    EXPECT_NE(gfx::test::find_text("SAME1"), nullptr);
    EXPECT_NE(gfx::test::find_text("Cores"), nullptr);

    // A centre year less than ten years after the left window start (the top series' first year
    // + 2): no left correlations; the right side is drawn.
    for (const int first : {1763, 1764}) {
        fs = first;
        ls = fs + sl - 1; // centre year fs + 49
        vimoutil::plot_graph();
        const int x0 = 200 + 49 * 25;
        EXPECT_EQ(lag_texts(x0 - 200).size(), first == 1763 ? 0u : 5u) << first;
        EXPECT_EQ(lag_texts(x0 + 40).size(), 5u) << first;
    }

    // A left window reaching two years past the top series' end: those years count as missing
    // (the pool holds the bottom copy's first rings there), so lag 0 still shows 1.00.
    reset();
    vimoprocs::set_up_graph();
    const auto w = crossdate_rings(1801, 150, 1);
    add_core("SHORT", 1801, std::vector<double>(w.begin(), w.begin() + 100));
    add_core("LONG", 1801, w);
    ASSERT_TRUE(vimoutil::set_chs());
    fs = 1853; // centre year 1902
    ls = fs + sl - 1;
    vimoutil::plot_graph();
    ASSERT_EQ(lag_texts(1425 - 200).size(), 5u);
    EXPECT_EQ(lag_texts(1425 - 200)[2], " 1.00 <  0");
    EXPECT_TRUE(lag_texts(1425 + 40).empty());

    // Twenty common years or fewer: no bar, no correlations; 21 have them.
    for (const int first : {1881, 1880}) {
        fy(4) = first; // the bottom copy moved: common years first .. 1900
        ly(4) = first + 149;
        vimoutil::plot_graph();
        EXPECT_EQ(gfx::test::texts_with("Correlation to").size(), first == 1881 ? 0u : 2u) << first;
        EXPECT_EQ(lag_texts(1425 - 200).size(), first == 1881 ? 0u : 5u) << first;
    }
}

// The page position of user value v in year y of the graph.
double page_y(int year, double v) {
    double px = 0.0, py = 0.0;
    gfx::user_to_page(year, v, px, py);
    return py;
}

// The points of the curve drawn in `colour`, by year: (year, page y) from the segment starts.
std::vector<std::pair<int, double>> curve_points(int colour) {
    std::vector<std::pair<int, double>> v;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != colour || l.y1 < 450 || l.y1 > 1300 || l.x1 < 200 || l.x1 > 2700)
            continue;
        double ux = 0.0, uy = 0.0;
        gfx::page_to_user(l.x1, l.y1, ux, uy);
        v.emplace_back(static_cast<int>(std::lround(ux)), l.y1);
    }
    return v;
}

// Mean and standard deviation (divisor n - 1) of slot k's values of the years a .. e.
void stats(const core::Vec1<double>& pool, int k, int a, int e, double& m, double& d) {
    using namespace vimodata;
    double s = 0.0, q = 0.0;
    const int n = e - a + 1;
    for (int y = a; y <= e; ++y)
        s += pool(ad(k) + y - fy(k));
    m = s / n;
    for (int y = a; y <= e; ++y)
        q += (pool(ad(k) + y - fy(k)) - m) * (pool(ad(k) + y - fy(k)) - m);
    d = std::sqrt(q / (n - 1));
}

// The right correlations start 40 units right of the bar's left edge while the bar is 25 units
// wide (100 years shown), and clear of a wider bar of a narrower window, which is drawn in the
// text colour.
TEST_F(VimoCross, RightCorrelationsStandClearOfTheBar) {
    using namespace vimodata;
    ASSERT_TRUE(same_pair());
    for (const int width : {100, 40, 21}) {
        SCOPED_TRACE(width);
        sl = width;
        scx = 2500.0 / sl;
        fs = 1850;
        ls = fs + sl - 1;
        gfx::erase();
        vimoutil::plot_graph();
        double bar_l = 0, bar_r = 0;
        for (const auto& f : gfx::test::fills())
            if (f.colour == 15 && f.y.front() == 1400) {
                bar_l = f.x.front();
                bar_r = f.x[1];
            }
        ASSERT_GT(bar_r, bar_l);
        int right = 0;
        for (const auto& t : gfx::test::texts())
            if (t.y >= 1398 && t.y <= 1542 && t.text.find(" > ") != std::string::npos) {
                ++right;
                EXPECT_GE(gfx::test::extent(t).l, bar_r + 10) << t.text;
                if (width == 100) {
                    EXPECT_EQ(t.x, bar_l + 40);
                }
            }
        EXPECT_EQ(right, 5);
    }
}

TEST_F(VimoCross, CurvesAreStandardisedOverTheWindow) {
    using namespace vimodata;
    std::vector<double> a;
    for (int j = 0; j < 150; ++j)
        a.push_back(0.5 + crossdate_noise(1800 + j, 7));
    add_core("A", 1800, crossdate_rings(1800, 150, 1), a);
    add_core("B", 1820, crossdate_rings(1820, 150, 2));
    vimotest::raw_file();
    tr1 = 1;
    tr2 = 3; // the file's chronology, without A
    ASSERT_TRUE(vimoutil::set_chs());
    struct Case {
        int fs, indon;
        int from, to;                  // years of the statistics
        const core::Vec1<double>* top; // values of the top copy
    };
    const Case cases[] = {
        {1850, 1, 1850, 1949, &ax},
        {1850, 0, 1850, 1949, &x},
        {1940, 1, 1850, 1949, &ax}, // ten years show: statistics over the 100 rings before the end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fs * 10 + c.indon);
        fs = c.fs;
        ls = fs + sl - 1;
        indon = c.indon;
        vimoutil::plot_graph();
        double m = 0.0, d = 0.0;
        stats(*c.top, 4, c.from, c.to, m, d);
        const auto pts = curve_points(9);
        ASSERT_EQ(static_cast<int>(pts.size()), std::min(ls, 1949) - fs);
        for (const auto& [year, py] : pts)
            ASSERT_NEAR(py, page_y(year, ((*c.top)(ad(4) + year - fy(4)) - m) / d), 1e-6) << year;
        // The chronology copy shows its indices in both modes.
        stats(ax, 5, std::max(fs, 1820), std::min(ls, 1969), m, d);
        if (c.fs == 1850) {
            for (const auto& [year, py] : curve_points(12))
                ASSERT_NEAR(py, page_y(year, (ax(ad(5) + year - fy(5)) - m) / d), 1e-6) << year;
        }
    }

    // No spread, or fewer than two valid rings: no curve.
    for (int j = 1; j <= yr(4); ++j)
        ax(ring_pos(4, j)) = 1.5;
    indon = 1;
    fs = 1850;
    ls = 1949;
    vimoutil::plot_graph();
    EXPECT_TRUE(curve_points(9).empty());
    EXPECT_FALSE(curve_points(12).empty());
}

// Skeleton mode: a line at each ring narrower than both neighbours, its length 3 x (1 - ring /
// mean of the neighbours), up for the top series and down for the bottom one; nothing else.
TEST_F(VimoCross, SkeletonMarksNarrowRingsOfBothSeries) {
    using namespace vimodata;
    reset();
    vimoprocs::set_up_graph();
    //                              1900 1901 1902 1903 1904 1905 1906 1907 1908 1909
    add_core("TOP", 1900, std::vector<double>{1.0, 0.5, 1.0, 0.8, 0.9, 0.3, 0.9, 1.0, 0.6, 0.6});
    add_core("BOT", 1902, std::vector<double>{2.0, 1.0, 2.0, 2.0, 1.5, 3.0, 2.0, 0.5});
    xok(ring_pos(2, 5)) = 0; // 1906 unmeasured: no mark, though narrower than its neighbours
    tr1 = 1;
    tr2 = 2;
    ASSERT_TRUE(vimoutil::set_chs());
    lineon = 0;
    fs = 1895;
    ls = 1994;
    vimoutil::plot_graph();
    const auto marks = skeleton_marks;
    using Mark = SkelMark;
    EXPECT_EQ(marks(9), (std::vector<Mark>{{1901, 0, 1.5}, {1903, 0, 0.474}, {1905, 0, 2.0}}));
    EXPECT_EQ(marks(12), (std::vector<Mark>{{1903, 0, -1.5}}));
    // The y axis is named for what the plot shows.
    auto y_name = [] {
        std::vector<std::string> v;
        for (const auto& t : gfx::test::texts())
            if (t.angle == 90)
                v.push_back(t.text);
        return v;
    };
    EXPECT_EQ(y_name(), std::vector<std::string>{"Skeleton"});

    // Back to the line plot: curves, no skeleton.
    lineon = 1;
    gfx::erase();
    vimoutil::plot_graph();
    int top_lines = 0;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour == 9) {
            ++top_lines;
            EXPECT_GT(std::fabs(l.x2 - l.x1), 1e-6); // a step of the curve, no vertical mark
        }
    }
    EXPECT_GT(top_lines, 0);
    EXPECT_EQ(y_name(), std::vector<std::string>{"S.Dev"});
}

// The skeleton marks rings inside the window fs .. ls, its edges included, and never the first
// or last ring of a series, whatever the slots beside it hold.
TEST_F(VimoCross, SkeletonWindowKeepsToTheSeries) {
    using namespace vimodata;
    struct Case {
        int fs, ls;
        std::vector<SkelMark> top;
    };
    const Case cases[] = {
        {1895, 1994, {{1902, 0, 1.5}, {1907, 0, 1.8}}},
        {1902, 1907, {{1902, 0, 1.5}, {1907, 0, 1.8}}},
        {1903, 1906, {}},
        {1890, 1905, {{1902, 0, 1.5}}},
        {1905, 2004, {{1907, 0, 1.8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fs) + " to " + std::to_string(c.ls));
        reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        //                              1900 1901 1902 1903 1904 1905 1906 1907 1908 1909
        add_core("TOP", 1900, std::vector<double>{0.3, 1.0, 0.5, 1.0, 1.0, 1.0, 1.0, 0.4, 1.0, 0.2});
        add_core("BOT", 1900, std::vector<double>(10, 2.0));
        tr1 = 1;
        tr2 = 2;
        ASSERT_TRUE(vimoutil::set_chs());
        // The slot before the top copy ends in a wide ring; the bottom copy after it starts with one.
        const int before = ring_pos(nd + 1, 1) - 1;
        x(before) = 5.0;
        xok(before) = 1;
        ASSERT_EQ(x(ring_pos(nd + 1, 10) + 1), 2.0);
        lineon = 0;
        fs = c.fs;
        ls = c.ls;
        vimoutil::plot_graph();
        EXPECT_EQ(skeleton_marks(9), c.top);
        EXPECT_TRUE(skeleton_marks(12).empty());
    }
}

TEST_F(VimoCross, BrokenLineLeavesGapsAtMissingValues) {
    using namespace vimodata;
    pair(1800, 200, 1820, 160);
    fs = 1900;
    ls = 1999;
    vimoutil::plot_graph();
    gfx::erase();
    core::Vec1<double> v(6);
    core::Vec1<int> ok(6, 1);
    for (int i = 1; i <= 6; ++i)
        v(i) = 0.1 * i;
    vimoutil::line_miss(6, 1901, 1906, v, ok);
    EXPECT_EQ(gfx::test::lines().size(), 5u);
    gfx::erase();
    ok(3) = 0;
    vimoutil::line_miss(6, 1901, 1906, v, ok);
    std::vector<int> starts;
    for (const auto& l : gfx::test::lines()) {
        double ux = 0.0, uy = 0.0;
        gfx::page_to_user(l.x1, l.y1, ux, uy);
        starts.push_back(static_cast<int>(std::lround(ux)));
    }
    EXPECT_EQ(starts, (std::vector<int>{1901, 1904, 1905}));
}

} // namespace
