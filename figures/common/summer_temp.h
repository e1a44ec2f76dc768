// Summer temperatures from a monthly climate file (tenths of a degree, read by
// crcsutil::read_metf), for the studies that set chronologies against June-July and June-August
// temperature, each split into its frequency bands.
//
// Climate store afterwards, for k = 1, 2, 3 (k = 1 June-July, 2 the same June-July series,
// 3 June-August; degrees C, the mean of the months present in a year; -999.0 and no flag in a
// year without any of them; over the union of the months' years):
//   k       the seasonal series, named "June-July Temp" or "June-August Temp"
//   k + 3   its 100-year low pass
//   k + 6   the series less its low pass
//   k + 9   the 15-year band pass of k + 6
//   k + 12  k + 6 less its band pass (the high pass)
// The parts lie in the rows of series k, take its first and last year, length and flags, and
// are -999.0 where it has no value; their names are left as they were. mcf stays 12.
#pragma once

#include <string_view>

namespace study {

// Empties the climate store, reads the monthly file `path` and forms the series above. With
// `zscores` not 0, series 1 is z-scored over its present years up to 2005 and series 2 and 3 up
// to 2006 (mean and sample standard deviation; fewer than two years or no spread leaves the
// series as it is) before the split. A file that could not be read ends the study of set `set`
// with its missing_text: false.
bool read_summer(std::string_view path, int zscores, std::string_view set);

} // namespace study
