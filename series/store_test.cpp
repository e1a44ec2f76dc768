// The store's reset restores every array and scalar to its program-start value, and the pool
// accessors agree with the series table.
#include "series/store.h"

#include <gtest/gtest.h>

namespace {

using namespace detdata;

template <class T> bool all_equal(const core::Vec1<T>& v, const T& want) {
    for (int i = 1; i <= v.size(); ++i)
        if (!(v(i) == want))
            return false;
    return true;
}
template <class T> bool all_equal(const core::Mat1<T>& m, const T& want) {
    for (int c = 1; c <= m.cols(); ++c)
        for (int r = 1; r <= m.rows(); ++r)
            if (!(m(r, c) == want))
                return false;
    return true;
}

TEST(Store, ResetClearsEveryArrayAndScalar) {
    reset_store();
    // Dirty every element of every array and every scalar.
    nam.fill("x");
    for (auto* v : {&fy,  &ly,  &yr,  &ad,  &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa,
                    &xla, &xaa, &sfy, &sly, &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly,  &myr})
        v->fill(7);
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        v->fill(7.5);
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        m->fill(7.5);
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        m->fill(7);
    for (auto* v : {&cnam, &wnam, &mnam, &metn})
        v->fill("x");
    nc = cc = xfy = xly = xyr = cur = icf = nfil = cf = lfileok = chronok = fileok = append = ios = 7;
    mcf = mfil = fm = lm = 7;
    lnam = dirc = namc = dirr = namr = mess = "x";

    reset_store();

    EXPECT_TRUE(all_equal(nam, std::string()));
    for (auto* v : {&fy,  &ly,  &yr,  &pth, &jdt, &trm, &trr, &tre, &xok, &ccnt, &xfa, &xla,
                    &xaa, &sfy, &sly, &dfy, &dly, &cfy, &cly, &cyr, &mfy, &mly,  &myr})
        EXPECT_TRUE(all_equal(*v, 0));
    EXPECT_EQ(ad(1), 1);
    for (int i = 2; i <= ad.size(); ++i)
        ASSERT_EQ(ad(i), 0) << i;
    for (auto* v : {&pthr, &bfdx, &tso, &x, &tx, &fx, &cx, &dx, &ax})
        EXPECT_TRUE(all_equal(*v, 0.0));
    for (auto* m : {&xcrn, &xcsd, &xcsm, &mval, &msmo, &mssd, &mserr, &dval, &dsmo, &crn, &met})
        EXPECT_TRUE(all_equal(*m, 0.0));
    for (auto* m : {&xnum, &cok, &mcnt, &mok, &dcnt, &dok, &okc, &num, &okm})
        EXPECT_TRUE(all_equal(*m, 0));
    for (auto* v : {&cnam, &wnam, &mnam, &metn})
        EXPECT_TRUE(all_equal(*v, std::string()));
    for (int s : {nc, cc, xfy, xly, xyr, cur, icf, nfil, cf, lfileok, chronok, fileok, append, ios, mcf, mfil,
                  fm, lm})
        EXPECT_EQ(s, 0);
    for (const std::string* t : {&lnam, &dirc, &namc, &dirr, &namr, &mess})
        EXPECT_TRUE(t->empty());
}

TEST(Store, FillKeepsViewsValid) {
    reset_store();
    core::Span1<double> view(x, 1, 10);
    x.fill(2.0);
    EXPECT_EQ(view(10), 2.0);
    EXPECT_EQ(view.data(), x.data());
}

TEST(Store, PoolAccessors) {
    reset_store();
    nc = 2;
    yr(1) = 3, ad(2) = 4;
    yr(2) = 5, ad(3) = 9;
    for (int p = 1; p <= 8; ++p)
        x(p) = p;
    EXPECT_EQ(pool_used(), 8);
    EXPECT_EQ(ring_pos(2, 1), 4);
    auto r = rings(x, 2);
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r(1), 4.0);
    EXPECT_EQ(r(5), 8.0);
    r(2) = -1.0;
    EXPECT_EQ(x(5), -1.0);
    reset_store();
    EXPECT_EQ(pool_used(), 0);
}

} // namespace
