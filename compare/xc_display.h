// Displays and report of the cross-correlation tables: the scrolling table of full-period
// correlations, the scrolling bar plot of the full-period and half-period correlations, their
// EPS copies ("XCPlot.eps" for the table, "XCDisp.eps" for the bar plot) and the report
// "work/XCrep.prn". All read the tables through the order lists chrondata::xco and xro; a pair
// without a correlation (xt95 kNoCorr) shows "--".
#pragma once

#include <string>

namespace chron {

// The current display (the bar plot while "Table/Plot" is highlighted, else the table); first
// into its EPS file when "Save .ps" is highlighted, which it then clears.
void plot_xc();
// The table: at most 30 rows and 19 columns from xcy, xcx; places buttons 389 and 390.
void plot_xc1();
// The bar plot: at most 6 row bands and 19 columns.
void plot_xc2();
// Writes kXcDir/kXcReport in blocks of 12 columns of 5 characters, each value after a blank
// (xc_cell), then xc_note after an empty line where cells show "--"; makes the folder when
// missing, and says
// "Saved work/XCrep.prn", after the names cut to 12 characters that were told apart over the
// columns and rows together (rawfmt::column_names); a failed folder, open or write shows the error box. A
// report of an earlier run is asked about first (replaced at the next "Ok"): false then, nothing written.
inline constexpr const char* kXcDir = "work";
inline constexpr const char* kXcReport = "XCrep.prn";
bool write_xctab();

// Why the pairs of the order lists without a correlation show "--": "-- (no correlation): a pair
// needs 30 common years with values; no pair here has them, at most 21" (or "<n> pairs have
// fewer"), and "<n> pairs have a series constant over its common years"; "" when every pair has
// one. Pairs are counted once each, however many cells show them (one store on both sides), and a
// series against itself is none (unless the table holds nothing else). Shown under the table
// where its cells show "--" (not when cells not significant are left blank), and said when the
// menu opens and when it rebuilds the tables.
std::string xc_note();
// An on-screen table cell: two decimals in four characters ("-.45"; -1.00 as "-1.0").
std::string xc_cell(double v);
// Height in page units of a bar for correlation v (0.2 reaches the " 0.2" line, 58 units).
int xc_bar(double v);

} // namespace chron
