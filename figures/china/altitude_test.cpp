// Altitude and growth rate: the pith-file name and tree-name rules, the straight line against
// an independent fit, the study's lines and report with the pith values left as the reader set
// them, a site without its pith file, a pith line split in two by a CR, and the figure drawn
// again the same.
#include "figures/china/altitude.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/china_sites_setup.h"
#include "testing/heard.h"

namespace {

using namespace detdata;

class ChinaAltitude : public chtest::ChinaStudy {
  protected:
    ChinaAltitude() : ChinaStudy("chinaalt") {}
};

TEST(ChinaAltitudeNames, TreeNameAndPithFileRules) {
    struct Match {
        const char* tree;
        const char* series;
        bool match;
    };
    const Match matches[] = {
        {"DLH01234  ", "DLH01234", true},  {"DLH0123X  ", "DLH0123-", true},
        {"DLH0123-  ", "DLH0123-", true},  {"DLH0123X  ", "DLH0123Y", false},
        {"DLH0124X  ", "DLH0123-", false}, {"DLH01     ", "DLH01", true},
        {"DLH012349 ", "DLH01234", true},
    };
    for (const Match& m : matches)
        EXPECT_EQ(china::alt_name_matches(m.tree, m.series), m.match) << m.tree << "|" << m.series;
    struct Name {
        const char* raw;
        const char* pith;
    };
    const Name names[] = {{"../../raw/bbb/DLHm.raw   ", "../../raw/bbb/DLHm.pth"},
                          {"ab.c.raw", "ab.c.pth"},
                          {"ab.raw", "ab.pth"},
                          {"a.raw", "a.pth"},
                          {"abcdef", "abpth"}};
    for (const Name& n : names)
        EXPECT_EQ(china::alt_file(n.raw, "pth"), n.pith) << n.raw;
    EXPECT_EQ(china::alt_file("x/QFm.raw", "PTH"), "x/QFm.PTH");
}

TEST(ChinaAltitudeTrend, LeastSquaresLine) {
    struct Case {
        std::vector<double> x, y;
    };
    const Case cases[] = {
        {{3812, 3900, 3950, 4010}, {0.9, 1.3, 1.1, 0.7}}, {{1, 2}, {5, 3}}, {{3400, 3400}, {1, 2}}};
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.x.size());
        core::Vec1<double> x(n), y(n), fit(n);
        double mx = 0, my = 0;
        for (int i = 1; i <= n; ++i) {
            x(i) = c.x[static_cast<std::size_t>(i - 1)];
            y(i) = c.y[static_cast<std::size_t>(i - 1)];
            mx += x(i) / n;
            my += y(i) / n;
        }
        double sxy = 0, sxx = 0;
        for (int i = 1; i <= n; ++i) {
            sxy += (x(i) - mx) * (y(i) - my);
            sxx += (x(i) - mx) * (x(i) - mx);
        }
        const double want_b = sxx > 0 ? sxy / sxx : 0.0, want_a = my - want_b * mx;
        double b = 9, a = 9;
        china::alt_trend(n, x, y, fit, b, a);
        EXPECT_NEAR(b, want_b, 1e-9);
        EXPECT_NEAR(a, want_a, 1e-6);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(fit(i), want_b * x(i) + want_a, 1e-6);
    }
}

const char* const kFiles[4] = {"raw/bbb/DLHm.raw", "raw/bbb/HYGm.raw", "raw/bbb/QFm.raw",
                               "raw/bbb/ZMSXm.raw"};
const std::vector<std::vector<int>> kAlts = {{3812, 3900, 3950}, {3400, 3450}, {3300, 3360}, {3500, 3520}};

// Each site's trees (1780 + 9 j, 120 rings) with a pith file giving pith year, distance and
// altitude; QF's second tree is named differently in its pith file.
void write_sites() {
    for (int k = 0; k < 4; ++k) {
        std::vector<chtest::Ser> trees;
        std::string pith;
        for (std::size_t j = 0; j < kAlts[static_cast<std::size_t>(k)].size(); ++j) {
            const std::string name = "S" + std::to_string(k) + "T" + std::to_string(j);
            const int fy0 = 1780 + 9 * static_cast<int>(j) + 4 * k;
            trees.push_back({name, fy0, chtest::wave(120, 400 + 90 * k + 150 * static_cast<int>(j), 1, 1)});
            pith += core::pad(k == 2 && j == 1 ? "OTHER" : name, 10) + core::fmt_i(fy0 - 20 - 3 * k, 6) +
                    core::fmt_f(1.5 + k, 8, 1) + core::fmt_i(kAlts[static_cast<std::size_t>(k)][j], 6) + "\n";
        }
        ttest::raw(kFiles[k], trees);
        const std::string raw = std::string("../../") + kFiles[k];
        std::ofstream(raw.substr(0, raw.size() - 3) + "pth") << pith;
    }
}

// The least-squares line of slot ys over the series lo..hi with an altitude, at the lowest and
// highest altitude.
void expect_line(int lo, int hi, int ys, double got0, double got1) {
    double n = 0, mx = 0, my = 0, x0 = 1e9, x1 = -1e9;
    for (int i = lo; i <= hi; ++i)
        if (okc(i, 20) == 1) {
            n += 1;
            mx += crn(i, 20);
            my += crn(i, ys);
            x0 = std::min(x0, crn(i, 20));
            x1 = std::max(x1, crn(i, 20));
        }
    mx /= n;
    my /= n;
    double sxy = 0, sxx = 0;
    for (int i = lo; i <= hi; ++i)
        if (okc(i, 20) == 1) {
            sxy += (crn(i, 20) - mx) * (crn(i, ys) - my);
            sxx += (crn(i, 20) - mx) * (crn(i, 20) - mx);
        }
    const double b = sxy / sxx;
    EXPECT_NEAR(got0, my + b * (x0 - mx), 1e-9);
    EXPECT_NEAR(got1, my + b * (x1 - mx), 1e-9);
}

TEST_F(ChinaAltitude, LinesReportAndThePithValuesOfTheReader) {
    write_sites();
    // The reader's pith years and distances, for comparison.
    study::empty_store();
    answer(1); // the reader's "7Pith " message
    for (const char* f : kFiles)
        ASSERT_TRUE(stand::read_rft(std::string("../../") + f));
    std::vector<int> pith;
    std::vector<double> dist;
    for (int i = 1; i <= nc; ++i) {
        pith.push_back(pth(i));
        dist.push_back(pthr(i));
    }
    gfx::erase();
    answer(2); // the reader's "7Pith " message and the study's
    gfx::test::click(2800, 50);
    china::chinav(40, 3);
    ASSERT_EQ(nc, 9);
    // The reader's message on the pith years, then the study's on the altitudes.
    const std::string pith7 = "7Pith OTHER        tree S2T1        " + core::pad("../../raw/bbb/QFm.pth", 60);
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{pith7, pith7}));
    for (int i = 1; i <= nc; ++i) {
        EXPECT_EQ(pth(i), pith[static_cast<std::size_t>(i - 1)]);
        EXPECT_EQ(pthr(i), dist[static_cast<std::size_t>(i - 1)]);
    }
    // Altitudes, relative altitudes (site bases 3900, 3400, 3350, 3500), mean widths.
    const int base[4] = {3900, 3400, 3350, 3500};
    int i = 0;
    for (int k = 0; k < 4; ++k)
        for (int a : kAlts[static_cast<std::size_t>(k)]) {
            ++i;
            EXPECT_EQ(crn(i, 20), a);
            EXPECT_EQ(crn(i, 40), a - base[k]);
            double sum = 0;
            for (int r = 0; r < yr(i); ++r)
                sum += x(ad(i) + r);
            EXPECT_NEAR(crn(i, 10), sum / yr(i), 1e-12);
        }
    EXPECT_EQ(num(2, 10), 3);
    EXPECT_EQ(num(5, 10), 9);
    // Lines: DLH alone, then the three other sites together.
    EXPECT_EQ(crn(1, 28), 3812);
    EXPECT_EQ(crn(2, 28), 3950);
    EXPECT_EQ(crn(1, 29), 3300);
    EXPECT_EQ(crn(2, 29), 3520);
    expect_line(1, 3, 21, crn(3, 28), crn(4, 28));
    expect_line(1, 3, 10, crn(5, 28), crn(6, 28));
    expect_line(4, 9, 21, crn(3, 29), crn(4, 29));
    expect_line(4, 9, 10, crn(5, 29), crn(6, 29));
    std::vector<std::string> want;
    for (int s : {28, 29}) {
        std::string l;
        for (int r = 1; r <= 6; ++r)
            l += core::fmt_f(crn(r, s), 10, 2);
        want.push_back(l);
    }
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), want);
    // Panels 1 and 2 span the altitudes 3300 to 3950: the lowest tree's circles (QF, colour 12)
    // sit on the frames' left edge, the highest one's (DLH, colour 9) on the right.
    // (Circles are clipped at the frame: their centre is found from the unclipped side and the
    // radius of a circle inside.)
    std::vector<gfx::test::Fill> fills;
    for (const auto& f : gfx::test::fills())
        if ((f.colour == 9 || f.colour == 2 || f.colour == 12 || f.colour == 11) && !f.x.empty() &&
            *std::max_element(f.x.begin(), f.x.end()) - *std::min_element(f.x.begin(), f.x.end()) < 20)
            fills.push_back(f);
    ASSERT_EQ(fills.size(), 18u); // panels 1 and 2 (panel 3's circles are wider)
    const auto [l2, h2] = std::minmax_element(fills[1].x.begin(), fills[1].x.end());
    const double rx = (*h2 - *l2) / 2;
    int left = 0, right = 0;
    for (std::size_t k = 0; k < 18; ++k) {
        const auto [lo, hi] = std::minmax_element(fills[k].x.begin(), fills[k].x.end());
        left += fills[k].colour == 12 && std::abs(*hi - rx - 200) < 0.01;
        right += fills[k].colour == 9 && std::abs(*lo + rx - 2400) < 0.01;
    }
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2);
    testsupport::expect_captions(
        {{"DLH", 2520, 240, 9}, {"HYGm", 2520, 280, 2}, {"QFm", 2520, 320, 12}, {"ZMSXm", 2520, 360, 11}});
    gfx::erase();
    china::bbb_altd();
    chtest::expect_same_redraw(china::bbb_altd);
}

// A line of a site's pith file split in two by a CR (a lone CR ends a line), wherever the split
// falls, in the altitude's columns too, in a file of LF or CR LF lines: the raw reader and the
// altitude reader each read it as one line and say so with the file and line; every tree takes
// the pith year, distance and altitude written for it.
TEST_F(ChinaAltitude, ALineSplitByACRIsReadAsOneAndSaid) {
    write_sites();
    const std::string raw = "../../raw/bbb/DLHm.raw", pfile = "../../raw/bbb/DLHm.pth";
    const std::vector<std::string> lines = testsupport::lines_of(pfile);
    ASSERT_EQ(lines.size(), 3u);
    ASSERT_EQ(lines[1].size(), 30u);
    const std::string said =
        pfile +
        " line 2 - S0T1: line 3 goes on with it (a line split in two: a CR inside it?), read as one line";
    for (const std::size_t cut : {2, 10, 14, 21, 24, 27}) {
        for (const char* end : {"\n", "\r\n"}) {
            SCOPED_TRACE("split at " + std::to_string(cut) + (end[0] == '\r' ? " in CR LF" : " in LF"));
            std::ofstream(pfile, std::ios::binary) << lines[0] + end + lines[1].substr(0, cut) + "\r" +
                                                          lines[1].substr(cut) + end + lines[2] + end;
            gfx::test::clear_script();
            study::empty_store();
            answer(8); // two boxes due; more answered, so that a fault shows its values
            testsupport::Heard heard;
            ASSERT_TRUE(stand::read_rft(raw));
            ASSERT_EQ(nc, 3);
            core::Vec1<int> alt(nc), has(nc);
            china::read_alt(raw, 1, nc, alt, has);
            for (int i = 1; i <= 3; ++i) {
                EXPECT_EQ(has(i), 1) << i;
                EXPECT_EQ(alt(i), kAlts[0][static_cast<std::size_t>(i - 1)]) << i;
                EXPECT_EQ(pth(i), 1760 + 9 * (i - 1)) << i;
                EXPECT_DOUBLE_EQ(pthr(i), 15.0) << i;
            }
            EXPECT_EQ(heard.said(), (std::vector<std::string>{said, said}));
        }
    }
}

TEST_F(ChinaAltitude, ASiteWithoutItsPithFileGoesOn) {
    write_sites();
    std::filesystem::remove("../../raw/bbb/ZMSXm.pth");
    std::filesystem::remove("../../raw/bbb/DLHm.pth");
    // DLH with one altitude only: its group has no line.
    std::ofstream("../../raw/bbb/DLHm.PTH")
        << core::pad("S0T0", 10) + core::fmt_i(1700, 6) + core::fmt_f(1, 8, 1) + core::fmt_i(3800, 6) + "\n";
    answer(7);
    china::bbb_alt();
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(nc, 9);
    const auto msgs = testsupport::messages();
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Pith file not found ../../raw/bbb/ZMSXm.raw"), msgs.end());
    EXPECT_NE(std::find(msgs.begin(), msgs.end(), "4 trees without altitude are left out"), msgs.end());
    EXPECT_EQ(okc(1, 20), 1);
    EXPECT_EQ(crn(1, 20), 3800);
    EXPECT_EQ(okc(2, 20), 0); // lines past the end of DLH's file
    EXPECT_EQ(okc(8, 20), 0);
    EXPECT_EQ(okc(9, 20), 0);
    EXPECT_EQ(okc(1, 28), 0);
    EXPECT_EQ(testsupport::lines_of("zzz.prn")[0],
              "      0.00      0.00      0.00      0.00      0.00      0.00");
    expect_line(4, 9, 21, crn(3, 29), crn(4, 29));
    EXPECT_EQ(crn(2, 29), 3450);

    // Two altitudes in DLH's file, the fewest: its group's lines run through both trees.
    std::ofstream("../../raw/bbb/DLHm.PTH") << core::pad("S0T0", 10) + core::fmt_i(1700, 6) +
                                                   core::fmt_f(1, 8, 1) + core::fmt_i(3800, 6) + "\n" +
                                                   core::pad("S0T1", 10) + core::fmt_i(1700, 6) +
                                                   core::fmt_f(1, 8, 1) + core::fmt_i(3900, 6) + "\n";
    gfx::erase();
    answer(7);
    china::bbb_alt();
    EXPECT_EQ(okc(1, 28), 1);
    EXPECT_EQ(crn(1, 28), 3800);
    EXPECT_EQ(crn(2, 28), 3900);
    expect_line(1, 3, 21, crn(3, 28), crn(4, 28));
    expect_line(1, 3, 10, crn(5, 28), crn(6, 28));
}

} // namespace
