// The TTHH result figure: z-scores over the common years of each chronology and its June-July
// temperature (the test's own June-July means from the file text), the years a missing month
// drops, two common years only, the end on a missing Dawson file, and the figure.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/heard.h"
#include "testing/sets_page.h"
#include "testing/tthh_page.h"
#include "utils/climate.h"

namespace {

using namespace detdata;

// June-July means by year of a monthly file (I4,12I5), years with a missing month left out.
std::map<int, double> june_july(const std::string& path) {
    std::map<int, double> r;
    const auto lines = testsupport::lines_of(path);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const int year = std::stoi(lines[i].substr(0, 4));
        const int jun = std::stoi(lines[i].substr(4 + 5 * 5, 5)),
                  jul = std::stoi(lines[i].substr(4 + 6 * 5, 5));
        if (jun != -999 && jul != -999)
            r[year] = (jun + jul) / 2.0;
    }
    return r;
}

// Over the years slot s and climate series c both hold: each has mean 0 and deviation 1, and
// the series' rows are the file's June-July means z-scored by the same years.
void expect_zscores(int s, int c, const std::map<int, double>& jj, int missing_year) {
    std::vector<double> a, b, own;
    for (int y = cfy(s); y <= cly(s); ++y) {
        const int m = y - mfy(c) + 1;
        if (m < 1 || m > myr(c) || okm(m, c) != 1)
            continue;
        a.push_back(crn(y - cfy(s) + 1, s));
        b.push_back(met(m, c));
        own.push_back(jj.at(y));
    }
    ASSERT_GT(a.size(), 90u);
    const auto moments = [](const std::vector<double>& v, double& mean, double& sd) {
        mean = 0;
        for (double x : v)
            mean += x;
        mean /= static_cast<double>(v.size());
        double q = 0;
        for (double x : v)
            q += (x - mean) * (x - mean);
        sd = std::sqrt(q / static_cast<double>(v.size() - 1));
    };
    double m = 0, sd = 0;
    for (const auto* v : {&a, &b}) {
        moments(*v, m, sd);
        EXPECT_NEAR(m, 0.0, 1e-9);
        EXPECT_NEAR(sd, 1.0, 1e-9);
    }
    moments(own, m, sd);
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR(b[i], (own[i] - m) / sd, 1e-9);
    // The year with a missing month is missing, not zero.
    const int r = missing_year - mfy(c) + 1;
    EXPECT_EQ(okm(r, c), 0);
    EXPECT_EQ(met(r, c), -999.0);
}

// The studies on the demo data.
class TthhResult : public testsupport::SetsPage {
  protected:
    TthhResult() : SetsPage(scand::reset, nullptr, false) {}
};

TEST_F(TthhResult, ZScoresOverCommonYearsAndTheFigure) {
    scand::ttresult(1);
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::result);
    EXPECT_EQ(mcf, 24);
    EXPECT_EQ(cf, 4);
    // Panel 1 pairs the NEXP chronology with the GHCN file (series 13), panel 2 the signal-free
    // one with the CHTD file (series 1).
    expect_zscores(1, 13, june_july("../../clim/canada/dawsonGHCN.dat"), 1962);
    expect_zscores(4, 1, june_july("../../clim/canada/dawsonCHTD.dat"), 1950);

    gfx::erase();
    scand::ttresultd();
    testsupport::expect_captions({
        {"NEXP Chronology", 860, 100, 12},
        {"GHCN Dawson June-July", 1740, 100, 9},
        {"Signal-Free Chronology", 860, 500, 12},
        {"CHTD Dawson June-July", 1740, 500, 9},
    });
    EXPECT_EQ(gfx::test::texts_with("Standard Deviation").size(), 2u);
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    // The temperature of panel 2 from 1897 at the frame's left edge; no segment touches 1950.
    const auto y_of = [](double v, int top, int bottom) { return bottom - (v + 2.8) / 5.6 * (bottom - top); };
    const auto x_of = [](int year) { return 200.0 + (year - 1897) * 2200.0 / 103.0; };
    bool start = false;
    for (const auto& l : gfx::test::lines()) {
        if (l.colour != 9 || l.y1 < 540 || l.y1 > 860)
            continue;
        start |= std::abs(l.x1 - 200.0) < 0.01 && std::abs(l.y1 - y_of(met(1, 1), 540, 860)) < 0.01;
        EXPECT_GT(std::min(std::abs(l.x1 - x_of(1950)), std::abs(l.x2 - x_of(1950))), 1.0);
    }
    EXPECT_TRUE(start);
    testsupport::expect_redraws_same(scand::ttresultd);
}

class TthhResultPage : public testsupport::TthhPage {
  protected:
    TthhResultPage() : TthhPage("tthhres") {}
};

TEST_F(TthhResultPage, MissingDawsonFileEndsTheStudy) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {testsupport::tthh_tree("00A", 1600, 400, false, 1),
                             testsupport::tthh_tree("U1", 1620, 380, true, 2),
                             testsupport::tthh_tree("U2", 1640, 360, false, 3)});
    answer(2);
    scand::ttresult(1);
    testsupport::expect_ended("TTHH", "../../clim/canada/dawsonCHTD.dat", "zzz.prn", scand::ttresultd);
}

// The trees end in 1999, both Dawson files run 1998-2005: two common years, each pair z-scored
// to -1/sqrt(2) and +1/sqrt(2) over them (the temperatures rise, so 1998 is the lower).
TEST_F(TthhResultPage, TwoCommonYearsAreZScored) {
    testsupport::write_tthh("../../raw/tthh/tthh_allm.raw",
                            {testsupport::tthh_tree("00A", 1600, 400, false, 1),
                             testsupport::tthh_tree("U1", 1620, 380, true, 2),
                             testsupport::tthh_tree("U2", 1640, 360, false, 3)});
    core::Mat1<double> v(8, 12);
    for (int r = 1; r <= 8; ++r)
        for (int m = 1; m <= 12; ++m)
            v(r, m) = 100.0 + 7.0 * r * r + m;
    for (auto path : {scand::tthh::kChtd, scand::tthh::kGhcn})
        ASSERT_TRUE(crcsutil::write_met(std::string(path), "Dawson test", 1998, 2005, v));
    const testsupport::Heard heard;
    scand::ttresult(1);
    ASSERT_EQ(scand::data.tthh_ready, scand::TthhReady::result);
    EXPECT_TRUE(heard.said().empty());
    const double z = 1.0 / std::sqrt(2.0);
    for (const auto& [s, c] : {std::pair{1, 13}, std::pair{4, 1}}) {
        SCOPED_TRACE(s);
        ASSERT_EQ(cly(s), 1999);
        const int r = 1998 - cfy(s) + 1, m = 1998 - mfy(c) + 1;
        const double lo = crn(r, s) < crn(r + 1, s) ? -z : z;
        EXPECT_NEAR(crn(r, s), lo, 1e-12);
        EXPECT_NEAR(crn(r + 1, s), -lo, 1e-12);
        EXPECT_EQ(okm(m, c), 1);
        EXPECT_EQ(okm(m + 1, c), 1);
        EXPECT_NEAR(met(m, c), -z, 1e-12);
        EXPECT_NEAR(met(m + 1, c), z, 1e-12);
    }
}

} // namespace
