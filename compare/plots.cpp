#include "compare/plots.h"

#include <cmath>

namespace chron {

void norm_dat(core::Span1<const double> x, core::Span1<double> z, int n, int pa, int pb,
              core::Span1<const int> ok) {
    double s = 0.0;
    int c = 0;
    for (int i = pa; i <= pb; ++i)
        if (ok(i)) {
            s += x(i);
            ++c;
        }
    double mean = c > 0 ? s / c : 0.0, ss = 0.0;
    for (int i = pa; i <= pb; ++i)
        if (ok(i))
            ss += (x(i) - mean) * (x(i) - mean);
    const double sd = c > 1 ? std::sqrt(ss / (c - 1)) : 0.0;
    for (int i = 1; i <= n; ++i)
        z(i) = sd > 0.0 && std::isfinite(sd) ? (x(i) - mean) / sd : 0.0;
}

} // namespace chron
