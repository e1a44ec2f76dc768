#include "series/width_doubt.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "series/parsed.h"

namespace rawfmt {

namespace {

// How far off both its neighbours a value stands singled out: a digit lost or added moves a value
// about tenfold, while neighbouring rings of a series seldom differ fivefold.
constexpr double kSingledOut = 5.0;

// Whether value `v` of ring `ring` (from 1) stands kSingledOut times below, or above, each of its
// neighbours: the nearest value above 0 on each side whose width did not change (`changed` by
// ring; missing rings passed over), one side alone at a series' end; false where it has none.
bool singled_out(const core::Vec1<double>& values, const core::Vec1<char>& changed, int ring, double v) {
    bool below = true, above = true, any = false;
    for (const int step : {-1, 1})
        for (int k = ring + step; k >= 1 && k <= values.size(); k += step) {
            const double n = values(k);
            if (changed(k) != 0 || !(n > 0.0))
                continue;
            below = below && v * kSingledOut <= n;
            above = above && v >= kSingledOut * n;
            any = true;
            break;
        }
    return any && (below || above);
}

// The digits of a whole number above 0.
int digits(long v) {
    int d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

} // namespace

void keep_width_doubts(std::vector<WidthRead>& widths, const std::vector<double>& values,
                       const std::vector<bool>& in_doubt) {
    if (widths.empty())
        return;
    // The values and the rings whose width changed, by ring.
    const int n = static_cast<int>(values.size());
    core::Vec1<double> by_ring(n);
    std::copy(values.begin(), values.end(), by_ring.begin());
    core::Vec1<char> changed(n, 0);
    for (const WidthRead& r : widths)
        if (r.ring >= 1 && r.ring <= n)
            changed(static_cast<int>(r.ring)) = 1;
    double least = 0.0, widest = 0.0;
    bool others = false;
    int ring = 0;
    for (const double x : values) {
        if (changed(++ring) != 0 || !(x > 0.0))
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
        if (held || !blank_moved ||
            (r.ring >= 1 && r.ring <= n && singled_out(by_ring, changed, static_cast<int>(r.ring), r.value)))
            kept.push_back(r);
    }
    widths.swap(kept);
}

bool digit_added(const core::Vec1<int>& values, long n, long ring) {
    n = std::min<long>(n, values.size());
    if (ring < 1 || ring > n || values(static_cast<int>(ring)) <= 0)
        return false;
    const long v = values(static_cast<int>(ring));
    for (const int step : {-1, 1}) {
        long k = ring + step;
        while (k >= 1 && k <= n && values(static_cast<int>(k)) <= 0)
            k += step;
        if (k < 1 || k > n)
            return false;
        const long x = values(static_cast<int>(k));
        if (digits(v) != digits(x) + 1 || static_cast<double>(v) < kSingledOut * static_cast<double>(x))
            return false;
    }
    return true;
}

std::string digit_added_note(std::string_view file, int line, std::string_view name, long long year,
                             double value) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6g", value);
    return std::string(file) + " line " + std::to_string(line) + " - " + core::rtrim(name) + ": " +
           std::to_string(year) + " read as " + text +
           ": a digit more than the values beside it and five times theirs, a digit may be added";
}

} // namespace rawfmt
