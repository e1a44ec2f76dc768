// Vimo's crossdating screen: two series one above the other on a common time axis, each
// standardised over the shown years, with live correlations at lags -2 .. +2 on both sides of a
// bar at the centre year. The user scrolls the window, shifts either working copy in time,
// inserts or deletes single rings of a core's copy (kept with OK, taken back with NOT), changes
// the display width and the plotted quantity, opens the correlation menu and writes a changed
// copy back over its core ("Save Change").
//
// Modes, read from the shown flags: Normal (buttons 1-18, 28-33; 19 and 20 when the pair holds
// a core; 34 or 35 after a change of a core's copy), Year choice (only the areas 25 and 26 of
// the series that are cores) and Confirm (21 and 22 after an insert, 23 and 24 after a delete).
//
// Page units (2970 x 2100, y down); the graph box runs from x 200 to 2700 and from y 450 to 1300,
// `scx` page units a year.
#pragma once

#include <functional>

#include "core/array.h"

namespace vimoprocs {

// The choose menu, run by the crossdating screen's "Choose Cores" (28) and the correlation
// menu's " Choose" (52); unset, those buttons run nothing. Set it before cross_menu runs.
inline std::function<void()> choose_screen;

// The screen's loop: the pair 1 and 2, then at most 20000 passes of drawing and acting on a
// click on buttons 1 to 35; returns on "Exit Menu".
void cross_menu();

} // namespace vimoprocs

namespace vimoutil {

// Clears the change flags; validates tr1 and tr2 (a number outside 1 .. nd becomes 1, or 2 when
// the other is 1), moves the window to end at the earlier last year unless it lies within two
// years of the pair, makes the pair the choice, rebuilds the working copies and shows buttons 19
// and 20 when the pair holds a core. False when there is no pair or no room for the copies.
bool set_chs();

// Draws the whole screen for one pass: buttons and texts, live correlations, the graph.
void plot_graph();
// Clears the page and draws the shown buttons, the series names and the texts of the mode.
void setupbuttons();
// The centre bar and the correlations of the copies left and right of it, at lags -2 .. +2.
void cor_graph();
// Working copy k (nd + 1 or nd + 2) over the shown years, standardised by the mean and standard
// deviation of its valid rings in the window (widened to sl rings when fewer than 20 years
// show); widths for a core's copy in raw mode, else indices. Not drawn when fewer than 3 years
// show, or fewer than 2 valid rings or no spread leave no standard deviation.
void plotlin(int k);
// Skeleton plot of working copy k over the shown years: each measured ring narrower than both
// its measured neighbours gets a line at its year from 0 up (dir +1, the top series) or down
// (dir -1, the bottom series), of length 3 x (1 - ring / mean of the two neighbours), so the
// narrowest rings reach the frame. Ring widths for a core's copy, indices for a chronology's.
void skelplot(int k, int dir);
// Values v(1 .. n) at the years y1 .. y2 as one curve when all are valid, else as the segments
// between consecutive valid values.
void line_miss(int n, int y1, int y2, core::Span1<const double> v, core::Span1<const int> ok);
// Moves the window start by -step years, kept near the pair's years.
void scr(int step);
// Shifts the top (mous 7 to 12) or bottom (13 to 18) working copy by step years, so that the
// whole store keeps within 12000 years; a core's copy is flagged changed and its "Save Change"
// shown.
void topbot(int step);

} // namespace vimoutil
