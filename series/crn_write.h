// Writers of standardisation results: the current chronology and the RCS age curves as a
// Tucson chronology file or a column file, a bank slot as a Tucson chronology file, and the
// ring-pool arrays as series files (buttons 219 to 224, detdata::b .hi on).
//
// What a chronology save writes comes as a CrnSave, which the save menu fills from its buttons
// and fields; the writers leave the list names (detdata::cnam, wnam) and detdata::mess as they
// found them, so saving twice writes the same headers.
//
// The chronology writers share one chronology output file: save_crn and write_index open and
// close it themselves; other callers open it with crn_open before calling crn_head or
// write_ind, and close it with crn_close. A failed open or write shows the error box once and
// abandons the file: nothing more is written to it until the next open.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "series/names.h"

namespace stand {

// A chronology save: where it goes, its layout, and which series it holds.
struct CrnSave {
    std::string dir;     // save directory; blank, "." or "./": the working directory
    std::string stem;    // file name without extension; also the site code of the decade lines
    bool column = false; // a column file (".col"); else a Tucson chronology file (".crn")
    bool append = false; // added to the end of an existing file; else created or replaced
    std::string entry;   // list entry saved: its short name (after the last "/" or "\", 20
                         // characters) heads the blocks, the series code after it
    // The series written, in their order: the RCS age curves (mean, smoothed, standard
    // deviation, standard error), then the chronology by year (values, standard deviation,
    // smoothed); with `groups`, each also for RCS groups 1 .. detdata::srcno.
    bool rcs_mean = false, rcs_smooth = false, rcs_sd = false, rcs_err = false;
    bool chron = false, chron_sd = false, chron_smooth = false;
    bool groups = false;
};

// Writes the chronology file of `what`: dir/stem with ".crn" or ".col", new or appended
// (created when missing). The directory is made when missing; a file written whole is told
// with "Saved <file>: <what>" through core::message, an appended one followed by where its
// blocks stand (", appended as chronology 6", "... as chronologies 6 to 9", as the comparison
// tools number them; ", appended" for a column file). Appended blocks whose names the file holds
// already are named apart by the one name rule, said after the file is in place. A Tucson file written whole
// is kept as file_data.saved_crn, where the comparison tools look for it, with the number of the chronology
// by year it now holds (else of the first block written) as file_data.saved_chron.
void save_crn(const CrnSave& what);
// The ring-pool arrays a series save writes, in the order of datext 1..6: raw measurements,
// transformed, signal-free, fitted curves, indices, autoregressive indices. With the raw
// measurements the pith file goes beside them.
struct DataSave {
    bool sets[6] = {};
};

// Writes the arrays chosen in `what` under dirr/namr with the extensions of datext in the raw
// layout of rft, and with the raw measurements the pith file dirr/namr.pth. A blank directory,
// "." or "./" is the working directory; a missing one is made. Each file written whole is told
// with "Saved <file>" through core::message.
void save_data(const DataSave& what);
// Writes the chosen age curves and chronologies of `what` as Tucson chronology blocks to the
// open chronology output file; fname is the name shown when a write fails. A block name that
// repeats one of `taken` (the names of the blocks the file holds already) or of a block written
// before it is made unique by the one name rule, added to `renamed` when given.
void save_tucson(const CrnSave& what, std::string_view fname, std::vector<std::string> taken = {},
                 std::vector<rawfmt::Renamed>* renamed = nullptr);
// Writes the year table and the age table of the chosen series of `what` to the open
// chronology output file.
void save_column(const CrnSave& what);
// Writes the three header lines that describe the standardisation options: the first carries
// `name` (20 characters), the form without one the short name detdata::wnam(cf).
void crn_head(std::string_view name);
void crn_head();
// Writes one series as Tucson chronology decade lines: n values from year (or age) fy, their
// sample depths, the 3-character series code; name is shown when a write fails. The site code
// detdata::namc takes columns 1-6, a "-" in column 6 (a year's sign) written as "_". Values
// beyond -999..9999 (file units) are clamped, a value of 9990 (the code of a year without
// data) is written as 9989 and sample depths over 999 as 999: each counted, and told once with
// its count when the file closes.
void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name);
// The same with the site code `site` in place of detdata::namc.
void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name, std::string_view site);
// Writes bank slot detdata::cf as a Tucson chronology file of one block.
void write_index(std::string_view name);
// Writes bank slot detdata::cf as one block (header lines and decade lines) to the open
// chronology output file.
void write_slot();

// Opens the chronology output file: created or replaced, or appended to (created when
// missing) when app; false after the error box labelled `label` with the file name.
bool crn_open(std::string_view name, bool app, std::string_view label);
// Closes the chronology output file.
void crn_close();
// Writes one line of text to the open chronology output file (titles and tables of callers
// that mix their own lines with crn_head and write_ind); false when the file is not open or
// the line failed (the error box shows label and name).
bool crn_line(std::string_view text, std::string_view label, std::string_view name);

} // namespace stand
