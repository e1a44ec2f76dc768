// Vimo's correlation menu: how well the two working copies (top t = nd + 1, bottom b = nd + 2)
// agree at other datings. The lag table correlates the bottom copy with the top copy shifted by
// -10 .. +10 years in overlapping segments of their common years (seg years long, olap years
// overlap, the first from a start year S) and marks each segment's best lag; the best fit cuts
// the top copy into pieces and slides each along the whole bottom copy, listing the six best
// correlations with their offsets. A pair counts only where both rings lie inside their series
// and are measured; a cell of fewer than 3 pairs holds 2.0 and is shown blank.
#pragma once

#include <string>

namespace vimoprocs {

// The menu's loop (at most 1000 passes): lag table while button 49 is highlighted, else the
// best fit; typed segment length (4 .. the pair's common years, above olap), overlap (1 ..
// below seg) and start year (start_years), another number refused with a message; returns on
// "  Exit". The pair, its copies and the start year are taken afresh after " Choose".
void cor_menu();

} // namespace vimoprocs

namespace vimoutil {

// What the sign of a lag (and of a best-fit lag) means, shown on the crossdating screen and in
// both displays of this menu: lag +n pairs the top copy's year y + n with the bottom's year y.
inline constexpr const char* kLagLegend =
    "Lag +n: top year y + n against bottom year y; a peak at +n puts the top n years late";

// A typed number's range and the bounds it may miss, named (stand::typed_number's lo_set, hi_set).
struct Bounds {
    int lo, hi;
    std::string lo_set, hi_set;
};
// The Segment's range: above the overlap olap (and 4 years or more) up to `most` years, the most
// that the series compared share, which `shared` says ("the pair shares": "the 20 years the pair
// shares"); where no length fits both are named ("above the Overlap 25 within the 20 years the
// pair shares"). Without `shared` (no pair to compare) only the overlap is named.
Bounds segment_bounds(int olap, int most, const std::string& shared);
// A start year held within lo .. hi after the Segment changed; a year that moves is said
// ("Start Year 1900 now 1701: a Segment of 300 years starts by 1701 within the common years
// 1691-2000").
int start_within(int start, int lo, int hi);
// The start years of the lag table's first segment for the pair in the working copies: from
// their first common year lo to hi, the start of the last segment that ends by their last common
// year (lo when the common years number fewer than seg).
void start_years(int& lo, int& hi);
// Labels of buttons 47 (seg), 48 (olap) and 50 (start), the title with the pair's names,
// buttons 46 to 52, the captions "Segment", "Overlap", "Start Year" and the lag legend.
void cor_but(int start);
// The number of years the two working copies share (0 when they do not overlap).
int common_years();
// Fills ctab (row g + 11 the lag g) and cyrs (first and last year) for the segments of the
// common years from `start`: at most 34 segments, steps of seg - olap, the last one ending at
// the last common year; a common span shorter than seg gives one segment over it. Lags run as
// far as the shifted top window stays inside the top copy; the others hold 0. Returns the
// number of segments from `start` without the cap of 34.
int cor_tab(int start);
// The line under the lag table made from `start`: which of the `all` segments (cor_tab's count)
// its rows show when it cannot show them all; from a Start Year after the first common year, the
// years its rows cover against the common years; or that its one segment covers fewer common
// years than seg; empty otherwise.
std::string lag_rows(int all, int start);
// Draws the lag table of ctab and cyrs.
void cor_plot();
// Computes and draws the best-fit list of each piece of the top copy: per piece its years, then
// under the headings "Corr" and "Lag" its best correlations and their lags, best first; a place
// that no window filled shows "****" and no lag.
void cor_best();

} // namespace vimoutil
