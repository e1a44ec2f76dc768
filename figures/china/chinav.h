// The China figure set: set 8 of Sylvor's browser. Its label table of 90 entries, the routine
// that fills it, and its dispatcher, which runs a chosen entry's study and then its drawing
// routine, writes the previous entry's figure to "china/chNN.eps" on "Save this plot", and waits
// for "Continue".
#pragma once

#include "figures/china/china_data.h"

namespace china {

// Fills chnam from the set's entry table: entry 1 "Exit end align", entry 2 "Save this plot",
// entry n from 3 on its number in four characters ("( 3)") and its title, if it has one.
void china_val();

// Runs entry cur (2 to 90), prev being the entry chosen before it (3 before the first choice):
// entry 2 draws the figure of entry prev again into "china/ch" + prev in two digits + ".eps" (its
// no-figure line when prev has no drawing routine); an entry whose study has landed runs it, then
// its drawing routine, with the entry's variants; any other shows its no-figure line. Then waits for
// "Continue" (button 272), at most 50 clicks, highlighting the label grid (button 271).
void chinav(int cur, int prev);

} // namespace china
