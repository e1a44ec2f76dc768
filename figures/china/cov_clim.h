// The all-trees chronology of the Qinghai sites against the mean temperature and precipitation
// of the six stations (the DDCQTY group files): the months from the previous July to September,
// April to June and the previous July to June, with and without their straight-line trends;
// report "zzz.prn" and a figure of the chronology against the previous July to June
// precipitation above a bar chart of all correlations with a 95% level corrected for
// autocorrelation.
//
// Everything is placed by calendar year: the chronology's z-scores 1957-2011 (slot 2) and
// 1956-2011 (slot 3), without their lines in slots 4 and 5; per pass climate series 13-18 the
// previous July to December of growth years 1957-2011, 19-27 January to September 1956-2011,
// 28 the April to June mean (z-scores), 29 the previous July to June mean (z-scores), 30-46
// series 13-29 without their lines. Correlations with trend in rows 13-29, without in rows
// 30-46 of slot 97 (temperature) and 98 (precipitation); the level in row 1 of slot 100.
#pragma once

namespace china {

// The study; a missing raw or group file ends it without a report or figure.
void covclim();
// The figure (nothing before a finished run).
void covclimd();

// The two-sided 5% level of a correlation over 56 years whose series have lag-1
// autocorrelations r1 and r2: tanh(1.96 / sqrt(n - 3)), n = 56 (1 - r1 r2) / (1 + r1 r2) but at
// least 4.
double cov_level(double r1, double r2);

} // namespace china
