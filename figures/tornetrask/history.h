// Chronology history (entry 64): eight RCS chronologies of four generations of Tornetrask TRW
// and MXD data (slots 1 to 8), the third chronology of the older chronology file (slot 11) and
// three fitted series of an earlier study read from fit files (slots 12 to 14), each as
// z-scores over 500-1500 smoothed with a 100-year spline; table "Fig4.col" (work columns in
// slots 21 to 32) and six stacked panels.
//
// Fit file: one header line, then data lines of ten integers in columns 11-14, 18-21, ..., 74-77
// (ten columns skipped, then ten fields of four columns each followed by three blanks); a blank
// field is 0. The data lines hold consecutive decades, the first line the decade of the first
// year kept.
#pragma once

#include <string_view>

namespace vantle {

// The study: fills slots 1 to 14 and 21 to 32, cnam(1..11), wnam(21..28), writes "Fig4.col".
void vantle4();
// The six panels, from the slots and wnam(21..28) only. Draws nothing unless the study last
// ended with its results.
void vantle4d();

// Reads a fit file into slot `slot`: its integers by calendar year into num(year, slot), and
// the years first..last as crn = integer / scale with okc 1. A file that is missing, holds a
// data line that does not read, or ends before the decade of `last` is refused with a message
// naming the file (and the line); false then, and the slot's values and years are unchanged.
bool read_fit(std::string_view path, int slot, int first, int last, double scale);

} // namespace vantle
