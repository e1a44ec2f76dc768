/*
 * Turns each tree's rings into smoothed z-scores and plots density against ring width by ring age,
 * one row per tree. ind_rcs detrends the density group first and copies its scores and layout into
 * pertree_density, because the ring-width group then replaces it in the store. The ring-width
 * scores stay in ax. ind_rcsd draws from both, so the store and ax must be unchanged since
 * ind_rcs, and it draws nothing until a run has completed.
 */
#include "figures/tornetrask/pertree.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kStiff = 30;           // spline of the relative indices, years
constexpr int kPerPage = 22;         // trees of a page
constexpr int kLastTree = 66;        // page 3 ends here
constexpr int kPertreeMaxAge = 1000; // ages drawn: 1 .. 1000
constexpr int kPertreeLayoutRows = kYearCap;

bool& pertree_ready = data.pertree_ready;
TreeSet& pertree_density = data.pertree_density;
core::Vec1<int>& pertree_twin = data.pertree_twin; // density series of each ring-width series, 0 none

// Draws the points of one series whose ages lie in 1..1000 as one curve: ages a0, a0 + 1, ...
void pertree_age_curve(int a0, int n, const double* y, double offset) {
    // The bounds are ring numbers, not ages. With a0 = -3, lo is 5, and ring 5 has age -3 + 5 - 1
    // = 1; a series of fewer than two such rings is not drawn.
    const int lo = std::max(1, 1 - a0 + 1), hi = std::min(n, kPertreeMaxAge - a0 + 1);
    if (hi - lo + 1 < 2)
        return;
    std::vector<double> xs, ys;
    for (int k = lo; k <= hi; ++k) {
        xs.push_back(a0 + k - 1);
        ys.push_back(y[k - 1] + offset);
    }
    gfx::curve(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

} // namespace

void relative_z(core::Vec1<double>& out) {
    const int n = pool_used();
    for (int i = 1; i <= nc; ++i) {
        const int a = ad(i);
        for (int k = 1; k <= yr(i); ++k) {
            // Chronology row of the ring's year: a series that starts 10 years after cfy(1) has
            // its first ring in row 11. A year outside the table gives c = 0 and so an index of 0.
            const int r = fy(i) - cfy(1) + k;
            const double c = r >= 1 && r <= kYearCap ? crn(r, 1) : 0.0;
            out(a + k - 1) = c != 0.0 && std::isfinite(c) ? dx(a + k - 1) / c : 0.0;
        }
        // The spline works in place on the whole series, so an index set to 0 above also affects
        // the smoothed values around it.
        core::Span1<double> s(out, a, yr(i));
        stand::splinet(yr(i), s, kStiff, s);
    }
    std::vector<double> present;
    for (int p = 1; p <= n; ++p)
        if (xok(p) == 1)
            present.push_back(out(p));
    double m = 0.0, sd = 0.0;
    study::mean_sd(present, m, sd);
    for (int p = 1; p <= n; ++p)
        out(p) = sd > 0.0 && std::isfinite(sd) ? (out(p) - m) / sd : 0.0;
}

TreeSet keep_set(const core::Vec1<double>& values) {
    TreeSet t;
    for (core::Vec1<int>* c : {&t.first, &t.last, &t.rings, &t.pith, &t.start})
        c->resize(nc);
    for (int i = 1; i <= nc; ++i) {
        // Trimmed because twins compares these names with trimmed store names. This vector counts
        // from 0 while the other members count from 1, hence the j - 1 there.
        t.name.push_back(core::rtrim(nam(i)));
        t.first(i) = fy(i);
        t.last(i) = ly(i);
        t.rings(i) = yr(i);
        t.pith(i) = pth(i);
        t.start(i) = ad(i);
    }
    const int n = pool_used();
    t.v.resize(n);
    t.ok.resize(n);
    for (int p = 1; p <= n; ++p) {
        t.v(p) = values(p);
        t.ok(p) = xok(p);
    }
    return t;
}

core::Vec1<int> twins(const TreeSet& set) {
    core::Vec1<int> r(nc, 0);
    for (int i = 1; i <= nc; ++i) {
        const std::string me = core::rtrim(nam(i));
        for (int j = 1; j <= set.size(); ++j)
            if (set.name[static_cast<std::size_t>(j - 1)] == me) {
                r(i) = j;
                break;
            }
    }
    return r;
}

const TreeSet& ind_rcs_density() { return pertree_density; }

void ind_rcs() {
    // Cleared first, so that a failed read of either group leaves ind_rcsd with nothing to draw.
    pertree_ready = false;
    pertree_density = TreeSet();
    pertree_twin.resize(0);
    crcsutil::det_default();
    idt = -2;
    cf = 1;
    if (!study::read_group({"../../raw/torn/S88.mxd"}))
        return;
    stand::detrend();
    core::Vec1<double> w(std::max(pool_used(), 1));
    relative_z(w);
    pertree_density = keep_set(w);
    // The density layout in the count columns, row = density series.
    for (int i = 1; i <= std::min(nc, kPertreeLayoutRows); ++i) {
        num(i, 5) = pth(i);
        num(i, 6) = fy(i);
        num(i, 7) = ly(i);
        num(i, 8) = yr(i);
        num(i, 9) = ad(i);
    }
    cf = 1;
    if (!study::read_group({"../../raw/torn/S88.raw"}))
        return;
    stand::detrend();
    relative_z(ax);
    pertree_twin = twins(pertree_density);
    pertree_ready = true;
}

void ind_rcsd(int page) {
    if (!pertree_ready)
        return;
    page = std::clamp(page, 1, 3);
    const int first = kPerPage * (page - 1) + 1;
    // With 30 trees, page 2 covers 23 to 30, and page 3 gets last = 30 below first = 45 and draws
    // no curve.
    const int last = std::min(page < 3 ? kPerPage * page : kLastTree, nc);
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 1940;
    gfx::labels("NONE", "Y");
    gfx::labels("FLOAT", "X");
    gfx::name("Ring Age", "X");
    gfx::name("Trees", "Y");
    crcsutil::zibbox(-53, 620, 1.0, 91.0);
    study::panel_grid(1, 0);
    for (int t = first; t <= last; ++t) {
        const int k = t - first + 1;
        const double off = 4.0 * k;
        gfx::setclr(9);
        // The pith year counts as age 1: pith 1790 and first year 1810 give age 21. The - 1 on
        // ad(t) turns the 1-based pool position into a pointer offset.
        pertree_age_curve(fy(t) - pth(t) + 1, yr(t), ax.data() + (ad(t) - 1), off);
        if (const int d = pertree_twin(t); d > 0) {
            gfx::setclr(12);
            pertree_age_curve(pertree_density.first(d) - pertree_density.pith(d) + 1,
                              pertree_density.rings(d),
                              pertree_density.v.data() + (pertree_density.start(d) - 1), off);
        }
        gfx::setclr(15);
        // The name sits 20 page units above the row's zero line: for k = 1 at 1860, with the zero
        // line at 1880.
        gfx::messag(core::cut(nam(t), 12), grl + 5, grb - (grb - grt) * 4 * k / 90);
    }
    gfx::setclr(12);
    gfx::messag("MXD Signal-Free Indices", grl + 2 * (grr - grl) / 10, grt - 40);
    gfx::setclr(9);
    gfx::messag("TRW Signal-Free Indices", grl + 5 * (grr - grl) / 10, grt - 40);
    gfx::setclr(15);
    // Counted over the whole ring-width store, not just this page.
    const long alone = std::count(pertree_twin.begin(), pertree_twin.end(), 0);
    if (alone > 0)
        gfx::messag(fmt::format("{} trees without MXD", alone), grl + 8 * (grr - grl) / 10, grt - 40);
    if (page == 3 && nc > kLastTree)
        gfx::messag(fmt::format("{} more trees not drawn", nc - kLastTree), grl + 5, grt - 80);
    gfx::endgrf();
    gfx::labels("FLOAT", "Y");
}

} // namespace vantle
