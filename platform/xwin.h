// The X11 window behind the "XWIN" output: shows the off-screen page and reads keys and mouse
// buttons. Only gfx.cpp uses it; X11 headers stay inside xwin.cpp.
#pragma once

#include <memory>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx::xwin {

// One input event: code 5 left button, 6 right or middle button, a key its character code
// (13 for Return and keypad Enter); closed = the user closed the window (code then -1):
// destroyed when the window itself is gone, otherwise the window manager's close button asked
// and the window is still there.
// x, y: the cursor in pixels of the page image.
struct Input {
    int code = -1;
    double x = 0, y = 0;
    bool closed = false;
    bool destroyed = false;
};

class Window {
  public:
    // Opens a window at (x, y) of width x height pixels; a size <= 0 means the default size
    // (1188 x 840, shrunk to fit the screen). Returns nullptr and sets error when the display
    // cannot be opened.
    static std::unique_ptr<Window> open(int x, int y, int width, int height, const std::string& title,
                                        std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }

    // Copies the page image to the window, scaled down uniformly if the window has shrunk.
    void show(cairo_surface_t* page);
    // Serves pending exposes and size changes (input stays queued for wait).
    void poll(cairo_surface_t* page);
    // Waits for the next key or mouse button, repainting the page on every expose.
    Input wait(cairo_surface_t* page);

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    bool handle_common(void* event, cairo_surface_t* page);
    double fit(cairo_surface_t* page) const;

    std::unique_ptr<Impl> impl_;
    int width_ = 0, height_ = 0; // current window size in pixels
};

} // namespace gfx::xwin
