/*
 * Appends series to one shared pool of rings, where ad(i) is the position of series i's first ring
 * and ad(nc + 1) the next free one. start_store comes first, then add_series for each series, and
 * reading_order last, since it numbers just the series counted in nc by then.
 */
#include "figures/plot/convert.h"

#include <algorithm>

#include "core/text.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

using namespace detdata;

std::string new_ext(std::string_view name, int drop, std::string_view ext) {
    std::string s = core::rtrim(name);
    // The inner min keeps the size from wrapping below zero: "ab" with drop 3 loses 2 characters
    // and leaves the extension alone.
    s.resize(s.size() - std::min(s.size(), static_cast<std::size_t>(std::max(drop, 0))));
    return s + std::string(ext);
}

void start_store() {
    nc = 0;
    ad(1) = 1;
}

bool add_series(std::string_view name, int first, int n, core::Span1<const double> values,
                core::Span1<const int> ok, int& i) {
    const std::string shown = core::rtrim(name);
    if (nc == 0)
        ad(1) = 1;
    if (nc >= max_series()) {
        stand::out_err("Too many trees - Last tree read " + core::rtrim(nam(nc)));
        return false;
    }
    if (n < 0 || static_cast<long>(ad(nc + 1)) + n - 1 > max_rings()) {
        stand::out_err("Too many rings " + shown);
        return false;
    }
    i = nc + 1;
    nam(i) = core::cut(shown, 12);
    fy(i) = first;
    yr(i) = n;
    ly(i) = first + n - 1;
    pth(i) = first - 1;
    pthr(i) = 0.1;
    for (int k = 1; k <= n; ++k) {
        x(ad(i) + k - 1) = values(k);
        xok(ad(i) + k - 1) = ok(k) == 1 ? 1 : 0;
    }
    // Next free position: a start of 1 with 3 rings gives 4.
    ad(i + 1) = ad(i) + n;
    nc = i;
    return true;
}

void reading_order() {
    for (int k = 1; k <= nc; ++k)
        tre(k) = k;
}

} // namespace plot
