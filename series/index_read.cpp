#include "series/index_read.h"

#include <algorithm>
#include <string>
#include <string_view>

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

bool parse_index(std::string_view line, IndexLine& l) {
    // Columns 1-6, blank-padded, in place (no new string per line).
    l.site.assign(line.substr(0, std::min<std::size_t>(line.size(), 6)));
    l.site.resize(6, ' ');
    if (!index_int<4>(line, 7, l.year))
        return false;
    if (l.site[5] == '-')
        l.year = -l.year;
    for (int k = 0; k < 10; ++k)
        if (!index_int<4>(line, 11 + 7 * k, l.v[k]) || !index_int<3>(line, 15 + 7 * k, l.d[k]))
            return false;
    // A digit past column 80 is a depth pushed past the line or a line joined to it (a label
    // such as "  STD" after the pairs is no part of them).
    return line.size() <= 80 || line.find_first_of("0123456789", 80) == std::string_view::npos;
}

bool holds_numbers(std::string_view line) {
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
    bool stray_decade(int y, bool& stray);
    bool follows_on(int y, bool stray);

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
};

// The pairs from..9 (from 0) of a line as the next rows; false when they do not fit.
bool IndexRows::take(const IndexLine& l, int from) {
    last_from_ = c_.rows.size();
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

bool IndexRows::first_line() {
    c_.lines = 1;
    if ((decades_ && core::sub(line_, 10, 1) == " ") || !parse_index(line_, l_))
        return bad_line(1);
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
    return true;
}

bool IndexRows::read(std::string& into, int& status) {
    if (!held_)
        return next_(into, status);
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

// A later decade is a gap only when the line after it carries on from it or is no line of the
// chronology; else it is a stray year (a mistyped 1970 as 2970). A line of no data is read as
// before (no line read ahead). False after a read error (said in c).
bool IndexRows::stray_decade(int y, bool& stray) {
    stray = false;
    if (!(y > due_ && decade_of(y) == y && !no_data(line_)))
        return true;
    held_ok_ = next_(after_, held_status_);
    held_ = true;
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
    if (decades_ && !parse_index(line_, l_))
        return bad_line(c_.lines);
    if (decade_of(y) == y && !c_.cut && !align(y))
        return full();
    if (!take(l_, 0))
        return full();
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
    if (!rows.first_line())
        return;
    while (rows.next_line()) {
    }
    if (c.end == IndexEnd::eof || c.end == IndexEnd::next || c.end == IndexEnd::stray)
        rows.tail();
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
// of the title line's own site (columns 1-6), else a whole decade line (80 columns) with a value
// other than 9990 that ends the line, as after a title of blanks and a name, the chronology
// writers' own, whose site is no title's; npos for none.
std::size_t joined_at(std::string_view line) {
    const std::string site = core::sub(line, 1, 6);
    if (!core::trim(site).empty())
        for (std::size_t p = line.find(site, 6); p != std::string_view::npos; p = line.find(site, p + 1))
            if (is_decade_line(line.substr(p)))
                return p;
    for (std::size_t p = 1; p + 80 <= line.size(); ++p) {
        const std::string_view decade = line.substr(p);
        if (is_decade_line(decade) &&
            trimmed(decade.substr(10, 70)).find_first_not_of("90 ") != std::string_view::npos)
            return p;
    }
    return std::string_view::npos;
}

// The decade line joined to the end of a title line at `p` (joined_at): left in `line`, said with
// the line; false for none.
bool joined_decade(std::string& line, std::size_t p, int at, const std::string& file) {
    if (p == std::string::npos)
        return false;
    const std::string decade = line.substr(p);
    IndexLine l;
    parse_index(decade, l);
    core::message(file + " line " + std::to_string(at) +
                  " - a decade line joined to the title line at column " + std::to_string(p + 1) +
                  ": read as " + index_site_name(decade) + "'s " + std::to_string(l.year) + " line");
    line = decade;
    return true;
}

} // namespace

IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file) {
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
    if (joined_decade(line, joined, at, file)) {
        h.kind = IndexStart::decade;
        return h;
    }
    const int name_at = at;
    bool text = index_has_data(line); // more than no-data lines since the name line
    for (int t = 0; t < 3; ++t) {
        do {
            if (!next(h.status)) {
                h.kind = IndexStart::end;
                if (h.status == -1 && text)
                    core::message(file + " line " + std::to_string(name_at) +
                                  " - a name line without decade lines, not read");
                return h;
            }
        } while (core::trim(line).empty());
        text = text || index_has_data(line);
        if (is_decade_line(line)) {
            h.kind = IndexStart::decade;
            return h;
        }
        if (index_damaged(line)) {
            h.kind = IndexStart::damaged;
            if (h.name.empty())
                h.name = index_site_name(line);
            return h;
        }
        if (joined_decade(line, joined_at(line), at, file)) {
            h.kind = IndexStart::decade;
            return h;
        }
    }
    h.kind = IndexStart::no_decade;
    return h;
}

void say_read(const IndexChron& c, const std::string& file, int first_line) {
    const auto at_line = [&](int n) { return file + " line " + std::to_string(first_line + n - 1); };
    for (const IndexGap& g : c.gaps)
        core::message(at_line(g.at) + " - no decade line for " + std::to_string(g.from) + " to " +
                      std::to_string(g.to) + ", read as years without data");
    for (const IndexShift& m : c.shifts)
        core::message(at_line(m.at) + " - the values of the " + std::to_string(m.year) + " line read from " +
                      std::to_string(m.read_at) + ": the line before holds values up to " +
                      std::to_string(m.read_at - 1));
    if (!c.rows.empty()) {
        Problems late(file);
        say_after_this_year(file, index_site_name(c.site), first_line,
                            c.first + static_cast<long long>(c.rows.size()) - 1, late);
        late.close();
    }
    if (c.nodata_depth > 0)
        core::message(file + " - " + core::rtrim(c.site) + ": " + std::to_string(c.nodata_depth) +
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

void align_first(std::string& line, const std::string& where) {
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
        core::message(where + "values before " + std::to_string(l.year) + "'s place in its decade not read");
        return;
    }
    // The first 10 - place pairs move `place` pairs on.
    line = moved + pairs.substr(0, static_cast<std::size_t>(7 * (10 - place))) + tail;
    core::message(where + "the values of " + std::to_string(l.year) +
                  " begin in the line's first pair: read as the years " + std::to_string(l.year) + " to " +
                  std::to_string(decade_of(l.year) + 9));
}

} // namespace rawfmt
