// The stand-in figure sets' module data: each label table has its start value and each set's
// reset gives a fresh instance.
#include "workbench/figsets.h"

#include <gtest/gtest.h>

#include "testing/reset_check.h"

namespace {

TEST(FigsetsData, EverySetResetsToAFreshInstance) {
    testsupport::expect_resets("nat98", nat98::data, nat98::reset, {TR_DIRT(nat98::natnam)});
}

} // namespace
