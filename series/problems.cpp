#include "series/problems.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "core/lines.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "core/whole_file.h"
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
        std::string why;
        const bool kept = report_.keep && write_all(series_line, why);
        // Not written: why, or where another reading held the report (said by it), what to do.
        std::string where = kProblemsFile;
        if (!report_.keep)
            where.clear();
        else if (!kept && stand::file_data.problems_ios == EBUSY)
            where += " not written - read " + file_ + " again to add its problems";
        else if (!kept)
            where += " not written" + (why.empty() ? std::string() : " (" + why + ")");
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

// What heads each line a block holds under its heading: the lines the report wrote are told
// from a user's by it.
const std::string kIndent = "  ";
// Tries of a reading that finds no report and meets one made meanwhile by a writer that does
// not hold it.
constexpr int kMakeTries = 3;

// The report's first line: how its blocks are told from a user's lines, where the user types.
std::string guide_line() {
    return std::string(kProblemsFile) +
           " - a file's block goes when the file is read again, with the lines under its heading that "
           "begin with two blanks; any other line you write here stays where it is";
}

std::string cut_note_start() {
    return std::string(kProblemsFile) + " keeps at most " + std::to_string(kReportLines) + " lines: ";
}

// "<file> - <k> more problems not kept ...": the line that ends a block cut short.
bool not_kept_line(std::string_view line, const std::string& file) {
    return line.starts_with(file + " - ") && line.find(" more problems not kept") != std::string_view::npos;
}

// "<file> - <k> of <n> series not read": the line that ends a block where series were refused.
bool series_line(std::string_view line, const std::string& file) {
    return line.starts_with(file + " - ") && line.ends_with(" series not read");
}

// The line numbers a problem gives after "<file> line " or "<file> lines ": a number or a span
// "<n>-<m>", several joined by ", " ("1-6, 9"); their length in `text`, 0 where there are none.
std::size_t line_numbers(std::string_view text) {
    const auto number = [&text](std::size_t at) {
        std::size_t end = at;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        return end;
    };
    std::size_t at = 0;
    for (;;) {
        std::size_t end = number(at);
        if (end == at)
            return 0;
        if (end < text.size() && text[end] == '-' && number(end + 1) > end + 1)
            end = number(end + 1);
        at = end;
        if (!text.substr(at).starts_with(", ") || number(at + 2) == at + 2)
            return at;
        at += 2;
    }
}

// Whether a line not indented is one a reading of `file` wrote under its heading (a block of an
// earlier release), by the shapes the readers give their problems: "<file> - ...", "<file> line
// <n> - ...", "<file> line <n>: ..." ("lines <n>-<m>, <k>" alike), a damaged key line's "<file>
// line <n> <key line>: a damaged key, read as a series without a name" or "...: block <name> not
// read", an I/O error's text ("<label> <name> fail err = <status>"), or the openings of the few
// that name the file later or not at all. A note that begins with the file's name in other words
// ("gpd.rwl tree 3 re-measured") is a user's.
bool problem_line(std::string_view line, const std::string& file) {
    if (line.starts_with(file)) {
        std::string_view rest = line.substr(file.size());
        if (rest.starts_with(" - "))
            return true;
        const std::size_t word = rest.starts_with(" line ") ? 6 : rest.starts_with(" lines ") ? 7 : 0;
        if (const std::size_t n = word > 0 ? line_numbers(rest.substr(word)) : 0; n > 0) {
            rest.remove_prefix(word + n);
            if (rest.starts_with(" - ") || rest.starts_with(": "))
                return true;
            if (rest.starts_with(' ') &&
                (rest.ends_with(": a damaged key, read as a series without a name") ||
                 (rest.find(": block ") != std::string_view::npos && rest.ends_with(" not read"))))
                return true;
        }
    }
    if (line.find(" fail err =") != std::string_view::npos)
        return true;
    for (const char* lead : {"Bad end ", "Series too long in ", "Too many rings ", "File type unknown ",
                             "Compact file unknown type "})
        if (line.starts_with(std::string(lead) + file)) {
            const std::string_view after = line.substr(std::string_view(lead).size() + file.size());
            if (after.empty() || after.front() == ' ' || after.front() == ',')
                return true;
        }
    for (const char* lead : {"Too many trees - Last tree read ", "Heidelberg block not read ", "7Pith ",
                             "8Pith after first ring "})
        if (line.starts_with(lead))
            return true;
    return false;
}

// The report as read, line by line: each line belongs to a block (its index), is the note of
// blocks removed or the report's first line, or is text the report did not write.
constexpr int kOther = -1;
constexpr int kCutNote = -2;
constexpr int kGuide = -3;
struct Line {
    std::string text;
    int owner = kOther;
};
struct Block {
    std::string file;
    std::size_t lines = 0; // its heading and the lines under it that it owns
    bool gone = false;     // replaced or removed to keep the bound
};
struct Read {
    std::vector<Line> lines;
    std::vector<Block> blocks;
    std::vector<std::string> removed; // the first kCutNames names the notes of blocks removed give
    bool more = false;                // more names than those
    std::size_t removed_count = 0;    // how many blocks they are
};

// A block's heading, dated or of an earlier release: its file and problem count. A line a block
// holds (indented) is none, whatever it ends with.
bool heading_line(std::string_view line, std::string& file, long& m) {
    std::string_view rest;
    if (line.starts_with(kIndent))
        return false;
    return dated(line, rest) ? heading(rest, file, m) : heading(line, file, m);
}

// A note of blocks removed after its date ("problems.prn keeps at most <n> lines: the block of
// <name> removed", "...: the blocks of <names>[, ...] (<k> in all) removed"): `head` its text up
// to "the block", the names it gives (split at ", "), whether it gave "..." for more, how many
// blocks they are; false for a line of another shape (a user's).
struct CutNote {
    std::string head;
    std::vector<std::string> names;
    bool more = false;
    std::size_t count = 0;
};
bool cut_note(std::string_view rest, CutNote& note) {
    const std::string start = std::string(kProblemsFile) + " keeps at most ";
    constexpr std::string_view kLines = " lines: ";
    if (!rest.starts_with(start))
        return false;
    const std::size_t at = rest.find(kLines, start.size());
    if (at == std::string_view::npos || !digits(rest.substr(start.size(), at - start.size())))
        return false;
    note.head = std::string(rest.substr(0, at + kLines.size()));
    rest.remove_prefix(at + kLines.size());
    const bool several = rest.starts_with("the blocks of ");
    if (!several && !rest.starts_with("the block of "))
        return false;
    rest.remove_prefix(several ? 14 : 13);
    if (!rest.ends_with(" removed"))
        return false;
    rest.remove_suffix(8);
    note.count = 1;
    if (several) {
        const std::size_t open = rest.rfind(" (");
        if (open == std::string_view::npos || !rest.ends_with(" in all)"))
            return false;
        const std::string_view k = rest.substr(open + 2, rest.size() - open - 2 - 8);
        if (!digits(k) || k.size() > 9)
            return false;
        note.count = std::stoul(std::string(k));
        rest = rest.substr(0, open);
    }
    if (rest.empty())
        return false;
    note.names.clear();
    note.more = false;
    for (std::size_t from = 0;;) {
        const std::size_t comma = rest.find(", ", from);
        const std::string_view name =
            rest.substr(from, comma == std::string_view::npos ? rest.npos : comma - from);
        if (several && name == "..." && comma == std::string_view::npos)
            note.more = true;
        else
            note.names.emplace_back(name);
        if (comma == std::string_view::npos)
            break;
        from = comma + 2;
    }
    return true;
}

// What a note of blocks removed says after its head: "the block of <name>", or "the blocks of
// <names> (<k> in all)" with the first kCutNames names, then "..." for the rest.
std::string removed_text(const std::vector<std::string>& names, bool more, std::size_t count) {
    if (count == 1 && names.size() == 1 && !more)
        return "the block of " + names.front();
    std::string text = "the blocks of ";
    for (std::size_t k = 0; k < names.size() && k < std::size_t{kCutNames}; ++k)
        text += (k > 0 ? ", " : "") + names[k];
    if (more || names.size() > std::size_t{kCutNames})
        text += ", ...";
    return text + " (" + std::to_string(count) + " in all)";
}

// Whether the text's first line ends with CR LF (or CR CR LF): the report's lines then end so.
bool first_end_crlf(std::string_view text) {
    std::size_t stop = 0;
    const std::size_t next = core::line_end(text, 0, true, stop);
    return next != std::string_view::npos && next - stop >= 2;
}

// The text's lines without their line ends (core::line_end: LF, CR LF, CR CR LF or a lone CR);
// a last line without one is a line.
std::vector<std::string> split_lines(std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t from = 0; from < text.size();) {
        std::size_t stop = 0;
        const std::size_t next = core::line_end(text, from, true, stop);
        lines.emplace_back(text.substr(from, stop - from));
        if (next == std::string_view::npos)
            break;
        from = next;
    }
    return lines;
}

// The lines of an earlier release's block (not indented) between its heading and `to`: those a
// reading of its file wrote (problem_line), the m problems its heading names, then its not-kept
// line and its count of series not read; the lines between of any other shape stay the user's.
void take_unindented(Read& r, int b, long m, std::size_t from, std::size_t to) {
    const std::string& file = r.blocks[b].file;
    long k = 0;
    bool cut = false;
    for (std::size_t i = from; i < to; ++i) {
        const std::string& t = r.lines[i].text;
        if (!problem_line(t, file))
            continue;
        const bool last = series_line(t, file);
        if (!cut && not_kept_line(t, file))
            cut = true;
        else if (!last && (cut || k++ >= m))
            return;
        r.lines[i].owner = b;
        ++r.blocks[b].lines;
        if (last)
            return;
    }
}

// The report's lines and blocks, in order, each line read once or twice. A block is its heading
// and the lines the report wrote under it: every indented line up to the next dated line or
// heading (the lines between that are not indented are a user's and stay where they stand), or
// for an earlier release's block, whose lines are not indented, those take_unindented takes. An
// undated heading over no line of its file is a user's line of that shape. A note of blocks
// removed that names more than kCutNames is cut to them in place.
Read read_report(const std::string& text) {
    Read r;
    for (std::string& line : split_lines(text))
        r.lines.push_back({std::move(line), kOther});
    std::vector<Line>& lines = r.lines;
    const std::string guide = guide_line();
    std::string_view rest;
    std::string file;
    CutNote note;
    long m = 0;
    for (std::size_t i = 0; i < lines.size();) {
        if (lines[i].text == guide) {
            lines[i++].owner = kGuide;
            continue;
        }
        // A note of blocks removed, whatever bound it gave: its names go into the next note.
        if (dated(lines[i].text, rest) && cut_note(rest, note)) {
            for (std::string& name : note.names)
                if (r.removed.size() < std::size_t{kCutNames})
                    r.removed.push_back(name);
                else
                    r.more = true;
            r.more = r.more || note.more;
            r.removed_count += note.count;
            if (note.names.size() > std::size_t{kCutNames})
                lines[i].text = lines[i].text.substr(0, lines[i].text.size() - rest.size()) + note.head +
                                removed_text(note.names, note.more, note.count) + " removed";
            lines[i++].owner = kCutNote;
            continue;
        }
        if (!heading_line(lines[i].text, file, m)) {
            ++i;
            continue;
        }
        const bool undated = !dated(lines[i].text, rest);
        const int b = static_cast<int>(r.blocks.size());
        const std::size_t head = i;
        r.blocks.push_back({file, 1, false});
        lines[i++].owner = b;
        std::size_t to = i; // the next dated line or heading
        bool indented = false;
        std::string other;
        long n = 0;
        while (to < lines.size() && !dated(lines[to].text, rest) && !heading_line(lines[to].text, other, n)) {
            indented = indented || lines[to].text.starts_with(kIndent);
            ++to;
        }
        if (indented) {
            for (; i < to; ++i)
                if (lines[i].text.starts_with(kIndent)) {
                    lines[i].owner = b;
                    ++r.blocks[b].lines;
                }
            continue;
        }
        take_unindented(r, b, m, i, to);
        if (undated && r.blocks[b].lines == 1) {
            lines[head].owner = kOther;
            r.blocks.pop_back();
        }
        i = to;
    }
    return r;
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

// Every line of a text, each indented: a block's line under its heading.
void put_indented(std::vector<std::string>& block, std::string_view text) {
    const std::vector<std::string> lines = split_lines(text);
    if (lines.empty())
        block.push_back(kIndent);
    for (const std::string& line : lines)
        block.push_back(kIndent + line);
}

// The new report: its first line (guide_line), then the earlier one `r` with `block` in place of
// the last block of `file` (last where it had none) and without its other blocks and, while the
// blocks would hold more than kReportLines lines, without the oldest blocks of other files (named
// in the note of blocks removed, first after the guide, after those its earlier notes named, in
// their place). Linear in the report's lines.
std::vector<std::string> joined(Read& r, const std::vector<std::string>& block, const std::string& file,
                                const std::string& when) {
    int place = -1;
    for (std::size_t b = 0; b < r.blocks.size(); ++b)
        if (r.blocks[b].file == file) {
            r.blocks[b].gone = true;
            place = static_cast<int>(b);
        }
    std::size_t lines = block.size();
    for (const Block& b : r.blocks)
        lines += b.gone ? 0 : b.lines;
    std::vector<std::string> names = std::move(r.removed);
    bool more = r.more;
    std::size_t count = r.removed_count;
    std::unordered_set<std::string> named;
    bool cut = false;
    for (Block& b : r.blocks) {
        if (lines <= std::size_t{kReportLines})
            break;
        if (b.gone)
            continue;
        b.gone = cut = true;
        lines -= b.lines;
        ++count;
        if (!named.insert(b.file).second)
            continue;
        if (names.size() < std::size_t{kCutNames})
            names.push_back(b.file);
        else
            more = true;
    }
    std::vector<std::string> out;
    out.reserve(r.lines.size() + block.size() + 2);
    out.push_back(guide_line());
    if (cut)
        out.push_back(when + " - " + cut_note_start() + removed_text(names, more, count) + " removed");
    bool placed = false;
    for (Line& l : r.lines) {
        if (!placed && place >= 0 && l.owner == place) {
            out.insert(out.end(), block.begin(), block.end());
            placed = true;
        }
        const bool drop =
            l.owner == kGuide || (l.owner == kCutNote && cut) || (l.owner >= 0 && r.blocks[l.owner].gone);
        if (!drop)
            out.push_back(std::move(l.text));
    }
    if (!placed)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

bool exists(const char* name) {
    struct stat st {};
    return ::stat(name, &st) == 0;
}

} // namespace prn
} // namespace

void set_problems_clock(std::function<std::tm()> now) { prn::problems_clock() = std::move(now); }

bool Problems::write_all(const std::string& series_line, std::string& why) const {
    using namespace prn;
    // The report is no file of a save that may be open: it is put in place on its own.
    struct Apart {
        rawfmt::Together* held = std::exchange(stand::file_data.together, nullptr);
        ~Apart() { stand::file_data.together = held; }
    } apart;
    // The block, the same at every try.
    const std::string when = stamp();
    std::vector<std::string> block;
    block.push_back(when + " - " + file_ + " - " + std::to_string(all_.size()) +
                    (all_.size() == 1 ? " problem" : " problems"));
    for (std::size_t k = 0; k < all_.size() && k < std::size_t{kKeptProblems}; ++k)
        put_indented(block, all_[k]);
    if (all_.size() > std::size_t{kKeptProblems})
        block.push_back(kIndent + file_ + " - " + std::to_string(all_.size() - kKeptProblems) +
                        " more problems not kept: " + std::to_string(kKeptProblems) + " kept of each file");
    if (!series_line.empty())
        block.push_back(kIndent + series_line);

    // The failure's box is not shown: its reason goes into the closing message, the one text
    // that says the report was not written (a text the file says itself is said by it).
    const auto note_failure = [&why](int err) {
        stand::file_data.problems_ios = err;
        why = err == EBUSY ? "" : err > 0 ? std::strerror(err) : "end of file";
    };
    const Report quiet{[](const std::string&) {},
                       [&note_failure](std::string_view, std::string_view, int status) {
                           note_failure(status);
                           return true;
                       },
                       false};
    for (int attempt = 1;; ++attempt) {
        OutFile out([]() -> int& { return stand::file_data.problems_ios; }, quiet);
        // Held alone from open to commit (a report not there yet too): another program's reading
        // that writes the report meanwhile waits, and its block is read here or kept by it after
        // this one.
        if (!out.open_alone(kProblemsFile, false, "Open"))
            return false;
        // Looked at once held: a report that another reading made while this one waited for it
        // is built on at once.
        const bool missing = !exists(kProblemsFile);
        std::string earlier;
        if (const int err = read_text(kProblemsFile, earlier); err != 0) {
            out.discard();
            note_failure(err);
            return false;
        }
        out.crlf(first_end_crlf(earlier)); // lines end as its first does
        Read report = read_report(earlier);
        for (const std::string& line : joined(report, block, file_, when))
            out.put(line, "Write", kProblemsFile);
        // A report made meanwhile by a writer that does not hold it: built on again, with it.
        if (missing && exists(kProblemsFile) && attempt < kMakeTries) {
            out.discard();
            continue;
        }
        out.close();
        if (!out.failed())
            return true;
        if (!missing || stand::file_data.problems_ios != EBUSY || attempt >= kMakeTries)
            return false;
    }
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
