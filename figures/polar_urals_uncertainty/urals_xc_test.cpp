#include "figures/polar_urals_uncertainty/urals_xc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/torn_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

const char* const kPaths[17] = {
    "../../raw/ural/NONBLASI.raw", "../../raw/ural/KEDVLANO.raw",      "../../raw/ural/SHCHLA.raw",
    "../../raw/ural/russ002.rwl",  "../../raw/ural/KOZHLASI.raw",      "../../raw/ural/MUZYLASI.raw",
    "../../raw/ural/russ001.rwl",  "../../raw/polar/poula/pou_la.raw", "../../raw/polar/poula/polurula.raw",
    "../../raw/ural/PLL.rwl",      "../../raw/yam/yamalad.raw",        "../../raw/ural/KHADYTLA.raw",
    "../../raw/ural/PLR.rwl",      "../../raw/ural/PDP.rwl",           "../../raw/ural/PLO.rwl",
    "../../raw/ural/NADILASI.raw", "../../raw/ural/KHEYLANA.raw"};

const char* const kLabels[17] = {"NONBLASI", "KEDVLANO", "SHCHLA",   "russ002",  "KOZHLASI", "MUZYLASI",
                                 "russ001",  "POU_LA",   "POLURULA", "PLL",      "yamalad",  "KHADYTLA",
                                 "PLR",      "PDP",      "PLO",      "NADILASI", "KHEYLANA"};

// n series of site k over first..last (0.001 mm): an age trend, a year signal of the site's own
// phase and a series pattern.
std::string site(int k, int n, int first, int last, const char* tag = "S") {
    std::string t;
    for (int i = 0; i < n; ++i) {
        std::vector<int> v;
        for (int y = first; y <= last; ++y) {
            const int j = y - first;
            v.push_back(static_cast<int>(800 + 20000 / (j + 10) + 300 * std::sin(0.7 * y + 0.3 * k) +
                                         60 * ((j * 13 + i * 7) % 11)));
        }
        t += fixtures::tucson(fixtures::fmt("%s%02d%02d", tag, k, i + 1), first, v, -9999);
    }
    return t;
}

class UralsXc : public testsupport::TornPage {
  protected:
    UralsXc() : TornPage("uralsxc", true, {"raw/ural", "raw/polar/poula", "raw/yam", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        // Spans: sites 1, 2 1800-1949; 3 1850-1949 (100 years with 1 and 2); 4 1851-1949 (99);
        // 5 1600-1800 with rings only to 1646 and from 1750; 6 1645-1751 (4 valued common
        // years with 5); 7 four series 1900-1950 and a fifth 1910-1940 (span 1910-1940); 8 to 17
        // three series (no span).
        fixtures::write_file(kPaths[0], site(1, 5, 1800, 1949));
        fixtures::write_file(kPaths[1], site(2, 5, 1800, 1949));
        fixtures::write_file(kPaths[2], site(3, 5, 1850, 1949));
        fixtures::write_file(kPaths[3], site(4, 5, 1851, 1949));
        fixtures::write_file(kPaths[4], site(5, 5, 1600, 1646) + site(5, 5, 1750, 1800, "T"));
        fixtures::write_file(kPaths[5], site(6, 5, 1645, 1751));
        fixtures::write_file(kPaths[6], site(7, 4, 1900, 1950) + site(7, 1, 1910, 1940, "T"));
        for (int k = 8; k <= 17; ++k)
            fixtures::write_file(kPaths[k - 1], site(k, 3, 1900, 1950));
    }
};

// Pearson's r of slots i and j over the years both have a value in first..last.
double pearson(int i, int j, int first, int last) {
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    int n = 0;
    for (int y = first; y <= last; ++y) {
        const int a = y - cfy(i) + 1, b = y - cfy(j) + 1;
        if (okc(a, i) != 1 || okc(b, j) != 1)
            continue;
        const double x = crn(a, i), z = crn(b, j);
        sx += x, sy += z, sxx += x * x, syy += z * z, sxy += x * z;
        ++n;
    }
    return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

// The pairs of 100 common years and more, none of 99, 2.00 under 5 valued years, the symmetric
// matrix with its diagonal, the column and label layout; read_urals' counts.
TEST_F(UralsXc, PairsAndMatrix) {
    yamal2::urals_xc();
    ASSERT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(cfy(21), 1800);
    EXPECT_EQ(cly(21), 1949);
    EXPECT_EQ(cfy(25), 1600);
    EXPECT_EQ(cly(25), 1800);
    EXPECT_EQ(cfy(27), 1910); // the years of five series, not those of four
    EXPECT_EQ(cly(27), 1940);
    EXPECT_GT(cfy(28), cly(28)); // three series: no span
    const auto t = lines_of("UTab1.prn");
    ASSERT_EQ(t.size(), 1u + 4 + 1 + 1 + 17);
    EXPECT_EQ(t[0], "  X  Y  From    To Years");
    EXPECT_EQ(t[1], "  1  2  1800  1949   150  NONBLASI  KEDVLANO  ");
    EXPECT_EQ(t[2], "  1  3  1850  1949   100  NONBLASI  SHCHLA    ");
    EXPECT_EQ(t[3], "  2  3  1850  1949   100  KEDVLANO  SHCHLA    ");
    EXPECT_EQ(t[4], "  5  6  1645  1751   107  KOZHLASI  MUZYLASI  ");
    EXPECT_EQ(t[5], "");
    std::string head = "   ";
    for (int k = 1; k <= 17; ++k)
        head += fixtures::fmt("%7d", k);
    EXPECT_EQ(t[6], head);
    std::vector<std::vector<double>> m(18, std::vector<double>(18));
    for (int i = 1; i <= 17; ++i) {
        const std::string& row = t[6 + i];
        ASSERT_EQ(row.size(), 3u + 17 * 7 + 2 + 20);
        EXPECT_EQ(row.substr(0, 3), fixtures::fmt("%3d", i));
        EXPECT_EQ(row.substr(124), core::pad(kLabels[i - 1], 20));
        for (int j = 1; j <= 17; ++j)
            m[i][j] = std::stod(row.substr(3 + 7 * (j - 1), 7));
    }
    for (int i = 1; i <= 17; ++i) {
        EXPECT_EQ(m[i][i], 0.0);
        for (int j = 1; j <= 17; ++j)
            EXPECT_EQ(m[i][j], m[j][i]) << i << " " << j;
    }
    EXPECT_NEAR(m[1][2], pearson(1, 2, 1800, 1949), 0.005);
    EXPECT_NEAR(m[1][3], pearson(1, 3, 1850, 1949), 0.005);
    EXPECT_NE(m[1][2], 0.0);
    EXPECT_EQ(m[1][4], 0.0); // 99 common years
    EXPECT_EQ(m[3][4], 0.0);
    EXPECT_EQ(m[5][6], 2.0); // 4 years with values in both

    std::array<int, 18> ns{};
    yamal2::read_urals(ns);
    EXPECT_EQ(ns[0], 0);
    EXPECT_EQ(ns[4], 20);
    EXPECT_EQ(ns[5], 30);
    EXPECT_EQ(ns[17], 30 + 5 + 5 + 10 * 3);
}

// A table that cannot be created: its box, no table; a missing site ends the study once.
TEST_F(UralsXc, TableThatCannotOpenAndMissingSite) {
    fs::create_directory("UTab1.prn");
    testsupport::answer_boxes(1);
    yamal2::urals_xc();
    EXPECT_EQ(gfx::test::texts_with("fail err =").size(), 1u);
    EXPECT_TRUE(fs::is_directory("UTab1.prn"));
    fs::remove("UTab1.prn");

    fs::remove(kPaths[9]);
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::urals_xc();
    testsupport::expect_ended("Polar Urals", kPaths[9], "UTab1.prn", [] {});
}

} // namespace
