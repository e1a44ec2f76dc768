// Test support of set 9's step and slope studies: small Finnish and Yamal raw files in the data
// tree of a SetPage (R/raw/finnmrg.raw, R/raw/RCS/finnK.raw, R/raw/yam/yml-all.raw), widths with
// an age trend and a common wiggle by calendar year, and the display list of a figure as text.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"

namespace testsupport {

// A fixture tree: name, first and last year.
struct MethodTree {
    std::string name;
    int fy, ly;
};

// Trees beginning every 30 years from `first` and living 200 years (to 1999 at most), a second
// tree in the first year, then trees ending in 1919, 1920 and 1921 and one from 1925 to 1999.
inline std::vector<MethodTree> method_trees(int first) {
    std::vector<MethodTree> t{{"M00", first, first + 199}};
    for (int k = 0; first + 30 * k <= 1900; ++k)
        t.push_back({"M" + std::to_string(k + 1), first + 30 * k, std::min(first + 30 * k + 199, 1999)});
    t.push_back({"E1919", 1800, 1919});
    t.push_back({"E1920", 1810, 1920});
    t.push_back({"E1921", 1820, 1921});
    t.push_back({"S1925", 1925, 1999});
    return t;
}

// The trees as a Tucson decadal file (thousandths) at `path`.
inline void write_method_trees(const std::string& path, const std::vector<MethodTree>& trees) {
    std::string text;
    int phase = 0;
    for (const MethodTree& t : trees) {
        std::vector<int> w;
        for (int y = t.fy; y <= t.ly; ++y) {
            const int j = y - t.fy;
            const double trend = 1500.0 * std::exp(-0.015 * j) + 400.0;
            const double wiggle = 1.0 + 0.2 * std::sin(0.5 * y) + 0.05 * std::sin(1.1 * j + phase);
            w.push_back(static_cast<int>(std::lround(trend * wiggle)));
        }
        ++phase;
        text += fixtures::tucson(t.name, t.fy, w, -9999);
    }
    fixtures::write_file(path, text);
}

// Sylvor with a fresh store, in R/a/b of a tree R with R/raw/yam, R/raw/RCS and R/a/b/scand.
class ScandMethodPage : public SetPage {
  protected:
    explicit ScandMethodPage(const char* stem)
        : SetPage(stem, core::Program::sylvor, {"raw/yam", "raw/RCS", "a/b/scand"}, scand::reset) {}
};

} // namespace testsupport
