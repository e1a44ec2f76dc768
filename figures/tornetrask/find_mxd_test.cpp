#include "figures/tornetrask/find_mxd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/torn_methods.h"

namespace {

using namespace detdata;
using mtest::Methods;

constexpr const char* kA = "../../treerings/morvane/vax_raw/Raw2/faindexra.raw";
constexpr const char* kB = "../../treerings/morvane/vax_raw/Extra/turku.raw";

// n rings of independent noise about `level` (0.001 units), from a seed.
std::vector<int> noise(int n, int level, unsigned seed) {
    std::vector<int> v;
    unsigned s = seed * 2654435761u + 12345u;
    for (int k = 0; k < n; ++k) {
        s = s * 1664525u + 1013904223u;
        v.push_back(level + static_cast<int>((s >> 8) % 801) - 400);
    }
    return v;
}

std::string heidel(const std::string& name, int first, const std::vector<int>& v) {
    return fixtures::heidel(name, first, v, "1/1000 mm");
}

TEST_F(Methods, FindMxdListsCopies) {
    // A: five independent series, one of them short; B: renamed copies of A's second series and
    // of part of A's fourth, and three independent series, one holding the short A series.
    const auto a2 = noise(120, 1500, 2), a4 = noise(150, 1500, 4), longb = noise(200, 1500, 9);
    const std::vector<int> shortA(longb.begin() + 50, longb.begin() + 90); // years 1850-1889
    std::string ta = heidel("ORIGINAL01", 1801, noise(100, 1500, 1)) + heidel("ORIGINAL02", 1811, a2) +
                     heidel("SHORT", 1850, shortA) + heidel("A4", 1700, a4) +
                     heidel("A5", 1790, noise(90, 1500, 5));
    std::vector<int> part(a4.begin() + 30, a4.begin() + 130); // years 1730-1829
    std::string tb = heidel("RENAMEDCOPY1", 1811, a2) + heidel("B2", 1800, longb) +
                     heidel("PARTCOPY", 1730, part) + heidel("B4", 1805, noise(80, 1500, 14)) +
                     heidel("B5", 1700, noise(150, 1500, 15));
    fixtures::write_file(kA, ta);
    fixtures::write_file(kB, tb);
    run_entry(3);
    EXPECT_TRUE(testsupport::messages().empty());
    const auto r = testsupport::lines_of("zzz.prn");
    ASSERT_GE(r.size(), 6u);
    // The copies at 1.00 over their common years; the short A series inside a long B series; a
    // part copy overlaps A4 by 100 of its 150 rings (more than 75).
    EXPECT_EQ(r[0], "RENAMEDC");
    EXPECT_EQ(r[1], "          ORIGINAL   1811 1930  120   1.00");
    EXPECT_EQ(r[2], "B2      ");
    EXPECT_EQ(r[3].substr(0, 35), "          SHORT      1850 1889   40");
    EXPECT_GT(std::stod(r[3].substr(35)), 0.7);
    EXPECT_EQ(r[4], "PARTCOPY");
    EXPECT_EQ(r[5].substr(0, 35), "          A4         1730 1829  100");
    EXPECT_GT(std::stod(r[5].substr(35)), 0.9);
    const std::vector<std::string> rest(r.begin() + 6, r.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"B4      ", "B5      "}));
    EXPECT_EQ(nc, 10);
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(idt, 30);
    EXPECT_EQ(core::rtrim(wnam(2)), "Tornetrask Ulvo");
}

// The overlap must exceed half the A series' ring count (as a difference of years); a pair with
// fewer than 5 common years holding both rings is not listed.
TEST_F(Methods, FindMxdOverlapAndValidity) {
    const auto base = noise(200, 1500, 21);
    // A series of 40 rings, years 1900-1939; B series that begin with copies of its last 21 and
    // 22 years (last - first 20 and 21 against 40 div 2 = 20).
    const std::vector<int> a(base.begin(), base.begin() + 40);
    std::vector<int> tiny(base.begin(), base.begin() + 8);
    std::string ta = heidel("A40", 1900, a) + heidel("TINY", 1900, tiny);
    std::vector<int> b21 = noise(60, 1500, 30), b22 = noise(60, 1500, 31), holes(a.begin(), a.begin() + 6);
    std::copy(a.begin() + 19, a.end(), b21.begin()); // years 1919-1939
    std::copy(a.begin() + 18, a.end(), b22.begin()); // years 1918-1939
    holes[1] = holes[3] = -9990;                     // 1901 and 1903 missing: 4 years left
    std::string tb = heidel("B21", 1919, b21) + heidel("B22", 1918, b22) + heidel("HOLES", 1900, holes);
    fixtures::write_file(kA, ta);
    fixtures::write_file(kB, tb);
    run_entry(3);
    const auto r = testsupport::lines_of("zzz.prn");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], "B21     ");
    EXPECT_EQ(r[1], "B22     ");
    EXPECT_EQ(r[2].substr(0, 35), "          A40        1918 1939   22");
    EXPECT_EQ(r[3], "HOLES   ");
}

// An empty B set gives an empty report, an empty A set the headings only; a missing set ends the
// study.
TEST_F(Methods, FindMxdEmptyAndMissingSets) {
    fixtures::write_file(kA, heidel("A1", 1900, noise(50, 1500, 1)));
    fixtures::write_file(kB, "");
    answer(1);
    run_entry(3);
    EXPECT_TRUE(mtest::fs::exists("zzz.prn"));
    EXPECT_EQ(mtest::fs::file_size("zzz.prn"), 0u);

    fixtures::write_file(kA, "");
    fixtures::write_file(kB, heidel("B1", 1900, noise(50, 1500, 1)) + heidel("B2", 1900, noise(50, 1500, 2)));
    answer(1);
    run_entry(3);
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), (std::vector<std::string>{"B1      ", "B2      "}));

    mtest::fs::remove("zzz.prn");
    mtest::fs::remove(kA);
    answer(2);
    run_entry(3);
    const auto m = testsupport::messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], std::string("'") + kA + "' - Does not exist");
    EXPECT_EQ(m[1], "Tornetrask data missing - study ended");
    EXPECT_FALSE(mtest::fs::exists("zzz.prn"));
}

// A set's file that exists but cannot be read (here a folder in its place) ends the study as a
// missing one does, whichever set it is.
TEST_F(Methods, FindMxdUnreadableSetEndsTheStudy) {
    for (const char* unreadable : {kA, kB}) {
        SCOPED_TRACE(unreadable);
        fixtures::write_file(kA, heidel("A1", 1900, noise(50, 1500, 1)));
        fixtures::write_file(kB, heidel("B1", 1900, noise(50, 1500, 1)));
        mtest::fs::remove(unreadable);
        mtest::fs::create_directory(unreadable);
        mtest::fs::remove("zzz.prn");
        answer(2);
        run_entry(3);
        const auto m = testsupport::messages();
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.back(), "Tornetrask data missing - study ended");
        EXPECT_FALSE(mtest::fs::exists("zzz.prn"));
        mtest::fs::remove(unreadable);
    }
}

// The listing on a store made here: a correlation of 0.71 is listed and 0.69 not; a copy over 4
// years without a missing ring is not listed, over 5 years it is.
TEST_F(Methods, FindMxdThresholds) {
    // a and b: two orthogonal runs of mean 0 and equal spread; 1 + 0.3 (rho a + sqrt(1 - rho^2) b)
    // correlates with 1 + 0.3 a at exactly rho.
    auto run = [](double rho, int k) {
        const double a = k % 2 == 0 ? 1.0 : -1.0, b = k % 4 < 2 ? 1.0 : -1.0;
        return 1.0 + 0.3 * (rho * a + std::sqrt(1.0 - rho * rho) * b);
    };
    auto add = [](const std::string& name, int first, int n, const std::function<double(int)>& value) {
        const int i = testsupport::append_series(name, first, n);
        for (int k = 1; k <= n; ++k) {
            dx(ring_pos(i, k)) = value(k - 1);
            xok(ring_pos(i, k)) = 1;
        }
    };
    const double five[5] = {1.2, 0.7, 1.1, 0.9, 1.3};
    add("AX", 1900, 20, [&](int k) { return run(1.0, k); });
    add("A5", 2000, 5, [&](int k) { return five[k]; });
    add("B071", 1900, 20, [&](int k) { return run(0.71, k); });
    add("B069", 1900, 20, [&](int k) { return run(0.69, k); });
    add("C4", 2000, 4, [&](int k) { return five[k]; });
    add("C5", 2000, 5, [&](int k) { return five[k]; });
    vantle::find_list(2);
    const std::vector<std::string> want = {"B071    ", "          AX         1900 1919   20   0.71",
                                           "B069    ", "C4      ",
                                           "C5      ", "          A5         2000 2004    5   1.00"};
    EXPECT_EQ(testsupport::lines_of("zzz.prn"), want);
}

} // namespace
