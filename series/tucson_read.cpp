#include "series/tucson_read.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "series/late_years.h"

namespace rawfmt {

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
        if (at + 6 <= line.size() && plain_int(line.data() + at, 6, t.v(k))) {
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
    std::copy(l.v.begin(), l.v.end(), s.last.begin());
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

namespace {

// Values of the series being read by buffer position (position j = year first + j - 1), with the
// Field of each; positions past the buffer are not kept (the series is then too long).
struct TucsonValues {
    core::Vec1<int> v;
    core::Vec1<char> f;
    // Room for n positions and a line past them; what was held is not kept.
    void size_for(long n) {
        const int want = static_cast<int>(n) + 20;
        if (v.size() < want) {
            v.resize(want);
            f.resize(want);
        }
    }
    long size() const { return v.size(); }
};
TucsonValues& tucson_values() {
    static TucsonValues b; // one reader runs at a time
    return b;
}

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read".
void tucson_cut(Problems& problems, const std::string& file, const std::string& what, int at,
                const Rest& rest) {
    problems.explained = true;
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

} // namespace

void parse_tucson_file(TextFile& in, const std::string& file, int skip, const TucsonRules& rules,
                       const StoreRoom& room, Problems& problems, Parsed& out) {
    const TucsonLabels& lab = rules.labels;
    int status = 0;
    std::string line;
    for (int s = 0; s < skip; ++s) {
        if (!read_line(in, line, status)) {
            out.read_error = status == -1 ? 0 : status;
            problems.io(lab.headers, file, status);
            return;
        }
    }
    auto next_line = [&] {
        while (read_line(in, line, status))
            if (!blank(line))
                return true;
        return false;
    };
    if (room.series <= 0)
        return;
    TucsonLine t, l;
    if (!next_line()) {
        if (status != -1)
            out.read_error = status;
        problems.io(lab.first, file, status);
        return;
    }
    parse_tucson(line, t);
    TucsonValues& buf = tucson_values();
    buf.size_for(std::max(room.rings, rules.series_max) + 20);

    long used = 0; // rings taken
    TucsonRun s;
    bool spoiled = false; // a line of the series did not read (said)
    Unnamed unnamed;
    int ord = 1;               // number of the series in the file
    int at = in.line_number(); // the series' first line
    int series_lines = 0;      // lines of the series read
    auto prev_name = [&] { return core::pad(out.series.empty() ? s.name : out.series.back().name, 12); };
    // A line that does not read refuses its series: said with the line, the field and why.
    auto bad_line = [&](const TucsonLine& x, std::string_view text) {
        problems.refuse(x.name, "line " + std::to_string(in.line_number()) + ", " + tucson_fault(text, x));
    };
    // Reads the next line into `x`; true when the file ends first (a read error or a line
    // without a name said).
    auto next_parsed = [&](TucsonLine& x) {
        if (!next_line()) {
            if (status != -1) {
                out.read_error = status;
                problems.io(lab.lines, file, status);
            }
            return true;
        }
        if (blank(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), 8)))) {
            problems.say(file + " line " + std::to_string(in.line_number()) +
                         ": a line without a name ends the file");
            return true;
        }
        parse_tucson(line, x);
        return false;
    };
    // Passes over the lines of the series `x` is a line of, up to the first line of another left
    // in `x`; true when the file ends first.
    auto pass_series = [&](TucsonLine& x) {
        std::string bad = x.name;
        do {
            if (next_parsed(x))
                return true;
        } while (same_series(bad, x.name));
        return false;
    };
    // Passes over the lines of a series named `name` whose line `x` carries a damaged name,
    // lines of either name through the first holding an end marker, up to the first line of
    // another series left in `x`; true when the file ends first.
    auto pass_damaged = [&](TucsonLine& x, std::string name) {
        std::string other = x.name;
        bool ended = last_marker(x.v) > 0;
        while (true) {
            if (next_parsed(x))
                return true;
            if (ended || !(same_series(name, x.name) || x.name == other))
                return false;
            ended = last_marker(x.v) > 0;
        }
    };
    auto pass_bad = [&](TucsonLine& x) {
        while (x.year_f == kBad) {
            bad_line(x, line);
            ++ord;
            if (pass_series(x))
                return true;
        }
        return false;
    };
    // A line that does not read spoils its series: a year that does not read is said each time,
    // values the first time.
    auto spoil = [&](const TucsonLine& x, std::string_view text) {
        if (x.year_f == kBad || !spoiled)
            bad_line(x, text);
        spoiled = true;
    };
    // Values by position; positions beyond the buffer are not kept (the series is cut). The
    // first line's values past its decade are the next line's years: when they are not zeros
    // padding the line, they are said as not read.
    auto store = [&](long p, const TucsonLine& x) {
        ++series_lines;
        if (p > 1 && p <= 10) {
            for (long j = p; j <= 10; ++j)
                if (buf.f(static_cast<int>(j)) == kOk && buf.v(static_cast<int>(j)) != 0) {
                    problems.say(file + " line " + std::to_string(at) + " - " + core::rtrim(s.name) +
                                 ": values past " + std::to_string(s.first + p - 2) +
                                 " on the series' first line not read");
                    break;
                }
        }
        if (p + 9 <= buf.size()) {
            std::copy(x.v.begin(), x.v.end(), core::Span1<int>(buf.v, static_cast<int>(p), 10).begin());
            std::copy(x.f.begin(), x.f.end(), core::Span1<char>(buf.f, static_cast<int>(p), 10).begin());
        }
        return true;
    };
    if (pass_bad(t))
        return;
    s.start(t);
    l = t; // the line read last
    at = in.line_number();
    if (!t.values_ok())
        spoil(t, line);
    store(1, t);

    bool finished = false;
    int lines = 0;
    while (true) {
        const RunEnd end = tucson_run(in, line, l, s, BadLine::kesta, lines, status, store, spoil);
        const bool read_failed = end == RunEnd::read_error;
        if (end == RunEnd::no_name) {
            // The line without a name and what it leaves unread are said; a read error cuts the
            // count short (said, the count a lower bound).
            const int here = in.line_number();
            const Rest rest = rest_of_file(in, "", TucsonStarts{});
            problems.say(file + " line " + std::to_string(here) + ": a line without a name ends the file" +
                         (rest.lines > 0 || rest.status != -1 ? ", " + rest_text(rest) : std::string()));
            if (rest.status != -1)
                problems.io(lab.lines, file + " line " + std::to_string(in.line_number() + 1), rest.status);
        }
        finished = end != RunEnd::next;
        const std::string lastname = l.name; // name field and year of the line read last
        const int lastyear = l.signed_year();

        // End marker: the last 999 (0.01 mm) or -9999 (0.001 mm) on the series' last line.
        long k = 0;
        double unit = 1000.0;
        if (const int j = last_marker(s.last)) {
            k = s.lastp + j - 1;
            unit = marker_unit(s.last(j));
        }
        if (read_failed) {
            out.read_error = status;
            problems.io(lab.lines, file + " " + prev_name(), status);
        }
        // A series whose last line holds no end marker, followed by a line of its name whose year
        // is not the one due (a damaged year, two lines joined), is refused and the rest of its
        // lines passed over: the rest of the file is read.
        std::string cont = s.name;
        if (end == RunEnd::next && k == 0 && same_series(cont, l.name)) {
            if (!spoiled)
                problems.refuse(s.name, "line " + std::to_string(in.line_number()) + ", year " +
                                            std::to_string(lastyear) + " where " +
                                            std::to_string(s.first + s.p - 1) + " is due");
            if (pass_series(l))
                break;
        } else if (end == RunEnd::next && k == 0 && l.year_f == kOk && l.signed_year() == s.first + s.p - 1) {
            // Another name on the line where the series' next decade is due: its name columns
            // damaged, not another series begun. The series is refused and its lines passed
            // over, those of either name, through its end marker.
            if (!spoiled)
                problems.refuse(s.name, "line " + std::to_string(in.line_number()) + ", name \"" +
                                            core::rtrim(l.name) + "\" where " + core::rtrim(s.name) + "'s " +
                                            std::to_string(s.first + s.p - 1) + " is due");
            if (pass_damaged(l, s.name))
                break;
        } else if (spoiled) {
            // Said when its line was read.
        } else if (k == 0) {
            if (!read_failed) {
                // The file is refused from here on; the series before are kept, and what is left
                // from the line that follows the series is said.
                problems.say("Bad end " + file + " " + lastname + core::fmt_i(lastyear, 5) +
                             core::fmt_i(s.first - 1, 5) + prev_name());
                problems.explained = true;
                if (end == RunEnd::next) {
                    const int here = in.line_number();
                    problems.say(file + " - " + core::rtrim(s.name) + " not read: no end marker; from line " +
                                 std::to_string(here) + " on, " +
                                 rest_text(rest_of_file(in, line, TucsonStarts{})));
                } else if (end == RunEnd::eof) {
                    problems.say(file + " - " + core::rtrim(s.name) +
                                 " not read: no end marker; the file ends at line " +
                                 std::to_string(in.line_number()));
                }
            }
            break;
        } else if (k == 1) {
            problems.refuse(s.name, "no rings");
        } else {
            const long n = k - 1;
            long blank_at = 0;
            for (long j = 1; j <= n && blank_at == 0 && j <= buf.size(); ++j)
                if (buf.f(static_cast<int>(j)) != kOk)
                    blank_at = j;
            if (rules.series_max > 0 && n > rules.series_max) {
                // Too long for the program's line buffer: this series alone is not read.
                problems.say("Series too long in " + file +
                             ", max=" + core::fmt_i(static_cast<int>(rules.series_max), 7) + ": " +
                             core::rtrim(s.name) + " from line " + std::to_string(at) + " (" +
                             std::to_string(n) + " rings) not read");
                problems.explained = true;
            } else if (blank_at > 0) {
                problems.refuse(s.name, "blank value in " + std::to_string(s.first + blank_at - 1));
            } else if (static_cast<int>(out.series.size()) >= room.series || n > room.rings - used) {
                // The store's room: the series is not read, nor the rest of the file (said).
                if (room.rings_full)
                    room.rings_full(s.name);
                Rest rest;
                if (end == RunEnd::next)
                    rest = rest_of_file(in, line, TucsonStarts{});
                ++rest.series;
                rest.lines += series_lines;
                tucson_cut(problems, file,
                           core::rtrim(s.name) + " not read: " + std::to_string(n) +
                               (n == 1 ? " ring" : " rings") + ", room for " +
                               std::to_string(std::max(room.rings - used, 0L)),
                           at, rest);
                out.full = true;
                break;
            } else {
                std::string nm = s.name;
                if (nm.size() >= 8 && nm[7] == '-')
                    nm[7] = ' '; // the year's sign, not part of the name
                nm = core::rtrim(nm);
                ParsedSeries ps;
                if (nm.empty()) {
                    nm = unnamed.name(file, ord);
                    ps.made = true;
                }
                ps.name = nm;
                ps.first = s.first;
                ps.line = at;
                give_series(
                    file, std::move(ps), n, [&](int j) { return buf.v(j) / unit; }, problems, out);
                say_after_this_year(file, nm, at, static_cast<long long>(s.first) + n - 1, problems);
                used += n;
                if (static_cast<int>(out.series.size()) >= room.series) {
                    if (room.last_taken)
                        room.last_taken(nm);
                    if (end == RunEnd::next) {
                        const int from = in.line_number();
                        const Rest rest = rest_of_file(in, line, TucsonStarts{});
                        if (rest.lines > 0 || rest.status != -1)
                            tucson_cut(problems, file, room.series_full, from, rest);
                        out.full = true;
                    }
                    break;
                }
            }
        }
        if (finished)
            break;
        // The line that ended the series is the first line of the next.
        if (pass_bad(l))
            break;
        s.start(l);
        at = in.line_number();
        series_lines = 0;
        spoiled = false;
        ++ord;
        for (int j = 1; j <= std::min(buf.f.size(), 11); ++j)
            buf.f(j) = kBlank;
        if (!l.values_ok())
            spoil(l, line);
        store(1, l);
    }
    unnamed.report(problems, file, "series number");
}

} // namespace rawfmt
