// Monthly climate files and the climate save file: how climate series enter and leave the
// climate store (detdata::met, okm, mfy, mly, myr, mnam, mcf, metn, mfil, fm, lm).
//
// Monthly climate file (".met"), one station or grid cell:
//   line 1      columns 1-56 free text, 57-60 first year, 61-64 last year
//   one a year  columns 1-4 the year (not read), 5-64 twelve values January to December,
//               5 columns each, whole numbers or with their own decimal point; -999 missing.
// A file whose name has "T" just before its last "." holds tenths of a degree: its values are
// scaled by 0.1 when read.
//
// Climate save file (a column table of chosen series; the index save file has the same layout):
//   one header line per series   j (I4), first year (I6), last year (I6), 2 blanks, name (A20)
//   a summary line               count (I4), earliest first year (I6), latest last year (I6)
//   one row per year             year (I6), then one value per series (F7.1), -999.0 missing
//
// A file that cannot be opened or read is reported and abandoned: the store keeps what it held.
// A climate file with a line that is not text (a control character other than the tab) or
// without years in its first line is refused, naming the file and the line.
// Capacities are checked as data enter (360 series, 360 years a series); what does not fit is
// refused with a message.
#pragma once

#include <string_view>

#include "core/array.h"

namespace crcsutil {

// Appends the twelve monthly series of a climate file as series mcf + 1 .. mcf + 12 (January
// to December) and raises mcf by 12. Each month drops its own leading and trailing missing
// years; okm marks the values present; missing values are stored as -999.0. The series are
// named from the file name (after its last "/" or "\", up to and including its last ".")
// followed by the month's abbreviation, cut to 20 characters.
void read_metf(std::string_view name);

// Empties the climate store and loads every file named in "clim.fil" (at most 30 names,
// columns 1-60, into metn); mfil, fm and lm follow; the choice list becomes series 1 alone.
void read_met();

// Writes a monthly climate file: `header` in columns 1-56, the first and last year, then one
// row (I4,12I5) per year from values(row, month), row 1 being the first year; values are in
// the file's unit and scale and are taken to the nearest whole number (halves away from zero);
// a value of -999 or one that is not a number is written as -999. Replaces an existing file.
// Returns true when the file was written.
bool write_met(std::string_view name, std::string_view header, int first, int last,
               const core::Mat1<double>& values);

// Writes the chosen climate series (detdata::chc(1 .. chs)) as a climate save file.
void write_metsav(std::string_view name);

// Replaces the climate store's first series with the series of a climate save file; mcf
// becomes their number; the choice list becomes series 1 alone.
void read_metsav(std::string_view name);

} // namespace crcsutil
