// Gridded regional temperature of the 1998 network: seasonal means of each region's grid boxes,
// their regional mean, its variance stabilised against the changing number of boxes, and the
// normalised result.
//
// Grid files: each region's folder "../../raw/hug/" + code + "/" holds "clim.fil", one monthly
// climate file name a line (columns 1-40, at most 30 lines); the files hold hundredths of a
// degree. Month m of box j is climate series 12 (j - 1) + m.
//
// Region k (1 to 8, the 1998 table's order) owns slots 40 + k (mean anomaly, "<code> Mean Anom"),
// 48 + k (variance-adjusted, "<code> Mean Norm") and 56 + k (normalised over 1881-1940,
// "<code> Var Norm"); years without data hold -9.99 unflagged. Slots 1 to n hold the boxes'
// seasonal means of the region being processed.
#pragma once

#include <string>
#include <vector>

namespace nat98 {

// Empties the climate store and reads the grid files region detdata::cf lists. False when the
// list is missing (its message shown) or gives no series; a failed read of a list line ends
// the list there (the error box).
bool read_metn98();

// The mean correlation of the chosen slots detdata::chc(1..chs) over all pairs with more than 3
// common flagged years, -2.0 when no pair correlates; the report lines ("RBar" and the count,
// a line per pair, an empty line) are appended to `report`.
double rbarm(std::vector<std::string>& report);

// Writes into slot `slot` + `offset` slot `slot` with each flagged year's deviation from the
// mean scaled by sqrt(neff), neff = n / ((n - 1) rbar + 1) for n series present (its depth),
// rbar over the chosen slots, then rescaled to slot `slot`'s mean and SD. Without 2 flagged
// years, a positive rbar or any spread left, a copy ("No var stab"). One report line.
void stabvarm(int offset, int slot, std::vector<std::string>& report);

// Entries 66 (TRW: June-August) and 67 (MXD, any other value: April-September): slots 41 to 64,
// the reports "Grid_mean.prn" and "Grid_" + type + ".prn", the 16 chronologies of slots 49 to
// 64 in "Tem3" + type + ".crn" (in hundredths). A region without its list or a grid file, or spanning more
// than 360 years, is left empty (a message) and written without a present year.
void met_reg(int entry);

// Draws slots 41 to 64 as eight panels (four rows of two, esib and csib on top) over 1850-2011:
// each region's count of boxes, mean anomaly, variance-adjusted and normalised series; the entry
// (66 or another) names the x axis. Nothing before met_reg has run.
void met_regd(int entry);

} // namespace nat98
