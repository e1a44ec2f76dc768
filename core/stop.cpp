#include "core/stop.h"

#include <cstdio>

namespace core {

namespace {
std::function<void(const std::string&)>& display() {
    static std::function<void(const std::string&)> f;
    return f;
}
} // namespace

void set_stop_display(std::function<void(const std::string&)> show) { display() = std::move(show); }

void stop(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    if (display()) {
        try {
            display()(text);
        } catch (...) {
            // The stop goes on whatever the display did.
        }
    }
    throw Stop(text);
}

} // namespace core
