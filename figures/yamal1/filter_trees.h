// Band-filtered regional chronologies (entries 30 and 60): two-curve signal-free RCS
// normal-distribution chronologies of Yamal ring widths (slot 1), Polar Urals ring widths (2)
// and densities (3), and the combined "Yamalia TRW" (4: the mean of the Yamal and Polar
// ring-width indices of their own runs), each split at tree and chronology level by
// study::py_cols2 (slots 5 to 48, work slots 70 to 82). Writes "YamPol.crn" (Yamalia, then slots
// 1 to 3, Tucson layout in hundredths) and "PY_Chrons.prn" (study::write_py_chrons).
#pragma once

namespace yamal1 {

// study::py_cols2 for slot detdata::cf: the set's band filter.
void py_cols2(int n);

// The study; idb is 1 again at its end.
void py_cols();
// The tree-level means of each band (slots 5 to 19) in four panels from 900 to 2006.
void py_colsd();
// The two standard errors of each band (slots 21 to 36), the four chronologies side by side.
void py_sits2d();

} // namespace yamal1
