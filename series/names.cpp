/*
 * Keeps shortened or made-up names apart and words the list of changes. column_names and
 * unique_made both turn their list into NameFields in the same order, let unique_names settle the
 * repeats, and copy the results back by index; column_names returns the changes, while unique_made
 * says them itself. say_renamed sends the lines built by renamed_lines to core::message.
 */
#include "series/names.h"

#include <algorithm>
#include <cstddef>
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
// Measured by fits as part of the width, but not put into the lines that renamed_lines returns.
constexpr const char* kKeyTail = " - hit key to continue";

bool fits(const std::string& text) {
    return gfx::text_length(text + kKeyTail, stand::kLabelHeight) <= kStripRoom;
}

} // namespace

// All unchanged names are taken before any changed one is tried, so a kept name wins even when it
// stands later in the list. At width 12, a second "Pinus_sylves" becomes "Pinus_sylv_3" if
// "Pinus_sylv_2" is kept further down. Unchanged names that repeat each other stay as they are.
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
            // The index comes from the element's address, so names must not grow or shrink during
            // this loop.
            made.push_back({core::rtrim(f.was), f.name, static_cast<std::size_t>(&f - names.data())});
        }
        // Entered whether or not it was renamed, so that later changed names avoid it too.
        taken.insert(f.name);
    }
    return made;
}

std::vector<Renamed> column_names(std::vector<std::string>& names, int width) {
    std::vector<NameField> fields;
    for (const std::string& own : names) {
        const std::string name = core::rtrim(own);
        // Compared after trimming: a name that is over the width just by trailing blanks does not
        // count as cut.
        const bool cut = static_cast<int>(name.size()) > width;
        fields.push_back({cut ? core::rtrim(core::cut(name, width)) : name, width, cut, name});
    }
    const std::vector<Renamed> renamed = unique_names(fields);
    for (std::size_t i = 0; i < names.size(); ++i)
        names[i] = fields[i].name;
    return renamed;
}

std::string made_names_head(const std::string& file) {
    return file + " - names made for series without a name that would repeat made unique";
}

void unique_made(std::vector<std::string>& names, const std::vector<bool>& made, int width,
                 const std::string& file) {
    std::vector<NameField> fields;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = core::rtrim(names[i]);
        // Entries beyond the end of made count as the series' own names and are kept.
        fields.push_back({name, width, i < made.size() && made[i], name});
    }
    const std::vector<Renamed> renamed = unique_names(fields);
    // Copies back the renamed entries alone, so the other names keep even their trailing blanks.
    for (const Renamed& r : renamed)
        names[r.field] = r.now;
    say_renamed(made_names_head(file), renamed);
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
        // Each new line repeats the head. Its first item goes in unmeasured, so one very long pair
        // still gets a line rather than being dropped.
        line = head + ": " + item;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string listed_names(const std::vector<std::string>& names, int most) {
    std::string t;
    // A negative most is raised to 0 first, as the cast to size_t would turn it into a huge count.
    const std::size_t shown =
        std::min<std::size_t>(names.size(), static_cast<std::size_t>(std::max(most, 0)));
    for (std::size_t i = 0; i < shown; ++i)
        t += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > shown)
        t += " and " + std::to_string(names.size() - shown) + " more";
    return t;
}

void say_renamed(const std::string& head, const std::vector<Renamed>& renamed) {
    for (const std::string& line : renamed_lines(head, renamed))
        core::message(line);
}

} // namespace rawfmt
