// Index spread and site means of the Qinghai site group after signal-free RCS with one or four
// curves (entries 61, 62, 66, 67). The site study leaves each site's mean index by year (slots 3
// to 9, at positions of slot 1) and mean signal-free ring width by age (slots 10 to 16); the
// spread study leaves, from the first year with more than 3 trees, the yearly mean index (slot
// 2), the spread of the indices (slot 3), the spreads in the order of the means (slot 4) and the
// spread scaled by the mean (slot 5).
#pragma once

#include "figures/china/sites.h"

namespace china {

// n 1: one RCS curve; n 2: four curves. Each reads the seven sites, sets its options (signal-free
// RCS) and titles (cnam(20), cnam(21)) and runs its computation.
void bbb_group(int n);
void bbb_sdev(int n);

// Detrends the store into slot 1, then the means of sites 1..nf (series ns[s - 1] + 1 to ns[s]):
// slot s + 2 the mean index by year at positions of slot 1, slot s + 2 + nf the mean signal-free
// width by age (fy - pth = age of the first ring), both over present rings and smoothed (50
// years); cfy/cly their first and last position or age. Rings of an age below 1 or beyond the
// slots are left out, counted in one message.
void bbb_group1(const SiteCounts& ns, int nf);

// Detrends the store into slot 1 and forms the index spread from the first year with more than 3
// trees (slot 1 moved to start there): a year of one tree has spread 0 and no bar, a year of no
// tree is missing.
void bbb_sdev1();

// The figures: mean growth by age (or the four RCS curves) and the site means by year; the mean
// index with its spread by year, sorted on the mean and scaled by it.
void bbb_groupd(int n);
void bbb_sdevd();

namespace detail {
// Slot 4 rows 1, 2, ...: the spreads (slot 3, with their flags) of the rows 1..n that have a
// mean (okc of slot 2), in the order of their ascending means; the rows after them missing.
void sort_spreads(int n);
} // namespace detail

} // namespace china
