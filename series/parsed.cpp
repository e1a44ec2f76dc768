#include "series/parsed.h"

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

} // namespace rawfmt
