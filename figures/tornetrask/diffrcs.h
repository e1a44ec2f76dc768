// RCS standardisation by differences: each ring's index is its measurement minus the value of its
// group's regional curve at its cambial age (not their ratio), rescaled by the mean ratio of
// measurement to curve, with its own curve groups and signal-free passes (each subtracting the
// previous final chronology). A procedure of this module that no entry runs. Works on the
// series store, the option codes (sfo, sfono, src, srcno, tst, gtr, idt, cf, cdsp, poo) and the
// current chronology: columns 1..cur the groups, column 12 the final chronology, which also goes
// to bank slot cf. Raw values are used as read (no transform).
#pragma once

namespace vantle {

// The whole standardisation: tx = fx = x; groups; one pass, plus up to sfono signal-free passes
// with sfo 2 (ending once no year of column 12 moves by 0.001 or more); spreads of the curves;
// the smoothed chronologies (stiffness cdsp); column 12 into slot cf. src 3 (curves chosen per
// tree) is refused with a message, as is a span of more than 10000 years.
void detdiff();
// Chronology span, tree sort, curve groups (src 1 one group, src 2 srcno groups of the sorted
// series), ring counts by year and by cambial age, group spans. False (after its message) for
// src 3.
bool multi_diff();
// One pass: age curves from fx, the levels against curve 12 for the "Mean Single" tree
// adjustment (gtr 4 in Kesta, 3 in Sylvor), expected values, difference indices, tree
// adjustment, common level, chronologies.
void det_sf_rcsdiff();
// cx of every ring: its group's smoothed age curve at the ring's cambial age (held at the
// curve's ends; curve 12 for a group without rings).
void rcs_detdiff();
// dx = tx - cx for every ring.
void tree_inddiff();
// Group chronologies of dx (columns 1..cur); column 12 a copy of group 1 (mean and spread) with
// one curve, else the mean of all indices.
void rcs_crndiff();

namespace detail {
// Passes run by the last detdiff and the largest change of column 12 at pass q (2 ..).
int detdiff_passes();
double detdiff_change(int q);
} // namespace detail

} // namespace vantle
