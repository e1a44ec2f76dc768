#include "figures/china/alt_bands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/altitude.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr const char* kDlh = "../../raw/bbb/DLHm.raw";
constexpr const char* kGm = "../../raw/bbb/GMm.raw";
constexpr int kFromYear = -1500; // first year of the figure

// One panel from the row of kFromYear: depth bars of slot `depth`, both group curves.
void panel(int top, int depth, bool last) {
    grl = 200;
    grr = 2900;
    grt = top;
    grb = top + 400;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    const int r0 = std::max(kFromYear - cfy(1) + 1, 1);
    const int p = n - r0 + 1;
    if (p >= 1)
        stand::plot_trees(p, core::Span1<const int>(num.column(depth) + (r0 - 1), p));
    gfx::labels(last ? "FLOAT" : "NONE", "X");
    gfx::name(last ? "Calendar Year" : "", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("SF Index", "Y");
    frame(kFromYear, cly(1), 0.4, 1.5);
    core::Vec1<double> xs(std::max(p, 1));
    for (int i = 1; i <= p; ++i)
        xs(i) = cfy(1) + r0 + i - 2;
    gfx::setclr(12);
    gfx::messag("High Altitude", grl + 300, grt + 30);
    if (p >= 1)
        gfx::curve(&xs(1), crn.column(2) + (r0 - 1), p);
    gfx::setclr(9);
    gfx::messag("Low Altitude", grl + 900, grt + 30);
    if (p >= 1)
        gfx::curve(&xs(1), crn.column(3) + (r0 - 1), p);
    gfx::setclr(15);
    gfx::endgrf();
}

} // namespace

void bbb_alt9() {
    data.alt9_ready = false;
    study::set_path(1, kDlh);
    study::set_path(2, kGm);
    crcsutil::det_default();
    if (!study::read_group(kSet, {kDlh}))
        return;
    const int m = nc;
    core::Vec1<int> alt(kSeriesCap), has(kSeriesCap);
    read_alt(kDlh, 1, m, alt, has);
    if (!study::read_more(kSet, {kGm}))
        return;
    int without = 0;
    for (int i = 1; i <= nc; ++i) {
        if (i > m) {
            alt(i) = kGmAltitude;
            has(i) = 1;
        }
        without += 1 - has(i);
    }
    if (without > 0)
        stand::out_err(core::fmt_i(without, 1) + " trees without altitude are left out");
    sfo = 2;
    idt = 60;
    cf = 1;
    stand::detrend();
    const int n = std::clamp(cyr(1), 0, kYearCap);
    for (int s : {2, 3})
        for (int j = 1; j <= n; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
    for (int i = 1; i <= nc; ++i) {
        const int s = alt(i) > kHighAbove ? 2 : 3, r0 = fy(i) - cfy(1) + 1;
        for (int k = 1; k <= yr(i); ++k) {
            const int r = r0 + k - 1, a = ad(i) + k - 1;
            if (r < 1 || r > n || xok(a) != 1)
                continue;
            dx(a) = crn(r, 1) != 0.0 ? dx(a) / crn(r, 1) : 0.0;
            if (has(i) == 1) {
                crn(r, s) += dx(a);
                num(r, s) += 1;
            }
        }
    }
    for (int s : {2, 3})
        for (int j = 1; j <= n; ++j)
            if (num(j, s) > 1)
                crn(j, s) /= num(j, s);
    std::vector<std::string> report = {"  year   num     CRN    SDev"};
    for (int i = 1; i <= nc; ++i) {
        okc(i, 20) = has(i);
        crn(i, 20) = crn(i, 21) = 0.0;
        const int r0 = fy(i) - cfy(1) + 1;
        if (has(i) != 1 || r0 < 1 || r0 + yr(i) - 1 > n)
            continue;
        double r = 0.0;
        stand::cov(core::Span1<const double>(&dx(ad(i)), yr(i)),
                   core::Span1<const double>(crn.column(2) + (r0 - 1), yr(i)), yr(i), r);
        crn(i, alt(i) > kHighAbove ? 20 : 21) = r;
        report.push_back(core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(alt(i), 6) +
                         core::fmt_f(crn(i, 20), 7, 2) + core::fmt_f(crn(i, 21), 7, 2));
    }
    study::write_lines("zzz.prn", report);
    data.alt9_ready = true;
}

void bbb_alt9d() {
    if (!data.alt9_ready)
        return;
    panel(140, 2, false);
    panel(550, 3, true);
}

} // namespace china
