// The save menu: writes the current results to files. The chronology file (Tucson chronology or
// column format, new or appended) holds the items chosen on buttons 211-218; the series files
// (Tucson, Heidelberg or compact layout) hold the ring-pool arrays chosen on buttons 219-224,
// with the pith file beside the raw widths, the series in the order of the tree sort.
//
// "Save CRN" hands stand::save_crn what its buttons and fields choose (a stand::CrnSave);
// "Save RAW" hands stand::save_data the arrays chosen on buttons 219-224 (a stand::DataSave);
// the layout, directory and name come from rft and dirr/namr. A typed directory or name of fewer
// than three characters goes back to its default ("work", "crns", "rawdata"), except that "."
// and "./" are the working directory; a directory takes up to 120 characters, a name only its
// first 20 (the field then shows those). A name refused or cut is said. A save makes the
// directory it names when missing and says "Saved <file>: <what>" for each file written. Only the
// choices the screen offers are written: a hidden one keeps its On state for when it is offered
// again. With no offered choice on, a save opens no file and says what to turn on. With an
// option changed since the last calculation ("Calc CRN" marked, detdata::bred), the chronology
// and the calculated series are not saved: the save says "Calc CRN first" and opens no file.
#pragma once

namespace kestaprocs {

// The menu's buttons.
inline constexpr int kSaveExit = 199;
inline constexpr int kCrnFormat = 200, kCrnAppend = 201, kCrnDir = 202, kCrnName = 203, kSaveCrn = 204;
inline constexpr int kRawFormat = 205, kSaveRaw = 206, kRawDir = 207, kRawName = 208, kTreeSort = 209;
// Choices of the chronology file: RCS curves by age, the chronology by year, all RCS groups.
inline constexpr int kRcsMean = 211, kRcsSmooth = 212, kRcsSd = 213, kRcsErr = 214;
inline constexpr int kChron = 215, kChronSd = 216, kChronSmooth = 217, kMultiSeries = 218;
// Choices of the series files: measurements (with the pith file), signal-free measures,
// autoregressive indices; 219 to 224 in all.
inline constexpr int kTreeMeas = 219, kSigFreeMeas = 221, kTreeArInd = 224;

// Runs the save menu until "Exit" (or 10000 passes). The RCS curve items are offered only with
// RCS detrending, "Save Multiple Series" only with several RCS curves (it is switched off when
// hidden), the signal-free measures only with signal-free detrending and the autoregressive
// indices only for a residual or ARS chronology.
void save_menu();

} // namespace kestaprocs
