// Tree filter against chronology filter (entries 32 to 35): four two-curve signal-free RCS
// normal-distribution chronologies, Yamal ring widths (slot 1, "../../raw/yam/yml-all.raw"),
// Polar Urals ring widths (2, "../../raw/polar/polar.raw"), Polar Urals densities (3,
// "../../raw/polar/polarx.mxd") and the combined Yamal and Polar ring widths (4: the mean of the
// first two runs' indices), each split into bands at tree and chronology level by
// study::py_cols2 (slots k + 4 to k + 44, work slots 70 to 82), and written to "PY_Chrons.prn".
// Labels: wnam(k) and wnam(20 + k) the sets' names, wnam(24 + k) the panel letters "a)".."d)".
#pragma once

namespace yamal2 {

// The study; every entry 32 to 35 runs it whole. idb is 1 again at its end. A missing raw file
// ends it with the set's message.
void py_cols();

// The four bands of set k (1 to 4), top to bottom: the tree-filter mean (colour 9) and the
// chronology-filter part (colour 12; in the first panel the tree mean again), x the years of
// slot k, y -1.9 to 1.9, broken at years without series. Nothing when the study did not finish.
void py_sitsd(int k);

} // namespace yamal2
