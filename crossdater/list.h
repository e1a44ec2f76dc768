// Vimo's list of data files "Vimo.fil" and the loading of the files it names: the list is read
// and every named file typed, the usable files (raw layouts 1 to 3 and Tucson index files) are
// kept in list order and loaded, and the chronology of every kept file is appended to the store
// as a chronology pseudo-series after the cores of the current file.
//
// "Vimo.fil": one file name a line, its first 60 characters; at most 100 lines are read.
#pragma once

#include <string>
#include <string_view>

namespace vimoutil {

// Reads "Vimo.fil" into cnam, the existence flag, type and header count of each entry, and
// nfil (names read); writes each name and its type on the window, 33 to a page, and holds a
// page that lists files that cannot be used until a key. A missing "Vimo.fil", or one that cannot
// be opened, is shown and the program stops.
void read_list();
// Keeps the existing entries of types 1 to 4 in list order (nraw counts types 1 to 3) and
// loads them from the last to the first, so the store ends with the cores of the first raw
// file. An entry whose file is refused by its loader (capacity, span) is dropped. nfil = the
// entries kept, cf = 1.
void check_files();
// Loads list entry cf with the loader of its layout `type`: a raw file replaces the cores and
// builds column cf of the bank (transforms and mean chronology); an index file fills column cf
// only. False when the file is refused; the store and the bank are then as they were.
bool init_raw(int type);
// Appends the chronology of each list entry as pseudo-series nc + 1 .. nd = nc + nfil, writes
// the current file's name into button 101 and its summary into messages 1, 3, 4 and 5, makes
// the current file the choice, and shows button 67 only with more than one raw file.
void show_crns();

// The id of the chronology pseudo-series of a listed name: the name without its last 4
// characters (the extension) and without any directory, at most 8 characters, blank-padded.
// show_crns makes an id that would repeat an earlier entry's unique ("_2", ...).
std::string crn_id(std::string_view listed);
// Says the chronology ids show_crns makes unique, with the listed names (once, when the list
// has been read and checked).
void say_crn_ids();

} // namespace vimoutil
