// The Polar Urals uncertainty figure set: figure set 4 of Sylvor's browser. Its label table of
// 90 entries, the routine that fills it, and its dispatcher, which runs a chosen entry's study
// and then its drawing routine, writes the previous entry's figure to "yamal/ym2NN.eps" on
// "Save this plot", and waits for "Continue".
#pragma once

#include <string>

#include "core/array.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"

namespace yamal2 {

// Fills y2nam from the set's three tables of 30 labels: entries with a study carry their title,
// the others their number, two places, in parentheses.
void yam2_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it: entry 2 draws the figure of
// entry prev again into "yamal/ym2" + prev in two digits + ".eps" (its no-figure line when prev has
// no drawing routine); a bound entry runs its study, then its drawing routine; any other shows
// its no-figure line. Then shows "Continue" (button 272) and waits for a click on it, at most 50 clicks.
void yam2v(int cur, int prev);

} // namespace yamal2
