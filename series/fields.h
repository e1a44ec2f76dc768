// Fixed-width and free-text fields of the raw layouts: integers right-aligned in their columns,
// values written left inside their own, numbers with implied decimals, and why a field does not
// read.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace rawfmt {

enum Field : char { kOk = 0, kBlank = 1, kBad = 2 };

inline constexpr long long kYearLimit = 1000000; // years beyond +-1,000,000 are refused
inline bool year_ok(long long y) { return y >= -kYearLimit && y <= kYearLimit; }
// Whether a series of n rings from year `first` has its first and last year within the limit.
inline bool years_ok(long long first, long long n) {
    return year_ok(first) && year_ok(first + std::max(n, 1LL) - 1);
}

// Largest multiple of 10 not above y.
inline int decade_of(int y) { return y >= 0 ? y - y % 10 : -((-y + 9) / 10) * 10; }

bool blank(std::string_view s);
// The text without blanks and tabs.
std::string squeeze(std::string_view s);
// What core::trim and core::rtrim drop.
inline bool trim_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0'; }
// `s` without trailing blanks (as core::rtrim), in place.
inline std::string_view rtrimmed(std::string_view s) {
    while (!s.empty() && trim_char(s.back()))
        s.remove_suffix(1);
    return s;
}
// `s` without leading and trailing blanks (as core::trim), in place.
inline std::string_view trimmed(std::string_view s) {
    s = rtrimmed(s);
    while (!s.empty() && trim_char(s.front()))
        s.remove_prefix(1);
    return s;
}
// The blank-separated fields of a text by kind: numbers (an optional sign, then digits), damaged
// (a digit among other characters: "5x002", "19O0") and words (no digit).
struct FieldKinds {
    int numbers = 0, damaged = 0, words = 0;
};
FieldKinds field_kinds(std::string_view text);
// Whether the text holds a digit.
bool has_digit(std::string_view s);
// The usual integer field read inline, the n characters from p: leading blanks, an optional
// minus and up to 9 digits to its end. False for anything else (inner or trailing blanks, tabs, a
// plus sign, a bad character, more digits), which the callers read by their full rules. Given a
// constant n (a Tucson value's 6 columns, an index field's 3 or 4), its loops are of known length.
inline bool plain_int(const char* p, std::size_t n, int& out) {
    std::size_t b = 0;
    while (b < n && p[b] == ' ')
        ++b;
    const bool minus = b < n && p[b] == '-';
    if (minus)
        ++b;
    if (b >= n || n - b > 9)
        return false;
    int v = 0;
    for (std::size_t i = b; i < n; ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(p[i])) - '0';
        if (d > 9)
            return false;
        v = 10 * v + static_cast<int>(d);
    }
    out = minus ? -v : v;
    return true;
}
inline bool plain_int(std::string_view text, int& out) { return plain_int(text.data(), text.size(), out); }

// An integer in free text (a key's value, a compact header's count): blanks around it, an
// optional sign, then digits; a blank between digits is damage ("  1 23" does not read).
Field int_text(std::string_view text, int& out);
// Whether free text holds a minus apart from the digits after it ("- 1940", "-  2"): no negative
// number a writer writes, but a minus put before a number written with blanks before it. int_text
// reads it as negative; the readers say it.
bool minus_apart(std::string_view text);
// The text of columns col .. col + width - 1 (shorter or empty past the end of the line).
inline std::string_view columns(std::string_view line, int col, int width) {
    const std::size_t b = static_cast<std::size_t>(col - 1);
    return b >= line.size() ? std::string_view() : line.substr(b, static_cast<std::size_t>(width));
}
// The integer in columns col .. col + width - 1 (blank past the end of the line), right-aligned:
// leading blanks are blanks, a blank after the first digit is damage ("0  " does not read), as a
// line shifted by a stray blank leaves its fields.
Field int_at(std::string_view line, int col, int width, int& out);
// A value in columns col .. col + width - 1, right-aligned or written left inside its own
// columns: blanks after its digits are blanks where the next field begins with a blank (or the
// line ends), as some writers leave a value one column left ("  090 "). Damage is a blank between
// digits or a number running across the field's edge (blanks after the digits, the next column
// not blank).
Field value_at(std::string_view line, int col, int width, int& out);
// Why the field of columns col .. col + width - 1 does not read (value_at's rules, or int_at's
// with `left` false), with the character and column that broke it: "<what> (columns a-b)
// "<text>": <why>, <found> at column <c>" (<found> a quoted character, "a blank" or "a tab"), for
// a series refused by it.
std::string field_fault(std::string_view line, std::string_view what, int col, int width, bool left = true);
// The first character of a line that breaks its grid of `fields` right-aligned fields of `width`
// columns from column 1: "a tab at column <c>", "a blank at column <c>" (after a field's first
// digit), "\"<x>\" at column <c>" (no part of a number), "the line ending at column <c>" (inside
// a field) or "text past column <c>"; empty when every field keeps to its columns.
std::string grid_fault(std::string_view line, int width, int fields);
// What breaks a number read with real_text: `field` (a part of `line`) as "\"<text>\", <found>
// at column <c>" (<found> a quoted character, "a blank" or "a tab", the first that no number
// holds there), its text alone where every character may stand in a number ("-", ".").
std::string number_fault(std::string_view line, std::string_view field);
// The blank-separated words of a line (blanks and tabs between them), in order.
void words_of(std::string_view line, std::vector<std::string_view>& out);
// A number with `decimals` implied decimals when it has no point; blanks around it are ignored,
// a blank inside it is damage, and so is an exponent ("3d6", "3e6", "1.5-3"), which no writer of
// these layouts writes. (Compact fields are padded where a short line ends.)
Field real_text(std::string_view text, int decimals, double& out);

} // namespace rawfmt
