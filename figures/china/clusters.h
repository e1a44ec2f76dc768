// Tree clusters of the merged Qinghai file (entry 38): every tree's signal-free indices grouped by
// k-means for k = 3 to 10 clusters; the memberships and a log of every pass go to "zzz.prn".
//
// Slots: 1 the 50-year-spline signal-free chronology (rows of sample depth below 3 set to 1.0);
// 3 to k + 2 the centroids of the last clustering (row j = year cfy(1) + j - 1, counts the
// member trees present); num(i, k + 17), i = 1..nc, the cluster of tree i for k = 3..10.
#pragma once

#include <string>
#include <vector>

#include "core/array.h"

namespace china {

inline constexpr int kMaxPasses = 20;

void bbb_clus();

// Builds the signal-free table of the n rows of slot 1 and the nt trees of the store, clusters it
// for k = 3..10 and stores the memberships; appends the pass logs and the membership table to
// `report`.
void kmeansc(int n, int nt, std::vector<std::string>& report);

// One clustering of nt trees into k clusters (slots 3..k + 2 the centroids), from the start
// partition m(i) = i mod k + 1, moving a tree at once to the lowest-numbered strictly closer
// cluster, for at most max_pass passes; `pass` is left at the last pass run. p(j, i) and x(j, i)
// are the present flags and values of tree i in row j. Appends the start line and one line per
// pass to `log`.
void kmeans(int n, int nt, int k, int max_pass, int& pass, const core::Mat1<int>& p,
            const core::Mat1<double>& x, core::Vec1<int>& m, std::vector<std::string>& log);

} // namespace china
