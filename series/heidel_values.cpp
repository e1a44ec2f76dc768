// The values of a Heidelberg block: a data line's fields, and the block's value lines read value
// by value up to its count and past it (lines off their fields, lines split by a CR, a line
// written twice).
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
#include "series/width_doubt.h"

namespace rawfmt {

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
// The numbers of a line by its blanks.
long words(std::string_view line) {
    long n = 0;
    for (std::size_t c = 0; c < line.size(); ++c)
        n += !separator(line[c]) && (c == 0 || separator(line[c - 1])) ? 1 : 0;
    return n;
}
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
        : lines_(in), line_(line), count_(count), d_(d) {}
    void read();

  private:
    long read_n() const { return static_cast<long>(d_.values.size()); }
    bool next();
    bool split(HeidelLine kind);
    void note_layout(HeidelLine kind, long before);
    void take_values(HeidelLine kind);
    void settle();
    void keep_doubts();
    void short_line();
    void read_past(long before);
    void take_past(std::string_view t);
    void pass_copy();

    // The block's lines, one read ahead to see whether it goes on with the line before (a line
    // split in two by a CR inside it), taken next where it does not.
    JoiningLines lines_;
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
    CopyWatch copies_;     // a line of values written twice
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
            kind = heidel_values(line_, fields_);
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
    const bool ok = lines_.next(line_, d_.status);
    at_ = lines_.line_number();
    return ok;
}

// Whether the line read next goes on with the line at hand, a line not read as 6-column fields in
// a block of them (or one that begins as one, or the block's first line of values beginning with
// a blank, as one split inside its first value leaves it), or a line of them whose trailing
// blanks end off their grid: together the two make a line of the block's fields holding the
// values due there, as a CR inside a line leaves it. Only a line ended by a lone CR goes on, and
// only with a line that is not (in a file whose lines all end so, a CR inside a line cannot be
// told from a line end: its lines are read as with LF). Joined into `line_` (its fields in
// `fields_`), else held to be read next.
bool ValueLines::split(HeidelLine kind) {
    if (!lines_.ended_by_cr())
        return false;
    const bool first = fixed_lines_.empty() && loose_.empty() && !line_.empty() && line_.front() == ' ';
    // A line of fields that ends in blanks off the grid may be split in the blanks before a value.
    if (kind == HeidelLine::fixed ? line_.size() % 6 == 0 : !grid_ && kind != HeidelLine::off && !first)
        return false;
    // The fields the two would make: as many as due, fewer only as the last the count leaves.
    const long due = per_ > 0 ? per_ : 10, left = count_ - read_n();
    const auto as_due = [&](long n) { return n > 0 && (n == due || (n < due && n == left)); };
    const auto goes_on = [](std::string_view next) {
        return next.find('=') == std::string_view::npos && !starts_upper(next, "HEADER:") &&
               !starts_upper(next, "DATA:");
    };
    const auto whole = [&](std::string_view joined, std::size_t part) {
        const std::size_t length = part + rtrimmed(joined.substr(part)).size();
        if (length % 6 == 0 && as_due(static_cast<long>(length / 6))) {
            std::vector<std::string_view> fields;
            return heidel_values(joined, fields) == HeidelLine::fixed;
        }
        // Split in the blanks before a value of a line off its grid: the two by their blanks.
        return separator(joined[part - 1]) && !separator(joined[part]) &&
               as_due(words(joined.substr(0, part)) + words(joined.substr(part)));
    };
    if (!lines_.join(line_, goes_on, whole))
        return false;
    heidel_values(line_, fields_);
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
                        {l.line, l.before + static_cast<long>(c.change.at) + 1, c.value, c.change.moved});
            continue;
        }
        d_.off_line = l.line;
        d_.off_at = l.before + 1;
        d_.off_what = l.what;
        d_.off_words = l.words;
        d_.off_due = due;
        return;
    }
    keep_doubts();
}

// A value whose own width changed that reads as a value of its series where a blank, not a digit,
// moved it is no doubt (its line is said read by its blanks); the others are kept, said with
// their year.
void ValueLines::keep_doubts() { keep_width_doubts(d_.resized, d_.values); }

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

} // namespace rawfmt
