// The method studies of set 9 on measured data: seven step sizes at once, step and slope runs on
// the Finnish subsets by start period, with their figures.
//
// Bank layout after rcsm02 (row r = cfy(1) + r - 1):
//   1 to 7      RCS chronology for step factors 0.4 to 1.0, then its 50-year spline
//   8 to 14     signal-free RCS chronology for the same factors, then its 50-year spline
//   15 to 21    slot j / slot j + 7; 22 to 28 slot j / slot 4; 29 to 35 slot j + 7 / slot 11
// Bank layout after rcfig06 (file f = 1 to 5, run k = 1 to 3, slot s = 3(f - 1) + k):
//   1 to 15     signal-free RCS chronology of file f, run k
//   3f + 13     run 1 / run 2 of file f on the common axis (file 5's years, row 1 = cfy(13)),
//               with the run-1 sample depth; 3f + 14 run 3 / run 2
//   s + 49      expected trend of file f, run k (slope variant); runs 1 and 3 on the common axis
// List names 1 to 5: the subset files; 21 to 25 the panel titles; 26, 27 the legends.
// Report "zzz.prn" of rcfig06: a header and one (6I6) line per file.
// The EPS studies: window slots from 10 (yamaleps) or 60 (rcseps), z-scores, spline and RCS
// indices of the last window's trees, rows 1 to 50 = its years; yamaleps: 98, 99 the per-year
// index spreads of the RCS and spline runs; rcseps: the running EPS slots 1 to 19, 51 and 52 the
// Yamal runs. nc is then the number of window trees kept.
#pragma once

#include "core/array.h"

namespace scand {

// Finnish trees stepped from 1920 by 0.4, 0.5, ... 1.0, RCS and signal-free RCS for each.
void rcsm02();
// The seven chronologies of each kind and their ratios to factor 0.7 in four panels.
void rcsm02d();

// The five Finnish start-period subsets: v 1 steps from 1920 by 1.0, 0.7, 0.4; v 2 tilts by
// slopes +0.001, 0, -0.001 a year. Another v is refused with a message.
void rcfig06(int v);
// The run 1 / run 2 and run 3 / run 2 ratios of each subset in five panels; v as rcfig06.
void rcfig06d(int v);

// Thirteen 50-year windows (100 to 700) of the Yamal trees: RBar and EPS of their spline
// indices against the index spreads of RCS and the spline; report "zzz.prn".
void yamaleps();
// The running RBar and EPS report of the Tornetrask ring widths ("EPS_TornTRW.prn") and the
// Yamal window of 700 after it.
void rcseps();
// The last window's trees: z-scores, spline and RCS indices; rcsepsd adds the Tornetrask RBar
// and EPS below.
void yamalepsd();
void rcsepsd();

// All Tornetrask ring widths against the living trees: slots 1, 2 (all) and 3, 4 (living) RCS
// and signal-free RCS from their first year of more than 4 trees, 30-year splines, the living
// brought to the level of the young living trees in the whole set; 11 to 14 their all-series
// curves by ring age; slot 3's depths by year from 1201; report "zzz.prn" (2I7,F8.3).
void rcfig01();
void rcfig01d();
// Tornetrask MXD, Tornetrask and Finnish ring widths by RCS without and with the pith offset:
// smoothed chronologies in slots d and d + 6, smoothed all-series curves in d + 3 and d + 9.
void rc_fig01();
void rc_fig01d();

// The East Anglian oak sites: list names 1 to 23 their files ("../../raw/EAoak/<code>.raw"),
// short names 21 to 43 their names.
inline constexpr int kEaSites = 23;
// Writes the site table, empties the store and reads sites 1 to n (0 to 23; another n is
// refused with a message); counts(k), k = 1 to n, is the number of series after site k (none
// before site 1), so site k's series are counts(k - 1) + 1 to counts(k). False when the study
// ended (a refused n or a missing site file).
bool read_ea(int n, core::Vec1<int>& counts);
// Reads sites 1 to n and detrends them together into slot n + 1 (first year F) with the
// current options; slot k := site k's mean index by year on the rows of slot n + 1 (row r =
// year F + r - 1), its first and last row and their span in cfy, cly, cyr. False as read_ea.
bool ea_sepx(int n);
// Twelve sites by three-curve signal-free RCS; slots k + 24 their 20-year splines.
void ea_sep();
// The twelve site chronologies, as they are and smoothed.
void ea_sepd();

// The German oaks by one to six RCS curves into slots 1 to 6, then their 50-year splines;
// legends in short names 20 to 25, the title in list name 21.
void ger_oak();
// The six chronologies from the later of -2000 and the data's first year.
void ger_oakd();

} // namespace scand
