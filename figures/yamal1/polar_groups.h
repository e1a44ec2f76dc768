// The Polar Urals groups: modern, sub-fossil and update trees, each group one ring-width file
// and one density file under "../../raw/polar/poula/".
//
// pu_sepx detrends the three ring-width files together into slot 1 and averages the tree indices
// into position slots on slot 1's rows (row r is year cfy(1) + r - 1): slot 3 all trees, 4
// modern, 5 sub-fossil, 6 update; then the same for the density files into slot 11 and slots
// 13-16 on slot 11's rows. A mean slot's cfy and cly are the first and last row of its series
// (missing rings included), a group without series 3000, -1000 (length -3999); a row without
// present rings is missing (0, count 0, flag 0). Count rows 1-3 of slot 2: the series in the
// store after each ring-width file; rows 4-6 the same for the density files. Files in cnam(1..6),
// labels in cnam(21..26). The store ends holding the density series; cf is left at 11.
//
// Entries 31 "(31) P01 Polar Sites 100_yr", 32 "(32) P02 Polar 100_yr MXD/TRW" and 34 "(34) P04
// Polar RCS MXD/TRW": P01 smooths the group slots in place (10-year spline over their rows with
// rings); P02 and P04 keep them and put z-scores (mean 0, SD 1 over the flagged rows of each
// group, then a 10-year spline) in slots 24-26 (from 4-6) and 34-36 (from 14-16): year slots of
// their own (row 1 the group's first year, counts and flags of the group). Title in cnam(30).
//
// Entry 33 "(33) P03 Polar Sites RCS": the groups of one signal-free RCS run, smoothed at 50
// years over their rows with rings, beside each file's own one-curve RCS run without
// signal-free processing in slots 21-26 (year slots, smoothed at 50 years).
#pragma once

namespace yamal1 {

// The group separation under the caller's options. False when the study ended (a missing file,
// a file without series, a span over the slots' rows): its message shown, the slots as they were
// left by what ran before.
bool pu_sepx();

// Entry 31: a 100-year spline per series, signal-free; the groups smoothed in place.
void pu_sep100();
// Entry 32: as entry 31 without the smoothing, the groups z-scored.
void pu_sep102();
// Entry 34: one signal-free RCS curve, the groups z-scored.
void pu_sep2();
// Entry 31's figure: a) ring-width groups, b) density groups.
void pu_sep100d();
// Entries 32 and 34: one panel per group, its ring-width and density z-scores over the ring-width
// group's years above its sample counts.
void pu_sep2d();

// Entry 33.
void pu_sep();
// Entry 33's figure: a) separate ring-width chronologies, b) ring-width groups, c) separate
// density chronologies, d) density groups, all over slot 1's years.
void pu_sepd();

// Slot `to` := the `years`-year spline of position slot `from` over its rows cfy..cly with rings
// (a row without rings takes the fit of the next one), with from's span, counts and flags; rows
// outside the span cleared. `to` may be `from`. Nothing but the clearing for an empty span.
void smooth_span(int from, int to, int years);

} // namespace yamal1
