#include "testing/fuzz/damage_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "testing/fixtures.h"
#include "testing/fuzz/reader_check.h"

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

const char* place_of(char code) {
    for (const PlaceCode& p : kPlaces)
        if (p.code == code)
            return p.name;
    return "?";
}

// A file as it is written: its text, the place and field of each character (a field being what
// one put() wrote, counted from 1 in its line; 0 a line end), the series of each line (from 0,
// -1 none), the number of the line being written and the series being written.
struct Draft {
    std::string text, places;
    std::vector<int> fields;
    std::vector<int> line_series;
    std::set<int> left; // the lines written left (values inside their fields, header parts apart)
    int line = 1, field = 0, series = -1;
    void put(const std::string& s, char place) {
        ++field;
        text += s;
        places.append(s.size(), place);
        fields.insert(fields.end(), s.size(), field);
    }
    void end_line() {
        text += '\n';
        places += '\n';
        fields.push_back(0);
        line_series.push_back(series);
        ++line;
        field = 0;
    }
};

// One series as written: its values (mm; a chronology's in index units with their depths) from
// its first year, the line each stands on; a pith file's year and distance (mm) and line.
struct Made {
    std::string name;
    int first = 0;
    std::vector<double> values;
    std::vector<int> depths;
    std::vector<int> lines;
    int pith_year = 0;
    double pith_mm = 0.0;
    int pith_line = 0;
};

// A written file: the file damaged (for a pith try, the pith file; `raw` the raw file beside).
struct Sample {
    Draft file;
    std::string raw;
    std::vector<Made> series;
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

// ---- the damage

int line_at(const std::string& text, std::size_t at) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The start of each line of a text (its last line ended), and one past its end.
std::vector<std::size_t> line_starts(const std::string& t) {
    std::vector<std::size_t> at = {0};
    for (std::size_t i = 0; i < t.size(); ++i)
        if (t[i] == '\n')
            at.push_back(i + 1);
    return at;
}

bool blank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
}

// What a damage of characters did: those from a to b of the text as written replaced by `put`.
struct Edit {
    std::size_t a = 0, b = 0;
    std::string put;
};

// The series, lines and line kinds around line n (from 1) of the draft, into the hit.
void line_facts(const Draft& d, const std::vector<std::size_t>& starts, int n, Hit& h) {
    const int lines = static_cast<int>(d.line_series.size());
    const auto holds_values = [&](int l) {
        for (std::size_t i = starts[static_cast<std::size_t>(l - 1)];
             i + 1 < starts[static_cast<std::size_t>(l)]; ++i)
            if (d.places[i] == 'v' || d.places[i] == 'w')
                return true;
        return false;
    };
    h.series = d.line_series[static_cast<std::size_t>(n - 1)];
    h.values = holds_values(n);
    h.left = d.left.contains(n);
    for (int l = 1; l <= lines; ++l)
        if (h.series >= 0 && d.line_series[static_cast<std::size_t>(l - 1)] == h.series) {
            h.first_line = h.first_line == 0 ? l : h.first_line;
            h.last_line = l;
        }
    h.fields = 0;
    for (std::size_t i = starts[static_cast<std::size_t>(n - 1)]; i + 1 < starts[static_cast<std::size_t>(n)];
         ++i)
        h.fields = std::max(h.fields, d.fields[i]);
    if (n < lines) {
        h.next_series = d.line_series[static_cast<std::size_t>(n)];
        h.next_values = holds_values(n + 1);
    }
}

// Where a damage may fall: anywhere; or (a try of every sixth kind each) on the file's first
// line, on its first line of values, where a reader meets what it takes the file's layout and
// first series from, or on the characters of one part of the file other than its values (names,
// years, counts, units, markers, keys and titles, depths: a part drawn among those the file
// holds), which are few beside the values and carry most of the readers' rules. A line damage
// drawn to a part's characters falls anywhere.
struct Span {
    int first = 1, last = 0;
    char place = 0; // the part's place code (0: any)
};
Span damage_span(const Draft& d, const std::vector<std::size_t>& starts, core::Rng& r) {
    const int lines = static_cast<int>(starts.size()) - 1;
    const int where = r.between(0, 5);
    if (where == 0)
        return {1, 1, 0};
    if (where == 1)
        for (int l = 1; l <= lines; ++l)
            for (std::size_t i = starts[static_cast<std::size_t>(l - 1)];
                 i < starts[static_cast<std::size_t>(l)]; ++i)
                if (d.places[i] == 'v' || d.places[i] == 'w')
                    return {l, l, 0};
    if (where == 2) {
        std::string parts;
        for (const char p : d.places)
            if (std::string_view("nyceukd").find(p) != std::string_view::npos &&
                parts.find(p) == std::string::npos)
                parts += p;
        std::sort(parts.begin(), parts.end()); // the draw alike whatever part comes first
        if (!parts.empty())
            return {1, lines,
                    parts[static_cast<std::size_t>(r.between(0, static_cast<int>(parts.size()) - 1))]};
    }
    return {1, lines, 0};
}

// A line swapped with the next, or repeated: the hit, the text changed.
Hit damage_lines(Draft& d, const std::vector<std::size_t>& starts, Damage damage, Span span, core::Rng& r) {
    std::string& t = d.text;
    Hit h;
    const int lines = static_cast<int>(starts.size()) - 1;
    const auto line_text = [&](int n) {
        return t.substr(starts[static_cast<std::size_t>(n - 1)],
                        starts[static_cast<std::size_t>(n)] - starts[static_cast<std::size_t>(n - 1)] - 1);
    };
    const int last = damage == Damage::swapped ? std::min(span.last, lines - 1) : span.last;
    if (lines < 2 || last < span.first)
        return h;
    const int n = r.between(span.first, last);
    h.line = n;
    line_facts(d, starts, n, h);
    h.place = h.values ? 'L' : 'H';
    h.before = line_text(n);
    h.after = damage == Damage::swapped ? line_text(n + 1) : h.before;
    const std::size_t at = starts[static_cast<std::size_t>(n - 1)];
    if (damage == Damage::swapped)
        t = t.substr(0, at) + h.after + "\n" + h.before + "\n" +
            t.substr(starts[static_cast<std::size_t>(n + 1)]);
    else
        t.insert(at, h.before + "\n");
    return h;
}

// The characters of the span a damage of characters may fall on: any (a character inserted before
// it), a line end (but the last), a character but a letter (turned into one), a digit, a blank
// (turned into a tab), a character with one before it in its line (a CR put between them), a
// character with an unlike one after it in its line (the two swapped), any but a line end; only
// those of the part `place` where one is given.
std::vector<std::size_t> damage_places(const Draft& d, Damage damage, std::size_t from, std::size_t to,
                                       char place) {
    const std::string& t = d.text;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    std::vector<std::size_t> at;
    for (std::size_t i = from; i < to; ++i) {
        const char c = t[i];
        const bool ok = damage == Damage::inserted   ? true
                        : damage == Damage::line_end ? c == '\n' && i + 1 < t.size()
                        : damage == Damage::letter   ? c != '\n' && !letter(c)
                        : damage == Damage::digit    ? digit(c)
                        : damage == Damage::tab      ? c == ' '
                        : damage == Damage::cr       ? c != '\n' && i > 0 && t[i - 1] != '\n'
                        : damage == Damage::transposed
                            ? c != '\n' && i + 1 < t.size() && t[i + 1] != '\n' && t[i + 1] != c
                            : c != '\n';
        if (ok && (place == 0 || d.places[i] == place))
            at.push_back(i);
    }
    return at;
}

// The edit a damage of characters makes at character i.
Edit draw_edit(const std::string& t, Damage damage, std::size_t i, core::Rng& r) {
    Edit e{i, i + 1, ""};
    switch (damage) {
    case Damage::inserted: {
        static const std::string kInserted = " 0123456789.-";
        e = {i, i,
             std::string(
                 1,
                 kInserted[static_cast<std::size_t>(r.between(0, static_cast<int>(kInserted.size()) - 1))])};
        break;
    }
    case Damage::doubled:
        e = {i, i, std::string(1, t[i])};
        break;
    case Damage::letter: {
        const int k = r.between(0, 51);
        e.put = std::string(1, static_cast<char>(k < 26 ? 'A' + k : 'a' + k - 26));
        break;
    }
    case Damage::digit:
        e.put = std::string(1, static_cast<char>('0' + (t[i] - '0' + r.between(1, 9)) % 10));
        break;
    case Damage::tab:
        // The blank alone, or the run of blanks it stands in.
        if (r.between(0, 1) == 1) {
            while (e.a > 0 && t[e.a - 1] == ' ')
                --e.a;
            while (e.b < t.size() && t[e.b] == ' ')
                ++e.b;
        }
        e.put = "\t";
        break;
    case Damage::cr:
        e = {i, i, "\r"};
        break;
    case Damage::transposed:
        e = {i, i + 2, std::string{t[i + 1], t[i]}};
        break;
    default: // deleted, line end lost
        break;
    }
    return e;
}

// The damaged field of a damage of characters: as written, its own characters after the edit,
// and what its columns hold in the damaged text `now`.
void damaged_field(const Draft& d, const Edit& e, std::size_t anchor, std::size_t ls, Damage damage,
                   const std::string& now, Hit& h) {
    const std::string& t = d.text;
    h.field = d.fields[anchor];
    std::size_t fs = anchor, fe = anchor + 1;
    while (fs > ls && d.fields[fs - 1] == h.field)
        --fs;
    while (fe < t.size() && t[fe] != '\n' && d.fields[fe] == h.field)
        ++fe;
    h.before = t.substr(fs, fe - fs);
    h.at_columns = now.substr(fs, fe - fs);
    h.at_columns = h.at_columns.substr(0, h.at_columns.find('\n'));
    if (damage == Damage::transposed) { // the field's own columns, one of them maybe its neighbour's
        h.after = h.at_columns;
        h.inside = true;
        h.edge = anchor + 1 == fe;
        return;
    }
    const bool here = anchor >= fs && anchor < fe;
    for (std::size_t k = fs; k <= fe; ++k) {
        if (k == e.a && here)
            h.after += e.put;
        if (k < fe && !(e.a <= k && k < e.b))
            h.after += t[k];
    }
    h.inside = trimmed(h.at_columns) == trimmed(h.after);
}

// Damages the draft's text once, drawn among what the damage can hit in the span drawn; returns
// where it fell (line 0: nowhere to fall).
Hit damage_text(Draft& d, Damage damage, core::Rng& r) {
    if (damage == Damage::none)
        return {};
    std::string& t = d.text;
    const std::vector<std::size_t> starts = line_starts(t);
    const Span span = damage_span(d, starts, r);
    if (damage == Damage::swapped || damage == Damage::repeated)
        return damage_lines(d, starts, damage, span, r);
    std::vector<std::size_t> at = damage_places(d, damage, starts[static_cast<std::size_t>(span.first - 1)],
                                                starts[static_cast<std::size_t>(span.last)], span.place);
    if (at.empty()) // nothing of its kind in the span: the whole file
        at = damage_places(d, damage, 0, t.size(), 0);
    if (at.empty())
        return {};
    const std::size_t i = at[static_cast<std::size_t>(r.between(0, static_cast<int>(at.size()) - 1))];
    const Edit e = draw_edit(t, damage, i, r);
    // The character the damage falls on: a character added at the end of a line belongs to the
    // line's last field.
    const std::size_t anchor = e.a == e.b && t[e.a] == '\n' && e.a > 0 ? e.a - 1 : e.a;
    const int n = line_at(t, anchor);
    const std::size_t ls = starts[static_cast<std::size_t>(n - 1)];
    Hit h;
    h.line = n;
    h.place = d.places[anchor];
    h.joined = damage == Damage::line_end;
    h.was = e.a == e.b ? 0 : t[e.a];
    h.put = e.put.empty() ? 0 : e.put[0];
    h.column = static_cast<int>(anchor - ls) + 1;
    const auto name_at = [&](std::size_t k) { return k < t.size() && d.places[k] == 'n'; };
    h.at_name = name_at(anchor) || (anchor > ls && name_at(anchor - 1)) ||
                (damage == Damage::transposed && name_at(anchor + 1));
    line_facts(d, starts, n, h);
    std::string now = t.substr(0, e.a) + e.put + t.substr(e.b);
    if (h.joined) {
        h.before = t.substr(ls, starts[static_cast<std::size_t>(n)] - ls - 1);
        h.after = now.substr(ls, now.find('\n', ls) - ls);
    } else {
        damaged_field(d, e, anchor, ls, damage, now, h);
    }
    t = std::move(now);
    return h;
}

// ---- the readings against the values written

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

// Whether a text names a year itself: the year as a number of its own, neither inside a longer
// one nor a bound of a span ("1963", not "1960-1969", "1960 to 1969" or "19634"). A decade said
// for a value read wrong leaves the user to look for it among ten.
bool names_year_itself(const std::string& t, int year) {
    const std::string y = std::to_string(year);
    const auto digit = [&](std::size_t i) {
        return i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])) != 0;
    };
    for (std::size_t p = t.find(y); p != std::string::npos; p = t.find(y, p + 1)) {
        const std::size_t e = p + y.size();
        if ((p > 0 && std::isalnum(static_cast<unsigned char>(t[p - 1])) != 0) || digit(e))
            continue;
        const bool after_span = (p >= 2 && t[p - 1] == '-' && digit(p - 2)) ||
                                (p >= 5 && t.compare(p - 4, 4, " to ") == 0 && digit(p - 5));
        const bool before_span =
            (e < t.size() && t[e] == '-' && digit(e + 1)) || (t.compare(e, 4, " to ") == 0 && digit(e + 4));
        if (!after_span && !before_span)
            return true;
    }
    return false;
}

// What one program's reading came to against the series written.
struct Finding {
    std::string wrong, lost; // the first unsaid value of each kind (empty: none)
    std::string differed;    // the first value read otherwise or lost, said or not
    std::string no_year;     // the first value read otherwise on a named line, its year not named there
    bool refused = false;    // a value of the file not read, said
};

class Judge {
  public:
    Judge(const Sample& s, const Hit& h, Damage damage, Layout layout, const Reading& r, const char* who)
        : s_(s), h_(h), damage_(damage), layout_(layout), r_(r), who_(who) {}

    // The line a value written at line n stands on in the damaged file.
    int now(int n) const {
        switch (damage_) {
        case Damage::line_end:
            return n > h_.line ? n - 1 : n;
        case Damage::swapped:
            return n == h_.line ? n + 1 : n == h_.line + 1 ? h_.line : n;
        case Damage::repeated:
            return n > h_.line ? n + 1 : n;
        default:
            return n;
        }
    }

    // The damaged lines named (both of two lines swapped, the copy of a line repeated), or line n.
    bool said_line(int n) const {
        const bool two = damage_ == Damage::swapped || damage_ == Damage::repeated;
        return std::any_of(r_.said.begin(), r_.said.end(), [&](const std::string& t) {
            return names_line(t, h_.line) || (two && names_line(t, h_.line + 1)) ||
                   (n > 0 && names_line(t, now(n)));
        });
    }
    bool said_series(const std::string& name) const {
        return std::any_of(r_.said.begin(), r_.said.end(),
                           [&](const std::string& t) { return names_word(t, name); });
    }
    // A value lost is said where its line, series or year is named, or where the file, or the
    // rest of it, is said not read (Vimo's list showing the file as of another layout).
    bool said_lost(const Made& m, int n, int year) const {
        if (said_line(n) || said_series(m.name) || listed_otherwise(r_, layout_))
            return true;
        return std::any_of(r_.said.begin(), r_.said.end(), [&](const std::string& t) {
            return names_year(t, year) || t.find("not read") != std::string::npos ||
                   t.find("unknown") != std::string::npos;
        });
    }

    // The year of a value read otherwise named by a text that names its line (as said_line).
    bool said_year(int n, int year) const {
        const bool two = damage_ == Damage::swapped || damage_ == Damage::repeated;
        return std::any_of(r_.said.begin(), r_.said.end(), [&](const std::string& t) {
            return (names_line(t, h_.line) || (two && names_line(t, h_.line + 1)) ||
                    (n > 0 && names_line(t, now(n)))) &&
                   names_year_itself(t, year);
        });
    }

    // A value read otherwise (year 0: a series or name, no value's year): said where its line is
    // named, counted apart where no text naming the line names its year.
    void wrong(Finding& f, int line, int year, const std::string& what) const {
        if (f.differed.empty())
            f.differed = std::string(who_) + ": " + what;
        if (!said_line(line)) {
            if (f.wrong.empty())
                f.wrong = std::string(who_) + ": " + what;
        } else if (year != 0 && f.no_year.empty() && !said_year(line, year)) {
            f.no_year = std::string(who_) + ": " + what + ", its year not named";
        }
    }
    void lost(Finding& f, const Made& m, int line, int year, const std::string& what) const {
        if (f.differed.empty())
            f.differed = std::string(who_) + ": " + what;
        if (said_lost(m, line, year))
            f.refused = true;
        else if (f.lost.empty())
            f.lost = std::string(who_) + ": " + what;
    }

    // The written series each series read stands for (-1: none the file holds): by name, a
    // chronology by its order; a name read otherwise paired in file order with the written
    // series nobody read, said unless the damage touched the name.
    std::vector<int> pair_series(Finding& f, bool chronology) const {
        std::vector<bool> paired(s_.series.size(), false);
        std::vector<int> pair_of(r_.series.size(), -1);
        for (std::size_t i = 0; i < r_.series.size(); ++i)
            for (std::size_t k = 0; k < s_.series.size(); ++k)
                if (chronology || (!paired[k] && r_.series[i].name == s_.series[k].name)) {
                    pair_of[i] = static_cast<int>(k);
                    paired[k] = true;
                    break;
                }
        for (std::size_t i = 0, k = 0; i < r_.series.size(); ++i) {
            if (pair_of[i] >= 0)
                continue;
            while (k < s_.series.size() && paired[k])
                ++k;
            const Series& x = r_.series[i];
            if (k == s_.series.size()) {
                wrong(f, 0, 0, "series \"" + x.name + "\" read, which the file does not hold");
                continue;
            }
            pair_of[i] = static_cast<int>(k);
            paired[k] = true;
            if (!h_.at_name)
                wrong(f, 0, 0, "series \"" + s_.series[k].name + "\" read as \"" + x.name + "\"");
        }
        return pair_of;
    }

    Finding raw_values(bool chronology) const {
        Finding f;
        // Each written series: the years read as written, and those read otherwise (a value
        // read otherwise is no value lost).
        std::vector<std::set<int>> got(s_.series.size()), otherwise(s_.series.size());
        const std::vector<int> pair_of = pair_series(f, chronology);
        for (std::size_t i = 0; i < r_.series.size(); ++i) {
            if (pair_of[i] < 0) // a series the file does not hold, found above
                continue;
            const Series& x = r_.series[i];
            const Made& m = s_.series[static_cast<std::size_t>(pair_of[i])];
            for (std::size_t j = 0; j < x.values.size(); ++j) {
                const int year = x.first + static_cast<int>(j);
                const long at = year - m.first;
                const bool there = at >= 0 && at < static_cast<long>(m.values.size());
                const auto a = static_cast<std::size_t>(there ? at : 0);
                const int line = there ? m.lines[a] : 0;
                const bool data = chronology ? x.flags[j] > 0 : x.flags[j] == 1;
                const std::string where = "\"" + m.name + "\" " + std::to_string(year) + " read ";
                if (!data) { // a chronology's year without data is lost, if the file holds it
                    if (chronology)
                        continue;
                    if (there)
                        otherwise[static_cast<std::size_t>(pair_of[i])].insert(year);
                    wrong(
                        f, line, year,
                        where + "as a missing ring, " +
                            (there ? "written " + fmt("%g", m.values[a]) : "a year the file does not hold"));
                    continue;
                }
                if (!there) {
                    wrong(f, 0, year, where + fmt("%g", x.values[j]) + ", a year the file does not hold");
                } else if (!near(x.values[j], m.values[a]) || (chronology && x.flags[j] != m.depths[a])) {
                    otherwise[static_cast<std::size_t>(pair_of[i])].insert(year);
                    wrong(f, line, year,
                          where + fmt("%g", x.values[j]) + (chronology ? fmt(" depth %d", x.flags[j]) : "") +
                              ", written " + fmt("%g", m.values[a]) +
                              (chronology ? fmt(" depth %d", m.depths[a]) : "") +
                              fmt(" (line %d)", now(line)));
                } else {
                    got[static_cast<std::size_t>(pair_of[i])].insert(year);
                }
            }
        }
        for (std::size_t k = 0; k < s_.series.size(); ++k) {
            const Made& m = s_.series[k];
            for (std::size_t j = 0; j < m.values.size(); ++j) {
                const int year = m.first + static_cast<int>(j);
                if (!got[k].contains(year) && !otherwise[k].contains(year)) {
                    lost(f, m, m.lines[j], year,
                         "\"" + m.name + "\" " + std::to_string(year) + " not read" +
                             fmt(" (line %d)", now(m.lines[j])));
                    break;
                }
            }
        }
        return f;
    }

    Finding pith_values() const {
        Finding f;
        for (std::size_t k = 0; k < s_.series.size(); ++k) {
            const Made& m = s_.series[k];
            // The pith reader names a pith line by its series.
            const auto said = [&] { return said_line(m.pith_line) || said_series(m.name); };
            if (k >= r_.series.size() || k >= r_.piths.size() || r_.series[k].name != m.name) {
                const std::string what = std::string(who_) + ": the raw file beside the pith file not read";
                f.differed = what;
                if (f.lost.empty())
                    f.lost = what;
                continue;
            }
            const Reading::Pith& p = r_.piths[k];
            if (p.year != m.pith_year || !near(p.mm, m.pith_mm)) {
                const std::string what = std::string(who_) + ": \"" + m.name + "\" pith " +
                                         std::to_string(p.year) + fmt(" at %g mm", p.mm) + ", written " +
                                         std::to_string(m.pith_year) + fmt(" at %g mm", m.pith_mm) +
                                         fmt(" (line %d)", now(m.pith_line));
                if (f.differed.empty())
                    f.differed = what;
                if (f.wrong.empty() && !said())
                    f.wrong = what;
            }
        }
        return f;
    }

  private:
    const Sample& s_;
    const Hit& h_;
    Damage damage_;
    Layout layout_;
    const Reading& r_;
    const char* who_;
};

// The damaged file around its damaged line, and what each program said, for a fault's text.
std::string context(const std::string& text, int line, const Pair& p) {
    std::string out;
    int n = 1;
    std::size_t b = 0;
    while (b <= text.size()) {
        std::size_t e = text.find('\n', b);
        if (e == std::string::npos)
            e = text.size();
        if (n >= line - 1 && n <= line + 2)
            out += fmt("\n    %3d|", n) + text.substr(b, e - b) + "|";
        if (e == text.size())
            break;
        b = e + 1;
        ++n;
    }
    for (const auto* r : {&p.kesta, &p.vimo})
        for (const std::string& t : r->said)
            out += "\n    " + std::string(r == &p.kesta ? "Kesta" : "Vimo") + " said \"" + t + "\"";
    return out;
}

// A damage that leaves other digits where digits stood: a digit turned into another, or two
// unlike digits (or a digit and a decimal point) swapped. The file holds other valid values,
// which no reader can tell.
bool other_digits(Damage damage, const Hit& h) {
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '.'; };
    return damage == Damage::digit || (damage == Damage::transposed && digit(h.was) && digit(h.put));
}

} // namespace

const char* written_name(Written w) {
    static const char* const names[] = {"Tucson raw", "compact", "Heidelberg", "chronology", "pith"};
    return names[static_cast<int>(w)];
}

const char* damage_name(Damage d) {
    static const char* const names[] = {"inserted",      "deleted",      "doubled",    "letter",
                                        "line end lost", "digit",        "tab",        "swapped",
                                        "repeated",      "CR in a line", "transposed", "none"};
    return names[static_cast<int>(d)];
}

const char* verdict_name(Verdict v) {
    static const char* const names[] = {"as written", "said",  "said, no year", "refused",
                                        "unseen",     "WRONG", "LOST"};
    return names[static_cast<int>(v)];
}

Try try_from_bytes(const std::uint8_t* data, std::size_t size) {
    Try t;
    t.layout = static_cast<Written>(size > 0 ? data[0] % kWrittenCount : 0);
    t.damage = static_cast<Damage>(size > 1 ? data[1] % kDamageCount : 0);
    std::uint32_t h = 2166136261u; // FNV-1a over the rest
    for (std::size_t i = 2; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    t.seed = h;
    return t;
}

namespace {

// A try's file written and damaged.
struct Damaged {
    Sample s;
    Hit h;
};
// The file is drawn from the seed alone (one file for every damage of a seed), the damage from
// the seed and the damage (each damage of a seed falls elsewhere).
Damaged write_damaged(const Try& t) {
    core::Rng r(t.seed);
    Damaged d{write_sample(t.layout, r), {}};
    core::Rng where(t.seed ^ (static_cast<std::uint32_t>(t.damage) + 1u) * 0x9E3779B9u);
    d.h = damage_text(d.s.file, t.damage, where);
    return d;
}

// The verdict of the two programs' readings of a try's damaged file.
Outcome judge_readings(const Try& t, const Damaged& d, const Pair& p) {
    const bool chron = t.layout == Written::chronology;
    const bool pith = t.layout == Written::pith;
    std::vector<Finding> found;
    const Layout as = chron ? Layout::chron : Layout::raw;
    const Judge kesta(d.s, d.h, t.damage, as, p.kesta, "Kesta");
    found.push_back(pith ? kesta.pith_values() : kesta.raw_values(chron));
    if (!pith)
        found.push_back(Judge(d.s, d.h, t.damage, as, p.vimo, "Vimo").raw_values(chron));
    Outcome o;
    o.place = place_of(d.h.place);
    o.line = d.h.line;
    o.hit = d.h;
    // The first silent reading; else the worst said of the programs: refused over said without
    // the year over said.
    for (const Finding& f : found) {
        const std::string& what = !f.wrong.empty() ? f.wrong : f.lost;
        if (!what.empty()) {
            o.verdict = other_digits(t.damage, d.h) ? Verdict::invisible
                        : !f.wrong.empty()          ? Verdict::wrong
                                                    : Verdict::lost;
            o.detail = what;
            break;
        }
        const Verdict v = f.refused             ? Verdict::refused
                          : !f.no_year.empty()  ? Verdict::said_no_year
                          : !f.differed.empty() ? Verdict::said
                                                : Verdict::as_written;
        if (v > o.verdict) {
            o.verdict = v;
            o.detail = v == Verdict::said_no_year ? f.no_year : f.differed;
        }
    }
    if (!o.detail.empty())
        o.detail += context(d.s.file.text, d.h.line, p);
    return o;
}

} // namespace

Outcome run_try(const Try& t) {
    const Damaged d = write_damaged(t);
    const Pair p =
        t.layout == Written::pith
            ? read_both(Layout::raw, d.s.raw, &d.s.file.text)
            : read_both(t.layout == Written::chronology ? Layout::chron : Layout::raw, d.s.file.text);
    return judge_readings(t, d, p);
}

Pair written_readings(const Try& t) {
    const Damaged d = write_damaged(t);
    Pair p;
    p.text = d.s.file.text;
    for (Reading* r : {&p.kesta, &p.vimo}) {
        r->took = true;
        for (const Made& m : d.s.series) {
            Series x{m.name, m.first, m.values, m.depths};
            if (x.flags.empty())
                x.flags.assign(m.values.size(), 1);
            r->series.push_back(std::move(x));
            r->piths.push_back({m.pith_year, m.pith_mm});
        }
    }
    return p;
}

Outcome judge(const Try& t, const Pair& p) { return judge_readings(t, write_damaged(t), p); }

// ---- the known silent classes

namespace {

// Two lines of values of one series swapped, both as long as each other: values in the other
// line's years, which no reader can tell (value lines carry no years).
bool full_lines_swapped(const Hit& h) {
    return h.values && h.next_values && h.series == h.next_series && h.before.size() == h.after.size();
}

// The usual Heidelberg units, as the check knows them: "1/10", "1/100", "1/1000" or "1/10000",
// then "mm" after one blank or none; 0 for any other text. Blanks around it are no part of it.
int usual_unit(const std::string& value) {
    const std::string u = trimmed(value);
    for (int divisor : {10, 100, 1000, 10000})
        for (const char* mm : {" mm", "mm"})
            if (u == "1/" + std::to_string(divisor) + mm)
                return divisor;
    return 0;
}

// A block's Unit= value damaged into another usual unit (a zero added or lost): no reader can
// tell it, and only a unit become unusual or unknown is to be said.
bool other_usual_unit(const Hit& h) {
    if (h.place != 'u')
        return false;
    const int was = usual_unit(h.before), now = usual_unit(h.after);
    return now != 0 && now != was;
}

constexpr unsigned kChars = damage_bit(Damage::inserted) | damage_bit(Damage::deleted) |
                            damage_bit(Damage::doubled) | damage_bit(Damage::letter);
constexpr unsigned kAdded = damage_bit(Damage::inserted) | damage_bit(Damage::doubled);

// A character added to a value of a compact line written left inside its fields.
bool added_to_left_compact_line(const Hit& h) { return h.left && (h.place == 'v' || h.place == 'w'); }

// A digit lost from or added to the first year of a compact header written left: another year.
bool year_of_left_header(const Hit& h) {
    return h.left && h.place == 'y' && !h.after.empty() &&
           h.after.find_first_not_of("0123456789") == std::string::npos;
}

// A digit and a blank swapped across the edge of two fields of a compact line (" 313 74" as
// " 31 374"): both fields hold a number.
bool swapped_across_field_edge(const Hit& h) {
    return h.edge && (h.place == 'v' || h.place == 'w') && (h.was == ' ' || h.put == ' ');
}

// A CR in the first line of a Tucson file, inside its values.
bool cr_in_first_tucson_line(const Hit& h) { return h.line == 1 && h.values; }

// A CR in a Heidelberg block's key line (KeyCode=, DateBegin=, ...).
bool cr_in_key_line(const Hit& h) { return h.series >= 0 && !h.values && h.place != 'H' && h.place != 'L'; }

// Two letters of a Heidelberg KeyCode= key swapped ("eKyCode=").
bool key_code_swapped(const Hit& h) { return h.place == 'k' && h.before == "KeyCode="; }

// A CR inside a chronology's decade line.
bool cr_in_decade_line(const Hit& h) { return h.values; }

const std::vector<Silent> kKnown = {
    {"full-lines-swapped", Written::compact, damage_bit(Damage::swapped), Verdict::wrong, full_lines_swapped,
     "two lines of values of one series swapped, as long as each other",
     "lasting: the values stand in the other line's years, and value lines carry no years"},
    {"full-lines-swapped", Written::heidelberg, damage_bit(Damage::swapped), Verdict::wrong,
     full_lines_swapped, "two lines of values of one series swapped, as long as each other",
     "lasting: the values stand in the other line's years, and value lines carry no years"},
    {"unit", Written::heidelberg, kChars, Verdict::wrong, other_usual_unit,
     "a character of a block's Unit= value damaged into another usual unit",
     "lasting: a zero added or lost leaves another usual unit (1/1000 mm as 1/10000 mm), which no reader "
     "can tell; a unit become unusual (1/1009 mm, 11/100 mm) is said"},
    {"swap-across-edge", Written::compact, damage_bit(Damage::transposed), Verdict::wrong,
     swapped_across_field_edge, "a digit and a blank swapped across the edge of two fields of a compact line",
     "lasting: both fields hold a number in its columns, which no reader can tell from the written"},
    {"left-header-year", Written::compact, kAdded | damage_bit(Damage::deleted), Verdict::wrong,
     year_of_left_header, "a digit lost from or added to the first year of a compact header written left",
     "lasting: the header's parts stand apart by blanks, not in columns, and the year left (169 for 1629) "
     "is another year, which no reader can tell"},
    {"left-compact-added", Written::compact, kAdded, Verdict::wrong, added_to_left_compact_line,
     "a character added to a value of a compact line written left",
     "to mend: the line, off its grid, is read by its columns unsaid (\"3720\" as \"34720\" reads 3472 "
     "and shifts the values after it)"},
    {"cr-first-line", Written::tucson, damage_bit(Damage::cr), Verdict::lost, cr_in_first_tucson_line,
     "a CR inside the values of a Tucson file's first line",
     "to mend: the years of that line are dropped without a word"},
    {"cr-key-line", Written::heidelberg, damage_bit(Damage::cr), Verdict::wrong, cr_in_key_line,
     "a CR inside a Heidelberg block's key line",
     "to mend: the line is read as two, its key's value cut at the CR (KeyCode= FK3869 left no name, "
     "DateBegin=181\\r5 read as 181) with no line named"},
    {"key-code-swapped", Written::heidelberg, damage_bit(Damage::transposed), Verdict::wrong,
     key_code_swapped, "two letters of a block's KeyCode= key swapped (\"eKyCode=\")",
     "to mend: the key no reader knows is passed over without its line, said only as \"a series without "
     "a name is named in_1\""},
    {"cr-decade-line", Written::chronology, damage_bit(Damage::cr), Verdict::lost, cr_in_decade_line,
     "a CR inside a chronology's decade line",
     "to mend: Kesta refuses the chronology naming the line by a count that takes the CR for a line "
     "end (line 7 for 6)"},
};

} // namespace

const std::vector<Silent>& known_silent() { return kKnown; }

std::vector<const Silent*> covering(const Try& t, const Hit& h) {
    std::vector<const Silent*> out;
    for (const Silent& k : known_silent())
        if (k.layout == t.layout && (k.damages & damage_bit(t.damage)) != 0 && k.covers(h))
            out.push_back(&k);
    return out;
}

const Silent* known_class(const Try& t, const Outcome& o) {
    for (const Silent* k : covering(t, o.hit))
        if (k->verdict == o.verdict)
            return k;
    return nullptr;
}

// ---- the sweep and its table of verdicts

namespace {

const char* const kLine = "%-11s %-14s %5s  %-13s  %-20s %5s  %s";

std::string verdict_line(const Try& t, const Outcome& o) {
    std::string known;
    for (const Silent* k : covering(t, o.hit))
        known += std::string(known.empty() ? "" : "+") + k->key;
    return fmt(kLine, written_name(t.layout), damage_name(t.damage), std::to_string(t.seed).c_str(),
               verdict_name(o.verdict), o.place.c_str(), std::to_string(o.line).c_str(),
               known.empty() ? "-" : known.c_str());
}

// A table's lines of tries by their try (layout, damage, seed: the line's first 32 characters);
// heading and comment lines aside.
std::vector<std::pair<std::string, std::string>> by_try(const std::string& table) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t b = 0;
    while (b < table.size()) {
        std::size_t e = table.find('\n', b);
        if (e == std::string::npos)
            e = table.size();
        std::string line = table.substr(b, e - b);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] != '#' && !line.starts_with("layout "))
            out.emplace_back(line.substr(0, 32), line);
        b = e + 1;
    }
    return out;
}

} // namespace

Sweep sweep(int tries) {
    Sweep out;
    out.rates = fmt("%-11s %-14s %6s %8s %6s %8s %8s %6s %6s %7s %8s %7s %9s\n", "layout", "damage", "tries",
                    "as read", "said", "no year", "refused", "wrong", "lost", "unseen", "silent %", "said %",
                    "refused %");
    out.verdicts = fmt(kLine, "layout", "damage", "seed", "verdict", "place", "line", "known") + "\n";
    const std::vector<Silent>& known = known_silent();
    std::vector<int> met(known.size(), 0); // tries each known silent class passed
    for (int l = 0; l < kWrittenCount; ++l)
        for (int d = 0; d < kDamageCount; ++d) {
            int count[7] = {0, 0, 0, 0, 0, 0, 0}; // by verdict
            for (int i = 1; i <= tries; ++i) {
                const Try t{static_cast<Written>(l), static_cast<Damage>(d), static_cast<std::uint32_t>(i)};
                const Outcome o = run_try(t);
                ++count[static_cast<int>(o.verdict)];
                out.verdicts += verdict_line(t, o) + "\n";
                if (o.verdict != Verdict::wrong && o.verdict != Verdict::lost)
                    continue;
                if (const Silent* k = known_class(t, o); k != nullptr)
                    ++met[static_cast<std::size_t>(k - known.data())];
                else
                    out.faults.push_back(
                        fmt("%s, %s, seed %d: ", written_name(t.layout), damage_name(t.damage), i) +
                        (o.verdict == Verdict::wrong ? "read wrong" : "lost") + ", damage in the " + o.place +
                        fmt(" on line %d", o.line) +
                        (o.hit.field > 0 ? fmt(", field %d of %d", o.hit.field, o.hit.fields) : "") + " (\"" +
                        o.hit.before + "\" -> \"" + o.hit.after + "\"): " + o.detail);
            }
            const auto rate = [&](int n) { return 100.0 * n / std::max(tries, 1); };
            const auto n = [&](Verdict v) { return count[static_cast<int>(v)]; };
            out.rates += fmt("%-11s %-14s %6d %8d %6d %8d %8d %6d %6d %7d %7.1f%% %6.1f%% %8.1f%%\n",
                             written_name(static_cast<Written>(l)), damage_name(static_cast<Damage>(d)),
                             tries, n(Verdict::as_written), n(Verdict::said), n(Verdict::said_no_year),
                             n(Verdict::refused), n(Verdict::wrong), n(Verdict::lost), n(Verdict::invisible),
                             rate(n(Verdict::wrong) + n(Verdict::lost)),
                             rate(n(Verdict::said) + n(Verdict::said_no_year)), rate(n(Verdict::refused)));
        }
    // The known silent classes with the tries each passed: those at 0 are no longer met.
    out.rates += "known silent classes (tries passed):\n";
    for (std::size_t k = 0; k < known.size(); ++k) {
        std::string damages;
        for (int d = 0; d < kDamageCount; ++d)
            if ((known[k].damages & damage_bit(static_cast<Damage>(d))) != 0)
                damages += std::string(damages.empty() ? "" : "/") + damage_name(static_cast<Damage>(d));
        out.rates += fmt("%5d  %s (%s, %s, %s): ", met[k], known[k].key, written_name(known[k].layout),
                         damages.c_str(), known[k].verdict == Verdict::wrong ? "read wrong" : "lost") +
                     known[k].pattern + "\n";
    }
    return out;
}

std::vector<std::string> moved(const std::string& kept, const std::string& now) {
    const auto was = by_try(kept), is = by_try(now);
    std::map<std::string, std::string> old(was.begin(), was.end());
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [key, line] : is) {
        seen.insert(key);
        const auto it = old.find(key);
        if (it == old.end()) {
            out.push_back("new: " + line);
        } else if (it->second != line) {
            out.push_back("was: " + it->second);
            out.push_back("now: " + line);
        }
    }
    for (const auto& [key, line] : was)
        if (!seen.contains(key))
            out.push_back("gone: " + line);
    return out;
}

} // namespace fuzzcheck
