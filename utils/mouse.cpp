#include "utils/mouse.h"

#include <initializer_list>

#include "core/array.h"
#include "core/program.h"
#include "platform/gfx.h"
#include "series/help.h"
#include "series/screen.h"
#include "series/warn.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

constexpr int kStatus = 268;

// One entry of the help table: the messages the viewer may explain in a menu and the range of
// buttons it searches.
struct HelpEntry {
    core::Vec1<int> messages;
    int first = 0, last = -1;
};

// Message numbers: single numbers, and runs written as {from, to, step} after a 0.
core::Vec1<int> numbers(std::initializer_list<int> singles,
                        std::initializer_list<core::Vec1<int>> runs = {}) {
    int n = static_cast<int>(singles.size());
    for (const auto& r : runs)
        n += (r(2) - r(1)) / r(3) + 1;
    core::Vec1<int> v(n);
    int i = 0;
    for (int s : singles)
        v(++i) = s;
    for (const auto& r : runs)
        for (int m = r(1); m <= r(2); m += r(3))
            v(++i) = m;
    return v;
}

core::Vec1<int> run(int from, int to, int step = 1) {
    core::Vec1<int> v(3);
    v(1) = from;
    v(2) = to;
    v(3) = step;
    return v;
}

// The help table by menu identifier (entries 1 to 27; the others are empty).
const HelpEntry& entry(int id) {
    static const core::Vec1<HelpEntry> table = [] {
        core::Vec1<HelpEntry> t(27);
        t(1) = {numbers({1, 2, 7, 20, 21, 22, 23, 24, 41}), 1, 58}; // RCS and curve-fit menus
        t(2) = {numbers({7, 8, 9, 55, 56}), 55, 61};                // tree menu
        t(4) = {numbers({}, {run(10, 19), run(199, 209), run(211, 224)}), 199, 224}; // save menu
        t(6) = {numbers({4, 5, 268}), 264, 268};                                     // name lists
        t(7) = {numbers({271, 273}), 271, 273};                                      // figure browser
        t(8) = {numbers({45, 46, 47, 48, 49, 50}), 340, 359};                        // comparison menu
        t(9) = {numbers({}), 365, 384};                                              // climate-series menu
        t(10) = {numbers({}), 391, 406};                                             // cross-correlation menu
        t(13) = {numbers({}, {run(303, 318)}), 452, 464};                            // start menu
        // RCS selection menu: its captions (not the option labels 243-248, whose texts change)
        t(kSrcsHelp) = {numbers({235, 236, 237, 238, 239, 249, 250, 254}), 235, 254};
        // Its tree grid: the curve buttons, "As DET", the grid, Exit and the page buttons.
        t(5) = {numbers({249, 250, 254, 255, 257}), 243, 258};
        // A figure waiting for "Continue": the button and the status caption, nothing of the
        // browser or the display menu, which are not on the page.
        t(kContinueHelp) = {numbers({268}), 272, 272};
        // The site studies' climate-grid screens: the grid's fields, variables, Write and Quit.
        t(kGridHelp) = {numbers({33, 34}), 468, 474};
        t(18) = {numbers({}), 427, 446};                  // index series menu
        t(27) = {numbers({}, {run(290, 295)}), 410, 423}; // regression menu
        // Display menu: the headings, row captions, per-curve rows and line-style captions.
        t(3) = {numbers({26, 27, 28, 29, 30},
                        {run(67, 87), run(101, 103), run(105, 107), run(109, 111), run(113, 113),
                         run(117, 117), run(121, 121), run(125, 185, 4), run(190, 193)}),
                66, 193};
        return t;
    }();
    static const HelpEntry sylvor_main = {numbers({}, {run(303, 319)}), 451, 466};
    static const HelpEntry none;
    if (id == 13 && core::sylvor())
        return sylvor_main;
    if (id < 1 || id > table.size())
        return none;
    return table(id);
}

void box(int x1, int y1, int x2, int y2) {
    const int xs[4] = {x1, x2, x2, x1};
    const int ys[4] = {y1, y1, y2, y2};
    gfx::areaf(xs, ys, 4);
}

// Outline in colour 12, then the solid pattern and colour 15 again.
void outline(const detdata::Button& btn) {
    gfx::setclr(12);
    gfx::shdpat(0);
    box(btn.x1, btn.y1, btn.x2, btn.y2);
    gfx::shdpat(16);
    gfx::setclr(15);
}

void status(const char* text) {
    stand::mwrite(kStatus);
    stand::but_draw(kStatus, text);
    gfx::sendbf();
}

} // namespace

void mouse_click(int help, int first, int last) {
    using namespace detdata;
    // A warning stays on the strip until the click: the menu has drawn its screen afresh.
    stand::draw_warning();
    status("Click Mouse");
    int key = 0;
    while (key != 5) {
        if (key == 6 && zib_help(help)) {
            mous = 0; // a help request is no action: a warning stays
            status("Running");
            return;
        }
        key = gfx::csrpos(msx, msy);
    }
    stand::action_came();
    mous = 0;
    for (int i = first; i <= last; ++i) {
        const Button& btn = b(i);
        if (btn.on != 0 && btn.x1 <= msx && msx <= btn.x2 && btn.y1 <= msy && msy <= btn.y2) {
            mous = i;
            break;
        }
    }
    status("Running");
}

bool zib_help(int help) {
    const HelpEntry& e = entry(help);
    if (e.messages.size() == 0 && e.first > e.last)
        return false; // no entry for this menu
    return stand::prog_help(e.messages.size(), e.messages, e.first, e.last);
}

void but_draw2(int k) {
    using namespace detdata;
    const Button& btn = b(k);
    gfx::setclr(lco >= 1 && lco <= lcol.size() ? lcol(lco) : 15);
    if (k == 191) {
        gfx::linwid(lth);
        gfx::line(btn.x1, btn.y1 + 22, btn.x2, btn.y1 + 22);
        gfx::linwid(1);
    } else if (k == 192) {
        gfx::lintyp(lst);
        gfx::line(btn.x1, btn.y1 + 22, btn.x2, btn.y1 + 22);
        gfx::lintyp(0);
    } else if (k == 193) {
        box(btn.x1, btn.y1, btn.x2, btn.y2);
    }
    outline(btn);
}

void but_draw3(int k) {
    using namespace detdata;
    const Button& btn = b(k);
    const LineStyle& s = lins(k - 86);
    gfx::setclr(s.colour);
    box(btn.x1, btn.y1, btn.x2, btn.y2);
    outline(btn);
    if (k > 100) {
        const stand::LabelHeight label_height;
        gfx::messag(s.on ? "On" : "Off", btn.x1 + 5, btn.y1 + 12);
    }
}

} // namespace crcsutil
