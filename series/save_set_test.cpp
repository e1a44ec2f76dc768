#include "series/save_set.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/gfx.h"
#include "series/raw_write.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

// What a failed save says of its files: one clause for the files kept, one for those of which
// nothing was written, then the files' own texts; each file and text once.
TEST(OneSaveText, FilesGroupedByWhatTheyLeft) {
    struct Case {
        std::vector<std::string> kept, fresh, texts;
        const char* said;
    };
    const Case cases[] = {
        {{"a.rww"}, {}, {}, "a.rww: the earlier file is kept"},
        {{}, {"a.rww"}, {}, "a.rww: nothing was written"},
        {{"a.rww", "a.ind"}, {}, {}, "a.rww and a.ind: the earlier files are kept"},
        {{"a.rww", "a.ind", "a.pth"}, {}, {}, "a.rww, a.ind and a.pth: the earlier files are kept"},
        {{"a"}, {"b", "c"}, {}, "a: the earlier file is kept; b and c: nothing was written"},
        {{"a"},
         {},
         {"b: holds the new text; the earlier file is kept as .b.earlier-Ab12Cd"},
         "a: the earlier file is kept; b: holds the new text; the earlier file is kept as .b.earlier-Ab12Cd"},
        {{}, {}, {"moved nothing"}, "moved nothing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rawfmt::left_together(c.kept, c.fresh, c.texts), c.said);
}

class OneSaveTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_.enter("one_save");
        testsupport::reset_data();
        testsupport::open_test_page();
        gfx::test::keys(std::string(40, ' ')); // a key for each box
        fixtures::write_file("a.crn", "earlier a\n");
        fixtures::write_file("b.crn", "earlier b\n");
    }
    void TearDown() override {
        gfx::test::clear_script();
        dir_.leave();
    }
    // Writes a.crn, b.crn and c.crn (new) one after the other, each on its own, on a disk that
    // takes 10 bytes a file.
    static void write_three_on_a_full_disk() {
        const testsupport::FileSizeLimit limit(10);
        for (const char* name : {"a.crn", "b.crn", "c.crn", "b.crn"}) {
            stand::OutFile out;
            if (out.open(name, false, "Open") && out.put(std::string(40, 'x'), "Write", name, true))
                out.close();
        }
    }
    testsupport::WorkDir dir_;
};

// A save of several files on a full disk says its failure once: the first file's error box,
// then, when the save ends, one text for every file (b.crn, written twice, named once). Each
// file is as it was. A save inside it joins it; the next save starts afresh. Without a save open,
// each file says its own failure as it comes.
TEST_F(OneSaveTest, AFailedSaveOfSeveralFilesIsSaidOnce) {
    testsupport::Heard heard;
    {
        rawfmt::OneSave save;
        {
            rawfmt::OneSave inner;
            write_three_on_a_full_disk();
        }
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Write a.crn fail err =    27: File too large"});
    }
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Write a.crn fail err =    27: File too large",
                                                      "a.crn and b.crn: the earlier files are kept; c.crn: "
                                                      "nothing was written"}));
    EXPECT_EQ(fixtures::slurp("a.crn"), "earlier a\n");
    EXPECT_EQ(fixtures::slurp("b.crn"), "earlier b\n");
    EXPECT_FALSE(std::filesystem::exists("c.crn"));
    EXPECT_NE(detdata::ios, 0);

    heard.clear();
    {
        rawfmt::OneSave save;
        stand::OutFile out;
        ASSERT_TRUE(out.open("c.crn", false, "Open"));
        out.put("c", "Write", "c.crn");
        out.close();
    }
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(detdata::ios, 0);

    heard.clear();
    write_three_on_a_full_disk();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{
                  "Write a.crn fail err =    27: File too large", "a.crn: the earlier file is kept",
                  "Write b.crn fail err =    27: File too large", "b.crn: the earlier file is kept",
                  "Write c.crn fail err =    27: File too large", "c.crn: the earlier file is kept",
                  "Write b.crn fail err =    27: File too large", "b.crn: the earlier file is kept"}));
}

} // namespace
