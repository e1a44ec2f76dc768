// Series order: the permutation detdata::tre by the sort code detdata::tst, with the sort keys
// in detdata::tso. Series are never moved in the store; the RCS groups, the tree menus and the
// writers follow tre.
#pragma once

#include "core/array.h"

namespace stand {

// Sorts the series of the store by detdata::tst (1 store order ... 7 last year), with the pith
// offset (detdata::poo = 1) where the code uses it. Afterwards tre(k) is the series at sort
// position k and tso(k) its key, ascending.
void tree_sort();

// Growth-rate key of series 1..nc into key(1..nc): the tree's radius (sum of its ring widths,
// plus the pith offset distance with the pith offset on) over the radius the mean tree reaches
// at the same age.
void growth_rate(core::Span1<double> key);

// Sorts key(1..n) ascending in place; index(k) is the input position of the key now at k.
// Equal keys end up in the reverse of their input order.
void pair_sort(int n, core::Span1<double> key, core::Span1<int> index);

} // namespace stand
