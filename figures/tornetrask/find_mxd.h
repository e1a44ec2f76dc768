// Find MXD (entry 3): which series of one raw data set (A) reappear in another (B). Both sets
// are detrended together with a 30-year spline; for every B series the report "zzz.prn" lists
// the A series that overlap it by more than half the A series' ring count and whose indices
// correlate with its indices above 0.7 over at least 5 common years with both rings present.
//
// Report: per B series in store order a line "(A8)" with its name, then per matching A series
// in store order "(10X,A8,2X,3I5,F7.2)": name, first and last common year, their number,
// correlation. Names are cut to 8 characters.
#pragma once

namespace vantle {

// Set A "../../treerings/morvane/vax_raw/Raw2/faindexra.raw", set B
// "../../treerings/morvane/vax_raw/Extra/turku.raw". A set whose file gives no series is empty; a
// missing file, or one that cannot be read, ends the study. No drawing.
void find_mxd();
// Writes "zzz.prn" for the store as detrended: series 1..na set A, na + 1..nc set B.
void find_list(int na);

} // namespace vantle
