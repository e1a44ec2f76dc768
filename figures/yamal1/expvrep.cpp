/*
 * Measures, as squared correlations, how the variance of three chronologies and three summer
 * temperature series divides into high-pass, band-pass and low-pass parts, and how much of it
 * trees and climate share. expvrep has expvdat build and filter the data, then writes the yearly
 * temperatures to PY_Clim.dat and the tables to ClimVar.prn; expvrepd plots from the same slots.
 * Bands are found by slot arithmetic, so the offsets in expvdat, the tables and the plot have to
 * agree. expvrep sets climate_study to 54 once the data is ready, and expvrepd draws nothing
 * without it.
 */
#include "figures/yamal1/expvrep.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/bands.h"
#include "figures/common/study.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/climate_bands.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"

namespace yamal1 {

namespace {

using namespace detdata;
using core::Ovf;

// The first marks a missing temperature and is compared exactly, so it has to be passed on
// unrounded. The second is printed in place of an r squared, which can never be negative itself.
constexpr double kExpvrepNone = -999.0, kNotFormed = -9.99;
constexpr int kCommonFirst = 872, kExpvrepClimateFirst = 1883, kLast = 2005;
constexpr int kWork = 99;

std::string fixed(double v, int w, int d) { return core::fmt_f(v, w, d, Ovf::stars); }

// Summer series j in year y (rows of its seasonal series); -999.0 where it has none.
double expvrep_summer_at(int j, int y) {
    // Series come in threes, one per region, and each band shares the years of its region's
    // unfiltered series: j = 11 gives k = 10 % 3 + 1 = 2.
    const int k = (j - 1) % 3 + 1, r = y - mfy(k) + 1;
    return r >= 1 && r <= std::min(myr(k), kMetYears) && okm(r, k) == 1 ? met(r, j) : kExpvrepNone;
}

// An r squared, or -9.99 when r could not be formed.
struct R2 {
    double v = 0.0;
    bool formed = true;
};

// r squared of slots a and b (rows of slot f) over the years lo..hi, every row (stand::cov).
R2 slots_r2(int a, int b, int f, int lo, int hi, int& first, int& last) {
    int from = 0, to = 0;
    period_rows(f, lo, from, to);
    // Turns the last wanted year into a row and keeps the earlier end: with cfy 800 and hi 2005
    // the limit is row 1206.
    to = std::min(to, hi - cfy(f) + 1);
    first = cfy(f) + from - 1;
    last = cfy(f) + to - 1;
    R2 out;
    // An empty span leaves r squared at 0 and still counts as formed, so the table shows 0.00 here
    // and not -9.99.
    if (to < from)
        return out;
    double r = 0.0;
    stand::cov(core::Span1<const double>(crn.column(a) + from - 1, to - from + 1),
               core::Span1<const double>(crn.column(b) + from - 1, to - from + 1), to - from + 1, r);
    out.v = r * r;
    return out;
}

// r squared of summer series j against x_at(year) over the years lo..hi where seasonal series k
// has a value (stand::covmiss); not formed with fewer than 5 such years in a span with gaps.
template <class F> R2 masked_r2(int j, int k, int lo, int hi, F x_at) {
    std::vector<double> a, b;
    std::vector<int> ok;
    for (int y = lo; y <= hi; ++y) {
        const double t = expvrep_summer_at(j, y);
        a.push_back(t == kExpvrepNone ? 0.0 : t);
        b.push_back(x_at(y));
        // The mask follows series k, not j, so each band of a region is correlated over the same
        // years as its unfiltered series.
        ok.push_back(expvrep_summer_at(k, y) == kExpvrepNone ? 0 : 1);
    }
    R2 out;
    const int n = static_cast<int>(a.size());
    // A span with lo after hi yields no years; it is reported as not formed before covmiss is
    // called.
    if (n < 1) {
        out.formed = false;
        return out;
    }
    double r = 0.0;
    int flag = 0;
    stand::covmiss(core::Span1<const double>(a.data(), n), core::Span1<const double>(b.data(), n),
                   core::Span1<const int>(ok.data(), n), n, r, flag);
    out.formed = flag == 1;
    out.v = r * r;
    return out;
}

std::string years(int first, int last) {
    return core::fmt_i(first, 6, Ovf::stars) + core::fmt_i(last, 6, Ovf::stars);
}

// One line of r squared values and their sum (over the last three), and the matching proportion
// line (the last three over their sum, then 1.00).
void band_lines(const std::string& span, const std::vector<R2>& r2, const std::string& tail,
                std::string& line, std::string& prop, bool gap) {
    // One value that could not be formed, the leading "All" column included, turns the sum and the
    // proportions into -9.99, since a partial sum would mislead. The other r squared values on the
    // line still print.
    bool formed = true;
    double sum = 0.0;
    for (std::size_t i = 0; i < r2.size(); ++i) {
        formed = formed && r2[i].formed;
        line += fixed(r2[i].formed ? r2[i].v : kNotFormed, 8, 2);
    }
    // Counting from the end skips the "All" value when there are four entries; r2 needs at least
    // three, or the unsigned subtraction wraps. For bands of 0.30, 0.20 and 0.10 the sum is 0.60
    // and the proportions are 0.50, 0.33 and 0.17.
    for (std::size_t i = r2.size() - 3; i < r2.size(); ++i)
        sum += r2[i].v;
    line = span + line + fixed(formed ? sum : kNotFormed, 8, 2) + "  " + tail;
    // Eight blanks stand under the "All" column, which has no proportion, and keep the bands
    // aligned with the line above.
    prop = span + (gap ? "        " : "");
    for (std::size_t i = r2.size() - 3; i < r2.size(); ++i)
        prop += fixed(formed ? ratio(r2[i].v, sum) : kNotFormed, 8, 2);
    prop += fixed(1.0, 8, 2) + "  " + tail;
}

} // namespace

// Fills slots 1 to 3 with the chronologies, then two normalised copies of each: 3 + f scaled over
// its full length and 15 + f scaled over the climate period. From a copy in slot s, the high pass
// goes to s + 3, the band pass to s + 6 and the low pass to s + 9. False means a chronology or the
// climate data could not be had, and the caller has to stop.
bool expvdat() {
    study::rcs_options(2, true);
    isb = 1;
    tst = 4;
    idb = 2;
    for (int f = 1; f <= 3; ++f)
        if (!regional_chron(f))
            return false;
    for (int p = 1; p <= 2; ++p)
        for (int f = 1; f <= 3; ++f) {
            const int s = p == 1 ? 3 + f : 15 + f, n = std::min(cyr(f), kYearCap);
            int from = 1, to = n;
            // The period narrows just the rows behind the mean and standard deviation. All n rows
            // are still scaled and filtered, so the filters also see the years before 1883.
            if (p == 2 && !period_rows(f, kExpvrepClimateFirst, from, to))
                continue;
            double m = 0.0, sd = 0.0;
            slot_mean_sd(f, from, to, m, sd);
            for (int r = 1; r <= n; ++r)
                crn(r, s) = ratio(crn(r, f) - m, sd);
            study::band_split(n, study::slot_values(s), study::Split::difference, study::slot_values(s + 9),
                              study::slot_values(kWork), study::slot_values(s + 6),
                              study::slot_values(s + 3));
        }
    if (!read_yclim(1))
        return false;
    idb = 1;
    return true;
}

void expvrep() {
    // Cleared first, so that a run that fails in expvdat leaves expvrepd with nothing to draw.
    data.climate_study = 0;
    const char* names[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};
    const char* seasons[3] = {"JJ-Yam", "JJ-Pol", "JJA MXD"};
    for (int f = 1; f <= 3; ++f) {
        study::set_label(20 + f, names[f - 1]);
        study::set_label(26 + f, seasons[f - 1]);
    }
    study::set_path(40, "Two RCS, Normal Distribution CRNs");
    if (!expvdat())
        return;
    data.climate_study = 54;

    std::vector<std::string> dat;
    dat.push_back("      " + core::pad("       Mean Monthly     ", 24) +
                  core::pad("        High Pass       ", 24) + core::pad("        Band Pass       ", 24) +
                  core::pad("         Low Pass       ", 24));
    std::string head = "  Year";
    for (int i = 0; i < 4; ++i)
        head += "  JJ-Yam  JJ-Pol JJA-MXD";
    dat.push_back(head);
    for (int y = mfy(1); y <= mly(1); ++y) {
        std::string line = core::fmt_i(y, 6, Ovf::stars);
        // Column order follows the headings: unfiltered 1 to 3, high pass 13 to 15, band pass 10
        // to 12, low pass 4 to 6. The years are those of region 1, so another region prints
        // -999.000 where it has no value.
        for (int j : {1, 2, 3, 13, 14, 15, 10, 11, 12, 4, 5, 6})
            line += fixed(expvrep_summer_at(j, y), 8, 3);
        dat.push_back(line);
    }
    dat.emplace_back();
    study::write_lines("PY_Clim.dat", dat);

    std::vector<std::string> out;
    auto chron_blocks = [&](int lo, const char* heading, int base) {
        // Proportion lines are held back here because they are printed as a block after all three
        // variance lines.
        std::vector<std::string> props;
        out.push_back(heading);
        out.push_back("Chronologies Internal Variance");
        for (int f = 1; f <= 3; ++f) {
            int first = 0, last = 0;
            std::vector<R2> r2;
            // Base 3 reads the full-length copies and base 15 the climate-period ones; each band
            // is correlated with the unfiltered copy it was split from.
            for (int d : {3, 6, 9})
                r2.push_back(slots_r2(base + d + f, base + f, f, lo, kLast, first, last));
            std::string line, prop;
            band_lines(years(first, last), r2, core::pad(wnam(20 + f), 20), line, prop, false);
            out.push_back(line);
            props.push_back(prop);
        }
        out.push_back("Chronologies Variance Proportion");
        out.insert(out.end(), props.begin(), props.end());
        out.emplace_back();
    };
    chron_blocks(kCommonFirst, "Common Period     HP      BP      LP     Sum", 3);
    chron_blocks(kExpvrepClimateFirst, "Climate period    HP      BP      LP     Sum", 15);

    // Temperature periods: 1883-2005 within the summer series' and the chronology's years.
    auto span_of = [](int k, bool with_chron, int& lo, int& hi) {
        lo = std::max(kExpvrepClimateFirst, mfy(k));
        hi = std::min(kLast, mly(k));
        if (with_chron) {
            lo = std::max(lo, cfy(k));
            hi = std::min(hi, cfy(k) + std::min(cyr(k), kYearCap) - 1);
        }
    };
    auto chron_at = [](int s, int f) {
        // s and f are captured by value, since the returned function outlives this call.
        return [s, f](int y) {
            const int r = y - cfy(f) + 1;
            return r >= 1 && r <= std::min(cyr(f), kYearCap) ? crn(r, s) : 0.0;
        };
    };
    {
        std::vector<std::string> props;
        out.push_back("Climate period    HP      BP      LP     Sum");
        out.push_back("Climate Internal Variance");
        for (int k = 1; k <= 3; ++k) {
            int lo = 0, hi = 0;
            span_of(k, false, lo, hi);
            std::vector<R2> r2;
            // The unfiltered series gives -999.0 in a gap, but the mask comes from that same
            // series k, so those years stay out of the correlation.
            for (int d : {12, 9, 3})
                r2.push_back(masked_r2(k + d, k, lo, hi, [k](int y) { return expvrep_summer_at(k, y); }));
            std::string line, prop;
            band_lines(years(lo, hi), r2, core::pad(wnam(26 + k), 20), line, prop, false);
            out.push_back(line);
            props.push_back(prop);
        }
        out.push_back("Climate Variance Proportion");
        out.insert(out.end(), props.begin(), props.end());
        out.emplace_back();
    }
    {
        std::vector<std::string> props;
        out.push_back("Climate Period   All      HP      BP      LP     Sum");
        out.push_back("Trees to Full Climate Variance");
        for (int k = 1; k <= 3; ++k) {
            int lo = 0, hi = 0;
            span_of(k, true, lo, hi);
            std::vector<R2> r2;
            // The temperature stays unfiltered while the chronology goes from unfiltered (15)
            // through high (18), band (21) and low pass (24).
            for (int d : {15, 18, 21, 24})
                r2.push_back(masked_r2(k, k, lo, hi, chron_at(d + k, k)));
            std::string line, prop;
            band_lines(years(lo, hi), r2, core::pad(wnam(20 + k), 20), line, prop, true);
            out.push_back(line);
            props.push_back(prop);
        }
        out.push_back("Trees to Full Climate Variance Proportion");
        out.insert(out.end(), props.begin(), props.end());
        out.emplace_back();
    }
    out.push_back("Climate Period   All      HP      BP      LP     Sum");
    out.push_back("Trees to Climate Sub-sets Variance");
    for (int k = 1; k <= 3; ++k) {
        int lo = 0, hi = 0;
        span_of(k, true, lo, hi);
        std::vector<R2> r2;
        // Here both sides are filtered alike, each pair being a temperature series and a
        // chronology slot: for k = 2 the high-pass pair is 14 and 20.
        const int pairs[4][2] = {{k, 15 + k}, {k + 12, 18 + k}, {k + 9, 21 + k}, {k + 3, 24 + k}};
        for (const auto& [j, s] : pairs)
            r2.push_back(masked_r2(j, k, lo, hi, chron_at(s, k)));
        std::string line, unused;
        // Cut to 9 + 3 + 6 = 18 characters, as in "Yamal TRW v JJ-Yam"; the longer "JJA MXD" loses
        // its last letter.
        const std::string label = core::pad(core::cut(core::pad(wnam(20 + k), 20), 9) + " v " +
                                                core::cut(core::pad(wnam(26 + k), 20), 6),
                                            18);
        band_lines(years(lo, hi), r2, label, line, unused, false);
        out.push_back(line);
    }
    study::write_lines("ClimVar.prn", out);
}

void expvrepd() {
    if (data.climate_study != 54)
        return;
    const char* rows[4] = {"All Frequencies", "15-yr High Pass", "100-15yr Band Pass", "100-yr Low Pass"};
    for (int j = 1; j <= 4; ++j)
        study::set_label(30 + j, rows[j - 1]);
    study::set_label(36, "Normal RCS");
    study::set_label(37, "Temperature");
    // The two offset lists run in parallel, chronology slots and temperature series for the same
    // band, and match the pairs of the last table in expvrep.
    band_grid({15, 18, 21, 24}, {0, 12, 9, 3}, {4, 4, 4, 4}, [](int j, int i) {
        // Captions belong above the top row alone: the title over the first column, the two colour
        // legends over the second and third, and a set name over each.
        if (j != 1)
            return;
        if (i == 2) {
            gfx::setclr(9);
            gfx::messag(core::pad(wnam(36), 20), grl + 300, grt - 45);
        } else if (i == 3) {
            gfx::setclr(12);
            gfx::messag(core::pad(wnam(37), 20), grl + 300, grt - 45);
        } else {
            gfx::setclr(15);
            gfx::messag(core::pad(cnam(40), 60), grl + 500, grt - 90);
        }
        gfx::setclr(15);
        gfx::messag(core::pad(wnam(20 + i), 20), grl + 30, grt - 45);
    });
}

} // namespace yamal1
