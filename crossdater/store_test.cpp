// Vimo's store: capacities, start values and reset.
#include "crossdater/store.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/reset_check.h"

namespace {

// Pins the store's array sizes and start values, then checks that reset brings them back after
// changes. The tests read and write through the namespace-level names, which are references into
// the one shared data object, so they depend on reset renewing that object in place.
TEST(VimoStore, CapacitiesAndStartValues) {
    using namespace vimodata;
    // The store outlives a single test, so values left by an earlier one must be cleared before
    // start values are checked.
    reset();
    EXPECT_EQ(nam.size(), 10000);
    // One entry more than there are slots: ad(i + 1) = ad(i) + yr(i) also needs a place for i =
    // 10000.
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
    // Reading the last element shows that the blank fill reaches the end of the array; the text is
    // eight blanks, not an empty string.
    EXPECT_EQ(nam(10000), std::string(8, ' '));
    EXPECT_EQ(cnam(100), std::string(60, ' '));
    EXPECT_EQ(b(140).label, std::string(60, ' '));
    EXPECT_EQ(mtext(1), std::string(60, ' '));
    EXPECT_EQ(b(1).on, 0);
    EXPECT_EQ(madd(5).x2, 0);
    const int steps[6] = {50, -50, -10, -1, 1, 10};
    // vv counts from 1 and steps from 0, so vv(1) pairs with steps[0] = 50 and vv(6) with steps[5]
    // = 10.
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
    // Five switches that start at 1; a single one starting at 0 would bring the sum to 4.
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
    // The start value here is 1, not 0, so a reset that merely zeroed the arrays would fail the
    // later check.
    ad(1) = 7;
    // The last pool position, and below it the last row and column of the bank, show that reset
    // covers the full extent.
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
    // The label was cut to one character above, so reset must restore its width as well as its
    // blanks.
    EXPECT_EQ(b(140).label, std::string(60, ' '));
    EXPECT_EQ(mtext(7), std::string(60, ' '));
    EXPECT_EQ(madd(7).x1, 0);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(mous, 0);
}

// Every name the routines use is changed, then the reset must give back a fresh instance; a
// member without an initialiser fails the first check.
TEST(VimoStore, EveryMemberResetsToAFreshInstance) {
    using namespace vimodata;
    // The entries are references into data, so changing one alters the very object passed beside
    // them.
    testsupport::expect_resets(
        "vimodata", data, reset,
        {TR_DIRT(nam),     TR_DIRT(fy),     TR_DIRT(ly),    TR_DIRT(yr),       TR_DIRT(ad),
         TR_DIRT(nc),      TR_DIRT(nd),     TR_DIRT(x),     TR_DIRT(tx),       TR_DIRT(ax),
         TR_DIRT(xok),     TR_DIRT(cnam),   TR_DIRT(rawok), TR_DIRT(rftype),   TR_DIRT(rfhead),
         TR_DIRT(nfil),    TR_DIRT(nraw),   TR_DIRT(cf),    TR_DIRT(crn),      TR_DIRT(num),
         TR_DIRT(cfy),     TR_DIRT(cly),    TR_DIRT(cyr),   TR_DIRT(splineon), TR_DIRT(aron),
         TR_DIRT(logon),   TR_DIRT(ss),     TR_DIRT(jpr),   TR_DIRT(seg),      TR_DIRT(olap),
         TR_DIRT(sl),      TR_DIRT(scx),    TR_DIRT(scy),   TR_DIRT(indon),    TR_DIRT(lineon),
         TR_DIRT(chc),     TR_DIRT(chs),    TR_DIRT(sccc),  TR_DIRT(chok),     TR_DIRT(tr1),
         TR_DIRT(tr2),     TR_DIRT(tr1ok),  TR_DIRT(tr2ok), TR_DIRT(fs),       TR_DIRT(ls),
         TR_DIRT(ins),     TR_DIRT(insdel), TR_DIRT(ul),    TR_DIRT(rgx),      TR_DIRT(rgax),
         TR_DIRT(rgxok),   TR_DIRT(edtree), TR_DIRT(edcol), TR_DIRT(edcols),   TR_DIRT(edfs),
         TR_DIRT(unsaved), TR_DIRT(vv),     TR_DIRT(ctab),  TR_DIRT(cyrs),     TR_DIRT(wk1),
         TR_DIRT(wk2),     TR_DIRT(wk3),    TR_DIRT(iwk1),  TR_DIRT(iwk2),     TR_DIRT(mess),
         TR_DIRT(mlab),    TR_DIRT(b),      TR_DIRT(mtext), TR_DIRT(madd),     TR_DIRT(mous),
         TR_DIRT(msx),     TR_DIRT(msy),    TR_DIRT(ios),   TR_DIRT(fileok)});
}

} // namespace
