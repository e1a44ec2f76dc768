// Monthly correlation of temperature and precipitation at the Qinghai stations, as they stand
// and after a straight-line trend is taken from each, written to "zzz.prn".
#pragma once

namespace china {

// Reads the fifteen station files of "../../raw/bbb/clim/stat/" (seven "T_", eight "P_") into
// the climate store and writes, for each month, the header "Years   Corr  Horiz  Mon" and a line
// (I5,2F7.2,2X,A20,A20) per station pair whose common period is 20 years or longer: the years
// with both values, the correlation, that of the detrended values, and both labels. Fewer than
// 5 such years print 2.00. A missing file ends the study without a report.
void mseason();

} // namespace china
