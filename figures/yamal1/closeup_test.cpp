// Entries 9 and 77 to 80: the 2013 chronology files decoded line by line against the slots
// (hundredths, 9990 with count 0 where no series, read back at a tenth), the smoothing against
// the test's own spline, fig8's move onto the Yamal years against separate engine runs, the
// windows of short chronologies and of sets that begin at other years, the figures (frames,
// captions, colours, redraw) and the studies' ends on missing input.
#include "figures/yamal1/closeup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kYamal = "../../raw/yam/yml-all.raw";
constexpr const char* kPolar = "../../raw/polar/polar.raw";
constexpr const char* kDensity = "../../raw/polar/polarxs.mxd";

class Closeup : public testsupport::SetsPage {
  protected:
    Closeup() : SetsPage(yamal1::reset) {}

    // A raw file replaced by a Tucson fixture, without its pith file.
    static void write_set(const char* path, const std::string& text) {
        fixtures::write_file(path, text);
        fs::path p(path);
        fs::remove(p.replace_extension(".pth"));
    }

    // The store read again and run by the close-up options into slot `slot`.
    static void rerun(const char* file, int slot) {
        ASSERT_TRUE(study::read_group("Yamal", {file}));
        study::rcs_options(2, true);
        cdsp = 50;
        idb = 2;
        cf = slot;
        stand::detrend();
        idb = 1;
    }

    // The chronology file `name` against slot 1: header, then decade lines of `prefix`, year,
    // ten value and count pairs (I4, I3) in hundredths, 9990 and 0 for years without series, and
    // "  RCS"; every year of the slot once. Returns the number of 9990 pairs within the slot's years.
    static int expect_file(const std::string& name, const std::string& prefix) {
        const auto lines = testsupport::lines_of(name);
        EXPECT_GT(lines.size(), 4u);
        if (lines.size() <= 4)
            return 0;
        EXPECT_EQ(core::rtrim(lines[0]), std::string(20, ' ') + name);
        int next = cfy(1), gaps = 0;
        for (std::size_t l = 3; l < lines.size(); ++l) {
            const std::string& t = lines[l];
            EXPECT_EQ(t.substr(0, 6), prefix) << t;
            EXPECT_EQ(t.substr(80), "  RCS") << t;
            const int year = std::stoi(t.substr(6, 4));
            const int decade = year - ((year % 10) + 10) % 10;
            for (int j = 0; j < 10; ++j) {
                const int y = decade + j;
                const int v = std::stoi(t.substr(10 + 7 * static_cast<std::size_t>(j), 4));
                const int c = std::stoi(t.substr(14 + 7 * static_cast<std::size_t>(j), 3));
                const int r = y - cfy(1) + 1;
                if (r >= 1 && r <= cyr(1) && num(r, 1) > 0) {
                    EXPECT_EQ(y, next) << t;
                    EXPECT_EQ(v, std::lround(crn(r, 1) * 100.0)) << y;
                    EXPECT_EQ(c, num(r, 1)) << y;
                } else {
                    EXPECT_EQ(v, 9990) << y;
                    EXPECT_EQ(c, 0) << y;
                    gaps += r >= 1 && r <= cyr(1) ? 1 : 0;
                }
                next = y >= next ? y + 1 : next;
            }
        }
        EXPECT_GT(next, cly(1));
        return gaps;
    }

    // Lines of colour c and width 1 between the page rows top and bottom, moved up by `up`.
    static std::multiset<std::string> panel_lines(int c, int top, int bottom, int up) {
        std::multiset<std::string> r;
        for (const auto& l : gfx::test::lines())
            if (l.colour == c && l.width == 1 && std::min(l.y1, l.y2) > top && std::max(l.y1, l.y2) < bottom)
                r.insert(fixtures::fmt("%.3f %.3f %.3f %.3f", l.x1, l.y1 - up, l.x2, l.y2 - up));
        return r;
    }
};

TEST_F(Closeup, ChronologyFilesOnDemoData) {
    struct Case {
        int k;
        const char *raw, *label, *file, *prefix;
    };
    const Case cases[] = {{1, kYamal, "Yamal TRW", "YamalTRW2013.crn", "YamalT"},
                          {2, kPolar, "Polar TRW", "PolarTRW2013.crn", "PolarT"},
                          {3, kDensity, "Polar MXD", "PolarMXD2013.crn", "PolarM"}};
    // An older file is replaced, not appended to.
    fixtures::write_file("YamalTRW2013.crn", "old line\n");
    append = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        yamal1::py28(c.k);
        ASSERT_FALSE(yamal1::data.closeup_ended);
        EXPECT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(idb, 1);
        EXPECT_EQ(core::rtrim(cnam(1)), c.raw);
        EXPECT_EQ(wnam(20), core::pad(c.label, 20));
        EXPECT_EQ(wnam(1), core::pad(c.file, 20));
        EXPECT_EQ(expect_file(c.file, c.prefix), 0);

        // Slot 2: the 50-year spline of slot 1 (every year present on the demo data).
        const int n = cyr(1);
        std::vector<double> g(static_cast<std::size_t>(n));
        stand::splinet(n, core::Span1<const double>(crn.column(1), n), 50, core::Span1<double>(g.data(), n));
        for (int r = 1; r <= n; ++r) {
            ASSERT_EQ(okc(r, 1), 1) << r;
            ASSERT_NEAR(crn(r, 2), g[static_cast<std::size_t>(r - 1)], 1e-9) << r;
            ASSERT_EQ(crn(r, 2), xcsm(r, kCols)) << r;
        }

        // Read back: a tenth of each value, flagged where counted.
        icf = 40;
        crcsutil::read_index(c.file);
        ASSERT_EQ(icf, 41);
        EXPECT_EQ(cfy(41), cfy(1));
        EXPECT_EQ(cly(41), cly(1));
        for (int r = 1; r <= n; ++r) {
            ASSERT_NEAR(crn(r, 41), crn(r, 1) / 10.0, 0.0005 + 1e-12) << r;
            ASSERT_EQ(okc(r, 41), 1) << r;
        }
    }
}

// Years without series inside the chronology: 9990 with count 0; a file that cannot be created
// shows its box, and the study's slots and figure stay.
TEST_F(Closeup, GapYearsAndRefusedFile) {
    write_set(kYamal,
              ytest::trend_set("YA", 1001, 6, 150, 5, 1) + ytest::trend_set("YB", 1201, 6, 150, 5, 2));
    yamal1::py28(1);
    ASSERT_FALSE(yamal1::data.closeup_ended);
    EXPECT_EQ(cfy(1), 1001);
    EXPECT_EQ(num(1176 - 1000, 1), 0);
    EXPECT_EQ(expect_file("YamalTRW2013.crn", "YamalT"), 1200 - 1176 + 1);

    fs::create_directory("PolarTRW2013.crn");
    testsupport::answer_boxes(1);
    yamal1::py28(2);
    EXPECT_FALSE(yamal1::data.closeup_ended);
    EXPECT_EQ(idb, 1);
    const auto boxes = gfx::test::texts_with("fail err =");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("Open Replace PolarTRW2013.crn fail err =", 0), 0u) << boxes[0].text;
    EXPECT_TRUE(fs::is_directory("PolarTRW2013.crn"));
    gfx::erase();
    yamal1::py28d();
    EXPECT_NE(gfx::test::find_text("Polar TRW"), nullptr);
}

// fig8: slots 2 and 3 hold their own runs' values moved onto the Yamal years, keeping their
// own span, counts and flags; rows before their first year keep what they held.
TEST_F(Closeup, Fig8MovesOntoTheYamalYears) {
    yamal1::fig8();
    ASSERT_FALSE(yamal1::data.closeup_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idb, 1);
    const char* const files[3] = {kYamal, kPolar, kDensity};
    const char* const labels[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(core::rtrim(cnam(k)), files[k - 1]);
        EXPECT_EQ(core::rtrim(wnam(19 + k)), labels[k - 1]);
    }
    rerun(kYamal, 30);
    for (int r = 1; r <= cyr(30); ++r)
        ASSERT_EQ(crn(r, 1), crn(r, 30)) << r;
    for (auto [k, file] : {std::pair{2, kPolar}, {3, kDensity}}) {
        rerun(file, 30 + k);
        const int s = 30 + k, shift = cfy(s) - cfy(1);
        ASSERT_GT(shift, 0);
        EXPECT_EQ(cfy(k), cfy(s));
        EXPECT_EQ(cly(k), cly(s));
        EXPECT_EQ(cyr(k), cyr(s));
        for (int r = 1; r <= cyr(s); ++r) {
            ASSERT_EQ(crn(r + shift, k), crn(r, s)) << k << " " << r;
            ASSERT_EQ(num(r, k), num(r, s)) << k << " " << r;
            ASSERT_EQ(okc(r, k), okc(r, s)) << k << " " << r;
        }
        for (int r = 1; r <= shift; ++r)
            ASSERT_EQ(crn(r, k), crn(r, s)) << k << " " << r;
    }
}

// Sets that begin before or after the Yamal set: values before its first year are dropped,
// and each line is drawn over its own years only.
TEST_F(Closeup, Fig8SetsOfOtherSpans) {
    write_set(kYamal, ytest::trend_set("YM", 1000, 6, 150, 50, 1));   // 1000-1399
    write_set(kPolar, ytest::trend_set("PT", 950, 6, 150, 50, 2));    // 950-1349
    write_set(kDensity, ytest::trend_set("PM", 1100, 6, 150, 50, 3)); // 1100-1499
    yamal1::fig8();
    ASSERT_FALSE(yamal1::data.closeup_ended);
    ASSERT_EQ(cfy(1), 1000);
    ASSERT_EQ(cfy(2), 950);
    ASSERT_EQ(cly(3), 1499);
    // Polar TRW's rows from its year 1000 on moved 50 rows up, the density's 100 rows down.
    std::vector<double> polar, density;
    for (int r = 1; r <= cyr(2) - 50; ++r)
        polar.push_back(crn(r, 2));
    for (int r = 101; r <= cyr(3) + 100; ++r)
        density.push_back(crn(r, 3));
    rerun(kPolar, 32);
    for (int r = 51; r <= cyr(32); ++r)
        ASSERT_EQ(polar[static_cast<std::size_t>(r - 51)], crn(r, 32)) << r;
    rerun(kDensity, 33);
    for (int r = 1; r <= cyr(33); ++r)
        ASSERT_EQ(density[static_cast<std::size_t>(r - 1)], crn(r, 33)) << r;

    gfx::erase();
    yamal1::fig8d();
    auto x = [](int year, int lo) { return 200.0 + (year - lo) * 1800.0 / 300.0; };
    struct Span {
        int colour, top, lo, first, last;
    };
    const Span spans[] = {{9, 140, 900, 1000, 1200},
                          {12, 140, 900, 1000, 1200},
                          {9, 500, 1200, 1200, 1399},
                          {12, 500, 1200, 1200, 1349}};
    for (const Span& s : spans) {
        const auto [left, right] = ytest::extent(s.colour, 1, s.top, s.top + 300);
        EXPECT_NEAR(left, x(s.first, s.lo), 0.01) << s.colour << " " << s.top;
        EXPECT_NEAR(right, x(s.last, s.lo), 0.01) << s.colour << " " << s.top;
    }
    EXPECT_EQ(ytest::colours_in(860, 1160), (std::set<int>{8}));
}

// py28d's windows: a 450-year chronology shows its first 300 years in the three upper panels; a
// 200-year one only the years it has.
TEST_F(Closeup, ShortChronologyWindows) {
    auto x = [](int year, int lo) { return 200.0 + (year - lo) * 1400.0 / 299.0; };
    write_set(kYamal, ytest::trend_set("YM", 1001, 7, 150, 50, 1)); // 1001-1450
    yamal1::py28(1);
    ASSERT_FALSE(yamal1::data.closeup_ended);
    ASSERT_EQ(cyr(1), 450);
    gfx::erase();
    yamal1::py28d();
    const auto top = panel_lines(12, 140, 440, 0);
    EXPECT_GT(top.size(), 250u);
    EXPECT_EQ(panel_lines(12, 500, 800, 360), top);
    EXPECT_EQ(panel_lines(12, 860, 1160, 720), top);
    EXPECT_NE(panel_lines(12, 1220, 1520, 1080), top);
    for (int t : {140, 860, 1220}) {
        const auto [left, right] = ytest::extent(12, 1, t, t + 300);
        EXPECT_NEAR(left, 200.0, 0.01) << t;
        EXPECT_NEAR(right, 1600.0, 0.01) << t;
    }

    write_set(kYamal, ytest::trend_set("YM", 1001, 5, 120, 20, 1)); // 1001-1200
    yamal1::py28(1);
    ASSERT_EQ(cyr(1), 200);
    gfx::erase();
    yamal1::py28d();
    const auto [l4, r4] = ytest::extent(12, 1, 1220, 1520); // 901-1200
    EXPECT_NEAR(l4, x(1001, 901), 0.01);
    EXPECT_NEAR(r4, 1600.0, 0.01);
    const auto [l1, r1] = ytest::extent(12, 1, 140, 440); // 1001-1300
    EXPECT_NEAR(l1, 200.0, 0.01);
    EXPECT_NEAR(r1, x(1200, 1001), 0.01);
}

// The three figures through the browser on the demo data: frames, captions, curve colours per
// panel, py25d over -700 to 799 in full, fig8d's window table, and the same list again on a redraw.
TEST_F(Closeup, Figures) {
    struct Case {
        int entry;
        int right, panels;
        std::set<int> colours; // of each panel's curves and grid (15 aside)
        std::vector<testsupport::Caption> captions;
        std::vector<const char*> absent;
        void (*draw)();
        int top, lo; // a panel and its first year: the y range of the frame by slot 2's first point
        double ylim;
    };
    const Case cases[] = {
        {9,
         2000,
         4,
         {8, 9, 12},
         {{"Yamal TRW", 400, 95, 9, 22},
          {"Polar TRW", 900, 95, 12, 22},
          {"Polar MXD", 1400, 95, 15, 22},
          {"Index", 0, 0, 15},
          {"Calendar Year", 0, 0, 15}},
         {"z-score"},
         yamal1::fig8d,
         140,
         900,
         2.0},
        {77,
         1600,
         5,
         {8, 12},
         {{"Yamal TRW", 700, 95, 15, 22}, {"Calendar Year", 0, 0, 15}},
         {"z-score", "Index"},
         yamal1::py25d,
         140,
         -700,
         1.9},
        {78,
         1600,
         4,
         {8, 12},
         {{"Yamal TRW", 700, 95, 15, 22}, {"z-score", 0, 0, 15}, {"Calendar Year", 0, 0, 15}},
         {"Index"},
         yamal1::py28d,
         1220,
         1707,
         1.9},
        {80, 1600, 4, {8, 12}, {{"Polar MXD", 700, 95, 15, 22}}, {"Index"}, yamal1::py28d, 1220, 1707, 1.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        yamal1::yam1v(c.entry, c.entry);
        EXPECT_TRUE(testsupport::messages().empty());
        for (int p = 0; p < c.panels; ++p) {
            const int top = 140 + 360 * p;
            EXPECT_TRUE(ytest::framed(200, c.right, top, top + 300)) << top;
            EXPECT_EQ(ytest::colours_in(top, top + 300), c.colours) << top;
            // Every window lies within the demo chronologies' years: lines from the left edge
            // to the last year (whose value may leave the frame and be clipped).
            const auto [left, right] = ytest::extent(12, 1, top, top + 300);
            EXPECT_NEAR(left, 200.0, 0.01) << top;
            EXPECT_GT(right, c.right - (c.right - 200.0) / 299.0) << top;
            // The sample-depth silhouette under the 300-year panels only.
            int silhouette = 0;
            for (const auto& f : gfx::test::fills())
                silhouette += f.colour == 7 && *std::min_element(f.y.begin(), f.y.end()) >= top &&
                              *std::max_element(f.y.begin(), f.y.end()) <= top + 300;
            EXPECT_EQ(silhouette > 0, c.entry != 9) << top;
        }
        EXPECT_FALSE(ytest::framed(200, c.right, 140 + 360 * c.panels, 440 + 360 * c.panels));
        for (const auto& cap : c.captions) {
            if (cap.x == 0)
                EXPECT_NE(gfx::test::find_text(cap.text), nullptr) << cap.text;
            else
                testsupport::expect_captions({cap});
        }
        for (const char* t : c.absent)
            EXPECT_EQ(gfx::test::find_text(t), nullptr) << t;
        // Slot 2's value in the panel's first year at its height in the frame.
        const double v = crn(c.lo - cfy(1) + 1, 2);
        ASSERT_LT(std::abs(v), c.ylim);
        const gfx::test::Line* first = nullptr;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 12 && std::abs(l.x1 - 200.0) < 0.01 && l.y1 > c.top && l.y1 < c.top + 300)
                first = &l;
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->y1, c.top + 300 - (v + c.ylim) / (2 * c.ylim) * 300, 0.01);
        const int windows[8] = {900, 1200, 1200, 1500, 1500, 1800, 1706, 2006};
        if (c.entry == 9)
            for (int i = 1; i <= 8; ++i)
                EXPECT_EQ(num(i, 10), windows[i - 1]) << i;
        const auto shown = ytest::display();
        gfx::erase();
        c.draw();
        ytest::expect_redrawn(shown, ytest::display());
    }
}

TEST_F(Closeup, MissingInputEndsTheStudy) {
    fs::remove(kDensity);
    testsupport::answer_boxes(2);
    yamal1::py28(3);
    EXPECT_EQ(idb, 1);
    testsupport::expect_ended("Yamal", kDensity, "PolarMXD2013.crn", yamal1::py28d);
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal1::fig8();
    EXPECT_EQ(idb, 1);
    testsupport::expect_ended("Yamal", kDensity, "zzz.prn", yamal1::fig8d);
    fs::remove(kYamal);
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal1::py25();
    testsupport::expect_ended("Yamal", kYamal, "zzz.prn", yamal1::py25d);
}

} // namespace
