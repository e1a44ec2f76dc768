// Running RBar and EPS of one data set: the series store is detrended twice, by the RCS options
// set by the caller (chronology slot 1) and by a w-year spline (slot 4), and for every window of
// w years whose years all lie between the first and last year with more than 3 series, the
// mean correlation of the series pairs covering the window is found for both kinds of indices
// and turned into the expressed population signal (EPS) for the sample depth of the centre year.
//
// Slots (row i = position i of slot 1, year cfy(1) + i - 1):
//   1 RCS chronology, num(., 1) its sample depth    4 spline chronology
//   2 standard deviation of the RCS indices          5 the same of the spline indices
//     okc(i, 2) = sample depth of slot 1 above 3;      cfy(2), cly(2), cyr(2): first and last
//     window centre and their span, as positions     3, 6: slot 2 / slot 1, slot 5 / slot 4
//   at the window centres j:
//   8 spline RBar, num(j, 8) pairs     11 RCS RBar, num(j, 11) pairs
//   9, 10, 12, 13 window means of slots 5, 6, 2, 3    14 = 12 / 9, 15 = 13 / 10
//   16 spline EPS, 17 RCS EPS, 18 RCS EPS of the depth scaled by slot 14, 19 the same by slot 15
// A 0 divisor gives 0 throughout.
//
// Two forms share it: the Tornetrask running-EPS study (Study) and the RBar and EPS report
// (Report), which tests the index kind for slots 3 and 6, clears the pair counts first, skips
// centres of 3 series or fewer, divides the window means by the flagged years of the window and
// flags okc(., 8) where both pair counts are above 0.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/utils_data.h"

namespace crcsutil {

// The RCS indices of every ring, kept while the spline run replaces the store's indices dx.
// Written by eps_detrend only (utils_data.h).
inline core::Vec1<double>& eps_rcs = data.eps_rcs;

enum class EpsMode { Study, Report };

// Positions in slot 1: the first and last year with more than 3 series (0 when none) and the
// first and last window centre (c1 > c2 when no window fits).
struct EpsSpan {
    int first = 0, last = 0;
    int c1 = 1, c2 = 0;
};

// n r / (r (n - 1) + 1) for r above 0.01, else 0 (0 too for a divisor of 0).
double eps_value(double r, double n);

// Both detrendings (RCS into slot 1, the w-year spline into slot 4) and slots 1 to 6; cf is 1
// and idt is w afterwards.
void eps_detrend(int w, EpsMode mode);
// The windows over the detrended store: slot 2's centre fields and slots 8 to 19. Without a year
// of more than 3 series it says so in a message and computes no window. Each pair's sums slide
// from one centre to the next within blocks of centres, which large sets share among threads;
// the results do not depend on them.
EpsSpan eps_windows(int w, EpsMode mode);

// The table row of window centre j "(4I6,2F8.2,4F7.2)": year, sample depth, the two pair
// counts, spline and RCS RBar, EPS of slots 16 to 19.
std::string eps_row(int j);

// The RBar and EPS report: eps_detrend and eps_windows (Report) of the store with the caller's
// RCS options, cf 1, then the report on the open file `report` (its name for error boxes):
// title line wnam(61) and cnam(61), the ranges, legends, one row per computed centre, then the
// chronologies and standard deviations of slots 1 to 6 year by year.
void eps_prep1(int w, stand::OutFile& report, std::string_view name);

// The two-panel figure of the windows: running RBar of slots 8 (colour 15) and 11 (colour 12)
// above, EPS of slots 16, 17 and 19 (colours 15, 12, 9) over the sample depth of slot 1 below,
// at the window centres cfy(2) to cly(2) - 1 (the last centre is not drawn), each panel's legends
// right of it. With fewer than two such centres only the two frames are drawn, over the years of
// slot 1.
struct EpsLook {
    int right;               // right edge of both boxes
    double rbar_lo, rbar_hi; // y range of the RBar panel
    int eps_top, eps_bottom; // box of the EPS panel
    double eps_lo, eps_hi;   // its y range
    int width;               // line width of the curves
    bool gaps;               // leave gaps where okc(., 8) is 0
    struct Title {
        std::string text;
        int dx; // from grl, 45 units above the RBar box
    };
    std::vector<Title> titles;
};
void eps_draw(const EpsLook& look);

// The legends of an EPS panel's three curves (spline in colour 15, RCS in `rcs`, the adjusted RCS
// EPS named `adjusted` in `adjusted_colour`), one above the other right of the current box (grr,
// grt) past its sample-depth scale (crcsutil::beside_frame), from 20 under its top.
void eps_legends(const std::string& adjusted, int rcs = 12, int adjusted_colour = 9);

} // namespace crcsutil
