// Tree correlation matrices of the merged Qinghai files (entries 34 to 36): every pair of trees'
// signal-free indices correlated over their common years (first stage), every pair of trees'
// columns of that matrix correlated over the other trees both have (second stage), each tree's
// mean second-stage correlation with two fixed groups of trees, and "zzz.prn" ranking the trees by
// the first group's mean, then the second-stage matrix in blocks of 25 columns.
//
// Slots (row = tree number): 4 and 5 the count and mean against group A and B; 6 the group-A
// means sorted ascending with the trees in rank order in its counts. Slot 1 keeps 1.0 in the rows
// of fewer than 4 series.
#pragma once

#include "core/array.h"

namespace china {

inline constexpr int kCorrYears = 3700; // chronology years the studies take
inline constexpr int kCorrCommon = 51;  // least common rows (years, or other trees) of a pair

// Correlation of a and b over the rows r with both flags 1, into `out` with flag true; no value
// (false) with fewer than kCorrCommon such rows or without spread in either series there. Rows
// lo..hi only.
bool pair_corr(core::Span1<const double> a, core::Span1<const int> fa, core::Span1<const double> b,
               core::Span1<const int> fb, int lo, int hi, double& out);

// A symmetric matrix of trees with its flags (1 where the pair has a value).
struct CorrMatrix {
    core::Mat1<double> v;
    core::Mat1<int> f;
    explicit CorrMatrix(int n) : v(n, n), f(n, n) {}
};

// Both stages on the signal-free table q with flags f (rows, then the nt trees): cor the pairs'
// correlations over their common rows, cor2 the correlations of the pairs' columns of cor over
// the other trees flagged for both.
void corr_stages(const core::Mat1<double>& q, const core::Mat1<int>& f, CorrMatrix& cor, CorrMatrix& cor2);

// Entry 34: "../../raw/bbb/Allm.raw" (430 trees at most), groups 1-9 and 22-25.
void bbb_tcor();
// Entry 35: the same without the rings of the years before 500.
void bbb_tcor5();
// Entry 36: "../../raw/bbb/bbb1/All_Midm.raw" (280 trees at most), groups 223-260 and 22-25.
void bbb_mcor();

} // namespace china
