// Entry 42: the replicate files of three site files against draws replayed by the test and an
// unresampled RCS computed by the test; the ensembles' moments and envelopes; one series;
// reruns; a missing file; the figure and its redrawing.
#include "figures/plot/boot_rcs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/rng.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kScand = "../../raw/scan/scand.raw";
constexpr const char* kUrals = "../../raw/siberia/urals.raw";
constexpr const char* kTaimyr = "../../raw/siberia/taimyr.raw";

std::string br_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Series i of `count`: 15 + 4i rings from first + 5i (so 1 to 2 rings of width per age 1..).
std::vector<int> rings(int i, int n) {
    std::vector<int> v;
    for (int j = 0; j < n; ++j)
        v.push_back(300 + 1500 / (j + 2) + 60 * ((j * 7 + i * 3) % 5));
    return v;
}
std::string file(const char* stem, int count, int first) {
    std::string t;
    for (int i = 0; i < count; ++i)
        t += fixtures::tucson(br_fmt("%s%02d", stem, i + 1), first + 5 * i, rings(i, 15 + 4 * i), -9999);
    return t;
}

struct Block {
    int count, first, rep;
    std::vector<int> v;
};
// The blocks of a replicate file: header (I8,2X,I8,7X,I4), then (26I4) lines.
std::vector<Block> blocks(const std::string& name) {
    const auto lines = testsupport::lines_of(name);
    std::vector<Block> out;
    std::size_t i = 0;
    while (i < lines.size()) {
        const std::string& h = lines[i++];
        Block b{std::stoi(h.substr(0, 8)), std::stoi(h.substr(10, 8)), std::stoi(h.substr(25, 4)), {}};
        while (static_cast<int>(b.v.size()) < b.count) {
            const std::string& l = lines[i++];
            for (std::size_t p = 0; p + 4 <= l.size(); p += 4)
                b.v.push_back(std::stoi(l.substr(p, 4)));
        }
        out.push_back(std::move(b));
    }
    return out;
}

class BootRcs : public testsupport::SetPage {
  protected:
    BootRcs()
        : SetPage("bootrcs", core::Program::sylvor, {"raw/scan", "raw/siberia", "a/b/Plot"}, plot::reset) {}
    void SetUp() override {
        SetPage::SetUp();
        fixtures::write_file(kScand, file("SC", 6, 1800));
        fixtures::write_file(kUrals, file("UR", 4, 1850));
        fixtures::write_file(kTaimyr, file("TM", 1, 1700));
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += br_fmt("T %s %d %d %d\n", t.text.c_str(), t.x, t.y, t.colour);
        for (const auto& l : gfx::test::lines())
            d += br_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        for (const auto& f : gfx::test::fills())
            d += br_fmt("F %.3f %.3f %d\n", f.x.front(), f.y.front(), f.colour);
        return d;
    }
};

// The first file's 1001 replicates: the draws replayed from seed 10 give each replicate's curve
// length (its longest drawn series); replicate 0 is the test's RCS of all series with ring j at
// age j; the ensemble's mean, deviation (divisor count - 1) and envelopes follow the file.
TEST_F(BootRcs, ReplicatesMomentsAndEnvelopes) {
    plot::boot_rcs();
    EXPECT_TRUE(testsupport::messages().empty());
    const auto bl = blocks("../../raw/scan/scand.boot");
    ASSERT_EQ(bl.size(), 4u * 1001u);
    const int n = 5 * 5 + 15 + 4 * 5, first = 1800; // span 1800-1859
    const std::vector<int> len = {15, 19, 23, 27, 31, 35};

    // Replicate 0 by the test: mean width by age, the spline, the ratios by year.
    std::vector<double> w(36, 0.0), g(36, 0.0), chron(static_cast<std::size_t>(n + 1), 0.0);
    std::vector<int> wc(36, 0), cc(static_cast<std::size_t>(n + 1), 0);
    for (int i = 0; i < 6; ++i) {
        const auto v = rings(i, len[static_cast<std::size_t>(i)]);
        for (int j = 1; j <= len[static_cast<std::size_t>(i)]; ++j) {
            w[static_cast<std::size_t>(j)] += v[static_cast<std::size_t>(j - 1)] / 1000.0;
            wc[static_cast<std::size_t>(j)] += 1;
        }
    }
    for (int a = 1; a <= 35; ++a)
        w[static_cast<std::size_t>(a)] /= wc[static_cast<std::size_t>(a)];
    stand::spline3(35, core::Span1<const double>(&w[1], 35), core::Span1<const int>(&wc[1], 35), 4,
                   core::Span1<double>(&g[1], 35), 0);
    for (int i = 0; i < 6; ++i) {
        const auto v = rings(i, len[static_cast<std::size_t>(i)]);
        for (int j = 1; j <= len[static_cast<std::size_t>(i)]; ++j) {
            const auto r = static_cast<std::size_t>(5 * i + j);
            chron[r] +=
                v[static_cast<std::size_t>(j - 1)] / 1000.0 / std::max(g[static_cast<std::size_t>(j)], 0.02);
            cc[r] += 1;
        }
    }
    ASSERT_EQ(bl[0].count, n);
    ASSERT_EQ(bl[0].first, first);
    ASSERT_EQ(bl[2].count, 35);
    for (int r = 1; r <= n; ++r) {
        const auto u = static_cast<std::size_t>(r);
        EXPECT_EQ(bl[0].v[u - 1], std::lround(1000.0 * chron[u] / cc[u])) << r;
        EXPECT_EQ(bl[1].v[u - 1], cc[u]) << r;
    }
    for (int a = 1; a <= 35; ++a) {
        EXPECT_EQ(bl[2].v[static_cast<std::size_t>(a - 1)],
                  std::lround(1000.0 * g[static_cast<std::size_t>(a)]))
            << a;
        EXPECT_EQ(bl[3].v[static_cast<std::size_t>(a - 1)], wc[static_cast<std::size_t>(a)]) << a;
    }

    // Each replicate's curve blocks run to its longest drawn series.
    core::Rng rng(10);
    bool shorter = false;
    for (int rep = 1; rep <= 1000; ++rep) {
        int longest = 0;
        for (int d = 0; d < 6; ++d)
            longest = std::max(longest, len[static_cast<std::size_t>(static_cast<int>(rng.uniform() * 6))]);
        const auto& b = bl[static_cast<std::size_t>(4 * rep)];
        ASSERT_EQ(b.rep, rep);
        ASSERT_EQ(b.count, n);
        ASSERT_EQ(bl[static_cast<std::size_t>(4 * rep + 2)].count, longest) << rep;
        ASSERT_EQ(bl[static_cast<std::size_t>(4 * rep + 3)].count, longest) << rep;
        shorter = shorter || longest < 35;
    }
    EXPECT_TRUE(shorter);

    // Moments and envelopes of the chronology against the file (values to 0.001).
    ASSERT_EQ(cfy(21), first);
    ASSERT_EQ(cyr(21), n);
    ASSERT_EQ(cyr(24), 35);
    for (int r = 1; r <= n; r += 7) {
        double s = 0, q = 0, lo = 1e9, hi = -1e9;
        int c = 0;
        for (int rep = 0; rep <= 1000; ++rep) {
            const auto u = static_cast<std::size_t>(r - 1);
            if (bl[static_cast<std::size_t>(4 * rep + 1)].v[u] == 0)
                continue;
            const double v = bl[static_cast<std::size_t>(4 * rep)].v[u] / 1000.0;
            s += v;
            q += v * v;
            ++c;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        ASSERT_GT(c, 1);
        EXPECT_EQ(num(r, 21), c) << r;
        EXPECT_NEAR(crn(r, 41), s / c, 6e-4) << r;
        EXPECT_NEAR(crn(r, 44), std::sqrt((q - s * s / c) / (c - 1)), 2e-3) << r;
        EXPECT_NEAR(crn(r, 61), lo, 6e-4) << r;
        EXPECT_NEAR(crn(r, 64), hi, 6e-4) << r;
    }
    // Exactly, from the run's own sums (value, count, squares) by year and by age: divisor
    // count - 1.
    for (auto [rows, sums, sq, mean, sd] : {std::array{n, 21, 27, 41, 44}, std::array{35, 24, 30, 47, 50}})
        for (int i = 1; i <= rows; ++i) {
            const int c = num(i, sums);
            ASSERT_GT(c, 1) << sums << " " << i;
            const double mu = crn(i, sums) / c;
            ASSERT_NEAR(crn(i, mean), mu, 1e-12) << sums << " " << i;
            ASSERT_NEAR(crn(i, sd), std::sqrt(std::max(0.0, (crn(i, sq) - c * mu * mu) / (c - 1))), 1e-9)
                << sums << " " << i;
        }
}

// One series: every replicate is replicate 0, the envelopes coincide with it, deviation 0; a
// rerun writes the same files.
TEST_F(BootRcs, OneSeriesAndReruns) {
    plot::boot_rcs();
    const auto t = testsupport::lines_of("../../raw/siberia/taimyr.boot");
    const auto s = testsupport::lines_of("../../raw/scan/scand.boot");
    const auto bl = blocks("../../raw/siberia/taimyr.boot");
    ASSERT_EQ(bl.size(), 4u * 1001u);
    for (std::size_t i = 4; i < bl.size(); ++i)
        ASSERT_EQ(bl[i].v, bl[i % 4].v) << i;
    for (int r = 1; r <= cyr(23); ++r) {
        EXPECT_NEAR(crn(r, 63), crn(r, 43), 1e-12) << r;
        EXPECT_NEAR(crn(r, 66), crn(r, 43), 1e-12) << r;
        EXPECT_NEAR(crn(r, 46), 0.0, 1e-6) << r;
    }
    for (int a = 1; a <= cyr(26); ++a) {
        EXPECT_NEAR(crn(a, 69), crn(a, 49), 1e-12) << a;
        EXPECT_NEAR(crn(a, 72), crn(a, 49), 1e-12) << a;
        EXPECT_NEAR(crn(a, 52), 0.0, 1e-6) << a;
    }
    plot::boot_rcs();
    EXPECT_EQ(testsupport::lines_of("../../raw/siberia/taimyr.boot"), t);
    EXPECT_EQ(testsupport::lines_of("../../raw/scan/scand.boot"), s);
}

// A missing file ends the study with the set's message; an earlier run's figure is not drawn.
TEST_F(BootRcs, MissingFileEndsTheStudy) {
    plot::boot_rcs();
    fs::remove(kTaimyr);
    fs::remove("../../raw/siberia/taimyr.boot");
    answer(2);
    plot::boot_rcs();
    testsupport::expect_ended("Site", kTaimyr, "../../raw/siberia/taimyr.boot", plot::boot_rcsd);
}

// Six panels: per file a filled box in colour 7 per covered year and per age, the means in
// colour 12 (width 1, then 4) and the label under the curve panel; "Save this plot" draws it.
TEST_F(BootRcs, FigureAndItsRedrawing) {
    gfx::test::click(2800, 50);
    plot::pl_plot(42, 3);
    gfx::erase();
    plot::boot_rcsd();
    testsupport::expect_captions(
        {{"SCAND.raw", 205, 720, 15}, {"URALS.raw", 205, 1340, 15}, {"TAIMYR.raw", 205, 1960, 15}});
    // Per file a chronology panel 260 high and 80 below it the curve panel 180 high, 620 apart:
    // each panel's tick labels stand in the gap under it, clear of the panel below and of every
    // line of the page, and no text stays on the page's floor.
    const auto& frames = gfx::test::frames();
    ASSERT_EQ(frames.size(), 6u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(frames[2 * k].t, 140 + 620 * k);
        EXPECT_EQ(frames[2 * k].b, 400 + 620 * k);
        EXPECT_EQ(frames[2 * k + 1].t, 480 + 620 * k);
        EXPECT_EQ(frames[2 * k + 1].b, 660 + 620 * k);
    }
    int under = 0;
    for (const gfx::test::Text& t : gfx::test::texts()) {
        const gfx::test::Frame box = testsupport::ink_box(t);
        EXPECT_LE(box.b, 2100) << t.text;
        for (const gfx::test::Frame& f : frames)
            if (box.l < f.r && box.r > f.l && box.t < f.b && box.b > f.t)
                ADD_FAILURE() << t.text << " at " << t.x << "," << t.y << " inside a panel";
        for (std::size_t k = 0; k + 1 < frames.size(); ++k)
            if (box.t > frames[k].b && box.b < frames[k + 1].t && box.l > frames[k].l) {
                ++under;
                EXPECT_EQ(testsupport::lines_touching(t), std::vector<std::string>{}) << t.text << " " << t.y;
            }
    }
    EXPECT_GT(under, 10); // the year and age labels between the panels
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    int boxes = 0;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            ++boxes;
    int want = 0;
    for (int k = 1; k <= 3; ++k)
        want += cyr(20 + k) + cyr(23 + k);
    EXPECT_EQ(boxes, want);
    int thin = 0, thick = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12)
            (l.width == 1 ? thin : thick) += 1;
    EXPECT_EQ(thin, cyr(21) - 1 + cyr(22) - 1 + cyr(23) - 1);
    EXPECT_EQ(thick, cyr(24) - 1 + cyr(25) - 1 + cyr(26) - 1);
    const std::string first = dump();
    gfx::erase();
    plot::boot_rcsd();
    EXPECT_EQ(dump(), first);
    gfx::test::click(2800, 50);
    plot::pl_plot(2, 42);
    EXPECT_TRUE(fs::exists("Plot/Plot42.eps"));
}

// The panels have no axis names: those another figure left (entry 10's "Correlation" and
// "Year", entry 31's "Calendar Year") show neither on the screen nor in the saved plot.
TEST_F(BootRcs, FigureClearsTheAxisNamesOfTheFigureBefore) {
    gfx::test::click(2800, 50);
    plot::pl_plot(42, 3);
    for (const auto& [x, y] : {std::pair{"Year", "Correlation"}, std::pair{"Calendar Year", "Index"}}) {
        SCOPED_TRACE(x);
        for (bool save : {false, true}) {
            gfx::erase();
            gfx::name(x, "X");
            gfx::name(y, "Y");
            if (save) {
                gfx::test::click(2800, 50);
                plot::pl_plot(2, 42);
            } else
                plot::boot_rcsd();
            for (const char* t : {x, y})
                EXPECT_TRUE(gfx::test::texts_with(t).empty()) << t << (save ? " saved" : "");
        }
    }
}

} // namespace
