// A file of known values drawn in one layout (Tucson, compact, Heidelberg raw, a chronology, a
// pith file beside a Tucson raw file), each character's part and field kept beside it.
#include "testing/fuzz/damage_draw.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "testing/fixtures.h"

namespace fuzzcheck {

namespace {

using fixtures::fmt;

// The part of a file each character belongs to, one letter each in a file's place map.
struct PlaceCode {
    char code;
    const char* name;
};
constexpr PlaceCode kPlaces[] = {
    {'n', "name"},
    {'y', "year"},
    {'v', "value"},
    {'w', "last value of a line"},
    {'e', "marker"},
    {'c', "count"},
    {'u', "unit"},
    {'k', "key or title"},
    {'d', "depth"},
    {'f', "filler"},
    {'\n', "line end"},
    // A line damage: a line holding values, or another (a header, keys, a title, an end marker).
    {'L', "line of values"},
    {'H', "other line"},
};

// A series name of up to 8 characters, unlike the others of its file (its number in it).
std::string draw_name(core::Rng& r, int k) {
    std::string n;
    for (int i = 0; i < 2; ++i)
        n += static_cast<char>('A' + r.between(0, 25));
    n += static_cast<char>('0' + k);
    for (int i = r.between(1, 4); i > 0; --i)
        n += static_cast<char>('0' + r.between(0, 9));
    return n;
}

// A series of the file, its number k in it: its name and first year; `rings` gets its length.
Made draw_series(core::Rng& r, int k, int& rings) {
    Made m{draw_name(r, k), r.between(1600, 1980), {}, {}, {}, 0, 0.0, 0};
    rings = r.between(12, 38);
    return m;
}

// Values of 1 to `top` in file units (`mm` each), `per` a line in fields of `width` columns
// (right-aligned; a negative width: left inside the field), the last of a line marked so.
void put_values(core::Rng& r, Draft& d, Made& m, int rings, int top, double mm, int per, int width) {
    for (int i = 0; i < rings; ++i) {
        const int v = r.between(1, top);
        const bool last = (i + 1) % per == 0 || i + 1 == rings;
        d.put(fmt("%*d", width, v), last ? 'w' : 'v');
        if (width < 0)
            d.left.insert(d.line);
        m.values.push_back(v * mm);
        m.lines.push_back(d.line);
        if (last)
            d.end_line();
    }
}

// Tucson decadal raw series: name (1-8), year (9-12), values in 6 columns, a line a decade, the
// end marker after the last ring (999 for 0.01 mm, -9999 for 0.001 mm). A file of every third
// kind writes its values one column left inside their fields ("  090 ") from a line after its
// first on, as some writers do (the end marker right-aligned still).
void write_tucson(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    const int left_from = r.between(0, 2) == 0 ? r.between(2, 12) : 0;
    const auto field = [&] {
        if (left_from == 0 || d.line < left_from)
            return "%6d";
        d.left.insert(d.line);
        return "%5d ";
    };
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
        d.series = k - 1;
        const bool thousandths = r.between(0, 1) == 1;
        for (int i = 0; i <= n; ++i) {
            const int year = m.first + i;
            if (i == 0 || year % 10 == 0) {
                if (i > 0)
                    d.end_line();
                d.put(fmt("%-8.8s", m.name.c_str()), 'n');
                d.put(fmt("%4d", year), 'y');
            }
            if (i == n) {
                d.put(fmt("%6d", thousandths ? -9999 : 999), 'e');
                break;
            }
            int v = r.between(1, thousandths ? 4000 : 400);
            if (v == 999) // the 0.01-mm end marker
                v = 998;
            d.put(fmt(field(), v), (year + 1) % 10 == 0 ? 'w' : 'v');
            m.values.push_back(v * (thousandths ? 0.001 : 0.01));
            m.lines.push_back(d.line);
        }
        d.end_line();
        out.push_back(m);
    }
}

// Compact raw series: a header of count (1-8) "=N", first year (11-18) "=I ", name (22-33),
// exponent (69-71) and format (72-79) and "~", then the values `per` a line in fields of `width`.
// A file of every third kind is written left, as other programs write it: the header's parts
// apart by one blank ("29=N 1685=I NE1533 -2(26F3.0)~"), each value left inside its field.
void write_compact(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    const bool left = r.between(0, 2) == 0;
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
        d.series = k - 1;
        // Fields of 4, 5 or 3 columns (those of 3 in 1/100 mm, whose values stay below 1000).
        const int form = r.between(0, 2);
        const int per = form == 0 ? 19 : form == 1 ? 15 : 26, width = 4 + (form == 1) - (form == 2);
        const int e = form == 2 ? -2 : r.between(-3, -2);
        if (left) {
            d.put(std::to_string(n), 'c');
            d.put("=N ", 'k');
            d.put(std::to_string(m.first), 'y');
            d.put("=I ", 'k');
            d.put(m.name, 'n');
            d.put(" ", 'f');
            d.put(std::to_string(e), 'u');
        } else {
            d.put(fmt("%8d", n), 'c');
            d.put("=N", 'k');
            d.put(fmt("%8d", m.first), 'y');
            d.put("=I ", 'k');
            d.put(fmt("%-12s", m.name.c_str()), 'n');
            d.put(std::string(35, ' '), 'f');
            d.put(fmt("%3d", e), 'u');
        }
        d.put(fmt("(%dF%d.0)~", per, width), 'k');
        if (left)
            d.left.insert(d.line);
        d.end_line();
        put_values(r, d, m, n, e == -2 ? 400 : 4000, std::pow(10.0, e), per, left ? -width : width);
        out.push_back(m);
    }
}

// Heidelberg blocks: keys (KeyCode, DateBegin, DateEnd, Length, Unit) up to "DATA:Tree", then
// ten values a line in 6 columns. A block of every third kind has no DateEnd= (its years from
// DateBegin= and the count of its values).
void write_heidelberg(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
        d.series = k - 1;
        const bool thousandths = r.between(0, 1) == 1;
        const bool end = r.between(0, 2) != 0;
        const auto key = [&](const char* name, const std::string& value, char place) {
            d.put(name, 'k');
            d.put(value, place);
            d.end_line();
        };
        d.put("HEADER:", 'k');
        d.end_line();
        key("KeyCode=", m.name, 'n');
        key("DateBegin=", std::to_string(m.first), 'y');
        if (end)
            key("DateEnd=", std::to_string(m.first + n - 1), 'y');
        key("Length=", std::to_string(n), 'c');
        key("Unit=", thousandths ? "1/1000 mm" : "1/100 mm", 'u');
        d.put("DATA:Tree", 'k');
        d.end_line();
        put_values(r, d, m, n, thousandths ? 4000 : 400, thousandths ? 0.001 : 0.01, 10, 6);
        out.push_back(m);
    }
}

// A Tucson chronology: three title lines, then decade lines of site (1-6), year (7-10) and ten
// pairs of value (4 columns, thousandths) and depth (3); the first line from the first year's
// pair, years without data before it and after the last year written 9990 and depth 0 (a line
// of them closing a chronology that ends in a year ending in 9). The title lines are those of
// published files (the site in columns 1-6, the line's number, text) or, for a site whose first
// letter is the 2nd, 4th, ... of the alphabet, the chronology writers' own (the name in columns
// 21-40 after blanks, then two lines of options, the last longer than a decade line).
void write_chronology(core::Rng& r, Draft& d, std::vector<Made>& out) {
    std::string site = draw_name(r, 1);
    site = fmt("%-6.6s", site.c_str());
    Made m{core::rtrim(site), r.between(1600, 1980), {}, {}, {}, 0, 0.0, 0};
    const bool own = (site[0] - 'A') % 2 == 1;
    const char* const options[] = {
        "Neg Exp       , Mean          , Ratios        , Biweight      , Full pool",
        "Standard      , No signal-free, Site RCS      , Mean          , STD           , Uncorrected   , "
        "Full"};
    for (int t = 1; t <= 3; ++t) {
        if (own)
            d.put(t == 1 ? fmt("%20s%-20s", "", "Known values forest") : std::string(options[t - 2]), 'k');
        else
            d.put(fmt("%-6s %d %-50s", site.c_str(), t, t == 1 ? "Known values forest" : "Synthetic title"),
                  'k');
        d.end_line();
    }
    d.series = 0;
    const int n = r.between(14, 45);
    const int offset = m.first % 10;
    const int lines = (n + offset) / 10 + 1;
    for (int l = 0; l < lines; ++l) {
        d.put(site, 'n');
        d.put(fmt("%4d", l == 0 ? m.first : m.first - offset + 10 * l), 'y');
        for (int s = 10 * l; s < 10 * l + 10; ++s) {
            const int i = s - offset; // the year's index, 0 the first
            if (i < 0 || i >= n) {
                d.put(fmt("%4d", 9990), 'f');
                d.put(fmt("%3d", 0), 'f');
                continue;
            }
            const int v = r.between(0, 2500), depth = r.between(1, 60);
            d.put(fmt("%4d", v), 'v');
            d.put(fmt("%3d", depth), s % 10 == 9 ? 'w' : 'd');
            m.values.push_back(v / 1000.0);
            m.depths.push_back(depth);
            m.lines.push_back(d.line);
        }
        d.end_line();
    }
    out.push_back(m);
}

// A pith file beside a Tucson raw file: a line a series, name (1-10), pith year (11-16) and
// distance in cm (17-24, one or two decimals).
void write_pith(core::Rng& r, Sample& s) {
    Draft raw;
    write_tucson(r, raw, s.series);
    s.raw = raw.text;
    for (Made& m : s.series) {
        s.file.series = static_cast<int>(&m - s.series.data());
        m.pith_year = m.first - r.between(1, 30);
        const bool two = r.between(0, 1) == 1;
        const double cm = two ? r.between(1, 1500) / 100.0 : r.between(1, 150) / 10.0;
        m.pith_mm = cm * 10.0;
        m.pith_line = s.file.line;
        s.file.put(fmt("%-10s", m.name.c_str()), 'n');
        s.file.put(fmt("%6d", m.pith_year), 'y');
        s.file.put(fmt("%8.*f", two ? 2 : 1, cm), 'w');
        s.file.end_line();
    }
}

} // namespace

const char* place_of(char code) {
    for (const PlaceCode& p : kPlaces)
        if (p.code == code)
            return p.name;
    return "?";
}

Sample write_sample(Written layout, core::Rng& r) {
    Sample s;
    switch (layout) {
    case Written::tucson:
        write_tucson(r, s.file, s.series);
        break;
    case Written::compact:
        write_compact(r, s.file, s.series);
        break;
    case Written::heidelberg:
        write_heidelberg(r, s.file, s.series);
        break;
    case Written::chronology:
        write_chronology(r, s.file, s.series);
        break;
    case Written::pith:
        write_pith(r, s);
        break;
    }
    return s;
}

} // namespace fuzzcheck
