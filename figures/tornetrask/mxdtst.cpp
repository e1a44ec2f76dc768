/*
 * Compares two measurements of the same trees held in one store, where series k and series k + 29
 * form a pair. mxd_tst loads the four files in a fixed order, computes pair, set and cohort
 * statistics, and writes them out as one block of lines. mxd_tstd then draws from the store that
 * mxd_tst filled, so it depends on that run through the flag mxdtst_ready. Series numbers carry
 * both the pairing and the cohorts, which is why file order and file counts matter to every later
 * step.
 */
#include "figures/tornetrask/mxdtst.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kSets = 4;
constexpr int kPairs = 29; // series k and k + 29 are one tree measured twice
constexpr int kSeries = 58;
const char* const kFiles[kSets] = {"../../raw/torn/supp/G08o15.mxd", "../../raw/torn/supp/G08y14.mxd",
                                   "../../raw/torn/G11o.mxd", "../../raw/torn/G11y.mxd"};
// The running sums 15, 29, 44 and 58 are the group ends below, and the first two counts must add
// up to kPairs for k + kPairs to reach the right partner.
const int kCounts[kSets] = {15, 14, 15, 14};
// Cohort groups in store order: first and last series, name.
const int kGroupFirst[kSets] = {1, 16, 30, 45};
const int kGroupLast[kSets] = {15, 29, 44, 58};
// Blanks pad the names to nine characters, the width stat_line needs for its columns to line up.
const char* const kGroupName[kSets] = {"G08 Old  ", "G08 Young", "G11 Old  ", "G11 Young"};

bool& mxdtst_ready = data.mxdtst_ready;

struct Stat {
    int n = 0;
    double mean = 0.0, sd = 0.0;
};

// Count, mean and sample standard deviation of x over the pool positions whose flag is set.
template <class Flag> Stat stat_of(int from, int count, Flag flag) {
    Stat s;
    // Selected values are copied together because mean_spread takes one unbroken span.
    std::vector<double> v;
    for (int k = 0; k < count; ++k)
        if (flag(k))
            v.push_back(x(from + k));
    s.n = static_cast<int>(v.size());
    study::mean_spread(core::Span1<const double>(v.data(), s.n), s.n, s.mean, s.sd);
    return s;
}

// Over the present rings of series first..last.
Stat series_stat(int first, int last) {
    // Treats the series as one run of the pool, so they must lie there back to back in ascending
    // order. With ad(first) = 1, ad(last) = 101 and yr(last) = 20 the run has 120 positions.
    const int from = ad(first), count = ad(last) + yr(last) - from;
    return stat_of(from, count, [&](int k) { return xok(from + k) == 1; });
}

// A zero divisor gives 0: a pair with one common ring has two spreads of 0 and prints 0.00.
double ratio(double a, double b) { return b != 0.0 ? a / b : 0.0; }

std::string stat_line(std::string_view label, const Stat& s) {
    std::string l(label);
    l += core::fmt_i(s.n, 6);
    l += core::fmt_f(s.mean, 8, 3);
    l += core::fmt_f(s.sd, 8, 3);
    return l;
}

} // namespace

void mxd_tst() {
    // Cleared before the store is touched, so an early return leaves mxd_tstd with nothing to
    // draw.
    mxdtst_ready = false;
    for (int k = 1; k <= kSets; ++k)
        study::set_path(k, kFiles[k - 1]);
    study::empty_store();
    for (int k = 0; k < kSets; ++k) {
        const int before = nc;
        if (!study::read_more({kFiles[k]}))
            return;
        // One series too many or too few would shift all later numbers and pair different trees.
        if (nc - before != kCounts[k]) {
            stand::out_err(
                fmt::format("{} holds {} series, not {} - study ended", kFiles[k], nc - before, kCounts[k]));
            return;
        }
    }

    const std::string name = "zzz.prn";
    std::vector<std::string> lines;
    auto put = [&](std::string line) { lines.push_back(std::move(line)); };
    put("Common   G08    G11    G08    G11   Mean   SDev   Tree");
    put(" Years   Mean   Mean   SDev   SDev  Ratio  Ratio  Name");
    for (int k = 1; k <= kPairs; ++k) {
        const int o = k + kPairs;
        const int n = yr(k);
        // Rings are matched by position, not by year, so both series must start in the same year.
        // For 50 rings against 46, flags 47 to 50 stay 0.
        core::Vec1<int> common(n, 0);
        for (int j = 1; j <= std::min(n, yr(o)); ++j)
            common(j) = xok(ad(k) + j - 1) == 1 && xok(ad(o) + j - 1) == 1 ? 1 : 0;
        auto flag = [&](int j) { return common(j + 1) == 1; };
        // The count n may run past the end of a shorter partner, but the flag is 0 there and x is
        // not read.
        const Stat a = stat_of(ad(k), n, flag), b = stat_of(ad(o), n, flag);
        num(k, 9) = a.n;
        std::string l = core::fmt_i(a.n, 6);
        for (double v : {a.mean, b.mean, a.sd, b.sd, ratio(a.mean, b.mean), ratio(a.sd, b.sd)})
            l += core::fmt_f(v, 7, 2);
        l += "  ";
        l += core::pad(core::cut(nam(k), 8), 8);
        put(l);
    }
    // These pool every present ring, common or not, so a long series weighs more than a short one.
    const Stat all = series_stat(1, kSeries), g08 = series_stat(1, kPairs),
               g11 = series_stat(kPairs + 1, kSeries);
    put("");
    put("          Rings    Mean    SDev");
    put(stat_line("G08 & G11", all));
    put(stat_line("G08 Trees", g08));
    put(stat_line("G11 Trees", g11));
    put("");
    Stat group[kSets];
    for (int g = 0; g < kSets; ++g) {
        // First and last series alternate down the rows: g = 2 fills rows 5 and 6 with 30 and 44.
        num(2 * g + 1, 90) = kGroupFirst[g];
        num(2 * g + 2, 90) = kGroupLast[g];
        study::set_label(63 + g, kGroupName[g]);
        group[g] = series_stat(kGroupFirst[g], kGroupLast[g]);
        put(stat_line(core::pad(core::cut(wnam(63 + g), 9), 9), group[g]));
    }
    put("");
    auto ratios = [](std::string_view label, const Stat& a, const Stat& b) {
        return std::string(label) + core::fmt_f(ratio(a.mean, b.mean), 8, 3) +
               core::fmt_f(ratio(a.sd, b.sd), 8, 3);
    };
    put(ratios("Ratio All      ", g08, g11));
    put(ratios("Ratio Old      ", group[0], group[2]));
    put(ratios("Ratio Young    ", group[1], group[3]));
    study::write_lines(name, lines, "Close");
    mxdtst_ready = true;
}

void mxd_tstd(int variant) {
    if (!mxdtst_ready)
        return;
    // Any variant other than 2 selects the old trees.
    const bool old = variant != 2;
    const int first = old ? 1 : 16, last = old ? 15 : 29;
    const int x0 = old ? 1746 : 1920;
    gfx::ticks(0, "Y");
    gfx::ticks(0, "X");
    gfx::name("", "X");
    gfx::labels("NONE", "X");
    // Draws into the box given by grl, grr, grt and grb with the axis labels then in force, so the
    // caller sets these first.
    auto panel = [&](int m) {
        crcsutil::zibbox(x0, 2004, 0.3, 1.09);
        study::panel_grid(1);
        for (int s : {m, m + kPairs}) {
            gfx::setclr(s == m ? 9 : 12);
            core::Vec1<double> years(yr(s));
            for (int k = 1; k <= yr(s); ++k)
                years(k) = fy(s) + k - 1;
            crcsutil::line_miss(yr(s), core::Span1<const double>(years),
                                core::Span1<const double>(x, ad(s), yr(s)),
                                core::Span1<const int>(xok, ad(s), yr(s)));
        }
        gfx::setclr(15);
        gfx::endgrf();
        gfx::messag(core::cut(nam(m), 12), grl + 50, grt + 30);
    };
    for (int r = 0, t = first; t <= last; ++r, t += 2) {
        grt = 140 + 220 * r;
        grb = 350 + 220 * r;
        // True for the bottom row alone (t = 15 or t = 28), which carries the year axis for the
        // column of rows above it.
        if (t + 2 > last) {
            gfx::name("Calendar Year", "X");
            gfx::labels("FLOAT", "X");
        }
        gfx::labels("FLOAT", "Y");
        gfx::name("MXD Value", "Y");
        grl = 200;
        grr = 1290;
        panel(t);
        gfx::labels("NONE", "Y");
        gfx::name("", "Y");
        grl = 1310;
        grr = 2400;
        // Fifteen old trees leave the right half of the eighth row empty.
        if (t + 1 <= last)
            panel(t + 1);
        // grl is 1310 by now, so the two legends start at 1710 and 510.
        if (r == 0) {
            gfx::setclr(9);
            gfx::messag("G08 Measurements", grl + 400, grt - 45);
            gfx::setclr(12);
            gfx::messag("G11 Measurements", grl - 800, grt - 45);
            gfx::setclr(15);
        }
    }
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

} // namespace vantle
