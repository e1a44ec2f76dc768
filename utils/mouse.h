// The click every menu of Kesta and Sylvor waits on, the per-menu help table, and the two kinds
// of special buttons of the display menu (line-style samples, line colour and On/Off boxes).
//
// Key codes of the cursor routine: 5 chooses (left button), 6 asks for help (right or middle
// button); every other key is ignored while a menu waits.
#pragma once

namespace crcsutil {

// Help identifiers of the RCS selection menu and of a figure's wait for "Continue".
inline constexpr int kSrcsHelp = 11, kContinueHelp = 12, kGridHelp = 14;

// Draws the warning on the screen (stand::draw_warning), shows "Click Mouse" in the status box,
// serves help requests (key 6: the help of the item under
// the cursor for menu `help`, and the wait goes on) until the choosing click (key 5), then sets
// detdata::mous to the lowest-numbered shown button of first..last whose box holds the click
// (edges count; 0 when none) and shows "Running". detdata::msx, msy hold the click. The click is
// an action (stand::action_came): a warning on the screen lapses unless the menu's action is the
// one it named.
// A help request that showed a message on the strip (no help file, a failed read) ends the wait
// with mous 0, so that the menu draws its screen again over the band the strip's clearing left.
void mouse_click(int help, int first, int last);

// The help of the item under the cursor from the help table's entry for menu identifier `help`
// (its message numbers and button range); an identifier without an entry shows no help.
// True when the message strip was used (see stand::prog_help).
bool zib_help(int help);

// Sample of the line style being chosen in the display menu, in the box of button k: 191 a line
// of thickness detdata::lth, 192 a line of type lst, 193 a box filled in colour lcol(lco); any
// other k only the outline.
void but_draw2(int k);

// The colour box of line-style record k - 86 (k = 88..188), with "On" or "Off" for k above 100.
void but_draw3(int k);

} // namespace crcsutil
