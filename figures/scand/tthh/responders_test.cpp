// TTHH responders and mean ring width: the slope report (which series, from which year, slopes
// against the test's own least squares; a two-ring series), slot 1 untouched by it, the level slots, the
// origin groups without the last 11 series, groups without common years, and both figures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/groups_slopes.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/frame_check.h"
#include "testing/heard.h"
#include "testing/tthh_page.h"

namespace {

using namespace detdata;
using testsupport::tthh_tree;

class Responders : public testsupport::TthhPage {
  protected:
    Responders() : TthhPage("tthhresp") {}
};

// Four responders: ending 1999, 1975 and 1974, one from 1950; 11 non-responders from 1600 on,
// the first an original tree.
std::vector<testsupport::TthhTree> resp_mean_trees() {
    std::vector<testsupport::TthhTree> t = {
        tthh_tree("00A", 1580, 420, false, 1), tthh_tree("U1", 1590, 386, false, 2),
        tthh_tree("U2", 1950, 50, true, 3), tthh_tree("00B", 1600, 375, false, 4)};
    for (int k = 1; k <= 11; ++k)
        t.push_back(tthh_tree(fixtures::fmt(k == 1 ? "00N%02d" : "N%02d", k), 1600 + 10 * k, 400 - 10 * k,
                              false, 4 + k));
    return t;
}

// Least-squares slope of pool values v over the rings of years from..to of series i.
double responders_ls_slope(const core::Vec1<double>& v, int i, int from, int to) {
    const int n = to - from + 1, p0 = ad(i) + from - fy(i);
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int j = 1; j <= n; ++j) {
        const double y = v(p0 + j - 1);
        sx += j, sy += y, sxy += j * y, sxx += static_cast<double>(j) * j;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Level slot l holds, at every position of group slot g, g's mean over the years lo..hi.
void expect_level(int g, int l, int lo, int hi) {
    double m = 0;
    for (int y = lo; y <= hi; ++y)
        m += crn(y - cfy(g) + 1, g);
    m /= hi - lo + 1;
    EXPECT_EQ(cfy(l), cfy(g));
    ASSERT_EQ(cyr(l), cyr(g));
    for (int r = 1; r <= cyr(l); ++r)
        ASSERT_NEAR(crn(r, l), m, 1e-12) << r;
}

TEST_F(Responders, SlopeReportLevelsAndFigure) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", resp_mean_trees());
    scand::tthhresp();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::resp);
    const auto lines = testsupport::lines_of("zzz.prn");
    // 00B ends in 1974: not listed; the others in store order.
    struct Row {
        int i, from, last;
    };
    std::vector<Row> rows = {{1, 1930, 1999}, {2, 1930, 1975}, {3, 1950, 1999}};
    for (int i = 5; i <= 15; ++i)
        rows.push_back({i, 1930, 1999});
    ASSERT_EQ(lines.size(), rows.size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        EXPECT_EQ(lines[k], fixtures::fmt("%-10.10s%6d%6d", nam(r.i).c_str(), r.from, r.last) +
                                core::fmt_f(responders_ls_slope(x, r.i, r.from, r.last), 9, 4) +
                                core::fmt_f(responders_ls_slope(dx, r.i, r.from, r.last), 9, 4));
    }
    EXPECT_EQ(lines[1].substr(0, 22), "U1          1930  1975"); // 46 rings

    // Slot 1 is the smoothed chronology: the same run again, smoothed, in a free slot.
    cf = 90;
    stand::detrend();
    study::smooth_slot(90, 90, 20);
    ASSERT_EQ(cyr(1), cyr(90));
    for (int r = 1; r <= cyr(1); ++r)
        ASSERT_NEAR(crn(r, 1), crn(r, 90), 1e-12) << r;

    // Others 1580-1999, non-responders 1610-1999: levels over 1610-1999.
    EXPECT_EQ(cfy(2), 1580);
    EXPECT_EQ(cfy(3), 1610);
    expect_level(2, 4, 1610, 1999);
    expect_level(3, 5, 1610, 1999);
    EXPECT_EQ(cfy(7), 1610);
    EXPECT_EQ(num(1, 7), 1);

    gfx::erase();
    scand::tthhrespd();
    testsupport::expect_captions({{"73 Others", 1500, 160, 12, 22},
                                  {"11 Non_responders", 900, 160, 9, 22},
                                  {"a) Mean Ring Width", 250, 230, 15, 22},
                                  {"b) Chronology tthh_allm.raw", 250, 640, 15, 22}});
    testsupport::expect_redraws_same(scand::tthhrespd);
}

// A responder of two rings (1998-1999): its slopes are the rise from the first ring to the second,
// in widths and in indices.
TEST_F(Responders, TwoRingSeriesSlopeIsItsRise) {
    auto t = resp_mean_trees();
    t.insert(t.begin() + 4, testsupport::TthhTree{"U3", 1998, {900, 1300}});
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", t);
    const testsupport::Heard heard;
    answer(); // too short for a curve
    scand::tthhresp();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"CURVE: Only 19 values or fewer in 1 series, no exp fitted"}));
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::resp);
    ASSERT_EQ(core::rtrim(nam(5)), "U3");
    ASSERT_EQ(yr(5), 2);
    const int p = ad(5);
    EXPECT_NEAR(x(p + 1) - x(p), 0.4, 1e-12); // 1.3 mm less 0.9 mm
    const auto lines = testsupport::lines_of("zzz.prn");
    ASSERT_GE(lines.size(), 4u); // 00B (series 4) ends in 1974: not listed
    EXPECT_EQ(lines[3], fixtures::fmt("%-10.10s%6d%6d", "U3", 1998, 1999) + core::fmt_f(0.4, 9, 4) +
                            core::fmt_f(dx(p + 1) - dx(p), 9, 4));
}

TEST_F(Responders, OriginGroupsWithoutTheNonResponders) {
    auto t = resp_mean_trees();
    for (auto& tree : t) // narrow rings (0.07-0.45 mm), as the figure's range expects
        for (int& w : tree.w)
            w /= 5;
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", t);
    scand::tthhresmn();
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::resmn);
    // At 1700: update trees U1 and N02-N10 (10), originals 00A, 00B, 00N01 (3); without the last
    // 11: U1 (1) and 00A, 00B (2).
    const auto at = [](int s, int year) { return num(year - cfy(s) + 1, s); };
    EXPECT_EQ(at(2, 1700), 10);
    EXPECT_EQ(at(3, 1700), 3);
    EXPECT_EQ(at(4, 1700), 1);
    EXPECT_EQ(at(5, 1700), 2);
    EXPECT_EQ(at(1, 1700), 13);
    expect_level(2, 6, 1590, 1999);
    expect_level(3, 7, 1590, 1999);

    gfx::erase();
    scand::tthhresmnd();
    testsupport::expect_captions({{"Update chronology", 1500, 160, 12, 22},
                                  {"Original Chronology", 900, 160, 9, 22},
                                  {"Mean Ring Width", 250, 160, 15, 22},
                                  {"a) All Trees", 250, 211, 15, 22},
                                  {"b) Without non-responders", 250, 621, 15, 22}});
    // The panels' names between the frame's top and the grid line at 0.5: neither it, a tick nor
    // a level line meets them.
    for (const char* text : {"a) All Trees", "b) Without non-responders"}) {
        const gfx::test::Text* n = gfx::test::find_text(text);
        ASSERT_NE(n, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*n, testsupport::grid_or_tick), std::vector<std::string>{})
            << text;
    }
    EXPECT_EQ(testsupport::texts_struck_by_lines(), std::vector<std::string>{});
    // The level of slot 2 as dashes: two-point pieces every third year from 1600.
    int dashes = 0;
    for (const auto& l : gfx::test::lines())
        dashes += l.colour == 12 && l.width == 1 && l.y1 == l.y2 && l.y1 < 600;
    EXPECT_GE(dashes, (1999 - 1600) / 3);
    testsupport::expect_redraws_same(scand::tthhresmnd);
}

TEST_F(Responders, GroupsWithoutCommonYearsHaveNoLevels) {
    // Originals end before the update trees begin.
    std::vector<testsupport::TthhTree> t = {tthh_tree("00A", 1600, 150, false, 1),
                                            tthh_tree("U1", 1800, 150, false, 2)};
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw", t);
    answer();
    scand::tthhresmn();
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"The two groups share no years: no level lines"}));
    EXPECT_EQ(cyr(6), 0);
    EXPECT_EQ(cyr(7), 0);
    EXPECT_GT(cyr(2), 0);
}

TEST_F(Responders, MissingFileEndsBothStudies) {
    for (auto* study : {scand::tthhresp, scand::tthhresmn}) {
        gfx::erase();
        answer(2);
        study();
        testsupport::expect_ended("TTHH", "../../raw/tthh/tthh_allm.raw", "zzz.prn",
                                  study == scand::tthhresp ? scand::tthhrespd : scand::tthhresmnd);
    }
}

} // namespace
