#include "series/compact_read.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/text_file.h"
#include "series/width_doubt.h"

namespace rawfmt {

namespace {

// The format "(nnFw.d)": values per line, field width and decimals, the width one digit and the
// decimals one character (a digit added to "(19F4.0)", as in "(19F4.09)" or "(19F4.10)", would
// read every value 10^-9 or 10^-10 of its size).
bool compact_format(std::string_view f, CompactHead& h) {
    std::size_t c = 1;
    auto digits = [&](int& out) {
        const std::size_t b = c;
        while (c < f.size() && std::isdigit(static_cast<unsigned char>(f[c])))
            ++c;
        return c > b && c - b <= 4 && core::parse_int(f.substr(b, c - b), out);
    };
    if (!digits(h.per) || c >= f.size() || (f[c] != 'F' && f[c] != 'f'))
        return false;
    ++c;
    if (!digits(h.w))
        return false;
    h.d = 0;
    if (c < f.size() && f[c] == '.') {
        ++c;
        const std::size_t d_at = c;
        if ((c < f.size() && f[c] != ')' && !digits(h.d)) || c - d_at > 1)
            return false;
    }
    return c + 1 == f.size() && f[c] == ')' && h.per >= 1 && h.w >= 1 && h.w <= 9;
}

// Whether a line has its values written left inside their own columns ("300  301  311  "): the
// line with its trailing blanks ends on its grid, within `per` fields, and every field that is not
// blank begins in its first column with a number and has blanks after it only. (Measured without
// its trailing blanks such a line is off its grid; a line shifted by a character lost or added
// is off it either way.)
bool written_left(std::string_view line, int width, int per) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (line.size() % w != 0 || line.size() > w * static_cast<std::size_t>(per) ||
        line.find('\t') != std::string_view::npos)
        return false;
    for (std::size_t c = 0; c < line.size(); c += w) {
        const std::string_view f = line.substr(c, w);
        if (blank(f))
            continue;
        const std::size_t e = f.find(' ');
        if (f.front() == ' ' ||
            (e != std::string_view::npos && f.find_first_not_of(' ', e) != std::string_view::npos))
            return false;
    }
    return true;
}

// Whether a line holds `due` values on its grid of `width`-column fields, `per` a line, and nothing
// after them: each field holds a character that is no blank, the line ends with the last field
// (or its values are written left inside their fields, written_left), no tab anywhere.
bool fills_grid(std::string_view line, int width, int per, long due) {
    const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(due);
    if (line.find('\t') != std::string_view::npos ||
        (rtrimmed(line).size() != need && !(line.size() == need && written_left(line, width, per))))
        return false;
    for (std::size_t c = 0; c < need; c += static_cast<std::size_t>(width))
        if (blank(line.substr(c, static_cast<std::size_t>(width))))
            return false;
    return true;
}

bool is_integer(std::string_view s) {
    int v = 0;
    return !s.empty() && s.find(' ') == std::string_view::npos && core::parse_int(s, v);
}

// Where a word ends with an exponent as the writers write it, a minus and one digit, after a
// character of a name ("AB164-2"): the minus's place; 0 for none. A minus and two digits end
// names ("QUE-12"), never an exponent of ring widths.
std::size_t exponent_at_end(std::string_view word) {
    std::size_t c = word.size();
    while (c > 0 && std::isdigit(static_cast<unsigned char>(word[c - 1])))
        --c;
    const std::size_t digits = word.size() - c;
    if (digits != 1 || c < 2 || word[c - 1] != '-' || word[c - 2] == '-' || word[c - 2] == '+')
        return 0;
    return c - 1;
}

// The value of an exponent with a character damaged ("q2", "-x", "x-2", "2-3"): the writers write
// -2 or -3, so a minus with its digits is read as it stands, other digits with a minus, and
// without a digit the usual unit of fields of `w` columns.
int damaged_exponent_value(std::string_view word, int w) {
    const std::size_t minus = word.find('-');
    const std::size_t from = minus != std::string_view::npos && minus + 1 < word.size() &&
                                     std::isdigit(static_cast<unsigned char>(word[minus + 1]))
                                 ? minus + 1
                                 : 0;
    std::string digits;
    for (std::size_t c = from;
         c < word.size() && (from == 0 || std::isdigit(static_cast<unsigned char>(word[c]))); ++c)
        if (std::isdigit(static_cast<unsigned char>(word[c])))
            digits += word[c];
    int e = 0;
    return !digits.empty() && core::parse_int(digits, e) ? -e : (w == 3 ? -2 : -3);
}

// Reads the exponent from `mid`, the text between "=I" and the format, into h.e and its flags:
// an integer touching the format or a signed one after the name, a damaged one touching the
// format, or one joined to the end of the name's word. The name's part of `mid`.
std::string head_exponent(const std::string& mid, CompactHead& h) {
    const std::string mid_r = core::rtrim(mid);
    const std::size_t sp = mid_r.find_last_of(" \t");
    const std::size_t tok = sp == std::string::npos ? 0 : sp + 1;
    const std::string last = mid_r.substr(tok);
    const bool touching = mid_r.size() == mid.size();
    const bool after_name = tok > 0 && !blank(mid_r.substr(0, tok));
    const bool signed_after_name = after_name && (last[0] == '-' || last[0] == '+');
    h.e = 0;
    h.damaged_exponent.clear();
    h.exponent_joined = false;
    h.exponent_minus_apart = false;
    if (is_integer(last) && (touching || signed_after_name)) {
        core::parse_int(last, h.e);
        // A minus standing apart before the digits ("ABC - 2("): the exponent's own sign.
        const std::string before = core::rtrim(mid_r.substr(0, tok));
        if (touching && std::isdigit(static_cast<unsigned char>(last[0])) && before.size() >= 2 &&
            before.back() == '-' && (before[before.size() - 2] == ' ' || before[before.size() - 2] == '\t') &&
            !blank(before.substr(0, before.size() - 1))) {
            h.e = -h.e;
            h.exponent_minus_apart = true;
            return before.substr(0, before.size() - 1);
        }
        return mid_r.substr(0, tok);
    }
    if (touching && after_name && last.size() <= 4 &&
        last.find_first_of("0123456789+-") != std::string::npos) {
        h.damaged_exponent = last;
        h.e = damaged_exponent_value(last, h.w);
        return mid_r.substr(0, tok);
    }
    if (const std::size_t at = exponent_at_end(last); touching && !after_name && at > 0) {
        // The blank between the name and the exponent lost or turned into a letter ("AB164-2",
        // "AB164w-2"): the signed digits touching the format are the exponent.
        core::parse_int(std::string_view(last).substr(at), h.e);
        h.exponent_joined = true;
        return mid_r.substr(0, tok + at);
    }
    return mid_r;
}

} // namespace

Head compact_head(std::string_view raw, CompactHead& h) {
    std::string s = core::rtrim(raw);
    if (!s.empty() && s.back() == '~')
        s = core::rtrim(s.substr(0, s.size() - 1));
    const std::size_t n_at = s.find("=N");
    const std::size_t i_at = n_at == std::string::npos ? n_at : s.find("=I", n_at + 2);
    if (i_at == std::string::npos)
        return Head::none;
    const std::size_t open = s.rfind('(');
    if (open == std::string::npos || open < i_at + 2 || !compact_format(std::string_view(s).substr(open), h))
        return blank(s.substr(i_at + 2)) ? Head::blank_name : Head::bad;
    // Between "=I" and the format: the name, then the exponent.
    const std::string mid = s.substr(i_at + 2, open - i_at - 2);
    const std::string name_part = head_exponent(mid, h);
    h.n_col = static_cast<int>(n_at) + 1;
    h.i_col = static_cast<int>(i_at) + 1;
    const std::size_t name_at = mid.find_first_not_of(" \t");
    h.name_col = name_at == std::string::npos ? 0 : static_cast<int>(i_at + 2 + name_at) + 1;
    h.name = core::rtrim(core::cut(core::ltrim(name_part), 12));
    if (int_text(s.substr(0, n_at), h.count) == kBad ||
        int_text(s.substr(n_at + 2, i_at - n_at - 2), h.year) == kBad)
        return Head::bad;
    h.year_minus_apart = minus_apart(s.substr(n_at + 2, i_at - n_at - 2));
    if (h.name.empty())
        return Head::blank_name;
    if (h.count < 0 || !year_ok(h.year) || h.e < -300 || h.e > 300)
        return Head::bad;
    return Head::ok;
}

std::string head_off_columns(const CompactHead& h) {
    // Near the fixed columns: the count's field within a column of its 8, the year's of its 8 and
    // the name one or two columns after "=I" (as written, or with a character lost or added).
    const int year_cols = h.i_col - h.n_col - 2, gap = h.name_col - h.i_col;
    if (h.n_col < 8 || h.n_col > 10 || year_cols < 7 || year_cols > 9 || gap < 2 || gap > 4)
        return {};
    if (h.n_col != 9)
        return "\"=N\" at column " + std::to_string(h.n_col) + " where 9 is due";
    if (h.i_col != 19)
        return "\"=I\" at column " + std::to_string(h.i_col) + " where 19 is due";
    if (h.name_col != 22)
        return "the name at column " + std::to_string(h.name_col) + " where 22 is due";
    return {};
}

bool is_compact_head(std::string_view line) {
    CompactHead h;
    return compact_head(line, h) != Head::none;
}

namespace {

// Whether a line after one split by a CR is a header of its own, not the rest of the line before
// it: a compact header that does not begin with its "=N" (a header split before it goes on so).
bool next_header(std::string_view line) {
    const std::size_t at = line.find_first_not_of(" \t");
    return is_compact_head(line) && !(at != std::string_view::npos && line.substr(at).starts_with("=N"));
}

} // namespace

bool split_compact_head(std::string_view first, std::string_view next, CompactHead& h) {
    CompactHead t;
    if (compact_head(first, t) == Head::ok || blank(next) || next_header(next))
        return false;
    const std::string whole = std::string(first) + std::string(next);
    return compact_head(whole, h) == Head::ok && years_ok(h.year, h.count);
}

Scale compact_scale(int e, int w, NoExponent rule) {
    if (e < 0)
        return {std::pow(10.0, -e), true};
    if (e > 0)
        return {std::pow(10.0, e), false};
    if (rule == NoExponent::vimo)
        return {w == 4 ? 1000.0 : 100.0, true};
    return {w == 3 ? 100.0 : 1000.0, true};
}

bool CompactLines::join(std::string& line, const std::function<bool(std::string_view)>& whole) {
    // Only where the lines bear a CR inside a line (JoiningLines): a file whose lines all end
    // with a lone CR is read as the same file with LF line ends.
    return lines_.join(
        line, [](std::string_view next) { return !next_header(next); },
        [&](std::string_view joined, std::size_t) { return whole(joined); });
}

Rest CompactLines::rest(std::string_view first, const std::function<bool(std::string_view)>& begins) {
    Rest r = rest_of_file(in_, first, begins);
    std::string held;
    if (lines_.take_held(held) && !blank(held)) {
        ++r.lines;
        r.series += begins(held) ? 1 : 0;
    }
    return r;
}

namespace {

// Whether a line is a compact header, one that reads or not (compact_head other than none): its
// "=N" and an "=I" after it, found without parsing the line.
bool head_line(std::string_view line) {
    const std::size_t n_at = line.find("=N");
    return n_at != std::string_view::npos && line.find("=I", n_at + 2) != std::string_view::npos;
}

// Whether the values of a line read by its blanks stand written left in their fields: more of
// them begin a field's width after the value before them, the first in column 1, than end so, the
// first in its field's last column (values written right). A line of values of one length, right
// or left, has as many of each but where a value lost or gained a character: the first value
// tells them apart.
bool begins_on_fields(std::string_view line, const std::vector<std::string_view>& words, int width) {
    if (words.empty())
        return false;
    const long first = words[0].data() - line.data();
    long begins = first == 0 ? 1 : 0;
    long ends = first + static_cast<long>(words[0].size()) == width ? 1 : 0;
    for (std::size_t k = 1; k < words.size(); ++k) {
        const long b0 = words[k - 1].data() - line.data(), b1 = words[k].data() - line.data();
        const long e0 = b0 + static_cast<long>(words[k - 1].size()),
                   e1 = b1 + static_cast<long>(words[k].size());
        begins += b1 - b0 == width ? 1 : 0;
        ends += e1 - e0 == width ? 1 : 0;
    }
    return begins > ends;
}

// The most values a line of a compact file holds: its header's format gives their count in two
// digits.
constexpr int kMostPerLine = 99;

// Reads one series' values for compact_data, a line at a time: the lines of its count, then the
// values past it.
class SeriesValues {
  public:
    SeriesValues(CompactLines& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                 CompactData& d, const LinesUnit& unit)
        : in_(in), line_(line), h_(h), count_(count), scale_(scale), unit_(unit), d_(d),
          w_(static_cast<std::size_t>(h.w)), per_(h.per), grid_(static_cast<std::size_t>(h.per * h.w)) {}

    void read() {
        d_ = CompactData{};
        d_.values.reserve(static_cast<std::size_t>(std::max(count_, 0L)));
        for (long j = 0; j < count_; j += per_) {
            long due = std::min<long>(per_, count_ - j);
            if (!next_line()) {
                if (j > 0 && j == d_.per_lines)
                    back_to_header_count();
                return;
            }
            join_split(due);
            if (j == 0)
                due = take_lines_count(due);
            else if (j == d_.per_lines && !fills_grid(line_, h_.w, per_, due)) {
                j = back_to_header_count();
                if (j >= count_) { // the header's count ends on the first line: this one is past it
                    past_held_ = true;
                    break;
                }
                due = std::min<long>(per_, count_ - j);
            }
            copies_.line(in_.line_number(), line_, j);
            check_grid(j, due);
            take_values(j, due);
        }
        keep_doubtful_widths();
        read_past_count();
        pass_copy();
    }

  private:
    // The next line of values into `line_`, blank lines among them passed over (said by the
    // reader); false at the end of the file, a read error or a header (`header` set).
    bool next_line() {
        bool more = false;
        while ((more = in_.next(line_, d_.status)) && blank(line_))
            d_.blank_lines.add(in_.line_number());
        if (!more)
            return false;
        d_.header = head_line(line_);
        return !d_.header;
    }

    // A line short of the `due` values that the next line completes on the grid is one line split
    // in two by a CR inside it: read as one.
    void join_split(long due) {
        const std::size_t need = w_ * static_cast<std::size_t>(due);
        if (rtrimmed(line_).size() >= need || (line_.size() >= need && written_left(line_, h_.w, h_.per)))
            return;
        const int at = in_.line_number();
        if (in_.join(line_, [&](std::string_view whole) { return fills_grid(whole, h_.w, h_.per, due); }))
            d_.joined.push_back(at);
    }

    // A header whose count of values a line no line holds ("(61F5.0)" or "(166F5.0)" over lines of
    // 16 values: a digit doubled, or two swapped): where the first line holds fewer values than
    // due, every field of the header's width filled and nothing after them, the series is read at
    // that count a line (d_.per_lines), its lines bearing it or the reader refusing the series;
    // for a count a line can hold, only where the second line bears it too (back_to_header_count).
    // The values now due on the first line.
    long take_lines_count(long due) {
        const std::size_t cols = line_.find('\t') == std::string::npos ? rtrimmed(line_).size() : 0;
        long held = static_cast<long>(cols / w_);
        if (cols % w_ != 0 && line_.size() % w_ == 0 &&
            written_left(line_, h_.w, static_cast<int>(line_.size() / w_)))
            held = static_cast<long>(line_.size() / w_);
        if (held < 1 || held > due || !fills_grid(line_, h_.w, static_cast<int>(held), held))
            return due;
        if (held == due) {
            // The whole count on one line: under a count no line holds, that line's count tells
            // the unit too.
            if (h_.per > kMostPerLine && count_ == due && unit_)
                scale_ = unit_(static_cast<int>(held));
            return due;
        }
        per_ = static_cast<int>(held);
        grid_ = static_cast<std::size_t>(held) * w_;
        d_.per_lines = per_;
        d_.per_line_at = in_.line_number();
        if (unit_)
            scale_ = unit_(per_);
        return held;
    }

    // The first line short of a count a line can hold, the second not bearing its count either (or
    // none after it): the first is read as by the header's count, its fields past its values blank
    // (values lost), and the reading goes on by that count. The ring the second line begins.
    long back_to_header_count() {
        if (h_.per > kMostPerLine)
            return d_.per_lines;
        const long due = std::min<long>(h_.per, count_);
        for (long ring = static_cast<long>(d_.values.size()) + 1; ring <= due; ++ring)
            d_.values.push_back(value(std::string_view(), ring));
        per_ = h_.per;
        grid_ = static_cast<std::size_t>(h_.per) * w_;
        d_.per_lines = 0;
        d_.per_line_at = 0;
        if (unit_)
            scale_ = unit_(h_.per);
        return due;
    }

    // A line of values ends on its grid, within h.per fields, or has its values written left
    // inside their own columns: a character lost or added (a value pushed past the line, two
    // lines joined, a tab for blanks) shifts its values. Such a line is read by its blanks where
    // they give the values due (rings j + 1 on), else it refuses the series.
    void check_grid(long j, long due) {
        const std::size_t cols = rtrimmed(line_).size();
        by_blanks_ = false;
        if ((cols % w_ == 0 && cols <= grid_) || written_left(line_, h_.w, per_))
            return;
        words_of(line_, words_);
        if (static_cast<long>(words_.size()) == due) {
            by_blanks_ = true;
            d_.by_blanks.add(in_.line_number(), j + 1, j + due);
        } else if (d_.bad_at == 0) {
            d_.bad_at = j + 1;
            d_.bad_line = in_.line_number();
            d_.bad_status = EINVAL;
            d_.grid_cols = static_cast<int>(cols);
            d_.grid_what = grid_fault(line_, h_.w, per_);
            d_.grid_words = static_cast<long>(words_.size());
            d_.grid_due = due;
        }
    }

    // The `due` values of the line at hand, rings j + 1 on: in their fields, or by its blanks,
    // where a value whose own width changed is kept with its ring (values written right: where
    // they are written left, their ends tell nothing of it).
    void take_values(long j, long due) {
        const std::string_view l(line_);
        if (!by_blanks_) {
            for (long k = 0; k < due; ++k)
                d_.values.push_back(value(columns(l, 1 + static_cast<int>(k) * h_.w, h_.w), j + k + 1));
            return;
        }
        for (long k = 0; k < due; ++k)
            d_.values.push_back(value(words_[static_cast<std::size_t>(k)], j + k + 1));
        const bool left = begins_on_fields(l, words_, h_.w);
        for (const WidthChange& c : width_changes(l, words_, h_.w, left)) {
            const long ring = j + static_cast<long>(c.at) + 1;
            d_.widths.push_back(
                {in_.line_number(), ring, d_.values[static_cast<std::size_t>(ring - 1)], c.moved});
            const std::string_view word = words_[c.at];
            in_doubt_.push_back(left || (word.size() > 1 && word[0] == '0' && word[1] != '.'));
        }
    }

    // A right value whose own width changed may have lost or gained a blank before it as well as
    // a digit inside it: where it reads as a value of its series so (keep_width_doubts), its line
    // alone is said (as read by its blanks); a value written with a leading zero (which no writer
    // writes) is named as a doubt, and so is every value written left whose width changed.
    void keep_doubtful_widths() { keep_width_doubts(d_.widths, d_.values, in_doubt_); }

    // The value of one field, ring `ring` (from 1), in mm: the first blank field, and the first
    // that is no finite number (read as 0), kept for the reader.
    double value(std::string_view field, long ring) {
        double v = 0.0;
        const Field f = real_text(field, h_.d, v);
        if (f == kBlank) {
            if (d_.blank_at == 0)
                d_.blank_at = ring;
        } else {
            d_.filled_to = ring;
        }
        v = scale_.apply(v);
        if (f != kBad && std::isfinite(v))
            return v;
        if (d_.bad_at == 0) {
            d_.bad_at = ring;
            d_.bad_line = in_.line_number();
            d_.bad_status = f == kBad ? EINVAL : ERANGE;
            if (f == kBad)
                d_.bad_what = number_fault(line_, field);
        }
        return 0.0;
    }

    // Past the count: the rest of the last line, then the lines of numbers up to one that is
    // none. A field that is no number, or a value after a blank field, cannot be given its year:
    // the values past the count are then not taken (the reader says how many it did not read).
    void read_past_count() {
        if (past_held_) // the first line's fields past the count are blank
            gap_ = count_ % per_ != 0;
        else if (count_ > 0 && count_ % per_ != 0 && !by_blanks_) // a line read by its blanks holds no more
            past_values(static_cast<int>(count_ % per_));
        while (std::exchange(past_held_, false) || in_.next(line_, d_.status)) {
            if (blank(line_))
                continue;
            if (!head_line(line_) && split_head()) {
                d_.ahead = true;
                break;
            }
            if (!past_numbers(line_)) {
                d_.ahead = true;
                break;
            }
            copies_.line(in_.line_number(), line_, static_cast<long>(d_.values.size() + d_.more.size()));
            past_values(0);
        }
    }

    // Whether the line at hand is the first part of a header split in two by a CR before its
    // "=I" ("25=N 1875", "=I MD315 -2(15F5.0)~"): joined with the next into `line_`, its line kept.
    bool split_head() {
        const int at = in_.line_number();
        if (!in_.join(line_, [](std::string_view whole) {
                CompactHead t;
                return compact_head(whole, t) == Head::ok && years_ok(t.year, t.count);
            }))
            return false;
        d_.head_split_at = at;
        return true;
    }

    // The values past the count on the line at hand, from its field `from` (from 0).
    void past_values(int from) {
        for (int k = from; k < per_; ++k) {
            double v = 0.0;
            const Field f = real_text(columns(line_, 1 + k * h_.w, h_.w), h_.d, v);
            if (f == kBlank) {
                gap_ = true;
                continue;
            }
            v = scale_.apply(v);
            if (gap_ || f != kOk || !std::isfinite(v))
                d_.more_broken = true;
            d_.more.push_back(f == kOk && std::isfinite(v) ? v : 0.0);
            d_.more_lines.push_back(in_.line_number());
        }
    }

    // A line of values past the count: no header, within the line's fields, one of them a number
    // and each blank or holding a digit (a damaged number such as "1x6" is one of its values,
    // counted and not taken).
    bool past_numbers(std::string_view l) {
        if (blank(l) || head_line(l))
            return false;
        bool any = false;
        for (int k = 0; k < per_; ++k) {
            const std::string_view t = columns(l, 1 + k * h_.w, h_.w);
            double v = 0.0;
            if (!blank(t) && !has_digit(t))
                return false;
            any = any || real_text(t, h_.d, v) == kOk;
        }
        return any && rtrimmed(l).size() <= grid_;
    }

    // A line of values written twice gives a line more than the count leaves room for: passed
    // over where the values read clean, so that the values after it keep their years.
    void pass_copy() {
        copies_.end(static_cast<long>(d_.values.size() + d_.more.size()));
        if (count_ > 0 && d_.bad_at == 0 && d_.blank_at == 0 && d_.by_blanks.count == 0 && !d_.more_broken)
            d_.copy =
                copies_.pass(count_, static_cast<long>(d_.more.size()), d_.values, d_.more, d_.more_lines);
    }

    CompactLines& in_;
    std::string& line_;
    const CompactHead& h_;
    const long count_;
    Scale scale_; // the header's unit, or that of its lines' count (unit_)
    const LinesUnit& unit_;
    CompactData& d_;
    const std::size_t w_;                 // a field's columns
    int per_;                             // values a line: the header's, or its lines' (take_lines_count)
    std::size_t grid_;                    // a whole line's columns
    std::vector<std::string_view> words_; // of `line_`, where it is read by its blanks
    bool by_blanks_ = false;              // the line at hand is
    bool gap_ = false;                    // a blank field past the count
    bool past_held_ = false;              // `line_` is the first line past the count, not yet read
    std::vector<bool> in_doubt_;          // each of d_.widths written left or with a leading zero
    CopyWatch copies_;                    // a line of values written twice
};

} // namespace

void compact_data(CompactLines& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                  CompactData& d, const LinesUnit& unit) {
    SeriesValues(in, line, h, count, scale, d, unit).read();
}

namespace {

// The unit of values in 10^e mm: "1/100 mm" for e from -1 to -6, else "10^<e> mm".
std::string exponent_unit(int e) {
    if (e < 0 && e >= -6)
        return "1/1" + std::string(static_cast<std::size_t>(-e), '0') + " mm";
    return "10^" + std::to_string(e) + " mm";
}

// The exponent the compact headers of `file` of one field form (`per` values of `w` columns a
// line) agree on, the file read again from its start: those that read with an exponent written
// whole and not 0; 0 where there are none or they differ. Headers of other forms say nothing of
// it: fields of 3 columns hold 1/100 mm where fields of 5 may hold 1/1000 mm.
int agreed_exponent(const std::string& file, int per, int w) {
    TextFile f;
    if (!f.open(file))
        return 0;
    std::string line;
    int status = 0, e = 0;
    CompactHead h;
    while (read_line(f, line, status)) {
        if (line.find("=N") == std::string::npos || compact_head(line, h) != Head::ok ||
            !h.damaged_exponent.empty() || h.e == 0 || h.per != per || h.w != w)
            continue;
        if (e != 0 && h.e != e)
            return 0;
        e = h.e;
    }
    return e;
}

} // namespace

namespace {

// The parse of one compact file: a header at a time, its series read, refused or said cut.
class CompactParse {
  public:
    CompactParse(TextFile& in, const std::string& file, const CompactRules& rules, const StoreRoom& room,
                 Problems& problems, Parsed& out)
        : in_(in), file_(file), rules_(rules), room_(room), problems_(problems), out_(out) {}

    void run() {
        if (room_.series <= 0)
            return;
        while (next_header()) {
            if (st_ == Head::blank_name) {
                say_end_marker();
                return;
            }
            if (st_ != Head::ok) {
                if (!pass_bad_header())
                    return;
                continue;
            }
            take_exponent();
            if (h_.count == 0) {
                say_header();
                if (!no_rings())
                    return;
                continue;
            }
            if (!room_for_series())
                return;
            if (!read_series())
                return;
        }
    }

  private:
    // The next line that is not blank into `line_` (a header read ahead, or the next line), read
    // as a header into st_ and h_, a header split in two by a CR joined (split_at_); false at the
    // end of the file or a read error (said).
    bool next_header() {
        do {
            if (!have_ && !in_.next(line_, status_)) {
                if (status_ != -1) {
                    out_.read_error = status_;
                    problems_.io(rules_.labels.header, file_, status_);
                }
                return false;
            }
            have_ = false;
        } while (blank(line_));
        st_ = header(line_, h_);
        split_at_ = std::exchange(split_ahead_, 0);
        // A header split in two by a CR, or one whose end marker "~" a CR put on a line of its own
        // (a header that reads, or one without a name that ends the file): not a line of values.
        const std::size_t part = line_.size();
        const bool marker_off =
            (st_ == Head::ok || st_ == Head::blank_name) && !rtrimmed(line_).ends_with('~');
        if ((st_ != Head::ok || marker_off) && in_.join(line_, [&](std::string_view whole) {
                CompactHead t;
                return (st_ != Head::ok && header(whole, t) == Head::ok) ||
                       (marker_off && trimmed(whole.substr(part)) == "~");
            })) {
            split_at_ = in_.line_number();
            st_ = header(line_, h_);
        }
        return true;
    }

    // A header as the parse takes it: one whose last year is beyond the limit is bad.
    static Head header(std::string_view line, CompactHead& h) {
        const Head st = compact_head(line, h);
        return st == Head::ok && !years_ok(h.year, h.count) ? Head::bad : st;
    }

    // A header without a name ends the file: what it leaves unread is said (counted among the
    // series not read).
    void say_end_marker() {
        const int at = in_.line_number();
        const Rest rest = in_.rest("", is_compact_head);
        problems_.not_read(rest.series);
        if (rest.lines > 0 || rest.status != -1)
            problems_.say(file_ + " line " + std::to_string(at) +
                          ": a header without a name ends the file, " + rest_text(rest));
    }

    // A header that does not read: said with its line and counted among the series not read,
    // then on to the next header line (held in `line_`); false at the end of the file.
    bool pass_bad_header() {
        problems_.io(rules_.labels.header, file_ + " line " + std::to_string(in_.line_number()), EINVAL);
        problems_.not_read(1);
        return to_next_header();
    }

    // The header's format as read: "(<per>F<w>.<d>)".
    std::string format_text() const {
        return "(" + std::to_string(h_.per) + "F" + std::to_string(h_.w) + "." + std::to_string(h_.d) + ")";
    }

    // The values a line the series' lines bear where its header's count is not theirs: the count
    // its first line holds where that line held fewer (vals_.per_lines); for a count of three
    // digits, which no line holds, the values of the one line they all stand on; 0 where the
    // header's count stands.
    long lines_count() const {
        if (vals_.per_lines > 0)
            return vals_.per_lines;
        return h_.per > kMostPerLine ? static_cast<long>(vals_.values.size()) : 0;
    }

    // Why a series whose header's count of values a line is not its lines' is refused: they do
    // not all bear the count read (a line holding another, a blank or broken value, a line off
    // its grid, values short of the header's count or past it). Empty where they do, or where the
    // header's count stands.
    std::string count_fault() const {
        if (vals_.per_lines == 0 && h_.per <= kMostPerLine)
            return {};
        if (static_cast<long>(vals_.values.size()) == h_.count && vals_.bad_at == 0 && vals_.blank_at == 0 &&
            vals_.by_blanks.count == 0 && vals_.more.empty() && vals_.copy.line == 0)
            return {};
        const std::string asks = "line " + std::to_string(head_at_) + ": its format " + format_text() +
                                 " asks for " + std::to_string(h_.per) + " values of " +
                                 std::to_string(h_.w) + " columns a line, ";
        if (vals_.per_lines == 0) // ("(216F5.0)": a digit of the exponent moved into it?)
            return asks + "more than a line holds; check its header";
        return asks + "line " + std::to_string(vals_.per_line_at) + " holds " +
               std::to_string(vals_.per_lines) + " and the lines after it not as many; check its header";
    }

    // On to the next header line (held in `line_`); false at the end of the file.
    bool to_next_header() {
        while ((have_ = in_.next(line_, status_)) && !head_line(line_)) {
        }
        if (!have_ && status_ != -1)
            out_.read_error = status_;
        return have_;
    }

    // The series' unit: an exponent damaged past reading a digit takes the one the file's other
    // headers of its field form agree on (others_e_), each series in its own header's unit; its
    // lines may tell it otherwise (lines_unit).
    void take_exponent() {
        others_e_ = false;
        moved_digit_ = 0;
        other_e_ = 0;
        if (digitless_exponent()) {
            if (const int agreed = agreed_e(h_.per); agreed != 0) {
                h_.e = agreed;
                others_e_ = true;
            }
        }
        head_e_ = h_.e;
        head_others_ = others_e_;
        scale_ = compact_scale(h_.e, h_.w, rules_.no_exponent);
        head_at_ = in_.line_number();
        name_ = core::rtrim(h_.name);
    }

    // The header's exponent is damaged past reading a digit ("-", "-q").
    bool digitless_exponent() const {
        return !h_.damaged_exponent.empty() &&
               h_.damaged_exponent.find_first_of("0123456789") == std::string::npos;
    }

    // The exponent the file's headers of `per` values of the header's width a line agree on
    // (agreed_exponent, read once a form), 0 none.
    int agreed_e(int per) {
        auto known = std::find_if(agreed_.begin(), agreed_.end(),
                                  [&](const Agreed& a) { return a.per == per && a.w == h_.w; });
        if (known == agreed_.end())
            known = agreed_.insert(agreed_.end(), {per, h_.w, agreed_exponent(file_, per, h_.w)});
        return known->e;
    }

    // The unit of the series' values where its lines bear `per` values a line, not the header's
    // count (compact_data's LinesUnit; back to the header's unit for its own count). An exponent
    // damaged past reading a digit is agreed with the headers of the lines' count; and where the
    // header's count is the lines' count with one digit before it ("-(216F5.0)" over lines of 16)
    // and the exponent is a lone minus, that digit is the exponent's, moved into the count. The
    // exponent is kept in h_.e for the header's notes (compact_data reads none from it).
    Scale lines_unit(int per) {
        lines_per_ = per;
        h_.e = head_e_;
        others_e_ = head_others_;
        moved_digit_ = 0;
        other_e_ = 0;
        if (per != h_.per && digitless_exponent()) {
            const std::string whole = std::to_string(h_.per), lines = std::to_string(per);
            const int agreed = agreed_e(per);
            others_e_ = false;
            h_.e = damaged_exponent_value(h_.damaged_exponent, h_.w);
            if (h_.damaged_exponent == "-" && whole.size() == lines.size() + 1 && whole.substr(1) == lines) {
                moved_digit_ = whole[0] - '0';
                h_.e = -moved_digit_;
                other_e_ = agreed != h_.e ? agreed : 0;
            } else if (agreed != 0) {
                h_.e = agreed;
                others_e_ = true;
            }
        }
        return compact_scale(h_.e, h_.w, rules_.no_exponent);
    }

    // What the header shows: its two parts joined, a character lost or added before its name, a
    // damaged exponent (each read as it stands or as taken).
    void say_header() {
        const std::string at = file_ + " line " + std::to_string(head_at_) + " - " + name_;
        if (split_at_ > 0)
            problems_.say(split_line_note(file_, split_at_, name_));
        if (const std::string off = head_off_columns(h_); !off.empty())
            problems_.say(at + ": header off its columns, " + off + ": read as " + std::to_string(h_.count) +
                          (h_.count == 1 ? " ring" : " rings") + " from " + std::to_string(h_.year) +
                          "; check them");
        else if (h_.name_col == h_.i_col + 2)
            problems_.say(at + ": no blank between \"=I\" and the name, read as \"" + name_ + "\"; check it");
        if (h_.exponent_joined)
            problems_.say(at + ": no blank between the name and the exponent, read as \"" + name_ +
                          "\" and " + std::to_string(h_.e) + " (values in " + exponent_unit(h_.e) +
                          "); check them");
        if (!h_.damaged_exponent.empty())
            problems_.say(at + ": exponent \"" + h_.damaged_exponent + "\" damaged, read as " +
                          std::to_string(h_.e) + exponent_source() + " (values in " + exponent_unit(h_.e) +
                          ")");
        if (h_.year_minus_apart)
            problems_.say(at + ": a blank between the minus and the first year, read as " +
                          std::to_string(h_.year) + "; check it");
        if (h_.exponent_minus_apart)
            problems_.say(at + ": a blank between the minus and the exponent, read as " +
                          std::to_string(h_.e) + " (values in " + exponent_unit(h_.e) + "); check it");
    }

    // Where a damaged exponent was taken from: the file's other headers, or the digit its format
    // holds before its lines' count (other headers of that count that differ named).
    std::string exponent_source() const {
        if (others_e_)
            return " as the file's other headers give it";
        if (moved_digit_ == 0)
            return {};
        return " from the " + std::to_string(moved_digit_) + " its format " + format_text() +
               " holds before its lines' count " + std::to_string(lines_per_) +
               (other_e_ != 0 ? ", where the file's other headers give " + std::to_string(other_e_) : "");
    }

    // A header of no rings: refused; the values after it are said, never taken as the next
    // series'. False where the file ends.
    bool no_rings() {
        compact_data(in_, line_, h_, 0, scale_, vals_);
        const CountFit fit = fit_count("header count 0", 0, static_cast<long>(vals_.more.size()), h_.year,
                                       h_.year, std::nullopt, 0);
        if (!fit.note.empty())
            problems_.say(fit.said(file_, head_at_, name_));
        problems_.refuse(name_, "no rings");
        if (vals_.status != -1 && !vals_.ahead) {
            out_.read_error = vals_.status;
            problems_.io(rules_.labels.values, file_, vals_.status);
        }
        have_ = vals_.ahead;
        split_ahead_ = vals_.head_split_at;
        return have_;
    }

    // The store's room: a series that does not fit whole ends the reading (said, false).
    bool room_for_series() {
        if (static_cast<int>(out_.series.size()) < room_.series && h_.count <= room_.rings - used_)
            return true;
        say_header();
        say_no_room(file_, name_, h_.count, head_at_, in_.rest(line_, is_compact_head), room_, used_,
                    problems_, out_);
        return false;
    }

    // The series' values read, then the series given or refused; false where the file ends, a
    // read error stops it or the store's room for series is taken.
    bool read_series() {
        // The header said once its lines told the unit of its values.
        compact_data(in_, line_, h_, h_.count, scale_, vals_, [this](int per) { return lines_unit(per); });
        say_header();
        for (const int at : vals_.joined)
            problems_.say(split_line_note(file_, at, name_));
        const long cnt = count_past();
        have_ = vals_.header || vals_.ahead; // the next header came early, or the line after the values
        split_ahead_ = vals_.head_split_at;
        const bool short_values = static_cast<long>(vals_.values.size()) < cnt;
        if (short_values && !have_ && vals_.status != -1) {
            out_.read_error = vals_.status;
            problems_.io(rules_.labels.values, file_ + " " + name_, vals_.status);
            return false;
        }
        if (const std::string why = count_fault(); !why.empty())
            problems_.refuse(name_, why);
        else if (short_values)
            problems_.refuse(name_, values_short(vals_.filled_to, h_.count, in_.line_number(), have_));
        else if (const std::string why = refusal(); !why.empty())
            problems_.refuse(name_, why);
        else if (!give(cnt))
            return false;
        if (have_)
            return true;
        if (vals_.status != -1 && !short_values) {
            out_.read_error = vals_.status;
            problems_.io(rules_.labels.values, file_, vals_.status);
        }
        return false;
    }

    // The series' count: values past the header's count are taken where its first year agrees,
    // said (into vals_.values).
    long count_past() {
        const long cnt = h_.count;
        if (vals_.more.empty())
            return cnt;
        const CountFit fit =
            fit_count("header count " + std::to_string(cnt), cnt, static_cast<long>(vals_.more.size()),
                      h_.year, h_.year, std::nullopt, room_.rings - used_,
                      vals_.more_broken || vals_.by_blanks.count > 0, vals_.more_lines.front());
        if (fit.note.empty() || lines_count() > 0 || vals_.bad_at != 0 || vals_.blank_at != 0 ||
            copy_left() || static_cast<long>(vals_.values.size()) != cnt)
            return cnt;
        vals_.values.insert(vals_.values.end(), vals_.more.begin(), vals_.more.begin() + (fit.count - cnt));
        problems_.say(fit.said(file_, head_at_, name_));
        return fit.count;
    }

    // The first value that is no finite number, with its year and line.
    std::string bad_value() const {
        return (vals_.bad_status == ERANGE ? "value out of range in " : "no number in ") +
               std::to_string(h_.year + vals_.bad_at - 1) + " (line " + std::to_string(vals_.bad_line) + ")" +
               (vals_.bad_what.empty() ? "" : ": " + vals_.bad_what);
    }

    // A line written twice whose values without it are too few.
    bool copy_left() const { return vals_.copy.line > 0 && !vals_.copy.passed; }

    // Why a series whose values are all there is refused: a line off its grid not read by its
    // blanks, a value that is no number, a blank value, a copy without which values are too
    // few; empty for none.
    std::string refusal() const {
        if (vals_.grid_cols > 0)
            return "line " + std::to_string(vals_.bad_line) + " holds " + std::to_string(vals_.grid_cols) +
                   " columns, off its grid of " + std::to_string(h_.per) + " values of " +
                   std::to_string(h_.w) + " columns" +
                   (vals_.grid_what.empty() ? "" : ": " + vals_.grid_what) + "; " +
                   words_due(vals_.grid_words, vals_.grid_due);
        if (vals_.bad_at > 0)
            return bad_value();
        if (vals_.blank_at > 0)
            return "blank value in " + std::to_string(h_.year + vals_.blank_at - 1);
        if (copy_left())
            return copy_short(vals_.copy, h_.count);
        return {};
    }

    // The series given, `cnt` rings, with what its reading says of it; false where it takes the
    // store's last room for series (what the file holds after it said).
    bool give(long cnt) {
        say_reading();
        ParsedSeries s;
        s.name = name_;
        s.first = h_.year;
        s.line = head_at_;
        const double* v = vals_.values.data();
        return give_to_store(
            file_, std::move(s), cnt, [v](int j) { return v[j - 1]; }, head_at_, room_, used_, problems_,
            out_,
            [this] {
                // The header read ahead, or the line after the values, begins the rest.
                const int from = in_.line_number() + (have_ ? 0 : 1);
                return RestAt{from, in_.rest(have_ ? line_ : "", is_compact_head)};
            });
    }

    // What reading a series took: its unit where the header gives no exponent, lines read by
    // their blanks or passed over as blank, values whose own width changed, a copy passed over.
    void say_reading() {
        // Without an exponent, fields of 3 columns are read in 0.01 mm and of 4 in 0.001 mm by
        // every program; other widths by the program's own rule, said.
        if (h_.e == 0 && h_.w != 3 && h_.w != 4)
            problems_.note_repeat(file_ + " - no unit exponent, values of ", name_,
                                  scale_.f == 1000.0 ? " read as 1/1000 mm" : " read as 1/100 mm");
        if (const long per = lines_count(); per > 0)
            problems_.say(file_ + " line " + std::to_string(head_at_) + " - " + name_ + ": its format " +
                          format_text() + " asks for " + std::to_string(h_.per) + " values a line, " +
                          (vals_.per_lines > 0 ? "its lines hold " : "its one line holds ") +
                          std::to_string(per) + " of " + std::to_string(h_.w) +
                          " columns: read as they stand; check its header");
        if (vals_.by_blanks.count > 0 || vals_.blank_lines.count > 0) {
            const std::string grid_of =
                "grid of " + std::to_string(h_.per) + " values of " + std::to_string(h_.w) + " columns";
            say_lines_taken(problems_, file_, name_, vals_.by_blanks, vals_.blank_lines, "off its " + grid_of,
                            "off their " + grid_of, h_.year);
        }
        // A value whose own width changed may be ten times off: named with its year.
        for (const WidthRead& c : vals_.widths)
            problems_.say(width_change_note(file_, c.line, name_, h_.year + c.ring - 1, c.value, c.moved));
        say_copy(problems_, file_, name_, vals_.copy);
    }

    CompactLines in_;
    const std::string& file_;
    const CompactRules& rules_;
    const StoreRoom& room_;
    Problems& problems_;
    Parsed& out_;
    std::string line_;
    int status_ = 0;
    bool have_ = false; // `line_` holds a line not yet read as a header
    Head st_ = Head::none;
    CompactHead h_;
    int split_at_ = 0;    // the line of a header's first part joined with the next, 0 none
    int split_ahead_ = 0; // that of the header read ahead (in `line_`), joined by the values' reading
    Scale scale_;
    int head_at_ = 0;  // the header's line
    std::string name_; // the series' name, trimmed
    CompactData vals_;
    long used_ = 0;         // rings taken
    bool others_e_ = false; // the series' exponent taken from the other headers
    // The header's exponent as taken by its own count, and whether from the other headers.
    int head_e_ = 0;
    bool head_others_ = false;
    int moved_digit_ = 0; // the exponent's digit read from before its lines' count, 0 none
    int other_e_ = 0;     // and the exponent other headers of that count give where it differs
    int lines_per_ = 0;   // the count a line its lines bear, as lines_unit took it last
    // The exponent the headers of each field form agree on (agreed_exponent), read once a form.
    struct Agreed {
        int per = 0, w = 0, e = 0;
    };
    std::vector<Agreed> agreed_;
};

} // namespace

void parse_compact(TextFile& in, const std::string& file, const CompactRules& rules, const StoreRoom& room,
                   Problems& problems, Parsed& out) {
    CompactParse(in, file, rules, room, problems, out).run();
}

} // namespace rawfmt
