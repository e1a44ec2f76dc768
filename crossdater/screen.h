// Vimo's screen kit: buttons, messages, the crossdating title, the name grid, typed text and
// integers, the message and I/O-error strip, the click wait and the help box. Everything works
// on Vimo's own records (vimodata::b, mtext, madd) and pointer fields (msx, msy, mous).
// Page units: 2970 x 2100, y down; colours are numbers of the VGA table.
#pragma once

#include <string>
#include <string_view>

#include "core/array.h"
#include "series/screen.h"

namespace vimoutil {

// The message strip's top and bottom edges and the place of its text, page units: below every
// list row, table row, start-menu row and the page buttons under the lists (to y 1700), so that a
// message hides none of them.
inline constexpr int kStripTop = 1705, kStripBottom = 1760;
inline constexpr int kStripTextX = 310, kStripTextY = kStripTop + 10;

// Vimo's screen kit: its tables and cursor fields in vimodata and Vimo's rules (labels at x1 + 5,
// names of 12 keys echoed at x1 + 5, numbers at x1 + 8, no status box, the strip cleared down to
// kStripBottom from kStripTop, the name grid from y 240 in rows 46 high over 2500 units, showing entries sccc
// + 1 on, chosen entries in 11 and the last in 4 unless chok), for the screen routines of stand.
stand::Kit kit();

// Draws button k when it is shown: filled in `colour`, or when that is 0 in 14 (highlighted)
// or 7, bordered in 12, its label at (x1 + 5, y1 + 12).
void but_draw(int k, int colour = 0);
// Writes message k at (x1, y1 + 15) of its box.
void mwrite(int k);
// The crossdating title beside button 34 and the ids of the top (tr1) and bottom (tr2) series.
void graph_mes(std::string_view text);
// Name grid of entries sccc + 1 .. sccc + m of `names` (m at most 30 per column) in ncols
// columns from (200, 240), rows 46 high; the chosen entries chc(1 .. chs) are filled.
void ch_disp(int ncols, int n, const core::Vec1<std::string>& names);
// Typed text of up to 12 characters into button k's label; fewer than two characters before
// Enter keep the old label; BackSpace takes back a character, Escape keeps the label as it was.
void get_str(int k);
// Typed integer into button k (an optional minus, then at most 5 digits and Enter); `value`
// changes only when a number is typed (Enter on the empty field or on a lone minus keeps it).
// BackSpace and Escape as in get_str.
void get_int(int k, int& value);
// A typed integer taken into `value` when it lies in lo .. hi, with the rule of every typed
// number field (stand::typed_number): another number, or keys that make no number, refused on
// the strip: "<what> <lo> to <hi><unit>: <typed> not taken" ("<what> (none fits): ..." when
// lo > hi). A bound that another field sets is named when the value misses it: `lo_set` or
// `hi_set` ("above the Overlap 25") in parentheses after the range (or inside "(none fits ...)").
// True when taken.
bool typed_number(int k, int& value, int lo, int hi, std::string_view what, std::string_view unit = "",
                  const std::string& lo_set = "", const std::string& hi_set = "");
// Shows the text with " - hit key to continue" on the message strip (cleared first), waits for
// one key or click, and clears the strip.
void out_err(std::string_view text);
// The same for a text said through core's message hook (already heard there).
void show_message(std::string_view text);
// When vimodata::ios is not 0: shows "label name fail err = ios" (one blank between label and
// name) with " - hit key to continue" on
// the cleared strip, waits for one key or click, clears the strip and returns true (the caller
// abandons the operation).
bool io_err(std::string_view label, std::string_view name);
// Waits for a click (key code 5; code 6 shows the help box on the start menu, whose buttons
// first .. last take in 94 .. 115, and the wait goes on) and sets
// vimodata::mous to the first shown button of first .. last whose box holds the pointer, else 0;
// the click is an action (stand::action_came), drawn before the wait, lapses unless the action
// taken is the one the warning on the screen named.
void mouse_click(int first, int last);
// Help box for the start menu's button (94 to 115) or message (20 to 37) under the pointer,
// from "Help.prn" (the working directory's, else the one that came with Vimo: stand::help_path).
void vimo_help();

} // namespace vimoutil
