#include "series/parsed.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"
#include "series/fields.h"
#include "series/problems.h"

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

CountFit fit_count(std::string_view what, long count, long more, long long first,
                   const std::optional<long long>& begin, const std::optional<long long>& end, long room,
                   bool broken) {
    CountFit f{count, first, ""};
    if (more <= 0)
        return f;
    if (count <= 0) {
        // A header of no rings is refused as such; the values after it are none of its own.
        f.note = std::string(what) + ", " + std::to_string(more) + (more == 1 ? " value" : " values") +
                 " not read";
        return f;
    }
    const long n = count + more;
    long long whole_first = first;
    if (begin)
        whole_first = *begin;
    else if (end)
        whole_first = *end - n + 1;
    bool whole = !broken && n <= room && years_ok(whole_first, n);
    if (begin && end)
        whole = whole && *end - *begin + 1 == n;
    if (whole) {
        f.count = n;
        f.first = whole_first;
    }
    const auto years = [&f](long k) {
        return std::to_string(f.first) + " to " + std::to_string(f.first + k - 1);
    };
    f.note = std::string(what) + ", the data hold " + std::to_string(n) + " values: ";
    f.note += whole ? "read as " + years(n)
                    : std::to_string(count) + " read as " + years(count) + ", the other " +
                          std::to_string(more) + " not read";
    return f;
}

std::string CountFit::said(std::string_view file, int line, std::string_view name) const {
    return std::string(file) + " line " + std::to_string(line) + " - " + core::rtrim(name) + ": " + note;
}

} // namespace rawfmt
