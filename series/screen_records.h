// The records every screen is drawn from: a button (box, label, shown and highlight flags) and
// a message box. Kesta, Sylvor and Vimo keep tables of them in their own module data.
// Page units (2970 x 2100, origin top left, y down).
#pragma once

#include <string>

namespace detdata {

struct Button {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // box: left, top, right, bottom
    std::string label;                  // 60 characters, blank-padded
    int on = 0;                         // shown: drawn and clickable
    int hi = 0;                         // highlighted: filled in the highlight colour instead of 7
    bool operator==(const Button&) const = default;
};
struct Box {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const Box&) const = default;
};

} // namespace detdata
