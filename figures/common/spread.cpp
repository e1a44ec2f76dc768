#include "figures/common/spread.h"

#include <cmath>

namespace study {

double spread(double s, double q, int n) {
    if (n < 2)
        return 0.0;
    double d = q - (s / n) * s;
    if (!(d >= 0.001))
        d = 0.001;
    return std::sqrt(d / (n - 1));
}

} // namespace study
