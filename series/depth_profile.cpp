#include "series/depth_profile.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fields.h"
#include "platform/gfx.h"
#include "series/screen.h"

namespace stand {

int depth_top(int m) {
    if (m <= 50)
        return 50;
    if (m <= 100)
        return 100;
    if (m <= 160)
        return 160;
    if (m <= 300)
        return 300;
    if (m <= 500)
        return 500;
    if (m <= 900)
        return 900;
    if (m <= 1200)
        return 1200;
    return (m / 500 + 1) * 500;
}

namespace {

int largest(int n, core::Span1<const int> counts) {
    int m = 0;
    for (int i = 1; i <= n; ++i)
        m = std::max(m, counts(i));
    return m;
}

// The four scale labels at x = grr + 8, the top at grt and the quarters below it; each the last
// d characters of the number right-aligned in 5, d the digits of the top, so all share one width.
void scale(int top, int sample_pct, int count_pct, bool from_bottom) {
    using namespace detdata;
    const int h = grb - grt;
    auto at = [&](int p) { return from_bottom ? grb - (h * p) / 100 : grt + (h * p) / 100; };
    const int x = grr + 8;
    gfx::messag("Sample", x, at(sample_pct));
    gfx::messag("Count", x, at(count_pct));
    const int d = static_cast<int>(std::to_string(top).size());
    auto label = [&](int j) {
        const std::string s = core::fmt_i((top * j) / 4, 5);
        return s.substr(s.size() - static_cast<std::size_t>(d));
    };
    gfx::messag(label(4), x, grt);
    gfx::messag(label(3), x, grt + (h * 25) / 100);
    gfx::messag(label(2), x, grt + (h * 50) / 100);
    gfx::messag(label(1), x, grt + (h * 75) / 100);
}

} // namespace

void plot_trees(int n, core::Span1<const int> counts) { plot_treesq(n, counts, 0); }

namespace {

// The filled profile in colour 7 (text height 18, line width 1), then colour 15; returns the
// scale top.
int profile(int n, core::Span1<const int> counts, int floor) {
    using namespace detdata;
    gfx::setclr(7);
    gfx::height(18);
    gfx::linwid(1);
    const int top = depth_top(std::max(largest(n, counts), floor));
    const double sy = static_cast<double>(grb - grt) / top;
    const double sx = static_cast<double>(grr - grl) / n;
    // Corners: (x_1, grb), (x_i, y_i) for i = 1..n at 2..n + 1, (x_n, grb).
    core::Vec1<int> px(n + 2), py(n + 2);
    for (int i = 1; i <= n; ++i) {
        px(i + 1) = grl + static_cast<int>(std::lround(i * sx));
        py(i + 1) = grb - static_cast<int>(std::lround(counts(i) * sy));
    }
    px(1) = px(2);
    py(1) = grb;
    px(n + 2) = px(n + 1);
    py(n + 2) = grb;
    gfx::areaf(px.data(), py.data(), n + 2);
    gfx::setclr(15);
    return top;
}

} // namespace

void plot_treesq(int n, core::Span1<const int> counts, int floor) {
    if (n < 1)
        return;
    scale(profile(n, counts, floor), 38, 62, false);
    gfx::height(22);
    gfx::linwid(1);
}

void plot_trees3(int n, core::Span1<const int> counts, core::Span1<const double> xs, double height,
                 double base, int colour) {
    gfx::setclr(colour);
    const int top = depth_top(largest(n, counts));
    if (n >= 1) {
        const double sc = height / top;
        core::Vec1<double> px(n + 2), py(n + 2);
        for (int i = 1; i <= n; ++i) {
            px(i + 1) = xs(i);
            py(i + 1) = base + counts(i) * sc;
        }
        px(1) = xs(1);
        py(1) = base;
        px(n + 2) = xs(n);
        py(n + 2) = base;
        gfx::rlarea(px.data(), py.data(), n + 2);
    }
    if (colour == 7)
        gfx::setclr(15);
    scale(top, 62, 38, true);
}

} // namespace stand

namespace yamal1 {

void plot_treesnl(int n, core::Span1<const int> counts) {
    if (n < 1)
        return;
    stand::profile(n, counts, 0);
}

} // namespace yamal1
