// Station-group climate of the Qinghai stations: the monthly series of a group's station files
// put on one common period, and the group files of mean temperature anomalies or rescaled
// precipitation that later studies read like any station file.
//
// Station files: "../../raw/bbb/clim/stat/" + "T_" or "P_" + station + ".met" (tenths of a
// degree, or mm). Group files: "../../raw/bbb/clim/" + "T_" or "P_" + DDC, QTY or DDCQTY + ".met",
// a 37-character title in columns 1-37, the first and last year in 57-64, then (I4,12I5) a year.
#pragma once

namespace china {

// Puts climate series first..last on their common period fm..lm (the earliest first and the
// latest last year among them): row j of each then holds year fm + j - 1, years a series does
// not span hold `pad` and are not present, months missing inside it keep -999. Sets
// detdata::fm and lm. A period of more than 360 years is refused with a message (nothing moves)
// and false returned.
bool align_common(int first, int last, double pad = 0.0);

// Group files of variant k: 1 DDC (Delingha, Dulan, Chaka), 2 QTY (Qilian, Tuole, Yeniugou),
// 3 DDCQTY (all six). Temperature: each station's anomalies from its means over the group's
// common years of a month; precipitation: each station scaled by the group's mean of those
// means over its own. The group value of a month and year is the mean over the stations that
// have it, -999 where none has. Leaves in the climate store series 1-12 the group means,
// 13..12n the other stations' adjusted values and 73-84 the common-year flags; station base
// means and counts in rows 1..n of slots 21-32 (temperature) or 1-12 (precipitation).
// A missing station file ends the study without a group file. ddc_prec also empties "zzz.prn".
void ddc_temp(int k);
void ddc_prec(int k);

} // namespace china
