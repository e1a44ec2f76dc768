// Site chronologies of the merged file of 19 sites (entry 31): the mean index of each site's and
// each of four regions' present rings by year, and a figure of the four regions from 1801.
//
// Slots, rows of slot 1 (year cfy(1) + j - 1): 1 the 30-year-spline signal-free chronology of all
// trees; 2 to 20 sites 1 to 19; 21 to 24 regions 1 to 4. Value the mean index, count the present
// rings, flag 1 where the count is above 0 (a row without rings holds 0, flag 0).
#pragma once

#include <array>

namespace china {

inline constexpr int kSitTrees = 419; // trees of the merged file, site after site

// Site k holds the trees kSitBounds[k - 1] + 1 to kSitBounds[k]; kSitRegion[k] is its region.
inline constexpr std::array<int, 20> kSitBounds = {0,   9,   37,  59,  85,  134, 160, 186, 217, 228,
                                                   237, 250, 257, 276, 301, 307, 321, 381, 399, 419};
inline constexpr std::array<int, 20> kSitRegion = {0, 4, 1, 1, 1, 2, 1, 3, 1, 2,
                                                   2, 1, 1, 4, 4, 1, 1, 1, 4, 4};

void bbb_sit();
void bbb_sitd();

} // namespace china
