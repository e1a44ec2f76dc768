// The one warning rule of the three programs. An action that would drop unsaved work, or a save
// that would replace a file no save of this run wrote, is warned about first. The warning stays
// on the message strip until the user's next action: a choosing click of a menu, or the window's
// close button, which is an action of its own. That action goes ahead when it is the one the
// warning named ("click Quit again to drop them", "close the window again to drop them",
// "click Save RAW again to replace it"); any other action lets the warning lapse, so that the
// named action clicked later is warned about afresh. A key, a help request or typed input is no
// action: the warning stays.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "series/screen.h"

namespace stand {

// The action name of the window's close button.
inline constexpr std::string_view kCloseAction = "close the window";

// A file a save of this run wrote, with the stamp that save left on it: while the file still
// has that stamp it is this run's and is replaced without asking; changed since by another
// program, it is asked about as an earlier file.
struct SavedFile {
    std::string path;    // absolute
    std::string origin;  // what the save wrote it from (the file the work was read from), "" any
    long long mtime = 0; // modification time, nanoseconds since the epoch
    long long size = -1; // bytes
    unsigned long long inode = 0, device = 0;

    bool operator==(const SavedFile&) const = default;
};

// The warning state, the files the saves of this run wrote and the screen kit the warnings are
// drawn with.
// Written by: the click waits of the menus (action_came), the warning routines below, the savers
// (note_saved), the programs' message displays (set_warning_kit). Worker threads: none read it.
struct WarnData {
    std::string named; // the action the warning on the screen names ("": none, or a note)
    std::string
        text; // its text or the note's (the end that stays: strip_rest), on the strip until the next action
    std::string was;              // what the warning before the action being taken named: it may go ahead
    std::vector<SavedFile> saved; // files written by a save of this run
    Kit (*kit)() = nullptr;       // the program's screen kit (set_warning_kit); Kesta's kit() when none

    bool operator==(const WarnData&) const = default;
};
inline WarnData warn_data;

// Program-start state: no warning, no file saved, Kesta's kit.
void reset_warnings();
// The program's screen kit, whose strip shows the warnings: set with the displays of the
// program's messages (install_displays); reset_warnings (and so reset_screen) puts back Kesta's
// kit(), Vimo's store reset Vimo's.
void set_warning_kit(Kit (*kit)());

// An action has come (a menu's choosing click, the close button): the warning on the screen
// leaves it and becomes what this action is checked against.
void action_came();
// Whether `action`, which drops or replaces something, may go ahead now: yes when the warning
// before it named `action` (the user did it again at once); otherwise warns with `text` (heard by
// core's listener and left on the strip until the next action), naming `action`, and the caller
// does nothing. A warning of more lines than the strip holds is said whole: its beginning in
// parts with key waits, its end then left on the strip (strip_rest).
bool warn_once(std::string_view action, const std::string& text);
// The window's close button: an action of its own. True when `text` is empty (nothing unsaved)
// or the warning before it was for the close button; otherwise warns with `text` and the window
// stays.
bool close_once(const std::string& text);
// A note that needs no answer and names no action (what a read took in place of what was not
// there): heard by core's listener and left on the strip until the next action, as a warning is,
// so that the menu's redrawing does not wipe it; without a window it goes to stderr.
void note_until_action(const std::string& text);
// The warning on the screen drawn on the strip of the program's kit (the click waits draw it
// before each wait, as every menu erases its screen each pass); nothing when none is shown.
void draw_warning();

// Notes `file` as written now by a save of this run, from the work read from `origin` ("" when
// the save's data has no file of its own): it is replaced without asking from now on, while it
// keeps the stamp (modification time, size, inode) it has now.
void note_saved(const std::string& file, const std::string& origin = "");

// Whether a save of this run wrote `file` and it still has the stamp that save left.
bool saved_in_run(const std::string& file);

// What a save tells may_replace besides the files.
struct ReplaceAsk {
    std::string own;    // the file the work was read from: written without asking
    std::string origin; // the work's own file: a file this run saved from another one is asked about
    // What an earlier file holds, said in the question after its name ("" nothing).
    std::function<std::string(const std::string&)> holds;
};

// Whether a save may write every file of `files` now. A file may be written without asking when
// it does not exist, when a save of this run wrote it (from ask.origin, when given) and no other
// program changed it since, or when it is ask.own. When the others exist, the first click of
// `button` names them: "<file> exists (not written in this run): click <button> again to replace
// it" (the files joined by ", ", with "they exist" and "them" for several) and returns false,
// leaving every file as it is; the same button clicked next writes them, unless the question it
// would ask has changed (a file's holding changed between the clicks) or a file was written
// since it was asked (its modification time, size or inode not as they were: another window's
// append, another program's save): that is asked afresh, the same question over files written
// since adding ", changed since you were asked" before ": click". A
// file this run saved says "(changed by another program since this run saved it)" or "(saved in
// this run from <origin>)" in place of "(not written in this run)", and a file ask.holds
// describes adds "; " and what it holds inside its parentheses.
bool may_replace(const std::vector<std::string>& files, std::string_view button, const ReplaceAsk& ask);
bool may_replace(const std::vector<std::string>& files, std::string_view button, const std::string& own = "");
bool may_replace(const std::string& file, std::string_view button, const std::string& own = "");

} // namespace stand
