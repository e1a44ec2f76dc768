// Every site of the list compared: all trees standardised together by RCS (slot 120) and by a
// 20-year spline (slot 119), then per site k its mean RCS index (slot k), mean high-pass index
// (slot nfil + k, on slot k's counts), the RCS mean smoothed at 20 years (slot 2 nfil + k) and
// its mean raw width by cambial age (slot 3 nfil + k); all sites' mean width by age in slot 118.
// Site slots lie on the rows of slot 120 (row 1 = its first year) and hold years in cfy, cly;
// age slots have row = age. A year of a site's span without a present ring is missing.
//
// "SiteCompare.prn": per list file (I2," = ",A40); a blank and ("Num Cores Start   End   Mn Age
// Mn Ring"), per site (I3,3I6,F9.1,F9.3) number, series, first year with more than 3 rings, last
// year, mean ring count, mean raw width (mm); a blank, ("20-year, high-pass spline chronology")
// and per site pair ("Correlation between",I2," and",I2," from",I5," to",I5," =",F7.2); then per
// climate file " " + its name, the month line (7X,12(4X,A3)) and per site (I1," corr ",12F7.2)
// the correlations of the high-pass chronology with the 12 months; the same after a blank and
// " 20-year high pass met" with the first 36 climate series high-passed, and after " Previous
// Year High Pass" with each site year paired with the climate of the year before.
// "RCScrns.crn": the age slots in site order, then slot 118, as index files.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

// Four bank slots per site lie below slots 118 to 120.
constexpr int kSrMaxSites = 29;
constexpr int kAll = 118, kSpline = 119, kRcs = 120;
// Climate series high-passed: the first three files.
constexpr int kHighPassed = 36;
constexpr int kSmooth = 20;
constexpr double kMissing = -999.0;

// The RCS run's index of every ring of the pool, kept while the spline run overwrites it.
core::Vec1<double>& rcs_index() {
    static core::Vec1<double> v(kRingCap);
    return v;
}

// Correlation of the pairs (x, y); 0 with fewer than 2 pairs or without spread.
double correlation(const std::vector<std::pair<double, double>>& pairs) {
    if (pairs.size() < 2)
        return 0.0;
    const double n = static_cast<double>(pairs.size());
    double ma = 0.0, mb = 0.0;
    for (const auto& [a, b] : pairs) {
        ma += a / n;
        mb += b / n;
    }
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (const auto& [a, b] : pairs) {
        sab += (a - ma) * (b - mb);
        saa += (a - ma) * (a - ma);
        sbb += (b - mb) * (b - mb);
    }
    return saa > 0.0 && sbb > 0.0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// Row of year y in the site slots (row 1 = the first year of slot 120); 0 outside them.
int site_row(int y) {
    const int t = y - cfy(kRcs) + 1;
    return t >= 1 && t <= std::min(cyr(kRcs), kYearCap) ? t : 0;
}

// Whether slot s has a value in year y.
bool site_has(int s, int y) {
    const int t = site_row(y);
    return t > 0 && okc(t, s) == 1;
}

// Whether climate series m has a value in year y, and its row.
int met_row(int m, int y) {
    const int t = y - mfy(m) + 1;
    if (t < 1 || t > std::min(myr(m), kMetYears) || okm(t, m) != 1 || met(t, m) == kMissing)
        return 0;
    return t;
}

// The correlation of site slot s in year y + lag with climate series m in year y, for the years
// y = f .. l - lag.
double met_corr(int s, int m, int f, int l, int lag) {
    std::vector<std::pair<double, double>> pairs;
    for (int y = f; y <= l - lag; ++y) {
        const int t = met_row(m, y);
        if (t > 0 && site_has(s, y + lag))
            pairs.emplace_back(crn(site_row(y + lag), s), met(t, m));
    }
    return correlation(pairs);
}

// Per climate file: its name, the month line, a line per site (lag 1: site year after climate).
void climate_block(std::vector<std::string>& lines, int lag) {
    const int files = std::min(mfil, mcf / 12);
    for (int f = 1; f <= files; ++f) {
        const int jan = 12 * f - 11;
        std::string name(1, ' ');
        name += core::pad(metn(f), 60);
        lines.push_back(name);
        std::string months(7, ' ');
        for (int m = 1; m <= 12; ++m) {
            months += "    ";
            months += mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3);
        }
        lines.push_back(months);
        for (int k = 1; k <= nfil; ++k) {
            const int f0 = std::max(cfy(k), mfy(jan)), l0 = std::min(cly(k), mly(jan));
            std::string line = core::fmt_i(k, 1, core::Ovf::stars) + " corr ";
            for (int m = 0; m < 12; ++m)
                line += core::fmt_f(met_corr(nfil + k, jan + m, f0, l0, lag), 7, 2);
            lines.push_back(line);
        }
    }
}

// Climate series m minus its 20-year spline over its present values.
void high_pass(int m) {
    const int n = std::min(myr(m), kMetYears);
    if (n < 1)
        return;
    core::Vec1<double> v(n), g(n);
    core::Vec1<int> ok(n);
    bool any = false;
    for (int t = 1; t <= n; ++t) {
        ok(t) = okm(t, m) == 1 && met(t, m) != kMissing ? 1 : 0;
        v(t) = ok(t) == 1 ? met(t, m) : 0.0;
        any = any || ok(t) == 1;
    }
    if (!any)
        return;
    stand::spline_miss(n, v, kSmooth, g, ok);
    for (int t = 1; t <= n; ++t)
        if (ok(t) == 1)
            met(t, m) -= g(t);
}

void clear_slot(int s) {
    for (int t = 1; t <= kYearCap; ++t) {
        crn(t, s) = 0.0;
        num(t, s) = 0;
        okc(t, s) = 0;
    }
}

} // namespace

void sitercs() {
    if (nfil > kSrMaxSites) {
        core::message("Site RCSs: " + std::to_string(nfil) + " files in the list, at most " +
                      std::to_string(kSrMaxSites) + " - study ended");
        return;
    }
    crcsutil::det_default();
    std::vector<std::string> paths;
    for (int k = 1; k <= nfil; ++k)
        paths.push_back(core::rtrim(cnam(k)));
    study::empty_store();
    // Series first_of(k)..last_of(k) came from site k.
    core::Vec1<int> first_of(kSrMaxSites), last_of(kSrMaxSites);
    for (int k = 1; k <= nfil; ++k) {
        first_of(k) = nc + 1;
        if (!study::read_more(kSet, {paths.at(static_cast<std::size_t>(k - 1))}))
            return;
        last_of(k) = nc;
    }
    if (nc < 1) {
        study::data_missing(kSet);
        return;
    }
    std::vector<std::string> lines;
    for (int k = 1; k <= nfil; ++k)
        lines.push_back(core::fmt_i(k, 2) + " = " +
                        core::pad(core::cut(paths[static_cast<std::size_t>(k - 1)], 40), 40));

    cf = kRcs;
    idt = -2;
    stand::detrend();
    core::Vec1<double>& kept = rcs_index();
    for (int p = 1; p <= pool_used(); ++p)
        kept(p) = dx(p);
    cf = kSpline;
    idt = kSmooth;
    stand::detrend();

    // Site chronologies on the rows of slot 120.
    lines.emplace_back();
    lines.emplace_back("Num Cores Start   End   Mn Age  Mn Ring");
    const int rows = std::clamp(cyr(kRcs), 0, kYearCap);
    for (int k = 1; k <= 3 * nfil; ++k)
        clear_slot(k);
    for (int k = 1; k <= nfil; ++k) {
        const int s = k, h = nfil + k, first = first_of(k), last = last_of(k);
        cfy(s) = cly(kRcs);
        cly(s) = cfy(kRcs);
        double width = 0.0;
        long present = 0, ring_count = 0;
        for (int i = first; i <= last; ++i) {
            cfy(s) = std::min(cfy(s), fy(i));
            cly(s) = std::max(cly(s), ly(i));
            ring_count += yr(i);
            for (int r = 1; r <= yr(i); ++r) {
                const int p = ring_pos(i, r), t = site_row(fy(i) + r - 1);
                if (xok(p) != 1)
                    continue;
                width += x(p);
                ++present;
                if (t > 0) {
                    crn(t, s) += kept(p);
                    crn(t, h) += dx(p);
                    ++num(t, s);
                }
            }
        }
        for (int t = 1; t <= rows; ++t)
            if (num(t, s) > 0) {
                crn(t, s) /= num(t, s);
                crn(t, h) /= num(t, s);
                okc(t, s) = okc(t, h) = 1;
            }
        // The RCS mean smoothed over the site's whole span.
        const int a = std::max(site_row(cfy(s)), 1), b = site_row(cly(s));
        if (b >= a) {
            const int n = b - a + 1;
            stand::spline_miss(n, core::Span1<const double>(crn.column(s) + a - 1, n), kSmooth,
                               core::Span1<double>(crn.column(2 * nfil + k) + a - 1, n),
                               core::Span1<const int>(okc.column(s) + a - 1, n));
            for (int t = a; t <= b; ++t)
                okc(t, 2 * nfil + k) = 1;
        }
        // The first year resting on more than 3 rings.
        int y = cfy(s);
        while (y <= cly(s) && !(site_row(y) > 0 && num(site_row(y), s) > 3))
            ++y;
        cfy(s) = y;
        cyr(s) = std::max(cly(s) - cfy(s) + 1, 0);
        const int series = last - first + 1;
        lines.push_back(core::fmt_i(k, 3) + core::fmt_i(series, 6) + core::fmt_i(cfy(s), 6) +
                        core::fmt_i(cly(s), 6) +
                        core::fmt_f(series > 0 ? static_cast<double>(ring_count) / series : 0.0, 9, 1) +
                        core::fmt_f(present > 0 ? width / static_cast<double>(present) : 0.0, 9, 3));
    }

    // Age curves: mean raw width by cambial age, per site and over all sites.
    for (int s = 3 * nfil + 1; s <= 4 * nfil; ++s)
        clear_slot(s);
    clear_slot(kAll);
    cly(kAll) = 1;
    append = 0;
    idt = -2;
    long below = 0;
    const auto add_age = [&](int s, int age, double w) {
        crn(age, s) += w;
        ++num(age, s);
    };
    for (int k = 1; k <= nfil; ++k) {
        const int s = 3 * nfil + k;
        cly(s) = 1;
        for (int i = first_of(k); i <= last_of(k); ++i) {
            for (int r = 1; r <= yr(i); ++r) {
                const int p = ring_pos(i, r), age = fy(i) + r - 1 - pth(i);
                if (xok(p) != 1)
                    continue;
                if (age < 1 || age > kYearCap) {
                    ++below;
                    continue;
                }
                add_age(s, age, x(p));
                add_age(kAll, age, x(p));
                cly(s) = std::max(cly(s), age);
                cly(kAll) = std::max(cly(kAll), age);
            }
        }
        int top = 0;
        for (int age = 1; age <= cly(s); ++age) {
            if (num(age, s) > 0) {
                crn(age, s) /= num(age, s);
                okc(age, s) = 1;
            } else {
                crn(age, s) = 1.0;
            }
            if (num(age, s) > 3)
                top = age;
        }
        cfy(s) = 1;
        cly(s) = top;
        cyr(s) = top;
        cf = s;
        const std::string label = core::fmt_i(k, 2) + " FILE.RCS";
        cnam(s) = core::pad(label, 60);
        wnam(s) = core::pad(label, 20);
        stand::write_index("RCScrns.crn");
        append = 1;
    }
    if (below > 0)
        core::message("Site RCSs: " + std::to_string(below) + " rings with an age outside 1-" +
                      std::to_string(kYearCap) + " left out of the age curves");
    for (int age = 1; age <= cly(kAll); ++age)
        if (num(age, kAll) > 0) {
            crn(age, kAll) /= num(age, kAll);
            okc(age, kAll) = 1;
        }
    cfy(kAll) = 1;
    cyr(kAll) = cly(kAll);
    cnam(kAll) = core::pad("ALL RCS", 60);
    wnam(kAll) = core::pad("ALL RCS", 20);
    cf = kAll;
    append = 1;
    stand::write_index("RCScrns.crn");

    // Correlations of the high-pass chronologies.
    lines.emplace_back();
    lines.emplace_back("20-year, high-pass spline chronology");
    for (int i = 1; i <= nfil; ++i)
        for (int j = i + 1; j <= nfil; ++j) {
            const int f = std::max(cfy(i), cfy(j)), l = std::min(cly(i), cly(j));
            std::vector<std::pair<double, double>> pairs;
            for (int y = f; y <= l; ++y)
                if (site_has(nfil + i, y) && site_has(nfil + j, y))
                    pairs.emplace_back(crn(site_row(y), nfil + i), crn(site_row(y), nfil + j));
            lines.push_back("Correlation between" + core::fmt_i(i, 2) + " and" + core::fmt_i(j, 2) + " from" +
                            core::fmt_i(f, 5) + " to" + core::fmt_i(l, 5) + " =" +
                            core::fmt_f(correlation(pairs), 7, 2));
        }

    crcsutil::read_met();
    climate_block(lines, 0);
    for (int m = 1; m <= std::min(kHighPassed, mcf); ++m)
        high_pass(m);
    lines.emplace_back();
    lines.emplace_back(" 20-year high pass met");
    climate_block(lines, 0);
    lines.emplace_back(" Previous Year High Pass");
    climate_block(lines, 1);
    study::write_lines("SiteCompare.prn", lines);
}

void sitercsd() {}

} // namespace plot
