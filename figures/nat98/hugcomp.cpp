#include "figures/nat98/hugcomp.h"

#include <algorithm>
#include <string>

#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/neur.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace nat98 {

namespace {

// Series s drawn against the years of series t from its first year on, one per ring.
void curve(int s, int t) {
    using namespace detdata;
    const int n = std::max(yr(s), 0);
    core::Vec1<double> years(n);
    for (int k = 1; k <= n; ++k)
        years(k) = fy(t) + k - 1;
    crcsutil::line_miss(n, years, core::Span1<const double>(&x(ad(s)), n),
                        core::Span1<const int>(&xok(ad(s)), n));
}

// One panel of series t: files `first` (raw), first + 1 (outside curves), first + 2 (own curves).
void panel(int t, int k, int first, const char* kind, double low, double high) {
    using namespace detdata;
    crcsutil::zibbox(fy(t), ly(t), low, high);
    gfx::setclr(7);
    gfx::grid(1, 1);
    gfx::linwid(4);
    gfx::height(22);
    gfx::setclr(15);
    gfx::messag(core::pad(nam(t), 12) + kind, grl + 100, grt + 40);
    curve((first - 1) * k + t, t);
    gfx::setclr(12);
    gfx::messag("Ulvo Hug", grl + 600, grt + 40);
    curve(first * k + t, t);
    gfx::setclr(9);
    gfx::messag("Zib Hug", grl + 1100, grt + 30);
    curve((first + 1) * k + t, t);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace

void hug_comp() {
    using namespace detdata;
    data.hug_series = 0;
    data.hug_pages = false;
    data.comp_ready = false;
    data.site_ready = false;
    // Without a raw file the dispatcher's hint "Run entries 9 and 76 first" says it all.
    if (!current_raw(false))
        return;
    const int keep_cf = cf;
    cf = 1;
    const std::string site = core::rtrim(cnam(1));
    const std::string stem = site.size() > 4 ? site.substr(0, site.size() - 4) : "";
    if (!study::read_group(kSet, {site})) {
        cf = keep_cf;
        return;
    }
    stand::det_crnfy();
    const int k = nc;
    icf = k;
    const char* ext[] = {".hur", "TRW.crv", ".mxd", ".hum", "MXD.crv"};
    for (int f = 2; f <= 6; ++f) {
        const std::string name = stem + ext[f - 2];
        study::set_path(f, name);
        const int before = nc;
        stand::read_rft(name);
        if (nc - before != k) {
            stand::out_err(name + " holds " + std::to_string(nc - before) + " series, not " +
                           std::to_string(k) + " - study ended");
            cf = keep_cf;
            return;
        }
    }
    cf = keep_cf;
    data.hug_series = k;
    data.hug_pages = true;
}

namespace {

// Whether the store holds what hug_comp read.
bool hug_ready() {
    using namespace detdata;
    const int k = data.hug_series;
    return k >= 1 && icf == k && nc == 6 * k;
}

} // namespace

std::string hug_saved_page() {
    using namespace detdata;
    if (!hug_ready())
        return "";
    return "the page of series 1 (" + core::rtrim(nam(1)) + ") of " + std::to_string(data.hug_series);
}

void hug_compd() {
    using namespace detdata;
    const int k = data.hug_series;
    if (!hug_ready())
        return;
    // The screen after the study pages through every series; a later run draws the first page.
    const int pages = data.hug_pages ? k : 1;
    const bool pause = data.hug_pages;
    data.hug_pages = false;
    for (int t = 1; t <= pages; ++t) {
        gfx::erase();
        grl = 200;
        grr = 2400;
        grt = 200;
        grb = 800;
        gfx::labels("FLOAT", "X");
        gfx::name("Year", "X");
        gfx::name("TRW mm", "Y");
        panel(t, k, 1, "TRW", 0.0, 4.0);
        grt = 1000;
        grb = 1600;
        gfx::name("MXD mm", "Y");
        panel(t, k, 4, "MXD", 0.4, 1.2);
        if (pause)
            stand::out_err("A");
    }
}

} // namespace nat98
