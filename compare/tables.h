// Button and message records of the comparison menu (buttons 340-359, messages 45-50) and of the
// climate and index series menus (buttons 365-384 and 427-446, prompt messages 43 and 42), of the
// cross-correlation menu (buttons 389-406) and of the regression menu (buttons 410-423, messages
// 290-295).
#pragma once

#include <string>
#include <vector>

namespace zibprocs {

struct ButtonRecord {
    int k, x1, y1, x2, y2;
    const char* label;
    int on, hi;
};
struct MessageRecord {
    int k, x1, y1, x2, y2;
    const char* text;
};

const std::vector<ButtonRecord>& compare_buttons();
const std::vector<MessageRecord>& compare_messages();

// Writes the records into detdata::b, mtext and madd (labels and texts blank-padded to 60).
void apply_compare_tables();

} // namespace zibprocs
