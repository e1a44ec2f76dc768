#include "series/index_read.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"

namespace rawfmt {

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

bool is_decade_line(const std::string& line) {
    IndexLine l;
    return core::sub(line, 10, 1) != " " && parse_index(line, l);
}

bool index_has_data(const std::string& line) {
    if (core::trim(line).empty())
        return false;
    const std::string pairs = core::trim(core::sub(line, 11, 71));
    return pairs.empty() || pairs.find_first_not_of("90 ") != std::string::npos;
}

bool index_damaged(const std::string& line) {
    return !is_decade_line(line) && index_has_data(line) && holds_numbers(line);
}

std::string index_site_name(const std::string& line) {
    return core::rtrim(core::sub(line, 1, core::sub(line, 6, 1) == "-" ? 5 : 6));
}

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
    h.name = core::rtrim(core::sub(line, 21, 20));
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
