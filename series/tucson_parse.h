// For the files that define the Tucson parse's steps only (callers use parse_tucson_file in
// tucson_read.h): the parse of one file, a class whose steps are defined in files by concern:
// tucson_read.cpp the run over the file and each series' end (taken, refused, cut),
// tucson_split.cpp the lines as read (headers passed over, a line split in two joined),
// tucson_pass.cpp series refused and their lines passed over, tucson_notes.cpp how the lines of a
// series stand and what is said of them (card numbers too).
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"
#include "series/tucson_read.h"

namespace rawfmt {

// Buffer positions that hold every line of any Tucson series: its years run from -9999 to 9999
// (four columns, the sign of years <= -1000 in column 8).
inline constexpr long kTucsonYears = 20000;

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
// The buffer every parse uses (one reader runs at a time).
TucsonValues& tucson_values();

// One Tucson file being parsed: the line read last, the series being read, what was taken.
class TucsonParse {
  public:
    TucsonParse(TextFile& in, const std::string& file, const TucsonRules& rules, const StoreRoom& room,
                Problems& problems, Parsed& out)
        : in_(in), file_(file), rules_(rules), lab_(rules.labels), room_(room), problems_(problems),
          out_(out), buf_(tucson_values()) {}

    void run(int skip);

  private:
    // The series run, ended and taken (tucson_read.cpp).
    void start_series(const TucsonLine& x, bool again);
    bool store(long p, const TucsonLine& x, std::string_view text);
    bool repeats_last() const;
    bool series_read();
    void say_no_name();
    bool series_ended(RunEnd end);
    void no_end_marker(RunEnd end, const std::string& lastname, int lastyear);
    bool rings_read(RunEnd end, long n, double unit);
    void no_room(RunEnd end, long n);
    bool take(RunEnd end, long n, double unit);
    std::string prev_name() const;
    std::string shown_name() const;

    // The lines as read (tucson_split.cpp).
    bool skip_headers(int skip);
    void say_damaged_header();
    bool next_line();
    bool first_line();
    int line_no() const;
    bool split_first();
    void take_second();
    bool next_parsed(TucsonLine& x);
    bool join_split(std::string_view& v, TucsonLine& x, bool run);
    bool join_card(std::string_view& v, TucsonLine& x);
    bool first_split(std::size_t a);
    bool cr_split() const;

    // Series refused, their lines passed over (tucson_pass.cpp).
    void bad_line(const TucsonLine& x, std::string_view text);
    void spoil(const TucsonLine& x, std::string_view text);
    bool pass_series(TucsonLine& x);
    bool pass_damaged(TucsonLine& x, std::string name);
    bool pass_bad(TucsonLine& x);
    bool year_not_due(int lastyear);
    bool name_damaged(int shifted, int tab = 0);

    // How the series' lines stand, card numbers, notes (tucson_notes.cpp).
    void stand(long p, const TucsonLine& x, std::string_view text);
    void judge_lines();
    void note_wide_lead();
    bool shorted(std::size_t i) const;
    void judge_offsets(core::Vec1<int>& off);
    void note_off_lines(const core::Vec1<int>& off);
    void keep_short_later();
    void short_first(const TucsonLine& x, std::string_view text);
    void say_spill(long p);
    void note_past(const TucsonLine& x, std::string_view text);
    void count_card(const TucsonLine& x, std::string_view text);
    void refuse_cards();
    void settle_cards(RunEnd end, long k);
    void say_cards();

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
    // Whether each of the two ended with a lone CR.
    bool header_cr_ = false, before_cr_ = false;
    // The lines passed over as headers holding a name and a year (columns 1-8, 9-12), by line.
    std::vector<std::pair<int, std::string>> named_heads_;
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
        // Its text runs one column past its last field (column 72 of a decade line, the end of
        // the first line's decade), a blank there: as a character added before its values leaves
        // a line written left (" 3921  1167 " as " 39221  1167 ").
        bool wide = false;
        // Its values all one column left, its text ending with its last value's last digit a
        // column short of that field (ends_short): as a right-aligned line that lost a character
        // from its first value leaves it ("  2484  1022" as "  484  1022").
        bool short_end = false;
    };
    std::vector<Stand> stands_;
    std::string short_note(const Stand& s) const; // (tucson_notes.cpp)
    bool stood_off_ = false;                      // a line of them stands off right-aligned
    // Right-aligned lines before the first that stands off are counted only: judge_lines names
    // none of them, and looks back at most two lines from the first that stands off.
    int lead_ = 0;
    Stand wide_lead_;      // the last of them that is wide (line 0: none)
    int wide_lead_at_ = 0; // and its count among them
    // That wide line follows a right-aligned decade line of the series that is not (judge_lines).
    bool wide_after_ = false;
    bool spill_ = false; // the series' first line holds values past its decade (store)
    // The series' first line ends a column short of its last value's field, that value no end
    // marker (its position, 0 none): said when the series' lines written left keep their last
    // blank (short_first).
    int short_at_ = 0;
    // What was read out of step, by line number: said when the series is taken.
    std::vector<std::pair<int, std::string>> notes_;
    // A line of the file read so far written left keeps its last blank (keeps_blank); the notes
    // on lines ending short or wide among right-aligned lines (Stand) of series taken before one
    // did, said at the file's end if a later line does.
    bool left_keeps_ = false;
    std::vector<std::string> short_later_;
    // Numbers alone past column 72 on the series' lines (count_card): lines with one and without,
    // the last number, the line that decides on them and what a refusal says of it; whether one
    // falls below the number before it, one stands with no blank before it; each with its line.
    struct Cards {
        int with = 0, without = 0, last = -1, line = 0;
        std::string fault;
        bool refused = false, falls = false, tight = false;
        std::vector<std::pair<int, std::string>> numbers;
    } cards_;
    // The lines whose card numbers were passed over: how many, and the spans of lines (first,
    // last) holding them, series after series; whether the series settled last holds them, no
    // line passed over since (settle_cards, pass_series, pass_damaged).
    int card_lines_ = 0;
    std::vector<std::pair<int, int>> card_spans_;
    bool card_run_ = false;
};

// Values by position. The first line's values past its decade are the next line's years:
// when they are not zeros padding the line (a whole field), they are said as not read. The
// usual line (right-aligned, in a series no line of which stood off so far, its first value
// no end marker) is only counted for judge_lines; any other is looked at by stand. Defined
// here, to be taken inline by the run over a series' lines: it is called at every line.
inline bool TucsonParse::store(long p, const TucsonLine& x, std::string_view text) {
    ++series_lines_;
    last_at_ = line_no();
    if (p > 1 && p <= 10 && spill_)
        say_spill(p);
    if (p > 1 && p == s_.second)
        short_first(x, text);
    if (p > 1 && !x.left && !stood_off_ && x.f(1) == kOk && !is_marker(x.v(1)) && text.size() != 73)
        ++lead_;
    else
        stand(p, x, text);
    count_card(x, text);
    if (x.past_at > 0 && x.card < 0)
        note_past(x, text);
    if (p + 9 <= buf_.size()) {
        // A line's ten values and their fields: copies of a fixed size, made in place.
        std::memcpy(core::Span1<int>(buf_.v, static_cast<int>(p), 10).data(), x.v.data(), 10 * sizeof(int));
        std::memcpy(core::Span1<char>(buf_.f, static_cast<int>(p), 10).data(), x.f.data(), 10);
    }
    return true;
}

} // namespace rawfmt
