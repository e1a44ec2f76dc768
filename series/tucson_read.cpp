// The run of a Tucson file's parse, series by series: each series begun at its first line, its
// lines stored by position, and its end: taken (its notes said), refused (a blank value, longer
// than the program's line buffer), or the reading ended (no end marker, a line without a name,
// the store's room).
#include "series/tucson_read.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/parsed.h"
#include "series/text_file.h"
#include "series/tucson_parse.h"
#include "series/tucson_parts.h"
#include "series/width_doubt.h"

namespace rawfmt {

// A cache, not module data: a series reads only positions its own lines wrote, so no reset need clear it.
TucsonValues& tucson_values() {
    static TucsonValues b; // one reader runs at a time
    return b;
}

// The steps of a file: its header lines passed over, its first line, then series by series
// until the file or the store's room ends.
void TucsonParse::run(int skip) {
    if (!skip_headers(skip) || room_.series <= 0 || !first_line())
        return;
    if (pass_bad(t_))
        return;
    start_series(t_, false);
    if (!second_.empty())
        take_second();
    while (!series_read()) {
        // The line that ended the series is the first line of the next.
        if (pass_bad(l_))
            break;
        start_series(l_, true);
    }
    if (left_keeps_)
        for (const std::string& t : short_later_)
            problems_.say(t);
    say_cards();
    unnamed_.report(problems_, file_, "series number");
}

// Begins the series whose first line is `x` (the line read last); `again` for every series
// after the file's first, whose buffer is cleared of the series before.
void TucsonParse::start_series(const TucsonLine& x, bool again) {
    s_.start(x);
    if (!again)
        l_ = x;
    at_ = line_no();
    if (again) {
        series_lines_ = 0;
        spoiled_ = false;
        ++ord_;
        for (int j = 1; j <= std::min(buf_.f.size(), 11); ++j)
            buf_.f(j) = kBlank;
    }
    stands_.clear();
    stood_off_ = false;
    cards_ = Cards{};
    lead_ = 0;
    wide_lead_.line = 0;
    notes_.clear();
    // Values past its decade that are not zeros padding the line (whole fields).
    spill_ = false;
    for (long j = s_.p; j <= 10 && !spill_; ++j) {
        const int k = static_cast<int>(j);
        spill_ = x.f(k) == kOk && (x.v(k) != 0 || field_off(line_, k) > 0);
    }
    const int own = static_cast<int>(std::min(s_.p - 1, 10L));
    short_at_ = line_.size() == static_cast<std::size_t>(11 + 6 * own) && x.f(own) == kOk &&
                        !is_marker(x.v(own)) && field_off(line_, own) == 1
                    ? own
                    : 0;
    if (!x.values_ok())
        spoil(x, line_);
    store(1, x, line_);
}

// Whether the line read last (l_) repeats the series' line stored last, the line before it:
// its name, year and values (a line copied twice). Each line of a series holds a decade of its
// own, so the copy is no line of the series and begins none.
bool TucsonParse::repeats_last() const {
    std::string name = s_.name;
    if (l_.year_f != kOk || !same_series(name, l_.name))
        return false;
    const bool before = s_.lastp == 1 ? s_.p == second_line_pos(s_.first) : s_.p == s_.lastp + 10;
    const int y = name[7] == '-' ? -l_.year : l_.year;
    return before && y == s_.first + s_.lastp - 1 && std::equal(l_.v.begin(), l_.v.end(), s_.last.begin());
}

// Reads the rest of the series begun and decides on it; true when the reading stops. A line
// that repeats the line before it is passed over, said with the series.
bool TucsonParse::series_read() {
    RunEnd end = RunEnd::next;
    while (true) {
        end = tucson_run(
            in_, line_, l_, s_, status_,
            [this](long p, const TucsonLine& x, std::string_view text) { return store(p, x, text); },
            [this](const TucsonLine& x, std::string_view text) { spoil(x, text); },
            [this](std::string_view& text, TucsonLine& x) { join_split(text, x, true); });
        if (end != RunEnd::next || !repeats_last())
            break;
        ++series_lines_;
        const int n = line_no();
        notes_.emplace_back(n, file_ + " line " + std::to_string(n) + " - " + shown_name() + " " +
                                   std::to_string(s_.first + s_.lastp - 1) + ": repeats line " +
                                   std::to_string(last_at_) + ", passed over");
    }
    if (end == RunEnd::no_name)
        say_no_name();
    const bool finished = end != RunEnd::next;
    const bool stop = series_ended(end);
    return stop || finished;
}

// A line without a name ends the file: said, with what it leaves unread (counted among the
// series not read); a read error cuts the count short (said, the count a lower bound).
void TucsonParse::say_no_name() {
    const int here = in_.line_number();
    const Rest rest = rest_of_file(in_, "", TucsonStarts{});
    problems_.not_read(rest.series);
    problems_.say(file_ + " line " + std::to_string(here) + ": a line without a name ends the file" +
                  (rest.lines > 0 || rest.status != -1 ? ", " + rest_text(rest) : std::string()));
    if (rest.status != -1)
        problems_.io(lab_.lines, file_ + " line " + std::to_string(in_.line_number() + 1), rest.status);
}

// The series the run ended on `end`: refused, taken, or the reading ends with it; true when
// the reading stops.
bool TucsonParse::series_ended(RunEnd end) {
    const bool read_failed = end == RunEnd::read_error;
    const std::string lastname = l_.name; // name field and year of the line read last
    const int lastyear = l_.signed_year();
    // End marker: the last 999 (0.01 mm) or -9999 (0.001 mm) on the series' last line.
    long k = 0;
    double unit = 1000.0;
    if (const int j = last_marker(s_.last)) {
        k = s_.lastp + j - 1;
        unit = marker_unit(s_.last(j));
    }
    if (read_failed) {
        out_.read_error = status_;
        problems_.io(lab_.lines, file_ + " " + prev_name(), status_);
    }
    settle_cards(end, k);
    std::string cont = s_.name;
    if (end == RunEnd::next && k == 0 && same_series(cont, l_.name))
        return year_not_due(lastyear);
    const int due = static_cast<int>(s_.first + s_.p - 1);
    if (end == RunEnd::next && k == 0 && l_.year_f == kOk && l_.signed_year() == due)
        return name_damaged(0);
    if (end == RunEnd::next && k == 0)
        if (const int cols = one_column_off(line_, s_.name, due))
            return name_damaged(cols);
    if (end == RunEnd::next && k == 0)
        if (const int tab = tab_in_name(line_, s_.name, due))
            return name_damaged(0, tab);
    if (spoiled_)
        return false; // said when its line was read
    if (k == 0) {
        if (!read_failed)
            no_end_marker(end, lastname, lastyear);
        else
            problems_.not_read(1); // cut short by the read error (said)
        return true;
    }
    if (k == 1) {
        problems_.refuse(s_.name, "no rings");
        return false;
    }
    return rings_read(end, k - 1, unit);
}

// A series without an end marker: the file is refused from here on; the series before are
// kept, and what is left from the line that follows the series is said. The series and those
// left are counted among the series not read.
void TucsonParse::no_end_marker(RunEnd end, const std::string& lastname, int lastyear) {
    problems_.not_read(1);
    problems_.say("Bad end " + file_ + " " + lastname + core::fmt_i(lastyear, 5) +
                  core::fmt_i(s_.first - 1, 5) + prev_name());
    problems_.explained = true;
    if (end == RunEnd::next) {
        const int here = line_no();
        const std::string tab = tab_note(line_); // the line's name cut by a tab
        const Rest rest = rest_of_file(in_, line_, TucsonStarts{});
        problems_.not_read(rest.series);
        problems_.say(
            file_ + " - " + core::rtrim(s_.name) + " not read: no end marker; from line " +
            std::to_string(here) + " on, " + rest_text(rest) +
            (tab.empty() ? std::string() : "; line " + std::to_string(here) + " holds" + tab.substr(1)));
    } else if (end == RunEnd::eof) {
        problems_.say(file_ + " - " + core::rtrim(s_.name) +
                      " not read: no end marker; the file ends at line " + std::to_string(in_.line_number()));
    }
}

// The series' n rings before its end marker in `unit` file units per mm: refused for a blank
// value or a length the program's line buffer cannot hold, the reading cut where the store's
// room ends, else taken. True when the reading stops.
bool TucsonParse::rings_read(RunEnd end, long n, double unit) {
    // The first position whose value is not one that reads (a blank), 0 none.
    const auto from = buf_.f.begin();
    const auto to = from + std::min(n, buf_.size());
    const auto blank = std::find_if(from, to, [](char c) { return c != kOk; });
    const long blank_at = blank == to ? 0 : blank - from + 1;
    if (rules_.series_max > 0 && n > rules_.series_max) {
        // Too long for the program's line buffer: this series alone is not read.
        problems_.not_read(1);
        problems_.say("Series too long in " + file_ + ", max=" +
                      core::fmt_i(static_cast<int>(rules_.series_max), 7) + ": " + core::rtrim(s_.name) +
                      " from line " + std::to_string(at_) + " (" + std::to_string(n) + " rings) not read");
        problems_.explained = true;
        return false;
    }
    if (blank_at > 0) {
        problems_.refuse(s_.name, "blank value in " + std::to_string(s_.first + blank_at - 1));
        return false;
    }
    if (static_cast<int>(out_.series.size()) >= room_.series || n > room_.rings - used_) {
        no_room(end, n);
        return true;
    }
    return take(end, n, unit);
}

// The store's room: the series is not read, nor the rest of the file (said).
void TucsonParse::no_room(RunEnd end, long n) {
    Rest rest;
    if (end == RunEnd::next)
        rest = rest_of_file(in_, line_, TucsonStarts{});
    ++rest.series;
    rest.lines += series_lines_;
    say_no_room(file_, s_.name, n, at_, rest, room_, used_, problems_, out_);
}

// Gives the series (its widths: buffer values over `unit`); true when it took the store's last
// room for a series (what the file holds after it said).
bool TucsonParse::take(RunEnd end, long n, double unit) {
    // The first value of a line written left whose field kept its width though a digit was
    // doubled into the blank before it ("1640 3992   378" for "1640  392   378"): named with its
    // year where it stands out of its series so (digit_added). Lines with a value written with
    // a leading zero are of a writer who pads values to one width: none is singled out so.
    const bool padded = std::any_of(stands_.begin(), stands_.end(), [](const Stand& st) {
        const std::string t = core::trim(std::string_view(st.text.data(), st.size));
        return t.size() > 1 && t[0] == '0';
    });
    for (const Stand& st : stands_) {
        const long ring = st.year - s_.first + st.k;
        if (!padded && st.off == 1 && !st.wide && st.size > 0 && digit_added(buf_.v, n, ring))
            notes_.emplace_back(st.line, digit_added_note(file_, st.line, shown_name(), st.year + st.k - 1,
                                                          buf_.v(static_cast<int>(ring)) / unit));
    }
    judge_lines();
    std::stable_sort(notes_.begin(), notes_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& t : notes_)
        problems_.say(t.second);
    std::string nm = shown_name(); // without the year's sign in column 8
    ParsedSeries ps;
    if (nm.empty()) {
        nm = unnamed_.name(file_, ord_);
        ps.made = true;
    }
    ps.name = nm;
    ps.first = s_.first;
    ps.line = at_;
    return !give_to_store(
        file_, std::move(ps), n, [this, unit](int j) { return buf_.v(j) / unit; }, at_, room_, used_,
        problems_, out_,
        [this, end] {
            // The line that ended the series begins the rest.
            if (end != RunEnd::next)
                return RestAt{};
            const int from = line_no();
            return RestAt{from, rest_of_file(in_, line_, TucsonStarts{})};
        });
}

// The name of the series taken last, or of the series being read, 12 columns.
std::string TucsonParse::prev_name() const {
    return core::pad(out_.series.empty() ? s_.name : out_.series.back().name, 12);
}

// The series' name as the messages show it (without the year's sign in column 8).
std::string TucsonParse::shown_name() const {
    std::string nm = s_.name;
    if (nm.size() >= 8 && nm[7] == '-')
        nm[7] = ' ';
    return core::rtrim(nm);
}

void parse_tucson_file(TextFile& in, const std::string& file, int skip, const TucsonRules& rules,
                       const StoreRoom& room, Problems& problems, Parsed& out) {
    TucsonParse(in, file, rules, room, problems, out).run(skip);
}

} // namespace rawfmt
