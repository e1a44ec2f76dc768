// What a layout's parse gives every program's reader: the series of a file in file order, in
// millimetres, and the room of the store they go to. A parse says its problems itself (through
// the file's Problems), so both programs say the same of the same file; a reader only copies the
// series into its own store.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/array.h"
#include "series/text_file.h"

namespace rawfmt {

// One series as the file gives it.
struct ParsedSeries {
    std::string name;       // as the file gives it, trimmed; a made name where `made`
    bool made = false;      // named after the file (unnamed_name) for want of a name
    int first = 0;          // first year
    long rings = 0;         // number of rings
    std::vector<double> mm; // widths in mm, ring by ring, where the parse keeps them (Parsed::pooled
                            // false); a negative one (-0.0005 or less) marks a missing ring
    int line = 0;           // the line its header (block, first line) begins on
};

// The room of the store that takes a file's series: only whole series are taken, and where
// the room ends the parse stops and says what is left.
struct StoreRoom {
    int series = 0; // series the store takes
    long rings = 0; // rings the store takes, all series together
    // What a full store of series is called in the message that says the cut.
    std::string series_full = "the store holds no more series";
    // Told of a series whose rings do not fit (its name), before the cut is said.
    std::function<void(const std::string& name)> rings_full;
    // Told of the series that takes the last room for a series (its name), before what the file
    // holds after it is said.
    std::function<void(const std::string& name)> last_taken;
};

class Problems;

// Widest and narrowest mean ring width a tree grows, in mm: a series wider or narrower on average
// was read in a wrong unit (a damaged "Unit=" line or compact exponent gives widths 100 or 10,000
// times too large, or 10^-20 mm from an exponent of -22). The narrowest is a tenth of the finest
// unit a layout writes (1/1000 mm): a mean below it cannot have been measured.
inline constexpr double kWidestMean = 100.0;
inline constexpr double kNarrowestMean = 0.0001;

struct Parsed {
    std::vector<ParsedSeries> series;
    // Where the widths go. Pooled: into `pool`, the series one after another from position 1 (a
    // store's room, or a reader's staging, at least the room's rings long), so that a file's
    // widths are held once; otherwise each series keeps its own in `mm`.
    bool pooled = false;
    core::Span1<double> pool;
    long used = 0;      // positions of the pool taken
    bool full = false;  // the store's room ended the reading
    int read_error = 0; // the status of a read that failed (0 none)

    // Widths into `to` from its position 1 on.
    void into(core::Span1<double> to) {
        pooled = true;
        pool = to;
        used = 0;
    }
};

// Counts of one series' widths as they are given (give_series).
struct WidthTally {
    long zeroed = 0;   // widths above -0.0005 mm and below 0 read as 0
    long measured = 0; // widths of 0 or more
    double sum = 0.0;  // of the measured widths
};

// The series `s` joins `out` (its name, year and line set by the parse) and says what its
// widths showed (tally): widths between -0.0005 and 0 mm, "<file> - widths between -0.0005 and 0
// mm read as 0 in <series>" (once for the file, at its close); a mean wider than kWidestMean,
// "<file> line <line> - <name>: a mean ring width of <x> mm, wider than any tree grows: is its
// unit right?", or above 0 and narrower than kNarrowestMean, "... narrower than any tree grows:
// ..." (the series read as written).
void series_given(const std::string& file, ParsedSeries&& s, long n, const WidthTally& tally,
                  Problems& problems, Parsed& out);

// Gives the series `s` of `n` rings whose width j (1 .. n) in mm is width(j): each width goes
// where `out` keeps them as it is read. A width below 0 mm that rounds to 0.000 mm (above
// -0.0005 mm, as a decimal file may give) is read as a measured width of 0, so that every
// program flags the ring alike and no negative width reaches a result. Each layout's parse gives
// every series it reads through here; the room was checked before.
template <class Width>
void give_series(const std::string& file, ParsedSeries&& s, long n, Width&& width, Problems& problems,
                 Parsed& out) {
    core::Span1<double> to;
    if (out.pooled) {
        if (n > 0)
            core::check_index(out.used + n, out.pool.size(), "parse pool");
        to = core::Span1<double>(out.pool.data() + out.used, static_cast<int>(n));
    } else {
        s.mm.resize(static_cast<std::size_t>(n));
        to = core::Span1<double>(s.mm.data(), static_cast<int>(n));
    }
    WidthTally t;
    long missing = 0; // widths that are not measured
    double sum = 0.0; // t.sum, kept apart from the tally while the widths go
    for (int j = 1; j <= static_cast<int>(n); ++j) {
        const double w = width(j);
        if (w >= 0.0) {
            sum += w;
            to(j) = w;
        } else if (w < 0.0 && 1000.0 * w > -0.5) {
            // The rounding of the ring flags: a width whose thousandths round to 0 or more
            // (half away from 0) is measured, in floating point as the flags decide it.
            to(j) = 0.0;
            ++t.zeroed;
        } else {
            to(j) = w;
            ++missing;
        }
    }
    t.sum = sum;
    t.measured = n - missing;
    series_given(file, std::move(s), n, t, problems, out);
}

// "<file> - <what>; from line <at> on, <n> more series (<m> lines) not read": what a reader
// says where it stops short of the end of its file, the n series of `rest` counted among those
// not read.
void say_cut(Problems& problems, const std::string& file, const std::string& what, int at, const Rest& rest);

// A series of `n` rings for which the store's room for rings has no room (`name` as the file
// gives it, told to room.rings_full; `used` the rings taken so far): "<file> - <name> not read:
// <n> rings, room for <m>" cut with what the file holds from line `at` on (`rest`, the series
// counted in it, say_cut). The reading ends there (out.full).
void say_no_room(const std::string& file, const std::string& name, long n, int at, const Rest& rest,
                 const StoreRoom& room, long used, Problems& problems, Parsed& out);

// Where a reader would go on after a series: the line the rest of its file begins on and what
// the rest holds (rest_of_file).
struct RestAt {
    int at = 0;
    Rest rest;
};

// What follows a series given (give_to_store): its last year `last` said where it is after
// this year (`year_line` the line that gives its years), its `n` rings counted into `used`.
// Where it took the store's last room for a series, room.last_taken is told its name and what
// the file holds after it (`rest`, asked only then) is said cut with room.series_full and ends
// the reading (out.full); a file that holds nothing more is not cut. True where the store takes
// more series.
bool series_counted(const std::string& file, const std::string& name, int year_line, long long last, long n,
                    const StoreRoom& room, long& used, Problems& problems, Parsed& out,
                    const std::function<RestAt()>& rest);

// Gives the series `s` of `n` rings, width j in mm width(j) (give_series), then counts it
// against the store's room (series_counted): every layout's parse gives a series it takes
// through here. True where the store takes more series.
template <class Width>
bool give_to_store(const std::string& file, ParsedSeries&& s, long n, Width&& width, int year_line,
                   const StoreRoom& room, long& used, Problems& problems, Parsed& out,
                   const std::function<RestAt()>& rest) {
    const std::string name = s.name;
    const long long last = static_cast<long long>(s.first) + n - 1;
    give_series(file, std::move(s), n, std::forward<Width>(width), problems, out);
    return series_counted(file, name, year_line, last, n, room, used, problems, out, rest);
}

// A header whose count is smaller than the values its data hold (`more` past it): the values
// are read whole where the dates the header gives (`begin`, `end`) agree with them and all their
// years are within the year limit (years_ok), else the count is read. `first` is the first year
// the header makes of its dates and count; `note` tells the reader's message, "<what>, the data
// hold <n> values, past the count from line <l>: read as <a> to <b>", or with "<count> read as
// <a> to <b>, the other <m> not read" where the count is kept; `from_line` is the line of the
// first value past the count (0: not known, the line not said). No more than `room` values are taken, and
// none where they are `broken` (a field among them is no number or follows a blank one). A header of no rings
// is refused as such; the values after it are said as "<what>, <m> values not read".
struct CountFit {
    long count = 0;
    long long first = 0;
    std::string note; // empty when the data hold no more than the count
    // The reader's message: "<file> line <line> - <name>: <note>", `line` the header's.
    std::string said(std::string_view file, int line, std::string_view name) const;
};
CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken = false, int from_line = 0);

// Lines of a series' values read otherwise than in their fields (by their blanks, or passed over
// as blank): the first and the last of them, how many, and the rings of the first and last value
// they hold (from 1 in the series; none for blank lines).
struct LinesTaken {
    int first = 0, last = 0, count = 0;
    long from = 0, to = 0;
    void add(int line, long ring_from = 0, long ring_to = 0);
    // "line <a> <one>", or for more lines "line <a> and <n> more up to line <b> <more>".
    std::string said(std::string_view one, std::string_view more) const;
};
// Says the lines of a series read otherwise: "<file> - <name>: line <a> <off_one>: read by its
// blanks; check <y1>-<y2>" (more lines: "line <a> and <n> more up to line <b> <off_more>: read by
// their blanks; ..."), the years of their first and last value (`first` the series' first year),
// and "<file> - <name>: line <a> blank among its values, passed over".
void say_lines_taken(Problems& problems, std::string_view file, std::string_view name,
                     const LinesTaken& by_blanks, const LinesTaken& blank_lines, std::string_view off_one,
                     std::string_view off_more, long long first);
// A value of a line read by its blanks whose own width changed: a digit lost or added inside a
// value moves its last column and not its first, where a blank lost or added moves both.
struct WidthChange {
    std::size_t at = 0; // the value's place among the line's values, from 0
    int moved = 0;      // its end's move in columns: -1 a column early (a digit lost), +1 late (added)
};
// The values of `words` (views into `line`, in order) whose own width changed, on a line of
// fields `w` columns wide from column 1. Values written right: each value's end is compared with
// its field's end less the move of the values before it. Written left (`left`): a digit lost or
// added inside a value moves the first column of the value after it and not its own, so each
// value is judged by the next one's start (a line's last value tells none). Where that move
// changes at a value whose length differs from the line's usual length (the most frequent) by as
// much, the value's own width changed. A line holding a tab gives none: its columns tell nothing.
std::vector<WidthChange> width_changes(std::string_view line, const std::vector<std::string_view>& words,
                                       int w, bool left = false);
// "<file> line <n> - <name>: <year> read as <value>: it ends a column early, a digit may be lost"
// ("... late, a digit may be added"; "2 columns", "digits" for more), the value as the series
// holds it, in mm.
std::string width_change_note(std::string_view file, int line, std::string_view name, long long year,
                              double value, int moved);

// A value whose own width changed as a reader keeps it until its series' name is known and the
// change is said (width_change_note): its line, its ring (from 1), the value as read (in the unit
// the reader holds) and its end's move in columns (WidthChange::moved).
struct WidthRead {
    int line = 0;
    long ring = 0;
    double value = 0.0;
    int moved = 0;
};
// Why a line's values by blanks are not read: "its blanks give <n> values where <m> are due".
std::string words_due(long words, long due);

// A line of a series' values written twice, as a line repeated by mistake leaves it: the copy's
// line and the line it repeats (0: none found); `passed` where the copy was passed over, the
// values after it moved up into their own years; else the values without it fall short of the
// count and the reader refuses the series (`left` the values that remain).
struct LineCopy {
    int line = 0, of = 0;
    bool passed = false;
    long left = 0;
};

// "<file> line <n> - <name>: a copy of line <m>, passed over", for a copy passed over.
void say_copy(Problems& problems, std::string_view file, std::string_view name, const LineCopy& copy);
// Why a series is refused whose values without a copy fall short of its count: "line <n> a copy
// of line <m>; without it <k> of <count> values".
std::string copy_short(const LineCopy& copy, long count);

// Watches the lines of one series' values as they are read (blank lines aside) for the first
// that repeats the line before it: the next line of the file, the same text (trailing blanks
// aside) and as many values, holding two values or more or being the last line read. Of a
// single value only the last line counts: two equal rings on lines of their own are common.
class CopyWatch {
  public:
    // A line of values begins: its number and text, and the values read before it (from 0,
    // those past the count included).
    void line(int number, std::string_view text, long before);
    // The lines are read: all values read.
    void end(long read);
    // Passes the copy over where the values run past the count: the values read (`values` the
    // count's, `more` those past it with their lines in `more_lines`, one sequence) lose the
    // copy's, `values` takes the count again from the sequence and `more` the rest. Nothing changes where no
    // line repeats, nothing runs past the count (`past`: the values past it that count, as fill aside), or
    // the values without the copy fall short of the count (said in the result).
    LineCopy pass(long count, long past, std::vector<double>& values, std::vector<double>& more,
                  std::vector<int>& more_lines) const;

  private:
    struct Seen {
        int number = 0;
        std::string text;
        long before = 0, values = 0;
    };
    // Closes line `cur_` (its values known at `read`) against the line before it.
    void close(long read, bool last);
    Seen prev_, cur_;
    bool open_ = false;
    int copy_ = 0, of_ = 0;
    long at_ = 0, n_ = 0;
};

} // namespace rawfmt
