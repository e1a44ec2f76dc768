// Sylvor's entry and its main menu: the journal switch, the list-file name, the current raw data
// file, the two standardisation menus, the comparison menu and the nine figure sets.
#pragma once

namespace zibprocs {

// The program: fills the button and message tables, runs the main menu and closes the
// graphics. Returns the exit status: 0 after "Quit" (or a closed window), 1 after a program
// stop, whose text stays on the screen until a key is pressed (before the window is open it
// goes to standard error only).
int sylvor();

// The main menu (buttons 451 to 466). Returns on "Quit" or after 10000 passes. With series made
// in the comparison tools and not saved, "Quit" first says so and quits when clicked again.
void start_menu();

// Sylvor's guard of the window's close button (gfx::set_close_guard): true when the program may
// end now; with hand-made RCS curve assignments, or series made in the comparison tools, not
// saved, a close says so and keeps the window, the next close (or a "Quit" after it) drops them.
bool may_close();

// The start step: fills the figure sets' label tables, writes "RCSdefault.fil" when it is
// missing and reads it (options, line styles, journal, window size), reads the list file named
// by detdata::lnam and its current raw data file as Kesta's start step does
// (kestaprocs::read_list_and_file), and opens the window (the first time) or gives the open
// window the settings again. False when the caller is to put the previous list back.
bool start_initt();

} // namespace zibprocs
