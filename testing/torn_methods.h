// Test support of the method studies: a working tree R/a/b with the data folders under R
// ("../../raw/torn/", "../../raw/torn/supp/", "../../treerings/morvane/vax_raw/"), the test page
// with "Continue", synthetic raw files written from ring values, and display-list dumps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/program.h"
#include "core/text.h"
#include "figures/tornetrask/vantle.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/fixtures.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"
#include "testing/torn_page.h"

namespace mtest {

namespace fs = std::filesystem;

// One series of a raw file (name, first year, values in 0.001 units, negative: missing) and a
// Tucson decadal file of such series, as the report tests write them.
using rtest::raw;
using rtest::Ser;

// A series of n rings from year fy: an age trend falling from 1.6 to 1 times `level`, a common
// signal by year and a series' own wiggle (seed), in 0.001 units.
inline Ser grown(const std::string& name, int fy, int n, int level, int seed) {
    Ser s{name, fy, {}};
    for (int k = 1; k <= n; ++k) {
        const int y = fy + k - 1;
        const double trend = 1.0 + 0.6 * std::exp(-k / 25.0);
        const double signal = 0.25 * std::sin(0.9 * y) + 0.15 * std::cos(0.23 * y);
        const double own = 0.08 * std::sin(1.7 * k + seed) + 0.05 * std::cos(0.37 * k * seed);
        s.v.push_back(static_cast<int>(std::lround(level * trend * (1.0 + signal + own))));
    }
    return s;
}

// Texts, lines and fills of the page as lines of text, coordinates to 0.01 page units.
struct Dump {
    std::vector<std::string> texts, lines, fills;
    // Whether this page holds at first what `other` holds (a figure drawn before "Continue").
    bool starts_like(const Dump& o) const {
        auto prefix = [](const std::vector<std::string>& a, const std::vector<std::string>& b) {
            return b.size() <= a.size() && std::equal(b.begin(), b.end(), a.begin());
        };
        return prefix(texts, o.texts) && prefix(lines, o.lines) && prefix(fills, o.fills);
    }
};
inline Dump dump() {
    Dump r;
    for (const auto& t : gfx::test::texts())
        r.texts.push_back(fmt::format("{} {} {} {} {} |{}|", t.x, t.y, t.height, t.colour, t.angle, t.text));
    for (const auto& l : gfx::test::lines())
        r.lines.push_back(fmt::format("{:.2f} {:.2f} {:.2f} {:.2f} {} {} {}", l.x1, l.y1, l.x2, l.y2,
                                      l.colour, l.width, l.type));
    for (const auto& f : gfx::test::fills()) {
        std::string s = fmt::format("{} {}", f.colour, f.pattern);
        for (std::size_t i = 0; i < f.x.size(); ++i)
            s += fmt::format(" {:.2f},{:.2f}", f.x[i], f.y[i]);
        r.fills.push_back(s);
    }
    return r;
}

// The lines drawn in a colour with a width.
inline std::vector<gfx::test::Line> lines_in(int colour, int width) {
    std::vector<gfx::test::Line> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && l.width == width)
            r.push_back(l);
    return r;
}

// The numeric y-axis labels left of the page position 200 whose text lies between top - 10 and
// bottom - 5: each must sit at the height of its value on a scale from lo (at bottom) to hi (at
// top), within half a text height. Returns their number.
inline int y_scale(int top, int bottom, double lo, double hi) {
    int n = 0;
    for (const auto& t : gfx::test::texts()) {
        if (t.angle != 0 || t.x >= 200 || t.y < top - 10 || t.y > bottom - 5)
            continue;
        const std::string s = core::trim(t.text);
        char* end = nullptr;
        const double v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size())
            continue;
        ++n;
        EXPECT_NEAR(t.y, top + (hi - v) / (hi - lo) * (bottom - top), 12)
            << s << " in " << top << "-" << bottom;
    }
    return n;
}

// The leftmost and rightmost page x of the lines in `colour` that lie strictly between the page
// heights top and bottom (the frame's own edges are left out).
inline std::pair<double, double> x_extent(int colour, int top, int bottom) {
    std::pair<double, double> r{1e9, -1e9};
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && std::min(l.y1, l.y2) > top && std::max(l.y1, l.y2) < bottom)
            r = {std::min({r.first, l.x1, l.x2}), std::max({r.second, l.x1, l.x2})};
    return r;
}

// The x values of the vertical grid lines (colour 8) that span the panel top..bottom, read on a
// frame of x values lo..hi over the page x 200..right.
inline std::vector<double> x_grid(int top, int bottom, int right, double lo, double hi) {
    std::vector<double> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 8 && l.x1 == l.x2 && std::min(l.y1, l.y2) == top && std::max(l.y1, l.y2) == bottom)
            r.push_back(lo + (l.x1 - 200.0) / (right - 200.0) * (hi - lo));
    return r;
}

// Whether a panel's vertical grid lines, read as above, all fall on whole hundreds (two at least).
inline bool grid_on_hundreds(int top, int bottom, int right, double lo, double hi) {
    const auto xs = x_grid(top, bottom, right, lo, hi);
    bool ok = xs.size() >= 2;
    for (double x : xs)
        ok = ok && std::abs(x - 100.0 * std::round(x / 100.0)) < 0.01;
    return ok;
}

// Works in R/a/b of a fresh root R holding the data folders (with treerings/morvane/vax_raw/Raw2
// and Extra); the page has the status box, the label grid and "Continue".
class Methods : public testsupport::TornPage {
  protected:
    Methods()
        : TornPage("methods", false, {"treerings/morvane/vax_raw/Raw2", "treerings/morvane/vax_raw/Extra"}) {}
    // Runs entry n of the set and clicks "Continue".
    static void run_entry(int n, int prev = 3) {
        gfx::test::click(2800, 50);
        vantle::vantlev(n, prev);
    }
};

} // namespace mtest
