// A program's run in its window, with the endings every program shares: closing the window ends
// it as "Quit" does, and a stop ends it with status 1.
#pragma once

#include <functional>

namespace gfx {

// Runs `body`, then closes the graphics (disfin). Returns 0 when the body ends or the window is
// closed (gfx::WindowClosed); after a stop (core::Stop) drops an EPS or PNG file being drawn
// (drop_file: the earlier file stays), runs `on_stop`, closes the graphics and returns 1.
int run_window(const std::function<void()>& body, const std::function<void()>& on_stop = {});

// After a stop whose text stands in the message strip of an open window: waits for one key or
// click. A window that went away, or holds no page, closes at once.
void hold_stop_text();

} // namespace gfx
