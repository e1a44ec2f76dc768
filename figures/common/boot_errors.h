// Bootstrap error bands of one raw file's chronology under three detrendings, and their report:
// the run that the Urals and the site-study sets share.
#pragma once

#include <string_view>

namespace study {

// Reads `path` alone (the set's missing-data message and false when it yields no series), then
// with the default curve-fit options and signal-free code `sfo` (1 off, 2 on) builds for
// method m = 1, 2, 3 (idt 30, -67, -2: a 30-year spline, a spline of 67 % of each series'
// length, RCS) into base slot b = 6(m - 1) + 1 the chronology and its error bands (error_bands:
// b + 1, b + 2 its limits; b + 3 the smoothed-index chronology, b + 4, b + 5 its limits).
// Slots 19-24 are cleared over all rows. Report "zzz.prn": (A40,"Bootstrap Errors "),
// "30-year 67% Spline RCS method SARCS Method", an empty line, (A40,"30-year smoothed indices"),
// "30-year", an empty line (A40 being `path` blank-padded or cut to 40 characters), then per
// row of slot 1 (I4,I5,24F7.3): year, depth of slot 1, slots 1-24. cf is left at 16.
bool boot_errors(std::string_view set, std::string_view path, int sfo);

} // namespace study
