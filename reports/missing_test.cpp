/*
 * Checks the bad-ring listing, the output names and the rewritten data files by running the
 * entries on small files made for each test. Each test writes its input, names it in the list
 * file, runs an entry and then compares the output file or the detdata store. The store is shared,
 * so values needed later are copied out before another file is read.
 */
#include "reports/missing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "series/raw_read.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

using Missing = rtest::Report;

// A run may mix both kinds: 1851-1853 begins with a missing ring and is called missing although
// 1853 is zero, while 1859-1860 begins with a zero. BBB01A has no bad ring and so adds no line.
TEST_F(Missing, EveryRunIsNamedByItsFirstRing) {
    // 1850 good, 1851-1852 missing, 1853 zero, 1854 good, 1855 missing, 1856 good, 1857 zero,
    // 1858 good, 1859 zero, 1860 missing, 1861 good, 1862 missing (the last ring).
    rtest::raw("a.raw",
               {{"AAA01A", 1850, {900, -1, -1, 0, 800, -1, 700, 0, 600, 0, -1, 500, -1}},
                {"BBB01A", 1850, {900, 800, 700, 600, 500, 400, 300, 400, 500, 600, 700, 800, 900}}});
    fixtures::write_file("b.rwm", fixtures::compact_header(3, 1700, "TINY01", " -4", "(10F5.0)") +
                                      fixtures::compact_values({"9000", "4", "5"}, 10, 5));
    rtest::list({"a.raw", "b.rwm"});
    rfigs::miss_report();
    const std::string a = "AAA01A    " + core::pad("a.raw", 60);
    EXPECT_EQ(lines_of("missing.prn"), (std::vector<std::string>{
                                           "1851-1853 missing  " + a,
                                           "1855 missing ring  " + a,
                                           "1857    zero ring  " + a,
                                           "1859-1860 are zero " + a,
                                           "1862 missing ring  " + a,
                                           // 0.0004 mm rounds to 0; 0.0005 to 1
                                           "1701    zero ring  TINY01    " + core::pad("b.rwm", 60),
                                       }));
}

// The report is opened before the files are looked at, so it exists even with nothing to list.
TEST_F(Missing, NoBadRingsGiveAnEmptyReport) {
    rtest::raw("a.raw", {{"BBB01A", 1850, {900, 800, 700}}});
    rtest::list({"a.raw", "a.raw"});
    rfigs::miss_report();
    EXPECT_TRUE(fs::exists("missing.prn"));
    EXPECT_TRUE(lines_of("missing.prn").empty());
}

TEST_F(Missing, OutputNames) {
    struct Case {
        const char *in, *out;
        bool heidel;
    } const cases[] = {
        {"site.raw", "site.mis", false},
        {"site.fnh", "site.hei", true},
        {"data/site.rwl", "data/site.mis", false},
        {"site", "site.mis", false},
        {"a.fn", "a.fn.mis", false}, // the dot is looked for from the third character on
        {"x.y.fn", "x.y.hei", true},
    };
    for (const Case& c : cases) {
        // Starting from the opposite value shows that missing_name sets the flag in both cases,
        // not just when it is true.
        bool heidel = !c.heidel;
        EXPECT_EQ(rfigs::missing_name(c.in, heidel), c.out) << c.in;
        EXPECT_EQ(heidel, c.heidel) << c.in;
    }
}

TEST_F(Missing, SaveMissingWritesTheEstimatesAsRings) {
    rtest::raw("site.raw",
               {{"AAA01A", 1900, {1000, 1200, 1400, 1600}}, {"BBB01A", 1900, {2000, -1, 2800, 3200}}});
    rtest::list({"other.raw", "site.raw"});
    // Only the second list entry is read, so other.raw needs no file on disk.
    cf = 2;
    rfigs::save_missing();
    // Copied now because reading site.mis below overwrites the same store position.
    const double estimate = x(ring_pos(2, 2));
    EXPECT_EQ(xok(ring_pos(2, 2)), 1);
    EXPECT_EQ(tst, 1);
    // Reading adds to the series already in the store, so the count goes back to 0 for nc to be
    // that of site.mis alone.
    nc = 0;
    ASSERT_TRUE(stand::read_rft("site.mis"));
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(nam(2), "BBB01A");
    EXPECT_EQ(xok(ring_pos(2, 2)), 1);
    // The file holds thousandths of a millimetre, so the estimate may come back changed by up to
    // half of one.
    EXPECT_NEAR(x(ring_pos(2, 2)), estimate, 0.0005);
    EXPECT_GT(estimate, 1.0);
    EXPECT_EQ(x(ring_pos(2, 3)), 2.8);
}

TEST_F(Missing, SaveMissingHeidelbergAndRefusals) {
    fixtures::write_file("hh.fnh", fixtures::heidel("HHH01", 1900, {100, 200, -1, 400}, "1/1000 mm"));
    rtest::list({"hh.fnh", "site.mis"});
    rfigs::save_missing();
    ASSERT_TRUE(fs::exists("hh.hei"));
    EXPECT_NE(fixtures::slurp("hh.hei").find("KeyCode=HHH01"), std::string::npos);

    // A ".mis" file would be written over itself: refused, the file untouched.
    rtest::raw("site.mis", {{"AAA01A", 1900, {1000, -1, 1400}}});
    // Kept to compare with the file after the refusal, since site.mis would be both input and
    // output.
    const std::string before = fixtures::slurp("site.mis");
    cf = 2;
    answer();
    rfigs::save_missing();
    EXPECT_EQ(fixtures::slurp("site.mis"), before);
    ASSERT_EQ(testsupport::messages().size(), 1u);
    EXPECT_EQ(testsupport::messages()[0], "site.mis - same as its input, not written");
}

} // namespace
