// The grid-box summer temperatures of the Yamal climate studies: the seasonal reader of the
// adjusted grid-box file that entry 48 writes, the grid box against the Salekhard station
// (entry 49) and the summer band file (entry 55).
//
// "climate.prn": ten legend lines, an empty line, then per year of the June-July series
// (I6,12F8.3) the year, June-July (degrees C), its low, band and high pass, June-August, its
// low, band and high pass (eight values; -999.000 where a series has no value).
#pragma once

namespace yamal1 {

// The adjusted grid-box file, written by entry 48 and read by the climate studies.
inline constexpr const char* kAdjusted = "../../raw/yam/clim/AdjvT67.5N67.5E.dat";

// Summer series 1 to 15 from the adjusted file (study::read_summer; iz not 0: z-scores), then
// mcf := 15 so that series appended later leave 13 to 15 alone. False when the file could not
// be read (the Yamal study ended).
bool read_yclim(int iz);

// Entry 49: reads the adjusted file (series 1..12) and "../../raw/yam/clim/Salehard.dat" (13..24)
// into the emptied climate store and takes each series' mean of its present values off them
// (tenths of a degree); leaves "zzz.prn" empty.
void py_stat();
// June, July and August stacked: grid box (colour 9) and station (colour 12), each over its own
// years with gaps where it has no value. Draws nothing unless py_stat was the last climate study
// and ran to its end.
void py_statd();

// Entry 55: read_yclim(0), then "climate.prn".
void climdat();

} // namespace yamal1
