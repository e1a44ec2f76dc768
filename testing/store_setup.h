// Test support shared by every directory's tests: a temporary working directory, the gfx test
// page, module data back to start values, synthetic series in the store and the messages shown.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/message.h"
#include "engine/engine_data.h"
#include "platform/gfx.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/workdir.h"

namespace testsupport {

// The series store, the option codes, the screen tables, the series files' data and the
// engine's work data as at program start.
inline void reset_data() {
    detdata::reset_store();
    detdata::reset_options();
    detdata::reset_screen();
    stand::reset_files();
    stand::reset_engine();
}

// The off-screen test page, opened as the programs open their window; script and display list empty.
// Program stops and engine messages show in the message strip, as in the programs.
inline void open_test_page() {
    gfx::test::enable();
    // The drawing settings as at program start: a figure drawn by an earlier test leaves its
    // own (ticks, patterns, heights), which persist until changed.
    gfx::restore(gfx::Settings{});
    stand::graph_start("XWIN");
}

// Appends a series of n rings from year `first` to the store, with its pith in `pith` (0: the
// year before the first ring) at `dist` mm, and returns its number; the rings are the caller's.
inline int append_series(const std::string& name, int first, int n, int pith = 0, double dist = 0.1) {
    using namespace detdata;
    const int i = ++nc;
    nam(i) = name;
    fy(i) = first;
    yr(i) = n;
    ly(i) = first + n - 1;
    pth(i) = pith == 0 ? first - 1 : pith;
    pthr(i) = dist;
    ad(i + 1) = ad(i) + n;
    return i;
}

// The lines of a text file (none when it cannot be read).
inline std::vector<std::string> lines_of(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

// Writes `rows` as the text file `name`, each ended by LF.
inline void write_lines(const std::string& name, const std::vector<std::string>& rows) {
    std::ofstream out(name);
    for (const std::string& r : rows)
        out << r << '\n';
}

using detdata::ring_pos;

// The texts of the message boxes shown on the page, without their " - hit key to continue"; a
// message the strip wrote in several lines (stand::strip_lines: each break takes one blank) is
// joined again, also where the prompt itself was broken onto the lines after the text.
inline std::vector<std::string> messages() {
    constexpr std::string_view kPrompt = " - hit key to continue";
    std::vector<std::string> r;
    std::string block;                      // the lines of one text so far, joined
    const gfx::test::Text* above = nullptr; // its last line
    for (const auto& t : gfx::test::texts()) {
        const bool goes_on = above != nullptr && t.x == above->x && t.y - above->y == stand::kStripLineStep;
        block = goes_on ? block + " " + t.text : t.text;
        above = &t;
        if (block.ends_with(kPrompt)) {
            r.push_back(block.substr(0, block.size() - kPrompt.size()));
            above = nullptr; // the next text is another message's
        }
    }
    return r;
}

// What core's message and I/O error hooks are told while it lives, nothing drawn: messages as
// they are, I/O errors as "<label><name> fail err =<status>" (I6). The programs' displays come
// back after it.
struct HookLog {
    std::vector<std::string> said;
    HookLog() {
        core::set_message_display([this](const std::string& t) { said.push_back(t); });
        core::set_io_error_display([this](std::string_view label, std::string_view name, int status) {
            detdata::ios = status;
            char code[16];
            std::snprintf(code, sizeof code, "%6d", status);
            said.push_back(std::string(label) + std::string(name) + " fail err =" + code);
            return true;
        });
    }
    HookLog(const HookLog&) = delete;
    HookLog& operator=(const HookLog&) = delete;
    ~HookLog() { stand::install_displays(); }
};

} // namespace testsupport
