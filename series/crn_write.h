// Writers of standardisation results: the current chronology and the RCS age curves as a
// Tucson chronology file or a column file, a bank slot as a Tucson chronology file, and the
// ring-pool arrays as series files, as the save menu chooses (buttons 211 to 224, detdata::b
// .hi on).
//
// The chronology writers share one chronology output file: save_crn and write_index open and
// close it themselves; other callers open it with crn_open before calling crn_head or
// write_ind, and close it with crn_close. A failed open or write shows the error box once and
// abandons the file: nothing more is written to it until the next open.
#pragma once

#include <string_view>

#include "core/array.h"

namespace stand {

// Writes the chronology file of the save menu's choices: dirc/namc with the extension of
// cft, new or (append = 1) appended. A blank directory is the working directory.
void save_crn();
// Writes the chosen series arrays under dirr/namr with the extensions of datext in the raw
// layout of rft, and with button 219 the pith file dirr/namr.pth. A blank directory is the
// working directory.
void save_data();
// Writes the chosen age curves and chronologies as Tucson chronology blocks to the open
// chronology output file; fname is the name shown when a write fails.
void save_tucson(std::string_view fname);
// Writes the year table and the age table of the chosen series to the open chronology output
// file.
void save_column();
// Writes the three header lines that describe the standardisation options.
void crn_head();
// Writes one series as Tucson chronology decade lines: n values from year (or age) fy, their
// sample depths, the 3-character series code; name is shown when a write fails. The site code
// detdata::namc takes columns 1-6, a "-" in column 6 (a year's sign) written as "_".
void write_ind(int n, int fy, core::Span1<const double> values, core::Span1<const int> depths,
               std::string_view code, std::string_view name);
// Writes bank slot detdata::cf as a Tucson chronology file of one block.
void write_index(std::string_view name);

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
