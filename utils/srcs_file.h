// The signal-free RCS curve file of a raw data file: the tree-by-tree choice of RCS curves
// ("Select RCS") with the options it was made under and the smoothed curves, kept so that a
// selection can be saved and loaded again.
//
// Layout (text, numbers right-aligned in their columns):
//   1-7      srcno, itn, rdt, ind, sfo, poo, trc: the value in columns 1-2 and a description
//   8-9      headings "Tree        Build  Detrend", "              RCS  Tree"
//   then     one line per series in store order: name 1-12, trr (curve built, 0 none) 13-16,
//            trm (curve that detrends it) 17-20
//   then     the title "Smoothed SRCS Curve Values and Counts" and a curve heading (122 wide)
//   then     "Start" and "End  " with the first and last class of curves 1..srcno and 12, 8 columns
//            each; then one line per class c = 1 .. last class of curve 12: c in 5 columns and,
//            for curves 1..srcno and 12, the smoothed value in thousandths (6 columns) and the
//            ring count (4 columns). Classes are cambial ages, or 1-mm radius classes when trc is 2.
//
// Module data read and written: the option codes and srcno, detdata::trr, trm, and the curve
// tables msmo/mcnt/sfy/sly (or dsmo/dcnt/dfy/dly); one thread drives the menus that call these.
#pragma once

#include <string>

namespace crcsutil {

// Name of the curve file of the current raw data file (list entry cf): the name up to its last
// "." at the third character or later, followed by "src"; without such a ".", the whole name
// followed by ".src". At most 60 characters, unless cutting would give the raw file's own name.
std::string srcs_file();

// Writes the curve file of the current raw data file from the current options, assignments and
// curves, replacing an old one. A failed open or write shows the error box (nothing more is
// written). Returns true when the whole file was written (noted as this run's: stand::note_saved).
bool write_srcs();

// Reads the curve file of the current raw data file. Only a complete, valid file is applied: the
// seven options (with their button labels), trr and trm of every series, and the curve tables
// (cleared first; the raw curve equals the smoothed one; the flags follow the counts; curves
// above srcno empty). A file that cannot be read, lists another tree than the store's at any
// line, or gives a curve number or class outside its range shows its message and changes
// nothing. An invalid option code, or a class line out of sequence, stops the program
// ("ITN invalid  4", "Years wrong ...") before anything has changed. True when applied.
bool read_srcs();

} // namespace crcsutil
