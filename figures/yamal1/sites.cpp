/*
 * Pools the series of a fixed list of files, standardises the pool in one pass, then averages the
 * resulting indices file by file. The running counts from the read are what later tell one site's
 * series from the next. The order is fixed: read, span check, standardise, average.
 */
#include "figures/yamal1/sites.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

// Position in this table is the site number, so reordering entries moves sites to other slots and
// labels.
const study::SiteFile kSiteTable[kSites] = {
    {"../../raw/yam/yml-sub.rwl", "SUB site"}, {"../../raw/yam/ccc.rwl", "CCC site"},
    {"../../raw/yam/hdt.rwl", "HDT site"},     {"../../raw/yam/jahm.raw", "JAH site"},
    {"../../raw/yam/pm0.rwl", "PM0 site"},     {"../../raw/yam/por.raw", "POR site"},
    {"../../raw/yam/pvx.rwl", "PVX site"},     {"../../raw/yam/tnl.rwl", "TNL site"},
    {"../../raw/yam/yad.raw", "YAD site"},     {"../../raw/yam/yx0.rwl", "YX0 site"},
    {"../../raw/yam/yml-old.raw", "Old site"}, {"../../raw/yam/khad.raw", "KHAD site"},
};

} // namespace

bool read_yml(int n, core::Vec1<int>& count) { return study::read_sites(kSet, kSiteTable, n, count); }

bool yml_sepx(int n) {
    using namespace detdata;
    n = std::clamp(n, 1, kSites);
    core::Vec1<int> count;
    if (!read_yml(n, count))
        return false;
    int first = fy(1), last = ly(1);
    for (int i = 2; i <= nc; ++i) {
        first = std::min(first, fy(i));
        last = std::max(last, ly(i));
    }
    // Tested before cf or any slot changes, so a refusal leaves them intact. Years 1 to 10000
    // pass; 0 to 10000 make 10001 rows and fail.
    if (last - first + 1 > kYearCap) {
        stand::out_err("Span of the series over " + core::fmt_i(kYearCap, 1) + " years - study ended");
        return false;
    }
    cf = n + 1;
    stand::detrend();
    // Read only after detrend has set the first year: with 1900 there, a ring of 1901 falls in row
    // 2.
    const study::MeanForm rows{cfy(n + 1), true};
    // Counts 2, 5 give site 2 the series 3 to 5.
    for (int k = 1; k <= n; ++k)
        study::group_mean(core::Span1<const double>(dx), first_series(count, k), count(k), study::By::Year, k,
                          rows);
    return true;
}

void site_frame(int top, int bottom, int x1, int x2, double ytop, const char* xlabels, const char* xname,
                const char* yname) {
    using namespace detdata;
    grl = 200;
    grr = 2400;
    grt = top;
    grb = bottom;
    gfx::labels(xlabels, "X");
    gfx::name(xname, "X");
    if (yname != nullptr)
        gfx::name(yname, "Y");
    // With x1 1601 and x2 2005, year 1803 falls midway, at 1300.
    crcsutil::zibbox(x1, x2, 0.0, ytop);
    study::panel_grid(1);
}

} // namespace yamal1
