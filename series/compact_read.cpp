#include "series/compact_read.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/late_years.h"
#include "series/tucson_read.h"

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
    // Between "=I" and the format: the name, then the exponent (an integer touching the format,
    // or a signed one after the name).
    const std::string mid = s.substr(i_at + 2, open - i_at - 2);
    const std::string mid_r = core::rtrim(mid);
    const std::size_t sp = mid_r.find_last_of(" \t");
    const std::size_t tok = sp == std::string::npos ? 0 : sp + 1;
    const std::string last = mid_r.substr(tok);
    const bool touching = mid_r.size() == mid.size();
    const bool signed_after_name =
        tok > 0 && !blank(mid_r.substr(0, tok)) && (last[0] == '-' || last[0] == '+');
    std::string name_part = mid_r;
    h.e = 0;
    h.damaged_exponent.clear();
    const bool after_name = tok > 0 && !blank(mid_r.substr(0, tok));
    if (is_integer(last) && (touching || signed_after_name)) {
        core::parse_int(last, h.e);
        name_part = mid_r.substr(0, tok);
    } else if (touching && after_name && last.size() <= 4 &&
               last.find_first_of("0123456789+-") != std::string::npos) {
        // An exponent with a character damaged ("q2", "-x", "x-2", "2-3"): the writers write -2 or
        // -3, so a minus with its digits is read as it stands, other digits with a minus, and
        // without a digit the width's usual unit.
        h.damaged_exponent = last;
        const std::size_t minus = last.find('-');
        const std::size_t from = minus != std::string::npos && minus + 1 < last.size() &&
                                         std::isdigit(static_cast<unsigned char>(last[minus + 1]))
                                     ? minus + 1
                                     : 0;
        std::string digits;
        for (std::size_t c = from;
             c < last.size() && (from == 0 || std::isdigit(static_cast<unsigned char>(last[c]))); ++c)
            if (std::isdigit(static_cast<unsigned char>(last[c])))
                digits += last[c];
        int e = 0;
        h.e = !digits.empty() && core::parse_int(digits, e) ? -e : (h.w == 3 ? -2 : -3);
        name_part = mid_r.substr(0, tok);
    }
    h.n_col = static_cast<int>(n_at) + 1;
    h.i_col = static_cast<int>(i_at) + 1;
    const std::size_t name_at = mid.find_first_not_of(" \t");
    h.name_col = name_at == std::string::npos ? 0 : static_cast<int>(i_at + 2 + name_at) + 1;
    h.name = core::rtrim(core::cut(core::ltrim(name_part), 12));
    if (int_text(s.substr(0, n_at), h.count) == kBad ||
        int_text(s.substr(n_at + 2, i_at - n_at - 2), h.year) == kBad)
        return Head::bad;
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

Scale compact_scale(int e, int w, NoExponent rule) {
    if (e < 0)
        return {std::pow(10.0, -e), true};
    if (e > 0)
        return {std::pow(10.0, e), false};
    if (rule == NoExponent::vimo)
        return {w == 4 ? 1000.0 : 100.0, true};
    return {w == 3 ? 100.0 : 1000.0, true};
}

bool CompactLines::next(std::string& line, int& status) {
    if (!held_)
        return read_line(in_, line, status);
    line.swap(held_line_);
    held_ = false;
    status = 0;
    return true;
}

bool CompactLines::join(std::string& line, const std::function<bool(std::string_view)>& whole) {
    int status = 0; // a read that fails is met again by next()
    if (held_ || !read_line(in_, held_line_, status))
        return false;
    held_ = true;
    if (blank(held_line_) || is_compact_head(held_line_))
        return false;
    std::string joined = line + held_line_;
    if (!whole(joined))
        return false;
    line.swap(joined);
    held_ = false;
    ++joined_;
    return true;
}

Rest CompactLines::rest(std::string_view first, const std::function<bool(std::string_view)>& begins) {
    Rest r = rest_of_file(in_, first, begins);
    if (held_ && !blank(held_line_)) {
        ++r.lines;
        r.series += begins(held_line_) ? 1 : 0;
    }
    held_ = false;
    return r;
}

void compact_data(CompactLines& in, std::string& line, const CompactHead& h, long count, const Scale& scale,
                  CompactData& d) {
    d = CompactData{};
    d.values.reserve(static_cast<std::size_t>(std::max(count, 0L)));
    CompactHead next;
    std::vector<std::string_view> words; // of `line`, where it is read by its blanks
    bool by_blanks = false;              // the line at hand is
    std::vector<WidthChange> changed;    // its values whose own width changed
    CopyWatch copies;                    // a line of values written twice
    const std::size_t grid = static_cast<std::size_t>(h.per * h.w);
    for (long j = 0; j < count; ++j) {
        const int k = static_cast<int>(j % h.per);
        if (k == 0) {
            // Blank lines among the values are passed over, said by the reader.
            bool more = false;
            while ((more = in.next(line, d.status)) && blank(line))
                d.blank_lines.add(in.line_number());
            if (!more)
                return;
            if (compact_head(line, next) != Head::none) {
                d.header = true;
                return;
            }
            // A line short of the values due that the next line completes on the grid is one
            // line split in two by a CR inside it: read as one.
            const long due = std::min<long>(h.per, count - j);
            if (const std::size_t need = static_cast<std::size_t>(due * h.w);
                rtrimmed(line).size() < need && !(line.size() >= need && written_left(line, h.w, h.per))) {
                const int at = in.line_number();
                if (in.join(line, [&](std::string_view whole) { return fills_grid(whole, h.w, h.per, due); }))
                    d.joined.push_back(at);
            }
            copies.line(in.line_number(), line, j);
            // A line of values ends on its grid, within h.per fields, or has its values written
            // left inside their own columns: a character lost or added (a value pushed past the
            // line, two lines joined, a tab for blanks) shifts its values. Such a line is read by
            // its blanks where they give the values due, else it refuses the series.
            const std::size_t cols = rtrimmed(line).size();
            by_blanks = false;
            if ((cols % static_cast<std::size_t>(h.w) != 0 || cols > grid) &&
                !written_left(line, h.w, h.per)) {
                words_of(line, words);
                if (static_cast<long>(words.size()) == due) {
                    by_blanks = true;
                    d.by_blanks.add(in.line_number(), j + 1, j + due);
                    changed = width_changes(line, words, h.w);
                } else if (d.bad_at == 0) {
                    d.bad_at = j + 1;
                    d.bad_line = in.line_number();
                    d.bad_status = EINVAL;
                    d.grid_cols = static_cast<int>(cols);
                    d.grid_what = grid_fault(line, h.w, h.per);
                    d.grid_words = static_cast<long>(words.size());
                    d.grid_due = due;
                }
            }
        }
        double v = 0.0;
        const std::string_view field =
            by_blanks ? words[static_cast<std::size_t>(k)] : columns(line, 1 + k * h.w, h.w);
        const Field f = real_text(field, h.d, v);
        if (f == kBlank && d.blank_at == 0)
            d.blank_at = j + 1;
        if (f != kBlank)
            d.filled_to = j + 1;
        v = scale.apply(v);
        if (f == kBad || !std::isfinite(v)) {
            if (d.bad_at == 0) {
                d.bad_at = j + 1;
                d.bad_line = in.line_number();
                d.bad_status = f == kBad ? EINVAL : ERANGE;
                if (f == kBad)
                    d.bad_what = number_fault(line, field);
            }
            v = 0.0;
        }
        if (by_blanks)
            for (const WidthChange& c : changed)
                if (c.at == static_cast<std::size_t>(k))
                    d.widths.push_back({in.line_number(), j + 1, v, c.moved});
        d.values.push_back(v);
    }
    if (d.values.size() < static_cast<std::size_t>(std::max(count, 0L)) || d.header)
        return;
    // Past the count: the rest of the last line, then the lines of numbers up to one that is none.
    // A field that is no number, or a value after a blank field, cannot be given its year: the
    // values past the count are then not taken (the reader says how many it did not read).
    bool gap = false;
    const auto field_values = [&](int from) {
        for (int k = from; k < h.per; ++k) {
            double v = 0.0;
            const Field f = real_text(columns(line, 1 + k * h.w, h.w), h.d, v);
            if (f == kBlank) {
                gap = true;
                continue;
            }
            v = scale.apply(v);
            if (gap || f != kOk || !std::isfinite(v))
                d.more_broken = true;
            d.more.push_back(f == kOk && std::isfinite(v) ? v : 0.0);
            d.more_lines.push_back(in.line_number());
        }
    };
    // A line of values: no header, within the line's fields, one of them a number and each
    // blank or holding a digit (a damaged number such as "1x6" is one of its values, counted and
    // not taken).
    const auto numbers = [&](std::string_view l) {
        if (blank(l) || compact_head(l, next) != Head::none)
            return false;
        bool any = false;
        for (int k = 0; k < h.per; ++k) {
            const std::string_view t = columns(l, 1 + k * h.w, h.w);
            double v = 0.0;
            if (!blank(t) && !has_digit(t))
                return false;
            any = any || real_text(t, h.d, v) == kOk;
        }
        return any && core::rtrim(l).size() <= static_cast<std::size_t>(h.per * h.w);
    };
    if (count > 0 && count % h.per != 0 && !by_blanks) // a line read by its blanks holds no more
        field_values(static_cast<int>(count % h.per));
    while (in.next(line, d.status)) {
        if (blank(line))
            continue;
        if (!numbers(line)) {
            d.ahead = true;
            break;
        }
        copies.line(in.line_number(), line, static_cast<long>(d.values.size() + d.more.size()));
        field_values(0);
    }
    // A line of values written twice gives a line more than the count leaves room for: passed
    // over where the values read clean, so that the values after it keep their years.
    copies.end(static_cast<long>(d.values.size() + d.more.size()));
    if (count > 0 && d.bad_at == 0 && d.blank_at == 0 && d.by_blanks.count == 0 && !d.more_broken)
        d.copy = copies.pass(count, static_cast<long>(d.more.size()), d.values, d.more, d.more_lines);
}

namespace {

// The unit of values in 10^e mm: "1/100 mm" for e from -1 to -6, else "10^<e> mm".
std::string exponent_unit(int e) {
    if (e < 0 && e >= -6)
        return "1/1" + std::string(static_cast<std::size_t>(-e), '0') + " mm";
    return "10^" + std::to_string(e) + " mm";
}

// The exponent the compact headers of `file` agree on, the file read again from its start: those
// that read with an exponent written whole and not 0; 0 where there are none or they differ.
int agreed_exponent(const std::string& file) {
    TextFile f;
    if (!f.open(file))
        return 0;
    std::string line;
    int status = 0, e = 0;
    CompactHead h;
    while (read_line(f, line, status)) {
        if (line.find("=N") == std::string::npos || compact_head(line, h) != Head::ok ||
            !h.damaged_exponent.empty() || h.e == 0)
            continue;
        if (e != 0 && h.e != e)
            return 0;
        e = h.e;
    }
    return e;
}

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read", the n series
// counted among those not read.
void compact_cut(Problems& problems, const std::string& file, const std::string& what, int at,
                 const Rest& rest) {
    problems.explained = true;
    problems.not_read(rest.series);
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

} // namespace

void parse_compact(TextFile& file_in, const std::string& file, const CompactRules& rules,
                   const StoreRoom& room, Problems& problems, Parsed& out) {
    CompactLines in(file_in);
    const CompactLabels& lab = rules.labels;
    int status = 0;
    long used = 0; // rings taken
    std::string line;
    bool have = false; // `line` holds a header not yet read
    CompactHead h, next;
    CompactData vals;
    int agreed = 0; // the exponent the file's headers agree on (agreed_exponent), once read
    bool agreed_read = false;
    if (room.series <= 0)
        return;
    while (true) {
        if (!have && !in.next(line, status)) {
            if (status != -1) {
                out.read_error = status;
                problems.io(lab.header, file, status);
            }
            break;
        }
        have = false;
        if (blank(line))
            continue;
        Head st = compact_head(line, h);
        if (st == Head::ok && !years_ok(h.year, h.count))
            st = Head::bad; // its last year is beyond the limit
        // A header that does not read which the next line completes: one line split in two by a
        // CR inside it, read as one.
        int split_at = 0;
        if (st != Head::ok && in.join(line, [&](std::string_view whole) {
                return compact_head(whole, next) == Head::ok && years_ok(next.year, next.count);
            })) {
            split_at = in.line_number();
            st = compact_head(line, h);
        }
        if (st == Head::blank_name) {
            // A header without a name ends the file: what it leaves unread is said (counted among
            // the series not read).
            const int at = in.line_number();
            const Rest rest = in.rest("", is_compact_head);
            problems.not_read(rest.series);
            if (rest.lines > 0 || rest.status != -1)
                problems.say(file + " line " + std::to_string(at) +
                             ": a header without a name ends the file, " + rest_text(rest));
            break;
        }
        if (st != Head::ok) {
            // Not a header that reads: said with its line and counted among the series not read,
            // then on to the next header line.
            problems.io(lab.header, file + " line " + std::to_string(in.line_number()), EINVAL);
            problems.not_read(1);
            while ((have = in.next(line, status)) && compact_head(line, next) == Head::none) {
            }
            if (!have && status != -1)
                out.read_error = status;
            if (!have)
                break;
            continue;
        }
        // An exponent damaged past reading a digit takes the one the file's other headers agree on.
        bool others_e = false;
        if (!h.damaged_exponent.empty() &&
            h.damaged_exponent.find_first_of("0123456789") == std::string::npos) {
            if (!agreed_read) {
                agreed = agreed_exponent(file);
                agreed_read = true;
            }
            if (agreed != 0) {
                h.e = agreed;
                others_e = true;
            }
        }
        const Scale sc = compact_scale(h.e, h.w, rules.no_exponent); // each series in its own header's unit
        const int head_at = in.line_number();
        const std::string name = core::rtrim(h.name);
        if (split_at > 0)
            problems.say(split_line_note(file, split_at, name));
        // A header with a character lost or added before its name, or a damaged exponent, is
        // read as it stands and said.
        if (const std::string off = head_off_columns(h); !off.empty())
            problems.say(file + " line " + std::to_string(head_at) + " - " + name +
                         ": header off its columns, " + off + ": read as " + std::to_string(h.count) +
                         (h.count == 1 ? " ring" : " rings") + " from " + std::to_string(h.year) +
                         "; check them");
        if (!h.damaged_exponent.empty())
            problems.say(file + " line " + std::to_string(head_at) + " - " + name + ": exponent \"" +
                         h.damaged_exponent + "\" damaged, read as " + std::to_string(h.e) +
                         (others_e ? " as the file's other headers give it" : "") + " (values in " +
                         exponent_unit(h.e) + ")");
        if (h.count == 0) {
            // A header of no rings: refused; the values after it are said, never taken as the next
            // series'.
            compact_data(in, line, h, 0, sc, vals);
            const CountFit fit = fit_count("header count 0", 0, static_cast<long>(vals.more.size()), h.year,
                                           h.year, std::nullopt, 0);
            if (!fit.note.empty())
                problems.say(fit.said(file, head_at, name));
            problems.refuse(name, "no rings");
            if (vals.status != -1 && !vals.ahead) {
                out.read_error = vals.status;
                problems.io(lab.values, file, vals.status);
            }
            have = vals.ahead;
            if (!have)
                break;
            continue;
        }
        // The store's room: a series that does not fit whole ends the reading.
        if (static_cast<int>(out.series.size()) >= room.series || h.count > room.rings - used) {
            if (room.rings_full)
                room.rings_full(name);
            compact_cut(problems, file,
                        name + " not read: " + std::to_string(h.count) + (h.count == 1 ? " ring" : " rings") +
                            ", room for " + std::to_string(std::max(room.rings - used, 0L)),
                        head_at, in.rest(line, is_compact_head));
            out.full = true;
            break;
        }
        long cnt = h.count;
        compact_data(in, line, h, cnt, sc, vals);
        for (const int at : vals.joined)
            problems.say(split_line_note(file, at, name));
        std::vector<double> v = vals.values;
        // Values past the header's count are read where its first year agrees, said.
        const CountFit fit =
            fit_count("header count " + std::to_string(cnt), cnt, static_cast<long>(vals.more.size()), h.year,
                      h.year, std::nullopt, room.rings - used, vals.more_broken || vals.by_blanks.count > 0,
                      vals.more_lines.empty() ? 0 : vals.more_lines.front());
        const bool copy_left = vals.copy.line > 0 && !vals.copy.passed; // too few values without it
        if (!fit.note.empty() && vals.bad_at == 0 && vals.blank_at == 0 && !copy_left &&
            static_cast<long>(v.size()) == cnt) {
            v.insert(v.end(), vals.more.begin(), vals.more.begin() + (fit.count - cnt));
            problems.say(fit.said(file, head_at, name));
            cnt = fit.count;
        }
        have = vals.header || vals.ahead; // the next header came early, or the line after the values
        const bool short_values = static_cast<long>(v.size()) < cnt;
        if (short_values && !have && vals.status != -1) {
            out.read_error = vals.status;
            problems.io(lab.values, file + " " + name, vals.status);
            break;
        }
        if (short_values)
            problems.refuse(name, values_short(vals.filled_to, h.count, in.line_number(), have));
        else if (vals.grid_cols > 0)
            problems.refuse(name, "line " + std::to_string(vals.bad_line) + " holds " +
                                      std::to_string(vals.grid_cols) + " columns, off its grid of " +
                                      std::to_string(h.per) + " values of " + std::to_string(h.w) +
                                      " columns" + (vals.grid_what.empty() ? "" : ": " + vals.grid_what) +
                                      "; " + words_due(vals.grid_words, vals.grid_due));
        else if (vals.bad_at > 0)
            problems.refuse(name, (vals.bad_status == ERANGE ? "value out of range in " : "no number in ") +
                                      std::to_string(h.year + vals.bad_at - 1) + " (line " +
                                      std::to_string(vals.bad_line) + ")" +
                                      (vals.bad_what.empty() ? "" : ": " + vals.bad_what));
        else if (vals.blank_at > 0)
            problems.refuse(name, "blank value in " + std::to_string(h.year + vals.blank_at - 1));
        else if (copy_left)
            problems.refuse(name, copy_short(vals.copy, h.count));
        else {
            // Without an exponent, fields of 3 columns are read in 0.01 mm and of 4 in 0.001 mm by
            // every program; other widths by the program's own rule, said.
            if (h.e == 0 && h.w != 3 && h.w != 4)
                problems.note_repeat(file + " - no unit exponent, values of ", name,
                                     sc.f == 1000.0 ? " read as 1/1000 mm" : " read as 1/100 mm");
            const std::string grid_of =
                "grid of " + std::to_string(h.per) + " values of " + std::to_string(h.w) + " columns";
            say_lines_taken(problems, file, name, vals.by_blanks, vals.blank_lines, "off its " + grid_of,
                            "off their " + grid_of, h.year);
            // A value whose own width changed may be ten times off: named with its year.
            for (const CompactData::WidthRead& c : vals.widths)
                problems.say(file + " - " + name + ": line " + std::to_string(c.line) + ": " +
                             width_change_note(h.year + c.ring - 1, c.value, c.moved));
            say_copy(problems, file, name, vals.copy);
            ParsedSeries s;
            s.name = name;
            s.first = h.year;
            s.line = head_at;
            const core::Span1<const double> values(v.data(), static_cast<int>(v.size()));
            give_series(
                file, std::move(s), cnt, [&](int j) { return values(j); }, problems, out);
            say_after_this_year(file, name, head_at, static_cast<long long>(h.year) + cnt - 1, problems);
            used += cnt;
            if (static_cast<int>(out.series.size()) >= room.series) {
                if (room.last_taken)
                    room.last_taken(name);
                const int from = in.line_number() + (have ? 0 : 1);
                const Rest rest = in.rest(have ? line : "", is_compact_head);
                if (rest.lines > 0 || rest.status != -1) {
                    compact_cut(problems, file, room.series_full, from, rest);
                    out.full = true;
                }
                break;
            }
        }
        if (!have) {
            if (vals.status != -1 && !short_values) {
                out.read_error = vals.status;
                problems.io(lab.values, file, vals.status);
            }
            break;
        }
    }
}

} // namespace rawfmt
