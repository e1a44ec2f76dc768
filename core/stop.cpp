#include "core/stop.h"
#include "core/message.h"

#include <cstdio>
#include <system_error>

#include "core/fields.h"
#include "core/text.h"

namespace core {

namespace {
// How stops, messages and I/O errors are shown: the screen layer installs them when it opens
// the window (none at program start: texts go to stderr).
// Written by: the screen layers' start-up (and tests). Worker threads: none read it.
struct Displays {
    std::function<void(const std::string&)> stop, message;
    std::function<bool(std::string_view, std::string_view, int)> io_error;
};
Displays& displays() {
    static Displays d;
    return d;
}
} // namespace

void set_stop_display(std::function<void(const std::string&)> show) { displays().stop = std::move(show); }

void set_message_display(std::function<void(const std::string&)> show) {
    displays().message = std::move(show);
}

void reset_displays() {
    displays() = Displays{};
    mark_heard(); // the first text heard goes with them: nothing heard at program start
}

void stop(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (auto& show = displays().stop) {
        try {
            show(text);
        } catch (...) {
            // The stop goes on whatever the display did.
        }
    }
    throw Stop(text);
}

namespace {
std::function<void(const std::string&)>& listener() {
    static std::function<void(const std::string&)> f;
    return f;
}
// The first text heard since mark_heard().
std::string& first() {
    static std::string f;
    return f;
}
} // namespace

void set_message_listener(std::function<void(const std::string&)> listen) { listener() = std::move(listen); }

void heard(const std::string& text) {
    if (first().empty())
        first() = text;
    if (auto& listen = listener())
        listen(text);
}

void mark_heard() { first().clear(); }

std::string first_heard() { return first(); }

void message(const std::string& text) {
    heard(text);
    if (auto& show = displays().message)
        show(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

void set_io_error_display(std::function<bool(std::string_view, std::string_view, int)> show) {
    displays().io_error = std::move(show);
}

bool io_error(std::string_view label, std::string_view name, int status) {
    if (status == 0)
        return false;
    if (auto& show = displays().io_error)
        return show(label, name, status);
    std::fprintf(stderr, "%s\n", io_error_text(label, name, status).c_str());
    return true;
}

std::string io_error_text(std::string_view label, std::string_view name, int status) {
    const std::string what = rtrim(label), file = trim(name);
    std::string text =
        what + (what.empty() || file.empty() ? "" : " ") + file + " fail err =" + fmt_i(status, 6);
    if (status > 0)
        text += ": " + std::generic_category().message(status);
    else if (status == -1)
        text += ": end of file";
    return text;
}

} // namespace core
