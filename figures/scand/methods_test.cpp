// Set 9's step and slope studies on small Finnish and Yamal files: the runs against plain engine
// runs on the same trees, the alterations in the store, the ratios, the smoothing of the long
// step study, the expected trends, the report, and the ends on missing input.
#include "figures/scand/methods.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/study.h"
#include "figures/scand/scand.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/scand_methods.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kFinnish = "../../raw/finnmrg.raw";
constexpr const char* kYamal = "../../raw/yam/yml-all.raw";

class ScandMethods : public testsupport::ScandMethodPage {
  protected:
    ScandMethods() : ScandMethodPage("scand_methods") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        testsupport::write_method_trees(kFinnish, testsupport::method_trees(1600));
    }
    // The trees of `path` as measured, ring by ring in pool order.
    static std::vector<double> measured(const char* path) {
        nc = 0;
        EXPECT_TRUE(stand::read_rft(path));
        std::vector<double> v;
        for (int p = 1; p <= pool_used(); ++p)
            v.push_back(x(p));
        return v;
    }
    // The chronology of the trees of `path` as measured, by the engine under the default options
    // with idt and sfo, into slot `slot`.
    static void plain_run(const char* path, int idt_, int sfo_, int slot) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(path));
        crcsutil::det_default();
        idt = idt_;
        sfo = sfo_;
        study::detrend_into(slot);
    }
    static void expect_same_slot(int a, int b, int n) {
        for (int i = 1; i <= n; ++i) {
            EXPECT_EQ(okc(i, a), okc(i, b)) << a << " " << i;
            EXPECT_NEAR(crn(i, a), crn(i, b), 1e-12) << a << " " << i;
        }
    }
    // Every slot the studies fill, as values and flags.
    static std::vector<double> bank() {
        std::vector<double> v;
        for (int s : {1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 36, 37, 38, 39, 50, 51, 52})
            for (int i = 1; i <= 450; ++i) {
                v.push_back(crn(i, s));
                v.push_back(okc(i, s));
            }
        return v;
    }
    // The mean of slot s over the present rows whose years lie in lo..hi.
    static double mean_in(int s, int lo, int hi) {
        double sum = 0.0;
        int n = 0;
        for (int i = 1; i <= cyr(1); ++i) {
            const int y = cfy(1) + i - 1;
            if (okc(i, s) == 1 && y >= lo && y <= hi) {
                sum += crn(i, s);
                ++n;
            }
        }
        return sum / n;
    }
};

TEST_F(ScandMethods, FinnishStepRunsAgainstPlainRuns) {
    scand::rcfig03();
    EXPECT_TRUE(testsupport::messages().empty());
    const int n = cyr(1);
    ASSERT_EQ(n, 400);
    EXPECT_EQ(cfy(1), 1600);
    EXPECT_EQ(cf, 7);
    const auto report = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(report.size(), 21u);
    EXPECT_EQ(report[0], "     1  1600  1999   400");
    EXPECT_EQ(report[9], "     1  1600  1999   400");

    // The store holds run 3: every ring from 1920 of a tree going past 1920 times 0.4.
    const std::vector<double> before = measured(kFinnish);
    // (measured() read the file again; run the study once more for its store.)
    scand::rcfig03();
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int year = fy(i) + k - 1;
            const double f = ly(i) > 1920 && year >= 1920 ? 0.4 : 1.0;
            ASSERT_NEAR(x(ring_pos(i, k)), before[static_cast<std::size_t>(ring_pos(i, k) - 1)] * f, 1e-12)
                << nam(i) << " " << year;
        }

    // Run 1 has factor 1.0: its slots are the chronologies of the measured trees.
    plain_run(kFinnish, 0, 2, 90);
    expect_same_slot(1, 90, n);
    plain_run(kFinnish, -2, 1, 91);
    expect_same_slot(2, 91, n);
    plain_run(kFinnish, -2, 2, 92);
    expect_same_slot(3, 92, n);
    for (int a = 1; a <= sly(12); ++a)
        EXPECT_NEAR(crn(a, 13), mval(a, 12), 1e-12) << a;

    // The ratios, element by element; the runs with lowered rings after 1920 lie below the
    // measured run there.
    const struct { int r, a, b; } ratios[] = {{36, 6, 4}, {37, 2, 4}, {38, 7, 5}, {39, 3, 5}};
    for (const auto& q : ratios)
        for (int i = 1; i <= n; ++i) {
            const bool ok = okc(i, q.a) == 1 && okc(i, q.b) == 1 && crn(i, q.b) != 0.0;
            EXPECT_EQ(okc(i, q.r), ok ? 1 : 0);
            EXPECT_NEAR(crn(i, q.r), ok ? crn(i, q.a) / crn(i, q.b) : 0.0, 1e-12) << q.r << " " << i;
        }
    EXPECT_GT(mean_in(37, 1930, 1999) - mean_in(37, 1700, 1900), 0.2);
    EXPECT_LT(mean_in(36, 1930, 1999) - mean_in(36, 1700, 1900), -0.2);

    const char* names[] = {"1920+ Rings *0.4", "Measured Values", "1920+ Rings *0.7",
                           "a) Finnish Trees - RCS Curves", "a) Finnish Trees - Ring-Width"};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(core::rtrim(cnam(30 + k)), names[k]);
}

TEST_F(ScandMethods, RerunsGiveTheSameSlots) {
    scand::rcfig03();
    const auto first = bank();
    scand::rcfig03();
    EXPECT_EQ(bank(), first);
    scand::rcfig05(2);
    const auto slope = bank();
    scand::rcfig05(2);
    EXPECT_EQ(bank(), slope);
}

TEST_F(ScandMethods, YamalStepSmoothsSlotsOneToNineOnly) {
    testsupport::write_method_trees(kYamal, testsupport::method_trees(1700));
    scand::rcfig02();
    const int n = cyr(1);
    ASSERT_EQ(n, 300);
    // Run 3 (factor 0.6) is in the store: its mean raw width, unsmoothed, and its 50-year spline.
    idt = 0;
    study::detrend_into(90);
    core::Vec1<double> fit(n);
    stand::splinet(n, core::Span1<const double>(crn.column(90), n), 50, fit);
    double rough = 0.0;
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(okc(i, 90), 1);
        EXPECT_NEAR(crn(i, 9), fit(i), 1e-9) << i;
        rough = std::max(rough, std::abs(crn(i, 9) - crn(i, 90)));
    }
    EXPECT_GT(rough, 0.01);
    // The ratios stay unsmoothed: slot 36 is run 3's RCS over run 2's (the measured trees).
    idt = -2;
    sfo = 1;
    study::detrend_into(91);
    plain_run(kYamal, -2, 1, 92);
    for (int i = 1; i <= n; ++i)
        if (okc(i, 36) == 1) {
            EXPECT_NEAR(crn(i, 36), crn(i, 91) / crn(i, 92), 1e-9) << i;
        }
    EXPECT_EQ(core::rtrim(cnam(30)), "1880+ Rings *0.6");
    EXPECT_EQ(core::rtrim(cnam(31)), "1880+ Rings *1.4");
    EXPECT_EQ(core::rtrim(cnam(33)), "a) Yamal Trees - RCS Curves");
}

TEST_F(ScandMethods, SubsetPathInListNameEighteen) {
    for (int k : {2, 6}) {
        const std::string path = "../../raw/RCS/finn" + std::to_string(50 + 50 * k) + ".raw";
        testsupport::write_method_trees(path, testsupport::method_trees(1650));
        scand::rc_sm21(k);
        EXPECT_EQ(cnam(18), core::pad(path, 60));
        EXPECT_EQ(cfy(1), 1650);
        EXPECT_TRUE(scand::data.methods_ready);
    }
}

TEST_F(ScandMethods, MissingInputEndsTheStudy) {
    fs::remove(kFinnish);
    struct Case {
        void (*study)();
        const char* path;
        void (*draw)();
    };
    const Case cases[] = {
        {[] { scand::rcfig03(); }, kFinnish, [] { scand::rcfig03d(1); }},
        {[] { scand::rcfig02(); }, kYamal, [] { scand::rcsm01d(3); }},
        {[] { scand::rc_sm21(3); }, "../../raw/RCS/finn200.raw", [] { scand::rcfig03d(6); }},
        {[] { scand::rcfig05(1); }, kFinnish, [] { scand::rcfig03d(2); }},
        {[] { scand::rc_sm03(); }, kFinnish, [] { scand::rcsm01d(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A study that ran before: its figure is not drawn after the failed one.
        scand::data.methods_ready = true;
        gfx::erase();
        answer(2);
        c.study();
        testsupport::expect_ended("Scandinavian", c.path, "zzz.prn", c.draw);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
}

TEST_F(ScandMethods, ArgumentsOutsideTheirRangesAreRefused) {
    struct Case {
        void (*run)();
        const char* message;
    };
    const Case cases[] = {
        {[] { scand::rc_sm21(7); }, "Finnish subset 7 not in 1 to 6 - study ended"},
        {[] { scand::rcfig05(0); }, "Slope variant 0 not in 1 to 3 - study ended"},
        {[] { scand::rcfig03d(7); }, "Chronology figure variant 7 not in 1 to 6"},
        {[] { scand::rcsm01d(6); }, "Curve figure variant 6 not in 1 to 5"},
    };
    scand::rcfig03();
    for (const Case& c : cases) {
        gfx::erase();
        answer(1);
        c.run();
        EXPECT_EQ(testsupport::messages(), std::vector<std::string>{c.message});
        EXPECT_TRUE(gfx::test::lines().empty());
    }
    EXPECT_FALSE(scand::data.methods_ready);
}

// The slope runs on the 400 years 1600-1999: h = 200, the middle year 1800.
TEST_F(ScandMethods, PlainTiltRunsAndExpectedTrends) {
    const std::vector<double> before = measured(kFinnish);
    scand::rcfig05(1);
    EXPECT_TRUE(testsupport::messages().empty());
    const int n = cyr(1);
    ASSERT_EQ(n, 400);
    // Run 2 (slope 0) is the measured trees; its trend line is 1 throughout.
    for (int i = 1; i <= n; ++i)
        ASSERT_EQ(crn(i, 51), 1.0) << i;
    std::vector<double> keep;
    for (int i = 1; i <= n; ++i)
        keep.push_back(crn(i, 4));
    // Run 3 in the store: each ring times 1 - 0.001 (year - 1800).
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int year = fy(i) + k - 1;
            ASSERT_NEAR(x(ring_pos(i, k)),
                        before[static_cast<std::size_t>(ring_pos(i, k) - 1)] * (1.0 - 0.001 * (year - 1800)),
                        1e-12);
        }
    // The expected trends of runs 1 and 3, rescaled by their values at elements 310/311
    // (1.1095 and 0.8905): element 1 is 0.8 / 1.1095 and 1.2 / 0.8905.
    EXPECT_NEAR(crn(1, 50), 0.8 / 1.1095, 1e-12);
    EXPECT_NEAR(crn(1, 52), 1.2 / 0.8905, 1e-12);
    EXPECT_NEAR((crn(310, 50) + crn(311, 50)) / 2.0, 1.0, 1e-12);
    EXPECT_NEAR((crn(310, 52) + crn(311, 52)) / 2.0, 1.0, 1e-12);
    // The report: 9 run lines, 12 slot lines, then per year (3I7) year, element and the running
    // sum of slot 1's counts, which ends at the number of rings.
    const auto report = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(report.size(), 21u + 400u);
    EXPECT_EQ(report[21], "   1600      1      2");
    EXPECT_EQ(report.back(), "   1999    400" + core::fmt_i(static_cast<long long>(before.size()), 7));
    plain_run(kFinnish, -2, 1, 90);
    for (int i = 1; i <= n; ++i)
        EXPECT_NEAR(keep[static_cast<std::size_t>(i - 1)], crn(i, 90), 1e-12) << i;
    EXPECT_EQ(core::rtrim(cnam(30)), "Slope -0.001");
    EXPECT_EQ(core::rtrim(cnam(31)), "Slope +0.001");
    EXPECT_EQ(core::rtrim(cnam(32)), "Measured Values");
}

TEST_F(ScandMethods, SlopeVariantsKeepTheTotalOrTheShape) {
    const std::vector<double> before = measured(kFinnish);
    const char* titles[] = {"a) No mean Finnish Trees - RCS Curves",
                            "a) No slope Finnish Trees - RCS Curves"};
    for (int v : {2, 3}) {
        SCOPED_TRACE(v);
        scand::rcfig05(v);
        EXPECT_EQ(core::rtrim(cnam(33)), titles[v - 2]);
        for (int i = 1; i <= nc; ++i) {
            double s0 = 0.0, s1 = 0.0;
            const double f0 = x(ad(i)) / before[static_cast<std::size_t>(ad(i) - 1)];
            bool one_factor = true;
            for (int k = 1; k <= yr(i); ++k) {
                const double b = before[static_cast<std::size_t>(ring_pos(i, k) - 1)];
                s0 += b;
                s1 += x(ring_pos(i, k));
                one_factor = one_factor && std::abs(x(ring_pos(i, k)) / b - f0) < 1e-12;
            }
            if (v == 2) {
                EXPECT_NEAR(s1, s0, 1e-12 * s0) << nam(i);
                EXPECT_FALSE(one_factor) << nam(i);
            } else {
                // Run 3's slope is -0.001: a tree wholly before 1800 is lowered, one after raised.
                EXPECT_TRUE(one_factor) << nam(i);
                if (ly(i) < 1800) {
                    EXPECT_LT(f0, 1.0) << nam(i);
                }
                if (fy(i) > 1800) {
                    EXPECT_GT(f0, 1.0) << nam(i);
                }
            }
        }
    }
}

TEST_F(ScandMethods, ShortDataLeaveTheTrendsUnscaled) {
    testsupport::write_method_trees(kFinnish, testsupport::method_trees(1720));
    answer(1);
    scand::rcfig05(1);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Expected trends unscaled: fewer than 311 years"});
    ASSERT_EQ(cyr(1), 280);
    EXPECT_EQ(crn(141, 50), 1.0);
    EXPECT_EQ(crn(141, 52), 1.0);
    EXPECT_NEAR(crn(1, 50), 0.86, 1e-12);
    EXPECT_TRUE(scand::data.methods_ready);
}

TEST_F(ScandMethods, ShiftedTrendsTakeTheRatioMeans) {
    scand::rc_sm03();
    const int n = cyr(1);
    const auto mean = [n](auto value, auto present) {
        double s = 0.0;
        int m = 0;
        for (int i = 1; i <= n; ++i)
            if (present(i)) {
                s += value(i);
                ++m;
            }
        return s / m;
    };
    const auto all = [](int) { return true; };
    const auto both = [](int a, int b) {
        return [a, b](int i) { return okc(i, a) == 1 && okc(i, b) == 1 && crn(i, b) != 0.0; };
    };
    EXPECT_NEAR(mean([](int i) { return crn(i, 50); }, all),
                mean([](int i) { return crn(i, 3) / crn(i, 5); }, both(3, 5)), 1e-12);
    EXPECT_NEAR(mean([](int i) { return crn(i, 52); }, all),
                mean([](int i) { return crn(i, 7) / crn(i, 5); }, both(7, 5)), 1e-12);
    // Still straight lines of slope +-0.001 a year.
    EXPECT_NEAR(crn(2, 50) - crn(1, 50), 0.001, 1e-12);
    EXPECT_NEAR(crn(2, 52) - crn(1, 52), -0.001, 1e-12);
    EXPECT_EQ(testsupport::lines_of("zzz.prn").size(), 21u);
    EXPECT_EQ(core::rtrim(cnam(34)), "a) Finnish Trees - Ring-Width");
}

} // namespace
