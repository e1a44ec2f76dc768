// Every titled entry of the nine figure sets, run alone through Sylvor's browser on the demo tree
// as copied and on Sylvor's start state: it draws or writes, or the first thing it says is what
// to make first (an entry of the set, or a list file and its entry), and once that is made the
// entry draws or writes without such a hint. A hint said after the entry's other messages is a
// fault too: the user reads the first message. On each entry's pages, and on the page of its
// saved figure ("Save this plot" after it), no curve ends on the top or bottom edge of a frame and
// no curve of a frame crosses a title or legend written in it (but where the lists below say why),
// and no axis shows the names left before the entry. Then the
// set's entries run in menu order in one visit say nothing that they do not say alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/entry_sweep.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"
#include "utils/graph.h"

namespace {

// Entries that neither draw nor write on the demo data and name nothing to make first, and why.
struct AloneQuiet {
    int set, entry;
    const char* why;
};
const AloneQuiet kAloneQuiet[] = {
    {1, 3, "the demo's crns.crn is an earlier run's: the first click asks before Create CRNs replaces it"},
    {2, 22, "the grid screen's first box holds no data in the demo grid (\"No Data this Grid\")"},
    {2, 25, "the half-degree grid screen is left by its \"Quit\" before writing"},
    {2, 72, "its station file lies at an absolute path outside the demo tree"},
    {2, 81, "it shows the climate file's boxes one by one and writes nothing"},
};

bool alone_quiet(int set, int entry) {
    return std::any_of(std::begin(kAloneQuiet), std::end(kAloneQuiet),
                       [&](const AloneQuiet& q) { return q.set == set && q.entry == entry; });
}

// Entries whose curves may end on a frame's top or bottom edge, at most at `most` points of their
// pages and saved figure (alone, or after their hint), and why. The count is the one each entry
// shows on the demo tree: a listed entry cannot lose more of its curves unseen.
struct FrameTouch {
    int set, entry;
    std::size_t most;
    const char* why;
};
constexpr const char* kNarrowedRange =
    "each panel's range lies 0.1 inside the extremes of its values, so they fall just outside";
constexpr const char* kSpreadFloor =
    "the spread is drawn at 0.17 + its value on a frame from 0.17 and is 0 for classes of three rings "
    "or fewer";
constexpr const char* kAgeOneEmpty =
    "ring age 1 holds no rings (pith years lie before the first ring), so the curve by age starts at 0 "
    "on the frame's bottom";
constexpr const char* kThinDepth =
    "two standard errors are drawn as 0 where 2 series or fewer stand, so the line drops to the axis in "
    "the sets' first years";
// Set 9's reasons.
constexpr const char* kGroupsAtZero =
    "the group curves by age are drawn over every age of the all-series curve and lie at 0 where a group "
    "has no rings (age 1 below every pith offset, the ages past a group's end)";
constexpr const char* kFittedFloor =
    "the chronology panels' fitted range puts the lowest value on the floor: the thick line's ink is cut "
    "by up to half its width at the points beside it";
// Vantle's reasons.
constexpr const char* kG11OneTree =
    "the G11 standard deviation is 0 while one tree stands: a flat run on the floor of the fixed 0 to "
    "0.29 frame, no cut";
// Nat98.
constexpr const char* kAgeBandStack =
    "band z-scores stacked one unit apart on the fixed 0.01 to 20 frame: band 1's negative values "
    "fall below its floor (a run of them between two gaps lies wholly below it), band 19's above 2 "
    "pass its top";
const FrameTouch kFrameTouch[] = {
    // clang-format off
    // Plot1
    {2, 18, 212, kSpreadFloor},
    {4, 17, 2, kAgeOneEmpty},
    {4, 18, 2, kAgeOneEmpty},
    {4, 64, 2, kThinDepth},
    {4, 65, 4, kThinDepth},
    {4, 47, 2, kFittedFloor},
    {4, 53, 6, kFittedFloor},
    {4, 57, 2, kFittedFloor},
    // Vantle
    {6, 40, 4, kG11OneTree},
    // Nat98
    {7, 5, 94, kAgeBandStack},
    // China
    {8, 3, 104, kNarrowedRange},
    {8, 4, 118, kNarrowedRange},
    {8, 5, 120, kNarrowedRange},
    // Scand
    {9, 67, 4, kGroupsAtZero},
    {9, 68, 4, kGroupsAtZero},
    // clang-format on
};

// Entries whose curves lie outside a frame over stretches (curves_leaving_frames), at most `most`
// of them on their pages and saved figure (the count each shows on the demo tree), and why.
struct FrameLeave {
    int set, entry;
    std::size_t most;
    const char* why;
};
const FrameLeave kFrameLeave[] = {
    {7, 5, 4, kAgeBandStack},
};

// Entries whose pages hold texts inside a frame that a curve of it crosses, at most `most` of
// them on their pages and saved figure (the count each shows on the demo tree), and why: drawn
// so on purpose, or a fault of the figure not yet mended (listed so that it cannot grow unseen).
struct TextCross {
    int set, entry;
    std::size_t most;
    const char* why;
};
constexpr const char* kStackedNames =
    "stacked series in one tall frame, each named at the frame's left edge at its own level, where its "
    "curve begins";
const TextCross kTextCross[] = {
    // clang-format off
    // Nat98
    {7, 14, 8, kStackedNames},
    {7, 15, 8, kStackedNames},
    {7, 16, 6, kStackedNames},
    {7, 17, 6, kStackedNames},
    {7, 18, 8, kStackedNames},
    {7, 19, 8, kStackedNames},
    {7, 20, 8, kStackedNames},
    {7, 21, 8, kStackedNames},
    {7, 22, 8, kStackedNames},
    {7, 23, 8, kStackedNames},
    {7, 24, 8, kStackedNames},
    {7, 25, 8, kStackedNames},
    // clang-format on
};

// The line of `table` that lists entry `entry` of set `set`, null when none does.
template <class T, std::size_t N> const T* listed(const T (&table)[N], int set, int entry) {
    for (const T& t : table)
        if (t.set == set && t.entry == entry)
            return &t;
    return nullptr;
}

// Files an entry reads run in menu order but not alone: left there by an earlier entry as the
// set intends.
struct ReadInOrder {
    int set, entry;
    const char* file;
    const char* why;
};
const ReadInOrder kReadInOrder[] = {
    // Network: entries 9 and 10 leave their list's first raw file in place 1, which the set's
    // raw-data entries work on (entry 77 asks for 9 first); the site EPS (27) reads it after them.
    {7, 27, "../../raw/mxd/abisko.raw", "the raw file entries 9 and 10 leave in place 1"},
};

// Texts by one frame that reach over another side by side with it, drawn so on purpose: a legend
// row over two panels that names the curves of both, clear of their frames.
struct TextCrowd {
    int set, entry;
    const char* text; // "text at x,y", on the pages and in the saved figure
};
constexpr const char* kLegendRow = "the legend row over two panels side by side, naming the curves of both";
const TextCrowd kTextCrowd[] = {
    {2, 12, "Historic low at 1250,110"},           {2, 13, "Historic low at 1250,80"},
    {3, 5, "Two-curve RCS, Normal at 1600,155"},   {3, 7, "Two-curve RCS, Normal at 1600,145"},
    {8, 50, "Four-curve RCS, Normal at 1600,145"}, {8, 57, "Chin005 at 1450,625"},
};

std::string alone_said_of(const testsupport::EntryOutcome& o) {
    std::string all;
    for (const std::string& s : o.said)
        all += "\n  " + s;
    return all;
}

// The checks of an entry's pages: curves inside fixed frames, its own axis names, texts clear of
// the curves, grid lines and ticks of their frames.
void expect_pages_sound(int set, int n, const testsupport::EntryOutcome& o) {
    const FrameTouch* touch = listed(kFrameTouch, set, n);
    if (!o.cut.empty()) {
        EXPECT_LE(o.cut.size(), touch != nullptr ? touch->most : 0)
            << "curve ends on a frame edge, first " << *o.cut.begin()
            << (touch != nullptr ? std::string("; listed: ") + touch->why : std::string());
    }
    const FrameLeave* leave = listed(kFrameLeave, set, n);
    if (!o.outside.empty()) {
        EXPECT_LE(o.outside.size(), leave != nullptr ? leave->most : 0)
            << "curves left their frame over: " << testing::PrintToString(o.outside)
            << (leave != nullptr ? std::string("; listed: ") + leave->why : std::string());
    }
    EXPECT_TRUE(o.stale.empty()) << "names left by the entry before: " << testing::PrintToString(o.stale);
    const TextCross* cross = listed(kTextCross, set, n);
    if (!o.crossed.empty()) {
        EXPECT_LE(o.crossed.size(), cross != nullptr ? cross->most : 0)
            << "texts crossed by a curve of their frame: " << testing::PrintToString(o.crossed)
            << (cross != nullptr ? std::string("; listed: ") + cross->why : std::string());
    }
    EXPECT_TRUE(o.struck.empty()) << "texts struck by a grid line or tick of their frame: "
                                  << testing::PrintToString(o.struck);
    for (std::string t : o.crowding) {
        if (t.starts_with("saved: "))
            t.erase(0, 7);
        bool allowed = false;
        for (const TextCrowd& c : kTextCrowd)
            allowed = allowed || (c.set == set && c.entry == n && t == c.text);
        EXPECT_TRUE(allowed) << "a text by one frame crowds another: " << t
                             << " (allowed only: " << kLegendRow << ")";
    }
    EXPECT_TRUE(o.counts.empty()) << "count axis labels that are not whole numbers: "
                                  << testing::PrintToString(o.counts);
    EXPECT_TRUE(o.left.empty()) << "drawing settings left changed from the defaults: "
                                << testing::PrintToString(o.left);
}

void every_entry_alone(int set) {
    using namespace testsupport;
    SetsRoot root;
    root.enter();
    TreeKeeper keeper(root.root());
    sylvor_started(); // the labels
    VisitChecks checks;
    checks.cuts = checks.stale = checks.texts = checks.save = checks.settings = true;
    std::map<int, std::vector<std::string>> said; // by entry: alone, then after its hint
    std::map<int, std::set<std::string>> read;    // the same for the files read
    for (int n : titled_entries(set)) {
        SCOPED_TRACE("set " + std::to_string(set) + " entry " + std::to_string(n));
        sylvor_started();
        const EntryOutcome alone = run_in_visit(set, n, false, checks);
        said[n] = alone.said;
        read[n] = alone.read;
        for (std::size_t k = 1; k < alone.said.size(); ++k)
            EXPECT_FALSE(hint_in(alone.said[k]).any())
                << "a hint after other messages:" << alone_said_of(alone);
        expect_pages_sound(set, n, alone);
        const Hint hint = alone.said.empty() ? Hint{} : hint_in(alone.said.front());
        if (hint.any()) {
            const EntryOutcome after = after_hints(
                set, n, hint, sylvor_started, [&keeper] { keeper.undo(); }, false, checks);
            said[n].insert(said[n].end(), after.said.begin(), after.said.end());
            read[n].insert(after.read.begin(), after.read.end());
            EXPECT_TRUE(after.drew || after.wrote) << "after the hint:" << alone_said_of(after);
            EXPECT_TRUE(after.said.empty() || !hint_in(after.said.front()).any())
                << "after the hint:" << alone_said_of(after);
            expect_pages_sound(set, n, after);
        } else if (!alone_quiet(set, n)) {
            EXPECT_TRUE(alone.drew || alone.wrote) << alone.note << alone_said_of(alone);
        }
        keeper.undo();
    }
    sylvor_started();
    for (const ReadInOrder& r : kReadInOrder)
        if (r.set == set)
            read[r.entry].insert(r.file);
    expect_in_order_as_alone(
        set, false, [&said](int n) { return said[n]; }, [&read](int n) { return read[n]; });
    core::set_program(core::Program::kesta);
}

// A cleared page with the hand-made cases' axis frame: x 0 to 100, y fixed from 0 to 10, on the
// page box 300-2300 by 800-1800.
void fixed_frame() {
    gfx::erase();
    gfx::axspos(300, 1800);
    gfx::axslen(2000, 1000);
    gfx::graf(0, 100, 0, 10, 0, 10, 0, 1);
}

// The frame check on hand-made pages: a fixed frame from 0 to 10, curves in colour 3 (and a
// second curve in colour 4 where a case has one).
TEST(FrameCheck, FindsCurvesEndingOnTopOrBottomEdge) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        bool area;         // drawn as a filled area, else as a curve
        std::size_t found; // points reported
        std::vector<double> x4 = {}, y4 = {};
        int colour4 = 4, width4 = 1; // the second curve's colour and line width
    } cases[] = {
        {"leaves through the top and comes back", {0, 50, 100}, {5, 15, 5}, false, 2},
        {"leaves through the bottom for good", {0, 50}, {5, -5}, false, 1},
        {"touches the top at a data point", {0, 50, 100}, {5, 10, 5}, false, 0},
        {"leaves through the right side", {50, 150}, {5, 6}, false, 0},
        {"two curves of two colours end where they meet on the top",
         {0, 50},
         {5, 10},
         false,
         2,
         {50, 100},
         {10, 5}},
        {"a thick and a thin curve of one colour over each other, both leaving through the top",
         {0, 50},
         {5, 15},
         false,
         2,
         {0, 50},
         {5, 15},
         3,
         4},
        {"a band dipping under the bottom", {0, 50, 100, 100, 50, 0}, {2, -5, 2, 4, 4, 4}, true, 1},
        {"a band inside", {0, 50, 100, 100, 50, 0}, {2, 1, 2, 4, 4, 4}, true, 0},
        {"a bar standing on the bottom", {40, 60, 60, 40}, {0, 0, 5, 5}, true, 0},
        {"a profile standing on the bottom", {10, 10, 50, 90, 90}, {0, 3, 8, 2, 0}, true, 0},
        {"a profile lying on the bottom over years without trees",
         {10, 10, 30, 50, 70, 90, 90},
         {0, 0, 0, 3, 8, 0, 0},
         true,
         0},
        {"a band under the bottom for a stretch, the lower side leaving first",
         {0, 50, 100, 100, 50, 0},
         {2, -8, 2, 4, -2, 4},
         true,
         2},
        {"a band with one straight side cut at the bottom", {40, 40, 100}, {-5, 5, 5}, true, 1},
        // A frame 1000 high for 10 units: 0.01 unit a page unit. A line's ink reaches half its
        // width beyond its points: a cut of a page unit or more counts.
        {"a thick curve peaking 0.5 page units under the top",
         {0, 50, 100},
         {5, 9.995, 5},
         false,
         1,
         {0, 50, 100},
         {5, 9.995, 5},
         3,
         4},
        {"a thick curve peaking 1.5 page units under the top",
         {0, 50, 100},
         {5, 9.985, 5},
         false,
         0,
         {0, 50, 100},
         {5, 9.985, 5},
         3,
         4},
        {"a thin curve peaking 0.3 page units under the top", {0, 50, 100}, {5, 9.997, 5}, false, 0},
        {"a thick curve dipping 0.5 page units over the bottom",
         {0, 50, 100},
         {5, 0.005, 5},
         false,
         1,
         {0, 50, 100},
         {5, 0.005, 5},
         3,
         4},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        gfx::setclr(3);
        const int n = static_cast<int>(c.x.size());
        if (c.area)
            gfx::rlarea(c.x.data(), c.y.data(), n);
        else
            gfx::curve(c.x.data(), c.y.data(), n);
        if (!c.x4.empty()) {
            gfx::setclr(c.colour4);
            gfx::linwid(c.width4);
            gfx::curve(c.x4.data(), c.y4.data(), static_cast<int>(c.x4.size()));
            gfx::linwid(1);
        }
        EXPECT_EQ(testsupport::curves_cut_at_frames().size(), c.found)
            << testing::PrintToString(testsupport::curves_cut_at_frames());
    }
    gfx::disfin();
}

// The leaving check on the same fixed frame (x 0 to 100 over 2000 page units): the stretches
// where a curve in colour 3 lies outside it: any that reaches the frame's side (it does not come
// back, or never was inside), else from 5 % of the frame's width (100 page units).
TEST(FrameCheck, FindsCurvesThatLeaveTheirFrameAndStayOut) {
    struct Case {
        const char* what;
        std::vector<double> x, y;
        std::vector<std::string> found;
        std::vector<double> x2 = {}, y2 = {}; // a thick curve of the same colour, where a case has one
    } cases[] = {
        {"leaves through the top at 25 and comes back at 75",
         {0, 20, 30, 70, 80, 100},
         {5, 8, 12, 12, 8, 5},
         {"800.000000-1800.000000 top"}},
        {"leaves through the bottom for good",
         {0, 40, 60, 100},
         {5, 5, -5, -5},
         {"1300.000000-2300.000000 bottom"}},
        {"a peak out over 2 % of the width", {0, 48, 50, 52, 100}, {5, 9, 11, 9, 5}, {}},
        {"a peak out over 6 % of the width",
         {0, 44, 50, 56, 100},
         {5, 9, 11, 9, 5},
         {"1240.000000-1360.000000 top"}},
        {"falls to the floor and lies along it", {0, 40, 60, 100}, {5, 5, 0, 0}, {}},
        {"starts on the floor", {30, 60, 100}, {0, 5, 5}, {}},
        {"leaves through the top 1 % before the frame's side",
         {0, 98, 100},
         {5, 9, 11},
         {"2280.000000-2300.000000 top"}},
        {"ends on the floor at its last value", {0, 40, 97}, {5, 5, 0}, {}},
        {"a dip out at the last value before a gap, going on inside 4.5 % later",
         {0, 40, 45, 46, 47, 100},
         {5, 5, -5, std::numeric_limits<double>::quiet_NaN(), 5, 5},
         {}},
        {"wholly above the frame", {0, 50, 100}, {13, 14, 13}, {"300.000000-2300.000000 top"}},
        {"wholly below over the middle of the frame", {30, 70}, {-3, -2}, {"900.000000-1700.000000 bottom"}},
        {"a short curve wholly below mid-frame", {48, 50}, {-3, -2}, {"1260.000000-1300.000000 bottom"}},
        {"a short curve wholly above mid-frame", {48, 49, 50}, {12, 13, 12}, {"1260.000000-1300.000000 top"}},
        {"a short piece between gaps wholly below, the rest inside",
         {0, 40, 41, 48, 50, 51, 60, 100},
         {5, 5, std::numeric_limits<double>::quiet_NaN(), -3, -2, std::numeric_limits<double>::quiet_NaN(), 5,
          5},
         {"1260.000000-1300.000000 bottom"}},
        {"the same short piece inside",
         {0, 40, 41, 48, 50, 51, 60, 100},
         {5, 5, std::numeric_limits<double>::quiet_NaN(), 3, 2, std::numeric_limits<double>::quiet_NaN(), 5,
          5},
         {}},
        {"starts under the floor and comes in 2 % into the frame",
         {0, 4, 100},
         {-5, 5, 5},
         {"300.000000-340.000000 bottom"}},
        {"a thin curve out for good under a thick one of its colour that comes back",
         {0, 40, 60, 100},
         {5, 5, 15, 15},
         {"1300.000000-2300.000000 top"},
         {0, 44, 50, 52, 100},
         {5, 5, 15, 5, 5}},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        gfx::setclr(3);
        gfx::curve(c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
        if (!c.x2.empty()) {
            gfx::linwid(3);
            gfx::curve(c.x2.data(), c.y2.data(), static_cast<int>(c.x2.size()));
            gfx::linwid(1);
        }
        EXPECT_EQ(testsupport::curves_leaving_frames(), c.found);
    }
    gfx::disfin();
}

// The area check on the fixed frame (x 0 to 100 over page 300-2300): areas in colour 3 that the
// frame cuts away whole and that lie above or below it; bars of years beyond its span and bars
// with no height hide nothing it shows.
TEST(FrameCheck, FindsAreasWhollyOutsideTheirFrame) {
    struct Case {
        const char* what;
        double x, y, w, h; // a bar (rlrec), user units
        std::vector<std::string> found;
        bool band = false; // a band from x to x + w between y and y + h (shdcrv) in place of the bar
    } cases[] = {
        {"a narrow bar above mid-frame", 40, 12, 2, 1, {"fill 1100.000000-1140.000000 top"}},
        {"a narrow bar below mid-frame", 40, -3, 2, 1, {"fill 1100.000000-1140.000000 bottom"}},
        {"a bar hanging from the floor", 40, 0, 2, -1, {"fill 1100.000000-1140.000000 bottom"}},
        {"a band above mid-frame", 40, 11, 4, 2, {"fill 1100.000000-1180.000000 top"}, true},
        {"a bar reaching into the frame", 40, 9, 2, 2, {}},
        {"a band reaching into the frame", 40, 9, 4, 2, {}, true},
        {"a bar of no height on the floor", 40, 0, 2, 0, {}},
        {"a bar beyond the frame's last year", 110, 2, 5, 2, {}},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        gfx::setclr(3);
        if (c.band) {
            const double x[] = {c.x, c.x + c.w}, lo[] = {c.y, c.y}, hi[] = {c.y + c.h, c.y + c.h};
            gfx::shdcrv(x, lo, 2, x, hi, 2);
        } else {
            gfx::rlrec(c.x, c.y, c.w, c.h);
        }
        EXPECT_EQ(testsupport::fills_outside_frames(), c.found);
    }
    gfx::disfin();
}

// The crowding check on two panels one above the other, both x 0 to 100 and y 0 to 10 over 2000
// page units across: the lower one 300-2300 by 800-1800 with its y labels 0.0 to 10.0 (height 18,
// right-aligned left of x 300, each centred on its value), the upper one 390 high, its floor
// `apart` units above 800 and no x labels. The lower panel's top label "10.0" (791 to 809) stands by
// the line the two nearly share: it crowds the upper panel, though it lies left of both frames,
// unless it is left out or the upper panel stands clear.
TEST(FrameCheck, FindsATopLabelByTheFloorOfThePanelAbove) {
    struct Case {
        const char* what;
        int apart;
        double label_max; // the lower panel's highest y label drawn
        std::vector<std::string> found;
        double top = 10; // the lower panel's top value
    } cases[] = {
        {"panels 10 apart, the top label drawn", 10, 10, {"10.0 at 229,791"}},
        {"panels sharing their line, the top label drawn", 0, 10, {"10.0 at 229,791"}},
        {"panels 10 apart, the top label left out", 10, 9, {}},
        {"panels 20 apart, the top label drawn", 20, 10, {}},
        // Where zibbox leaves out the labels: the panels less than 18 apart, a label's middle
        // less than 18 under the top.
        {"panels 12 apart, the top label drawn", 12, 10, {"10.0 at 229,791"}},
        {"panels 17 apart, the top label drawn", 17, 10, {"10.0 at 229,791"}},
        {"panels 18 apart, the top label drawn", 18, 10, {}},
        {"panels 10 apart, the top label 15 under the top", 10, 10, {"10.0 at 229,806"}, 10.15},
        {"panels 10 apart, the top label 24 under the top", 10, 10, {}, 10.25},
    };
    testsupport::open_test_page();
    const gfx::Settings before = gfx::settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        gfx::height(18);
        gfx::labels("NONE", "X");
        gfx::axspos(300, 800 - c.apart);
        gfx::axslen(2000, 390);
        gfx::graf(0, 100, 0, 10, 0, 10, 1, 1); // y labels from 1: none on its floor
        gfx::labels("FLOAT", "X");
        gfx::axspos(300, 1800);
        gfx::axslen(2000, 1000);
        gfx::graf(0, 100, 0, 10, 0, c.top, 0, 1, 1e300, c.label_max);
        EXPECT_EQ(testsupport::texts_crowding_other_frames(), c.found);
    }
    gfx::restore(before);
    gfx::disfin();
}

// The crowding check and zibbox take one distance: a panel over 500-2500 by 200-300 and, `apart`
// under it, one 100 high over 0 to 10 (y labels 2 to 10, 20 units apart). Boxed by zibbox, which
// leaves out the lower panel's top label while the panels stand less than 18 apart, no text
// crowds; with every label drawn, the top label crowds the panel above while they do.
TEST(FrameCheck, FindsTheLabelsZibboxLeavesOutByAPanelCloseAbove) {
    struct Case {
        int apart;
        bool crowds; // with every label drawn
    } cases[] = {{0, true}, {10, true}, {17, true}, {18, false}, {30, false}};
    testsupport::open_test_page();
    const gfx::Settings before = gfx::settings();
    for (const Case& c : cases) {
        for (const bool boxed : {true, false}) {
            SCOPED_TRACE(std::to_string(c.apart) +
                         (boxed ? " apart, boxed by zibbox" : " apart, every label"));
            gfx::erase();
            gfx::labels("NONE", "X");
            detdata::grl = 500;
            detdata::grr = 2500;
            detdata::grt = 200;
            detdata::grb = 300;
            crcsutil::zibbox(1, 5, 0, 10);
            gfx::endgrf();
            gfx::labels("FLOAT", "X");
            detdata::grt = 300 + c.apart;
            detdata::grb = detdata::grt + 100;
            if (boxed) {
                crcsutil::zibbox(1, 5, 0, 10);
            } else {
                gfx::axspos(detdata::grl, detdata::grb);
                gfx::axslen(detdata::grr - detdata::grl, detdata::grb - detdata::grt);
                gfx::graf(1, 5, 2, 1, 0, 10, 2, 2); // zibbox's steps, every label
            }
            gfx::endgrf();
            const std::vector<std::string> found = testsupport::texts_crowding_other_frames();
            EXPECT_EQ(!found.empty(), c.crowds && !boxed) << testing::PrintToString(found);
        }
    }
    gfx::restore(before);
    gfx::disfin();
}

// The count-axis check on the fixed frame: y labels 0 to 10 (height 18) with one decimal or none,
// under the axis name `name`; only a count axis's decimals count.
TEST(FrameCheck, FindsCountAxisLabelsThatAreNotWholeNumbers) {
    struct Case {
        const char* what;
        const char* name;
        int digits;
        std::size_t found;
    } cases[] = {
        {"a count axis with one decimal", "Count of Values", 1, 11},
        {"a count axis in whole numbers", "Counts", -1, 0},
        {"an index axis with one decimal", "Index Values", 1, 0},
    };
    testsupport::open_test_page();
    const gfx::Settings before = gfx::settings();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::height(18);
        gfx::name(c.name, "Y");
        gfx::labdig(c.digits, "Y");
        fixed_frame();
        const std::vector<std::string> found = testsupport::count_labels_not_whole();
        EXPECT_EQ(found.size(), c.found) << testing::PrintToString(found);
    }
    gfx::restore(before);
    gfx::disfin();
}

// The text check on hand-made pages: a frame from 0 to 10 over (300, 800)-(2300, 1800), a title
// 30 high written inside it at the frame's top, a curve in colour 3. The descenders of the title
// "a) Panel title" (its brackets) reach 0.28 of its height below its baseline: from page y 860 to
// 868.4 at y 830 (user 9.40 to 9.316).
TEST(FrameCheck, FindsTextsThatACurveOfTheirFrameCrosses) {
    struct Case {
        const char* what;
        std::vector<double> x, y; // the curve, user units
        int tx, ty;               // the title's upper-left corner, page units
        std::size_t found;
        const char* title = "a) Panel title";
    } cases[] = {
        {"a curve through the title's descenders", {0, 100}, {9.35, 9.35 - 1e-6}, 400, 830, 1},
        {"a curve just under the title's descenders", {0, 100}, {9.30, 9.30 - 1e-6}, 400, 830, 0},
        {"a curve under a title without descenders",
         {0, 100},
         {9.35, 9.35 - 1e-6},
         400,
         830,
         0,
         "A PANEL TITLE"},
        {"a curve through the title", {0, 100}, {9.5, 9.5 - 1e-6}, 400, 830, 1},
        {"a curve under the title", {0, 100}, {5, 5.01}, 400, 830, 0},
        {"a curve rising through the title's box", {0, 10, 20}, {0, 9.8, 0}, 400, 830, 1},
        {"a curve that passes beside the title", {50, 60, 70}, {0, 9.8, 0}, 400, 830, 0},
        {"the title above the frame, the curve at its top", {0, 100}, {9.9, 9.95}, 400, 700, 0},
        {"a grid line through the title is none of the curves", {0, 100}, {9.7, 9.7}, 400, 830, 0},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        gfx::setclr(3);
        gfx::curve(c.x.data(), c.y.data(), static_cast<int>(c.x.size()));
        gfx::setclr(15);
        gfx::height(30);
        gfx::messag(c.title, c.tx, c.ty);
        EXPECT_EQ(testsupport::texts_crossed_by_curves().size(), c.found)
            << testing::PrintToString(testsupport::texts_crossed_by_curves());
    }
    gfx::disfin();
}

// The straight-line check on the same page: a line drawn in the frame (user units), the title at
// (400, 830) (ink 830 to 868.4) or straddling the frame's top edge at (400, 790). Horizontal and
// vertical lines strike it, ticks, bars and marker lines of any length; the frame's edges, its
// vertical grid lines (floor to top) and sloped curves (left to the curve check) do not.
TEST(FrameCheck, FindsTextsThatAGridLineOrTickOfTheirFrameStrikes) {
    struct Case {
        const char* what;
        double x1, y1, x2, y2; // the line, user units
        int ty;                // the title's top, page units
        std::size_t found;
        const char* title = "a) Panel title";
    } cases[] = {
        {"a grid line through the title's descenders", 0, 9.35, 100, 9.35, 830, 1},
        {"a grid line just under the title's descenders", 0, 9.30, 100, 9.30, 830, 0},
        {"a grid line under a title without descenders", 0, 9.35, 100, 9.35, 830, 0, "A PANEL TITLE"},
        {"a grid line ending short of the title", 50, 9.5, 100, 9.5, 830, 0},
        {"a tick 99 long through the title", 10, 8.51, 10, 9.5, 830, 1},
        {"a marker line 100 long through the title", 10, 8.5, 10, 9.5, 830, 1},
        {"a marker line from the frame's floor through the title", 10, 0, 10, 9.5, 830, 1},
        {"a marker line from the floor ending under the title", 10, 0, 10, 9.0, 830, 0},
        {"a vertical grid line from the floor to the top through the title", 13, 0, 13, 10, 830, 0},
        {"a sloped curve through the title", 0, 9.5, 100, 9.6, 830, 0},
        {"the frame's top edge through a title straddling it", 0, 9.0, 0, 9.0, 790, 0},
        {"a grid line through a title straddling the frame's top", 0, 9.9, 100, 9.9, 790, 1},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        gfx::setclr(8);
        gfx::rline(c.x1, c.y1, c.x2, c.y2);
        gfx::setclr(15);
        gfx::height(30);
        gfx::messag(c.title, 400, c.ty);
        EXPECT_EQ(testsupport::texts_struck_by_lines().size(), c.found)
            << testing::PrintToString(testsupport::texts_struck_by_lines());
    }
    gfx::disfin();
}

// The layout check on a text over a bar: a frame from 0 to 10 over (300, 800)-(2300, 1800), a
// solid rectangle in colour 11 from x 40 to 60 and y 0 to 9.5 (page 1100 to 1500, 850 to 1800),
// or a depth profile over x 10 to 90 peaking at x 50 (page 1300), a title 30 high at (400, 830)
// whose ink runs from x 400 on (page y 830 to 860: user 9.7 to 9.4).
TEST(LayoutCheck, FindsTextsWrittenOverABarOfAPlot) {
    struct Case {
        const char* what;
        int tx;            // the title's left, page units
        bool bar_first;    // the bar drawn before the title, else after it
        bool in_frame;     // the bar inside the frame, else left of it on the page
        const char* fault; // the end of the fault found, empty none
        double peak = 0;   // not 0: a depth profile peaking there at x 50 in place of the bar
    } cases[] = {
        {"a title over a bar", 1150, true, true, "is written over a filled bar"},
        {"a title beside a bar", 400, true, true, ""},
        {"a bar over a title", 1150, false, true, "is covered in part by a fill"},
        {"a title over a box outside the plot", 80, true, false, ""},
        {"a title over a depth profile", 1150, true, true, "is written over a filled area", 9.9},
        {"a title above a depth profile", 1150, true, true, "", 8.0},
        {"a title beside a depth profile's slope", 400, true, true, "", 9.9},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixed_frame();
        auto bar = [&] {
            gfx::setclr(11);
            if (c.peak != 0) {
                const double x[5] = {10, 10, 50, 90, 90}, y[5] = {0, 3, c.peak, 2, 0};
                gfx::rlarea(x, y, 5);
            } else if (c.in_frame) {
                gfx::rlrec(40, 0, 20, 9.5);
            } else {
                const int xs[4] = {50, 250, 250, 50}, ys[4] = {820, 820, 900, 900};
                gfx::areaf(xs, ys, 4);
            }
            gfx::setclr(15);
        };
        if (c.bar_first)
            bar();
        gfx::height(30);
        gfx::messag("a) Panel title", c.tx, 830);
        if (!c.bar_first)
            bar();
        testsupport::LayoutCheck layout;
        layout.check();
        std::vector<std::string> title; // the title's faults (the frame's corner labels meet)
        for (const std::string& f : layout.faults())
            if (f.starts_with("'a) Panel title'"))
                title.push_back(f);
        if (std::string(c.fault).empty()) {
            EXPECT_EQ(title, std::vector<std::string>{});
        } else {
            ASSERT_EQ(title.size(), 1u) << testing::PrintToString(layout.faults());
            EXPECT_TRUE(title[0].ends_with(c.fault)) << title[0];
        }
    }
    gfx::disfin();
}

TEST(EveryEntry, RawDataReports) { every_entry_alone(1); }
TEST(EveryEntry, SiteStudies) { every_entry_alone(2); }
TEST(EveryEntry, Yamal1) { every_entry_alone(3); }
TEST(EveryEntry, Yamal2) { every_entry_alone(4); }
TEST(EveryEntry, Odds) { every_entry_alone(5); }
TEST(EveryEntry, Tornetrask) { every_entry_alone(6); }
TEST(EveryEntry, Network) { every_entry_alone(7); }
TEST(EveryEntry, China) { every_entry_alone(8); }
TEST(EveryEntry, Scandinavia) { every_entry_alone(9); }

} // namespace
