// Running RBar and EPS: the windows against an independent computation (Pearson per window over
// the positions where both rings are present, pairs of fewer than 5 such positions left out),
// the window centres, the EPS thresholds, the detrended slots against the engine's own runs, and
// the gaps of the report's figure.
#include "utils/running_eps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/detrend.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using crcsutil::EpsMode;

// A small deterministic generator for the fixtures.
struct Lcg {
    unsigned long long s = 12345;
    double next() { // uniform in [0, 1)
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(s >> 11) / 9007199254740992.0;
    }
};

double signal(int year) { return std::sin(year * 0.7) + 0.5 * std::cos(year * 1.9); }

class RunningEps : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
    }
    void TearDown() override { gfx::test::clear_script(); }

    // Six series of 52 to 60 years over 1900-1959 with indices in dx and eps_rcs sharing a
    // signal; series 5 is present only in 1903-1906 and 1953-1959, series 2 misses 1920 and
    // 1941. Slot 1 spans 1900-1959 with the number of series as sample depth, 3 in 1930;
    // slots 2, 3, 5, 6 hold spreads.
    static void windows_fixture() {
        const int first[] = {1900, 1902, 1904, 1901, 1903, 1906};
        const int len[] = {60, 58, 56, 55, 57, 52};
        Lcg g;
        for (int s = 0; s < 6; ++s) {
            const int i = testsupport::append_series("s", first[s], len[s]);
            for (int k = 1; k <= len[s]; ++k) {
                const int p = ring_pos(i, k), y = first[s] + k - 1;
                dx(p) = 1.0 + 0.3 * signal(y) + 0.4 * (g.next() - 0.5);
                crcsutil::eps_rcs(p) = 1.0 + 0.2 * signal(y) + 0.5 * (g.next() - 0.5);
                xok(p) = 1;
                if (i == 5 && !((y >= 1903 && y <= 1906) || y >= 1953))
                    xok(p) = 0;
                if (i == 2 && (y == 1920 || y == 1941))
                    xok(p) = 0;
            }
        }
        cfy(1) = 1900;
        cly(1) = 1959;
        cyr(1) = 60;
        for (int i = 1; i <= 60; ++i) {
            const int y = 1899 + i;
            int n = 0;
            for (int s = 1; s <= nc; ++s)
                n += fy(s) <= y && ly(s) >= y;
            num(i, 1) = y == 1930 ? 3 : n;
            okc(i, 2) = num(i, 1) > 3;
            crn(i, 2) = 0.2 + 0.1 * g.next();
            crn(i, 3) = 0.2 + 0.1 * g.next();
            crn(i, 5) = 0.15 + 0.1 * g.next();
            crn(i, 6) = 0.15 + 0.1 * g.next();
        }
    }
};

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        ma += a[k] / n;
        mb += b[k] / n;
    }
    double sab = 0, saa = 0, sbb = 0;
    for (std::size_t k = 0; k < a.size(); ++k) {
        sab += (a[k] - ma) * (b[k] - mb);
        saa += (a[k] - ma) * (a[k] - ma);
        sbb += (b[k] - mb) * (b[k] - mb);
    }
    return saa * sbb > 0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

double eps_of(double r, double n) { return r > 0.01 ? n * r / (1 + (n - 1) * r) : 0.0; }

struct Expected {
    double r8 = 0, r11 = 0, m9 = 0, m10 = 0, m12 = 0, m13 = 0, e16 = 0, e17 = 0, e18 = 0, e19 = 0;
    int pairs = 0, four = 0; // pairs used; pairs left out with exactly 4 common rings
};

// The window centred on position j of slot 1, computed from the fixture directly.
Expected expected(int j, int w, bool report) {
    Expected e;
    const int s = j - w / 2, y1 = cfy(1) + s - 1, y2 = y1 + w - 1;
    double ssum = 0, rsum = 0;
    for (int a = 1; a <= nc; ++a)
        for (int b = a + 1; b <= nc; ++b) {
            if (fy(a) > y1 || ly(a) < y2 || fy(b) > y1 || ly(b) < y2)
                continue;
            std::vector<double> sa, sb, ra, rb;
            for (int y = y1; y <= y2; ++y) {
                const int pa = ad(a) + y - fy(a), pb = ad(b) + y - fy(b);
                if (xok(pa) == 1 && xok(pb) == 1) {
                    sa.push_back(dx(pa));
                    sb.push_back(dx(pb));
                    ra.push_back(crcsutil::eps_rcs(pa));
                    rb.push_back(crcsutil::eps_rcs(pb));
                }
            }
            if (sa.size() < 5) {
                e.four += sa.size() == 4;
                continue;
            }
            ssum += pearson(sa, sb);
            rsum += pearson(ra, rb);
            ++e.pairs;
        }
    e.r8 = e.pairs > 0 ? ssum / e.pairs : 0;
    e.r11 = e.pairs > 0 ? rsum / e.pairs : 0;
    int flagged = 0;
    for (int i = s; i < s + w; ++i) {
        e.m9 += crn(i, 5);
        e.m10 += crn(i, 6);
        e.m12 += crn(i, 2);
        e.m13 += crn(i, 3);
        flagged += num(i, 1) > 3;
    }
    const double d = report ? flagged : w;
    e.m9 /= d;
    e.m10 /= d;
    e.m12 /= d;
    e.m13 /= d;
    const double n = num(j, 1);
    e.e16 = eps_of(e.r8, n);
    e.e17 = eps_of(e.r11, n);
    // Effective depths: n over the squared ratio of the RCS to the spline window means.
    e.e18 = eps_of(e.r11, n * (e.m9 / e.m12) * (e.m9 / e.m12));
    e.e19 = eps_of(e.r11, n * (e.m10 / e.m13) * (e.m10 / e.m13));
    return e;
}

TEST_F(RunningEps, WindowsAgainstAnIndependentComputation) {
    for (const EpsMode mode : {EpsMode::Study, EpsMode::Report}) {
        testsupport::reset_data();
        windows_fixture();
        const bool report = mode == EpsMode::Report;
        for (int i = 1; i <= 60; ++i)
            num(i, 8) = num(i, 11) = 77; // cleared only by the report
        const crcsutil::EpsSpan sp = crcsutil::eps_windows(50, mode);
        // Years with 4 or more series: 1903 to 1959; centres 1903 + 25 to 1959 - 24.
        EXPECT_EQ(sp.first, 4);
        EXPECT_EQ(sp.last, 60);
        EXPECT_EQ(sp.c1, 29);
        EXPECT_EQ(sp.c2, 36);
        EXPECT_EQ(cfy(2), 29);
        EXPECT_EQ(cly(2), 36);
        EXPECT_EQ(cyr(2), 8);
        int four = 0;
        for (int j = 29; j <= 36; ++j) {
            if (report && j == 31) {
                // 1930 has 3 series: skipped by the report, no valid pair flagged.
                EXPECT_EQ(num(j, 8), 0);
                EXPECT_EQ(okc(j, 8), 0);
                EXPECT_EQ(crn(j, 8), 0.0);
                continue;
            }
            const Expected e = expected(j, 50, report);
            four += e.four;
            EXPECT_EQ(num(j, 8), e.pairs) << j;
            EXPECT_EQ(num(j, 11), e.pairs) << j;
            const double got[] = {crn(j, 8),  crn(j, 11), crn(j, 9),  crn(j, 10), crn(j, 12),
                                  crn(j, 13), crn(j, 16), crn(j, 17), crn(j, 18), crn(j, 19)};
            const double want[] = {e.r8, e.r11, e.m9, e.m10, e.m12, e.m13, e.e16, e.e17, e.e18, e.e19};
            for (int k = 0; k < 10; ++k)
                EXPECT_NEAR(got[k], want[k], 1e-9) << j << " " << k;
            EXPECT_NEAR(crn(j, 14), e.m12 / e.m9, 1e-9);
            EXPECT_NEAR(crn(j, 15), e.m13 / e.m10, 1e-9);
            EXPECT_GT(crn(j, 19), 0.0);
            if (report) {
                EXPECT_EQ(okc(j, 8), 1);
            }
        }
        // Series 5 has 4 rings in the window 1907-1956 (its 4 pairs left out of 10), 5 in 1908-1957.
        EXPECT_GT(four, 0);
        EXPECT_EQ(num(33, 8), 6);
        EXPECT_EQ(num(34, 8), 10);
        // Outside the centres the counts keep their contents in the study, 0 in the report.
        EXPECT_EQ(num(10, 8), report ? 0 : 77);
        EXPECT_EQ(okc(10, 8), 0);
    }
}

// A set large enough for the centres to be shared among threads gives the same windows.
TEST_F(RunningEps, LargeSetSharedAmongThreads) {
    Lcg g;
    for (int s = 1; s <= 100; ++s) {
        const int i = testsupport::append_series("s", 1800 + s % 3, 150);
        for (int k = 1; k <= 150; ++k) {
            const int p = ring_pos(i, k), y = fy(i) + k - 1;
            dx(p) = 1.0 + 0.3 * signal(y) + 0.4 * (g.next() - 0.5);
            crcsutil::eps_rcs(p) = 1.0 + 0.2 * signal(y) + 0.5 * (g.next() - 0.5);
            xok(p) = s % 7 == 0 && k % 11 == 0 ? 0 : 1;
        }
    }
    cfy(1) = 1800;
    cyr(1) = 152;
    for (int i = 1; i <= 152; ++i) {
        num(i, 1) = 100;
        okc(i, 2) = 1;
        crn(i, 2) = crn(i, 3) = crn(i, 5) = crn(i, 6) = 0.2 + 0.1 * g.next();
    }
    for (int i = 1; i <= 152; ++i)
        for (int c = 8; c <= 19; ++c)
            crn(i, c) = -7.0;
    const crcsutil::EpsSpan sp = crcsutil::eps_windows(50, EpsMode::Study);
    ASSERT_EQ(sp.c2 - sp.c1 + 1, 103);
    // Every centre written once by some thread, nothing outside the centres.
    for (int i = 1; i <= 152; ++i) {
        const bool centre = i >= sp.c1 && i <= sp.c2;
        for (int c = 8; c <= 19; ++c)
            EXPECT_EQ(crn(i, c) == -7.0, !centre) << i << " " << c;
    }
    for (int j = sp.c1; j <= sp.c2; j += 17) {
        const Expected e = expected(j, 50, false);
        EXPECT_EQ(num(j, 8), e.pairs) << j;
        EXPECT_NEAR(crn(j, 8), e.r8, 1e-9) << j;
        EXPECT_NEAR(crn(j, 11), e.r11, 1e-9) << j;
        EXPECT_NEAR(crn(j, 19), e.e19, 1e-9) << j;
    }
}

// Spline spreads of 0 over the windows: the ratios and effective depths give 0, never a
// non-finite value.
TEST_F(RunningEps, ZeroSplineSpreadGivesZero) {
    windows_fixture();
    for (int i = 1; i <= 60; ++i)
        crn(i, 5) = crn(i, 6) = 0.0;
    const crcsutil::EpsSpan sp = crcsutil::eps_windows(50, EpsMode::Study);
    for (int j = sp.c1; j <= sp.c2; ++j) {
        for (const int c : {9, 10, 14, 15, 18, 19})
            EXPECT_EQ(crn(j, c), 0.0) << j << " " << c;
        EXPECT_GT(crn(j, 17), 0.0) << j; // the plain RCS EPS stands
    }
}

TEST_F(RunningEps, ValueAndThresholds) {
    EXPECT_NEAR(crcsutil::eps_value(0.5, 10), 0.909091, 5e-7);
    EXPECT_EQ(crcsutil::eps_value(0.01, 10), 0.0);
    EXPECT_NEAR(crcsutil::eps_value(0.0101, 10), 10 * 0.0101 / (1 + 9 * 0.0101), 1e-15);
    EXPECT_EQ(crcsutil::eps_value(-0.3, 10), 0.0);
    EXPECT_EQ(crcsutil::eps_value(0.5, 0), 0.0);
    EXPECT_EQ(crcsutil::eps_value(1.0, 0), 0.0); // divisor 0
}

// Centres from the span of years with more than 3 series.
TEST_F(RunningEps, WindowCentres) {
    struct Case {
        int w, first, span, c1, c2, rows;
    };
    // An odd window of 11 years starts 5 before its centre: the last ends at L.
    const Case cases[] = {
        {50, 5, 50, 30, 30, 1}, {50, 5, 51, 30, 31, 2}, {50, 1, 49, 26, 25, 0}, {11, 5, 20, 10, 19, 10}};
    for (const Case& c : cases) {
        testsupport::reset_data();
        // Four series over 1800-1899, sample depth 4 in the span only.
        for (int s = 1; s <= 4; ++s) {
            const int i = testsupport::append_series("s", 1800, 100);
            for (int k = 1; k <= 100; ++k) {
                xok(ring_pos(i, k)) = 1;
                dx(ring_pos(i, k)) = 1.0 + 0.1 * ((k * (s + 2)) % 7);
            }
        }
        cfy(1) = 1800;
        cyr(1) = 100;
        for (int i = 1; i <= 100; ++i) {
            num(i, 1) = i >= c.first && i < c.first + c.span ? 4 : 3;
            okc(i, 2) = num(i, 1) > 3;
        }
        const crcsutil::EpsSpan sp = crcsutil::eps_windows(c.w, EpsMode::Study);
        EXPECT_EQ(sp.first, c.first);
        EXPECT_EQ(sp.c1, c.c1);
        EXPECT_EQ(sp.c2, c.c2);
        EXPECT_EQ(cyr(2), c.rows);
        if (c.rows > 0) {
            EXPECT_EQ(num(c.c1, 8), 6); // four series: six pairs
        }
    }
    // No year above 3 series: a message and no window.
    testsupport::reset_data();
    cfy(1) = 1800;
    cyr(1) = 10;
    for (int i = 1; i <= 10; ++i)
        num(i, 1) = 3;
    gfx::test::click(100, 2000);
    const crcsutil::EpsSpan sp = crcsutil::eps_windows(50, EpsMode::Report);
    EXPECT_EQ(sp.first, 0);
    EXPECT_GT(sp.c1, sp.c2);
    EXPECT_EQ(cyr(2), 0);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"No year with more than 3 series - no RBar windows"});
}

// The detrended slots against the engine's own two runs of the same store.
TEST_F(RunningEps, DetrendedSlotsFollowTheEngine) {
    for (const int kind : {1, 2}) {
        testsupport::reset_data();
        Lcg g;
        const int first[] = {1900, 1902, 1904, 1901, 1903, 1906};
        const int len[] = {60, 58, 56, 55, 57, 52};
        for (int s = 0; s < 6; ++s) {
            const int i = testsupport::append_series("s", first[s], len[s], first[s] - 5 - s);
            for (int k = 1; k <= len[s]; ++k) {
                const int p = ring_pos(i, k), y = first[s] + k - 1;
                x(p) = (1.5 * std::exp(-(k + 5 + s) / 30.0) + 0.3) * (1 + 0.2 * signal(y)) *
                       (1 + 0.2 * (g.next() - 0.5));
                xok(p) = 1;
            }
        }
        auto options = [&] {
            crcsutil::det_default();
            sfo = 2;
            idt = -2;
            src = 2;
            srcno = 2;
            idb = kind;
        };
        // The engine's runs.
        options();
        cf = 1;
        stand::detrend();
        const int m = cyr(1);
        ASSERT_EQ(m, 60);
        std::vector<double> c1, sd1, rcs, c4, sd4;
        for (int i = 1; i <= m; ++i) {
            c1.push_back(crn(i, 1));
            sd1.push_back(xcsd(i, 12));
        }
        for (int p = 1; p <= pool_used(); ++p)
            rcs.push_back(dx(p));
        idt = 50;
        cf = 4;
        stand::detrend();
        for (int i = 1; i <= m; ++i) {
            c4.push_back(crn(i, 4));
            sd4.push_back(xcsd(i, 12));
        }
        for (int i = 1; i <= m; ++i) {
            for (int s = 1; s <= 6; ++s)
                crn(i, s) = -1;
        }

        options();
        cf = 1;
        crcsutil::eps_detrend(50, kind == 1 ? EpsMode::Study : EpsMode::Report);
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(idt, 50);
        for (int i = 1; i <= m; ++i) {
            const std::size_t r = static_cast<std::size_t>(i - 1);
            EXPECT_EQ(okc(i, 2), num(i, 1) > 3 ? 1 : 0);
            EXPECT_DOUBLE_EQ(crn(i, 1), c1[r]);
            EXPECT_DOUBLE_EQ(crn(i, 2), sd1[r]);
            EXPECT_DOUBLE_EQ(crn(i, 4), c4[r]);
            EXPECT_DOUBLE_EQ(crn(i, 5), sd4[r]);
            if (kind == 2) {
                // Normal scores in the report: the spreads are copied.
                EXPECT_EQ(crn(i, 3), crn(i, 2));
                EXPECT_EQ(crn(i, 6), crn(i, 5));
            } else {
                EXPECT_DOUBLE_EQ(crn(i, 3), okc(i, 2) == 1 ? sd1[r] / c1[r] : 0.0);
                EXPECT_DOUBLE_EQ(crn(i, 6), okc(i, 2) == 1 ? sd4[r] / c4[r] : 0.0);
            }
        }
        for (int p = 1; p <= pool_used(); ++p)
            EXPECT_DOUBLE_EQ(crcsutil::eps_rcs(p), rcs[static_cast<std::size_t>(p - 1)]);
    }
}

// The report's figure leaves a gap at a centre of 3 series in all five curves.
TEST_F(RunningEps, FigureGapsAtSkippedCentres) {
    windows_fixture();
    crcsutil::eps_windows(50, EpsMode::Report);
    gfx::erase();
    crcsutil::eps_draw({2400, 0.0, 0.99, 450, 1050, 0.5, 1.0, 1, true, {{"set", 300}}});
    // Centres 1928 to 1934 drawn over 200 to 2400: 1930 at 200 + 2200 * 2 / 6.
    auto ends_at = [](double px) {
        int n = 0;
        for (const auto& l : gfx::test::lines())
            if (l.x1 != l.x2 && (std::abs(l.x1 - px) < 0.5 || std::abs(l.x2 - px) < 0.5) &&
                (l.colour == 15 || l.colour == 12 || l.colour == 9))
                ++n;
        return n;
    };
    EXPECT_EQ(ends_at(200 + 2200.0 * 2 / 6), 0);
    EXPECT_EQ(ends_at(200 + 2200.0 * 3 / 6), 5); // one segment on its right in each curve
    EXPECT_EQ(ends_at(200 + 2200.0 * 4 / 6), 10);
    EXPECT_NE(gfx::test::find_text("RCS adj eff EPS"), nullptr);
    EXPECT_NE(gfx::test::find_text("set"), nullptr);
    ASSERT_EQ(gfx::test::fills().size(), 1u); // the sample depth
}

} // namespace
