// wmclose: presses a window's close button as a window manager does, by sending it the
// WM_DELETE_WINDOW message of the WM_PROTOCOLS client protocol (the window stays unless its
// program ends). Usage: wmclose <window id>, the id in decimal or 0x hexadecimal, as xdotool
// prints it. Exit status 0 when sent, 2 on a bad argument, 1 without a display.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: wmclose <window id>\n");
        return 2;
    }
    char* end = nullptr;
    const unsigned long id = std::strtoul(argv[1], &end, 0);
    if (end == argv[1] || *end != '\0' || id == 0) {
        std::fprintf(stderr, "wmclose: not a window id: %s\n", argv[1]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        std::fprintf(stderr, "wmclose: no display\n");
        return 1;
    }
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<Window>(id);
    e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, static_cast<Window>(id), False, NoEventMask, &e);
    XSync(d, False);
    XCloseDisplay(d);
    return 0;
}
