// The raw-data report set: figure set 2 of Kesta's browser (set 1 of Sylvor's). Its label table
// of 90 entries, the routine that fills it, and its dispatcher, which runs a chosen entry's
// report, export or figure, writes the previous entry's figure to "rfigs/rfigNN.eps" on
// "Save this plot", and waits for "Continue".
#pragma once

#include <string>

#include "core/array.h"
#include "reports/rfigs_data.h"

namespace rfigs {

// Entry n's label as the browser shows it, "(n) ..." blank-padded to 30 characters (kEntries,
// kLabelWidth in rfigs_data.h).
inline core::Vec1<std::string>& rfnam = data.rfnam;

// Fills rfnam from the set's three tables of 30 labels (Sylvor's has entries 26 and 27 too).
void rfig_val();

// Runs entry cur (2 to 90) of the set, prev being the entry chosen before it: entry 2 writes the
// figure of entry prev again into "rfigs/rfig" + prev in two digits + ".eps" (an empty page when
// prev has no figure; the Open error box and no file when it cannot be made, as without the
// rfigs folder). A file of an earlier run is replaced only at the next click (crcsutil::save_figure:
// "click (2) Save this plot again to replace it"): the first writes nothing and returns at once,
// without the Continue wait. A bound entry runs its report and its figure; any other runs nothing. An entry
// that draws no figure leaves its line on the page: "Entry 5 wrote rawstats.prn; no figure".
// The drawing settings in force as it was called are then put back. Then shows "Continue" (button 272) and
// waits for a click on it, at most 50 clicks; hides it.
void rf_plot(int cur, int prev);

} // namespace rfigs
