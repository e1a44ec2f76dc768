// Divergence against expected growth (entry 37): the density series of S88 aligned at their last
// ring, the mean signal-free density beside the mean of the RCS curve's expected values, ring by
// ring; and every tree's relative index over calendar time, ring width and density, the last 40
// years of each tree set off. Writes "S3.col" and "S3_ind.raw".
#pragma once

namespace vantle {

// idt: the detrending code of both reads (the dispatcher passes -2, RCS). Leaves the end-aligned
// table in rows 1..1000 of slots 30 (mean signal-free density, count of trees in the count
// column) and 31 (mean expected density), row 1000 the last ring of every tree; a series of
// more than 1000 rings enters with its last 1000 (one message counts them). The ring-width set
// stays loaded with its relative indices (z-scores) in ax; the densities' are kept apart and
// matched to the ring-width series by name.
void old_div(int idt);
// The three panels.
void old_divd();

} // namespace vantle
