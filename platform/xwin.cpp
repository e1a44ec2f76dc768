#include "platform/xwin.h"

#include <algorithm>
#include <cairo-xlib.h>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace gfx::xwin {

namespace {

constexpr int default_width = 1188; // the page (2970 x 2100) at 2.5 page units per pixel
constexpr int default_height = 840;

// X protocol errors are reported and survived: a drawing request that fails must not end
// the program (the default handler exits). Another client may destroy the window at any moment
// (a close from outside): requests sent before its DestroyNotify is read then fail on the
// vanished window. Errors of that kind (bad drawable, window or picture) are held and written
// when the window closes only if nobody else destroyed it; other errors are written at once.
bool quiet_errors = false;
int render_bad_picture = -1; // error code of RENDER's BadPicture on this display
std::string held_errors;

int report_x_error(Display* dpy, XErrorEvent* e) {
    if (quiet_errors)
        return 0;
    char text[256];
    XGetErrorText(dpy, e->error_code, text, sizeof text);
    const std::string line =
        std::string("X error: ") + text + " (request " + std::to_string(int(e->request_code)) + ")\n";
    const int code = e->error_code;
    if (code == BadDrawable || code == BadWindow || code == BadPixmap || code == render_bad_picture)
        held_errors += line;
    else
        std::fputs(line.c_str(), stderr);
    return 0;
}

// The events that poll serves; keys, buttons and the close request stay queued.
Bool is_housekeeping(Display*, XEvent* ev, XPointer) {
    return ev->type == Expose || ev->type == ConfigureNotify || ev->type == MappingNotify;
}

} // namespace

struct Window::Impl {
    Display* dpy = nullptr;
    ::Window win = 0;
    Visual* visual = nullptr;
    Atom wm_delete = 0;
    cairo_surface_t* surface = nullptr; // cairo surface of the window itself
    bool destroyed = false;             // destroyed by another client
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<Window> Window::open(int x, int y, int width, int height, const std::string& title,
                                     std::string& error) {
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        const char* name = std::getenv("DISPLAY");
        error = name && *name ? std::string("cannot open the display ") + name
                              : std::string("cannot open the display (DISPLAY is not set)");
        return nullptr;
    }
    XSetErrorHandler(report_x_error);
    held_errors.clear();
    int render_op = 0, render_event = 0, render_error = 0;
    render_bad_picture =
        XQueryExtension(dpy, "RENDER", &render_op, &render_event, &render_error) ? render_error + 1 : -1;
    const int scr = DefaultScreen(dpy);
    const int sw = DisplayWidth(dpy, scr), sh = DisplayHeight(dpy, scr);
    if (width <= 0 || height <= 0) {
        width = default_width;
        height = default_height;
        if (width > sw || height > sh) { // keep the page's shape on a small screen
            const double f = std::min(double(sw) / width, double(sh) / height);
            width = std::max(1, int(width * f));
            height = std::max(1, int(height * f));
        }
    }
    width = std::clamp(width, 1, std::max(1, sw));
    height = std::clamp(height, 1, std::max(1, sh));

    auto impl = std::make_unique<Impl>();
    impl->dpy = dpy;
    impl->visual = DefaultVisual(dpy, scr);
    impl->win = XCreateSimpleWindow(dpy, RootWindow(dpy, scr), x, y, unsigned(width), unsigned(height), 0,
                                    BlackPixel(dpy, scr), WhitePixel(dpy, scr));
    XSelectInput(dpy, impl->win, ExposureMask | KeyPressMask | ButtonPressMask | StructureNotifyMask);
    XStoreName(dpy, impl->win, title.c_str());
    XClassHint cls;
    std::string res_name = title, res_class = title;
    cls.res_name = res_name.data();
    cls.res_class = res_class.data();
    XSetClassHint(dpy, impl->win, &cls);
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    XSetWMNormalHints(dpy, impl->win, &hints);
    impl->wm_delete = XInternAtom(dpy, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(dpy, impl->win, &impl->wm_delete, 1);
    impl->surface = cairo_xlib_surface_create(dpy, impl->win, impl->visual, width, height);
    XMapWindow(dpy, impl->win);
    XFlush(dpy);

    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->width_ = width;
    w->height_ = height;
    return w;
}

Window::~Window() {
    quiet_errors = impl_->destroyed;
    if (impl_->surface)
        cairo_surface_destroy(impl_->surface);
    if (!impl_->destroyed)
        XDestroyWindow(impl_->dpy, impl_->win);
    XSync(impl_->dpy, False);
    quiet_errors = false;
    if (!impl_->destroyed)
        std::fputs(held_errors.c_str(), stderr);
    held_errors.clear();
    XCloseDisplay(impl_->dpy);
}

double Window::fit(cairo_surface_t* page) const {
    const int pw = cairo_image_surface_get_width(page), ph = cairo_image_surface_get_height(page);
    if (pw <= 0 || ph <= 0)
        return 1.0;
    return std::min(1.0, std::min(double(width_) / pw, double(height_) / ph));
}

void Window::show(cairo_surface_t* page) {
    if (impl_->destroyed)
        return;
    cairo_surface_flush(page);
    cairo_t* cr = cairo_create(impl_->surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const double f = fit(page);
    if (f != 1.0)
        cairo_scale(cr, f, f);
    cairo_set_source_surface(cr, page, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(impl_->surface);
    XFlush(impl_->dpy);
}

// Serves an expose, a size change or a keyboard remapping; false for any other event.
bool Window::handle_common(void* event, cairo_surface_t* page) {
    XEvent& ev = *static_cast<XEvent*>(event);
    switch (ev.type) {
    case Expose:
        if (ev.xexpose.count == 0)
            show(page);
        return true;
    case ConfigureNotify:
        if (ev.xconfigure.width != width_ || ev.xconfigure.height != height_) {
            width_ = ev.xconfigure.width;
            height_ = ev.xconfigure.height;
            cairo_xlib_surface_set_size(impl_->surface, width_, height_);
        }
        return true;
    case MappingNotify:
        XRefreshKeyboardMapping(&ev.xmapping);
        return true;
    default:
        return false;
    }
}

void Window::poll(cairo_surface_t* page) {
    XEvent ev;
    while (XCheckIfEvent(impl_->dpy, &ev, is_housekeeping, nullptr))
        handle_common(&ev, page);
    XFlush(impl_->dpy);
}

Input Window::wait(cairo_surface_t* page) {
    for (;;) {
        XEvent ev;
        XNextEvent(impl_->dpy, &ev);
        if (handle_common(&ev, page))
            continue;
        const double f = fit(page);
        Input in;
        switch (ev.type) {
        case ClientMessage:
            if (Atom(ev.xclient.data.l[0]) == impl_->wm_delete) {
                in.closed = true;
                return in;
            }
            break;
        case DestroyNotify:
            impl_->destroyed = true;
            in.closed = true;
            in.destroyed = true;
            return in;
        case ButtonPress:
            if (ev.xbutton.button == Button1)
                in.code = 5;
            else if (ev.xbutton.button == Button2 || ev.xbutton.button == Button3)
                in.code = 6;
            else
                break; // wheel and extra buttons choose nothing
            in.x = ev.xbutton.x / f;
            in.y = ev.xbutton.y / f;
            return in;
        case KeyPress: {
            char buf[16];
            KeySym sym = NoSymbol;
            const int n = XLookupString(&ev.xkey, buf, sizeof buf, &sym, nullptr);
            if (sym == XK_Return || sym == XK_KP_Enter)
                in.code = 13;
            else if (sym == XK_BackSpace)
                in.code = 8; // the typed fields take back their last character
            else if (sym == XK_Escape)
                in.code = 27; // the typed fields keep what they held
            else if (IsModifierKey(sym) || n < 1)
                break; // Shift, Control, arrows, function keys: no character
            else
                in.code = static_cast<unsigned char>(buf[0]);
            in.x = ev.xkey.x / f;
            in.y = ev.xkey.y / f;
            return in;
        }
        default:
            break;
        }
    }
}

} // namespace gfx::xwin
