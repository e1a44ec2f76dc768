// How the lines of a Tucson series stand in their fields, and the damage their columns show:
// a name and year one column off, a tab between them, a first line passed over as a header.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/tucson_parts.h"
#include "series/tucson_read.h"

namespace rawfmt {

// How the first `own` values of the Tucson line `t` read from `line` (those of its years) stand
// in their fields: the offset most of them share (field_off; right-aligned where as many stand
// each way), the first value off it (0 none) and the first value counted (0 none). Values that
// stand at one offset up to a value and at another from it on, two or more each side (a
// character lost or added before it, values written left keeping their digits in their fields),
// step there: the offset is that of the values before the step, the value off it the step's
// first. Values from its first end marker on are not counted: writers right-align a marker
// whatever their values do.
LineStand line_stand(const TucsonLine& t, std::string_view line, int own) {
    LineStand s;
    int k = 1;
    while (k <= own && t.f(k) != kOk)
        ++k;
    if (k > own || is_marker(t.v(k)))
        return s; // no value, or its end marker first
    s.first = k;
    if (!t.left) // every value right-aligned
        return s;
    int upto = own;
    for (k = s.first + 1; k <= own && upto == own; ++k)
        if (t.f(k) == kOk && is_marker(t.v(k)))
            upto = k - 1;
    int count[7] = {};
    int off[11] = {};
    for (k = s.first; k <= upto; ++k)
        if (t.f(k) == kOk)
            ++count[off[k] = field_off(line, k)];
    int before = 0, after = 0, at = 0; // values before the step and from it; its value
    for (k = s.first; k <= upto && at >= 0; ++k) {
        if (t.f(k) != kOk)
            continue;
        if (at == 0 && off[k] != off[s.first])
            at = k;
        if (at == 0)
            ++before;
        else if (off[k] == off[at])
            ++after;
        else
            at = -1; // a third run: no step
    }
    if (at > 0 && before >= 2 && after >= 2) {
        s.off = off[s.first];
        s.odd = at;
        s.step = true;
        return s;
    }
    for (int o = 1; o <= 6; ++o)
        if (count[o] > count[s.off])
            s.off = o;
    for (k = s.first; k <= upto && s.odd == 0; ++k)
        if (t.f(k) == kOk && off[k] != s.off)
            s.odd = k;
    return s;
}

// Whether the values of `t` fill a decade line: all ten, or up to an end marker and none after.
bool fills_line(const TucsonLine& t) {
    int m = 0;
    while (m < 10 && t.f(m + 1) != kBlank)
        ++m;
    for (int k = m + 1; k <= 10; ++k)
        if (t.f(k) != kBlank)
            return false;
    return m == 10 || (m >= 1 && t.f(m) == kOk && is_marker(t.v(m)));
}

// Whether the line `v` (parsed in `t`) is a series' first line as it stands: at once where its
// length is that of the values its year (AD, column 8 no sign) leaves on its decade's first line,
// else as tucson_first finds it.
bool first_alone(std::string_view v, const TucsonLine& t) {
    if (t.year_f == kOk && t.year > 0 && v.size() > 8 && v[7] != '-' &&
        v.size() == static_cast<std::size_t>(72 - 6 * (t.year % 10)))
        return true;
    return tucson_first(v);
}

// The columns `line` takes for the series' name `name` and the year `due` written with one
// character added to or lost from its first 12 columns ("AAA 001  1960" for "AAA001  1960": 13),
// the columns after them one column off; 0 when it holds no such pair. A name whose column 8
// carries the sign of years <= -1000 may leave it behind (same_series).
int one_column_off(std::string_view line, const std::string& name, int due) {
    if (name.size() < 8)
        return 0;
    std::string want = name.substr(0, 8) + core::fmt_i(due <= -1000 ? -due : due, 4);
    if (due <= -1000)
        want[7] = '-';
    const bool any8 = due > -1000 && name[7] == '-';
    const auto same = [&](std::size_t at, char c) { return c == want[at] || (any8 && at == 7); };
    // The line with its character i dropped, or with one put back before its character i.
    for (std::size_t i = 0; i <= 12 && line.size() >= 13; ++i) {
        bool ok = true;
        for (std::size_t j = 0; j < 12 && ok; ++j)
            ok = same(j, line[j < i ? j : j + 1]);
        if (ok)
            return i < 12 ? 13 : 12;
    }
    for (std::size_t i = 0; i < 12 && line.size() >= 11; ++i) {
        bool ok = true;
        for (std::size_t j = 0; j < 12 && ok; ++j)
            ok = j == i || same(j, line[j < i ? j : j - 1]);
        if (ok)
            return 11;
    }
    return 0;
}

// The column of a tab standing for the blanks between the series' name `name` and the year
// `due` on `line` ("A<tab>1960" for "A       1960"), 0 for none.
int tab_in_name(std::string_view line, const std::string& name, int due) {
    const std::size_t t = line.substr(0, std::min<std::size_t>(line.size(), 12)).find('\t');
    if (t == std::string_view::npos || name.size() < 8 || due <= -1000 ||
        rtrimmed(line.substr(0, t)) != rtrimmed(std::string_view(name).substr(0, name[7] == '-' ? 7 : 8)))
        return 0;
    std::string_view rest = line.substr(t + 1);
    rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
    const std::string year = std::to_string(due);
    return rest.substr(0, year.size()) == year && (rest.size() == year.size() || rest[year.size()] == ' ')
               ? static_cast<int>(t) + 1
               : 0;
}

namespace {

// Whether the line passed over ends in the grammar of the first line of the series whose line
// `first` follows it: a year, then its values up to the year `first` begins with ("DH14   1939
// 628" before "DH114   1940 ..."), whatever its name columns hold; the year may run on from
// the name, the blank between them lost ("AB123451959    54" before "AB12345 1960 ...").
bool runs_up_to(std::string_view header, std::string_view first) {
    TucsonLine t;
    parse_tucson(first, t);
    if (t.year_f != kOk)
        return false;
    // The blank-separated numbers that end the line, last first.
    std::vector<long long> tail;
    for (std::string_view rest = rtrimmed(header); !rest.empty() && tail.size() <= 11;) {
        const std::size_t b = rest.find_last_of(" \t");
        const std::string_view word = b == std::string_view::npos ? rest : rest.substr(b + 1);
        int n = 0;
        if (!word.empty() && int_text(word, n) != kOk && word.size() > 4 && !tail.empty() &&
            plain_int(word.substr(word.size() - 4), n) && n >= 1000)
            tail.push_back(n); // a year run on from the name
        if (word.empty() || int_text(word, n) != kOk)
            break;
        tail.push_back(n);
        rest = rtrimmed(rest.substr(0, b == std::string_view::npos ? 0 : b));
    }
    // A year followed by 1 to 10 values.
    for (std::size_t k = 1; k < tail.size() && k <= 10; ++k)
        if (tail[k] + static_cast<long long>(k) == t.signed_year())
            return true;
    return false;
}

} // namespace

// Whether a line passed over as a header looks like a damaged first line of the series whose
// first line `first` follows it: past column 8 mostly numbers or damaged fields ("K69", "16g9",
// "x"), with either the series' name in columns 1-8 or a year in columns 9-12 and three numbers
// or more. A title line of codes ("ABC    2 Pine 1234M 12345W 1820 1980") holds more words and
// codes than numbers.
bool damaged_first_line(std::string_view header, std::string_view first) {
    const std::string body = core::sub(header, 9, static_cast<int>(header.size()));
    const auto [numbers, damaged, words] = field_kinds(body);
    const std::string name = core::sub(header, 1, 8);
    if (!blank(name) && name == core::sub(first, 1, 8))
        return numbers >= 1 && numbers + damaged >= 2 && numbers + damaged > words;
    int year = 0;
    if (numbers >= 3 && numbers > damaged + words && core::try_int_field(header, 9, 4, year))
        return true;
    return runs_up_to(header, first);
}

} // namespace rawfmt
