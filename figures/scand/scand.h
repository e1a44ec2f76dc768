// The Scandinavian RCS method figure set, set 9 of Sylvor's browser: its label table of 90
// entries and its dispatcher, which runs a chosen entry's study and then its drawing routine,
// writes the previous entry's figure to "scand/ScanNN.eps" on "Save this plot", and waits for
// "Continue". Its menu also reaches the TTHH treeline studies (figures/scand/tthh/).
#pragma once

#include "figures/scand/scand_data.h"

namespace scand {

// Fills scnam from the set's three tables of 30 labels.
void scand_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it: entry 2 draws the figure of
// entry prev again into "scand/Scan" + prev in two digits + ".eps" (its no-figure line when prev has
// no drawing routine); a bound entry runs its study, then its drawing routine; any other shows
// its no-figure line. Then the Continue wait.
void scandv(int cur, int prev);

} // namespace scand
