// Messages of the lower layers: a numerical routine that has something to tell the user (a fit
// that failed, a mean that did not settle) or a file reader or writer that met a problem says it
// here; the screen layer installs how it is shown (in the programs: the message strip and a key
// wait). Without a display the text goes to stderr.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace core {

// Shows the text to the user and returns when it has been acknowledged.
void message(const std::string& text);

// The screen layer installs how messages are shown (stderr by default; an empty function
// restores that).
void set_message_display(std::function<void(const std::string&)> show);

// Removes the displays of stops, messages and I/O errors that a screen layer installed, and
// forgets the first text heard: the program-start state, in which texts go to stderr.
void reset_displays();

// Every message shown to the user, whether said through message() or shown by a screen layer
// itself, is handed to the listener first (none by default; an empty function removes it). Tests
// read what was said here: the screen's page is cleared between passes.
void set_message_listener(std::function<void(const std::string&)> listen);
// Hands the text to the listener; the screen layers call it for messages they show themselves.
void heard(const std::string& text);

// The first text heard since the last mark_heard() (empty: none since): the figure sets'
// dispatchers mark at an entry's start and name with it why the entry drew and wrote nothing; a
// study with a screen of its own marks again at each click, so that its last action's word counts.
void mark_heard();
std::string first_heard();

// A failed file operation: `label` names the operation, `name` the file, `status` is the errno
// of the failure (-1 end of file). Nothing is shown for status 0. Returns true when it was shown
// (the caller abandons that operation).
bool io_error(std::string_view label, std::string_view name, int status);

// The text of a failed file operation: the label and the name with one blank between them
// (whatever blanks they bring), " fail err =", the status right-aligned in 6 characters and the
// system's reason ("Open x.rwl fail err =     2: No such file or directory"; status -1 adds
// ": end of file").
std::string io_error_text(std::string_view label, std::string_view name, int status);

// The screen layer installs how I/O errors are shown (the error box and its key wait); without
// one their text goes to stderr.
void set_io_error_display(std::function<bool(std::string_view, std::string_view, int)> show);

} // namespace core
