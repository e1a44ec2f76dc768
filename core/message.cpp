/*
 * Keeps one process-wide display function that message() looks up anew at each call.
 */
#include "core/message.h"

#include <cstdio>

namespace core {

namespace {
std::function<void(const std::string&)>& display() {
    // Built on first use, so other files' static initializers may already call in.
    static std::function<void(const std::string&)> f;
    return f;
}
} // namespace

void set_message_display(std::function<void(const std::string&)> show) { display() = std::move(show); }

void message(const std::string& text) {
    if (display())
        display()(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace core
