/*
 * Measures how widely tree indices scatter around their yearly mean, then tabulates and draws the
 * result. tornsd reads one data set, detrends it, and lets year_spread turn the indices in dx into
 * the chronology slots that the table prints. tornsdd draws from those same slots, so it has to
 * run after tornsd with the same variant and before other work overwrites them. distrib_ready
 * links the two and stays false when the read fails.
 */
#include "figures/tornetrask/distrib.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/common/year_spread.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr int kLeastSeries = 4; // the first kept year has this many series or more

bool& distrib_ready = data.distrib_ready; // the slots hold a finished study for the drawing

void distrib_write_table(const std::string& name, int n) {
    std::vector<std::string> lines = {"Count", "Index", "St Dev by year", "St Dev sorted", "St Dev scaled"};
    for (int r = 1; r <= n; ++r) {
        // Row r is labelled with a calendar year, but its slot 4 value belongs to rank r in the
        // order of mean index, not to that year. With n = 0 just the five heading lines are
        // written.
        std::string line = core::fmt_i(cfy(1) + r - 1, 6);
        line += core::fmt_i(num(r, 2), 6);
        for (int s = 2; s <= 5; ++s)
            line += core::fmt_f(crn(r, s), 8, 3);
        lines.push_back(line);
    }
    study::write_lines(name, lines, "Close");
}

} // namespace

void tornsd(int variant) {
    // Cleared first, so a failed read can't leave an earlier study marked as drawable.
    distrib_ready = false;
    // Any variant other than 2 is treated as ring widths, here and in tornsdd.
    const bool trw = variant != 2;
    study::set_path(1, trw ? "../../raw/torn/S88G0812.raw" : "../../raw/torn/S88G1112A.mxd");
    study::set_label(21, trw ? "S88G0812.raw TRW" : "S88G1112A.mxd MXD");
    study::set_label(22, trw ? "S13.col" : "S14.col");
    if (!study::read_group({cnam(1)}))
        return;
    study::rcs_options(2, true);
    cf = 1;
    study::set_path(21, "a) 2 RCS Curve Chronology");
    stand::detrend();

    const int n = study::year_spread(core::Span1<const double>(dx), {kLeastSeries, 2});
    distrib_write_table(core::trim(wnam(22)), n);
    distrib_ready = true;
}

void tornsdd(int variant) {
    if (!distrib_ready)
        return;
    const bool trw = variant != 2;
    // With no kept years the loops draw no bars, but the frames and titles still appear.
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // Keeps the year axis at least one year wide when the span is a single year or empty.
    const int x1 = cfy(1), x2 = std::max(cly(1), cfy(1) + 1);
    grl = 200;
    grr = 2400;

    // a) the mean index over the sample counts.
    study::mean_index_panel("Index", trw ? 0.1 : 0.7, trw ? 2.0 : 1.35);

    // b) to d): deviations as bars, each panel's title above its frame (inside it the grid lines
    // and the bars would run through it), the panels set apart for it.
    struct Panel {
        int top, bottom, slot;
        const char* title;
    };
    // Frames are 230 units high with gaps of 50. A title sits 40 above its frame, so that of panel
    // c, at 680, falls between 670 and 720.
    const Panel panels[] = {{440, 670, 3, "b) By Calendar Year"},
                            {720, 950, 4, "c) Sorted on Index (not year)"},
                            {1000, 1230, 5, "d) Scaled by Index"}};
    for (const Panel& p : panels) {
        grt = p.top;
        grb = p.bottom;
        gfx::name("St.Dev.", "Y");
        if (p.slot == 5) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        // On the ring-width scale a deviation of 0.75 fills half the frame, 115 units.
        crcsutil::zibbox(x1, x2, 0.0, trw ? 1.5 : 0.4);
        gfx::linwid(4);
        gfx::setclr(7);
        // Years without a value leave a gap. In slot 4 the position along the axis is a rank,
        // although it is computed like a year.
        for (int r = 1; r <= n; ++r)
            if (okc(r, p.slot) == 1)
                gfx::rline(cfy(1) + r - 1, 0.0, cfy(1) + r - 1, crn(r, p.slot));
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::height(22);
        gfx::setclr(15);
        gfx::messag(p.title, grl + 900, grt - 40);
        gfx::endgrf();
        // Puts the line width back so that the next frame isn't drawn with the thick bar line.
        gfx::linwid(1);
    }
}

} // namespace vantle
