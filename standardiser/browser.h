// The figure-set browser: the 90 labels of one figure set in three columns of 30, a click on a
// label runs that entry through the set's dispatcher.
#pragma once

#include <string>

#include "core/array.h"

namespace kestaprocs {

// A figure set: its 90 labels and its dispatcher, called with (entry chosen, entry before).
struct FigureSet {
    const core::Vec1<std::string>* labels;
    void (*dispatch)(int, int);
    // Whether each entry starts from the user's list, current file and options, whatever the
    // entries before it left: for a set whose entries pass nothing to each other through them.
    bool user_each = false;
};

// Browser of one figure set (nullptr: no labels, nothing runs). Entry 1 leaves; entries 2 to 90
// go to the dispatcher with the entry chosen before (3 at the start), in a set that asks for it
// entries 3 to 90 after the user's state is put back when the entries before left the list,
// current file, options or series in store other than the user's; the file button chooses
// the current raw data file. In Sylvor "Continue" is drawn when a dispatcher left it shown, and a
// click on it leaves. A "Save this plot" that asked before replacing a file of an earlier run
// (crcsutil::data.figure_asked) leaves the entries as they were before the click, so that the
// next click on it saves the figure the question named; the browser's clicks are actions
// (crcsutil::mouse_click): any other click lets the question lapse. Every entry but "Save this
// plot" starts from the drawing defaults, and they are in force again on leaving. Returns on
// leaving or after 1000 passes, with the user's list, current file and options as at the opening
// (or after a file chosen in the browser), the current file read and standardised again.
void browse_set(const FigureSet* set);

// Kesta's browser of figure set `set`: 2 the raw-data reports, 7 the Tornetrask set; any other
// shows no labels and runs nothing.
void tfigs_menu(int set);

} // namespace kestaprocs
