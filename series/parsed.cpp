#include "series/parsed.h"

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/text.h"
#include "series/fields.h"
#include "series/problems.h"

namespace rawfmt {

void series_given(const std::string& file, ParsedSeries&& s, long n, const WidthTally& tally,
                  Problems& problems, Parsed& out) {
    if (tally.zeroed > 0)
        problems.repeat(file + " - widths between -0.0005 and 0 mm read as 0 in ", s.name);
    const double mean = tally.measured > 0 ? tally.sum / static_cast<double>(tally.measured) : 0.0;
    const bool wide = mean > kWidestMean, narrow = mean > 0.0 && mean < kNarrowestMean;
    if (tally.measured > 0 && (wide || narrow)) {
        char text[40];
        std::snprintf(text, sizeof text, "%.4g", mean);
        problems.say(file + " line " + std::to_string(s.line) + " - " + s.name + ": a mean ring width of " +
                     text + (wide ? " mm, wider" : " mm, narrower") +
                     " than any tree grows: is its unit right?");
    }
    s.rings = n;
    if (out.pooled)
        out.used += n;
    out.series.push_back(std::move(s));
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

void LinesTaken::add(int line, long ring_from, long ring_to) {
    if (count++ == 0) {
        first = line;
        from = ring_from;
    }
    last = line;
    if (ring_to > 0)
        to = ring_to;
}

std::string LinesTaken::said(std::string_view one, std::string_view more) const {
    if (count == 1)
        return "line " + std::to_string(first) + " " + std::string(one);
    return "line " + std::to_string(first) + " and " + std::to_string(count - 1) + " more up to line " +
           std::to_string(last) + " " + std::string(more);
}

void say_lines_taken(Problems& problems, std::string_view file, std::string_view name,
                     const LinesTaken& by_blanks, const LinesTaken& blank_lines, std::string_view off_one,
                     std::string_view off_more, long long first) {
    const std::string who = std::string(file) + " - " + core::rtrim(name) + ": ";
    if (by_blanks.count > 0)
        problems.say(who +
                     by_blanks.said(std::string(off_one) + ": read by its blanks",
                                    std::string(off_more) + ": read by their blanks") +
                     "; check " + std::to_string(first + by_blanks.from - 1) + "-" +
                     std::to_string(first + by_blanks.to - 1));
    if (blank_lines.count > 0)
        problems.say(who + blank_lines.said("blank among its values, passed over",
                                            "blank among its values, passed over"));
}

std::string words_due(long words, long due) {
    return "its blanks give " + std::to_string(words) + (words == 1 ? " value" : " values") + " where " +
           std::to_string(due) + (due == 1 ? " is due" : " are due");
}

} // namespace rawfmt
