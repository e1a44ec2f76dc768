// What a layout's parse gives every program's reader: the series of a file in file order, in
// millimetres, and the room of the store they go to. A parse says its problems itself (through
// the file's Problems), so both programs say the same of the same file; a reader only copies the
// series into its own store.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rawfmt {

// One series as the file gives it.
struct ParsedSeries {
    std::string name;       // as the file gives it, trimmed; a made name where `made`
    bool made = false;      // named after the file (unnamed_name) for want of a name
    int first = 0;          // first year
    std::vector<double> mm; // widths in mm, ring by ring; a negative one (-0.0005 or less) marks a
                            // missing ring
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

// A width below 0 mm that rounds to 0.000 mm (above -0.0005 mm, as a decimal file may give) is
// read as a measured width of 0, so that every program flags the ring alike and no negative
// width reaches a result; the series is named once for the file, at its close, in "<file> -
// widths between -0.0005 and 0 mm read as 0 in <series>". Each layout's parse calls it on every
// series it gives. Returns the number of widths read as 0.
int zero_small_negatives(const std::string& file, ParsedSeries& s, Problems& problems);

// Widest mean ring width a tree grows, in mm: a series wider on average was read in a wrong
// unit (a damaged "Unit=" line or compact exponent gives widths 100 or 10,000 times too large).
inline constexpr double kWidestMean = 100.0;
// Says a series whose measured rings average wider than kWidestMean, as "<file> line <line> -
// <name>: a mean ring width of <x> mm, wider than any tree grows: is its unit right?"; the series
// is read as written. Each layout's parse calls it on every series it gives; true when said.
bool say_widths_no_tree_grows(const std::string& file, const ParsedSeries& s, Problems& problems);

struct Parsed {
    std::vector<ParsedSeries> series;
    bool full = false;  // the store's room ended the reading
    int read_error = 0; // the status of a read that failed (0 none)
    long rings() const {
        long n = 0;
        for (const ParsedSeries& s : series)
            n += static_cast<long>(s.mm.size());
        return n;
    }
};

// A header whose count is smaller than the values its data hold (`more` past it): the values
// are read whole where the dates the header gives (`begin`, `end`) agree with them and all their
// years are within the year limit (years_ok), else the count is read. `first` is the first year
// the header makes of its dates and count; `note` tells the reader's message, "<what>, the data
// hold <n> values: read as <a> to <b>", or with "<count> read as <a> to <b>, the other <m> not
// read" where the count is kept. No more than `room` values are taken, and none where they are
// `broken` (a field among them is no number or follows a blank one). A header of no rings is
// refused as such; the values after it are said as "<what>, <m> values not read".
struct CountFit {
    long count = 0;
    long long first = 0;
    std::string note; // empty when the data hold no more than the count
    // The reader's message: "<file> line <line> - <name>: <note>", `line` the header's.
    std::string said(std::string_view file, int line, std::string_view name) const;
};
CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken = false);

} // namespace rawfmt
