// Set 9's synthetic sine-signal population: trees built from the signal-free ring values of the
// measured Yamal trees, placed at new start years and multiplied by a known 2000-year sine, then
// standardised by one-, two- and three-curve signal-free RCS and as mean ring width, to show how
// much of the signal each brings back (entries 66, 67: rcs_fig12 variants 1, 2; entry 68).
//
// Bank layout: slot 99 the signal s(t) = 1 + sin(t pi / 1000) / 5 in rows 1..4000 (row t = year
// t), slot 100 a copy that the generator and the drawings read; slots 9, 11, 13 the one-, two-
// and three-curve chronologies, 15 the mean ring width; slot 2 the Yamal signal-free chronology.
// The RCS curves (mval, mcnt, sly) stay those of the three-curve run.
#pragma once

#include "core/rng.h"

namespace scand {

inline constexpr int kPopTrees = 4400, kPopYears = 4000, kSignalSlot = 100;

// Replaces the store's source trees (with their signal-free values in fx) by a population of
// about ntree trees over years 1..nyear, their rings the signal of bank slot `slot` times the
// drawn source's signal-free values; draws ntree + 1 numbers from `rng`. Without source trees,
// or past the store's capacities, it says so, leaves the store and returns false.
bool rcs_randsf(int ntree, int nyear, int slot, core::Rng& rng);
// Variant 1 no tree adjustment, 2 "Mean Single"; any other variant is refused with a message.
void rcs_fig12(int variant);
// The three-curve run alone, no tree adjustment.
void rcs_fig14();
void rcs_fig12d();
void rcs_fig13d();
void rcs_fig14d();

} // namespace scand
