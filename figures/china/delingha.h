// Qinghai station temperatures (files in tenths of a degree, held in degrees C once loaded):
// two versions of the Delingha record compared month by month in twelve stacked panels, and
// the station months correlated from 1951 with a signal-free four-curve RCS chronology of four
// sites, as they stand and with straight-line trends removed (report "zzz.prn").
#pragma once

namespace china {

// Load the Delingha pair of entries 3, 4 and 5 into climate series 1-12 and 13-24 (degrees C),
// their labels into cnam(8) and cnam(9). A missing file ends the study: nothing is drawn.
void bbbdeli1(); // station and homogenised
void bbbdeli2(); // station and previous
void bbbdeli3(); // homogenised and previous

// Twelve panels January (top) to December, 1951 to 2012: the first file in colour 12, the
// second in colour 9; each panel's value range narrowed by 0.1 at both ends.
void bbbdelid();

// The value axis of month m's panel: the smallest present value of series m and m + 12 plus 0.1
// to the largest less 0.1; a month spanning 0.2 or less gets min - 0.1 to max + 0.1, one without
// values -1 to 1.
void deli_range(int m, double& low, double& high);

// Empties the climate store and loads the seven station temperature files of kind 1
// ("../../raw/bbb/clim/stat/T_*.met") or 2 ("../../raw/bbb/clim/T*.dat") as series 1-84 in
// degrees C. Other kinds are refused with a message. False when not everything was loaded (the
// study has ended).
bool read_ctemp(int kind);

// The station study of entry 83: per station file a block of twelve month lines (2I5,I4,2F8.2,
// 2X,A20): first ring year, last year, years, correlation and trend-removed correlation (-2.00
// with fewer than 5 present years), series name. August to December meet the next year's ring.
void bbb_clim(int kind);

} // namespace china
