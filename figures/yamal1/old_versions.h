// Entries 82 "(82) PY28 Yamal Old" and 83 "(83) PY29 Polar Old": earlier versions of the Yamal
// and Polar Urals chronologies from "../../raw/yam/supp/", each as z-scores over one common
// period with its spline, drawn one panel a version over its sample depth.
//
// yam_old: slots 1-5 the five chronologies of "Old_Yam.crn" (z-scores over the years 1-1996),
// slots 6-10 their 50-year splines; labels cnam(31..35).
// pol_old: slots 1-7 the seven Polar Urals versions (z-scores over 961-1969), slots 9-15 their
// 25-year splines; labels cnam(31..37). The sample depths of slots 1-7 are moved onto one axis:
// row r of num holds the year 777 + r, whatever the slot's first year. Slots 1-4 come from the
// column files and raw files below; their wnam are their labels. "zzz.prn" gets one line a
// version: (3I7,F10.3,2X,A20) first and last year, length, mean z-score of the present rows, wnam.
//
// Statistics and curves use the present rows only (okc 1), so a chronology file's 9990 markers
// never enter them. A missing file, a column file with fewer lines than its years or a line that
// does not read, a chronology file with another count than expected, or a version without two
// years in the common period ends the study with a message naming it and "Yamal data missing -
// study ended"; nothing is drawn.
#pragma once

#include <string_view>

#include "core/array.h"

namespace yamal1 {

// A column file of one value a line: `skip` header lines, then `count` lines each with its value
// in columns col..col + width - 1 (Fortran F edit, `decimals` implied decimals). False, after a
// message naming the file, when it is missing, ends early or has a line that does not read (a
// non-number or a value that is not finite); values is then untouched.
bool read_version(std::string_view path, int skip, int col, int width, int decimals, int count,
                  core::Vec1<double>& values);

void yam_old();
void pol_old();
// The five Yamal panels: years 0-2008, sample depth of the years 1-1997.
void yam_oldd();
// The seven Polar Urals panels: years 778-2006, the moved sample depths of rows 1-1229.
void pol_oldd();

} // namespace yamal1
