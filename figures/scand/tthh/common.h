// What the TTHH studies share: their data sets, the reading that ends a study on missing data,
// slot rows by calendar year, the 1650-1850 matching of one chronology to another, and the
// curves their panels draw.
#pragma once

#include <string_view>

namespace scand::tthh {

// The set's name in "TTHH data missing - study ended".
inline constexpr std::string_view kSet = "TTHH";
inline constexpr std::string_view kMeanTrees = "../../raw/tthh/tthh_allm.raw";
inline constexpr std::string_view kCores = "../../raw/tthh/tthh_all.raw";
inline constexpr std::string_view kChtd = "../../clim/canada/dawsonCHTD.dat";
inline constexpr std::string_view kGhcn = "../../clim/canada/dawsonGHCN.dat";

// Empties the series store and reads the raw file `path`; false, after the reader's message and
// "TTHH data missing - study ended", when it gave no series.
bool read_set(std::string_view path);
// Reads the monthly climate file `path` as the next twelve climate series; false after the
// reader's message and "TTHH data missing - study ended" when it gave none.
bool read_climate(std::string_view path);
// "TTHH data missing - study ended".
void data_missing();

// An original tree: its name begins "00".
bool original(int i);

// The rows r1..r2 of slot s that hold the years lo..hi (clipped to 1..cyr(s)); false when none.
bool rows_of(int s, int lo, int hi, int& r1, int& r2);
// Slot s at `year`; 0 outside its span.
double at(int s, int year);
// The sum of slot s's counts over the years lo..hi.
long long counts_in(int s, int lo, int hi);

// Brings slot q to the slope and level of slot p over 1650-1850: both slopes by
// crcsutil::det_slope over each slot's rows of those years weighted by its counts, slot q tilted
// by their difference (crcsutil::crn_slope on slot q, which also brings its count-weighted mean
// to 1), then scaled so that its sum over its window equals slot p's (unscaled when its own sum
// is 0). Nothing changes when either slot has none of those years. Leaves cf = q.
void match_window(int p, int q);

// The position of 1601 in slot s, or 1 when the slot begins later.
int from_1601(int s);
// Positions j0..cyr(s) of slot s against their years: crcsutil::thickthin with the slot's counts
// (thick above `limit`), or a plain curve of values v over the same years and positions.
void slot_thickthin(int s, int j0, int limit);
void slot_plain(int s, int j0);
// Positions j0..n of slot v's values against the years from `first` (first + j - 1 at j).
void plain(int v, int first, int j0, int n);

} // namespace scand::tthh
