#include "utils/graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace {

namespace fs = std::filesystem;
using gfx::test::lines;

// ---- step tables

TEST(Ticks, XStepTableAndFirstLabel) {
    struct Case {
        int first, last, label1, step;
    };
    // Band edges of the step table, then the first label's two rules.
    const Case cases[] = {
        {1900, 1910, 1901, 1},     {1900, 1911, 1905, 5},
        {1900, 1950, 1905, 5},     {1900, 1951, 1910, 10},
        {1900, 2000, 1910, 10},    {1900, 2001, 1920, 20},
        {1800, 2000, 1820, 20},    {1800, 2001, 1850, 50},
        {1500, 2000, 1550, 50},    {1500, 2001, 1600, 100},
        {1000, 2000, 1100, 100},   {1000, 2001, 1200, 200},
        {0, 2000, 200, 200},       {0, 2001, 500, 500},
        {-3000, 2000, -3000, 500}, {-3000, 2001, -3000, 1000},
        {2000, 1990, 2001, 1},     {0, 100, 10, 10},
        {-149, 200, -100, 50},     {-150, 200, -150, 50},
        {1900, 2900, 2000, 100},   {-1, 5, -1, 1},
    };
    for (const Case& c : cases) {
        int label1 = 0, step = 0;
        crcsutil::xticks(c.first, c.last, label1, step);
        EXPECT_EQ(step, c.step) << c.first << ".." << c.last;
        EXPECT_EQ(label1, c.label1) << c.first << ".." << c.last;
    }
}

TEST(Ticks, YStepTableKestaAndSylvor) {
    struct Case {
        double low, high, kesta, sylvor;
    };
    // r = 100 x range to the nearest integer, at each band edge; Sylvor's table goes on above
    // r = 10000 (its band 50001 to 100000 takes 200).
    const Case cases[] = {
        {0, 0.5, 0.1, 0.1},     {0, 0.505, 0.2, 0.2}, {0, 1.0, 0.2, 0.2},     {0, 1.01, 0.5, 0.5},
        {0, 2.5, 0.5, 0.5},     {0, 2.51, 1, 1},      {0, 5, 1, 1},           {0, 5.01, 2, 2},
        {0, 6, 2, 2},           {0, 10, 2, 2},        {0, 10.01, 5, 5},       {0, 20, 5, 5},
        {0, 20.01, 10, 10},     {0, 50, 10, 10},      {0, 50.01, 20, 20},     {0, 100.004, 20, 20},
        {0, 100.006, 50, 50},   {0, 200, 50, 50},     {0, 200.01, 50, 100},   {0, 500, 50, 100},
        {0, 500.01, 50, 200},   {0, 1000, 50, 200},   {0, 1000.01, 50, 500},  {0, 2000, 50, 500},
        {0, 2000.01, 50, 1000}, {0, 5000, 50, 1000},  {0, 5000.01, 50, 2000}, {0, 1e6, 50, 2000},
        {3, 2, 0.1, 0.1},
    };
    for (const auto program : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(program);
        for (const Case& c : cases) {
            double label1 = 0, step = 0;
            crcsutil::yticks(c.low, c.high, label1, step);
            EXPECT_DOUBLE_EQ(step, program == core::Program::kesta ? c.kesta : c.sylvor)
                << c.low << ".." << c.high << (core::sylvor() ? " Sylvor" : " Kesta");
        }
    }
    core::set_program(core::Program::kesta);
}

// A value axis of at most six labels: on the narrowest panels of the figure sets (135 units
// high, labels 18 high) they keep about half a label apart, whatever the range, e.g. October's
// -4.9 to 1.1 degrees (labels -4, -2, 0 rather than -4 to 1 at 22.5 units).
TEST(Ticks, SixLabelsAtMostOnANarrowPanel) {
    for (double low = -5.0; low <= 0.0; low += 0.05)
        for (double range = 0.3; range <= 12.0; range += 0.07) {
            double label1 = 0, step = 0;
            crcsutil::yticks(low, low + range, label1, step);
            int labels = 0;
            for (double v = label1; v <= low + range + 1e-9; v += step)
                ++labels;
            ASSERT_LE(labels, 6) << low << ".." << low + range << " step " << step;
            ASSERT_GE(135.0 * step / range, 26.9) << low << ".." << low + range;
        }
}

TEST(Ticks, YFirstLabel) {
    struct Case {
        double low, high, label1;
    };
    // The last three: whole numbers of steps that binary division leaves a hair short (the next
    // label above a positive bound, the bound itself when negative).
    const Case cases[] = {
        {0, 0.5, 0.1},    {-1e-10, 0.5, 0.1}, {-0.35, 0.1, -0.3}, {-2e-9, 0.4, 0.0},
        {0.25, 0.5, 0.3}, {1.5, 4, 2.0},      {-7.5, 0, -6.0},    {100, 150, 110},
        {0.6, 1.3, 0.8},  {0.3, 0.7, 0.4},    {-0.6, 0.3, -0.6},
    };
    for (const Case& c : cases) {
        double label1 = 0, step = 0;
        crcsutil::yticks(c.low, c.high, label1, step);
        EXPECT_NEAR(label1, c.label1, 1e-12) << c.low << ".." << c.high;
    }
}

// ---- drawing on the test page

class Graph : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("graph");
        testsupport::reset_data();
        detdata::reset_settings();
        testsupport::open_test_page();
        detdata::grl = 500;
        detdata::grr = 2500;
        detdata::grt = 300;
        detdata::grb = 1300;
    }
    void TearDown() override {
        crcsutil::ps_screen[0] = nullptr;
        crcsutil::ps_screen[1] = nullptr;
        gfx::test::clear_script();
        work_.leave();
    }
    // A panel of years 1..5 and values 0..10; x = year, y = 2 x year.
    void panel() {
        crcsutil::zibbox(1, 5, 0, 10);
        for (int i = 1; i <= 5; ++i) {
            x_(i) = i;
            y_(i) = 2 * i;
        }
        before_ = lines().size();
    }
    // The segments drawn since panel(), as pairs of x values (years) in user coordinates.
    std::vector<std::pair<int, int>> segments(int width = -1) const {
        std::vector<std::pair<int, int>> r;
        for (std::size_t i = before_; i < lines().size(); ++i) {
            const auto& l = lines()[i];
            if (width >= 0 && l.width != width)
                continue;
            double ux1 = 0, uy = 0, ux2 = 0;
            gfx::page_to_user(l.x1, l.y1, ux1, uy);
            gfx::page_to_user(l.x2, l.y2, ux2, uy);
            r.emplace_back(int(std::lround(ux1)), int(std::lround(ux2)));
        }
        return r;
    }
    static core::Vec1<int> flags(std::initializer_list<int> v) {
        core::Vec1<int> f(static_cast<int>(v.size()));
        int i = 0;
        for (int x : v)
            f(++i) = x;
        return f;
    }
    core::Vec1<double> x_{5}, y_{5};
    std::size_t before_ = 0;
    testsupport::WorkDir work_;
};

using Seg = std::vector<std::pair<int, int>>;

// A figure save that cannot write keeps the earlier figure: one cut short by a full disk (the
// file-size limit) is not put in place and the note says the earlier one is kept; a read-only
// figure is refused before anything is drawn. Written whole, the figure replaces it.
TEST_F(Graph, AFigureThatCannotBeWrittenKeepsTheEarlierOne) {
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0 an earlier figure\n";
    auto text_of = [](const char* name) {
        std::ifstream in(name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    crcsutil::ps_screen[0] = [] {
        for (int i = 0; i < 150; ++i)
            gfx::messag("a line of the figure " + std::to_string(i), 100, 10 + 13 * i);
    };
    std::ofstream("detrend.eps", std::ios::binary) << earlier;
    {
        const testsupport::FileSizeLimit limit(2000);
        crcsutil::plot_ps(1);
    }
    EXPECT_FALSE(gfx::file_written());
    EXPECT_EQ(text_of("detrend.eps"), earlier);
    EXPECT_EQ(crcsutil::ps_saved_note("detrend.eps"),
              "detrend.eps not written (the earlier file is kept): File too large");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"detrend.eps"});

    fs::permissions("detrend.eps", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    gfx::test::keys(" ");
    EXPECT_FALSE(crcsutil::can_create("detrend.eps"));
    EXPECT_EQ(text_of("detrend.eps"), earlier);

    fs::permissions("detrend.eps", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(crcsutil::can_create("detrend.eps"));
    crcsutil::plot_ps(1);
    EXPECT_TRUE(gfx::file_written());
    EXPECT_EQ(crcsutil::ps_saved_note("detrend.eps"), "Saved detrend.eps");
    EXPECT_EQ(text_of("detrend.eps").substr(0, 23), "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_GT(text_of("detrend.eps").size(), 2000u);
    EXPECT_EQ(fs::status("detrend.eps").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

// A figure set's save of figure 5 over a file of an earlier run: the first click asks and
// writes nothing; the next writes. A write cut short keeps the earlier file, says so on the
// page and does not make the file this run's: the save after it asks again. Written whole, the
// file is this run's and the next save writes it without a question.
TEST_F(Graph, SaveFigureAsksBeforeAnEarlierRunsFile) {
    fs::create_directory("figs");
    detdata::figm = core::pad("figs/f0", 16);
    const std::string earlier = "%!PS-Adobe-3.0 EPSF-3.0 an earlier figure\n";
    fixtures::write_file("figs/f05.eps", earlier);
    const auto draw = [] {
        for (int i = 0; i < 150; ++i)
            gfx::messag("a line of the figure " + std::to_string(i), 100, 10 + 13 * i);
    };
    const std::string question =
        "figs/f05.eps exists (not written in this run): click Save this plot again to replace it";
    crcsutil::reset();
    testsupport::Heard heard;
    const struct {
        unsigned long limit; // the file-size limit of the write (0: none)
        bool written, asked;
    } clicks[] = {
        {0, false, true}, {2000, false, false}, {0, false, true}, {0, true, false}, {0, true, false}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(&c - clicks);
        heard.clear();
        gfx::erase();
        stand::action_came();
        std::optional<testsupport::FileSizeLimit> limit;
        if (c.limit > 0)
            limit.emplace(c.limit);
        EXPECT_EQ(crcsutil::save_figure(5, 7, "Save this plot", draw), c.written);
        limit.reset();
        EXPECT_EQ(crcsutil::data.figure_asked, c.asked);
        EXPECT_EQ(heard.said(), c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
        EXPECT_EQ(fixtures::slurp("figs/f05.eps") == earlier, !c.written && (c.asked || c.limit > 0));
        EXPECT_EQ(gfx::test::texts_with("Saved figs/f05.eps").size(), c.written ? 1u : 0u);
        EXPECT_EQ(gfx::test::texts_with("figs/f05.eps not written (the earlier file is kept): File too large")
                      .size(),
                  c.limit > 0 ? 1u : 0u);
    }
    // A figure file marked read-only: the error box says why, and so does the page, which the
    // entry leaves without a figure.
    fs::permissions("figs/f05.eps", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const std::string before = fixtures::slurp("figs/f05.eps");
    heard.clear();
    gfx::erase();
    stand::action_came();
    gfx::test::keys(" ");
    EXPECT_FALSE(crcsutil::save_figure(5, 7, "Save this plot", draw));
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"Open figs/f05.eps fail err =    13: Permission denied"});
    EXPECT_EQ(gfx::test::texts_with("figs/f05.eps not written (the earlier file is kept): Permission denied")
                  .size(),
              1u);
    EXPECT_EQ(fixtures::slurp("figs/f05.eps"), before);
}

TEST_F(Graph, FrameFillsTheGraphBox) {
    panel();
    double px = 0, py = 0;
    gfx::user_to_page(1, 0, px, py);
    EXPECT_NEAR(px, 500, 1e-6);
    EXPECT_NEAR(py, 1300, 1e-6);
    gfx::user_to_page(5, 10, px, py);
    EXPECT_NEAR(px, 2500, 1e-6);
    EXPECT_NEAR(py, 300, 1e-6);
}

// A panel with another close below it leaves out the y labels within below_clear page units of
// its bottom edge: on a 100-unit frame of 0..10 (10 units a y unit, labels 2, 4, ... 10) a
// clearance of 20 keeps the label 2 (20 units up), 20.5 drops it, 41 drops 4 as well; on -1..1.5
// (labels from -1.0, on the edge itself, every 0.5 = 20 units) any clearance drops the label on
// the edge, and one past the frame's height drops them all. The range is the same.
TEST_F(Graph, BoxLeavesOutTheLabelsNearAPanelBelow) {
    detdata::grt = 1200;
    constexpr double kNone = -99; // no y label drawn
    struct Case {
        double low, high, clear, lowest;
    } const cases[] = {{0, 10, 0.0, 2.0},     {0, 10, 20.0, 2.0},     {0, 10, 20.5, 4.0},
                       {0, 10, 41.0, 6.0},    {-1, 1.5, 0.0, -1.0},   {-1, 1.5, 0.5, -0.5},
                       {-1, 1.5, 100.0, 1.5}, {-1, 1.5, 100.5, kNone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << " " << c.clear);
        gfx::erase();
        crcsutil::zibbox(1, 5, c.low, c.high, c.clear);
        double lowest = kNone, bottom = -1;
        for (const auto& t : gfx::test::texts())
            if (t.x < 500 && t.y < 1300 && t.angle == 0 && t.height == crcsutil::kBoxLabel && t.y > bottom) {
                bottom = t.y;
                lowest = std::stod(t.text);
            }
        double px = 0, py = 0;
        gfx::user_to_page(1, c.low, px, py);
        EXPECT_NEAR(py, 1300, 1e-6);
        gfx::user_to_page(5, c.high, px, py);
        EXPECT_NEAR(py, 1200, 1e-6);
        gfx::endgrf();
        EXPECT_DOUBLE_EQ(lowest, c.lowest);
    }
}

// A panel with another close above it leaves out the y labels within above_clear page units of
// its top edge, one close right of it the x labels within right_clear of its right edge: on the
// 100-unit frame of 0..10 (labels 2, 4, ... 10, 20 units apart) from x 1 to 5 over 500-2500
// (500 units a year, labels at every year from 2) the top label 10 goes with any clearance,
// 8 too past 20 units; the year 5 goes with any clearance, 4 too past 500 units. The range stays.
TEST_F(Graph, BoxLeavesOutTheLabelsNearAPanelAboveOrBeside) {
    detdata::grt = 1200;
    struct Case {
        double above, right, highest, last;
    } const cases[] = {{0.0, 0.0, 10.0, 5.0},   {18.0, 0.0, 8.0, 5.0},  {20.0, 0.0, 8.0, 5.0},
                       {20.5, 0.0, 6.0, 5.0},   {0.0, 36.0, 10.0, 4.0}, {0.0, 500.0, 10.0, 4.0},
                       {0.0, 500.5, 10.0, 3.0}, {18.0, 36.0, 8.0, 4.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.above << " " << c.right);
        gfx::erase();
        crcsutil::zibbox(1, 5, 0, 10, 0.0, c.above, c.right);
        double highest = -99, last = -99;
        for (const auto& t : gfx::test::texts()) {
            if (t.angle != 0 || t.height != crcsutil::kBoxLabel)
                continue;
            if (t.x < 500 && t.y < 1300)
                highest = std::max(highest, std::stod(t.text));
            else if (t.y > 1300)
                last = std::max(last, std::stod(t.text));
        }
        double px = 0, py = 0;
        gfx::user_to_page(5, 10, px, py);
        EXPECT_NEAR(px, 2500, 1e-6);
        EXPECT_NEAR(py, 1200, 1e-6);
        gfx::endgrf();
        EXPECT_DOUBLE_EQ(highest, c.highest);
        EXPECT_DOUBLE_EQ(last, c.last);
    }
}

// A panel drawn close under the one zibbox boxed before it on the same page leaves out its top
// label as above_clear does: panel 1 over 500-2500 by 200-300, panel 2 on the 100-unit frame of
// 0..10 (labels 2 to 10, 20 units apart) `gap` under it over x `l` to `r`.
TEST_F(Graph, BoxCloseUnderTheBoxBeforeOnItsPageLeavesOutItsTopLabel) {
    struct Case {
        const char* what;
        int gap, l, r;
        bool new_page;
        double highest;
    } const cases[] = {
        {"10 under it", 10, 500, 2500, false, 8.0},
        {"on its floor", 0, 500, 2500, false, 8.0},
        {"17 under it", 17, 500, 2500, false, 8.0},
        {"18 under it", 18, 500, 2500, false, 10.0},
        {"10 under it on a page erased between", 10, 500, 2500, true, 10.0},
        {"10 under it, right of it", 10, 2600, 2900, false, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        detdata::grl = 500;
        detdata::grr = 2500;
        detdata::grt = 200;
        detdata::grb = 300;
        crcsutil::zibbox(1, 5, 0, 10);
        if (c.new_page)
            gfx::erase();
        const std::size_t before = gfx::test::texts().size(); // panel 2's texts after these
        detdata::grl = c.l;
        detdata::grr = c.r;
        detdata::grt = 300 + c.gap;
        detdata::grb = detdata::grt + 100;
        crcsutil::zibbox(1, 5, 0, 10);
        double highest = -99;
        const auto& texts = gfx::test::texts();
        for (std::size_t k = before; k < texts.size(); ++k)
            if (texts[k].angle == 0 && texts[k].height == crcsutil::kBoxLabel && texts[k].x < c.l)
                highest = std::max(highest, std::stod(texts[k].text));
        EXPECT_DOUBLE_EQ(highest, c.highest);
    }
}

TEST_F(Graph, LineMissDrawsOnlyBetweenPresentNeighbours) {
    panel();
    crcsutil::line_miss(5, x_, y_, flags({1, 1, 1, 1, 1}));
    EXPECT_EQ(segments(), (Seg{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    panel();
    crcsutil::line_miss(5, x_, y_, flags({1, 1, 0, 1, 1}));
    EXPECT_EQ(segments(), (Seg{{1, 2}, {4, 5}}));
    panel();
    crcsutil::line_miss(5, x_, y_, flags({1, 0, 1, 0, 1}));
    EXPECT_EQ(segments(), Seg{});
    // Any non-zero flag counts as present between gaps; 2 everywhere is not "all 1".
    panel();
    crcsutil::line_miss(5, x_, y_, flags({2, 2, 0, 2, 2}));
    EXPECT_EQ(segments(), (Seg{{1, 2}, {4, 5}}));
}

TEST_F(Graph, ThickThinByCountAgainstTheThreshold) {
    panel();
    // counts 5, 6, 6, 0, 7: thick only between the two 6s; thin wherever both ends are above 0.
    crcsutil::thickthin(5, x_, y_, flags({5, 6, 6, 0, 7}), 5);
    EXPECT_EQ(segments(4), (Seg{{2, 3}}));
    EXPECT_EQ(segments(1), (Seg{{1, 2}, {2, 3}}));
    EXPECT_EQ(segments().size(), 3u);
}

TEST_F(Graph, PlotLineStyleLabelAndReset) {
    detdata::lins(7) = {true, 3, 2, 9, "Chronology"};
    panel();
    gfx::height(20);
    crcsutil::plot_line(5, x_, y_, flags({1, 1, 1, 1, 1}), 7, 50);
    ASSERT_EQ(segments(3).size(), 4u);
    for (std::size_t i = before_; i < lines().size(); ++i) {
        EXPECT_EQ(lines()[i].colour, 9);
        EXPECT_EQ(lines()[i].type, 2);
    }
    const auto* label = gfx::test::find_text("Chronology");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x, 500 + 5 + 1000);
    EXPECT_EQ(label->y, 300 - 40);
    // Width and type are back to 1 and solid; the colour stays.
    before_ = lines().size();
    gfx::line(0, 0, 10, 10);
    EXPECT_EQ(lines().back().width, 1);
    EXPECT_EQ(lines().back().type, 0);
    EXPECT_EQ(lines().back().colour, 9);

    // Position -1: the line without its label; an off record draws nothing.
    gfx::erase();
    panel();
    crcsutil::plot_line(5, x_, y_, flags({1, 1, 1, 1, 1}), 7, -1);
    EXPECT_EQ(segments().size(), 4u);
    EXPECT_EQ(gfx::test::find_text("Chronology"), nullptr);
    detdata::lins(7).on = false;
    panel();
    crcsutil::plot_line(5, x_, y_, flags({1, 1, 1, 1, 1}), 7, 10);
    EXPECT_EQ(segments().size(), 0u);
    EXPECT_EQ(gfx::test::find_text("Chronology"), nullptr);
}

TEST_F(Graph, EllipseAndBand) {
    panel();
    const auto fills = gfx::test::fills().size();
    crcsutil::pgcirc(3, 5, 1, 2, 0);
    ASSERT_EQ(gfx::test::fills().size(), fills + 1);
    const auto& e = gfx::test::fills().back();
    EXPECT_EQ(e.pattern, 0);
    EXPECT_GE(e.x.size(), 72u);
    double ux = 0, uy = 0;
    gfx::page_to_user(e.x.front(), e.y.front(), ux, uy);
    EXPECT_NEAR(ux, 4, 1e-6); // angle 0: (xc + rx, yc)
    EXPECT_NEAR(uy, 5, 1e-6);
    // The pattern is solid again after an outline.
    crcsutil::pgcirc(3, 5, 1, 2, 1);
    EXPECT_EQ(gfx::test::fills().back().pattern, 16);

    core::Vec1<double> low(3), high(3);
    for (int i = 1; i <= 3; ++i) {
        low(i) = 1;
        high(i) = 3;
    }
    crcsutil::plot_fill(3, 2, low, high);
    EXPECT_GT(gfx::test::fills().size(), fills + 2);
}

// ---- EPS files

bool ghostscript_reads(const std::string& file) {
    const std::string cmd =
        "gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage '" + file + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

TEST_F(Graph, OpenPsNamesTheFigureFiles) {
    fs::create_directories("rfigs");
    struct Case {
        int n;
        const char* file;
    };
    const Case cases[] = {{7, "rfigs/rfig07.eps"},
                          {12, "rfigs/rfig12.eps"},
                          {90, "rfigs/rfig90.eps"},
                          {1, "rfigs/rfig01.eps"},
                          {0, "rfigs/rfig0"}};
    for (const Case& c : cases) {
        detdata::figm = "rfigs/rfig0";
        crcsutil::open_ps(c.n, 11);
        gfx::messag("figure", 100, 100);
        crcsutil::plot_psend();
        EXPECT_TRUE(fs::exists(c.file)) << c.n;
        EXPECT_EQ(detdata::figm, c.file) << c.n;
    }
    // A negative number leaves the prefix as it stands too.
    detdata::figm = "vantle/irv0";
    fs::create_directories("vantle");
    crcsutil::open_ps(-3, 11);
    crcsutil::plot_psend();
    EXPECT_TRUE(fs::exists("vantle/irv0"));
}

TEST_F(Graph, PlotPsWritesTheScreenAndReopensIt) {
    int psok_while_drawing = -1;
    crcsutil::ps_screen[0] = [&] {
        psok_while_drawing = detdata::psok;
        gfx::messag("Detrending screen", 200, 150);
        // EPS text height in force while drawing.
        EXPECT_EQ(gfx::test::texts().back().height, 22);
        panel();
        crcsutil::line_miss(5, x_, y_, flags({1, 1, 0, 1, 1}));
    };
    crcsutil::plot_ps(1);
    EXPECT_EQ(psok_while_drawing, 1);
    EXPECT_EQ(detdata::psok, 0);
    ASSERT_TRUE(fs::exists("detrend.eps"));
    EXPECT_GT(fs::file_size("detrend.eps"), 1000u);
    EXPECT_TRUE(ghostscript_reads("detrend.eps"));
    EXPECT_FALSE(fs::exists("Trees.eps"));
    // The screen again: empty, text height 22.
    EXPECT_TRUE(gfx::test::texts().empty());
    gfx::messag("again", 10, 10);
    EXPECT_EQ(gfx::test::texts().back().height, 22);

    // Kind 2 without a tree screen gives an empty page in "Trees.eps".
    crcsutil::plot_ps(2);
    ASSERT_TRUE(fs::exists("Trees.eps"));
    EXPECT_TRUE(ghostscript_reads("Trees.eps"));
}

} // namespace
