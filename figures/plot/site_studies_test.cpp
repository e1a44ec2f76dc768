// The split studies and the oak group separation study on small raw files: which trees each half
// keeps, the smoothing stiffness, the group and pair means against an independent computation,
// gap years, the reports byte for byte, missing input, and the figures through the display list.
#include "figures/plot/site_studies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/layout_check.h"
#include "testing/set_page.h"
#include "utils/options_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// A tree of constant width w (0.01 mm) from fy to ly, with a little year-to-year wobble so the
// detrending has a signal; a missing ring (-9990 in thousandths) at year `gap` when given.
std::string tree(const std::string& name, int fy, int ly, int w, int gap = 0) {
    std::vector<int> v;
    for (int y = fy; y <= ly; ++y)
        v.push_back(y == gap ? -9990 : w * 10 + (y % 7) * w - 3 * w + (y - fy) / 3);
    return fixtures::tucson(name, fy, v, -9999);
}

class SitePage : public testsupport::SetPage {
  protected:
    SitePage() : SetPage("site_studies", core::Program::sylvor, {"raw/bax_oak", "a/b/Plot"}, plot::reset) {}

    // Texts and lines of the page after `draw`.
    static std::pair<std::vector<gfx::test::Text>, std::vector<gfx::test::Line>> drawn(void (*draw)(int),
                                                                                       int k) {
        gfx::erase();
        draw(k);
        return {gfx::test::texts(), gfx::test::lines()};
    }
};

// ---- splits

// Five trees over 1901-2000 of widths 1 to 5 mm in a shuffled order: the fastest half is E and
// D, the slowest A and B, C (the middle) in neither. D has a missing ring in 1950.
void write_five(const std::string& path) {
    fixtures::write_file(path, tree("TC", 1901, 2000, 300) + tree("TE", 1901, 2000, 500) +
                                   tree("TA", 1901, 2000, 100) + tree("TD", 1901, 2000, 400, 1950) +
                                   tree("TB", 1901, 2000, 200));
}

// The chronology that fs_sep's options give for the trees of `text` alone, smoothed as fs_sep does.
std::vector<double> alone(const std::string& text) {
    fixtures::write_file("alone.raw", text);
    crcsutil::det_default();
    idt = -2;
    cf = 3;
    study::empty_store();
    EXPECT_TRUE(stand::read_rft("alone.raw"));
    stand::detrend();
    study::smooth_slot(3, 3, plot::split_stiffness(cyr(3)));
    return std::vector<double>(&crn(1, 3), &crn(1, 3) + cyr(3));
}

TEST(SplitStiffness, TwentiethOfTheLengthAtLeastThirty) {
    const int cases[][2] = {{100, 30}, {599, 30}, {600, 30}, {619, 30}, {620, 31}, {1000, 50}, {1999, 99}};
    for (const auto& c : cases)
        EXPECT_EQ(plot::split_stiffness(c[0]), c[1]) << c[0];
}

TEST_F(SitePage, SeparatedHalvesLeaveTheMiddleTreeOutAndKeepTheirOwnFlags) {
    write_five("five.raw");
    const std::string a = tree("TA", 1901, 2000, 100), b = tree("TB", 1901, 2000, 200);
    const std::string d = tree("TD", 1901, 2000, 400, 1950), e = tree("TE", 1901, 2000, 500);
    const std::vector<double> fast = alone(e + d), slow = alone(a + b);
    study::set_path(2, "five.raw");
    study::set_label(2, "Five trees");
    cf = 2;
    plot::fs_sep(1);
    EXPECT_EQ(cf, 2);
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(nc, 2); // the second group is left in the store
    EXPECT_EQ(core::rtrim(nam(1)), "TA");
    EXPECT_EQ(core::rtrim(nam(2)), "TB");
    ASSERT_EQ(cyr(1), 100);
    ASSERT_EQ(cyr(2), 100);
    EXPECT_EQ(cfy(1), 1901);
    for (int r = 1; r <= 100; ++r) {
        EXPECT_NEAR(crn(r, 1), fast[static_cast<std::size_t>(r - 1)], 1e-9) << r;
        EXPECT_NEAR(crn(r, 2), slow[static_cast<std::size_t>(r - 1)], 1e-9) << r;
    }
    EXPECT_EQ(num(50, 1), 1); // D's missing ring stays missing after it moved down
    EXPECT_EQ(num(49, 1), 2);
}

TEST_F(SitePage, TogetherHalvesAverageTheIndicesOfOneRunAndEmptyTheBank) {
    // Fastest half E (1901-1940) and D (1961-2000): no tree of it in 1941-1960.
    fixtures::write_file("gap.raw", tree("TC", 1901, 2000, 300) + tree("TE", 1901, 1940, 500) +
                                        tree("TA", 1901, 2000, 100) + tree("TD", 1961, 2000, 400) +
                                        tree("TB", 1901, 2000, 200));
    crn(5, 50) = 2.0;
    cyr(50) = 9;
    study::set_path(1, "gap.raw");
    cf = 1;
    plot::fs_tog(2);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(nc, 5);
    EXPECT_EQ(crn(5, 50), 0.0);
    EXPECT_EQ(cyr(50), 0);
    EXPECT_EQ(cyr(8), 100);
    // The fastest half's mean by year from the run's indices, then smoothed at 30 years.
    std::map<std::string, int> by_name;
    for (int i = 1; i <= nc; ++i)
        by_name[core::rtrim(nam(i))] = i;
    std::vector<double> mean(100, 0.0);
    std::vector<int> count(100, 0);
    for (const char* t : {"TE", "TD"}) {
        const int i = by_name[t];
        for (int k = 1; k <= yr(i); ++k) {
            mean[static_cast<std::size_t>(fy(i) + k - 1 - 1901)] += dx(ad(i) + k - 1);
            ++count[static_cast<std::size_t>(fy(i) + k - 1 - 1901)];
        }
    }
    core::Vec1<double> m(100), g(100);
    core::Vec1<int> ok(100);
    for (int r = 1; r <= 100; ++r) {
        const auto j = static_cast<std::size_t>(r - 1);
        ok(r) = count[j] > 0 ? 1 : 0;
        m(r) = count[j] > 0 ? mean[j] / count[j] : 0.0;
    }
    stand::spline_miss(100, m, 30, g, ok);
    ASSERT_EQ(cfy(1), 1901);
    ASSERT_EQ(cyr(1), 100);
    for (int r = 1; r <= 100; ++r) {
        EXPECT_EQ(num(r, 1), count[static_cast<std::size_t>(r - 1)]) << r;
        EXPECT_EQ(okc(r, 1), ok(r)) << r;
        if (ok(r) == 1)
            EXPECT_NEAR(crn(r, 1), g(r), 1e-9) << r;
    }
    EXPECT_EQ(okc(50, 1), 0); // a year without members is missing, not 0
}

TEST_F(SitePage, SplitOfOneTreeLeavesBothHalvesEmpty) {
    fixtures::write_file("one.raw", tree("TA", 1901, 2000, 100));
    study::set_path(1, "one.raw");
    cf = 1;
    plot::fs_tog(4);
    EXPECT_EQ(cyr(8), 100);
    for (int s : {1, 2}) {
        EXPECT_EQ(cyr(s), 0) << s;
        EXPECT_EQ(num(1, s), 0) << s;
    }
    plot::fs_sep(5);
    EXPECT_EQ(cyr(1), 0);
    EXPECT_EQ(cyr(2), 0);
    EXPECT_TRUE(testsupport::messages().empty());
}

TEST_F(SitePage, SplitOfAMissingFileEndsTheStudy) {
    study::set_path(1, "none.raw");
    cf = 1;
    answer(2);
    plot::fs_sep(3);
    testsupport::expect_ended("Site", "none.raw", "zzz.prn", [] { plot::fs_sepd(3); });
    EXPECT_EQ(cf, 1);
}

TEST_F(SitePage, SplitFigureLegendsByArgument) {
    for (int s : {1, 2}) {
        cfy(s) = s == 1 ? 1901 : 1951;
        cyr(s) = s == 1 ? 100 : 50;
        cly(s) = 2000;
        for (int r = 1; r <= cyr(s); ++r) {
            crn(r, s) = 1.0;
            okc(r, s) = 1;
            num(r, s) = 3;
        }
    }
    study::set_label(4, "My site");
    cf = 4;
    plot::data.splits_ready = true;
    // k, first legend, second legend, title.
    const struct {
        int k;
        const char *first, *second, *title;
    } cases[] = {
        {1, "Fastest Trees", "Slowest Trees", "Separate RCS Chronologies"},
        {2, "Fastest Trees", "Slowest Trees", "Together RCS Chronologies"},
        {3, "Youngest Trees", "Oldest Trees", "Separate RCS Chronologies"},
        {4, "Youngest Trees", "Oldest Trees", "Together RCS Chronologies"},
        {5, "Smallest Trees", "Largest Trees", "Separate RCS Chronologies"},
        {6, "Smallest Trees", "Largest Trees", "Together RCS Chronologies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        const auto first = drawn(plot::fs_sepd, c.k);
        const auto legends = gfx::test::texts_with(c.first);
        ASSERT_EQ(legends.size(), 2u);
        EXPECT_EQ(legends[0].x, 1190); // 200 + 45 * 2200 / 100
        EXPECT_EQ(legends[0].y, 140);
        EXPECT_EQ(legends[0].colour, 9);
        EXPECT_EQ(legends[1].x, 2070);
        EXPECT_EQ(legends[1].colour, 8);
        testsupport::expect_captions(
            {{c.second, 1630, 140, 12, 22}, {c.title, 530, 140, 15}, {"My site", 205, 140, 15}});
        // The second half starts at 1951 on an axis of 1901-2000, in width 4.
        bool second = false;
        for (const auto& l : gfx::test::lines())
            if (l.colour == 12 && l.width == 4 && std::abs(l.x1 - (200 + 50.0 * 2200 / 99)) < 1.0)
                second = true;
        EXPECT_TRUE(second);
        const auto again = drawn(plot::fs_sepd, c.k);
        EXPECT_EQ(again.second.size(), first.second.size());
    }
}

// ---- the oak groups

class OakPage : public SitePage {
  protected:
    void SetUp() override {
        SitePage::SetUp();
        // Historic high: two trees with no ring of the group in 1240-1244; historic low one tree
        // from 1230; living high and low from 1300 and 1310 to 1400.
        fixtures::write_file("../../raw/bax_oak/histhigh.raw",
                             tree("HH1", 1201, 1239, 150) + tree("HH2", 1245, 1290, 160));
        fixtures::write_file("../../raw/bax_oak/histlow.raw", tree("HL1", 1230, 1300, 90));
        fixtures::write_file("../../raw/bax_oak/livhigh.raw",
                             tree("LH1", 1300, 1400, 170) + tree("LH2", 1320, 1400, 140));
        fixtures::write_file("../../raw/bax_oak/livlow.raw", tree("LL1", 1310, 1400, 80));
    }
};

// Slot s's group means by position (1 = 1201) from the pool's indices of series first..last.
void expect_group(int s, int first, int last) {
    std::vector<double> sum(200, 0.0);
    std::vector<int> count(200, 0);
    int lo = 1000, hi = 0;
    for (int i = first; i <= last; ++i) {
        lo = std::min(lo, fy(i) - 1200);
        hi = std::max(hi, ly(i) - 1200);
        for (int k = 1; k <= yr(i); ++k)
            if (xok(ad(i) + k - 1) == 1) {
                sum[static_cast<std::size_t>(fy(i) + k - 1 - 1201)] += dx(ad(i) + k - 1);
                ++count[static_cast<std::size_t>(fy(i) + k - 1 - 1201)];
            }
    }
    EXPECT_EQ(cfy(s), lo);
    EXPECT_EQ(cly(s), hi);
    EXPECT_EQ(cyr(s), hi - lo + 1);
    for (int p = lo; p <= hi; ++p)
        EXPECT_EQ(num(p, s), count[static_cast<std::size_t>(p - 1)]) << s << " " << p;
}

TEST_F(OakPage, SeparationMeansAgainstAnIndependentSum) {
    plot::baxsep();
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(nc, 6);
    ASSERT_EQ(cfy(1), 1201);
    ASSERT_EQ(cyr(1), 200);
    expect_group(2, 1, 2);
    expect_group(3, 3, 3);
    expect_group(4, 4, 5);
    expect_group(5, 6, 6);
    // The gap years 1240-1244 are missing in slot 2.
    for (int p = 40; p <= 44; ++p) {
        EXPECT_EQ(num(p, 2), 0);
        EXPECT_EQ(okc(p, 2), 0);
    }
    // The unsmoothed means: each group, then the count-weighted pairs; smoothed at 40 years.
    std::vector<double> mean[8];
    std::vector<int> cnt[8];
    for (int s = 2; s <= 7; ++s) {
        mean[s].assign(201, 0.0);
        cnt[s].assign(201, 0);
    }
    const int groups[4][2] = {{1, 2}, {3, 3}, {4, 5}, {6, 6}};
    for (int g = 0; g < 4; ++g)
        for (int i = groups[g][0]; i <= groups[g][1]; ++i)
            for (int k = 1; k <= yr(i); ++k) {
                const auto p = static_cast<std::size_t>(fy(i) + k - 1 - 1200);
                mean[g + 2][p] += dx(ad(i) + k - 1);
                ++cnt[g + 2][p];
            }
    for (int s = 2; s <= 5; ++s)
        for (std::size_t p = 1; p <= 200; ++p)
            if (cnt[s][p] > 0)
                mean[s][p] /= cnt[s][p];
    for (int pair = 6; pair <= 7; ++pair) {
        const int a = pair == 6 ? 2 : 4, b = a + 1;
        for (std::size_t p = 1; p <= 200; ++p) {
            cnt[pair][p] = cnt[a][p] + cnt[b][p];
            if (cnt[pair][p] > 0)
                mean[pair][p] = (cnt[a][p] * mean[a][p] + cnt[b][p] * mean[b][p]) / cnt[pair][p];
        }
    }
    // A year of one group only takes its mean: 1231 in the historic pair is HH1 and HL1, 1291-1300
    // HL1 alone.
    EXPECT_EQ(mean[6][95], mean[3][95]);
    const int span6[2] = {1, 100}, span7[2] = {100, 200};
    EXPECT_EQ(cfy(6), span6[0]);
    EXPECT_EQ(cly(6), span6[1]);
    EXPECT_EQ(cfy(7), span7[0]);
    EXPECT_EQ(cly(7), span7[1]);
    for (int s = 2; s <= 7; ++s) {
        const int lo = cfy(s), n = cyr(s);
        core::Vec1<double> v(n), g(n);
        core::Vec1<int> ok(n);
        for (int j = 1; j <= n; ++j) {
            const auto p = static_cast<std::size_t>(lo + j - 1);
            v(j) = mean[s][p];
            ok(j) = cnt[s][p] > 0 ? 1 : 0;
        }
        stand::spline_miss(n, v, 40, g, ok);
        for (int j = 1; j <= n; ++j) {
            const int p = lo + j - 1;
            EXPECT_EQ(num(p, s), cnt[s][static_cast<std::size_t>(p)]) << s << " " << p;
            if (ok(j) == 1)
                EXPECT_NEAR(crn(p, s), g(j), 1e-9) << s << " " << p;
        }
    }
}

std::string row(int year, const std::vector<std::pair<int, double>>& cols, int w = 5) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*d", w, year);
    std::string r = buf;
    for (const auto& [n, v] : cols) {
        std::snprintf(buf, sizeof buf, "%6d%8.3f", n, v);
        r += buf;
    }
    return r;
}

TEST_F(OakPage, SeparationReportsByteForByte) {
    nfil = 3; // the entry after it is the last group's, which the study wrote
    plot::baxsep();
    // Position p of slot s: count and value where the slot has a value there, else 0 and 0.000.
    const auto at = [](int s, int p) -> std::pair<int, double> {
        const bool in = s == 1 ? p <= cyr(1) : (p >= cfy(s) && p <= cly(s));
        return in && okc(p, s) == 1 ? std::make_pair(num(p, s), crn(p, s)) : std::make_pair(0, 0.0);
    };
    std::vector<std::string> col = {" Sig Free On ../../raw/bax_oak/livlow.raw",
                                    "",
                                    " 1Full CRN            ",
                                    " 2Historic high       ",
                                    " 3Historic low        ",
                                    " 4Living high         ",
                                    " 5Living low          ",
                                    " 6Historic            ",
                                    " 7Living              "};
    for (int p = 1; p <= 200; ++p) {
        std::vector<std::pair<int, double>> cols;
        for (int s = 1; s <= 7; ++s)
            cols.push_back(at(s, p));
        col.push_back(row(1200 + p, cols));
    }
    EXPECT_EQ(testsupport::lines_of("Col.prn"), col);
    EXPECT_EQ(at(2, 42).first, 0);                 // the gap year 1242: count 0
    EXPECT_EQ(at(3, 150), std::make_pair(0, 0.0)); // past historic low's end
    // zzz.prn: slot, first, last, length, series through its group, value at 1100 (none here).
    const std::vector<std::string> zzz = {
        "     1  1201  1400   200     0   0.000", "     2     1    90    90     2   0.000",
        "     3    30   100    71     3   0.000", "     4   100   200   101     5   0.000",
        "     5   110   200    91     6   0.000", "     6     1   100   100     0   0.000",
        "     7   100   200   101     0   0.000"};
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), zzz);
    // With the list full, no list name past the table is read.
    nfil = kListCap;
    plot::baxsep();
    EXPECT_EQ(testsupport::lines_of("Col.prn").at(0), " Sig Free On");
}

TEST_F(OakPage, SeparationEndsOnAMissingGroupFile) {
    fs::remove("../../raw/bax_oak/livhigh.raw");
    answer(2);
    plot::baxsep();
    testsupport::expect_ended("Site", "../../raw/bax_oak/livhigh.raw", "Col.prn", [] { plot::baxsepd(); });
    EXPECT_FALSE(fs::exists("zzz.prn"));
}

TEST_F(OakPage, SeparationFigureDrawsFromTheBankAlone) {
    plot::baxsep();
    const auto first = drawn(plot::baxsepd, 0);
    testsupport::expect_captions({{"Historic high", 650, 175, 11, 22},
                                  {"Historic low", 1100, 175, 12},
                                  {"Living high", 1550, 175, 9},
                                  {"Living low", 2000, 175, 6},
                                  {"Full CRN", 215, 745, 15},
                                  {"Historic", 800, 745, 12},
                                  {"Living", 1300, 745, 9}});
    // x from 1201 to 1400 over 200..2600: no historic-high line crosses the gap 1240-1244.
    const double x1240 = 200 + (1240 - 1201) * 2400.0 / 199, x1244 = 200 + (1244 - 1201) * 2400.0 / 199;
    bool gap_crossed = false, any = false;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 11) {
            any = true;
            if (std::min(l.x1, l.x2) < x1244 - 0.5 && std::max(l.x1, l.x2) > x1240 + 0.5)
                gap_crossed = true;
        }
    EXPECT_TRUE(any);
    EXPECT_FALSE(gap_crossed);
    // The same figure once the store is emptied: it reads the bank and labels only.
    study::empty_store();
    const auto again = drawn(plot::baxsepd, 0);
    EXPECT_EQ(again.second.size(), first.second.size());
    EXPECT_EQ(again.first.size(), first.first.size());
}

} // namespace

namespace {

// Count and value (I6,F8.3) of slot s at row r, 0 and 0.000 outside its rows or without a value.
std::string site_cell(int s, int r) {
    char buf[32];
    const bool in = r >= 1 && r <= cyr(s) && okc(r, s) == 1;
    std::snprintf(buf, sizeof buf, "%6d%8.3f", in ? num(r, s) : 0, in ? crn(r, s) : 0.0);
    return buf;
}

TEST_F(OakPage, GroupsApartEachAsItsOwnRun) {
    // Group 1 alone with run A's options, smoothed at 40 years, for comparison.
    study::rcs_options(1, true);
    study::empty_store();
    ASSERT_TRUE(stand::read_rft("../../raw/bax_oak/histhigh.raw"));
    cf = 20;
    stand::detrend();
    study::smooth_slot(20, 20, 40);
    plot::bax4grp();
    EXPECT_TRUE(testsupport::messages().empty());
    const int firsts[8] = {1201, 1230, 1300, 1310, 1201, 1230, 1300, 1310};
    for (int s = 1; s <= 8; ++s)
        EXPECT_EQ(cfy(s), firsts[s - 1]) << s;
    ASSERT_EQ(cyr(1), cyr(20));
    for (int r = 1; r <= cyr(1); ++r)
        if (okc(r, 20) == 1)
            EXPECT_NEAR(crn(r, 1), crn(r, 20), 1e-9) << r;
    // The residual run differs from the ratio run; the last group's run-B curve is in slot 16.
    EXPECT_GT(std::abs(crn(10, 5) - crn(10, 1)), 1e-6);
    EXPECT_EQ(cyr(16), sly(1));
    EXPECT_EQ(cfy(16), 1);
    for (int a = 1; a <= sly(1); ++a)
        EXPECT_EQ(crn(a, 16), mval(a, 1)) << a;
    EXPECT_TRUE(fs::exists("zzz.prn"));
    EXPECT_EQ(fs::file_size("zzz.prn"), 0u);
    // "Col.prn" by year 1201-1400, then by age to the longest run-A curve.
    std::vector<std::string> col;
    const char* labels[4] = {"Historic high", "Historic low", "Living high", "Living low"};
    char buf[64];
    const auto header = [&](const char* a, const char* b) {
        for (int c = 1; c <= 8; ++c) {
            std::snprintf(buf, sizeof buf, "%2d  %-7s  %-20s", c, c <= 4 ? a : b, labels[(c - 1) % 4]);
            col.push_back(buf);
        }
    };
    header("STD CRN", "PT CRN");
    for (int y = 1201; y <= 1400; ++y) {
        std::snprintf(buf, sizeof buf, "%5d", y);
        std::string row = buf;
        for (int s = 1; s <= 8; ++s)
            row += site_cell(s, y - cfy(s) + 1);
        col.push_back(row);
    }
    header("STD RCS", "PT RCS");
    const int ages = std::max({cyr(9), cyr(10), cyr(11), cyr(12)});
    for (int a = 1; a <= ages; ++a) {
        std::snprintf(buf, sizeof buf, "%5d", a);
        std::string row = buf;
        for (int s = 9; s <= 16; ++s)
            row += site_cell(s, a);
        col.push_back(row);
    }
    const auto got = testsupport::lines_of("Col.prn");
    EXPECT_EQ(got, col);
    // Historic low begins in 1230: its columns hold 0 and 0.000 in 1201; past its end (1300) too.
    ASSERT_GT(got.size(), 110u);
    EXPECT_EQ(got[8].substr(19, 14), "     0   0.000");
    EXPECT_EQ(got[8 + 150].substr(19, 14), "     0   0.000");
}

TEST_F(OakPage, GroupsApartFigureFromTheBank) {
    plot::bax4grp();
    const auto first = drawn(plot::bax4grpd, 0);
    testsupport::expect_captions({{"Historic high", 900, 110, 11, 22},
                                  {"Living low", 1950, 110, 6},
                                  {"Power Transform RCS - Residuals", 1810, 175, 15}});
    // Panel 1 leaves out its last age (300), which stood at the corner of panel 2, 20 right of
    // it; the group legends' row, over both frames, spans both.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(),
              std::vector<std::string>{"Historic low at 1250,110"});
    const auto titles = gfx::test::texts_with("Standard RCS - Ratios");
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1].x, 600);
    EXPECT_EQ(titles[1].y, 875);
    // Each group draws in its colour; with at most 2 trees a year every line is thin.
    for (int colour : {11, 12, 9, 6}) {
        bool thin = false;
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour) {
                EXPECT_EQ(l.width, 1) << colour;
                thin = true;
            }
        EXPECT_TRUE(thin) << colour;
    }
    study::empty_store();
    const auto again = drawn(plot::bax4grpd, 0);
    EXPECT_EQ(again.second.size(), first.second.size());
    EXPECT_EQ(again.first.size(), first.first.size());
}

} // namespace

namespace {

// Mean of values(pool) over the present rings of series first..last at positions 1..200 on the
// axis of 1201, and the counts.
void position_mean(const core::Vec1<double>& values, int first, int last, std::vector<double>& mean,
                   std::vector<int>& count) {
    mean.assign(201, 0.0);
    count.assign(201, 0);
    for (int i = first; i <= last; ++i)
        for (int k = 1; k <= yr(i); ++k)
            if (xok(ad(i) + k - 1) == 1) {
                const auto p = static_cast<std::size_t>(fy(i) + k - 1 - 1200);
                mean[p] += values(ad(i) + k - 1);
                ++count[p];
            }
    for (std::size_t p = 1; p <= 200; ++p)
        if (count[p] > 0)
            mean[p] /= count[p];
}

// The weighted mean of the unsmoothed values over positions f..l.
double weighted(const std::vector<std::pair<const std::vector<double>*, const std::vector<int>*>>& parts,
                int f, int l) {
    double s = 0.0;
    int w = 0;
    for (int p = f; p <= l; ++p)
        for (const auto& [v, c] : parts) {
            s += (*c)[static_cast<std::size_t>(p)] * (*v)[static_cast<std::size_t>(p)];
            w += (*c)[static_cast<std::size_t>(p)];
        }
    return s / w;
}

// Slot s against values(p) / m over its span, smoothed at 40 years as the study does.
void expect_scaled(int s, const std::vector<double>& v, const std::vector<int>& c, double m) {
    const int lo = cfy(s), n = cyr(s);
    core::Vec1<double> y(n), g(n);
    core::Vec1<int> ok(n);
    for (int j = 1; j <= n; ++j) {
        const auto p = static_cast<std::size_t>(lo + j - 1);
        y(j) = v[p] / m;
        ok(j) = c[p] > 0 ? 1 : 0;
    }
    stand::spline_miss(n, y, 40, g, ok);
    for (int j = 1; j <= n; ++j)
        if (ok(j) == 1)
            EXPECT_NEAR(crn(lo + j - 1, s), g(j), 1e-9) << s << " " << lo + j - 1;
}

TEST_F(OakPage, TogetherPairAndFourGroupMeans) {
    plot::bax4rcs();
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_EQ(cfy(30), 1201);
    EXPECT_EQ(gtr, 3); // run 2's "Mean Single" stays in force
    // Run 2's means by position, from the pool's final indices (independent of the study's sums).
    std::vector<double> m[5];
    std::vector<int> c[5];
    const int groups[4][2] = {{1, 2}, {3, 3}, {4, 5}, {6, 6}};
    for (int g = 0; g < 4; ++g)
        position_mean(dx, groups[g][0], groups[g][1], m[g + 1], c[g + 1]);
    const int spans[4][2] = {{1, 90}, {30, 100}, {100, 200}, {110, 200}};
    for (int k = 1; k <= 4; ++k)
        for (int s : {k, k + 4, k + 16, k + 20}) {
            EXPECT_EQ(cfy(s), spans[k - 1][0]) << s;
            EXPECT_EQ(cly(s), spans[k - 1][1]) << s;
        }
    // Ring numbers: the longest series of each group; ages: the run's curves.
    const int longest[4] = {46, 71, 101, 91};
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(cfy(k + 8), 1);
        EXPECT_EQ(cly(k + 8), longest[k - 1]);
        EXPECT_EQ(cfy(k + 12), sfy(k));
        EXPECT_EQ(cly(k + 12), sly(k));
    }
    // Runs 1 and 2 differ.
    double diff = 0.0;
    for (int p = 1; p <= 90; ++p)
        diff = std::max(diff, std::abs(crn(p, 1) - crn(p, 5)));
    EXPECT_GT(diff, 1e-4);
    // Pair scaling over the common positions, then the historic and living means over the
    // positions both pairs share (only 100, the year 1300).
    const double m1 = weighted({{&m[1], &c[1]}}, 30, 90), m2 = weighted({{&m[2], &c[2]}}, 30, 90);
    const double m3 = weighted({{&m[3], &c[3]}}, 110, 200), m4 = weighted({{&m[4], &c[4]}}, 110, 200);
    expect_scaled(17, m[1], c[1], m1);
    expect_scaled(18, m[2], c[2], m2);
    expect_scaled(19, m[3], c[3], m3);
    expect_scaled(20, m[4], c[4], m4);
    std::vector<double> s[5];
    for (int k = 1; k <= 4; ++k) {
        s[k] = m[k];
        for (double& v : s[k])
            v /= (k == 1 ? m1 : k == 2 ? m2 : k == 3 ? m3 : m4);
    }
    const double mh = weighted({{&s[1], &c[1]}, {&s[2], &c[2]}}, 100, 100);
    const double mv = weighted({{&s[3], &c[3]}, {&s[4], &c[4]}}, 100, 100);
    expect_scaled(21, m[1], c[1], m1 * mh);
    expect_scaled(22, m[2], c[2], m2 * mh);
    expect_scaled(23, m[3], c[3], m3 * mv);
    expect_scaled(24, m[4], c[4], m4 * mv);
    // The gap 1240-1244 is missing in group 1's slots.
    EXPECT_EQ(num(42, 1), 0);
    EXPECT_EQ(okc(42, 1), 0);
    EXPECT_EQ(okc(42, 21), 0);
}

TEST_F(OakPage, TogetherWithoutCommonYearsLeavesTheMeansUnscaled) {
    fixtures::write_file("../../raw/bax_oak/livhigh.raw",
                         tree("LH1", 1320, 1400, 170) + tree("LH2", 1330, 1400, 140));
    plot::bax4rcs();
    for (int j = 0; j < 4; ++j)
        for (int p = cfy(17 + j); p <= cly(17 + j); ++p)
            EXPECT_EQ(crn(p, 21 + j), crn(p, 17 + j)) << j << " " << p;
}

TEST_F(OakPage, TogetherReportsByteForByte) {
    plot::bax4rcs();
    char buf[64];
    const auto site_cell = [&](int cs, int vs, int r) {
        const bool in = r >= cfy(cs) && r <= cly(cs);
        const bool v = r >= std::max(cfy(vs), 1) && r <= cly(vs) && okc(r, vs) == 1;
        std::snprintf(buf, sizeof buf, "%6d%8.3f", in ? num(r, cs) : 0, v ? crn(r, vs) : 0.0);
        return std::string(buf);
    };
    const char* labels[4] = {"Historic high", "Historic low", "Living high", "Living low"};
    std::vector<std::string> col;
    const auto header = [&](const char* a, const char* b) {
        for (int k = 1; k <= 8; ++k) {
            std::snprintf(buf, sizeof buf, "%2d  %-10s  %-20s", k, k <= 4 ? a : b, labels[(k - 1) % 4]);
            col.push_back(buf);
        }
    };
    const auto rows = [&](int n, const std::vector<std::pair<int, int>>& cols) {
        for (int r = 1; r <= n; ++r) {
            std::snprintf(buf, sizeof buf, "%5d", r);
            std::string line = buf;
            for (const auto& [cs, vs] : cols)
                line += site_cell(cs, vs, r);
            col.push_back(line);
        }
    };
    header("Mean 1.0", "Mean 1RCS");
    rows(200, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
    header("Group RCS", "Growth RCS");
    rows(101, {{9, 9}, {10, 10}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {16, 16}});
    header("2 Common", "4 Common");
    rows(200, {{1, 17}, {2, 18}, {3, 19}, {4, 20}, {1, 21}, {2, 22}, {3, 23}, {4, 24}});
    EXPECT_EQ(testsupport::lines_of("Col.prn"), col);
    const auto zzz = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(zzz.size(), 24u);
    EXPECT_EQ(zzz[0], "     1     1    90    90");
    EXPECT_EQ(zzz[10], "    11     1   101   101");
    EXPECT_EQ(zzz[23], "    24   110   200    91");
}

TEST_F(OakPage, TogetherFigurePanels) {
    plot::bax4rcs();
    const auto first = drawn(plot::bax4rcsd, 0);
    // Panel 4's year labels keep clear of panels 5 and 6 below it, and no text meets a curve.
    testsupport::LayoutCheck layout;
    layout.check();
    layout.expect_none();
    testsupport::expect_captions({{"Group RCS curves", 600, 145, 15, 22},
                                  {"Growth rate RCS curves", 1810, 145, 15},
                                  {"Mean = 1.0 Chronologies", 600, 695, 15},
                                  {"Mean as 1 RCS Chronologies", 600, 1105, 15},
                                  {"2 Common Chronologies", 600, 1575, 15},
                                  {"4 Common Chronologies", 1810, 1575, 15},
                                  {"Historic high", 900, 80, 11},
                                  {"Living low", 1950, 80, 6}});
    study::empty_store();
    const auto again = drawn(plot::bax4rcsd, 0);
    EXPECT_EQ(again.second.size(), first.second.size());
    EXPECT_EQ(again.first.size(), first.first.size());
    // Drawn again with the axis settings of Sylvor's start-up (year labels under the frame).
    stand::axis_settings(20);
    gfx::erase();
    plot::bax4rcsd(0);
    testsupport::LayoutCheck sylvor;
    sylvor.check();
    sylvor.expect_none();
    for (const char* year : {"1300", "2000"}) {
        const gfx::test::Text* t = gfx::test::find_text(year);
        ASSERT_NE(t, nullptr) << year;
        EXPECT_LT(gfx::test::extent(*t).b, 1550) << year;
        EXPECT_TRUE(testsupport::lines_touching(*t).empty()) << year;
    }
}

} // namespace
