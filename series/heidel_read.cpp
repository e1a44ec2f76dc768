// The blocks of a Heidelberg file as its parse takes them: each block's keys and values read,
// the series placed in years, scaled to mm and taken, or the block passed over with why; the
// store's room ending the reading.
#include "series/heidel_read.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/heidel_file.h"
#include "series/parsed.h"
#include "series/text_file.h"
#include "series/unique_name.h"

namespace rawfmt {
namespace heidel {

// Whether the block is passed over: a key that does not read (said with its file and line), or a
// block that is no series of one value per ring or cannot be placed in years (said once for this
// state of the file, with the reason).
bool HeidelFile::refused(const Keys& k, const std::string& bad, bool data, const std::string& shown) {
    const long long first = k.first();
    const bool dated = k.length && first != kKeyUnset;
    const bool placed = !dated || years_ok(first, *k.length);
    const bool single = data && single_values(line_, k.chrono);
    if (!bad.empty()) {
        problems_.say(file_ + " " + bad + ": block " + shown + " not read");
        problems_.not_read(1);
        return true;
    }
    if (single && dated && placed)
        return false;
    // Said, and counted among the series not read, once for this state of the file.
    if (!rules_.notes_told) {
        problems_.repeat("Heidelberg block not read ", shown,
                         data && !single             ? " - mean curves: only single series are read"
                         : !placed                   ? " - years beyond +-" + std::to_string(kYearLimit)
                         : data && !k.broken.empty() ? " - " + k.broken + ": no length or dates"
                                                     : " - no DATA line, length or dates");
        problems_.not_read(1);
    }
    told_ = true;
    return true;
}

// Up to the next block; false where the file ends first (its closing notes still follow).
bool HeidelFile::pass_block() {
    bool more = true;
    while (more && !heidel_header(line_)) {
        more = next(line_);
        if (!more && status_ != -1)
            problems_.io(rules_.labels.after, file_, status_);
    }
    return more;
}

// The store's room: a series that does not fit ends the reading, the series before it kept (true,
// said with what the file holds from the block on).
bool HeidelFile::no_room(long count, const std::string& shown, int block_at) {
    const bool series = static_cast<int>(out_.series.size()) < room_.series;
    if (series && count <= room_.rings - used_)
        return false;
    const int head_lines = lines_.line_number() - block_at + 1;
    Rest rest = rest_of_file(in_, "", heidel_header);
    ++rest.series;
    rest.lines += head_lines;
    if (series) {
        say_no_room(file_, shown, count, block_at, rest, room_, used_, problems_, out_);
    } else {
        say_cut(problems_, file_, room_.series_full, block_at, rest);
        out_.full = true;
    }
    return true;
}

// File units per mm: the block's "Unit=" line, else by the program's rule (by the mean value,
// `thousandths` then telling which was taken).
double HeidelFile::unit_of(const Keys& k, const std::vector<double>& v, long n, bool& thousandths) const {
    thousandths = false;
    if (k.units.given && k.units.unit.divisor != 0.0)
        return k.units.unit.divisor;
    double sum = 0.0;
    for (double x : v)
        sum += x;
    thousandths = rules_.no_unit == NoUnit::by_mean && n > 0 && sum / static_cast<double>(n) > 300.0;
    return thousandths ? 1000.0 : 100.0;
}

// Whether the values refuse the series (said with why): none, shifted off their fields, fewer
// than the count, one that is no number, blank or too large to hold in mm.
bool HeidelFile::values_refused(const std::vector<double>& v, long count, long n, long long from, double unit,
                                bool off, bool cut_short, const std::string& shown) {
    // A value too large to hold in mm (a large unit such as 1000 mm) is no number.
    long huge_at = 0, j = 0;
    for (const double x : v) {
        if (++j > n)
            break;
        if (!std::isfinite(x / unit)) {
            huge_at = j;
            break;
        }
    }
    if (count == 0)
        problems_.refuse(shown, "no rings");
    else if (off)
        problems_.refuse(shown, "line " + std::to_string(vals_.off_line) +
                                    ", values off their 6-column fields from " +
                                    std::to_string(from + vals_.off_at - 1) +
                                    (vals_.off_what.empty() ? "" : ": " + vals_.off_what) + "; " +
                                    words_due(vals_.off_words, vals_.off_due));
    else if (cut_short)
        problems_.refuse(shown, values_short(n, count, in_.line_number(), vals_.header));
    else if (vals_.bad_at > 0)
        problems_.refuse(shown, "no number in " + std::to_string(from + vals_.bad_at - 1) + " (line " +
                                    std::to_string(vals_.bad_line) + ")" +
                                    (vals_.bad_what.empty() ? "" : ": " + vals_.bad_what));
    else if (vals_.blank_at > 0)
        problems_.refuse(shown, "blank value in " + std::to_string(from + vals_.blank_at - 1));
    else if (huge_at > 0)
        problems_.refuse(shown, "value out of range in " + std::to_string(from + huge_at - 1));
    else if (vals_.copy.line > 0 && !vals_.copy.passed)
        problems_.refuse(shown, copy_short(vals_.copy, count));
    else
        return false;
    return true;
}

// What the keys of a series read make of it: a date key given twice with years that disagree
// (the last read), a DateEnd= that disagrees with DateBegin= and the count (the years DateBegin=
// gives are read, whatever order the keys stand in), the unit taken, two "Unit=" lines that
// disagree. How the values were scaled is always said.
void HeidelFile::say_keys_read(const Keys& k, long long from, long n, double unit, bool thousandths,
                               const std::string& shown) {
    if (!k.date_clash.empty())
        problems_.say(file_ + " line " + std::to_string(k.clash_at) + " - " + shown + ": " + k.date_clash +
                      ": read as " + std::to_string(from) + " to " + std::to_string(from + n - 1));
    if (k.begin && k.end && *k.end != from + n - 1)
        problems_.say(file_ + " line " + std::to_string(k.end_at) + " - " + shown + ": DateEnd=" +
                      std::to_string(*k.end) + " disagrees with DateBegin=" + std::to_string(*k.begin) +
                      " (line " + std::to_string(k.begin_at) + ") and " + std::to_string(n) +
                      " values: read as " + std::to_string(from) + " to " + std::to_string(from + n - 1));
    std::string unit_said = k.units.unit.note.empty() ? k.units.unit.odd : k.units.unit.note;
    if (!k.units.given) {
        if (rules_.no_unit == NoUnit::by_mean)
            ++by_mean_[thousandths ? 1 : 0];
        else
            unit_said = "no Unit line";
    }
    if (!unit_said.empty() && !rules_.notes_told) {
        problems_.note_repeat(file_ + " - " + unit_said + ", values of ",
                              k.units.given ? shown + " (line " + std::to_string(k.units.line) + ")" : shown,
                              " read as " + unit_text(unit));
        told_ = true;
    }
    if (!k.units.clash.empty() && !rules_.notes_told) {
        problems_.note(k.units.said(file_, shown));
        told_ = true;
    }
}

// The series into `out` in mm, checked as every layout's parse checks its series; false where
// the store is then full (what the file holds after it said).
bool HeidelFile::take_series(const Keys& k, const std::vector<double>& v, long n, long long from, double unit,
                             int block_at, const std::string& shown) {
    ParsedSeries s;
    s.name = shown;
    s.made = k.name.empty();
    if (s.made) {
        unnamed_.name(file_, block_);
    } else if (names_.contains(shown)) {
        // A name a series before it in the file holds: told apart as the store tells equal names.
        s.name = stand::unique_name(shown, rules_.name_width,
                                    [this](const std::string& n) { return names_.contains(n); });
        problems_.say(file_ + " line " + std::to_string(block_at) + " - " + shown +
                      ": a series before it in the file has this name, read as " + s.name);
    }
    if (!s.made)
        names_.insert(s.name);
    s.first = static_cast<int>(from);
    s.line = block_at;
    const core::Span1<const double> values(v.data(), static_cast<int>(v.size()));
    return give_to_store(
        file_, std::move(s), n, [&](int j) { return values(j) / unit; }, k.first_at(), room_, used_,
        problems_, out_,
        [this] {
            // The header read ahead, or the line after the values, begins the rest.
            const bool held = vals_.header || vals_.ahead;
            return RestAt{in_.line_number() + (held ? 0 : 1),
                          rest_of_file(in_, held ? line_ : "", heidel_header)};
        });
}

// After a block's values: the first line that is not blank begins the next block; false at the
// end of the file (a read error said).
bool HeidelFile::after_values() {
    if (vals_.header || vals_.ahead)
        return true;
    if (status_ != -1) {
        out_.read_error = status_;
        problems_.io(rules_.labels.after, file_, status_);
    }
    return false;
}

// A block: its keys, then its values up to its count (and past it where its dates say so), the
// series taken or refused with why.
bool HeidelFile::read_block() {
    ++block_;
    const int block_at = lines_.line_number();
    Keys k;
    std::string bad;
    const KeysEnd keys = read_keys(k, bad);
    if (keys == KeysEnd::eof)
        return false;
    const std::string shown = k.name.empty() ? unnamed_name(file_, block_) : k.name;
    if (refused(k, bad, keys == KeysEnd::data, shown))
        return pass_block();
    const long count = static_cast<long>(*k.length);
    if (no_room(count, shown, block_at))
        return false;
    BlockValues b = read_values(k, count, shown);
    status_ = vals_.status;
    const bool cut_short = b.n < count;
    if (cut_short && !vals_.header && status_ != -1) {
        out_.read_error = status_;
        problems_.io(rules_.labels.values, file_ + " " + shown, status_);
        return false;
    }
    bool thousandths = false;
    const double unit = unit_of(k, b.v, b.n, thousandths);
    if (!values_refused(b.v, count, b.n, b.from, unit, b.off, cut_short, shown)) {
        say_values_read(b, unit, shown);
        say_keys_read(k, b.from, b.n, unit, thousandths, shown);
        if (!take_series(k, b.v, b.n, b.from, unit, block_at, shown))
            return false;
    }
    return after_values();
}

// The block's values, value by value until the count is reached (lines split by a CR said);
// values past it are read where the dates of the keys agree, said.
BlockValues HeidelFile::read_values(const Keys& k, long count, const std::string& shown) {
    heidel_data(in_, line_, count, vals_);
    for (const int at : vals_.joined)
        problems_.say(split_line_note(file_, at, shown));
    BlockValues b{vals_.values, static_cast<long>(vals_.values.size()), k.first(), false};
    const CountFit fit =
        fit_count("Length=" + std::to_string(count), count, static_cast<long>(vals_.more.size()), b.from,
                  k.begin, k.end, room_.rings - used_, vals_.more_broken || vals_.by_blanks.count > 0,
                  vals_.more_lines.empty() ? 0 : vals_.more_lines.front());
    b.off = vals_.off_line > 0 && vals_.off_at <= count;              // values of the count shifted
    const bool copy_left = vals_.copy.line > 0 && !vals_.copy.passed; // too few values without it
    if (!fit.note.empty() && vals_.bad_at == 0 && vals_.blank_at == 0 && !b.off && !copy_left &&
        b.n == count) {
        b.v.insert(b.v.end(), vals_.more.begin(), vals_.more.begin() + (fit.count - count));
        problems_.say(fit.said(file_, k.length_at, shown));
        b.n = fit.count;
        b.from = fit.first;
    }
    return b;
}

// How the values of a series taken were read: lines off their fields read by their blanks, blank
// lines passed over, values whose own width changed (ten times off, said with their year), a
// line written twice, a short line that is not the last.
void HeidelFile::say_values_read(const BlockValues& b, double unit, const std::string& shown) {
    say_lines_taken(problems_, file_, shown, vals_.by_blanks, vals_.blank_lines, "off its 6-column fields",
                    "off their 6-column fields", b.from);
    for (const WidthRead& r : vals_.resized)
        problems_.say(width_change_note(file_, r.line, shown, b.from + r.ring - 1, r.value / unit, r.moved));
    say_copy(problems_, file_, shown, vals_.copy);
    if (vals_.short_line > 0)
        problems_.say(file_ + " line " + std::to_string(vals_.short_line) + " - " + shown + ": " +
                      std::to_string(vals_.short_values) + (vals_.short_values == 1 ? " value" : " values") +
                      " where the block's lines hold " + std::to_string(vals_.widest) +
                      ", not its last line: check " + std::to_string(b.from + vals_.short_at - 1) + "-" +
                      std::to_string(b.from + b.n - 1));
}

// Without a "Unit=" line a series is taken in 1/1000 mm when its mean value is above 300, else
// in 1/100 mm: a tenfold choice, said.
void HeidelFile::say_units_by_mean() {
    if (by_mean_[0] + by_mean_[1] == 0)
        return;
    std::string took;
    if (by_mean_[0] > 0)
        took = std::to_string(by_mean_[0]) + " read in 1/100 mm";
    if (by_mean_[1] > 0)
        took +=
            (took.empty() ? "" : ", ") + std::to_string(by_mean_[1]) + " in 1/1000 mm (mean value above 300)";
    problems_.note(file_ + " - series without a \"Unit=\" line: " + took);
}

} // namespace heidel

bool parse_heidel(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
                  Problems& problems, Parsed& out) {
    heidel::HeidelFile h(in, file, rules, room, problems, out);
    if (!h.first_line())
        return false;
    while (h.read_block()) {
    }
    h.close();
    return h.told();
}

} // namespace rawfmt
