#include "series/heidel_read.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "series/late_years.h"
#include "series/tucson_read.h"

namespace rawfmt {

bool heidel_key(const std::string& line, std::string& key, std::string& value) {
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    key = core::upper(core::trim(line.substr(0, eq)));
    value = core::rtrim(line.substr(eq + 1));
    return true;
}

namespace {

// A decimal number "12", "0.01" or "0,01" as numerator / 10^k (exact for the short numbers of a
// unit); false for anything else.
bool unit_number(std::string_view t, double& num, double& den) {
    num = 0.0;
    den = 1.0;
    bool digits = false, point = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') {
            digits = true;
            num = 10.0 * num + (c - '0');
            if (point)
                den *= 10.0;
        } else if ((c == '.' || c == ',') && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits && num <= 1e15 && den <= 1e15;
}

// Micrometres: "um", "micron(s)", "micrometre(s)", "micrometer(s)", with the micro sign in
// Latin-1 or UTF-8 ("\xb5m", "\xc2\xb5m", "\xce\xbcm").
bool micrometres(std::string_view w) {
    return w == "um" || w == "micron" || w == "microns" || w == "micrometre" || w == "micrometres" ||
           w == "micrometer" || w == "micrometers" || w == "\xb5m" || w == "\xc2\xb5m" || w == "\xce\xbcm";
}

} // namespace

HeidelUnit heidel_unit(std::string_view value) {
    // Blanks are no part of the unit: "1/100 mm", " 1/100 mm" and "1/100mm" are one. The unit is
    // a number ("0.01", "1/100", none for 1) followed by "mm" or a micrometre word (none for mm).
    std::string u = squeeze(value);
    for (char& c : u)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t w = u.find_first_not_of("0123456789.,/");
    const std::string_view number = std::string_view(u).substr(0, std::min(w, u.size()));
    const std::string_view word = w == std::string::npos ? std::string_view() : std::string_view(u).substr(w);
    double mm = 0.0; // millimetres per file unit
    if (word.empty() || word == "mm")
        mm = 1.0;
    else if (micrometres(word))
        mm = 0.001;
    // Numerator and denominator of the number, both as decimal fractions.
    double a = 1.0, ad = 1.0, b = 1.0, bd = 1.0;
    const std::size_t slash = number.find('/');
    bool ok = mm > 0.0 && !(number.empty() && word.empty());
    if (ok && !number.empty()) {
        ok = unit_number(number.substr(0, slash), a, ad);
        if (ok && slash != std::string_view::npos)
            ok = unit_number(number.substr(slash + 1), b, bd);
    }
    // Values are divided by the file units per millimetre: (b / bd) / (a / ad) / mm, kept exact
    // for whole divisors such as 100 or 1000.
    const double divisor = ok && a > 0.0 && b > 0.0 ? (b * ad) / (a * bd) / mm : 0.0;
    if (!(divisor >= 1e-3 && divisor <= 1e6)) // a unit from 1 nm to 1 m
        return {1000.0, "Unit=" + core::trim(std::string(value)) + " not known", ""};
    const double whole = std::round(divisor);
    HeidelUnit unit{std::fabs(divisor - whole) <= 1e-9 * divisor ? whole : divisor, "", ""};
    const bool usual =
        unit.divisor == 10.0 || unit.divisor == 100.0 || unit.divisor == 1000.0 || unit.divisor == 10000.0;
    const bool fraction_ok = slash == std::string_view::npos ||
                             (number.substr(0, slash) == "1" && slash + 1 < number.size() &&
                              number.find_first_not_of("0123456789", slash + 1) == std::string_view::npos);
    if (!usual || !fraction_ok)
        unit.odd = "Unit=" + core::trim(std::string(value)) + " unusual";
    return unit;
}

std::string unit_text(double divisor) {
    if (divisor == 1.0)
        return "mm";
    if (divisor == std::round(divisor))
        return "1/" + core::fmt_i(static_cast<long long>(divisor), 1) + " mm";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.6g mm", 1.0 / divisor);
    return buf;
}

void UnitKeys::add(std::string_view value, int line) {
    const HeidelUnit u = heidel_unit(value);
    const std::string text = core::trim(std::string(value));
    if (given && u.divisor != unit.divisor && clash.empty())
        clash = "Unit=" + first + " and Unit=" + text + " (line " + std::to_string(line) + ") disagree";
    if (!given)
        first = text;
    given = true;
    unit = u;
    this->line = line;
}

std::string UnitKeys::said(std::string_view file, std::string_view name) const {
    if (clash.empty())
        return {};
    return std::string(file) + " - " + std::string(name) + ": " + clash + ", values read in " +
           unit_text(unit.divisor);
}

bool starts_upper(std::string_view line, std::string_view what) {
    // As core::upper(core::sub(line, 1, n)) == what, without making either text: a line shorter
    // than `what` stands padded with blanks.
    for (std::size_t i = 0; i < what.size(); ++i) {
        const char c = i < line.size() ? line[i] : ' ';
        if (static_cast<char>(std::toupper(static_cast<unsigned char>(c))) != what[i])
            return false;
    }
    return true;
}

bool single_values(const std::string& data_line, bool chrono) {
    if (chrono)
        return false;
    const std::string kind =
        core::upper(core::trim(data_line.substr(std::min<std::size_t>(5, data_line.size()))));
    return kind.empty() || kind == "TREE" || kind == "SINGLE";
}

namespace {
// What `blank` takes for blank, and what separates values read by their blanks.
bool blank_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool separator(char c) { return c == ' ' || c == '\t'; }
} // namespace

HeidelLine heidel_values(std::string_view raw, std::vector<std::string_view>& out) {
    out.clear();
    const std::string_view line = rtrimmed(raw);
    // Fixed fields: every field blank or ending in its last column, one of them a whole number
    // (blank up to one number right-aligned). A field with a blank inside (a stray blank) is then
    // one damaged value, not two. The characters are looked at one by one: this is the reading's
    // inner loop.
    bool fixed = !line.empty() && line.size() % 6 == 0 && line.find('\t') == std::string::npos, whole = false;
    for (std::size_t c = 0; fixed && c < line.size(); c += 6) {
        const char* f = line.data() + c;
        std::size_t b = 0; // the first character that is not blank
        while (b < 6 && blank_char(f[b]))
            ++b;
        if (b < 6 && f[5] == ' ') {
            fixed = false;
            break;
        }
        if (b < 6 && !whole) {
            std::size_t k = 0; // right-aligned: no blank after the first character that is none
            while (k < 6 && f[k] == ' ')
                ++k;
            while (k < 6 && f[k] != ' ')
                ++k;
            whole = k == 6;
        }
        out.push_back(trimmed(std::string_view(f, 6)));
    }
    if (fixed && whole)
        return HeidelLine::fixed;
    out.clear();
    std::size_t c = 0;
    bool gridded = false; // the first number after blanks, ending on the 6-column grid
    const std::size_t n = line.size();
    while (true) {
        std::size_t b = c;
        while (b < n && separator(line[b]))
            ++b;
        if (b == n)
            break;
        std::size_t e = b;
        while (e < n && !separator(line[e]))
            ++e;
        out.push_back(line.substr(b, e - b));
        if (c == 0)
            gridded = b > 0 && line[0] == ' ' && e % 6 == 0;
        c = e;
        if (e == n)
            break;
    }
    return gridded ? HeidelLine::off : HeidelLine::free;
}

namespace {
// A line of a block's values that is no line of 6-column fields: its number, the values read
// before it, its values by blanks, whether it looked like a line of fields shifted (off), and
// what broke its fields.
struct LooseLine {
    int line = 0;
    long before = 0, words = 0;
    bool off = false;
    std::string what;
    // Its values whose own width changed (width_changes), each with the value read.
    struct Changed {
        WidthChange change;
        double value = 0.0;
    };
    std::vector<Changed> changes;
};
// A line of a block's values read as 6-column fields: its number, the values read before it and
// its values.
struct FieldLine {
    int line = 0;
    long before = 0, values = 0;
};
} // namespace

namespace {

// A value written as a whole number of at most 15 digits ("123", "-5"), the usual value, read as
// real_text reads it (exact); false for any other text, read by real_text.
bool whole_number(std::string_view t, double& v) {
    const bool minus = !t.empty() && t[0] == '-';
    if (t.size() <= (minus ? 1U : 0U) || t.size() > 15)
        return false;
    std::uint64_t m = 0;
    for (std::size_t i = minus ? 1 : 0; i < t.size(); ++i) {
        const unsigned d = static_cast<unsigned>(static_cast<unsigned char>(t[i])) - '0';
        if (d > 9)
            return false;
        m = 10 * m + d;
    }
    v = minus ? -static_cast<double>(m) : static_cast<double>(m);
    return true;
}

// The reading of one block's values (heidel_data), step by step: the lines up to the count, what
// their layout shows, then the values past the count.
class ValueLines {
  public:
    ValueLines(TextFile& in, std::string& line, long count, HeidelData& d)
        : in_(in), line_(line), count_(count), d_(d) {}
    void read();

  private:
    long read_n() const { return static_cast<long>(d_.values.size()); }
    bool next();
    bool split(HeidelLine kind);
    void note_layout(HeidelLine kind, long before);
    void take_values(HeidelLine kind);
    void settle();
    void short_line();
    void read_past(long before);
    void take_past(std::string_view t);
    void pass_copy();

    TextFile& in_;
    std::string& line_; // the line at hand
    const long count_;
    HeidelData& d_;
    std::vector<std::string_view> fields_; // of `line_`
    int at_ = 0;                           // the number of `line_`
    std::vector<FieldLine> fixed_lines_;   // the lines of 6-column fields among the count's
    bool grid_ = false;                    // a line of the block read as 6-column fields
    long per_ = 0;                         // most values a line of 6-column fields holds with values after it
    long widest_ = 0;                      // most values of the count a line of 6-column fields holds
    std::vector<LooseLine> loose_;
    CopyWatch copies_; // a line of values written twice
    // A line read ahead to see whether it goes on with the line before (a line split in two by a
    // CR inside it), taken next where it does not.
    std::string held_;
    bool holding_ = false, held_ok_ = false;
    std::size_t kept_ = 0; // values past the count up to the last that is no number: none of them fill
};

// Up to the count, line by line (blank lines passed over), then past it; stops early at a
// "HEADER:" line or the end of the file.
void ValueLines::read() {
    d_ = HeidelData{};
    long before = 0; // values read before the last line
    while (read_n() < count_) {
        before = read_n();
        if (!next()) {
            settle();
            return;
        }
        if (starts_upper(line_, "HEADER:")) {
            d_.header = true;
            settle();
            return;
        }
        if (blank(line_)) {
            d_.blank_lines.add(at_);
            continue;
        }
        HeidelLine kind = heidel_values(line_, fields_);
        if (split(kind))
            kind = HeidelLine::fixed;
        copies_.line(at_, line_, before);
        note_layout(kind, before);
        take_values(kind);
    }
    settle();
    short_line();
    if (d_.header || read_n() < count_)
        return;
    read_past(before);
    pass_copy();
}

// The next line, the one read ahead first.
bool ValueLines::next() {
    if (!holding_) {
        const bool ok = read_line(in_, line_, d_.status);
        at_ = in_.line_number();
        return ok;
    }
    holding_ = false;
    line_.swap(held_);
    at_ = in_.line_number();
    return held_ok_;
}

// Whether the line read next goes on with the line at hand, a line not read as 6-column fields in
// a block of them (or one that begins as one), or a line of them whose trailing blanks end off
// their grid: together the two make a line of the block's fields holding the values due there, as
// a CR inside a line leaves it. Joined into `line_` (its fields in `fields_`), else held to be
// read next.
bool ValueLines::split(HeidelLine kind) {
    // A line of fields that ends in blanks off the grid may be split in the blanks before a value.
    if (kind == HeidelLine::fixed ? line_.size() % 6 == 0 : !grid_ && kind != HeidelLine::off)
        return false;
    held_ok_ = read_line(in_, held_, d_.status);
    holding_ = true;
    if (!held_ok_ || blank(held_) || held_.find('=') != std::string::npos || starts_upper(held_, "HEADER:") ||
        starts_upper(held_, "DATA:"))
        return false;
    // The fields the two would make: as many as due, fewer only as the last the count leaves.
    const long due = per_ > 0 ? per_ : 10, left = count_ - read_n();
    const std::size_t length = line_.size() + rtrimmed(held_).size();
    const long n = static_cast<long>(length / 6);
    if (length % 6 != 0 || n == 0 || (n != due && !(n < due && n == left)))
        return false;
    const std::size_t part = line_.size();
    line_ += held_;
    if (heidel_values(line_, fields_) != HeidelLine::fixed) {
        line_.resize(part);
        heidel_values(line_, fields_);
        return false;
    }
    holding_ = false;
    d_.joined.push_back(at_);
    return true;
}

// Records the layout of a line of the count's values (`before` read before it): its 6-column
// fields (how many values the block's lines hold), or its values by blanks to be settled.
void ValueLines::note_layout(HeidelLine kind, long before) {
    if (kind == HeidelLine::fixed) {
        grid_ = true;
        const long n = static_cast<long>(fields_.size());
        if (before + n < count_)
            per_ = std::max(per_, n);
        widest_ = std::max(widest_, std::min(n, count_ - before)); // fill past the count aside
        fixed_lines_.push_back({at_, before, n});
    } else {
        loose_.push_back({at_,
                          before,
                          static_cast<long>(fields_.size()),
                          kind == HeidelLine::off,
                          grid_fault(line_, 6, 10),
                          {}});
        for (const WidthChange& c : width_changes(line_, fields_, 6))
            loose_.back().changes.push_back({c, 0.0});
    }
}

// The line's values up to the count, the first blank field and the first that is no number noted.
void ValueLines::take_values(HeidelLine kind) {
    std::size_t at = 0; // the value's place on the line
    for (const std::string_view t : fields_) {
        if (read_n() == count_)
            break;
        const long j = read_n() + 1;
        double v = 0.0;
        const Field f = whole_number(t, v) ? kOk : real_text(t, 0, v);
        if (f == kBlank && d_.blank_at == 0)
            d_.blank_at = j;
        if (f == kBad || !std::isfinite(v)) {
            if (d_.bad_at == 0) {
                d_.bad_at = j;
                d_.bad_line = at_;
                if (f == kBad)
                    d_.bad_what = number_fault(line_, t);
            }
            v = 0.0;
        }
        if (kind != HeidelLine::fixed)
            for (LooseLine::Changed& c : loose_.back().changes)
                if (c.change.at == at)
                    c.value = v;
        ++at;
        d_.values.push_back(v);
    }
}

// Whether each line off the grid gives the values due there, read by its blanks (its values
// whose own width changed noted): else the first that does not is off (its values cannot be
// placed in their years).
void ValueLines::settle() {
    const long due_per = per_ > 0 ? per_ : 10;
    for (const LooseLine& l : loose_) {
        if (!grid_ && !l.off)
            continue; // a block of blank-separated values
        const long due = std::min(due_per, count_ - l.before);
        if (l.words == due || (due < due_per && l.words == due_per)) {
            d_.by_blanks.add(l.line, l.before + 1, std::min(l.before + l.words, count_));
            for (const LooseLine::Changed& c : l.changes)
                if (l.before + static_cast<long>(c.change.at) < count_)
                    d_.resized.push_back(
                        {l.line, l.before + static_cast<long>(c.change.at) + 1, c.change.moved, c.value});
            continue;
        }
        d_.off_line = l.line;
        d_.off_at = l.before + 1;
        d_.off_what = l.what;
        d_.off_words = l.words;
        d_.off_due = due;
        return;
    }
}

// The first line of 6-column fields holding fewer values than the widest, with values after it.
void ValueLines::short_line() {
    for (const FieldLine& l : fixed_lines_)
        if (l.values < widest_ && l.before + l.values < count_) {
            d_.short_line = l.line;
            d_.short_at = l.before + 1;
            d_.short_values = l.values;
            d_.widest = widest_;
            return;
        }
}

// One field past the count: a number, or one that is no number (counted as 0, more_broken); a
// blank field is none.
void ValueLines::take_past(std::string_view t) {
    double v = 0.0;
    const Field f = real_text(t, 0, v);
    if (f == kBlank)
        return;
    const bool number = f == kOk && std::isfinite(v);
    d_.more.push_back(number ? v : 0.0);
    d_.more_lines.push_back(at_);
    if (!number) {
        d_.more_broken = true;
        kept_ = d_.more.size();
    }
}

// Past the count (`before` the values read before the last line): the rest of the last line, then
// the lines of values up to one that is none (held in `line_`, `ahead`). A field past the count
// that is no number cannot be given its year: the values past the count are then not taken (the
// reader says how many it did not read, that field one).
void ValueLines::read_past(long before) {
    const std::size_t used = count_ > 0 ? static_cast<std::size_t>(count_ - before) : 0;
    for (std::size_t k = used; count_ > 0 && k < fields_.size(); ++k)
        take_past(fields_[k]);
    while (next()) {
        if (blank(line_))
            continue;
        // A line of values: no key or block line, one of its fields a number and each holding a
        // digit (a damaged number such as "1x7" is one of its values).
        heidel_values(line_, fields_);
        bool numbers = line_.find('=') == std::string::npos && !starts_upper(line_, "HEADER:") &&
                       !starts_upper(line_, "DATA:");
        bool any = false;
        for (const std::string_view t : fields_) {
            double v = 0.0;
            numbers = numbers && has_digit(t);
            any = any || real_text(t, 0, v) == kOk;
        }
        if (!numbers || !any) {
            d_.ahead = true;
            break;
        }
        copies_.line(at_, line_, static_cast<long>(d_.values.size() + d_.more.size()));
        for (const std::string_view t : fields_)
            take_past(t);
    }
}

// A line of values written twice gives a line more than the count leaves room for: passed over
// where the values read clean, so that the values after it keep their years. The zeros that fill
// up the last line are no values past the count.
void ValueLines::pass_copy() {
    copies_.end(static_cast<long>(d_.values.size() + d_.more.size()));
    if (count_ > 0 && d_.bad_at == 0 && d_.blank_at == 0 && d_.off_line == 0 && d_.by_blanks.count == 0 &&
        !d_.more_broken) {
        std::size_t past = d_.more.size();
        while (past > 0 && d_.more[past - 1] == 0.0)
            --past;
        d_.copy = copies_.pass(count_, static_cast<long>(past), d_.values, d_.more, d_.more_lines);
    }
    while (d_.more.size() > kept_ && d_.more.back() == 0.0) {
        d_.more.pop_back();
        d_.more_lines.pop_back();
    }
}

} // namespace

void heidel_data(TextFile& in, std::string& line, long count, HeidelData& d) {
    ValueLines(in, line, count, d).read();
}

namespace {

bool heidel_header(std::string_view l) { return starts_upper(l, "HEADER:"); }

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read", the n series
// counted among those not read.
void heidel_cut(Problems& problems, const std::string& file, const std::string& what, int at,
                const Rest& rest) {
    problems.explained = true;
    problems.not_read(rest.series);
    problems.say(file + " - " + what + "; from line " + std::to_string(at) + " on, " + rest_text(rest));
}

// The keys of one block as read.
struct Keys {
    std::string name;
    std::optional<long long> begin, end, length;
    int begin_at = 0, end_at = 0, length_at = 0; // their lines
    UnitKeys units;                              // the "Unit=" lines, the last in force
    bool chrono = false;
    // A date key given again with another year (the last in force): "DateBegin=<b> disagrees
    // with DateBegin=<a> (line <m>)" and the later key's line, said when the series is read.
    std::string date_clash;
    int clash_at = 0;
    // The first year: DateBegin=, else DateEnd= less the count.
    long long first() const { return begin ? *begin : end && length ? *end - *length + 1 : kKeyUnset; }
    // The line that gives the first year.
    int first_at() const { return begin ? begin_at : end_at; }
};

// The keys the readers take, as files spell them.
constexpr std::string_view kKeyNames[] = {"KeyCode", "DateBegin", "DateEnd", "Length", "Unit", "DataFormat"};

// Whether a and b (upper case) differ by one character added, lost or changed.
bool one_edit(std::string_view a, std::string_view b) {
    if (a.size() > b.size())
        std::swap(a, b);
    if (a == b || b.size() - a.size() > 1)
        return false;
    std::size_t i = 0;
    while (i < a.size() && a[i] == b[i])
        ++i;
    return a.size() == b.size() ? a.substr(i + 1) == b.substr(i + 1) : a.substr(i) == b.substr(i + 1);
}

// A line among a block's keys that is a key the readers take with one character added, lost or
// changed ("Unt=", "DateBegin1900" without its "="): the key it stands for, "" for none.
std::string_view near_key(const std::string& line) {
    const std::size_t eq = line.find('=');
    const std::string key = core::upper(core::trim(line.substr(0, eq)));
    for (std::string_view k : kKeyNames) {
        const std::string name = core::upper(std::string(k));
        if (eq == std::string::npos ? key.starts_with(name) : one_edit(key, name))
            return k;
    }
    return {};
}

// A key line that runs on into another (a line end lost): "HEADER:" with a key after it, or a
// key whose value holds another key the readers take or the "DATA:" line. The value of a key the
// readers do not take is free text ("Comment=raw data: lab sheet", "Remark=total length=12 cm",
// "Comment=Length=12 before the bark was lost"): a key in it is another line only where it is
// glued to text before it, as a lost line end leaves it; at the start of the text it is text.
// Returns where the second line begins (0 for none) and says it with the file and line.
std::size_t joined_key(const std::string& line, const std::string& file, int at, Problems& problems) {
    const std::string up = core::upper(line);
    std::size_t from = 0;
    if (up.starts_with("HEADER:")) {
        from = line.find('=', 7) == std::string::npos ? 0 : line.find_first_not_of(" \t", 7);
    } else if (const std::size_t eq = up.find('='); eq != std::string::npos) {
        const std::string key = core::trim(up.substr(0, eq));
        const bool taken = std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                                       [&key](std::string_view k) { return core::upper(k) == key; });
        const auto run_on = [&](std::size_t p) {
            return p != std::string::npos &&
                   (taken || (p > eq + 1 && line[p - 1] != ' ' && line[p - 1] != '\t'));
        };
        from = std::string::npos;
        for (std::string_view k : kKeyNames)
            if (const std::size_t p = up.find(core::upper(k) + "=", eq + 1); run_on(p) && p < from)
                from = p;
        if (const std::size_t p = up.find("DATA:", eq + 1); run_on(p) && p < from)
            from = p;
    }
    if (from == 0 || from == std::string::npos)
        return 0;
    const std::string said = "line " + std::to_string(at) + " - \"" + core::cut(line, 60) + "\": ";
    const std::string second = core::rtrim(line.substr(from));
    if (up.starts_with("HEADER:"))
        problems.say(file + " " + said + "a key line joined to its HEADER: line, read as " + second);
    else
        problems.say(file + " " + said + "two key lines joined, read as " +
                     core::rtrim(line.substr(0, from)) + " and " + second);
    return from;
}

// How a block's key lines ended: at its "DATA:" line, at the next "HEADER:" or after 200 lines
// without one, or at the end of the file (said there).
enum class KeysEnd { data, no_data, eof };

// One Heidelberg file as it is read, block by block: the steps of parse_heidel.
class HeidelFile {
  public:
    HeidelFile(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
               Problems& problems, Parsed& out)
        : in_(in), file_(file), rules_(rules), room_(room), problems_(problems), out_(out) {}

    // The file's first line; false (said) for a file without one.
    bool first_line() {
        if (next(line_))
            return true;
        problems_.io(rules_.labels.first, file_, status_);
        return false;
    }
    // Reads the block whose "HEADER:" line is at hand; false where the file ends with it.
    bool read_block();
    // The closing notes: the units taken by the mean value, the series named for want of a name.
    void close() {
        say_units_by_mean();
        unnamed_.report(problems_, file_, "block number");
    }
    bool told() const { return told_; }

  private:
    bool next(std::string& l) {
        const bool ok = read_line(in_, l, status_);
        if (!ok && status_ != -1)
            out_.read_error = status_;
        return ok;
    }
    KeysEnd read_keys(Keys& k, std::string& bad);
    void take_key(Keys& k, const std::string& key, const std::string& value, std::string& bad);
    bool refused(const Keys& k, const std::string& bad, bool data, const std::string& shown);
    void split_key();
    bool pass_block();
    bool no_room(long count, const std::string& shown, int block_at);
    double unit_of(const Keys& k, const std::vector<double>& v, long n, bool& thousandths) const;
    bool values_refused(const std::vector<double>& v, long count, long n, long long from, double unit,
                        bool off, bool cut_short, const std::string& shown);
    void say_keys_read(const Keys& k, long long from, long n, double unit, bool thousandths,
                       const std::string& shown);
    bool take_series(const Keys& k, std::vector<double>& v, long n, long long from, double unit, int block_at,
                     const std::string& shown);
    bool after_values();
    void say_units_by_mean();

    TextFile& in_;
    const std::string& file_;
    const HeidelRules& rules_;
    const StoreRoom& room_;
    Problems& problems_;
    Parsed& out_;
    std::string line_; // the line at hand
    int key_at_ = 0;   // its number, among a block's keys
    // The line after a key line, read ahead (split_key) and read next where `pending_`.
    std::string held_;
    bool pending_ = false, held_ok_ = false;
    int status_ = 0; // of the last read
    bool told_ = false;
    long used_ = 0; // rings taken
    int block_ = 0;
    Unnamed unnamed_;
    HeidelData vals_;
    int by_mean_[2] = {0, 0}; // blocks without a "Unit=" line read in 1/100 mm, in 1/1000 mm (by_mean)
};

// A key the block's reading takes: its name, dates, count, unit and data format; a date or count
// that does not read is kept in `bad` (the first only) to refuse the block.
void HeidelFile::take_key(Keys& k, const std::string& key, const std::string& value, std::string& bad) {
    int v = 0;
    if (key == "KEYCODE") {
        k.name = core::trim(value);
        // A name beginning with "=" ("KeyCode==A1") is a damaged key line: said, and the block
        // read as one without a name.
        if (!k.name.empty() && k.name.front() == '=') {
            problems_.say(file_ + " line " + std::to_string(key_at_) + " " +
                          core::rtrim(core::cut(line_, 32)) +
                          ": a damaged key, read as a series without a name");
            k.name.clear();
        }
    } else if (key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH") {
        const bool length = key == "LENGTH";
        if (int_text(value, v) != kOk || !year_ok(v) || (length && v < 0)) {
            if (bad.empty())
                bad =
                    "line " + std::to_string(key_at_) + " " + core::rtrim(core::cut(line_, 32)) +
                    (length ? " is no count of rings" : " is no year within +-" + std::to_string(kYearLimit));
        } else if (key == "DATEBEGIN" || key == "DATEEND") {
            const bool begin = key == "DATEBEGIN";
            std::optional<long long>& date = begin ? k.begin : k.end;
            int& at = begin ? k.begin_at : k.end_at;
            const std::string spelled = begin ? "DateBegin=" : "DateEnd=";
            if (date && *date != v && k.date_clash.empty()) {
                k.date_clash = spelled + std::to_string(v) + " disagrees with " + spelled +
                               std::to_string(*date) + " (line " + std::to_string(at) + ")";
                k.clash_at = key_at_;
            }
            date = v;
            at = key_at_;
        } else {
            k.length = v;
            k.length_at = key_at_;
        }
    } else if (key == "UNIT") {
        // The unit by its size; one not understood is read as 1/1000 mm, said.
        k.units.add(value, key_at_);
    } else if (key == "DATAFORMAT") {
        k.chrono = core::upper(value).find("CHRONO") != std::string::npos;
    }
}

// A key line split in two by a CR inside it, with no blank at the split: a date, count or unit
// key whose value goes on on a line that is no key, "HEADER:" or "DATA:" line, where the two read
// together as the key's value (a usual unit, a year, a count: "Unit=1/10" and "0 mm"), or the
// start of a key's name whose line after holds the rest of the key ("DateB" and "egin=1877").
// Joined into `line_`, said; else the line after is held to be read next.
void HeidelFile::split_key() {
    std::string key, value;
    const bool keyed = heidel_key(line_, key, value);
    const auto known = [](const std::string& up) {
        return std::any_of(std::begin(kKeyNames), std::end(kKeyNames),
                           [&up](std::string_view k) { return core::upper(k) == up; });
    };
    if (keyed ? !(key == "DATEBEGIN" || key == "DATEEND" || key == "LENGTH" || key == "UNIT")
              : line_.empty() ||
                    !std::any_of(std::begin(kKeyNames), std::end(kKeyNames), [&](std::string_view k) {
                        return core::upper(k).starts_with(core::upper(line_));
                    }))
        return;
    held_ok_ = next(held_);
    pending_ = true;
    const auto blank_at = [](char c) { return c == ' ' || c == '\t'; };
    if (!held_ok_ || held_.empty() || blank_at(held_.front()) || blank_at(line_.back()) ||
        (held_.find('=') != std::string::npos) == keyed || starts_upper(held_, "HEADER:") ||
        starts_upper(held_, "DATA:"))
        return;
    bool reads = false;
    if (!keyed) {
        std::string whole_key, whole_value;
        reads = heidel_key(line_ + held_, whole_key, whole_value) && known(whole_key);
    } else if (key == "UNIT") {
        const HeidelUnit u = heidel_unit(value + held_);
        reads = u.note.empty() && u.odd.empty();
    } else {
        int v = 0;
        reads = int_text(value + held_, v) == kOk && year_ok(v) && (key != "LENGTH" || v >= 0);
    }
    if (!reads)
        return;
    problems_.say(split_line_note(file_, key_at_, "\"" + core::rtrim(core::cut(line_, 32)) + "\""));
    line_ += held_;
    pending_ = false;
}

// Key lines up to the "DATA:" line (at most 200); the next "HEADER:" after a key ends a block
// without data. Lines run together are read apart, a key one character off is said.
KeysEnd HeidelFile::read_keys(Keys& k, std::string& bad) {
    std::string key, value;
    std::string joined; // a key line joined to the line before it, read next
    bool part = false;  // the line at hand is such a line
    bool keys = false;
    // Key lines where a block's HEADER: line is due (after the values of the block before) belong
    // to the block of the HEADER: line after them, as a line swapped with it leaves them: read
    // with that block, said.
    bool headed = heidel_header(line_);
    int loose_from = 0, loose_to = 0; // the key lines before the HEADER: line
    std::string loose_first;          // the first of them
    key_at_ = in_.line_number();
    for (int hl = 1; hl <= 200; ++hl) {
        if (heidel_header(line_) && keys && !headed && loose_from > 0) {
            headed = true;
            const std::string at = std::to_string(key_at_);
            problems_.say(file_ +
                          (loose_from == loose_to
                               ? " line " + std::to_string(loose_from) + " - \"" + loose_first +
                                     "\": a key line before its block's HEADER: line " + at
                               : " lines " + std::to_string(loose_from) + "-" + std::to_string(loose_to) +
                                     ": key lines before their block's HEADER: line " + at) +
                          ", read with that block");
        } else if (heidel_header(line_) && keys) {
            return KeysEnd::no_data;
        }
        if (starts_upper(line_, "DATA:"))
            return KeysEnd::data;
        const std::size_t second = joined_key(line_, file_, key_at_, problems_);
        if (second > 0) {
            joined = line_.substr(second);
            line_.resize(second);
        } else if (!part) {
            split_key(); // a whole line of the file, that may go on on the next
        }
        part = false;
        if (heidel_key(line_, key, value)) {
            keys = true;
            if (!headed) {
                if (loose_from == 0) {
                    loose_from = key_at_;
                    loose_first = core::rtrim(core::cut(line_, 32));
                }
                loose_to = key_at_;
            }
            take_key(k, key, value, bad);
        }
        if (const std::string_view near = near_key(line_); !near.empty())
            problems_.say(file_ + " line " + std::to_string(key_at_) + " - \"" +
                          core::rtrim(core::cut(line_, 32)) +
                          "\": no key the readers know, passed over: is it " + std::string(near) + "=?");
        if (!joined.empty()) {
            line_ = std::move(joined);
            joined.clear();
            part = true;
            continue;
        }
        const bool more = pending_ ? (pending_ = false, line_.swap(held_), held_ok_) : next(line_);
        key_at_ = in_.line_number();
        if (!more) {
            // Blank lines (or lines without keys) after the last block end the file quietly; a
            // block the end of the file cuts among its keys is said.
            if (status_ != -1)
                problems_.io(rules_.labels.keys, file_, status_);
            else if (keys) {
                problems_.repeat("Heidelberg block not read ",
                                 k.name.empty() ? unnamed_name(file_, block_) : k.name,
                                 " - no DATA line, length or dates");
                problems_.not_read(1);
            }
            return KeysEnd::eof;
        }
    }
    return KeysEnd::no_data;
}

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
                         data && !single ? " - mean curves: only single series are read"
                         : !placed       ? " - years beyond +-" + std::to_string(kYearLimit)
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
    if (static_cast<int>(out_.series.size()) < room_.series && count <= room_.rings - used_)
        return false;
    const bool rings = static_cast<int>(out_.series.size()) < room_.series;
    if (rings && room_.rings_full)
        room_.rings_full(shown);
    const int head_lines = in_.line_number() - block_at + 1;
    Rest rest = rest_of_file(in_, "", heidel_header);
    ++rest.series;
    rest.lines += head_lines;
    const std::string what = rings ? core::rtrim(shown) + " not read: " + std::to_string(count) +
                                         (count == 1 ? " ring" : " rings") + ", room for " +
                                         std::to_string(std::max(room_.rings - used_, 0L))
                                   : room_.series_full;
    heidel_cut(problems_, file_, what, block_at, rest);
    out_.full = true;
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
bool HeidelFile::take_series(const Keys& k, std::vector<double>& v, long n, long long from, double unit,
                             int block_at, const std::string& shown) {
    ParsedSeries s;
    s.name = shown;
    s.made = k.name.empty();
    if (s.made)
        unnamed_.name(file_, block_);
    s.first = static_cast<int>(from);
    s.line = block_at;
    const core::Span1<const double> values(v.data(), static_cast<int>(v.size()));
    give_series(
        file_, std::move(s), static_cast<long>(v.size()), [&](int j) { return values(j) / unit; }, problems_,
        out_);
    say_after_this_year(file_, shown, k.first_at(), from + n - 1, problems_);
    used_ += n;
    if (static_cast<int>(out_.series.size()) < room_.series)
        return true;
    // The store is full: what the file holds after this series is said.
    if (room_.last_taken)
        room_.last_taken(out_.series.back().name);
    const bool held = vals_.header || vals_.ahead; // `line` holds the line after the values
    const int at = in_.line_number() + (held ? 0 : 1);
    const Rest rest = rest_of_file(in_, held ? line_ : "", heidel_header);
    if (rest.lines > 0 || rest.status != -1) {
        heidel_cut(problems_, file_, room_.series_full, at, rest);
        out_.full = true;
    }
    return false;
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

bool HeidelFile::read_block() {
    ++block_;
    const int block_at = in_.line_number();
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
    // Values, value by value, until the count is reached; values past it are read where the
    // dates of the keys agree, said.
    heidel_data(in_, line_, count, vals_);
    for (const int at : vals_.joined)
        problems_.say(split_line_note(file_, at, shown));
    std::vector<double> v = vals_.values;
    long n = static_cast<long>(v.size());
    long long from = k.first();
    const CountFit fit =
        fit_count("Length=" + std::to_string(count), count, static_cast<long>(vals_.more.size()), from,
                  k.begin, k.end, room_.rings - used_, vals_.more_broken || vals_.by_blanks.count > 0,
                  vals_.more_lines.empty() ? 0 : vals_.more_lines.front());
    const bool off = vals_.off_line > 0 && vals_.off_at <= count;     // values of the count shifted
    const bool copy_left = vals_.copy.line > 0 && !vals_.copy.passed; // too few values without it
    if (!fit.note.empty() && vals_.bad_at == 0 && vals_.blank_at == 0 && !off && !copy_left && n == count) {
        v.insert(v.end(), vals_.more.begin(), vals_.more.begin() + (fit.count - count));
        problems_.say(fit.said(file_, k.length_at, shown));
        n = fit.count;
        from = fit.first;
    }
    status_ = vals_.status;
    const bool cut_short = n < count;
    if (cut_short && !vals_.header && status_ != -1) {
        out_.read_error = status_;
        problems_.io(rules_.labels.values, file_ + " " + shown, status_);
        return false;
    }
    bool thousandths = false;
    const double unit = unit_of(k, v, n, thousandths);
    if (!values_refused(v, count, n, from, unit, off, cut_short, shown)) {
        say_lines_taken(problems_, file_, shown, vals_.by_blanks, vals_.blank_lines,
                        "off its 6-column fields", "off their 6-column fields", from);
        // A value of those lines whose own width changed is ten times off: said with its year.
        for (const HeidelData::Resized& r : vals_.resized)
            problems_.say(
                width_change_note(file_, r.line, shown, from + r.ring - 1, r.value / unit, r.moved));
        say_copy(problems_, file_, shown, vals_.copy);
        if (vals_.short_line > 0)
            problems_.say(file_ + " line " + std::to_string(vals_.short_line) + " - " + shown + ": " +
                          std::to_string(vals_.short_values) +
                          (vals_.short_values == 1 ? " value" : " values") +
                          " where the block's lines hold " + std::to_string(vals_.widest) +
                          ", not its last line: check " + std::to_string(from + vals_.short_at - 1) + "-" +
                          std::to_string(from + n - 1));
        say_keys_read(k, from, n, unit, thousandths, shown);
        if (!take_series(k, v, n, from, unit, block_at, shown))
            return false;
    }
    return after_values();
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

} // namespace

bool parse_heidel(TextFile& in, const std::string& file, const HeidelRules& rules, const StoreRoom& room,
                  Problems& problems, Parsed& out) {
    HeidelFile h(in, file, rules, room, problems, out);
    if (!h.first_line())
        return false;
    while (h.read_block()) {
    }
    h.close();
    return h.told();
}

} // namespace rawfmt
