// Regional instrumental climate series and the grid-box mask of the network.
//
// Instrumental series: "../../raw/hug/N98_clim/reginstr_" + season + "_" + region + ".txt", one
// header line, then "(I4,A10)" lines: the year and a value field ("NaN" in characters 8-10 for a
// missing year, otherwise F10.3, a temperature anomaly). Seasons "aprsep" and "junaug", regions as
// kClimRegions.
//
// Grid-box mask: "../../raw/hug/N98_clim/alltreeringboxes_5by5.txt", 36 lines of 72 characters,
// '1' where a five-degree box holds tree-ring data; line r spans latitudes 90 - 5 (r - 1) to
// 90 - 5 r, character c longitudes -180 + 5 (c - 1) to -180 + 5 c.
#pragma once

#include <array>
#include <string_view>

namespace nat98 {

inline constexpr std::array<std::string_view, 11> kClimRegions = {
    "ESU", "CSU", "WSU", "NEUR", "SEUR", "ENA", "NWNA", "SWNA", "NORTH", "SOUTH", "ALL"};
inline constexpr int kClimRows = 500; // year lines taken from one series

// Entry 70: the 22 series (April-September of the eleven regions, then June-August) into bank
// slots 1 to 22 and "../../raw/hug/N98_clim/regclim.crn" (replaced as a whole), values divided
// by 10, labelled region + " " + season; "zzz3.prn" lists each series' mean and SD over
// 1881-1940 and 1901-1940 (the whole series where a period has fewer than 2 present years). A
// missing or unreadable file leaves its slot a missing chronology (1990-1999, depth 0).
void clim98();

// The region code of the mask cell at line r, character c: 1 to 8 for esib, csib, wsib, neur,
// seur, ena, nwna, swna; 9 outside them.
int box_region(int r, int c);

// Entry 69: one line per '1' of the mask into "../../raw/hug/N98_clim/alltreeringboxes.txt",
// "(2I4,2X,A1,F6.1,2X,A1,F6.1,I4)": line, character, 'N' or 'S' and the box centre's latitude,
// 'W' or 'E' and its longitude (degrees, unsigned), the region code.
void oc_gbox();

} // namespace nat98
