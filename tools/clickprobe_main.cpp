// clickprobe: opens the plotting window as the programs do, draws one button and reports the
// next five keys or mouse buttons as "code x y" lines (cursor in page units) on stdout.
// The real-window test of the plotting layer drives it under Xvfb.
#include "platform/gfx.h"
#include "platform/session.h"
#include "series/screen.h"

#include <cstdio>

int main() {
    return gfx::run_window([] {
        stand::graph_start("XWIN");

        const int x[4] = {1000, 1400, 1400, 1000}, y[4] = {1000, 1000, 1045, 1045};
        gfx::setclr(7);
        gfx::areaf(x, y, 4);
        gfx::setclr(12);
        gfx::shdpat(0);
        gfx::areaf(x, y, 4);
        gfx::shdpat(16);
        gfx::setclr(15);
        gfx::messag("Click Mouse", 1010, 1012);
        gfx::sendbf();

        for (int i = 0; i < 5; ++i) {
            int cx = 0, cy = 0;
            const int code = gfx::csrpos(cx, cy);
            std::printf("%d %d %d\n", code, cx, cy);
            std::fflush(stdout);
        }
    });
}
