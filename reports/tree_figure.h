// The tree distribution figure: every series of the store as a bar through time, one row per
// series sorted by pith year or by last year, the estimated part (pith year to first year) in
// colour 9 and the measured rings in colour 12, over the sample depth of bank slot cf.
#pragma once

namespace rfigs {

// Most rows of Sylvor's figure.
inline constexpr int kSylvorRows = 500;

// Sorts the store into detdata::tre by pith year (kind 1) or last year (any other kind); in
// Sylvor the year range and depth of bank slot cf are then taken again from the store.
void kktree(int kind);

// Draws the figure from the store, the order tre and bank slot cf (entries 15, 16 and their
// copies through "Save this plot").
void kktreed();

} // namespace rfigs
