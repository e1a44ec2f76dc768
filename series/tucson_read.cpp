#include "series/tucson_read.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "series/tucson_parts.h"

namespace rawfmt {

namespace {

// Buffer positions that hold every line of any Tucson series: its years run from -9999 to 9999
// (four columns, the sign of years <= -1000 in column 8).
constexpr long kTucsonYears = 20000;

// Values of the series being read by buffer position (position j = year first + j - 1), with the
// Field of each.
struct TucsonValues {
    core::Vec1<int> v;
    core::Vec1<char> f;
    // Room for n positions and a line past them; what was held is not kept.
    void size_for(long n) {
        const int want = static_cast<int>(n) + 20;
        if (v.size() < want) {
            v.resize(want);
            f.resize(want);
        }
    }
    long size() const { return v.size(); }
};
// A cache, not module data: a series reads only positions its own lines wrote, so no reset need clear it.
TucsonValues& tucson_values() {
    static TucsonValues b; // one reader runs at a time
    return b;
}

// One Tucson file being parsed: the line read last, the series being read, what was taken.
class TucsonParse {
  public:
    TucsonParse(TextFile& in, const std::string& file, const TucsonRules& rules, const StoreRoom& room,
                Problems& problems, Parsed& out)
        : in_(in), file_(file), rules_(rules), lab_(rules.labels), room_(room), problems_(problems),
          out_(out), buf_(tucson_values()) {}

    // The steps of a file: its header lines passed over, its first line, then series by series
    // until the file or the store's room ends.
    void run(int skip) {
        if (!skip_headers(skip) || room_.series <= 0 || !first_line())
            return;
        if (pass_bad(t_))
            return;
        start_series(t_, false);
        if (back_at_ > 0)
            take_second();
        while (!series_read()) {
            // The line that ended the series is the first line of the next.
            if (pass_bad(l_))
                break;
            start_series(l_, true);
        }
        say_cards();
        unnamed_.report(problems_, file_, "series number");
    }

  private:
    TextFile& in_;
    const std::string& file_;
    const TucsonRules& rules_;
    const TucsonLabels& lab_;
    const StoreRoom& room_;
    Problems& problems_;
    Parsed& out_;
    TucsonValues& buf_;

    int status_ = 0;
    std::string line_;     // the line read last
    TucsonLine t_, l_;     // the file's first line; the line read last
    long used_ = 0;        // rings taken
    TucsonRun s_;          // the series being read
    bool spoiled_ = false; // a line of the series did not read (said)
    Unnamed unnamed_;
    int ord_ = 1;          // number of the series in the file
    int at_ = 0;           // the series' first line
    int series_lines_ = 0; // lines of the series read
    int last_at_ = 0;      // the number of the series' line stored last
    std::string header_;   // the last header line passed over that is not blank
    int header_at_ = 0;    // and its line number (0 for none)
    std::string before_;   // the header line before it that is not blank
    int before_at_ = 0;    // and its line number (0 for none)
    // The file's first line split in two (split_first): its second line, read, not yet stored.
    std::string second_;
    // While the line read last is line back_at_, the line at hand began back_ lines before it (a
    // line split in two read as one); else the line at hand is the line read last.
    int back_at_ = 0, back_ = 0;
    std::string_view raw_; // the line read last in the file's buffer (next_line), until the next read
    std::string split_;    // a line and the line after it as one (join_split)
    TucsonLine joined_;    // and parsed
    // How each line of the series holding values stands in its fields, judged against the lines
    // around it once the series is read.
    struct Stand {
        int off = 0;  // the offset most of its values share (LineStand)
        int line = 0; // its line number
        int year = 0; // the year of its first value
        int k = 0;    // its first value counted, and its text
        std::array<char, 6> text{};
        std::size_t size = 0;
        // Its text runs one column past a decade line's, a blank there: as a character added
        // before its values leaves a line written left (" 3921  1167 " as " 39221  1167 ").
        bool wide = false;
    };
    std::vector<Stand> stands_;
    bool stood_off_ = false; // a line of them stands off right-aligned
    // Right-aligned lines before the first that stands off are counted only: judge_lines names
    // none of them, and looks back at most two lines from the first that stands off.
    int lead_ = 0;
    Stand wide_lead_;      // the last of them that is wide (line 0: none)
    int wide_lead_at_ = 0; // and its count among them
    bool spill_ = false;   // the series' first line holds values past its decade (store)
    // The series' first line ends a column short of its last value's field, that value no end
    // marker (its position, 0 none): said when the series' lines written left keep their last
    // blank (short_first).
    int short_at_ = 0;
    // What was read out of step, by line number: said when the series is taken.
    std::vector<std::pair<int, std::string>> notes_;
    // Numbers alone past column 72 on the series' lines (count_card): lines with one and without,
    // the last number, the line that decides on them and what a refusal says of it.
    struct Cards {
        int with = 0, without = 0, last = -1, line = 0;
        std::string fault;
        bool refused = false;
    } cards_;
    // The lines whose card numbers were passed over: how many, the first and the last.
    int card_lines_ = 0, card_first_ = 0, card_last_ = 0;

    // Passes over the `skip` lines before the first series; false when the file ends first (said).
    bool skip_headers(int skip) {
        for (int k = 0; k < skip; ++k) {
            if (!read_line(in_, line_, status_)) {
                out_.read_error = status_ == -1 ? 0 : status_;
                problems_.io(lab_.headers, file_, status_);
                return false;
            }
            if (!blank(line_)) {
                before_.swap(header_);
                before_at_ = header_at_;
                header_ = line_;
                header_at_ = in_.line_number();
            }
        }
        return true;
    }

    // The last line passed over as a header, said when it looks like the damaged first line of
    // the series read first.
    void say_damaged_header() {
        if (header_at_ > 0 && damaged_first_line(header_, line_))
            problems_.say(file_ + " line " + std::to_string(header_at_) +
                          " - a damaged data line? passed over as a header: " + core::rtrim(header_));
    }

    // The next line that is not blank into line_; false at the end of the file or a read error.
    bool next_line() {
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
    bool first_line() {
        if (!next_line()) {
            if (status_ != -1)
                out_.read_error = status_;
            problems_.io(lab_.first, file_, status_);
            return false;
        }
        if (!split_first())
            say_damaged_header();
        parse_tucson(line_, t_);
        buf_.size_for(std::max({room_.rings, rules_.series_max, kTucsonYears}) + 20);
        at_ = line_no();
        return true;
    }

    // The number of the line being taken.
    int line_no() const {
        const int n = in_.line_number();
        return n == back_at_ ? n - back_ : n;
    }

    // The last two lines passed over as headers, just before the first line read, one line split
    // in two (a CR inside it): together the first line of the series whose second line the line
    // read is. The series begins with them, said; the line read is kept as its second (second_).
    bool split_first() {
        const int n = in_.line_number();
        if (header_at_ != n - 1 || before_at_ != n - 2)
            return false;
        const std::string joined = before_ + header_;
        if (!tucson_first(joined, FirstLine::kesta) || tucson_first(before_, FirstLine::kesta))
            return false;
        TucsonLine one, next;
        parse_tucson(joined, one);
        parse_tucson(line_, next);
        std::string name = one.name;
        const int first = one.signed_year();
        if (next.year_f != kOk || !same_series(name, next.name) ||
            (name[7] == '-' ? -next.year : next.year) != first + second_line_pos(first) - 1)
            return false;
        problems_.say(split_line_note(file_, before_at_, core::rtrim(one.name)));
        second_.swap(line_);
        line_ = joined;
        back_at_ = n;
        back_ = n - before_at_;
        return true;
    }

    // The series' second line, read before its first was found split in two (split_first).
    void take_second() {
        back_at_ = 0;
        line_.swap(second_);
        parse_tucson(line_, l_);
        if (!l_.values_ok())
            spoil(l_, line_);
        store(s_.p, l_, line_);
        take_last(s_, l_);
        s_.p += 10;
    }

    // The name of the series taken last, or of the series being read, 12 columns.
    std::string prev_name() const {
        return core::pad(out_.series.empty() ? s_.name : out_.series.back().name, 12);
    }

    // A line that does not read refuses its series: said with the line, the field and why.
    void bad_line(const TucsonLine& x, std::string_view text) {
        const std::string fault = tucson_fault(text, x);
        problems_.refuse(x.name, "line " + std::to_string(line_no()) + ", " + fault +
                                     (fault.find("a tab") == std::string::npos ? tab_note(text) : ""));
    }

    // Reads the next line into `x`; true when the file ends first (a read error or a line
    // without a name said).
    bool next_parsed(TucsonLine& x) {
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
        if (std::string_view v = raw_; line_.size() < 72 && join_split(v, x, false))
            line_ = split_;
        return false;
    }

    // Whether the line `v` (parsed in `x`), shorter than a decade line and without an end
    // marker, is the first part of a line split in two by a CR (the text reader ends a line at a
    // lone CR), read with the line after it as one: where the two make the next line of the
    // series being read (`run`: s_) or a series' first line that `v` alone is not, or where `v`
    // lacks values of its decade and the line after it, not blank, neither goes on with a series
    // nor begins one (the two then read by the usual rules: a fault refuses their series alone).
    // Said; `v` and `x` are then the joined line, in split_ (to the next read), numbered as `v`.
    // Only the text decides, not the line ends, so that a file reads alike under every line end.
    bool join_split(std::string_view& v, TucsonLine& x, bool run) {
        if (last_marker(x.v) > 0)
            return false;
        // Its ten values, the last cut by the line's end (a writer of values written left may
        // leave it so): only the series' line that it and the line after it make is taken.
        const bool ten = x.f(10) == kOk;
        // The series being read goes on with it: its name or the first part of it.
        const std::string_view at(s_.name);
        const bool own =
            run && last_marker(s_.last) == 0 &&
            (v.size() >= 8 ? x.name == at || (at[7] == '-' && x.name.compare(0, 7, at, 0, 7) == 0)
                           : at.substr(0, v.size()) == v);
        if (!own && (ten || first_alone(v, x)))
            return false;
        split_.assign(v.data(), v.size());
        const std::size_t a = split_.size();
        std::string_view b;
        int status = 0;
        if (!in_.next(b, status)) {
            v = split_;
            return false;
        }
        // The line after it begins with a name: it goes on with a series, or begins one.
        std::string name = s_.name;
        const std::string b_name = core::pad(core::cut(b, 8), 8);
        const bool named =
            b_name == x.name || (run && same_series(name, b_name)) || tucson_first(b, FirstLine::kesta);
        const bool fragment = !ten && !named && !blank(b);
        split_.append(b.data(), b.size());
        parse_tucson(split_, joined_);
        name = s_.name;
        bool join = fragment;
        if (!join && own && same_series(name, joined_.name))
            join = joined_.year_f == kOk &&
                   (name[7] == '-' ? -joined_.year : joined_.year) == s_.first + s_.p - 1 &&
                   joined_.values_ok() && fills_line(joined_);
        else if (!join && !own)
            join = tucson_first(split_, FirstLine::kesta);
        if (!join) {
            in_.unread(b);
            split_.resize(a);
            v = split_;
            return false;
        }
        back_at_ = in_.line_number();
        back_ = 1;
        v = split_;
        std::swap(x, joined_);
        problems_.say(split_line_note(file_, line_no(), own ? shown_name() : core::rtrim(x.name)));
        return true;
    }

    // Passes over the lines of the series `x` is a line of, up to the first line of another left
    // in `x`; true when the file ends first.
    bool pass_series(TucsonLine& x) {
        std::string bad = x.name;
        do {
            if (next_parsed(x))
                return true;
        } while (same_series(bad, x.name));
        return false;
    }

    // Passes over the lines of a series named `name` whose line `x` carries a damaged name,
    // lines of either name through the first holding an end marker, up to the first line of
    // another series left in `x`; true when the file ends first. Lines of the other name that
    // the series' own name does not follow again may be a series of their own after a lost end
    // marker: more than one such line is said by that name.
    bool pass_damaged(TucsonLine& x, std::string name) {
        const std::string other = x.name;
        const int first = line_no();
        int last = first;
        bool own_again = false, at_end = false;
        bool ended = last_marker(x.v) > 0;
        while (true) {
            if (next_parsed(x)) {
                at_end = true;
                break;
            }
            if (ended || !(same_series(name, x.name) || x.name == other))
                break;
            if (x.name == other)
                last = line_no();
            else
                own_again = true;
            ended = last_marker(x.v) > 0;
        }
        if (!own_again && last > first)
            problems_.refuse(other, "lines " + std::to_string(first) + "-" + std::to_string(last) +
                                        ", passed over with " + core::rtrim(name) + ": is " +
                                        core::rtrim(name) + "'s end marker lost?");
        return at_end;
    }

    // Refuses the series whose first line `x` has a year that does not read, and each after it
    // alike; true when the file ends first.
    bool pass_bad(TucsonLine& x) {
        while (x.year_f == kBad) {
            bad_line(x, line_);
            ++ord_;
            if (pass_series(x))
                return true;
        }
        return false;
    }

    // A line that does not read spoils its series: a year that does not read is said each time,
    // values the first time.
    void spoil(const TucsonLine& x, std::string_view text) {
        if (x.year_f == kBad || !spoiled_)
            bad_line(x, text);
        spoiled_ = true;
    }

    // The series' name as the messages show it (without the year's sign in column 8).
    std::string shown_name() const {
        std::string nm = s_.name;
        if (nm.size() >= 8 && nm[7] == '-')
            nm[7] = ' ';
        return core::rtrim(nm);
    }

    // "one column left", "2 columns right": how far an offset `d` stands from another.
    static std::string columns_off(int d) {
        const int a = d < 0 ? -d : d;
        return (a == 1 ? std::string("one column") : std::to_string(a) + " columns") +
               (d > 0 ? " left" : " right");
    }

    // The line `x` of the series, its first value at buffer position p, as it stands in its
    // fields: a value out of step with the line's other values is noted, the line kept for
    // judge_lines.
    void stand(long p, const TucsonLine& x, std::string_view text) {
        // The first line's values past its decade are said apart (store).
        const LineStand ls =
            line_stand(x, text, p == 1 ? static_cast<int>(std::min(second_line_pos(s_.first) - 1, 10L)) : 10);
        if (ls.first == 0)
            return; // its end marker alone
        const int n = line_no();
        if (ls.odd > 0) {
            const int k = ls.odd;
            notes_.emplace_back(
                n, file_ + " line " + std::to_string(n) + " - " + shown_name() + " " +
                       std::to_string(s_.first + p + k - 2) + ": value " + std::to_string(k) + " (columns " +
                       std::to_string(7 + 6 * k) + "-" + std::to_string(12 + 6 * k) + ") \"" +
                       std::string(columns(text, 7 + 6 * k, 6)) + "\" " +
                       (ls.step ? "and the values after it " : "") +
                       columns_off(field_off(text, k) - ls.off) +
                       (ls.step ? " of the values before them, read as written"
                                : " of the line's other values, read as " + std::to_string(x.v(k))));
        }
        const bool wide = text.size() == 73 && text[72] == ' ';
        if (!stood_off_) {
            if (ls.off == 0) {
                ++lead_;
                if (wide) {
                    wide_lead_ = Stand{0, n, static_cast<int>(s_.first + p - 1), ls.first, {}, 0, true};
                    wide_lead_.size = columns(text, 7 + 6 * ls.first, 6)
                                          .copy(wide_lead_.text.data(), wide_lead_.text.size());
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
    }

    // Each line of the series against the lines around it: out of step where the lines on both
    // sides stand alike and it stands otherwise, or where the first or the last line stands left
    // of right-aligned lines (the two next to it, as many as there are): a digit lost from its
    // first value. A series written left from one line on, or right again from one line on, is
    // its writer's habit. A wide line (Stand) right-aligned next to a line written left is one
    // written left whose first value gained a character ("39221" for "3921"), its values all
    // moved one column right: said, and judged with the lines written left.
    void judge_lines() {
        if (!stood_off_)
            return; // every line right-aligned
        const int m = static_cast<int>(stands_.size());
        std::vector<int> off(static_cast<std::size_t>(m));
        const auto at = [&](int i) -> const Stand& { return stands_[static_cast<std::size_t>(i)]; };
        const auto off_at = [&](int i) { return off[static_cast<std::size_t>(i)]; };
        for (int i = 0; i < m; ++i) {
            const Stand& s = at(i);
            const int left = i > 0 && at(i - 1).off > 0 ? at(i - 1).off : i + 1 < m ? at(i + 1).off : 0;
            off[static_cast<std::size_t>(i)] = s.wide && s.off == 0 && left > 0 ? left : s.off;
            if (off_at(i) != s.off)
                notes_.emplace_back(s.line,
                                    file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " +
                                        std::to_string(s.year) + ": its values one column right of " +
                                        "the series' lines written left, a blank past column 72 (value " +
                                        std::to_string(s.k) + " \"" + std::string(s.text.data(), s.size) +
                                        "\": a character added?), read as written");
        }
        // Whether the lines from i on, `step` apart, up to two of them, stand right-aligned.
        const auto right = [&](int i, int step) {
            for (int j = i, n = 0; j >= 0 && j < m && n < 2; j += step, ++n)
                if (off_at(j) != 0)
                    return false;
            return true;
        };
        for (int i = 0; i < m && m >= 2; ++i) {
            const Stand& s = at(i);
            int ref = -1;
            if (i > 0 && i + 1 < m && off_at(i - 1) == off_at(i + 1) && off_at(i) != off_at(i - 1))
                ref = off_at(i - 1);
            else if (off_at(i) > 0 && ((i == 0 && right(1, 1)) || (i == m - 1 && right(m - 2, -1))))
                ref = 0;
            if (ref >= 0)
                notes_.emplace_back(
                    s.line, file_ + " line " + std::to_string(s.line) + " - " + shown_name() + " " +
                                std::to_string(s.year) + ": its values " + columns_off(off_at(i) - ref) +
                                " of the series' other lines (value " + std::to_string(s.k) + " \"" +
                                std::string(s.text.data(), s.size) + "\"), read as written");
        }
    }

    // Values by position. The first line's values past its decade are the next line's years:
    // when they are not zeros padding the line (a whole field), they are said as not read. The
    // usual line (right-aligned, in a series no line of which stood off so far, its first value
    // no end marker) is only counted for judge_lines; any other is looked at by stand.
    bool store(long p, const TucsonLine& x, std::string_view text) {
        ++series_lines_;
        last_at_ = line_no();
        if (p > 1 && p <= 10 && spill_)
            say_spill(p);
        if (p > 1 && p == second_line_pos(s_.first))
            short_first(x, text);
        if (p > 1 && !x.left && !stood_off_ && x.f(1) == kOk && !is_marker(x.v(1)) && text.size() != 73)
            ++lead_;
        else
            stand(p, x, text);
        count_card(x, text);
        if (x.past_at > 0 && x.card < 0)
            note_past(x, text);
        if (p + 9 <= buf_.size()) {
            std::copy(x.v.begin(), x.v.end(), core::Span1<int>(buf_.v, static_cast<int>(p), 10).begin());
            std::copy(x.f.begin(), x.f.end(), core::Span1<char>(buf_.f, static_cast<int>(p), 10).begin());
        }
        return true;
    }

    // A number alone past column 72 of a line of the series, counted. Card numbers stand on every
    // line of a series, never falling: a line without one among lines with one, or one below the
    // number before it, refuses the series (said with the line holding the number).
    void count_card(const TucsonLine& x, std::string_view text) {
        if (x.card < 0) {
            ++cards_.without;
        } else {
            const bool falls = cards_.with > 0 && x.card < cards_.last;
            if (cards_.with == 0 || falls) {
                cards_.line = line_no();
                cards_.fault = past_number(text) + tab_note(text);
            }
            ++cards_.with;
            cards_.last = x.card;
            if (falls)
                refuse_cards();
        }
        if (cards_.with > 0 && cards_.without > 0)
            refuse_cards();
    }

    // The series' numbers past column 72 are no card numbers: the series is refused.
    void refuse_cards() {
        if (cards_.refused)
            return;
        cards_.refused = true;
        if (!spoiled_)
            problems_.refuse(s_.name, "line " + std::to_string(cards_.line) + ", " + cards_.fault);
        spoiled_ = true;
    }

    // The numbers past column 72 of the series ended on `end` (its end marker at position k, 0
    // none), on every line of it: card numbers, passed over, where it has two lines or more, or
    // its one line holds its end marker among card-numbered lines (of a series before it or the
    // line after it); else damage (an eleventh value, an end marker pushed past the line), the
    // series refused.
    void settle_cards(RunEnd end, long k) {
        if (cards_.with == 0 || cards_.refused)
            return;
        const bool among = card_lines_ > 0 || (end == RunEnd::next && l_.card >= 0);
        if (cards_.with == 1 && (k == 0 || !among))
            return refuse_cards();
        card_lines_ += cards_.with;
        card_first_ = card_first_ > 0 ? card_first_ : at_;
        card_last_ = last_at_;
    }

    // The card numbers passed over, said once for the file.
    void say_cards() {
        if (card_lines_ == 0)
            return;
        problems_.say(file_ +
                      (card_first_ == card_last_
                           ? " line " + std::to_string(card_first_)
                           : " lines " + std::to_string(card_first_) + "-" + std::to_string(card_last_)) +
                      ": the number past column 72 on each line (a card number) passed over");
    }

    // The values past the decade on the series' first line, due at position p, not read.
    void say_spill(long p) {
        problems_.say(file_ + " line " + std::to_string(at_) + " - " + core::rtrim(s_.name) +
                      ": values past " + std::to_string(s_.first + p - 2) +
                      " on the series' first line not read");
    }

    // Text after blanks past column 72 of the line read last, passed over.
    void note_past(const TucsonLine& x, std::string_view text) {
        const int n = line_no();
        notes_.emplace_back(
            n, file_ + " line " + std::to_string(n) + " - " + shown_name() +
                   ": text past column 72 passed over: \"" +
                   core::cut(core::trim(text.substr(static_cast<std::size_t>(x.past_at - 1))), 12) + "\"");
    }

    // Begins the series whose first line is `x` (the line read last); `again` for every series
    // after the file's first, whose buffer is cleared of the series before.
    void start_series(const TucsonLine& x, bool again) {
        s_.start(x);
        if (!again)
            l_ = x;
        at_ = line_no();
        if (again) {
            series_lines_ = 0;
            spoiled_ = false;
            ++ord_;
            for (int j = 1; j <= std::min(buf_.f.size(), 11); ++j)
                buf_.f(j) = kBlank;
        }
        stands_.clear();
        stood_off_ = false;
        cards_ = Cards{};
        lead_ = 0;
        wide_lead_.line = 0;
        notes_.clear();
        // Values past its decade that are not zeros padding the line (whole fields).
        spill_ = false;
        for (long j = s_.p; j <= 10 && !spill_; ++j) {
            const int k = static_cast<int>(j);
            spill_ = x.f(k) == kOk && (x.v(k) != 0 || field_off(line_, k) > 0);
        }
        const int own = static_cast<int>(std::min(s_.p - 1, 10L));
        short_at_ = line_.size() == static_cast<std::size_t>(11 + 6 * own) && x.f(own) == kOk &&
                            !is_marker(x.v(own)) && field_off(line_, own) == 1
                        ? own
                        : 0;
        if (!x.values_ok())
            spoil(x, line_);
        store(1, x, line_);
    }

    // The series' second line `x` (text `text`) written left, its last blank kept at column 72,
    // after a first line that ends a column short of its last value's field: that value lost its
    // last digit ("  233" for "  2337"), or the writer drops a blank the series' other lines keep.
    // Said with the first line and the value's year.
    void short_first(const TucsonLine& x, std::string_view text) {
        if (short_at_ == 0 || !x.left || text.size() != 72 || text[71] != ' ')
            return;
        const int k = short_at_;
        notes_.emplace_back(at_, file_ + " line " + std::to_string(at_) + " - " + shown_name() + " " +
                                     std::to_string(s_.first + k - 1) + ": value " + std::to_string(k) +
                                     " ends a column short of its field where the series' lines written left "
                                     "keep their last blank (a digit lost?), read as " +
                                     std::to_string(buf_.v(k)));
    }

    // Whether the line read last (l_) repeats the series' line stored last, the line before it:
    // its name, year and values (a line copied twice). Each line of a series holds a decade of its
    // own, so the copy is no line of the series and begins none.
    bool repeats_last() const {
        std::string name = s_.name;
        if (l_.year_f != kOk || !same_series(name, l_.name))
            return false;
        const bool before = s_.lastp == 1 ? s_.p == second_line_pos(s_.first) : s_.p == s_.lastp + 10;
        const int y = name[7] == '-' ? -l_.year : l_.year;
        return before && y == s_.first + s_.lastp - 1 &&
               std::equal(l_.v.begin(), l_.v.end(), s_.last.begin());
    }

    // Reads the rest of the series begun and decides on it; true when the reading stops. A line
    // that repeats the line before it is passed over, said with the series.
    bool series_read() {
        RunEnd end = RunEnd::next;
        while (true) {
            end = tucson_run(
                in_, line_, l_, s_, BadLine::kesta, status_,
                [this](long p, const TucsonLine& x, std::string_view text) { return store(p, x, text); },
                [this](const TucsonLine& x, std::string_view text) { spoil(x, text); },
                [this](std::string_view& text, TucsonLine& x) { join_split(text, x, true); });
            if (end != RunEnd::next || !repeats_last())
                break;
            ++series_lines_;
            const int n = line_no();
            notes_.emplace_back(n, file_ + " line " + std::to_string(n) + " - " + shown_name() + " " +
                                       std::to_string(s_.first + s_.lastp - 1) + ": repeats line " +
                                       std::to_string(last_at_) + ", passed over");
        }
        if (end == RunEnd::no_name)
            say_no_name();
        const bool finished = end != RunEnd::next;
        const bool stop = series_ended(end);
        return stop || finished;
    }

    // A line without a name ends the file: said, with what it leaves unread (counted among the
    // series not read); a read error cuts the count short (said, the count a lower bound).
    void say_no_name() {
        const int here = in_.line_number();
        const Rest rest = rest_of_file(in_, "", TucsonStarts{});
        problems_.not_read(rest.series);
        problems_.say(file_ + " line " + std::to_string(here) + ": a line without a name ends the file" +
                      (rest.lines > 0 || rest.status != -1 ? ", " + rest_text(rest) : std::string()));
        if (rest.status != -1)
            problems_.io(lab_.lines, file_ + " line " + std::to_string(in_.line_number() + 1), rest.status);
    }

    // The series the run ended on `end`: refused, taken, or the reading ends with it; true when
    // the reading stops.
    bool series_ended(RunEnd end) {
        const bool read_failed = end == RunEnd::read_error;
        const std::string lastname = l_.name; // name field and year of the line read last
        const int lastyear = l_.signed_year();
        // End marker: the last 999 (0.01 mm) or -9999 (0.001 mm) on the series' last line.
        long k = 0;
        double unit = 1000.0;
        if (const int j = last_marker(s_.last)) {
            k = s_.lastp + j - 1;
            unit = marker_unit(s_.last(j));
        }
        if (read_failed) {
            out_.read_error = status_;
            problems_.io(lab_.lines, file_ + " " + prev_name(), status_);
        }
        settle_cards(end, k);
        std::string cont = s_.name;
        if (end == RunEnd::next && k == 0 && same_series(cont, l_.name))
            return year_not_due(lastyear);
        const int due = static_cast<int>(s_.first + s_.p - 1);
        if (end == RunEnd::next && k == 0 && l_.year_f == kOk && l_.signed_year() == due)
            return name_damaged(0);
        if (end == RunEnd::next && k == 0)
            if (const int cols = one_column_off(line_, s_.name, due))
                return name_damaged(cols);
        if (end == RunEnd::next && k == 0)
            if (const int tab = tab_in_name(line_, s_.name, due))
                return name_damaged(0, tab);
        if (spoiled_)
            return false; // said when its line was read
        if (k == 0) {
            if (!read_failed)
                no_end_marker(end, lastname, lastyear);
            else
                problems_.not_read(1); // cut short by the read error (said)
            return true;
        }
        if (k == 1) {
            problems_.refuse(s_.name, "no rings");
            return false;
        }
        return rings_read(end, k - 1, unit);
    }

    // A series whose last line holds no end marker, followed by a line of its name whose year is
    // not the one due (a damaged year, two lines joined), is refused and the rest of its lines
    // passed over: the rest of the file is read. True when the file ends first.
    bool year_not_due(int lastyear) {
        if (!spoiled_)
            problems_.refuse(s_.name, "line " + std::to_string(line_no()) + ", year " +
                                          std::to_string(lastyear) + " where " +
                                          std::to_string(s_.first + s_.p - 1) + " is due" + tab_note(line_));
        return pass_series(l_);
    }

    // Another name on the line where the series' next decade is due, its name and that year one
    // column off (in the line's first `shifted` columns, quoted whole) or a tab between them at
    // column `tab`: its name columns damaged, not another series begun. The series is refused and
    // its lines passed over, those of either name, through its end marker. True when the file
    // ends first.
    bool name_damaged(int shifted, int tab = 0) {
        if (!spoiled_)
            problems_.refuse(
                s_.name, "line " + std::to_string(line_no()) + ", " +
                             (tab > 0 ? "a tab at column " + std::to_string(tab) + " between name and year"
                              : shifted > 0 ? "name and year \"" + core::rtrim(core::cut(line_, shifted)) +
                                                  "\" one column off"
                                            : "name \"" + core::rtrim(l_.name) + "\"") +
                             " where " + core::rtrim(s_.name) + "'s " + std::to_string(s_.first + s_.p - 1) +
                             " is due" + (tab > 0 ? "" : tab_note(line_)));
        return pass_damaged(l_, s_.name);
    }

    // A series without an end marker: the file is refused from here on; the series before are
    // kept, and what is left from the line that follows the series is said. The series and those
    // left are counted among the series not read.
    void no_end_marker(RunEnd end, const std::string& lastname, int lastyear) {
        problems_.not_read(1);
        problems_.say("Bad end " + file_ + " " + lastname + core::fmt_i(lastyear, 5) +
                      core::fmt_i(s_.first - 1, 5) + prev_name());
        problems_.explained = true;
        if (end == RunEnd::next) {
            const int here = line_no();
            const std::string tab = tab_note(line_); // the line's name cut by a tab
            const Rest rest = rest_of_file(in_, line_, TucsonStarts{});
            problems_.not_read(rest.series);
            problems_.say(
                file_ + " - " + core::rtrim(s_.name) + " not read: no end marker; from line " +
                std::to_string(here) + " on, " + rest_text(rest) +
                (tab.empty() ? std::string() : "; line " + std::to_string(here) + " holds" + tab.substr(1)));
        } else if (end == RunEnd::eof) {
            problems_.say(file_ + " - " + core::rtrim(s_.name) +
                          " not read: no end marker; the file ends at line " +
                          std::to_string(in_.line_number()));
        }
    }

    // The series' n rings before its end marker in `unit` file units per mm: refused for a blank
    // value or a length the program's line buffer cannot hold, the reading cut where the store's
    // room ends, else taken. True when the reading stops.
    bool rings_read(RunEnd end, long n, double unit) {
        // The first position whose value is not one that reads (a blank), 0 none.
        const auto from = buf_.f.begin();
        const auto to = from + std::min(n, buf_.size());
        const auto blank = std::find_if(from, to, [](char c) { return c != kOk; });
        const long blank_at = blank == to ? 0 : blank - from + 1;
        if (rules_.series_max > 0 && n > rules_.series_max) {
            // Too long for the program's line buffer: this series alone is not read.
            problems_.not_read(1);
            problems_.say("Series too long in " + file_ +
                          ", max=" + core::fmt_i(static_cast<int>(rules_.series_max), 7) + ": " +
                          core::rtrim(s_.name) + " from line " + std::to_string(at_) + " (" +
                          std::to_string(n) + " rings) not read");
            problems_.explained = true;
            return false;
        }
        if (blank_at > 0) {
            problems_.refuse(s_.name, "blank value in " + std::to_string(s_.first + blank_at - 1));
            return false;
        }
        if (static_cast<int>(out_.series.size()) >= room_.series || n > room_.rings - used_) {
            no_room(end, n);
            return true;
        }
        return take(end, n, unit);
    }

    // The store's room: the series is not read, nor the rest of the file (said).
    void no_room(RunEnd end, long n) {
        Rest rest;
        if (end == RunEnd::next)
            rest = rest_of_file(in_, line_, TucsonStarts{});
        ++rest.series;
        rest.lines += series_lines_;
        say_no_room(file_, s_.name, n, at_, rest, room_, used_, problems_, out_);
    }

    // Gives the series (its widths: buffer values over `unit`); true when it took the store's last
    // room for a series (what the file holds after it said).
    bool take(RunEnd end, long n, double unit) {
        judge_lines();
        std::stable_sort(notes_.begin(), notes_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& t : notes_)
            problems_.say(t.second);
        std::string nm = shown_name(); // without the year's sign in column 8
        ParsedSeries ps;
        if (nm.empty()) {
            nm = unnamed_.name(file_, ord_);
            ps.made = true;
        }
        ps.name = nm;
        ps.first = s_.first;
        ps.line = at_;
        return !give_to_store(
            file_, std::move(ps), n, [this, unit](int j) { return buf_.v(j) / unit; }, at_, room_, used_,
            problems_, out_,
            [this, end] {
                // The line that ended the series begins the rest.
                if (end != RunEnd::next)
                    return RestAt{};
                const int from = line_no();
                return RestAt{from, rest_of_file(in_, line_, TucsonStarts{})};
            });
    }
};

} // namespace

void parse_tucson_file(TextFile& in, const std::string& file, int skip, const TucsonRules& rules,
                       const StoreRoom& room, Problems& problems, Parsed& out) {
    TucsonParse(in, file, rules, room, problems, out).run(skip);
}

} // namespace rawfmt
