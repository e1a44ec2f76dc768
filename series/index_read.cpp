#include "series/index_read.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/late_years.h"

namespace rawfmt {

namespace {

// The character of column `col` (from 1), a blank past the end of the line.
inline char col_char(std::string_view line, std::size_t col) {
    return col <= line.size() ? line[col - 1] : ' ';
}

// A column field of an index line by int_at's rules (a blank field reads 0; a blank after a
// digit is damage); false when it does not read.
template <std::size_t W> inline bool index_int(std::string_view line, int col, int& out) {
    const std::size_t b0 = static_cast<std::size_t>(col - 1);
    if (b0 + W <= line.size() && plain_int(line.data() + b0, W, out))
        return true;
    return int_at(line, col, static_cast<int>(W), out) != kBad;
}

} // namespace

namespace {

// Whether a text is a decade line with a value other than 9990 in its pairs: the next line
// joined to a line, as opposed to a label or a year written after it.
bool decade_with_data(std::string_view text) {
    return is_decade_line(text) &&
           trimmed(text.substr(10, 70)).find_first_not_of("90 ") != std::string_view::npos;
}

// Whether what follows column 80 leaves the pairs whole: no digit in it, or text after a blank in
// column 81 in which no decade line begins (`digits` set). A digit in column 81 is the last depth
// pushed past its columns; a decade line in it, the next line joined to this one.
bool tail_apart(std::string_view line, bool& digits) {
    digits = false;
    for (std::size_t p = 80; p < line.size() && !digits; ++p)
        digits = line[p] >= '0' && line[p] <= '9';
    if (!digits)
        return true;
    if (line[80] != ' ')
        return false;
    for (std::size_t p = 80; p + 10 <= line.size(); ++p)
        if (decade_with_data(line.substr(p)))
            return false;
    return true;
}

} // namespace

bool parse_index(std::string_view line, IndexLine& l) {
    // Columns 1-6, blank-padded, in place (no new string per line).
    l.site.resize(6);
    for (std::size_t c = 0; c < 6; ++c)
        l.site[c] = c < line.size() ? line[c] : ' ';
    if (!index_int<4>(line, 7, l.year))
        return false;
    if (l.site[5] == '-')
        l.year = -l.year;
    for (int k = 0; k < 10; ++k)
        if (!index_int<4>(line, 11 + 7 * k, l.v[k]) || !index_int<3>(line, 15 + 7 * k, l.d[k]))
            return false;
    return tail_apart(line, l.tail);
}

std::string index_fault(std::string_view line) {
    int v = 0;
    if (!index_int<4>(line, 7, v))
        return field_fault(line, "year", 7, 4, false);
    for (int k = 0; k < 10; ++k) {
        const int at = 11 + 7 * k;
        if (!index_int<4>(line, at, v))
            return field_fault(line, "value " + std::to_string(k + 1), at, 4, false);
        if (!index_int<3>(line, at + 4, v))
            return field_fault(line, "depth " + std::to_string(k + 1), at + 4, 3, false);
    }
    bool digits = false;
    if (!tail_apart(line, digits))
        return "text past column 80 \"" + core::cut(core::trim(line.substr(80)), 12) + "\"";
    return "columns 1-10 \"" + std::string(columns(line, 1, 10)) + "\": no site and year of a decade line";
}

std::string_view index_tail(std::string_view line) {
    if (line.size() <= 80 || !has_digit(line.substr(80)))
        return {};
    return trimmed(line.substr(80));
}

namespace {

// How many of the 20 fields of columns 11-80 (ten pairs of value and depth) hold an integer in
// their own columns, blank ones not counted.
int index_fields(std::string_view line) {
    const std::string_view pairs = columns(line, 11, 70);
    if (std::count_if(pairs.begin(), pairs.end(), [](char c) { return c >= '0' && c <= '9'; }) < 15)
        return 0; // too few digits for 15 fields: a title, quickly told
    int n = 0, v = 0;
    for (int k = 0; k < 10; ++k) {
        const int at = 11 + 7 * k;
        n += !blank(columns(line, at, 4)) && index_int<4>(line, at, v) ? 1 : 0;
        n += !blank(columns(line, at + 4, 3)) && index_int<3>(line, at + 4, v) ? 1 : 0;
    }
    return n;
}

} // namespace

bool holds_numbers(std::string_view line) {
    // A decade line by its columns, whatever one field or the fields running together make of
    // its blank-separated words (digits running on past column 80 are no decade line's).
    if (line.size() > 10 && !(line.size() > 80 && line[80] >= '0' && line[80] <= '9') &&
        index_fields(line) >= 15)
        return true;
    // Columns 7-80: what follows a decade line's last pair (a label such as "  STD") is no part
    // of it.
    const std::string_view body = line.size() > 6 ? line.substr(6, 74) : std::string_view();
    // Damaged fields (a digit and a letter, "5x002", the year "19O0") may be among the numbers, a
    // word may not.
    const FieldKinds k = field_kinds(body);
    if (k.words > 0)
        return false;
    const int numbers = k.numbers, others = k.damaged;
    // Damaged fields are fewer than half the numbers ("1 2100M 3712N 10830W 1400 1980" is a
    // title line of codes).
    return numbers >= 3 && 2 * others < numbers;
}

namespace {

// The year of a decade line right-aligned in columns 7-10, negated when column 6 holds "-";
// false when column 10 is blank or the field does not read.
bool decade_year(std::string_view line, int& year) {
    int y = 0;
    if (col_char(line, 10) == ' ' || !index_int<4>(line, 7, y))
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

// Whether a line where the decade `due` of `site` is due holds that site and year with a blank
// moved inside them ("ABC  1 960" for "ABC   1960"): a damaged line, never a chronology of
// another site (a code ending in a digit) at a year before 1000.
bool moved_site_or_year(std::string_view line, const std::string& site, int due) {
    int y = 0;
    return decade_year(line, y) && y != due && !no_data(line) &&
           squeeze(core::sub(line, 1, 10)) == squeeze(site) + std::to_string(due);
}

// The rows of one chronology as its lines are read: the steps of index_rows.
class IndexRows {
  public:
    IndexRows(std::string& line, const std::function<bool(std::string&, int&)>& next, const IndexRules& rules,
              IndexChron& c)
        : line_(line), next_(next), rules_(rules), c_(c), decades_(rules.next == IndexNext::decades),
          cap_(static_cast<std::size_t>(std::max(rules.capacity, 0))),
          hold_(cap_ + (rules.tail == IndexTail::last_rows ? 11 : 10)) {}

    // The first line's rows; false where it ends the chronology (said in c).
    bool first_line();
    // The next line of the chronology: true while the chronology goes on; false at its end, the
    // end said in c (the rows then final).
    bool next_line();
    // The trailing years without data that are no part of the chronology dropped, the capacity
    // kept.
    void tail();

  private:
    bool read(std::string& into, int& status);
    bool take(const IndexLine& l, int from);
    bool full() {
        c_.end = IndexEnd::full;
        c_.rows.resize(std::min(c_.rows.size(), cap_));
        return false;
    }
    bool bad_line(int at) {
        c_.end = IndexEnd::bad_line;
        c_.at = at;
        return false;
    }
    bool breaks_on(const std::string& s, int y) const;
    bool align(int y);
    bool ends_before(int& y);
    bool passed_between(int& y);
    bool stray_decade(int y, bool& stray);
    bool follows_on(int y, bool stray);
    bool peek();
    void runs_on(const std::string& site);
    void note_line();

  public:
    // A line read ahead and not taken goes back to the reader (IndexChron::ahead).
    void hand_back() {
        if (!held_)
            return;
        held_ = false;
        c_.has_ahead = true;
        c_.ahead.swap(after_);
        c_.ahead_status = held_ok_ ? 0 : held_status_;
        c_.taken -= held_ok_ ? 1 : 0;
    }

  private:
    std::string& line_;
    const std::function<bool(std::string&, int&)>& next_;
    const IndexRules& rules_;
    IndexChron& c_;
    const bool decades_;
    const std::size_t cap_;
    // Rows past the capacity are held while they are 9990 that the tail rule may still drop.
    const std::size_t hold_;
    IndexLine l_;
    std::size_t last_from_ = 0; // the first row of the last line read
    int due_ = 0;               // the year the next line is due to hold: the decade after the last line's
    int first_year_ = 0;
    // The line read ahead of a later decade's line (whether it carries on from it), handed out by
    // the next read.
    bool held_ = false, held_ok_ = false;
    int held_status_ = 0;
    std::string after_;
    // The decade line taken last and its number (c_.lines then): in line_ until the next read,
    // which moves it here (no copy per line).
    std::string prev_;
    int prev_at_ = 0;
    void taken_last() { prev_at_ = c_.lines; }
};

// The pairs from..9 (from 0) of a line as the next rows; false when they do not fit.
bool IndexRows::take(const IndexLine& l, int from) {
    last_from_ = c_.rows.size();
    if (!c_.cut && last_from_ + static_cast<std::size_t>(10 - from) <= cap_) { // all fit: at once
        c_.rows.resize(last_from_ + static_cast<std::size_t>(10 - from));
        for (int k = from; k < 10; ++k)
            c_.rows[last_from_ + static_cast<std::size_t>(k - from)] = {l.v[k], l.d[k]};
        return true;
    }
    for (int k = from; k < 10 && !c_.cut; ++k) {
        if (c_.rows.size() >= cap_ && (l.v[k] != kNoData || c_.rows.size() >= hold_)) {
            if (!rules_.cut)
                return false;
            c_.cut = true;
            break;
        }
        c_.rows.push_back({l.v[k], l.d[k]});
    }
    return true;
}

// Reads the line after the one in hand into after_, held for the next read (once); false at the
// end of the file or after a failed read (handed out by that read).
bool IndexRows::peek() {
    if (!held_) {
        held_ok_ = next_(after_, held_status_);
        held_ = true;
        c_.taken += held_ok_ ? 1 : 0;
    }
    return held_ok_;
}

// A decade line of `site` in hand, shorter than 80 columns, whose next line goes on with its pairs
// (a line end inside it; the next line no decade line of the chronology and the two read as
// one): read as one line, noted.
void IndexRows::runs_on(const std::string& site) {
    if (!decades_ || !peek() || blank(after_))
        return;
    int y = 0;
    if (decade_year(after_, y) && same_site(after_, site))
        return;
    std::string whole = line_ + after_;
    IndexLine l;
    if (!parse_index(whole, l))
        return;
    c_.notes.push_back({IndexNote::runs_on, c_.lines, l.year, 0, {}});
    line_.swap(whole);
    held_ = false;
    ++c_.lines;
}

// Notes of the decade line in hand (l_ read; called for one with a tail or shorter than 80
// columns): text after column 80 passed over, a line that ends inside a pair.
void IndexRows::note_line() {
    if (l_.tail)
        c_.notes.push_back({IndexNote::tail, c_.lines, l_.year, 0, std::string(index_tail(line_))});
    const int len = static_cast<int>(line_.size());
    if (len < 80 && len > 10 && (len - 10) % 7 != 0)
        c_.notes.push_back({IndexNote::cut_short, c_.lines, decade_of(l_.year) + (len - 11) / 7, len, {}});
}

bool IndexRows::first_line() {
    c_.lines = 1;
    if (line_.size() < 80)
        runs_on(core::sub(line_, 1, 6));
    if ((decades_ && core::sub(line_, 10, 1) == " ") || !parse_index(line_, l_))
        return bad_line(1);
    if (l_.tail || line_.size() < 80)
        note_line();
    c_.site = l_.site;
    const int place = l_.year - decade_of(l_.year); // pairs before the year's own, from 0
    int from = place;
    if (rules_.first == IndexFirst::fillers) {
        int j = 0;
        while (j < 10 && index_filler(l_.v[j], l_.d[j]))
            ++j;
        from = place == 0 ? j : std::min(j, place);
    }
    c_.first = place == 0 ? l_.year + from : l_.year;
    if (!take(l_, from))
        return full();
    due_ = decade_of(l_.year) + 10;
    first_year_ = l_.year;
    taken_last();
    return true;
}

bool IndexRows::read(std::string& into, int& status) {
    if (!held_) {
        const bool ok = next_(into, status);
        c_.taken += ok ? 1 : 0;
        return ok;
    }
    held_ = false;
    into.swap(after_);
    status = held_status_;
    return held_ok_;
}

// Whether a line read after a later decade y's line is a line of the chronology whose year is
// neither y + 10 nor a later decade (more decade lines left out): y's line is then no gap but a
// stray year.
bool IndexRows::breaks_on(const std::string& s, int y) const {
    int year = 0;
    IndexLine next_l;
    if (decades_) {
        if (!decade_year(s, year) || !same_site(s, c_.site))
            return false;
    } else {
        if (blank(s) || !parse_index(s, next_l))
            return false;
        year = next_l.year;
    }
    return !(year > y && decade_of(year) == year) && !no_data(s);
}

// Rows up to the year before decade line y's: years left out are filled as years without data;
// the 9990 of the last line that run past y are dropped, and values that do leave the line
// shifted (said). False when the rows do not fit.
bool IndexRows::align(int y) {
    const long long want = static_cast<long long>(y) - c_.first;
    while (static_cast<long long>(c_.rows.size()) > want && c_.rows.size() > last_from_ &&
           index_filler(c_.rows.back().value, c_.rows.back().depth))
        c_.rows.pop_back();
    if (static_cast<long long>(c_.rows.size()) > want) {
        c_.shifts.push_back({c_.lines, y, c_.first + static_cast<int>(c_.rows.size())});
        return true;
    }
    while (static_cast<long long>(c_.rows.size()) < want && !c_.cut) {
        if (c_.rows.size() >= hold_) {
            if (!rules_.cut)
                return false;
            c_.cut = true;
            break;
        }
        c_.rows.push_back({kNoData, 0});
    }
    return true;
}

// Whether the line at hand is no line of the chronology (its end said in c): by decades, one
// that is no decade line or one of another site (another site's line where this one's next
// decade was due is said, as is a line holding this site and that year with a blank moved
// inside them); else a blank line, or one that does not read. Leaves its year in y.
bool IndexRows::ends_before(int& y) {
    if (decades_) {
        if (decade_year(line_, y) && same_site(line_, c_.site))
            return false;
        if (passed_between(y))
            return false;
        c_.end = IndexEnd::next;
        if (decade_year(line_, y) && y == due_ && !no_data(line_)) {
            c_.other = core::rtrim(core::sub(line_, 1, col_char(line_, 6) == '-' ? 5 : 6));
            c_.year = c_.due = y;
        } else if (moved_site_or_year(line_, c_.site, due_)) {
            c_.lines = c_.lines + 1;
            bad_line(c_.lines);
        }
        return true;
    }
    if (blank(line_)) {
        c_.end = IndexEnd::next;
        return true;
    }
    if (!parse_index(line_, l_)) {
        if (no_data(line_)) { // a closing line whose five-digit year shifts its fields
            c_.end = IndexEnd::next;
            return true;
        }
        c_.lines = c_.lines + 1;
        bad_line(c_.lines);
        return true;
    }
    y = l_.year;
    return false;
}

// A line that is no line of numbers (text, a label split off its decade line) between two decade
// lines of the chronology, the one after it of the decade due: passed over, noted; the line after
// it is in hand, its year in y.
bool IndexRows::passed_between(int& y) {
    if (blank(line_) || holds_numbers(line_) || !peek())
        return false;
    if (!decade_year(after_, y) || !same_site(after_, c_.site) || y != due_)
        return false;
    c_.notes.push_back({IndexNote::between, c_.lines + 1, due_ - 10, 0, std::string(trimmed(line_))});
    ++c_.lines;
    line_.swap(after_);
    held_ = false;
    return true;
}

// A later decade is a gap only when the line after it carries on from it or is no line of the
// chronology; else it is a stray year (a mistyped 1970 as 2970). A line of no data is read as
// before (no line read ahead). False after a read error (said in c).
bool IndexRows::stray_decade(int y, bool& stray) {
    stray = false;
    if (!(y > due_ && decade_of(y) == y && !no_data(line_)))
        return true;
    peek();
    if (!held_ok_ && held_status_ != -1) {
        c_.end = IndexEnd::read_error;
        c_.status = held_status_;
        c_.at = c_.lines + 2;
        return false;
    }
    stray = held_ok_ && breaks_on(after_, y);
    return true;
}

// Whether a line of year y that does not follow on is still read: decades left out are read as
// years without data (said with the line); else the chronology ends before it (a line of no
// data closes it, any other is a stray year, said in c).
bool IndexRows::follows_on(int y, bool stray) {
    if (y > due_ && decade_of(y) == y && !stray) {
        c_.gaps.push_back({c_.lines + 1, due_, y - 1});
        return true;
    }
    if (no_data(line_)) {
        c_.end = IndexEnd::next;
        return false;
    }
    c_.end = IndexEnd::stray;
    c_.at = c_.lines + 1;
    c_.year = y;
    c_.due = due_;
    return false;
}

bool IndexRows::next_line() {
    int status = 0;
    if (prev_at_ == c_.lines)
        prev_.swap(line_);
    if (!read(line_, status)) {
        if (status != -1) {
            c_.end = IndexEnd::read_error;
            c_.status = status;
            c_.at = c_.lines + 1;
            return false;
        }
        c_.end = IndexEnd::eof;
        return false;
    }
    int y = 0;
    if (ends_before(y))
        return false;
    // A copy of the line before it holds no decade of its own.
    if (prev_at_ == c_.lines && rtrimmed(line_) == rtrimmed(prev_)) {
        ++c_.lines;
        c_.notes.push_back({IndexNote::repeated, c_.lines, y, 0, {}});
        prev_at_ = c_.lines; // a further copy repeats this one
        return true;
    }
    // The second line may carry any year after the first's up to ten on (the first decade's
    // end), as files written with the first year on both lines do.
    const bool follows = y == due_ || (c_.lines == 1 && y > first_year_ && y <= first_year_ + 10);
    bool stray = false;
    if (!follows && !stray_decade(y, stray))
        return false;
    if (!follows && !follows_on(y, stray))
        return false;
    due_ = y + 10;
    ++c_.lines;
    if (line_.size() < 80)
        runs_on(c_.site);
    if (decades_ && !parse_index(line_, l_))
        return bad_line(c_.lines);
    if (l_.tail || line_.size() < 80)
        note_line();
    if (decade_of(y) == y && !c_.cut && !align(y))
        return full();
    if (!take(l_, 0))
        return full();
    taken_last();
    return true;
}

void IndexRows::tail() {
    if (c_.cut) {
        c_.rows.resize(cap_);
        return;
    }
    const std::size_t keep =
        rules_.tail == IndexTail::last_line ? last_from_ : (c_.rows.size() > 11 ? c_.rows.size() - 11 : 0);
    while (c_.rows.size() > keep && c_.rows.back().value == kNoData)
        c_.rows.pop_back();
    if (c_.rows.size() > cap_) {
        if (!rules_.cut) {
            full();
            return;
        }
        c_.cut = true;
        c_.rows.resize(cap_);
    }
}

void index_rows(std::string& line, const std::function<bool(std::string&, int&)>& next,
                const IndexRules& rules, IndexChron& c) {
    c = IndexChron();
    IndexRows rows(line, next, rules, c);
    if (rows.first_line()) {
        while (rows.next_line()) {
        }
        if (c.end == IndexEnd::eof || c.end == IndexEnd::next || c.end == IndexEnd::stray)
            rows.tail();
    }
    rows.hand_back();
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

bool is_decade_line(std::string_view line) {
    IndexLine l;
    return line.size() >= 10 && line[9] != ' ' && parse_index(line, l);
}

bool index_has_data(std::string_view line) {
    if (trimmed(line).empty())
        return false;
    const std::string_view pairs = trimmed(line.size() > 10 ? line.substr(10, 71) : std::string_view());
    return pairs.empty() || pairs.find_first_not_of("90 ") != std::string_view::npos;
}

bool index_damaged(const std::string& line) {
    return !is_decade_line(line) && index_has_data(line) && holds_numbers(line);
}

std::string index_site_name(const std::string& line) {
    return core::rtrim(core::sub(line, 1, core::sub(line, 6, 1) == "-" ? 5 : 6));
}

namespace {

// Where a decade line joined to the end of a title line (its line end lost) begins, from 0: one
// of the title line's own site (columns 1-6), else a whole decade line (80 columns, no digit
// after them: a line read a few columns off may read) with a value other than 9990 that ends the
// line, as after a title of blanks and a name, the chronology writers' own, whose site is no
// title's; npos for none.
std::size_t joined_at(std::string_view line) {
    const std::string site = core::sub(line, 1, 6);
    if (!core::trim(site).empty())
        for (std::size_t p = line.find(site, 6); p != std::string_view::npos; p = line.find(site, p + 1))
            if (is_decade_line(line.substr(p)))
                return p;
    for (std::size_t p = 1; p + 80 <= line.size(); ++p) {
        const std::string_view decade = line.substr(p);
        if (index_tail(decade).empty() && decade_with_data(decade))
            return p;
    }
    return std::string_view::npos;
}

// The decade line joined to the end of a title line at `p` (joined_at): left in `line`, said with
// the line; false for none.
bool joined_decade(std::string& line, std::size_t p, int at, const std::string& file, const IndexSay& say) {
    if (p == std::string::npos)
        return false;
    const std::string decade = line.substr(p);
    IndexLine l;
    parse_index(decade, l);
    say(file + " line " + std::to_string(at) + " - a decade line joined to the title line at column " +
        std::to_string(p + 1) + ": read as " + index_site_name(decade) + "'s " + std::to_string(l.year) +
        " line");
    line = decade;
    return true;
}

// The lines of a chronology's title after its name line, up to its first decade line: a title
// holds three lines, the name line and two more. Where it holds more, the lines that repeat the
// line before them and those past the third are said as passed over.
class TitleLines {
  public:
    TitleLines(std::string_view name_line, int at) : before_(rtrimmed(name_line)), before_at_(at) {}
    // The title line numbered `at` (its text before a decade line joined to it).
    void add(std::string_view line, int at) {
        const std::string_view t = rtrimmed(line);
        if (t == before_) {
            copies_.push_back({at, before_at_});
        } else {
            ++own_;
            own_last_ = at;
            if (own_ == 3) {
                past_from_ = at;
                past_ = core::cut(core::trim(t), 24);
            }
        }
        before_.assign(t);
        before_at_ = at;
    }
    void say(const std::string& file, const IndexSay& say) const {
        if (own_ + static_cast<int>(copies_.size()) <= 2)
            return;
        for (const auto& [at, of] : copies_)
            say(file + " line " + std::to_string(at) + " - repeats line " + std::to_string(of) +
                ", passed over");
        if (own_ == 3)
            say(file + " line " + std::to_string(past_from_) +
                " - a title line past the third passed over: \"" + past_ + "\"");
        else if (own_ > 3)
            say(file + " lines " + std::to_string(past_from_) + "-" + std::to_string(own_last_) + " - " +
                std::to_string(own_ - 2) + " title lines past the third passed over");
    }

  private:
    std::string before_; // the line before, trailing blanks aside, and its number
    int before_at_ = 0;
    int own_ = 0;                             // lines that repeat none
    int past_from_ = 0, own_last_ = 0;        // the first of them past the third, and the last
    std::vector<std::pair<int, int>> copies_; // a line that repeats the line before it, and that line
    std::string past_;                        // the text of the first line past the third, cut
};

} // namespace

IndexSay index_say() {
    return [](const std::string& text) { core::message(text); };
}

IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file, const IndexSay& say) {
    IndexHead h;
    // Blank lines between chronologies are no title lines.
    while (core::trim(line).empty())
        if (!next(h.status))
            return h;
    if (index_damaged(line)) {
        h.kind = IndexStart::damaged;
        h.name = index_site_name(line);
        return h;
    }
    if (is_decade_line(line)) {
        h.kind = IndexStart::decade;
        h.name = index_site_name(line);
        return h;
    }
    // The name is the title's own text: a decade line joined to it is none of it.
    const std::size_t joined = joined_at(line);
    h.name = core::rtrim(core::sub(std::string_view(line).substr(0, joined), 21, 20));
    if (joined_decade(line, joined, at, file, say)) {
        h.kind = IndexStart::decade;
        return h;
    }
    const int name_at = at;
    bool text = index_has_data(line); // more than no-data lines since the name line
    TitleLines title(line, at);
    while (true) {
        do {
            if (!next(h.status)) {
                h.kind = IndexStart::end;
                if (h.status == -1 && text)
                    say(file + " line " + std::to_string(name_at) +
                        " - a name line without decade lines, not read");
                return h;
            }
        } while (core::trim(line).empty());
        text = text || index_has_data(line);
        if (is_decade_line(line)) {
            h.kind = IndexStart::decade;
            title.say(file, say);
            return h;
        }
        if (index_damaged(line)) {
            h.kind = IndexStart::damaged;
            if (h.name.empty())
                h.name = index_site_name(line);
            title.say(file, say);
            return h;
        }
        const std::size_t p = joined_at(line);
        title.add(std::string_view(line).substr(0, p), at);
        if (joined_decade(line, p, at, file, say)) {
            h.kind = IndexStart::decade;
            title.say(file, say);
            return h;
        }
    }
}

void say_read(const IndexChron& c, const std::string& file, int first_line, const IndexSay& say) {
    const auto at_line = [&](int n) { return file + " line " + std::to_string(first_line + n - 1); };
    for (const IndexNote& n : c.notes)
        switch (n.kind) {
        case IndexNote::tail:
            say(at_line(n.at) + " - \"" + n.text + "\" after column 80 passed over");
            break;
        case IndexNote::cut_short:
            say(at_line(n.at) + " - the line ends at column " + std::to_string(n.column) +
                ", inside the pair of " + std::to_string(n.year) + ": read as it stands");
            break;
        case IndexNote::runs_on:
            say(at_line(n.at) + " - the " + std::to_string(n.year) + " line goes on in line " +
                std::to_string(first_line + n.at) + " (a line end inside it): read as one line");
            break;
        case IndexNote::between:
            say(at_line(n.at) + " - \"" + n.text + "\" between " + index_site_name(c.site) + "'s " +
                std::to_string(n.year) + " and " + std::to_string(n.year + 10) + " lines passed over");
            break;
        case IndexNote::repeated:
            say(at_line(n.at) + " - repeats line " + std::to_string(first_line + n.at - 2) + " (" +
                index_site_name(c.site) + "'s " + std::to_string(n.year) + " line), passed over");
            break;
        }
    for (const IndexGap& g : c.gaps)
        say(at_line(g.at) + " - no decade line for " + std::to_string(g.from) + " to " +
            std::to_string(g.to) + ", read as years without data");
    for (const IndexShift& m : c.shifts)
        say(at_line(m.at) + " - the values of the " + std::to_string(m.year) + " line read from " +
            std::to_string(m.read_at) + ": the line before holds values up to " +
            std::to_string(m.read_at - 1));
    if (!c.rows.empty()) {
        Problems late(file, Report{say, [](std::string_view label, std::string_view name, int status) {
                                       return core::io_error(label, name, status);
                                   }});
        say_after_this_year(file, index_site_name(c.site), first_line,
                            c.first + static_cast<long long>(c.rows.size()) - 1, late);
        late.close();
    }
    if (c.nodata_depth > 0)
        say(file + " - " + core::rtrim(c.site) + ": " + std::to_string(c.nodata_depth) +
            (c.nodata_depth == 1 ? " year" : " years") +
            " of 9990 (no data) with a depth above 0 read as without data, the first " +
            std::to_string(c.nodata_first));
}

bool no_year_with_data(const IndexChron& c, const std::string& file, const std::string& name) {
    const auto data = [](const IndexRow& r) { return r.value != kNoData; };
    if (std::any_of(c.rows.begin(), c.rows.end(), data))
        return false;
    core::message(file + " - " + core::rtrim(name) + " not read: no year with data");
    return true;
}

void align_first(std::string& line, const std::string& where, const IndexSay& say) {
    IndexLine l;
    if (!parse_index(line, l))
        return;                                   // the reader refuses the line
    const int place = l.year - decade_of(l.year); // pairs before the year's own
    bool padded = true;
    for (int k = 0; k < place; ++k)
        padded = padded && index_filler(l.v[k], l.d[k]);
    if (padded)
        return;
    bool fillers = true; // the last `place` pairs pad the line
    for (int k = 10 - place; k < 10; ++k)
        fillers = fillers && index_filler(l.v[k], l.d[k]);
    // Pairs of 7 columns from column 11.
    const std::string pairs = core::pad(core::sub(line, 11, 70), 70);
    const std::string filler = core::fmt_i(kNoData, 4) + core::fmt_i(0, 3);
    std::string moved = core::pad(core::sub(line, 1, 10), 10);
    for (int k = 0; k < place; ++k)
        moved += filler;
    const std::string tail = line.size() > 80 ? line.substr(80) : std::string();
    if (!fillers) {
        // The values before the year's place are not read: padding in their pairs.
        line = moved + pairs.substr(static_cast<std::size_t>(7 * place)) + tail;
        say(where + "values before " + std::to_string(l.year) + "'s place in its decade not read");
        return;
    }
    // The first 10 - place pairs move `place` pairs on.
    line = moved + pairs.substr(0, static_cast<std::size_t>(7 * (10 - place))) + tail;
    say(where + "the values of " + std::to_string(l.year) +
        " begin in the line's first pair: read as the years " + std::to_string(l.year) + " to " +
        std::to_string(decade_of(l.year) + 9));
}

// ---- a file's chronologies

IndexWalk::IndexWalk(std::string& line, Read read, std::string file, const IndexRules& rules, IndexSay say)
    : line_(line), read_(std::move(read)), file_(std::move(file)), rules_(rules), say_(std::move(say)) {}

bool IndexWalk::get(std::string& into, int& status) {
    if (has_ahead_) {
        has_ahead_ = false;
        into.swap(ahead_);
        status = ahead_status_;
        if (status != 0)
            return false;
    } else if (!read_(into, status)) {
        return false;
    }
    ++at_;
    return true;
}

bool IndexWalk::begin(int& status) {
    status = 0;
    in_hand_ = get(line_, status);
    if (!in_hand_) {
        ended_ = true;
        status_ = status;
    }
    return in_hand_;
}

bool IndexWalk::ahead(std::string& line) const {
    if (!has_ahead_ || ahead_status_ != 0)
        return false;
    line = ahead_;
    return true;
}

int IndexWalk::count_rest(const IndexRules& rules) {
    rules_ = rules;
    rules_.capacity = 0; // every row past the capacity: read, none kept
    rules_.cut = true;
    say_ = [](const std::string&) {};
    int n = 0;
    IndexBlock b;
    while (next(b))
        n += b.met == IndexMet::failed ? 0 : 1;
    return n;
}

// The lines of the damaged chronology of site passing_ after the one in hand: lines of numbers of
// its site whose decades follow on. False after a failed read (status_).
bool IndexWalk::pass_damaged() {
    const std::string site = std::move(passing_);
    passing_.clear();
    IndexLine l;
    int last = parse_index(line_, l) ? l.year : INT_MIN; // the last year read of its lines
    int status = 0;
    while ((in_hand_ = get(line_, status)) && (is_decade_line(line_) || holds_numbers(line_)) &&
           same_site(line_, site)) {
        if (is_decade_line(line_) && parse_index(line_, l)) {
            if (last != INT_MIN && decade_of(l.year) <= decade_of(last))
                break;
            last = l.year;
        }
    }
    if (in_hand_)
        return true;
    ended_ = true;
    status_ = status;
    return status == -1;
}

bool IndexWalk::unshift_first(std::string& name) {
    if (has_ahead_)
        return false;
    int status = 0;
    std::string next;
    if (!get(next, status)) {
        has_ahead_ = true;
        ahead_status_ = status;
        return false;
    }
    --at_; // the line after is handed out again
    has_ahead_ = true;
    ahead_status_ = 0;
    ahead_ = next;
    IndexLine l, n;
    if (!is_decade_line(next) || !parse_index(next, n))
        return false;
    for (std::size_t p = 0; p < 10 && p < line_.size(); ++p) {
        if (line_[p] != ' ')
            continue;
        std::string r = line_;
        r.erase(p, 1);
        if (!is_decade_line(r) || !parse_index(r, l) || l.tail || !same_site(next, core::sub(r, 1, 6)) ||
            n.year != decade_of(l.year) + 10)
            continue;
        say_(file_ + " line " + std::to_string(at_) + " - \"" + core::sub(line_, 1, 11) +
             "\": the site and year one column right of their fields (a blank added at column " +
             std::to_string(p + 1) + "?), read as " + index_site_name(r) + "'s " + std::to_string(l.year) +
             " line");
        if (name == index_site_name(line_)) // named by its site, not by a title
            name = index_site_name(r);
        line_ = r;
        return true;
    }
    return false;
}

bool IndexWalk::more() {
    if (ended_ || (!passing_.empty() && !pass_damaged()))
        return false;
    int status = -1; // no line in hand: the end of the file
    while (in_hand_ && blank(line_))
        in_hand_ = get(line_, status);
    if (!in_hand_) {
        ended_ = true;
        status_ = status;
    }
    return in_hand_;
}

bool IndexWalk::next(IndexBlock& b) {
    b = IndexBlock();
    const auto failed = [&](int status) {
        ended_ = true;
        b.met = IndexMet::failed;
        b.status = status;
        return true;
    };
    if (!more()) { // a failed read is met once
        const bool fail = status_ != -1 && !told_;
        told_ = true;
        return fail && failed(status_);
    }
    b.start = at_;
    const IndexHead h = chronology_start(
        line_, at_, [this](int& status) { return get(line_, status); }, file_, say_);
    b.name = h.name;
    switch (h.kind) {
    case IndexStart::end:
        in_hand_ = false;
        status_ = h.status;
        told_ = true;
        return h.status != -1 ? failed(h.status) : (ended_ = true, false);
    case IndexStart::damaged:
        if (unshift_first(b.name))
            break;
        b.met = IndexMet::damaged;
        b.bad_at = at_;
        b.bad_row = 1;
        b.why = index_fault(line_);
        passing_ = core::sub(line_, 1, 6);
        return true;
    case IndexStart::decade:
        break;
    }
    b.first_line = at_;
    const std::string site = core::sub(line_, 1, 6);
    align_first(line_, file_ + " line " + std::to_string(at_) + " - ", say_);
    // The lines after the first straight from the file, counted by index_chron, unless a line
    // read ahead is still to be handed out.
    if (has_ahead_)
        index_chron(
            line_, [this](std::string& l, int& status) { return get(l, status) && (--at_, true); }, rules_,
            b.chron);
    else
        index_chron(line_, read_, rules_, b.chron);
    at_ += b.chron.taken;
    if (b.chron.has_ahead) { // the line read ahead is the walk's next
        b.chron.has_ahead = false;
        has_ahead_ = true;
        ahead_.swap(b.chron.ahead);
        ahead_status_ = b.chron.ahead_status;
    }
    switch (b.chron.end) {
    case IndexEnd::bad_line:
        b.met = IndexMet::damaged;
        b.bad_row = b.chron.at;
        b.bad_at = b.first_line + b.chron.at - 1;
        b.why = index_fault(line_);
        passing_ = site;
        return true;
    case IndexEnd::read_error:
        ended_ = true;
        b.met = IndexMet::failed;
        b.status = b.chron.status;
        return true;
    case IndexEnd::eof:
        in_hand_ = false;
        ended_ = true;
        break;
    case IndexEnd::full: // refused by its reader: nothing of it said
        ended_ = true;
        b.met = IndexMet::read;
        return true;
    case IndexEnd::stray:
        ended_ = true;
        break;
    case IndexEnd::next:
        break;
    }
    b.met = IndexMet::read;
    say_read(b.chron, file_, b.first_line, say_);
    return true;
}

IndexFileWalk walk_index_file(const std::string& file, int limit) {
    IndexFileWalk w;
    TextFile in;
    if (!in.open(file))
        return w;
    std::string line;
    IndexWalk walk(
        line, [&in](std::string& into, int& status) { return read_line(in, into, status); }, file, kBankRules,
        [](const std::string&) {});
    int status = 0;
    bool ok = walk.begin(status) || status == -1;
    IndexBlock b;
    while (ok && !w.full && walk.next(b)) {
        switch (b.met) {
        case IndexMet::read:
            w.read.push_back({b.name, b.start, b.first_line});
            if (b.chron.end == IndexEnd::stray) {
                w.stop_at = b.first_line + b.chron.at - 1;
                w.stop_why = "year " + std::to_string(b.chron.year) + " where " +
                             std::to_string(b.chron.due) + " was due";
            }
            w.full = limit > 0 && static_cast<int>(w.read.size()) >= limit;
            break;
        case IndexMet::failed:
            ok = false;
            break;
        case IndexMet::damaged:
            break;
        }
    }
    if (w.full) {
        w.opened = ok;
        return w;
    }
    // The rest of the file, for its count of lines.
    while (ok && read_line(in, line, status)) {
    }
    w.opened = ok && status == -1;
    w.lines = in.line_number();
    return w;
}

} // namespace rawfmt
