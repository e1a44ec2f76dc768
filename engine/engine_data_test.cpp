// The engine's work data: every member has a start value and the reset gives a fresh instance.
#include "engine/engine_data.h"

#include <gtest/gtest.h>

#include "testing/reset_check.h"

namespace {

using stand::engine_data;

// Names the members of EngineData one by one, from the curve-fit and RCS iterations through the
// grown work arrays to biwgt_warned. The list is kept by hand, so a member added to the struct
// needs its own TR_DIRT entry here as well. The struct's defaulted operator== takes in a new
// member by itself, but this list does not.
TEST(EngineData, EveryMemberResetsToAFreshInstance) {
    // reset_engine is handed over as a function and not called here, so the helper chooses the
    // moment of the reset.
    testsupport::expect_resets("engine", engine_data, stand::reset_engine,
                               {TR_DIRT(engine_data.sf_valid),         TR_DIRT(engine_data.sf_prev),
                                TR_DIRT(engine_data.sf_period),        TR_DIRT(engine_data.sf_change),
                                TR_DIRT(engine_data.sf_change_smooth), TR_DIRT(engine_data.sf_cover),
                                TR_DIRT(engine_data.sf_hist_prev),     TR_DIRT(engine_data.sf_hist_cur),
                                TR_DIRT(engine_data.sf_too_short),     TR_DIRT(engine_data.sf_pass_change),
                                TR_DIRT(engine_data.sf_passes_run),    TR_DIRT(engine_data.rcs_valid),
                                TR_DIRT(engine_data.rcs_prev),         TR_DIRT(engine_data.rcs_changes),
                                TR_DIRT(engine_data.rcs_passes_run),   TR_DIRT(engine_data.block_vals),
                                TR_DIRT(engine_data.members),          TR_DIRT(engine_data.rank_idx1),
                                TR_DIRT(engine_data.rank_idx2),        TR_DIRT(engine_data.deviates),
                                TR_DIRT(engine_data.levels),           TR_DIRT(engine_data.changes),
                                TR_DIRT(engine_data.highpass),         TR_DIRT(engine_data.biwgt_warned)});
}

} // namespace
