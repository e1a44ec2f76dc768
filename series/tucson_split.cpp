// The lines of a Tucson file as its parse takes them: the header lines passed over (those that
// look like a series' line said), the first line (split in two, its parts passed over as
// headers), each next line, and a line split in two read with the line after it as one.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "core/fields.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/text_file.h"
#include "series/tucson_parse.h"
#include "series/tucson_parts.h"
#include "series/tucson_read.h"

namespace rawfmt {

// Passes over the `skip` lines before the first series; false when the file ends first (said).
bool TucsonParse::skip_headers(int skip) {
    for (int k = 0; k < skip; ++k) {
        if (!read_line(in_, line_, status_)) {
            out_.read_error = status_ == -1 ? 0 : status_;
            problems_.io(lab_.headers, file_, status_);
            return false;
        }
        if (int year = 0;
            !blank(core::cut(line_, 8)) && !blank(columns(line_, 9, 4)) && int_at(line_, 9, 4, year) == kOk)
            named_heads_.emplace_back(in_.line_number(), line_);
        if (!blank(line_)) {
            before_.swap(header_);
            before_at_ = header_at_;
            before_cr_ = header_cr_;
            header_ = line_;
            header_at_ = in_.line_number();
            header_cr_ = in_.ended_by_cr();
        }
    }
    return true;
}

// The lines passed over as headers that hold a series' name and year, said: those holding the
// name of the series read first (its first line parsed in t_) and a year, those that read as a
// series' line (a name, a year and values), and the last when its fields look like the first
// line's, damaged (damaged_first_line).
void TucsonParse::say_damaged_header() {
    const auto say = [&](int at, const std::string& text) {
        problems_.say(file_ + " line " + std::to_string(at) +
                      " - a damaged data line? passed over as a header: " + core::rtrim(text));
    };
    bool last = header_at_ > 0 && damaged_first_line(header_, line_);
    for (const auto& [at, text] : named_heads_) {
        std::string name = t_.name;
        TucsonLine h;
        parse_tucson(text, h);
        const bool line = h.values_ok() && h.past_at == 0 && h.f(1) == kOk;
        if (line || same_series(name, h.name)) {
            if (at == header_at_)
                last = true;
            else
                say(at, text);
        }
    }
    if (last)
        say(header_at_, header_);
}

// The next line that is not blank into line_; false at the end of the file or a read error.
bool TucsonParse::next_line() {
    while (in_.next(raw_, status_))
        if (!blank(raw_)) {
            line_.assign(raw_.data(), raw_.size());
            return true;
        }
    line_.clear();
    return false;
}

// The file's first line, parsed into t_, and the buffer sized for the store's room and every
// line of a series, however long; false when the file holds none (said).
bool TucsonParse::first_line() {
    if (!next_line()) {
        if (status_ != -1)
            out_.read_error = status_;
        problems_.io(lab_.first, file_, status_);
        return false;
    }
    const bool split = split_first();
    parse_tucson(line_, t_);
    // A first line split in two whose first part the detection took for the series' first line
    // (a line of numbers, the first part of a first line, or the line without its card number):
    // read with the line after it as one, said.
    if (std::string_view v = raw_;
        !split && line_.size() < 80 && (line_.size() >= 72 ? join_card(v, t_) : join_split(v, t_, false)))
        line_ = split_;
    if (!split)
        say_damaged_header();
    buf_.size_for(std::max({room_.rings, rules_.series_max, kTucsonYears}) + 20);
    at_ = line_no();
    return true;
}

// The number of the line being taken.
int TucsonParse::line_no() const {
    const int n = in_.line_number();
    return n == back_at_ ? n - back_ : n;
}

// The last two lines passed over as headers, just before the first line read, one line split
// in two: together the first line of the series whose second line the line read is (its shape
// the evidence, under any line end: the first part no first line alone, the second no name and
// year of a series), or a series of one line (its end marker on it) before the line read, where
// a lone CR ended the first part and the second ended otherwise. The series begins with them,
// said; the line read is kept as its second (second_), or read again as the line after the
// series.
bool TucsonParse::split_first() {
    const int n = in_.line_number();
    if (header_at_ != n - 1 || before_at_ != n - 2 || before_at_ == 0)
        return false;
    const std::string joined = before_ + header_;
    if (!tucson_first(joined) || tucson_first(before_))
        return false;
    TucsonLine one, next;
    parse_tucson(joined, one);
    parse_tucson(line_, next);
    std::string name = one.name;
    const int first = one.signed_year();
    const bool second = next.year_f == kOk && same_series(name, next.name) &&
                        (name[7] == '-' ? -next.year : next.year) == first + second_line_pos(first) - 1;
    const bool evidence = before_cr_ && !header_cr_ && in_.ends_otherwise();
    const bool alone = evidence && last_marker(one.v) > 0;
    std::string own = one.name;
    const bool named = same_series(own, core::pad(core::cut(header_, 8), 8)) || tucson_first(header_);
    if (!(second && (evidence || !named)) && !alone)
        return false;
    problems_.say(split_line_note(file_, before_at_, core::rtrim(one.name)));
    if (second) {
        second_.swap(line_);
        back_at_ = n;
        back_ = n - before_at_;
    } else {
        in_.unread(raw_);
        back_at_ = n - 1;
        back_ = 1;
    }
    line_ = joined;
    return true;
}

// The series' second line, read before its first was found split in two (split_first).
void TucsonParse::take_second() {
    back_at_ = 0;
    line_.swap(second_);
    second_.clear();
    parse_tucson(line_, l_);
    if (!l_.values_ok())
        spoil(l_, line_);
    store(s_.p, l_, line_);
    take_last(s_, l_);
    s_.p += 10;
}

// Reads the next line into `x`; true when the file ends first (a read error or a line
// without a name said).
bool TucsonParse::next_parsed(TucsonLine& x) {
    if (!next_line()) {
        if (status_ != -1) {
            out_.read_error = status_;
            problems_.io(lab_.lines, file_, status_);
        }
        return true;
    }
    if (blank(std::string_view(line_).substr(0, std::min<std::size_t>(line_.size(), 8)))) {
        say_no_name();
        return true;
    }
    parse_tucson(line_, x);
    if (std::string_view v = raw_; line_.size() < 80 && join_split(v, x, false))
        line_ = split_;
    return false;
}

// Whether the line `v` (parsed in `x`), shorter than a decade line and without an end marker, is
// the first part of a line split in two, read with the line after it as one. Its shape is the
// evidence under any line end (an Enter pressed inside a line, a CR read as a line end): `v`
// holds the name of the series being read (`run`: s_) or its start, the line after it holds
// neither that name nor the name `v` holds, and the two make exactly the series' next line; or
// `v` is no series' first line alone, the line after it holds no name and year of a series,
// the two make a first line, and the next line that is not blank goes on from it (its name, the
// year of its second line). A line ended by a lone CR, the line after it ended otherwise in a
// file holding such line ends (cr_split), is joined on weaker evidence too: where the two make a
// series' first line, or where `v` lacks values of its decade and the line after it, not blank,
// neither goes on with a series nor begins one (the two then read by the usual rules: a fault
// refuses their series alone). Said; `v` and `x` are then the joined line, in split_ (to the
// next read), numbered as `v`. A line of 72 to 79 columns ended by a lone CR goes to join_card
// (one of 72 only where card numbers were seen).
bool TucsonParse::join_split(std::string_view& v, TucsonLine& x, bool run) {
    const bool cr = in_.ended_by_cr();
    if (v.size() >= 72)
        return cr && v.size() < 80 && (v.size() > 72 || cards_.with > 0 || card_lines_ > 0) &&
               join_card(v, x);
    if (last_marker(x.v) > 0)
        return false;
    // Its ten values, the last cut by the line's end (a writer of values written left may
    // leave it so): only the series' line that it and the line after it make is taken.
    const bool ten = x.f(10) == kOk;
    // The series being read goes on with it: its name or the first part of it.
    const std::string_view at(s_.name);
    const bool own = run && last_marker(s_.last) == 0 &&
                     (v.size() >= 8 ? x.name == at || (at[7] == '-' && x.name.compare(0, 7, at, 0, 7) == 0)
                                    : at.substr(0, v.size()) == v);
    if (!own && first_alone(v, x))
        return false;
    split_.assign(v.data(), v.size());
    const std::size_t a = split_.size();
    std::string_view b;
    int status = 0;
    in_.keep();
    if (!in_.next(b, status)) {
        in_.let_go();
        v = split_;
        return false;
    }
    const bool evidence = cr && cr_split();
    // The line after it begins with a name: it goes on with a series, or begins one.
    std::string name = s_.name;
    const std::string b_name = core::pad(core::cut(b, 8), 8);
    const bool own_name = b_name == x.name || (run && same_series(name, b_name));
    const bool named = own_name || tucson_first(b);
    const bool fragment = evidence && !ten && !named && !blank(b);
    split_.append(b.data(), b.size());
    parse_tucson(split_, joined_);
    name = s_.name;
    bool join = fragment;
    if (!join && own && same_series(name, joined_.name))
        join = (evidence || (!own_name && !blank(b))) && joined_.year_f == kOk &&
               (name[7] == '-' ? -joined_.year : joined_.year) == s_.first + s_.p - 1 &&
               joined_.values_ok() && fills_line(joined_);
    else if (!join && !own)
        join = (evidence && !ten && tucson_first(split_)) || first_split(a);
    in_.back();
    if (!join) {
        split_.resize(a);
        v = split_;
        return false;
    }
    in_.next(b, status); // the second part, read again
    back_at_ = in_.line_number();
    back_ = 1;
    v = split_;
    std::swap(x, joined_);
    problems_.say(split_line_note(file_, line_no(), own ? shown_name() : core::rtrim(x.name)));
    return true;
}

// Whether the line split_ holds, `a` characters of one line and the line after it, is a series'
// first line split in two that the next line that is not blank goes on from (split_first_line;
// joined_ then holds it parsed). The lines looked at are read again after (the caller keeps its
// place in the file).
bool TucsonParse::first_split(std::size_t a) {
    std::string_view c;
    int status = 0;
    while (in_.next(c, status))
        if (!blank(c))
            return split_first_line(std::string_view(split_).substr(0, a), std::string_view(split_).substr(a),
                                    c, joined_);
    return false;
}

// Whether the line just read after a line ended by a lone CR goes on with it: it ends otherwise
// (LF, CR LF, CR CR LF or the file's end), and the file holds such line ends. In a file whose
// lines all end with a lone CR, a CR inside a line cannot be told from a line end.
bool TucsonParse::cr_split() const { return !in_.ended_by_cr() && in_.ends_otherwise(); }

// Whether the line `v` (parsed in `x`), 72 to 79 columns, and the line after it, digits alone
// after blanks, make one line whose number past column 72 ends by column 80: a line of a
// card-numbered file split by a CR inside its card number. Read as one line, said, as join_split.
bool TucsonParse::join_card(std::string_view& v, TucsonLine& x) {
    std::string_view b;
    int status = 0;
    if (!in_.ended_by_cr() || !in_.next(b, status))
        return false;
    const std::string_view digits = rtrimmed(b);
    const std::size_t at = digits.find_first_not_of(" \t");
    if (!cr_split() || at == std::string_view::npos ||
        digits.find_first_not_of("0123456789", at) != std::string_view::npos ||
        v.size() + digits.size() > 80) {
        in_.unread(b);
        return false;
    }
    split_.assign(v.data(), v.size());
    split_.append(digits.data(), digits.size());
    parse_tucson(split_, joined_);
    if (joined_.card < 0) {
        in_.unread(b);
        return false;
    }
    back_at_ = in_.line_number();
    back_ = 1;
    v = split_;
    std::swap(x, joined_);
    std::string name = x.name;
    if (name[7] == '-')
        name[7] = ' ';
    problems_.say(split_line_note(file_, line_no(), core::rtrim(name)));
    return true;
}

} // namespace rawfmt
