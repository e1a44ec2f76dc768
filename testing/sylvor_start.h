// Test support for runs of Sylvor from its start: every module's data as at program start, so a
// run sees nothing an earlier test in the same process left (the comparison menus' made files,
// a figure set's tables).
#pragma once

#include "compare/chrondata.h"
#include "figures/china/china_data.h"
#include "figures/common/dispatch.h"
#include "figures/common/site_template.h"
#include "figures/nat98/nat98_data.h"
#include "figures/odds/odds_data.h"
#include "figures/plot/plot.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "figures/scand/scand_data.h"
#include "figures/tornetrask/vantle_data.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "reports/rfigs_data.h"
#include "testing/kesta_setup.h"

namespace testsupport {

// The store, settings and utilities (reset_all), the comparison data, each figure set's data and
// what the sets share (the site studies' pool, the dispatcher's last entry) at their
// program-start values, and the drawing settings too (a figure drawn by an earlier test leaves
// its own, which persist until changed).
inline void reset_sylvor() {
    reset_all();
    chrondata::reset();
    china::reset();
    nat98::reset();
    odds::reset();
    plot::reset();
    yamal2::reset();
    scand::reset();
    vantle::reset();
    yamal1::reset();
    rfigs::reset();
    study::reset_site();
    study::reset_dispatch();
    gfx::restore(gfx::Settings{});
}

} // namespace testsupport
