// The save menu: writes the current results to files. The chronology file (Tucson chronology or
// column format, new or appended) holds the items chosen on buttons 211-218; the series files
// (Tucson, Heidelberg or compact layout) hold the ring-pool arrays chosen on buttons 219-224,
// with the pith file beside the raw widths, the series in the order of the tree sort.
//
// The choices reach the writers (stand::save_crn, stand::save_data) through module data: cft,
// rft, append, dirc/namc, dirr/namr, tst and the highlight flags of buttons 211-224 (on = 1).
// A typed directory or name of fewer than three characters goes back to its default ("work",
// "crns", "rawdata"); only the first 20 characters of a longer one name the file.
#pragma once

namespace kestaprocs {

// Runs the save menu until "Exit" (or 10000 passes). The RCS curve items are offered only with
// RCS detrending, "Save Multiple Series" only with several RCS curves (it is switched off when
// hidden), the signal-free measures only with signal-free detrending and the autoregressive
// indices only for a residual or ARS chronology.
void save_menu();

} // namespace kestaprocs
