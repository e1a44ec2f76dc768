#include "figures/common/spread.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace study {

double spread(double s, double q, int n) {
    if (n < 2)
        return 0.0;
    double d = q - (s / n) * s;
    if (!(d >= 0.001))
        d = 0.001;
    return std::sqrt(d / (n - 1));
}

bool mean_sd(const std::vector<double>& v, double& mean, double& sd) {
    mean = 0.0;
    sd = 0.0;
    const int n = static_cast<int>(v.size());
    if (n < 2)
        return false;
    double s = 0.0, big = 0.0;
    for (double a : v) {
        if (!std::isfinite(a))
            return false;
        s += a;
        big = std::max(big, std::fabs(a));
    }
    mean = s / n;
    double q = 0.0;
    for (double a : v)
        q += (a - mean) * (a - mean);
    sd = std::sqrt(q / (n - 1));
    if (std::isfinite(sd) && sd > kNoSpread * big)
        return true;
    sd = 0.0;
    return false;
}

} // namespace study
