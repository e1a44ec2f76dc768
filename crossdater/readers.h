// Vimo's readers: the layout of a listed file, the three raw layouts (Tucson decadal,
// Heidelberg, compact) into the series store, a Tucson index file into the chronology bank, and
// the estimate of missing rings. All work on list entry vimodata::cf.
//
// Detection and parsing are the ones Kesta and Sylvor use (series/layout.h, tucson_read.h,
// heidel_read.h, compact_read.h, index_read.h): a file reads alike and is said alike in every
// program. Vimo's own rules are arguments of the parse: without a "Unit=" line a Heidelberg
// series is read by its mean value, a compact header without an exponent by its field width, a
// Tucson series holds at most kLineBuf rings, a Heidelberg file at most kHeidel series; each is
// said where it applies. Ids are cut to the store's 8 characters, each cut said (made unique
// where it would repeat another).
//
// A raw reader replaces the cores (slots 1 .. nc, pool from position 1) with the file's series:
// ids, years, widths in mm, flags (xok 1 for a width of 0 or more, else 0, the missing rings
// then estimated). It leaves tx, ax and the chronology to the transforms. The store takes whole
// series up to its room (the slots the cores may take, the pool); where the room ends the parse
// stops and says what is left. A file that gives no series, a failed read or an index file
// without a year of data leaves the store as it was and the reader returns false. Messages go
// through core's hooks (Vimo's screen shows them on its message strip); the first five problems
// of a file are shown, the rest counted in one "n more problems in <file>: all m in problems.prn"
// (every problem written to that report, in the file's block), and series refused counted
// ("<file> - k of n series not read").
#pragma once

#include <string>
#include <vector>

#include "series/layout.h"
#include "series/parsed.h"
#include "series/problems.h"
#include "series/text_file.h"

namespace vimoutil {

// Kind of list entry cf into rftype(cf) (1 Heidelberg, 2 compact, 3 Tucson raw, 4 Tucson index,
// 5 not recognised) and the number of lines before its first data line into rfhead(cf). A
// compact header is also found by its markers; a Tucson first line by its length or by its end
// marker within its first decade. An empty file is kind 5 without a message.
void find_rftyp();

bool read_raw();     // Tucson decadal layout
bool read_heidel();  // Heidelberg layout: blocks of one value per ring
bool read_compact(); // compact layout
// What a raw file is parsed for: its series to replace the cores (within the store's room left,
// at most kHeidel series of a Heidelberg file), a file's series looked at (as many as the store
// holds, each however long), or the edit table's backup of series the store held (each as long
// as it was).
enum class ParseFor { cores, look, backup };
// The one parse of `layout` with Vimo's rules of that layout, on `in` (no line read yet),
// passing over `skip` lines (Tucson); problems are said through `problems`. The series keep the
// names the file gives them.
rawfmt::Parsed parse_raw(rawfmt::TextFile& in, const std::string& file, rawfmt::Layout layout, int skip,
                         ParseFor what, rawfmt::Problems& problems);
// The series of raw file `file` as Vimo's readers of its layout read them, a Tucson series longer
// than the line buffer included (ids as the store holds them: cut to 8 characters, made unique
// where a cut or a made name would repeat another; widths in mm, a negative width a missing
// ring), nothing said; empty when the file cannot be read or is no raw file. `problems`, when
// given, gets what the reader would say of the file besides its notes of units: the series it
// refuses or leaves unread and where, in its words, the count of those past the fifth included,
// or that the file's lines are in no raw layout ("File type unknown <file> (...)", "<file> - a
// chronology file: no series of cores").
std::vector<rawfmt::ParsedSeries> series_in(const std::string& file,
                                            std::vector<std::string>* problems = nullptr);

// Tucson index file into column cf of the chronology bank (values in index units, 1.0 =
// 1000 in the file); years marked 9990 are absent (depth 0, value 1.0). The file's first
// chronology that reads, met as Kesta's reader meets them (rawfmt::IndexWalk): one before it with
// a line that does not read is said with that line and passed over.
bool read_ind();

// Gives each missing ring of slots first .. last the mean width of the measured rings of
// those slots in its year times the series' level f: its measured total over the total of the
// ring-number means at its measured rings (1 for a series without a measured ring); the shared
// estimate (series/missing.h) with the ring-number curve.
void mdet_miss(int first, int last);

} // namespace vimoutil
