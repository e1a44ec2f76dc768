// Pieces that the China studies share when they use chronology slots as plain tables of rows
// (years aligned with slot 1, ring numbers, cambial ages): clearing a table, smoothing a range
// of its rows, and drawing a range of rows (or an RCS curve) as a thick/thin line.
#pragma once

namespace china {

// Rows 1 to kYearCap of slot s: value 0, count 0, no flag; cfy(s) := first and cly(s) := 0 (with
// first beyond the table's last row: "none yet", so that a minimum and a maximum can follow),
// cyr(s) := 0.
void clear_table(int s, int first = 1);

// Flags each row first..last of slot s whose count is above 0 and divides its value by the
// count; sets cyr(s) from cfy(s) and cly(s) (0 when cly < cfy).
void finish_table(int s);

// Rows from..to of slot s in place by the `years`-year smoothing spline over the flagged rows (a
// row without a value takes the fit of the next one; its value stays unflagged).
void smooth_rows(int s, int from, int to, int years);

// Rows from..to of slot s drawn against x = x_from + (row - from), thick where the count of that
// row in slot `counts` exceeds `threshold`, thin where above 0 (crcsutil::thickthin).
void draw_rows(int s, int from, int to, double x_from, int counts, int threshold);

// The engine's RCS curve i (mval, counts mcnt) over the ages max(sfy(i), 1) to min(sly(i),
// last_age) in colour `colour`, thick where the count exceeds `threshold`; no age left: nothing
// drawn and the colour left as it was.
void draw_curve(int i, int last_age, int colour, int threshold);

// The axis system of a panel from x1 to x2 (at least one unit wide) and y lo to hi, then the grid
// in colour 8, line width 1 and text height 22; a panel close under another passes above_clear
// (crcsutil::zibbox).
void frame(int x1, int x2, double lo, double hi, double above_clear = 0.0);

} // namespace china
