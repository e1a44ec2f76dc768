// The raw-data reports on the demo directory's lists: "crns.fil" and "mean.fil" run without a
// message and give what they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "reports/batch.h"
#include "reports/mean_tree.h"
#include "series/raw_read.h"
#include "series/warn.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// Each test works on its own copy of the demo directory, laid into the current directory after the
// base set-up, so the relative names in the lists resolve and the source tree is not written to.
class Demo : public rtest::Report {
  protected:
    void SetUp() override {
        rtest::Report::SetUp();
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", ".", fs::copy_options::recursive);
    }
};

TEST_F(Demo, BatchList) {
    cft = 1;
    // The demo's crns.crn is an earlier run's: the first click asks, the second replaces it.
    const std::string earlier = fixtures::slurp("crns.crn");
    rfigs::crns_save();
    EXPECT_EQ(fixtures::slurp("crns.crn"), earlier);
    // Stands for the second click on the entry; without it the next call would ask again instead
    // of replacing the file.
    stand::action_came();
    gfx::erase();
    // Made only after the first call, so the question asked there does not count among the notes
    // expected to be empty.
    const testsupport::Heard heard;
    rfigs::crns_save();
    EXPECT_TRUE(testsupport::messages().empty());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    // Cleared so that a count left in the bank cannot pass for the three chronologies read from
    // the file.
    icf = 0;
    crcsutil::read_index("crns.crn");
    ASSERT_EQ(icf, 3);
    EXPECT_EQ(core::rtrim(wnam(1)), "torn S30");
    EXPECT_EQ(core::rtrim(wnam(2)), "lapp RCS");
    EXPECT_EQ(core::rtrim(wnam(3)), "abis RCSF");
    for (int s = 1; s <= 3; ++s)
        EXPECT_GT(cyr(s), 100) << s;
}

TEST_F(Demo, MeanTreeList) {
    rfigs::mean_tree();
    EXPECT_TRUE(testsupport::messages().empty());
    for (const char* f : {"site1m.rwl", "site1m.pth", "site2m.fh", "site2m.pth"})
        EXPECT_TRUE(fs::exists(f)) << f;
    int blocks = 0;
    // A true comparison adds 1, so only lines that are exactly this heading count.
    for (const auto& l : testsupport::lines_of("mean.prn"))
        blocks += l == "MEAN FILE trees";
    EXPECT_EQ(blocks, 2);
    // Empties the store, so the loop below sees the series of site1m.rwl alone.
    nc = 0;
    ASSERT_TRUE(stand::read_rft("site1m.rwl"));
    int means = 0;
    for (int i = 1; i <= nc; ++i)
        means += core::rtrim(nam(i)).back() == 'M';
    EXPECT_GT(means, 0);
}

} // namespace
