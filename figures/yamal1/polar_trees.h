// The Polar Urals trees one by one, and Fig5: the groups with and without root samples.
//
// Entries 35 "(35) P08 Polar Indiv trees" (kind 1, ring width) and 36 "(36) P09 - Individual
// MXD" (kind 2, density): the modern, sub-fossil and update files of the kind detrended together
// by one signal-free RCS curve into slot 1; each tree's mean index over its present rings in ax
// (the same value at each of its rings; 0 for a tree without present rings), its indices dx
// replaced by their 100-year spline. Count rows 1-3 of slot 2: the series after each file. The
// class of tree i, also its colour, in num(i, 3): 11 modern, 2 sub-fossil, 5 sub-fossil root (the
// last min(3, sub-fossil series) trees of file 2), 9 update stem, 12 update root.
//
// Update header file "../../raw/polar/poula/polurula.prn": 4 heading lines, then one line per
// update tree in the update file's order: columns 1-8 its name, 60-63 its type ("stem" for a
// stem sample, anything else a root). A name that differs from the tree's shows "fail " and
// both names; the tree is classed by the line all the same. A missing or short file ends the
// study.
//
// Entry 6 "( 6) Fig5 Root or Not": the stem-only files (pou_la_stem.raw, polustem.raw,
// pou_la_mod.raw) under one signal-free RCS curve from the default options into slot 80, their
// means in position slots 83-85 on slot 80's rows (50-year smooths in 86-88; count rows 1-3 of
// slot 82: series after each file); the group separation under one RCS curve (groups 4-6
// smoothed at 50 years into 34-36) and under a 100-year spline (groups 4-6, smoothed at 10 years
// in place); then entry 35's study. Writes the group counts by year to "Fig5.col": lines of
// I6 fields, slots 1-6 then 80-85 (slot, cfy, cly, cyr), years 778-871 (year, counts of slots 1,
// 4, 5, 6) and 872-1990 (those, then counts of slots 80, 83, 84, 85), 1225 lines.
#pragma once

namespace yamal1 {

// Entries 35 (kind 1) and 36 (any other kind): the study and its figure (a) mean indices,
// b) 100-year smoothed indices, c) the chronology's spread over its sample counts).
void pu_indiv(int kind);
void pu_indivd(int kind);

// Entry 6: the study and its six panels.
void fig5();
void fig5d();

} // namespace yamal1
