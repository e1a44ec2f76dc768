// The regression report: the results of one run drawn as text lines in the window and, with the
// journal on, appended to "Journal.prn" (created when missing).
#pragma once

#include "compare/regression.h"

namespace chron {

// Draws the report of a run on n valid years from y = 100 down, 45 units a line; a line that
// would start below y = 2000 first waits for a key, clears the window and starts again at the
// top. With detdata::journal 1 every line (its first L characters after one blank) goes to
// the journal too. A statistic that is not finite is written as asterisks over its field. Each
// predictor's line names it with its whole 20-character name.
void rg_repj(int n, const RegFit& fit);

} // namespace chron
