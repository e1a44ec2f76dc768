// Bootstrap ensembles of the one-curve RCS chronology of three site files (entry 42).
//
// boot_rcs reads, for k = 1, 2, 3, file k of
//   1 "../../raw/scan/scand.raw"     "SCAND.raw"   replicates "../../raw/scan/scand.boot"
//   2 "../../raw/siberia/urals.raw"  "URALS.raw"   replicates "../../raw/siberia/urals.boot"
//   3 "../../raw/siberia/taimyr.raw" "TAIMYR.raw"  replicates "../../raw/siberia/taimyr.boot"
// (names and labels into cnam(k), wnam(k)) and runs study::boot_sums on it: replicate 0 of all
// series and 1000 resampled ones, all from one stream seeded with 10 before the first file;
// ring j of a series at age j; each replicate's curve runs to its longest drawn series. Slots:
//   20+k / 23+k  sums of the chronologies (span of file k) / curves (cyr: longest series)
//   26+k / 29+k  their sums of squares
//   40+k, 43+k   mean and deviation of the chronology (divisor count - 1, at least 1)
//   46+k, 49+k   mean and deviation of the curve
//   60+k, 63+k   lowest and highest chronology; 66+k, 69+k lowest and highest curve
// A year no replicate covers is 0 everywhere. A missing file or one without series ends the
// study.
#pragma once

namespace plot {

void boot_rcs();
// Six panels, two per file: the chronology envelope (filled boxes, colour 7) with the mean
// chronology (colour 12) over the curve envelope with the mean curve and the file's label.
void boot_rcsd();

} // namespace plot
