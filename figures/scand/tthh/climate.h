// The TTHH studies against climate: monthly correlation bars of the TTHH chronologies and of the
// outside TTHH chronology, the Dawson and Canadian temperature series, the 200-year spline
// chronologies against June-August temperature, and the high-pass fit with its running
// correlations.
//
// Climate files are in tenths of a degree Celsius. A month marked missing (okm 0, stored -999)
// is missing everywhere: a seasonal mean with one is missing; fits, means, deviations and
// correlations use the years where every value they pair is present; smoothing splines run over
// the present values. Each climate column keeps its own years (row i = mfy(k) + i - 1).
//
// Correlations stand in slots 10 and 11 (values crn, okc 0 where fewer than 5 pairs were
// present: r 0 and no bar), four blocks of 24 positions, each block the months of the year
// before (1-12) and of the ring's own year (13-24):
//   slot 10 the period 1901-1964, slot 11 the period 1965-1999
//   TTHH bars: block 1 slot 1 with GHCN, 2 slot 1 with CHTD, 3 slot 2 with GHCN, 4 slot 2 with CHTD
//   outside chronology: block 1 as read with GHCN, block 2 both as 10-year high-pass
#pragma once

namespace scand {

// Entries 41, 44, 45: slots 1 (negative exponential) and 2 (signal-free, 6 iterations) of
// "../../raw/tthh/tthh.raw" against the GHCN (climate 1-12) and CHTD (13-24) Dawson months:
// as built (ttbar), with each series' least-squares line removed within each period (ttbar2;
// "zzz.prn" holds the slopes before and after, 8 CRN then 96 Met lines), or as 10-year
// high-pass (ttbar3; "zzz.prn" left empty).
void ttbar();
void ttbar2();
void ttbar3();
// Their figures: four panels of bars, each an upper frame 1901-1964 and a lower 1965-1999.
void ttbard();
void ttbar2d();
void ttbar3d();

// Entry 40: the outside chronology "../../raw/tthh/tthhymb.prn" (401 lines 1600-2000,
// (I10,F10.3)) in slot 1, its 10-year high-pass in slot 2, against the GHCN months (climate
// 1-12) and their high-pass (13-24).
void ymbbar();
void ymbbard();
// Entry 43: slots 1 and 2 as for the bars, slot 2 tilted to slot 1's 1650-1850 slope, the
// outside chronology in slot 3 (1600-2000), and the yearly table "zzz.prn".
void ymbcrn();
void ymbcrnd();

// Entry 31: June-August means in degrees of the GHCN (climate 49) and CHTD (50) Dawson files.
void julaug();
void julaugd();
// Entry 42: the CHTD (climate 1-12), GHCN (13-24) and Canadian
// "../../clim/canada/montemp/mm2100402.txt" (25-36, 1897-2004) months in degrees.
void cantemp();
void cantempd();

// Entry 84: the 200-year spline signal-free chronology of the mean trees (slot 1), the mean
// indices of the original (2) and update trees (3) by position of slot 1 (their first and last
// fields hold positions), and the 20-year splines of the three (4-6).
void tthh_splin();
void tthh_splind();
// Entries 85 (GHCN) and 86 (CHTD): the same chronology rescaled to the June-August temperature
// (climate 13; slot 2) and to its 200-year high-pass (climate 15; slot 3) over the common years.
void tthh_splin2();
void tthh_splin3();
void tthh_splin2d();

// Entry 33: 10-year high-pass of the mean-tree negative-exponential chronology (slot 2) and of
// the CHTD June-July mean (climate 2), as z-scores over their common years, and their 30-year
// running correlations (slot 11; years by window centre in slot 10's span).
void tthh_hp();
void tthh_hpd();

} // namespace scand
