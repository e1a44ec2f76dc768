// Entries 10 "(10) Fig9 RCS 1-2-3 Normal", 81 "(81) PY27 Fig9 3-Curve RCS" and 21 "(21) PY11 RCS
// 1-2-3 Ratio": the three regional sets (k = 1 Yamal "../../raw/yam/yml-all.raw", 2 Polar TRW
// "../../raw/polar/polar.raw", 3 Polar MXD "../../raw/polar/polarxs.mxd") by signal-free RCS with
// one, two and three curves, in slots k, k + 6, k + 12 in the order of the study's runs, each
// engine-smoothed (50 years) chronology in the slot 3 places after it, on slot k's rows.
//
// fig9 (normal scores; runs 1, 3, 2 curves) also puts two standard errors of the mean of the
// trees' 50-year smoothed indices in slot k + 33 (1.99 for years of 3 trees or fewer) and writes
// "zzz.prn": per set, for each row of its two-curve chronology, year, trees, smoothed
// chronology, mean, standard deviation and sum of squares of the smoothed indices, two
// standard errors (2I6,5F8.3), then an empty line; last the first and last year and length of
// slots 1 to 3 (3I6). Slots 31-33 keep the last set's mean, deviation, sum of squares.
// pol_comp (ratios; runs 1, 2, 3 curves) writes no table.
#pragma once

namespace yamal1 {

void fig9();
// kind 2 adds the three-curve lines and their legend.
void fig9d(int kind);
void pol_comp();
void pol_compd();

} // namespace yamal1
