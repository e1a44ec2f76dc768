// The Polar Urals update sites: six ring-width files and five density files, read site by site.
//
//   site  ring width (read_uu)                       density (read_uum)                       label
//   1     ../../raw/polar/poula/pou_la_mod.raw        ../../raw/polar/poula/pou_la_modadj.mxd  Pou_la_mod
//   2     ../../raw/polar/poula/pou_la_stem.raw       ../../raw/polar/poula/pou_la_stem.mxd    pou_la_stem
//   3     ../../raw/polar/poula/polustem.raw          ../../raw/polar/poula/polurulaxadj.mxd   Polustem /
//   Polurula 4     ../../raw/polar/purla/purlasim.raw          ../../raw/polar/purla/purlaxadj1.mxd Purlasim
//   5     ../../raw/polar/purla/purlasi_scm.raw       ../../raw/polar/purla/purlaxadj2.mxd     Purlasi-scm
//   6     ../../raw/ural/russ001.rwl                  (none)                                   Russ001
// Paths in cnam(k), labels in wnam(20 + k); the density reader leaves wnam(26) as it was.
//
// Entries 37 "(37) P10 TRW 100-yr/sep RCS" and 38 "(38) P11 MXD 100-yr/sep RCS" (kind 1 ring
// width, n = 6 sites; kind 2 density, n = 5): one signal-free RCS curve over all sites into slot
// 4n + 1, then a signal-free 100-year spline per series into slot 4n + 2. Site k's mean spline
// index in slot k and mean RCS index in slot n + k, position slots on slot 4n + 2's rows (cfy, cly
// of slot k the site's first and last row; num its present rings); their 10-year splines over
// the rows with rings in slots 2n + k and 3n + k. Data-set tag "TRW" or "MXD" in wnam(41).
//
// Entries 39-42: the site template (one curve, two curves, each site file alone) with the
// depth-weighted mean of the separate chronologies in slot 82 and slots 80-82 smoothed at 50
// years; titles in cnam(41..44). Entries 39 "(39) P12 sep/1/2 RCS no root" and 41 "(41) P14 MXD
// RCS curves" draw the curves by ring age; 40 "(40) P13 sep/1/2 CRN no root" and 42 "(42) P15
// MXD Chronologies" the chronologies by year.
//
// Entry 43 "(43) P16 MXD pou_la_Mod": entry 42's study, then the sites' spans to "zzz.prn": five
// lines (A8,3I6) of label, first and last ring age and number of ages; an empty line; five
// lines (A20,3I6) of label, first and last calendar year and number of years.
#pragma once

#include "core/array.h"

namespace yamal1 {

// Names all six ring-width sites (five density sites), empties the store and reads the first n
// (clamped to the reader's sites): ns(k) the series in the store after site k. False when the
// study ended (a missing site file or one without series).
bool read_uu(int n, core::Vec1<int>& ns);
bool read_uum(int n, core::Vec1<int>& ns);

// Entries 37 (kind 1) and 38 (kind 2): the study and its four panels, 1601-2005.
void uu_sep100(int kind);
void uu_sepd(int kind);

// Entries 39-42: the study (kind 1 ring width, 2 density), the curves by ring age and the
// chronologies by year.
void figuu(int kind);
void figuurd(int kind);
void figuucd(int kind);

// Entry 43: the density study and its table, then three sites' chronologies.
void figuuz();
void figuuzd();

} // namespace yamal1
