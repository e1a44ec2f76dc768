/*
 * Standardises all the Yamal sites together, then isolates the last site's trees to show how they
 * sit within the joint chronology. The study leaves its results in the shared store: means in the
 * slots, smoothed indices in tx and the trees' store range in two cells of num. The figure
 * recomputes none of this, so it must run after the study and before anything else overwrites
 * those slots or tx.
 */
#include "figures/yamal1/khad.h"

#include <algorithm>
#include <vector>

#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kKhadAll = 1, kKhad = 6, kYears = 7, kPlaces = 50;
constexpr int kKhadThick = 5; // thick where more rings than this stand behind a year

} // namespace

void yml_khad() {
    // Stays true on an early return, which makes yml_khadd draw nothing.
    data.sep_ended = true;
    core::Vec1<int> ns;
    if (!read_yml(kSites, ns))
        return;
    crcsutil::det_default();
    cdsp = 50;
    src = 2;
    srcno = 2;
    sfo = 2;
    idt = -2;
    cf = kKhadAll;
    stand::detrend();
    // ns holds running totals, so site 12 starts one past site 11's end: totals of 200 and 205
    // would give series 201 to 205.
    const int first = ns(11) + 1, last = ns(12);
    for (int s = 7; s <= 10; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
        }
    study::group_mean(core::Span1<const double>(dx), first, last, study::By::Year, kKhad,
                      {cfy(kKhadAll), true});
    for (int i = first; i <= last; ++i) {
        const int n = yr(i);
        stand::spline_miss(n, core::Span1<const double>(dx.data() + ad(i) - 1, n), 30,
                           core::Span1<double>(tx.data() + ad(i) - 1, n),
                           core::Span1<const int>(xok.data() + ad(i) - 1, n));
    }
    num(1, kPlaces) = first;
    num(2, kPlaces) = last;
    // Slot 6 counts in rows of slot 1, where row 1 is the year cfy(1). With cfy(1) = -200, row 301
    // becomes the year 301 - 200 - 1 = 100.
    cfy(kYears) = cfy(kKhad) + cfy(kKhadAll) - 1;
    cly(kYears) = cly(kKhad) + cfy(kKhadAll) - 1;
    cyr(kYears) = cly(kYears) - cfy(kYears) + 1;
    data.sep_ended = false;
}

void yml_khadd() {
    if (data.sep_ended || cyr(kKhad) < 1 || cyr(kYears) < 2)
        return;
    const int lo = std::max(cfy(kKhad), 1), hi = std::min(cly(kKhad), kYearCap);
    if (lo > hi)
        return;
    // a) the depth behind the KHAD years, the KHAD mean and the all-site chronology over them.
    grl = 200;
    grr = 2400;
    grt = 150;
    grb = 600;
    // Drawn before site_frame so that the depth lies behind the curves; the box set by hand above
    // must therefore match the frame's 150 and 600.
    stand::plot_trees(hi - lo + 1, core::Span1<const int>(num.column(kKhad) + lo - 1, hi - lo + 1));
    site_frame(150, 600, cfy(kYears), cly(kYears), 2.3, "NONE", "", "Index Values");
    const int x0 = cfy(kKhadAll);
    gfx::setclr(12);
    study::depth_rows(lo, hi, x0, study::slot_values(kKhad),
                      core::Span1<const int>(num.column(kKhad), kYearCap), kKhadThick);
    gfx::messag("a) KHAD Chronology", grl + 300, grt + 30);
    gfx::setclr(15);
    study::depth_rows(lo, hi, x0, study::slot_values(kKhadAll),
                      core::Span1<const int>(num.column(kKhadAll), kYearCap), kKhadThick);
    gfx::messag("Yamal Chronology", grl + 800, grt + 30);
    gfx::endgrf();
    gfx::linwid(1);

    // b) each KHAD tree's smoothed indices.
    site_frame(610, 1050, cfy(kYears), cly(kYears), 2.4, "FLOAT", "Calendar Year", "Index Values");
    // The stored positions are clamped to the series now held, so the loop never indexes outside
    // 1..nc.
    for (int i = std::max(num(1, kPlaces), 1); i <= std::min(num(2, kPlaces), nc); ++i) {
        const int n = yr(i);
        core::Vec1<double> x(std::max(n, 1));
        for (int j = 1; j <= n; ++j)
            x(j) = fy(i) + j - 1;
        // Colours run from 1 to 12 and repeat: position 11 gives 12, position 12 gives 1.
        gfx::setclr(i % 12 + 1);
        crcsutil::line_miss(n, core::Span1<const double>(x.data(), n),
                            core::Span1<const double>(tx.data() + ad(i) - 1, n),
                            core::Span1<const int>(xok.data() + ad(i) - 1, n));
    }
    gfx::linwid(1);
    gfx::setclr(15);
    gfx::messag("b) KHAD tree indices", grl + 300, grt + 30);
    gfx::endgrf();
}

} // namespace yamal1
