// The sloping-versus-horizontal studies and the curve-type statistics on small raw files: group
// membership, group means against an independent computation, the smoothed chronologies, empty
// groups, the reports byte for byte and the figure through the display list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/div_trees.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"

namespace {

using namespace detdata;
using testsupport::shaped;

class CanExp : public testsupport::SetPage {
  protected:
    CanExp() : SetPage("can_exp", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
    // The list of one file, the current entry.
    static void list(const std::string& file) {
        study::set_path(1, file);
        study::set_label(1, "Site one");
        nfil = 1;
        cf = 1;
    }
};

// Types 2 (E1, E2), 4 (A1) and 5 (U1, U2); no horizontal tree before 1921.
const std::string kSite = shaped("E1", 1901, 1990, 'e') + shaped("U1", 1921, 2000, 'u') +
                          shaped("A1", 1941, 2000, 'a') + shaped("E2", 1911, 2000, 'e') +
                          shaped("U2", 1931, 1995, 'u');

// The chronology of `file` under idt and sfo as can_exp runs them, smoothed at 20 years.
std::vector<double> smoothed_chronology(const std::string& file, int code, int sf) {
    crcsutil::det_default();
    sfono = 5;
    sfo = sf;
    idt = code;
    cf = 7;
    study::empty_store();
    EXPECT_TRUE(stand::read_rft(file));
    stand::detrend();
    study::smooth_slot(7, 7, 20);
    return std::vector<double>(&crn(1, 7), &crn(1, 7) + cyr(7));
}

TEST_F(CanExp, GroupsByFinalTypeSmoothedOverTheirOwnYears) {
    fixtures::write_file("site.raw", kSite);
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const std::vector<double> spline = smoothed_chronology("site.raw", -66, kind);
        // The spline run's indices, kept here as the study keeps them.
        std::vector<double> spline_dx(&dx(1), &dx(1) + pool_used());
        const std::vector<double> nexp = smoothed_chronology("site.raw", 2, kind);
        list("site.raw");
        plot::can_exp(kind);
        ASSERT_EQ(nc, 5);
        EXPECT_EQ((std::vector<int>{jdt(1), jdt(2), jdt(3), jdt(4), jdt(5)}),
                  (std::vector<int>{2, 5, 4, 2, 5}));
        ASSERT_EQ(cyr(1), 100);
        for (int t = 1; t <= 100; ++t) {
            ASSERT_NEAR(crn(t, 1), nexp[static_cast<std::size_t>(t - 1)], 1e-12) << t;
            ASSERT_NEAR(crn(t, 11), spline[static_cast<std::size_t>(t - 1)], 1e-12) << t;
        }
        // Each group's mean by year over its members, then the 20-year spline over its years.
        const struct {
            int column, spline_column, slot, first, last;
            std::vector<int> members;
        } groups[] = {{4, 14, 2, 1901, 2000, {1, 3, 4}}, {5, 15, 3, 1921, 2000, {2, 5}}};
        for (const auto& g : groups) {
            EXPECT_EQ(cfy(g.slot), g.first);
            EXPECT_EQ(cly(g.slot), g.last);
            const int s = g.first - 1900, n = g.last - g.first + 1;
            ASSERT_EQ(cyr(g.slot), n);
            core::Vec1<double> mean(n), mean_spline(n), want(n), want_spline(n);
            for (int j = 1; j <= n; ++j) {
                int count = 0;
                for (int i : g.members) {
                    const int r = g.first + j - 1 - fy(i) + 1;
                    if (r >= 1 && r <= yr(i)) {
                        mean(j) += dx(ring_pos(i, r));
                        mean_spline(j) += spline_dx[static_cast<std::size_t>(ring_pos(i, r) - 1)];
                        ++count;
                    }
                }
                ASSERT_EQ(num(s + j - 1, g.column), count);
                ASSERT_EQ(num(j, g.slot), count);
                mean(j) /= count;
                mean_spline(j) /= count;
            }
            stand::splinet(n, mean, 20, want);
            stand::splinet(n, mean_spline, 20, want_spline);
            for (int j = 1; j <= n; ++j) {
                ASSERT_NEAR(crn(s + j - 1, g.column), want(j), 1e-9) << j;
                ASSERT_NEAR(crn(s + j - 1, g.spline_column), want_spline(j), 1e-9) << j;
                ASSERT_NEAR(crn(j, g.slot), want(j), 1e-9) << j;
            }
            if (s > 1) // before the group's years: missing
                EXPECT_EQ(okc(s - 1, g.column), 0);
        }
        // "Col.prn": the header, then row 1901 (no horizontal tree yet) byte for byte.
        const auto col = testsupport::lines_of("Col.prn");
        ASSERT_EQ(col.size(), 108u);
        EXPECT_EQ(col[0], " " + core::pad(sfolab(kind), 14) + core::pad("site.raw", 60));
        EXPECT_EQ(col[1], "");
        EXPECT_EQ(col[2], "1st All trees");
        EXPECT_EQ(col[7], "6th Spline Horizontal Detrend");
        EXPECT_EQ(col[8], fixtures::fmt("%5d%6d%8.3f%6d%8.3f%6d%8.3f%6d%8.3f%6d%8.3f%6d%8.3f", 1901,
                                        num(1, 1), crn(1, 1), 1, crn(1, 4), 0, 0.0, num(1, 11), crn(1, 11), 1,
                                        crn(1, 14), 0, 0.0));
        EXPECT_EQ(core::rtrim(cnam(2)), "site.raw");
    }
}

TEST_F(CanExp, GroupWithoutMembersLeavesItsPanelsEmpty) {
    fixtures::write_file("slopes.raw", shaped("E1", 1901, 1990, 'e') + shaped("A1", 1941, 2000, 'a') +
                                           shaped("E2", 1911, 2000, 'e'));
    list("slopes.raw");
    nfil = kListCap; // no room after the list: the figure still names the file
    cnam(kListCap) = "last.raw";
    plot::can_exp(1);
    EXPECT_EQ(cyr(3), 0);
    EXPECT_EQ(core::rtrim(cnam(kListCap)), "last.raw");
    for (int t = 1; t <= cyr(1); ++t)
        ASSERT_EQ(okc(t, 5) + okc(t, 15) + num(t, 5) + num(t, 15), 0);
    gfx::erase();
    plot::can_expd();
    testsupport::expect_captions({{"NEXP Chronology", 215, 175, 15, 22},
                                  {"Spline Chronology", 1200, 175, 11},
                                  {"Sig Free Off", 215, 110, 15},
                                  {"slopes.raw", 680, 110, 15},
                                  {"Sloping detrend", 215, 495, 9},
                                  {"Horizontal detrend", 215, 815, 12}});
    for (int p = 1; p <= 5; ++p)
        EXPECT_TRUE(ytest::framed(200, 2600, 150 + 320 * (p - 1), 460 + 320 * (p - 1))) << p;
    EXPECT_EQ(ytest::colours_in(790, 1100), (std::set<int>{}));
    EXPECT_EQ(ytest::colours_in(1430, 1740), (std::set<int>{9}));
    // Drawn from the bank alone.
    const ytest::Page first;
    nc = 0;
    gfx::erase();
    plot::can_expd();
    EXPECT_TRUE(ytest::Page() == first);
}

TEST_F(CanExp, SwitchingSeriesIsSloping) {
    fixtures::write_file("switch.raw", testsupport::switching_trees());
    list("switch.raw");
    plot::can_exp(2);
    ASSERT_EQ(jdt(1), -66);
    const int horizontal = (jdt(2) == 5) + (jdt(3) == 5);
    EXPECT_EQ(num(10, 4), 3 - horizontal); // 2010: all three present
    EXPECT_EQ(num(10, 5), horizontal);
}

TEST_F(CanExp, MissingFileEndsTheStudy) {
    list("none.raw");
    answer(2);
    plot::can_exp(1);
    testsupport::expect_ended("Site", "none.raw", "Col.prn", [] { plot::can_expd(); });
}

// Type counts per file and per series, the summary rounding the mean ring count half away from
// zero (90 and 91 rings: 91), a file adding no series and a type without trees.
TEST_F(CanExp, DivergenceStatisticsByteForByte) {
    fixtures::write_file("one.raw", shaped("E1", 1901, 1990, 'e') + shaped("A1", 1941, 2000, 'a'));
    fixtures::write_file("two.raw", shaped("E2", 1910, 2000, 'e'));
    fixtures::write_file("empty.raw", "");
    study::set_path(1, "one.raw");
    study::set_path(2, "empty.raw");
    study::set_path(3, "two.raw");
    study::set_label(1, "First");
    study::set_label(2, "Nothing");
    study::set_label(3, "Third");
    nfil = 3;
    answer(1); // the empty file's message
    plot::div_stats();
    ASSERT_EQ(nc, 3);
    ASSERT_EQ((std::vector<int>{jdt(1), jdt(2), jdt(3)}), (std::vector<int>{2, 4, 2}));
    const auto mean_width = [](int i) {
        double s = 0.0;
        for (int r = 1; r <= yr(i); ++r)
            s += x(ring_pos(i, r));
        return s / yr(i);
    };
    const std::vector<std::string> want{
        "Cores    Neg   Line  Horiz",
        "    2      1      1      0  First               ",
        "    0      0      0      0  Nothing             ",
        "    1      1      0      0  Third               ",
        "",
        fixtures::fmt("E1          1 1901 1990   90%7.2f   2", mean_width(1)),
        fixtures::fmt("A1          1 1941 2000   60%7.2f   4", mean_width(2)),
        fixtures::fmt("E2          3 1910 2000   91%7.2f   2", mean_width(3)),
        "",
        "Detrend       Trees   Mn Age  Mn Ring",
        fixtures::fmt("NEXP              2       91%9.2f", (mean_width(1) + mean_width(3)) / 2),
        fixtures::fmt("Sloping           1       60%9.2f", mean_width(2)),
        "Horizontal        0        0     0.00",
    };
    EXPECT_EQ(testsupport::lines_of("DivStats.prn"), want);
}

} // namespace
