/*
 * Both slot functions are run on a few hand-filled rows of the store, with stale values planted in
 * the target so that rows overwritten, cleared or left alone can be told apart.
 */
#include "figures/common/slot_ops.h"

#include <gtest/gtest.h>

#include "series/store.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;

class SlotOps : public ::testing::Test {
  protected:
    void SetUp() override { testsupport::reset_data(); }
};

TEST_F(SlotOps, RatioFlagsOnlyWherebothArePresentAndTheDivisorIsNotZero) {
    struct Case {
        double a;
        int oka;
        double b;
        int okb;
        double want;
        int ok;
    };
    // The last case matters: 0 / 4 is a real ratio and stays flagged, unlike the three rows
    // rejected for a zero divisor or a missing flag.
    const Case cases[] = {
        {1.5, 1, 0.5, 1, 3.0, 1}, {1.0, 1, 0.0, 1, 0.0, 0}, {1.0, 0, 2.0, 1, 0.0, 0},
        {1.0, 1, 2.0, 0, 0.0, 0}, {0.0, 1, 4.0, 1, 0.0, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        ++i;
        crn(i, 6) = c.a;
        okc(i, 6) = c.oka;
        crn(i, 4) = c.b;
        okc(i, 4) = c.okb;
        crn(i, 36) = 99.0;
    }
    crn(i + 1, 36) = 99.0;
    study::slot_ratio(36, 6, 4, i);
    for (int r = 1; r <= i; ++r) {
        EXPECT_DOUBLE_EQ(crn(r, 36), cases[r - 1].want) << r;
        EXPECT_EQ(okc(r, 36), cases[r - 1].ok) << r;
    }
    EXPECT_EQ(crn(i + 1, 36), 99.0); // beyond n: untouched
}

TEST_F(SlotOps, CurveByAgeWithItsCounts) {
    sfy(12) = 2;
    sly(12) = 4;
    for (int a = 1; a <= 6; ++a) {
        mval(a, 12) = a / 10.0;
        // Counts for ages 1 to 6 run 0, 5, 4, 3, 2, 1, so age 1 has its value copied but gets no
        // flag.
        mcnt(a, 12) = a == 1 ? 0 : 7 - a;
    }
    crn(5, 13) = 9.0;
    okc(5, 13) = 1;
    cfy(13) = 1234;
    study::curve_into_slot(13);
    for (int a = 1; a <= 4; ++a) {
        EXPECT_DOUBLE_EQ(crn(a, 13), a / 10.0);
        EXPECT_EQ(num(a, 13), a == 1 ? 0 : 7 - a);
        EXPECT_EQ(okc(a, 13), a == 1 ? 0 : 1);
    }
    EXPECT_EQ(crn(5, 13), 0.0); // past the curve's last age: cleared
    EXPECT_EQ(okc(5, 13), 0);
    EXPECT_EQ(cfy(13), 1234); // rows are ages: the span stays
}

} // namespace
