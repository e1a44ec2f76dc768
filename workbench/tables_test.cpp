// Sylvor's button and message tables record by record: the shared groups from their column and
// row rules, the comparison, main-menu and climate records and every message from a table, all
// other records empty and hidden; then the start values of the scalars.
#include "workbench/tables.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/kesta_setup.h"

namespace {

using namespace detdata;

// One expected button. The label is kept without its padding, which is added when it is compared
// with the stored one.
struct B {
    int x1, y1, x2, y2;
    std::string label;
    int on, hi;
};
// One expected message, its text also unpadded until the comparison.
struct M {
    int x1, y1, x2, y2;
    std::string text;
};

// clang-format off
struct Row { int k, x1, y1, x2, y2; const char* label; int on, hi; };
// Records written out one by one, in the order key, left, top, right, bottom, label, on, hi. The
// keys start at 340, above the last one set by a rule in expected_buttons (273), so neither source
// overwrites the other. The main-menu and climate rows repeat by hand the values in tables.cpp, so
// a change there needs the same change here.
const Row kListed[] = {
{340, 1740, 30, 1960, 75, "Quit", 1, 1},
{341, 880, 30, 1340, 75, "", 1, 1},
{342, 880, 90, 1340, 135, "", 1, 1},
{343, 2780, 90, 2920, 135, "", 1, 1},
{344, 2780, 150, 2920, 195, "", 1, 1},
{345, 2780, 210, 2920, 255, "", 1, 1},
{346, 2780, 330, 2920, 375, "Yes", 0, 0},
{347, 2780, 270, 2920, 315, " On", 1, 1},
{348, 2670, 480, 2920, 525, "Met Data", 1, 1},
{349, 2670, 540, 2920, 585, "Index Data", 1, 1},
{350, 2670, 600, 2920, 645, "Line Graph", 1, 1},
{351, 2660, 660, 2920, 705, "Scatter Plot", 1, 0},
{352, 2670, 720, 2920, 765, "Pair Sort", 1, 0},
{353, 2670, 930, 2920, 975, "X-Correl", 1, 1},
{354, 2670, 990, 2920, 1035, "Regress", 1, 1},
{355, 2670, 1050, 2920, 1095, "Not Used", 0, 0},
{356, 2670, 780, 2920, 825, "Save Plot", 1, 0},
{357, 2670, 840, 2920, 885, "Not Used", 1, 0},
{358, 200, 350, 2400, 950, "", 1, 1},
{359, 700, 500, 2200, 1700, "", 1, 1},
{365, 200, 200, 2400, 1700, "", 1, 1},
{366, 2600, 180, 2880, 225, "Choose One", 1, 1},
{367, 2600, 255, 2880, 300, "Last Year", 1, 0},
{368, 2600, 330, 2880, 375, "not used", 1, 0},
{369, 2600, 405, 2880, 450, "Create Mean", 1, 0},
{370, 2600, 480, 2880, 525, "High Pass", 1, 0},
{371, 2600, 555, 2880, 600, "Normalise", 1, 0},
{372, 2600, 630, 2880, 675, "Low Pass", 1, 0},
{373, 2600, 705, 2880, 750, "Delete File", 1, 0},
{374, 2600, 780, 2880, 825, "Rename File", 1, 0},
{375, 2600, 855, 2880, 900, "Reload", 1, 0},
{376, 2600, 930, 2880, 975, "Save Files", 1, 0},
{377, 2600, 1005, 2880, 1050, "Princ Comp", 1, 0},
{378, 2600, 1080, 2880, 1125, "Load Saved", 1, 0},
{379, 2600, 1155, 2880, 1200, "Select all", 0, 1},
{380, 2900, 180, 2960, 180, "Ok", 0, 1},
{381, 1840, 30, 2080, 75, "Exit Met", 1, 1},
{382, 2440, 1290, 2960, 1335, "", 0, 0},
{383, 1000, 140, 1320, 185, "Prev Page", 0, 1},
{384, 1400, 140, 1720, 185, "Next Page", 0, 1},
{391, 2740, 420, 2850, 465, " Up", 1, 1},
{392, 2670, 495, 2780, 540, "Left", 1, 1},
{393, 2800, 495, 2915, 540, "Right", 1, 1},
{394, 2740, 570, 2850, 615, "Down", 1, 1},
{395, 2660, 720, 2880, 765, "Delete Col", 1, 0},
{396, 2660, 795, 2880, 840, "Delete Row", 1, 0},
{397, 2660, 870, 2880, 915, "Select Col", 1, 0},
{398, 2660, 945, 2880, 990, "Select Row", 1, 0},
{399, 2660, 1020, 2880, 1065, "blank <95%", 1, 0},
{400, 2660, 1095, 2880, 1140, " Rebuild", 1, 0},
{401, 2660, 1170, 2880, 1215, "Save XCrep", 1, 0},
{402, 2660, 1245, 2880, 1290, "Table/Plot", 1, 0},
{403, 2892, 420, 2962, 465, "Ok", 0, 1},
{404, 2660, 30, 2900, 75, "Exit X-Corr", 1, 1},
{406, 2660, 1320, 2880, 1365, "Save .ps", 1, 0},
{410, 200, 200, 2400, 1700, "", 1, 1},
{411, 2760, 420, 2900, 465, "", 1, 1},
{412, 2760, 480, 2900, 525, "", 1, 1},
{413, 2580, 585, 2900, 630, " Constant", 1, 1},
{414, 2580, 645, 2900, 690, "Save Resid", 1, 1},
{415, 2580, 1050, 2900, 1095, "Column 'Y'", 1, 0},
{416, 2580, 1110, 2900, 1155, "Rows 'Xs'", 1, 0},
{417, 2580, 1170, 2900, 1215, "Select All", 0, 0},
{418, 2580, 1230, 2900, 1275, "Regress", 1, 0},
{419, 2905, 420, 2965, 420, "Ok", 0, 1},
{420, 1840, 30, 2160, 75, "Exit Regress", 1, 1},
{421, 2580, 735, 2900, 780, "Two Tail", 1, 1},
{422, 2580, 855, 2910, 900, "Mode", 1, 1},
{423, 2760, 915, 2900, 960, " 999", 1, 1},
{427, 200, 200, 2400, 1700, "", 1, 1},
{428, 1000, 140, 1320, 185, "Prev Page", 0, 1},
{429, 1400, 140, 1720, 185, "Next Page", 0, 1},
{430, 2600, 180, 2880, 225, "Choose One", 1, 1},
{431, 2600, 255, 2880, 300, "Last Year", 1, 0},
{432, 2600, 330, 2880, 375, "Next Year", 1, 0},
{433, 2600, 405, 2880, 450, "Create Mean", 1, 0},
{434, 2600, 480, 2880, 525, "High Pass", 1, 0},
{435, 2600, 555, 2880, 600, "Low Pass", 1, 0},
{436, 2600, 705, 2880, 750, "Delete", 1, 0},
{437, 2600, 780, 2880, 825, "Rename File", 1, 0},
{438, 2600, 855, 2880, 900, "Reload", 1, 0},
{439, 2600, 930, 2880, 975, "Save Files", 1, 0},
{440, 2600, 1005, 2880, 1050, "Princ Comp", 1, 0},
{441, 2600, 1080, 2880, 1125, "Load Saved", 1, 0},
{442, 2600, 630, 2880, 675, "Normalise", 1, 0},
{443, 2600, 1155, 2880, 1200, "Select all", 0, 1},
{444, 2900, 180, 2960, 225, "Ok", 0, 1},
{445, 1840, 30, 2080, 75, "Exit Ind", 1, 1},
{446, 2440, 1290, 2960, 1335, "", 0, 0},
{451, 2600, 160, 2840, 205, "Journal Off", 1, 1},
{452, 600, 120, 1000, 165, " ?", 1, 1},
{453, 600, 180, 1480, 225, " ?", 1, 1},
{454, 2600, 30, 2800, 75, "Quit", 1, 1},
{455, 2600, 330, 2800, 375, "Detrend", 1, 1},
{456, 2600, 390, 2800, 435, "Detrend", 1, 1},
{457, 2600, 450, 2800, 495, "Chron's", 1, 1},
{458, 2600, 510, 2800, 555, "Figures", 1, 1},
{459, 2600, 570, 2800, 615, "Plot1", 1, 1},
{460, 2600, 630, 2800, 675, "Yamal1", 1, 1},
{461, 2600, 690, 2800, 735, "Yamal2", 1, 1},
{462, 2600, 750, 2800, 795, "Odds", 1, 1},
{463, 2600, 810, 2800, 855, "Vantle", 1, 1},
{464, 2600, 870, 2800, 915, "Nat98", 1, 1},
{465, 2600, 930, 2800, 975, "China", 1, 1},
{466, 2600, 990, 2800, 1035, "Scand", 1, 1},
    // climate-extraction screens
    {468, 640, 775, 1080, 820, "Write Grid data", 1, 1},
    {469, 640, 890, 1000, 935, "", 1, 1},
    {470, 640, 1025, 1000, 1070, "", 1, 1},
    {471, 200, 180, 480, 225, "Temperature", 1, 1},
    {472, 200, 240, 480, 285, "Precipitation", 1, 0},
    {473, 200, 300, 480, 345, "Cloudiness", 1, 0},
    {474, 2700, 30, 2900, 75, "Quit", 1, 1},
};
// Order of a row: key, left, top, right, bottom, text.
struct MRow { int k, x1, y1, x2, y2; const char* text; };
// Rows 243 to 248 have an empty text but a real box, so they differ from a missing key, for which
// the box must be zero as well.
const MRow kTablesMessages[] = {
{1, 2560, 100, 2885, 145, "Chronology Options"},
{2, 60, 335, 320, 380, "Menu Options"},
{3, 320, 335, 760, 380, " - does not exist?"},
{4, 200, 150, 680, 200, "Choose a File/Tree"},
{5, 1700, 30, 2080, 75, "Leave file select"},
{7, 170, 90, 540, 135, "Current Tree Name"},
{8, 2470, 30, 2800, 75, "Leave Tree Menu"},
{9, 1200, 30, 1600, 75, "Current Chronology"},
{10, 200, 240, 720, 285, "Series to Save"},
{11, 1840, 740, 2080, 785, "Extension"},
{12, 1880, 800, 2080, 845, ".crn"},
{13, 1840, 1250, 1900, 1295, "Extension"},
{14, 1880, 1310, 2080, 1355, ".rww"},
{15, 1880, 1370, 2080, 1415, ".trn"},
{16, 1880, 1430, 2080, 1475, ".sfm"},
{17, 1880, 1490, 2080, 1535, ".crv"},
{18, 1880, 1550, 2080, 1595, ".ind"},
{19, 1880, 1610, 2080, 1655, ".res"},
{20, 1780, 95, 2060, 140, "Sort Trees by"},
{21, 1720, 155, 1980, 200, "Ignore first"},
{22, 2100, 155, 2200, 200, "rings"},
{23, 2440, 30, 2700, 75, "Exit Program"},
{24, 1100, 30, 1300, 75, "Data File"},
{26, 180, 740, 640, 785, "Chronology Display Options"},
{27, 180, 200, 640, 245, "RCS Curve Display Options"},
{28, 180, 1280, 640, 1325, "Tree Display Options"},
{29, 725, 200, 825, 245, "Apply"},
{30, 2340, 1380, 2900, 1425, "Line description to apply"},
{33, 240, 890, 640, 935, "Latitude"},
{34, 240, 1025, 640, 1070, "Longitude"},
{41, 2530, 1000, 2960, 1045, "Curve-fitting Options"},
{42, 2440, 1230, 2960, 1275, "?????"},
{43, 2440, 1230, 2960, 1275, "?????"},
{45, 2610, 30, 2920, 75, "DISPLAY OPTIONS"},
{46, 2670, 420, 2920, 465, "DISPLAY DATA"},
{47, 2550, 90, 2780, 135, "First Year"},
{48, 2550, 150, 2780, 195, "Last Year"},
{49, 2430, 210, 2780, 255, "Spline Stiffness"},
{50, 2550, 270, 2780, 315, "Journal"},
{55, 1900, 120, 2180, 165, "Sort Trees by"},
{56, 1600, 30, 2200, 75, "Chronology"},
{67, 2360, 30, 2760, 75, "Leave Display Menu"},
{68, 80, 260, 520, 305, "Mean RCS curve"},
{69, 80, 320, 520, 365, "Smooth RCS curve"},
{70, 80, 380, 520, 425, "RCS Stand. Dev."},
{71, 80, 440, 520, 485, "RCS Stan. Error"},
{72, 80, 500, 520, 545, "RCS ring count"},
{73, 80, 800, 520, 845, "Chronology"},
{74, 80, 860, 520, 905, "CRN Stand. Dev."},
{75, 80, 920, 520, 965, "CRN ring count"},
{76, 80, 980, 520, 1025, "Smooth CRN"},
{77, 80, 1340, 520, 1385, "Tree Measurments"},
{78, 80, 1400, 520, 1445, "Detrending Curve"},
{79, 80, 1460, 520, 1505, "Tree Indices"},
{80, 80, 1520, 520, 1565, "Tree chronology"},
{81, 80, 560, 520, 605, "RCS First Year"},
{82, 80, 620, 520, 665, "RCS Last Year"},
{83, 80, 1040, 520, 1085, "CRN First Year"},
{84, 80, 1100, 520, 1145, "CRN Last Year"},
{85, 80, 1160, 520, 1205, "Spline Stiffness"},
{86, 80, 1580, 520, 1625, "Tree First Year"},
{87, 80, 1640, 520, 1685, "Tree Last Year"},
{101, 1860, 320, 2020, 365, "1st RCS"},
{102, 1300, 200, 1700, 245, "Individual RCS Curves"},
{103, 1300, 980, 1700, 1025, "Individual Chronologies"},
{105, 1860, 380, 2020, 425, "2nd RCS"},
{106, 1100, 260, 1500, 305, "Smooth    Mean"},
{107, 1100, 1040, 1500, 1085, "Smooth    Mean"},
{109, 1860, 440, 2020, 485, "3rd RCS"},
{110, 1500, 260, 1820, 305, "S.Dev      S.Err"},
{111, 1500, 1040, 1820, 1085, "S.Dev      S.Err"},
{113, 1860, 500, 2020, 545, "4th RCS"},
{117, 1860, 560, 2020, 605, "5th RCS"},
{121, 1860, 620, 2020, 665, "6th RCS"},
{125, 1860, 680, 2020, 725, "7th RCS"},
{129, 1860, 740, 2020, 785, "8th RCS"},
{133, 1860, 800, 2020, 845, "9th RCS"},
{137, 1860, 860, 2020, 905, "10th RCS"},
{141, 1860, 920, 2020, 965, "11th RCS"},
{145, 1860, 1100, 2020, 1145, "1st CRN"},
{149, 1860, 1160, 2020, 1205, "2nd CRN"},
{153, 1860, 1220, 2020, 1265, "3rd CRN"},
{157, 1860, 1280, 2020, 1325, "4th CRN"},
{161, 1860, 1340, 2020, 1385, "5th CRN"},
{165, 1860, 1400, 2020, 1445, "6th CRN"},
{169, 1860, 1460, 2020, 1505, "7th CRN"},
{173, 1860, 1520, 2020, 1565, "8th CRN"},
{177, 1860, 1580, 2020, 1625, "9th CRN"},
{181, 1860, 1640, 2020, 1685, "10th CRN"},
{185, 1860, 1700, 2020, 1745, "11th CRN"},
{190, 2280, 1200, 2900, 1245, "Turn on/off or change line style"},
{191, 2280, 1440, 2620, 1485, "Line Thickness"},
{192, 2280, 1500, 2620, 1545, "Line Style"},
{193, 2280, 1560, 2620, 1605, "Line Colour"},
{199, 2250, 30, 2600, 75, "Leave Save Menu"},
{200, 880, 530, 1240, 575, "Chronology Format"},
{201, 1680, 530, 2040, 575, "New File or Append"},
{202, 960, 740, 1360, 785, "Directory"},
{203, 1440, 740, 1840, 785, "File Name"},
{204, 2180, 740, 2500, 785, "Save Chronology"},
{205, 880, 1250, 1240, 1295, "RAW Data Format"},
{206, 2180, 1370, 2500, 1415, "Save RAW Data"},
{207, 960, 1370, 1360, 1415, "Directory"},
{208, 1440, 1370, 1840, 1415, "File Name"},
{209, 2240, 1250, 2520, 1295, "Sort Trees by"},
{211, 160, 300, 600, 345, "Mean RCS curve"},
{212, 160, 360, 600, 405, "Smooth RCS curve"},
{213, 160, 420, 600, 465, "RCS Stand. Dev."},
{214, 160, 480, 600, 525, "RCS Stan. Error"},
{215, 160, 540, 600, 585, "Chronology"},
{216, 160, 600, 600, 645, "CRN Stand. Dev."},
{217, 160, 660, 600, 705, "Smooth Chronology"},
{218, 160, 720, 600, 765, "Save Multiple Series"},
{219, 160, 900, 600, 945, "Tree Measurments"},
{220, 160, 960, 600, 1005, "Tree Transformed"},
{221, 160, 1020, 600, 1065, "Sig-Free Measures"},
{222, 160, 1080, 600, 1125, "Detrending Curve"},
{223, 160, 1140, 600, 1185, "Tree Indices"},
{224, 160, 1200, 600, 1245, "Tree AR Indices"},
{235, 2080, 160, 2360, 205, "Sort Trees by"},
{236, 1800, 30, 2320, 75, "Chronology"},
{237, 80, 90, 540, 135, "Current Tree Name"},
{238, 2480, 30, 2840, 75, "Leave Tree Menu"},
{239, 1400, 30, 1800, 75, "Current Chronology"},
{243, 2600, 1340, 2940, 1385, ""},
{244, 2600, 1385, 2940, 1430, ""},
{245, 2600, 1430, 2940, 1475, ""},
{246, 2600, 1475, 2940, 1520, ""},
{247, 2600, 1520, 2940, 1565, ""},
{248, 2600, 1565, 2940, 1610, ""},
{249, 2540, 240, 2740, 285, "RCS curve"},
{250, 2600, 1280, 2940, 1325, "Selected Options"},
{254, 2650, 330, 2940, 375, "Selected DET"},
{255, 1700, 30, 2080, 75, "Leave RCS select"},
{257, 200, 155, 320, 200, "R = RCS curve, D = Detrend Curve"},
{268, 10, 30, 150, 75, "Status"},
{271, 200, 155, 680, 200, "Choose a Plot/Action"},
{273, 1000, 30, 1400, 75, "Current chronology"},
{290, 2760, 360, 2900, 405, "Period"},
{291, 2580, 420, 2760, 465, "From"},
{292, 2580, 480, 2760, 525, "To"},
{293, 2565, 795, 2900, 840, "Probability Test"},
{294, 1000, 30, 1440, 75, "REGRESSION MENU"},
{295, 2580, 915, 2760, 960, "Perms"},
{303, 160, 120, 600, 165, "File List Filename"},
{304, 160, 180, 600, 225, "Current Data File"},
{305, 1480, 180, 1920, 225, " - does not exist?"},
{306, 1000, 120, 1440, 165, " - does not exist?"},
{307, 2120, 30, 2600, 75, "Leave the Program"},
{308, 2170, 330, 2600, 375, "Curve-fit Detrend"},
{309, 2170, 390, 2600, 435, "RCS Detrend"},
{310, 2170, 450, 2600, 495, "Chronologies"},
{311, 2170, 510, 2600, 555, "Reports/Figures menu"},
{312, 2170, 570, 2600, 615, "See & Plot Graphs"},
{313, 2170, 630, 2600, 675, "Yamal 1"},
{314, 2170, 690, 2600, 735, "Yamal 2"},
{315, 2170, 750, 2600, 795, "Mavrin chronologies"},
{316, 2170, 810, 2600, 855, "Vantle Paper"},
{317, 2170, 870, 2600, 915, "Nature 1998"},
{318, 2170, 930, 2600, 975, "China"},
{319, 2170, 990, 2600, 1035, "Scandinavia & Russia"},
};
// clang-format on

// The expected buttons: the shared groups by their rules, then the listed records.
std::map<int, B> expected_buttons() {
    // Holds only the keys that should be filled; a key absent from the map is later expected to be
    // empty and hidden. A second put under the same key replaces the first without any notice.
    std::map<int, B> e;
    auto put = [&](int k, int x1, int y1, int x2, int y2, std::string label, int on, int hi) {
        e[k] = {x1, y1, x2, y2, std::move(label), on, hi};
    };
    // standardisation menus
    const int options[] = {1, 2, 3, 4, 8, 6, 7, 5, 9, 10, 11, 12, 18};
    // The position on the screen follows the order of the array, not the key. Option 8 has index
    // 4, so its top is 160 + 60 * 4 = 400, and option 5, with index 7, comes at 580.
    for (int i = 0; i < 13; ++i)
        put(options[i], 2560, 160 + 60 * i, 2800, 205 + 60 * i, "", 1, 1);
    // Count boxes stand just right of four options and share their rows: 20 beside option 8, 13
    // beside 9, 16 beside 10 and 17 beside 12. They start with on at 0. The first pair spells out
    // its type so that the braces after it can be read as pairs too.
    for (auto [k, y] : {std::pair{20, 400}, {13, 640}, {16, 700}, {17, 820}})
        put(k, 2805, y, 2885, y + 45, "", 0, 1);
    // Starts at x 2060, where message 20, "Sort Trees by", ends.
    put(19, 2060, 95, 2300, 140, "No Sort", 1, 1);
    // The two leading blanks are part of the label; the comparison is exact, so a plain "0" would
    // fail.
    put(21, 1980, 155, 2080, 200, "  0", 1, 1);
    put(23, 2700, 30, 2820, 75, "Quit", 1, 1);
    put(24, 1300, 30, 2200, 75, " ?", 1, 1);
    // Listed from top to bottom of the screen, which is not key order: 38 comes before 35.
    const std::pair<int, const char*> actions[] = {
        {26, "Calc CRN"},    {31, "Save Data"},  {33, "Save Plot"}, {34, "Display Opt"},
        {38, "Save Params"}, {35, "Select RCS"}, {36, "Tree Menu"}};
    // Rows are 80 apart and 45 high. "Save Data", at index 1, covers y 495 to 540, which is where
    // the window test clicks (y 517); moving this column means changing that script as well.
    for (int i = 0; i < 7; ++i)
        put(actions[i].first, 60, 415 + 80 * i, 320, 460 + 80 * i, actions[i].second, 1, 1);
    const char* curves[] = {"No Detrend", "Exp/Any Line", "Exp/Neg Line", "Sloping line",  "Neg Slope Line",
                            "Horiz Line", "Hugershoff",   "General Exp",  "Splin 50% Var", "Splin 50% -N"};
    // Key 41 takes curves[0] at y 1060 and key 50 takes curves[9] at y 1600, so the order of the
    // names fixes which key gets which label. All ten start with hi at 0.
    for (int k = 41; k <= 50; ++k)
        put(k, 2560, 1060 + 60 * (k - 41), 2860, 1105 + 60 * (k - 41), curves[k - 41], 1, 0);
    // Boxes 51 and 52 stand beside the last two curves: key 49 has its top at 1060 + 60 * 8 = 1540
    // and key 50 at 1600. Both start with on at 0.
    put(51, 2865, 1540, 2960, 1585, "", 0, 1);
    put(52, 2865, 1600, 2960, 1645, "", 0, 1);
    // tree menu
    put(55, 2180, 120, 2420, 165, "No Sort", 1, 1);
    put(56, 960, 60, 1160, 105, "Previous", 1, 1);
    put(57, 960, 120, 1080, 165, "Next", 1, 1);
    // Follows message 7, "Current Tree Name", whose box ends at x 540; the label starts empty.
    put(58, 540, 90, 880, 135, "", 1, 1);
    put(59, 2800, 30, 2920, 75, "Exit", 1, 1);
    put(60, 1440, 90, 1760, 135, "Save Plot", 1, 1);
    put(61, 1440, 150, 1760, 195, "Display Opt", 1, 1);
    // display menu
    put(66, 2360, 220, 2840, 265, "Save as Default", 1, 1);
    put(67, 2760, 30, 2880, 75, "Exit", 1, 1);
    // Pairs of key and top edge, in screen order. Keys 81 and 82 stand directly under 72 although
    // their numbers come later, so the top cannot be computed from the key. The messages with the
    // same numbers use the same tops.
    const std::pair<int, int> rows[] = {{68, 260},  {69, 320},  {70, 380},  {71, 440},  {72, 500},
                                        {81, 560},  {82, 620},  {73, 800},  {74, 860},  {75, 920},
                                        {76, 980},  {83, 1040}, {84, 1100}, {85, 1160}, {77, 1340},
                                        {78, 1400}, {79, 1460}, {80, 1520}, {86, 1580}, {87, 1640}};
    std::map<int, int> row_of;
    for (auto [k, y] : rows) {
        // Kept because the column of small boxes below takes its rows from here.
        row_of[k] = y;
        // Keys 68 to 79 start as "On"; 80 to 87 start with an empty label.
        put(k, 520, y, 640, y + 45, k <= 79 ? "On" : "", 1, 1);
    }
    // Thirteen boxes, keys 88 to 100, one for each of the rows 68 to 80. Box 88 takes the top of
    // row 68 (260) and box 100 that of row 80 (1520). The rows for years and spline stiffness, 81
    // to 87, get none.
    for (int j = 0; j <= 12; ++j)
        put(88 + j, 710, row_of[68 + j], 810, row_of[68 + j] + 45, "", 1, 1);
    // Four keys to a row and 22 rows give keys 101 to 188; 189 stays unfilled.
    for (int r = 0; r <= 21; ++r)
        for (int c = 0; c <= 3; ++c) {
            // The grid is in two blocks of eleven rows. Row 10 lies at 320 + 600 = 920, and row 11
            // starts the second block at 1100 instead of 980. Its first key is 101 + 44 = 145, on
            // the same row as message 145, "1st CRN".
            const int y = r <= 10 ? 320 + 60 * r : 1100 + 60 * (r - 11);
            put(101 + 4 * r + c, 1100 + 200 * c, y, 1200 + 200 * c, y + 45, "", 1, 1);
        }
    put(190, 2340, 1260, 2750, 1305, "", 1, 1);
    // Keys 191 to 193 have their tops at 1440, 1500 and 1560, level with the messages of the same
    // numbers, whose boxes end at x 2620.
    for (int k = 191; k <= 193; ++k)
        put(k, 2620, 1440 + 60 * (k - 191), 2900, 1485 + 60 * (k - 191), "", 1, 1);
    // save menu
    put(199, 2600, 30, 2740, 75, "Exit", 1, 1);
    put(200, 1280, 530, 1600, 575, "", 1, 1);
    put(201, 2080, 530, 2260, 575, "Append", 1, 1);
    // This label and the next show the same texts that StartValues expects in dirc and namc; 207
    // and 208 do so for dirr and namr.
    put(202, 880, 800, 1280, 845, "work", 1, 1);
    put(203, 1360, 800, 1760, 845, "crns", 1, 1);
    put(204, 2240, 800, 2440, 845, "Save CRN", 1, 1);
    put(205, 1280, 1250, 1560, 1295, "", 1, 1);
    put(206, 2240, 1430, 2440, 1475, "Save RAW", 1, 1);
    put(207, 880, 1430, 1280, 1475, "work", 1, 1);
    put(208, 1360, 1430, 1760, 1475, "rawdata", 1, 1);
    put(209, 2520, 1250, 2760, 1295, "No Sort", 1, 1);
    for (int k = 211; k <= 224; ++k) {
        // Two blocks again: 211 to 218 run from y 300 to 720, and 219 restarts at 900. Key 215 has
        // its top at 540, on the row of the "Chronology" caption.
        const int y = k <= 218 ? 300 + 60 * (k - 211) : 900 + 60 * (k - 219);
        // These switches start as "Off" with hi at 0, unlike the "On" rows of the display menu,
        // which have hi at 1.
        put(k, 600, y, 720, y + 45, "Off", 1, 0);
    }
    // signal-free curve menu and its tree grid
    put(235, 2360, 160, 2600, 205, "No Sort", 1, 1);
    put(236, 960, 70, 1160, 115, "Previous", 1, 1);
    put(237, 960, 130, 1080, 175, "Next", 1, 1);
    put(238, 540, 90, 880, 135, "", 1, 1);
    put(239, 2840, 30, 2960, 75, "Exit", 1, 1);
    put(240, 1640, 100, 1960, 145, "Save SRCS", 1, 1);
    put(241, 1640, 160, 1960, 205, "Load SRCS", 1, 1);
    put(242, 2360, 100, 2600, 145, "Calc CRN", 1, 1);
    // The number is set in three places, so key 243 reads "DET", two blanks and 1, and key 253
    // reads "DET", one blank and 11. The tops run from 390 to 990.
    for (int k = 243; k <= 253; ++k)
        put(k, 2740, 390 + 60 * (k - 243), 2900, 435 + 60 * (k - 243), fmt::format("DET{:3d}", k - 242), 1,
            0);
    put(254, 2740, 240, 2900, 285, "as DET", 1, 1);
    // The grids 255 and 264 and the browser area 271 share one rectangle; 271 differs in starting
    // with hi at 1.
    put(255, 200, 200, 2400, 1700, "", 1, 0);
    put(256, 2080, 30, 2200, 75, "Exit", 1, 1);
    // The page buttons start with on at 0, here and for the file grid below. That second pair has
    // its top at 120 instead of 140.
    put(257, 1000, 140, 1320, 185, "Prev Page", 0, 1);
    put(258, 1400, 140, 1720, 185, "Next Page", 0, 1);
    // file and tree grid, status, figure-set browser
    put(264, 200, 200, 2400, 1700, "", 1, 0);
    put(265, 2080, 30, 2200, 75, "Exit", 1, 1);
    put(266, 1000, 120, 1320, 185, "Prev Page", 0, 1);
    put(267, 1400, 120, 1720, 185, "Next Page", 0, 1);
    put(268, 150, 30, 400, 75, "", 1, 0);
    put(271, 200, 200, 2400, 1700, "", 1, 1);
    // The window test clicks inside this box to go on from a browser entry.
    put(272, 2700, 30, 2900, 75, "Continue", 1, 1);
    put(273, 1400, 30, 2350, 75, " ?", 1, 1);
    // The records without a common rule are added last, through the same put.
    for (const Row& r : kListed)
        put(r.k, r.x1, r.y1, r.x2, r.y2, r.label, r.on, r.hi);
    return e;
}

class SylvorTables : public ::testing::Test {
  protected:
    // The order matters: the store is reset before it is filled, and Sylvor is made the current
    // program before zib_setup runs, so the setup works under the program it is meant for.
    void SetUp() override {
        testsupport::reset_all();
        core::set_program(core::Program::sylvor);
        zibprocs::zib_setup();
    }
    // The current program outlives the test object, so it is put back to Kesta for whatever test
    // runs next in the same process.
    void TearDown() override { core::set_program(core::Program::kesta); }
};

// Walks over the keys rather than over the expected map, so a record that is filled but should not
// be fails as well as one that is missing or different.
TEST_F(SylvorTables, EveryButtonRecord) {
    const auto e = expected_buttons();
    const std::string blank(kLabel, ' ');
    // Goes past the last Sylvor record, 474, so a stray record just after it is caught too.
    for (int k = 1; k <= 480; ++k) {
        // Names the key in a failure message, since the checks below show only the two values.
        SCOPED_TRACE(k);
        const Button& got = b(k);
        const auto it = e.find(k);
        // A key without an expected record must have zero coordinates, zero flags and a label made
        // up of blanks.
        const B want = it != e.end() ? it->second : B{0, 0, 0, 0, "", 0, 0};
        EXPECT_EQ(got.x1, want.x1);
        EXPECT_EQ(got.y1, want.y1);
        EXPECT_EQ(got.x2, want.x2);
        EXPECT_EQ(got.y2, want.y2);
        // The expected label is padded first, so a stored label that was left short of kLabel
        // fails even if its visible text is right.
        EXPECT_EQ(got.label, core::pad(want.label, kLabel));
        EXPECT_EQ(got.on, want.on);
        EXPECT_EQ(got.hi, want.hi);
    }
    // Unfilled ranges named as such.
    for (int k :
         {14, 15, 22, 25, 27, 189, 274, 339, 360, 364, 385, 390, 405, 407, 409, 424, 426, 447, 450, 467})
        EXPECT_EQ(b(k).x2, 0) << k;
}

// Same method as for the buttons, with the text and its box checked under one key because they are
// stored in separate arrays.
TEST_F(SylvorTables, EveryMessageRecord) {
    std::map<int, M> e;
    // A key listed twice would keep its last row only, so keep the keys of the list unique.
    for (const MRow& r : kTablesMessages)
        e[r.k] = {r.x1, r.y1, r.x2, r.y2, r.text};
    // The last message is 319; the loop checks one key more, which has to be empty.
    for (int k = 1; k <= 320; ++k) {
        SCOPED_TRACE(k);
        const auto it = e.find(k);
        // For a missing key, both a blank text and a zero box are required.
        const M want = it != e.end() ? it->second : M{0, 0, 0, 0, ""};
        EXPECT_EQ(mtext(k), core::pad(want.text, kLabel));
        EXPECT_EQ(madd(k).x1, want.x1);
        EXPECT_EQ(madd(k).y1, want.y1);
        EXPECT_EQ(madd(k).x2, want.x2);
        EXPECT_EQ(madd(k).y2, want.y2);
    }
}

// zib_setup itself assigns none of these; they come from the setups it calls, so a change to
// Kesta's start values can make this test fail.
TEST_F(SylvorTables, StartValues) {
    // The names are compared without trailing blanks, so the test does not depend on the width of
    // their fields.
    EXPECT_EQ(core::rtrim(dirc), "work");
    EXPECT_EQ(core::rtrim(namc), "crns");
    EXPECT_EQ(core::rtrim(dirr), "work");
    EXPECT_EQ(core::rtrim(namr), "rawdata");
    EXPECT_EQ(bhigh, 14);
    EXPECT_EQ(bred, 0);
    EXPECT_EQ(cdsp, 40); // the standard smoothing stiffness
    EXPECT_EQ(cur, 8);
    EXPECT_EQ(idtsl, 100);
    EXPECT_EQ(idtsn, -66);
}

} // namespace
