#include "series/layout.h"

#include <cctype>
#include <string>
#include <string_view>

#include "core/text.h"
#include "series/fields.h"
#include "series/heidel_read.h"
#include "series/index_read.h"
#include "series/tucson_read.h"

namespace rawfmt {

namespace {

// A chronology's first decade line cut short after its last pair: whole pairs, each field
// right-aligned.
bool index_cut_short(const std::string& line) {
    const int len = static_cast<int>(line.size());
    bool pairs = len >= 17 && (len - 10) % 7 == 0 && core::sub(line, 10, 1) != " ";
    for (int c = 14; pairs && c <= len; c += 7)
        pairs = std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(c - 1)])) &&
                std::isdigit(static_cast<unsigned char>(line[static_cast<std::size_t>(c + 2)]));
    IndexLine l;
    return pairs && parse_index(line, l);
}

// Whether a line (cut to 85 columns) is a chronology's decade line: whole, cut short after a
// pair, or with text run on past column 80 (the next line joined to it).
bool decade_line(const std::string& line) {
    IndexLine il;
    return (line.size() >= 80 && parse_index(line, il)) || index_cut_short(line) ||
           (line.size() > 80 && parse_index(std::string_view(line).substr(0, 80), il));
}

// Lines of numbers a damaged first chronology may hold before the next one: as many as the
// bank's longest chronology has decade lines. Lines of no numbers among them and the next
// chronology's title: a fragment of a line split by a line end, three title lines and one more.
constexpr int kDamagedLines = kBankRules.capacity / 10 + 1;
constexpr int kOtherLines = 4;

// The lines of a file read for its layout, from the first.
class Scan {
  public:
    explicit Scan(TextFile& in) : in_(in) {}
    Found find();

  private:
    bool next_nonblank();
    bool by_first_line();
    bool first_lines();
    bool split_first();
    void title_runs_on();
    bool past_damaged();
    // The layout found, its first data line `at`.
    void found(Layout l, int at) {
        f_.layout = l;
        f_.skip = at - 1;
    }

    TextFile& in_;
    Found f_;
    std::string line_;
    std::string raw_;          // line_ as read (not cut, its blanks kept)
    int lines_ = 0;            // every line read
    int numbers_at_ = 0;       // the first line of numbers among those examined
    std::string numbers_line_; // and its text
};

// Reads the next line that is not blank into line_ (cut to 85 columns, trailing blanks
// dropped); false at the end of the file or on a failed read (its status kept).
bool Scan::next_nonblank() {
    int status = 0;
    while (read_line(in_, line_, status)) {
        ++lines_;
        if (!blank(line_)) {
            raw_ = line_;
            line_ = core::rtrim(core::cut(line_, 85));
            return true;
        }
    }
    if (status != -1)
        f_.status = status;
    return false;
}

// Heidelberg ("HEADER:" in any case) and compact (a header found by its markers, or the format
// in columns 72-79) by the first line that is not blank; a compact header split in two by a CR
// inside it is taken joined with the line after it, as the parse reads it (CompactLines).
bool Scan::by_first_line() {
    if (starts_upper(line_, "HEADER:")) {
        f_.layout = Layout::heidelberg;
        return true;
    }
    const Head st = compact_head(line_, f_.head);
    const bool fixed = core::sub(line_, 72, 1) == "(" && core::sub(line_, 79, 1) == ")";
    if (st != Head::ok && in_.ended_by_cr()) {
        std::string_view next;
        int status = 0;
        CompactHead joined;
        if (in_.next(next, status)) {
            if (!in_.ended_by_cr() && in_.ends_otherwise() && split_compact_head(raw_, next, joined)) {
                f_.head = joined;
                f_.layout = Layout::compact;
                return true;
            }
            in_.unread(next); // the line after is examined as the next line
        }
    }
    if (st == Head::none && !fixed)
        return false;
    f_.layout = Layout::compact;
    return true;
}

// Lines 1 to 4 that are not blank, each tried as a chronology's first decade line and as a raw
// series' first line, whole or split in two (split_first); a line of numbers among them (a damaged first data
// line after three title lines) has the line after it examined too, so that the reader starts at it and says
// it. False when none is; line_ then holds the last line examined, or nothing at the end of the file.
bool Scan::first_lines() {
    for (int examined = 1;; ++examined) {
        const int at = numbers_at_ > 0 ? numbers_at_ : lines_;
        IndexLine il;
        if (line_.size() >= 80 && parse_index(line_, il)) {
            found(Layout::index, at);
            return true;
        }
        if (tucson_first(line_)) {
            found(Layout::tucson, at);
            return true;
        }
        if (index_cut_short(line_)) {
            found(Layout::index, at);
            return true;
        }
        if ((numbers_at_ == 0 || numbers_at_ == lines_) && split_first()) {
            found(Layout::tucson, lines_);
            return true;
        }
        if (numbers_at_ == 0 && holds_numbers(line_)) {
            numbers_at_ = lines_;
            numbers_line_ = line_;
        }
        if (examined >= (numbers_at_ > 0 ? 5 : 4) || !next_nonblank()) {
            if (examined < (numbers_at_ > 0 ? 5 : 4))
                line_.clear();
            return false;
        }
    }
}

// Whether the line in hand and the line after it are a Tucson series' first line split in two by
// a line end, the next line going on from it (split_first_line): the reader starts at its first
// part and reads the two as one. The lines looked at are read again after.
bool Scan::split_first() {
    std::string next, after;
    int status = 0;
    in_.keep();
    bool split = read_line(in_, next, status) && !blank(next);
    while (split && read_line(in_, after, status) && blank(after)) {
    }
    TucsonLine joined;
    split = split && !blank(after) && split_first_line(raw_, next, after, joined);
    in_.back();
    return split;
}

// A chronology whose title runs on past the lines examined (its readers pass the lines past the
// third over, said): its first line of numbers, or the line after it (the first damaged), is a
// decade line; else one past a damaged first chronology is.
void Scan::title_runs_on() {
    bool more = next_nonblank();
    while (more && !holds_numbers(line_))
        more = next_nonblank();
    if (!more)
        return;
    numbers_at_ = lines_;
    if (decade_line(line_) || (next_nonblank() && (decade_line(line_) || past_damaged())))
        found(Layout::index, numbers_at_);
}

// Whether a decade line follows a damaged first chronology (its first line of numbers in hand
// or read, a line after it in line_), as the chronology readers pass it over and read on: the
// damaged chronology's lines of numbers, then at most kOtherLines lines of none before a decade
// line. The readers start at the first line of numbers and say what does not read there.
bool Scan::past_damaged() {
    int numbers = 0, others = 0;
    if (decade_line(line_))
        return true;
    while (next_nonblank()) {
        if (decade_line(line_))
            return true;
        if (holds_numbers(line_) ? ++numbers > kDamagedLines : ++others > kOtherLines)
            return false;
    }
    return false;
}

Found Scan::find() {
    if (!next_nonblank())
        return f_;
    f_.empty = false;
    if (by_first_line() || first_lines())
        return f_;
    const bool more = !line_.empty();
    if (numbers_at_ == 0) {
        if (more)
            title_runs_on();
        return f_;
    }
    // A chronology's decade line with text run on past column 80 (the next line joined to it)
    // is still a chronology's line: the reader starts at it and says it.
    IndexLine il;
    if ((numbers_line_.size() > 80 && parse_index(std::string_view(numbers_line_).substr(0, 80), il)) ||
        (more && past_damaged()))
        found(Layout::index, numbers_at_);
    return f_;
}

} // namespace

Found find_layout(TextFile& in) { return Scan(in).find(); }

} // namespace rawfmt
