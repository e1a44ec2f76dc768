// The Qinghai site reader: all seven names and labels on every call, the counts after each file,
// the same store from a second call, and the end of the reading at a missing file.
#include "figures/china/sites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/china/china_data.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

struct Site {
    const char* file;
    const char* label;
    int series;
};
const Site kSites[] = {
    {"../../raw/bbb/DLHm.raw", "DLH", 2},         {"../../raw/bbb/GMm.raw", "GM", 1},
    {"../../raw/bbb/HYGm.raw", "HYG", 3},         {"../../raw/bbb/ZMSXm.raw", "ZMSX", 2},
    {"../../raw/bbb/dulanm.raw", "Dulan", 1},     {"../../raw/bbb/chin005m.raw", "Chin005", 2},
    {"../../raw/bbb/chin006m.raw", "Chin006", 3},
};

class ReadBbb : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::sylvor);
        work_.enter("readbbb");
        testsupport::reset_data();
        testsupport::open_test_page();
        fs::create_directories("raw/bbb");
        fs::create_directories("a/b");
        // Site k's series are named by its label and their number; each starts one year later.
        for (const Site& s : kSites) {
            std::string text;
            for (int i = 1; i <= s.series; ++i)
                text += fixtures::tucson(std::string(s.label).substr(0, 5) + std::to_string(i), 1900 + i,
                                         fixtures::ramp(12, 100 * i), -9999);
            fixtures::write_file(fs::path(s.file).lexically_relative("../.."), text);
        }
        fs::current_path("a/b");
        // What a loaded list left in the names the reader writes.
        for (int k = 1; k <= 12; ++k) {
            cnam(k) = core::pad("list" + std::to_string(k), 60);
            wnam(k) = core::pad("w" + std::to_string(k), 20);
        }
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    testsupport::WorkDir work_;
};

// Every name and label, whatever the number of files read; wnam(1..5) untouched.
void expect_names() {
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(cnam(k), core::pad(kSites[k - 1].file, 60)) << k;
        EXPECT_EQ(wnam(k + 5), core::pad(kSites[k - 1].label, 20)) << k;
    }
    EXPECT_EQ(cnam(8), core::pad("list8", 60));
    EXPECT_EQ(wnam(5), core::pad("w5", 20));
}

TEST_F(ReadBbb, CountsAfterEachFileForFourAndSevenFiles) {
    struct Case {
        int n;
        china::SiteCounts want;
    };
    // Entries above n keep what the caller held (-1).
    const Case cases[] = {
        {4, {0, 2, 3, 6, 8, -1, -1, -1}},
        {7, {0, 2, 3, 6, 8, 9, 11, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        china::SiteCounts ns;
        ns.fill(-1);
        nc = 99;
        EXPECT_TRUE(china::read_bbb(ns, c.n));
        EXPECT_EQ(ns, c.want);
        EXPECT_EQ(nc, c.want[static_cast<std::size_t>(c.n)]);
        expect_names();
        // Site k's series sit at ns[k-1]+1..ns[k], in file order.
        for (int k = 1; k <= c.n; ++k)
            for (int i = c.want[k - 1] + 1; i <= c.want[k]; ++i) {
                const int j = i - c.want[k - 1];
                EXPECT_EQ(core::rtrim(nam(i)),
                          std::string(kSites[k - 1].label).substr(0, 5) + std::to_string(j));
                EXPECT_EQ(fy(i), 1900 + j);
                EXPECT_DOUBLE_EQ(x(ad(i)), 0.1 * j);
            }
        EXPECT_TRUE(testsupport::messages().empty());
    }
}

TEST_F(ReadBbb, SecondCallGivesTheSameStore) {
    china::SiteCounts a{}, b{};
    ASSERT_TRUE(china::read_bbb(a, 7));
    std::vector<std::string> names;
    for (int i = 1; i <= nc; ++i)
        names.push_back(nam(i));
    const int rings = ad(nc + 1) - 1;
    ASSERT_TRUE(china::read_bbb(b, 7));
    EXPECT_EQ(a, b);
    EXPECT_EQ(nc, 14);
    EXPECT_EQ(ad(nc + 1) - 1, rings);
    for (int i = 1; i <= nc; ++i)
        EXPECT_EQ(nam(i), names[static_cast<std::size_t>(i - 1)]);
}

TEST_F(ReadBbb, MissingSiteFileEndsWithTheReadersMessageAndTheChinaText) {
    fs::remove("../../raw/bbb/HYGm.raw");
    gfx::test::click(100, 2000); // the reader's message
    gfx::test::click(100, 2000); // the study's end
    china::SiteCounts ns;
    ns.fill(-1);
    EXPECT_FALSE(china::read_bbb(ns, 7));
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(testsupport::messages(), (std::vector<std::string>{"'../../raw/bbb/HYGm.raw' - Does not exist",
                                                                 "China data missing - study ended"}));
    // The two files before it stay read; no count is taken for it or after it.
    EXPECT_EQ(ns, (china::SiteCounts{0, 2, 3, -1, -1, -1, -1, -1}));
    EXPECT_EQ(nc, 3);
    expect_names();
}

} // namespace
