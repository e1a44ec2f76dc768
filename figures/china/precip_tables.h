// Monthly precipitation of the six Qinghai stations: tables of their means over the common
// years of their group (DDC: Delingha, Dulan, Chaka; QTY: Qilian, Tuole, Yeniugou) and of all
// six, their whole records, and a figure of their May to September series.
//
// "zzz.prn": per month (A3,2X,12F8.1) the means of stations 1-3 over the DDC common years, 4-6
// over the QTY ones, 1-6 over the years common to all six, and (5X,12I8) the years counted;
// then (ch_prec1 only) the station list (I2,2X,A20,4X,3I6) with each June record as read, a
// heading, per month (A3,2X,8F8.1) each station's whole-record mean and the mean of the six,
// (5X,8I8) their counts and sum, and two "Ann  " lines: the sums of the monthly means, counts.
#pragma once

namespace china {

// The tables; the station values stay on the common period in the climate store.
void ch_prec1();
// The common-period table, then each station's month scaled to its group's mean of the
// stations' common-period means (a column without common years or with a mean of 0 unscaled).
void ch_prec2();
// Five panels May to September, 0 to 1600 mm, one curve per station.
void ch_prec1d();

} // namespace china
