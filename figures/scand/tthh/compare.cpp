// TTHH single cores against mean trees: RCS chronologies of the core file (slot 1) and of the
// mean-tree file (slot 2), each read into an emptied store, and a figure of their sample depths
// by calendar year: cores as bars, mean trees as a line on the frame's fixed 0-100 scale.
#include <algorithm>

#include "core/array.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace scand {

using namespace detdata;

void ttcompare() {
    data.tthh_ready = TthhReady::none;
    study::set_path(1, tthh::kCores);
    study::set_path(2, tthh::kMeanTrees);
    crcsutil::det_default();
    idt = -2;
    for (int s = 1; s <= 3; ++s)
        for (int r = 1; r <= 2000; ++r)
            num(r, s) = 0;
    for (int k = 1; k <= 2; ++k) {
        cf = k;
        if (!tthh::read_set(core::rtrim(cnam(k))))
            return;
        stand::detrend();
    }
    data.tthh_ready = TthhReady::compare;
}

void ttcompared() {
    if (data.tthh_ready != TthhReady::compare)
        return;
    grl = 200;
    grr = 2400;
    grt = 200;
    grb = 700;
    const int n = std::min(cyr(1), kYearCap);
    stand::plot_trees(n, core::Span1<const int>(&num(1, 1), n));
    gfx::name("Calendar Year", "X");
    gfx::labels("FLOAT", "X");
    gfx::name("", "Y");
    gfx::labels("NONE", "Y");
    crcsutil::zibbox(cfy(1), cly(1), 0.0, 100.0);
    study::panel_grid(1);
    gfx::setclr(7);
    gfx::messag("Individual Core counts", grl + 1300, grt - 40);

    // The mean-tree counts at their own years, kept to the years of the core chronology.
    gfx::setclr(12);
    const int j1 = std::max(1, cfy(1) - cfy(2) + 1);
    const int j2 = std::min(std::min(cyr(2), kYearCap), cly(1) - cfy(2) + 1);
    if (j1 <= j2) {
        const int m = j2 - j1 + 1;
        core::Vec1<double> x(m), y(m);
        for (int j = j1; j <= j2; ++j) {
            x(j - j1 + 1) = cfy(2) + j - 1;
            y(j - j1 + 1) = num(j, 2);
        }
        crcsutil::thickthin(m, x, y, core::Span1<const int>(&num(j1, 2), m), 3);
    }
    gfx::messag("Mean-Tree counts TTHH_ALL.", grl + 200, grt - 40);
    gfx::setclr(15);
    gfx::endgrf();
    gfx::labels("FLOAT", "Y");
}

} // namespace scand
