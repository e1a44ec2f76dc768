// The RCS menu and the curve-fit detrending menu: the detrending screen beside one button per
// standardisation option. A click moves an option's code on its cycle and shows the new label;
// a few options are numbers typed into a field. Every option change marks the chronology as out
// of date (detdata::bred, "Calc CRN" drawn in colour 12) until "Calc CRN" rebuilds it.
//
// A code that stands outside its button's cycle (the sorts 5 to 7 from the save menu, the
// high-frequency stabilisation from the options file) moves to the cycle's first value.
// A typed number is taken by the rule of every typed field (stand::typed_number): one out of its
// range, or keys that make no number, are said and leave the field and the option as they were.
#pragma once

#include <functional>
#include <string>

#include "core/array.h"

namespace kestaprocs {

// The RCS menu: loads the options file, the list file and the current raw file, builds the
// chronology, then runs until "Quit" (or 10000 passes). Returns at once, after the message, when
// there is nothing to work on (crcsutil::start_init).
void rcs_menu();

// The curve-fit detrending menu: switches to the curve-fit defaults (negative exponential,
// signal-free on, sorted by growth rate) and builds the chronology from the series in the store;
// steps through the trees. Returns on "Quit" (or after 10000 passes) with "Display Opt" and
// "Save Params" shown again.
void detrend_menu();

// One pass's drawing of the RCS menu: the detrending screen and its buttons (after erasing).
void rcs_draw();

namespace menu {

// The code after `code` on a cycle 1..n: n and any code outside the cycle give 1.
int next_code(int code, int n);
// Button k shows the 14-character label of `code` from `table`, blank-padded to 60.
void show_code(int k, const core::Vec1<std::string>& table, int code);
// Field k shows the number right-aligned in `width` characters, blank-padded to 60.
void show_number(int k, int value, int width);

// Option buttons that both menus share: 1 itn (with ind following it: 2 under two iterations,
// else 1), 2 poo, 3 ind, 4 krb, 5 isb, 6 jrb, 7 idb, 8 sfo (with field 20 following sfo), field 20
// (sfono, the iterations the engine takes). Returns false for any other button.
bool shared_option(int k);
// Field 21, the first rings ignored: true when a count was taken (0 to detdata::kIgnoreMost;
// another entry is said and keeps ignor).
// In Sylvor a count taken sets detdata::ignok: the next rebuild reads the raw file and trims it.
bool ignore_field();
// Buttons that both menus share: 26 "Calc CRN", 31 the save menu, 33 the EPS copy, 34 the display
// menu. Returns false for any other button.
bool shared_button(int k);
// "Save Plot": writes the screen of crcsutil::plot_ps kind 1 (detrend.eps) or 2 (Trees.eps) and
// says "Saved <file>", or "<file> not written" when the drawing left no new file under the name
// or the plotting layer could not write it whole;
// a file that cannot be made shows the error box and nothing is drawn.
void save_plot(int kind);

// The detrending screen: erases, draws the plots and the heading texts, calls `options` to draw
// the menu's own buttons, then the buttons both menus show (23 "Quit", 24 the file, 26 "Calc CRN"
// in colour 12 while the chronology is out of date). Sylvor's button 24 shows the current list
// entry's name whole rather than its label.
void draw_screen(const std::function<void()>& options);
// A menu's passes: draws, waits for a click on buttons 1 to `last`, marks the chronology out of
// date when `option(k)` holds, and hands every click but "Quit" (23) to `action`; returns on
// "Quit" (when `may_quit`, if given, agrees: else the menu goes on) or after 10000 passes.
void run(const std::function<void()>& draw, int last, const std::function<bool(int)>& option,
         const std::function<void(int)>& action, const std::function<bool()>& may_quit = nullptr);

} // namespace menu

} // namespace kestaprocs
