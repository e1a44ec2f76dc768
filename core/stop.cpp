#include "core/stop.h"
#include "core/message.h"

#include <cstdio>

namespace core {

namespace {
// The display the screen layer installed for one kind of text (stops or messages).
enum class Kind { stop, message };
std::function<void(const std::string&)>& display(Kind k) {
    static std::function<void(const std::string&)> f[2];
    return f[static_cast<int>(k)];
}
} // namespace

void set_stop_display(std::function<void(const std::string&)> show) { display(Kind::stop) = std::move(show); }

void set_message_display(std::function<void(const std::string&)> show) {
    display(Kind::message) = std::move(show);
}

void stop(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (auto& show = display(Kind::stop)) {
        try {
            show(text);
        } catch (...) {
            // The stop goes on whatever the display did.
        }
    }
    throw Stop(text);
}

void message(const std::string& text) {
    if (auto& show = display(Kind::message))
        show(text);
    else
        std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace core
