// The seasons of the season-response grids: a season of centre month m and length l covers the
// months m - l/2 .. m - l/2 + l - 1 (l/2 truncated), relative to the ring's year: a month below
// 1 is that month + 12 of the previous year, above 12 that month - 12 of the following year.
// Grid cells hold correlations in hundredths.
#pragma once

#include <vector>

namespace study {

// The months of a season, relative to its year (below 1 previous year, above 12 next year).
std::vector<int> season_months(int m, int l);
// A correlation in hundredths, halves away from zero.
int hundredths(double r);

} // namespace study
