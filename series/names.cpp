#include "series/names.h"

#include <set>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/unique_name.h"

namespace rawfmt {

namespace {

// Page width the message strip's text may take: from its x (310) to the page's right edge.
constexpr double kStripRoom = 2970.0 - 310.0;
constexpr const char* kKeyTail = " - hit key to continue";

bool fits(const std::string& text) {
    return gfx::text_length(text + kKeyTail, stand::kLabelHeight) <= kStripRoom;
}

} // namespace

std::vector<Renamed> unique_names(std::vector<NameField>& names) {
    std::vector<Renamed> made;
    std::set<std::string> taken; // the names as they read back
    for (const NameField& f : names)
        if (!f.changed)
            taken.insert(f.name);
    for (NameField& f : names) {
        if (!f.changed)
            continue;
        if (taken.count(f.name) > 0) {
            f.name =
                stand::unique_name(f.name, f.width, [&](const std::string& s) { return taken.count(s) > 0; });
            made.push_back({core::rtrim(f.was), f.name});
        }
        taken.insert(f.name);
    }
    return made;
}

std::vector<std::string> renamed_lines(const std::string& head, const std::vector<Renamed>& renamed) {
    std::vector<std::string> lines;
    std::string line;
    for (const Renamed& r : renamed) {
        const std::string item = r.was + " as " + r.now;
        if (!line.empty() && fits(line + ", " + item)) {
            line += ", " + item;
            continue;
        }
        if (!line.empty())
            lines.push_back(line);
        line = head + ": " + item;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

void say_renamed(const std::string& head, const std::vector<Renamed>& renamed) {
    for (const std::string& line : renamed_lines(head, renamed))
        core::message(line);
}

} // namespace rawfmt
