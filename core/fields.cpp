#include "core/fields.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/text.h"

namespace core {

namespace {

std::string_view field(std::string_view line, int col, int width) {
    if (col < 1 || width <= 0)
        return {};
    std::size_t b = static_cast<std::size_t>(col - 1);
    if (b >= line.size())
        return {};
    return line.substr(b, static_cast<std::size_t>(width));
}

std::string_view strip(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Shortest decimal text of |v| that reads back as v: digits (no leading zeros unless v is 0)
// and the position of the decimal point relative to them (value = 0.digits x 10^point).
void shortest_digits(double v, std::string& digits, int& point) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    std::string s(buf, r.ptr);
    std::size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    int ex = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (char c : mant)
        if (c != '.')
            digits += c;
    point = ex + 1;
    if (digits == "0")
        point = 1;
}

// Rounds the digit string to keep `keep` digits, halves away from zero; may carry into a new
// leading digit (point then grows by one). keep may be 0 or negative.
void round_digits(std::string& digits, int& point, int keep) {
    if (keep < 0) {
        digits.assign(1, '0');
        point = 1;
        return;
    }
    if (static_cast<int>(digits.size()) <= keep) {
        digits.append(static_cast<std::size_t>(keep) - digits.size(), '0');
        return;
    }
    bool up = digits[static_cast<std::size_t>(keep)] >= '5';
    digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0) {
            if (digits[static_cast<std::size_t>(i)] == '9') {
                digits[static_cast<std::size_t>(i)] = '0';
                --i;
            } else {
                ++digits[static_cast<std::size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
}

std::string fit(std::string s, int w, Ovf o) {
    if (static_cast<int>(s.size()) > w)
        return o == Ovf::stars ? std::string(static_cast<std::size_t>(w > 0 ? w : 0), '*') : s;
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

bool all_zero(const std::string& s) { return s.find_first_not_of('0') == std::string::npos; }

// Reads t whole as a decimal number in from_chars's general form (no blanks, no leading "+",
// no hexadecimal). A standard library without floating-point from_chars (libc++ before 17)
// reads it with strtod in the "C" locale the programs keep; both round correctly.
bool whole_double(const std::string& t, double& v) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
#else
    if (t.empty() || t.front() == '+' || std::isspace(static_cast<unsigned char>(t.front())) != 0 ||
        t.find_first_of("xX") != std::string::npos)
        return false;
    char* end = nullptr;
    errno = 0;
    v = std::strtod(t.c_str(), &end);
    return errno != ERANGE && end == t.c_str() + t.size();
#endif
}

} // namespace

bool parse_int(std::string_view s, int& out) {
    s = strip(s);
    if (s.empty())
        return false;
    if (s.front() == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size())
        return false;
    out = v;
    return true;
}

bool parse_real(std::string_view s, double& out) {
    s = strip(s);
    if (s.empty())
        return false;
    std::string t(s);
    for (char& c : t)
        if (c == 'd' || c == 'D')
            c = 'E';
    if (t.front() == '+')
        t.erase(0, 1);
    if (t.empty())
        return false;
    double v = 0;
    if (!whole_double(t, v) || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool try_int_field(std::string_view line, int col, int width, int& out) {
    std::string_view f = strip(field(line, col, width));
    if (f.empty()) {
        out = 0;
        return true;
    }
    // Embedded blanks are ignored, as a fixed-column reader does ("1 2" is not a number here).
    return parse_int(f, out);
}

bool try_real_field(std::string_view line, int col, int width, double& out, int decimals) {
    std::string_view f = strip(field(line, col, width));
    if (f.empty()) {
        out = 0.0;
        return true;
    }
    std::string t(f);
    // A sign after the mantissa without a letter is an exponent ("1.5-3" = 1.5E-3).
    for (std::size_t i = 1; i < t.size(); ++i) {
        char c = t[i], p = t[i - 1];
        if ((c == '+' || c == '-') && std::isdigit(static_cast<unsigned char>(p))) {
            t.insert(i, 1, 'E');
            break;
        }
    }
    bool has_point = t.find('.') != std::string::npos;
    double v = 0;
    if (!parse_real(t, v))
        return false;
    if (!has_point && decimals > 0) {
        std::size_t e = t.find_first_of("eE");
        double m = 0;
        if (!parse_real(t.substr(0, e), m))
            return false;
        int ex = 0;
        if (m != 0.0 && e != std::string::npos && !parse_int(t.substr(e + 1), ex))
            return false;
        // A zero mantissa is zero whatever its exponent (0 times a power out of range is no number).
        v = m == 0.0 ? 0.0 : m * std::pow(10.0, ex - decimals);
        if (!std::isfinite(v))
            return false;
    }
    out = v;
    return true;
}

int int_field(std::string_view line, int col, int width) {
    int v = 0;
    return try_int_field(line, col, width, v) ? v : 0;
}

double real_field(std::string_view line, int col, int width, int decimals) {
    double v = 0;
    return try_real_field(line, col, width, v, decimals) ? v : 0.0;
}

std::string str_field(std::string_view line, int col, int width) { return sub(line, col, width); }

bool blank_field(std::string_view line, int col, int width) { return strip(field(line, col, width)).empty(); }

long long nint(double v) { return std::llround(v); }

double round_dec(double v, int d) {
    if (!std::isfinite(v))
        return v;
    std::string digits;
    int point = 0;
    shortest_digits(v, digits, point);
    round_digits(digits, point, point + d);
    double r = 0;
    std::string t = "0." + digits + "e" + std::to_string(point);
    whole_double(t, r);
    return v < 0 ? -r : r;
}

void append_i(std::string& line, long long v, int w, Ovf o) {
    // The field made in one buffer, the number after its blanks, and appended at once: no string
    // of the number's own.
    constexpr int kRoom = 24; // blanks before the number that the buffer holds
    char text[kRoom + 24];
    char* const number = text + kRoom;
    const int n = static_cast<int>(std::to_chars(number, text + sizeof text, v).ptr - number);
    if (n > w) {
        if (o == Ovf::stars)
            line.append(static_cast<std::size_t>(w > 0 ? w : 0), '*');
        else
            line.append(number, static_cast<std::size_t>(n));
    } else if (w - n <= kRoom) {
        char* first = number - (w - n);
        for (char* c = first; c < number; ++c)
            *c = ' ';
        line.append(first, static_cast<std::size_t>(w));
    } else {
        line.append(static_cast<std::size_t>(w - n), ' ');
        line.append(number, static_cast<std::size_t>(n));
    }
}

std::string fmt_i(long long v, int w, Ovf o) {
    std::string s;
    append_i(s, v, w, o);
    return s;
}

std::string fmt_f(double v, int w, int d, Ovf o) {
    if (!std::isfinite(v))
        return fit(v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"), w, o);
    if (d < 0)
        d = 0;
    std::string digits;
    int point = 0;
    shortest_digits(v, digits, point);
    round_digits(digits, point, point + d);
    // Integer part and fraction of the rounded value.
    std::string ip, fp;
    if (point <= 0) {
        ip = "0";
        fp = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        if (static_cast<int>(digits.size()) < point)
            digits.append(static_cast<std::size_t>(point) - digits.size(), '0');
        ip = digits.substr(0, static_cast<std::size_t>(point));
        fp = digits.substr(static_cast<std::size_t>(point));
    }
    fp = pad(fp, d);
    for (char& c : fp)
        if (c == ' ')
            c = '0';
    std::size_t nz = ip.find_first_not_of('0');
    ip = nz == std::string::npos ? "0" : ip.substr(nz);
    bool neg = v < 0 && !(ip == "0" && all_zero(fp));
    std::string s;
    if (neg)
        s += '-';
    s += ip;
    s += '.';
    if (d > 0)
        s += fp;
    // Without room for it, the leading zero of a value below 1 is left out.
    if (static_cast<int>(s.size()) > w && ip == "0" && d > 0)
        s.erase(neg ? 1 : 0, 1);
    return fit(s, w, o);
}

std::string fmt_e(double v, int w, int d, Ovf o) {
    if (!std::isfinite(v))
        return fit(v != v ? "NaN" : (v > 0 ? "Infinity" : "-Infinity"), w, o);
    if (d < 1)
        d = 1;
    std::string digits;
    int point = 0;
    shortest_digits(v, digits, point);
    bool zero = all_zero(digits);
    round_digits(digits, point, d);
    int ex = zero ? 0 : point;
    std::string es = std::to_string(ex < 0 ? -ex : ex);
    if (es.size() < 2)
        es.insert(es.begin(), '0');
    std::string s;
    if (v < 0 && !zero)
        s += '-';
    s += "0.";
    s.append(digits, 0, static_cast<std::size_t>(d));
    s += 'E';
    s += ex < 0 ? '-' : '+';
    s += es;
    if (static_cast<int>(s.size()) > w)
        s.erase(s.find("0."), 1); // drop the optional leading zero
    return fit(s, w, o);
}

std::string fmt_a(std::string_view s, int w) {
    if (w <= 0)
        return {};
    if (static_cast<int>(s.size()) >= w)
        return std::string(s.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

} // namespace core
