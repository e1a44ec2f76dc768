#include "series/sort.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/row.h"
#include "core/text.h"
#include "series/options.h"
#include "series/store.h"

namespace stand {

void pair_sort(int n, core::Span1<double> key, core::Span1<int> index) {
    for (int k = 1; k <= n; ++k)
        index(k) = k;
    if (n < 2)
        return;
    // Keys that all compare: ascending, equal keys by descending input position, which is the
    // order of the selection below, in n log n.
    bool ordered = true;
    for (int k = 1; k <= n && ordered; ++k)
        ordered = !std::isnan(key(k));
    if (ordered) {
        int* i0 = &index(1);
        std::sort(i0, i0 + n, [&](int a, int b) { return key(a) < key(b) || (!(key(b) < key(a)) && a > b); });
        core::Vec1<double> sorted(n);
        for (int k = 1; k <= n; ++k)
            sorted(k) = key(index(k));
        for (int k = 1; k <= n; ++k)
            key(k) = sorted(k);
        return;
    }
    // Moves the first of the largest keys among 1..m to position m, shifting the rest down.
    for (int m = n; m >= 2; --m) {
        int j = 1;
        for (int i = 2; i <= m; ++i)
            if (key(i) > key(j))
                j = i;
        if (j < m) {
            double* k0 = &key(1);
            int* i0 = &index(1);
            std::rotate(k0 + (j - 1), k0 + j, k0 + m);
            std::rotate(i0 + (j - 1), i0 + j, i0 + m);
        }
    }
}

void growth_rate(core::Span1<double> key) {
    using namespace detdata;
    const int cap = max_classes();
    const bool po = poo == 1;
    // Measured ring widths summed and counted by cambial age; with the pith offset each series
    // spreads its pith offset distance evenly over the ages before its first ring.
    core::Vec1<double> sum(cap, 0.0), cnt(cap, 0.0);
    for (int i = 1; i <= nc; ++i) {
        const int a1 = po ? fy(i) - pth(i) + 1 : 1;
        for (int j = 1; j <= yr(i); ++j) {
            const int pos = ad(i) + j - 1;
            if (xok(pos) == 1) {
                const int a = core::clamp_row(a1 + j - 1, cap);
                sum(a) += x(pos);
                cnt(a) += 1.0;
            }
        }
        if (po && a1 > 1) {
            const double share = pthr(i) / (a1 - 1);
            for (int a = 1; a <= a1 - 1; ++a) {
                const int r = core::clamp_row(a, cap);
                sum(r) += share;
                cnt(r) += 1.0;
            }
        }
    }
    // Expected radius of the mean tree at each age: running total of the mean widths.
    core::Vec1<double> radius(cap, 0.0);
    double run = 0.0;
    for (int a = 1; a <= cap; ++a) {
        run += sum(a) / (cnt(a) > 0.0 ? cnt(a) : 1.0);
        radius(a) = run;
    }
    for (int i = 1; i <= nc; ++i) {
        double size = po ? pthr(i) : 0.0;
        for (int j = 1; j <= yr(i); ++j)
            size += x(ad(i) + j - 1);
        const int last = po ? ly(i) - pth(i) + 1 : yr(i);
        key(i) = size / radius(core::clamp_row(last, cap));
    }
}

void tree_sort() {
    using namespace detdata;
    const bool po = poo == 1;
    if (tst == 1) {
        for (int k = 1; k <= nc; ++k)
            tre(k) = k;
        return;
    }
    switch (tst) {
    case 2: // tree age
        for (int i = 1; i <= nc; ++i)
            tso(i) = po ? ly(i) - pth(i) + 1 : yr(i);
        break;
    case 3: // tree size: sum of the ring widths (estimates of missing rings included)
        for (int i = 1; i <= nc; ++i) {
            double s = po ? pthr(i) : 0.0;
            for (int j = 1; j <= yr(i); ++j)
                s += x(ad(i) + j - 1);
            tso(i) = s;
        }
        break;
    case 4:
        growth_rate(core::Span1<double>(tso, 1, nc));
        break;
    case 5: { // tree name: number of 12-character names that sort before this one
        std::vector<std::string> names(static_cast<std::size_t>(nc));
        for (int i = 1; i <= nc; ++i)
            names[static_cast<std::size_t>(i - 1)] = core::pad(nam(i), 12);
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 1; i <= nc; ++i) {
            auto it = std::lower_bound(sorted.begin(), sorted.end(), names[static_cast<std::size_t>(i - 1)]);
            tso(i) = static_cast<double>(it - sorted.begin());
        }
        break;
    }
    case 6: // pith year
        for (int i = 1; i <= nc; ++i)
            tso(i) = po ? pth(i) : fy(i);
        break;
    case 7: // last year
        for (int i = 1; i <= nc; ++i)
            tso(i) = ly(i);
        break;
    default: // no keys: whatever tso holds is sorted
        break;
    }
    pair_sort(nc, core::Span1<double>(tso, 1, nc), core::Span1<int>(tre, 1, nc));
}

} // namespace stand
