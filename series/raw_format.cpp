#include "series/raw_format.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

#include "core/fields.h"
#include "core/lines.h"
#include "core/message.h"
#include "core/text.h"
#include "series/file_data.h"

namespace rawfmt {

// ---- where messages go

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
    for (Repeat& r : repeats_) {
        if (r.text == text && r.tail == tail) {
            r.names.emplace_back(name);
            return;
        }
    }
    repeats_.push_back({text, tail, {std::string(name)}});
}

void Problems::close() {
    std::vector<Repeat> repeats;
    repeats.swap(repeats_);
    for (const Repeat& r : repeats) {
        if (r.names.size() == 1) {
            say(r.text + r.names.front() + r.tail);
            continue;
        }
        std::string names;
        for (std::size_t k = 0; k < r.names.size() && k < std::size_t{kRepeatNames}; ++k)
            names += (k > 0 ? ", " : "") + core::rtrim(r.names[k]);
        if (r.names.size() > std::size_t{kRepeatNames})
            names += ", ...";
        say(r.text + names + " (" + std::to_string(r.names.size()) + " in all)" + r.tail);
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

// ---- lines

bool read_line(std::ifstream& in, std::string& line, int& status) {
    errno = 0;
    if (core::read_line(in, line)) {
        status = 0;
        return true;
    }
    line.clear();
    if (in.bad() || (!in.eof() && errno != 0))
        status = errno != 0 ? errno : EIO;
    else
        status = -1;
    return false;
}

namespace {
constexpr std::size_t kBlock = std::size_t{1} << 20; // bytes read at a time
} // namespace

void TextFile::fail_reads_after(std::size_t bytes, int err) {
    stand::file_data.fail_at = bytes;
    stand::file_data.fail_err = err;
}

bool TextFile::open(const std::string& path) {
    close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    begin_ = end_ = 0;
    searched_ = 0;
    eof_ = false;
    error_ = 0;
    read_ = 0;
    lines_ = 0;
    fail_at_ = stand::file_data.fail_at;
    fail_err_ = stand::file_data.fail_err;
    return fd_ >= 0;
}

TextFile& TextFile::operator=(TextFile&& o) noexcept {
    if (this != &o) {
        close();
        fd_ = std::exchange(o.fd_, -1);
        buf_ = std::move(o.buf_);
        size_ = std::exchange(o.size_, 0);
        begin_ = std::exchange(o.begin_, 0);
        end_ = std::exchange(o.end_, 0);
        searched_ = std::exchange(o.searched_, 0);
        eof_ = o.eof_;
        error_ = o.error_;
        read_ = o.read_;
        fail_at_ = o.fail_at_;
        fail_err_ = o.fail_err_;
        lines_ = std::exchange(o.lines_, 0);
    }
    return *this;
}

void TextFile::close() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    buf_.reset();
    size_ = 0;
    begin_ = end_ = 0;
    searched_ = 0;
}

bool TextFile::fill() {
    if (eof_ || fd_ < 0)
        return false;
    // The unread rest moves to the front; a line longer than the buffer grows it.
    if (begin_ > 0) {
        std::copy(buf_.get() + begin_, buf_.get() + end_, buf_.get());
        end_ -= begin_;
        begin_ = 0;
    }
    if (size_ - end_ < kBlock / 2) {
        const std::size_t size = std::max(kBlock, 2 * size_);
        std::unique_ptr<char[]> bigger(new char[size]); // default-initialised: not zeroed
        std::copy(buf_.get(), buf_.get() + end_, bigger.get());
        buf_ = std::move(bigger);
        size_ = size;
    }
    while (true) {
        std::size_t room = size_ - end_;
        if (fail_err_ != 0) {
            if (read_ >= fail_at_) {
                eof_ = true;
                error_ = fail_err_;
                return false;
            }
            room = std::min(room, fail_at_ - read_);
        }
        const ssize_t got = ::read(fd_, buf_.get() + end_, room);
        if (got > 0) {
            end_ += static_cast<std::size_t>(got);
            read_ += static_cast<std::size_t>(got);
            return true;
        }
        if (got < 0 && errno == EINTR)
            continue;
        eof_ = true;
        if (got < 0)
            error_ = errno != 0 ? errno : EIO;
        return false;
    }
}

bool TextFile::next(std::string_view& line, int& status) {
    bool more = true; // the file may hold more than the buffer
    while (true) {
        const std::string_view rest(buf_.get() + begin_, end_ - begin_);
        std::size_t stop = 0;
        const std::size_t after = core::line_end(rest, searched_, !more, stop);
        if (after != std::string_view::npos) {
            line = rest.substr(0, stop);
            begin_ += after;
            break;
        }
        if (!more) {
            // At the end of the file (or a read error) the rest is the last line.
            if (!rest.empty()) {
                line = rest;
                begin_ = end_;
                break;
            }
            line = {};
            searched_ = 0;
            status = error_ != 0 ? error_ : -1;
            return false;
        }
        searched_ = stop; // a CR at the end of the buffer is looked at again with what follows
        more = fill();
    }
    searched_ = 0;
    ++lines_;
    status = 0;
    return true;
}

bool read_line(TextFile& in, std::string& line, int& status) {
    std::string_view v;
    const bool ok = in.next(v, status);
    line.assign(v.data(), v.size());
    return ok;
}

Rest rest_of_file(TextFile& in, std::string_view first, const std::function<bool(std::string_view)>& begins) {
    Rest r;
    const auto count = [&](std::string_view l) {
        if (blank(l))
            return;
        ++r.lines;
        if (begins(l))
            ++r.series;
    };
    count(first);
    std::string_view l;
    while (in.next(l, r.status))
        count(l);
    return r;
}

bool TucsonStarts::operator()(std::string_view l) {
    const std::string name = core::pad(core::cut(l, 8), 8);
    const bool other = prev.empty() || !same_series(prev, name);
    prev = name;
    return other;
}

std::string rest_text(const Rest& r) {
    return std::string(r.status != -1 ? "at least " : "") + std::to_string(r.series) + " more series (" +
           std::to_string(r.lines) + (r.lines == 1 ? " line" : " lines") + ") not read";
}

// ---- fields

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string squeeze(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t')
            r += c;
    return r;
}

namespace {

// An integer by the rules of int_text: leading blanks, an optional sign, digits. A blank after
// the first digit is damage (a field shifted by a stray blank), unless `trailing` allows blanks
// after the last digit (free text rather than a column field).
Field int_rules(std::string_view text, int& out, bool trailing) {
    out = 0;
    long long v = 0;
    bool sign = false, neg = false, digits = false, after = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            after = after || digits;
            continue;
        }
        if (after)
            return kBad;
        if ((c == '-' || c == '+') && !sign && !digits) {
            sign = true;
            neg = c == '-';
        } else if (c >= '0' && c <= '9') {
            digits = true;
            v = 10 * v + (c - '0');
            if (v > INT_MAX)
                return kBad;
        } else {
            return kBad;
        }
    }
    if (!digits)
        return sign ? kBad : kBlank;
    if (after && !trailing)
        return kBad;
    out = static_cast<int>(neg ? -v : v);
    return kOk;
}

// The usual integer field read inline: leading blanks, an optional minus and up to 9 digits to
// its end. False for anything else (inner or trailing blanks, tabs, a plus sign, a bad
// character, more digits), which the callers read by their full rules.
inline bool plain_int(std::string_view text, int& out) {
    const std::size_t n = text.size();
    std::size_t b = 0;
    while (b < n && text[b] == ' ')
        ++b;
    const bool minus = b < n && text[b] == '-';
    if (minus)
        ++b;
    if (b >= n || n - b > 9)
        return false;
    int v = 0;
    for (std::size_t i = b; i < n; ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
        if (d > 9)
            return false;
        v = 10 * v + static_cast<int>(d);
    }
    out = minus ? -v : v;
    return true;
}

// A column field, its usual form read inline (the Tucson values go through here).
inline Field int_quick(std::string_view text, int& out) {
    return plain_int(text, out) ? kOk : int_rules(text, out, false);
}

} // namespace

Field int_text(std::string_view text, int& out) {
    return plain_int(text, out) ? kOk : int_rules(text, out, true);
}

namespace {
// The text of columns col .. col + width - 1 (shorter or empty past the end of the line).
std::string_view columns(std::string_view line, int col, int width) {
    const std::size_t b = static_cast<std::size_t>(col - 1);
    return b >= line.size() ? std::string_view() : line.substr(b, static_cast<std::size_t>(width));
}
} // namespace

Field int_at(std::string_view line, int col, int width, int& out) {
    return int_quick(columns(line, col, width), out);
}

namespace {
// Whether column `col` (from 1) is blank or past the end of the line.
inline bool blank_col(std::string_view line, std::size_t col) {
    return col > line.size() || line[col - 1] == ' ' || line[col - 1] == '\t';
}
} // namespace

Field value_at(std::string_view line, int col, int width, int& out) {
    const std::string_view f = columns(line, col, width);
    if (plain_int(f, out))
        return kOk;
    return int_rules(f, out, blank_col(line, static_cast<std::size_t>(col + width)));
}

std::string field_fault(std::string_view line, std::string_view what, int col, int width, bool left) {
    const std::string_view f = columns(line, col, width);
    std::string why = "out of range";
    if (f.find_first_not_of(" \t+-0123456789") != std::string_view::npos) {
        why = "no number";
    } else {
        const std::size_t b = f.find_first_of("0123456789");
        const std::size_t gap = b == std::string_view::npos ? b : f.find_first_of(" \t", b);
        const std::size_t more = gap == std::string_view::npos ? gap : f.find_first_of("0123456789", gap);
        if (b == std::string_view::npos || f.find_first_of("+-", b) != std::string_view::npos ||
            f.find_first_of("+-") != f.find_last_of("+-"))
            why = "no number";
        else if (more != std::string_view::npos)
            why = "a blank between digits";
        else if (gap != std::string_view::npos)
            why = left ? "a number across the field's edge" : "not right-aligned";
    }
    return std::string(what) + " (columns " + std::to_string(col) + "-" + std::to_string(col + width - 1) +
           ") \"" + std::string(f) + "\": " + why;
}

Field real_text(std::string_view text, int decimals, double& out) {
    out = 0.0;
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return kBlank;
    const std::size_t e = text.find_last_not_of(" \t");
    const std::string t(text.substr(b, e - b + 1));
    if (t.find_first_of(" \t") != std::string::npos)
        return kBad; // a blank inside the number: a damaged or shifted field
    // Plain decimals only: no writer of these layouts writes an exponent, so "3d6", "3e6" or
    // "1.5-3" is a damaged value, never 3,000,000 or 0.0015.
    const std::size_t digits = t[0] == '-' || t[0] == '+' ? 1 : 0;
    if (t.find_first_not_of("0123456789.", digits) != std::string::npos ||
        std::count(t.begin(), t.end(), '.') > 1)
        return kBad;
    return core::try_real_field(t, 1, static_cast<int>(t.size()), out, decimals) ? kOk : kBad;
}

// ---- Tucson decadal layout

bool TucsonLine::values_ok() const {
    if (over || lost_at > 0)
        return false;
    for (char c : f)
        if (c == kBad)
            return false;
    return true;
}

namespace {

// The value from which a Tucson line lost a column (a character deleted): the values before it
// right-aligned, it and every value after it one column left ("   12 "), the last one maybe
// cut by the line's end; 0 for any other line. A line written left whole (tx042.rwl's habit)
// shows no such edge.
int lost_column(std::string_view line) {
    int from = 0;
    bool right = false, full_left = false;
    for (int k = 1; k <= 10; ++k) {
        const std::string_view f = columns(line, 7 + 6 * k, 6);
        if (blank(f))
            continue;
        const bool end = f.back() != ' ' && f.back() != '\t';
        const bool left1 = f.size() == 6 ? !end && f[4] != ' ' && f[4] != '\t' : end && f.size() == 5;
        if (from == 0 && f.size() == 6 && end) {
            right = true;
        } else if (left1 && (from > 0 || right)) {
            from = from > 0 ? from : k;
            full_left = full_left || f.size() == 6;
        } else {
            return 0;
        }
    }
    return full_left ? from : 0;
}

} // namespace

void parse_tucson(std::string_view line, TucsonLine& t) {
    // Columns 1-8, blank-padded, in place (no new string per line).
    const std::size_t n = std::min<std::size_t>(line.size(), 8);
    if (t.name.size() != 8)
        t.name.assign(8, ' ');
    std::copy_n(line.data(), n, t.name.begin());
    std::fill(t.name.begin() + static_cast<std::ptrdiff_t>(n), t.name.end(), ' ');
    t.year_f = int_at(line, 9, 4, t.year);
    bool left = false; // a value written left inside its columns
    for (int k = 1; k <= 10; ++k) {
        // A whole field of the usual kind is read in place; any other by value_at's full rules.
        const std::size_t at = static_cast<std::size_t>(6 + 6 * k); // from 0
        if (at + 6 <= line.size() && plain_int(line.substr(at, 6), t.v(k))) {
            t.f(k) = kOk;
        } else {
            t.f(k) = value_at(line, 7 + 6 * k, 6, t.v(k));
            left = left || (t.f(k) == kOk && at + 6 <= line.size() && line[at + 5] == ' ');
        }
    }
    t.over = line.size() > 72 && !blank(line.substr(72));
    t.lost_at = left ? lost_column(line) : 0;
}

std::string tucson_fault(std::string_view line, const TucsonLine& t) {
    if (t.year_f == kBad)
        return field_fault(line, "year", 9, 4, false);
    for (int k = 1; k <= 10; ++k)
        if (t.f(k) == kBad)
            return field_fault(line, "value " + std::to_string(k), 7 + 6 * k, 6);
    if (t.over)
        return "text past column 72 \"" + core::cut(core::trim(line.substr(72)), 12) + "\"";
    if (t.lost_at > 0)
        return "value " + std::to_string(t.lost_at) + " (columns " + std::to_string(7 + 6 * t.lost_at) + "-" +
               std::to_string(12 + 6 * t.lost_at) + ") \"" +
               std::string(columns(line, 7 + 6 * t.lost_at, 6)) + "\": the values after column " +
               std::to_string(6 + 6 * t.lost_at) + " one column left";
    return "a line that does not read";
}

bool same_series(std::string& name, const std::string& line_name) {
    if (line_name == name)
        return true;
    if (name.size() < 8 || line_name.size() < 8 || name[7] != '-' || line_name.compare(0, 7, name, 0, 7) != 0)
        return false;
    name[7] = line_name[7];
    return true;
}

void take_last(TucsonRun& s, const TucsonLine& l) {
    // Copied field by field into its arrays (an assignment of the arrays would allocate anew at
    // every line).
    s.last.name = l.name;
    s.last.year_f = l.year_f;
    s.last.year = l.year;
    s.last.over = l.over;
    s.last.lost_at = l.lost_at;
    std::copy(l.v.begin(), l.v.end(), s.last.v.begin());
    std::copy(l.f.begin(), l.f.end(), s.last.f.begin());
    s.lastp = s.p;
}

int last_marker(const core::Vec1<int>& v) {
    for (int j = v.size(); j >= 1; --j)
        if (is_marker(v(j)))
            return j;
    return 0;
}

namespace {

// A first series that ends on its own first line: m values, the last an end marker, within
// the room the first line of its decade gives.
bool ends_within(const TucsonLine& t, int len, int room) {
    if ((len - 12) % 6 != 0)
        return false;
    const int m = (len - 12) / 6;
    return m >= 1 && m <= room && is_marker(t.v(m));
}

bool first_kesta(const std::string& line) {
    const int len = static_cast<int>(line.size());
    if (len < 18 || len > 72)
        return false;
    const char c12 = line[11];
    int d = 0;
    if (std::isdigit(static_cast<unsigned char>(c12)))
        d = c12 - '0';
    else if (c12 != ' ')
        return false;
    TucsonLine t;
    parse_tucson(line, t);
    if (t.year_f == kBad || !t.values_ok())
        return false;
    const bool bc = t.year < 0 || (t.year > 999 && line[7] == '-');
    if (len == 72 - 6 * d)
        return true;
    if (bc && len == 6 * d + 12)
        return true;
    return ends_within(t, len, bc ? (d > 0 ? d : 10) : 10 - d);
}

bool first_vimo(const std::string& line) {
    const int len = static_cast<int>(line.size());
    if (len < 18 || len > 79)
        return false;
    int y = 0, d = 0;
    if (!core::try_int_field(line, 9, 4, y) || !core::try_int_field(line, 12, 1, d))
        return false;
    const bool bc = y < 0 || (y > 999 && line[7] == '-');
    if (d != 0 && bc)
        d = 10 - d;
    TucsonLine t;
    parse_tucson(line, t);
    if (t.year_f != kOk || !t.values_ok())
        return false;
    // Values the first line of the series can hold: d is already counted from the decade's end
    // for BC years.
    return len == 72 - 6 * d || ends_within(t, len, 10 - d);
}

} // namespace

bool tucson_first(std::string_view raw, FirstLine rule) {
    const std::string line = core::rtrim(core::cut(raw, 85));
    return rule == FirstLine::kesta ? first_kesta(line) : first_vimo(line);
}

// ---- Tucson index layout

namespace {

// The character of column `col` (from 1), a blank past the end of the line.
inline char col_char(std::string_view line, std::size_t col) {
    return col <= line.size() ? line[col - 1] : ' ';
}

// A column field of an index line by int_at's rules (a blank field reads 0; a blank after a
// digit is damage); false when it does not read.
inline bool index_int(std::string_view line, int col, int width, int& out) {
    const std::size_t b0 = static_cast<std::size_t>(col - 1);
    if (b0 < line.size() && plain_int(line.substr(b0, static_cast<std::size_t>(width)), out))
        return true;
    return int_at(line, col, width, out) != kBad;
}

} // namespace

bool parse_index(std::string_view line, IndexLine& l) {
    // Columns 1-6, blank-padded, in place (no new string per line).
    l.site.assign(line.substr(0, std::min<std::size_t>(line.size(), 6)));
    l.site.resize(6, ' ');
    if (!index_int(line, 7, 4, l.year))
        return false;
    if (l.site[5] == '-')
        l.year = -l.year;
    for (int k = 0; k < 10; ++k)
        if (!index_int(line, 11 + 7 * k, 4, l.v[k]) || !index_int(line, 15 + 7 * k, 3, l.d[k]))
            return false;
    // A digit past column 80 is a depth pushed past the line or a line joined to it (a label
    // such as "  STD" after the pairs is no part of them).
    return line.size() <= 80 || line.find_first_of("0123456789", 80) == std::string_view::npos;
}

bool holds_numbers(std::string_view line) {
    // Columns 7-80: what follows a decade line's last pair (a label such as "  STD") is no part
    // of it.
    const std::string_view body = line.size() > 6 ? line.substr(6, 74) : std::string_view();
    int numbers = 0, others = 0;
    for (std::size_t c = 0;;) {
        const std::size_t b = body.find_first_not_of(" \t", c);
        if (b == std::string_view::npos)
            break;
        std::size_t e = body.find_first_of(" \t", b);
        if (e == std::string_view::npos)
            e = body.size();
        std::string_view t = body.substr(b, e - b);
        const std::string_view whole = t;
        if (t.front() == '-' || t.front() == '+')
            t.remove_prefix(1);
        const bool number = !t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos;
        // Damaged fields (a digit and a letter, "5x002", the year "19O0") may be among the
        // numbers, a word may not.
        if (number) {
            ++numbers;
        } else {
            if (whole.find_first_of("0123456789") == std::string_view::npos)
                return false;
            ++others;
        }
        c = e;
    }
    // Damaged fields are fewer than half the numbers ("1 2100M 3712N 10830W 1400 1980" is a
    // title line of codes).
    return numbers >= 3 && 2 * others < numbers;
}

namespace {

// The year of a decade line right-aligned in columns 7-10, negated when column 6 holds "-";
// false when column 10 is blank or the field does not read.
bool decade_year(std::string_view line, int& year) {
    int y = 0;
    if (col_char(line, 10) == ' ' || !index_int(line, 7, 4, y))
        return false;
    year = col_char(line, 6) == '-' ? -y : y;
    return true;
}

} // namespace

bool same_site(std::string_view line, const std::string& site) {
    // Both compared as blank-padded to six columns, in place.
    const bool wide = col_char(line, 6) == '-' || col_char(site, 6) == '-';
    const std::size_t n = wide ? 5 : 6;
    if (!wide && site.size() != 6)
        return false; // the whole site field must match: a code of another width is no line's
    for (std::size_t c = 1; c <= n; ++c)
        if (col_char(line, c) != col_char(site, c))
            return false;
    return true;
}

namespace {

// Whether the pairs of a line (columns 11-81, a field shifted by a five-digit year included)
// hold nothing but 9990 and depths of 0.
bool no_data(std::string_view line) {
    return core::sub(line, 11, 71).find_first_not_of("90 ") == std::string::npos;
}

} // namespace

namespace {

void index_rows(std::string& line, const std::function<bool(std::string&, int&)>& next,
                const IndexRules& rules, IndexChron& c) {
    c = IndexChron();
    const bool decades = rules.next == IndexNext::decades;
    const std::size_t cap = static_cast<std::size_t>(std::max(rules.capacity, 0));
    // Rows past the capacity are held while they are 9990 that the tail rule may still drop.
    const std::size_t hold = cap + (rules.tail == IndexTail::last_rows ? 11 : 10);
    std::size_t last_from = 0; // the first row of the last line read
    // The pairs from..9 (from 0) of a line as the next rows; false when they do not fit.
    auto take = [&](const IndexLine& l, int from) {
        last_from = c.rows.size();
        for (int k = from; k < 10 && !c.cut; ++k) {
            if (c.rows.size() >= cap && (l.v[k] != kNoData || c.rows.size() >= hold)) {
                if (!rules.cut)
                    return false;
                c.cut = true;
                break;
            }
            c.rows.push_back({l.v[k], l.d[k]});
        }
        return true;
    };
    auto full = [&] {
        c.end = IndexEnd::full;
        c.rows.resize(std::min(c.rows.size(), cap));
    };

    IndexLine l;
    c.lines = 1;
    if ((decades && core::sub(line, 10, 1) == " ") || !parse_index(line, l)) {
        c.end = IndexEnd::bad_line;
        c.at = 1;
        return;
    }
    c.site = l.site;
    const int place = l.year - decade_of(l.year); // pairs before the year's own, from 0
    int from = place;
    if (rules.first == IndexFirst::fillers) {
        int j = 0;
        while (j < 10 && index_filler(l.v[j], l.d[j]))
            ++j;
        from = place == 0 ? j : std::min(j, place);
    }
    c.first = place == 0 ? l.year + from : l.year;
    if (!take(l, from))
        return full();

    // The year the next line is due to hold: the decade after the last line's.
    int due = decade_of(l.year) + 10;
    const int first_year = l.year;
    // The line read ahead of a later decade's line (whether it carries on from it), handed out
    // by the next read.
    bool held = false, held_ok = false;
    int held_status = 0;
    std::string after;
    const auto read = [&](std::string& into, int& status) {
        if (!held)
            return next(into, status);
        held = false;
        into.swap(after);
        status = held_status;
        return held_ok;
    };
    // Whether a line read after a later decade y's line is a line of the chronology whose year is
    // neither y + 10 nor a later decade (more decade lines left out): y's line is then no gap but
    // a stray year.
    const auto breaks_on = [&](const std::string& s, int y) {
        int year = 0;
        IndexLine next_l;
        if (decades) {
            if (!decade_year(s, year) || !same_site(s, c.site))
                return false;
        } else {
            if (blank(s) || !parse_index(s, next_l))
                return false;
            year = next_l.year;
        }
        return !(year > y && decade_of(year) == year) && !no_data(s);
    };
    // Rows up to the year before decade line y's: years left out are filled as years without
    // data; the 9990 of the last line that run past y are dropped, and values that do leave
    // the line shifted (said). False when the rows do not fit.
    const auto align = [&](int y) {
        const long long want = static_cast<long long>(y) - c.first;
        while (static_cast<long long>(c.rows.size()) > want && c.rows.size() > last_from &&
               index_filler(c.rows.back().value, c.rows.back().depth))
            c.rows.pop_back();
        if (static_cast<long long>(c.rows.size()) > want) {
            c.shifts.push_back({c.lines, y, c.first + static_cast<int>(c.rows.size())});
            return true;
        }
        while (static_cast<long long>(c.rows.size()) < want && !c.cut) {
            if (c.rows.size() >= hold) {
                if (!rules.cut)
                    return false;
                c.cut = true;
                break;
            }
            c.rows.push_back({kNoData, 0});
        }
        return true;
    };
    while (true) {
        int status = 0;
        if (!read(line, status)) {
            if (status != -1) {
                c.end = IndexEnd::read_error;
                c.status = status;
                c.at = c.lines + 1;
                return;
            }
            c.end = IndexEnd::eof;
            break;
        }
        int y = 0;
        if (decades) {
            // A line that is no decade line, or one of another site, begins the next chronology.
            if (!decade_year(line, y) || !same_site(line, c.site)) {
                c.end = IndexEnd::next;
                // Another site's line where this one's next decade was due is said: its values
                // are never joined to this chronology's.
                if (decade_year(line, y) && y == due && !no_data(line)) {
                    c.other = core::rtrim(core::sub(line, 1, col_char(line, 6) == '-' ? 5 : 6));
                    c.year = c.due = y;
                }
                break;
            }
        } else if (blank(line)) {
            c.end = IndexEnd::next;
            break;
        }
        if (!decades && !parse_index(line, l)) {
            if (no_data(line)) { // a closing line whose five-digit year shifts its fields
                c.end = IndexEnd::next;
                break;
            }
            c.end = IndexEnd::bad_line;
            c.at = c.lines + 1;
            c.lines = c.at;
            return;
        }
        if (!decades)
            y = l.year;
        // The second line may carry any year after the first's up to ten on (the first decade's
        // end), as files written with the first year on both lines do.
        const bool follows = y == due || (c.lines == 1 && y > first_year && y <= first_year + 10);
        bool stray_decade = false;
        if (!follows && y > due && decade_of(y) == y && !no_data(line)) {
            // A later decade is a gap only when the line after it carries on from it or is no
            // line of the chronology; else it is a stray year (a mistyped 1970 as 2970). A line
            // of no data is read as before (no line read ahead).
            held_ok = next(after, held_status);
            held = true;
            if (!held_ok && held_status != -1) {
                c.end = IndexEnd::read_error;
                c.status = held_status;
                c.at = c.lines + 2;
                return;
            }
            stray_decade = held_ok && breaks_on(after, y);
        }
        if (!follows) {
            if (y > due && decade_of(y) == y && !stray_decade) {
                // Decades left out: years without data, said with the line.
                c.gaps.push_back({c.lines + 1, due, y - 1});
            } else if (no_data(line)) {
                c.end = IndexEnd::next;
                break;
            } else {
                // A year that does not follow: the chronology ends before that line.
                c.end = IndexEnd::stray;
                c.at = c.lines + 1;
                c.year = y;
                c.due = due;
                break;
            }
        }
        due = y + 10;
        ++c.lines;
        if (decades && !parse_index(line, l)) {
            c.end = IndexEnd::bad_line;
            c.at = c.lines;
            return;
        }
        if (decade_of(y) == y && !c.cut && !align(y))
            return full();
        if (!take(l, 0))
            return full();
    }

    if (c.cut) {
        c.rows.resize(cap);
        return;
    }
    const std::size_t keep =
        rules.tail == IndexTail::last_line ? last_from : (c.rows.size() > 11 ? c.rows.size() - 11 : 0);
    while (c.rows.size() > keep && c.rows.back().value == kNoData)
        c.rows.pop_back();
    if (c.rows.size() > cap) {
        if (!rules.cut)
            return full();
        c.cut = true;
        c.rows.resize(cap);
    }
}

} // namespace

void index_chron(std::string& line, const std::function<bool(std::string&, int&)>& next,
                 const IndexRules& rules, IndexChron& c) {
    index_rows(line, next, rules, c);
    // 9990 is a year without data whatever depth stands beside it.
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        if (c.rows[r].value == kNoData && c.rows[r].depth != 0) {
            if (c.nodata_depth++ == 0)
                c.nodata_first = c.first + static_cast<int>(r);
            c.rows[r].depth = 0;
        }
}

// ---- compact layout

namespace {

// The format "(nnFw.d)": values per line, field width and decimals.
bool compact_format(std::string_view f, CompactHead& h) {
    std::size_t c = 1;
    auto digits = [&](int& out) {
        const std::size_t b = c;
        while (c < f.size() && std::isdigit(static_cast<unsigned char>(f[c])))
            ++c;
        return c > b && c - b <= 4 && core::parse_int(f.substr(b, c - b), out);
    };
    if (!digits(h.per) || c >= f.size() || (f[c] != 'F' && f[c] != 'f'))
        return false;
    ++c;
    if (!digits(h.w))
        return false;
    h.d = 0;
    if (c < f.size() && f[c] == '.') {
        ++c;
        if (c < f.size() && f[c] != ')' && !digits(h.d))
            return false;
    }
    return c + 1 == f.size() && f[c] == ')' && h.per >= 1 && h.w >= 1 && h.w <= 9;
}

bool has_digit(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

bool is_integer(std::string_view s) {
    int v = 0;
    return !s.empty() && s.find(' ') == std::string_view::npos && core::parse_int(s, v);
}

} // namespace

Head compact_head(std::string_view raw, CompactHead& h) {
    std::string s = core::rtrim(raw);
    if (!s.empty() && s.back() == '~')
        s = core::rtrim(s.substr(0, s.size() - 1));
    const std::size_t n_at = s.find("=N");
    const std::size_t i_at = n_at == std::string::npos ? n_at : s.find("=I", n_at + 2);
    if (i_at == std::string::npos)
        return Head::none;
    const std::size_t open = s.rfind('(');
    if (open == std::string::npos || open < i_at + 2 || !compact_format(std::string_view(s).substr(open), h))
        return blank(s.substr(i_at + 2)) ? Head::blank_name : Head::bad;
    // Between "=I" and the format: the name, then the exponent (an integer touching the format,
    // or a signed one after the name).
    const std::string mid = s.substr(i_at + 2, open - i_at - 2);
    const std::string mid_r = core::rtrim(mid);
    const std::size_t sp = mid_r.find_last_of(" \t");
    const std::size_t tok = sp == std::string::npos ? 0 : sp + 1;
    const std::string last = mid_r.substr(tok);
    const bool touching = mid_r.size() == mid.size();
    const bool signed_after_name =
        tok > 0 && !blank(mid_r.substr(0, tok)) && (last[0] == '-' || last[0] == '+');
    std::string name_part = mid_r;
    h.e = 0;
    if (is_integer(last) && (touching || signed_after_name)) {
        core::parse_int(last, h.e);
        name_part = mid_r.substr(0, tok);
    }
    h.name = core::rtrim(core::cut(core::ltrim(name_part), 12));
    if (int_text(s.substr(0, n_at), h.count) == kBad ||
        int_text(s.substr(n_at + 2, i_at - n_at - 2), h.year) == kBad)
        return Head::bad;
    if (h.name.empty())
        return Head::blank_name;
    if (h.count < 0 || !year_ok(h.year) || h.e < -300 || h.e > 300)
        return Head::bad;
    return Head::ok;
}

bool is_compact_head(std::string_view line) {
    CompactHead h;
    return compact_head(line, h) != Head::none;
}

Scale compact_scale(int e, int w, NoExponent rule) {
    if (e < 0)
        return {std::pow(10.0, -e), true};
    if (e > 0)
        return {std::pow(10.0, e), false};
    if (rule == NoExponent::vimo)
        return {w == 4 ? 1000.0 : 100.0, true};
    return {w == 3 ? 100.0 : 1000.0, true};
}

void compact_data(TextFile& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                  CompactData& d) {
    d = CompactData{};
    d.values.reserve(static_cast<std::size_t>(std::max(count, 0L)));
    CompactHead next;
    for (long j = 0; j < count; ++j) {
        const int k = static_cast<int>(j % h.per);
        if (k == 0) {
            if (!read_line(in, line, d.status))
                return;
            if (compact_head(line, next) != Head::none) {
                d.header = true;
                return;
            }
            // A line of values ends on its grid, within h.per fields: a character lost or added
            // (a value pushed past the line, two lines joined) shifts its values.
            const std::size_t cols = line.find_last_not_of(" \t") + 1; // 0 for a blank line
            if ((cols % static_cast<std::size_t>(h.w) != 0 || cols > static_cast<std::size_t>(h.per * h.w)) &&
                d.bad_at == 0) {
                d.bad_at = j + 1;
                d.bad_line = in.line_number();
                d.bad_status = EINVAL;
                d.grid_cols = static_cast<int>(cols);
            }
        }
        double v = 0.0;
        const Field f = real_text(core::sub(line, 1 + k * h.w, h.w), h.d, v);
        if (f == kBlank && d.blank_at == 0)
            d.blank_at = j + 1;
        if (f != kBlank)
            d.filled_to = j + 1;
        v = scale.apply(v);
        if (f == kBad || !std::isfinite(v)) {
            if (d.bad_at == 0) {
                d.bad_at = j + 1;
                d.bad_line = in.line_number();
                d.bad_status = f == kBad ? EINVAL : ERANGE;
            }
            v = 0.0;
        }
        d.values.push_back(v);
    }
    if (d.values.size() < static_cast<std::size_t>(std::max(count, 0L)) || d.header)
        return;
    // Past the count: the rest of the last line, then the lines of numbers up to one that is none.
    // A field that is no number, or a value after a blank field, cannot be given its year: the
    // values past the count are then not taken (the reader says how many it did not read).
    bool gap = false;
    const auto field_values = [&](int from) {
        for (int k = from; k < h.per; ++k) {
            double v = 0.0;
            const Field f = real_text(core::sub(line, 1 + k * h.w, h.w), h.d, v);
            if (f == kBlank) {
                gap = true;
                continue;
            }
            v = scale.apply(v);
            if (gap || f != kOk || !std::isfinite(v))
                d.more_broken = true;
            d.more.push_back(f == kOk && std::isfinite(v) ? v : 0.0);
        }
    };
    // A line of values: no header, within the line's fields, one of them a number and each
    // blank or holding a digit (a damaged number such as "1x6" is one of its values, counted and
    // not taken).
    const auto numbers = [&](std::string_view l) {
        if (blank(l) || compact_head(l, next) != Head::none)
            return false;
        bool any = false;
        for (int k = 0; k < h.per; ++k) {
            const std::string t = core::sub(l, 1 + k * h.w, h.w);
            double v = 0.0;
            if (!blank(t) && !has_digit(t))
                return false;
            any = any || real_text(t, h.d, v) == kOk;
        }
        return any && core::rtrim(l).size() <= static_cast<std::size_t>(h.per * h.w);
    };
    if (count > 0 && count % h.per != 0)
        field_values(static_cast<int>(count % h.per));
    while (true) {
        if (!read_line(in, line, d.status))
            return;
        if (blank(line))
            continue;
        if (!numbers(line)) {
            d.ahead = true;
            return;
        }
        field_values(0);
    }
}

// ---- Heidelberg layout

bool heidel_key(const std::string& line, std::string& key, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = core::upper(core::trim(line.substr(0, eq)));
    value = core::rtrim(line.substr(eq + 1));
    return true;
}

namespace {

// A decimal number "12", "0.01" or "0,01" as numerator / 10^k (exact for the short numbers of a
// unit); false for anything else.
bool unit_number(std::string_view t, double& num, double& den) {
    num = 0.0;
    den = 1.0;
    bool digits = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digits = true;
            num = 10.0 * num + (c - '0');
            if (point)
                den *= 10.0;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits && num <= 1e15 && den <= 1e15;
}

// Micrometres: "um", "micron(s)", "micrometre(s)", "micrometer(s)", with the micro sign in
// Latin-1 or UTF-8 ("\xb5m", "\xc2\xb5m", "\xce\xbcm").
bool micrometres(std::string_view w) {
    return w == "um" || w == "micron" || w == "microns" || w == "micrometre" || w == "micrometres" ||
           w == "micrometer" || w == "micrometers" || w == "\xb5m" || w == "\xc2\xb5m" || w == "\xce\xbcm";
}

} // namespace

HeidelUnit heidel_unit(std::string_view value) {
    // Blanks are no part of the unit: "1/100 mm", " 1/100 mm" and "1/100mm" are one. The unit is
    // a number ("0.01", "1/100", none for 1) followed by "mm" or a micrometre word (none for mm).
    std::string u = squeeze(value);
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t w = u.find_first_not_of("0123456789.,/");
    const std::string_view number = std::string_view(u).substr(0, std::min(w, u.size()));
    const std::string_view word = w == std::string::npos ? std::string_view() : std::string_view(u).substr(w);
    double mm = 0.0; // millimetres per file unit
    if (word.empty() || word == "mm")
        mm = 1.0;
    else if (micrometres(word))
        mm = 0.001;
    // Numerator and denominator of the number, both as decimal fractions.
    double a = 1.0, ad = 1.0, b = 1.0, bd = 1.0;
    const std::size_t slash = number.find('/');
    bool ok = mm > 0.0 && !(number.empty() && word.empty());
    if (ok && !number.empty()) {
        ok = unit_number(number.substr(0, slash), a, ad);
        if (ok && slash != std::string_view::npos)
            ok = unit_number(number.substr(slash + 1), b, bd);
    }
    // Values are divided by the file units per millimetre: (b / bd) / (a / ad) / mm, kept exact
    // for whole divisors such as 100 or 1000.
    const double divisor = ok && a > 0.0 && b > 0.0 ? (b * ad) / (a * bd) / mm : 0.0;
    if (!(divisor >= 1e-3 && divisor <= 1e6)) // a unit from 1 nm to 1 m
        return {1000.0, "Unit=" + core::trim(std::string(value)) + " not known"};
    const double whole = std::round(divisor);
    return {std::fabs(divisor - whole) <= 1e-9 * divisor ? whole : divisor, ""};
}

std::string unit_text(double divisor) {
    if (divisor == 1.0)
        return "mm";
    if (divisor == std::round(divisor))
        return "1/" + core::fmt_i(static_cast<long long>(divisor), 1) + " mm";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g mm", 1.0 / divisor);
    return buf;
}

void UnitKeys::add(std::string_view value, int line) {
    const HeidelUnit u = heidel_unit(value);
    const std::string text = core::trim(std::string(value));
    if (given && u.divisor != unit.divisor && clash.empty())
        clash = "Unit=" + first + " and Unit=" + text + " (line " + std::to_string(line) + ") disagree";
    if (!given)
        first = text;
    given = true;
    unit = u;
}

std::string UnitKeys::said(std::string_view file, std::string_view name) const {
    if (clash.empty())
        return {};
    return std::string(file) + " - " + std::string(name) + ": " + clash + ", values read in " +
           unit_text(unit.divisor);
}

bool starts_upper(std::string_view line, std::string_view what) {
    return core::upper(core::sub(line, 1, static_cast<int>(what.size()))) == what;
}

bool single_values(const std::string& data_line, bool chrono) {
    if (chrono)
        return false;
    const std::string kind =
        core::upper(core::trim(data_line.substr(std::min<std::size_t>(5, data_line.size()))));
    return kind.empty() || kind == "TREE" || kind == "SINGLE";
}

namespace {
// Whether a 6-column field is blank or holds one number right-aligned.
bool blank_or_right_aligned(std::string_view f) {
    const std::size_t b = f.find_first_not_of(' ');
    return b == std::string_view::npos || f.find(' ', b) == std::string_view::npos;
}
} // namespace

HeidelLine heidel_values(const std::string& raw, std::vector<std::string>& out) {
    out.clear();
    const std::string line = core::rtrim(raw);
    // Fixed fields: every field blank or ending in its last column, one of them a whole number.
    // A field with a blank inside (a stray blank) is then one damaged value, not two.
    bool fixed = !line.empty() && line.size() % 6 == 0 && line.find('\t') == std::string::npos, whole = false;
    for (std::size_t c = 0; fixed && c < line.size(); c += 6) {
        const std::string_view f = std::string_view(line).substr(c, 6);
        fixed = blank(f) || f.back() != ' ';
        whole = whole || (!blank(f) && blank_or_right_aligned(f));
    }
    fixed = fixed && whole;
    if (fixed) {
        for (std::size_t c = 0; c < line.size(); c += 6)
            out.push_back(core::trim(line.substr(c, 6)));
        return HeidelLine::fixed;
    }
    std::size_t c = 0;
    bool gridded = false; // the first number after blanks, ending on the 6-column grid
    while (true) {
        const std::size_t b = line.find_first_not_of(" \t", c);
        if (b == std::string::npos)
            break;
        const std::size_t e = line.find_first_of(" \t", b);
        out.push_back(line.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (c == 0)
            gridded = b > 0 && line[0] == ' ' && (e == std::string::npos ? line.size() : e) % 6 == 0;
        c = e;
        if (e == std::string::npos)
            break;
    }
    return gridded ? HeidelLine::off : HeidelLine::free;
}

void heidel_data(TextFile& in, std::string& line, long count, HeidelData& d) {
    d = HeidelData{};
    std::vector<std::string> fields;
    long before = 0;   // values read before the last line
    bool grid = false; // a line of the block read as 6-column fields
    int free_line = 0; // the first blank-separated line, and the ring of its first value
    long free_at = 0;
    while (static_cast<long>(d.values.size()) < count) {
        before = static_cast<long>(d.values.size());
        if (!read_line(in, line, d.status))
            return;
        if (starts_upper(line, "HEADER:")) {
            d.header = true;
            return;
        }
        // A line off the grid, or blank-separated among 6-column lines, has its values shifted.
        const HeidelLine kind = heidel_values(line, fields);
        if (kind == HeidelLine::fixed)
            grid = true;
        else if (d.off_line == 0 && (kind == HeidelLine::off || grid)) {
            d.off_line = in.line_number();
            d.off_at = before + 1;
        } else if (kind == HeidelLine::free && free_line == 0) {
            free_line = in.line_number();
            free_at = before + 1;
        }
        if (grid && d.off_line == 0 && free_line > 0) {
            d.off_line = free_line;
            d.off_at = free_at;
        }
        for (const std::string& t : fields) {
            if (static_cast<long>(d.values.size()) == count)
                break;
            const long j = static_cast<long>(d.values.size()) + 1;
            double v = 0.0;
            const Field f = real_text(t, 0, v);
            if (f == kBlank && d.blank_at == 0)
                d.blank_at = j;
            if (f == kBad || !std::isfinite(v)) {
                if (d.bad_at == 0) {
                    d.bad_at = j;
                    d.bad_line = in.line_number();
                }
                v = 0.0;
            }
            d.values.push_back(v);
        }
    }
    if (d.header || static_cast<long>(d.values.size()) < count)
        return;
    // Past the count: the rest of the last line, then the lines of values up to one that is
    // none; the zeros that fill up the last line are no values.
    // A field past the count that is no number cannot be given its year: the values past the
    // count are then not taken (the reader says how many it did not read, that field one).
    std::size_t kept = 0; // values up to the last field that is no number: none of them padding
    const auto take = [&d, &kept](const std::string& t) {
        double v = 0.0;
        const Field f = real_text(t, 0, v);
        if (f == kBlank)
            return;
        const bool number = f == kOk && std::isfinite(v);
        d.more.push_back(number ? v : 0.0);
        if (!number) {
            d.more_broken = true;
            kept = d.more.size();
        }
    };
    const std::size_t used = count > 0 ? static_cast<std::size_t>(count - before) : 0;
    for (std::size_t k = used; count > 0 && k < fields.size(); ++k)
        take(fields[k]);
    while (true) {
        if (!read_line(in, line, d.status))
            break;
        if (blank(line))
            continue;
        // A line of values: no key or block line, one of its fields a number and each holding a
        // digit (a damaged number such as "1x7" is one of its values).
        heidel_values(line, fields);
        bool numbers = line.find('=') == std::string::npos && !starts_upper(line, "HEADER:") &&
                       !starts_upper(line, "DATA:");
        bool any = false;
        for (const std::string& t : fields) {
            double v = 0.0;
            numbers = numbers && has_digit(t);
            any = any || real_text(t, 0, v) == kOk;
        }
        numbers = numbers && any;
        if (!numbers) {
            d.ahead = true;
            break;
        }
        for (const std::string& t : fields)
            take(t);
    }
    while (d.more.size() > kept && d.more.back() == 0.0)
        d.more.pop_back();
}

CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken) {
    CountFit f{count, first, ""};
    if (more <= 0)
        return f;
    if (count <= 0) {
        // A header of no rings is refused as such; the values after it are none of its own.
        f.note = std::string(what) + ", " + std::to_string(more) + (more == 1 ? " value" : " values") +
                 " not read";
        return f;
    }
    const long n = count + more;
    long long whole_first = first;
    if (begin)
        whole_first = *begin;
    else if (end)
        whole_first = *end - n + 1;
    bool whole = !broken && n <= room && years_ok(whole_first, n);
    if (begin && end)
        whole = whole && *end - *begin + 1 == n;
    if (whole) {
        f.count = n;
        f.first = whole_first;
    }
    const auto years = [&f](long k) {
        return std::to_string(f.first) + " to " + std::to_string(f.first + k - 1);
    };
    f.note = std::string(what) + ", the data hold " + std::to_string(n) + " values: ";
    f.note += whole ? "read as " + years(n)
                    : std::to_string(count) + " read as " + years(count) + ", the other " +
                          std::to_string(more) + " not read";
    return f;
}

std::string CountFit::said(std::string_view file, int line, std::string_view name) const {
    return std::string(file) + " line " + std::to_string(line) + " - " + core::rtrim(name) + ": " + note;
}

// ---- output

namespace {

// Whether a file's first line ends in CR LF: the line end its appended lines take. False for a
// file that cannot be read or holds no line end.
bool first_line_crlf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::string line;
    return in && std::getline(in, line) && !in.eof() && !line.empty() && line.back() == '\r';
}

} // namespace

OutFile::OutFile(OutFile&& o) noexcept
    : status_(o.status_), report_(std::move(o.report_)), file_(std::move(o.file_)), name_(std::move(o.name_)),
      failed_(o.failed_), failure_text_(std::move(o.failure_text_)), unwinding_(o.unwinding_),
      changed_(std::move(o.changed_)), after_(std::move(o.after_)), quiet_(file_.is_open()), crlf_(o.crlf_) {}

OutFile& OutFile::operator=(OutFile&& o) noexcept {
    if (this != &o) {
        // A file still open at a module reset was cut short (a stop): the earlier file stays.
        file_.abandon();
        status_ = o.status_;
        report_ = std::move(o.report_);
        file_ = std::move(o.file_);
        name_ = std::move(o.name_);
        failed_ = o.failed_;
        unwinding_ = o.unwinding_;
        changed_ = std::move(o.changed_);
        after_ = std::move(o.after_);
        failure_text_ = std::move(o.failure_text_);
        quiet_ = o.quiet_;
        crlf_ = o.crlf_;
    }
    return *this;
}

OutFile::~OutFile() {
    if (!file_.is_open())
        return;
    const bool said = !quiet_ && std::uncaught_exceptions() <= unwinding_;
    file_.abandon();
    if (!said)
        return;
    // A writer that left its file open: what it wrote is not put in place, and that is said.
    status_() = EIO;
    if (stand::file_data.together != nullptr)
        stand::file_data.together->fail();
    const std::string left = file_.left_text();
    report_.message(left != core::kept_text(name_, file_.existed())
                        ? left
                        : name_ + ": not finished - " +
                              (file_.existed() ? "the earlier file is kept" : "nothing was written"));
}

void OutFile::fail(std::string_view label, std::string_view errname, int err) {
    status_() = err != 0 ? err : EIO;
    failed_ = true;
    after_.clear();
    if (stand::file_data.together != nullptr)
        stand::file_data.together->fail();
    const bool opened = file_.is_open();
    file_.abandon();
    report_.io_error(label, errname, status_());
    tell_failure(opened);
}

void OutFile::tell_failure(bool opened) {
    const std::string left = file_.left_text();
    if (left != core::kept_text(name_, file_.existed()))
        report_.message(left); // not as it was: what it holds now
    else if (!failure_text_.empty())
        report_.message(failure_text_);
    else if (opened && file_.undoable())
        report_.message(left);
}

bool OutFile::open(std::string_view name, bool app, std::string_view label) {
    if (file_.is_open())
        close(); // a file still open is put in place first, a failure said
    name_ = core::rtrim(name);
    failed_ = false;
    changed_.clear();
    unwinding_ = std::uncaught_exceptions();
    crlf_ = app && first_line_crlf(name_);
    errno = 0;
    if (const int err = file_.open(name_, app, crlf_); err != 0) {
        fail(label, name_, err);
        return false;
    }
    status_() = 0;
    return true;
}

bool OutFile::put(std::string_view text, std::string_view label, std::string_view errname, bool flush) {
    if (!ok())
        return false;
    std::FILE* f = file_.stream();
    errno = 0;
    bool good = std::fwrite(text.data(), 1, text.size(), f) == text.size() &&
                (!crlf_ || std::fputc('\r', f) != EOF) && std::fputc('\n', f) != EOF;
    if (good && flush)
        good = std::fflush(f) == 0;
    if (!good || std::ferror(f)) {
        fail(label, errname, errno);
        return false;
    }
    return true;
}

void OutFile::close(std::string_view label, std::string_view errname) {
    if (file_.is_open() && !failed_ && stand::file_data.together != nullptr) {
        rawfmt::Together& set = *stand::file_data.together;
        if (!set.failed())
            status_() = 0;
        set.hold(hand_over());
        return;
    }
    if (file_.is_open()) {
        if (const int err = file_.commit(); err != 0) {
            failed_ = true;
            status_() = err;
            report_.io_error(label, errname, err);
            tell_failure(true);
        } else {
            status_() = 0;
            stand::note_written(name_); // in place: a file of this run
        }
    }
    tell_changes();
}

std::unique_ptr<OutFile> OutFile::hand_over() {
    // The writer may live in module data and serve many saves: it keeps its hooks and its name,
    // and gives up only this save's open file and what is to be said of it.
    auto held = std::make_unique<OutFile>(status_, report_);
    held->file_ = std::exchange(file_, core::WholeFile());
    held->name_ = name_;
    held->failure_text_ = std::exchange(failure_text_, std::string());
    held->unwinding_ = unwinding_;
    held->changed_ = std::exchange(changed_, {});
    held->after_ = std::exchange(after_, {});
    return held;
}

void OutFile::discard() {
    file_.abandon();
    changed_.clear();
    after_.clear();
}

void OutFile::tell_changes() {
    // A file that failed holds none of the values changed to fit it: nothing to tell.
    if (failed_) {
        changed_.clear();
        after_.clear();
    }
    if (!changed_.empty()) {
        std::string text = name_ + " - ";
        for (std::size_t k = 0; k < changed_.size(); ++k)
            text += (k > 0 ? "; " : "") + changed_[k].first + ": " + std::to_string(changed_[k].second);
        changed_.clear();
        report_.message(text);
    }
    for (const std::string& text : after_)
        report_.message(text);
    after_.clear();
}

bool close_together(const std::vector<OutFile*>& files, std::string_view label) {
    std::vector<core::WholeFile*> open;
    std::string names;
    bool ok = true;
    for (OutFile* f : files) {
        ok = ok && f->ok();
        open.push_back(&f->file_);
        names += (names.empty() ? "" : " and ") + f->name_;
    }
    if (!ok) {
        // One failed already and said so: the others are dropped with it, each said kept.
        for (OutFile* f : files) {
            if (f->ok())
                f->tell_failure(true);
            f->file_.abandon();
            f->failed_ = true;
            f->after_.clear();
        }
        return false;
    }
    if (const int err = core::commit_together(open); err != 0) {
        for (OutFile* f : files)
            f->status_() = err;
        files.front()->report_.io_error(label, names, err);
        // What each file holds: its failure text (said once for files that share it) where all
        // are as they were, else each file's own state.
        const bool as_before = std::all_of(files.begin(), files.end(), [](const OutFile* f) {
            return f->file_.left_text() == core::kept_text(f->name_, f->file_.existed());
        });
        std::vector<std::string> told;
        for (OutFile* f : files) {
            f->failed_ = true;
            f->after_.clear();
            const std::string text =
                as_before && !f->failure_text_.empty() ? f->failure_text_ : f->file_.left_text();
            if (std::find(told.begin(), told.end(), text) == told.end()) {
                told.push_back(text);
                f->report_.message(text);
            }
        }
        return false;
    }
    for (OutFile* f : files) {
        f->status_() = 0;
        stand::note_written(f->name_);
        f->tell_changes();
    }
    return true;
}

// ---- files of one save

Together::Together() {
    if (stand::file_data.together == nullptr) {
        stand::file_data.together = this;
        own_ = true;
    }
}

Together::~Together() {
    if (own_ && stand::file_data.together == this)
        stand::file_data.together = nullptr;
    if (!files_.empty()) {
        failed_ = true;
        drop();
    }
}

void Together::hold(std::unique_ptr<OutFile> f) { files_.push_back(std::move(f)); }

void Together::drop() {
    for (const auto& f : files_) {
        f->tell_failure(true);
        f->discard();
        f->failed_ = true;
        // None of them is in place: a status a later file of the set left at 0 says otherwise.
        if (f->status_() == 0)
            f->status_() = EIO;
    }
    files_.clear();
}

bool Together::close(std::string_view label) {
    if (!own_)
        return stand::file_data.together == nullptr || !stand::file_data.together->failed();
    if (stand::file_data.together == this)
        stand::file_data.together = nullptr;
    own_ = false;
    if (failed_) {
        drop();
        return false;
    }
    if (files_.empty())
        return true;
    std::vector<OutFile*> files;
    for (const auto& f : files_)
        files.push_back(f.get());
    const bool ok = close_together(files, label);
    failed_ = !ok;
    files_.clear();
    return ok;
}

void OutFile::changed(std::string_view what, int n) {
    if (n <= 0)
        return;
    for (auto& [kind, count] : changed_) {
        if (kind == what) {
            count += n;
            return;
        }
    }
    changed_.emplace_back(std::string(what), n);
}

// ---- field formats of the writers

long long fit(long long v, long long lo, long long hi, bool& clamped) {
    if (v < lo || v > hi) {
        clamped = true;
        return std::clamp(v, lo, hi);
    }
    return v;
}

std::string name_field(std::string_view name, int width, int sign) {
    std::string nm = core::pad(name, width);
    if (sign <= width && core::sub(nm, sign, 1) == "-")
        core::put(nm, sign, "_");
    return nm;
}

std::string tucson_head(std::string_view name, int year) {
    const std::string nm = name_field(name, 8, 8);
    return year >= -999 ? nm + core::fmt_i(year, 4) : core::cut(nm, 7) + core::fmt_i(year, 5);
}

bool tucson_series(std::string_view name, int first, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&)>& put) {
    std::string line;
    for (int j = 1; j <= n + 1; ++j) {
        const int year = first + j - 1;
        if (j == 1 || year % 10 == 0) {
            if (j > 1 && !put(line))
                return false;
            line = tucson_head(name, year);
        }
        line += core::fmt_i(j <= n ? value(j) : kEnd001, 6);
    }
    return put(line);
}

std::string index_head(std::string_view site, int year) {
    const std::string s = name_field(site, 6, 6);
    return year >= -999 ? s + core::fmt_i(year, 4) : core::cut(s, 5) + core::fmt_i(year, 5);
}

std::string compact_header(int count, int first, std::string_view name, int e, std::string_view format) {
    return core::fmt_i(count, 8) + "=N" + core::fmt_i(first, 8) + "=I " + core::pad(name, 12) +
           std::string(35, ' ') + (e == 0 ? std::string("   ") : core::fmt_i(e, 3)) + std::string(format);
}

namespace {
// An integer left-aligned in w columns (wider when it needs more).
std::string left_i(long long v, int w) {
    std::string s = core::fmt_i(v, 1);
    return core::pad(s, std::max(w, static_cast<int>(s.size())));
}
} // namespace

bool heidel_series(std::string_view name, int last, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&, bool header)>& put) {
    const std::string head[] = {"HEADER:",
                                "KeyCode=" + std::string(name),
                                "Unit=1/1000 mm",
                                "DateEnd=" + left_i(last, 6),
                                "Length=" + left_i(n, 6),
                                "DATA:Tree"};
    for (const auto& h : head)
        if (!put(h, true))
            return false;
    std::string line;
    for (int j = 1; j <= (n + 9) / 10 * 10; ++j) {
        line += core::fmt_i(j <= n ? value(j) : 0, 6);
        if (j % 10 == 0) {
            if (!put(line, false))
                return false;
            line.clear();
        }
    }
    return true;
}

bool compact_series(std::string_view name, int first, int n, int e, std::string_view format, int per,
                    int width, const std::function<long long(int)>& value,
                    const std::function<bool(const std::string&, bool header)>& put) {
    if (!put(compact_header(n, first, name, e, format), true))
        return false;
    std::string line;
    for (int j = 1; j <= n; ++j) {
        line += core::fmt_i(value(j), width);
        if (j % per == 0 || j == n) {
            if (!put(line, false))
                return false;
            line.clear();
        }
    }
    return true;
}

} // namespace rawfmt
