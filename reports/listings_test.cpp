/*
 * Checks both core listings against rows rebuilt with printf formats. Each test writes raw files
 * and a list file, runs the two listings and compares lines of their output files. The cases cover
 * a single core, blanking and order across two files, and the limit on the number of cores.
 */
#include "reports/listings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/report_setup.h"
#include "testing/store_setup.h"

namespace {

using namespace detdata;
using testsupport::lines_of;

const std::string kNames = "Name     Start   End Miss  Pith Sum Rings  File Name";
const std::string kYears = "Name     Start   End  Pith Sum Rings  File Name";

// Rows written independently with printf: names listing and years listing.
std::string nrow(const char* name, int first, int last, const char* miss, double pith, double cm,
                 const char* file) {
    return fixtures::fmt("%-8s%6d%6d%5s%6.1f%10.3f  %-60s", name, first, last, miss, pith, cm, file);
}
// The two trailing blanks come from the padding to 100 characters, as the fields take 98.
std::string yrow(const char* name, int first, int last, double pith, double mm, const char* file) {
    return fixtures::fmt("%-8s%6d%6d%6.1f%10.3f  %-60s  ", name, first, last, pith, mm, file);
}

using Listings = rtest::Report;

TEST_F(Listings, OneCoreIsWrittenInFull) {
    // 1000 and 2000 are 1 mm and 2 mm, so the sum is 0.3 cm in one listing and 3.0 mm in the
    // other.
    rtest::raw("a.raw", {{"abc01a", 1900, {1000, 2000}}});
    rtest::list({"a.raw"});
    rfigs::list_coren();
    rfigs::list_corey();
    EXPECT_EQ(lines_of("core_names.prn"),
              (std::vector<std::string>{"Files =    1  Trees =      1", "", kNames, "",
                                        nrow("ABC01A", 1900, 1901, "", 0.01, 0.3, "a.raw")}));
    EXPECT_EQ(lines_of("core_year.prn"),
              (std::vector<std::string>{"Files =    1  Trees =      1", "", kYears, "",
                                        yrow("abc01a", 1900, 1901, 0.01, 3.0, "a.raw")}));
}

// Two files with the same cores; names alike but for case sort together; equal first year
// and ring count sort by the sum; 1.5 m is 150.000 cm and 1500.000 mm.
TEST_F(Listings, BlankingAndOrder) {
    std::vector<int> big(15, 100000); // 15 rings of 100 mm
    rtest::raw("one.raw",
               {{"ZZZ01A", 1800, {1000, 1000}}, {"ABC01A", 1900, {1000, 2000, 3000}}, {"BIG01A", 1700, big}});
    // The -1 makes a missing ring, so the second core sums to 1 + 3 = 4 mm with one ring missing.
    rtest::raw("two.raw", {{"abc01a", 1900, {1000, 2000, 3000}},
                           {"ABC01A", 1900, {1000, -1, 3000}},
                           {"ABC01B", 1900, {500, 500, 500}}});
    rtest::list({"one.raw", "two.raw"});
    rfigs::list_coren();
    const auto n = lines_of("core_names.prn");
    ASSERT_EQ(n.size(), 4u + 6u);
    EXPECT_EQ(n[0], "Files =    2  Trees =      6");
    EXPECT_EQ(n[4], nrow("ABC01A", 1900, 1902, "", 0.01, 0.6, "one.raw"));
    // 43 blanks: name 8, years 12, missing rings 5, pith 6, sum 10 and the gap of 2.
    EXPECT_EQ(n[5], std::string(43, ' ') + core::pad("two.raw", 60)); // abc01a: all equal
    // A missing ring: the count and the sum differ (the missing ring's estimate is left out).
    EXPECT_EQ(n[6], std::string(20, ' ') + "    1" + std::string(6, ' ') + "     0.400  " +
                        core::pad("two.raw", 60));
    EXPECT_EQ(n[7], nrow("ABC01B", 1900, 1902, "", 0.01, 0.15, "two.raw"));
    EXPECT_EQ(n[8], nrow("BIG01A", 1700, 1714, "", 0.01, 150.0, "one.raw"));
    EXPECT_EQ(n[9].substr(0, 8), "ZZZ01A  ");

    rfigs::list_corey();
    const auto y = lines_of("core_year.prn");
    ASSERT_EQ(y.size(), 4u + 6u);
    EXPECT_EQ(y[4], yrow("BIG01A", 1700, 1714, 0.01, 1500.0, "one.raw"));
    EXPECT_EQ(y[5].substr(0, 8), "ZZZ01A  ");
    // 1900, 3 rings: by the sum, the smaller first; equal fields blanked, the name kept.
    EXPECT_EQ(y[6], yrow("ABC01B", 1900, 1902, 0.01, 1.5, "two.raw"));
    // After the six letters of the name, 20 blanks cover its last 2 columns, both years and the
    // pith distance.
    EXPECT_EQ(y[7], "ABC01A" + std::string(20, ' ') + "     4.000  " + core::pad("two.raw", 62));
    EXPECT_EQ(y[8], "ABC01A" + std::string(20, ' ') + "     6.000  " + core::pad("one.raw", 62));
    // Here the sum of 6.000 repeats as well: 10 more blanks and the gap of 2 make 32.
    EXPECT_EQ(y[9], "abc01a" + std::string(32, ' ') + core::pad("two.raw", 62));
}

TEST_F(Listings, AtMostTwentyThousandCores) {
    std::string t;
    for (int i = 0; i < 4000; ++i)
        t += fixtures::tucson(fixtures::fmt("C%05d", i), 1900, {1000, 1000}, -9999);
    fixtures::write_file("a.raw", t);
    // Six times 4000 cores is 24000: five files fill the 20000 and the sixth is stopped at its
    // first core, so the count of files stays at 5.
    rtest::list(std::vector<std::string>(6, "a.raw"));
    answer(2);
    rfigs::list_coren();
    rfigs::list_corey();
    // The padding tells the messages apart: 103 is the row width of the names listing, 100 that of
    // the years listing.
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{core::pad("Max cores 20000 exceeded", 103),
                                        core::pad("Max cores 20000 exceeded", 100)}));
    for (const char* f : {"core_names.prn", "core_year.prn"}) {
        const auto l = lines_of(f);
        EXPECT_EQ(l.size(), 4u + 20000u);
        EXPECT_EQ(l[0], "Files =    5  Trees =  20000");
    }
}

} // namespace
