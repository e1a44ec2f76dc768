// Test support of the climate studies: a working tree laid out as the studies expect it (the
// data under R/raw/torn and R/raw/torn/supp, work in R/a/b) and writers of the small raw,
// climate and index files the tests put there.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/torn_page.h"

namespace climtest {

namespace fs = std::filesystem;

// Works in R/a/b of a fresh root R holding raw/torn/supp; the browser's buttons for the
// "Continue" wait are in place and the folder "vantle" exists.
class TornTree : public testsupport::TornPage {
  protected:
    TornTree() : TornPage("torn", false) {}
    // A path of the data tree as the working directory sees it.
    static std::string torn(const std::string& name) { return "../../raw/torn/" + name; }
};

// n Tucson series of len rings, series i (from 0) starting at first + (i * stagger) % spread:
// an age trend times a common signal of the year times the tree's own noise. Ring widths in
// 0.01 mm (about 50 to 300) or, for densities, 0.001 g/cm3 (about 400 to 900).
inline void write_trees(const std::string& path, int n, int first, int len, int spread, unsigned seed,
                        bool density) {
    std::mt19937 g(seed);
    std::normal_distribution<double> d(0.0, 1.0);
    std::vector<double> common(static_cast<std::size_t>(len + spread + 1));
    for (auto& c : common)
        c = 1.0 + 0.2 * d(g);
    std::string text;
    for (int i = 0; i < n; ++i) {
        const int start = spread > 0 ? (i * 7) % spread : 0;
        std::vector<int> v;
        for (int t = 0; t < len; ++t) {
            const double c = common[static_cast<std::size_t>(start + t)];
            const double noise = 1.0 + 0.1 * d(g);
            const double x = density ? (450.0 + 200.0 * std::exp(-0.05 * t)) * (0.8 + 0.2 * c) * noise
                                     : (60.0 + 200.0 * std::exp(-0.04 * t)) * c * noise;
            v.push_back(std::max(10, static_cast<int>(std::lround(x))));
        }
        const std::string name = "T" + std::to_string(1000 + i);
        text += fixtures::tucson(name, first + start, v, density ? -9999 : 999);
    }
    fixtures::write_file(path, text);
}

// A monthly climate file of the years first..last: value(year, month) in file units, written
// as whole numbers (I5); -999 stands for a missing month.
inline void write_met(const std::string& path, int first, int last,
                      const std::function<double(int, int)>& value) {
    std::string text = fixtures::fmt("%-56s%4d%4d\n", "Test station", first, last);
    for (int y = first; y <= last; ++y) {
        text += fixtures::fmt("%4d", y);
        for (int m = 1; m <= 12; ++m)
            text += fixtures::fmt("%5ld", std::lround(value(y, m)));
        text += "\n";
    }
    fixtures::write_file(path, text);
}

// One chronology of a Tucson index file: a name line (the name in columns 21-40) and decade
// lines of value (thousandths) and count pairs.
inline std::string index_block(const std::string& name, int first, const std::vector<double>& v) {
    std::string text = fixtures::fmt("%-20s%-20s\n", "", name.c_str());
    // From the decade's first year: 9990 before the chronology, its values, then 9990 to the
    // end of the last decade line.
    const int start = first - ((first % 10) + 10) % 10;
    std::vector<std::pair<int, int>> pairs(static_cast<std::size_t>(first - start), {9990, 0});
    for (double x : v)
        pairs.push_back({static_cast<int>(std::lround(x * 1000.0)), 10});
    do
        pairs.push_back({9990, 0});
    while ((start + static_cast<int>(pairs.size())) % 10 != 0);
    for (std::size_t i = 0; i < pairs.size(); i += 10) {
        text += fixtures::fmt("%-6s%4d", "TORN", start + static_cast<int>(i));
        for (std::size_t j = i; j < i + 10; ++j)
            text += fixtures::fmt("%4d%3d", pairs[j].first, pairs[j].second);
        text += "\n";
    }
    return text;
}

// Per present row of the chronology just detrended into slot `s`, from the store's indices:
// the standard deviation of the indices of the year (0 for 3 series or fewer).
inline std::vector<double> index_sd(int s) {
    using namespace detdata;
    std::vector<double> sd(static_cast<std::size_t>(cyr(s) + 1), 0.0);
    for (int r = 1; r <= cyr(s); ++r) {
        std::vector<double> v;
        for (int i = 1; i <= nc; ++i) {
            const int k = cfy(s) + r - 1 - fy(i) + 1;
            if (k >= 1 && k <= yr(i) && xok(ring_pos(i, k)) == 1)
                v.push_back(dx(ring_pos(i, k)));
        }
        if (v.size() < 4)
            continue;
        double m = 0.0, q = 0.0;
        for (double x : v)
            m += x / static_cast<double>(v.size());
        for (double x : v)
            q += (x - m) * (x - m);
        sd[static_cast<std::size_t>(r)] = std::sqrt(q / static_cast<double>(v.size() - 1));
    }
    return sd;
}

// The lines of a file split into whitespace-separated numbers.
inline std::vector<double> numbers(const std::string& line) {
    std::vector<double> r;
    std::istringstream in(line);
    for (double x; in >> x;)
        r.push_back(x);
    return r;
}

} // namespace climtest
