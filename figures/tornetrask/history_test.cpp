/*
 * Runs the study on synthetic input files and compares its table, work columns and screen with
 * values rebuilt here. The builders write files from fixed formulas, fit_value and hist_wave, and
 * the same formulas then feed scaled and column, which repeat the study's scaling and its cut to
 * the table's years. raw_column does this for raw files by detrending them again in slot 70. The
 * tests share the global store and the working directory, so the work columns are copied out
 * before more work is done, and old tables are deleted before checking that none is written.
 */
#include "figures/tornetrask/history.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/torn_methods.h"

namespace {

using namespace detdata;
using mtest::Methods;

// The integer a fit file holds for a year (the year 1000 is left blank: 0).
int fit_value(int year) { return year == 1000 ? 0 : 100 + (year * 37) % 9000; }

// A fit file: a header line that looks like data, then `lines` data lines from decade d0.
std::string fit_file(int d0, int lines) {
    // The header has numbers in the first three data fields, so a reader that failed to skip it
    // would take 1111 as the first year's value.
    std::string t = "          1111   2222   3333\n";
    for (int i = 0; i < lines; ++i) {
        std::string l = fixtures::fmt("%-10s", ("FIT" + std::to_string(i)).c_str());
        for (int j = 0; j < 10; ++j) {
            const int y = d0 + 10 * i + j;
            // Year 1000 is written as four blanks to exercise the rule that a blank field is 0;
            // the other values lie between 100 and 9099 and so fit the four columns.
            l += fit_value(y) == 0 ? std::string(4, ' ') : fixtures::fmt("%4d", fit_value(y));
            l += "   ";
        }
        t += l + "\n";
    }
    return t;
}

// One chronology of a Tucson chronology file: name line, decade lines of value and depth, 9990
// before the first and after the last year (at least one after it).
std::string chronology(const std::string& name, int first, const std::vector<int>& v) {
    std::string t = std::string(20, ' ') + name + "\n";
    const int last = first + static_cast<int>(v.size()) - 1;
    // Running to last + 1 adds a further line of 9990 when the last year ends in 9, so that an end
    // mark is there: a last year of 1209 gives a line for 1210, while 1200 needs none.
    for (int d = first / 10 * 10; d <= last + 1; d += 10) {
        std::string l = fixtures::fmt("%-6s%4d", "TORN", d);
        for (int y = d; y < d + 10; ++y)
            l += y < first || y > last ? fixtures::fmt("%4d%3d", 9990, 0)
                                       : fixtures::fmt("%4d%3d", v[static_cast<std::size_t>(y - first)], 5);
        t += l + "\n";
    }
    return t;
}

// Values stay between 660 and 1340, so they fit four columns and cannot be mistaken for the 9990
// mark; seed changes the speed of the slow wave.
std::vector<int> hist_wave(int n, int seed) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k)
        v.push_back(1000 +
                    static_cast<int>(std::lround(300 * std::sin(0.05 * k * seed) + 40 * std::cos(1.3 * k))));
    return v;
}

// The inputs of the study: seven raw files (first years 940 to 1000), the older chronology file
// with its third chronology over `old_first`.., and the three fit files.
void write_inputs(int old_first = 480, int trw_lines = 159) {
    struct File {
        const char* path;
        int base, count;
    };
    // G08trw.raw starts latest, in 1000, and that sets the first table year: 1000 to 2010 is 1011
    // rows.
    const File files[] = {{"../../raw/bodgepith.raw", 950, 5},     {"../../raw/torn/S88.mxd", 980, 5},
                          {"../../raw/torn/G08trw.raw", 1000, 5},  {"../../raw/torn/S88G08.mxd", 960, 5},
                          {"../../raw/torn/S88G08A.mxd", 970, 5},  {"../../raw/torn/alltrw.raw", 940, 6},
                          {"../../raw/torn/S88G1112A.mxd", 990, 6}};
    int seed = 1;
    for (const File& f : files) {
        std::vector<mtest::Ser> s;
        for (int i = 0; i < f.count; ++i, ++seed)
            s.push_back(
                mtest::grown("T" + std::to_string(seed), f.base + 3 * i, 150 - 5 * i, 800 + 50 * i, seed));
        mtest::raw(f.path, s);
    }
    // The third chronology has 1221 values, so from 480 it runs to 1700 and covers the whole
    // 500-1500 window; the first two only occupy the places before it.
    fixtures::write_file("../../raw/torn/tornold.crn",
                         chronology("ONE", 1100, hist_wave(101, 2)) +
                             chronology("TWO", 1100, hist_wave(101, 3)) +
                             chronology("THREE", old_first, hist_wave(1221, 1)));
    // 159 lines from 400 and 155 from 440 both end with the decade 1980-1989; a smaller trw_lines
    // makes the first file too short.
    fixtures::write_file("../../raw/torn/supp/ttrwfit.dat", fit_file(400, trw_lines));
    fixtures::write_file("../../raw/torn/supp/tmxdfit.dat", fit_file(440, 155));
    fixtures::write_file("../../raw/torn/supp/tbodfit.dat", fit_file(440, 155));
}

// z-scores over the present years 500-1500, then the 100-year spline over the present years;
// absent years give 0.
std::vector<double> scaled(const std::vector<double>& v, const std::vector<int>& ok, int first) {
    // Mean and spread come from the window only, but each row is then scaled with them, as years
    // outside it are smoothed too. At least two present years in the window are needed, since the
    // spread divides by m - 1.
    const int n = static_cast<int>(v.size());
    double s = 0.0, q = 0.0;
    int m = 0;
    for (int r = 0; r < n; ++r)
        if (ok[r] && first + r >= 500 && first + r <= 1500) {
            s += v[r];
            ++m;
        }
    const double mean = s / m;
    for (int r = 0; r < n; ++r)
        if (ok[r] && first + r >= 500 && first + r <= 1500)
            q += (v[r] - mean) * (v[r] - mean);
    const double sd = std::sqrt(q / (m - 1));
    std::vector<double> z(v.size()), g(v.size());
    for (int r = 0; r < n; ++r)
        z[r] = (v[r] - mean) / sd;
    // The curve comes from the same spline_miss as in the study, so these comparisons check
    // scaling, gaps and slot handling, not the spline itself.
    stand::spline_miss(n, core::Span1<const double>(z.data(), n), 100, core::Span1<double>(g.data(), n),
                       core::Span1<const int>(ok.data(), n));
    for (int r = 0; r < n; ++r)
        if (!ok[r])
            g[r] = 0.0;
    return g;
}

// A table column from `first` to 2010 out of values of years f0..
std::vector<double> column(const std::vector<double>& g, int f0, int first) {
    std::vector<double> c;
    for (int y = first; y <= 2010; ++y) {
        const int r = y - f0;
        c.push_back(r >= 0 && r < static_cast<int>(g.size()) ? g[static_cast<std::size_t>(r)] : 0.0);
    }
    return c;
}

// A raw file's RCS chronology, made here, scaled and smoothed.
std::vector<double> raw_column(const std::string& path, int curves, int first) {
    nc = 0;
    study::rcs_options(curves, true);
    EXPECT_TRUE(stand::read_rft(path));
    // Slot 70 is outside the slots the study fills, so the chronology made here is kept apart from
    // its results.
    cf = 70;
    stand::detrend();
    std::vector<double> v;
    std::vector<int> ok;
    for (int r = 1; r <= cyr(70); ++r) {
        v.push_back(crn(r, 70));
        ok.push_back(okc(r, 70));
    }
    return column(scaled(v, ok, cfy(70)), cfy(70), first);
}

TEST_F(Methods, FitFileReader) {
    fixtures::write_file("t.dat", fit_file(400, 159));
    fixtures::write_file("m.dat", fit_file(440, 155));
    ASSERT_TRUE(vantle::read_fit("t.dat", 12, 402, 1980, 1000.0));
    ASSERT_TRUE(vantle::read_fit("m.dat", 13, 441, 1980, 100.0));
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cfy(12), 402);
    EXPECT_EQ(cly(12), 1980);
    EXPECT_EQ(cyr(12), 1579);
    EXPECT_EQ(cyr(13), 1540);
    // The years are chosen at the edges: the first and last kept, a change of data line at 409 and
    // 410, and the blank year 1000 with its neighbours.
    for (int y : {402, 409, 410, 999, 1000, 1001, 1980}) {
        EXPECT_DOUBLE_EQ(crn(y - 401, 12), fit_value(y) / 1000.0) << y;
        EXPECT_EQ(num(y, 12), fit_value(y)) << y;
    }
    EXPECT_EQ(num(400, 12), fit_value(400)); // read, not kept in the slot
    EXPECT_EQ(num(1989, 12), fit_value(1989));
    EXPECT_DOUBLE_EQ(crn(1, 13), fit_value(441) / 100.0);
    EXPECT_DOUBLE_EQ(crn(1540, 13), fit_value(1980) / 100.0);
    EXPECT_EQ(num(440, 13), fit_value(440));
    EXPECT_EQ(num(1989, 13), fit_value(1989));

    // A short file and a line that does not read are refused, naming the line; the slot stays.
    std::string bad = fit_file(400, 159);
    const auto at = bad.find("FIT55");
    bad.replace(at + 11, 4, "12x4");
    fixtures::write_file("short.dat", fit_file(400, 158));
    fixtures::write_file("bad.dat", bad);
    answer(3);
    EXPECT_FALSE(vantle::read_fit("short.dat", 14, 402, 1980, 1000.0));
    EXPECT_FALSE(vantle::read_fit("bad.dat", 14, 402, 1980, 1000.0));
    EXPECT_FALSE(vantle::read_fit("none.dat", 14, 402, 1980, 1000.0));
    const std::vector<std::string> want = {"Fit file short.dat ends before line 160",
                                           "Fit file bad.dat line 57 does not read",
                                           "'none.dat' - Does not exist"};
    EXPECT_EQ(testsupport::messages(), want);
    EXPECT_EQ(cyr(14), 0);
}

TEST_F(Methods, HistoryStudy) {
    write_inputs();
    run_entry(64);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cf, 8);
    EXPECT_EQ(icf, 11);
    const auto table = testsupport::lines_of("Fig4.col");
    ASSERT_EQ(table.size(), 12u + 1011u);
    const std::vector<std::string> titles = {
        "TRW Dovrel (2011)   ", "S88 MXD             ", "G08trw TRW          ", "S88G08 MXD          ",
        "G08trw TRW          ", "S88G08A MXD         ", "Alltrw TRW          ", "S88G1112A MXD       ",
        "Vantle 2002 TRW",      "      1992 TRW",       "      1992 MXD",       "  1992 Adj BOD"};
    EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 12), titles);
    EXPECT_EQ(table[12].substr(0, 6), "  1000");
    EXPECT_EQ(table.back().substr(0, 6), "  2010");
    // Comparing addresses exempts the twelve title lines; a year line is 6 + 12 * 8 = 102
    // characters.
    for (const auto& l : table)
        EXPECT_TRUE(l.size() == 6 + 12 * 8 || &l < &table[12]) << l;

    // Copied now, because the redraws and detrending further down work on the same store.
    std::vector<std::vector<double>> got(12);
    for (int c = 0; c < 12; ++c)
        for (int r = 1; r <= 1011; ++r)
            got[static_cast<std::size_t>(c)].push_back(crn(r, 21 + c));
    // Slots 3 and 5 come from the same file with the same options, so the match must be exact.
    EXPECT_EQ(got[2], got[4]);
    // Row values as written.
    for (int r = 0; r < 1011; r += 97)
        for (int c = 0; c < 12; ++c)
            EXPECT_EQ(table[12 + static_cast<std::size_t>(r)].substr(6 + 8 * static_cast<std::size_t>(c), 8),
                      core::fmt_f(got[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)], 8, 3));

    // The fits and the old chronology: scaled over 500-1500, smoothed, cut at 1000..2010.
    std::vector<double> tf, mf;
    std::vector<int> all;
    for (int y = 402; y <= 1980; ++y)
        tf.push_back(fit_value(y) / 1000.0);
    for (int y = 441; y <= 1980; ++y)
        mf.push_back(fit_value(y) / 100.0);
    const std::vector<double> want_t = column(scaled(tf, std::vector<int>(tf.size(), 1), 402), 402, 1000);
    const std::vector<double> want_m = column(scaled(mf, std::vector<int>(mf.size(), 1), 441), 441, 1000);
    std::vector<double> old;
    // Dividing by 1000 has no effect on the result beyond rounding, since z-scores cancel a
    // constant factor.
    for (int v : hist_wave(1221, 1))
        old.push_back(v / 1000.0);
    const std::vector<double> want_o = column(scaled(old, std::vector<int>(old.size(), 1), 480), 480, 1000);
    for (int r = 0; r < 1011; ++r) {
        EXPECT_NEAR(got[9][r], want_t[r], 1e-9) << r;
        // tmxdfit.dat and tbodfit.dat are written with the same content, so one expected column
        // serves both.
        EXPECT_NEAR(got[10][r], want_m[r], 1e-9) << r;
        EXPECT_NEAR(got[11][r], want_m[r], 1e-9) << r;
        EXPECT_NEAR(got[8][r], want_o[r], 1e-9) << r;
    }
    // Index 981 is 1981, the year after the fit ends, which must be 0; index 980, checked below,
    // is its last year, 1980.
    EXPECT_EQ(got[9][1980 - 1000 + 1], 0.0);
    // The fits keep their own first years.
    EXPECT_EQ(cfy(12), 402);
    EXPECT_EQ(cfy(13), 441);
    EXPECT_EQ(cfy(14), 441);
    EXPECT_NE(got[9][1980 - 1000], 0.0);

    // Drawing: legends, colours and panel texts.
    testsupport::expect_captions({{"Dovrel (1992) TRW", 300, 190, 9},
                                  {"Dovrel (1992) MXD", 1000, 190, 2},
                                  {"Dovrel (1992) Adjusted MXD", 1700, 190, 12},
                                  {"TRW Vantle (2002)", 700, 500, 9},
                                  {"TRW Dovrel (2011)", 700, 800, 9},
                                  {"S88 MXD", 1200, 800, 12},
                                  {"Alltrw TRW", 700, 1700, 9},
                                  {"S88G1112A MXD", 1200, 1700, 12},
                                  {"Two RCS", 250, 1700, 15}});
    EXPECT_EQ(gfx::test::texts_with("One RCS").size(), 3u);
    EXPECT_NE(gfx::test::find_text("f) z-score"), nullptr);
    // Frames of the years 500-2010 over 200-2400 and the z-scores -1.8 to 2.5.
    for (int p = 0; p < 6; ++p)
        EXPECT_TRUE(mtest::grid_on_hundreds(150 + 300 * p, 440 + 300 * p, 2400, 500, 2010)) << p;
    for (int p = 0; p < 6; ++p)
        EXPECT_GE(mtest::y_scale(150 + 300 * p, 440 + 300 * p, -1.8, 2.5), 2) << p;
    const auto screen = mtest::dump();
    // 99 is a marker: if drawing selected a slot for detrending as the study does, cf would no
    // longer be 99 afterwards.
    cf = 99;
    gfx::erase();
    vantle::vantle4d();
    EXPECT_EQ(cf, 99);
    EXPECT_TRUE(screen.starts_like(mtest::dump()));
    EXPECT_GT(mtest::dump().lines.size(), 500u);
    run_entry(2, 64);
    run_entry(2, 3);
    EXPECT_GT(mtest::fs::file_size("vantle/irv64.eps"), mtest::fs::file_size("vantle/irv03.eps") + 10000);

    // The RCS columns against chronologies made here (slots 3 and 5 both from G08trw).
    const std::pair<const char*, int> raws[] = {
        {"../../raw/bodgepith.raw", 1},   {"../../raw/torn/S88.mxd", 1},
        {"../../raw/torn/G08trw.raw", 1}, {"../../raw/torn/S88G08.mxd", 1},
        {"../../raw/torn/G08trw.raw", 1}, {"../../raw/torn/S88G08A.mxd", 1},
        {"../../raw/torn/alltrw.raw", 2}, {"../../raw/torn/S88G1112A.mxd", 2}};
    for (int c = 0; c < 8; ++c) {
        const auto want = raw_column(raws[c].first, raws[c].second, 1000);
        for (int r = 0; r < 1011; ++r)
            ASSERT_NEAR(got[static_cast<std::size_t>(c)][r], want[r], 1e-9) << c << " " << r;
    }
}

// A chronology without two years in 500-1500: a message and its column 0. A short fit file ends
// the study: no table, nothing drawn.
TEST_F(Methods, HistoryFailures) {
    // Starting in 1501, just after the window, the third chronology runs to 2721 and has no year
    // to scale by.
    write_inputs(1501);
    answer(2);
    run_entry(64);
    ASSERT_EQ(testsupport::messages(),
              (std::vector<std::string>{
                  "../../raw/torn/tornold.crn - years after this one, read as written: TORN (line 26) "
                  "ends in 2721; are the years right?",
                  "Vantle 2002 TRW has fewer than two years in 500-1500"}));
    const auto table = testsupport::lines_of("Fig4.col");
    ASSERT_EQ(table.size(), 12u + 1011u);
    for (std::size_t r = 12; r < table.size(); r += 50)
        EXPECT_EQ(table[r].substr(6 + 8 * 8, 8), "   0.000");

    // A fit without spread in 500-1500 (one value throughout): named, its column 0.
    std::string flat = "header\n";
    for (int i = 0; i < 155; ++i) {
        flat += fixtures::fmt("%-10s", "TBOD");
        for (int j = 0; j < 10; ++j)
            flat += " 100   ";
        flat += "\n";
    }
    write_inputs();
    fixtures::write_file("../../raw/torn/supp/tbodfit.dat", flat);
    answer(1);
    run_entry(64);
    ASSERT_EQ(testsupport::messages(), std::vector<std::string>{"1992 Adj BOD has no spread in 500-1500"});
    const auto flat_table = testsupport::lines_of("Fig4.col");
    ASSERT_EQ(flat_table.size(), 12u + 1011u);
    for (std::size_t r = 12; r < flat_table.size(); r += 50)
        EXPECT_EQ(flat_table[r].substr(6 + 11 * 8, 8), "   0.000");

    // The earlier runs left a table, which would hide that this run writes none.
    mtest::fs::remove("Fig4.col");
    write_inputs(480, 150);
    answer(2);
    run_entry(64);
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Fit file ../../raw/torn/supp/ttrwfit.dat ends before line 152");
    EXPECT_EQ(m[1], "Tornetrask data missing - study ended");
    EXPECT_FALSE(mtest::fs::exists("Fig4.col"));
    gfx::erase();
    // Earlier runs in this test succeeded, so this shows that a failed run also withdraws the
    // permission to draw.
    vantle::vantle4d();
    EXPECT_TRUE(gfx::test::lines().empty());

    // An older chronology file of one or two chronologies (three are needed).
    for (const std::string& old :
         {chronology("ONE", 1100, hist_wave(101, 2)),
          chronology("ONE", 1100, hist_wave(101, 2)) + chronology("TWO", 1100, hist_wave(101, 3))}) {
        // Restores the full fit files, so that the chronology count is the only thing wrong.
        write_inputs();
        mtest::fs::remove("Fig4.col");
        fixtures::write_file("../../raw/torn/tornold.crn", old);
        answer(2);
        run_entry(64);
        ASSERT_FALSE(testsupport::messages().empty());
        EXPECT_EQ(testsupport::messages()[0],
                  "../../raw/torn/tornold.crn holds fewer than three chronologies");
        EXPECT_FALSE(mtest::fs::exists("Fig4.col"));
    }
}

} // namespace
