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

namespace crcsutil {

// Whether a file of that name is there to be read (a directory is not).
bool file_there(const std::string& name);

// The current list entry's name without trailing blanks; empty before a list file has been
// read (no entry current).
std::string current_file();

// Reads the list file named by detdata::lnam into cnam(1..), their short names (the part after
// the last "/" or "\", at most 20 characters) into wnam, the count into nfil; keeps cf when it
// lies within the new list, else 1; labels button 24 with the current name. A list without names
// says "No data files in <list>" and changes nothing. A name shorter than three characters stops
// the program ("No   i filename too short <list>"). Callers check first that the file exists.
void read_list();

// The RCS menu's start: writes "RCSdefault.fil" when it is missing (first start), reads it, stops
// the program when the list file is missing ("Does not exist <list>"), reads the list and
// rebuilds from the current file.
void start_init();

// Rebuilds the current chronology. flag non-zero: reads the current raw file into the store
// (emptied first), sets srcno from the series count (one curve per 40 series, 1 to 11) and, in
// Kesta, the tree sort to growth rate. The file is read again also when rings are to be ignored
// (Kesta: ignor > 0; both programs: a new count typed, detdata::ignok), so that the trim starts
// from the file's rings. Then trims (ignor > 0), standardises, sets the display ranges and their
// fields and clears the recalculation mark.
// Returns false when the current raw file is needed but does not exist (or no list entry is
// current): "<name> Raw data file does not exist" is shown and the store, the chronology and cf
// stay as they were. A caller that changed cf before the call sets it back to the previous entry.
bool new_chron(int flag);

// Drops the first rings of each series up to position ignor counted from the pith year (keeping
// at least half of the rings plus one), adds their widths to the pith distance and packs the
// ring pool (values and flags) without gaps. Works on the store as it stands.
void ignore_rings();

} // namespace crcsutil
