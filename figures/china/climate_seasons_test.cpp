// Seasonal climate response: every season's months against an independent enumeration, the
// year a variant pairs with a ring, the short-period end, and the grid drawing.
#include "figures/china/climate_seasons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/chinav.h"
#include "figures/china/group_climate.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/china_met.h"
#include "testing/china_sites_setup.h"
#include "testing/fixtures.h"
#include "testing/layout_check.h"
#include "testing/sets_root.h"
#include "utils/climate.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using chtest::write_met;

int clim(int y, int m) { return (y * 31 + m * 17 + y * m * 7) % 53 + 10 * m; }
double ring(int y) { return 1.0 + 0.01 * ((y * 29) % 37) + 0.002 * (y - 1950); }

// Pearson correlation over the flagged pairs, 2.0 with fewer than 5.
double pearson(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& ok) {
    double n = 0, sx = 0, sy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i] != 0) {
            n += 1;
            sx += x[i];
            sy += y[i];
        }
    if (n < 5)
        return 2.0;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (ok[i] != 0) {
            sxy += (x[i] - sx / n) * (y[i] - sy / n);
            sxx += (x[i] - sx / n) * (x[i] - sx / n);
            syy += (y[i] - sy / n) * (y[i] - sy / n);
        }
    return sxy / std::sqrt(sxx * syy);
}

class ChinaSeasons : public chtest::ChinaStudy {
  protected:
    ChinaSeasons() : ChinaStudy("chinaseasons") {}
    void SetUp() override {
        ChinaStudy::SetUp();
        fs::create_directories("../../raw/bbb/clim/stat");
    }
};

// A chronology 1950-2000 in slot 1 against one file 1950-2000 whose July starts in 1952 and
// whose December has 3 years only: every cell equals 100 x the correlation of an independent
// enumeration of the season's calendar months, halves away from zero; -999 below 5 years.
TEST_F(ChinaSeasons, EverySeasonAgainstAnIndependentEnumeration) {
    write_met("c.met", 1950, 2000, [](int y, int m) {
        if (m == 7 && y < 1952)
            return -999;
        if (m == 12 && y != 1960 && y != 1970 && y != 1980)
            return -999;
        return clim(y, m);
    });
    crcsutil::read_metf("c.met");
    cf = 1;
    cfy(1) = 1950;
    cly(1) = 2000;
    cyr(1) = 51;
    for (int r = 1; r <= 51; ++r) {
        crn(r, 1) = ring(1949 + r);
        okc(r, 1) = 1;
    }
    core::Mat1<int> raw(15, 12), det(15, 12);
    std::vector<std::string> lines;
    ASSERT_TRUE(china::cseasons(1, raw, det, lines));
    // July moved two years down: two leading -999s, not present.
    EXPECT_EQ(lines[6], "     7  1950  2000  -999.0  -999.0" + core::fmt_f(clim(1952, 7), 8, 1) +
                            core::fmt_f(clim(1953, 7), 8, 1) + core::fmt_f(clim(1954, 7), 8, 1) +
                            core::fmt_f(clim(1955, 7), 8, 1));
    EXPECT_EQ(okm(2, 7), 0);

    auto value = [](int y, int m, double& v) {
        if ((m == 7 && y < 1952) || (m == 12 && y != 1960 && y != 1970 && y != 1980) || y < 1950 || y > 2000)
            return false;
        v = clim(y, m);
        return true;
    };
    int checked_none = 0;
    for (int m = 1; m <= 12; ++m)
        for (int j = -5; j <= 9; ++j) {
            std::vector<double> x, s;
            std::vector<int> ok;
            for (int y = 1950; y <= 2000; ++y) {
                double sum = 0;
                int cnt = 0;
                bool whole = true;
                for (int k = 0; k < m; ++k) {
                    const int q = j - m / 2 + k; // months from January of the ring's year
                    const int yy = y + (q >= 1 ? (q - 1) / 12 : -1 - (-q) / 12);
                    const int mm = ((q - 1) % 12 + 12) % 12 + 1;
                    whole = whole && yy >= 1950 && yy <= 2000;
                    double v = 0;
                    if (value(yy, mm, v)) {
                        sum += v;
                        ++cnt;
                    }
                }
                x.push_back(ring(y));
                s.push_back(cnt > 0 ? sum / cnt : 0.0);
                ok.push_back(whole && cnt > 0 ? 1 : 0);
            }
            const double r = pearson(x, s, ok);
            const int want = r > 1.5 ? -999 : static_cast<int>(std::round(100.0 * r));
            checked_none += want == -999 ? 1 : 0;
            EXPECT_EQ(raw(j + 6, m), want) << "length " << m << " centre " << j;
            if (want == -999)
                EXPECT_EQ(det(j + 6, m), -999) << "length " << m << " centre " << j;
        }
    EXPECT_GT(checked_none, 0);                                     // previous December alone
    EXPECT_EQ(lines[12].substr(0, 24), "1950 to 2000  CRN Slope "); // the period of the line
    EXPECT_EQ(core::rtrim(wnam(31)), "1950 to 2000");
}

// The trend-free table on hand-worked series of 24 years, 1950-1973. e(t) repeats + - - + - + + -,
// whose sum, sum of t e and sum of t^2 e vanish over every 8 years; every month of every year is
// 50 + 10 e. So a one-month season of the ring's year has residuals 10 e about its flat line.
// Normal scores -0.25 + 0.5 e: the line is -0.25 flat, the chronology less it is 0.5 e and the
// cell is +100 like the raw one (divided by the line it would be 1 - 2 e: -100).
// An index (1 + 0.05 t)(1 + 0.2 e): the line is 1 + 0.05 t exactly and the ratio 1 + 0.2 e gives
// 100 (the chronology less its line, (1 + 0.05 t) 0.2 e, would give 98).
TEST_F(ChinaSeasons, TrendFreeTableRemovesTheLineByKindOfChronology) {
    auto e = [](int y) {
        static const int tm[8] = {1, -1, -1, 1, -1, 1, 1, -1};
        return tm[(y - 1950) % 8];
    };
    write_met("c.met", 1950, 1973, [&](int y, int) { return 50 + 10 * e(y); });
    struct Case {
        int kind; // idb: 1 indices, 2 normal scores
        std::function<double(int)> chron;
        int raw_cell; // -1: not checked
    };
    const Case cases[] = {{2, [&](int t) { return -0.25 + 0.5 * e(1949 + t); }, 100},
                          {1, [&](int t) { return (1.0 + 0.05 * t) * (1.0 + 0.2 * e(1949 + t)); }, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        mcf = 0;
        crcsutil::read_metf("c.met");
        idb = c.kind;
        cf = 1;
        cfy(1) = 1950;
        cly(1) = 1973;
        cyr(1) = 24;
        for (int t = 1; t <= 24; ++t) {
            crn(t, 1) = c.chron(t);
            okc(t, 1) = 1;
        }
        core::Mat1<int> raw(15, 12), det(15, 12);
        std::vector<std::string> lines;
        ASSERT_TRUE(china::cseasons(1, raw, det, lines));
        for (int j = 1; j <= 9; ++j) { // January to September alone
            EXPECT_EQ(det(j + 6, 1), 100) << "centre " << j;
            if (c.raw_cell != -1)
                EXPECT_EQ(raw(j + 6, 1), c.raw_cell) << "centre " << j;
        }
    }
}

// The common period of chronology and climate needs 20 years: a chronology of 1981-2000 against
// a file of 1950-2000 fills the tables; one of 1982-2000 ends after "Insufficient data" with the
// twelve month lines, the tables untouched.
TEST_F(ChinaSeasons, TwentyCommonYearsAreTheFewest) {
    write_met("c.met", 1950, 2000, clim);
    crcsutil::read_metf("c.met");
    for (const int first : {1981, 1982}) {
        SCOPED_TRACE(first);
        const int n = 2001 - first;
        cf = 1;
        cfy(1) = first;
        cly(1) = 2000;
        cyr(1) = n;
        for (int r = 1; r <= n; ++r) {
            crn(r, 1) = ring(first + r - 1);
            okc(r, 1) = 1;
        }
        core::Mat1<int> raw(15, 12, 7), det(15, 12, 7);
        std::vector<std::string> lines;
        gfx::erase();
        if (n < 20)
            answer();
        const bool done = china::cseasons(1, raw, det, lines);
        if (n >= 20) {
            ASSERT_TRUE(done);
            EXPECT_TRUE(testsupport::messages().empty());
            EXPECT_EQ(lines[12].substr(0, 24), "1981 to 2000  CRN Slope ");
            EXPECT_NE(raw(6, 1), 7);
        } else {
            EXPECT_FALSE(done);
            EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Insufficient data"});
            EXPECT_EQ(lines.size(), 12u);
            EXPECT_TRUE(raw(6, 1) == 7 && det(6, 1) == 7);
        }
    }
}

// Variant 3 on files of years Y gives the tables of variant 1 on the same values labelled Y - 1:
// ring 1990 meets the months recorded for 1991.
TEST_F(ChinaSeasons, LaterVariantPairsRingWithNextYearsMonths) {
    chtest::write_sites(2);
    auto write_all = [](int shift) {
        for (const char* s : {"T_Chaka.met", "T_Delingha.met", "T_Dulan.met"})
            write_met(std::string("../../raw/bbb/clim/stat/") + s, 1951 - shift, 2000 - shift,
                      [shift, s](int y, int m) { return clim(y + shift, m) + static_cast<int>(s[2]); });
    };
    auto tables = [] {
        std::vector<int> t;
        for (int slot = 21; slot <= 52; ++slot)
            for (int r = 15; r <= 69; ++r)
                t.push_back(num(r, slot));
        return t;
    };
    write_all(0);
    china::cseason(3);
    EXPECT_EQ(idb, 1);
    const auto late = tables();
    const std::string report = fixtures::slurp("bbb.met");
    EXPECT_NE(report.find("     1  1950  1999"), std::string::npos);
    china::cseason(1);
    const auto same_years = tables();
    write_all(1);
    china::cseason(1);
    EXPECT_EQ(tables(), late);
    EXPECT_NE(same_years, late);
    EXPECT_EQ(core::rtrim(wnam(12)), "Chaka Temp");
}

// A second climate file of 11 years: "Insufficient data", the lines so far kept, the tables not
// reached drawn as no data in colour 7; the figure's places, and its redraw.
TEST_F(ChinaSeasons, ShortPeriodEndsStudyAndGridShowsNoData) {
    chtest::write_sites(2);
    write_met("../../raw/bbb/clim/stat/P_Delingha.met", 1951, 2000, clim);
    write_met("../../raw/bbb/clim/stat/P_Dulan.met", 1990, 2000, clim);
    write_met("../../raw/bbb/clim/stat/P_Chaka.met", 1951, 2000, clim);
    answer();
    gfx::test::click(2800, 50); // "Continue"
    china::chinav(23, 3);
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"Insufficient data"});
    EXPECT_EQ(idb, 1);
    std::vector<std::string> lines;
    {
        const std::string t = fixtures::slurp("bbb.met");
        for (std::size_t a = 0, b; (b = t.find('\n', a)) != std::string::npos; a = b + 1)
            lines.push_back(t.substr(a, b - a));
    }
    // File 1: header, 12 + 1 + 15 x 78 month and 180 slope lines + 1 + 15 + 1 + 15, an empty line;
    // file 2: header, 12.
    ASSERT_EQ(lines.size(), 1u + 12 + 1 + 1350 + 1 + 15 + 1 + 15 + 1 + 1 + 12);
    EXPECT_EQ(lines[0], "DLH TRW               " + std::string(40, ' ') + "Delingha Precip     ");
    EXPECT_EQ(lines[1 + 12 + 1], "Month    1  -5  -5   7");
    EXPECT_EQ(lines[1397].substr(0, 22), std::string(20, ' ').replace(0, 7, "DLH TRW") + "  ");

    // The figure alone on the page. Cell (raw, file 1, length 1, pJul) and (trends removed,
    // file 2, length 2, Sep): places.
    gfx::erase();
    china::cseasond();
    const int v = num(15, 21);
    EXPECT_NE(v, -999);
    const auto* f = &gfx::test::fills()[0];
    EXPECT_EQ(f->x, (std::vector<double>{130, 200, 200, 130}));
    EXPECT_EQ(f->y, (std::vector<double>{700, 700, 665, 665}));
    EXPECT_EQ(f->colour, china::season_colour(v));
    EXPECT_EQ(num(49, 42), -999);
    testsupport::expect_captions({{"pJul", 130, 715, 15, 20},
                                  {"DLH TRW and Delingha Precip", 300, 180, 15, 22},
                                  {"1951 to 2000", 1100, 180, 15, 22},
                                  {"No Slope and Dulan Precip", 1700, 780, 15, 22}});
    testsupport::LayoutCheck layout; // the month labels 80 apart keep clear of each other
    layout.check();
    layout.expect_none();
    const auto& fills = gfx::test::fills();
    ASSERT_EQ(fills.size(), 2u * 3 * 12 * 15);
    // p 2, i 2, m 2, j 9: right 720 + 2800 - 800 - 30, bottom 1200 - 80 + 140.
    const auto& g = fills[180 * 4 + 15 * 1 + 14];
    EXPECT_EQ(g.x, (std::vector<double>{2620, 2690, 2690, 2620}));
    EXPECT_EQ(g.y, (std::vector<double>{1260, 1260, 1225, 1225}));
    EXPECT_EQ(g.colour, 7);
    EXPECT_FALSE(gfx::test::texts_with("***").empty());

    // "Save this plot" draws the same grids from the module data.
    const auto texts = gfx::test::texts();
    const auto first = fills;
    gfx::erase();
    china::cseasond();
    ASSERT_EQ(gfx::test::fills().size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k)
        EXPECT_TRUE(gfx::test::fills()[k].x == first[k].x && gfx::test::fills()[k].y == first[k].y &&
                    gfx::test::fills()[k].colour == first[k].colour)
            << k;
    for (std::size_t k = 0; k < gfx::test::texts().size(); ++k)
        EXPECT_EQ(gfx::test::texts()[k].text, texts[k].text) << k;
}

TEST_F(ChinaSeasons, ColourClassesAndMissingInputs) {
    const std::pair<int, int> cases[] = {{-999, 7}, {-100, 9}, {-50, 9},  {-49, 10}, {-40, 10}, {-39, 2},
                                         {-30, 2},  {-29, 14}, {-20, 14}, {-19, 0},  {19, 0},   {20, 4},
                                         {29, 4},   {30, 12},  {39, 12},  {40, 13},  {49, 13},  {50, 5}};
    for (const auto& [v, c] : cases)
        EXPECT_EQ(china::season_colour(v), c) << v;

    // A missing climate file: the reader's message and the set's text, no report, no figure.
    chtest::write_sites(2);
    answer(2);
    china::cseason(5);
    testsupport::expect_ended("China", "../../raw/bbb/clim/stat/P_Delingha.met", "bbb.met", china::cseasond);
    EXPECT_EQ(idb, 1);
}

} // namespace

namespace {

// On the demo data: the group files, then entry 22 (all trees against the group precipitation).
// The raw table of all six stations peaks in the season the generator built in: the growth year
// from the previous July to June (centre January, 12 months), or a season within it.
TEST(ChinaSeasonsDemo, AllTreesPeakInTheGrowthYearsPrecipitation) {
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    china::reset();
    testsupport::SetsRoot root;
    root.enter();
    for (int k = 1; k <= 3; ++k)
        china::ddc_prec(k);
    china::cseason(15);
    int best = -1000, bj = 0, bm = 0;
    for (int m = 1; m <= 12; ++m)
        for (int j = -5; j <= 9; ++j)
            if (num(60 + j, 20 + m) > best) {
                best = num(60 + j, 20 + m);
                bj = j;
                bm = m;
            }
    EXPECT_GE(best, 50);
    const int from = bj - bm / 2, to = from + bm - 1; // months from January of the ring's year
    EXPECT_TRUE(from >= -5 && to <= 6 && bm >= 6) << bj << " " << bm;
    EXPECT_EQ(num(60 + 1, 20 + 12), best) << bj << " " << bm;
    EXPECT_TRUE(fs::exists("bbb.met"));
    root.leave();
    core::set_program(core::Program::kesta);
}

// Least-squares line through (k, y[k]) over the flagged k = 1..n (index 0 unused), at every k.
std::vector<double> seasons_line(const std::vector<double>& y, const std::vector<int>& ok) {
    double c = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t k = 1; k < y.size(); ++k)
        if (ok[k] != 0) {
            c += 1;
            sx += static_cast<double>(k);
            sy += y[k];
            sxx += static_cast<double>(k * k);
            sxy += static_cast<double>(k) * y[k];
        }
    const double b = (c * sxy - sx * sy) / (c * sxx - sx * sx), a = (sy - b * sx) / c;
    std::vector<double> g(y.size());
    for (std::size_t k = 1; k < y.size(); ++k)
        g[k] = a + b * static_cast<double>(k);
    return g;
}

// Entry 20 on the demo data, whose precipitation rises with the trees' moisture signal year by
// year: both tables against their definitions computed here from the chronology and the
// aligned climate the study leaves. The chronology is one of normal scores: over the common
// period it averages about -0.26 and its line runs below zero, so the "No Slope" table
// correlates the chronology less its straight line with the seasonal means less their line, and
// keeps the sign of the raw table's strong positive response.
TEST(ChinaSeasonsDemo, NoSlopeTableAgainstItsDefinition) {
    core::set_program(core::Program::sylvor);
    testsupport::reset_all();
    china::reset();
    testsupport::SetsRoot root;
    root.enter();
    for (int k = 1; k <= 3; ++k)
        china::ddc_prec(k);
    china::cseason(13);
    const int c = 1;
    int strong = 0;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const int s0 = 12 * i - 11;
        const int y1 = std::max(cfy(c), mfy(s0)), y2 = std::min(cly(c), mly(s0)), n = y2 - y1 + 1;
        ASSERT_GE(n, 20);
        std::vector<double> chron(static_cast<std::size_t>(n) + 1);
        std::vector<int> all(static_cast<std::size_t>(n) + 1, 1);
        for (int t = 1; t <= n; ++t)
            chron[static_cast<std::size_t>(t)] = crn(y1 - cfy(c) + t, c);
        const std::vector<double> cline = seasons_line(chron, all);
        double cmean = 0, lo = 1e9, hi = -1e9;
        for (int t = 1; t <= n; ++t) {
            cmean += chron[static_cast<std::size_t>(t)] / n;
            lo = std::min(lo, cline[static_cast<std::size_t>(t)]);
            hi = std::max(hi, cline[static_cast<std::size_t>(t)]);
        }
        EXPECT_LT(cmean, -0.1);
        EXPECT_LT(hi, 0.0); // the line lies below zero: a ratio would turn the chronology's sign
        EXPECT_LT(lo, hi);
        for (int m = 1; m <= 12; ++m)
            for (int j = -5; j <= 9; ++j) {
                std::vector<double> mean(static_cast<std::size_t>(n) + 1), x, xr, sm, sr;
                std::vector<int> ok(static_cast<std::size_t>(n) + 1, 0), flags;
                for (int t = 1; t <= n; ++t) {
                    const int y = y1 + t - 1;
                    double sum = 0;
                    int cnt = 0;
                    bool whole = true;
                    for (int k = 0; k < m; ++k) {
                        const int q = j - m / 2 + k;
                        const int yy = y + (q >= 1 ? (q - 1) / 12 : -1 - (-q) / 12);
                        const int s = s0 + ((q - 1) % 12 + 12) % 12;
                        whole = whole && yy >= y1 && yy <= y2;
                        const int r = yy - mfy(s) + 1;
                        if (r >= 1 && r <= myr(s) && okm(r, s) == 1) {
                            sum += met(r, s);
                            ++cnt;
                        }
                    }
                    const auto u = static_cast<std::size_t>(t);
                    mean[u] = cnt > 0 ? sum / cnt : 0.0;
                    ok[u] = whole && cnt > 0 && okc(y1 - cfy(c) + t, c) == 1 ? 1 : 0;
                }
                const std::vector<double> mline = seasons_line(mean, ok);
                for (std::size_t t = 1; t < mean.size(); ++t)
                    if (ok[t] != 0) {
                        x.push_back(chron[t]);
                        sm.push_back(mean[t]);
                        xr.push_back(chron[t] - cline[t]);
                        sr.push_back(mean[t] - mline[t]);
                        flags.push_back(1);
                    }
                const double r_raw = pearson(x, sm, flags), r_det = pearson(xr, sr, flags);
                ASSERT_LT(r_raw, 1.5) << m << " " << j;
                const int raw = num(20 * i + j, 20 + m), det = num(20 * i + j, 40 + m);
                EXPECT_NEAR(raw, 100.0 * r_raw, 0.5 + 1e-9) << "raw, length " << m << " centre " << j;
                EXPECT_NEAR(det, 100.0 * r_det, 0.5 + 1e-9) << "no slope, length " << m << " centre " << j;
                if (raw >= 60) {
                    ++strong;
                    EXPECT_GT(det, 30) << "length " << m << " centre " << j;
                }
            }
    }
    EXPECT_GT(strong, 10);
    root.leave();
    core::set_program(core::Program::kesta);
}

} // namespace
