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
// (created when missing). A Tucson save with a series whose values its decade lines cannot
// hold is refused, said. The directory is made when missing; a file written whole is told
// with "Saved <file>: <what>" through core::message, an appended one followed by where its
// blocks stand (", appended as chronology 6", "... as chronologies 6 to 9"; ", appended" for a
// column file), numbered as the chronology readers number the file as it now stands
// (rawfmt::walk_index_file): blocks no reader reaches (the file's damage stops them before, or
// the bank takes a file's first 120), and lines before them that the readers take for the first
// one's title (text at the end of the file), are said with what to do. Appended blocks whose names the
// chronologies read from the file hold already are named apart by the one name rule, said after
// the file is in place. A Tucson file written whole is kept as file_data.saved_crn, where the
// comparison tools look for it, with the number of the chronology by year it now holds (else of
// the first block written) as file_data.saved_chron, 0 when no reader reaches it.
void save_crn(const CrnSave& what);
// After a writer: "Saved <file>: <what>" ("Saved <file>" when `what` is empty) through
// core::message, the file noted as this run's; nothing when the write failed (detdata::ios set).
void tell_saved(const std::string& fname, std::string_view what = {});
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
// detdata::namc takes columns 1-6, a "-" in column 6 (a year's sign) written as "_"; on lines
// below -999 columns 1-5 (a code cut so said once the file is in place). A value of
// 9990 (the code of a year without data) is written as 9989, one of -999 (the missing-value
// code) as -998 and sample depths over 999 as 999: each counted, and told once with its count
// when the file closes. A series with a value the fields cannot hold (index_fits) is never
// clamped: nothing of it is written, and `name` is said left out once the file is in place
// (callers that write a title line first ask index_fits before it, and leave_out).
void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name);
// The same with the site code `site` in place of detdata::namc.
void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name, std::string_view site);
// Whether the present values (depth above 0) of a series fit the decade lines: -999 to 9999 in
// file units (values x 1000, x 100 when detdata::idb is 2), finite.
bool index_fits(int n, core::Span1<const double> values, core::Span1<const int> depths);
// The values the decade lines hold, as said: "-0.999 to 9.999" (hundredths: "-9.99 to 99.99").
std::string index_range();
// The series codes of the blocks of a Tucson save of `what` whose values do not fit (index_fits).
std::vector<std::string> tucson_misfits(const CrnSave& what);
// A site code of its own for a block of the open chronology file whose blocks are series of
// their own: the 6 columns of `name` (5 for a series from before -999), a "-" in column 6
// written "_", made unique among the codes taken in the file since crn_open by the one name
// rule; each change said once the file is in place (a code cut to 5 columns as
// "<file> - site codes cut to 5 characters, ...: Vantle as Vantl").
std::string site_code(std::string_view name, int first_year);
// The head of what is said of site codes cut to 5 columns in chronology file `file`.
std::string site_cut_head(const std::string& file);
// What the message on series left out of the open chronology file says to do ("": nothing).
void crn_left_out_hint(std::string text);
// Notes the series `name` as left out of the open chronology file, said once it is in place.
void leave_out(std::string_view name);

// Writes bank slot detdata::cf as a Tucson chronology file of one block; a slot whose values
// the decade lines cannot hold is not written, said, with detdata::ios set to ERANGE.
void write_index(std::string_view name);
// Writes bank slot detdata::cf as one block (header lines and decade lines) to the open
// chronology output file, under a site code of its own (site_code); a slot whose values do not
// fit is left out.
void write_slot();

// Opens the chronology output file: created or replaced, or appended to (created when
// missing) when app; false after the error box labelled `label` with the file name.
bool crn_open(std::string_view name, bool app, std::string_view label);
// Closes the chronology output file; once it is in place the site codes cut to 5 columns and
// those made unique are said, then the series left out: "<file> - A, B left out: values beyond <range> do not
// fit its decade lines" and "; <hint>" (crn_left_out_hint).
void crn_close();
// Writes one line of text to the open chronology output file (titles and tables of callers
// that mix their own lines with crn_head and write_ind); false when the file is not open or
// the line failed (the error box shows label and name).
bool crn_line(std::string_view text, std::string_view label, std::string_view name);

} // namespace stand
