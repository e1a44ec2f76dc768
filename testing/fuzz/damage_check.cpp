#include "testing/fuzz/damage_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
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
    {'n', "name"},   {'y', "year"},   {'v', "value"},     {'w', "last value of a line"},
    {'e', "marker"}, {'c', "count"},  {'u', "unit"},      {'k', "key or title"},
    {'d', "depth"},  {'f', "filler"}, {'\n', "line end"},
};

const char* place_of(char code) {
    for (const PlaceCode& p : kPlaces)
        if (p.code == code)
            return p.name;
    return "?";
}

// A file as it is written: its text, the place of each character, the number of the line being
// written.
struct Draft {
    std::string text, places;
    int line = 1;
    void put(const std::string& s, char place) {
        text += s;
        places.append(s.size(), place);
    }
    void end_line() {
        put("\n", '\n');
        ++line;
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

// Values of 1 to `top` in file units (`mm` each), `per` a line right-aligned in fields of `width`
// columns, the last of a line marked so.
void put_values(core::Rng& r, Draft& d, Made& m, int rings, int top, double mm, int per, int width) {
    for (int i = 0; i < rings; ++i) {
        const int v = r.between(1, top);
        const bool last = (i + 1) % per == 0 || i + 1 == rings;
        d.put(fmt("%*d", width, v), last ? 'w' : 'v');
        m.values.push_back(v * mm);
        m.lines.push_back(d.line);
        if (last)
            d.end_line();
    }
}

// Tucson decadal raw series: name (1-8), year (9-12), values in 6 columns, a line a decade, the
// end marker after the last ring (999 for 0.01 mm, -9999 for 0.001 mm).
void write_tucson(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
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
            d.put(fmt("%6d", v), (year + 1) % 10 == 0 ? 'w' : 'v');
            m.values.push_back(v * (thousandths ? 0.001 : 0.01));
            m.lines.push_back(d.line);
        }
        d.end_line();
        out.push_back(m);
    }
}

// Compact raw series: a header of count (1-8) "=N", first year (11-18) "=I ", name (22-33),
// exponent (69-71) and format (72-79) and "~", then the values `per` a line in fields of `width`.
void write_compact(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
        // Fields of 4, 5 or 3 columns (those of 3 in 1/100 mm, whose values stay below 1000).
        const int form = r.between(0, 2);
        const int per = form == 0 ? 19 : form == 1 ? 15 : 26, width = 4 + (form == 1) - (form == 2);
        const int e = form == 2 ? -2 : r.between(-3, -2);
        d.put(fmt("%8d", n), 'c');
        d.put("=N", 'k');
        d.put(fmt("%8d", m.first), 'y');
        d.put("=I ", 'k');
        d.put(fmt("%-12s", m.name.c_str()), 'n');
        d.put(std::string(35, ' '), 'f');
        d.put(fmt("%3d", e), 'u');
        d.put(fmt("(%dF%d.0)~", per, width), 'k');
        d.end_line();
        put_values(r, d, m, n, e == -2 ? 400 : 4000, std::pow(10.0, e), per, width);
        out.push_back(m);
    }
}

// Heidelberg blocks: keys (KeyCode, DateBegin, DateEnd, Length, Unit) up to "DATA:Tree", then
// ten values a line in 6 columns.
void write_heidelberg(core::Rng& r, Draft& d, std::vector<Made>& out) {
    const int count = r.between(2, 3);
    for (int k = 1; k <= count; ++k) {
        int n = 0;
        Made m = draw_series(r, k, n);
        const bool thousandths = r.between(0, 1) == 1;
        const auto key = [&](const char* name, const std::string& value, char place) {
            d.put(name, 'k');
            d.put(value, place);
            d.end_line();
        };
        d.put("HEADER:", 'k');
        d.end_line();
        key("KeyCode=", m.name, 'n');
        key("DateBegin=", std::to_string(m.first), 'y');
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

// The damaged character: where it stood (its place in the file), its line, and for a lost line
// end the line joined to the next.
struct Hit {
    char place = 'f';
    int line = 0;
    bool joined = false;
};

int line_at(const std::string& text, std::size_t at) {
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// Damages one character of the draft's text, drawn among those the damage can hit.
Hit damage_text(Draft& d, Damage damage, core::Rng& r) {
    std::string& t = d.text;
    const auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (damage == Damage::none)
        return {};
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < t.size(); ++i) {
        const char c = t[i];
        const bool ok = damage == Damage::inserted   ? true
                        : damage == Damage::line_end ? c == '\n' && i + 1 < t.size()
                        : damage == Damage::letter   ? c != '\n' && !letter(c)
                        : damage == Damage::digit    ? digit(c)
                                                     : c != '\n';
        if (ok)
            at.push_back(i);
    }
    if (at.empty())
        return {};
    const std::size_t i = at[static_cast<std::size_t>(r.between(0, static_cast<int>(at.size()) - 1))];
    Hit h{d.places[i], line_at(t, i), false};
    switch (damage) {
    case Damage::inserted: {
        static const std::string kInserted = " 0123456789.-";
        if (t[i] == '\n' && i > 0) // a character added at the end of the line before
            h.place = d.places[i - 1];
        t.insert(i, 1,
                 kInserted[static_cast<std::size_t>(r.between(0, static_cast<int>(kInserted.size()) - 1))]);
        break;
    }
    case Damage::deleted:
    case Damage::line_end:
        t.erase(i, 1);
        h.joined = damage == Damage::line_end;
        break;
    case Damage::doubled:
        t.insert(i, 1, t[i]);
        break;
    case Damage::letter: {
        const int k = r.between(0, 51);
        t[i] = static_cast<char>(k < 26 ? 'A' + k : 'a' + k - 26);
        break;
    }
    case Damage::digit:
        t[i] = static_cast<char>('0' + (t[i] - '0' + r.between(1, 9)) % 10);
        break;
    case Damage::none:
        break;
    }
    return h;
}

// ---- the readings against the values written

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(a)); }

// What one program's reading came to against the series written.
struct Finding {
    std::string wrong, lost; // the first unsaid value of each kind (empty: none)
    std::string differed;    // the first value read otherwise or lost, said or not
};

class Judge {
  public:
    Judge(const Sample& s, const Hit& h, const Reading& r, const char* who)
        : s_(s), h_(h), r_(r), who_(who) {}

    // The line a value written at line n stands on in the damaged file.
    int now(int n) const { return h_.joined && n > h_.line ? n - 1 : n; }

    bool said_line(int n) const {
        return std::any_of(r_.said.begin(), r_.said.end(), [&](const std::string& t) {
            return names_line(t, h_.line) || (n > 0 && names_line(t, now(n)));
        });
    }
    bool said_series(const std::string& name) const {
        return std::any_of(r_.said.begin(), r_.said.end(),
                           [&](const std::string& t) { return names_word(t, name); });
    }
    // A value lost is said where its line, series or year is named, or where the file, or the
    // rest of it, is said not read.
    bool said_lost(const Made& m, int n, int year) const {
        if (said_line(n) || said_series(m.name))
            return true;
        return std::any_of(r_.said.begin(), r_.said.end(), [&](const std::string& t) {
            return names_year(t, year) || t.find("not read") != std::string::npos ||
                   t.find("unknown") != std::string::npos;
        });
    }

    void wrong(Finding& f, int line, const std::string& what) const {
        if (f.differed.empty())
            f.differed = std::string(who_) + ": " + what;
        if (f.wrong.empty() && !said_line(line))
            f.wrong = std::string(who_) + ": " + what;
    }
    void lost(Finding& f, const Made& m, int line, int year, const std::string& what) const {
        if (f.differed.empty())
            f.differed = std::string(who_) + ": " + what;
        if (f.lost.empty() && !said_lost(m, line, year))
            f.lost = std::string(who_) + ": " + what;
    }

    Finding raw_values(bool chronology) const {
        Finding f;
        // Each written series: the years read as written.
        std::vector<std::set<int>> got(s_.series.size());
        std::vector<bool> paired(s_.series.size(), false);
        std::vector<int> pair_of(r_.series.size(), -1);
        for (std::size_t i = 0; i < r_.series.size(); ++i)
            for (std::size_t k = 0; k < s_.series.size(); ++k)
                if (chronology || (!paired[k] && r_.series[i].name == s_.series[k].name)) {
                    pair_of[i] = static_cast<int>(k);
                    paired[k] = true;
                    break;
                }
        // A name read otherwise: paired in file order with the written series nobody read.
        for (std::size_t i = 0, k = 0; i < r_.series.size(); ++i) {
            if (pair_of[i] >= 0)
                continue;
            while (k < s_.series.size() && paired[k])
                ++k;
            const Series& x = r_.series[i];
            if (k == s_.series.size()) {
                wrong(f, 0, "series \"" + x.name + "\" read, which the file does not hold");
                continue;
            }
            pair_of[i] = static_cast<int>(k);
            paired[k] = true;
            if (h_.place != 'n')
                wrong(f, 0, "series \"" + s_.series[k].name + "\" read as \"" + x.name + "\"");
        }
        for (std::size_t i = 0; i < r_.series.size(); ++i) {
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
                    if (!chronology)
                        wrong(f, line,
                              where + "as a missing ring, " +
                                  (there ? "written " + fmt("%g", m.values[a])
                                         : "a year the file does not hold"));
                    continue;
                }
                if (!there) {
                    wrong(f, 0, where + fmt("%g", x.values[j]) + ", a year the file does not hold");
                } else if (!near(x.values[j], m.values[a]) || (chronology && x.flags[j] != m.depths[a])) {
                    wrong(f, line,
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
                if (!got[k].contains(year)) {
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
        if (n >= line - 1 && n <= line + 1)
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

} // namespace

const char* written_name(Written w) {
    static const char* const names[] = {"Tucson raw", "compact", "Heidelberg", "chronology", "pith"};
    return names[static_cast<int>(w)];
}

const char* damage_name(Damage d) {
    static const char* const names[] = {"inserted",      "deleted", "doubled", "letter",
                                        "line end lost", "digit",   "none"};
    return names[static_cast<int>(d)];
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

Outcome run_try(const Try& t) {
    core::Rng r(t.seed);
    Sample s = write_sample(t.layout, r);
    const Hit h = damage_text(s.file, t.damage, r);
    const bool chron = t.layout == Written::chronology;
    const bool pith = t.layout == Written::pith;
    const Pair p = pith ? read_both(Layout::raw, s.raw, &s.file.text)
                        : read_both(chron ? Layout::chron : Layout::raw, s.file.text);
    std::vector<Finding> found;
    const Judge kesta(s, h, p.kesta, "Kesta");
    found.push_back(pith ? kesta.pith_values() : kesta.raw_values(chron));
    if (!pith)
        found.push_back(Judge(s, h, p.vimo, "Vimo").raw_values(chron));
    Outcome o;
    o.place = place_of(h.place);
    o.line = h.line;
    for (const Finding& f : found) { // the first silent reading, else the first said
        const std::string& what = !f.wrong.empty() ? f.wrong : f.lost;
        if (!what.empty()) {
            o.verdict = t.damage == Damage::digit ? Verdict::invisible
                        : !f.wrong.empty()        ? Verdict::wrong
                                                  : Verdict::lost;
            o.detail = what;
            break;
        }
        if (!f.differed.empty() && o.verdict == Verdict::as_written) {
            o.verdict = Verdict::said;
            o.detail = f.differed;
        }
    }
    if (!o.detail.empty())
        o.detail += context(s.file.text, h.line, p);
    return o;
}

// A digit lost from the last value of a line leaves another number inside that value's columns,
// as a value written left in its columns reads: no reader can tell them apart, so this class
// stays when the readers' other silent classes are gone.
constexpr const char* kLastDigitLost =
    "lasting: a digit lost from a line's last value leaves another number inside its columns, which no "
    "reader can tell from one written so";

const std::vector<Silent>& known_silent() {
    constexpr unsigned ins = damage_bit(Damage::inserted), del = damage_bit(Damage::deleted),
                       dbl = damage_bit(Damage::doubled), let = damage_bit(Damage::letter),
                       chars = ins | del | dbl | let;
    // (A lost line end is read as written or said in every layout: no class of its own.)
    constexpr Verdict wrong = Verdict::wrong, lost = Verdict::lost;
    static const std::vector<Silent> table = {
        {Written::tucson, ins | dbl, "last value of a line", wrong,
         "a blank added inside the last value of a series' short first line (\"    330\") leaves a number "
         "inside its columns, the digit pushed past them read as the next year's value"},
        {Written::tucson, del, "last value of a line", wrong, kLastDigitLost},
        {Written::tucson, del, "value", wrong,
         "with values written left inside their own columns read as written, a digit lost inside a line "
         "leaves the values after it one column left, each inside its own columns, and the damaged value "
         "reads as another number"},
        {Written::compact, chars, "unit", wrong,
         "a damaged exponent (-93, 3, --3) is taken, and widths no tree grows are not said"},
        {Written::compact, ins | del | dbl, "year", wrong,
         "a first year of 3 digits (a digit lost) or made negative (a minus added) is taken as written; "
         "years after this one are said"},
        {Written::compact, ins | dbl | let, "key or title", wrong,
         "a character added to or changed in a header's \"=I\" marker before the name is read into the name "
         "(\"=II TO15\" gives \"I TO15\"); a format of one decimal digit more is refused"},
        {Written::heidelberg, chars, "unit", wrong,
         "a damaged unit that still reads as one is taken as written (1/1009 mm, 11/100 mm, 1/10000 mm), "
         "widths a tree may grow"},
        {Written::chronology, chars, "name|year|value|depth|filler|last value of a line", lost,
         "a damaged first decade line whose first 80 columns hold a word (\".\", a letter) is no line of "
         "numbers: Vimo lists the file as of no known layout without a word; a last depth lost leaves a "
         "year of data at depth 0"},
        {Written::chronology, del, "last value of a line", wrong, kLastDigitLost},
        {Written::pith, del, "last value of a line", wrong, kLastDigitLost},
    };
    return table;
}

const Silent* known_class(const Try& t, const Outcome& o) {
    for (const Silent& k : known_silent()) {
        if (k.layout != t.layout || (k.damages & damage_bit(t.damage)) == 0 || k.verdict != o.verdict)
            continue;
        const std::string places = std::string("|") + k.places + "|";
        if (places.find("|" + o.place + "|") != std::string::npos)
            return &k;
    }
    return nullptr;
}

std::string sweep(int tries, std::vector<std::string>* faults) {
    std::string table = fmt("%-11s %-14s %6s %8s %6s %7s %7s %7s %7s\n", "layout", "damage", "tries",
                            "as read", "said", "wrong", "lost", "unseen", "wrong %");
    const std::vector<Silent>& known = known_silent();
    std::vector<int> met(known.size(), 0); // tries each known silent class passed
    for (int l = 0; l < kWrittenCount; ++l)
        for (int d = 0; d < kDamageCount; ++d) {
            int count[5] = {0, 0, 0, 0, 0};
            for (int i = 1; i <= tries; ++i) {
                const Try t{static_cast<Written>(l), static_cast<Damage>(d), static_cast<std::uint32_t>(i)};
                const Outcome o = run_try(t);
                ++count[static_cast<int>(o.verdict)];
                if (o.verdict != Verdict::wrong && o.verdict != Verdict::lost)
                    continue;
                if (const Silent* k = known_class(t, o); k != nullptr)
                    ++met[static_cast<std::size_t>(k - known.data())];
                else if (faults != nullptr)
                    faults->push_back(
                        fmt("%s, %s, seed %d: ", written_name(t.layout), damage_name(t.damage), i) +
                        (o.verdict == Verdict::wrong ? "read wrong" : "lost") + ", damage in the " + o.place +
                        fmt(" on line %d: ", o.line) + o.detail);
            }
            table +=
                fmt("%-11s %-14s %6d %8d %6d %7d %7d %7d %6.1f%%\n", written_name(static_cast<Written>(l)),
                    damage_name(static_cast<Damage>(d)), tries, count[0], count[1], count[3], count[4],
                    count[2], 100.0 * count[3] / std::max(tries, 1));
        }
    // The known silent classes with the tries each passed: those at 0 are no longer met.
    table += "known silent classes (tries passed):\n";
    for (std::size_t k = 0; k < known.size(); ++k) {
        std::string damages;
        for (int d = 0; d < kDamageCount; ++d)
            if ((known[k].damages & damage_bit(static_cast<Damage>(d))) != 0)
                damages += std::string(damages.empty() ? "" : "/") + damage_name(static_cast<Damage>(d));
        table += fmt("%5d  %s, %s, %s in the %s: ", met[k], written_name(known[k].layout), damages.c_str(),
                     known[k].verdict == Verdict::wrong ? "read wrong" : "lost", known[k].places) +
                 known[k].why + "\n";
    }
    return table;
}

} // namespace fuzzcheck
