// Messages of the lower layers: a numerical routine that has something to tell the user (a fit
// that failed, a mean that did not settle) says it here; the screen layer installs how it is
// shown (in the programs: the message strip and a key wait). Without a display the text goes to
// stderr.
#pragma once

#include <functional>
#include <string>

namespace core {

// Shows the text to the user and returns when it has been acknowledged.
void message(const std::string& text);

// The screen layer installs how messages are shown (stderr by default; an empty function
// restores that).
void set_message_display(std::function<void(const std::string&)> show);

} // namespace core
