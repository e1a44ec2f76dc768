// What every study of the figure sets shares: its options start from the defaults, it names its
// inputs in the list-name tables, reads groups of raw files into an emptied store, detrends a
// group into a chronology slot, writes its column tables, forms group means by year, cambial age
// or ring position, and z-scores a column over a period.
//
// A study never asks the user anything. A missing or unreadable input ends it after the
// reader's own message and one "<set> data missing - study ended", <set> being the figure set's
// name ("Tornetrask", "Yamal", "Odds", ...); nothing is written and nothing drawn, and the
// browser goes on.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "series/raw_write.h"

namespace study {

// The name of the Tornetrask set, whose studies use the forms below without a set name.
inline constexpr std::string_view kTornetrask = "Tornetrask";
inline constexpr std::string_view kMissing = "Tornetrask data missing - study ended";
// "<set> data missing - study ended".
std::string missing_text(std::string_view set);

// The default options, then RCS detrending (idt -2) with `curves` curves (src and srcno; one
// curve gives src 1) and signal-free processing on (sfo 2) or off (sfo 1).
void rcs_options(int curves, bool signal_free);
// The default options, then a smoothing spline of `years` years (idt = years).
void spline_options(int years);

// cnam(k) := path, blank-padded to 60; wnam(k) := label, blank-padded to 20.
void set_path(int k, std::string_view path);
void set_label(int k, std::string_view label);

// Empties the series store (nc := 0).
void empty_store();
// Reads each file after the series already in the store. A file that is missing or gives no
// series (the reader has said why) ends the study of set `set`: its missing_text is shown and
// false returned.
bool read_more(std::string_view set, std::initializer_list<std::string_view> paths);
bool read_more(std::string_view set, const std::vector<std::string>& paths);
// Empties the store, then read_more.
bool read_group(std::string_view set, std::initializer_list<std::string_view> paths);
bool read_group(std::string_view set, const std::vector<std::string>& paths);
// The same for the Tornetrask set.
bool read_more(std::initializer_list<std::string_view> paths);
bool read_more(const std::vector<std::string>& paths);
bool read_group(std::initializer_list<std::string_view> paths);
bool read_group(const std::vector<std::string>& paths);
// The file name after its folder ("/" or "\\"), trailing blanks dropped.
std::string file_part(std::string_view path);
// Shows the set's missing_text (for inputs other than raw files); without a name, Tornetrask's.
void data_missing(std::string_view set);
void data_missing();

// Detrends the whole store with the current options into chronology slot `slot` (cf := slot),
// then puts cf back.
void detrend_into(int slot);

// Creates a column table or report, replacing an older file. A failed open has shown the error
// box; the study then skips that file (its slots and drawing stay).
bool open_table(stand::OutFile& out, std::string_view name);
// Writes one line; false once the file has failed (the box is shown once).
bool put(stand::OutFile& out, std::string_view name, std::string_view line);
// Writes the lines as the table or report `name`, replacing an older file; after a failed open or
// write (its error box shown) the rest is skipped.
void write_lines(std::string_view name, const std::vector<std::string>& lines);
// The same, a failure of the last lines at the close told with `close_label` (in place of "Write").
void write_lines(std::string_view name, const std::vector<std::string>& lines, std::string_view close_label);
// A fixed-format table row: the year (I6), then each value (F8.3); stars where a field overflows.
std::string year_row(int year, std::initializer_list<double> values);
// The same with the year's count (I6) after the year.
std::string year_row(int year, int count, std::initializer_list<double> values);

// How the rings of a series are keyed into the rows of a group mean.
enum class By {
    Year, // calendar year; row 1 = the group's first year
    Age,  // calendar year - pith year (the studies' cambial age); row = age
    Ring, // ring number within the series; row = ring
    End,  // ring counted back from the series' last ring; the last ring on row MeanForm::end_row
};

// How group_mean lays out its slot, where a study needs more than the group's own span.
struct MeanForm {
    // By::Year: the calendar year of row 1, shared by several groups (slots of positions on one
    // year axis, as a chronology's rows): cfy and cly are then row numbers on that axis, not years.
    std::optional<int> axis;
    // Where rows are fixed (a common axis, By::Age, By::Ring): the span is the rows of each
    // series' first to last ring, missing rings included (clamped to the slot's rows); a group
    // without series has cfy 3000, cly -1000 and cyr -3999, a span that every consumer skips.
    bool series_rows = false;
    // By::Age: the RCS curves' ring age, calendar year - pith year + 1 (the pith year's ring is
    // age 1), in place of the cambial age.
    bool ring_age = false;
    // By::End: the row of every series' last ring (0: the slot's last row); ring k of a series of
    // m rings falls on row end_row - m + k, so a series longer than end_row loses its first rings.
    int end_row = 0;
    // Present flags over the ring pool, in place of xok, for a study that leaves out more rings
    // than the missing ones; empty: xok.
    core::Span1<const int> present{};
};

// The mean of values over the present rings (xok 1) of the given series, keyed by `by`, into
// chronology slot `slot`: crn = sum / count, num = count, okc = 1 where the count is above 0,
// and cfy, cly, cyr the span of keys that hold rings (for Age, Ring and End the first and last key).
// A row of the span without rings is missing (crn 0, num 0, okc 0). Rows of the slot beyond the
// span are cleared. An empty group has cfy = cly = cyr = 0. Rings whose key lies outside the
// slot's rows (ages below 1, spans over 10000 years) are left out; their number is returned.
// `form` may set a common year axis and the series' span in place of the rings'.
int group_mean(core::Span1<const double> values, const std::vector<int>& series, By by, int slot,
               const MeanForm& form = {});
// The same for the consecutive series first to last of the store.
int group_mean(core::Span1<const double> values, int first, int last, By by, int slot,
               const MeanForm& form = {});

// Series numbers first to last, for group_mean.
std::vector<int> range(int first, int last);

// Z-scores values(from..to) in place, position i standing for the year first_year + i - from:
// mean and sample standard deviation (divisor n - 1) over the flagged positions (ok 1) whose
// year lies in lo..hi, then every flagged position of from..to becomes (v - mean) / sd.
// Fewer than two such positions or no spread (study::mean_sd: values equal up to rounding
// included): nothing changes and false is returned.
bool zscore(core::Span1<double> values, core::Span1<const int> ok, int from, int to, int first_year, int lo,
            int hi);
// Every row of chronology slot s (kYearCap of them), values and flags.
core::Span1<double> slot_values(int s);
core::Span1<const int> slot_flags(int s);
// Z-scores the flagged rows of slot `slot` over the calendar years lo..hi.
bool zscore_slot(int slot, int lo, int hi);
// The same; when that fails, a message "<name> has fewer than two years in lo-hi" (or "... has no
// spread in lo-hi") and every row of the slot's span is emptied (value 0, no flag).
bool zscore_slot_or_clear(int slot, int lo, int hi, std::string_view name);

// Slot `to` := the `years`-year smoothing spline of slot `from` over its flagged rows (a row
// without a value takes the fit of the next one), with the first and last year, length, counts
// and flags of `from`; `to` may be `from`.
void smooth_slot(int from, int to, int years);

} // namespace study
