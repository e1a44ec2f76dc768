#include "platform/session.h"

#include "core/stop.h"
#include "platform/gfx.h"

namespace gfx {

int run_window(const std::function<void()>& body, const std::function<void()>& on_stop) {
    try {
        body();
        disfin();
        return 0;
    } catch (const WindowClosed&) {
        disfin();
        return 0;
    } catch (const core::Stop&) {
        drop_file(); // a figure the stop cut short is not written
        if (on_stop)
            on_stop();
        disfin();
        return 1;
    }
}

void hold_stop_text() {
    try {
        int x = 0, y = 0;
        csrpos(x, y);
    } catch (...) {
        // Nothing to wait in: close at once.
    }
}

} // namespace gfx
