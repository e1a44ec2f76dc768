#include "series/problems.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "core/message.h"
#include "core/text.h"
#include "series/file_data.h"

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
    shown_ = more_ = 0;
    repeats_.clear();
    explained = false;
}

void Problems::say(std::string_view text) {
    if (shown_ < kShownProblems) {
        ++shown_;
        report_.message(std::string(text));
    } else {
        ++more_;
    }
}

void Problems::io(std::string_view label, std::string_view name, int status) {
    if (status == 0)
        return;
    if (shown_ < kShownProblems) {
        ++shown_;
        report_.io_error(label, name, status);
    } else {
        ++more_;
    }
}

void Problems::refuse(std::string_view name, const std::string& why) {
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
    for (const Repeat& r : repeats) {
        const auto tell = [&](const std::string& text) { r.note ? note(text) : say(text); };
        if (r.names.size() == 1) {
            tell(r.text + r.names.front() + r.tail);
            continue;
        }
        std::string names;
        for (std::size_t k = 0; k < r.names.size() && k < std::size_t{kRepeatNames}; ++k)
            names += (k > 0 ? ", " : "") + core::rtrim(r.names[k]);
        if (r.names.size() > std::size_t{kRepeatNames})
            names += ", ...";
        tell(r.text + names + " (" + std::to_string(r.names.size()) + " in all)" + r.tail);
    }
    if (more_ == 0)
        return;
    const int n = more_;
    more_ = 0;
    report_.message(std::to_string(n) + " more problems in " + file_);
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
