// One chronology's decade lines read into rows from its first year (index_chron).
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
#include "series/index_columns.h"
#include "series/late_years.h"

namespace rawfmt {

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
              IndexChron& c, const std::function<bool()>& cr)
        : line_(line), next_(next), cr_(cr), rules_(rules), c_(c), decades_(rules.next == IndexNext::decades),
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
    bool lone_cr() const { return cr_ && cr_(); }
    void split_line();
    void unshift();
    void runs_on(const std::string& site);
    void note_line();
    void note_depth();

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
    const std::function<bool()>& cr_;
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
    // Whether the line in hand, and the line held, ended with a lone CR.
    bool line_cr_ = false, held_cr_ = false;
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
        held_cr_ = held_ok_ && lone_cr();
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

// A line in hand that is no decade line of the chronology, joined with the line after it where the
// two make a decade line of the chronology's site (a line end inside it), read as one line, noted.
// Either of two things bears the join out. A lone CR ending the line in hand where the line after
// ends otherwise (a CR inside a line; in a file whose lines all end so, a CR cannot be told from a
// line end): the two make any decade line of the site. Else, whatever ends the lines, the shape: a
// line in hand shorter than the site and year (columns 1-10) whose join is the site's line of the
// decade due.
void IndexRows::split_line() {
    int y = 0;
    const bool fragment = line_.size() < 10;
    if ((!line_cr_ && !fragment) || blank(line_) || (decade_year(line_, y) && same_site(line_, c_.site)) ||
        !peek() || blank(after_))
        return;
    std::string whole = line_ + after_;
    IndexLine l;
    if (!is_decade_line(whole) || !parse_index(whole, l) || l.tail || !same_site(whole, c_.site))
        return;
    if (!(line_cr_ && !held_cr_) && !(fragment && l.year == due_))
        return;
    c_.notes.push_back({IndexNote::runs_on, c_.lines + 1, l.year, 0, {}});
    line_.swap(whole);
    line_cr_ = false;
    held_ = false;
    ++c_.lines; // the first part; the second is counted as the line in hand
}

// A line in hand where the next decade is due that is no decade line of it, whose site and year
// stand one column right of their fields (a blank added among columns 1-10): read without that
// blank where it then is the site's line of that decade, noted.
void IndexRows::unshift() {
    int y = 0;
    if (decade_year(line_, y) && same_site(line_, c_.site) && y == due_)
        return;
    std::string r;
    const std::size_t p = added_blank(
        line_, [&](const IndexLine& l) { return same_site(l.site, c_.site) && l.year == due_; }, r);
    if (p == std::string::npos)
        return;
    c_.notes.push_back({IndexNote::shifted, c_.lines + 1, due_, static_cast<int>(p), line_});
    line_.swap(r);
}

// Notes of the decade line in hand (l_ read; called for one with a tail or shorter than 80
// columns): text after column 80 passed over, a line that ends inside a pair.
void IndexRows::note_line() {
    note_depth();
    if (l_.tail)
        c_.notes.push_back({IndexNote::tail, c_.lines, l_.year, 0, std::string(index_tail(line_))});
    const int len = static_cast<int>(line_.size());
    if (len < 80 && len > 10 && (len - 10) % 7 != 0)
        c_.notes.push_back({IndexNote::cut_short, c_.lines, decade_of(l_.year) + (len - 11) / 7, len, {}});
}

// A depth blank between two values, or a value blank beside its depth, in the decade line in hand
// (l_ read), noted.
void IndexRows::note_depth() {
    const int k = blank_depth(line_, l_);
    if (k >= 0)
        c_.notes.push_back({IndexNote::blank_depth, c_.lines, decade_of(l_.year) + k, 0,
                            std::string(columns(line_, 11 + 7 * k, 11))});
    const int v = blank_value(line_);
    if (v >= 0)
        c_.notes.push_back({IndexNote::blank_value, c_.lines, decade_of(l_.year) + v, 0,
                            std::string(columns(line_, 11 + 7 * v, 7))});
}

bool IndexRows::first_line() {
    c_.lines = 1;
    if (line_.size() < 80)
        runs_on(core::sub(line_, 1, 6));
    if ((decades_ && core::sub(line_, 10, 1) == " ") || !parse_index(line_, l_))
        return bad_line(1);
    if (l_.tail || line_.size() < 80)
        note_line();
    else
        note_depth();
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
        line_cr_ = ok && lone_cr();
        c_.taken += ok ? 1 : 0;
        return ok;
    }
    held_ = false;
    into.swap(after_);
    line_cr_ = held_cr_;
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
    split_line();
    unshift();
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
    else
        note_depth();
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
                const IndexRules& rules, IndexChron& c, const std::function<bool()>& cr) {
    c = IndexChron();
    IndexRows rows(line, next, rules, c, cr);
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
                 const IndexRules& rules, IndexChron& c, const std::function<bool()>& cr) {
    index_rows(line, next, rules, c, cr);
    // 9990 is a year without data whatever depth stands beside it.
    for (std::size_t r = 0; r < c.rows.size(); ++r)
        if (c.rows[r].value == kNoData && c.rows[r].depth != 0) {
            if (c.nodata_depth++ == 0)
                c.nodata_first = c.first + static_cast<int>(r);
            c.rows[r].depth = 0;
        }
}

} // namespace rawfmt
