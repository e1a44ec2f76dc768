// Vimo's readers: the layout of a listed file, the three raw layouts (Tucson decadal,
// Heidelberg, compact) into the series store, a Tucson index file into the chronology bank, and
// the estimate of missing rings. All work on list entry vimodata::cf.
//
// A raw reader replaces the cores (slots 1 .. nc, pool from position 1) with the file's series:
// ids, years, widths in mm, flags (xok 1 for a width of 0 or more, else 0, the missing rings
// then estimated). It leaves tx, ax and the chronology to the transforms. A file that cannot be
// read, or does not fit the store (10000 values of one Tucson series, 12000 chronology years),
// is reported and refused: the store is left as it was and the reader returns false. A file
// whose series fill the slots (up to nd + 2), the pool or 5000 Heidelberg series is read up to
// the first series that does not fit: the whole series before it are kept, and that series and
// the count of those after it are said with the limit. A series of no rings, or with a blank field
// among its rings (no width), is refused by name and the rest of the file read; so is a compact or Heidelberg
// series whose values a header cuts short ("n of m values" and the line); one the end of the file cuts short
// is refused so, the series before it kept. A file that gives no series (or an index file without a year of
// data) leaves the store as it was. Messages go through core's hooks (Vimo's screen shows them on its message
// strip); the first five problems of a file are shown, the rest counted in one "n more problems in <file>".
// Lines are parsed, and a Tucson series' lines, a compact series' values and an index file's decade lines
// read, by the format layer Kesta's readers use (series/raw_format.h), with Vimo's rules as arguments; blank
// lines are passed over (an index file's decade lines end at one); every line end (LF, CR LF, CR CR LF, a
// lone CR) reads alike. A Tucson line without a name ends the file: the line and the number of lines left
// unread are said; so does a compact header without a name, with the series left. Heidelberg values are read
// value by value over their lines, as Kesta reads them (ten a line, one a line or apart by blanks); the key
// is read in any case ("KeyCode=", "Keycode="), and a block without one is named after the file and its block
// number ("site_3"), said once.
#pragma once

namespace vimoutil {

// Kind of list entry cf into rftype(cf) (1 Heidelberg, 2 compact, 3 Tucson raw, 4 Tucson index,
// 5 not recognised) and the number of lines before its first data line into rfhead(cf). A
// compact header is also found by its markers; a Tucson first line by its length or by its end
// marker within its first decade. An empty file is kind 5 without a message.
void find_rftyp();

bool read_raw();     // Tucson decadal layout
bool read_heidel();  // Heidelberg layout: blocks of one value per ring
bool read_compact(); // compact layout
// Tucson index file into column cf of the chronology bank (values in index units, 1.0 =
// 1000 in the file); years marked 9990 are absent (depth 0, value 1.0).
bool read_ind();

// Gives each missing ring of slots first .. last the mean width of the measured rings of
// those slots in its year times the series' level f: its measured total over the total of the
// ring-number means at its measured rings (1 for a series without a measured ring); the shared
// estimate (series/missing.h) with the ring-number curve.
void mdet_miss(int first, int last);

} // namespace vimoutil
