#include "testing/fuzz/damage_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "testing/fixtures.h"
#include "testing/fuzz/damage_draw.h"
#include "testing/fuzz/reader_check.h"

namespace fuzzcheck {

namespace {

using fixtures::fmt;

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

} // namespace fuzzcheck
