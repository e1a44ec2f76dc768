// A Tucson index file's decade lines: their fields, what breaks one, and lines of numbers.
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

bool decade_with_data(std::string_view text) {
    return is_decade_line(text) &&
           trimmed(text.substr(10, 70)).find_first_not_of("90 ") != std::string_view::npos;
}

namespace {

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

int blank_depth(std::string_view line, const IndexLine& l) {
    int found = -1;
    bool written = false; // a depth not blank in another pair
    for (int k = 0; k < 10; ++k) {
        const std::size_t d = static_cast<std::size_t>(14 + 7 * k); // the depth's first column, from 0
        if (d + 3 > line.size())
            break;
        if (!blank(line.substr(d, 3))) {
            written = true;
        } else if (found < 0 && k < 9 && l.v[k] != kNoData && !blank(line.substr(d - 4, 4)) &&
                   col_char(line, d + 4) >= '0' && col_char(line, d + 4) <= '9') {
            found = k;
        }
        if (found >= 0 && written)
            return found;
    }
    return -1;
}

std::size_t added_blank(std::string_view line, const std::function<bool(const IndexLine&)>& fits,
                        std::string& unshifted) {
    IndexLine l;
    for (std::size_t p = 0; p < 10 && p < line.size(); ++p) {
        if (line[p] != ' ')
            continue;
        unshifted.assign(line.substr(0, p)).append(line.substr(p + 1));
        if (is_decade_line(unshifted) && parse_index(unshifted, l) && !l.tail && fits(l))
            return p;
    }
    return std::string::npos;
}

std::string added_blank_text(std::string_view line, std::size_t at, const std::string& site, int year) {
    return "\"" + core::sub(line, 1, 11) +
           "\": the site and year one column right of their fields (a blank " + "added at column " +
           std::to_string(at + 1) + "?), read as " + site + "'s " + std::to_string(year) + " line";
}

int blank_value(std::string_view line) {
    int found = -1;
    bool written = false; // a pair of value and depth in another pair
    for (int k = 0; k < 10; ++k) {
        const std::size_t v = static_cast<std::size_t>(10 + 7 * k); // the value's first column, from 0
        if (v + 7 > line.size())
            break;
        const bool value = !blank(line.substr(v, 4)), depth = !blank(line.substr(v + 4, 3));
        if (value && depth)
            written = true;
        else if (found < 0 && !value && depth)
            found = k;
        if (found >= 0 && written)
            return found;
    }
    return -1;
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

bool decade_by_columns(std::string_view line) {
    return line.size() > 10 && !(line.size() > 80 && line[80] >= '0' && line[80] <= '9') &&
           index_fields(line) >= 15;
}

bool holds_numbers(std::string_view line) {
    // A decade line by its columns, whatever one field or the fields running together make of
    // its blank-separated words (digits running on past column 80 are no decade line's).
    if (decade_by_columns(line))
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

bool decade_year(std::string_view line, int& year) {
    int y = 0;
    if (col_char(line, 10) == ' ' || !index_int<4>(line, 7, y))
        return false;
    year = col_char(line, 6) == '-' ? -y : y;
    return true;
}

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

} // namespace rawfmt
