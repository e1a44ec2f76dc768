// Readers of raw measurement files into the series store: layout detection, the Tucson
// decadal, compact and Heidelberg readers, the pith file beside a raw file, and the estimate
// of missing rings. Also the common way of opening a text file for reading.
//
// File names are relative to the working directory. A read appends the file's series after
// series detdata::nc (callers set nc to 0 first unless they mean to join files).
//
// Status numbers in detdata::ios: 0 success, -1 end of file, otherwise the errno of the failed
// operation; a field that does not read as a number counts as EINVAL.
#pragma once

#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace rawfmt {
class TextFile;
} // namespace rawfmt

namespace stand {

// Looks up whether the file exists (detdata::fileok 1 or 0) and opens it for reading on `in`.
// A missing file shows "'name' - Does not exist" and waits for a key, except for names ending
// in "pth" (pith files are optional). A failed open shows the error box labelled "Open".
// Returns true when the file is open.
bool read_open(std::ifstream& in, std::string_view name);
// The same on a file read in blocks (the layout readers' and the chronology reader's source).
bool read_open(rawfmt::TextFile& in, std::string_view name);

// Reads the next line of `in` without its line end (LF or CR LF). Sets detdata::ios; returns
// false at the end of the file (ios -1) or on a read error (ios the errno).
bool read_line(std::ifstream& in, std::string& line);

// Reads a raw data file in any of the three layouts: appends its series, reads their pith
// file, sets detdata::cc to 1, flags the new rings measured (xok 1) or missing (xok 0, a value
// of -0.0005 mm or less), and estimates the missing rings of all series. A width between -0.0005
// and 0 mm is read as a measured 0, said (rawfmt::give_series). Returns true when it added
// at least one series. Returns false, with the store unchanged, when the file does not exist,
// cannot be opened, is of no known layout ("File type unknown ") or a compact file of unknown
// type; and false, saying "<file> - no series read", when the file gave no series.
//
// The layout is found and each layout parsed by the routines Vimo uses too (series/layout.h,
// tucson_read.h, heidel_read.h, compact_read.h); this reader copies their series into the store
// within its room (names cut to its width are said).
//
// Problems in a file never end the program: a series that does not read (a blank or unreadable
// value, no rings) is refused with a message and the rest of the file is read; a Tucson series
// without end marker ("Bad end ") ends the reading, keeping the series before it; so do a Tucson
// line and a compact header without a name. Where reading stops early the line is said with the
// series and lines left unread ("from line 7 on, 2 more series (3 lines) not read"); a series
// whose values stop before its count says "n of m values" and the line. The first five
// problems of a file are shown in message boxes, the rest counted in one "n more problems in
// <file>: all m in problems.prn" (every problem written to that report, in the file's block);
// series refused are counted, "<file> - k of n series not read".
bool read_rft(std::string_view name);

// The three layout readers (called by read_rft): Tucson decadal with `skip` lines before the
// first series, compact, Heidelberg. Each appends the series it reads and reads their pith file.
void read_raw(std::string_view name, int skip);
void read_compact(std::string_view name);
void read_heidel(std::string_view name);

// The pith file beside the raw file `name`: the raw file's name up to and including its last
// "." (one in the file's own name, not a folder's, and not among the name's first two
// characters as given), else the whole name and ".",
// followed by "pth", else by "PTH". `there` is false when neither is there; `name` is then the
// first spelling, as a message names the file looked for.
struct PithFile {
    std::string name;
    bool there = false;
};
PithFile pith_file(std::string_view name);
// What a standardisation under pith offsets says of a raw file read without its pith file (every
// pith at the year before the first ring, 0.1 mm): "<name> - no pith file <stem>pth read: pith at
// the first ring"; "" when its pith file is there.
std::string no_pith_note(std::string_view name);

// The lines of a pith file, one a series in store order, as every reader of the layout takes
// them: name (1-10), pith year (11-16), distance in cm (17-24) and, in the files of the sites
// with altitudes, the altitude in metres (25-30), each field ending in its last column.
//
// A lone CR ends a line in these readers, so a CR inside a line splits it in two. A line that
// ends before column 30 and the line after it are one line when together they are the line of
// the series asked for, its pith year and distance read within their columns, and the line after
// is not the next series' own line (naming it, its fields read); where the line held its whole
// distance (ended in column 24 or after), the line after must complete the altitude, ending in
// column 30. They are read as one line and the join said: "<file> line <n> - <name>: line <n + 1>
// goes on with it (a line split in two: a CR inside it?), read as one line".
class PithLines {
  public:
    // Lines from `in`, open on the pith file `file` (as messages name it) at its first line.
    PithLines(std::ifstream& in, std::string file) : in_(in), file_(std::move(file)) {}
    // The line of series `name` into `line`; `after` names the series after it ("" for none).
    // `said` is the note of a joined line, else empty: the caller says it on its own path.
    // False at the end of the file or on a failed read, detdata::ios telling which, and for
    // every line asked after it.
    bool read(std::string_view name, std::string_view after, std::string& line, std::string& said);
    // The next line whichever series it belongs to: `tree` gives the name of the series whose
    // line a text is ("" none), and a short line joins the next where together they are one
    // series' line and the next line is no series' own.
    bool read(const std::function<std::string(const std::string&)>& tree, std::string& line,
              std::string& said);
    // The number of the last line taken (of a joined line, its second part).
    int at() const { return at_; }

  private:
    bool next(std::string& line);             // the next line, held or read
    bool read_ahead(const std::string& line); // reads the line after a short one into next_
    void join(std::string& line, std::string& said, std::string_view name);
    std::ifstream& in_;
    std::string file_;
    std::string next_; // the line read ahead, not yet taken (held_)
    bool held_ = false;
    int failed_ = 0; // the status of a read that failed (the read ahead), 0 none
    int at_ = 0;
};

// Pith years and offset distances (mm) of series first to last from the pith file beside the
// raw file `name` (pith_file); without one, pith = fy - 1 and 0.1 mm. Its lines are taken by
// PithLines (a line split in two read as one, said) and each goes to the series it names, in
// any order: by the whole name as the line gives it (columns 1-10; a name's column 8 carrying a
// year's sign, "-" in a Tucson file and "_" in a pith file, is as good as blank there; of series
// sharing a name, the first without a line); a line naming none whole goes to a series without
// a line whose name it begins with (a Tucson name cut to 7 or 8 columns) or, for a name of more
// than 8 characters, whose first 8 it gives (a pith file keeping 8 columns of a name), or whose
// name the writer gives so (pith_line_names: a name cut or made unique for a Tucson file, read
// back beside a Heidelberg or compact file). A line naming a series the reader refused goes
// with it. Lines naming no series go by order: those between the lines of series a and b go to
// the series between them without a line, in order, said ("7Pith ..."), the series keeping the
// defaults; lines more than those series are taken for lines of trees not read. A series left
// without a line keeps the defaults, said (after the last series with a line, where no line is
// left over, the file ended: its error box, once); a line no series takes is said (a second
// line of a tree, a line naming no tree of the file beyond the trees not read), save, where
// every series took a line, the lines after the last one taken (a twin raw file's trees, column
// headings).
// A distance of 0 or less in the file (unknown) reads as 0.1 cm; positive ones as written, one
// without its decimal point, or ending before column 24 between lines that end there, said (the
// writers always write a point and end the distance in column 24).
void read_pith(std::string_view name, int first, int last);

// Estimates every missing ring (xok 0) of series first to last: the mean of its calendar year
// over the measured rings of these series, else the mean of its age, times the series' ratio
// of its measured rings to the age means at their ages (1 for a series without measured rings).
void mdet_miss(int first, int last);

} // namespace stand
