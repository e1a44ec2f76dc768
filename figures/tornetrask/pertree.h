// Per-tree density (MXD) against ring width (TRW) (entries 28 to 30): every tree's RCS indices
// relative to the chronology, smoothed by a 30-year spline and brought to z-scores over the set,
// drawn against cambial age, 22 trees a page. The density series are matched to the ring-width
// series by name. The pieces shared with the divergence study (entry 37) are here too.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace vantle {

// A set of series kept by a study after the store has been replaced: each series' name, first
// and last year, ring count, pith year and start in `v` (1-based, as in the ring pool), and
// the values and presence flags of its rings.
struct TreeSet {
    std::vector<std::string> name;
    core::Vec1<int> first, last, rings, pith, start;
    core::Vec1<double> v;
    core::Vec1<int> ok;
    int size() const { return static_cast<int>(name.size()); }
    bool operator==(const TreeSet&) const = default;
};

// For every ring of the store: its index dx over the chronology value of its year in slot 1 (0
// where that is 0), each series smoothed by a 30-year spline, then z-scored over the present
// rings (mean 0, sample standard deviation 1; all 0 when the spread is 0). Into out(1..N).
void relative_z(core::Vec1<double>& out);
// The store's layout with the values of `values` (pool positions) and the presence flags.
TreeSet keep_set(const core::Vec1<double>& values);
// For each series 1..nc of the store, the number of the first series of `set` with the same
// name (trailing blanks aside), 0 when there is none.
core::Vec1<int> twins(const TreeSet& set);

// The study: densities "../../raw/torn/S88.mxd", then ring widths "../../raw/torn/S88.raw"; the
// ring-width set stays loaded with its values in ax, the densities in the study's own copy.
void ind_rcs();
// Page 1 trees 1-22, page 2 23-44, page 3 45-66 of the ring-width store.
void ind_rcsd(int page);
// The density set kept by the last ind_rcs.
const TreeSet& ind_rcs_density();

} // namespace vantle
