// Alterations of the measured rings that the method studies lay over real trees to see how a
// standardisation answers a known change: a step in growth from a fixed year, and a straight
// trend line over the calendar years applied as a tilt, a tilt that keeps each tree's total, or a
// change of level alone. Each works on the raw ring values detdata::x of the series in the store;
// a study reads its file again before every alteration, so they never add up.
#pragma once

namespace study {

// Multiplies the rings of series i from the later of its first year and `year` through its last
// year by `factor`, when that later year is earlier than the last year; otherwise (a series ending
// before or in `year`, or a one-ring series starting after it) the series is left as it is.
// Returns whether it was altered.
bool step_series(int i, int year, double factor);
// step_series for every series of the store.
void step_alter(int year, double factor);

// Chronology slot `slot` := a straight line over the n years first..first + n - 1 that equals 1
// at element h + 1 (h = n / 2, truncated): element i is 1 + slope * (i - 1 - h), every element
// flagged present. Nothing but the span (cyr 0) for n below 1; n is capped at the slot's rows.
void trend_line(int slot, int first, int n, double slope);

// How a trend line alters a tree.
enum class Tilt {
    plain = 1,    // x := x * t
    keep_sum = 2, // x := x * t, then scaled back to the tree's measured sum
    level = 3,    // x := x * (sum of x) / (sum of t * x): the level change alone, the shape kept
};
// Alters every series of the store by the trend line in slot `slot`, the ring of year y taking
// the line's element for y (a ring outside the line's span takes 1). A scaling whose divisor is 0
// gives 0.
void tilt_alter(int slot, Tilt how);

} // namespace study
