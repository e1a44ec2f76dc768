// Test support of the set's figure tests: a curve's step found on the page where its panel's
// axis system puts it, which pins the panel's box, its x and y ranges, the colour and the width.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <vector>

#include "platform/gfx.h"

namespace urtest {

// A panel: its page box and the user ranges mapped onto it.
struct Box {
    int left, right, top, bottom;
    double x1, x2, y1, y2;
    double px(double x) const { return left + (x - x1) / (x2 - x1) * (right - left); }
    double py(double y) const { return bottom - (y - y1) / (y2 - y1) * (bottom - top); }
};

// The first step i -> i + 1 of (xs, ys) whose two values lie inside the box's y range is on the
// page as a line of colour c and width w.
inline ::testing::AssertionResult has_step(const Box& b, const std::vector<double>& xs,
                                           const std::vector<double>& ys, int c, int w) {
    auto inside = [&](double y) { return y > b.y1 && y < b.y2; };
    for (auto x = xs.begin(), y = ys.begin();
         x != xs.end() && y != ys.end() && std::next(x) != xs.end() && std::next(y) != ys.end(); ++x, ++y) {
        if (!inside(*y) || !inside(*std::next(y)))
            continue;
        const double x0 = b.px(*x), y0 = b.py(*y), x1 = b.px(*std::next(x)), y1 = b.py(*std::next(y));
        for (const auto& l : gfx::test::lines())
            if (l.colour == c && l.width == w && std::abs(l.x1 - x0) < 1e-6 && std::abs(l.y1 - y0) < 1e-6 &&
                std::abs(l.x2 - x1) < 1e-6 && std::abs(l.y2 - y1) < 1e-6)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no line of colour " << c << " from (" << x0 << ", " << y0
                                             << ") to (" << x1 << ", " << y1 << ")";
    }
    return ::testing::AssertionFailure() << "no step inside the range";
}

} // namespace urtest
