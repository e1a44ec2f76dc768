// Test support of the TTHH studies: Sylvor with a fresh store and the browser's buttons on the
// test page, working in R/a/b of a fresh data tree R (R/raw/tthh, R/clim/canada, R/a/b/scand),
// small TTHH fixtures written there, and a snapshot of the display list for redraw checks.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace testsupport {

// One fixture tree of a TTHH file: name, first year, widths in 0.001 mm.
struct TthhTree {
    std::string name;
    int fy;
    std::vector<int> w;
};

// Widths of n rings: falling (a negative exponential towards a floor) or rising with age, with a
// repeatable wiggle of its own (phase) and a shared one by calendar year.
inline TthhTree tthh_tree(const std::string& name, int fy, int n, bool rising, int phase) {
    TthhTree t{name, fy, {}};
    for (int j = 0; j < n; ++j) {
        const double trend = rising ? 400.0 + 1200.0 * j / n : 1800.0 * std::exp(-0.02 * j) + 350.0;
        const double wiggle = 1.0 + 0.15 * std::sin(0.7 * (fy + j)) + 0.1 * std::sin(1.3 * j + phase);
        t.w.push_back(static_cast<int>(std::lround(trend * wiggle)));
    }
    return t;
}

// The trees as a Tucson decadal file at `path` (thousandths).
inline void write_tthh(const std::string& path, const std::vector<TthhTree>& trees) {
    std::string text;
    for (const TthhTree& t : trees)
        text += fixtures::tucson(t.name, t.fy, t.w, -9999);
    fixtures::write_file(path, text);
}

// A figure as the display list holds it: every text, line and fill, as text.
inline std::vector<std::string> snapshot() {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        r.push_back(fixtures::fmt("T %s %d %d %d %d", t.text.c_str(), t.x, t.y, t.height, t.colour));
    for (const auto& l : gfx::test::lines())
        r.push_back(fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width,
                                  l.type));
    for (const auto& f : gfx::test::fills())
        r.push_back(
            fixtures::fmt("F %zu %.3f %d %d", f.x.size(), f.x.empty() ? 0.0 : f.x[0], f.colour, f.pattern));
    return r;
}

// Draws a figure on an erased page twice: both display lists are the same and not empty.
inline void expect_redraws_same(void (*draw)()) {
    gfx::erase();
    draw();
    const auto first = snapshot();
    gfx::erase();
    draw();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(snapshot(), first);
}

// Sylvor with a fresh store and the browser's buttons, in R/a/b of a fresh tree R with
// R/raw/tthh, R/clim/canada and R/a/b/scand.
class TthhPage : public SetPage {
  protected:
    explicit TthhPage(const char* stem)
        : SetPage(stem, core::Program::sylvor, {"raw/tthh", "clim/canada", "a/b/scand"}, scand::reset) {}
};

} // namespace testsupport
