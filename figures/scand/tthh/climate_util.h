// What the TTHH climate studies share: the two negative-exponential chronologies of the site
// file, climate rows by calendar year, high-pass filters by smoothing spline over present
// values, correlations of a slot with a climate column over a period, the outside chronology's
// reader, and the bar figure of monthly correlations.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scand::tthh {

inline constexpr std::string_view kSite = "../../raw/tthh/tthh.raw";
inline constexpr std::string_view kOutside = "../../raw/tthh/tthhymb.prn";
inline constexpr std::string_view kCanada = "../../clim/canada/montemp/mm2100402.txt";

// Climate list entries 1 and 2 := first and second, mcf := 0, then both read as climate 1-12
// and 13-24; false after the set's message when either is missing.
bool read_two_climates(std::string_view first, std::string_view second);

// Options reset, the site file read into an emptied store, negative exponential (idt 2): slot 1
// without signal-free processing, slot 2 with it (6 iterations); cf ends at 2, sfo at 2. False
// after the set's message when the file gave no series.
bool site_chronologies();

// Climate column k's row of `year`, or 0 outside its years.
int met_row(int k, int year);
// Column k at `year` into v when present.
bool met_at(int k, int year, double& v);
// Slot s at `year` into v when present (okc 1).
bool slot_at(int s, int year, double& v);

// Column `out` := column k less its smoothing spline of `years` years over the present rows;
// missing rows stay missing; the years of k. out may be k.
void highpass_met(int k, int out, int years);
// Rows 1..n of slot s less their smoothing spline of `years` years over the present rows.
void highpass_slot(int s, int n, int years);
// Multiplies the present rows of column k by f.
void scale_met(int k, double f);

// The correlation of slot s at the years lo..hi with column k at the years lo - lag..hi - lag,
// over the years where both are present, into position p of slot `out` (okc 0 and r 0 under 5
// pairs).
void correlate(int s, int k, int lo, int hi, int lag, int out, int p);

// The steps of the TTHH bar studies on slots 1, 2 (the site chronologies, by year from cfy(1))
// and climate columns 1-12 (GHCN) and 13-24 (CHTD):
// each series' least-squares line removed within each period (its mean kept), the report lines
// of the slopes before and after returned;
std::vector<std::string> remove_trends();
// each series less its 10-year spline over its whole span;
void highpass_bars();
// the 96 correlations of each period into slots 10 (1901-1964) and 11 (1965-1999).
void bar_correlations();

// Reads the outside chronology's 401 lines (years 1600-2000) into rows 1..401 of slot s (span
// 1600, 2000, 401; flags 1; counts 0). A year that is not the line's expected one is shown
// (`mismatch`: the text shown with the year read and the expected year, at most five times,
// then one line with their count); the value stays on its line's row. A missing file, or a line
// that cannot be read: its message ends the study (false).
enum class Mismatch { plain, years };
bool read_outside(int s, std::string_view mismatch, Mismatch form);

// One bar figure of monthly correlations: per panel an upper frame of slot 10 (1901-1964) and a
// lower frame of slot 11 (1965-1999), 24 bars from block `block` (positions 24 (block - 1) + j),
// month names under the lower bars, the legend above the upper frame, each frame's years
// ("1901 to 1964", "1965 to 1999") beside it on the right, clear of its bars.
struct BarPanels {
    std::vector<std::string> legends; // one a panel, in block order
    int legend_width;                 // characters, blank-filled
    double legend_at;                 // legend x as a fraction of the box width
    int upper_colour;                 // colour of the upper frames' bars and texts
};
void bar_figure(const BarPanels& f);

} // namespace scand::tthh
