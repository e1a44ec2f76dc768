/*
 * Expands two compact lists of runs into the shared button and message tables in detdata. A run
 * stands for one record or for a regular row, column or grid of them: each() steps through it,
 * works out every record's number and box, and asks text_of() for its label. kesta_setup() blanks
 * both tables, writes the runs over them and then sets the scalar start values, so the blanking
 * has to stay first. Because all of this is shared state, a further call puts back the start
 * labels and flags, whatever has been changed in the meantime.
 */
#include "standardiser/tables.h"

#include <string>
#include <string_view>

#include "core/text.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"

namespace kestaprocs {

namespace {

// A run of n records numbered no, no + dn, ...; record j (from 0) has the box (x1, y1)-(x2, y2)
// moved by (j % per) * dx across and (j / per) * dy down. The text is the label of every record,
// or with "|" one label per record, or "@idt" for the curve-fit labels of codes 0, 1, ...
// Messages have no flags: on and hi are 0 in their rows.
struct Run {
    // Number of record 0, used directly as the index in b(k) or in mtext(k) and madd(k).
    int no;
    // Corners of record 0 only; the boxes of the other records are worked out from it in each().
    int x1, y1, x2, y2;
    // With "|" the text must hold n labels. An empty text is allowed and gives a label of blanks.
    const char* text;
    // A record with 0 here still gets its box and number, so it can be shown later without being
    // laid out again; button 20 starts that way.
    int on = 1; // shown
    int hi = 1; // highlighted
    // The rows are filled by position, so a run that needs n must write out on and hi before it,
    // even at their usual values.
    int n = 1;
    // Left at 0 in a run of several records, it stacks them on one box: buttons 459 to 462 all lie
    // at (2600, 510)-(2800, 555).
    int dy = 0;
    // Records side by side before the next row starts. It is a divisor in each(), so it must not
    // be 0; at 1 the run is a single column and dx has no effect.
    int per = 1;
    int dx = 0;
    // Step between record numbers. The grid captions use 4, so they take the numbers 101, 105, ...
    // 141, which are those of the first button in each grid row.
    int dn = 1;
};

// clang-format off
const Run kButtons[] = {
    // status field (every screen)
    {268, 150, 30, 400, 75, "", 1, 0},
    // start menu
    {452, 600, 120, 1000, 165, " ?"},
    {453, 600, 180, 1480, 225, " ?"},
    {454, 2600, 30, 2800, 75, "Quit"},
    {455, 2600, 270, 2800, 315, "Detrend"},
    {456, 2600, 330, 2800, 375, "Detrend"},
    {457, 2600, 450, 2800, 495, "", 0, 0},
    {458, 2600, 450, 2800, 495, "Figures"},
    {459, 2600, 510, 2800, 555, "", 0, 0, 4},
    {463, 2600, 510, 2800, 555, "Vantle"},
    {464, 2600, 510, 2800, 555, "", 0, 0, 2},
    // option panel of the RCS and curve-fit menus
    {1, 2560, 160, 2860, 205, ""},
    {2, 2560, 220, 2860, 265, ""},
    {3, 2560, 280, 2860, 325, ""},
    {4, 2560, 340, 2860, 385, ""},
    {8, 2560, 400, 2860, 445, ""},
    {20, 2865, 400, 2960, 445, "", 0, 1},
    {6, 2560, 460, 2860, 505, ""},
    {7, 2560, 520, 2860, 565, ""},
    {5, 2560, 580, 2860, 625, ""},
    {9, 2560, 640, 2860, 685, ""},
    {13, 2865, 640, 2960, 685, "", 0, 1},
    {10, 2560, 700, 2860, 745, ""},
    {16, 2865, 700, 2960, 745, "", 0, 1},
    {11, 2560, 760, 2860, 805, ""},
    {12, 2560, 820, 2860, 865, ""},
    {17, 2865, 820, 2960, 865, "", 0, 1},
    {18, 2560, 880, 2860, 925, ""},
    {19, 2060, 95, 2300, 140, "No Sort"},
    {21, 1980, 155, 2080, 200, "  0"},
    {23, 2700, 30, 2820, 75, "Quit"},
    {24, 1400, 30, 2300, 75, " ?"},
    {26, 60, 415, 320, 460, "Calc CRN"},
    {31, 60, 495, 320, 540, "Save Data"},
    {33, 60, 575, 320, 620, "Save Plot"},
    {34, 60, 655, 320, 700, "Display Opt"},
    {38, 60, 735, 320, 780, "Save Params"},
    {35, 60, 815, 320, 860, "Select RCS"},
    {36, 60, 895, 320, 940, "Tree Menu"},
    {41, 2560, 1060, 2860, 1105, "@idt", 1, 0, 10, 60},
    {51, 2865, 1540, 2960, 1585, "", 0, 1},
    {52, 2865, 1600, 2960, 1645, "", 0, 1},
    // tree buttons of the tree menu and the curve-fit menu
    {55, 2180, 120, 2420, 165, "No Sort"},
    {56, 960, 60, 1160, 105, "Previous"},
    {57, 960, 120, 1080, 165, "Next"},
    {58, 540, 90, 880, 135, ""},
    {59, 2800, 30, 2920, 75, "Exit"},
    {60, 1440, 90, 1760, 135, "Save Plot"},
    {61, 1440, 150, 1760, 195, "Display Opt"},
    // display menu: on/off buttons and number fields (x 520-640), apply buttons (x 710-810)
    {68, 520, 260, 640, 305, "On", 1, 1, 5, 60},
    {81, 520, 560, 640, 605, "", 1, 1, 2, 60},
    {73, 520, 800, 640, 845, "On", 1, 1, 4, 60},
    {83, 520, 1040, 640, 1085, "", 1, 1, 3, 60},
    {77, 520, 1340, 640, 1385, "On", 1, 1, 3, 60},
    {80, 520, 1520, 640, 1565, ""},
    {86, 520, 1580, 640, 1625, "", 1, 1, 2, 60},
    {88, 710, 260, 810, 305, "", 1, 1, 5, 60},
    {93, 710, 800, 810, 845, "", 1, 1, 4, 60},
    {97, 710, 1340, 810, 1385, "", 1, 1, 4, 60},
    // display menu: per-curve grid, 11 rows of 4 (RCS curves, then chronologies)
    {101, 1100, 320, 1200, 365, "", 1, 1, 44, 60, 4, 200},
    {145, 1100, 1100, 1200, 1145, "", 1, 1, 44, 60, 4, 200},
    {66, 2360, 220, 2840, 265, "Save as Default"},
    {67, 2760, 30, 2880, 75, "Exit"},
    {190, 2340, 1260, 2750, 1305, ""},
    {191, 2620, 1440, 2900, 1485, ""},
    {192, 2620, 1500, 2900, 1545, ""},
    {193, 2620, 1560, 2900, 1605, ""},
    // save menu
    {199, 2600, 30, 2740, 75, "Exit"},
    {200, 1280, 530, 1600, 575, ""},
    {201, 2080, 530, 2260, 575, "Append"},
    {202, 880, 800, 1280, 845, "work"},
    {203, 1360, 800, 1760, 845, "crns"},
    {204, 2240, 800, 2440, 845, "Save CRN"},
    {205, 1280, 1250, 1560, 1295, ""},
    {206, 2240, 1430, 2440, 1475, "Save RAW"},
    {207, 880, 1430, 1280, 1475, "work"},
    {208, 1360, 1430, 1760, 1475, "rawdata"},
    {209, 2520, 1250, 2760, 1295, "No Sort"},
    {211, 600, 300, 720, 345, "Off", 1, 0, 8, 60},
    {219, 600, 900, 720, 945, "Off", 1, 0, 6, 60},
    // RCS selection menu and its tree grid
    {235, 2360, 160, 2600, 205, "No Sort"},
    {236, 960, 70, 1160, 115, "Previous"},
    {237, 960, 130, 1080, 175, "Next"},
    {238, 540, 90, 880, 135, ""},
    {239, 2840, 30, 2960, 75, "Exit"},
    {240, 1640, 100, 1960, 145, "Save SRCS"},
    {241, 1640, 160, 1960, 205, "Load SRCS"},
    {242, 2360, 100, 2600, 145, "Calc CRN"},
    {243, 2740, 390, 2900, 435,
     "DET  1|DET  2|DET  3|DET  4|DET  5|DET  6|DET  7|DET  8|DET  9|DET 10|DET 11", 1, 0, 11, 60},
    {254, 2740, 240, 2900, 285, "as DET"},
    {255, 200, 200, 2400, 1700, "", 1, 0},
    {256, 2080, 30, 2200, 75, "Exit"}, // above the grid, as the file and tree lists' Exit
    {257, 1000, 140, 1320, 185, "Prev Page", 0, 1},
    {258, 1400, 140, 1720, 185, "Next Page", 0, 1},
    // file and tree lists
    {264, 200, 200, 2400, 1700, "", 1, 0},
    {265, 2080, 30, 2200, 75, "Exit"},
    {266, 1000, 120, 1320, 185, "Prev Page", 0, 1},
    {267, 1400, 120, 1720, 185, "Next Page", 0, 1},
    // figure menu
    {271, 200, 200, 2400, 1700, ""},
    {272, 2700, 30, 2900, 75, "Continue"},
    {273, 1400, 30, 2350, 75, " ?"},
};

// Message numbers are a series of their own, so a number can stand in both tables. Often the two
// belong together: message 23 "Exit Program" ends at x 2700, where button 23 "Quit" begins. Others
// do not: message 7 is the caption of button 58, not of button 7. The captions that step by 4
// leave gaps, and the headings 102, 103, 106, 107, 110 and 111 use some of them, so a new message
// has to avoid both sets. A number written twice would keep the later row.
const Run kMessages[] = {
    {268, 10, 30, 150, 75, "Status", 0, 0},
    // start menu
    {303, 160, 120, 600, 165, "File List Filename", 0, 0},
    {304, 160, 180, 600, 225, "Current chronology", 0, 0},
    {305, 1480, 180, 1920, 225, " - does not exist?", 0, 0},
    {306, 1000, 120, 1440, 165, " - does not exist?", 0, 0},
    {307, 2120, 30, 2600, 75, "Leave the Program", 0, 0},
    {308, 2170, 270, 2600, 315, "Curve-fit Detrend", 0, 0},
    {309, 2170, 330, 2600, 375, "RCS Detrend", 0, 0},
    {311, 2170, 450, 2600, 495, "Reports/Figures menu", 0, 0},
    {316, 2170, 510, 2600, 555, "Vantle Paper", 0, 0},
    {319, 2280, 180, 2600, 225, "Choose a Plot/Action", 0, 0},
    // option panel
    {1, 2560, 100, 2960, 145, "Chronology Options", 0, 0},
    {2, 60, 335, 320, 380, "Menu Options", 0, 0},
    {20, 1780, 95, 2060, 140, "Sort Trees by", 0, 0},
    {21, 1720, 155, 1980, 200, "Ignore first", 0, 0},
    {22, 2100, 155, 2200, 200, "rings", 0, 0},
    {23, 2440, 30, 2700, 75, "Exit Program", 0, 0},
    {24, 1200, 30, 1400, 75, "Data File", 0, 0},
    {41, 2530, 1000, 2960, 1045, "Curve-fitting Options", 0, 0},
    // tree menu
    {7, 170, 90, 540, 135, "Current Tree Name", 0, 0},
    {8, 2470, 30, 2800, 75, "Leave Tree Menu", 0, 0},
    {9, 1200, 30, 1600, 75, "Current Chronology", 0, 0},
    {55, 1900, 120, 2180, 165, "Sort Trees by", 0, 0},
    {56, 1600, 30, 2200, 75, "Chronology", 0, 0},
    // display menu: row captions (x 80-520), block captions, grid headings and row names
    {68, 80, 260, 520, 305, "Mean RCS curve|Smooth RCS curve|RCS Stand. Dev.|RCS Stan. Error|RCS ring count",
     0, 0, 5, 60},
    {81, 80, 560, 520, 605, "RCS First Year|RCS Last Year", 0, 0, 2, 60},
    {73, 80, 800, 520, 845, "Chronology|CRN Stand. Dev.|CRN ring count|Smooth CRN", 0, 0, 4, 60},
    {83, 80, 1040, 520, 1085, "CRN First Year|CRN Last Year|Spline Stiffness", 0, 0, 3, 60},
    {77, 80, 1340, 520, 1385, "Tree Measurments|Detrending Curve|Tree Indices|Tree chronology", 0, 0, 4, 60},
    {86, 80, 1580, 520, 1625, "Tree First Year|Tree Last Year", 0, 0, 2, 60},
    {27, 180, 200, 640, 245, "RCS Curve Display Options", 0, 0},
    {26, 180, 740, 640, 785, "Chronology Display Options", 0, 0},
    {28, 180, 1280, 640, 1325, "Tree Display Options", 0, 0},
    {29, 725, 200, 825, 245, "Apply", 0, 0},
    {101, 1860, 320, 2020, 365,
     "1st RCS|2nd RCS|3rd RCS|4th RCS|5th RCS|6th RCS|7th RCS|8th RCS|9th RCS|10th RCS|11th RCS",
     0, 0, 11, 60, 1, 0, 4},
    {145, 1860, 1100, 2020, 1145,
     "1st CRN|2nd CRN|3rd CRN|4th CRN|5th CRN|6th CRN|7th CRN|8th CRN|9th CRN|10th CRN|11th CRN",
     0, 0, 11, 60, 1, 0, 4},
    {102, 1300, 200, 1700, 245, "Individual RCS Curves", 0, 0},
    {106, 1100, 260, 1500, 305, "Smooth    Mean", 0, 0},
    {110, 1500, 260, 1820, 305, "S.Dev      S.Err", 0, 0},
    {103, 1300, 980, 1700, 1025, "Individual Chronologies", 0, 0},
    {107, 1100, 1040, 1500, 1085, "Smooth    Mean", 0, 0},
    {111, 1500, 1040, 1820, 1085, "S.Dev      S.Err", 0, 0},
    {30, 2340, 1380, 2900, 1425, "Line description to apply", 0, 0},
    {67, 2360, 30, 2760, 75, "Leave Display Menu", 0, 0},
    {190, 2280, 1200, 2900, 1245, "Turn on/off or change line style", 0, 0},
    {191, 2280, 1440, 2620, 1485, "Line Thickness", 0, 0},
    {192, 2280, 1500, 2620, 1545, "Line Style", 0, 0},
    {193, 2280, 1560, 2620, 1605, "Line Colour", 0, 0},
    // save menu
    {211, 160, 300, 600, 345,
     "Mean RCS curve|Smooth RCS curve|RCS Stand. Dev.|RCS Stan. Error|Chronology|CRN Stand. Dev."
     "|Smooth Chronology|Save Multiple Series", 0, 0, 8, 60},
    {219, 160, 900, 600, 945,
     "Tree Measurments|Tree Transformed|Sig-Free Measures|Detrending Curve|Tree Indices|Tree AR Indices",
     0, 0, 6, 60},
    {10, 200, 240, 720, 285, "Series to Save", 0, 0},
    {11, 1840, 740, 2080, 785, "Extension", 0, 0},
    {12, 1880, 800, 2080, 845, ".crn", 0, 0},
    {13, 1840, 1250, 1900, 1295, "Extension", 0, 0},
    {14, 1880, 1310, 2080, 1355, ".rww|.trn|.sfm|.crv|.ind|.res", 0, 0, 6, 60},
    {199, 2250, 30, 2600, 75, "Leave Save Menu", 0, 0},
    {200, 880, 530, 1240, 575, "Chronology Format", 0, 0},
    {201, 1680, 530, 2040, 575, "New File or Append", 0, 0},
    {202, 960, 740, 1360, 785, "Directory", 0, 0},
    {203, 1440, 740, 1840, 785, "File Name", 0, 0},
    {204, 2180, 740, 2500, 785, "Save Chronology", 0, 0},
    {205, 880, 1250, 1240, 1295, "RAW Data Format", 0, 0},
    {206, 2180, 1370, 2500, 1415, "Save RAW Data", 0, 0},
    {207, 960, 1370, 1360, 1415, "Directory", 0, 0},
    {208, 1440, 1370, 1840, 1415, "File Name", 0, 0},
    {209, 2240, 1250, 2520, 1295, "Sort Trees by", 0, 0},
    // RCS selection menu
    {235, 2080, 160, 2360, 205, "Sort Trees by", 0, 0},
    {236, 1800, 30, 2320, 75, "Chronology", 0, 0},
    {237, 80, 90, 540, 135, "Current Tree Name", 0, 0},
    {238, 2480, 30, 2840, 75, "Leave Tree Menu", 0, 0},
    {239, 1400, 30, 1800, 75, "Current Chronology", 0, 0},
    {243, 2600, 1340, 2940, 1385, "", 0, 0, 6, 45},
    {249, 2540, 240, 2740, 285, "RCS curve", 0, 0},
    {250, 2600, 1280, 2940, 1325, "Selected Options", 0, 0},
    {254, 2650, 330, 2940, 375, "Selected DET", 0, 0},
    {255, 1700, 30, 2080, 75, "Leave RCS select", 0, 0},
    {257, 200, 155, 320, 200, "R = RCS curve, D = Detrend Curve", 0, 0},
    // file and tree lists
    {4, 200, 150, 680, 200, "Choose a File/Tree", 0, 0},
    {5, 1700, 30, 2080, 75, "Leave file select", 0, 0},
    // figure menu
    {271, 200, 155, 680, 200, "Choose a Plot/Action", 0, 0},
    {273, 1000, 30, 1400, 75, "Current chronology", 0, 0},
};
// clang-format on

// The text of record j (from 0) of a run.
std::string text_of(const Run& r, int j) {
    // A view, so that the searches below copy nothing; it points into the string literal of the
    // row, which outlives the call.
    const std::string_view t = r.text;
    // These labels are looked up instead of being written in the table, so the buttons use the
    // same wording as the rest of the curve-fit code. Record j is a position in the list of
    // curves, which idt_entry() turns into the entry that idtlab() names.
    if (t == "@idt")
        return detdata::idtlab(detdata::idt_entry(j));
    // One label for the whole run, whatever j is: buttons 68 to 72 all start as "On".
    if (t.find('|') == std::string_view::npos)
        return std::string(t);
    // Start of the label being looked for. For j = 1 in ".rww|.trn|.sfm" the loop moves it from 0
    // to 5, the next "|" is at 9, and the four characters between them are ".trn".
    std::size_t from = 0;
    // There must be more than j labels. Past the last "|" the search gives npos, and npos + 1
    // wraps to 0, so a run with too few labels would start again from its first one without any
    // error.
    for (int q = 0; q < j; ++q)
        from = t.find('|', from) + 1;
    // No "|" follows the last label, so npos here means that it runs to the end of the text.
    const std::size_t to = t.find('|', from);
    return std::string(t.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
}

// Calls f(number, x1, y1, x2, y2, text) for every record of the run.
template <class F> void each(const Run& r, F f) {
    // A run with n = 0 would call f for nothing and leave its records blank.
    for (int j = 0; j < r.n; ++j) {
        // Records fill a row from left to right before going down. In the grid that starts at
        // button 101, with per 4, dx 200 and dy 60, record 6 gets ox = 2 * 200 = 400 and oy = 1 *
        // 60 = 60, so button 107 has its corner at (1500, 380).
        const int ox = (j % r.per) * r.dx, oy = (j / r.per) * r.dy;
        // Both corners move by the same offset, so all boxes of a run have one size. Labels are
        // padded to kLabel here, once for both tables, to match the width of the blank labels set
        // in kesta_setup().
        f(r.no + j * r.dn, r.x1 + ox, r.y1 + oy, r.x2 + ox, r.y2 + oy,
          core::pad(text_of(r, j), detdata::kLabel));
    }
}

} // namespace

void kesta_setup() {
    using namespace detdata;
    // Every record is cleared, not just the ones named below, so that a number without a row has
    // no box, is hidden and keeps nothing from an earlier use. The blank label has full width, as
    // the filled ones do.
    for (auto& btn : b)
        btn = Button{0, 0, 0, 0, std::string(kLabel, ' '), 0, 0};
    mtext.fill(std::string(kLabel, ' '));
    madd.fill(Box{});
    // The whole record is replaced, so box, label and flags always come from the same row.
    for (const auto& r : kButtons)
        each(r, [&](int k, int x1, int y1, int x2, int y2, const std::string& text) {
            b(k) = Button{x1, y1, x2, y2, text, r.on, r.hi};
        });
    // The flags of a run are not used here: a message is only a text and a box, kept in two arrays
    // under the same number.
    for (const auto& r : kMessages)
        each(r, [&](int k, int x1, int y1, int x2, int y2, const std::string& text) {
            mtext(k) = text;
            madd(k) = Box{x1, y1, x2, y2};
        });

    bhigh = 14;
    // 0 means that the chronology is not marked as out of date; Sylvor's menus set it to 1 when
    // the number of ignored rings changes.
    bred = 0;
    cur = 8;
    // These four are also the start labels of buttons 202, 203, 207 and 208 in the table above, so
    // a changed default has to be changed in both places for screen and setting to agree.
    dirc = "work";
    dirr = "work";
    namc = "crns";
    namr = "rawdata";
    cdsp = kSmoothStiffness;
    // The sign tells the two spline settings apart: a positive value is a length in years, a
    // negative one a percentage. The value itself becomes the curve in force (idt) when that
    // spline is chosen, so neither may take the sign of the other.
    idtsl = 100;
    idtsn = -66;
}

} // namespace kestaprocs
