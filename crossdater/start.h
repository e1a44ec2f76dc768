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

// What vimodata::warned names, besides -e for list entry e: the clicks that would drop unsaved
// work (Quit; Choose Cores and Exit Menu of the crossdating screen and " Choose" of the
// correlation menu, which drop a changed working copy) and the window's close button.
inline constexpr int kWarnQuit = 102, kWarnChoose = 28, kWarnExit = 29, kWarnCorChoose = 52,
                     kWarnClose = 1000;
// The warning for `what`: what is unsaved, how to keep it and the click that drops it.
std::string warning_text(int what);
// The warning vimodata::warned names on the message strip, left there for the next click (a
// screen draws it each pass after its own drawing); nothing when none is pending.
void draw_warning();
// The window's close button (gfx::set_close_guard): true when nothing is unsaved or the last
// warning was for Quit or the close button; otherwise warns, as Quit does, and keeps the window.
bool close_guard();

} // namespace vimoutil
