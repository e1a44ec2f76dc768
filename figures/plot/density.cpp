/*
 * Averages observed ring densities, and a density modelled from ring width and stem diameter, by
 * width class, diameter class, calendar year and age, then draws the four results. The study reads
 * the widths, lets rel_density fill ax from them, appends the densities and pairs the two by name.
 * Rows gather sums first, and finish_row turns them into means and deviations in place. The figure
 * takes its curves, depths and flags from the shared bank, so the study must have run to its end,
 * which density_ready records.
 */
#include "figures/plot/density.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/plot/convert.h"
#include "figures/plot/plot.h"
#include "figures/plot/table_lines.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kWidthClasses = 200, kDiamClasses = 500;
// Flag columns of cok.
constexpr int kFlagWidth = 4, kFlagDiam = 5, kFlagYear = 6, kFlagAge = 7;

// The current list entry's name, blank while none is current (before a list is read).
std::string current() { return cf >= 1 && cf <= kListCap ? cnam(cf) : std::string(); }

// The current list entry less its extension, followed by ext.
std::string input(const char* ext) { return new_ext(current(), 3, ext); }

// Mean and deviation of a row: sums in `sum` (mean replaces it) and `sq`, modelled sums in `model`
// (mean replaces them); the deviation into `sd` where the count is above 3, else 0.
void finish_row(int r, int count, int mean_slot, int sum_slot, int sq_slot, int model_slot, int sd_slot) {
    // An empty row gets mean and deviation 0. Its modelled slot is not touched and keeps the 0 the
    // study cleared it to.
    if (count < 1) {
        crn(r, mean_slot) = 0.0;
        crn(r, sd_slot) = 0.0;
        return;
    }
    // The study passes one slot as both sum_slot and sd_slot, so the sum must be read before the
    // deviation is written over it.
    const double sum = crn(r, sum_slot), mean = sum / count;
    crn(r, mean_slot) = mean;
    crn(r, model_slot) /= count;
    // Sample deviation from running sums: 0.4, 0.5, 0.44 and 0.54 give sum 1.88, mean 0.47 and
    // squares 0.8952, so sqrt((0.8952 - 0.8836) / 3), about 0.062. The max stops rounding from
    // putting a tiny negative under the root.
    crn(r, sd_slot) =
        count > 3 ? std::sqrt(std::max(0.0, (crn(r, sq_slot) - sum * mean) / (count - 1))) : 0.0;
}

} // namespace

bool rel_density() {
    const std::string par = input("par");
    Lines f;
    if (!f.open(par))
        return false;
    // Indexed from 1, so that p[k] is the value on line k of the file.
    double p[8] = {};
    std::string line;
    for (int k = 1; k <= 7; ++k)
        if (!f.next(line) || !real_at(line, 9, 10, p[k])) {
            stand::out_err(par + " line " + std::to_string(k) + " does not read");
            return false;
        }
    // Brings all lengths to mm, the unit of the widths: 500 um becomes w = 0.5, and 0.1 m becomes
    // d1 = 100.
    const double b = p[1] / 1000.0, w = p[4] / 1000.0, d1 = 1000.0 * p[3], d2 = 1000.0 * p[5];
    for (int i = 1; i <= nc; ++i) {
        double d = 2.0 * pthr(i);
        for (int r = 0; r < yr(i); ++r) {
            const int q = ad(i) + r;
            const double xr = x(q);
            if (xok(q) != 1) {
                ax(q) = b;
            } else {
                // The terms add up. With b 0.5, w 0.5 and p[2] 0.5, a 0.25 mm ring between d1 and
                // d2 has s = 0.5 x 0.25 / 0.5 = 0.25 and density 0.625. A ring exactly at a limit
                // gets nothing from that term.
                double s = 0;
                if (d < d1 && d1 != 0.0)
                    s = p[6] * (d1 - d) / d1;
                if (d > d2 && d2 != 1000.0)
                    s += p[7] * (d - d2) / (1000.0 - d2);
                if (xr < w && w != 0.0)
                    s += p[2] * (w - xr) / w;
                ax(q) = b * (1.0 + s);
            }
            // Advanced after the ring is modelled, so d is the diameter at the ring's start. A
            // missing ring's stored width counts here too.
            d += 2.0 * xr;
        }
    }
    return true;
}

void dens_c1() {
    // Cleared first, so that any early return leaves the figure with nothing to draw.
    data.density_ready = false;
    crcsutil::det_default();
    const std::string raw = input("raw"), mnd = input("mnd");
    if (!study::read_group(kSet, {raw}))
        return;
    // Must run before the densities are read, since it treats each series up to nc as widths, and
    // before cf changes, since the "par" name comes from the current entry.
    if (!rel_density()) {
        study::data_missing(kSet);
        return;
    }
    const int n1 = nc;
    if (!study::read_more(kSet, {mnd}))
        return;
    const int n2 = nc;
    // Width series are 1 to n1 and density series n1 + 1 to n2. Setting nc back leaves the widths
    // as the current set, while the loops below still reach the densities by index.
    nc = n1;
    const int keep_cf = cf;
    cf = 1;
    stand::det_crnfy();
    const int f0 = cfy(1), len = std::max(0, cyr(1));

    // The sums below are added in place, so old contents must go. Slots 20 and 21 are cleared this
    // far because the report prints their rows 40 to 46 even for a shorter site.
    for (int s : {4, 5, 6, 7, 8, 9, 20, 21, 22, 23})
        for (int r = 1; r <= kDiamClasses; ++r)
            crn(r, s) = 0.0;
    for (int r = 1; r <= kDiamClasses; ++r)
        num(r, 4) = num(r, 5) = 0;

    // Width series of each density series (same 12-character name), 0 for none.
    core::Vec1<int> twin(std::max(n2, 1), 0);
    int unpaired = 0;
    // The first width series with a matching name wins, and several density series may share one
    // twin.
    for (int i = n1 + 1; i <= n2; ++i) {
        for (int j = 1; j <= n1 && twin(i) == 0; ++j)
            if (core::pad(core::cut(nam(j), 12), 12) == core::pad(core::cut(nam(i), 12), 12))
                twin(i) = j;
        unpaired += twin(i) == 0;
    }
    auto width = [](int j, int t) { return x(ad(j) + t - fy(j)); };

    std::vector<std::string> report;
    for (int i = n1 + 1; i <= n2; ++i) {
        const int j = twin(i);
        if (j == 0)
            continue;
        const int f = std::max(fy(i), fy(j)), l = std::min(ly(i), ly(j));
        // Radius at the start of the first common year: pith distance plus the earlier widths. The
        // min keeps t inside the width series when the densities begin after it ends.
        double r = pthr(j);
        for (int t = fy(j); t < std::min(f, ly(j) + 1); ++t)
            r += width(j, t);
        int d = 0, w = 0;
        for (int t = f; t <= l; ++t) {
            // Classed before the ring's own width is added: radius 249.9 gives 499.8 mm and class
            // 500.
            d = static_cast<int>(std::floor(2.0 * r)) + 1;
            r += width(j, t);
            // Rounded on the decimal text, so that 2.005 mm is class 201 as written.
            w = static_cast<int>(core::nint(core::round_dec(100.0 * width(j, t), 6)));
            const int q = ad(i) + t - fy(i);
            // A missing density is skipped only after r has grown, so the diameters of later rings
            // stay right.
            if (xok(q) != 1)
                continue;
            const double v = x(q), model = ax(ad(j) + t - fy(j));
            // The two range tests are independent: a 2.005 mm ring is in no width class but can
            // still count by diameter.
            if (w >= 1 && w <= kWidthClasses) {
                crn(w, 6) += v, crn(w, 8) += v * v, crn(w, 22) += model;
                ++num(w, 4);
            }
            if (d >= 1 && d <= kDiamClasses) {
                crn(d, 7) += v, crn(d, 9) += v * v, crn(d, 23) += model;
                ++num(d, 5);
            }
        }
        // d and w are those of the last common year, or 0 when the two series share no year.
        report.push_back(core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(fy(i), 6) + "  " +
                         core::pad(core::cut(nam(j), 8), 8) + core::fmt_i(fy(j), 6) + "  " +
                         core::fmt_i(i, 6) + core::fmt_i(j, 6) + core::fmt_i(ad(i) + f - fy(i), 6) +
                         core::fmt_i(ad(j) + f - fy(j), 6) + core::fmt_i(l - f, 6) + core::fmt_i(d, 6) +
                         core::fmt_i(w, 6));
    }
    for (int w = 1; w <= kWidthClasses; ++w)
        finish_row(w, num(w, 4), 4, 6, 8, 22, 6);
    for (int d = 1; d <= kDiamClasses; ++d)
        finish_row(d, num(d, 5), 5, 7, 9, 23, 7);

    // Ages of the width series.
    int a1 = 0, a2 = 0;
    for (int j = 1; j <= n1; ++j) {
        // The pith year is age 1, so pith 2000 and first ring 2001 give age 2.
        a1 = j == 1 ? fy(j) - pth(j) + 1 : std::min(a1, fy(j) - pth(j) + 1);
        a2 = j == 1 ? ly(j) - pth(j) + 1 : std::max(a2, ly(j) - pth(j) + 1);
    }
    a1 = std::max(a1, 1);
    a2 = std::clamp(a2, a1, kYearCap);
    xfy = a1, xly = a2, xyr = a2 - a1 + 1;
    // Year and age rows share this clearing, so it must reach the longer of the two.
    const int rows = std::max(len, a2);
    for (int s = 14; s <= 21; ++s)
        for (int r = 1; r <= rows; ++r)
            crn(r, s) = 0.0;
    for (int r = 1; r <= rows; ++r)
        num(r, 14) = num(r, 15) = 0;

    int young = 0;
    for (int i = n1 + 1; i <= n2; ++i) {
        const int j = twin(i);
        // Keeps the year position p within 1 to len; a series that reaches outside slot 1's years
        // is skipped whole.
        if (j == 0 || fy(i) < f0 || ly(i) > f0 + len - 1)
            continue;
        const int f = std::max(fy(i), fy(j)), l = std::min(ly(i), ly(j));
        for (int t = f; t <= l; ++t) {
            const int q = ad(i) + t - fy(i);
            if (xok(q) != 1)
                continue;
            const int p = t - f0 + 1, a = t - pth(i) + 1;
            // Ages here use the density series' own pith year, while a2 came from the width
            // series, so a can fall outside at either end. Such a ring is left out of the year
            // sums as well.
            if (a < 1 || a > a2) {
                ++young;
                continue;
            }
            const double v = x(q), model = ax(ad(j) + t - fy(j));
            crn(p, 16) += v, crn(a, 17) += v;
            crn(p, 18) += v * v, crn(a, 19) += v * v;
            ++num(p, 14), ++num(a, 15);
            crn(p, 20) += model, crn(a, 21) += model;
        }
    }
    if (unpaired > 0 || young > 0)
        stand::out_err(mnd + ": " + std::to_string(unpaired) + " series without a width series and " +
                       std::to_string(young) + " rings outside the ages left out");
    for (int p = 1; p <= len; ++p)
        finish_row(p, num(p, 14), 14, 16, 18, 20, 16);
    for (int a = 1; a <= a2; ++a)
        finish_row(a, num(a, 15), 15, 17, 19, 21, 17);

    // An empty row also has mean 0, so the flag is what tells it from a measured value when the
    // curves are drawn.
    for (int w = 1; w <= kWidthClasses; ++w)
        cok(w, kFlagWidth) = num(w, 4) > 0;
    for (int d = 1; d <= kDiamClasses; ++d)
        cok(d, kFlagDiam) = num(d, 5) > 0;
    for (int p = 1; p <= len; ++p)
        cok(p, kFlagYear) = num(p, 14) > 0;
    for (int a = 1; a <= a2; ++a)
        cok(a, kFlagAge) = num(a, 15) > 0;

    for (int s = 20; s <= 23; ++s) {
        std::string line = std::to_string(s);
        for (int r = 40; r <= 46; ++r)
            line += core::fmt_f(crn(r, s), 8, 3, core::Ovf::stars);
        report.push_back(line);
    }
    study::write_lines("zzzd.prn", report);
    // The returns above all come before cf is changed, so this is the one place that must restore
    // it.
    cf = keep_cf;
    data.density_ready = true;
}

void dens_c1d() {
    // count is a column of num and flag a column of cok; mean, model and sd are bank slots.
    struct Panel {
        int t, b;
        int mean, model, sd, count, flag;
        const char* title;
    };
    const Panel panels[4] = {{200, 550, 14, 20, 16, 14, kFlagYear, "Ring density by year"},
                             {650, 1000, 15, 21, 17, 15, kFlagAge, "Ring density by age"},
                             {1100, 1450, 4, 22, 6, 4, kFlagWidth, "Ring density by ring width"},
                             {1550, 1900, 5, 23, 7, 5, kFlagDiam, "Ring density by diameter"}};
    if (!data.density_ready)
        return;
    for (int k = 0; k < 4; ++k) {
        const Panel& pn = panels[k];
        // Rows lo..hi of the panel's slots, drawn against x0 + row - lo.
        int lo = 1, hi = 0, x0 = 0;
        switch (k) {
        case 0:
            hi = cyr(1), x0 = cfy(1);
            break;
        case 1:
            // Age rows are numbered by age itself, so ages 2 to 5 use rows 2 to 5 and the axis
            // starts at 2.
            lo = xfy, hi = xly, x0 = xfy;
            break;
        case 2:
            hi = kWidthClasses, x0 = 1;
            break;
        default:
            hi = kDiamClasses, x0 = 1;
        }
        const int n = hi - lo + 1;
        // The frame is set before anything is drawn, and the label positions below are worked out
        // from it: "S.Dev" starts at 200 + 6 x 2200 / 10 = 1520.
        grl = 200, grr = 2400, grt = pn.t, grb = pn.b;
        // Hands over the counts in place, which relies on the rows of a num column lying next to
        // each other.
        stand::plot_trees(n, core::Span1<const int>(&num(lo, pn.count), n));
        gfx::name("", "X");
        gfx::name("Mean Density", "Y");
        crcsutil::zibbox(x0, x0 + n - 1, 0.17, 0.59);
        study::panel_grid(4);
        core::Vec1<double> xs(n), ys(n);
        core::Vec1<int> ok(n);
        for (int r = 1; r <= n; ++r) {
            xs(r) = x0 + r - 1;
            ok(r) = cok(lo + r - 1, pn.flag);
        }
        struct Curve {
            int slot, colour;
            double shift;
            const char* label;
            int x;
        };
        // The deviation is raised by 0.17, the bottom of the axis, so 0 lies on the base line and
        // 0.05 is drawn at 0.22.
        const Curve curves[3] = {{pn.mean, 12, 0.0, pn.title, grl + 15},
                                 {pn.model, 11, 0.0, "Rel density", grl + 2000},
                                 {pn.sd, 9, 0.17, "S.Dev", grl + 6 * (grr - grl) / 10}};
        for (const Curve& c : curves) {
            for (int r = 1; r <= n; ++r)
                ys(r) = crn(lo + r - 1, c.slot) + c.shift;
            gfx::setclr(c.colour);
            crcsutil::line_miss(n, xs, ys, ok);
            // The legends in the band between the densities (about 0.5) and their deviations
            // (0.17 + about 0.05): at 0.35 to 0.39 of the fixed range.
            gfx::messag(c.label, c.x, grb - 180);
        }
        gfx::setclr(15);
        if (k == 0)
            gfx::messag(" File " + core::pad(current(), 66), grl, grt - 60);
        gfx::linwid(1);
        gfx::endgrf();
    }
    gfx::name("", "Y");
}

} // namespace plot
