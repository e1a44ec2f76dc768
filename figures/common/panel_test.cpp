#include "figures/common/panel.h"

#include <gtest/gtest.h>

#include <optional>

#include "core/array.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

// Rows of a series in a panel's span of years, hand-worked.
TEST(Panel, RowsInASpanOfYears) {
    struct Case {
        int first, n, lo, hi;
        bool any;
        int from, to;
    };
    const Case cases[] = {
        {350, 100, 400, 2010, true, 51, 100}, // starts before the span
        {1900, 150, 400, 2010, true, 1, 111}, // ends after it
        {500, 10, 500, 509, true, 1, 10},     // exactly the span
        {2011, 5, 400, 2010, false, 0, 0},    // after it
        {100, 300, 400, 2010, false, 0, 0},   // before it (ends 399)
        {1913, 1, 400, 2008, true, 1, 1},     // one year
    };
    for (const Case& c : cases) {
        int from = -1, to = -1;
        EXPECT_EQ(study::rows_in(c.first, c.n, c.lo, c.hi, from, to), c.any) << c.first;
        if (c.any) {
            EXPECT_EQ(from, c.from) << c.first;
            EXPECT_EQ(to, c.to) << c.first;
        } else {
            EXPECT_GT(from, to) << c.first;
        }
    }
}

// A fixed range widened to its curves, hand-worked: the room is a share of the range as it grows.
TEST(Panel, RangeFittedToItsCurves) {
    struct Case {
        const char* what;
        study::YRange fixed;
        std::optional<double> lo;
        double hi, step, room;
        study::YRange fitted;
    };
    const Case cases[] = {
        {"inside with room to spare", {0.64, 1.32}, 0.8, 1.2, 0.1, 0.01, {0.64, 1.32}},
        {"over the top: 1.40 lies 0.0122 under 1.42", {0.64, 1.32}, 0.8, 1.40, 0.1, 0.01, {0.64, 1.42}},
        {"inside but closer than the room to the top", {0.64, 1.32}, 0.8, 1.315, 0.1, 0.01, {0.64, 1.42}},
        {"both edges: the floor's room on the raised range",
         {0.64, 1.32},
         0.6,
         1.40,
         0.1,
         0.01,
         {0.54, 1.42}},
        {"under the floor by two steps", {0.64, 1.32}, 0.5, 1.0, 0.1, 0.01, {0.44, 1.32}},
        {"a floor kept: widths from 0", {0.0, 2.5}, std::nullopt, 2.6, 0.5, 3.0 / 350, {0.0, 3.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const study::YRange r = study::fit_range(c.fixed, c.lo, c.hi, c.step, c.room);
        EXPECT_NEAR(r.lo, c.fitted.lo, 1e-9);
        EXPECT_NEAR(r.hi, c.fitted.hi, 1e-9);
    }
}

// The range of chronology slots, hand-worked from the flagged rows 1..n of its slots only (a
// room of 3 / 300 of the range): lo 0.5 and hi 1.5 over 0.64-1.32 give 0.44-1.52.
TEST(Panel, RangeOfTheFlaggedRowsOfSlots) {
    testsupport::reset_data();
    const double v1[] = {0.5, 1.0, -9.0, 9.0}, v2[] = {1.5, 1.2, 1.1, 9.0};
    for (int r = 1; r <= 4; ++r) {
        detdata::crn(r, 3) = v1[r - 1];
        detdata::okc(r, 3) = r == 3 ? 0 : 1; // row 3 not flagged
        detdata::crn(r, 5) = v2[r - 1];
        detdata::okc(r, 5) = 1;
    }
    const study::YRange r = study::slots_range({0.64, 1.32}, 3, {3, 5}, 300); // row 4 past n
    EXPECT_NEAR(r.lo, 0.44, 1e-9);
    EXPECT_NEAR(r.hi, 1.52, 1e-9);
    const study::YRange none = study::slots_range({0.64, 1.32}, 3, {7}, 300);
    EXPECT_EQ(none.lo, 0.64);
    EXPECT_EQ(none.hi, 1.32);
}

// A band line per flagged row, in colour 7 and width 4; the line breaks at a missing row.
TEST(Panel, BandAndLineWithGaps) {
    testsupport::reset_data();
    testsupport::open_test_page();
    detdata::grl = 100, detdata::grr = 1100, detdata::grt = 100, detdata::grb = 1100;
    gfx::axspos(100, 1100);
    gfx::axslen(1000, 1000);
    gfx::graf(0, 10, 0, 1, -5, 5, -5, 1);
    core::Vec1<double> up(6), low(6), v(6);
    core::Vec1<int> ok(6, 1);
    for (int r = 1; r <= 6; ++r) {
        up(r) = r * 0.5;
        low(r) = -up(r);
        v(r) = r - 3.0;
    }
    ok(4) = 0;
    const auto before = gfx::test::lines().size();
    study::error_band(0, 2, 6, up, low, ok);
    const auto& lines = gfx::test::lines();
    ASSERT_EQ(lines.size() - before, 4u); // rows 2, 3, 5, 6
    const auto& first = lines[before];
    EXPECT_EQ(first.colour, 7);
    EXPECT_EQ(first.width, 4);
    EXPECT_NEAR(first.x1, 200.0, 1e-9); // year 1
    EXPECT_NEAR(first.y1, 500.0, 1e-9); // +1
    EXPECT_NEAR(first.y2, 700.0, 1e-9); // -1
    gfx::setclr(15);
    gfx::linwid(1);
    const auto mid = gfx::test::lines().size();
    study::rows_line(0, 1, 6, v, ok);
    EXPECT_EQ(gfx::test::lines().size() - mid, 3u); // 1-2, 2-3, 5-6
    gfx::endgrf();
}

// The grid in colour 8, vertical lines only when ygrid is 0; then the width and text height asked.
TEST(Panel, PanelGrid) {
    testsupport::reset_data();
    testsupport::open_test_page();
    gfx::axspos(100, 1100);
    gfx::axslen(1000, 1000);
    gfx::graf(0, 10, 0, 2, -5, 5, -5, 5);
    for (int ygrid : {1, 0}) {
        const auto before = gfx::test::lines().size();
        study::panel_grid(ygrid == 1 ? 4 : 1, ygrid);
        const auto& lines = gfx::test::lines();
        int vertical = 0, horizontal = 0;
        for (auto i = before; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].colour, 8);
            vertical += lines[i].x1 == lines[i].x2 ? 1 : 0;
            horizontal += lines[i].y1 == lines[i].y2 ? 1 : 0;
        }
        EXPECT_GE(vertical, 4) << ygrid;
        EXPECT_EQ(horizontal > 0, ygrid == 1) << ygrid;
        gfx::rline(1.0, 1.0, 2.0, 2.0);
        EXPECT_EQ(gfx::test::lines().back().width, ygrid == 1 ? 4 : 1);
        EXPECT_EQ(gfx::test::lines().back().colour, 8);
        gfx::messag("T", 500, 500);
        EXPECT_EQ(gfx::test::texts().back().height, 22);
    }
    gfx::endgrf();
}

} // namespace
