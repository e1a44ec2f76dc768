#include "series/problems.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/message.h"
#include "core/program.h"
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
    refused_names_.clear();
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
    refused_names_.push_back(core::trim(name));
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
        // Where the block is cut, the report holds the first kKeptProblems of them.
        const std::string held = all_.size() > std::size_t{kKeptProblems}
                                     ? "the first " + std::to_string(kKeptProblems) + " of "
                                     : std::string("all ");
        if (n > 0)
            report_.message(std::to_string(n) + " more problems in " + file_ +
                            (where.empty() ? ""
                             : kept        ? ": " + held + std::to_string(all_.size()) + " in " + where
                                           : ": " + where));
        else
            report_.message(file_ + " - " + (kept ? "every name in " : "") + where);
    }
    all_.clear();
}

// ---- the problems report

namespace {
namespace prn {

std::function<std::tm()>& problems_clock() {
    static std::function<std::tm()> now;
    return now;
}

std::tm local_now() {
    if (problems_clock())
        return problems_clock()();
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

const char* program_name(core::Program p) {
    switch (p) {
    case core::Program::vimo:
        return "Vimo";
    case core::Program::sylvor:
        return "Sylvor";
    case core::Program::kesta:
        break;
    }
    return "Kesta";
}

// "<program> <yyyy-mm-dd> <hh:mm:ss>": what heads each line the report dates.
std::string stamp() {
    const std::tm t = local_now();
    return fmt::format("{} {:04}-{:02}-{:02} {:02}:{:02}:{:02}", program_name(core::program()),
                       t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

bool digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A line the report dated: "<program> <yyyy-mm-dd> <hh:mm:ss> - <rest>"; `rest` gets what follows.
bool dated(std::string_view line, std::string_view& rest) {
    for (const char* name : {"Kesta", "Vimo", "Sylvor"}) {
        const std::string_view p(name);
        if (!line.starts_with(p) || line.size() < p.size() + 23)
            continue;
        const std::string_view d = line.substr(p.size(), 23); // " yyyy-mm-dd hh:mm:ss - "
        if (d[0] == ' ' && digits(d.substr(1, 4)) && d[5] == '-' && digits(d.substr(6, 2)) && d[8] == '-' &&
            digits(d.substr(9, 2)) && d[11] == ' ' && digits(d.substr(12, 2)) && d[14] == ':' &&
            digits(d.substr(15, 2)) && d[17] == ':' && digits(d.substr(18, 2)) && d.substr(20) == " - ") {
            rest = line.substr(p.size() + 23);
            return true;
        }
    }
    return false;
}

// A block's heading after its date, or an undated one of an earlier release: "<file> - <m>
// problems" ("1 problem").
bool heading(std::string_view text, std::string& file, long& m) {
    std::string_view t = text;
    if (t.ends_with(" problems"))
        t.remove_suffix(9);
    else if (t.ends_with(" problem"))
        t.remove_suffix(8);
    else
        return false;
    const std::size_t dash = t.rfind(" - ");
    if (dash == std::string_view::npos || dash == 0 || !digits(t.substr(dash + 3)) || t.size() - dash - 3 > 9)
        return false;
    file = std::string(t.substr(0, dash));
    m = std::stol(std::string(t.substr(dash + 3)));
    return true;
}

std::string cut_note_start() {
    return std::string(kProblemsFile) + " keeps at most " + std::to_string(kReportLines) + " lines: ";
}

// "<file> - <k> more problems not kept ...": the line that ends a block cut short.
bool not_kept_line(std::string_view line, const std::string& file) {
    return line.starts_with(file + " - ") && line.find(" more problems not kept") != std::string_view::npos;
}

// A part of the report as read: one file's block, the note of blocks removed, or text the
// report did not write, each with its lines.
struct Part {
    enum Kind { block, cut, other } kind = other;
    std::string file; // a block's
    std::vector<std::string> lines;
};

// The report's parts, in order. A block is its heading, the m problems it names (fewer where a
// dated line or its not-kept line comes first: a block a user shortened), its not-kept line and
// its count of series not read; any other line is kept as it is.
std::vector<Part> parts(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        if (line.ends_with('\r'))
            line.pop_back();
        lines.push_back(std::move(line));
        from = end + 1;
    }
    std::vector<Part> out;
    std::string_view rest;
    for (std::size_t i = 0; i < lines.size();) {
        std::string file;
        long m = 0;
        const bool is_dated = dated(lines[i], rest);
        // The note of blocks removed, whatever bound it gave.
        if (is_dated && rest.starts_with(std::string(kProblemsFile) + " keeps at most ")) {
            out.push_back({Part::cut, "", {lines[i++]}});
            continue;
        }
        if (!(is_dated ? heading(rest, file, m) : heading(lines[i], file, m))) {
            if (out.empty() || out.back().kind != Part::other)
                out.push_back({Part::other, "", {}});
            out.back().lines.push_back(lines[i++]);
            continue;
        }
        Part b{Part::block, file, {lines[i++]}};
        for (long k = 0;
             k < m && i < lines.size() && !dated(lines[i], rest) && !not_kept_line(lines[i], file); ++k)
            b.lines.push_back(lines[i++]);
        if (i < lines.size() && not_kept_line(lines[i], file))
            b.lines.push_back(lines[i++]);
        if (i < lines.size() && lines[i].starts_with(file + " - ") && lines[i].ends_with(" series not read"))
            b.lines.push_back(lines[i++]);
        out.push_back(std::move(b));
    }
    return out;
}

// Names in one text: one as it is, else the first kRepeatNames joined, "..." for more, and the
// number in all.
std::string names_text(const std::vector<std::string>& names) {
    if (names.size() == 1)
        return names.front();
    std::string s;
    for (std::size_t k = 0; k < names.size() && k < std::size_t{kRepeatNames}; ++k)
        s += (k > 0 ? ", " : "") + names[k];
    return s + (names.size() > std::size_t{kRepeatNames} ? ", ..." : "") + " (" +
           std::to_string(names.size()) + " in all)";
}

// The whole file `name`, or "" where there is none; 0 or the errno of the read that failed.
int read_text(const char* name, std::string& text) {
    text.clear();
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? 0 : errno;
    char buf[65536];
    ssize_t n = 0;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    const int err = n < 0 ? errno : 0;
    ::close(fd);
    return err;
}

} // namespace prn
} // namespace

void set_problems_clock(std::function<std::tm()> now) { prn::problems_clock() = std::move(now); }

bool Problems::write_all(const std::string& series_line) const {
    using namespace prn;
    // The report is no file of a save that may be open: it is put in place on its own.
    struct Apart {
        rawfmt::Together* held = std::exchange(stand::file_data.together, nullptr);
        ~Apart() { stand::file_data.together = held; }
    } apart;
    // Its error box is the reader's; what the failure left is said by the closing message.
    OutFile out([]() -> int& { return stand::file_data.problems_ios; },
                Report{[](const std::string&) {}, report_.io_error, false});
    // Held alone from open to commit: another program's reading that writes the report meanwhile
    // waits, and its block is read here or kept by it after this one.
    if (!out.open_alone(kProblemsFile, false, "Open"))
        return false;
    // The earlier report, read once the file is held for this save: its blocks go into the new text.
    std::string earlier;
    if (const int err = read_text(kProblemsFile, earlier); err != 0) {
        out.discard();
        stand::file_data.problems_ios = err;
        report_.io_error("Read", kProblemsFile, err);
        return false;
    }
    std::vector<Part> kept = parts(earlier);
    std::erase_if(kept, [&](const Part& p) { return p.kind == Part::block && p.file == file_; });

    const std::string when = stamp();
    Part block{Part::block, file_, {}};
    block.lines.push_back(when + " - " + file_ + " - " + std::to_string(all_.size()) +
                          (all_.size() == 1 ? " problem" : " problems"));
    for (std::size_t k = 0; k < all_.size() && k < std::size_t{kKeptProblems}; ++k)
        block.lines.push_back(all_[k]);
    if (all_.size() > std::size_t{kKeptProblems})
        block.lines.push_back(file_ + " - " + std::to_string(all_.size() - kKeptProblems) +
                              " more problems not kept: " + std::to_string(kKeptProblems) +
                              " kept of each file");
    if (!series_line.empty())
        block.lines.push_back(series_line);

    // The oldest blocks of other files go while the blocks hold more than kReportLines lines.
    std::size_t lines = block.lines.size();
    for (const Part& p : kept)
        lines += p.kind == Part::block ? p.lines.size() : 0;
    std::vector<std::string> removed;
    for (auto it = kept.begin(); it != kept.end() && lines > std::size_t{kReportLines};) {
        if (it->kind != Part::block) {
            ++it;
            continue;
        }
        lines -= it->lines.size();
        removed.push_back(it->file);
        it = kept.erase(it);
    }
    if (!removed.empty()) {
        std::erase_if(kept, [](const Part& p) { return p.kind == Part::cut; });
        kept.insert(kept.begin(),
                    Part{Part::cut,
                         "",
                         {when + " - " + cut_note_start() + "the block" + (removed.size() == 1 ? "" : "s") +
                          " of " + names_text(removed) + " removed"}});
    }
    kept.push_back(std::move(block));

    // Lines end as the earlier report's first line does.
    out.crlf(earlier.substr(0, earlier.find('\n')).ends_with('\r'));
    for (const Part& p : kept)
        for (const std::string& line : p.lines)
            out.put(line, "Write", kProblemsFile);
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
