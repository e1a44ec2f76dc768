// Regional curve standardisation (RCS): the curve groups, and the regional curves by cambial age
// and by 1-mm radius class with their smoothing. The series are split into up to 11 groups
// (one curve, equal groups of the sorted series, or groups chosen per tree); every pass of the
// RCS detrending rebuilds the curves from the signal-free values fx of the series that build
// them. Curve 12 is built from every series that builds a group curve.
//
// The cambial age of ring t of series i is a0 + t - 1, with a0 = fy(i) - pth(i) + 1 when the pith
// offset is used (poo 1), else 1. The radius class of a ring is the radius before it, rounded to
// the nearest integer (halves away from zero); the radius starts at the pith offset distance
// pthr(i) (poo 1) or at 1.0 mm and grows by the ring's width x, present or missing. Ages and
// classes outside the tables (1 .. max_classes()) count as the nearest end row. A curve without
// any age (or class) has first and last row 0.
#pragma once

#include <cmath>

namespace stand {

// Groups (trr, trm, cur), sample depths by group (xnum, cok, ccnt), group spans (xfa, xla, xaa),
// ring counts by age (mcnt, mok, sfy, sly) and, for radius-class curves, by class (dcnt, dok,
// dfy, dly). Sorts the series first (tst outside 1..4 becomes 4). A group without series has
// xfa 1, xla 0 and length xaa 0.
void multi_alloc();
// Age curves of groups 1..cur and 12 from fx: the mean by age (an age without rings inside the
// curve's range takes the mean of the age before it), then smoothed by rcs_asmooth.
void rcs_age();
// Smooths age curve j (1..12) into msmo by the smoothing code rdt; constant after its last age
// to the end of the table, and at least 0.02 from its first to its last age.
void rcs_asmooth(int j);
// Radius-class curves of groups 1..cur and 12 from fx, as rcs_age.
void rcs_diam();
// Smooths radius-class curve j into dsmo, as rcs_asmooth but without the 0.02 floor.
void rcs_dsmooth(int j);
// Cambial ages (radius classes with radius-class curves) at which every curve 1..srcno has at
// least 10 rings: the first and the last. When there is none, "Insufficient trees for Ring
// transform" is shown and the ring transform is switched off (gtr 1).
void gtrrange(int& first, int& last);

// The RCS codes as the engine takes them: the curve kind trc (1 age, 2 radius class, 3 both),
// the smoothing rdt (1..7) and the curve count src (1..3); a code outside its values counts as 1.
int curve_kind();
int smoothing_kind();
int curve_count_kind();

// Cambial age of the first ring of series i (it may lie outside the tables), and the radius
// (mm) before it.
long first_age(int i);
double first_radius(int i);
// Table row of an age or class number: forced into 1 .. cap as core::clamp_row does (kept
// inline here for the loops over every ring).
inline int table_row(long a, int cap) { return a < 1 ? 1 : (a > cap ? cap : static_cast<int>(a)); }
// Table row of the radius class of a radius in mm: the nearest integer, halves away from zero,
// then forced into 1 .. cap (a radius below 0.5 mm is class 0 or less, counted in class 1).
inline int class_row(double radius, int cap) {
    if (!(radius >= 0.5))
        return 1;
    if (radius >= cap)
        return cap;
    return table_row(std::lround(radius), cap);
}

} // namespace stand
