/*
 * Steps through a season's months from its first: m 1, l 4 gives -1, 0, 1, 2.
 */
#include "figures/common/season_grid.h"

#include "core/fields.h"

namespace study {

std::vector<int> season_months(int m, int l) {
    std::vector<int> q;
    for (int j = 0; j < l; ++j)
        q.push_back(m - l / 2 + j);
    return q;
}

int hundredths(double r) { return static_cast<int>(core::nint(100.0 * r)); }

} // namespace study
