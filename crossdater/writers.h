// Vimo's writers: the cores of the current file as a raw file in one of the three layouts, the
// current file's chronology as a Tucson index file "Index.prn" or a column table "Column.prn",
// and the record writers of one series that also serve the core operations and the import of
// ring-measuring files.
//
// Widths are written in 0.001 mm (rounded, halves away from 0); missing rings as -9990 (Tucson,
// Heidelberg) or -999 (compact). Chronology values are written times 1000, years without data
// as 9990. A value that does not fit its field is clamped to the field, and a value that would
// read back as a code of its layout (-9999, -9990; 9990 in a chronology) is moved one unit
// toward 0; both are reported once per file with their counts, as are ids the Tucson layout
// changes. Every raw file written reads back through the readers with the same ids, years and
// widths. The savers say what they wrote ("Saved ...").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "series/names.h"
#include "series/parsed.h"
#include "series/raw_format.h"
#include "series/warn.h"

namespace vimoutil {

// A text file being written: the format layer's output file with its status in vimodata::ios
// and its errors on Vimo's strip. A failed open or write shows the error box once and nothing
// more is written to the file; close() reports values clamped to their fields once.
class OutFile : public rawfmt::OutFile {
  public:
    OutFile();
};

// The saved-series file of the listed name: its stem and dot followed by "RWW" when the name
// has an extension of one to three characters (or four: the name without it and "RWW"),
// otherwise the whole name followed by ".RWW".
std::string rww_name(std::string_view listed);

// The file Save Raw writes: the saved-series name of the file the cores were read from
// (vimodata::rawsrc), or of the current entry when none was read.
std::string raw_output();
// The file the cores were read from (vimodata::rawsrc), or the current entry when none was read.
std::string work_source();
// What the saved-series file `file` holds, for the question before it is replaced with the cores
// `slots` while the cores `moved` leave for another file: "<n> series, saved <date> <time>",
// ", later than <source>" when it was saved after the file the cores were read from changed last
// (work_source()): the work saved from it since; and "; " and what replacing it drops
// (replace_drops).
std::string rww_holds(const std::string& file, const std::vector<int>& slots,
                      const std::vector<int>& moved = {});
// What replacing raw file `file` with the cores `slots` loses while the cores `moved` leave for
// another file, as Vimo reads the file: its series whose years or rings differ from the core of
// their id ("the years of", "the rings of"; for a core moved, which leaves as it is in memory,
// followed by ", moved as in memory"), those of no core's id ("not loaded", or "deleted" for a
// core deleted since the cores were read), and the cores of `slots` it lacks (moved out of it or
// deleted), which come back, with the other listed raw files that hold them alike (where they were
// moved) or hold another version of one ("<other> holds another <id> (<years>, <n> rings) than the
// one put back (<years>, <n> rings)", and what each file will hold); then what Vimo's reader says
// of it, in its words
// (a series it refuses or leaves unread: "Vimo's reader says of it: <words>"), after which no core
// is said to be lacking; "" when it holds the cores alike or no raw series and reads whole.
std::string replace_drops(const std::string& file, const std::vector<int>& slots,
                          const std::vector<int>& moved = {});
// Whether two series have the same years and rings (widths to 0.001 mm, missing rings alike).
bool alike(const rawfmt::ParsedSeries& a, const rawfmt::ParsedSeries& b);
// Whether core k has the years and rings of `s` (alike).
bool same_series(int k, const rawfmt::ParsedSeries& s);
// Whether `file` was changed after `than`: both there and the first's modification time later.
bool later_than(const std::string& file, const std::string& than);
// A file's modification time as "YYYY-MM-DD HH:MM" in local time ("" when it cannot be read).
std::string saved_at(const std::string& file);
// How Save Raw and Move Core ask before replacing raw_output() with the cores but `moved`: the
// file the cores came from is their own; one this run saved from another file is asked about;
// the question says what the earlier file holds and what replacing it drops, the copies of the
// cores moved compared too (rww_holds).
stand::ReplaceAsk rww_ask(const std::vector<int>& moved = {});

// Keeps core k's id (and the id the Tucson layout writes it under) as deleted since the cores were
// read (vimodata::deleted_ids): the question before a saved file holding it says "deleted".
void note_deleted(int k);
// For Move Core of `cores` into raw file `file`: the cores moved of which the file holds another
// version (a series of its id with other years or rings, none alike), which is added beside it:
// "<file> holds another <id> (<its years>, <n> rings) than the one moved (<years>, <n> rings), ...:
// <file> will hold both, the one moved under an id made unique, and <raw_output()> neither"; ""
// when there is none.
std::string other_versions(const std::string& file, const std::vector<int>& cores);

// Writes cores 1 .. nc to raw_output() in the layout chosen by buttons 111 (Tucson), 112
// (Heidelberg), 113 (compact) and says so with the count of missing rings; the file's name goes
// to message 21. An existing file that is not the one the cores were read from nor written by a
// save of this run from that file is replaced on the second click only (rww_ask).
void write_raw();
// Writes column cf of the chronology bank to "Index.prn" (button 114) or "Column.prn" (115).
void write_ind();
void write_indcrn();
void write_colcrn();

// Opens `out` as the existing file `name` written anew with the records of `slots` (written by
// `record`) added at its end: the file's text without blank lines at its end, a line end where
// its last line has none, and the records, ending their lines as the file's first line does (CR
// LF or LF). A core the file holds already under its id with the same years and rings is not
// added again: said by id with the file (say_alike), or put in `held_alike` when given. An id that would
// repeat one the file holds (as Vimo's reader of the layout reads it back) or another written is made unique
// ("_2", ...), said by name with the file (or put in `made_ids` when given, for the caller to say once the
// file is in place); the file's own series keep their ids. The caller closes `out`, which then takes the
// file's place whole (or drops it). False after the error box when the file cannot be read or anything fails;
// the file is then as it was.
bool append_whole(const std::string& name, const std::vector<int>& slots, void (*record)(int, OutFile&),
                  OutFile& out, std::vector<rawfmt::Renamed>* made_ids = nullptr,
                  std::vector<std::string>* held_alike = nullptr);
// Says the cores (ids) that file `name` holds already alike and were not added; nothing when none.
void say_alike(const std::string& name, const std::vector<std::string>& ids);
// Opens `out` as the existing file `name` to be written anew, held alone (open_alone) so that
// what is read of it by its name from now until `out` is closed or dropped is the text the write
// builds on; true at once when `out` is open already. False after the error box when the file is
// missing, a folder or cannot be read, or is held by another save (said).
bool hold_whole(const std::string& name, OutFile& out);
// hold_whole for a move into the raw file `name` (`to`, for move_write): a failure adds
// "<name>: nothing was moved; ...". Held before the file is read for the question before the move,
// so that the question and the move see one text.
bool hold_destination(const std::string& name, OutFile& to);
// Moves the cores of `slots` to the existing file `name` (append_whole, into `to`: held by
// hold_destination, else held here) and writes the file Save Raw writes (raw_output()) with the
// other cores, both put in place together or neither: the cores are never in both files, nor in
// neither. False after the error and "<name>: nothing was moved" when either cannot be written;
// both files are then as they were.
bool move_write(const std::string& name, const std::vector<int>& slots, void (*record)(int, OutFile&),
                OutFile& to);

// Append series slot k's record to an open file: Tucson decadal, Heidelberg, compact.
void write_rrec(int k, OutFile& out);
// The Tucson records of `slots` in order, ids that would repeat after the layout changed them
// (a "-" in column 8 written "_", a series before -999 cut to 7) made unique, said with `file`
// (or put in `made_ids` when given, for the caller to say once the file is in place).
void write_rrecs(const std::vector<int>& slots, OutFile& out, const std::string& file,
                 std::vector<rawfmt::Renamed>* made_ids = nullptr);
// Says the ids of file `name` that a writer made unique (`made`), by name; nothing when none.
void say_ids(const std::string& name, const std::vector<rawfmt::Renamed>& made);
void write_hrec(int k, OutFile& out);
void write_crec(int k, OutFile& out);

} // namespace vimoutil
