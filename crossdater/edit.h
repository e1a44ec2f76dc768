// Vimo's edit table: the ring widths of the chosen series (at most five, chc(1 .. chs)) year by
// year, 30 rows at a time, in 0.001 mm. A typed value replaces a ring, a click inserts or
// deletes a ring, the step buttons re-date the selected series or, in the "All Trees" column,
// scroll the table. The table changes the series in the store itself; the series are saved to
// "Edit.raw" when it opens, and "Quit" and "Reset" restore them from there.
//
// Columns: years x 200 .. 450, series i x 200 + 250 i .. 450 + 250 i; rows 46 units high from
// y 240 (the click area runs to 1640: 30 rows of 1400 / 30).
#pragma once

namespace vimoprocs {
// The table's loop (at most 10000 passes); returns on "Exit" or "Quit".
void edit_menu();
} // namespace vimoprocs

namespace vimoutil {
// Writes the chosen series to "Edit.raw" as Tucson raw records; false (after the error box)
// when the file could not be written.
bool edit_write();
// Restores the chosen series from "Edit.raw", read by position as Vimo's Tucson reader reads
// it (years, ring count and rings; the later series move with a changed length), then estimates
// the missing rings of the cores again. False (after the error box, or the parse's word on a
// series it refused) when the file could not be read or gives fewer series than were chosen;
// the store is then unchanged.
bool edit_read();
// Columns, their buttons and the first row year.
void edit_setup();
// Draws the table.
void edit_disp();
// Re-dates the selected series by `step` years (the store kept within 12000 years) or, with the
// "All Trees" column selected, scrolls the table.
void edit_scr(int step);
// A click on row `row` (0 .. 29) of the selected column: inserts, deletes or reads a typed value
// (0 to 9998, another number refused with its range). True when the series changed: not for a year outside
// it, a refused insert or delete, a typed value refused or left, or one equal to the measured ring it
// replaces.
bool edit_cell(int row);
} // namespace vimoutil
