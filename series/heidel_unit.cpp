// The unit of a Heidelberg block's "Unit=" value, its text, and the "Unit=" keys of one block.
#include "series/heidel_read.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/fields.h"
#include "core/text.h"

namespace rawfmt {

namespace {

// A decimal number "12", "0.01" or "0,01" as numerator / 10^k (exact for the short numbers of a
// unit); false for anything else.
bool unit_number(std::string_view t, double& num, double& den) {
    num = 0.0;
    den = 1.0;
    bool digits = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digits = true;
            num = 10.0 * num + (c - '0');
            if (point)
                den *= 10.0;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits && num <= 1e15 && den <= 1e15;
}

// Micrometres: "um", "micron(s)", "micrometre(s)", "micrometer(s)", with the micro sign in
// Latin-1 or UTF-8 ("\xb5m", "\xc2\xb5m", "\xce\xbcm").
bool micrometres(std::string_view w) {
    return w == "um" || w == "micron" || w == "microns" || w == "micrometre" || w == "micrometres" ||
           w == "micrometer" || w == "micrometers" || w == "\xb5m" || w == "\xc2\xb5m" || w == "\xce\xbcm";
}

} // namespace

HeidelUnit heidel_unit(std::string_view value) {
    // Blanks are no part of the unit: "1/100 mm", " 1/100 mm" and "1/100mm" are one. The unit is
    // a number ("0.01", "1/100", none for 1) followed by "mm" or a micrometre word (none for mm).
    std::string u = squeeze(value);
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t w = u.find_first_not_of("0123456789.,/");
    const std::string_view number = std::string_view(u).substr(0, std::min(w, u.size()));
    const std::string_view word = w == std::string::npos ? std::string_view() : std::string_view(u).substr(w);
    double mm = 0.0; // millimetres per file unit
    if (word.empty() || word == "mm")
        mm = 1.0;
    else if (micrometres(word))
        mm = 0.001;
    // Numerator and denominator of the number, both as decimal fractions.
    double a = 1.0, ad = 1.0, b = 1.0, bd = 1.0;
    const std::size_t slash = number.find('/');
    bool ok = mm > 0.0 && !(number.empty() && word.empty());
    if (ok && !number.empty()) {
        ok = unit_number(number.substr(0, slash), a, ad);
        if (ok && slash != std::string_view::npos)
            ok = unit_number(number.substr(slash + 1), b, bd);
    }
    // Values are divided by the file units per millimetre: (b / bd) / (a / ad) / mm, kept exact
    // for whole divisors such as 100 or 1000.
    const double divisor = ok && a > 0.0 && b > 0.0 ? (b * ad) / (a * bd) / mm : 0.0;
    if (!(divisor >= 1e-3 && divisor <= 1e6)) // a unit from 1 nm to 1 m
        return {1000.0, "Unit=" + core::trim(std::string(value)) + " not known", ""};
    const double whole = std::round(divisor);
    HeidelUnit unit{std::fabs(divisor - whole) <= 1e-9 * divisor ? whole : divisor, "", ""};
    const bool usual =
        unit.divisor == 10.0 || unit.divisor == 100.0 || unit.divisor == 1000.0 || unit.divisor == 10000.0;
    const bool fraction_ok = slash == std::string_view::npos ||
                             (number.substr(0, slash) == "1" && slash + 1 < number.size() &&
                              number.find_first_not_of("0123456789", slash + 1) == std::string_view::npos);
    // A blank between two digits of the number ("1/100 0mm") is no way to write one: a character
    // added or lost may have made it another usual unit.
    bool split_number = false;
    for (std::size_t i = 0, digit_at = std::string_view::npos; i < value.size() && !split_number; ++i) {
        const bool digit = std::isdigit(static_cast<unsigned char>(value[i])) != 0;
        split_number = digit && digit_at != std::string_view::npos && digit_at + 1 < i;
        if (digit)
            digit_at = i;
        else if (value[i] != ' ' && value[i] != '\t')
            digit_at = std::string_view::npos;
    }
    if (!usual || !fraction_ok || split_number)
        unit.odd = "Unit=" + core::trim(std::string(value)) + " unusual";
    return unit;
}

std::string unit_text(double divisor) {
    if (divisor == 1.0)
        return "mm";
    if (divisor == std::round(divisor))
        return "1/" + core::fmt_i(static_cast<long long>(divisor), 1) + " mm";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g mm", 1.0 / divisor);
    return buf;
}

void UnitKeys::add(std::string_view value, int line) {
    const HeidelUnit u = heidel_unit(value);
    const std::string text = core::trim(std::string(value));
    if (given && u.divisor != unit.divisor && clash.empty())
        clash = "Unit=" + first + " and Unit=" + text + " (line " + std::to_string(line) + ") disagree";
    if (!given)
        first = text;
    given = true;
    unit = u;
    this->line = line;
}

std::string UnitKeys::said(std::string_view file, std::string_view name) const {
    if (clash.empty())
        return {};
    return std::string(file) + " - " + std::string(name) + ": " + clash + ", values read in " +
           unit_text(unit.divisor);
}

} // namespace rawfmt
