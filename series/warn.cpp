#include "series/warn.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/array.h"
#include "core/message.h"
#include "core/whole_file.h"
#include "platform/gfx.h"

namespace stand {

namespace {

// The absolute form of a file name, so that "work/a.rww" and "./work/a.rww" are one file.
std::string absolute(const std::string& file) {
    std::error_code ec;
    const std::filesystem::path p =
        std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
    return ec ? file : p.string();
}

bool saved(const std::string& file) {
    const auto& s = warn_data.saved;
    return std::find(s.begin(), s.end(), absolute(file)) != s.end();
}

// The program's screen kit, whose strip shows the warnings.
Kit warning_kit() { return warn_data.kit != nullptr ? warn_data.kit() : kit(); }

void give(std::string_view action, const std::string& text) {
    core::heard(text);
    // A warning longer than the strip: its beginning is said first, the rest stays on the strip.
    std::string rest = strip_rest(warning_kit(), text);
    warn_data.named = std::string(action);
    warn_data.text = std::move(rest);
    warn_data.was.clear();
    draw_warning();
}

} // namespace

void reset_warnings() { core::renew(warn_data); }

void set_warning_kit(Kit (*kit)()) { warn_data.kit = kit; }

void action_came() {
    warn_data.was = warn_data.named;
    warn_data.named.clear();
    warn_data.text.clear();
}

bool warn_once(std::string_view action, const std::string& text) {
    if (!warn_data.was.empty() && warn_data.was == action) {
        warn_data.was.clear();
        return true;
    }
    give(action, text);
    return false;
}

bool close_once(const std::string& text) {
    if (text.empty())
        return true;
    action_came();
    return warn_once(kCloseAction, text);
}

void draw_warning() {
    if (warn_data.named.empty() || !gfx::output_open())
        return;
    strip_text(warning_kit(), warn_data.text);
}

void note_saved(const std::string& file) {
    if (!saved(file))
        warn_data.saved.push_back(absolute(file));
}

bool may_replace(const std::vector<std::string>& files, std::string_view button, const std::string& own) {
    std::vector<std::string> earlier;
    for (const std::string& f : files) {
        std::error_code ec;
        // A file the save cannot write is not asked about: the save says why it cannot.
        if (std::filesystem::exists(f, ec) && !std::filesystem::is_directory(f, ec) &&
            core::may_write(f) == 0 && !saved(f) && (own.empty() || absolute(f) != absolute(own)) &&
            std::none_of(earlier.begin(), earlier.end(),
                         [&](const std::string& e) { return absolute(e) == absolute(f); }))
            earlier.push_back(f);
    }
    if (earlier.empty())
        return true;
    std::string names, action = std::string(button);
    for (const std::string& f : earlier) {
        names += (names.empty() ? "" : ", ") + f;
        action += "\n" + absolute(f);
    }
    const bool one = earlier.size() == 1;
    return warn_once(action, names + (one ? " exists" : " exist") + " (not written in this run): click " +
                                 std::string(button) + " again to replace " + (one ? "it" : "them"));
}

bool may_replace(const std::string& file, std::string_view button, const std::string& own) {
    return may_replace(std::vector<std::string>{file}, button, own);
}

} // namespace stand
