// Test support of the China set's studies on the Qinghai site group: the working tree R/a/b with
// the data under R/raw/bbb (and dulan/), the "china" folder for saved figures, the seven site
// files written from ring values, and the display list as text for comparing two drawings.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/program.h"
#include "figures/china/china_data.h"
#include "figures/china/chinav.h"
#include "platform/gfx.h"
#include "testing/fixtures.h"
#include "testing/report_setup.h"
#include "testing/set_page.h"

namespace ctest {

namespace fs = std::filesystem;
using rtest::raw;
using rtest::Ser;

// The site files in the group's reading order, as the studies name them from R/a/b.
inline const char* const kSiteFiles[7] = {
    "../../raw/bbb/DLHm.raw",     "../../raw/bbb/GMm.raw",    "../../raw/bbb/HYGm.raw",
    "../../raw/bbb/ZMSXm.raw",    "../../raw/bbb/dulanm.raw", "../../raw/bbb/chin005m.raw",
    "../../raw/bbb/chin006m.raw",
};

// A series of n rings from year fy in 0.001 mm: an age trend falling from 1.6 to 1 times
// `level`, a common signal by year and the series' own wiggle (seed).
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

// Writes site k's file from sites[k - 1] for every site given (each with at least one series).
inline void write_sites(const std::vector<std::vector<Ser>>& sites) {
    for (std::size_t k = 0; k < sites.size(); ++k)
        raw(kSiteFiles[k], sites[k]);
}

// The page as text: texts, lines and fills, coordinates to 0.01 page units.
inline std::vector<std::string> page() {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        r.push_back(fmt::format("T {} {} {} {} |{}|", t.x, t.y, t.height, t.colour, t.text));
    for (const auto& l : gfx::test::lines())
        r.push_back(
            fmt::format("L {:.2f} {:.2f} {:.2f} {:.2f} {} {}", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    for (const auto& f : gfx::test::fills()) {
        std::string s = fmt::format("F {} {}", f.colour, f.pattern);
        for (std::size_t i = 0; i < f.x.size(); ++i)
            s += fmt::format(" {:.2f},{:.2f}", f.x[i], f.y[i]);
        r.push_back(s);
    }
    return r;
}

// The lines of the page in a colour (any width when width < 0).
inline std::vector<gfx::test::Line> lines_in(int colour, int width = -1) {
    std::vector<gfx::test::Line> r;
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && (width < 0 || l.width == width))
            r.push_back(l);
    return r;
}

// China studies in Sylvor on a fresh data tree with raw/bbb/dulan and the "china" folder.
class Sites : public testsupport::SetPage {
  protected:
    Sites() : SetPage("china49", core::Program::sylvor, {"raw/bbb/dulan", "a/b/china"}, china::reset) {}

    // The drawing drawn again on a cleared page gives the same page, and "Save this plot" after
    // the entry writes a figure fuller than an empty page's.
    static void expect_redraw(int entry, void (*draw)()) {
        gfx::erase();
        draw();
        const auto first = page();
        ASSERT_FALSE(first.empty()) << entry;
        gfx::erase();
        draw();
        EXPECT_EQ(page(), first) << entry;
        gfx::test::click(2800, 50);
        china::chinav(2, entry);
        gfx::test::click(2800, 50);
        china::chinav(2, 2);
        EXPECT_GT(fs::file_size(fmt::format("china/ch{:02d}.eps", entry)),
                  fs::file_size("china/ch02.eps") + 2000)
            << entry;
    }
};

} // namespace ctest
