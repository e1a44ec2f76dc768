/*
 * Checks the filled tables against a second, independent account of the same screens. The expected
 * records are built as two maps keyed by record number, partly written out and partly computed
 * from row positions, and add_display_menu() completes both maps before they are compared. The
 * fixture plants junk in unnamed records and then runs kesta_setup(), so each test sees freshly
 * filled tables. One test compares record by record, one applies general layout rules without
 * using the maps, and one reads the scalar start values.
 */
#include "standardiser/tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/kesta_setup.h"

namespace {

// The records as the screens list them, written out screen by screen, rows as the screens lay
// them out (not as the set-up's runs), labels as the screens show them.
struct Btn {
    // Filled by position in the lists below: left, top, right, bottom.
    int x1, y1, x2, y2;
    // Written without trailing blanks; the comparison pads it to the width of the table's labels.
    std::string label;
    // Shown and highlighted, in that order, and written out in every row so that the defaults of
    // the set-up's runs are not taken for granted here.
    int on, hi;
};
// Messages are compared by box and text alone, since they have no flags.
struct Msg {
    int x1, y1, x2, y2;
    std::string text;
};

// Leaves out the display menu's on/off buttons, apply buttons and two grids. These come from
// add_display_menu(), so the map is not complete until that has run.
std::map<int, Btn> expected_buttons() {
    // Keyed by number, so the order of the rows does not matter. A number listed twice would count
    // once and raise no error, so a new row needs a number that is still free.
    std::map<int, Btn> e = {
        {268, {150, 30, 400, 75, "", 1, 0}},
        // start menu
        {452, {600, 120, 1000, 165, " ?", 1, 1}},
        {453, {600, 180, 1480, 225, " ?", 1, 1}},
        {454, {2600, 30, 2800, 75, "Quit", 1, 1}},
        {455, {2600, 270, 2800, 315, "Detrend", 1, 1}},
        {456, {2600, 330, 2800, 375, "Detrend", 1, 1}},
        {457, {2600, 450, 2800, 495, "", 0, 0}},
        {458, {2600, 450, 2800, 495, "Figures", 1, 1}},
        {459, {2600, 510, 2800, 555, "", 0, 0}},
        {460, {2600, 510, 2800, 555, "", 0, 0}},
        {461, {2600, 510, 2800, 555, "", 0, 0}},
        {462, {2600, 510, 2800, 555, "", 0, 0}},
        {463, {2600, 510, 2800, 555, "Vantle", 1, 1}},
        {464, {2600, 510, 2800, 555, "", 0, 0}},
        {465, {2600, 510, 2800, 555, "", 0, 0}},
        // option panel
        {1, {2560, 160, 2860, 205, "", 1, 1}},
        {2, {2560, 220, 2860, 265, "", 1, 1}},
        {3, {2560, 280, 2860, 325, "", 1, 1}},
        {4, {2560, 340, 2860, 385, "", 1, 1}},
        {8, {2560, 400, 2860, 445, "", 1, 1}},
        {20, {2865, 400, 2960, 445, "", 0, 1}},
        {6, {2560, 460, 2860, 505, "", 1, 1}},
        {7, {2560, 520, 2860, 565, "", 1, 1}},
        {5, {2560, 580, 2860, 625, "", 1, 1}},
        {9, {2560, 640, 2860, 685, "", 1, 1}},
        {13, {2865, 640, 2960, 685, "", 0, 1}},
        {10, {2560, 700, 2860, 745, "", 1, 1}},
        {16, {2865, 700, 2960, 745, "", 0, 1}},
        {11, {2560, 760, 2860, 805, "", 1, 1}},
        {12, {2560, 820, 2860, 865, "", 1, 1}},
        {17, {2865, 820, 2960, 865, "", 0, 1}},
        {18, {2560, 880, 2860, 925, "", 1, 1}},
        {19, {2060, 95, 2300, 140, "No Sort", 1, 1}},
        {21, {1980, 155, 2080, 200, "  0", 1, 1}},
        {23, {2700, 30, 2820, 75, "Quit", 1, 1}},
        {24, {1400, 30, 2300, 75, " ?", 1, 1}},
        {26, {60, 415, 320, 460, "Calc CRN", 1, 1}},
        {31, {60, 495, 320, 540, "Save Data", 1, 1}},
        {33, {60, 575, 320, 620, "Save Plot", 1, 1}},
        {34, {60, 655, 320, 700, "Display Opt", 1, 1}},
        {38, {60, 735, 320, 780, "Save Params", 1, 1}},
        {35, {60, 815, 320, 860, "Select RCS", 1, 1}},
        {36, {60, 895, 320, 940, "Tree Menu", 1, 1}},
        {51, {2865, 1540, 2960, 1585, "", 0, 1}},
        {52, {2865, 1600, 2960, 1645, "", 0, 1}},
        // tree buttons
        {55, {2180, 120, 2420, 165, "No Sort", 1, 1}},
        {56, {960, 60, 1160, 105, "Previous", 1, 1}},
        {57, {960, 120, 1080, 165, "Next", 1, 1}},
        {58, {540, 90, 880, 135, "", 1, 1}},
        {59, {2800, 30, 2920, 75, "Exit", 1, 1}},
        {60, {1440, 90, 1760, 135, "Save Plot", 1, 1}},
        {61, {1440, 150, 1760, 195, "Display Opt", 1, 1}},
        // display menu, other records
        {66, {2360, 220, 2840, 265, "Save as Default", 1, 1}},
        {67, {2760, 30, 2880, 75, "Exit", 1, 1}},
        {190, {2340, 1260, 2750, 1305, "", 1, 1}},
        {191, {2620, 1440, 2900, 1485, "", 1, 1}},
        {192, {2620, 1500, 2900, 1545, "", 1, 1}},
        {193, {2620, 1560, 2900, 1605, "", 1, 1}},
        // save menu
        {199, {2600, 30, 2740, 75, "Exit", 1, 1}},
        {200, {1280, 530, 1600, 575, "", 1, 1}},
        {201, {2080, 530, 2260, 575, "Append", 1, 1}},
        {202, {880, 800, 1280, 845, "work", 1, 1}},
        {203, {1360, 800, 1760, 845, "crns", 1, 1}},
        {204, {2240, 800, 2440, 845, "Save CRN", 1, 1}},
        {205, {1280, 1250, 1560, 1295, "", 1, 1}},
        {206, {2240, 1430, 2440, 1475, "Save RAW", 1, 1}},
        {207, {880, 1430, 1280, 1475, "work", 1, 1}},
        {208, {1360, 1430, 1760, 1475, "rawdata", 1, 1}},
        {209, {2520, 1250, 2760, 1295, "No Sort", 1, 1}},
        // RCS selection menu
        {235, {2360, 160, 2600, 205, "No Sort", 1, 1}},
        {236, {960, 70, 1160, 115, "Previous", 1, 1}},
        {237, {960, 130, 1080, 175, "Next", 1, 1}},
        {238, {540, 90, 880, 135, "", 1, 1}},
        {239, {2840, 30, 2960, 75, "Exit", 1, 1}},
        {240, {1640, 100, 1960, 145, "Save SRCS", 1, 1}},
        {241, {1640, 160, 1960, 205, "Load SRCS", 1, 1}},
        {242, {2360, 100, 2600, 145, "Calc CRN", 1, 1}},
        {254, {2740, 240, 2900, 285, "as DET", 1, 1}},
        {255, {200, 200, 2400, 1700, "", 1, 0}},
        {256, {2080, 30, 2200, 75, "Exit", 1, 1}},
        {257, {1000, 140, 1320, 185, "Prev Page", 0, 1}},
        {258, {1400, 140, 1720, 185, "Next Page", 0, 1}},
        // file and tree lists
        {264, {200, 200, 2400, 1700, "", 1, 0}},
        {265, {2080, 30, 2200, 75, "Exit", 1, 1}},
        {266, {1000, 120, 1320, 185, "Prev Page", 0, 1}},
        {267, {1400, 120, 1720, 185, "Next Page", 0, 1}},
        // figure menu
        {271, {200, 200, 2400, 1700, "", 1, 1}},
        {272, {2700, 30, 2900, 75, "Continue", 1, 1}},
        {273, {1400, 30, 2350, 75, " ?", 1, 1}},
    };
    // In the order of the buttons 41 to 50. The set-up takes these labels from idtlab(), so
    // writing them out here also checks that lookup and its order.
    const char* curves[] = {"No Detrend", "Exp/Any Line", "Exp/Neg Line", "Sloping line",  "Neg Slope Line",
                            "Horiz Line", "Hugershoff",   "General Exp",  "Splin 50% Var", "Splin 50% -N"};
    // The pitch is 60 for a box 45 high, which leaves 15 units between rows. The last two land at
    // y 1540 and 1600, level with the number fields 51 and 52 to their right, so the column and
    // those fields have to move together.
    for (int i = 0; i <= 9; ++i)
        e[41 + i] = {2560, 1060 + 60 * i, 2860, 1105 + 60 * i, curves[i], 1, 0};
    // Left column of the save menu, buttons 211 to 218; the last one starts at y 720.
    for (int i = 0; i <= 7; ++i)
        e[211 + i] = {600, 300 + 60 * i, 720, 345 + 60 * i, "Off", 1, 0};
    // The numbers go straight on from 218, but the block starts again at y 900, so it cannot be
    // one run with the eight above.
    for (int i = 0; i <= 5; ++i)
        e[219 + i] = {600, 900 + 60 * i, 720, 945 + 60 * i, "Off", 1, 0};
    // One blank more before a single digit keeps all the labels six characters long: "DET  9" and
    // "DET 10". The number shown is i + 1, so button 243 is "DET  1" and button 253 is "DET 11".
    for (int i = 0; i <= 10; ++i)
        e[243 + i] = {
            2740, 390 + 60 * i, 2900, 435 + 60 * i, (i < 9 ? "DET  " : "DET ") + std::to_string(i + 1), 1, 0};
    return e;
}

// Like the button list, this one is completed by add_display_menu(), which adds the row captions
// and the row names of the grids.
std::map<int, Msg> expected_messages() {
    std::map<int, Msg> e = {
        {268, {10, 30, 150, 75, "Status"}},
        {303, {160, 120, 600, 165, "File List Filename"}},
        {304, {160, 180, 600, 225, "Current chronology"}},
        {305, {1480, 180, 1920, 225, " - does not exist?"}},
        {306, {1000, 120, 1440, 165, " - does not exist?"}},
        {307, {2120, 30, 2600, 75, "Leave the Program"}},
        {308, {2170, 270, 2600, 315, "Curve-fit Detrend"}},
        {309, {2170, 330, 2600, 375, "RCS Detrend"}},
        {311, {2170, 450, 2600, 495, "Reports/Figures menu"}},
        {316, {2170, 510, 2600, 555, "Vantle Paper"}},
        {319, {2280, 180, 2600, 225, "Choose a Plot/Action"}},
        {1, {2560, 100, 2960, 145, "Chronology Options"}},
        {2, {60, 335, 320, 380, "Menu Options"}},
        {20, {1780, 95, 2060, 140, "Sort Trees by"}},
        {21, {1720, 155, 1980, 200, "Ignore first"}},
        {22, {2100, 155, 2200, 200, "rings"}},
        {23, {2440, 30, 2700, 75, "Exit Program"}},
        {24, {1200, 30, 1400, 75, "Data File"}},
        {41, {2530, 1000, 2960, 1045, "Curve-fitting Options"}},
        {7, {170, 90, 540, 135, "Current Tree Name"}},
        {8, {2470, 30, 2800, 75, "Leave Tree Menu"}},
        {9, {1200, 30, 1600, 75, "Current Chronology"}},
        {55, {1900, 120, 2180, 165, "Sort Trees by"}},
        {56, {1600, 30, 2200, 75, "Chronology"}},
        {27, {180, 200, 640, 245, "RCS Curve Display Options"}},
        {26, {180, 740, 640, 785, "Chronology Display Options"}},
        {28, {180, 1280, 640, 1325, "Tree Display Options"}},
        {29, {725, 200, 825, 245, "Apply"}},
        {102, {1300, 200, 1700, 245, "Individual RCS Curves"}},
        {106, {1100, 260, 1500, 305, "Smooth    Mean"}},
        {110, {1500, 260, 1820, 305, "S.Dev      S.Err"}},
        {103, {1300, 980, 1700, 1025, "Individual Chronologies"}},
        {107, {1100, 1040, 1500, 1085, "Smooth    Mean"}},
        {111, {1500, 1040, 1820, 1085, "S.Dev      S.Err"}},
        {30, {2340, 1380, 2900, 1425, "Line description to apply"}},
        {67, {2360, 30, 2760, 75, "Leave Display Menu"}},
        {190, {2280, 1200, 2900, 1245, "Turn on/off or change line style"}},
        {191, {2280, 1440, 2620, 1485, "Line Thickness"}},
        {192, {2280, 1500, 2620, 1545, "Line Style"}},
        {193, {2280, 1560, 2620, 1605, "Line Colour"}},
        {10, {200, 240, 720, 285, "Series to Save"}},
        {11, {1840, 740, 2080, 785, "Extension"}},
        {12, {1880, 800, 2080, 845, ".crn"}},
        {13, {1840, 1250, 1900, 1295, "Extension"}},
        {199, {2250, 30, 2600, 75, "Leave Save Menu"}},
        {200, {880, 530, 1240, 575, "Chronology Format"}},
        {201, {1680, 530, 2040, 575, "New File or Append"}},
        {202, {960, 740, 1360, 785, "Directory"}},
        {203, {1440, 740, 1840, 785, "File Name"}},
        {204, {2180, 740, 2500, 785, "Save Chronology"}},
        {205, {880, 1250, 1240, 1295, "RAW Data Format"}},
        {206, {2180, 1370, 2500, 1415, "Save RAW Data"}},
        {207, {960, 1370, 1360, 1415, "Directory"}},
        {208, {1440, 1370, 1840, 1415, "File Name"}},
        {209, {2240, 1250, 2520, 1295, "Sort Trees by"}},
        {235, {2080, 160, 2360, 205, "Sort Trees by"}},
        {236, {1800, 30, 2320, 75, "Chronology"}},
        {237, {80, 90, 540, 135, "Current Tree Name"}},
        {238, {2480, 30, 2840, 75, "Leave Tree Menu"}},
        {239, {1400, 30, 1800, 75, "Current Chronology"}},
        {249, {2540, 240, 2740, 285, "RCS curve"}},
        {250, {2600, 1280, 2940, 1325, "Selected Options"}},
        {254, {2650, 330, 2940, 375, "Selected DET"}},
        {255, {1700, 30, 2080, 75, "Leave RCS select"}},
        {257, {200, 155, 320, 200, "R = RCS curve, D = Detrend Curve"}},
        {4, {200, 150, 680, 200, "Choose a File/Tree"}},
        {5, {1700, 30, 2080, 75, "Leave file select"}},
        {271, {200, 155, 680, 200, "Choose a Plot/Action"}},
        {273, {1000, 30, 1400, 75, "Current chronology"}},
    };
    // One for each of the messages 14 to 19, from top to bottom.
    const char* ext[] = {".rww", ".trn", ".sfm", ".crv", ".ind", ".res"};
    for (int i = 0; i <= 5; ++i)
        e[14 + i] = {1880, 1310 + 60 * i, 2080, 1355 + 60 * i, ext[i]};
    // The pitch equals the height of the box, so these six lines touch: 1340 to 1385, then 1385 to
    // 1430. They start empty, but their boxes must already be in place.
    for (int i = 0; i <= 5; ++i)
        e[243 + i] = {2600, 1340 + 45 * i, 2940, 1385 + 45 * i, ""};
    // Captions of two blocks in one array: the first eight belong to 211 to 218, the other six to
    // 219 to 224.
    const char* captions[] = {"Mean RCS curve",    "Smooth RCS curve",     "RCS Stand. Dev.",
                              "RCS Stan. Error",   "Chronology",           "CRN Stand. Dev.",
                              "Smooth Chronology", "Save Multiple Series", "Tree Measurments",
                              "Tree Transformed",  "Sig-Free Measures",    "Detrending Curve",
                              "Tree Indices",      "Tree AR Indices"};
    // A caption has the number of the button beside it and ends at x 600, where that button
    // begins.
    for (int k = 211; k <= 224; ++k) {
        // The second block restarts at y 900 instead of following on: 218 gives 300 + 60 * 7 =
        // 720, and 219 gives 900 + 0. The index into the captions has no such break.
        const int y1 = k <= 218 ? 300 + 60 * (k - 211) : 900 + 60 * (k - 219);
        e[k] = {160, y1, 600, y1 + 45, captions[k - 211]};
    }
    return e;
}

// The display menu's line table: row y1, caption message (= on/off button), caption, apply button.
struct DisplayRow {
    // One number for two records: k is both the caption's message and the on/off button or number
    // field beside it.
    int y1, k;
    const char* caption;
    // 0 where the row has no apply button, as with the year rows and the spline stiffness.
    int apply;
};
// Listed from top to bottom, so the numbers in k jump: 81 and 82 come between 72 and 73. The apply
// buttons run without a gap from 88 to 100, skipping the rows that have none.
const DisplayRow kDisplayRows[] = {
    {260, 68, "Mean RCS curve", 88},    {320, 69, "Smooth RCS curve", 89}, {380, 70, "RCS Stand. Dev.", 90},
    {440, 71, "RCS Stan. Error", 91},   {500, 72, "RCS ring count", 92},   {560, 81, "RCS First Year", 0},
    {620, 82, "RCS Last Year", 0},      {800, 73, "Chronology", 93},       {860, 74, "CRN Stand. Dev.", 94},
    {920, 75, "CRN ring count", 95},    {980, 76, "Smooth CRN", 96},       {1040, 83, "CRN First Year", 0},
    {1100, 84, "CRN Last Year", 0},     {1160, 85, "Spline Stiffness", 0}, {1340, 77, "Tree Measurments", 97},
    {1400, 78, "Detrending Curve", 98}, {1460, 79, "Tree Indices", 99},    {1520, 80, "Tree chronology", 100},
    {1580, 86, "Tree First Year", 0},   {1640, 87, "Tree Last Year", 0},
};

// Changes both maps in place. It has to run before the comparison, because a record missing from a
// map is expected to be blank in the table.
void add_display_menu(std::map<int, Btn>& eb, std::map<int, Msg>& em) {
    for (const auto& r : kDisplayRows) {
        // The caption ends at x 520, where the button of the same row starts.
        em[r.k] = {80, r.y1, 520, r.y1 + 45, r.caption};
        // Rows 68 to 79 start as "On". Row 80 has an apply button like them but starts with a
        // blank label, as do the number fields 81 to 87, so having an apply button does not decide
        // the label.
        eb[r.k] = {520, r.y1, 640, r.y1 + 45, r.k >= 68 && r.k <= 79 ? "On" : "", 1, 1};
        // Without this test the rows marked 0 would put an entry under key 0, which is no record,
        // and the count of named buttons would no longer agree.
        if (r.apply > 0)
            eb[r.apply] = {710, r.y1, 810, r.y1 + 45, "", 1, 1};
    }
    // Shared by both grids; only the ending " RCS" or " CRN" differs.
    const char* ord[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th"};
    // Rows count from 1 and columns from 0, so the formulas below use r - 1 but plain c.
    for (int r = 1; r <= 11; ++r) {
        for (int c = 0; c < 4; ++c) {
            const int x1 = 1100 + 200 * c;
            // The two grids have the same shape, the second 780 units lower. The first ends at y
            // 920 + 45 = 965, well above the 1100 where the second begins.
            const int ya = 320 + 60 * (r - 1), yb = 1100 + 60 * (r - 1);
            // Four numbers to a row. Row 3, column 2 is 101 + 8 + 2 = 111 at (1500, 440); the
            // set-up reaches the same box from record 10, as 10 % 4 = 2 and 10 / 4 = 2. The last
            // one is 144, so the second grid can start at 145.
            eb[101 + 4 * (r - 1) + c] = {x1, ya, x1 + 100, ya + 45, "", 1, 1};
            eb[145 + 4 * (r - 1) + c] = {x1, yb, x1 + 100, yb + 45, "", 1, 1};
        }
        const int ya = 320 + 60 * (r - 1), yb = 1100 + 60 * (r - 1);
        // A row name takes the number of the first button in its row: 101, 105, ... 141. That
        // leaves the headings 102, 103, 106, 107, 110 and 111 from expected_messages() untouched.
        em[101 + 4 * (r - 1)] = {1860, ya, 2020, ya + 45, std::string(ord[r - 1]) + " RCS"};
        em[145 + 4 * (r - 1)] = {1860, yb, 2020, yb + 45, std::string(ord[r - 1]) + " CRN"};
    }
}

class Tables : public ::testing::Test {
  protected:
    void SetUp() override {
        // The program in force is shared state that other tests switch, so it is set here instead
        // of relying on whatever ran before.
        core::set_program(core::Program::kesta);
        // Comes before the junk is planted, so that only kesta_setup() can be what removes it.
        testsupport::reset_all();
        // Leftovers that the set-up must clear (records it does not name stay empty).
        detdata::b(300) = {1, 2, 3, 4, "junk", 1, 1};
        // Number 256 is a named button but not a named message, so this also shows that the two
        // tables are cleared separately.
        detdata::mtext(256) = "junk";
        detdata::madd(256) = {1, 2, 3, 4};
        // Last, so that the tests read the tables as the set-up leaves them, before any menu has
        // run.
        kestaprocs::kesta_setup();
    }
};

// Goes through the table and not through the expected map, so that a record the set-up fills
// without being listed fails as well as one that is missing or wrong.
TEST_F(Tables, EveryRecordMatchesTheScreensLists) {
    auto eb = expected_buttons();
    auto em = expected_messages();
    add_display_menu(eb, em);
    // Counts the listed buttons met on the way through the table. A listed number outside 1 to
    // kButtons would never be met, and the total would then fall short of the size of the map.
    int named = 0;
    for (int k = 1; k <= detdata::kButtons; ++k) {
        const auto& got = detdata::b(k);
        SCOPED_TRACE("button " + std::to_string(k));
        const auto it = eb.find(k);
        // For an unlisted number the expected record is hidden, without a box and with a blank
        // label. That is what catches the junk planted in button 300.
        const Btn want = it != eb.end() ? it->second : Btn{0, 0, 0, 0, "", 0, 0};
        named += it != eb.end();
        EXPECT_EQ(got.x1, want.x1);
        EXPECT_EQ(got.y1, want.y1);
        EXPECT_EQ(got.x2, want.x2);
        EXPECT_EQ(got.y2, want.y2);
        // The width is written as 60 and not as kLabel, so a change of the constant shows up here.
        EXPECT_EQ(got.label, core::pad(want.label, 60));
        EXPECT_EQ(got.on, want.on);
        EXPECT_EQ(got.hi, want.hi);
    }
    for (int k = 1; k <= detdata::kMessages; ++k) {
        SCOPED_TRACE("message " + std::to_string(k));
        const auto it = em.find(k);
        // The junk planted in message 256 is caught through this blank record.
        const Msg want = it != em.end() ? it->second : Msg{0, 0, 0, 0, ""};
        EXPECT_EQ(detdata::madd(k).x1, want.x1);
        EXPECT_EQ(detdata::madd(k).y1, want.y1);
        EXPECT_EQ(detdata::madd(k).x2, want.x2);
        EXPECT_EQ(detdata::madd(k).y2, want.y2);
        EXPECT_EQ(detdata::mtext(k), core::pad(want.text, 60));
    }
    // Every number the screens use is named; none of 274-451 or 466-480.
    EXPECT_EQ(named, static_cast<int>(eb.size()));
    // Checks the expected list itself: a number put by mistake into the unused ranges fails here
    // even if the set-up had the same mistake.
    for (const auto& [k, v] : eb)
        EXPECT_TRUE(k <= 273 || (k >= 452 && k <= 465)) << k;
}

// Needs no expected lists, so it still says something about a record that was mistyped in the same
// way in the set-up and in the lists.
TEST_F(Tables, BoxesFollowTheLayoutRules) {
    // Every box on the page's usable part; 45 units high except the grids, the name list's page
    // buttons and message 4.
    auto check = [](int k, int x1, int y1, int x2, int y2, int high) {
        // A box of zeros belongs to a number that has no record, and no layout rule applies to it.
        // A box with just some zeros is still checked.
        if (x1 == 0 && y1 == 0 && x2 == 0 && y2 == 0)
            return;
        // The checks do not stop at the first failure, and each prints the record number, so one
        // run reports every box that is out of place. The limits are inclusive: the status caption
        // starts exactly at x 10, and several boxes end exactly at 2960.
        EXPECT_GE(x1, 10) << k;
        EXPECT_LE(x2, 2960) << k;
        EXPECT_GE(y1, 30) << k;
        EXPECT_LE(y2, 1745) << k;
        // Only the width needs this test, as the exact height below already rules out a box turned
        // upside down.
        EXPECT_LT(x1, x2) << k;
        EXPECT_EQ(y2 - y1, high) << k;
    };
    for (int k = 1; k <= detdata::kButtons; ++k) {
        const auto& c = detdata::b(k);
        // 1500 is the span of the large grids, from y 200 to 1700. The page buttons 266 and 267
        // run from 120 to 185, which is 65, while the similar pair 257 and 258 starts at 140 and
        // keeps to 45.
        const int high = (k == 255 || k == 264 || k == 271) ? 1500 : (k == 266 || k == 267) ? 65 : 45;
        check(k, c.x1, c.y1, c.x2, c.y2, high);
    }
    for (int k = 1; k <= detdata::kMessages; ++k) {
        const auto& m = detdata::madd(k);
        // Message 4 runs from y 150 to 200. The height depends on the number alone, so a new
        // record of another height needs its own case here.
        check(k, m.x1, m.y1, m.x2, m.y2, k == 4 ? 50 : 45);
    }
}

// Read straight after the set-up, since a menu may change any of these once it runs.
TEST_F(Tables, ScalarSettings) {
    using namespace detdata;
    EXPECT_EQ(bhigh, 14);
    EXPECT_EQ(bred, 0);
    EXPECT_EQ(cur, 8);
    EXPECT_EQ(dirc, "work");
    EXPECT_EQ(dirr, "work");
    EXPECT_EQ(namc, "crns");
    EXPECT_EQ(namr, "rawdata");
    EXPECT_EQ(cdsp, 40); // the standard smoothing stiffness, shown and used from the first calculation
    // Years for the one spline and a negative percentage for the other; the menu tests rely on
    // these two values when a number typed into a field is refused and the old one stays.
    EXPECT_EQ(idtsl, 100);
    EXPECT_EQ(idtsn, -66);
}

} // namespace
