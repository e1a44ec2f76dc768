#include "series/parsed.h"

#include <cstdio>
#include <string>

#include "series/raw_format.h"

namespace rawfmt {

int zero_small_negatives(const std::string& file, ParsedSeries& s, Problems& problems) {
    int n = 0;
    for (double& w : s.mm) {
        // The rounding of the ring flags: a width whose thousandths round to 0 or more (half
        // away from 0) is measured, in floating point as the flags decide it.
        if (w < 0.0 && 1000.0 * w > -0.5) {
            w = 0.0;
            ++n;
        }
    }
    if (n > 0)
        problems.repeat(file + " - widths between -0.0005 and 0 mm read as 0 in ", s.name);
    return n;
}

bool say_widths_no_tree_grows(const std::string& file, const ParsedSeries& s, Problems& problems) {
    double sum = 0.0;
    long n = 0;
    for (const double w : s.mm) {
        if (w >= 0.0) {
            sum += w;
            ++n;
        }
    }
    if (n == 0 || !(sum / static_cast<double>(n) > kWidestMean))
        return false;
    char mean[40];
    std::snprintf(mean, sizeof mean, "%.4g", sum / static_cast<double>(n));
    problems.say(file + " line " + std::to_string(s.line) + " - " + s.name + ": a mean ring width of " +
                 mean + " mm, wider than any tree grows: is its unit right?");
    return true;
}

} // namespace rawfmt
