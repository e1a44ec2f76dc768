/*
 * Builds site and region mean chronologies from one detrended tree file and draws the four region
 * curves. bbb_sit detrends all trees together, which fills slot 1 and the indices dx, then adds
 * each present ring to a site slot and a region slot and divides by the counts. bbb_sitd draws
 * from those slots and relies on sit_ready, which is set only after a complete run.
 */
#include "figures/china/site_crns.h"

#include <algorithm>

#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr const char* kSiteCrnsFile = "../../raw/bbb/bbb1/All_Pm.raw";
constexpr int kSiteCrnsFromYear = 1801;
constexpr int kRegionColour[5] = {0, 12, 11, 2, 6};

} // namespace

void bbb_sit() {
    // Cleared before anything can fail, so an early return leaves the figure undrawn instead of
    // showing slots from another run.
    data.sit_ready = false;
    study::set_path(1, kSiteCrnsFile);
    crcsutil::det_default();
    if (!study::read_group(kSet, {kSiteCrnsFile}))
        return;
    // The site bounds address trees up to number 419, so a shorter file would send the loops below
    // past the last tree.
    if (nc < kSitTrees) {
        stand::out_err(study::file_part(kSiteCrnsFile) + " holds fewer than " + core::fmt_i(kSitTrees, 1) +
                       " trees: study not run");
        return;
    }
    sfo = 2;
    idt = 30;
    cf = 1;
    stand::detrend();
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // Only rows 1 to n are cleared, so what lies beyond cyr(1) in these slots is not part of the
    // result.
    for (int s = 2; s <= 24; ++s)
        for (int j = 1; j <= n; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
            okc(j, s) = 0;
        }
    for (int k = 1; k <= 19; ++k) {
        // Site 5 belongs to region 2, so its trees go to slots 6 and 22.
        const int site = k + 1, region = 20 + kSitRegion[static_cast<std::size_t>(k)];
        for (int i = kSitBounds[static_cast<std::size_t>(k - 1)] + 1;
             i <= kSitBounds[static_cast<std::size_t>(k)]; ++i) {
            const int r0 = fy(i) - cfy(1) + 1;
            for (int m = 1; m <= yr(i); ++m) {
                const int r = r0 + m - 1, a = ad(i) + m - 1;
                if (r < 1 || r > n || xok(a) != 1)
                    continue;
                // Each ring counts once in both slots, so a region mean weights rings equally, not
                // sites.
                for (int s : {site, region}) {
                    crn(r, s) += dx(a);
                    num(r, s) += 1;
                }
            }
        }
    }
    for (int s = 2; s <= 24; ++s)
        for (int j = 1; j <= n; ++j)
            if (num(j, s) > 0) {
                okc(j, s) = 1;
                crn(j, s) /= num(j, s);
            }
    data.sit_ready = true;
}

void bbb_sitd() {
    if (!data.sit_ready)
        return;
    grl = 200;
    grr = 2700;
    grt = 140;
    grb = 740;
    gfx::name("Calendar Year", "X");
    gfx::name("Index Values", "Y");
    gfx::labels("FLOAT", "Y");
    frame(kSiteCrnsFromYear, cly(1), 0.5, 1.5);
    gfx::setclr(15);
    // From 1801, or from the chronology's first year when it begins later.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // A chronology from 1760 starts at row 42; one from 1850 would give -48, raised to row 1.
    const int r0 = std::max(kSiteCrnsFromYear - cfy(1) + 1, 1);
    if (n >= r0) {
        const int m = n - r0 + 1;
        core::Vec1<double> xs(m);
        for (int i = 1; i <= m; ++i)
            xs(i) = cfy(1) + r0 + i - 2;
        for (int g = 1; g <= 4; ++g) {
            const int s = 20 + g;
            gfx::setclr(kRegionColour[g]);
            // The flags break the line at years without rings, whose stored 0 would otherwise be
            // drawn as a value.
            crcsutil::line_miss(m, xs, core::Span1<const double>(crn.column(s) + (r0 - 1), m),
                                core::Span1<const int>(okc.column(s) + (r0 - 1), m));
        }
    }
    gfx::setclr(15);
    gfx::messag("China", grl + 15, grt - 40);
    gfx::endgrf();
}

} // namespace china
