// Year-by-year bootstrap confidence limits of a bank chronology with bias-corrected and
// accelerated (BCa) percentiles, their smoothing, the shaded band between them, and the two
// normal-distribution routines the BCa step needs (Algorithms AS 66 and AS 111).
//
// The chronology is bank slot detdata::cf; its lower and upper limits go to slots cf + 1 and
// cf + 2, row for row with slot cf (row 1 = year cfy(cf)). Only the limit values are written:
// the limit slots' years, lengths and depths are the caller's to set.
#pragma once

#include "core/array.h"
#include "core/rng.h"

namespace crcsutil {

inline constexpr int kBoot = 1000;      // bootstrap replicates of a year
inline constexpr int kBootMin = 6;      // fewest series of a year that are bootstrapped
inline constexpr int kBootSeed = 12848; // seed of every boots run

// The utilities' uniform generator (bootstrap resampling and synthetic data sets).
core::Rng& rng();

// Confidence limits of slot cf into slots cf + 1 and cf + 2: for each year, the indices dx of
// the series covering it (missing rings with their estimates); with fewer than 6 both limits
// are the chronology's value, else the 95% BCa limits of their plain mean from 1000
// replicates. The generator is seeded with 12848 at every call, so runs repeat. When a year's
// replicates all lie on one side of the mean the run ends after its message, the limits of
// that year and the later ones being the chronology's values.
void boots();

// nboot means of n values drawn with replacement from x(1..n) into means(1..nboot).
void bootstrap(core::Span1<const double> x, core::Span1<double> means, int n, int nboot);

// The BCa limits of `value` from the replicates sims(1..nboot) with acceleration a: low is the
// ilow-th and high the ihigh-th smallest replicate (ranks from biasad, held within 1 .. nboot).
// The replicates are left changed. False, with low and high unchanged, when biasad fails.
bool monte(double value, int nboot, double a, core::Span1<double> sims, double& low, double& high);

// The ranks (of nboot + 1) of the BCa 2.5% and 97.5% limits. When every replicate lies on one
// side of `value` it shows "Biasad - Sim values below/above average ??" and returns false.
bool biasad(double value, int nboot, double a, core::Span1<const double> sims, int& ilow, int& ihigh);

// Normal tail area: P(Z < z), or P(Z > z) when upper; never exactly 0 or 1 (1e-15 in the far tail).
double alnorm(double z, bool upper);

// Normal quantile of p. For p within 1e-15 of 0 or 1 (or not a number) it shows "Ppnd - r less
// than zero ??" and returns 0 with ok false.
double ppnd(double p, bool& ok);
double ppnd(double p);

// Smooths slots cf, cf + 1 and cf + 2 with a spline of cyr(cf) / 40 years (at least 20) and
// narrows the limits by sqrt((1 + r1) / (m (1 - r1))), r1 the chronology's lag-1 correlation
// before smoothing. A lag-1 correlation of 1 leaves the slots unchanged.
void bootadjust();

// Shades the band between slots cf + 1 and cf + 2 in colour `colour` from year `first` to
// cly(cf) in the current axis system: polygons of at most 125 years, each starting at the last
// year of the one before.
void plot_boot(int colour, int first);

} // namespace crcsutil
