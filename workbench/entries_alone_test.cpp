// Every titled entry of the nine figure sets, run alone through Sylvor's browser on the demo tree
// as copied and on Sylvor's start state: it draws or writes, or the first thing it says is what
// to make first (an entry of the set, or a list file and its entry), and once that is made the
// entry draws or writes without such a hint. A hint said after the entry's other messages is a
// fault too: the user reads the first message. On each entry's pages, and on the page of its
// saved figure ("Save this plot" after it), no curve ends on the top or bottom edge of a frame (but
// where the list below says why) and no axis shows the names left before the entry. Then the
// set's entries run in menu order in one visit say nothing that they do not say alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "testing/entry_sweep.h"
#include "testing/frame_check.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace {

// Entries that neither draw nor write on the demo data and name nothing to make first, and why.
struct AloneQuiet {
    int set, entry;
    const char* why;
};
const AloneQuiet kAloneQuiet[] = {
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
// pages and saved figure (alone, or after their hint), and why. The count keeps a listed entry
// from losing more of its curves unseen; the counts were taken before fills standing on an axis
// were passed over, so some lie above what the entry shows now.
struct FrameTouch {
    int set, entry;
    std::size_t most;
    const char* why;
};
constexpr const char* kDemoLeaves = "demo data leaves the fixed frame";
// Vantle: a sample-depth profile (a fill standing on the axis) that falls to no rings runs along
// the axis, where the check takes its corners for a cut.
constexpr const char* kDepthAtZero =
    "the sample-depth profile runs along the axis where the group has no rings";
constexpr const char* kDepthAtZeroAndWidths =
    "the sample-depth profile runs along the axis where the group has no rings, and ring-width "
    "curves leave the fixed frame (widths: see kTornWidths)";
constexpr const char* kTornWidths =
    "Tornetrask ring-width demo data leave the fixed frame; mending them changes alltrw.raw and so the "
    "Scand set's torn-liv.raw read back from it";
constexpr const char* kTornClimate =
    "the demo climate's slow swings carry chronologies past the fixed frame; the climate drives every "
    "Tornetrask file, the widths behind the Scand set's torn-liv.raw among them";
constexpr const char* kG11OneTree =
    "the G11 standard deviation is 0 while one tree stands: a flat run on the floor of the fixed 0 to "
    "0.29 frame, no cut";
constexpr const char* kCountFloor =
    "the fixed floor of 1 count cuts the smoothed histograms' tails inside -3 to 3";
// Nat98.
constexpr const char* kAgeBandStack =
    "band z-scores stacked one unit apart on the fixed 0.01 to 20 frame: band 1's negative values "
    "fall below its floor, band 19's above 2 pass its top";
constexpr const char* kNeurFewTrees =
    "demo data: a scannpy site's ring-width index from five trees passes 2.0, the top of its row on "
    "the fixed 0.2 to 9 axis";
constexpr const char* kHugFirstYears =
    "demo data: the first years of a site chronology, on one or two trees, pass the fixed +-2.99 "
    "of its z-scores";
constexpr const char* kUnsorted =
    "a curve ends on the frame edge: demo data or a frame fitted to it, not yet sorted";
const FrameTouch kFrameTouch[] = {
    // clang-format off
    // Figures
    {1, 15, 2, kUnsorted},
    {1, 16, 2, kUnsorted},
    {1, 26, 2, kUnsorted},
    {1, 27, 2, kUnsorted},
    {1, 29, 46, kUnsorted},
    {1, 30, 46, kUnsorted},
    // Plot1
    {2, 12, 68, kUnsorted},
    {2, 13, 64, kUnsorted},
    {2, 15, 4, kUnsorted},
    {2, 16, 4, kUnsorted},
    {2, 18, 510, kUnsorted},
    {2, 31, 4, kUnsorted},
    {2, 32, 4, kUnsorted},
    {2, 33, 4, kUnsorted},
    {2, 34, 4, kUnsorted},
    {2, 35, 4, kUnsorted},
    {2, 36, 4, kUnsorted},
    {2, 42, 36, kUnsorted},
    {2, 61, 4, kUnsorted},
    {2, 62, 4, kUnsorted},
    {2, 68, 40, kUnsorted},
    {2, 88, 4040, kUnsorted},
    {2, 89, 110, kUnsorted},
    {2, 90, 154, kUnsorted},
    // Yamal1
    {3, 3, 2, kUnsorted},
    {3, 4, 6, kUnsorted},
    {3, 5, 6, kUnsorted},
    {3, 6, 2, kUnsorted},
    {3, 7, 38, kUnsorted},
    {3, 8, 26, kUnsorted},
    {3, 9, 32, kUnsorted},
    {3, 10, 12, kDemoLeaves},
    {3, 11, 68, kUnsorted},
    {3, 19, 34, kUnsorted},
    {3, 20, 96, kUnsorted},
    {3, 21, 8, kUnsorted},
    {3, 22, 180, kUnsorted},
    {3, 23, 96, kUnsorted},
    {3, 24, 16, kUnsorted},
    {3, 27, 28, kUnsorted},
    {3, 28, 20, kUnsorted},
    {3, 29, 16, kUnsorted},
    {3, 30, 48, kUnsorted},
    {3, 32, 6, kUnsorted},
    {3, 34, 6, kUnsorted},
    {3, 35, 2, kUnsorted},
    {3, 36, 2, kUnsorted},
    {3, 37, 16, kUnsorted},
    {3, 39, 16, kUnsorted},
    {3, 50, 36, kUnsorted},
    {3, 51, 56, kUnsorted},
    {3, 52, 8, kUnsorted},
    {3, 62, 18, kUnsorted},
    {3, 63, 88, kUnsorted},
    {3, 65, 42, kUnsorted},
    {3, 66, 4, kUnsorted},
    {3, 67, 14, kUnsorted},
    {3, 68, 30, kUnsorted},
    {3, 70, 6, kUnsorted},
    {3, 73, 30, kUnsorted},
    {3, 75, 8, kDemoLeaves},
    {3, 76, 8, kUnsorted},
    {3, 77, 46, kUnsorted},
    {3, 78, 20, kUnsorted},
    {3, 79, 12, kUnsorted},
    {3, 80, 40, kUnsorted},
    {3, 81, 12, kDemoLeaves},
    {3, 82, 60, kUnsorted},
    {3, 83, 2340, kUnsorted},
    // Yamal2
    {4, 12, 4, kUnsorted},
    {4, 15, 4, kUnsorted},
    {4, 16, 4, kUnsorted},
    {4, 17, 3170, kUnsorted},
    {4, 18, 6, kUnsorted},
    {4, 22, 4, kUnsorted},
    {4, 31, 14, kUnsorted},
    {4, 32, 68, kUnsorted},
    {4, 33, 4, kUnsorted},
    {4, 34, 36, kUnsorted},
    {4, 35, 60, kUnsorted},
    {4, 36, 2, kUnsorted},
    {4, 37, 2, kUnsorted},
    {4, 38, 156, kUnsorted},
    {4, 39, 148, kUnsorted},
    {4, 40, 2, kUnsorted},
    {4, 41, 2, kUnsorted},
    {4, 42, 66, kUnsorted},
    {4, 45, 228, kUnsorted},
    {4, 46, 230, kUnsorted},
    {4, 47, 10, kUnsorted},
    {4, 48, 8, kUnsorted},
    {4, 49, 14, kUnsorted},
    {4, 50, 14, kUnsorted},
    {4, 51, 208, kUnsorted},
    {4, 52, 208, kUnsorted},
    {4, 53, 124, kUnsorted},
    {4, 54, 124, kUnsorted},
    {4, 55, 10, kUnsorted},
    {4, 56, 10, kUnsorted},
    {4, 57, 2592, kUnsorted},
    {4, 61, 30, kUnsorted},
    {4, 62, 8200, kUnsorted},
    {4, 63, 8200, kUnsorted},
    {4, 64, 6, kUnsorted},
    {4, 65, 8, kUnsorted},
    {4, 66, 2, kUnsorted},
    {4, 67, 30, kUnsorted},
    {4, 68, 26, kUnsorted},
    {4, 69, 40, kUnsorted},
    {4, 74, 38, kUnsorted},
    {4, 75, 10, kUnsorted},
    {4, 76, 16, kUnsorted},
    {4, 77, 2, kUnsorted},
    {4, 78, 6, kUnsorted},
    {4, 79, 2, kUnsorted},
    {4, 80, 2, kUnsorted},
    // Vantle
    {6, 25, 118, kTornWidths},
    {6, 35, 360, kDepthAtZeroAndWidths},
    {6, 36, 358, kDepthAtZeroAndWidths},
    {6, 37, 8, kTornWidths},
    {6, 40, 8, kG11OneTree},
    {6, 41, 296, kDepthAtZero},
    {6, 42, 296, kDepthAtZero},
    {6, 43, 66, kDepthAtZero},
    {6, 44, 84, kDepthAtZeroAndWidths},
    {6, 46, 18, kTornClimate},
    {6, 48, 2, kDepthAtZero},
    {6, 49, 78, kTornWidths},
    {6, 50, 14, kCountFloor},
    {6, 51, 16, kTornWidths},
    {6, 53, 148, kTornClimate},
    {6, 54, 144, kTornClimate},
    {6, 55, 60, kTornClimate},
    {6, 57, 84, kTornClimate},
    {6, 61, 354, kDepthAtZero},
    {6, 62, 354, kDepthAtZero},
    {6, 63, 2, kDepthAtZero},
    {6, 65, 20, kTornClimate},
    // Nat98
    {7, 5, 94, kAgeBandStack},
    {7, 14, 4, kNeurFewTrees},
    {7, 15, 4, kNeurFewTrees},
    {7, 17, 4, kNeurFewTrees},
    {7, 18, 4, kNeurFewTrees},
    {7, 19, 8, kNeurFewTrees},
    {7, 83, 12, kHugFirstYears},
    {7, 84, 4, kHugFirstYears},
    // China
    {8, 3, 104, kUnsorted},
    {8, 4, 118, kUnsorted},
    {8, 5, 120, kUnsorted},
    {8, 31, 20, kUnsorted},
    {8, 32, 2, kUnsorted},
    {8, 33, 2, kUnsorted},
    {8, 40, 12, kUnsorted},
    {8, 41, 3770, kUnsorted},
    {8, 42, 2, kUnsorted},
    {8, 43, 12, kUnsorted},
    {8, 45, 4620, kUnsorted},
    {8, 46, 40, kUnsorted},
    {8, 47, 2, kUnsorted},
    {8, 48, 606, kUnsorted},
    {8, 50, 16, kUnsorted},
    {8, 61, 3310, kUnsorted},
    {8, 62, 3310, kUnsorted},
    {8, 63, 4, kUnsorted},
    {8, 64, 4, kUnsorted},
    {8, 65, 4, kUnsorted},
    {8, 66, 2, kUnsorted},
    {8, 67, 2, kUnsorted},
    {8, 68, 2, kUnsorted},
    {8, 70, 4, kUnsorted},
    {8, 71, 4, kUnsorted},
    {8, 73, 46, kUnsorted},
    {8, 74, 42, kUnsorted},
    {8, 77, 128, kUnsorted},
    {8, 78, 136, kUnsorted},
    {8, 79, 148, kUnsorted},
    {8, 80, 136, kUnsorted},
    // Scand
    {9, 4, 862, kUnsorted},
    {9, 5, 60, kUnsorted},
    {9, 6, 174, kUnsorted},
    {9, 7, 4, kUnsorted},
    {9, 8, 216, kUnsorted},
    {9, 9, 1056, kDemoLeaves},
    {9, 11, 46, kUnsorted},
    {9, 12, 44, kUnsorted},
    {9, 13, 152, kUnsorted},
    {9, 14, 6, kUnsorted},
    {9, 15, 166, kUnsorted},
    {9, 16, 166, kUnsorted},
    {9, 17, 228, kUnsorted},
    {9, 18, 158, kUnsorted},
    {9, 19, 236, kUnsorted},
    {9, 20, 54, kUnsorted},
    {9, 21, 108, kUnsorted},
    {9, 22, 140, kUnsorted},
    {9, 23, 76, kUnsorted},
    {9, 24, 104, kUnsorted},
    {9, 25, 1052, kUnsorted},
    {9, 32, 2, kUnsorted},
    {9, 33, 12, kUnsorted},
    {9, 34, 20, kUnsorted},
    {9, 35, 8, kUnsorted},
    {9, 36, 16, kUnsorted},
    {9, 37, 2, kUnsorted},
    {9, 39, 4, kUnsorted},
    {9, 42, 246, kUnsorted},
    {9, 43, 62, kUnsorted},
    {9, 46, 24, kUnsorted},
    {9, 47, 24, kUnsorted},
    {9, 52, 96, kUnsorted},
    {9, 55, 2, kUnsorted},
    {9, 56, 4, kUnsorted},
    {9, 57, 20, kUnsorted},
    {9, 58, 8, kUnsorted},
    {9, 61, 30, kUnsorted},
    {9, 63, 2, kUnsorted},
    {9, 64, 10, kUnsorted},
    {9, 65, 80, kUnsorted},
    {9, 66, 22, kUnsorted},
    {9, 67, 28, kUnsorted},
    {9, 68, 10, kUnsorted},
    {9, 71, 150, kUnsorted},
    {9, 81, 2, kUnsorted},
    {9, 84, 96, kUnsorted},
    {9, 88, 4, kUnsorted},
    {9, 89, 8, kUnsorted},
    // clang-format on
};

const FrameTouch* frame_touch(int set, int entry) {
    for (const FrameTouch& t : kFrameTouch)
        if (t.set == set && t.entry == entry)
            return &t;
    return nullptr;
}

std::string alone_said_of(const testsupport::EntryOutcome& o) {
    std::string all;
    for (const std::string& s : o.said)
        all += "\n  " + s;
    return all;
}

// The checks of an entry's pages: curves inside fixed frames, its own axis names.
void expect_pages_sound(int set, int n, const testsupport::EntryOutcome& o) {
    const FrameTouch* touch = frame_touch(set, n);
    if (!o.cut.empty()) {
        EXPECT_LE(o.cut.size(), touch != nullptr ? touch->most : 0)
            << "curve ends on a frame edge, first " << *o.cut.begin()
            << (touch != nullptr ? std::string("; listed: ") + touch->why : std::string());
    }
    EXPECT_TRUE(o.stale.empty()) << "names left by the entry before: " << testing::PrintToString(o.stale);
}

void every_entry_alone(int set) {
    using namespace testsupport;
    SetsRoot root;
    root.enter();
    TreeKeeper keeper(root.root());
    sylvor_started(); // the labels
    VisitChecks checks;
    checks.cuts = checks.stale = checks.save = true;
    std::map<int, std::vector<std::string>> said; // by entry: alone, then after its hint
    for (int n : titled_entries(set)) {
        SCOPED_TRACE("set " + std::to_string(set) + " entry " + std::to_string(n));
        sylvor_started();
        const EntryOutcome alone = run_in_visit(set, n, false, checks);
        said[n] = alone.said;
        for (std::size_t k = 1; k < alone.said.size(); ++k)
            EXPECT_FALSE(hint_in(alone.said[k]).any())
                << "a hint after other messages:" << alone_said_of(alone);
        expect_pages_sound(set, n, alone);
        const Hint hint = alone.said.empty() ? Hint{} : hint_in(alone.said.front());
        if (hint.any()) {
            const EntryOutcome after = after_hints(
                set, n, hint, sylvor_started, [&keeper] { keeper.undo(); }, false, checks);
            said[n].insert(said[n].end(), after.said.begin(), after.said.end());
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
    expect_in_order_as_alone(set, false, [&said](int n) { return said[n]; });
    core::set_program(core::Program::kesta);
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
        {"a band dipping under the bottom", {0, 50, 100, 100, 50, 0}, {2, -5, 2, 4, 4, 4}, true, 1},
        {"a band inside", {0, 50, 100, 100, 50, 0}, {2, 1, 2, 4, 4, 4}, true, 0},
        {"a bar standing on the bottom", {40, 60, 60, 40}, {0, 0, 5, 5}, true, 0},
        {"a profile standing on the bottom", {10, 10, 50, 90, 90}, {0, 3, 8, 2, 0}, true, 0},
        {"a band with one straight side cut at the bottom", {40, 40, 100}, {-5, 5, 5}, true, 1},
    };
    testsupport::open_test_page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        gfx::axspos(300, 1800);
        gfx::axslen(2000, 1000);
        gfx::graf(0, 100, 0, 10, 0, 10, 0, 1);
        gfx::setclr(3);
        const int n = static_cast<int>(c.x.size());
        if (c.area)
            gfx::rlarea(c.x.data(), c.y.data(), n);
        else
            gfx::curve(c.x.data(), c.y.data(), n);
        if (!c.x4.empty()) {
            gfx::setclr(4);
            gfx::curve(c.x4.data(), c.y4.data(), static_cast<int>(c.x4.size()));
        }
        EXPECT_EQ(testsupport::curves_cut_at_frames().size(), c.found)
            << testing::PrintToString(testsupport::curves_cut_at_frames());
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
