// Why a rescaling pass has no factors: fewer than two rings in the group or the reference, and
// for densities a group without spread; two rings on each side are enough.
#include "figures/common/rescale.h"

#include <gtest/gtest.h>

namespace {

TEST(RescaleUndefined, TwoRingsOnEachSideAreEnough) {
    using rescale::Kind;
    struct Case {
        int n1, n2;
        double sd1;
        Kind kind;
        const char* why;
    };
    const Case cases[] = {
        {2, 2, 0.1, Kind::density, ""},
        {2, 2, 0.0, Kind::width, ""},
        {1, 2, 0.1, Kind::density, "group has fewer than two rings"},
        {0, 0, 0.0, Kind::width, "group has fewer than two rings"},
        {2, 1, 0.1, Kind::width, "reference has fewer than two rings"},
        {2, 2, 0.0, Kind::density, "group deviation is 0"},
    };
    for (const Case& c : cases) {
        rescale::Ratios r;
        r.n1 = c.n1;
        r.n2 = c.n2;
        r.sd1 = c.sd1;
        EXPECT_EQ(rescale::undefined(r, c.kind), c.why) << c.n1 << " " << c.n2 << " " << c.sd1;
    }
}

} // namespace
