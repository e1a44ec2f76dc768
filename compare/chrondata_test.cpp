// The comparison tools' data: every member has a start value and the reset gives a fresh instance.
#include "compare/chrondata.h"

#include <gtest/gtest.h>

#include "testing/reset_check.h"

namespace {

using namespace chrondata;

// Hands the shared data object, its reset function and a list of member entries to a common reset
// checker, so that the start values in Data and the work of reset() are tested together.
TEST(Chrondata, EveryMemberResetsToAFreshInstance) {
    // The entries name members through data, not through the namespace's reference aliases,
    // because some members, such as pcomp_used, made_met and kept, have no alias. The list is
    // written by hand: a member added to Data gets no entry until one is added here as well.
    testsupport::expect_resets(
        "chrondata", data, reset,
        {TR_DIRT(data.dsfy),        TR_DIRT(data.dsly),       TR_DIRT(data.drawon),
         TR_DIRT(data.psyear),      TR_DIRT(data.rrb),        TR_DIRT(data.xtt),
         TR_DIRT(data.xte),         TR_DIRT(data.xtl),        TR_DIRT(data.xt95),
         TR_DIRT(data.xtn),         TR_DIRT(data.blank95),    TR_DIRT(data.xco),
         TR_DIRT(data.xro),         TR_DIRT(data.xcf),        TR_DIRT(data.xrf),
         TR_DIRT(data.xcx),         TR_DIRT(data.xcy),        TR_DIRT(data.lcoll),
         TR_DIRT(data.lrow),        TR_DIRT(data.xs),         TR_DIRT(data.ys),
         TR_DIRT(data.rgfy),        TR_DIRT(data.rgly),       TR_DIRT(data.rgconst),
         TR_DIRT(data.savres),      TR_DIRT(data.itail),      TR_DIRT(data.rgmod),
         TR_DIRT(data.nperm),       TR_DIRT(data.rgnom),      TR_DIRT(data.rgy),
         TR_DIRT(data.rgx),         TR_DIRT(data.rgr),        TR_DIRT(data.rgcol),
         TR_DIRT(data.covb),        TR_DIRT(data.eval),       TR_DIRT(data.evec),
         TR_DIRT(data.pct),         TR_DIRT(data.rga),        TR_DIRT(data.pcomp_used),
         TR_DIRT(data.pcomp_nused), TR_DIRT(data.perm_gen),   TR_DIRT(data.made_met),
         TR_DIRT(data.made_bank),   TR_DIRT(data.done),       TR_DIRT(data.open),
         TR_DIRT(data.kept),        TR_DIRT(data.edited_met), TR_DIRT(data.edited_bank),
         TR_DIRT(data.loaded_met),  TR_DIRT(data.loaded_bank)});
}

} // namespace
