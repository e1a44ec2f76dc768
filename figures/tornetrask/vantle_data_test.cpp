// The Tornetrask set's module data: every member has a start value and the reset gives a fresh
// instance, ready flags, kept sets and pass records included.
#include "figures/tornetrask/vantle_data.h"

#include <gtest/gtest.h>

#include "testing/reset_check.h"

namespace {

using vantle::data;

// The list names each member of Data beside an action that changes it, so a member added to Data
// needs a row here too. Data's defaulted operator== compares every member, which means a single
// one left changed makes the object unequal to a fresh Data.
TEST(VantleData, EveryMemberResetsToAFreshInstance) {
    // The object and the reset routine are passed together with the rows. Most rows use TR_DIRT on
    // the member itself; the two tree sets are structures, so their rows spell out a change to one
    // inner field: a name "S1" appended to pertree_density, and the ok list of divergence_density
    // resized to 3.
    testsupport::expect_resets("vantle", data, vantle::reset,
                               {TR_DIRT(data.vtnam),
                                TR_DIRT(data.abisko_ready),
                                TR_DIRT(data.botten_ready),
                                TR_DIRT(data.distrib_ready),
                                TR_DIRT(data.divergence_ready),
                                TR_DIRT(data.eps_ready),
                                TR_DIRT(data.history_ready),
                                TR_DIRT(data.irvan_ready),
                                TR_DIRT(data.multircs_ready),
                                TR_DIRT(data.mxdtst_ready),
                                TR_DIRT(data.passes_ready),
                                TR_DIRT(data.pertree_ready),
                                TR_DIRT(data.season_ready),
                                TR_DIRT(data.tcomp_ready),
                                TR_DIRT(data.ucurve_ready),
                                TR_DIRT(data.cohorts_ready),
                                TR_DIRT(data.sites_ready),
                                TR_DIRT(data.abisko_matched),
                                TR_DIRT(data.abisko_long),
                                TR_DIRT(data.tcomp_done),
                                {"pertree_density", [] { data.pertree_density.name.emplace_back("S1"); }},
                                {"divergence_density", [] { data.divergence_density.ok.resize(3); }},
                                TR_DIRT(data.pertree_twin),
                                TR_DIRT(data.divergence_twin),
                                TR_DIRT(data.diffrcs_passes_run),
                                TR_DIRT(data.diffrcs_changes),
                                TR_DIRT(data.adjust_report),
                                TR_DIRT(data.adjust_cohort_file)});
}

} // namespace
