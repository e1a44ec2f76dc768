// Tree-by-tree cohort means (entries 38, 39): two density measurements of the same trees, G08
// (15 old and 14 young trees) and the G11 re-measurement of each, compared over each tree's
// common rings, as sets and by cohort; the report "zzz.prn" and the trees' series side by side.
#pragma once

namespace vantle {

// Reads "../../raw/torn/supp/G08o15.mxd", "../../raw/torn/supp/G08y14.mxd",
// "../../raw/torn/G11o.mxd" and "../../raw/torn/G11y.mxd" (15, 14, 15 and 14 series; another
// count ends the study with a message naming the file); series k pairs with k + 29. Writes
// "zzz.prn"; keeps each pair's common rings in the count column of slot 9 (rows 1-29), the
// cohort groups' first and last series in that of slot 90 (rows 1-8) and their names in
// wnam(63..66).
void mxd_tst();
// Variant 1 the old trees (1-15), 2 the young trees (16-29), each beside its re-measurement.
void mxd_tstd(int variant);

} // namespace vantle
