/*
 * Composes the text that stands in for a missing figure and draws such text on the page. Two
 * functions only build strings; the third wraps whatever note it is given over as many lines as
 * needed, and utils/graph.cpp uses it for its save messages too.
 */
#include "utils/figure_note.h"

#include <fmt/format.h>

#include "core/text.h"
#include "platform/gfx.h"

namespace crcsutil {

std::string no_figure_line(int entry, const std::vector<std::string>& written, const std::string& reason) {
    std::string files;
    for (std::size_t i = 0; i < written.size(); ++i)
        files += (i == 0 ? "" : i + 1 == written.size() ? " and " : ", ") + written[i];
    if (files.empty())
        return fmt::format("Entry {} wrote no file; no figure{}", entry, reason.empty() ? "" : ": " + reason);
    return fmt::format("Entry {} wrote {}; no figure", entry, files);
}

std::string saved_note(int entry, bool ran_last, const std::string& last_note) {
    return ran_last && !last_note.empty() ? last_note : fmt::format("Entry {}: no figure", entry);
}

void show_note(const std::string& note) {
    constexpr int kLeft = 200, kTop = 100, kHeight = 30, kStep = 45;
    constexpr std::size_t kWidth = 100; // characters a line
    const gfx::Settings keep = gfx::settings();
    gfx::height(kHeight);
    gfx::setclr(15);
    gfx::angle(0);
    std::size_t from = 0;
    for (int y = kTop; from < note.size(); y += kStep) {
        std::size_t to = note.size();
        if (to - from > kWidth) {
            // The search starts at the line's 100th character, so a line with its comma holds at
            // most 100. With no comma past `from` the text is cut at 100.
            const std::size_t comma = note.rfind(", ", from + kWidth - 1);
            to = comma != std::string::npos && comma > from ? comma + 1 : from + kWidth;
        }
        gfx::messag(core::trim(note.substr(from, to - from)), kLeft, y);
        from = to;
    }
    gfx::restore(keep);
}

} // namespace crcsutil
