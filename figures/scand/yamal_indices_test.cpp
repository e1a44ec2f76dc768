// The Yamal index studies on a small file: the spread by year against sums made here from the
// indices, the grid start at the fourth series, the histograms against independent engine runs,
// the normal scores by rank, "zzz.prn", and the figures through the display list.
#include "figures/scand/yamal_indices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/index_hist.h"
#include "figures/common/study.h"
#include "figures/scand/scand.h"
#include "figures/scand/scand_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/scand_methods.h"
#include "testing/stats.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::of_year;
using testsupport::Year;

constexpr const char* kYiYamal = "../../raw/yam/yml-all.raw";
constexpr int kFirst = 1700, kSeries = 8, kLen = 150, kStep = 5;

// kSeries series of kLen rings from kFirst + kStep i: 1 to 3 series over the first 15 years and
// the last 35, widths (0.01 mm) with an age trend and a shared signal.
void write_yamal() {
    fixtures::write_file(kYiYamal, ytest::trend_set("YM", kFirst, kSeries, kLen, kStep, 1));
}

class YamalIndices : public testsupport::ScandMethodPage {
  protected:
    YamalIndices() : ScandMethodPage("scand_yamidx") {}
    void SetUp() override {
        ScandMethodPage::SetUp();
        write_yamal();
    }
};

// Row i of `ordered` holds `of` at the row of the i-th smallest key (a stable sort; the keys
// here are distinct).
void expect_ordered(int n, int key, int of, int ordered) {
    std::vector<std::pair<double, int>> by;
    for (int r = 1; r <= n; ++r)
        by.push_back({crn(r, key), r});
    std::stable_sort(by.begin(), by.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 1; i <= n; ++i)
        ASSERT_EQ(crn(i, ordered), crn(by[static_cast<std::size_t>(i - 1)].second, of)) << i;
}

// Slots 2 and 3 against the store's indices, from the fourth series' first year to the last year.
void expect_spread(const core::Vec1<double>& v) {
    const int n = cyr(1);
    ASSERT_EQ(cfy(1), kFirst + 3 * kStep);
    ASSERT_EQ(cly(1), kFirst + (kSeries - 1) * kStep + kLen - 1);
    ASSERT_EQ(n, cly(1) - cfy(1) + 1);
    EXPECT_EQ(num(1, 2), 4);
    EXPECT_EQ(num(n, 2), 1);
    for (int r = 1; r <= n; ++r) {
        const Year y = of_year(v, cfy(1) + r - 1);
        ASSERT_EQ(num(r, 2), y.count) << r;
        EXPECT_NEAR(crn(r, 2), y.mean, 1e-9) << r;
        EXPECT_NEAR(crn(r, 3), y.sd, 1e-9) << r;
    }
    expect_ordered(n, 2, 3, 4);
}

// Entry 71: the names, the options, the chronology of the power-transformed residual run (made
// here into slot 20), the spread on the trimmed grid, slot 5 left clear.
TEST_F(YamalIndices, PowerTransformSpread) {
    scand::yam_ptdev();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(core::trim(cnam(1)), kYiYamal);
    EXPECT_EQ(core::trim(wnam(21)), "Yamal TRW");
    EXPECT_EQ(core::trim(cnam(21)), "a) One-curve RCS with Power Transform");
    EXPECT_EQ(itn, 2);
    EXPECT_EQ(ind, 2);
    EXPECT_EQ(src, 1);
    EXPECT_EQ(sfo, 2);
    expect_spread(dx);
    const int n = cyr(1), f = cfy(1);
    for (int r = 1; r <= n; ++r)
        EXPECT_EQ(crn(r, 5), 0.0) << r;

    nc = 0;
    ASSERT_TRUE(stand::read_rft(kYiYamal));
    crcsutil::det_default();
    idt = -2;
    itn = 2;
    ind = 2;
    study::detrend_into(20);
    for (int r = 1; r <= n; ++r)
        ASSERT_NEAR(crn(r, 1), crn(r + f - cfy(20), 20), 1e-12) << r;
}

// Entry 64: every histogram keeps the ring count through the smoothing; the spline, RCS and
// power-transform slots equal runs made here; the normal slot is the same on a second run and
// is the count of normal_pool's deviates; slots 10 and 11 and row 1001 stay clear.
TEST_F(YamalIndices, UCurveHistograms) {
    for (int s = 10; s <= 15; ++s)
        crn(1001, s) = crn(5, s) = 7.0;
    scand::rc_fig10();
    ASSERT_TRUE(testsupport::messages().empty());
    const int p = pool_used();
    ASSERT_EQ(p, kSeries * kLen);
    EXPECT_EQ(core::trim(cnam(1)), kYiYamal);
    EXPECT_EQ(cf, 4);
    for (int s = 10; s <= 15; ++s) {
        double sum = 0.0;
        for (int b = 1; b <= 1000; ++b)
            sum += crn(b, s);
        EXPECT_NEAR(sum, s >= 12 ? p : 0, 1e-6) << s;
        EXPECT_EQ(crn(1001, s), 0.0) << s;
    }
    std::vector<double> kept;
    for (int s = 12; s <= 15; ++s)
        for (int b = 1; b <= 1000; ++b)
            kept.push_back(crn(b, s));
    scand::rc_fig10();
    for (int b = 1; b <= 1000; ++b)
        ASSERT_EQ(crn(b, 15), kept[static_cast<std::size_t>(3000 + b - 1)]) << b;

    auto count_into_30 = [&](core::Vec1<double>& v) {
        for (int b = 1; b <= 1001; ++b)
            crn(b, 30) = 0.0;
        study::tucurve_count(p, 30, core::Span1<double>(v));
        core::Span1<double> h = core::Span1<double>::column(crn, 30, 1000);
        stand::splinet(1000, h, 60, h);
    };
    nc = 0;
    ASSERT_TRUE(stand::read_rft(kYiYamal));
    crcsutil::det_default();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        cf = 20 + k;
        if (k == 4) {
            study::normal_pool(p, core::Span1<double>(dx));
        } else {
            idt = k == 1 ? 30 : -2;
            if (k == 3) {
                itn = 2;
                ind = 2;
                sfo = 1;
            }
            stand::detrend();
        }
        count_into_30(dx);
        for (int b = 1; b <= 1000; ++b)
            ASSERT_NEAR(crn(b, 30), kept[static_cast<std::size_t>((k - 1) * 1000 + b - 1)], 1e-9) << b;
    }
}

// Entry 65: the spread of the RCS ratios; each ring's normal score is the deviate of its index
// rank; slots 9 and 10 from those scores (0 deviation at 3 rings or fewer), slot 11 ordered by
// slot 9, slot 5 slot 3 over slot 2; "zzz.prn" line by line.
TEST_F(YamalIndices, SpreadAndNormalScores) {
    scand::rc_fig11();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(ind, 1);
    EXPECT_EQ(itn, 1);
    expect_spread(dx);
    const int n = cyr(1), p = pool_used();
    for (int r = 1; r <= n; ++r)
        ASSERT_NEAR(crn(r, 5), crn(r, 3) / crn(r, 2), 1e-12) << r;

    // Ranks: the scores sorted follow the indices sorted; the scores are the pool's deviates.
    std::vector<std::pair<double, double>> pairs;
    for (int k = 1; k <= p; ++k)
        pairs.push_back({dx(k), tx(k)});
    std::sort(pairs.begin(), pairs.end());
    core::Vec1<double> dev(p);
    study::normal_pool(p, core::Span1<double>(dev));
    std::vector<double> sorted(dev.data(), dev.data() + p);
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < p; ++k)
        ASSERT_EQ(pairs[static_cast<std::size_t>(k)].second, sorted[static_cast<std::size_t>(k)]) << k;

    int low = 0;
    std::string want;
    for (int r = 1; r <= n; ++r) {
        const Year y = of_year(tx, cfy(1) + r - 1);
        EXPECT_NEAR(crn(r, 9), y.mean, 1e-9) << r;
        EXPECT_NEAR(crn(r, 10), y.count > 3 ? y.sd : 0.0, 1e-9) << r;
        low += y.count == 3;
        want += fixtures::fmt("%6d%6d%8.3f%8.3f%8.3f\n", cfy(1) + r - 1, num(r, 2), crn(r, 9), crn(r, 10),
                              crn(r, 11));
    }
    EXPECT_EQ(low, kStep);
    expect_ordered(n, 9, 10, 11);
    EXPECT_EQ(fixtures::slurp("zzz.prn"), want);
}

// The three figures: frames, captions, a bar of each bar panel at its value; drawn again they
// give the same list; "Save this plot" writes them.
TEST_F(YamalIndices, FiguresRedrawAndSave) {
    struct Case {
        int entry;
        std::vector<std::pair<int, int>> frames; // grt, grb on grl..grr
        int right;
    };
    const Case cases[] = {
        {71, {{140, 380}, {390, 620}, {630, 860}}, 2400},
        {64, {{200, 1000}}, 2200},
        {65,
         {{140, 390}, {400, 640}, {660, 900}, {920, 1160}, {1180, 1430}, {1440, 1680}, {1700, 1940}},
         2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        gfx::erase();
        gfx::test::click(2800, 50);
        scand::scandv(c.entry, 3);
        ASSERT_TRUE(testsupport::messages().empty());
        for (const auto& [t, b] : c.frames)
            EXPECT_TRUE(ytest::framed(200, c.right, t, b)) << t;
        const ytest::List shown = ytest::display();
        gfx::erase();
        if (c.entry == 71)
            scand::yam_ptdevd();
        else if (c.entry == 64)
            scand::rc_fig10d();
        else
            scand::rc_fig11d();
        ytest::expect_redrawn(shown, ytest::display());
        gfx::test::click(2800, 50);
        scand::scandv(2, c.entry);
        EXPECT_TRUE(fs::exists(fixtures::fmt("scand/Scan%02d.eps", c.entry)));
    }
}

// Captions and bars of entries 71 and 65, the legends and count axis of 64.
TEST_F(YamalIndices, FigureTexts) {
    gfx::test::click(2800, 50);
    scand::scandv(71, 3);
    testsupport::expect_captions({{"a) One-curve RCS with Power Transform", 1100, 95, 15, 22},
                                  {"Yamal TRW", 300, 95, 15, 22},
                                  {"b) S.Dev. by Calendar Year", 1100, 420, 15, 22},
                                  {"c) S.Dev. Sorted on Index", 1100, 660, 15, 22}});
    // Panels b and c stand 10 under the one before: their top labels are left out.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    const double x1 = cfy(1), x2 = cly(1);
    auto page_x = [&](int year, int right) { return 200.0 + (year - x1) / (x2 - x1) * (right - 200.0); };
    // The bar of row 3 in panel b (390-620, 0 to 1.5, width 4).
    bool bar = false;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 7 && l.width == 4 && std::abs(l.x1 - page_x(cfy(1) + 2, 2400)) < 1e-6 &&
            l.x2 == l.x1 && std::max(l.y1, l.y2) == 620) {
            EXPECT_NEAR(std::min(l.y1, l.y2), 620 - crn(3, 3) / 1.5 * 230, 1e-6);
            bar = true;
        }
    EXPECT_TRUE(bar);

    gfx::erase();
    gfx::test::click(2800, 50);
    scand::scandv(64, 3);
    testsupport::expect_captions({{"RCS Indices", 250, 160, 12, 22},
                                  {"RCS PTrans", 750, 160, 11, 22},
                                  {"30yr Spline", 1250, 160, 9, 22},
                                  {"RCS Normal", 1750, 160, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("z-score").size(), 1u);
    // Counts read as whole numbers; the range reaches down to the histograms' empty tail bins.
    std::vector<std::string> counts; // the labels left of the frame
    for (const auto& t : gfx::test::texts())
        if (t.frame == 1 && t.angle == 0 && gfx::test::extent(t).r < 200)
            counts.push_back(core::trim(t.text));
    EXPECT_NE(std::find(counts.begin(), counts.end(), "200"), counts.end()) << testing::PrintToString(counts);
    for (const std::string& c : counts)
        EXPECT_EQ(c.find('.'), std::string::npos) << c;
    EXPECT_EQ(testsupport::curves_cut_at_frames(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::curves_leaving_frames(), std::vector<std::string>{});

    gfx::erase();
    gfx::test::click(2800, 50);
    scand::scandv(65, 3);
    testsupport::expect_captions({{"a) One-curve RCS Chronology", 250, 152, 15, 22},
                                  {"e) One-curve, Normal RCS Chronology", 2150, 1207, 15, 22},
                                  {"b) S.Dev Sorted by Calendar Year", 2150, 427, 15, 22},
                                  {"g) S.Dev Sorted on Index", 2150, 1727, 15, 22}});
    // Panel a's title between the frame's top and the grid line at 2.0: none meets it.
    const gfx::test::Text* title = gfx::test::find_text("a) One-curve RCS Chronology");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(testsupport::lines_touching(*title, testsupport::grid_or_tick), std::vector<std::string>{});
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    EXPECT_NE(gfx::test::find_text("b) S.Dev Sorted by Calendar Year"), nullptr);
    EXPECT_NE(gfx::test::find_text("d) S.Dev Scaled by Index"), nullptr);
    // Panel f's bars start at 0.001: row 3 of slot 10 in 1440-1680 on 0 to 1.45.
    bar = false;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 7 && l.width == 1 && std::abs(l.x1 - page_x(cfy(1) + 2, 2000)) < 1e-6 &&
            l.x2 == l.x1 && std::abs(std::max(l.y1, l.y2) - (1680 - 0.001 / 1.45 * 240)) < 1e-6) {
            EXPECT_NEAR(std::min(l.y1, l.y2), 1680 - crn(3, 10) / 1.45 * 240, 1e-6);
            bar = true;
        }
    EXPECT_TRUE(bar);
}

// A missing file ends each study with the set's message; its drawing then draws nothing.
TEST_F(YamalIndices, MissingFileEndsEachStudy) {
    fs::remove(kYiYamal);
    struct Case {
        void (*study)();
        void (*draw)();
        const char* table;
    };
    const Case cases[] = {{scand::yam_ptdev, scand::yam_ptdevd, "none.prn"},
                          {scand::rc_fig10, scand::rc_fig10d, "none.prn"},
                          {scand::rc_fig11, scand::rc_fig11d, "zzz.prn"}};
    for (const Case& c : cases) {
        testsupport::answer_boxes(2);
        c.study();
        testsupport::expect_ended("Scandinavian", kYiYamal, c.table, c.draw);
    }
}

} // namespace
