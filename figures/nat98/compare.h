// Comparison of the four versions of a region's site chronologies in its folder
// "../../raw/hug/" + code + "/": 1 "ulvo.crn", 2 "hugsf0.crn", 3 "sp80sf0.crn", 4 "sp80sf1.crn",
// each 2n chronologies for n sites (TRW of sites 1 to n, then MXD). Read one after another from
// an empty bank they fill slots 1 to 8n; with m = 2n, chronology c of version v is slot
// (v - 1) m + c.
#pragma once

#include <array>
#include <string>

namespace nat98 {

inline constexpr std::array<const char*, 4> kVersions = {"ulvo.crn", "hugsf0.crn", "sp80sf0.crn",
                                                         "sp80sf1.crn"};

// Mean and sample standard deviation (divisor n - 1) of slot s over its flagged rows; both 0
// with fewer than two of them or without spread.
struct SlotStats {
    double mean = 0, sd = 0;
};
SlotStats slot_stats(int s);

// Correlation of slots a and b over their common years, 2.0 when these are 20 or fewer or fewer
// than 5 of them have both values.
double version_corr(int a, int b);

// Entries 83, 84: the region of detdata::cf (1 to 8, else region 1) read into the bank, every
// slot z-scored over its flagged years (a slot with fewer than two or without spread stays as
// read), then "zzz.prn" replaced by its heading line. A missing version file ends the study after
// the reader's message and the set's, and "zzz.prn" stays as it was. cf is kept.
void comp_crn();

// Draws the first five sites' chronologies of the region comp_crn left, the four versions in a
// panel each: TRW for entry 83, MXD for 84. Nothing unless comp_crn ran to its end.
void comp_crnd(int entry);

// Entry 85: "zzz.prn", per region its line, then per chronology its version 1 line with first and
// last year, length, mean, SD and the six correlations of the version pairs (1,2), (1,3), (1,4),
// (2,3), (2,4), (3,4), and a line for each later version whose period differs from the one
// before. A region with a missing version file names it on its line and reports nothing else;
// when no region holds all four files the study ends with the set's message and writes nothing.
void comp_rep();

// Version `version`'s file (0 ulvo.crn to 3) of the first region holding all four, else of the
// first region holding that version, else of region 1: what entry 85 needs of entries 79 and 80.
std::string report_input(int version);

} // namespace nat98
