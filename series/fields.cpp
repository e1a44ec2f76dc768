#include "series/fields.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/fields.h"

namespace rawfmt {

bool blank(std::string_view s) { return s.find_first_not_of(" \t\r\n") == std::string_view::npos; }

FieldKinds field_kinds(std::string_view text) {
    FieldKinds k;
    for (std::size_t c = 0;;) {
        const std::size_t b = text.find_first_not_of(" \t", c);
        if (b == std::string_view::npos)
            break;
        std::size_t e = text.find_first_of(" \t", b);
        if (e == std::string_view::npos)
            e = text.size();
        std::string_view t = text.substr(b, e - b);
        const bool digit = t.find_first_of("0123456789") != std::string_view::npos;
        if (t.front() == '-' || t.front() == '+')
            t.remove_prefix(1);
        if (!t.empty() && t.find_first_not_of("0123456789") == std::string_view::npos)
            ++k.numbers;
        else
            ++(digit ? k.damaged : k.words);
        c = e;
    }
    return k;
}

bool has_digit(std::string_view s) {
    return std::any_of(s.begin(), s.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string squeeze(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c != ' ' && c != '\t')
            r += c;
    return r;
}

namespace {

// An integer by the rules of int_text: leading blanks, an optional sign, digits. A blank after
// the first digit is damage (a field shifted by a stray blank), unless `trailing` allows blanks
// after the last digit (free text rather than a column field).
Field int_rules(std::string_view text, int& out, bool trailing) {
    out = 0;
    long long v = 0;
    bool sign = false, neg = false, digits = false, after = false;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            after = after || digits;
            continue;
        }
        if (after)
            return kBad;
        if ((c == '-' || c == '+') && !sign && !digits) {
            sign = true;
            neg = c == '-';
        } else if (c >= '0' && c <= '9') {
            digits = true;
            v = 10 * v + (c - '0');
            if (v > INT_MAX)
                return kBad;
        } else {
            return kBad;
        }
    }
    if (!digits)
        return sign ? kBad : kBlank;
    if (after && !trailing)
        return kBad;
    out = static_cast<int>(neg ? -v : v);
    return kOk;
}

// A column field, its usual form read inline.
inline Field int_quick(std::string_view text, int& out) {
    return plain_int(text, out) ? kOk : int_rules(text, out, false);
}

} // namespace

Field int_text(std::string_view text, int& out) {
    return plain_int(text, out) ? kOk : int_rules(text, out, true);
}

bool minus_apart(std::string_view text) {
    const std::size_t m = text.find_first_not_of(" \t");
    if (m == std::string_view::npos || text[m] != '-' || m + 1 >= text.size() ||
        (text[m + 1] != ' ' && text[m + 1] != '\t'))
        return false;
    const std::size_t d = text.find_first_not_of(" \t", m + 1);
    return d != std::string_view::npos && text[d] >= '0' && text[d] <= '9';
}

Field int_at(std::string_view line, int col, int width, int& out) {
    return int_quick(columns(line, col, width), out);
}

namespace {
// Whether column `col` (from 1) is blank or past the end of the line.
inline bool blank_col(std::string_view line, std::size_t col) {
    return col > line.size() || line[col - 1] == ' ' || line[col - 1] == '\t';
}
} // namespace

Field value_at(std::string_view line, int col, int width, int& out) {
    const std::string_view f = columns(line, col, width);
    if (plain_int(f, out))
        return kOk;
    return int_rules(f, out, blank_col(line, static_cast<std::size_t>(col + width)));
}

namespace {
// What stands at column c (from 1) of a line, for a message: a quoted character, "a blank" or
// "a tab".
std::string found_at(std::string_view line, std::size_t c) {
    const char ch = c <= line.size() ? line[c - 1] : ' ';
    const std::string what = ch == ' ' ? "a blank" : ch == '\t' ? "a tab" : "\"" + std::string(1, ch) + "\"";
    return what + " at column " + std::to_string(c);
}
} // namespace

std::string field_fault(std::string_view line, std::string_view what, int col, int width, bool left) {
    const std::string_view f = columns(line, col, width);
    const std::size_t at = static_cast<std::size_t>(col); // column of f[0]
    constexpr std::size_t npos = std::string_view::npos;
    std::string why = "out of range";
    if (const std::size_t x = f.find_first_not_of(" \t+-0123456789"); x != npos) {
        why = "no number, " + found_at(line, at + x);
    } else {
        const std::size_t b = f.find_first_of("0123456789");
        const std::size_t gap = b == npos ? b : f.find_first_of(" \t", b);
        const std::size_t more = gap == npos ? gap : f.find_first_of("0123456789", gap);
        const std::size_t late_sign = b == npos ? b : f.find_first_of("+-", b);
        const std::size_t second_sign = f.find_first_of("+-", f.find_first_of("+-") + 1);
        if (b == npos)
            why = "no number" + (f.find_first_of("+-") != npos
                                     ? ", " + found_at(line, at + f.find_first_of("+-"))
                                     : std::string());
        else if (late_sign != npos || second_sign != npos)
            why = "no number, " + found_at(line, at + std::min(late_sign, second_sign));
        else if (more != npos)
            why = std::string(f[gap] == '\t' ? "a tab" : "a blank") + " between digits at column " +
                  std::to_string(at + gap);
        else if (gap != npos)
            why = left ? "a number across the field's edge, " +
                             found_at(line, static_cast<std::size_t>(col + width))
                       : "not right-aligned, " + found_at(line, at + gap);
    }
    return std::string(what) + " (columns " + std::to_string(col) + "-" + std::to_string(col + width - 1) +
           ") \"" + std::string(f) + "\": " + why;
}

std::string grid_fault(std::string_view line, int width, int fields) {
    const std::string_view l = rtrimmed(line);
    const std::size_t w = static_cast<std::size_t>(width);
    const std::size_t end = w * static_cast<std::size_t>(std::max(fields, 0));
    for (std::size_t c = 0; c < l.size() && c < end; c += w) {
        const std::string_view f = l.substr(c, w);
        if (const std::size_t t = f.find('\t'); t != std::string_view::npos)
            return found_at(l, c + t + 1);
        const std::size_t b = f.find_first_not_of(' ');
        if (b == std::string_view::npos)
            continue;
        if (const std::size_t x = f.find_first_not_of("0123456789.+-", b); x != std::string_view::npos)
            return found_at(l, c + x + 1);
        if (f.size() < w)
            return "the line ending at column " + std::to_string(l.size());
    }
    if (l.size() > end)
        return "text past column " + std::to_string(end);
    return {};
}

std::string number_fault(std::string_view line, std::string_view field) {
    const std::string_view t = trimmed(field);
    std::string said = "\"" + std::string(t) + "\"";
    bool point = false;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        if ((c >= '0' && c <= '9') || (i == 0 && (c == '-' || c == '+')) || (c == '.' && !point)) {
            point = point || c == '.';
            continue;
        }
        return said + ", " + found_at(line, static_cast<std::size_t>(t.data() + i - line.data()) + 1);
    }
    return said;
}

void words_of(std::string_view line, std::vector<std::string_view>& out) {
    out.clear();
    std::size_t c = 0;
    while (true) {
        const std::size_t b = line.find_first_not_of(" \t", c);
        if (b == std::string_view::npos)
            return;
        c = line.find_first_of(" \t", b);
        out.push_back(line.substr(b, c == std::string_view::npos ? std::string_view::npos : c - b));
        if (c == std::string_view::npos)
            return;
    }
}

namespace {
// 10^k, k = 0 .. 22: every one exact in a double.
constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                            1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
// Most digits a number may have to be read exactly from its integer digits: 10^15 < 2^53.
constexpr int kExactDigits = 15;
// The factor of `decimals` implied decimals, 10^-decimals, as the field reader computes it
// (kept for the next value, which has the same decimals).
double implied(int decimals) {
    thread_local int last = 0;
    thread_local double factor = 1.0;
    if (decimals != last) {
        factor = std::pow(10.0, -decimals);
        last = decimals;
    }
    return factor;
}
} // namespace

Field real_text(std::string_view text, int decimals, double& out) {
    out = 0.0;
    const std::size_t b = text.find_first_not_of(" \t");
    if (b == std::string_view::npos)
        return kBlank;
    const std::string_view t = text.substr(b, text.find_last_not_of(" \t") - b + 1);
    // Plain decimals only: an optional sign, digits and at most one point. A blank inside the
    // number is a damaged or shifted field; no writer of these layouts writes an exponent, so
    // "3d6", "3e6" or "1.5-3" is a damaged value, never 3,000,000 or 0.0015.
    const bool minus = t[0] == '-';
    std::uint64_t m = 0; // the digits as an integer
    int digits = 0, after = 0;
    bool point = false;
    for (std::size_t i = minus || t[0] == '+' ? 1 : 0; i < t.size(); ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(t[i])) - '0';
        if (d <= 9) {
            m = digits < kExactDigits ? 10 * m + d : m;
            ++digits;
            after += point ? 1 : 0;
        } else if (t[i] == '.' && !point) {
            point = true;
        } else {
            return kBad;
        }
    }
    if (digits == 0)
        return kBad;
    if (digits > kExactDigits) // read by the full rules
        return core::try_real_field(t, 1, static_cast<int>(t.size()), out, decimals) ? kOk : kBad;
    // At most 15 digits: the integer and 10^after are exact, so their quotient is the value
    // rounded once, as a decimal text reads; a field without a point takes its implied decimals.
    const double whole = static_cast<double>(m);
    if (point)
        out = minus ? -(whole / kTens[after]) : whole / kTens[after];
    else if (decimals > 0)
        out = m == 0 ? 0.0 : (minus ? -whole : whole) * implied(decimals);
    else
        out = minus ? -whole : whole;
    return kOk;
}

} // namespace rawfmt
