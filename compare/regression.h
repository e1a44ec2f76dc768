// Ordinary least-squares multiple regression of chrondata::rgy on the columns of chrondata::rgx
// by the normal equations, with parametric t and F tests and permutation tests (the predictand
// values or the residuals shuffled chrondata::nperm times), and the numerical routines it uses:
// Gauss-Jordan inversion, the upper tail of the F distribution and a random shuffle.
#pragma once

#include "core/array.h"
#include "core/rng.h"

namespace chron {

// Results of one fit, columns 1..m (column 1 is the constant when chrondata::rgconst is 1).
struct RegFit {
    core::Vec1<double> b, t, p, q; // coefficients, t values, parametric and permutation probabilities
    double rsq = 0.0, f = 0.0;     // R squared and F of the whole model
    double pf = 1.0, pfp = 1.0;    // parametric and permutation probabilities of F
    RegFit();
};

// The generator of the permutation tests; chron::regression seeds it with twelve words of 12.
core::Rng& perm_rng();

// Fits rgy(1..n) on rgx(1..n, 1..m) with the options rgconst, rgmod, nperm and itail; leaves the
// residuals in rgr(1..n). Without the constant and with a permutation mode, rows n + 1..2n of
// rgy and rgx are overwritten with the negated data. False when the cross-product matrix cannot
// be inverted (the message has then been shown) and nothing of `fit` is to be used.
bool regression(int n, int m, RegFit& fit);

// Inverts a(1..m, 1..m) in place by Gauss-Jordan elimination with full pivoting. flag 0: done;
// 1: a pivot of magnitude at most 1e-8 ("Singular matrix" on standard output and on the
// message strip; a is left partly transformed) or m below 1 ("illogical m in Gaussj.").
void gaussj(int m, core::Mat1<double>& a, int& flag);

// Probability that an F variable with m1 and m2 degrees of freedom exceeds f (the exact finite
// series for integer degrees of freedom); 1 for f below 1e-6 or a degree below 1, 0 for f
// infinite.
double pof(double f, int m1, int m2);

// Shuffles order(1..n) in place from whatever order it holds, drawing n - 1 numbers from
// perm_rng().
void permute(int n, core::Vec1<int>& order);

} // namespace chron
