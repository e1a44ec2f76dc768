// Station climate tables into the climate row layout (year, then twelve monthly values (I4,12I5)).
//
// Input layouts, as read:
//   Qinghai stations    a first line, then records (I9,I8,I7,I9,19X,I8): station, year, month,
//                       first value (temperature), second value (precipitation)
//   "stat.fil"          one station table name a line (A60); each table: a first line, then
//                       rows (13I8) of the year and twelve months, at most 200 (more are
//                       named in a message); a month wider than its 5 output columns is written
//                       as missing (-999) and counted in a message, a year wider than 4 ends the
//                       table as a line that does not read
//   Delingha table      two lines, then 49 x 12 lines (2I8,2F8.0): year, month, two values,
//                       1960 to 2008
//   downloaded file     three blocks: a heading (A26,A20,15X,I4,1X,I4) of title, name, first and
//                       last year, one more line, then one line a year
//   grid-box anomalies  three heading lines (data-set name in columns 37-43 of line 1, latitude
//                       in 29-32 of line 2, longitude in 28-32 of line 3), four more lines, then
//                       161 lines (I4,12F7.2) for 1850 to 2010 in deg C, -99.99 missing
// A missing input is reported and the converter goes on with its next input; an input shorter
// than its layout or holding a field that does not read is reported with its file and line, and
// nothing is written for it.
#pragma once

#include <string_view>

namespace plot {

// Entry 70: the Qinghai table into stem + "T.met" and stem + "P.met": per station a heading line
// (I8) and a row per year met, months absent as -999. Records with a month outside 1 to 12 are
// left out (one message counts them).
void read_gq();
inline constexpr const char* kQinghai = "../../raw/bbb/clim/Clim Qinghai.prn";

// Entry 69: each table named in "stat.fil" into a climate file (its name's last three characters
// replaced by "met"), the first and last year of its rows in the header.
void read_stat();

// Entry 72: the Delingha table into two climate files with fixed station headers; climate
// series 1 to 12 and 13 to 24 keep its two variables. The files lie under `root`.
inline constexpr std::string_view kClimmyRoot = "/local/u417/";
void read_climmy(std::string_view root = kClimmyRoot);

// Entry 81: shows the three block headings of the downloaded file; writes nothing.
void read_clim();

// Entry 79: the three grid-box anomaly files into climate files in tenths of a degree, named
// from the set's letter and the box ("vT62.5N 67.5E.dat"); climate series 1 to 12 keep the last.
void read_duv();
inline constexpr const char* kDuv[3] = {"../../raw/yam/clim/qortem4v_67.5E_62.5N.dat",
                                        "../../raw/yam/clim/qortem4v_67.5E_67.5N.dat",
                                        "../../raw/yam/clim/qortem4v_72.5E_62.5N.dat"};

} // namespace plot
