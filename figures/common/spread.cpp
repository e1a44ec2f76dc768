/*
 * Sums and value lists are turned into a spread here, with the refusal of near-equal values left
 * to stand::has_spread.
 */
#include "figures/common/spread.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array.h"
#include "engine/stats.h"

namespace study {

double spread(double s, double q, int n) {
    if (n < 2)
        return 0.0;
    // The test is negated because every comparison with NaN is false; `d < 0.001` would let NaN
    // through.
    double d = q - (s / n) * s;
    if (!(d >= 0.001))
        d = 0.001;
    return std::sqrt(d / (n - 1));
}

bool mean_sd(const std::vector<double>& v, double& mean, double& sd) {
    return stand::has_spread(core::Span1<const double>(v.data(), static_cast<int>(v.size())),
                             static_cast<int>(v.size()), mean, sd);
}

bool mean_spread(core::Span1<const double> v, int n, double& mean, double& sd) {
    if (stand::has_spread(v, n, mean, sd))
        return true;
    // The mean is taken again for the refused cases: a single 5.0 gives mean 5, not 0.
    double s = 0.0;
    for (int i = 1; i <= n; ++i)
        s += v(i);
    mean = n > 0 && std::isfinite(s) ? s / n : 0.0;
    return false;
}

} // namespace study
