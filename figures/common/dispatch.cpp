#include "figures/common/dispatch.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/file_data.h"
#include "series/save_set.h"
#include "series/screen.h"
#include "utils/figure_note.h"
#include "utils/graph.h"
#include "utils/mouse.h"
#include "utils/utils_data.h"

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

std::string run_first(std::span<const Need> needs, int entry) {
    std::vector<int> writers;
    std::string hint;
    for (const Need& n : needs) {
        if (n.entry != entry || std::filesystem::exists(n.file != nullptr ? n.file : n.path()))
            continue;
        if (n.writer == 0) {
            if (hint.empty() && n.hint != nullptr)
                hint = n.hint;
        } else if (std::find(writers.begin(), writers.end(), n.writer) == writers.end()) {
            writers.push_back(n.writer);
        }
    }
    if (writers.empty())
        return hint;
    std::sort(writers.begin(), writers.end());
    std::string list;
    std::size_t i = 0;
    for (const int w : writers) {
        list += (i == 0 ? "" : i + 1 == writers.size() ? " and " : ", ") + std::to_string(w);
        ++i;
    }
    return fmt::format("Run {} {} first", writers.size() == 1 ? "entry" : "entries", list);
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

namespace {

// Axis names hold until set again: each figure starts without any, so that one which names no
// axis shows none left by the figure drawn before it.
void clear_axis_names() { gfx::name("", "XY"); }

} // namespace

void dispatch(const Frame& frame, int cur, int prev) {
    // The entry hands on the drawing settings it started from: what its study and figure change
    // (labels hidden, ticks off, axis names, the EPS output's heights) reaches no later drawing.
    const gfx::Settings started = gfx::settings();
    gfx::erase();
    if (cur == 2) {
        // The entry's digits go after the prefix: two from the "0" on, one digit after it.
        const int pos = static_cast<int>(std::strlen(frame.save)) + 1;
        detdata::figm = core::pad(std::string(frame.save) + "0", 16);
        const bool saved = crcsutil::save_figure(prev, pos, kSaveLabel, [&] {
            clear_axis_names();
            const bool ran_last = dispatch_data.entry == prev && dispatch_data.save == frame.save;
            const long long before = gfx::drawn();
            if (const Binding* b = bound(frame.bindings, prev); b != nullptr && b->draw != nullptr) {
                if (ran_last)
                    gfx::restore(dispatch_data.start);
                b->draw(b->draw_arg);
            }
            if (gfx::drawn() == before)
                crcsutil::show_note(crcsutil::saved_note(prev, ran_last, dispatch_data.note));
        });
        if (const std::string held = frame.saved != nullptr ? frame.saved(prev) : ""; saved && !held.empty())
            core::message(crcsutil::ps_name(prev, pos) + " holds " + held);
        if (crcsutil::data.figure_asked) {
            // The question stays on the strip for the browser's next click: no wait of its own.
            gfx::restore(started);
            return;
        }
    } else {
        const Binding* b = bound(frame.bindings, cur);
        stand::file_data.written.clear();
        stand::file_data.read.clear();
        core::mark_heard();
        clear_axis_names();
        // The hint comes first: what the study then says about the missing file follows it.
        if (b != nullptr)
            if (const std::string first = run_first(frame.needs, cur); !first.empty())
                core::message(first);
        if (b != nullptr && b->study != nullptr) {
            // The files the study writes are one save: a failure among them is said once.
            rawfmt::OneSave save;
            b->study(b->study_arg);
        }
        dispatch_data = {frame.save, cur, gfx::settings(), ""};
        const long long before = gfx::drawn();
        if (b != nullptr && b->draw != nullptr)
            b->draw(b->draw_arg);
        if (gfx::drawn() == before) {
            dispatch_data.note = no_figure_line(cur, stand::file_data.written, core::first_heard());
            crcsutil::show_note(dispatch_data.note);
        }
    }
    gfx::restore(started);
    wait_continue(frame.help, frame.highlight_grid);
}

} // namespace study
