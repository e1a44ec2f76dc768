// The one damage done to a drawn file: a character inserted, lost, doubled, turned into a letter,
// a digit or a tab, a CR put inside a line, neighbours swapped, a line end lost, a line swapped
// or repeated; where it fell and what the damaged field holds before and after.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/rng.h"
#include "testing/fuzz/damage_draw.h"

namespace fuzzcheck {

namespace {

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

// What a damage of characters did: those from a to b of the text as written replaced by `put`.
struct Edit {
    std::size_t a = 0, b = 0;
    std::string put;
};

// The series, lines and line kinds around line n (from 1) of the draft, into the hit.
void line_facts(const Draft& d, const std::vector<std::size_t>& starts, int n, Hit& h) {
    const int lines = static_cast<int>(d.line_series.size());
    const auto holds = [&](int l, char a, char b) {
        for (std::size_t i = starts[static_cast<std::size_t>(l - 1)];
             i + 1 < starts[static_cast<std::size_t>(l)]; ++i)
            if (d.places[i] == a || d.places[i] == b)
                return true;
        return false;
    };
    const auto holds_values = [&](int l) { return holds(l, 'v', 'w'); };
    h.series = d.line_series[static_cast<std::size_t>(n - 1)];
    h.values = holds_values(n);
    h.left = d.left.contains(n);
    int year_lines = 0; // the lines of the series that hold a year
    for (int l = 1; l <= lines; ++l)
        if (h.series >= 0 && d.line_series[static_cast<std::size_t>(l - 1)] == h.series) {
            h.first_line = h.first_line == 0 ? l : h.first_line;
            h.last_line = l;
            year_lines += holds(l, 'y', 'y') ? 1 : 0;
        }
    h.sole_year = year_lines == 1 && holds(n, 'y', 'y');
    h.first_left = h.first_line > 0 && d.left.contains(h.first_line);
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
        e.put.assign(1, '\t'); // not from a literal: gcc 12 warns of a false overlap there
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

} // namespace

std::string trimmed(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && blank(s[a]))
        ++a;
    while (b > a && blank(s[b - 1]))
        --b;
    return s.substr(a, b - a);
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

} // namespace fuzzcheck
