#include "figures/common/dispatch.h"

#include <cstring>

#include <fmt/format.h>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "utils/graph.h"
#include "utils/mouse.h"

namespace study {

void fill_labels(core::Vec1<std::string>& names, std::span<const Label> labels) {
    for (int n = 1; n <= names.size(); ++n)
        names(n) = core::pad(fmt::format("({:2d})", n), kLabelWidth);
    for (const Label& l : labels)
        if (l.n >= 1 && l.n <= names.size())
            names(l.n) = core::pad(l.text, kLabelWidth);
}

const Binding* bound(std::span<const Binding> bindings, int entry) {
    for (const Binding& b : bindings)
        if (b.entry == entry)
            return &b;
    return nullptr;
}

void wait_continue(int help, bool highlight_grid) {
    detdata::b(kContinue).on = 1;
    for (int i = 1; i <= 50; ++i) {
        if (highlight_grid)
            detdata::b(kLabelGrid).hi = 1;
        stand::but_draw(kContinue, "");
        crcsutil::mouse_click(help, kContinue, kContinue);
        if (detdata::mous == kContinue)
            break;
    }
    detdata::b(kContinue).on = 0;
}

void dispatch(const Frame& frame, int cur, int prev) {
    gfx::erase();
    if (cur == 2) {
        // The entry's digits go after the prefix: two from the "0" on, one digit after it.
        const int pos = static_cast<int>(std::strlen(frame.save)) + 1;
        detdata::figm = core::pad(std::string(frame.save) + "0", 16);
        if (crcsutil::can_create(crcsutil::ps_name(prev, pos))) {
            // Opening and closing the file set settings of their own: the figure is drawn from
            // those its screen drawing started from, and the screen keeps those it had.
            const gfx::Settings screen = gfx::settings();
            crcsutil::open_ps(prev, pos);
            if (const Binding* b = bound(frame.bindings, prev); b != nullptr && b->draw != nullptr) {
                if (dispatch_data.entry == prev && dispatch_data.save == frame.save)
                    gfx::restore(dispatch_data.start);
                b->draw(b->draw_arg);
            }
            crcsutil::plot_psend();
            gfx::restore(screen);
        }
    } else if (const Binding* b = bound(frame.bindings, cur)) {
        if (b->study != nullptr)
            b->study(b->study_arg);
        if (b->draw != nullptr) {
            dispatch_data = {frame.save, cur, gfx::settings()};
            b->draw(b->draw_arg);
        }
    }
    wait_continue(frame.help, frame.highlight_grid);
}

} // namespace study
