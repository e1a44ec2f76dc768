// The Dulan-area data sets: the correlation report of entry 46 (a file under two names, the
// tags, a file beginning after 1001), entry 45 leaving the report alone, the tables of entry 48,
// the four figures and their redraw, a missing file.
#include "figures/china/dulan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "series/store.h"
#include "testing/china_sites.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"

namespace {

using namespace detdata;
using ctest::Ser;
namespace fs = std::filesystem;

const char* const kDulanFiles[12] = {
    "../../raw/bbb/dulan/chin005.raw",
    "../../raw/bbb/chin005m.raw",
    "../../raw/bbb/dulan/chin005-Shenge.rwl",
    "../../raw/bbb/dulan/chin006.raw",
    "../../raw/bbb/chin006m.raw",
    "../../raw/bbb/dulan/chin006-Dulan.rwl",
    "../../raw/bbb/dulanm.raw",
    "../../raw/bbb/dulan/dulan.rwl",
    "../../raw/bbb/GMm.raw",
    "../../raw/bbb/HYGm.raw",
    "../../raw/bbb/ZMSXm.raw",
    "../../raw/bbb/DLHm.raw",
};

// Four series from `first` to 2011 at the latest, overlapping.
std::vector<Ser> four(int first, int seed) {
    std::vector<Ser> s;
    const int starts[4] = {first, first + 150, 1311, 1400}, ends[4] = {first + 649, first + 849, 2011, 2011};
    for (int i = 0; i < 4; ++i)
        s.push_back(ctest::grown("D" + std::to_string(seed) + std::to_string(i), starts[i],
                                 ends[i] - starts[i] + 1, 500 + 60 * i + 13 * seed, seed + i));
    return s;
}

class Dulan : public ctest::Sites {
  protected:
    // Every file its own trees from 1001, chin006m a copy of chin005m, dulan.rwl from 1100.
    static void write_all() {
        for (int k = 1; k <= 12; ++k)
            ctest::raw(kDulanFiles[k - 1], four(k == 8 ? 1100 : 1001, k == 5 ? 2 : k));
    }
};

TEST_F(Dulan, CorrelationReportOfTheChronologiesFrom1001) {
    write_all();
    china::rcsdulan(2);
    const auto t = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(t.size(), 6u);
    EXPECT_EQ(t[0], "H-P   1.00  chin005m     chin006m   ");
    EXPECT_EQ(t[3], "All   1.00  chin005m     chin006m   ");
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(t[i].substr(0, 3), i < 3 ? "H-P" : "All") << i;
        EXPECT_EQ(t[i].size(), 36u) << i;
    }
    EXPECT_EQ(t[1].substr(25), "dulanm raw ");
    // Position 1 = 1001 in slots 13 to 48; dulan.rwl fills from its own first year 1100.
    for (int k : {2, 8}) {
        const int p = cfy(k) - 1000;
        EXPECT_EQ(p, k == 8 ? 100 : 1);
        for (int s : {12 + k, 24 + k, 36 + k}) {
            EXPECT_EQ(cfy(s), 1001) << s;
            EXPECT_EQ(num(p, s), num(1, k)) << s;
            if (p > 1) {
                EXPECT_EQ(num(p - 1, s), 0) << s;
            }
        }
        EXPECT_DOUBLE_EQ(crn(p, 36 + k), crn(1, k));
        EXPECT_NEAR(crn(p, 24 + k) * crn(p, 12 + k), crn(1, k), 1e-12);
    }
    EXPECT_EQ(nc, 4); // the last file alone
    EXPECT_EQ(cf, 12);
    // Its figure: the years 1001 to 2011, the splines; "Save this plot" after 46 draws variant 2.
    gfx::erase();
    china::rcsduland(2);
    testsupport::expect_captions({{"One-Curve Signal-Free RCS Chronologies", 350, 95, 15, 22},
                                  {"chin006m", 1780, 580, 12},
                                  {"dulanm raw", 1280, 990, 12}});
    EXPECT_NE(gfx::test::find_text("Calendar Year"), nullptr);
    expect_redraw(46, [] { china::rcsduland(2); });
}

TEST_F(Dulan, RcsCurvesLeaveTheReportAlone) {
    write_all();
    fixtures::write_file("zzz.prn", "before\n");
    china::rcsdulan(1);
    EXPECT_EQ(fixtures::slurp("zzz.prn"), "before\n");
    // Slot 12 + k: file k's all-series curve by ring age (the last file's still in the engine).
    EXPECT_EQ(cyr(24), sly(12));
    for (int a = 1; a <= sly(12); ++a) {
        EXPECT_DOUBLE_EQ(crn(a, 24), mval(a, 12)) << a;
        EXPECT_EQ(num(a, 24), mcnt(a, 12)) << a;
    }
}

TEST_F(Dulan, SiteMeansByPosition) {
    write_all();
    china::dulans();
    ASSERT_EQ(nc, 12);
    EXPECT_EQ(cf, 3);
    // File k's series are store series 4 k - 3 to 4 k; under m curves its mean index by position.
    for (int m = 1; m <= 3; ++m)
        for (int k = 1; k <= 3; ++k) {
            const int s = 3 * m + k;
            EXPECT_EQ(cfy(s), 1) << s;
            EXPECT_EQ(cly(s), cyr(1)) << s;
            for (int r : {1, 200, 500, 1011}) {
                int n = 0;
                for (int i = 4 * k - 3; i <= 4 * k; ++i)
                    n += fy(i) <= 1000 + r && ly(i) >= 1000 + r ? 1 : 0;
                EXPECT_EQ(num(r, s), n) << s << " " << r;
                EXPECT_EQ(okc(r, s), n > 0 ? 1 : 0) << s << " " << r;
            }
        }
}

TEST_F(Dulan, FiguresAndTheirRedraw) {
    write_all();
    china::rcsdulan(1);
    gfx::erase();
    china::rcsduland(1);
    testsupport::expect_captions({{"One-Curve, Signal-Free RCS Curves", 350, 95, 15, 22},
                                  {"chin005 rwl", 780, 170, 9},
                                  {"chin005", 1280, 170, 15},
                                  {"chin005m", 1780, 170, 12},
                                  {"dulan rwl", 780, 990, 9}});
    EXPECT_NE(gfx::test::find_text("Ring Age"), nullptr);
    expect_redraw(45, [] { china::rcsduland(1); });
    // After 45, entry 46's figure draws nothing until its own study ran.
    gfx::erase();
    china::rcsduland(2);
    EXPECT_TRUE(gfx::test::texts().empty());

    china::dulan123();
    gfx::erase();
    china::dulan123d();
    testsupport::expect_captions({{"One-Curve", 470, 95, 6},
                                  {"Six-Curve", 1820, 95, 15},
                                  {"Dulan Sites: RCS Chronologies with One to Six Curves", 350, 170, 15}});
    EXPECT_TRUE(ctest::lines_in(6, 4).empty());
    expect_redraw(47, china::dulan123d);

    china::dulans();
    gfx::erase();
    china::dulansd();
    testsupport::expect_captions({{"chin005m(count)", 2000, 100, 15},
                                  {"chin006m(count)", 2000, 570, 9},
                                  {"dulanm(count)", 2000, 1040, 12},
                                  {"One-Curve", 350, 100, 15},
                                  {"Three-Curve", 350, 1040, 15},
                                  {"chin006m", 1000, 60, 9}});
    // The names above the panels (400 high, 470 apart): no line of the page (a curve, a grid
    // line, a tick of the panel above) meets them, descenders included.
    for (const char* text : {"chin005m", "chin006m", "dulanm", "One-Curve", "Two-Curve", "Three-Curve"})
        for (const gfx::test::Text& t : gfx::test::texts_with(text))
            EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text << " " << t.y;
    ASSERT_EQ(gfx::test::frames().size(), 3u);
    EXPECT_EQ(gfx::test::frames()[2].t, 1080);
    EXPECT_EQ(gfx::test::frames()[2].b, 1480);
    // Year labels under panel 3 only.
    for (const char* year : {"1200", "1600"}) {
        const auto labels = gfx::test::texts_with(year);
        ASSERT_EQ(labels.size(), 1u) << year;
        EXPECT_GT(labels[0].y, 1480) << year;
    }
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    expect_redraw(48, china::dulansd);
}

TEST_F(Dulan, AMissingFileEndsEachStudy) {
    write_all();
    fs::remove("../../raw/bbb/dulanm.raw");
    struct Case {
        void (*study)();
        void (*draw)();
    };
    for (const Case& c : {Case{[] { china::rcsdulan(2); }, [] { china::rcsduland(2); }},
                          Case{china::dulan123, china::dulan123d}, Case{china::dulans, china::dulansd}}) {
        gfx::erase();
        answer(2);
        c.study();
        testsupport::expect_ended("China", "../../raw/bbb/dulanm.raw", "zzz.prn", c.draw);
    }
}

} // namespace
