/*
 * Builds the screen layout Sylvor starts with, by laying two constant lists over a table that
 * Kesta's setup has already filled. The work is done in layers: Kesta's records first, then the
 * button and message lists here, then the comparison records. A later layer replaces an earlier
 * record under the same key, so the order of the calls decides what the screen shows. The results
 * go into the shared detdata store, addressed by record number.
 */
#include "workbench/tables.h"

#include "compare/tables.h"
#include "core/text.h"
#include "series/screen.h"
#include "standardiser/tables.h"

namespace zibprocs {

namespace {

// clang-format off
// Sylvor's own records, written over Kesta's table.
const ButtonRecord kButtons[] = {
    // option column 2560-2800, count boxes 2805-2885
    {1, 2560, 160, 2800, 205, "", 1, 1},
    {2, 2560, 220, 2800, 265, "", 1, 1},
    {3, 2560, 280, 2800, 325, "", 1, 1},
    {4, 2560, 340, 2800, 385, "", 1, 1},
    {8, 2560, 400, 2800, 445, "", 1, 1},
    {6, 2560, 460, 2800, 505, "", 1, 1},
    {7, 2560, 520, 2800, 565, "", 1, 1},
    {5, 2560, 580, 2800, 625, "", 1, 1},
    {9, 2560, 640, 2800, 685, "", 1, 1},
    {10, 2560, 700, 2800, 745, "", 1, 1},
    {11, 2560, 760, 2800, 805, "", 1, 1},
    {12, 2560, 820, 2800, 865, "", 1, 1},
    {18, 2560, 880, 2800, 925, "", 1, 1},
    {20, 2805, 400, 2885, 445, "", 0, 1},
    {13, 2805, 640, 2885, 685, "", 0, 1},
    {16, 2805, 700, 2885, 745, "", 0, 1},
    {17, 2805, 820, 2885, 865, "", 0, 1},
    {24, 1300, 30, 2200, 75, " ?", 1, 1},
    // main menu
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

// Each text has its own box, and a menu caption ends where its button begins: message 308 spans x
// 2170 to 2600 at y 330, and button 455 starts at x 2600 on the same row. Move the two together.
const MessageRecord kMessages[] = {
    {1, 2560, 100, 2885, 145, "Chronology Options"},
    {3, 320, 335, 760, 380, " - does not exist?"},
    {24, 1100, 30, 1300, 75, "Data File"},
    {33, 240, 890, 640, 935, "Latitude"},
    {34, 240, 1025, 640, 1070, "Longitude"},
    // main menu
    {304, 160, 180, 600, 225, "Current Data File"},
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

} // namespace

void zib_setup() {
    using namespace detdata;
    // Kesta's table gives the shared groups and the start values of the scalars.
    kestaprocs::kesta_setup();
    // The whole record is replaced, on and hi included, so nothing of Kesta's version survives
    // under these keys. Labels are padded to the fixed width kLabel.
    for (const ButtonRecord& r : kButtons)
        b(r.k) = {r.x1, r.y1, r.x2, r.y2, core::pad(r.label, kLabel), r.on, r.hi};
    for (const MessageRecord& r : kMessages) {
        // Text and box live in two arrays under one key, so both must be written, or a Sylvor text
        // would stand in the box set earlier.
        mtext(r.k) = core::pad(r.text, kLabel);
        madd(r.k) = {r.x1, r.y1, r.x2, r.y2};
    }
    // Runs last, so its values win for any key that an earlier step has also set.
    apply_compare_tables();
}

} // namespace zibprocs
