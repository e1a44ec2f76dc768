// Program stops: a message shown to the user, written to stderr, then core::Stop is thrown.
// main catches it, closes the graphics and exits with status 1.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace core {

struct Stop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Shows the text, writes it to stderr and throws Stop.
[[noreturn]] void stop(const std::string& text);

// The screen layer installs how a stop message is shown before the program ends (none by default).
void set_stop_display(std::function<void(const std::string&)> show);

} // namespace core
