// The synthetic sine-signal population: the generator on a hand-made store of source trees (tree
// count, start years, pith offsets, rings against signal x source, the source-number table by
// frequency, refusals), the age panel of two ages, and the studies on a small Yamal file (run-to-run
// identity, entries 66 and 67 alike but for their titles, the age panel holding the three-curve run's curves,
// the figures redrawn and saved).
#include "figures/scand/rcs_random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/scand_methods.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kRrYamal = "../../raw/yam/yml-all.raw";

// Source trees 1..5 of 300, 120, 150, 200 and 250 rings (told apart by their length), pith
// 7, 3, 11, 5, 2 years before the first ring, pith distances 1.5 to 5.5 mm, fx a pattern by tree.
const int kRings[5] = {300, 120, 150, 200, 250}, kPithGap[5] = {7, 3, 11, 5, 2};
double source_fx(int s, int r) { return 0.5 + 0.1 * s + 0.01 * ((r * 7 + s) % 13); }

void load_sources(int rings_each = 0) {
    nc = 5;
    int at = 1;
    for (int s = 1; s <= 5; ++s) {
        yr(s) = rings_each > 0 ? rings_each : kRings[s - 1];
        fy(s) = 1000 + 10 * s;
        ly(s) = fy(s) + yr(s) - 1;
        pth(s) = fy(s) - kPithGap[s - 1];
        pthr(s) = 0.5 + s;
        ad(s) = at;
        for (int r = 0; r < yr(s); ++r)
            fx(at + r) = source_fx(s, r);
        at += yr(s);
    }
    ad(6) = at;
    for (int t = 1; t <= 4000; ++t)
        crn(t, 100) = 1.0 + std::sin(t * 3.1415926535897936 / 1000.0) / 5.0;
}

int source_of(int k) {
    for (int s = 1; s <= 5; ++s)
        if (yr(k) == kRings[s - 1])
            return s;
    return 0;
}

class RcsRandom : public testsupport::ScandMethodPage {
  protected:
    RcsRandom() : ScandMethodPage("scand_rcsrand") {}
};

TEST_F(RcsRandom, PopulationOfTheGenerator) {
    load_sources();
    core::Rng rng(97);
    ASSERT_TRUE(scand::rcs_randsf(4400, 4000, 100, rng));
    ASSERT_EQ(nc, 4335);
    int in_year1 = 0, late300 = 0, draws[6] = {};
    for (int k = 1; k <= nc; ++k) {
        const int s = source_of(k);
        ASSERT_NE(s, 0) << k;
        ++draws[s];
        in_year1 += fy(k) == 1;
        EXPECT_LE(fy(k), 3940) << k;
        EXPECT_EQ(ly(k), fy(k) + yr(k) - 1);
        EXPECT_LE(ly(k), 4000) << k;
        EXPECT_EQ(fy(k) - pth(k), kPithGap[s - 1]) << k;
        EXPECT_EQ(pthr(k), 0.5 + s);
        EXPECT_EQ(ad(k + 1), ad(k) + yr(k));
        if (s == 1 && fy(k) == 3701)
            ++late300;
        for (int r = 0; r < yr(k); r += 37) {
            EXPECT_DOUBLE_EQ(x(ad(k) + r), crn(fy(k) + r, 100) * source_fx(s, r)) << k << " " << r;
            EXPECT_EQ(xok(ad(k) + r), 1);
        }
    }
    EXPECT_EQ(ad(1), 1);
    EXPECT_EQ(in_year1, 2);
    EXPECT_GE(late300, 2); // 300-ring trees drawn from year 3701 on all start there
    // Sources 1 and N take half the share of the others: 1/8 and 1/4 of the draws with N = 5.
    for (int s = 1; s <= 5; ++s) {
        const double share = draws[s] / 4335.0, want = s == 1 || s == 5 ? 0.125 : 0.25;
        EXPECT_NEAR(share, want, 0.03) << s;
    }
    // The same seed builds the same population.
    std::vector<double> first(x.data() + 1, x.data() + ad(nc + 1));
    load_sources();
    core::Rng again(97);
    ASSERT_TRUE(scand::rcs_randsf(4400, 4000, 100, again));
    EXPECT_TRUE(std::equal(first.begin(), first.end(), x.data() + 1));
}

// Calls past the store's capacities, or without source trees, are refused; the store stays.
TEST_F(RcsRandom, RefusedCalls) {
    struct Case {
        int sources_rings, ntree;
        bool empty;
    };
    const Case cases[] = {{0, 7000, false}, {500, 4400, false}, {0, 4400, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ntree);
        load_sources(c.sources_rings);
        if (c.empty)
            nc = 0;
        const int before = nc;
        testsupport::answer_boxes(1);
        core::Rng rng(97);
        EXPECT_FALSE(scand::rcs_randsf(c.ntree, 4000, 100, rng));
        EXPECT_EQ(nc, before);
        EXPECT_EQ(testsupport::messages().size(), 1u);
        gfx::erase();
    }
}

class RcsRandomStudies : public RcsRandom {
  protected:
    void SetUp() override {
        RcsRandom::SetUp();
        testsupport::write_method_trees(kRrYamal, testsupport::method_trees(1750));
    }
};

// The age panel of the three RCS curves: two ages make one segment per curve across the panel
// (ages 1-2 over 200-2000, widths 0-1.8 over page 540-140); one age draws no curve.
TEST_F(RcsRandom, AgeCurvesOfTwoAges) {
    const int colours[3] = {12, 9, 15};
    const double v[3][2] = {{0.4, 0.6}, {0.9, 0.7}, {1.2, 1.5}};
    for (int ages : {2, 1}) {
        SCOPED_TRACE(ages);
        sly(12) = ages;
        for (int a = 1; a <= 2; ++a) {
            mcnt(a, 12) = 5;
            for (int c = 1; c <= 3; ++c)
                mval(a, c) = v[c - 1][a - 1];
        }
        scand::data.sine_ready = 14;
        gfx::erase();
        scand::rcs_fig14d();
        const auto y = [](double w) { return 540 - w / 1.8 * 400; };
        for (int c = 0; c < 3; ++c) {
            int across = 0;
            for (const auto& l : gfx::test::lines())
                across += l.colour == colours[c] && std::abs(l.x1 - 200) < 0.01 &&
                          std::abs(l.x2 - 2000) < 0.01 && std::abs(l.y1 - y(v[c][0])) < 0.01 &&
                          std::abs(l.y2 - y(v[c][1])) < 0.01;
            EXPECT_EQ(across, ages == 2 ? 1 : 0) << colours[c];
        }
    }
}

// The signal each study leaves in slots 99 and 100 (the one the population and the figures
// read): a sine of amplitude 0.2 about 1, period 2000 years, row t for year t.
void expect_signal() {
    struct Year {
        int t;
        double s;
    };
    const Year years[] = {{1, 1.0 + 0.2 * std::sin(3.1415926535897936 / 1000.0)},
                          {250, 1.0 + 0.1 * std::sqrt(2.0)},
                          {500, 1.2},
                          {1000, 1.0},
                          {1500, 0.8},
                          {2000, 1.0},
                          {2500, 1.2},
                          {3750, 1.0 - 0.1 * std::sqrt(2.0)},
                          {4000, 1.0}};
    for (const Year& y : years)
        for (int slot : {99, 100})
            EXPECT_NEAR(crn(y.t, slot), y.s, 1e-12) << y.t << " slot " << slot;
}

// Entries 66 and 67 build one population; their titles differ; the age curves after the four
// runs are those of the three-curve run alone (entry 68's study, no tree adjustment).
TEST_F(RcsRandomStudies, VariantsShareThePopulation) {
    scand::rcs_fig12(1);
    ASSERT_TRUE(testsupport::messages().empty());
    expect_signal();
    EXPECT_EQ(core::rtrim(cnam(20)), "Sine Wave and Ratios with Mean Loss");
    const int trees = nc, rings = ad(nc + 1);
    const std::vector<double> pop(x.data() + 1, x.data() + rings);
    std::vector<double> curves;
    const int ages = sly(12);
    for (int c = 1; c <= 3; ++c)
        for (int a = 1; a <= ages; ++a)
            curves.push_back(mval(a, c));
    std::vector<double> three(crn.column(13), crn.column(13) + cyr(13));

    scand::rcs_fig12(2);
    expect_signal();
    EXPECT_EQ(core::rtrim(cnam(20)), "Sine Wave and Ratios with Mean Single");
    EXPECT_EQ(nc, trees);
    EXPECT_TRUE(std::equal(pop.begin(), pop.end(), x.data() + 1));

    scand::rcs_fig14();
    expect_signal();
    EXPECT_EQ(core::rtrim(cnam(20)), "Sine Wave and Ratios with Mean Single"); // left as it was
    ASSERT_EQ(sly(12), ages);
    std::size_t i = 0;
    for (int c = 1; c <= 3; ++c)
        for (int a = 1; a <= ages; ++a)
            EXPECT_DOUBLE_EQ(mval(a, c), curves[i++]) << c << " " << a;
    EXPECT_TRUE(std::equal(three.begin(), three.end(), crn.column(13)));

    testsupport::answer_boxes(1);
    scand::rcs_fig12(3);
    EXPECT_EQ(testsupport::messages().size(), 1u);
}

TEST_F(RcsRandomStudies, FiguresRedrawAndSave) {
    struct Case {
        int entry;
        std::vector<std::pair<int, int>> frames;
        void (*draw)();
        const char* title;
    };
    const Case cases[] = {{66,
                           {{140, 540}, {550, 950}, {960, 1360}, {1370, 1770}},
                           scand::rcs_fig12d,
                           "Sine Wave and Ratios with Mean Loss"},
                          {67,
                           {{140, 540}, {550, 950}, {960, 1360}, {1500, 1900}},
                           scand::rcs_fig13d,
                           "Sine Wave and Ratios with Mean Single"},
                          {68, {{140, 540}}, scand::rcs_fig14d, "Three RCS Curves, Signal-free RCS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        scand::scandv(c.entry, 3);
        ASSERT_TRUE(testsupport::messages().empty());
        for (const auto& [t, b] : c.frames)
            EXPECT_TRUE(ytest::framed(200, 2000, t, b)) << t;
        EXPECT_NE(gfx::test::find_text(c.title), nullptr);
        const ytest::List shown = ytest::display();
        gfx::erase();
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        scand::scandv(2, c.entry);
        EXPECT_TRUE(fs::exists(fixtures::fmt("scand/Scan%02d.eps", c.entry)));
    }
}

} // namespace
