// The multi-step and start-period subset studies on small Finnish files: their runs against plain
// engine runs and the step alteration, the ratios on the common axis, the expected trends, the
// report, the ends on missing or misplaced input, and their figures through the display list.
#include "figures/scand/measured.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/alter.h"
#include "figures/common/study.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

constexpr const char* kMeasFinnish = "../../raw/finnmrg.raw";

std::string subset(int k) { return "../../raw/RCS/finn" + std::to_string(k) + ".raw"; }
// The first year of the trees of subset k.
int subset_first(int k) { return 1950 - k; }

// Page position of value v on an axis lo..hi drawn from a to b.
double at(double v, double lo, double hi, double a, double b) { return a + (v - lo) / (hi - lo) * (b - a); }

bool meas_line_from(int colour, double x, double y) {
    for (const auto& l : gfx::test::lines())
        if (l.colour == colour && std::abs(l.x1 - x) < 0.01 && std::abs(l.y1 - y) < 0.01)
            return true;
    return false;
}
// Lines of the colour that lie between page heights top and bottom.
int lines_in(int colour, int top, int bottom) {
    return static_cast<int>(
        std::count_if(gfx::test::lines().begin(), gfx::test::lines().end(),
                      [&](const auto& l) { return l.colour == colour && l.y1 >= top && l.y1 <= bottom; }));
}

// The display list as text, for comparing a figure with its redraw.
std::vector<std::string> meas_page() {
    std::vector<std::string> r;
    for (const auto& t : gfx::test::texts())
        r.push_back(fixtures::fmt("T %s %d %d %d", t.text.c_str(), t.x, t.y, t.colour));
    for (const auto& l : gfx::test::lines())
        r.push_back(fixtures::fmt("L %.3f %.3f %.3f %.3f %d %d", l.x1, l.y1, l.x2, l.y2, l.colour, l.width));
    return r;
}

class Measured : public testsupport::ScandMethodPage {
  protected:
    Measured() : ScandMethodPage("scand_measured") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        testsupport::write_method_trees(kMeasFinnish, testsupport::method_trees(1600));
        for (int k = 150; k <= 350; k += 50)
            testsupport::write_method_trees(subset(k), testsupport::method_trees(subset_first(k)));
    }
    // The engine's chronology of `path` under RCS with sfo, the rings from 1920 on times
    // `factor`, into slot `slot`.
    static void plain_run(const std::string& path, int sfo_, double factor, int slot) {
        nc = 0;
        ASSERT_TRUE(stand::read_rft(path));
        study::step_alter(1920, factor);
        crcsutil::det_default();
        idt = -2;
        sfo = sfo_;
        study::detrend_into(slot);
    }
    static void expect_near_slot(int a, int b, int n, double tol = 1e-12) {
        for (int i = 1; i <= n; ++i) {
            ASSERT_EQ(okc(i, a), okc(i, b)) << a << " " << i;
            ASSERT_NEAR(crn(i, a), crn(i, b), tol) << a << " " << i;
        }
    }
};

TEST_F(Measured, MultiStepRunsEachFactorAndItsRatios) {
    scand::rcsm02();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(sfo, 2);
    EXPECT_EQ(cf, 14);
    const int n = cyr(1);
    ASSERT_GT(n, 300);
    // Slot 100 onward: plain runs at factors 1.0, 0.4 and 0.7, without and with signal-free.
    plain_run(kMeasFinnish, 1, 1.0, 100);
    plain_run(kMeasFinnish, 2, 1.0, 101);
    plain_run(kMeasFinnish, 1, 0.4, 102);
    plain_run(kMeasFinnish, 1, 0.7, 103);
    plain_run(kMeasFinnish, 2, 0.4, 104);
    plain_run(kMeasFinnish, 2, 0.7, 105);
    // The ratios come from the unsmoothed chronologies.
    for (auto [slot, a, b] : {std::tuple{21, 100, 101}, {22, 102, 103}, {29, 104, 105}})
        for (int i = 1; i <= n; ++i) {
            const bool ok = okc(i, a) == 1 && okc(i, b) == 1 && crn(i, b) != 0.0;
            ASSERT_EQ(okc(i, slot), ok ? 1 : 0) << slot << " " << i;
            ASSERT_NEAR(crn(i, slot), ok ? crn(i, a) / crn(i, b) : 0.0, 1e-12) << slot << " " << i;
        }
    // Factor 1.0 is the measured data; the chronologies are their 50-year splines.
    for (auto [slot, plain] : {std::pair{7, 100}, {14, 101}, {1, 102}, {11, 105}}) {
        study::smooth_slot(plain, plain, 50);
        expect_near_slot(slot, plain, n);
    }
    // The ratios of factor 0.7 to itself.
    for (int s : {25, 32})
        for (int i = 1; i <= n; ++i)
            if (okc(i, s) == 1) {
                ASSERT_DOUBLE_EQ(crn(i, s), 1.0) << s << " " << i;
            }
}

TEST_F(Measured, MissingInputEndsTheStudies) {
    struct Case {
        void (*study)();
        std::string path;
        void (*draw)();
    };
    const Case cases[] = {
        {scand::rcsm02, kMeasFinnish, scand::rcsm02d},
        {[] { scand::rcfig06(1); }, subset(250), [] { scand::rcfig06d(1); }},
        {[] { scand::rcfig06(2); }, subset(250), [] { scand::rcfig06d(2); }},
    };
    fs::remove(kMeasFinnish);
    fs::remove(subset(250));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        scand::data.multi_ready = true;
        scand::data.subsets_ready = 1;
        gfx::erase();
        answer(2);
        c.study();
        testsupport::expect_ended("Scandinavian", c.path, "zzz.prn", c.draw);
    }
}

TEST_F(Measured, SubsetStepRunsOnTheCommonAxis) {
    scand::rcfig06(1);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 15);
    // The report against counts of the fixture trees.
    std::string want = " Trees  From    To   min   max range\n";
    for (int k = 150; k <= 350; k += 50) {
        const auto trees = testsupport::method_trees(subset_first(k));
        int f0 = 9999, f1 = -9999, r0 = 9999, r1 = 0;
        for (const auto& t : trees) {
            f0 = std::min(f0, t.fy);
            f1 = std::max(f1, t.fy);
            r0 = std::min(r0, t.ly - t.fy + 1);
            r1 = std::max(r1, t.ly - t.fy + 1);
        }
        want += fixtures::fmt("%6zu%6d%6d%6d%6d%6d\n", trees.size(), f0, f1, r0, r1, r1 - r0 + 1);
    }
    EXPECT_EQ(fixtures::slurp("zzz.prn"), want);
    EXPECT_EQ(std::string_view(want).find('\n'), 36u);
    // Run 1 (factor 1.0) of file 5 is the plain signal-free run; run 3 is stepped by 0.4.
    plain_run(subset(350), 2, 1.0, 100);
    expect_near_slot(13, 100, cyr(13));
    plain_run(subset(350), 2, 0.4, 101);
    expect_near_slot(15, 101, cyr(15));
    EXPECT_EQ(cfy(13), 1600);
    // Each file's ratios at its offset on file 5's axis; rows outside its span empty.
    for (int f = 1; f <= 5; ++f) {
        SCOPED_TRACE(f);
        const int s = 3 * f - 2, o = subset_first(100 + 50 * f) - 1600 + 1;
        EXPECT_EQ(cfy(s), 1600 + o - 1);
        for (int i = 1; i <= cyr(13); ++i) {
            const int t = i - o + 1;
            const bool in = t >= 1 && t <= cyr(s) && crn(t, s + 1) > 0.0001;
            ASSERT_EQ(okc(i, s + 15), in ? 1 : 0) << i;
            ASSERT_EQ(num(i, s + 15), t >= 1 && t <= cyr(s) ? num(t, s) : 0) << i;
            if (in) {
                ASSERT_DOUBLE_EQ(crn(i, s + 15), crn(t, s) / crn(t, s + 1)) << i;
                ASSERT_DOUBLE_EQ(crn(i, s + 16), crn(t, s + 2) / crn(t, s + 1)) << i;
            } else {
                ASSERT_EQ(crn(i, s + 15), 0.0) << i;
                ASSERT_EQ(crn(i, s + 16), 0.0) << i;
            }
        }
    }
    const char* names[][2] = {{"26", "Step Decrease/No Step"},       {"27", "Step Increase/No Step"},
                              {"1", "../../raw/RCS/finn150.raw"},    {"5", "../../raw/RCS/finn350.raw"},
                              {"21", "a) Trees Start 1704 to 1946"}, {"25", "e) Trees Start 1550 to 1774"}};
    for (const auto& [k, text] : names)
        EXPECT_EQ(cnam(std::stoi(k)), core::pad(text, 60));
}

// Trees of rings near 15 mm, every one 0.001 mm in 1960 and 0.015 mm in 1970: the reference
// chronologies (run 2) fall below the 0.0001 floor in 1960, which forms no ratio, and stay above
// it in 1970, which forms both.
TEST_F(Measured, SubsetRatiosOfThinYearsAgainstTheFloor) {
    for (int k = 150; k <= 350; k += 50) {
        std::string text;
        for (const auto& t : testsupport::method_trees(subset_first(k))) {
            std::vector<int> w;
            for (int y = t.fy; y <= t.ly; ++y)
                w.push_back(y == 1960   ? 1
                            : y == 1970 ? 15
                                        : 13000 + 1000 * ((y * 7 + t.fy) % 5) + 200000 / (y - t.fy + 20));
            text += fixtures::tucson(t.name, t.fy, w, -9999);
        }
        fixtures::write_file(subset(k), text);
    }
    scand::rcfig06(1);
    ASSERT_TRUE(testsupport::messages().empty());
    for (int f = 1; f <= 5; ++f)
        for (const int y : {1960, 1970}) {
            SCOPED_TRACE(testing::Message() << f << " " << y);
            const int s = 3 * f - 2, t = y - cfy(s) + 1, i = y - cfy(13) + 1;
            const double ref = crn(t, s + 1);
            const bool above = y == 1970;
            ASSERT_TRUE(okc(t, s + 1) == 1 && ref > 0.0 && ref < 0.01 && (ref > 0.0001) == above) << ref;
            EXPECT_EQ(okc(i, s + 15), above ? 1 : 0);
            EXPECT_EQ(okc(i, s + 16), above ? 1 : 0);
            EXPECT_DOUBLE_EQ(crn(i, s + 15), above ? crn(t, s) / ref : 0.0);
            EXPECT_DOUBLE_EQ(crn(i, s + 16), above ? crn(t, s + 2) / ref : 0.0);
        }
}

TEST_F(Measured, SubsetSlopeTrendLines) {
    scand::rcfig06(2);
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::rtrim(cnam(26)), "Slope Decrease/Original");
    // The run-2 lines stay 1.
    for (int s : {51, 54, 57, 60, 63})
        for (int i = 1; i <= cyr(3 * ((s - 48) / 3)); ++i)
            ASSERT_DOUBLE_EQ(crn(i, s), 1.0) << s << " " << i;
    // Run 1 and 3 lines of file f moved to its offset and brought to 1 where its ratio first
    // crosses 1 (upward for run 1, downward for run 3).
    for (int f = 1; f <= 5; ++f) {
        SCOPED_TRACE(f);
        const int s = 3 * f - 2, n = cyr(s), h = n / 2, o = cfy(s) - 1600 + 1, e = o + n - 1;
        for (auto [line, ratio, slope, up] :
             {std::tuple{s + 49, s + 15, 0.001, true}, {s + 51, s + 16, -0.001, false}}) {
            int i0 = 0;
            for (int i = o; i <= e && i0 == 0; ++i)
                if (okc(i, ratio) == 1 && (up ? crn(i, ratio) > 1.0 : crn(i, ratio) < 1.0))
                    i0 = i;
            ASSERT_GT(i0, 0) << line;
            const double d = 1.0 + slope * (i0 - o - h);
            for (int i : {o, i0, e})
                EXPECT_NEAR(crn(i, line), (1.0 + slope * (i - o - h)) / d, 1e-12) << line << " " << i;
        }
    }
}

TEST_F(Measured, SubsetOutsideFileFiveLeavesItsPanelEmpty) {
    testsupport::write_method_trees(subset(150), testsupport::method_trees(1550));
    answer(1);
    scand::rcfig06(1);
    EXPECT_EQ(
        testsupport::messages(),
        std::vector<std::string>{"finn150.raw not within the years of finn350.raw - its panel left empty"});
    EXPECT_FALSE(scand::data.subset_placed[0]);
    for (int i = 1; i <= cyr(13); ++i)
        ASSERT_EQ(okc(i, 16) + num(i, 16) + okc(i, 17), 0) << i;
    gfx::erase();
    scand::rcfig06d(1);
    EXPECT_EQ(lines_in(12, 180, 480) + lines_in(9, 180, 480), 0);
    EXPECT_GT(lines_in(12, 530, 830), 0);
}

TEST_F(Measured, SubsetFigureSpansAndBrokenLine) {
    // File 5's axis 1901-2000; file p spans 1901 + 10 (p - 1) for 20 years, file 1 only 2.
    cfy(13) = 1901;
    cly(13) = 2000;
    cyr(13) = 100;
    for (int p = 1; p <= 5; ++p) {
        const int q = 3 * p + 13;
        cfy(3 * p) = 1901 + 10 * (p - 1);
        cly(3 * p) = cfy(3 * p) + (p == 1 ? 1 : 19);
        for (int i = 1; i <= 100; ++i) {
            crn(i, q) = 1.1;
            crn(i, q + 1) = 0.9;
            crn(i, q + 34) = 1.2;
            crn(i, q + 36) = 0.8;
            for (int s : {q, q + 1, q + 34, q + 36})
                okc(i, s) = 1;
            num(i, q) = 5;
        }
        scand::data.subset_placed[p - 1] = true;
    }
    for (int k = 21; k <= 27; ++k)
        study::set_path(k, "Name " + std::to_string(k));
    for (int v : {1, 2}) {
        SCOPED_TRACE(v);
        scand::data.subsets_ready = v;
        gfx::erase();
        scand::rcfig06d(v);
        const double lo = v == 1 ? 0.6 : 0.7, hi = v == 1 ? 1.3 : 1.39;
        for (int p = 1; p <= 5; ++p) {
            const int top = 180 + 350 * (p - 1), bottom = top + 300;
            const int y1 = 1901 + 10 * (p - 1) + (p >= 4 ? 3 : 0);
            const double x = at(y1, 1901, 2000, 200, 2000);
            EXPECT_TRUE(meas_line_from(12, x, at(1.1, lo, hi, bottom, top))) << p;
            // Pieces of two segments every five years while three points remain.
            const int pieces = p == 1 ? 0 : p >= 4 ? 3 : 4;
            EXPECT_EQ(lines_in(9, top, bottom), 2 * pieces) << p;
            if (p > 1) {
                EXPECT_TRUE(meas_line_from(9, x, at(0.9, lo, hi, bottom, top))) << p;
            }
            EXPECT_EQ(lines_in(11, top, bottom) > 0, v == 2) << p;
            // The title above the frame, under the legends (panel 1) or the panel before: no
            // line of the page (a curve, a grid line, a tick) meets it, descenders included.
            const gfx::test::Text* title = gfx::test::find_text("Name " + std::to_string(20 + p));
            ASSERT_NE(title, nullptr) << p;
            EXPECT_EQ(title->x, 220) << p;
            EXPECT_EQ(title->y, top - 40) << p;
            EXPECT_EQ(testsupport::lines_touching(*title), std::vector<std::string>{}) << p;
        }
        testsupport::expect_captions({{"Name 26", 950, 100, 9}, {"Name 27", 250, 100, 12}});
        EXPECT_EQ(gfx::test::find_text("Expected Trend") != nullptr, v == 2);
        if (v == 2)
            testsupport::expect_captions({{"Expected Trend", 1650, 100, 11}});
        for (const char* legend : {"Name 26", "Name 27", "Expected Trend"})
            if (const gfx::test::Text* t = gfx::test::find_text(legend))
                EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << legend;
        const auto shown = meas_page();
        gfx::erase();
        scand::rcfig06d(v);
        EXPECT_EQ(meas_page(), shown);
    }
}

TEST_F(Measured, MultiStepFigure) {
    cfy(1) = 1901;
    cly(1) = 2000;
    cyr(1) = 100;
    for (int s = 1; s <= 35; ++s)
        for (int i = 1; i <= 100; ++i) {
            crn(i, s) = 0.6 + 0.02 * s;
            okc(i, s) = 1;
            num(i, s) = 5;
        }
    scand::data.multi_ready = true;
    scand::rcsm02d();
    const int colour[7] = {9, 11, 12, 10, 14, 6, 15};
    struct Panel {
        int offset;
        double lo, hi;
    };
    const Panel panels[4] = {{0, 0.5, 1.4}, {7, 0.5, 1.4}, {21, 0.6, 1.32}, {28, 0.6, 1.32}};
    for (int p = 1; p <= 4; ++p) {
        const int top = 140 + 300 * (p - 1);
        for (int j = 1; j <= 7; ++j) {
            const int s = j + panels[p - 1].offset;
            EXPECT_TRUE(meas_line_from(
                colour[j - 1], 200, at(0.6 + 0.02 * s, panels[p - 1].lo, panels[p - 1].hi, top + 290, top)))
                << p << " " << j;
        }
    }
    testsupport::expect_captions({
        {"Step Factor", 210, 95, 15},
        {"a) Non-Signal-Free Chronology", 250, 158, 15},
        {"d) Signal-Free Ratio to 0.7", 250, 1058, 15},
    });
    for (int j = 1; j <= 7; ++j) {
        const std::string legend = fixtures::fmt("%.1f", 0.3 + 0.1 * j);
        EXPECT_TRUE(std::any_of(gfx::test::texts().begin(), gfx::test::texts().end(), [&](const auto& t) {
            return t.text == legend && t.x == 340 + 200 * j && t.y == 95 && t.colour == colour[j - 1];
        })) << legend;
    }
    const auto shown = meas_page();
    gfx::erase();
    scand::rcsm02d();
    EXPECT_EQ(meas_page(), shown);

    // The factor-0.4 signal-free chronology dipping to 0.45: panel b's floor goes down a step of
    // 0.1 to 0.4 (0.45 lies 0.05 over it, more than 3 / 290 of the range); the others stay.
    crn(1, 8) = 0.45;
    gfx::erase();
    scand::rcsm02d();
    EXPECT_TRUE(meas_line_from(9, 200, at(0.45, 0.4, 1.4, 730, 440)));
    EXPECT_TRUE(meas_line_from(9, 200, at(0.62, 0.5, 1.4, 430, 140)));
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
}

TEST_F(Measured, EntriesRunThroughTheDispatcherAndSave) {
    for (int entry : {12, 9, 25}) {
        SCOPED_TRACE(entry);
        gfx::test::click(2800, 50);
        scand::scandv(entry, 3);
        EXPECT_TRUE(testsupport::messages().empty());
        gfx::test::click(2800, 50);
        scand::scandv(2, entry);
        const std::string eps = fixtures::fmt("scand/Scan%02d.eps", entry);
        ASSERT_TRUE(fs::exists(eps));
        EXPECT_GT(fs::file_size(eps), 20000u);
    }
}

} // namespace
