#include "figures/common/spread.h"

#include <algorithm>
#include <cmath>

namespace study {

double year_sd(int n, double sum, double sumsq, int least) {
    constexpr double kLeastSq = 0.001;
    if (n < 1 || n < least)
        return 0.0;
    double d = sumsq - sum * (sum / n);
    if (!(d >= kLeastSq))
        d = kLeastSq;
    return std::sqrt(d / std::max(n - 1, 1));
}

} // namespace study
