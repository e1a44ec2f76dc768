#include "series/warn.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <utility>
#include <vector>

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

// The stamp `file` has now; false when it cannot be read.
bool stamp_of(const std::string& file, SavedFile& f) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    f.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
    f.size = static_cast<long long>(st.st_size);
    f.inode = static_cast<unsigned long long>(st.st_ino);
    f.device = static_cast<unsigned long long>(st.st_dev);
    return true;
}

// How a save of this run stands to `file`.
enum class Saved { no, yes, changed, other_origin };

Saved saved(const std::string& file, const std::string& origin, std::string& from) {
    const std::string path = absolute(file);
    const auto& s = warn_data.saved;
    const auto it = std::find_if(s.begin(), s.end(), [&](const SavedFile& f) { return f.path == path; });
    if (it == s.end())
        return Saved::no;
    SavedFile now;
    if (!stamp_of(path, now) || now.mtime != it->mtime || now.size != it->size || now.inode != it->inode ||
        now.device != it->device)
        return Saved::changed;
    if (!origin.empty() && !it->origin.empty() && absolute(origin) != absolute(it->origin)) {
        from = it->origin;
        return Saved::other_origin;
    }
    return Saved::yes;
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

void note_until_action(const std::string& text) {
    if (!gfx::output_open()) {
        core::heard(text);
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    give("", text);
}

void draw_warning() {
    if (warn_data.text.empty() || !gfx::output_open())
        return;
    strip_text(warning_kit(), warn_data.text);
}

void note_saved(const std::string& file, const std::string& origin) {
    SavedFile f;
    f.path = absolute(file);
    f.origin = origin;
    if (!stamp_of(f.path, f))
        return; // not there: nothing of this run's to keep
    auto& s = warn_data.saved;
    const auto it = std::find_if(s.begin(), s.end(), [&](const SavedFile& e) { return e.path == f.path; });
    if (it != s.end())
        *it = f;
    else
        s.push_back(f);
}

bool saved_in_run(const std::string& file) {
    std::string from;
    return saved(file, "", from) == Saved::yes;
}

bool may_replace(const std::vector<std::string>& files, std::string_view button, const ReplaceAsk& ask) {
    std::vector<std::string> earlier, notes;
    bool plain = true; // every note is the usual "not written in this run"
    for (const std::string& f : files) {
        std::error_code ec;
        // A file the save cannot write is not asked about: the save says why it cannot.
        if (!std::filesystem::exists(f, ec) || std::filesystem::is_directory(f, ec) ||
            core::may_write(f) != 0 || (!ask.own.empty() && absolute(f) == absolute(ask.own)) ||
            std::any_of(earlier.begin(), earlier.end(),
                        [&](const std::string& e) { return absolute(e) == absolute(f); }))
            continue;
        std::string from, note;
        switch (saved(f, ask.origin, from)) {
        case Saved::yes:
            continue;
        case Saved::no:
            note = "not written in this run";
            break;
        case Saved::changed:
            note = "changed by another program since this run saved it";
            break;
        case Saved::other_origin:
            note = "saved in this run from " + from;
            break;
        }
        if (ask.holds)
            if (const std::string h = ask.holds(f); !h.empty())
                note += "; " + h;
        plain = plain && note == "not written in this run";
        earlier.push_back(f);
        notes.push_back(note);
    }
    if (earlier.empty())
        return true;
    std::string names, action = std::string(button), stamps;
    for (std::size_t i = 0; i < earlier.size(); ++i) {
        names += (names.empty() ? "" : ", ") + earlier[i];
        if (!plain)
            names += " (" + notes[i] + ")";
        // The question's own words for the file and the file's stamp are part of what the next
        // click answers: a file whose holding changed between the two clicks, or that another
        // program or window wrote meanwhile (its modification time, size or inode), is asked about
        // afresh.
        action += "\n" + absolute(earlier[i]) + "\n" + notes[i];
        SavedFile now;
        stamp_of(earlier[i], now);
        stamps += "\n" + std::to_string(now.mtime) + " " + std::to_string(now.size) + " " +
                  std::to_string(now.inode) + " " + std::to_string(now.device);
    }
    // The same question over files written since it was asked says so.
    const std::string& was = warn_data.was;
    const bool changed = was.size() > action.size() && was.starts_with(action) && was[action.size()] == '\0';
    action += '\0' + stamps;
    const bool one = earlier.size() == 1;
    return warn_once(action, names + (one ? " exists" : " exist") +
                                 (plain ? " (not written in this run)" : "") +
                                 (changed ? ", changed since you were asked" : "") + ": click " +
                                 std::string(button) + " again to replace " + (one ? "it" : "them"));
}

bool may_replace(const std::vector<std::string>& files, std::string_view button, const std::string& own) {
    return may_replace(files, button, ReplaceAsk{own, "", {}});
}

bool may_replace(const std::string& file, std::string_view button, const std::string& own) {
    return may_replace(std::vector<std::string>{file}, button, own);
}

} // namespace stand
