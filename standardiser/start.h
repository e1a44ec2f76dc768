// Kesta's entry and its start menu: the list-file name and the current raw data file that
// everything else works from, the detrending menus and the two figure sets.
#pragma once

#include "utils/user_state.h"

namespace kestaprocs {

// The program: opens the graphics window, fills the button and message tables, runs the start
// menu and closes the graphics. Returns the exit status: 0 after "Quit" (or a closed window),
// 1 after a program stop, whose text stays on the screen until a key is pressed. The window's
// close button asks srcs_may_close first: unsaved hand-made RCS curve assignments keep the window
// at the first close.
int kesta();

// The start menu (buttons 452 to 465): list-file name, current raw data file, "Quit", the two
// "Detrend" buttons and the figure sets. Returns on "Quit" or after 10000 passes.
void start_menu();

// The start step: fills the figure sets' label tables, writes "RCSdefault.fil" when it is
// missing and reads it, then read_list_and_file. False when the caller is to put the previous
// list back (see read_list_and_file).
bool start_initt();

// The start step's reading: the list file named by detdata::lnam when it exists, and its current
// raw data file, read and detrended. The flags lfileok and chronok say which files were there; a
// missing list file leaves what was loaded before. False, after the message of the list reader
// or of the raw-file reader, when the list was refused or its current file could not be read
// while another file's series are in the store: that file is to stay current (put_back). With
// no series in store a missing or unreadable current file stays named, the store empty.
bool read_list_and_file();

// Puts the kept list name, list and current entry back after a refused list or file, so the
// start menu names the file whose series the store holds, and checks the two files again
// (lfileok, chronok).
void put_back(const crcsutil::UserState& before);

// The start menus' file grid: the chosen list entry is read and detrended at once. When it
// cannot be read (missing or unreadable, with the reader's message) while another file's series
// are in store, that file stays current; with no series in store the chosen entry stays named
// (a missing one with " - does not exist?").
void choose_start_file();

// What Kesta's and Sylvor's start menus draw alike: the list-file name (452) with its caption and
// " - does not exist?" when the list is missing, the current raw data file (453) likewise, "Quit"
// and the buttons 455 to `last` with their captions. The two files are looked for at each draw
// (lfileok, chronok), so that the flags say what is true of them now.
void draw_start_common(int last);

// Reads a name typed into the list-file button: a name of more than two characters is taken
// whole into detdata::lnam (true; the caller runs its start step again); a shorter one changes
// nothing.
bool typed_list_name();

} // namespace kestaprocs
