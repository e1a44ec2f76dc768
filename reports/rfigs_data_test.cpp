// The raw-data report set's module data: every member has a start value and the reset gives a
// fresh instance ("zzz.prn" left open is closed).
#include "reports/rfigs_data.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "testing/reset_check.h"

namespace {

TEST(RfigsData, EveryMemberResetsToAFreshInstance) {
    using rfigs::data;
    testsupport::expect_resets("rfigs", data, rfigs::reset,
                               {TR_DIRT(data.rfnam),
                                TR_DIRT(data.eps_ready),
                                TR_DIRT(data.last),
                                TR_DIRT(data.note),
                                {"zzz", [] { data.zzz.open("rfigs_data_test.tmp", false, "Open"); }}});
    EXPECT_FALSE(data.zzz.is_open());
    std::remove("rfigs_data_test.tmp");
}

} // namespace
