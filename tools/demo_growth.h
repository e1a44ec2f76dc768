// Pieces of the demo-data modules that grow synthetic trees: a normal deviate, a common growth
// signal and a tree whose widths follow an age trend times that signal.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/rng.h"
#include "tools/demosets.h"

namespace demosets {

// A standard normal deviate (Box-Muller, two uniforms).
inline double normal(core::Rng& rng) {
    const double u = 1.0 - rng.uniform(), v = rng.uniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * std::numbers::pi * v);
}

// The common growth signal of the years y0..y1: a slow AR(1) part (0.95) plus a fast one (0.3).
inline std::vector<double> growth_signal(core::Rng& rng, int y0, int y1) {
    std::vector<double> s;
    double slow = 0.0, fast = 0.0;
    for (int y = y0; y <= y1; ++y) {
        slow = 0.95 * slow + 0.15 * normal(rng);
        fast = 0.3 * fast + 0.9 * normal(rng);
        s.push_back(slow + fast);
    }
    return s;
}

// A tree of the years fy..ly (mm, all measured): a negative-exponential age trend from a pith
// 1-20 years before fy (and `older` years more: a tree past its youth at its first ring) towards
// a floor, both scaled by `level` (the trend's young part also by `youth`), times exp(0.2 x the
// signal `sig` of the years from y0 + its own AR(1) noise, of innovations `noise`); widths held
// to 0.05-5 mm.
inline Series grow_tree(const std::string& name, int fy, int ly, double level, const std::vector<double>& sig,
                        int y0, core::Rng& rng, int older = 0, double youth = 1.0, double noise = 0.15) {
    const int pith = fy - rng.between(1, 20) - older;
    const double a = level * youth * (0.8 + 1.2 * rng.uniform()), rate = 0.01 + 0.02 * rng.uniform();
    const double floor = level * (0.3 + 0.3 * rng.uniform());
    std::vector<double> w;
    double own = 0.0;
    for (int y = fy; y <= ly; ++y) {
        own = 0.5 * own + noise * normal(rng);
        const double trend = a * std::exp(-rate * (y - pith)) + floor;
        w.push_back(
            std::clamp(trend * std::exp(0.2 * sig[static_cast<std::size_t>(y - y0)] + own), 0.05, 5.0));
    }
    return Series{name, fy, pith, 0.1, w, std::vector<int>(w.size(), 1)};
}

} // namespace demosets
