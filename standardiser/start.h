// Kesta's entry and its start menu: the list-file name and the current raw data file that
// everything else works from, the detrending menus and the two figure sets.
#pragma once

namespace kestaprocs {

// The program: opens the graphics window, fills the button and message tables, runs the start
// menu and closes the graphics. Returns the exit status: 0 after "Quit" (or a closed window),
// 1 after a program stop, whose text stays on the screen until a key is pressed.
int kesta();

// The start menu (buttons 452 to 465): list-file name, current raw data file, "Quit", the two
// "Detrend" buttons and the figure sets. Returns on "Quit" or after 10000 passes.
void start_menu();

// The start step: fills the figure sets' label tables, writes "RCSdefault.fil" when it is
// missing and reads it, reads the list file named by detdata::lnam when it exists, and reads and
// detrends the current raw data file when it exists. The flags fileok, lfileok and chronok say
// which files were there; a missing file leaves what was loaded before.
void start_initt();

// What Kesta's and Sylvor's start menus draw alike: the list-file name (452) with its caption and
// " - does not exist?" when the list is missing, the current raw data file (453) likewise, "Quit"
// and the buttons 455 to `last` with their captions.
void draw_start_common(int last);

// Reads a name typed into the list-file button: a name of more than two characters is taken
// whole into detdata::lnam (true; the caller runs its start step again); a shorter one changes
// nothing.
bool typed_list_name();

} // namespace kestaprocs
