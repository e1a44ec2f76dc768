// Seasonal climate response of Qinghai chronologies: a signal-free RCS chronology correlated
// with the mean station climate of every season of 1 to 12 months centred from July of the
// previous year to September of the ring's year, as it stands and with straight-line trends
// removed from both; report "bbb.met" and a figure of two colour grids.
//
// Tables: for climate file i (1-3), centre month j (-5 to 9) and length m (1-12), 100 x the
// correlation (halves away from zero), -999 for fewer than 5 usable years; kept in num at row
// 20 i + j of slot 20 + m (raw) and 40 + m (trends removed).
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace china {

// Variant k (1-15): sites, curves and climate files of the entry (see the table in the source).
// Slot 1 the chronology (normal scores); slots 2 and 3 the chronology less its line and the line
// over the last climate file's common period. A common period under 20 years shows "Insufficient data" and
// ends the study: "bbb.met" keeps the lines written, the tables not reached stay -999. A missing raw or
// climate file ends the study without a report or figure. detdata::idb is put back to 1.
void cseason(int k);

// The study on the all-trees chronology ("Allm.raw", four curves) against "P_DDC.met",
// "T_DDCQTY.met" and "P_DDCQTY.met" of "../../raw/bbb/clim/"; k acts as in cseason (3 and 4
// the later climate year, 15 the yearly table). No menu entry runs it.
void fcseason(int k);
// Its figure: that of cseason.
void fcseasond();

// One climate file i (its months series 12 i - 11 .. 12 i) against slot cf: aligns the months on
// one first year, fills raw(j + 6, m) and det(j + 6, m) and appends the report's lines to
// `lines`. The detrended table takes the chronology less its line when it is one of normal
// scores (idb 2, centred on 0), else divided by it. False after "Insufficient data" (tables
// untouched).
bool cseasons(int i, core::Mat1<int>& raw, core::Mat1<int>& det, std::vector<std::string>& lines);

// Draws both grids from num and wnam (10 chronology, 11 "No Slope", 12-14 climate labels, 31-33
// the periods); nothing when no study has left its tables.
void cseasond();

// The fill colour of a table value: 7 for no data (-999), else by steps of 10 from 9 (-50 and
// below) through 0 (-19 to 19) to 5 (50 and above).
int season_colour(int v);

} // namespace china
