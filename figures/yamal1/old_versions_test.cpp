// Entries 82 and 83: the version reader on small fixtures; both studies on the demo tree against
// the test's own parse of the files, z-scores and splines; the moved sample depths, "zzz.prn"
// byte for byte, both figures and their redraw; and every way the studies end.
#include "figures/yamal1/old_versions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/yamal1/yamal1.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/sets_page.h"
#include "testing/store_setup.h"
#include "testing/yamal_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

const std::string kSupp = "../../raw/yam/supp/";
const std::string kMissing = "Yamal data missing - study ended";

std::vector<std::string> file_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> l;
    for (std::string s; std::getline(in, s);)
        l.push_back(s);
    return l;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A version as the test reads it: first year and values, present or not.
struct Version {
    int first = 0;
    std::vector<double> v;
    std::vector<int> ok;
};

// A column file: `skip` header lines, then the value in columns col..col + 7 of each line.
Version old_versions_column(const std::string& path, int skip, int col, int first) {
    Version r{first, {}, {}};
    const auto l = file_lines(path);
    for (std::size_t i = static_cast<std::size_t>(skip); i < l.size(); ++i) {
        r.v.push_back(std::stod(l[i].substr(static_cast<std::size_t>(col - 1), 8)));
        r.ok.push_back(1);
    }
    return r;
}

// The chronologies of a Tucson chronology file, parsed by the test: decade lines of site (6),
// year (4), ten pairs of value (4, thousandths) and depth (3); a depth of 0 is no value.
std::vector<Version> chronologies(const std::string& path) {
    std::vector<Version> out;
    for (const std::string& line : file_lines(path)) {
        if (line.size() < 80) { // a name line starts a chronology
            out.push_back({});
            continue;
        }
        Version& c = out.back();
        const int year = std::stoi(line.substr(6, 4));
        if (c.v.empty())
            c.first = year;
        for (int j = 0; j < 10; ++j) {
            if (year - ((year % 10) + 10) % 10 + j < c.first)
                continue;
            c.v.push_back(std::stoi(line.substr(static_cast<std::size_t>(10 + 7 * j), 4)) / 1000.0);
            c.ok.push_back(std::stoi(line.substr(static_cast<std::size_t>(14 + 7 * j), 3)) > 0 ? 1 : 0);
        }
    }
    for (Version& c : out) // the 9990 markers after the last value
        while (!c.ok.empty() && c.ok.back() == 0)
            c.v.pop_back(), c.ok.pop_back();
    return out;
}

// The version's z-scores over the present values of lo..hi (divisor n - 1); absent values stay.
std::vector<double> zscores(const Version& c, int lo, int hi) {
    double s = 0.0, q = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < c.v.size(); ++i)
        if (c.ok[i] == 1 && c.first + static_cast<int>(i) >= lo && c.first + static_cast<int>(i) <= hi)
            s += c.v[i], ++n;
    const double m = s / n;
    for (std::size_t i = 0; i < c.v.size(); ++i)
        if (c.ok[i] == 1 && c.first + static_cast<int>(i) >= lo && c.first + static_cast<int>(i) <= hi)
            q += (c.v[i] - m) * (c.v[i] - m);
    const double sd = std::sqrt(q / (n - 1));
    std::vector<double> z = c.v;
    for (std::size_t i = 0; i < z.size(); ++i)
        if (c.ok[i] == 1)
            z[i] = (c.v[i] - m) / sd;
    return z;
}

// Slot k against the version's z-scores and its spline slot against the test's spline of them.
void expect_version(int k, const Version& c, const std::vector<double>& z, int spline, int years) {
    SCOPED_TRACE(k);
    ASSERT_EQ(cfy(k), c.first);
    ASSERT_EQ(cyr(k), static_cast<int>(c.v.size()));
    EXPECT_EQ(cly(k), c.first + cyr(k) - 1);
    const int n = cyr(k);
    bool gaps = false;
    for (int r = 1; r <= n; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        ASSERT_EQ(okc(r, k), c.ok[i]) << r;
        if (c.ok[i] == 1)
            ASSERT_NEAR(crn(r, k), z[i], 1e-9) << r;
        gaps = gaps || c.ok[i] == 0;
    }
    if (gaps)
        return;
    core::Vec1<double> g(n);
    stand::splinet(n, core::Span1<const double>(crn.column(k), n), years, core::Span1<double>(g.data(), n));
    for (int r = 1; r <= n; ++r)
        ASSERT_NEAR(crn(r, spline), g(r), 1e-9) << r;
}

// Trees with a measured ring in each year of a raw file, counted by the test.
std::map<int, int> standing(const std::string& raw) {
    nc = 0;
    stand::read_rft(raw);
    std::map<int, int> d;
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= yr(i); ++j)
            d[fy(i) + j - 1] += xok(ad(i) + j - 1) == 1 ? 1 : 0;
    nc = 0;
    return d;
}

// Whether a grid line (colour 8) crosses the frame 200..2000 at the page row y.
bool grid_at(double y) {
    for (const auto& l : gfx::test::lines())
        if (l.colour == 8 && std::abs(l.y1 - y) < 0.5 && std::abs(l.y2 - y) < 0.5 &&
            std::min(l.x1, l.x2) <= 200.5 && std::max(l.x1, l.x2) >= 1999.5)
            return true;
    return false;
}

class OldVersions : public testsupport::SetsPage {
  protected:
    OldVersions() : SetsPage(yamal1::reset) {}
};

TEST_F(OldVersions, ReaderSkipsHeadersReadsItsColumnsAndRefusesShortOrBadFiles) {
    fixtures::write_file("head.dat",
                         "year value\n  961   1.250\n  962    -375\n  963   2.5-1\n  964   9.000\n");
    fixtures::write_file("norm.dat", "  914       3   1.000   -1.21\n  915      12   0.950    0.43\n");
    fixtures::write_file("bad.dat", "year value\n  961   1.250\n  962    x.yz\n");
    fixtures::write_file("nan.dat", "  961     nan\n");
    struct Case {
        const char* file;
        int skip, col, decimals, count;
        std::vector<double> want; // empty: refused, values untouched
        const char* message;
    };
    const Case cases[] = {
        // Header skipped, implied decimals where the field has no point, a line past the count.
        {"head.dat", 1, 6, 3, 3, {1.25, -0.375, 0.25}, nullptr},
        {"norm.dat", 0, 22, 2, 2, {-1.21, 0.43}, nullptr},
        {"head.dat", 0, 6, 3, 2, {}, "Version file head.dat line 1 does not read"},
        {"head.dat", 1, 6, 3, 5, {}, "Version file head.dat ends before line 6"},
        {"bad.dat", 1, 6, 3, 2, {}, "Version file bad.dat line 3 does not read"},
        {"nan.dat", 0, 6, 3, 1, {}, "Version file nan.dat line 1 does not read"},
        {"none.dat", 0, 6, 3, 1, {}, "'none.dat' - Does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.count));
        gfx::erase();
        if (c.want.empty())
            testsupport::answer_boxes(1);
        core::Vec1<double> v(1, 7.0);
        const bool ok = yamal1::read_version(c.file, c.skip, c.col, 8, c.decimals, c.count, v);
        EXPECT_EQ(ok, c.want.empty() ? false : true);
        if (c.want.empty()) {
            EXPECT_EQ(testsupport::messages(), std::vector<std::string>{c.message});
            EXPECT_EQ(v.size(), 1);
            EXPECT_EQ(v(1), 7.0);
            continue;
        }
        EXPECT_TRUE(testsupport::messages().empty());
        ASSERT_EQ(v.size(), static_cast<int>(c.want.size()));
        for (int i = 1; i <= v.size(); ++i)
            EXPECT_DOUBLE_EQ(v(i), c.want[static_cast<std::size_t>(i - 1)]) << i;
    }
}

// pol_old on the demo tree, with one year of "PolarMav2002.crn" holding no value (9990, depth 0).
TEST_F(OldVersions, PolarVersionsAsZScoresWithMovedDepthsAndTheirReport) {
    const std::string mav = kSupp + "PolarMav2002.crn";
    {
        auto l = file_lines(mav);
        for (std::string& s : l)
            if (s.substr(0, 10) == "POLM021000")
                s.replace(10, 7, "9990  0"); // the year 1000
        std::string t;
        for (const std::string& s : l)
            t += s + "\n";
        fixtures::write_file(mav, t);
    }
    const std::map<int, int> mxd = standing("../../raw/polar/poula/pou_lam.mxd");
    const std::map<int, int> trw = standing("../../raw/polar/poula/pou_lam.raw");
    for (int r = 1; r <= kYearCap; ++r)
        num(r, 40) = 5; // depths an earlier study left
    wnam(2) = "earlier name";

    yamal1::pol_old();
    ASSERT_FALSE(yamal1::data.old_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(num(1, 40), 0);
    EXPECT_EQ(cf, 4);

    std::vector<Version> v = {old_versions_column(kSupp + "harbelmoss.dat", 1, 6, 961),
                              old_versions_column(kSupp + "polerecon123.dat", 1, 6, 914),
                              old_versions_column(kSupp + "polartrw.norm", 0, 22, 914),
                              old_versions_column(kSupp + "polarmxd.norm", 0, 22, 914)};
    for (const char* f : {"PolarMav2002.crn", "PolarTRW2013.crn", "PolarMXD2013.crn"}) {
        const auto c = chronologies(kSupp + f);
        ASSERT_EQ(c.size(), 1u) << f;
        v.push_back(c[0]);
    }
    ASSERT_EQ(v[0].v.size(), 1009u);
    ASSERT_EQ(v[1].v.size(), 1077u);
    EXPECT_EQ(v[4].ok[1000 - 870], 0);
    const char* labels[7] = {"a) Recon 1989", "b) Recon 1995", "c) TRW 1996", "d) MXD 1996",
                             "e) TRW 2002",   "f) TRW 2013",   "g) MXD 2013"};
    const char* names[7] = {"a) Recon 1989",        "b) Recon 1995", "c) TRW 1996", "d) MXD 1996",
                            "Polar Urals TRW 2002", "Polar TRW",     "Polar MXD"};
    std::string report;
    for (int k = 1; k <= 7; ++k) {
        const Version& c = v[static_cast<std::size_t>(k - 1)];
        const std::vector<double> z = zscores(c, 961, 1969);
        expect_version(k, c, z, k + 8, 25);
        EXPECT_EQ(core::rtrim(cnam(30 + k)), labels[k - 1]);
        // The mean of the present z-scores over all the version's years.
        double s = 0.0;
        int n = 0;
        for (std::size_t i = 0; i < z.size(); ++i)
            if (c.ok[i] == 1)
                s += z[i], ++n;
        char line[80];
        std::snprintf(line, sizeof line, "%7d%7d%7d%10.3f  %-20s", c.first,
                      c.first + static_cast<int>(c.v.size()) - 1, static_cast<int>(c.v.size()), s / n,
                      names[k - 1]);
        std::string l = line;
        if (const auto p = l.find("-0.000"); p != std::string::npos)
            l.replace(p, 6, " 0.000");
        report += l + "\n";
        EXPECT_EQ(num(1, k + 8), 0) << k; // the splines carry values only
    }
    // The present values have mean 0 and SD 1 over 961-1969; version e's gap year keeps its 9.99.
    EXPECT_NEAR(crn(1000 - 870 + 1, 5), 9.99, 1e-12);
    EXPECT_EQ(slurp("zzz.prn"), report);

    // Depths on the common axis, row r the year 777 + r: version a 1 in each of its years, the
    // column files from their raw files' own first year (935), the chronologies from the files.
    const std::vector<Version> mav_read = chronologies(mav);
    for (int r = 1; r <= 1300; ++r) {
        const int y = 777 + r;
        ASSERT_EQ(num(r, 1), y >= 961 && y <= 1969 ? 1 : 0) << y;
        const auto at = [&](const std::map<int, int>& d) { return d.contains(y) ? d.at(y) : 0; };
        ASSERT_EQ(num(r, 2), at(mxd)) << y;
        ASSERT_EQ(num(r, 3), at(trw)) << y;
        ASSERT_EQ(num(r, 4), at(mxd)) << y;
    }
    EXPECT_EQ(mxd.begin()->first, 935);
    EXPECT_GT(num(935 - 777, 2), 0);
    EXPECT_EQ(num(934 - 777, 2), 0);
    EXPECT_EQ(num(870 - 777 - 1, 5), 0);
    EXPECT_GT(num(870 - 777, 5), 0);
    EXPECT_EQ(num(1000 - 777, 5), 0);
    EXPECT_EQ(num(850 - 777, 6), 3); // the 2013 files from 850
}

TEST_F(OldVersions, YamalVersionsAsZScoresOverTheYears1To1996) {
    yamal1::yam_old();
    ASSERT_FALSE(yamal1::data.old_ended);
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(icf, 5);
    const std::vector<Version> c = chronologies(kSupp + "Old_Yam.crn");
    ASSERT_EQ(c.size(), 5u);
    const char* labels[5] = {"a) TRW 2002", "b) TRW 2000", "c) TRW 2008", "d) TRW 2009", "e) TRW 2013"};
    for (int k = 1; k <= 5; ++k) {
        const Version& v = c[static_cast<std::size_t>(k - 1)];
        expect_version(k, v, zscores(v, 1, 1996), k + 5, 50);
        EXPECT_EQ(core::rtrim(cnam(30 + k)), labels[k - 1]);
        // Mean 0 and SD 1 over 1-1996, whatever years the version has outside them.
        double s = 0.0, q = 0.0;
        for (int y = 1; y <= 1996; ++y)
            s += crn(y - cfy(k) + 1, k);
        for (int y = 1; y <= 1996; ++y)
            q += std::pow(crn(y - cfy(k) + 1, k) - s / 1996, 2);
        EXPECT_NEAR(s / 1996, 0.0, 1e-9) << k;
        EXPECT_NEAR(q / 1995, 1.0, 1e-9) << k;
    }
    EXPECT_EQ(cfy(1), -202);
    EXPECT_EQ(cfy(5), -800);
}

// The Polar figure through the browser: seven panels over 778-2006 with the moved depths, then
// "Save this plot" draws the same.
TEST_F(OldVersions, PolarFigureDrawsEachVersionOverItsDepthsAndRedrawsTheSame) {
    const gfx::Settings start = gfx::settings();
    gfx::test::click(2800, 50);
    yamal1::yam1v(83, 83);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto x_of = [](double year) { return 200.0 + 1800.0 * (year - 778) / (2006 - 778); };
    for (int k = 1; k <= 7; ++k) {
        const int top = 100 + 260 * (k - 1), bottom = top + 250;
        SCOPED_TRACE(k);
        EXPECT_TRUE(ytest::framed(200, 2000, top, bottom));
        // z-scores thin in 12, the spline thick in 15, over the version's own years.
        const auto thin = ytest::extent(12, 1, top, bottom), thick = ytest::extent(15, 4, top, bottom);
        EXPECT_NEAR(thick.first, x_of(std::max(cfy(k), 778)), 1.0);
        EXPECT_NEAR(thick.second, x_of(std::min(cly(k), 2006)), 1.0);
        EXPECT_NEAR(thin.first, thick.first, 20.0); // the thin curve may leave the frame
        EXPECT_NEAR(thin.second, thick.second, 20.0);
        // y from -2.7 to 2.5 (a range above 5: step 2), a grid line at each even value only.
        for (double v : {-2.0, 0.0, 2.0})
            EXPECT_TRUE(grid_at(bottom - (v + 2.7) / 5.2 * 250)) << v;
        for (double v : {-1.0, 1.0})
            EXPECT_FALSE(grid_at(bottom - (v + 2.7) / 5.2 * 250)) << v;
    }
    testsupport::expect_captions({{"a) Recon 1989", 2120, 130, 15, 22},
                                  {"b) Recon 1995", 2120, 390, 15, 22},
                                  {"d) MXD 1996", 2120, 910, 15, 22},
                                  {"g) MXD 2013", 2120, 1690, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    EXPECT_GT(gfx::test::find_text("Calendar Year")->y, 1910);

    // Depth profiles: 1229 years each. Version a (961-1969) rises one step above the floor from
    // 961 on, on a 0-100 scale; version b from its raw file's first year, 935.
    std::vector<const gfx::test::Fill*> bars;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7 && f.x.size() > 4) // the browser's buttons aside
            bars.push_back(&f);
    ASSERT_EQ(bars.size(), 7u);
    const auto first_raised = [](const gfx::test::Fill& f, double base) {
        for (std::size_t i = 0; i < f.y.size(); ++i)
            if (f.y[i] < base)
                return f.x[i];
        return -1.0;
    };
    ASSERT_EQ(bars[0]->x.size(), 1231u);
    for (double y : bars[0]->y)
        ASSERT_TRUE(y == 350 || y == 347) << y; // 1 of 100 on 250 units
    EXPECT_DOUBLE_EQ(first_raised(*bars[0], 350), 200.0 + std::lround((961 - 777) * 1800.0 / 1229));
    EXPECT_DOUBLE_EQ(first_raised(*bars[1], 610), 200.0 + std::lround((935 - 777) * 1800.0 / 1229));

    const auto shown = ytest::display();
    std::vector<std::vector<double>> profiles;
    for (const auto* b : bars)
        profiles.push_back(b->y);
    gfx::erase();
    gfx::restore(start);
    yamal1::pol_oldd();
    ytest::expect_redrawn(shown, ytest::display());
    std::vector<std::vector<double>> again;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7 && f.x.size() > 4)
            again.push_back(f.y);
    EXPECT_EQ(again, profiles);
}

TEST_F(OldVersions, YamalFigureDrawsFromYear1AndRedrawsTheSame) {
    const gfx::Settings start = gfx::settings();
    gfx::test::click(2800, 50);
    yamal1::yam1v(82, 82);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto x_of = [](double year) { return 200.0 + 1800.0 * year / 2008; };
    for (int k = 1; k <= 5; ++k) {
        const int top = 140 + 330 * (k - 1), bottom = top + 320;
        SCOPED_TRACE(k);
        EXPECT_TRUE(ytest::framed(200, 2000, top, bottom));
        const auto thin = ytest::extent(12, 1, top, bottom), thick = ytest::extent(15, 4, top, bottom);
        EXPECT_NEAR(thick.first, x_of(1), 1.0); // versions from -800 to 1 alike
        EXPECT_NEAR(thick.second, x_of(cly(k)), 1.0);
        EXPECT_NEAR(thin.first, thick.first, 20.0);
        // y from -2.6 to 4.6, a grid line every 2.
        for (double v : {-2.0, 0.0, 2.0, 4.0})
            EXPECT_TRUE(grid_at(bottom - (v + 2.6) / 7.2 * 320)) << v;
        EXPECT_FALSE(grid_at(bottom - (1.0 + 2.6) / 7.2 * 320));
    }
    testsupport::expect_captions({{"a) TRW 2002", 230, 170, 15, 22}, {"e) TRW 2013", 230, 1490, 15, 22}});
    EXPECT_EQ(gfx::test::texts_with("Calendar Year").size(), 1u);
    std::size_t bars = 0;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7 && f.x.size() > 4) {
            ++bars;
            EXPECT_EQ(f.x.size(), 1999u); // the years 1-1997
        }
    EXPECT_EQ(bars, 5u);

    const auto shown = ytest::display();
    gfx::erase();
    gfx::restore(start);
    yamal1::yam_oldd();
    ytest::expect_redrawn(shown, ytest::display());
}

// Every way the studies end: the message naming the file, the set's message, no report, no
// figure; a later failure leaves the versions read before it.
TEST_F(OldVersions, StudiesEndOnMissingShortOrMiscountedFiles) {
    const std::string old_yam = slurp(kSupp + "Old_Yam.crn"), mav = slurp(kSupp + "PolarMav2002.crn");
    struct Case {
        void (*study)();
        void (*draw)();
        std::string file; // changed: removed when `text` is empty
        std::string text;
        std::string message;
    };
    std::string short_recon;
    {
        const auto l = file_lines(kSupp + "polerecon123.dat");
        for (std::size_t i = 0; i < 101; ++i)
            short_recon += l[i] + "\n";
    }
    std::string bad_norm;
    {
        auto l = file_lines(kSupp + "polartrw.norm");
        l[4].replace(21, 8, "   -1.x2");
        for (const std::string& s : l)
            bad_norm += s + "\n";
    }
    const Case cases[] = {
        {yamal1::pol_old, yamal1::pol_oldd, kSupp + "harbelmoss.dat", "",
         "'../../raw/yam/supp/harbelmoss.dat' - Does not exist"},
        {yamal1::pol_old, yamal1::pol_oldd, "../../raw/polar/poula/pou_lam.raw", "",
         "'../../raw/polar/poula/pou_lam.raw' - Does not exist"},
        {yamal1::pol_old, yamal1::pol_oldd, kSupp + "polerecon123.dat", short_recon,
         "Version file ../../raw/yam/supp/polerecon123.dat ends before line 102"},
        {yamal1::pol_old, yamal1::pol_oldd, kSupp + "polartrw.norm", bad_norm,
         "Version file ../../raw/yam/supp/polartrw.norm line 5 does not read"},
        {yamal1::pol_old, yamal1::pol_oldd, kSupp + "PolarTRW2013.crn", old_yam,
         "../../raw/yam/supp/PolarTRW2013.crn holds 5 chronologies, not 1"},
        {yamal1::pol_old, yamal1::pol_oldd, kSupp + "PolarMXD2013.crn", "",
         "'../../raw/yam/supp/PolarMXD2013.crn' - Does not exist"},
        {yamal1::yam_old, yamal1::yam_oldd, kSupp + "Old_Yam.crn", mav,
         "../../raw/yam/supp/Old_Yam.crn holds 1 chronology, not 5"},
        {yamal1::yam_old, yamal1::yam_oldd, kSupp + "Old_Yam.crn", "",
         "'../../raw/yam/supp/Old_Yam.crn' - Does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const std::string keep = slurp(c.file);
        if (c.text.empty())
            fs::remove(c.file);
        else
            fixtures::write_file(c.file, c.text);
        fs::remove("zzz.prn");
        gfx::erase();
        testsupport::answer_boxes(2);
        c.study();
        EXPECT_TRUE(yamal1::data.old_ended);
        EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{c.message, kMissing}));
        EXPECT_FALSE(fs::exists("zzz.prn"));
        if (c.message.find("polerecon") != std::string::npos) { // slot 1 read before it stays
            EXPECT_EQ(cfy(1), 961);
            EXPECT_EQ(cyr(1), 1009);
            EXPECT_EQ(okc(1009, 1), 1);
        }
        gfx::erase();
        c.draw();
        EXPECT_TRUE(gfx::test::texts().empty());
        EXPECT_TRUE(gfx::test::lines().empty());
        fixtures::write_file(c.file, keep);
    }
    // With every file back, the study runs again.
    gfx::erase();
    yamal1::pol_old();
    EXPECT_FALSE(yamal1::data.old_ended);
    EXPECT_TRUE(testsupport::messages().empty());
}

} // namespace
