// Grid-box series of one network region: each box's seasonal mean temperature and three smoothed
// versions of it, from all years and with the last 10 and 20 years cut off, to show how the end
// of a smoothed series moves as years are added.
//
// The region is the current slot detdata::cf (1 to 8, the 1998 table's order); its grid files
// are read by read_metn98. With n boxes: slot j (1 to n) box j's seasonal mean (degrees; depth
// the months present, flag where at least one), spanning the years of its January series, each
// month placed by its own years; slot k n + j (k = 1, 2, 3) box j's version from the first L - c
// rows, c = 0, 10, 20 (first year as slot j, length L - c, values only).
#pragma once

namespace nat98 {

// Entries 61 to 64: June-August (61, 63) or April-September (62, 64). Entries 61 and 62 smooth
// the box with a 10-year spline; 63 and 64 take the residual from a spline of 125% of the
// rows used, rescale it to the box's mean and SD over those rows, smooth it with a 10-year
// spline, and finally smooth the box itself (10 years). Writes "zzz2.prn": per slot 1 to 4 n
// "(4I6,3F8.3)" the slot, its first and last year and length, and its rows 50 to 52. A slot
// outside 1 to 8 or a region without grid files ends the study with a message.
void met_plot(int entry);

// Draws the n boxes in rows of two panels, each box with its three versions (all years colour
// 12, without the last 10 colour 9, without the last 20 colour 11) over 1900 to the last year
// (61, 62) or the first to the last year (63, 64). Nothing unless met_plot finished.
void met_plotd(int entry);

} // namespace nat98
