// Where a chronology begins (its name and title lines, or its first decade line), what reading
// it found that is said alike, and its first line put at its years.
#include "series/index_read.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/index_columns.h"
#include "series/late_years.h"

namespace rawfmt {

bool is_decade_line(std::string_view line) {
    IndexLine l;
    return line.size() >= 10 && line[9] != ' ' && parse_index(line, l);
}

bool index_has_data(std::string_view line) {
    if (trimmed(line).empty())
        return false;
    const std::string_view pairs = trimmed(line.size() > 10 ? line.substr(10, 71) : std::string_view());
    return pairs.empty() || pairs.find_first_not_of("90 ") != std::string_view::npos;
}

bool index_damaged(const std::string& line) {
    return !is_decade_line(line) && index_has_data(line) && holds_numbers(line);
}

std::string index_site_name(const std::string& line) {
    return core::rtrim(core::sub(line, 1, core::sub(line, 6, 1) == "-" ? 5 : 6));
}

namespace {

// Where a decade line joined to the end of a title line (its line end lost) begins, from 0: one
// of the title line's own site (columns 1-6), else a whole decade line (80 columns, no digit
// after them: a line read a few columns off may read) with a value other than 9990 that ends the
// line, as after a title of blanks and a name, the chronology writers' own, whose site is no
// title's; npos for none.
std::size_t joined_at(std::string_view line) {
    const std::string site = core::sub(line, 1, 6);
    if (!core::trim(site).empty())
        for (std::size_t p = line.find(site, 6); p != std::string_view::npos; p = line.find(site, p + 1))
            if (is_decade_line(line.substr(p)))
                return p;
    for (std::size_t p = 1; p + 80 <= line.size(); ++p) {
        const std::string_view decade = line.substr(p);
        if (index_tail(decade).empty() && decade_with_data(decade))
            return p;
    }
    return std::string_view::npos;
}

// The decade line joined to the end of a title line at `p` (joined_at): left in `line`, said with
// the line; false for none.
bool joined_decade(std::string& line, std::size_t p, int at, const std::string& file, const IndexSay& say) {
    if (p == std::string::npos)
        return false;
    const std::string decade = line.substr(p);
    IndexLine l;
    parse_index(decade, l);
    say(file + " line " + std::to_string(at) + " - a decade line joined to the title line at column " +
        std::to_string(p + 1) + ": read as " + index_site_name(decade) + "'s " + std::to_string(l.year) +
        " line");
    line = decade;
    return true;
}

// The lines of a chronology's title after its name line, up to its first decade line: a title
// holds three lines, the name line and two more. Where it holds more, the lines that repeat the
// line before them and those past the third are said as passed over.
class TitleLines {
  public:
    TitleLines(std::string_view name_line, int at) : before_(rtrimmed(name_line)), before_at_(at) {}
    // The title line numbered `at` (its text before a decade line joined to it).
    void add(std::string_view line, int at) {
        const std::string_view t = rtrimmed(line);
        if (t == before_) {
            copies_.push_back({at, before_at_});
        } else {
            ++own_;
            own_last_ = at;
            if (own_ == 3) {
                past_from_ = at;
                past_ = core::cut(core::trim(t), 24);
            }
        }
        before_.assign(t);
        before_at_ = at;
    }
    void say(const std::string& file, const IndexSay& say) const {
        if (own_ + static_cast<int>(copies_.size()) <= 2)
            return;
        for (const auto& [at, of] : copies_)
            say(file + " line " + std::to_string(at) + " - repeats line " + std::to_string(of) +
                ", passed over");
        if (own_ == 3)
            say(file + " line " + std::to_string(past_from_) +
                " - a title line past the third passed over: \"" + past_ + "\"");
        else if (own_ > 3)
            say(file + " lines " + std::to_string(past_from_) + "-" + std::to_string(own_last_) + " - " +
                std::to_string(own_ - 2) + " title lines past the third passed over");
    }

  private:
    std::string before_; // the line before, trailing blanks aside, and its number
    int before_at_ = 0;
    int own_ = 0;                             // lines that repeat none
    int past_from_ = 0, own_last_ = 0;        // the first of them past the third, and the last
    std::vector<std::pair<int, int>> copies_; // a line that repeats the line before it, and that line
    std::string past_;                        // the text of the first line past the third, cut
};

// Whether a line of numbers in a title of the published layout is a title line of codes (such as
// elevation, position and years) rather than a damaged decade line: the title's lines numbered in
// column 8 after the site (columns 1-6, not blank, the same on each), the name line 1 and this line
// the number of its place in the title (2 or 3), blanks in columns 7 and 9. `place` from 1, the
// name line's.
bool numbered_title_line(std::string_view line, std::string_view name_line, int place) {
    const std::string_view site = columns(name_line, 1, 6);
    return (place == 2 || place == 3) && !blank(site) && columns(line, 1, 6) == site &&
           columns(name_line, 7, 3) == " 1 " &&
           columns(line, 7, 3) == std::string{' ', char('0' + place), ' '};
}

} // namespace

IndexSay index_say() {
    return [](const std::string& text) { core::message(text); };
}

IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file, const IndexSay& say) {
    IndexHead h;
    // Blank lines between chronologies are no title lines.
    while (core::trim(line).empty())
        if (!next(h.status))
            return h;
    if (index_damaged(line)) {
        h.kind = IndexStart::damaged;
        h.name = index_site_name(line);
        return h;
    }
    if (is_decade_line(line)) {
        h.kind = IndexStart::decade;
        h.name = index_site_name(line);
        return h;
    }
    // The name is the title's own text: a decade line joined to it is none of it.
    const std::size_t joined = joined_at(line);
    h.name = core::rtrim(core::sub(std::string_view(line).substr(0, joined), 21, 20));
    if (joined_decade(line, joined, at, file, say)) {
        h.kind = IndexStart::decade;
        return h;
    }
    const int name_at = at;
    const std::string name_line = line;
    bool text = index_has_data(line); // more than no-data lines since the name line
    TitleLines title(line, at);
    while (true) {
        do {
            if (!next(h.status)) {
                h.kind = IndexStart::end;
                if (h.status == -1 && text)
                    say(file + " line " + std::to_string(name_at) +
                        " - a name line without decade lines, not read");
                return h;
            }
        } while (core::trim(line).empty());
        text = text || index_has_data(line);
        if (is_decade_line(line)) {
            h.kind = IndexStart::decade;
            title.say(file, say);
            return h;
        }
        if (index_damaged(line) && !numbered_title_line(line, name_line, at - name_at + 1)) {
            h.kind = IndexStart::damaged;
            if (h.name.empty())
                h.name = index_site_name(line);
            title.say(file, say);
            return h;
        }
        const std::size_t p = joined_at(line);
        title.add(std::string_view(line).substr(0, p), at);
        if (joined_decade(line, p, at, file, say)) {
            h.kind = IndexStart::decade;
            title.say(file, say);
            return h;
        }
    }
}

void say_read(const IndexChron& c, const std::string& file, int first_line, const IndexSay& say) {
    const auto at_line = [&](int n) { return file + " line " + std::to_string(first_line + n - 1); };
    for (const IndexNote& n : c.notes)
        switch (n.kind) {
        case IndexNote::tail:
            say(at_line(n.at) + " - \"" + n.text + "\" after column 80 passed over");
            break;
        case IndexNote::cut_short:
            say(at_line(n.at) + " - the line ends at column " + std::to_string(n.column) +
                ", inside the pair of " + std::to_string(n.year) + ": read as it stands");
            break;
        case IndexNote::runs_on:
            say(at_line(n.at) + " - the " + std::to_string(n.year) + " line goes on in line " +
                std::to_string(first_line + n.at) + " (a line end inside it): read as one line");
            break;
        case IndexNote::between:
            say(at_line(n.at) + " - \"" + n.text + "\" between " + index_site_name(c.site) + "'s " +
                std::to_string(n.year) + " and " + std::to_string(n.year + 10) + " lines passed over");
            break;
        case IndexNote::repeated:
            say(at_line(n.at) + " - repeats line " + std::to_string(first_line + n.at - 2) + " (" +
                index_site_name(c.site) + "'s " + std::to_string(n.year) + " line), passed over");
            break;
        case IndexNote::blank_depth:
            say(at_line(n.at) + " - " + index_site_name(c.site) + ": the depth of " + std::to_string(n.year) +
                " blank before the value of " + std::to_string(n.year + 1) + " (\"" + n.text +
                "\"): read as written, depth 0 and " +
                core::trim(n.text.substr(std::min<std::size_t>(n.text.size(), 7))));
            break;
        case IndexNote::shifted:
            say(at_line(n.at) + " - " +
                added_blank_text(n.text, static_cast<std::size_t>(n.column), index_site_name(c.site),
                                 n.year));
            break;
        case IndexNote::blank_value:
            say(at_line(n.at) + " - " + index_site_name(c.site) + ": the value of " + std::to_string(n.year) +
                " blank beside its depth (\"" + n.text + "\"): read as written, value 0 and depth " +
                core::trim(n.text.substr(std::min<std::size_t>(n.text.size(), 4))));
            break;
        }
    for (const IndexGap& g : c.gaps)
        say(at_line(g.at) + " - no decade line for " + std::to_string(g.from) + " to " +
            std::to_string(g.to) + ", read as years without data");
    for (const IndexShift& m : c.shifts)
        say(at_line(m.at) + " - the values of the " + std::to_string(m.year) + " line read from " +
            std::to_string(m.read_at) + ": the line before holds values up to " +
            std::to_string(m.read_at - 1));
    if (!c.rows.empty()) {
        Problems late(file, Report{say, [](std::string_view label, std::string_view name, int status) {
                                       return core::io_error(label, name, status);
                                   }});
        say_after_this_year(file, index_site_name(c.site), first_line,
                            c.first + static_cast<long long>(c.rows.size()) - 1, late);
        late.close();
    }
    if (c.nodata_depth > 0)
        say(file + " - " + core::rtrim(c.site) + ": " + std::to_string(c.nodata_depth) +
            (c.nodata_depth == 1 ? " year" : " years") +
            " of 9990 (no data) with a depth above 0 read as without data, the first " +
            std::to_string(c.nodata_first));
}

bool no_year_with_data(const IndexChron& c, const std::string& file, const std::string& name) {
    const auto data = [](const IndexRow& r) { return r.value != kNoData; };
    if (std::any_of(c.rows.begin(), c.rows.end(), data))
        return false;
    core::message(file + " - " + core::rtrim(name) + " not read: no year with data");
    return true;
}

void align_first(std::string& line, const std::string& where, const IndexSay& say) {
    IndexLine l;
    if (!parse_index(line, l))
        return;                                   // the reader refuses the line
    const int place = l.year - decade_of(l.year); // pairs before the year's own
    bool padded = true;
    for (int k = 0; k < place; ++k)
        padded = padded && index_filler(l.v[k], l.d[k]);
    if (padded)
        return;
    bool fillers = true; // the last `place` pairs pad the line
    for (int k = 10 - place; k < 10; ++k)
        fillers = fillers && index_filler(l.v[k], l.d[k]);
    // Pairs of 7 columns from column 11.
    const std::string pairs = core::pad(core::sub(line, 11, 70), 70);
    const std::string filler = core::fmt_i(kNoData, 4) + core::fmt_i(0, 3);
    std::string moved = core::pad(core::sub(line, 1, 10), 10);
    for (int k = 0; k < place; ++k)
        moved += filler;
    const std::string tail = line.size() > 80 ? line.substr(80) : std::string();
    if (!fillers) {
        // The values before the year's place are not read: padding in their pairs.
        line = moved + pairs.substr(static_cast<std::size_t>(7 * place)) + tail;
        say(where + "values before " + std::to_string(l.year) + "'s place in its decade not read");
        return;
    }
    // The first 10 - place pairs move `place` pairs on.
    line = moved + pairs.substr(0, static_cast<std::size_t>(7 * (10 - place))) + tail;
    say(where + "the values of " + std::to_string(l.year) +
        " begin in the line's first pair: read as the years " + std::to_string(l.year) + " to " +
        std::to_string(decade_of(l.year) + 9));
}

} // namespace rawfmt
