// The living-tree and pith-offset studies on small Tornetrask and Finnish files: the level
// report against sums over a plain run, the trimming to more than 4 trees, the depths by year
// from 1201, the chronologies and curves of both pith settings, and the figures through the
// display list.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/scand/measured.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::MethodTree;

constexpr const char* kAll = "../../raw/torn/alltrw.raw";
constexpr const char* kLiving = "../../raw/torn/torn-liv.raw";

// The whole collection: trees every 20 years from 1000, 300 years long, then the boundary
// trees of the level: ending in 1950 (out), in 1951 (in), 600 rings (out), 599 rings (in).
std::vector<MethodTree> all_trees() {
    std::vector<MethodTree> t;
    for (int y = 1000; y <= 1700; y += 20)
        t.push_back({"A" + std::to_string(y), y, y + 299});
    t.push_back({"E1950", 1700, 1950});
    t.push_back({"E1951", 1700, 1951});
    t.push_back({"R600", 1400, 1999});
    t.push_back({"R599", 1401, 1999});
    return t;
}
// Living trees: from 1150 every 10 years to 1990 or later.
std::vector<MethodTree> living_trees() {
    std::vector<MethodTree> t;
    for (int y = 1150; y <= 1700; y += 10)
        t.push_back({"L" + std::to_string(y), y, std::min(y + 450, 1999)});
    return t;
}
bool in_level(const MethodTree& t) { return t.ly > 1950 && t.ly - t.fy + 1 < 600; }
// Trees of the list alive in year y.
int alive(const std::vector<MethodTree>& t, int y) {
    int n = 0;
    for (const auto& m : t)
        n += m.fy <= y && m.ly >= y;
    return n;
}

std::vector<std::string> page() {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        if (t.y > 80)
            r.push_back(fixtures::fmt("T %s %d %d %d", t.text.c_str(), t.x, t.y, t.colour));
    for (const auto& l : gfx::test::lines())
        if (l.y1 > 80 || l.y2 > 80)
            r.push_back(
                fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    return r;
}

class Living : public testsupport::ScandMethodPage {
  protected:
    Living() : ScandMethodPage("scand_living") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        fs::create_directories("../../raw/torn");
        testsupport::write_method_trees(kAll, all_trees());
        testsupport::write_method_trees(kLiving, living_trees());
        testsupport::write_method_trees("../../raw/torn/S88G1112A.mxd", testsupport::method_trees(1500));
        testsupport::write_method_trees("../../raw/torn/S88G0812.raw", testsupport::method_trees(1550));
        testsupport::write_method_trees("../../raw/finnmrg.raw", testsupport::method_trees(1600));
    }
    // The signal-free RCS run of `path` under the defaults: the store's sum of dx and ring count
    // over the trees `use` takes.
    static std::pair<double, long long> plain_level(const char* path, bool (*use)(int)) {
        nc = 0;
        EXPECT_TRUE(stand::read_rft(path));
        crcsutil::det_default();
        idt = -2;
        sfo = 2;
        study::detrend_into(100);
        double sum = 0.0;
        long long rings = 0;
        for (int i = 1; i <= nc; ++i)
            if (use(i)) {
                rings += yr(i);
                for (int p = ad(i); p < ad(i) + yr(i); ++p)
                    sum += dx(p);
            }
        return {sum, rings};
    }
};

TEST_F(Living, LevelsTrimAndDepthsFrom1201) {
    gfx::test::click(2800, 50);
    scand::scandv(4, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto lines = testsupport::lines_of("zzz.prn");
    // Independent: the tree table says which trees count.
    const auto report = fixtures::slurp("zzz.prn");
    const int first_all = cfy(1), first_living = cfy(3);
    std::vector<int> living_depth;
    for (int r : {1, 100, 500})
        living_depth.push_back(num(r, 3));
    const double s3 = crn(10, 3), s4 = crn(10, 4);

    const auto all = all_trees();
    const auto [sum1, r1] = plain_level(kAll, [](int i) { return ly(i) > 1950 && yr(i) < 600; });
    long long want_r1 = 0;
    for (const auto& t : all)
        want_r1 += in_level(t) ? t.ly - t.fy + 1 : 0;
    EXPECT_EQ(r1, want_r1);
    const auto [sum2, r2] = plain_level(kLiving, [](int) { return true; });
    EXPECT_EQ(report, "      0" + core::fmt_i(r1, 7) + core::fmt_f(sum1 / r1, 8, 3) + "\n      0" +
                          core::fmt_i(r2, 7) + core::fmt_f(sum2 / r2, 8, 3) + "\n");

    // Trimmed to the first year of more than 4 trees.
    int y = 1000;
    while (alive(all, y) <= 4)
        ++y;
    EXPECT_EQ(first_all, y);
    const auto living = living_trees();
    y = 1150;
    while (alive(living, y) <= 4)
        ++y;
    EXPECT_EQ(first_living, y);
    // Depths from 1201.
    EXPECT_EQ(living_depth[0], alive(living, 1201));
    EXPECT_EQ(living_depth[1], alive(living, 1300));
    EXPECT_EQ(living_depth[2], alive(living, 1700));
    // Both living chronologies scaled by one factor m1 / m2: the ratio of slot 3 to the plain
    // run's smoothed and trimmed chronology is m1 / m2.
    nc = 0;
    ASSERT_TRUE(stand::read_rft(kLiving));
    crcsutil::det_default();
    idt = -2;
    sfo = 1;
    study::detrend_into(100);
    const int off = first_living - cfy(100);
    for (int r = 1; r <= cyr(100) - off; ++r) {
        crn(r, 100) = crn(r + off, 100);
        okc(r, 100) = okc(r + off, 100);
    }
    cyr(100) -= off;
    cfy(100) = first_living;
    study::smooth_slot(100, 100, 30);
    EXPECT_NEAR(s3 / crn(10, 100), (sum1 / r1) / (sum2 / r2), 1e-9);
    EXPECT_GT(s4, 0.0);
}

TEST_F(Living, FirstRowAboveFourTreesMovesNothing) {
    std::vector<MethodTree> t;
    for (int k = 0; k < 6; ++k)
        t.push_back({"F" + std::to_string(k), 1100, 1500 + 10 * k});
    testsupport::write_method_trees(kAll, t);
    answer(1);
    scand::rcfig01();
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Living chronologies unscaled: no ring or a mean index of 0"});
    EXPECT_EQ(cfy(1), 1100);
    EXPECT_EQ(cfy(2), 1100);
    EXPECT_EQ(cyr(1), 1550 - 1100 + 1);
}

TEST_F(Living, LivingFigure) {
    gfx::test::click(2800, 50);
    scand::scandv(4, 3);
    testsupport::expect_captions({{"Mean Ring Width", 500, 95, 9},
                                  {"Signal-free Ring Width", 1300, 95, 12},
                                  {"One-curve RCS Chronology", 230, 835, 9},
                                  {"One-curve, Signal-free RCS Chronology", 1000, 835, 12}});
    for (const char* t :
         {"a) Tornetrask Living", "b) Tornetrask TRW", "c) Tornetrask Living", "d) Tornetrask TRW"})
        EXPECT_TRUE(std::any_of(gfx::test::texts().begin(), gfx::test::texts().end(), [&](const auto& x) {
            return core::rtrim(x.text) == t && x.colour == 15;
        })) << t;
    const auto shown = page();
    gfx::erase();
    scand::rcfig01d();
    EXPECT_EQ(page(), shown);
}

TEST_F(Living, PithOffsetRunsAndFigure) {
    gfx::test::click(2800, 50);
    scand::scandv(61, 3);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(poo, 1);
    EXPECT_EQ(cnam(42), core::pad("../../raw/finnmrg.raw", 60));
    // Finnish without the pith offset: the engine's smoothed chronology and curve.
    const std::vector<double> chron{crn(1, 3), crn(50, 3)}, curve{crn(1, 6), crn(30, 6)};
    const int ages = cyr(6);
    nc = 0;
    ASSERT_TRUE(stand::read_rft("../../raw/finnmrg.raw"));
    crcsutil::det_default();
    idt = -2;
    poo = 2;
    study::detrend_into(100);
    EXPECT_DOUBLE_EQ(chron[0], xcsm(1, 12));
    EXPECT_DOUBLE_EQ(chron[1], xcsm(50, 12));
    EXPECT_DOUBLE_EQ(curve[0], msmo(1, 12));
    EXPECT_DOUBLE_EQ(curve[1], msmo(30, 12));
    EXPECT_EQ(ages, sly(12));
    testsupport::expect_captions({{"Without Pith", 900, 100, 9},
                                  {"With Pith", 1400, 100, 12},
                                  {"e) Tornetrask TRW Chronologiesy", 400, 1354, 15},
                                  {"f) Finland TRW Chronologiesy", 400, 1694, 15}});
    // The chronology panels' titles between the frame's top and the first grid line: none meets
    // them, descenders included.
    for (const auto& t : gfx::test::texts()) {
        if (t.text.find("Chronologies") != std::string::npos) {
            EXPECT_EQ(testsupport::lines_touching(t, testsupport::grid_or_tick), std::vector<std::string>{})
                << t.text;
        }
    }
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
}

TEST_F(Living, CurvesStopAt450Ages) {
    // Curve slots by hand: slot 4 (and 10) 600 ages of 0.6, slot 5 (11) 300 ages.
    for (int c : {4, 5, 6, 10, 11, 12}) {
        const int n = c % 6 == 4 ? 600 : 300;
        cfy(c) = 1;
        cly(c) = cyr(c) = n;
        for (int a = 1; a <= n; ++a) {
            crn(a, c) = 0.6;
            okc(a, c) = 1;
            num(a, c) = 5;
        }
    }
    for (int d : {1, 2, 3, 7, 8, 9}) {
        cfy(d) = 1901;
        cly(d) = 2000;
        cyr(d) = 100;
    }
    scand::data.pith_ready = true;
    scand::rc_fig01d();
    // Panel a's axis runs over ages 1 to 450: age 100 lies at 200 + 99 / 449 of 1800.
    const double x100 = 200 + 99.0 / 449.0 * 1800, y = 400 - (0.6 - 0.5) / 0.2 * 260;
    bool found = false;
    for (const auto& l : gfx::test::lines())
        found |= l.colour == 9 && std::abs(l.x1 - x100) < 0.01 && std::abs(l.y1 - y) < 0.01;
    EXPECT_TRUE(found);
}

} // namespace
