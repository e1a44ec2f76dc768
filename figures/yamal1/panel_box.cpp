/*
 * Both functions leave state behind: panel_box overwrites the detdata frame and whichever gfx
 * labels or names it is given, panel_text sets the colour before drawing, so the order of calls
 * matters.
 */
#include "figures/yamal1/panel_box.h"

#include "platform/gfx.h"
#include "series/screen.h"

namespace yamal1 {

void panel_box(int right, int top, int bottom, const char* xlabels, const char* xname, const char* yname) {
    detdata::grl = 200;
    detdata::grr = right;
    detdata::grt = top;
    detdata::grb = bottom;
    if (xlabels != nullptr)
        gfx::labels(xlabels, "X");
    if (xname != nullptr)
        gfx::name(xname, "X");
    if (yname != nullptr)
        gfx::name(yname, "Y");
}

void panel_text(int colour, std::string_view t, int x, int y) {
    gfx::setclr(colour);
    gfx::messag(t, x, y);
}

} // namespace yamal1
