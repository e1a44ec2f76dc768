#include "series/problems.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/message.h"
#include "core/text.h"
#include "series/file_data.h"
#include "series/out_file.h"

namespace rawfmt {

Report hook_report() {
    return {[](const std::string& text) { core::message(text); },
            [](std::string_view label, std::string_view name, int status) {
                return core::io_error(label, name, status);
            }};
}

Problems::Problems(std::string file, Report report) : file_(std::move(file)), report_(std::move(report)) {}

void Problems::start(std::string file) {
    file_ = std::move(file);
    shown_ = more_ = refused_ = given_ = 0;
    repeats_.clear();
    all_.clear();
    explained = false;
}

void Problems::say(std::string_view text) { tell(std::string(text), std::string(text)); }

void Problems::tell(const std::string& shown, std::string kept) {
    all_.push_back(std::move(kept));
    if (shown_ < kShownProblems) {
        ++shown_;
        report_.message(shown);
    } else {
        ++more_;
    }
}

void Problems::io(std::string_view label, std::string_view name, int status) {
    if (status == 0)
        return;
    all_.push_back(core::io_error_text(label, name, status));
    if (shown_ < kShownProblems) {
        ++shown_;
        report_.io_error(label, name, status);
    } else {
        ++more_;
    }
}

void Problems::refuse(std::string_view name, const std::string& why) {
    ++refused_;
    say(file_ + " - " + core::rtrim(name) + " not read: " + why);
}

void Problems::repeat(const std::string& text, std::string_view name, const std::string& tail) {
    add_repeat(text, name, tail, false);
}

void Problems::note(std::string_view text) { report_.message(std::string(text)); }

void Problems::note_repeat(const std::string& text, std::string_view name, const std::string& tail) {
    add_repeat(text, name, tail, true);
}

void Problems::add_repeat(const std::string& text, std::string_view name, const std::string& tail,
                          bool note) {
    for (Repeat& r : repeats_) {
        if (r.text == text && r.tail == tail && r.note == note) {
            r.names.emplace_back(name);
            return;
        }
    }
    repeats_.push_back({text, tail, {std::string(name)}, note});
}

void Problems::close() {
    std::vector<Repeat> repeats;
    repeats.swap(repeats_);
    // Names past the first kRepeatNames are cut on the screen; the report holds every name of a
    // problem (a note's names are those of series read).
    bool cut = false;
    for (const Repeat& r : repeats) {
        std::string shown, kept;
        if (r.names.size() == 1) {
            shown = kept = r.text + r.names.front() + r.tail;
        } else {
            for (std::size_t k = 0; k < r.names.size(); ++k) {
                const std::string name = (k > 0 ? ", " : "") + core::rtrim(r.names[k]);
                kept += name;
                if (k < std::size_t{kRepeatNames})
                    shown += name;
            }
            const std::string all = " (" + std::to_string(r.names.size()) + " in all)" + r.tail;
            const bool cut_here = r.names.size() > std::size_t{kRepeatNames};
            shown = r.text + shown + (cut_here ? ", ..." : "") + all;
            kept = r.text + kept + all;
            cut = cut || (cut_here && !r.note);
        }
        if (r.note)
            note(shown);
        else
            tell(shown, std::move(kept));
    }
    std::string series_line;
    if (refused_ > 0) {
        series_line = file_ + " - " + std::to_string(refused_) + " of " + std::to_string(refused_ + given_) +
                      " series not read";
        report_.message(series_line);
        // None read: the count says why the file gave nothing.
        explained = explained || given_ == 0;
    }
    const int n = more_;
    refused_ = given_ = more_ = 0;
    if (n > 0 || (cut && report_.keep)) {
        const bool kept = report_.keep && write_all(series_line);
        const std::string where = !report_.keep ? std::string()
                                  : kept        ? std::string(kProblemsFile)
                                                : std::string(kProblemsFile) + " not written";
        if (n > 0)
            report_.message(std::to_string(n) + " more problems in " + file_ +
                            (where.empty() ? ""
                             : kept        ? ": all " + std::to_string(all_.size()) + " in " + where
                                           : ": " + where));
        else
            report_.message(file_ + " - " + (kept ? "every name in " : "") + where);
    }
    all_.clear();
}

bool Problems::write_all(const std::string& series_line) const {
    // The report is no file of a save that may be open: it is put in place on its own.
    struct Apart {
        rawfmt::Together* held = std::exchange(stand::file_data.together, nullptr);
        ~Apart() { stand::file_data.together = held; }
    } apart;
    // Its error box is the reader's; what the failure left is said by the closing message.
    OutFile out([]() -> int& { return stand::file_data.problems_ios; },
                Report{[](const std::string&) {}, report_.io_error, false});
    if (!out.open(kProblemsFile, true, "Open"))
        return false;
    out.put(file_ + " - " + std::to_string(all_.size()) + (all_.size() == 1 ? " problem" : " problems"),
            "Write", kProblemsFile);
    for (const std::string& p : all_)
        out.put(p, "Write", kProblemsFile);
    if (!series_line.empty())
        out.put(series_line, "Write", kProblemsFile);
    out.close();
    return !out.failed();
}

// ---- series without a name, values cut short

std::string unnamed_name(const std::string& file, int k) {
    const std::size_t slash = file.find_last_of("/\\");
    std::string stem = file.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        stem.erase(dot);
    stem = squeeze(stem);
    const std::string num = std::to_string(k);
    const int room = std::max(0, 7 - static_cast<int>(num.size()));
    return core::cut(stem, room) + "_" + num;
}

std::string Unnamed::name(const std::string& file, int k) {
    std::string r = unnamed_name(file, k);
    if (n++ == 0)
        first = r;
    return r;
}

void Unnamed::report(Problems& problems, const std::string& file, const std::string& what) const {
    if (n == 1)
        problems.say(file + " - a series without a name is named " + first);
    else if (n > 1)
        problems.say(file + " - " + std::to_string(n) + " series without a name are named " +
                     first.substr(0, first.rfind('_') + 1) + "<" + what + ">");
}

std::string values_short(long got, long count, int line, bool at_header) {
    return std::to_string(got) + " of " + std::to_string(count) + " values, " +
           (at_header ? "the next header at line " : "the file ends at line ") + std::to_string(line);
}

} // namespace rawfmt
