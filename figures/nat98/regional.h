// Regional site chronologies of the 1998 network: for each region of the site table
// "../../raw/hug/site1998.prn" (its count in columns 6-9 of the region line, each site's code in
// columns 12-19 of its line), Tucson chronology files in the region's folder "../../raw/hug/" +
// code + "/" holding 2n chronologies for n sites: the TRW chronologies of sites 1 to n, then
// their MXD chronologies (bank slots 1 to 2n while the region is processed). The first
// chronology written to a file in a run replaces it; the others are appended.
//
// A site whose input file is missing keeps its place: its chronology is written as missing, the
// years 1990-1999 with depth 0. A missing regional folder skips its region after one message. A
// missing or unreadable table ends the study with the set's message.
#pragma once

namespace nat98 {

// The most sites of a region: two slots each.
inline constexpr int kRegionSites = 300;

// Entry 80: from the site's raw files "../../treerings/ivrels/" + code + ".raw" and ".mxd",
// "hugsf0.crn" (Hugershoff), "sp80sf0.crn" (80% spline) and "sp80sf1.crn" (80% spline,
// signal-free, 4 passes), labelled code + ".trw" and code + ".mxd"; the labels are listed on the
// screen as they are done. Starts from the default options.
void hugcrn();

// Entry 79: "ulvo.crn" from an outside party's index chronologies
// "../../treerings/WSL/INDICES/CHRONOS//" + code + ".HCI" ("(12X,2I4,8X,F4.0,20X,F4.0)": year,
// depth, MXD index in hundredths, TRW index in thousandths, -999 missing; a line of year 9999
// ends it), labelled code + " TRW" and code + " MXD", written back in the same units. Sets only
// its own option codes (append, idt 6, sfo 1, ind, idb).
void ulvocrn();

} // namespace nat98
