#include "series/out_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "core/whole_file.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

class OutFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_.enter("out_file");
        testsupport::reset_data();
        testsupport::open_test_page();
        gfx::test::keys(std::string(20, ' ')); // a key for each box
    }
    void TearDown() override {
        gfx::test::clear_script();
        dir_.leave();
    }
    testsupport::WorkDir dir_;
};

// A save refused because another save holds its file, or made it while this one wrote it, says
// so once, in the file's own text: no error box after it, nor "the earlier file is kept". The
// same writer serves the next save, which goes through once the file is free.
TEST_F(OutFileTest, ASaveRefusedForAnotherSaveSaysItOnce) {
    fixtures::write_file("a.crn", "earlier\n");
    stand::OutFile out;
    testsupport::Heard heard;
    {
        core::WholeFile other; // an append, which holds the file alone
        ASSERT_EQ(other.open("a.crn", true), 0);
        EXPECT_FALSE(out.open("a.crn", false, "Open"));
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"a.crn: being written by another save (the file is locked); "
                                           "this save wrote nothing - save again once that one is done"});
        EXPECT_EQ(detdata::ios, EBUSY);
    }
    heard.clear();
    ASSERT_TRUE(out.open("a.crn", false, "Open"));
    out.put("new", "Write", "a.crn");
    out.close();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(detdata::ios, 0);
    EXPECT_EQ(fixtures::slurp("a.crn"), "new\n");

    for (const char* made : {"made meanwhile\n", ""}) {
        heard.clear();
        ASSERT_TRUE(out.open_alone("b.crn", false, "Open"));
        out.put("mine", "Write", "b.crn");
        if (*made != '\0')
            fixtures::write_file("b.crn", made);
        out.close();
        if (*made != '\0') {
            EXPECT_EQ(heard.said(),
                      std::vector<std::string>{"b.crn: a file of that name appeared while this save wrote "
                                               "it (another program's or another save's); it is kept and "
                                               "this save wrote nothing - save again to add to it"});
            EXPECT_EQ(detdata::ios, EBUSY);
            EXPECT_EQ(fixtures::slurp("b.crn"), made);
            std::remove("b.crn");
        } else {
            EXPECT_EQ(heard.said(), std::vector<std::string>{});
            EXPECT_EQ(detdata::ios, 0);
            EXPECT_EQ(fixtures::slurp("b.crn"), "mine\n");
        }
    }
}

} // namespace
