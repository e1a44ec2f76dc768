// The signal-free table of the merged Qinghai files: each tree's indices divided by the
// chronology of slot 1 in the same year, laid out by chronology row (year cfy(1) + j - 1) and
// tree, with the rings' present flags. Shared by the cluster, correlation-matrix and
// extreme-year studies.
#pragma once

#include "core/array.h"

namespace china {

// First sets crn(j, 1) to 1.0 in every row j = 1..cyr(1) whose sample depth num(j, 1) is below
// `min_depth` (those rows keep 1.0 afterwards), then fills q and f, sized cyr(1) rows by nc trees:
// f(j, i) the present flag of tree i's ring in row j (0 where it has none), q(j, i) its index
// divided by crn(j, 1) (0 where absent or where the chronology is 0).
void sf_table(int min_depth, core::Mat1<double>& q, core::Mat1<int>& f);

} // namespace china
