// The tree menu (one tree at a time on the tree screen, stepped in the sort order) and the name
// lists: the file grid that chooses the current raw data file and the tree list that chooses
// the current tree. Also the paging of the name grids, which the RCS selection menu's tree grid
// shares.
//
// A name grid shows 30 rows in each of its columns (90 names in three columns, 210 in seven).
// A longer list pages: "Prev Page" and "Next Page" move the first shown position by the shown
// cells less one column (60 or 180), so one column of the previous page stays in view, and the
// last page ends with the last name. A click picks the cell with the arithmetic the grid is
// drawn with (stand::ch_cell).
#pragma once

namespace kestaprocs {

// The tree menu: starts on the first tree of the current sort order and runs until "Exit" (or
// 10000 passes).
void tree_menu();

// The name list: kind 1 the list file's entries (sets cf and the label of button 24), kind 2
// the series in sort order (sets cc). Runs until "Exit" (or 10000 passes). What follows a file
// choice is the caller's. The file grid leaves detdata::sccc at 1. True when a file was clicked.
bool name_menu(int kind);

// The file grid from a detrending menu: the chosen file (options true: after the options file
// is read again) is read and its chronology built. A chosen file that does not exist is
// reported by the rebuild, and the file before stays the current one. "Exit" with no file clicked
// reads nothing: the store, the options and the chronology stay. True when a file was read.
bool choose_file(bool options);

namespace grid {

// First shown position of a grid of ncol columns over n names, opened on position cur: the
// column of cur about third from the left, the last page full.
int first_shown(int cur, int n, int ncol);
// Whether the grid holds names past the page that starts at first.
bool more_after(int first, int n, int ncol);
// First shown position after "Prev Page" and after "Next Page".
int prev_page(int first, int ncol);
int next_page(int first, int n, int ncol);
// The list position under the last click (detdata::msx, msy) in a grid of ncol columns showing
// n names from position first; 0 when the click is on no shown name.
int pick(int ncol, int first, int n);

} // namespace grid

namespace trees {

// The current tree, tre(cc); 0 when the store is empty or cc is outside it.
int current();
// The current tree's first and last years into tdfy, tdly and display-menu buttons 86 and 87.
void show_years();
// The sort code on its cycle of all seven sorts, shown on every button that shows it; the series
// sorted anew.
void next_sort();

} // namespace trees

} // namespace kestaprocs
