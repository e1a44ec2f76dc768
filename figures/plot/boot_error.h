// Bootstrap error bands of the current raw file under three detrendings (entry 16).
//
// boot_error reads cnam(cf), the current file, and with the default curve-fit options
// (signal-free on, 10 iterations) fills slots 1-18 and "zzz.prn" as study::boot_errors does
// (slot 6(m - 1) + 1 the chronology of method m = 1, 2, 3: 30-year spline, 67 % spline, RCS;
// + 1, + 2 its limits; + 3 the smoothed-index chronology; + 4, + 5 its limits); slots 19-24
// cleared. cf is the same afterwards. A missing file or one without series ends the study.
#pragma once

namespace plot {

void boot_error();
// The three methods one above the other (offsets 5, 3, 1): the chronologies with their bands
// (200-800) over the smoothed-index chronologies with theirs (880-1480). Each band is a filled
// rectangle per year in colour 11, none where the chronology has no rings.
void boot_errord();

} // namespace plot
