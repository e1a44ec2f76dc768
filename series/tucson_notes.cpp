// How the lines of a Tucson series stand in their fields, judged once the series is read, and
// what the series' reading notes: values past the first line's decade, text and card numbers
// past column 72.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "series/fields.h"
#include "series/tucson_parse.h"
#include "series/tucson_parts.h"
#include "series/tucson_read.h"

namespace rawfmt {

namespace {

// "one column left", "2 columns right": how far an offset `d` stands from another.
std::string columns_off(int d) {
    const int a = d < 0 ? -d : d;
    return (a == 1 ? std::string("one column") : std::to_string(a) + " columns") +
           (d > 0 ? " left" : " right");
}

// The position of the last value among the first `own` of the line `x`, 0 for none or an end
// marker.
int last_value(const TucsonLine& x, int own) {
    int m = own;
    while (m >= 1 && x.f(m) == kBlank)
        --m;
    return m >= 1 && x.f(m) == kOk && !is_marker(x.v(m)) ? m : 0;
}

// Whether the line `text` (parsed in `x`, `own` values of its years) is written left, its first
// value `first` and its last value one column left inside their fields, and holds that last
// field whole, its last blank kept ("  2484 " at columns 67-72 of a decade line).
bool keeps_blank(const TucsonLine& x, std::string_view text, int own, int first) {
    const int m = last_value(x, own);
    return first > 0 && m > 0 && text.size() == static_cast<std::size_t>(12 + 6 * m) &&
           field_off(text, first) == 1 && field_off(text, m) == 1;
}

// Whether the text of the line ends with its last value's last digit a column short of that
// field ("  1861" at columns 66-71 of a decade line).
bool ends_short(const TucsonLine& x, std::string_view text, int own) {
    const int m = last_value(x, own);
    return m > 0 && text.size() == static_cast<std::size_t>(11 + 6 * m) && field_off(text, m) == 1;
}

} // namespace

// The line `x` of the series, its first value at buffer position p, as it stands in its
// fields: a value out of step with the line's other values is noted, the line kept for
// judge_lines.
void TucsonParse::stand(long p, const TucsonLine& x, std::string_view text) {
    // The first line's values past its decade are said apart (store).
    const int own = p == 1 ? static_cast<int>(std::min(second_line_pos(s_.first) - 1, 10L)) : 10;
    const LineStand ls = line_stand(x, text, own);
    if (ls.first == 0)
        return; // its end marker alone
    left_keeps_ = left_keeps_ || keeps_blank(x, text, own, ls.first);
    const int n = line_no();
    if (ls.odd > 0) {
        const int k = ls.odd;
        notes_.emplace_back(
            n, file_ + " line " + std::to_string(n) + " - " + shown_name() + " " +
                   std::to_string(s_.first + p + k - 2) + ": value " + std::to_string(k) + " (columns " +
                   std::to_string(7 + 6 * k) + "-" + std::to_string(12 + 6 * k) + ") \"" +
                   std::string(columns(text, 7 + 6 * k, 6)) + "\" " +
                   (ls.step ? "and the values after it " : "") + columns_off(field_off(text, k) - ls.off) +
                   (ls.step ? " of the values before them, read as written"
                            : " of the line's other values, read as " + std::to_string(x.v(k))));
    }
    // Its text one column past its last field (a decade line's column 72, the first line's
    // decade end), a blank there.
    const std::size_t end = static_cast<std::size_t>(12 + 6 * own);
    const bool wide = text.size() == end + 1 && text[end] == ' ';
    if (!stood_off_) {
        if (ls.off == 0) {
            ++lead_;
            if (wide) {
                // After a decade line of ten values, right-aligned and not wide itself.
                wide_after_ = p > 1 && s_.lastp + 10 == p &&
                              (s_.lastp > 1 || second_line_pos(s_.first) == 11) &&
                              !(wide_lead_.line > 0 && wide_lead_at_ == lead_ - 1);
                wide_lead_ = Stand{0, n, static_cast<int>(s_.first + p - 1), ls.first, {}, 0, true};
                wide_lead_.size =
                    columns(text, 7 + 6 * ls.first, 6).copy(wide_lead_.text.data(), wide_lead_.text.size());
                wide_lead_at_ = lead_;
            }
            return;
        }
        stands_.resize(static_cast<std::size_t>(std::min(lead_, 2))); // right-aligned, unnamed
        if (wide_lead_.line > 0 && wide_lead_at_ == lead_ && !stands_.empty())
            stands_.back() = wide_lead_;
        stood_off_ = true;
    }
    // Its first value's text is kept where a note may quote it: a line standing off, or one
    // after such a line (judge_lines).
    const bool quoted = ls.off != 0 || wide || (!stands_.empty() && stands_.back().off != 0);
    Stand& st = stands_.emplace_back();
    st.off = ls.off;
    st.line = n;
    st.year = static_cast<int>(s_.first + p - 1);
    st.k = ls.first;
    st.wide = wide;
    st.size = quoted ? columns(text, 7 + 6 * ls.first, 6).copy(st.text.data(), st.text.size()) : 0;
    st.short_end = ls.off == 1 && ls.odd == 0 && ends_short(x, text, own);
}

// Each line of the series against the lines around it: out of step where the lines on both
// sides stand alike and it stands otherwise, or where the first or the last line stands left
// of the two lines next to it, alike (right-aligned or written left), or of its one neighbour
// right-aligned: a digit lost from its first value. A series written left from one line on, or right again
// from one line on, is its writer's habit. A wide line (Stand) right-aligned next to a line written left is
// one written left whose first value gained a character ("39221" for "3921"), its values all moved one column
// right: said, and judged with the lines written left.
//
// A line ending short (Stand) where the file's lines written left keep their last blank is a
// right-aligned one that lost a character from its first value: said, and judged right-aligned.
// So is a wide line among right-aligned ones after a decade line that is not wide: one written
// left whose first value gained a character.
// Where no line read so far keeps it (an editor cuts every line's trailing blanks), it is said at
// the file's end if a later line does, unless said already.
void TucsonParse::judge_lines() {
    if (!stood_off_) {
        note_wide_lead();
        return;
    }
    core::Vec1<int> off(std::max(static_cast<int>(stands_.size()), 1)); // by line, from 1
    judge_offsets(off);
    note_off_lines(off);
    keep_short_later();
}

// Every line of the series right-aligned: a wide one after a decade line that is not is one
// written left whose first value gained a character, where the file's lines written left keep
// their last blank (else said at the file's end if a later line does).
void TucsonParse::note_wide_lead() {
    if (wide_lead_.line == 0 || !wide_after_)
        return;
    const Stand& s = wide_lead_;
    std::string note = file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " +
                       std::to_string(s.year) +
                       ": its values one column right of the series' line before it, a blank past "
                       "column 72 where the file's lines written left keep their last blank (value " +
                       std::to_string(s.k) + " \"" + std::string(s.text.data(), s.size) +
                       "\": a character added?), read as written";
    if (left_keeps_)
        notes_.emplace_back(s.line, std::move(note));
    else
        short_later_.push_back(std::move(note));
}

// Whether the line stands_[i] ends short where the file's lines written left keep their last
// blank: said as such, and judged right-aligned.
bool TucsonParse::shorted(std::size_t i) const { return stands_[i].short_end && left_keeps_; }

// The offset each line (stands_) is judged by, into `off` (line i at i + 1): its own, right-aligned
// for one ending short (said), or that of the lines written left next to it for a wide one
// right-aligned (said: a character added).
void TucsonParse::judge_offsets(core::Vec1<int>& off) {
    const std::size_t m = stands_.size();
    for (std::size_t i = 0; i < m; ++i) {
        const Stand& s = stands_[i];
        if (shorted(i))
            notes_.emplace_back(s.line, short_note(s));
        const int left = i > 0 && stands_[i - 1].off > 0 ? stands_[i - 1].off
                         : i + 1 < m                     ? stands_[i + 1].off
                                                         : 0;
        const int at = static_cast<int>(i) + 1;
        off(at) = shorted(i) ? 0 : s.wide && s.off == 0 && left > 0 ? left : s.off;
        if (s.wide && off(at) != s.off)
            notes_.emplace_back(
                s.line, file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " +
                            std::to_string(s.year) + ": its values one column right of " +
                            "the series' lines written left, a blank past column " +
                            std::to_string(12 + 6 * std::min(second_line_pos(s.year) - 1, 10L)) + " (value " +
                            std::to_string(s.k) + " \"" + std::string(s.text.data(), s.size) +
                            "\": a character added?), read as written");
    }
}

// Each line out of step with the lines around it by the offsets `off` (judge_offsets), said:
// one standing otherwise than its two neighbours, alike; the first or last standing left of
// its neighbours (end_ref).
void TucsonParse::note_off_lines(const core::Vec1<int>& off) {
    const int m = static_cast<int>(stands_.size());
    const auto off_at = [&](int i) { return off(i + 1); };
    // The offset of the first or last line's neighbours (`step` from it), where it stands left of
    // them: the two next to it alike, or its one neighbour right-aligned; -1 otherwise. A line
    // standing right of them is the writer's habit (written left from the second line on, right
    // again on the last).
    const auto end_ref = [&](int i, int step) {
        const int j = i + step, j2 = j + step, r = off_at(j);
        const bool two = j2 >= 0 && j2 < m;
        return off_at(i) > r && (two ? off_at(j2) == r : r == 0) ? r : -1;
    };
    for (int i = 0; i < m && m >= 2; ++i) {
        const Stand& s = stands_[static_cast<std::size_t>(i)];
        if (shorted(static_cast<std::size_t>(i)))
            continue; // said
        int ref = -1;
        if (i > 0 && i + 1 < m && off_at(i - 1) == off_at(i + 1) && off_at(i) != off_at(i - 1))
            ref = off_at(i - 1);
        else if (i == 0 || i == m - 1)
            ref = end_ref(i, i == 0 ? 1 : -1);
        if (ref >= 0)
            notes_.emplace_back(s.line,
                                file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " +
                                    std::to_string(s.year) + ": its values " + columns_off(off_at(i) - ref) +
                                    " of the series' other lines (value " + std::to_string(s.k) + " \"" +
                                    std::string(s.text.data(), s.size) + "\"), read as written");
    }
}

// The lines ending short where no line read so far keeps its last blank, not said otherwise:
// said at the file's end if a later line does.
void TucsonParse::keep_short_later() {
    for (const Stand& s : stands_)
        if (s.short_end && !left_keeps_ &&
            std::none_of(notes_.begin(), notes_.end(), [&](const auto& t) { return t.first == s.line; }))
            short_later_.push_back(short_note(s));
}

// The series' second line `x` (text `text`) written left, its last blank kept at column 72,
// after a first line that ends a column short of its last value's field: that value lost its
// last digit ("  233" for "  2337"), or the writer drops a blank the series' other lines keep.
// Said with the first line and the value's year. A first line of more values standing one column
// left throughout lost a character from its first value: judge_lines says it.
void TucsonParse::short_first(const TucsonLine& x, std::string_view text) {
    if (short_at_ == 0 || !x.left || text.size() != 72 || text[71] != ' ')
        return;
    const int k = short_at_;
    if (!stands_.empty() && stands_.front().line == at_ && stands_.front().short_end) {
        if (stands_.front().k != k)
            return;
        stands_.front().short_end = false; // its one value: said here
    }
    notes_.emplace_back(at_, file_ + " line " + std::to_string(at_) + " - " + shown_name() + " " +
                                 std::to_string(s_.first + k - 1) + ": value " + std::to_string(k) +
                                 " ends a column short of its field where the series' lines written left "
                                 "keep their last blank (a digit lost?), read as " +
                                 std::to_string(buf_.v(k)));
}

// What is said of a line ending short (Stand) where the file's lines written left keep their
// last blank, with its first value as read.
std::string TucsonParse::short_note(const Stand& s) const {
    const int year = s.year + s.k - 1;
    return file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " + std::to_string(year) +
           ": its values one column left and its last blank gone, where the file's lines written left "
           "keep it (value " +
           std::to_string(s.k) + " \"" + std::string(s.text.data(), s.size) + "\": a digit lost?), read as " +
           std::to_string(buf_.v(static_cast<int>(year - s_.first + 1)));
}

// The values past the decade on the series' first line, due at position p, not read.
void TucsonParse::say_spill(long p) {
    problems_.say(file_ + " line " + std::to_string(at_) + " - " + core::rtrim(s_.name) + ": values past " +
                  std::to_string(s_.first + p - 2) + " on the series' first line not read");
}

// Text after blanks past column 72 of the line read last, passed over.
void TucsonParse::note_past(const TucsonLine& x, std::string_view text) {
    const int n = line_no();
    notes_.emplace_back(
        n, file_ + " line " + std::to_string(n) + " - " + shown_name() +
               ": text past column 72 passed over: \"" +
               core::cut(core::trim(text.substr(static_cast<std::size_t>(x.past_at - 1))), 12) + "\"");
}

// A number alone past column 72 of a line of the series, counted with its line and text:
// settle_cards decides on them once the series is read.
void TucsonParse::count_card(const TucsonLine& x, std::string_view text) {
    if (x.card < 0) {
        ++cards_.without;
        return;
    }
    const bool falls = cards_.with > 0 && x.card < cards_.last;
    if (cards_.with == 0 || (falls && !cards_.falls)) {
        cards_.line = line_no();
        cards_.fault = past_number(text) + tab_note(text);
    }
    cards_.falls = cards_.falls || falls;
    cards_.tight = cards_.tight || (text[72] != ' ' && text[72] != '\t');
    ++cards_.with;
    cards_.last = x.card;
    cards_.numbers.emplace_back(line_no(), core::cut(core::trim(text.substr(72)), 12));
}

// The series' numbers past column 72 are no card numbers: the series is refused.
void TucsonParse::refuse_cards() {
    if (cards_.refused)
        return;
    cards_.refused = true;
    if (!spoiled_)
        problems_.refuse(s_.name, "line " + std::to_string(cards_.line) + ", " + cards_.fault);
    spoiled_ = true;
}

// The numbers past column 72 of the series ended on `end` (its end marker at position k, 0
// none). On every line of it, never falling: card numbers, passed over, where it has two lines
// or more, or its one line holds its end marker among card-numbered lines (of a series before it
// or the line after it) or is the file's only line of values (the file's first series, the file
// ending after it). On some of its lines only, or on its one line among lines without them,
// after blanks and the series closed by its end marker: no card numbers, each passed over and
// said with its line. Else (falling on every line, numbers with no blank before them not on
// every line, a series without its end marker, which may stand there) the series is refused.
void TucsonParse::settle_cards(RunEnd end, long k) {
    const bool run = card_run_;
    card_run_ = false;
    if (cards_.with == 0 || cards_.refused)
        return;
    const bool among =
        card_lines_ > 0 || (end == RunEnd::next && l_.card >= 0) || (ord_ == 1 && end == RunEnd::eof);
    const bool every = cards_.without == 0 && !cards_.falls && (cards_.with > 1 || (k > 0 && among));
    if (!every) {
        if (k == 0 || cards_.tight || (cards_.without == 0 && cards_.falls))
            return refuse_cards();
        for (const auto& [line, number] : cards_.numbers)
            notes_.emplace_back(line, file_ + " line " + std::to_string(line) + " - " + shown_name() +
                                          ": a number past column 72 passed over: \"" + number + "\"");
        return;
    }
    card_lines_ += cards_.with;
    if (run)
        card_spans_.back().second = last_at_;
    else
        card_spans_.emplace_back(at_, last_at_);
    card_run_ = true;
}

// The card numbers passed over, said once for the file with the lines that hold them ("lines
// 1-6, 9").
void TucsonParse::say_cards() {
    if (card_lines_ == 0)
        return;
    std::string where;
    for (const auto& [from, to] : card_spans_)
        where += (where.empty() ? "" : ", ") + std::to_string(from) +
                 (to > from ? "-" + std::to_string(to) : std::string());
    const bool one = card_spans_.size() == 1 && card_spans_.front().first == card_spans_.front().second;
    problems_.say(file_ + (one ? " line " : " lines ") + where +
                  ": the number past column 72 on each line (a card number) passed over");
}

} // namespace rawfmt
