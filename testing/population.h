// A synthetic tree population in the series store, for benchmarks and large tests: series of
// ring widths that are a negative exponential age trend times a common AR(1) signal times each
// tree's own noise, with staggered first years and pith offsets.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "core/array.h"
#include "core/rng.h"
#include "series/options.h"
#include "series/store.h"

namespace testsupport {

// nser series of len rings from year 1001 on, first years spread over `spread` years. Series i
// has its pith 1 + i % lead years before its first ring at `step` * (1 + i % lead) mm, so the
// first ring's cambial age is 1 + i % lead. Store and options are reset first; nc and cf are set.
inline void make_population(int nser, int len, int spread, unsigned seed, int lead, double step) {
    using namespace detdata;
    reset_store();
    reset_options();
    core::Rng rng(seed);
    auto normal = [&] {
        double u1 = 0.0;
        while (u1 <= 0.0)
            u1 = rng.uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(6.283185307179586 * rng.uniform());
    };
    const int span = len + spread;
    core::Vec1<double> common(span);
    double c = 0.0;
    for (int t = 1; t <= span; ++t) {
        c = 0.5 * c + 0.15 * normal();
        common(t) = 1.0 + c;
    }
    for (int i = 1; i <= nser; ++i) {
        const int start = (i * 7919) % (spread + 1);
        const int a0 = 1 + i % lead;
        fy(i) = 1001 + start;
        yr(i) = len;
        ly(i) = fy(i) + len - 1;
        pth(i) = fy(i) - a0;
        pthr(i) = step * a0;
        nam(i) = std::to_string(100000 + i);
        ad(i + 1) = ad(i) + len;
        const double a = 1.0 + 0.5 * rng.uniform(), b = 0.01 + 0.02 * rng.uniform(),
                     k = 0.3 + 0.3 * rng.uniform();
        for (int t = 1; t <= len; ++t) {
            const int pos = ring_pos(i, t);
            x(pos) = std::max(0.01, (a * std::exp(-b * (a0 + t - 1)) + k) * common(start + t) *
                                        (1.0 + 0.15 * normal()));
            xok(pos) = 1;
        }
    }
    nc = nser;
    cf = 1;
}

} // namespace testsupport
