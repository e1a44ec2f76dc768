// Vimo's button and message tables record by record, the records left empty, the shared boxes
// and the colours the start tables give.
#include "crossdater/tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/text.h"
#include "crossdater/store.h"
#include "testing/vimo_setup.h"

namespace {

// One expected button row. The rows are filled by position, so the member order has to match the
// columns of the table; exchanging two of the int members would still compile and quietly change
// what is compared.
struct B {
    // k is the record number used to look up the stored button, so rows may skip numbers; the test
    // treats a skipped number as a record that must be empty.
    int k, x1, y1, x2, y2;
    // Written without the trailing blanks, which the test adds. Leading blanks are part of the
    // label: " OK" and "OK" would not compare equal.
    const char* label;
    // Compared as exact ints, so a stored flag of any other non-zero value would fail against 1.
    int on, hi;
};
// One expected message row. It has no flags, and its text and box are checked through two separate
// accessors, mtext() and madd(), under the same number k.
struct M {
    int k, x1, y1, x2, y2;
    const char* text;
};

// The records as documented, transcribed row by row from the documented tables.
const B kTablesButtons[] = {
    {1, 40, 30, 160, 75, "<50", 1, 1},
    {2, 220, 30, 340, 75, "<10", 1, 1},
    {3, 400, 30, 500, 75, "< 1", 1, 1},
    {4, 800, 30, 900, 75, "1 >", 1, 1},
    {5, 960, 30, 1080, 75, "10>", 1, 1},
    {6, 1140, 30, 1260, 75, "50>", 1, 1},
    {7, 40, 105, 160, 150, "<50", 1, 1},
    {8, 220, 105, 340, 150, "<10", 1, 1},
    {9, 400, 105, 500, 150, "< 1", 1, 1},
    {10, 800, 105, 900, 150, "1 >", 1, 1},
    {11, 960, 105, 1080, 150, "10>", 1, 1},
    {12, 1140, 105, 1260, 150, "50>", 1, 1},
    {13, 40, 180, 160, 225, "<50", 1, 1},
    {14, 220, 180, 340, 225, "<10", 1, 1},
    {15, 400, 180, 500, 225, "< 1", 1, 1},
    {16, 800, 180, 900, 225, "1 >", 1, 1},
    {17, 960, 180, 1080, 225, "10>", 1, 1},
    {18, 1140, 180, 1260, 225, "50>", 1, 1},
    {19, 1380, 60, 1540, 105, "Insert", 1, 1},
    {20, 1380, 150, 1540, 195, "Delete", 1, 1},
    {21, 1840, 30, 1980, 75, " OK", 0, 1},
    {22, 1840, 105, 1980, 150, "NOT", 0, 1},
    {23, 1840, 105, 1980, 150, " OK", 0, 1},
    {24, 1840, 180, 1980, 225, "NOT", 0, 1},
    {25, 200, 450, 2700, 591, "", 0, 1},
    {26, 200, 1159, 2700, 1300, "", 0, 1},
    {28, 1840, 105, 2160, 150, "Choose Cores", 1, 1},
    {29, 1840, 30, 2120, 75, "Exit Menu", 1, 1},
    {30, 1840, 180, 2080, 225, "Correlate", 1, 1},
    {31, 2120, 255, 2280, 300, "", 1, 1},
    {32, 1380, 255, 1620, 300, "Line Plot", 1, 1},
    {33, 600, 255, 840, 300, "Indices", 1, 1},
    {34, 2440, 105, 2700, 150, "Save Change", 1, 1},
    {35, 2440, 180, 2700, 225, "Save Change", 1, 1},
    {46, 2680, 1110, 2880, 1155, "  Exit", 1, 1},
    {47, 2680, 360, 2880, 405, "", 1, 1},
    {48, 2680, 480, 2880, 525, "", 1, 1},
    {49, 2680, 840, 2880, 885, "Correlate", 1, 1},
    {50, 2680, 600, 2880, 645, "", 1, 1},
    {51, 2680, 900, 2880, 945, "Best Fit", 1, 1},
    {52, 2680, 960, 2880, 1005, " Choose", 1, 1},
    {60, 200, 240, 2700, 1640, "", 1, 1},
    {61, 2710, 60, 2945, 105, "Exit", 1, 1},
    {62, 2710, 150, 2945, 195, "Ok - Do it", 1, 1},
    {63, 2710, 210, 2945, 255, "Pick Cores", 1, 1},
    {64, 2710, 270, 2945, 315, "Delete Core", 1, 0},
    {65, 2710, 330, 2945, 375, "Mean Core", 1, 0},
    {66, 2710, 390, 2945, 435, "Edit Core", 1, 0},
    {67, 2710, 450, 2945, 495, "Move Core", 1, 0},
    {69, 2240, 90, 2560, 135, "Mean Name", 0, 1},
    {70, 200, 1655, 480, 1700, "<< Page", 1, 1},
    {71, 2420, 1655, 2700, 1700, "Page >>", 1, 1},
    {72, 400, 90, 640, 135, " Top", 0, 1},
    {73, 880, 90, 1120, 135, "Bottom", 0, 1},
    {94, 840, 540, 1000, 585, " Yes", 1, 1},
    {95, 840, 660, 1000, 705, " Yes", 1, 1},
    {96, 840, 780, 1000, 825, " Yes", 1, 1},
    {97, 840, 600, 1000, 645, "", 1, 1},
    {98, 840, 720, 1000, 765, "", 1, 1},
    {99, 840, 840, 1000, 885, "", 1, 1},
    {100, 840, 900, 1000, 945, "", 1, 1},
    {101, 560, 90, 1200, 135, "", 1, 1},
    {102, 2240, 30, 2400, 75, "Quit", 1, 1},
    {103, 2240, 90, 2400, 135, "Cancel", 0, 1},
    {104, 200, 240, 2700, 1640, "", 0, 0},
    {105, 2240, 150, 2500, 195, "Crossdate", 1, 1},
    {106, 2240, 270, 2500, 315, "Save Raw", 1, 1},
    {107, 2240, 330, 2500, 375, "Save Crn", 1, 1},
    {108, 2240, 420, 2500, 465, "Stats Rep", 1, 1},
    {109, 2240, 480, 2500, 525, "Corr Rep", 1, 1},
    {110, 2240, 540, 2500, 585, "Read TRW", 1, 1},
    {111, 1880, 1440, 2050, 1500, "Tucson", 1, 1},
    {112, 2060, 1440, 2220, 1500, "Heidel", 1, 0},
    {113, 2230, 1440, 2440, 1500, "Compact", 1, 0},
    {114, 1900, 1540, 2060, 1600, "Tucson", 1, 1},
    {115, 2070, 1540, 2260, 1600, "Column", 1, 0},
    {120, 40, 30, 160, 75, "-50", 1, 1},
    {121, 220, 30, 340, 75, "-10", 1, 1},
    {122, 400, 30, 500, 75, " -1", 1, 1},
    {123, 700, 30, 800, 75, " +1", 1, 1},
    {124, 860, 30, 980, 75, "+10", 1, 1},
    {125, 1040, 30, 1160, 75, "+50", 1, 1},
    {126, 450, 180, 700, 225, "", 1, 1},
    {127, 700, 180, 950, 225, "", 1, 0},
    {128, 950, 180, 1200, 225, "", 1, 0},
    {129, 1200, 180, 1450, 225, "", 1, 0},
    {130, 1450, 180, 1700, 225, "", 1, 0},
    {131, 1700, 180, 1950, 225, "", 1, 0},
    {132, 200, 240, 2700, 1640, "", 0, 0},
    {133, 2740, 270, 2940, 315, "Insert", 1, 0},
    {134, 2740, 330, 2940, 375, "Delete", 1, 0},
    {135, 2740, 90, 2940, 135, "Exit", 1, 1},
    {136, 2740, 150, 2940, 195, "Quit", 1, 1},
    {137, 2740, 420, 2940, 465, "Reset", 1, 1},
};
// An empty text is not the same as a missing row: message 1 has a box and a blank text, while 7,
// 10, 12, 44 and 45 have no row and must be zero throughout.
const M kTablesMessages[] = {
    {1, 160, 150, 1000, 195, ""},
    {2, 160, 90, 560, 135, "Current Chronology"},
    {3, 160, 210, 1000, 255, ""},
    {4, 160, 270, 1000, 315, ""},
    {5, 160, 330, 1000, 375, ""},
    {6, 1040, 720, 1440, 765, "(Range limit 1 to 11)"},
    {8, 1520, 135, 1840, 180, ""},
    {9, 2400, 270, 2740, 315, "Insert a year"},
    {11, 440, 420, 1240, 465, "PARAMETER OPTIONS"},
    {13, 2680, 315, 2920, 360, "Segment"},
    {14, 2680, 435, 2920, 480, "Overlap"},
    {15, 2680, 555, 2920, 600, "Start Year"},
    {16, 1400, 120, 2080, 135, "Mean Tree Name"},
    {17, 800, 255, 1280, 300, "Select Insert (before) year"},
    {18, 800, 255, 1280, 300, "Select year to Delete"},
    {19, 1400, 120, 2080, 135, "Move Core"},
    {20, 1400, 1440, 1880, 1500, "Raw data output type"},
    {21, 2460, 1440, 2680, 1500, "Tucson.prn"},
    {22, 320, 540, 840, 585, "Use Spline Detrend"},
    {23, 320, 660, 840, 705, "Use AR Modelling"},
    {24, 320, 780, 840, 825, "Transform with Logs"},
    {25, 320, 600, 840, 645, "Spline - 50% cut off"},
    {26, 320, 720, 840, 765, "AR model - max years"},
    {27, 320, 840, 840, 885, "Correl segment length"},
    {28, 320, 900, 840, 945, "Correl segment overlap"},
    {29, 200, 180, 680, 225, "Choose a Chronology"},
    {30, 1800, 30, 2240, 75, "Leave the Program"},
    {31, 1400, 1540, 1880, 1560, "Chronology output type"},
    {32, 2280, 1540, 2460, 1560, "Index.prn"},
    {33, 1800, 150, 2240, 195, "Crossdate the Data"},
    {34, 1800, 270, 2240, 315, "Save raw '.RWW' file"},
    {35, 1800, 330, 2240, 375, "Save crn '.IND' file"},
    {36, 1800, 420, 2240, 465, "Tree Stats Report"},
    {37, 1800, 480, 2240, 525, "Correlation Report"},
    {38, 1800, 540, 2240, 585, "Ring Reader Format"},
    {39, 2400, 330, 2740, 375, "Delete a year"},
    {40, 2380, 90, 2720, 135, "Keep all changes"},
    {41, 2380, 150, 2720, 195, "Lose all changes"},
    {42, 2400, 420, 2740, 465, "Undo all edits"},
    {43, 200, 180, 1000, 225, "Choose a Tree"},
    {46, 200, 180, 1000, 225, "Choose a Pair of Trees"},
    {47, 200, 180, 1000, 225, "Choose Several Trees"},
    {48, 1040, 255, 1380, 300, "Line/Skeleton"},
    {49, 280, 255, 600, 300, "Indices/Raw"},
    {50, 1800, 255, 2040, 300, "Display width"},
};

// Gives each test a store freshly filled by set_up_graph(), so the tests see the starting tables
// and not labels or flags changed by a screen.
class VimoTables : public vimotest::VimoTest {
  protected:
    // The base set-up runs first, so whatever it does to the store happens before the tables are
    // written and cannot undo them.
    void SetUp() override {
        VimoTest::SetUp();
        vimoprocs::set_up_graph();
    }
};

// Works in two passes for buttons and messages alike: the listed records are compared field by
// field and their numbers collected, then every number that was not collected is checked to be
// empty. A record written under a wrong number therefore fails twice, once where it is absent and
// once where it is extra.
TEST_F(VimoTables, EveryRecordAsDocumented) {
    std::set<int> listed;
    for (const B& r : kTablesButtons) {
        // The expectations below do not stop at a failure, and the trace adds the record number to
        // each report.
        SCOPED_TRACE(r.k);
        listed.insert(r.k);
        const auto& b = vimodata::b(r.k);
        EXPECT_EQ(b.x1, r.x1);
        EXPECT_EQ(b.y1, r.y1);
        EXPECT_EQ(b.x2, r.x2);
        EXPECT_EQ(b.y2, r.y2);
        // Compares the whole padded string, so the length counts as well as the words: "Exit" has
        // to be followed by 56 blanks.
        EXPECT_EQ(b.label, core::pad(r.label, 60));
        EXPECT_EQ(b.on, r.on);
        EXPECT_EQ(b.hi, r.hi);
    }
    // Kept apart from the button numbers because the two tables count independently; number 1
    // exists in both.
    std::set<int> texts;
    for (const M& r : kTablesMessages) {
        SCOPED_TRACE(r.k);
        texts.insert(r.k);
        EXPECT_EQ(vimodata::mtext(r.k), core::pad(r.text, 60));
        const auto& m = vimodata::madd(r.k);
        EXPECT_EQ(m.x1, r.x1);
        EXPECT_EQ(m.y1, r.y1);
        EXPECT_EQ(m.x2, r.x2);
        EXPECT_EQ(m.y2, r.y2);
    }
    // Records outside the tables stay all zero.
    for (int k = 1; k <= vimodata::kButtons; ++k) {
        // Only numbers without a row go on to the zero check; a listed record with on = 0, such as
        // 21, still has a box and would fail it.
        if (listed.count(k) != 0)
            continue;
        SCOPED_TRACE(k);
        const auto& b = vimodata::b(k);
        // The bitwise or of the six ints is 0 only when each of them is 0, so one expectation
        // covers the record. Unlike a sum, it cannot let a negative and a positive value cancel
        // out.
        EXPECT_EQ(b.x1 | b.y1 | b.x2 | b.y2 | b.on | b.hi, 0);
        // Trimming accepts an empty string as well as one made of blanks, so the stored length of
        // an unwritten label is left open.
        EXPECT_EQ(core::rtrim(b.label), "");
    }
    for (int k = 1; k <= vimodata::kMessages; ++k) {
        if (texts.count(k) != 0)
            continue;
        const auto& m = vimodata::madd(k);
        EXPECT_EQ(m.x1 | m.y1 | m.x2 | m.y2, 0) << k;
        EXPECT_EQ(core::rtrim(vimodata::mtext(k)), "") << k;
    }
}

// Checks relations between records instead of single rows: which buttons start hidden, which
// records share one box, and which shown buttons start without highlight. An edit made to both the
// table above and the program can still break one of these.
TEST_F(VimoTables, NeverShownSharedBoxesAndStartColours) {
    // Of all the numbers gathered in this set, 103 is the only one with a row in the button table
    // (its on flag is 0); the others have no record. Buttons such as 21 or 69 also start with on =
    // 0 but are not listed here.
    std::set<int> never = {27, 68, 103, 116, 117, 118, 119, 138, 139, 140};
    // The three loops add the gaps between the screens' number ranges, here the one between
    // crossdating, ending at 35, and correlation, starting at 46.
    for (int k = 36; k <= 45; ++k)
        never.insert(k);
    for (int k = 53; k <= 59; ++k)
        never.insert(k);
    for (int k = 74; k <= 93; ++k)
        never.insert(k);
    for (int k : never)
        EXPECT_EQ(vimodata::b(k).on, 0) << k;

    // Compares the four box values only, since records sharing a place differ in label: 22 is
    // "NOT" and 23 is " OK", both at 1840, 105 to 1980, 150. Button 28 starts at the same corner
    // but ends at 2160, so it does not count as the same box.
    auto same_button = [](int a, int b) {
        const auto &p = vimodata::b(a), &q = vimodata::b(b);
        return p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
    };
    // The same test for message boxes. Message 29 would not match 43: both start at 200, 180, but
    // 29 ends at 680 and 43 at 1000.
    auto same_message = [](int a, int b) {
        const auto &p = vimodata::madd(a), &q = vimodata::madd(b);
        return p.x1 == q.x1 && p.y1 == q.y1 && p.x2 == q.x2 && p.y2 == q.y2;
    };
    EXPECT_TRUE(same_button(22, 23));
    EXPECT_TRUE(same_message(16, 19));
    EXPECT_TRUE(same_message(17, 18));
    EXPECT_TRUE(same_message(43, 46));
    // Together with the line before, this also fixes 46 and 47 to each other's box.
    EXPECT_TRUE(same_message(43, 47));

    // Shown buttons drawn in colour 7 (not highlighted); every other shown one in 14.
    const std::set<int> plain = {64, 65, 66, 67, 112, 113, 115, 127, 128, 129, 130, 131, 133, 134};
    for (int k = 1; k <= vimodata::kButtons; ++k) {
        // Hidden buttons have to be skipped: 104 and 132 start with hi = 0 but are not in the
        // plain set, so they would fail the check below, as would the empty records.
        if (vimodata::b(k).on == 0)
            continue;
        // Tests both directions: a button in the set must have hi = 0 and any other shown one hi =
        // 1. In the row of buttons 126 to 131, for example, 126 starts highlighted and 127 to 131
        // do not.
        EXPECT_EQ(vimodata::b(k).hi, plain.count(k) != 0 ? 0 : 1) << k;
    }
}

} // namespace
