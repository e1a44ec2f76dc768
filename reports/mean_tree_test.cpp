/*
 * Runs the mean tree code on small raw files and on a store filled directly. The output names and
 * the grouping by name are tested on their own; the main test sends one site through the whole
 * entry, checks mean.prn and then reads the mean file back to check its rings. The last test
 * covers a missing list file and a missing raw file.
 */
#include "reports/mean_tree.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/fields.h"
#include "series/raw_read.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using rtest::Ser;
using testsupport::lines_of;

std::vector<int> flat(int n, int v) { return std::vector<int>(static_cast<std::size_t>(n), v); }

using MeanTree = rtest::Report;

TEST_F(MeanTree, OutputNames) {
    // The '.' counts only among the last seven characters: .abcdef just fits, while .abcdefg does
    // not, so there the m and .pth go to the end.
    struct Case {
        const char *in, *mean, *pith;
    } const cases[] = {
        {"site.raw", "sitem.raw", "sitem.pth"},
        {"data/site.rwl", "data/sitem.rwl", "data/sitem.pth"},
        {"site", "sitem", "sitem.pth"},
        {"site.abcdef", "sitem.abcdef", "sitem.pth"},
        {"site.abcdefg", "site.abcdefgm", "site.abcdefgm.pth"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rfigs::mean_name(c.in), c.mean);
        EXPECT_EQ(rfigs::mean_pith_name(rfigs::mean_name(c.in)), c.pith);
    }
}

TEST_F(MeanTree, NameOrderAndTrees) {
    // Store order: names alike but for case and the last character, a longer name, an 'M'.
    const char* names[] = {"ZZ01B", "abc01b", "ABC01A", "ZZ01A", "ABC01C", "ABC1", "ABC01AA"};
    const int first[] = {1900, 1850, 1860, 1800, 1800, 1700, 1700};
    for (int i = 0; i < 7; ++i)
        testsupport::append_series(names[i], first[i], 10);
    core::Vec1<int> order(7), start(7);
    rfigs::pith_sort(order, start);
    // ABC01A alone: ABC01AA sorts between it and ABC01B and is longer; then ABC01B and ABC01C
    // with the earlier ABC01C first, ABC1, and ZZ01A with ZZ01B.
    const int want_order[] = {3, 7, 5, 2, 6, 4, 1};
    const int want_start[] = {1, 1, 1, 0, 1, 1, 0};
    for (int p = 1; p <= 7; ++p) {
        EXPECT_EQ(order(p), want_order[p - 1]) << p;
        EXPECT_EQ(start(p), want_start[p - 1]) << p;
    }
}

TEST_F(MeanTree, TreesAreCheckedAndMeaned) {
    const std::vector<Ser> s = {
        {"ABC01A", 1800, flat(101, 1000)}, {"ABC01B", 1850, flat(101, 3000)}, // overlap 1850-1900
        {"DEF01A", 1800, flat(51, 1000)},  {"DEF01B", 1850, flat(51, 1000)},  // touching
        {"GHI01A", 1800, flat(20, 1000)},  {"GHI01B", 1800, flat(20, 1000)},
        {"GHI01M", 1800, flat(20, 1000)},  {"JKL01B", 1800, flat(51, 1000)},
        {"JKL01C", 1820, flat(51, 2000)},  {"JKL01A", 1700, flat(21, 500)},
        {"MNO01A", 1900, flat(51, 1000)},  {"MNO01B", 1900, flat(51, 1000)}, // pith 2.34 and 2.36 mm
        {"PQR01A", 1900, flat(11, 1000)},  {"PQR01B", 1905, flat(8, 1000)},
        {"PQR01C", 1920, flat(11, 1000)},  {"PQR01D", 1925, flat(11, 1000)}, // 1913-1919 not covered
        {"STU01A", 1900, flat(5, 1000)},   {"vwx01a", 1900, flat(10, 1000)},
        {"VWX01B", 1905, flat(10, 3000)},
    };
    rtest::raw("site.raw", s);
    std::string pith;
    for (const Ser& x : s) {
        const std::string n = x.name;
        // ABC01B has a smaller pith distance than ABC01A though it starts later, and the two MNO01
        // cores start together at unequal distances; these raise the two pith lines expected
        // below. The other cores share 0.1 cm and raise none.
        const double cm = n == "MNO01A" ? 0.234 : n == "MNO01B" ? 0.236 : n == "ABC01B" ? 0.05 : 0.1;
        pith += fixtures::pith_line(n, n == "ABC01A" ? 1790 : x.fy - 1, cm, 3);
    }
    fixtures::write_file("site.pth", pith);
    fixtures::write_file("mean.fil", "site.raw\n");
    rfigs::mean_tree();

    const auto l = lines_of("mean.prn");
    ASSERT_GE(l.size(), 5u);
    EXPECT_EQ(l[0], core::pad("site.raw", 60));
    EXPECT_EQ(l[1], "Pith problem ABC01A    ABC01B  ");
    EXPECT_EQ(l[2], "Pith ??? MNO01A    MNO01B  ");
    EXPECT_EQ(l[3], "Name     Start   End Years   POy  POcm  Message");
    // The core listing: name -> (position, message).
    std::map<std::string, std::pair<int, std::string>> listed;
    int p = 4;
    // The blank line before the output listing ends the loop, and p is left on it for the checks
    // further down.
    for (; p < static_cast<int>(l.size()) && !l[static_cast<std::size_t>(p)].empty(); ++p) {
        const std::string& r = l[static_cast<std::size_t>(p)];
        // The columns take 38 characters and the gap 2, so the message starts at offset 40.
        listed[core::rtrim(r.substr(0, 8))] = {p, core::rtrim(r.substr(40))};
    }
    ASSERT_EQ(listed.size(), s.size());
    EXPECT_EQ(l[4], "ABC01A    1800  1900   101    10   0.1  ABC01M            ");
    EXPECT_EQ(listed["DEF01A"].second, "Core - no overlap");
    EXPECT_EQ(listed["DEF01B"].second, "Core - no overlap");
    // A single name ending in M keeps the whole tree from being averaged.
    for (const char* n : {"GHI01A", "GHI01B", "GHI01M"})
        EXPECT_EQ(listed[n].second, "One core is a Mean");
    // JKL01A ends in 1720, before the others start, so it is taken out and listed ahead of the
    // cores that form the mean.
    EXPECT_EQ(listed["JKL01A"].second, "Core - no overlap");
    EXPECT_EQ(listed["JKL01B"].second, "JKL01M");
    EXPECT_LT(listed["JKL01A"].first, listed["JKL01B"].first);
    // PQR01D overlaps PQR01C alone, yet that is enough to keep it in one mean with PQR01A and
    // PQR01B.
    EXPECT_EQ(listed["PQR01D"].second, "PQR01M");
    EXPECT_EQ(listed["STU01A"].second, "One core this tree");
    EXPECT_EQ(listed["vwx01a"].second, "vwx01M");
    EXPECT_EQ(listed["VWX01B"].second, "VWX01M"); // each core's own name, the mean is named after the first

    EXPECT_EQ(l[static_cast<std::size_t>(p + 1)], "MEAN FILE trees");
    EXPECT_EQ(l[static_cast<std::size_t>(p + 2)], "Name     Start   End Years   POy  POcm");
    EXPECT_EQ(l.back(), "");
    EXPECT_EQ(cnam(1), "sitem.raw");

    // The mean file read back: means, single cores unchanged, a year no core covers missing.
    nc = 0;
    ASSERT_TRUE(stand::read_rft("sitem.raw"));
    std::map<std::string, int> at;
    for (int i = 1; i <= nc; ++i)
        at[nam(i)] = i;
    // Counted by tree from ABC to VWX: DEF gives 2 and GHI 3 single cores, JKL its mean plus
    // JKL01A, and the other trees one series each.
    EXPECT_EQ(nc, 1 + 2 + 3 + 2 + 1 + 1 + 1 + 1);
    const int abc = at.at("ABC01M");
    EXPECT_EQ(fy(abc), 1800);
    EXPECT_EQ(ly(abc), 1950);
    EXPECT_EQ(pth(abc), 1790);
    EXPECT_EQ(x(ring_pos(abc, 1)), 1.0);
    // Ring 51 is 1850, the first shared year: (1 + 3) / 2. Ring 102 is 1901, where ABC01B stands
    // alone.
    EXPECT_EQ(x(ring_pos(abc, 51)), 2.0);
    EXPECT_EQ(x(ring_pos(abc, 101)), 2.0);
    EXPECT_EQ(x(ring_pos(abc, 102)), 3.0);
    const int jkl = at.at("JKL01M");
    EXPECT_EQ(fy(jkl), 1800);
    EXPECT_EQ(ly(jkl), 1870);
    // Ring 21 is 1820, the first year of JKL01C: (1 + 2) / 2.
    EXPECT_EQ(x(ring_pos(jkl, 21)), 1.5);
    const int pqr = at.at("PQR01M");
    // 1900 to 1935 is 36 years; ring 13 is 1912, the last of PQR01B, and ring 21 is 1920, the
    // first of PQR01C.
    EXPECT_EQ(yr(pqr), 36);
    EXPECT_EQ(xok(ring_pos(pqr, 13)), 1);
    for (int k = 14; k <= 20; ++k)
        EXPECT_EQ(xok(ring_pos(pqr, k)), 0) << k;
    EXPECT_EQ(xok(ring_pos(pqr, 21)), 1);
    EXPECT_EQ(fy(at.at("DEF01A")), 1800);
    EXPECT_EQ(fy(at.at("GHI01M")), 1800);
    EXPECT_TRUE(at.count("vwx01M"));
    // The pith file holds one line for each series of the mean file.
    EXPECT_EQ(testsupport::lines_of("sitem.pth").size(), static_cast<std::size_t>(nc));
}

TEST_F(MeanTree, MissingListAndFilesAreReported) {
    answer();
    rfigs::mean_tree();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"'mean.fil' - Does not exist"});

    fixtures::write_file("mean.fil", "gone.raw\n");
    answer();
    rfigs::mean_tree();
    // An entry that cannot be read still leaves its name and a blank line in mean.prn, but no mean
    // file.
    EXPECT_EQ(lines_of("mean.prn"), (std::vector<std::string>{core::pad("gone.raw", 60), ""}));
    EXPECT_FALSE(std::filesystem::exists("gonem.raw"));
}

} // namespace
