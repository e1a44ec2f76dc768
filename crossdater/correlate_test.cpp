// The correlation menu: known answers of the lag table and the best fit, the table's cells and
// highlight, the typed segment, overlap and start year, and the switch between the two views.
#include "crossdater/correlate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/choose.h"
#include "crossdater/crossdate.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::click_button;

double noise(int y, int s) {
    const double v = std::sin(12.9898 * y + 78.233 * s) * 43758.5453;
    return v - std::floor(v);
}

// Values of a series by year: noise of stream s, or of stream 0 moved by `lag` years (the value
// of year y is stream 0's value of year y - lag) within from .. to.
std::vector<double> series(int first, int n, int s, int lag = 0, int from = 0, int to = -1) {
    std::vector<double> v;
    for (int y = first; y < first + n; ++y)
        v.push_back(y >= from && y <= to ? 1.0 + noise(y - lag, 0) : 1.0 + noise(y, s));
    return v;
}

// Texts drawn at (x, y).
std::vector<std::string> texts_at(int x, int y) {
    std::vector<std::string> v;
    for (const auto& t : gfx::test::texts())
        if (t.x == x && t.y == y)
            v.push_back(t.text);
    return v;
}

class VimoCorrelate : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        vimoprocs::set_up_graph();
        vimoprocs::choose_screen = nullptr;
    }
    void TearDown() override {
        vimoprocs::choose_screen = nullptr;
        VimoTest::TearDown();
    }
    // The pair top, bottom as cores 1 and 2 with their working copies.
    static void pair(int first1, const std::vector<double>& top, int first2,
                     const std::vector<double>& bottom) {
        add_core("TOP", first1, top);
        add_core("BOTTOM", first2, bottom);
        vimodata::tr1 = 1;
        vimodata::tr2 = 2;
        ASSERT_TRUE(vimoutil::set_chs());
    }
    // Runs the menu: the script, then "  Exit".
    static void run(const std::function<void()>& script) {
        gfx::test::clear_script();
        script();
        click_button(46);
        vimoprocs::cor_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
    }
};

TEST_F(VimoCorrelate, ATopSeriesLaggedByKYearsIsFoundAtLagKInEverySegment) {
    using namespace vimodata;
    // Top year y + 3 holds the bottom series' year y.
    pair(1780, series(1780, 150, 1, 3, 1804, 1903), 1801, series(1801, 100, 0));
    vimoutil::cor_tab(1801);
    ASSERT_EQ(cyrs(1, 3), 1851);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NEAR(ctab(14, i), 1.0, 1e-12) << i;
        for (int l = 1; l <= kLags; ++l) {
            if (l != 14) {
                EXPECT_LT(ctab(l, i), 0.9) << i << " " << l;
            }
        }
    }
    gfx::erase();
    vimoutil::cor_plot();
    // The best lag of each row highlighted (colour 12) in the column of lag +3, its cell "+1.0".
    const int x = 300 + 110 * 13;
    int marked = 0;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 12)
            marked +=
                f.x == std::vector<double>{double(x), double(x + 110), double(x + 110), double(x)} ? 1 : 100;
    EXPECT_EQ(marked, 3);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(texts_at(x + 17, 350 + 44 * i - 25), std::vector<std::string>{"+1.0"}) << i;
    EXPECT_EQ(texts_at(120, 350 + 44 - 25), std::vector<std::string>{" 1801 1850"});
    EXPECT_EQ(texts_at(300 + 10, 325), std::vector<std::string>{"-10"});
    EXPECT_EQ(texts_at(300 + 110 * 10 + 10, 325), std::vector<std::string>{"  0"});
    EXPECT_EQ(texts_at(300 + 110 * 11 + 10, 325), std::vector<std::string>{" +1"});
}

TEST_F(VimoCorrelate, TableCellsOfFewPairsOrOutsideTheLagsAreBlankAndNeverBest) {
    using namespace vimodata;
    pair(1798, series(1798, 103, 1), 1801, series(1801, 100, 2));
    cyrs.fill(-9999);
    ctab.fill(0.1);
    cyrs(1, 1) = 1801; // lags -3 .. +10
    cyrs(2, 1) = 1850;
    ctab(-5 + 11, 1) = 0.95; // outside the computed lags
    ctab(2 + 11, 1) = 2.0;   // fewer than 3 pairs
    ctab(4 + 11, 1) = 0.6;
    ctab(5 + 11, 1) = -0.999;
    ctab(6 + 11, 1) = 0.996;
    ctab(7 + 11, 1) = -0.07;
    vimoutil::cor_plot();
    auto cell = [](int g) { return texts_at(300 + 110 * (g + 10) + 17, 350 + 44 - 25); };
    EXPECT_TRUE(cell(-5).empty());
    EXPECT_TRUE(cell(2).empty());
    EXPECT_TRUE(cell(-4).empty());
    EXPECT_EQ(cell(-3), std::vector<std::string>{"+.10"});
    EXPECT_EQ(cell(4), std::vector<std::string>{"+.60"});
    EXPECT_EQ(cell(5), std::vector<std::string>{"-1.0"});
    EXPECT_EQ(cell(6), std::vector<std::string>{"+1.0"});
    EXPECT_EQ(cell(7), std::vector<std::string>{"-.07"});
    std::vector<double> best;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 12)
            best.push_back(f.x[0]);
    EXPECT_EQ(best, std::vector<double>{300.0 + 110 * 16});
}

// The cells show correlations rounded to two decimals (halves away from zero, on the decimal
// value), never cut: each case below reads otherwise when the digits are truncated.
TEST_F(VimoCorrelate, TableCellsRoundToTwoDecimals) {
    using namespace vimodata;
    pair(1798, series(1798, 103, 1), 1801, series(1801, 100, 2));
    cyrs.fill(-9999);
    cyrs(1, 1) = 1801; // lags -3 .. +10 computed
    cyrs(2, 1) = 1850;
    const struct {
        double r;
        const char* shown;
    } cases[] = {{0.285, "+.29"},  {0.2849, "+.28"}, {-0.045, "-.05"}, {0.009, "+.01"},
                 {-0.999, "-1.0"}, {0.994, "+.99"},  {0.995, "+1.0"},  {0.5, "+.50"}};
    ctab.fill(0.0);
    for (int i = 0; i < 8; ++i)
        ctab(i + 8, 1) = cases[i].r; // lags -3 .. +4
    vimoutil::cor_plot();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(cases[i].r);
        EXPECT_EQ(texts_at(300 + 110 * (i + 7) + 17, 350 + 44 - 25),
                  std::vector<std::string>{cases[i].shown});
    }
}

TEST_F(VimoCorrelate, BestFitFindsACopiedPieceAtItsOffset) {
    using namespace vimodata;
    for (const int o : {37, 0, -60}) { // the top series' year y holds the bottom's year y - o
        SCOPED_TRACE(o);
        reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        pair(1800, series(1800, 100, 1, o, 1800, 1899), 1500, series(1500, 500, 0));
        vimoutil::cor_best();
        for (const int piece : {1, 2}) {
            const int x = 200 + 225 * (piece - 1);
            EXPECT_EQ(texts_at(x, 445), std::vector<std::string>{"1.00"}) << piece;
            EXPECT_EQ(texts_at(x + 80, 445), std::vector<std::string>{core::fmt_i(o, 5)}) << piece;
            EXPECT_EQ(texts_at(x - 32, 370).size(), 1u);
            // The runners-up fall short of a perfect match.
            ASSERT_EQ(texts_at(x, 490).size(), 1u);
            EXPECT_LT(std::stod(texts_at(x, 490)[0]), 0.9);
        }
    }

    // Missing rings inside the matching windows count as missing: the match stays perfect.
    for (const bool top_missing : {false, true}) {
        SCOPED_TRACE(top_missing);
        reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        pair(1800, series(1800, 100, 1, 37, 1800, 1899), 1500, series(1500, 500, 0));
        const int k = top_missing ? nd + 1 : nd + 2, y = top_missing ? 1810 : 1810 - 37;
        for (const int miss : {y, y + 55}) {
            x(ad(k) + miss - fy(k)) = 9.0;
            ax(ad(k) + miss - fy(k)) = 9.0;
            xok(ad(k) + miss - fy(k)) = 0;
        }
        vimoutil::cor_best();
        for (const int piece : {1, 2}) {
            const int x0 = 200 + 225 * (piece - 1);
            EXPECT_EQ(texts_at(x0, 445), std::vector<std::string>{"1.00"}) << piece;
            EXPECT_EQ(texts_at(x0 + 80, 445), std::vector<std::string>{"   37"}) << piece;
        }
    }

    // A correlation that rounds to -1.00 does not fit the field: asterisks, with its lag.
    reset();
    vimoprocs::set_up_graph();
    gfx::erase();
    pair(1800, series(1800, 100, 1), 1801, series(1801, 50, 2));
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int j = 0; j < 50; ++j) { // the first piece and the one window: nearly a mirror image
        const double t = noise(j, 3), u = -t + 0.01 * noise(j, 4);
        ax(ad(nd + 1) + j) = t;
        ax(ad(nd + 2) + j) = u;
        sx += t, sy += u, sxx += t * t, syy += u * u, sxy += t * u;
    }
    const double r = (50 * sxy - sx * sy) / std::sqrt((50 * sxx - sx * sx) * (50 * syy - sy * sy));
    ASSERT_GT(r, -1.0);
    ASSERT_LE(r, -0.995);
    vimoutil::cor_best();
    EXPECT_EQ(texts_at(200, 445), std::vector<std::string>{"****"});
    EXPECT_EQ(texts_at(280, 445), std::vector<std::string>{"   -1"});

    // Places no window filled show asterisks and no lag, not a perfect negative match at lag 0:
    // all six for a piece longer than the bottom series, the last three when it has three windows.
    for (const int windows : {0, 3}) {
        SCOPED_TRACE(windows);
        reset();
        vimoprocs::set_up_graph();
        gfx::erase();
        const int n = windows == 0 ? 40 : 50 + windows - 1;
        pair(1800, series(1800, 300, 1), 1801, series(1801, n, 2));
        vimoutil::cor_best();
        for (int j = 0; j < 6; ++j) {
            const auto corr = texts_at(200, 445 + 45 * j), lag = texts_at(280, 445 + 45 * j);
            ASSERT_EQ(corr.size(), 1u) << j;
            if (j < windows) {
                EXPECT_NE(corr[0], "****") << j;
                EXPECT_EQ(lag.size(), 1u) << j;
            } else {
                EXPECT_EQ(corr[0], "****") << j;
                EXPECT_TRUE(lag.empty()) << j;
            }
        }
    }
}

// A typed value outside its range is refused with its range, the value kept; a start year beyond
// the last segment's start (which would leave the table empty) too.
TEST_F(VimoCorrelate, TypedSegmentOverlapAndStartYearKeepTheirRanges) {
    using namespace vimodata;
    pair(1801, series(1801, 100, 1), 1801, series(1801, 100, 2));
    testsupport::Heard heard;
    run([] {
        for (const char* v :
             {"25\r", "3\r", "101\r", "26x"}) { // not above the overlap, below 4, too long, no number
            click_button(47);
            gfx::test::keys(v);
            vimotest::answer(1);
        }
    });
    EXPECT_EQ(seg, 50);
    EXPECT_EQ(b(47).label.substr(0, 4), "  50");
    // The lower bound is the Overlap's: named with it; keys that make no number name no bound.
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Segment 26 to 100 years (above the Overlap 25): 25 not taken",
                                "Segment 26 to 100 years (above the Overlap 25): 3 not taken",
                                "Segment 26 to 100 years (the 100 years the pair shares): 101 not taken",
                                "Segment 26 to 100 years: 26x not taken"}));
    heard.clear();
    run([] {
        click_button(47);
        gfx::test::keys("26\r");
        for (const char* v : {"26\r", "0\r", "10\r"}) {
            click_button(48);
            gfx::test::keys(v);
            vimotest::answer(v[0] == '1' ? 0 : 1);
        }
        for (const char* v : {"1700\r", "1876\r", "1811\r"}) {
            click_button(50);
            gfx::test::keys(v);
            vimotest::answer(v[1] == '8' && v[2] == '1' ? 0 : 1);
        }
    });
    EXPECT_EQ(seg, 26);
    EXPECT_EQ(olap, 10);
    EXPECT_EQ(b(99).label.substr(0, 5), "   26"); // the start menu shows the same values
    EXPECT_EQ(b(100).label.substr(0, 5), "   10");
    EXPECT_EQ(b(50).label.substr(0, 6), "  1811");
    EXPECT_EQ(cyrs(1, 1), 1811);
    EXPECT_EQ(cyrs(1, 2), 1827);
    // The start years run from the first common year to the last segment's start, 1900 - 26 + 1.
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Overlap 1 to 25 years (below the Segment 26): 26 not taken",
                                        "Overlap 1 to 25 years: 0 not taken",
                                        "Start Year 1801 to 1875: 1700 not taken",
                                        "Start Year 1801 to 1875: 1876 not taken"}));
    // A longer segment moves a start beyond its last start back to it, and says so.
    heard.clear();
    run([] {
        click_button(50);
        gfx::test::keys("1875\r");
        click_button(47);
        gfx::test::keys("60\r");
        vimotest::answer(1);
        click_button(47);
        gfx::test::keys("50\r"); // a start within the new range stays, unsaid
    });
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Start Year 1875 now 1841: a Segment of 60 years starts by "
                                       "1841 within the common years 1801-1900"});
    EXPECT_EQ(b(50).label.substr(0, 6), "  1841");
    EXPECT_EQ(cyrs(1, 1), 1841);
    EXPECT_EQ(cyrs(2, 1), 1890);
}

// A pair sharing fewer years than the segment and overlap in force (set for longer series): the
// fields name the years the pair shares, where no segment fits and where they bound the overlap.
TEST_F(VimoCorrelate, FieldsNameTheYearsThePairShares) {
    using namespace vimodata;
    pair(1801, series(1801, 20, 1), 1801, series(1801, 20, 2));
    testsupport::Heard heard;
    run([] {
        click_button(47);
        gfx::test::keys("30\r");
        vimotest::answer(1);
        click_button(48);
        gfx::test::keys("30\r");
        vimotest::answer(1);
    });
    EXPECT_EQ(seg, 50);
    EXPECT_EQ(olap, 25);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Segment (none fits above the Overlap 25 within the 20 years the pair "
                                "shares): 30 not taken, 50 kept",
                                "Overlap 1 to 20 years (the 20 years the pair shares): 30 not taken"}));
    // Under an overlap of 3 no bound is the overlap's: the least segment, 4, is named instead.
    vimodata::reset();
    vimoprocs::set_up_graph();
    pair(1801, series(1801, 30, 1), 1828, series(1828, 30, 2)); // 1828-1830 in common
    olap = 3;
    heard.clear();
    run([] {
        click_button(47);
        gfx::test::keys("5\r");
        vimotest::answer(1);
    });
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Segment (none fits of 4 years or more within the 3 years "
                                       "the pair shares): 5 not taken, 50 kept"});
}

// A segment is at most the pair's common years: 410 over 402 common years is refused with the
// range, 402 taken; so is an overlap beyond them.
TEST_F(VimoCorrelate, ASegmentLongerThanTheCommonYearsIsRefused) {
    using namespace vimodata;
    pair(1601, series(1601, 410, 1), 1609, series(1609, 402, 2));
    testsupport::Heard heard;
    run([] {
        click_button(47);
        gfx::test::keys("410\r");
        vimotest::answer(1);
        click_button(47);
        gfx::test::keys("403\r");
        vimotest::answer(1);
        click_button(47);
        gfx::test::keys("402\r");
    });
    EXPECT_EQ(seg, 402);
    EXPECT_EQ(b(47).label.substr(0, 4), " 402");
    EXPECT_EQ(heard.said(), (std::vector<std::string>{
                                "Segment 26 to 402 years (the 402 years the pair shares): 410 not taken",
                                "Segment 26 to 402 years (the 402 years the pair shares): 403 not taken"}));
    EXPECT_EQ(cyrs(1, 1), 1609);
    EXPECT_EQ(cyrs(2, 1), 2010);
    EXPECT_EQ(cyrs(1, 2), -9999);
    // Under an overlap of 401 the segment cannot be shorter: the refusal names the Overlap.
    heard.clear();
    run([] {
        click_button(48);
        gfx::test::keys("401\r");
        click_button(47);
        gfx::test::keys("50\r");
        vimotest::answer(1);
    });
    EXPECT_EQ(olap, 401);
    EXPECT_EQ(seg, 402);
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Segment 402 years only (above the Overlap 401): 50 not taken"});
}

// The line under the lag table says which segments its 34 rows show of how many, and when its
// one segment covers fewer common years than the segment length (a pair chosen after seg). From a
// typed Start Year the segments are not counted from the first common year: the years the rows
// cover are said against the common years.
TEST_F(VimoCorrelate, TheLineUnderTheLagTableSaysWhatItShows) {
    using namespace vimodata;
    struct Case {
        int years, seg, start, all;
        const char* line; // "" none
    };
    const Case cases[] = {
        // Starts 1001, 1026, ... up to 1975 (the last start 1951 plus a step less one): 39.
        {1000, 50, 1001, 39, "Segments 1 to 34 of 39 shown: a later Start Year shows the rest"},
        {875, 50, 1001, 34, ""}, // starts up to 1850 + 24: exactly 34
        {876, 50, 1001, 35, "Segments 1 to 34 of 35 shown: a later Start Year shows the rest"},
        {50, 60, 1001, 1, "One segment over the 50 common years, fewer than the segment's 60"},
        {100, 50, 1001, 3, ""},
        // From 1101: starts 1101 .. 1951 + 24, 35 of them; the 34th ends 1101 + 33 * 25 + 49.
        {1000, 50, 1101, 35,
         "Segments of 1101 to 1975 shown of the common years 1001 to 2000: an earlier or later Start Year "
         "shows the rest"},
        // From 1201: 31 segments, the last one clipped to end at 2000.
        {1000, 50, 1201, 31,
         "Segments of 1201 to 2000 shown of the common years 1001 to 2000: an earlier Start Year shows the "
         "rest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.years) + " from " + std::to_string(c.start));
        reset();
        vimoprocs::set_up_graph();
        pair(1001, series(1001, c.years, 1), 1001, series(1001, c.years, 2));
        seg = c.seg;
        EXPECT_EQ(vimoutil::cor_tab(c.start), c.all);
        EXPECT_EQ(vimoutil::lag_rows(c.all, c.start), c.line);
    }
    // Drawn under the last row by the menu.
    reset();
    vimoprocs::set_up_graph();
    pair(1001, series(1001, 1000, 1), 1001, series(1001, 1000, 2));
    run([] {});
    EXPECT_EQ(texts_at(300, 350 + 44 * 34 + 35),
              std::vector<std::string>{"Segments 1 to 34 of 39 shown: a later Start Year shows the rest"});
}

// Years before -999 fill their five columns: a blank keeps a segment's or piece's first and
// last year apart.
TEST_F(VimoCorrelate, YearsBeforeMinus999StayApart) {
    pair(-1300, series(-1300, 100, 1), -1300, series(-1300, 100, 2));
    gfx::erase();
    vimoutil::cor_tab(-1300);
    vimoutil::cor_plot();
    EXPECT_EQ(texts_at(120, 350 + 44 - 25), std::vector<std::string>{"-1300 -1251"});
    EXPECT_EQ(texts_at(120, 350 + 88 - 25), std::vector<std::string>{"-1275 -1226"});
    // ... and where they would cross the table's left edge at x 300.
    ASSERT_NE(gfx::test::find_text("-1300 -1251"), nullptr);
    EXPECT_LT(gfx::test::extent(*gfx::test::find_text("-1300 -1251")).r, 300 - 5);
    gfx::erase();
    vimoutil::cor_best();
    EXPECT_EQ(texts_at(200 - 32, 370), std::vector<std::string>{"-1300 -1251"});
    EXPECT_EQ(texts_at(200 + 225 - 32, 370), std::vector<std::string>{"-1250 -1201"});
    // Eleven characters are written smaller where they would meet the next piece's years.
    for (const int piece : {1, 2}) {
        const gfx::test::Text* found = gfx::test::find_text(piece == 1 ? "-1300 -1251" : "-1250 -1201");
        ASSERT_NE(found, nullptr);
        const gfx::test::Text& t = *found;
        EXPECT_LT(gfx::test::extent(t).r, 200 + 225 * piece - 32 - 5) << t.text;
        EXPECT_LT(t.height, 25);
    }
}

// After a Delete or a Mean in the choose menu the working copies sit at other slots: the table,
// its start year and the ranges of typed values follow the pair chosen there.
TEST_F(VimoCorrelate, AfterChooseTheTableStartsAtTheNewPairsFirstCommonYear) {
    using namespace vimodata;
    const struct {
        const char* what;
        void (*choose)();
    } cases[] = {
        {"delete B, then A against D",
         [] {
             chc(1) = 2;
             chs = 1;
             vimoutil::del_core();
             tr1 = 1;
             tr2 = 3;
         }},
        {"a mean of B and C, then A against D",
         [] {
             chc(1) = 2;
             chc(2) = 3;
             chs = 2;
             bool paired = false;
             EXPECT_TRUE(vimoutil::mean_create(paired));
             tr1 = 1;
             tr2 = 4;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        vimoprocs::set_up_graph();
        add_core("A", 1600, series(1600, 100, 1));
        add_core("B", 1650, series(1650, 100, 2));
        add_core("C", 1700, series(1700, 100, 3));
        add_core("D", 1590, series(1590, 111, 4));
        vimotest::raw_file();
        tr1 = 2; // B against C: common years 1700 to 1749
        tr2 = 3;
        ASSERT_TRUE(vimoutil::set_chs());
        vimoprocs::choose_screen = [&c] {
            c.choose();
            EXPECT_TRUE(vimoutil::set_chs());
        };
        testsupport::Heard heard;
        run([] {
            click_button(52);
            click_button(50);
            gfx::test::keys("1690\r"); // A against D: from 1600 to 1650 (1699 - 50 + 1)
            vimotest::answer(1);
            click_button(50);
            gfx::test::keys("1650\r");
        });
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Start Year 1600 to 1650: 1690 not taken"});
        EXPECT_EQ(core::trim(nam(nd + 1)), "A");
        EXPECT_EQ(core::trim(nam(nd + 2)), "D");
        EXPECT_EQ(cyrs(1, 1), 1650);
        run([] { click_button(52); });
        EXPECT_EQ(b(50).label.substr(0, 6), "  1600");
        EXPECT_EQ(cyrs(1, 1), 1600);
        EXPECT_EQ(cyrs(2, 1), 1649);
    }
}

TEST_F(VimoCorrelate, SwitchesBetweenLagTableAndBestFitAndRunsTheChooseMenu) {
    using namespace vimodata;
    pair(1801, series(1801, 200, 1), 1801, series(1801, 200, 2));
    gfx::test::clear_script();
    click_button(51);
    EXPECT_THROW(vimoprocs::cor_menu(), gfx::test::ScriptEnded);
    EXPECT_EQ(b(49).hi, 0);
    EXPECT_EQ(b(51).hi, 1);
    EXPECT_EQ(texts_at(200 - 32, 370).size(), 1u);
    EXPECT_TRUE(texts_at(300 + 10, 325).empty());
    // Best Fit's columns have headings, and the legend says what a lag's sign means.
    EXPECT_EQ(texts_at(200, 407), std::vector<std::string>{"Corr"});
    EXPECT_EQ(texts_at(280, 407), std::vector<std::string>{"  Lag"});
    EXPECT_EQ(texts_at(300, 270), std::vector<std::string>{vimoutil::kLagLegend});

    int chosen = 0;
    vimoprocs::choose_screen = [&chosen] {
        ++chosen;
        fy(nd + 1) += 30; // another pair: the start year follows its later first year
        ly(nd + 1) += 30;
    };
    gfx::test::clear_script();
    click_button(49);
    click_button(52);
    EXPECT_THROW(vimoprocs::cor_menu(), gfx::test::ScriptEnded);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(b(49).hi, 1);
    EXPECT_EQ(texts_at(300 + 10, 325), std::vector<std::string>{"-10"});
    EXPECT_EQ(texts_at(300, 270), std::vector<std::string>{vimoutil::kLagLegend});
    EXPECT_EQ(cyrs(1, 1), 1831);
    EXPECT_EQ(b(50).label.substr(0, 6), "  1831");

    // From the crossdating screen: Correlate, Best Fit, Exit, then Exit Menu.
    gfx::test::clear_script();
    click_button(30);
    click_button(51);
    click_button(46);
    click_button(29);
    vimoprocs::cross_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(b(51).hi, 1);
}

} // namespace

namespace {

// Segment years of the lag table over the common years of a pair, seg 50 and olap 25, from a
// start year: the documented runs, a common span of exactly one segment (its one segment only
// while the start lies within the first step), and a span shorter than a segment.
TEST_F(VimoCorrelate, SegmentsOfTheCommonYearsFromTheStartYear) {
    using namespace vimodata;
    struct Case {
        int first, last, start;
        std::vector<std::pair<int, int>> segments;
    };
    const Case cases[] = {
        {1801, 1900, 1801, {{1801, 1850}, {1826, 1875}, {1851, 1900}}},
        {1801, 1910, 1801, {{1801, 1850}, {1826, 1875}, {1851, 1900}, {1861, 1910}}},
        {1801, 1900, 1830, {{1830, 1879}, {1851, 1900}}},
        {1801, 1850, 1801, {{1801, 1850}}},
        {1801, 1850, 1825, {{1801, 1850}}},
        {1801, 1850, 1826, {}},
        {1801, 1850, 1840, {}},
        {1801, 1840, 1801, {{1801, 1840}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + " from " + std::to_string(c.start));
        reset();
        const int n = c.last - c.first + 1;
        pair(c.first, series(c.first, n, 1), c.first, series(c.first, n, 2));
        ASSERT_EQ(seg, 50);
        ASSERT_EQ(olap, 25);
        vimoutil::cor_tab(c.start);
        std::vector<std::pair<int, int>> got;
        for (int i = 1; i <= kLagSegs && cyrs(1, i) != -9999; ++i)
            got.emplace_back(cyrs(1, i), cyrs(2, i));
        EXPECT_EQ(got, c.segments);
    }
}

} // namespace
