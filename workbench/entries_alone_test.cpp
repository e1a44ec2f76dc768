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
constexpr const char* kHalfStart =
    "a half's chronology of torn.rwl (a top-level demo file) leaves 0.5-1.5 in its first, few-tree years";
constexpr const char* kUralsData =
    "the Urals chronology leaves the fixed 0-2: its raw file is the Polar Urals set's demo data";
constexpr const char* kFewTrees =
    "a few trees' mean passes the fixed range; less tree noise pushes the paper figure's scores out";
constexpr const char* kFittedFirstAge =
    "a range fitted to the curves whose largest value is set A's first age, so that end lies on the "
    "top edge";
constexpr const char* kThinWindow =
    "demo data: one running window near -1700 has RBar under 0.1 and EPS under 0.7 (not traced)";
constexpr const char* kZScoreTails =
    "the z-scored index of 4100 years passes the fixed +-2.9 in its rarest years (ratios lean upward)";
constexpr const char* kAgeOneEmpty =
    "ring age 1 holds no rings (pith years lie before the first ring), so the curve by age starts at 0 "
    "on the frame's bottom";
constexpr const char* kFittedFirst =
    "a curve begins at the largest value its fitted frame takes, so its first point lies on the top edge "
    "uncut";
constexpr const char* kYamalFiles = "its curves follow the Yamal module's files, which leave the fixed frame";
constexpr const char* kThinDepth =
    "two standard errors are drawn as 0 where 2 series or fewer stand, so the line drops to the axis in "
    "the sets' first years";
// Set 9's reasons.
constexpr const char* kScandTornData =
    "the Tornetrask module's demo trees (alltrw.raw, whose living trees torn-liv.raw holds as measured, and "
    "the MXD and TRW files) leave the fixed frame: another set's demo data";
constexpr const char* kScandYamalData =
    "the Yamal module's raw/yam/yml-all.raw (read as it is or as the source of a random population) leaves "
    "the fixed frame: another set's demo data";
constexpr const char* kScandYamalGroups =
    "the group curves by age are drawn over every age of the all-series curve and lie at 0 where a group "
    "has no rings (age 1 below every pith offset, the ages past a group's end); the Yamal module's "
    "yml-all.raw leaves the fixed top at the youngest ages and first years";
constexpr const char* kScandFirstTrees =
    "demo data: the Finnish files' first decades hold one to three young trees, whose mean width or "
    "chronology rises over the fixed top";
constexpr const char* kScandOldestAges =
    "an RCS curve, or the ratio of two, at its oldest ages, which few trees build, leaves the fixed range";
constexpr const char* kScandOneRecord =
    "each month strip's range is fitted to the GHCN record alone, as the figure is drawn: the CHTD and "
    "Canadian curves leave it";
constexpr const char* kScandTthhPeak =
    "demo data: the TTHH chronologies built from tthh.raw peak over the fixed top in 1957";
constexpr const char* kScandTthhEarly =
    "demo data: the TTHH horizontal-fit chronologies dip under the fixed 0.5 between the 1620s and the "
    "1680s, when few trees stand";
constexpr const char* kScandFactorLow =
    "the factor-0.4 signal-free chronology lies at about 0.4 / (1 - 0.6 f) after 1920 (f the share of the "
    "rings after it), near the fixed 0.5, and dips under it at the signal's lows";
constexpr const char* kScandTthhFirst =
    "demo data: the TTHH files' first years hold one or two young trees, whose mean width or chronology "
    "rises over the fixed top";
constexpr const char* kScandTthhHighPass =
    "demo data: the TTHH chronology peaks over 2.8 in 1957, the CHTD summer dips under -2.8 in 1966, the "
    "running correlation rises over 0.65 in 1912";
constexpr const char* kScandTthhZ =
    "demo data: the TTHH z-scores leave the fixed -2.8 to 2.8 in 1926 and 1957";
constexpr const char* kScandTthhAdjust =
    "demo data: the TTHH horizontal-fit chronologies dip under the fixed 0.5 in the 1630s, the adjusted "
    "sloping one in the 1720s to 1740s";
constexpr const char* kScandTornedalen =
    "demo data: the Tornedalen summer's 10-year high-pass z-score falls under the fixed -3.0 in its last "
    "years";
constexpr const char* kScandEmptyBins =
    "the figure's count axis starts at 1.0: the z-score histograms fall to 0 in the empty bins of their "
    "tails and are cut there";
// Vantle's reasons.
constexpr const char* kTornOldWidths =
    "ring widths or their indices leave the fixed frame: the Tornetrask ring-width data, as kTornWidths";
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
// Yamal1's reasons shared by several entries.
constexpr const char* kY1Bands =
    "demo data: the ratio and normal chronologies pass the fixed -2.9 to 2.9 in their bands";
constexpr const char* kY1PairBands = "demo data: the paired z-scores pass panel a's fixed -2.9 to 2.9";
constexpr const char* kY1Sites =
    "demo data: Yamal site curves or chronologies top their panels' fixed ranges";
constexpr const char* kY1CloseUp =
    "demo data: the yearly normal chronology passes the close-ups' fixed -1.9 to 1.9";
const FrameTouch kFrameTouch[] = {
    // clang-format off
    // Figures
    {1, 29, 2, kFittedFirstAge},
    {1, 30, 2, kFittedFirstAge},
    // Plot1
    {2, 18, 212, kSpreadFloor},
    {2, 31, 2, kHalfStart},
    {2, 32, 2, kHalfStart},
    {2, 33, 2, kHalfStart},
    {2, 34, 2, kHalfStart},
    {2, 35, 2, kHalfStart},
    {2, 36, 2, kHalfStart},
    {2, 42, 32, kUralsData},
    // Yamal1
    {3, 7, 32, "demo data: the Polar TRW z-scores top Fig6 panel c's fixed 4.0"},
    {3, 8, 20, "demo data: the Polar MXD z-scores top Fig7 panel e's fixed 2.6"},
    {3, 9, 28, "demo data: the yearly normal chronologies pass Fig8's fixed -2.0 to 2.0"},
    {3, 11, 2, "demo data: version 1's two-curve normal z-scores dip under Fig10 panel d's fixed -3.0"},
    {3, 19, 12, "demo data: the two-curve end-aligned indices dip under the fixed 0.4"},
    {3, 20, 88, "demo data: the 100-year spline z-scores pass the fixed -3.0 to 3.0"},
    {3, 22, 176, kY1Bands},
    {3, 23, 96, kY1Bands},
    {3, 24, 16, kY1Bands},
    {3, 27, 24, kY1PairBands},
    {3, 28, 16, kY1PairBands},
    {3, 29, 16, kY1PairBands},
    {3, 30, 44, "demo data: the filtered chronologies pass the fixed -1.9 to 1.9 of panels a and b"},
    {3, 37, 16, "demo data: update site 3's one-curve chronology tops panel c's fixed 3.0"},
    {3, 39, 16, "demo data: update sites 3 and 5's RCS curves top the fixed 1.5 mm at young ages"},
    {3, 50, 36, "demo data: the band-split ratio chronologies top the fixed 2.0 of panels a and b"},
    {3, 51, 56, "demo data: the band-split normal chronologies top the fixed 1.5 of panels a to c"},
    {3, 52, 8, "demo data: a scaled chronology band tops the fixed 2.9"},
    {3, 62, 18, kY1Sites},
    {3, 63, 80, kY1Sites},
    {3, 65, 42, kY1Sites},
    {3, 66, 4, kY1Sites},
    {3, 67, 8, "demo data: the mean index of the five KHAD trees tops panel a's fixed 2.3"},
    {3, 68, 30, kY1Sites},
    {3, 70, 6, kY1Sites},
    {3, 73, 24, "demo data: the third growth-rate curve tops the fixed ranges of panels a and c"},
    {3, 77, 36, kY1CloseUp},
    {3, 78, 8, kY1CloseUp},
    {3, 79, 4, kY1CloseUp},
    {3, 80, 32, kY1CloseUp},
    // Yamal2
    {4, 17, 2, kAgeOneEmpty},
    {4, 18, 2, kAgeOneEmpty},
    {4, 32, 68, kYamalFiles},
    {4, 33, 4, kYamalFiles},
    {4, 34, 36, kYamalFiles},
    {4, 35, 60, kYamalFiles},
    {4, 38, 154, kYamalFiles},
    {4, 39, 146, kYamalFiles},
    {4, 42, 60, kYamalFiles},
    {4, 46, 2, kFittedFirst},
    {4, 47, 2, kFittedFirst},
    {4, 64, 2, kThinDepth},
    {4, 65, 4, kThinDepth},
    {4, 69, 12, "the Polar Urals stems without roots (eight a year): where trees replace each other the adjusted effective EPS dips under the fixed 0.7 floor, and a stronger common signal lifts the spline RBar past the fixed 0.8 top"},
    {4, 74, 38, "histogram bins without values lie below the fixed floor of 1 count, and the Yamal module's files fill some bins past the fixed top"},
    {4, 75, 8, kYamalFiles},
    {4, 76, 14, kYamalFiles},
    // Vantle
    {6, 25, 118, kTornWidths},
    {6, 35, 6, kTornOldWidths},
    {6, 36, 4, kTornOldWidths},
    {6, 37, 8, kTornWidths},
    {6, 40, 4, kG11OneTree},
    {6, 44, 20, kTornOldWidths},
    {6, 46, 18, kTornClimate},
    {6, 49, 76, kTornWidths},
    {6, 50, 14, kCountFloor},
    {6, 51, 16, kTornWidths},
    {6, 53, 148, kTornClimate},
    {6, 54, 144, kTornClimate},
    {6, 55, 60, kTornClimate},
    {6, 57, 84, kTornClimate},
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
    {8, 3, 104, kNarrowedRange},
    {8, 4, 118, kNarrowedRange},
    {8, 5, 120, kNarrowedRange},
    {8, 41, 8, kFewTrees},
    {8, 43, 8, kFewTrees},
    {8, 48, 4, kFewTrees},
    {8, 70, 4, kFewTrees},
    {8, 71, 4, kFewTrees},
    {8, 73, 44, kThinWindow},
    {8, 74, 40, kThinWindow},
    {8, 77, 128, kZScoreTails},
    {8, 78, 136, kZScoreTails},
    {8, 79, 148, kZScoreTails},
    {8, 80, 136, kZScoreTails},
    // Scand
    {9, 4, 24, kScandTornData},
    {9, 5, 54, kScandYamalData},
    {9, 6, 4, kScandFirstTrees},
    {9, 8, 16, kScandFirstTrees},
    {9, 11, 44, kScandYamalData},
    {9, 12, 4, kScandFactorLow},
    {9, 13, 2, kScandOldestAges},
    {9, 14, 2, kScandOldestAges},
    {9, 15, 2, kScandOldestAges},
    {9, 16, 4, kScandOldestAges},
    {9, 17, 16, kScandFirstTrees},
    {9, 19, 4, kScandFirstTrees},
    {9, 22, 32, kScandFirstTrees},
    {9, 24, 4, kScandFirstTrees},
    {9, 32, 2, kScandTthhFirst},
    {9, 33, 10, kScandTthhHighPass},
    {9, 34, 14, kScandTthhEarly},
    {9, 36, 16, kScandTthhZ},
    {9, 39, 4, kScandTthhPeak},
    {9, 42, 196, kScandOneRecord},
    {9, 43, 8, kScandTthhPeak},
    {9, 46, 18, kScandTthhEarly},
    {9, 47, 24, kScandTthhAdjust},
    {9, 52, 4, kScandTthhFirst},
    {9, 55, 2, kScandTthhFirst},
    {9, 56, 4, kScandTthhFirst},
    {9, 57, 14, kScandTthhEarly},
    {9, 61, 4, kScandTornData},
    {9, 64, 10, kScandEmptyBins},
    {9, 65, 76, kScandYamalData},
    {9, 66, 20, kScandYamalData},
    {9, 67, 24, kScandYamalGroups},
    {9, 68, 8, kScandYamalGroups},
    {9, 71, 148, kScandYamalData},
    {9, 84, 6, kScandTthhFirst},
    {9, 88, 4, kScandTornedalen},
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
