// Level adjustments of multi-curve RCS by one linear system for scale factors: the best-fit
// chronology (bfc 4 "Best Fit CRN", 5 "BFM CRN Wt") scales each curve group's chronology so that,
// over the years it shares with other groups, it agrees on average with the mean of the other
// groups; the best-fit tree (gtr 3) does the same for single trees' indices. Kesta only.
//
// The system: for members k = 1..K (groups or trees), a_kk x_k - sum over l != k of b_kl x_l = 0,
// with the last member fixed at x = 1 and its own equation left out; the factors are then
// normalised so that their mean weighted by the members' usable counts n_k is 1. A member
// without usable years keeps factor 1 and leaves the system; members that share no year with
// the rest form a system of their own; a system without a finite solution leaves its factors
// at 1.
#pragma once

#include "core/array.h"

namespace stand {

// Combines the group chronologies xcrn(., 1..cur) into xcrn(., 12), scaling every group and
// its series' indices dx by the group's total factor, and writes the table "zzz.prn".
void bestfit_crn();
// Scales every tree's indices dx by x_i / m_i (m_i its mean index over its usable years) and
// keeps that factor in bfdx(i).
void bestfit_tree();

namespace detail {
// The shared solver on a table of coefficients: coef(k, k) = a_kk, coef(k, l) = b_kl (members
// k and l share data where either is non-zero), n(k) the usable counts; factors into x(1..K).
void bestfit_solve(const core::Mat1<double>& coef, core::Span1<const double> n, core::Span1<double> x);
} // namespace detail

} // namespace stand
