// Rescaling of one sample group to a reference group. Both groups' raw files go into one
// signal-free RCS run (one age curve, ratios); each ring's index is taken relative to the common
// chronology of its year, and the group's raw values are scaled so that its mean relative index
// moves to the reference's (for densities its spread as well), in three passes with an engine run
// between. The scaled group is written beside its file as "<stem>adj<ext>" with its pith file
// "<stem>adj.pth", read back and run once more with the reference.
//
// Slots left (rows of 23, 24, 27, 28: ring age = year - pith year; rows of 25, 26, 29, 30: row r
// = calendar year cfy(1) + r - 1, their cfy and cly being rows on that axis):
//   1, 2, 3   chronologies of the three passes (both groups), 4 the final run's
//   23, 24    mean signal-free value by age, group and reference, before the adjustment
//   25, 26    mean index by year row, group and reference, before the adjustment
//   27 .. 30  the same from the final run (adjusted group, reference); they use the counts,
//             flags and rows of slot s - 4
// Report block: the three paths (each after one blank), the header, per pass a group line
// (2I6,2F9.5) and a reference line (2I6,2F9.5,I7 pass), then "Mean adj" and "  SDev adj" with
// the accumulated factors (F9.4).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rescale {

enum class Kind {
    density = 1, // maximum densities: level and spread adjusted
    width = 2,   // ring widths: level only
};

inline constexpr std::string_view kHeader = " Rings Cores  Mean SF     SDev   Iter";

// Statistics of one pass: present rings, mean and sample deviation of the relative index, of
// the group (1) and of the reference (2). Rings whose chronology value is 0 or less are left out.
struct Ratios {
    int n1 = 0, n2 = 0;
    double s1 = 0.0, q1 = 0.0, s2 = 0.0, q2 = 0.0;
    double m1 = 0.0, sd1 = 0.0, m2 = 0.0, sd2 = 0.0;
};

// Relative-index statistics of the store on the chronology of slot cf, series 1..ng being the
// group and ng + 1..nc the reference.
Ratios ratios(int ng);
// The mean factor (m2 - 1)(N1 + N2) / N1 + 1.
double mean_factor(const Ratios& r);
// Why the factors of a pass are undefined (fewer than two rings in a group; for densities a
// group deviation of 0); empty when they are defined.
std::string undefined(const Ratios& r, Kind kind);

// One pass on slot cf: the statistics, the pass's two report lines, then (when defined) the
// scaling of the group's raw values (pool positions 1 to the group's last); fmean and fsd are the
// pass's factors. Undefined: "Not adjusted: <why>" ends the lines, the message "<file> not
// adjusted: <why>" is shown, nothing is scaled and false returned.
bool pass(Kind kind, int ng, std::vector<std::string>& report, std::string_view file, double& fmean,
          double& fsd);

// "<path less its last four characters>adj<its last four>" and the pith file beside it.
std::string adjusted_name(std::string_view path);
std::string adjusted_pith(std::string_view path);

struct Study {
    std::string_view set; // the figure set's name, for its "data missing" message
    std::string group, reference;
    Kind kind;
    std::string report; // the report file in the working directory
    bool append;        // appended (after an empty line when it exists) or replaced
};

// The whole study; true when it reached the final run. A missing or empty input file ends it with
// the set's message and no report. An undefined pass ends it after its report block; a failed
// write of the adjusted files ends it with a message. Density rings scaled below 0 are written
// as missing, counted in the report and a message.
bool run(const Study& s);

// The four-panel figure from slots 1 and 23 to 30 and labels wnam(1..4): RCS curves by age
// before and after, chronologies by year before and after. With fixed ranges the age panels span
// age_lo..age_hi and the year panels year_lo..year_hi; otherwise each pair spans its values.
struct Ranges {
    bool fixed = false;
    double age_lo = 0.0, age_hi = 0.0, year_lo = 0.0, year_hi = 0.0;
};
void draw(const Ranges& r);

} // namespace rescale
