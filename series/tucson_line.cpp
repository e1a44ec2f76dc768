// The line grammar of the Tucson decadal layout: a line parsed into its name, year and values,
// what does not read in it, and how a series' first line is recognised.
#include "series/tucson_read.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/array.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/tucson_parts.h"

namespace rawfmt {

bool TucsonLine::values_ok() const {
    if (over || lost_at > 0)
        return false;
    // The ten Field bytes read as two words at once (every line asks): none kBad, the only one
    // with its second bit set.
    static_assert(kOk == 0 && kBlank == 1 && kBad == 2);
    core::check_index(10, f.size(), "TucsonLine");
    std::uint64_t a = 0;
    std::uint16_t b = 0;
    std::memcpy(&a, f.data(), 8);
    std::memcpy(&b, f.data() + 8, 2);
    return ((a & 0x0202020202020202ULL) | (b & 0x0202U)) == 0;
}

// The columns the last character of value k of a Tucson line stands left of its field's last
// column (0 right-aligned, 1 for "  090 "; a field cut by the line's end counts the columns it
// lacks).
int field_off(std::string_view line, int k) {
    return 6 - static_cast<int>(rtrimmed(columns(line, 7 + 6 * k, 6)).size());
}

// "a number past column 72 "<text>"": what refuses the series of a line whose text there begins
// with a number after blanks.
std::string past_number(std::string_view line) {
    return "a number past column 72 \"" + core::cut(core::trim(line.substr(72)), 12) + "\"";
}

// "; a tab at column <c>" for a line holding a tab (its columns after it shifted, so the fields
// the line is read by do not show it), else "".
std::string tab_note(std::string_view line) {
    const std::size_t t = line.find('\t');
    return t == std::string_view::npos ? std::string() : "; a tab at column " + std::to_string(t + 1);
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

// Whether `text` begins with a word (up to a blank or a tab) that reads as a whole number.
bool number_word(std::string_view text) {
    int n = 0;
    return int_text(text.substr(0, text.find_first_of(" \t")), n) == kOk;
}

// The number `text` holds alone, digits only ("1", "00017": a card number as decks carried it
// in columns 73-80), else -1.
int lone_digits(std::string_view text) {
    text = rtrimmed(text);
    int n = 0;
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        !plain_int(text, n))
        return -1;
    return n;
}

// The card number a deck's line holds in columns 73-80 with no blank before it ("00000017"),
// eight digits and nothing after them but blanks; else -1.
int tight_card(std::string_view line) {
    if (line.size() < 80 || !blank(line.substr(80)))
        return -1;
    const std::string_view digits = line.substr(72, 8);
    return digits.find_first_not_of("0123456789") == std::string_view::npos ? lone_digits(digits) : -1;
}

} // namespace

void parse_tucson(std::string_view line, TucsonLine& t) {
    // Columns 1-8, blank-padded, in place (no new string per line).
    const std::size_t n = std::min<std::size_t>(line.size(), 8);
    if (t.name.size() != 8)
        t.name.assign(8, ' ');
    std::copy_n(line.data(), n, t.name.begin());
    std::fill(t.name.begin() + static_cast<std::ptrdiff_t>(n), t.name.end(), ' ');
    // The year: its usual form read in place, any other by int_at's rules.
    t.year_f = line.size() >= 12 && plain_int(line.data() + 8, 4, t.year) ? kOk : int_at(line, 9, 4, t.year);
    bool left = false; // a value written left inside its whole columns
    t.left = false;
    for (int k = 1; k <= 10; ++k) {
        // A whole field of the usual kind is read in place; any other by value_at's full rules.
        const std::size_t at = static_cast<std::size_t>(6 + 6 * k); // from 0
        if (at + 6 <= line.size() && plain_int(line.data() + at, 6, t.v(k))) {
            t.f(k) = kOk;
        } else {
            t.f(k) = value_at(line, 7 + 6 * k, 6, t.v(k));
            left = left || (t.f(k) == kOk && at + 6 <= line.size() && line[at + 5] == ' ');
            t.left = t.left || (t.f(k) == kOk && field_off(line, k) > 0);
        }
    }
    // Past column 72: text right after it is a value pushed past the line or a line joined to
    // it, and so is a number after blanks (an end marker or an eleventh value): damage. Other
    // text after blanks is passed over.
    t.over = false;
    t.past_at = 0;
    t.card = -1;
    if (line.size() > 72 && !blank(line.substr(72))) {
        if (line[72] == ' ' || line[72] == '\t') {
            const std::size_t at = line.find_first_not_of(" \t", 72);
            if ((t.card = lone_digits(line.substr(at))) >= 0)
                t.past_at = static_cast<int>(at) + 1;
            else if (number_word(line.substr(at)))
                t.over = true;
            else
                t.past_at = static_cast<int>(at) + 1;
        } else if ((t.card = tight_card(line)) >= 0) {
            t.past_at = 73;
        } else {
            t.over = true;
        }
    }
    t.lost_at = left ? lost_column(line) : 0;
}

std::string tucson_fault(std::string_view line, const TucsonLine& t) {
    if (t.year_f == kBad)
        return field_fault(line, "year", 9, 4, false);
    for (int k = 1; k <= 10; ++k)
        if (t.f(k) == kBad)
            return field_fault(line, "value " + std::to_string(k), 7 + 6 * k, 6);
    if (t.over && (line[72] == ' ' || line[72] == '\t'))
        return past_number(line);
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

bool starts_series(const std::string& line) {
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
    // A year is written: columns 9-12 blank (a table of numbers, its year in the name columns)
    // begin no series.
    if (t.year_f != kOk || !t.values_ok())
        return false;
    const bool bc = t.year < 0 || (t.year > 999 && line[7] == '-');
    if (len == 72 - 6 * d)
        return true;
    if (bc && len == 6 * d + 12)
        return true;
    return ends_within(t, len, bc ? (d > 0 ? d : 10) : 10 - d);
}

} // namespace

bool tucson_first(std::string_view raw) {
    std::string line = core::rtrim(core::cut(raw, 85));
    // Text after blanks past column 72 is passed over (the parse says it), and so is a card
    // number in columns 73-80 with no blank before it: the line is its first 72 columns.
    if (line.size() > 72 && (line[72] == ' ' || line[72] == '\t' || tight_card(line) >= 0))
        line = core::rtrim(line.substr(0, 72));
    return starts_series(line);
}

bool goes_on_from(const TucsonLine& first, std::string_view line) {
    TucsonLine t;
    parse_tucson(line, t);
    std::string name = first.name;
    const int year = first.signed_year();
    return t.year_f == kOk && same_series(name, t.name) &&
           (name[7] == '-' ? -t.year : t.year) == year + second_line_pos(year) - 1;
}

bool split_first_line(std::string_view part, std::string_view next, std::string_view after,
                      TucsonLine& joined) {
    if (part.size() >= 72 || blank(next) || tucson_first(part))
        return false;
    std::string line(part);
    line.append(next);
    if (!tucson_first(line))
        return false;
    parse_tucson(line, joined);
    std::string name = joined.name;
    return !same_series(name, core::pad(core::cut(next, 8), 8)) && goes_on_from(joined, after);
}

bool TucsonStarts::operator()(std::string_view l) {
    const std::string name = core::pad(core::cut(l, 8), 8);
    const bool other = prev.empty() || !same_series(prev, name);
    prev = name;
    return other;
}
} // namespace rawfmt
