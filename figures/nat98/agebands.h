// Age-band decomposition of one raw ring-width data set: every ring of every series goes into
// one of 19 cambial-age bands (ten-year bands to age 100, fifty-year bands to 500, one band 501
// to 5000; older rings into none); each band gives its mean raw width by calendar year and that
// mean as z-scores over 1700-1994.
//
// Slots: 40 the span (the chronology of all series, no detrending); 1 to 19 the band means (mm,
// depth = rings in the band that year, flag where above 0); 20 to 38 the band z-scores (band b in
// slot b + 19, flags of band b). Slots 1 to 38 are positioned on slot 40's rows.
#pragma once

#include <string_view>

namespace nat98 {

inline constexpr std::string_view kTornend = "../../raw/tornend.raw";

// Entry 5: reads kTornend (cnam entry 1) into the emptied store, decomposes it and writes
// "zzz.prn": the file's count and span, per band the count of its flagged years in 1700-1994
// and their mean and SD ("(I5,2F8.3)"; fewer than 3 years: 0.000 twice and z-scores 0), then
// the depths and means by year in three tables (bands 1-6, 7-12, 13-19). Sets idt 0; cf is
// put back. A missing file ends the study after the reader's message.
void abdmeth();

// Draws the 19 band means (colour 15) and z-scores (colour 12), band b raised by b - 1, over
// slot 40's years. Nothing unless abdmeth finished.
void abdmethd();

} // namespace nat98
