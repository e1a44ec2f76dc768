// The list file and the chronology rebuild.
//
// The list file (default "ars.fil", named by detdata::lnam) names the raw data files the program
// works on, one per line: characters 1 to 60 of a line are the name (a shorter line counts as
// blank-padded); at most 120 lines are read; no header, no comments.
//
// The rebuild ties the file choice to the engine: it reads the current raw file (list entry
// detdata::cf) into the series store, trims the ignored first rings, standardises and refreshes
// the display ranges. Every trim starts from the file's rings, so trims never accumulate.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace crcsutil {

// Whether a file of that name is there to be read (a directory is not).
bool file_there(const std::string& name);

// The current list entry's name without trailing blanks; empty before a list file has been
// read (no entry current).
std::string current_file();

// Reads the list file named by detdata::lnam into cnam(1..), their short names (the part after
// the last "/" or "\", at most 20 characters) into wnam, the count into nfil; keeps cf when it
// lies within the new list, else 1; labels button 24 with the current name. True when the list
// was taken. A list the program cannot use is refused with its message and changes nothing:
// without names ("No data files in <list>"), with a name shorter than three characters or a blank
// line ("No   i filename too short <list>"), or with a read error (the error box). Callers check
// first that the file exists.
bool read_list();

// The raw series of the store as a reader leaves them: the series table, the pith years and
// distances, the ring pool's used part with its flags, and the current tree. Kept before a read
// so that a failed read can put the store back as it was.
struct RawSeries {
    int nc = 0, cc = 0;
    std::vector<std::string> nam;
    std::vector<int> fy, ly, yr, ad, pth; // ad: entries 1 to nc + 1
    std::vector<double> pthr, x;
    std::vector<int> xok;

    bool operator==(const RawSeries&) const = default;
};
RawSeries keep_raw();
void put_raw(const RawSeries& r);

// Reads the current list entry into the store in place of its series. A missing file says
// "<name> Raw data file does not exist"; a file that gives no series is reported by the reader.
// On false the store (series, rings, current tree) is as it was before the call. With pith
// offsets on (detdata::poo 1), a file read without a pith file beside it (stand::pith_file) is
// noted, with no key wait: "<name> - no pith file <stem>pth read: pith at the first ring".
// The reader's problems with the file are said once while it stays as it is: read again
// unchanged (leaving Curve-fit, entering RCS) it says them no more, nor writes them to the
// problems report again; read after it changed, or after another file was read, it says them.
bool read_current();

// Whether the store holds series to work on; when it holds none, says "No raw data loaded".
bool have_data();

// The RCS menu's start: writes "RCSdefault.fil" when it is missing (first start), reads it,
// reads the list again (a refused list keeps the previous one) and rebuilds from the current
// file. When the current file cannot be read, the list, its current entry and the store stay as
// they were and the chronology is rebuilt from the series in the store. False, after a message,
// when there is nothing to work on: the list file is missing ("Does not exist <list>") or the
// store holds no series.
bool start_init();

// Rebuilds the current chronology. flag non-zero: reads the current raw file into the store
// (emptied first), sets srcno from the series count (one curve per 40 series, 1 to 11) and, in
// Kesta, the tree sort to growth rate. The file is read again also when rings are to be ignored
// (Kesta: ignor > 0; both programs: a new count typed, detdata::ignok), so that the trim starts
// from the file's rings. Then trims (ignor > 0), standardises with the chronology's smoothing
// stiffness cdsp (kept when the user chose it, else detdata::kSmoothStiffness, also when outside
// 5 to 9999), sets the display ranges and their fields and clears the recalculation mark.
// Returns false when the current raw file is needed but cannot be read (see read_current; also
// when no list entry is current): the store, the chronology and cf stay as they were. A caller
// that changed cf before the call sets it back to the previous entry.
bool new_chron(int flag);

// Drops the first rings of each series up to position ignor counted from the pith year (keeping
// at least half of the rings plus one), adds their widths to the pith distance and packs the
// ring pool (values and flags) without gaps. Works on the store as it stands. Returns what the
// half kept made of the count, "" where it held no series back: "Ignore first 999 rings: a series
// keeps at least half its rings plus one, so 48 of 50 series had fewer ignored (10 to 250)".
std::string ignore_rings();

// Packs the series store: each series i with keep(i) non-zero takes the next series number
// (its table entries follow it) and its yr(i) rings, values and flags, from pool position
// ad(i) + skip(i), are moved down to follow the kept series before it without a gap; ad(1..nc+1)
// packed, nc the number kept, the sort order renumbered without the others. yr must already be
// the count to keep; keep and skip hold at least nc entries.
void pack_store(core::Span1<const int> keep, core::Span1<const int> skip);

// Cuts the store at the calendar year last_year: a series reaching beyond it keeps its rings up
// to that year (ly = last_year, yr = ly - fy + 1), one that begins after it is left out of the
// store; the pool is packed. Returns the number of series left out.
int cut_series(int last_year);

} // namespace crcsutil
