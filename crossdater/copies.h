// Vimo's working copies and ring edits. While the crossdating screen runs, slots nd + 1 (top)
// and nd + 2 (bottom) hold copies of the compared pair tr1, tr2, right after the last series in
// the pool; the screens act on the copies and "Save Change" writes one back over its source.
// When one series is a core of the current raw file and the other is that file's chronology,
// the chronology copy leaves the core out: (n x chronology - core) / (n - 1) by year, n the
// chronology's sample depth.
//
// Every insert, delete and write back moves the rings after it, so the pool stays packed in
// slot order: ad(j + 1) = ad(j) + yr(j) up to slot nd + 2.
#pragma once

namespace vimoutil {

// Rebuilds both working copies from tr1 and tr2 (widths, indices and flags) and applies the
// leave-one-out step. When the pool cannot hold both copies it shows "Would be too many rings",
// leaves the copies empty and returns false.
bool remove_tree();
// Whether the crossdating pair tr1, tr2 names two series and both working copies hold rings
// (false after an operation removed the pair or left no room for the copies).
bool copies_ready();

// Writes working copy w (1 top, 2 bottom) back over its source (tr1 or tr2): years, ring count
// and all ring values; the rings after the source move with it and the copy's change flag is
// cleared. The name is kept and no chronology is rebuilt. False, with "Would be too many rings"
// and nothing changed, when the pool cannot hold the grown source.
bool save_tree(int w);

// Deletes the ring of year insdel from series k; the rings after it become one year earlier.
// The ring is remembered (rgx, rgax, rgxok). A series of 10 rings or fewer shows
// "Tree age too small " and is kept; a year outside the series changes nothing. A working copy
// of a core is transformed again and flagged changed. True when a ring was deleted. undo: the
// delete takes back an insert just made, so the series may be short.
bool del_year(int k, bool undo = false);

// Inserts a ring before year insdel (fy(k) .. ly(k) + 1) of series k; that ring and the later
// ones become one year later. remembered: the ring of the last delete; otherwise a missing ring
// of index 1.0 whose width is the mean of up to six following rings of the series (of up to six
// preceding ones when it is appended). Refused, with nothing changed, when the series would end
// more than 12000 years after the earliest first year of the store ("Chronology age limit MXY
// reached") or the pool is full ("Would be too many rings"). A working copy of a core is
// transformed again and flagged changed. True when a ring was inserted. undo: the insert puts
// back the ring of a delete just made, which the age limit does not refuse.
bool ins_year(int k, bool remembered, bool undo = false);

} // namespace vimoutil
