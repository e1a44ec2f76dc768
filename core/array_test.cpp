#include "core/array.h"
#include "core/row.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

TEST(Arrays, OneBasedAndChecked) {
    core::Vec1<int> v(3);
    v(1) = 10;
    v(3) = 30;
    EXPECT_EQ(v.data()[0], 10);
    EXPECT_EQ(v.data()[2], 30);
    if (core::kChecked) {
        EXPECT_THROW(v(0), core::IndexError);
        EXPECT_THROW(v(4), core::IndexError);
    }

    core::Mat1<double> m(2, 3);
    m(2, 1) = 5.0; // rows run fastest
    m(1, 2) = 7.0;
    EXPECT_EQ(m.column(1)[1], 5.0);
    EXPECT_EQ(m.column(2)[0], 7.0);
    if (core::kChecked) {
        EXPECT_THROW(m(3, 1), core::IndexError);
        EXPECT_THROW(m(1, 0), core::IndexError);
    }
}

TEST(Arrays, SpanViewsPartOfAnArray) {
    core::Vec1<double> pool(10);
    for (int i = 1; i <= 10; ++i)
        pool(i) = i;
    core::Span1<double> s(pool, 4, 3); // pool positions 4..6
    EXPECT_EQ(s.size(), 3);
    EXPECT_EQ(s(1), 4.0);
    EXPECT_EQ(s(3), 6.0);
    s(2) = -1;
    EXPECT_EQ(pool(5), -1.0);
    core::Span1<const double> c = s;
    EXPECT_EQ(c(2), -1.0);
    if (core::kChecked) {
        EXPECT_THROW(s(4), core::IndexError);
        EXPECT_THROW((core::Span1<double>(pool, 9, 3)), core::IndexError);
    }
}

TEST(Arrays, SpanOfAMatrixColumn) {
    core::Mat1<double> m(4, 2);
    m(3, 2) = 7.0;
    auto col = core::Span1<double>::column(m, 2);
    EXPECT_EQ(col.size(), 4);
    EXPECT_EQ(col(3), 7.0);
    const core::Mat1<double>& cm = m;
    EXPECT_EQ(core::Span1<const double>::column(cm, 2, 3)(3), 7.0);
    if (core::kChecked) {
        EXPECT_THROW(core::Span1<double>::column(m, 2, 5), core::IndexError);
    }
}

// Equality needs the same shape and the same elements; the storage kind does not matter.
TEST(Arrays, EqualityComparesShapeAndElements) {
    core::Vec1<int> a(3), b(3), c(4);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c); // zeros, but one more of them
    b(3) = 1;
    EXPECT_NE(a, b);
    core::Vec1<std::string> s(2), t(2);
    t(1) = "x";
    EXPECT_NE(s, t);

    core::Mat1<double> m(2, 3), n(3, 2), p(2, 3);
    EXPECT_NE(m, n); // same six zeros, other shape
    EXPECT_EQ(m, p);
    p(2, 3) = 0.5;
    EXPECT_NE(m, p);
}

// A resource that counts how many are held at once (a module's big arrays stand for it).
struct Held {
    static inline int now = 0, most = 0;
    bool held = true;
    Held() { most = std::max(most, ++now); }
    Held(Held&& o) noexcept : held(std::exchange(o.held, false)) {}
    Held& operator=(Held&& o) noexcept {
        if (held)
            --now;
        held = std::exchange(o.held, false);
        return *this;
    }
    ~Held() {
        if (held)
            --now;
    }
};

// renew releases the old contents before it makes the fresh instance: never two held at once.
TEST(Arrays, RenewNeverHoldsOldAndNewTogether) {
    Held h;
    Held::most = 1;
    core::renew(h);
    EXPECT_TRUE(h.held);
    EXPECT_EQ(Held::now, 1);
    EXPECT_EQ(Held::most, 1);
}

// Arrays below and above the size that is mapped from the system on its own: zero when new,
// aligned, copied with their values, zero again in a fresh instance, moved without a second
// release.
TEST(Arrays, StorageOfEverySizeStartsAtZeroAndCopiesAndRenews) {
    for (int n : {2, 1000, 32767, 32768, 32769, 32771, 2000000}) { // doubles; 256 KiB is 32768 of them
        SCOPED_TRACE(n);
        core::Vec1<double> v(n);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(v.data()) % alignof(double), 0u);
        EXPECT_TRUE(std::all_of(v.begin(), v.end(), [](double e) { return e == 0.0; }));
        v(1) = 1.5;
        v(n) = -2.0;
        const core::Vec1<double> copy = v;
        EXPECT_EQ(copy(1), 1.5);
        EXPECT_EQ(copy(n), -2.0);
        core::Vec1<double> moved = std::move(v);
        EXPECT_EQ(moved(n), -2.0);
        core::renew(moved);
        EXPECT_EQ(moved.size(), 0);
        core::Mat1<int> m(n, 2, 7);
        EXPECT_EQ(m(n, 2), 7);
        m = core::Mat1<int>(n, 2);
        EXPECT_EQ(m(n, 2), 0);
    }
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Under AddressSanitizer a large block ends against an inaccessible page, so a write just past its
// end stops the program as the checked heap would.
TEST(ArraysDeathTest, WritePastALargeBlockStops) {
    for (std::size_t n : {32769u, 32771u}) {
        SCOPED_TRACE(n);
        EXPECT_DEATH(
            {
                core::ZeroBuf<double> b(n);
                volatile double* p = b.data();
                p[n] = 1.0;
            },
            "SEGV");
        EXPECT_DEATH(
            {
                core::ZeroBuf<int> b(2 * n + 1);
                volatile int* p = b.data();
                p[2 * n + 1] = 1;
            },
            "SEGV");
    }
}
#endif
#endif

TEST(Rows, YearsToRowsAndClamping) {
    EXPECT_EQ(core::row(1900, 1900, 100), 1);
    EXPECT_EQ(core::row(1999, 1900, 100), 100);
    EXPECT_EQ(core::row(2000, 1900, 100), 0);
    EXPECT_EQ(core::row(1899, 1900, 100), 0);
    EXPECT_EQ(core::row(-5, -10, 10), 6);
    EXPECT_EQ(core::clamp_row(0, 4500), 1);
    EXPECT_EQ(core::clamp_row(4501, 4500), 4500);
    EXPECT_EQ(core::clamp_row(17, 4500), 17);
}

} // namespace
