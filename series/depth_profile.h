// The sample-depth profile under a chronology: a filled profile of the number of series behind
// each year, rising from the bottom edge of the graph box (detdata::grl, grr, grt, grb), with a
// count scale of four labels and the caption "Sample" / "Count" right of the box.
#pragma once

#include "core/array.h"

namespace stand {

// Top of the count scale for a largest count m: 50, 100, 160, 300, 500, 900, 1200, then the next
// multiple of 500 strictly above m.
int depth_top(int m);

// The profile of counts(1..n) in page units across the whole graph box, the first count one step
// right of grl and the last at grr, a count of the scale top reaching grt; colour 7, then the
// scale in colour 15 at grr + 8. Leaves colour 15, text height 22 and line width 1. With n < 1
// nothing is drawn.
void plot_trees(int n, core::Span1<const int> counts);

// plot_trees with the scale top taken from the larger of the largest count and `floor`, so that
// panels drawn with one floor share a count scale (a floor of 0 is plot_trees).
void plot_treesq(int n, core::Span1<const int> counts, int floor);

// The same profile in the axis units of the current graph: count i at xs(i), a count of 0 at
// `base` and the scale top `height` above it, in `colour` (text in 15 when the colour is 7).
// Leaves the text height and line width unchanged.
void plot_trees3(int n, core::Span1<const int> counts, core::Span1<const double> xs, double height,
                 double base, int colour);

} // namespace stand

namespace yamal1 {

// plot_trees' profile without its scale or caption, for panels that show the depth unlabelled:
// leaves colour 15, line width 1 and text height 18. With n < 1 nothing is drawn.
void plot_treesnl(int n, core::Span1<const int> counts);

} // namespace yamal1
