// The spread of the tree indices year by year behind a chronology: each year's mean index and
// standard deviation, the deviations ordered by the mean, and the deviation relative to the
// mean, as the index-distribution studies of several figure sets take them.
#pragma once

#include "core/array.h"

namespace study {

// Which years the spread keeps and which have a deviation, by their count of present rings.
struct CountRule {
    int first = 4;  // the results start at the first year with at least this many rings
    int spread = 2; // a year with fewer rings has deviation 0 (below 2 there is none anyway)
};

// The spread of values (one per ring of the pool, as the indices dx) over the present rings
// (xok 1) of the store's series, on the years of chronology slot 1. Rows 1..cyr(1) of slots 2
// to 8 are cleared first. The rows from the first year with at least rule.first rings move up to
// row 1 in slots 1 to 5 (values, counts, flags; the rows after them cleared), cfy(1) moves to
// that year and cyr(1) to the rows kept; cly(1) stays. Then per row: slot 2 the mean and, in its
// count, the number of rings; slot 3 the deviation (study::spread, its 0.001 floor; 0 below
// rule.spread rings); slot 4 row i the deviation of the year with the i-th smallest mean (equal
// means: the later year first); slot 5 slot 3 over slot 2 (0 where the mean is 0). A year
// without rings is missing (flag 0, value 0) in slots 2, 3 and 5. Slots 2 to 5 take slot 1's
// first and last year and length. Returns the rows kept: 0 when no year has rule.first rings.
int year_spread(core::Span1<const double> values, const CountRule& rule);

// The top panel of an index-spread figure: the mean index of slot 2 over the ring counts, rows
// 1..cyr(1) from cfy(1) to max(cly(1), cfy(1) + 1) in the frame grl..grr, 140..380, y from
// `bottom` to `top` under the label `ylabel`, no year labels, with cnam(21) and wnam(21) above.
void mean_index_panel(const char* ylabel, double bottom, double top);

} // namespace study
