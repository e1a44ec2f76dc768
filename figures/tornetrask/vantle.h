// The Tornetrask figure set: figure set 7 of Kesta's browser (set 6 of Sylvor's). Its label
// table of 90 entries, the routine that fills it, and its dispatcher, which runs a chosen
// entry's study and then its drawing routine, writes the previous entry's figure to
// "vantle/irvNN.eps" on "Save this plot", and waits for "Continue".
#pragma once

#include <string>

#include "core/array.h"
#include "figures/tornetrask/vantle_data.h"

namespace vantle {

// Entry n's label as the browser shows it, blank-padded to 30 characters (kEntries, kLabelWidth
// in vantle_data.h).
inline core::Vec1<std::string>& vtnam = data.vtnam;

// Fills vtnam from the set's three tables of 30 labels.
void vantle_val();

// Runs entry n (2 to 90), prev being the entry chosen before it: entry 2 draws the figure of
// entry prev again into "vantle/irv" + prev in two digits + ".eps" (its no-figure line when prev has
// no drawing routine); a bound entry runs its study, then its drawing routine; any other shows
// its no-figure line. Then shows "Continue" (button 272) and waits for a click on it, at most 50 clicks,
// highlighting the label grid (button 271); hides "Continue" again.
void vantlev(int n, int prev);

} // namespace vantle
