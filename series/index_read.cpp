// Where a chronology begins (its name and title lines, or its first decade line), what reading
// it found that is said alike, and its first line put at its years.
#include "series/index_read.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/index_columns.h"
#include "series/late_years.h"
#include "series/problems.h"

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

// Whether columns 1-6 of a line hold a site code as written: from column 1, letters and digits (a
// letter among them) up to trailing blanks, column 6 maybe a year's sign.
bool site_code(std::string_view line) {
    const std::string_view site = rtrimmed(columns(line, 1, col_char(line, 6) == '-' ? 5 : 6));
    return !site.empty() && std::all_of(site.begin(), site.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c));
    }) && std::any_of(site.begin(), site.end(), [](char c) {
        return std::isalpha(static_cast<unsigned char>(c));
    });
}

// A part of a line shorter than a decade line's site and year (columns 1-10), left before a
// line end inside them.
bool fragment(std::string_view line) { return line.size() < 10 && !blank(line); }

// What a fragment and the line after it (no blank line between) make: no decade line; a
// chronology's first decade line (`whole`: a site code, data, no digit past column 80) whose site's next
// decade line is the line after them (`peek`), the join borne out; or such a line without that
// next line, where nothing bears the join out.
enum class Split { none, joined, unborne };
Split first_split(std::string_view part, std::string_view rest, const std::function<bool(std::string&)>& peek,
                  std::string& whole, IndexLine& l) {
    if (!peek || !fragment(part) || blank(rest))
        return Split::none;
    whole.assign(part).append(rest);
    if (!site_code(whole) || !decade_with_data(whole) || !parse_index(whole, l) || l.tail)
        return Split::none;
    std::string after;
    int y = 0;
    return peek(after) && decade_year(after, y) && same_site(after, l.site) && y == decade_of(l.year) + 10
               ? Split::joined
               : Split::unborne;
}

// Whether a line of numbers that is no decade line by its columns (a title line of codes, not a
// decade line with a field damaged) stands between two title lines of a title of the published
// layout: the name line, the line and the line after it (`peek`) begin with the same site code
// (columns 1-6), the line after a line of text (no decade line, no line of numbers).
bool between_titles(std::string_view line, std::string_view name_line,
                    const std::function<bool(std::string&)>& peek) {
    const std::string_view site = columns(name_line, 1, 6);
    std::string after;
    return peek && site_code(name_line) && columns(line, 1, 6) == site && !decade_by_columns(line) &&
           peek(after) && columns(after, 1, 6) == site && !is_decade_line(after) && !holds_numbers(after);
}

} // namespace

IndexSay index_say() {
    return [](const std::string& text) { core::message(text); };
}

namespace {

// The steps of chronology_start: the line in hand taken as a chronology's first decade line or its
// name line, then the title lines up to the first decade line.
class ChronologyStart {
  public:
    ChronologyStart(std::string& line, const int& at, const std::function<bool(int&)>& next,
                    const std::string& file, const IndexSay& say,
                    const std::function<bool(std::string&)>& peek)
        : line_(line), at_(at), next_(next), file_(file), say_(say), peek_(peek), title_(line, at) {}

    IndexHead run() {
        if (first_line())
            return h_;
        name_at_ = at_;
        name_line_ = line_;
        text_ = index_has_data(line_);
        title_ = TitleLines(line_, at_);
        // The name line a fragment: perhaps a first decade line without title, split by a line end.
        if (fragment(line_))
            part_ = line_;
        part_at_ = at_;
        while (true) {
            bool after_blank = false;
            if (!next_line(after_blank))
                return h_;
            if (split_first(after_blank) || title_line())
                return h_;
        }
    }

  private:
    // Blank lines passed over, the line in hand read as a decade line, a damaged one or a name
    // line (a decade line joined to it read from where it begins); true where that begins the
    // chronology.
    bool first_line() {
        // Blank lines between chronologies are no title lines.
        while (core::trim(line_).empty())
            if (!next_(h_.status))
                return true;
        if (index_damaged(line_) || is_decade_line(line_)) {
            h_.kind = index_damaged(line_) ? IndexStart::damaged : IndexStart::decade;
            h_.name = index_site_name(line_);
            return true;
        }
        // The name is the title's own text: a decade line joined to it is none of it.
        const std::size_t joined = joined_at(line_);
        h_.name = core::rtrim(core::sub(std::string_view(line_).substr(0, joined), 21, 20));
        if (!joined_decade(line_, joined, at_, file_, say_))
            return false;
        h_.kind = IndexStart::decade;
        return true;
    }

    // The next line that is not blank (`after_blank`: blank lines before it); false at the end of
    // the file or on a failed read (a name line without decade lines said).
    bool next_line(bool& after_blank) {
        do {
            if (!next_(h_.status)) {
                add_part();
                h_.kind = IndexStart::end;
                if (h_.status == -1 && text_)
                    say_(file_ + " line " + std::to_string(name_at_) +
                         " - a name line without decade lines, not read");
                return false;
            }
            after_blank = after_blank || core::trim(line_).empty();
        } while (core::trim(line_).empty());
        text_ = text_ || index_has_data(line_);
        return true;
    }

    // A fragment waiting (part_) and the line in hand read as one first decade line where its site's
    // next decade line follows, said; else said where they make one all the same. True where joined.
    bool split_first(bool after_blank) {
        std::string whole;
        IndexLine l;
        const Split split = after_blank ? Split::none : first_split(part_, line_, peek_, whole, l);
        const std::string first = std::to_string(l.year), site = index_site_name(whole);
        if (split == Split::unborne)
            say_(file_ + " line " + std::to_string(part_at_) + " - \"" + core::trim(part_) +
                 "\": with line " + std::to_string(at_) + " it would make " + site + "'s " + first +
                 " line (a line end inside it?), but no " + site + " line of " +
                 std::to_string(decade_of(l.year) + 10) + " follows: not joined");
        if (split != Split::joined) {
            add_part();
            return false;
        }
        say_(file_ + " line " + std::to_string(part_at_) + " - the " + first + " line goes on in line " +
             std::to_string(at_) + " (a line end inside it): read as one line");
        if (part_at_ == name_at_)
            h_.name = site;
        part_.clear();
        line_.swap(whole);
        return begins(IndexStart::decade);
    }

    // The line in hand after the name line: the first decade line, a damaged one, or a title line
    // (a line of numbers between title lines said as passed over; a fragment kept waiting for the
    // next line). True where it begins the chronology's lines.
    bool title_line() {
        if (is_decade_line(line_))
            return begins(IndexStart::decade);
        if (index_damaged(line_) && !numbered_title_line(line_, name_line_, at_ - name_at_ + 1)) {
            if (!between_titles(line_, name_line_, peek_)) {
                if (h_.name.empty())
                    h_.name = index_site_name(line_);
                return begins(IndexStart::damaged);
            }
            say_(file_ + " line " + std::to_string(at_) +
                 " - a line of numbers between title lines passed over: \"" +
                 core::cut(core::trim(line_), 24) + "\"");
            title_.add(line_, at_);
            return false;
        }
        if (fragment(line_)) {
            part_ = line_;
            part_at_ = at_;
            return false;
        }
        const std::size_t p = joined_at(line_);
        title_.add(std::string_view(line_).substr(0, p), at_);
        return joined_decade(line_, p, at_, file_, say_) && begins(IndexStart::decade);
    }

    bool begins(IndexStart kind) {
        h_.kind = kind;
        title_.say(file_, say_);
        return true;
    }
    // The fragment waiting, a title line after all.
    void add_part() {
        if (!part_.empty() && part_at_ != name_at_)
            title_.add(part_, part_at_);
        part_.clear();
    }

    std::string& line_;
    const int& at_;
    const std::function<bool(int&)>& next_;
    const std::string& file_;
    const IndexSay& say_;
    const std::function<bool(std::string&)>& peek_;
    IndexHead h_;
    TitleLines title_;
    int name_at_ = 0;
    std::string name_line_;
    bool text_ = false; // more than no-data lines since the name line
    // A fragment among the title lines (a line shorter than a site and year), waiting for the line
    // after it: the two may be the first decade line split by a line end.
    std::string part_;
    int part_at_ = 0;
};

} // namespace

IndexHead chronology_start(std::string& line, const int& at, const std::function<bool(int&)>& next,
                           const std::string& file, const IndexSay& say,
                           const std::function<bool(std::string&)>& peek) {
    return ChronologyStart(line, at, next, file, say, peek).run();
}

namespace {

// What say_read says, step by step. `at_line(n)` names line n of the chronology ("<file> line <m>").
using AtLine = std::function<std::string(int)>;

// A note of one line of the chronology (IndexNote), said with its line.
void say_note(const IndexNote& n, const IndexChron& c, int first_line, const AtLine& at_line,
              const IndexSay& say) {
    const std::string site = index_site_name(c.site);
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
        say(at_line(n.at) + " - \"" + n.text + "\" between " + site + "'s " + std::to_string(n.year) +
            " and " + std::to_string(n.year + 10) + " lines passed over");
        break;
    case IndexNote::repeated:
        say(at_line(n.at) + " - repeats line " + std::to_string(first_line + n.at - 2) + " (" + site + "'s " +
            std::to_string(n.year) + " line), passed over");
        break;
    case IndexNote::blank_depth:
        say(at_line(n.at) + " - " + site + ": the depth of " + std::to_string(n.year) +
            " blank before the value of " + std::to_string(n.year + 1) + " (\"" + n.text +
            "\"): read as written, depth 0 and " +
            core::trim(n.text.substr(std::min<std::size_t>(n.text.size(), 7))));
        break;
    case IndexNote::shifted:
        say(at_line(n.at) + " - " +
            added_blank_text(n.text, static_cast<std::size_t>(n.column), site, n.year));
        break;
    case IndexNote::blank_value:
        say(at_line(n.at) + " - " + site + ": the value of " + std::to_string(n.year) +
            " blank beside its depth (\"" + n.text + "\"): read as written, value 0 and depth " +
            core::trim(n.text.substr(std::min<std::size_t>(n.text.size(), 4))));
        break;
    }
}

// Decades left out (read as years without data) and lines read from another year than their own.
void say_moves(const IndexChron& c, const AtLine& at_line, const IndexSay& say) {
    for (const IndexGap& g : c.gaps)
        say(at_line(g.at) + " - no decade line for " + std::to_string(g.from) + " to " +
            std::to_string(g.to) + ", read as years without data");
    for (const IndexShift& m : c.shifts)
        say(at_line(m.at) + " - the values of the " + std::to_string(m.year) + " line read from " +
            std::to_string(m.read_at) + ": the line before holds values up to " +
            std::to_string(m.read_at - 1));
}

// Years read past this one, said as every reader says them.
void say_late(const IndexChron& c, const std::string& file, int first_line, const IndexSay& say) {
    if (c.rows.empty())
        return;
    Problems late(file, Report{say, [](std::string_view label, std::string_view name, int status) {
                                   return core::io_error(label, name, status);
                               }});
    say_after_this_year(file, index_site_name(c.site), first_line,
                        c.first + static_cast<long long>(c.rows.size()) - 1, late);
    late.close();
}

// Years of 9990 (no data) with a depth above 0, read as years without data.
void say_nodata_depth(const IndexChron& c, const std::string& file, const IndexSay& say) {
    if (c.nodata_depth > 0)
        say(file + " - " + core::rtrim(c.site) + ": " + std::to_string(c.nodata_depth) +
            (c.nodata_depth == 1 ? " year" : " years") +
            " of 9990 (no data) with a depth above 0 read as without data, the first " +
            std::to_string(c.nodata_first));
}

} // namespace

void say_read(const IndexChron& c, const std::string& file, int first_line, const IndexSay& say) {
    const AtLine at_line = [&](int n) { return file + " line " + std::to_string(first_line + n - 1); };
    for (const IndexNote& n : c.notes)
        say_note(n, c, first_line, at_line, say);
    say_moves(c, at_line, say);
    say_late(c, file, first_line, say);
    say_nodata_depth(c, file, say);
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
