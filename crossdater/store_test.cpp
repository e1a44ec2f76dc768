// Vimo's store: capacities, start values and reset.
#include "crossdater/store.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VimoStore, CapacitiesAndStartValues) {
    using namespace vimodata;
    reset();
    EXPECT_EQ(nam.size(), 10000);
    EXPECT_EQ(ad.size(), 10001);
    EXPECT_EQ(x.size(), 1200000);
    EXPECT_EQ(xok.size(), 1200000);
    EXPECT_EQ(cnam.size(), 100);
    EXPECT_EQ(crn.rows(), 12000);
    EXPECT_EQ(crn.cols(), 100);
    EXPECT_EQ(num.rows(), 12000);
    EXPECT_EQ(b.size(), 140);
    EXPECT_EQ(mtext.size(), 140);
    EXPECT_EQ(madd.size(), 140);
    EXPECT_EQ(chc.size(), 10000);
    EXPECT_EQ(ctab.rows(), 21);
    EXPECT_EQ(ctab.cols(), 34);
    EXPECT_EQ(wk1.size(), 12000);
    EXPECT_EQ(ad(1), 1);
    EXPECT_EQ(nam(10000), std::string(8, ' '));
    EXPECT_EQ(cnam(100), std::string(60, ' '));
    EXPECT_EQ(b(140).label, std::string(60, ' '));
    EXPECT_EQ(mtext(1), std::string(60, ' '));
    EXPECT_EQ(b(1).on, 0);
    EXPECT_EQ(madd(5).x2, 0);
    const int steps[6] = {50, -50, -10, -1, 1, 10};
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(vv(i), steps[i - 1]);
    EXPECT_EQ(mlab(1), "Tucson.prn ");
    EXPECT_EQ(mlab(3), "Compact.prn");
    EXPECT_EQ(mlab(5), "Column.prn ");
    EXPECT_EQ(ss, 32);
    EXPECT_EQ(jpr, 11);
    EXPECT_EQ(seg, 50);
    EXPECT_EQ(olap, 25);
    EXPECT_EQ(sl, 100);
    EXPECT_DOUBLE_EQ(scx, 25.0);
    EXPECT_DOUBLE_EQ(scy, -1400.0 / 30.0);
    EXPECT_EQ(splineon + aron + logon + indon + lineon, 5);
    EXPECT_EQ(chok, 1);
    EXPECT_EQ(sccc, 0);
    EXPECT_EQ(ins, 0);
}

TEST(VimoStore, ResetRestoresStartValues) {
    using namespace vimodata;
    reset();
    nc = 3;
    nd = 5;
    nam(2) = "ABC     ";
    ad(1) = 7;
    x(1200000) = 2.5;
    crn(12000, 100) = 1.5;
    num(1, 1) = 4;
    ss = 99;
    olap = 3;
    vv(2) = 0;
    b(140) = Button{1, 2, 3, 4, "x", 1, 1};
    mtext(7) = "hello";
    madd(7) = {1, 2, 3, 4};
    ios = 5;
    mous = 9;
    reset();
    EXPECT_EQ(nc, 0);
    EXPECT_EQ(nd, 0);
    EXPECT_EQ(nam(2), std::string(8, ' '));
    EXPECT_EQ(ad(1), 1);
    EXPECT_EQ(x(1200000), 0.0);
    EXPECT_EQ(crn(12000, 100), 0.0);
    EXPECT_EQ(num(1, 1), 0);
    EXPECT_EQ(ss, 32);
    EXPECT_EQ(olap, 25);
    EXPECT_EQ(vv(2), -50);
    EXPECT_EQ(b(140).on, 0);
    EXPECT_EQ(b(140).label, std::string(60, ' '));
    EXPECT_EQ(mtext(7), std::string(60, ' '));
    EXPECT_EQ(madd(7).x1, 0);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(mous, 0);
}

} // namespace
