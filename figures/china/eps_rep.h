// Running RBar and EPS of the Qinghai trees in 200-year windows (entries 73 and 74): four-curve
// signal-free RCS indices against signal-free 200-year spline indices, on the trees of DLH and GM
// (variant 1) or of all seven sites (variant 2). The window table and the yearly chronologies go
// to "zzz.prn"; the figure shows RBar and EPS at the window centres.
//
// Slots as crcsutil::eps_windows leaves them (row j = year cfy(1) + j - 1): 1 RCS chronology,
// 2, 3 its spread and spread over chronology, 4-6 the same of the spline run; cfy(2), cly(2) the
// first and last window centre row; 8 to 19 at the centres (8 spline RBar, 11 RCS RBar, 16 spline
// EPS, 17 RCS EPS, 18 and 19 RCS EPS of the depth scaled by slots 14 and 15 squared).
#pragma once

#include <string>
#include <vector>

namespace china {

void eps_rep(int variant);
// The windows of w years over the loaded store (options set, cf 1): the range line, the window
// header and one row per centre appended to `report`.
void eps_rep1(int w, std::vector<std::string>& report);
void eps_repd();

} // namespace china
