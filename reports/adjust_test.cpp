#include "reports/adjust.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "platform/gfx.h"
#include "reports/rfigs.h"
#include "series/raw_read.h"
#include "testing/frame_check.h"
#include "testing/heard.h"
#include "testing/report_setup.h"
#include "testing/rescale_check.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using rtest::Ser;
using testsupport::lines_of;

using Adjust = rtest::Report;

TEST_F(Adjust, OutputNames) {
    struct Case {
        const char *in, *raw, *pith;
    } const cases[] = {
        {"site.mxd", "siteadj.mxd", "siteadj.pth"},
        {"data/site.rw", "data/siteadj.rw", "data/siteadj.pth"},
        {"site", "siteadj", "siteadj.pth"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rfigs::adj_name(c.in), c.raw);
        EXPECT_EQ(rfigs::adj_pith_name(c.in), c.pith);
    }
}

// A hand-set store: set A (series 1, 2) with ratios 1.0 and 1.1 to a chronology of 1.0, set R
// (series 3, 4) with 0.85 and 1.05; a year whose chronology value is 0 is left out.
class Pass : public Adjust {
  protected:
    void SetUp() override {
        Adjust::SetUp();
        const double a[] = {1.0, 1.1}, r[] = {0.85, 1.05};
        for (int i = 1; i <= 4; ++i) {
            testsupport::append_series("S" + std::to_string(i), 1901, 11);
            for (int k = 1; k <= 11; ++k) {
                const int p = ring_pos(i, k);
                const double* v = i <= 2 ? a : r;
                dx(p) = v[(k + i) % 2];
                x(p) = 1.0 + 0.1 * k;
                xok(p) = 1;
            }
        }
        xok(ring_pos(1, 3)) = 0; // missing: stretched, not scaled
        dx(ring_pos(1, 3)) = 50;
        cf = 2;
        cfy(2) = 1900, cly(2) = 1911, cyr(2) = 12;
        for (int k = 1; k <= 12; ++k)
            crn(k, 2) = 1.0;
        crn(12, 2) = 0.0; // 1911
        for (int i = 1; i <= 4; ++i)
            dx(ring_pos(i, 11)) = 7.0;
    }
};

TEST_F(Pass, LevelFactorFromTheReferenceMean) {
    // Ratios per set (1911 left out): A 10 rings but one missing ... counted below independently.
    double sa = 0, sr = 0;
    int na = 0, nr = 0;
    for (int i = 1; i <= 4; ++i)
        for (int k = 1; k <= 10; ++k)
            if (xok(ring_pos(i, k)) == 1)
                (i <= 2 ? sa : sr) += dx(ring_pos(i, k)), ++(i <= 2 ? na : nr);
    const double mr = sr / nr;
    const double want = 1 + (mr - 1) * (na + nr) / na;
    double level = 0, spread = 0;
    ASSERT_TRUE(rfigs::adj_mxd(2, 2, level, spread));
    EXPECT_NEAR(mr, 0.95, 1e-12);
    EXPECT_NEAR(level, want, 1e-12);
    EXPECT_EQ(spread, 1.0);
    EXPECT_NEAR(x(ring_pos(1, 1)), 1.1 * want, 1e-12);
    EXPECT_EQ(x(ring_pos(1, 3)), 1.3);                  // missing: unchanged
    EXPECT_NEAR(x(ring_pos(2, 11)), 2.1 * want, 1e-12); // scaled though out of the sums
    EXPECT_EQ(x(ring_pos(3, 1)), 1.1);                  // the reference is not touched
}

TEST_F(Pass, EqualCountsGiveNinetyPercent) {
    xok(ring_pos(1, 3)) = 1;
    dx(ring_pos(1, 3)) = (3 + 1) % 2 == 0 ? 1.0 : 1.1;
    double level = 0, spread = 0;
    ASSERT_TRUE(rfigs::adj_mxd(2, 2, level, spread));
    EXPECT_NEAR(level, 0.90, 1e-12);
}

TEST_F(Pass, DensitiesAreStretchedAboutTheirMean) {
    double level = 0, spread = 0;
    std::vector<double> before;
    double mean = 0;
    int n = 0;
    for (int p = 1; p <= ad(3) - 1; ++p) {
        before.push_back(x(p));
        if (xok(p) == 1)
            mean += x(p), ++n;
    }
    mean /= n;
    ASSERT_TRUE(rfigs::adj_mxd(1, 2, level, spread));
    EXPECT_NEAR(spread, 2.0, 1e-9); // R's ratios spread twice as far as A's
    for (int p = 1; p <= ad(3) - 1; ++p) {
        const double stretched = (before[static_cast<std::size_t>(p - 1)] - mean) * spread + mean;
        EXPECT_NEAR(x(p), xok(p) == 1 ? stretched * level : stretched, 1e-12) << p;
    }
}

TEST_F(Pass, FewerThanTwoRingsEndThePass) {
    for (int k = 1; k <= 11; ++k) {
        xok(ring_pos(3, k)) = 0;
        xok(ring_pos(4, k)) = k == 1 ? 1 : 0;
    }
    nfil = 2;
    cnam(2) = "ref.raw";
    answer();
    double level = -1, spread = -1;
    EXPECT_FALSE(rfigs::adj_mxd(2, 2, level, spread));
    EXPECT_EQ(x(ring_pos(1, 1)), 1.1);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Adjust: fewer than two rings to compare in ref.raw"});
}

// Reference R and a set A that is R times 1.2: the adjustment brings A back to R's level.
class Whole : public Adjust {
  protected:
    void SetUp() override {
        Adjust::SetUp();
        std::vector<Ser> r, a;
        for (int i = 0; i < 8; ++i) {
            Ser s{fixtures::fmt("REF%02d", i), 1800 + 7 * i, rtest::wave(90, 1500 + 100 * i, i % 3)};
            for (std::size_t k = 0; k < s.v.size(); ++k)
                s.v[k] = s.v[k] * (3000 - static_cast<int>(k) * 10) / 3000; // an age trend
            r.push_back(s);
            Ser t = s;
            t.name = fixtures::fmt("SET%02d", i);
            for (int& v : t.v)
                v = v * 12 / 10;
            a.push_back(t);
        }
        rtest::raw("set.raw", a);
        rtest::raw("ref.raw", r);
        rtest::list({"set.raw", "ref.raw"});
        wnam(1) = "set.raw";
        wnam(2) = "ref.raw";
    }
};

TEST_F(Whole, RingWidthsBackToTheReferenceLevel) {
    rfigs::adjust_mxd(2);
    const auto l = lines_of("zzz.prn");
    ASSERT_EQ(l.size(), 3u + 1u + 6u + 1u);
    EXPECT_EQ(l[0], " set.raw");
    EXPECT_EQ(l[1], " ref.raw");
    EXPECT_EQ(l[2], " setadj.raw");
    EXPECT_EQ(l[3], " Rings Cores  Mean SF     SDev   Iter");
    EXPECT_EQ(core::int_field(l[4], 1, 6), 720);
    EXPECT_EQ(core::int_field(l[4], 7, 6), 8);
    EXPECT_EQ(core::int_field(l[5], 37, 7), 1);
    EXPECT_EQ(core::int_field(l[9], 37, 7), 3);
    EXPECT_EQ(l[10].substr(0, 8), "Mean adj");
    EXPECT_NEAR(core::real_field(l[10], 9, 9), 1 / 1.2, 0.02 / 1.2);
    EXPECT_EQ(l[10].substr(17), "  SDev adj   1.0000");
    EXPECT_EQ(cf, 4);
    EXPECT_EQ(wnam(3), "setadj.raw");
    EXPECT_EQ(cnam(4), "setadj.pth");
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(idt, -2);
    // The adjusted set and the reference in the store; the adjusted rings near the reference's.
    ASSERT_EQ(nc, 16);
    EXPECT_EQ(nam(1), "SET00");
    EXPECT_NEAR(x(ring_pos(1, 10)) / x(ring_pos(9, 10)), 1.0, 0.025);
    EXPECT_TRUE(fs::exists("setadj.pth"));
    // Slots 23 and 24 by age, 27 the adjusted set's curve.
    EXPECT_EQ(cfy(23), 1);
    EXPECT_EQ(cly(23), 90);
    EXPECT_EQ(num(1, 23), 8);
    EXPECT_NEAR(crn(1, 27) / crn(1, 24), 1.0, 0.03);
}

TEST_F(Whole, FigureAgainThroughTheDispatcher) {
    fs::create_directory("rfigs");
    gfx::test::click(2800, 50);
    rfigs::rf_plot(29, 3);
    // Each panel's title and legends right of its frame (which ends at 2400) past its count scale
    // (x 2408 on), one above the other, clear of every line and text.
    auto clear = [](const gfx::test::Text& t) {
        EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text;
        const gfx::test::Frame a = gfx::test::extent(t);
        EXPECT_LE(a.r, 2970) << t.text;                       // on the page
        for (const gfx::test::Text& u : gfx::test::texts()) { // half a character apart on one line
            const gfx::test::Frame b = gfx::test::extent(u);
            if (&u != &t && b.l != b.r)
                EXPECT_TRUE(b.r + t.height / 2.0 <= a.l || b.l >= a.r + t.height / 2.0 || b.b <= a.t ||
                            b.t >= a.b)
                    << t.text << " meets " << u.text;
        }
    };
    const struct {
        const char* text;
        int x, y;
    } placed[] = {{"Original RCS Curves", 2510, 165},    {"Adjusted RCS Curves", 2510, 575},
                  {"Original Chronologies", 2510, 1085}, {"Adjusted Chronologies", 2510, 1495},
                  {"set.raw (counts)", 2510, 205},       {"setadj.raw", 2510, 615},
                  {"ref.raw (counts)", 2510, 655}};
    for (const auto& c : placed) {
        const gfx::test::Text* t = gfx::test::find_text(c.text);
        ASSERT_NE(t, nullptr) << c.text;
        EXPECT_EQ(std::make_tuple(t->x, t->y, t->height), std::make_tuple(c.x, c.y, 22)) << c.text;
        clear(*t);
    }
    // Each pair of panels spans its values and leaves bands free of curves for its texts.
    testsupport::expect_rescale_margins();
    const std::string zzz = fixtures::slurp("zzz.prn");
    gfx::test::click(2800, 50);
    rfigs::rf_plot(2, 29);
    ASSERT_TRUE(fs::exists("rfigs/rfig29.eps"));
    EXPECT_EQ(fixtures::slurp("zzz.prn"), zzz);
    EXPECT_EQ(
        std::system("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage rfigs/rfig29.eps >/dev/null 2>&1"), 0);
    // A short name of the 20 characters kept, with " (counts)", is written smaller to end on the page.
    wnam(1) = "abcdefghijklmnopqrst";
    gfx::erase();
    rfigs::adjust_mxdd();
    const gfx::test::Text* t = gfx::test::find_text("abcdefghijklmnopqrst (counts)");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(std::make_pair(t->x, t->y), std::make_pair(2510, 205));
    EXPECT_LT(t->height, 22);
    clear(*t);
    ASSERT_NE(gfx::test::find_text("setadj.raw"), nullptr);
    EXPECT_EQ(gfx::test::find_text("setadj.raw")->height, 22);
}

TEST_F(Whole, RefusalsAndFailures) {
    rtest::list({"set.raw"});
    answer();
    rfigs::adjust_mxd(2);
    EXPECT_EQ(testsupport::messages().size(), 1u);
    EXPECT_FALSE(fs::exists("zzz.prn"));

    rtest::list({"set.raw", "ref.raw"});
    fs::create_directory("zzz.prn");
    answer();
    rfigs::adjust_mxd(2);
    EXPECT_EQ(gfx::test::texts_with("zzz.prn fail err =").size(), 1u);
    EXPECT_FALSE(fs::exists("setadj.raw"));
}

// The adjusted set and its pith file are one save: a pith file that cannot be written leaves no
// adjusted set either, and nothing is read back from it.
TEST_F(Whole, AdjustedSetIsWrittenWithItsPithFileOrNotAtAll) {
    fs::create_directory("setadj.pth"); // cannot be written
    testsupport::Heard heard;
    answer(2);
    rfigs::adjust_mxd(2);
    EXPECT_FALSE(fs::exists("setadj.raw"));
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Open setadj.pth fail err =    21: Is a directory",
                                                      "setadj.raw: nothing was written"}));
    EXPECT_EQ(lines_of("zzz.prn").size(), 11u); // the table is whole
    EXPECT_EQ(gfx::test::pending(), 0);
}

} // namespace
