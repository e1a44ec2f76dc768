#include "series/width_doubt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "series/parsed.h"

namespace rawfmt {

void keep_width_doubts(std::vector<WidthRead>& widths, const std::vector<double>& values,
                       const std::vector<bool>& in_doubt) {
    if (widths.empty())
        return;
    const long n = static_cast<long>(values.size());
    std::vector<bool> changed(values.size() + 1, false);
    for (const WidthRead& r : widths)
        if (r.ring >= 1 && r.ring <= n)
            changed[static_cast<std::size_t>(r.ring)] = true;
    double least = 0.0, widest = 0.0;
    bool others = false;
    std::size_t ring = 0;
    for (const double x : values) {
        if (changed[++ring] || !(x > 0.0))
            continue;
        least = others ? std::min(least, x) : x;
        widest = others ? std::max(widest, x) : x;
        others = true;
    }
    if (!others)
        return;
    std::vector<WidthRead> kept;
    auto doubt = in_doubt.begin();
    for (const WidthRead& r : widths) {
        const bool held = doubt != in_doubt.end() && *doubt++;
        const bool within = r.value >= least && r.value <= widest;
        const bool blank_moved = within && (r.moved > 0 || r.value * std::pow(10.0, -r.moved) > widest);
        if (held || !blank_moved)
            kept.push_back(r);
    }
    widths.swap(kept);
}

} // namespace rawfmt
