/*
 * Turns what a parse found in a series' lines into stored series, decisions and message text. A
 * series given is checked for an odd mean width and moved into the result, then counted against
 * the store's room, which may end the reading with one message about what is left. Helpers settle
 * a header count that disagrees with the data, gather lines read otherwise than in their fields,
 * and find values whose width changed. CopyWatch is fed line by line, must be ended once the
 * values are read, and is then asked to remove a repeated line.
 */
#include "series/parsed.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/text.h"
#include "series/fields.h"
#include "series/late_years.h"
#include "series/problems.h"

namespace rawfmt {

// Called once the widths are already in place, in the pool or in s.mm, so it changes no width; an
// odd mean is only said and the series is still taken.
void series_given(const std::string& file, ParsedSeries&& s, long n, const WidthTally& tally,
                  Problems& problems, Parsed& out) {
    if (tally.zeroed > 0)
        problems.repeat(file + " - widths between -0.0005 and 0 mm read as 0 in ", s.name);
    // Missing rings are in neither sum nor measured, so they do not pull the mean down. Widths
    // read as 0 count as measured and do. A series with nothing measured gets 0.0 here instead of
    // a division by zero.
    const double mean = tally.measured > 0 ? tally.sum / static_cast<double>(tally.measured) : 0.0;
    // A mean of exactly 0 is not called narrow: a series of zero widths says nothing about its
    // unit.
    const bool wide = mean > kWidestMean, narrow = mean > 0.0 && mean < kNarrowestMean;
    if (tally.measured > 0 && (wide || narrow)) {
        char text[40];
        std::snprintf(text, sizeof text, "%.4g", mean);
        problems.say(file + " line " + std::to_string(s.line) + " - " + s.name + ": a mean ring width of " +
                     text + (wide ? " mm, wider" : " mm, narrower") +
                     " than any tree grows: is its unit right?");
    }
    s.rings = n;
    problems.given();
    // give_series writes the next series from out.used on, so the pool position moves only after
    // this series' widths are written.
    if (out.pooled)
        out.used += n;
    // Last, because the move empties s, whose name and line the messages above still read.
    out.series.push_back(std::move(s));
}

void say_cut(Problems& problems, const std::string& file, const std::string& what, int at, const Rest& rest) {
    problems.explained = true;
    problems.not_read(rest.series);
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

void say_no_room(const std::string& file, const std::string& name, long n, int at, const Rest& rest,
                 const StoreRoom& room, long used, Problems& problems, Parsed& out) {
    if (room.rings_full)
        room.rings_full(name);
    // The room left is kept from going below 0 in the message: 5000 rings of room with 4990 used
    // says "room for 10".
    say_cut(problems, file,
            core::rtrim(name) + " not read: " + std::to_string(n) + (n == 1 ? " ring" : " rings") +
                ", room for " + std::to_string(std::max(room.rings - used, 0L)),
            at, rest);
    out.full = true;
}

// Relies on the series being in out.series already: with room for 3 series, the third given makes
// the size 3 and ends the reading.
bool series_counted(const std::string& file, const std::string& name, int year_line, long long last, long n,
                    const StoreRoom& room, long& used, Problems& problems, Parsed& out,
                    const std::function<RestAt()>& rest) {
    say_after_this_year(file, name, year_line, last, problems);
    used += n;
    if (static_cast<int>(out.series.size()) < room.series)
        return true;
    if (room.last_taken)
        room.last_taken(name);
    const RestAt r = rest();
    // No lines left together with status -1 is the one case taken as nothing more to read; a rest
    // with any other status is said as a cut even when it counts no lines.
    if (r.rest.lines > 0 || r.rest.status != -1) {
        say_cut(problems, file, room.series_full, r.at, r.rest);
        out.full = true;
    }
    return false;
}

// Example: count 10, more 2 and begin 1900 make n 12. With end 1911 the span 1911 - 1900 + 1 is
// 12, so all are read as 1900 to 1911; with end 1909 it is 10, so 10 are read and 2 are not.
CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken, int from_line) {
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
    // The begin date wins over the end date; with an end of 1911 alone, 12 values start at 1911 -
    // 12 + 1 = 1900. Without either, the first year passed in stands.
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
    // Reads f.first by reference when called, so it must be used only after the choice above has
    // settled the first year.
    const auto years = [&f](long k) {
        return std::to_string(f.first) + " to " + std::to_string(f.first + k - 1);
    };
    f.note = std::string(what) + ", the data hold " + std::to_string(n) + " values" +
             (from_line > 0 ? ", past the count from line " + std::to_string(from_line) : "") + ": ";
    f.note += whole ? "read as " + years(n)
                    : std::to_string(count) + " read as " + years(count) + ", the other " +
                          std::to_string(more) + " not read";
    return f;
}

std::string CountFit::said(std::string_view file, int line, std::string_view name) const {
    return std::string(file) + " line " + std::to_string(line) + " - " + core::rtrim(name) + ": " + note;
}

void LinesTaken::add(int line, long ring_from, long ring_to) {
    if (count++ == 0) {
        first = line;
        from = ring_from;
    }
    last = line;
    if (ring_to > 0)
        to = ring_to;
}

// Needs at least one line added; callers test count first, as 0 would give "-1 more".
std::string LinesTaken::said(std::string_view one, std::string_view more) const {
    if (count == 1)
        return "line " + std::to_string(first) + " " + std::string(one);
    return "line " + std::to_string(first) + " and " + std::to_string(count - 1) + " more up to line " +
           std::to_string(last) + " " + std::string(more);
}

// Rings count from 1, hence the - 1 in the years: with first year 1900, rings 11 to 20 are said as
// 1910-1919.
void say_lines_taken(Problems& problems, std::string_view file, std::string_view name,
                     const LinesTaken& by_blanks, const LinesTaken& blank_lines, std::string_view off_one,
                     std::string_view off_more, long long first) {
    const std::string who = std::string(file) + " - " + core::rtrim(name) + ": ";
    if (by_blanks.count > 0)
        problems.say(who +
                     by_blanks.said(std::string(off_one) + ": read by its blanks",
                                    std::string(off_more) + ": read by their blanks") +
                     "; check " + std::to_string(first + by_blanks.from - 1) + "-" +
                     std::to_string(first + by_blanks.to - 1));
    if (blank_lines.count > 0)
        problems.say(who + blank_lines.said("blank among its values, passed over",
                                            "blank among its values, passed over"));
}

// Example, written right with w 6 and usual length 4: ends at columns 6, 11, 17 give moves 0, -1,
// 0. If the second value is 3 long, its length differs by the same -1 and it is reported; if it is
// 4 long, only a blank was lost and nothing is.
std::vector<WidthChange> width_changes(std::string_view line, const std::vector<std::string_view>& words,
                                       int w, bool left) {
    std::vector<WidthChange> out;
    if (w <= 0 || words.empty() || line.find('\t') != std::string_view::npos)
        return out;
    // The usual length: the most frequent of the line's values (the first such on a tie).
    std::size_t usual = 0;
    long most = 0;
    for (const std::string_view a : words) {
        long n = 0;
        for (const std::string_view b : words)
            n += b.size() == a.size() ? 1 : 0;
        if (n > most) {
            most = n;
            usual = a.size();
        }
    }
    // The offset comes from pointer subtraction, so every word must be a view into this same line
    // and not a copy.
    const auto column = [&](std::size_t k) { return static_cast<long>(words[k].data() - line.data()); };
    long shift = 0; // the move of the values before
    // Written left starts at 1, since the judged value is k - 1 and the first value has none
    // before it.
    for (std::size_t k = left ? 1 : 0; k < words.size(); ++k) {
        // Written right: value k's end against its field's; written left: value k's start against
        // its field's, which tells of value k - 1.
        const std::size_t judged = left ? k - 1 : k;
        const long moved =
            left ? column(k) - static_cast<long>(k) * w - shift
                 : column(k) + static_cast<long>(words[k].size()) - static_cast<long>(k + 1) * w - shift;
        if (moved != 0 && static_cast<long>(words[judged].size()) - static_cast<long>(usual) == moved)
            out.push_back({judged, static_cast<int>(moved)});
        // Added whether or not the value was reported, so that a lost blank is not counted again
        // at each later value.
        shift += moved;
    }
    return out;
}

std::string width_change_note(std::string_view file, int line, std::string_view name, long long year,
                              double value, int moved) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    const int cols = moved < 0 ? -moved : moved;
    return std::string(file) + " line " + std::to_string(line) + " - " + core::rtrim(name) + ": " +
           std::to_string(year) + " read as " + text + ": it ends " +
           (cols == 1 ? std::string("a column") : std::to_string(cols) + " columns") +
           (moved < 0 ? " early, " : " late, ") + (cols == 1 ? "a digit" : "digits") +
           (moved < 0 ? " may be lost" : " may be added");
}

std::string words_due(long words, long due) {
    return "its blanks give " + std::to_string(words) + (words == 1 ? " value" : " values") + " where " +
           std::to_string(due) + (due == 1 ? " is due" : " are due");
}

void say_copy(Problems& problems, std::string_view file, std::string_view name, const LineCopy& copy) {
    if (copy.passed)
        problems.say(std::string(file) + " line " + std::to_string(copy.line) + " - " + core::rtrim(name) +
                     ": a copy of line " + std::to_string(copy.of) + ", passed over");
}

std::string copy_short(const LineCopy& copy, long count) {
    return "line " + std::to_string(copy.line) + " a copy of line " + std::to_string(copy.of) +
           "; without it " + std::to_string(copy.left) + " of " + std::to_string(count) + " values";
}

void CopyWatch::close(long read, bool last) {
    cur_.values = read - cur_.before;
    const bool same = prev_.number > 0 && cur_.number == prev_.number + 1 && cur_.text == prev_.text &&
                      cur_.values == prev_.values && cur_.values > 0;
    if (copy_ == 0 && same && (cur_.values >= 2 || last)) {
        copy_ = cur_.number;
        of_ = prev_.number;
        at_ = cur_.before;
        n_ = cur_.values;
    }
    // The closed line becomes the one to compare with; what is left in cur_ is overwritten by the
    // next line().
    std::swap(prev_, cur_);
    open_ = false;
}

void CopyWatch::line(int number, std::string_view text, long before) {
    if (open_)
        close(before, false);
    cur_.number = number;
    cur_.text.assign(rtrimmed(text));
    cur_.before = before;
    open_ = true;
}

void CopyWatch::end(long read) {
    if (open_)
        close(read, true);
}

// Example: count 20, lines of ten, the second repeated: 30 values read, n_ 10 at at_ 10. Without
// the copy 20 remain, so it passes, and values holds the first ten and the last ten. With a count
// of 25 the 20 fall short: the vectors stay as they are and c.left tells 20.
LineCopy CopyWatch::pass(long count, long past, std::vector<double>& values, std::vector<double>& more,
                         std::vector<int>& more_lines) const {
    LineCopy c;
    const long read = static_cast<long>(values.size() + more.size());
    // The last test keeps the erase below within the values handed in.
    if (copy_ == 0 || past <= 0 || at_ + n_ > read)
        return c;
    c.line = copy_;
    c.of = of_;
    c.left = read - n_;
    // Also guarantees that begin() + count stays within the sequence after the erase.
    if (c.left < count)
        return c;
    std::vector<double> all = values;
    all.insert(all.end(), more.begin(), more.end());
    all.erase(all.begin() + at_, all.begin() + at_ + n_);
    values.assign(all.begin(), all.begin() + count);
    more.assign(all.begin() + count, all.end());
    // The lines of the values past the count (those of the count's are not kept).
    std::vector<int> lines(static_cast<std::size_t>(read) - more_lines.size(), 0);
    // Zeros stand in for the count's values so that line numbers and values share the same
    // indexes; the same erase and split then keep each value past the count with its own line.
    lines.insert(lines.end(), more_lines.begin(), more_lines.end());
    lines.erase(lines.begin() + at_, lines.begin() + at_ + n_);
    more_lines.assign(lines.begin() + count, lines.end());
    c.passed = true;
    return c;
}

} // namespace rawfmt
