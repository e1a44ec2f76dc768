// Bootstrap error bands of the Urals chronology under three detrendings (entries 15, 16).
//
// uboot_error reads "../../raw/siberia/urals.raw" (list 1) and, with the default options and
// signal-free processing off, builds for method m = 1, 2, 3 (idt 30, -67, -2: a 30-year spline,
// a spline of 67 % of each series' length, RCS) into base slot b = 6(m - 1) + 1:
//   b       chronology;  b + 1, b + 2  its bootstrap limits (crcsutil::boots)
//   b + 3   mean of the indices smoothed by a 10-year spline (missing where no ring is present)
//   b + 4, b + 5  its limits (0 where b + 3 is missing)
// Slots 19-24 are cleared; wnam(16) := "urals.raw", cf is 16 afterwards. Report "zzz.prn": two
// title lines, an empty line, two more, an empty line, then per row of slot 1 (I4,I5,24F7.3):
// year, depth of slot 1, slots 1-24. A missing file ends the study.
#pragma once

namespace yamal2 {

void uboot_error();
// The three methods' bands one above the other (offsets 5, 3, 1): raw-index chronologies
// (200-800) over the smoothed-index ones (880-1480). k = 1 draws the limits, any other k the
// limits relative to their chronology, about 1. Panel 1's label is wnam(16).
void uboot_errord(int k);

} // namespace yamal2
