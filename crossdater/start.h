// Vimo's start: the program entry (window, tables, start menu) and the start menu with its
// transform and correlation options, output types, chronology list and actions.
#pragma once

#include <functional>
#include <string>

namespace vimoprocs {

// Screens opened from the start menu attach their action here: the crossdating screen
// (button 105) and the import of ring-measuring files (button 110). Unset, the button runs
// nothing. One thread drives the menus; set these before start_menu runs.
inline std::function<void()> cross_screen;
inline std::function<void()> trw_import;

// The program: opens the window, fills the tables, runs the start menu, closes the window.
// Returns the exit status: 0 after Quit (or a closed window), 1 after a program stop.
int vimo();

// The start menu: init_start, then at most 10000 passes of drawing buttons 94 to 115 and
// acting on the click; returns on Quit.
void start_menu();

} // namespace vimoprocs

namespace vimoutil {

// Option defaults, the labels written from them (97, 98, 31, 99, 100), then read_list,
// check_files and show_crns.
void init_start();

// Label of a button written from a number: right-aligned in 5 characters, blank-padded to 60.
std::string number_label(int v);

// The actions warned about (stand::warn_once), besides -e for list entry e: the clicks that would
// drop unsaved work (Quit; Choose Cores and Exit Menu of the crossdating screen and " Choose" of
// the correlation menu, which drop a changed working copy) and the window's close button.
inline constexpr int kWarnQuit = 102, kWarnChoose = 28, kWarnExit = 29, kWarnCorChoose = 52,
                     kWarnClose = 1000;
// The warning for `what`: what is unsaved, how to keep it and the click that drops it.
std::string warning_text(int what);
// Whether the click on `what` (above) may drop the unsaved work it would: yes when nothing is
// unsaved or the click before was on the same and warned (a changed copy's flags are then
// cleared: its change is dropped); else warns with warning_text(what).
bool may_drop(int what);
// The window's close button (gfx::set_close_guard): true when nothing is unsaved or the close
// before it warned (stand::close_once); otherwise warns and keeps the window.
bool close_guard();

} // namespace vimoutil
