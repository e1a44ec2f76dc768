// The oak chronology against the mean March-July climate: both as z-scores over the years they
// share, their year-by-year products, and their correlation in 31-year running windows, once over
// all years and once with five fixed years left out.
//
// Inputs: chronology 6 of the index file "crns.crn" and the first climate file of "clim.fil".
// Work space (climate-store series, row i = year F + i - 1 of the common period F..F + n - 1):
// 13 the March-July mean, 14 its z-score, 15 the chronology, 16 its z-score, 18 the product of
// 14 and 16, 20 the windows holding a row, 21 the row's mean window product, 22 and 23 the last
// window's standardised values, 24 the window correlation at the window's centre; 34 and 36 the
// z-scores without the left-out years (packed), 40 to 44 as 20 to 24 on them, 41 and 44 unpacked
// to the common-period rows (0 at a left-out year). The row flags (1 kept, 0 left out) are in
// column 12 of the age-curve flags. Report "zzz.prn": (I5,8F8.3) the year, series 14, 16, 18, 24,
// 21, 44 and 41.
#pragma once

namespace plot {

inline constexpr int kWindow = 31;
inline constexpr int kLeftOut[5] = {1920, 1900, 1960, 1807, 1839};

void baxoak(int = 0);
// Three panels: the two z-scores, the products (all years and 31-year means), the running
// correlations with and without the left-out years.
void baxoakd(int = 0);

} // namespace plot
