// Import of ring-measuring files: ids from file names, the records read (years, the year-0
// rule, missing rings), the Tucson file written and read back, the loaded store untouched, and
// the refusals.
#include "crossdater/trw.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/readers.h"
#include "crossdater/store.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::messages;
using vimotest::write_file;

// A measuring file: one record per ring, year in columns 15-20, width in 21-27.
std::string trw_records(int year, const std::vector<double>& w, bool step_years = true) {
    std::string s;
    for (std::size_t j = 0; j < w.size(); ++j)
        s += "core-xx-01 abc" + core::fmt_i(step_years ? year + static_cast<int>(j) : year, 6) +
             core::fmt_f(w[j], 7, 3) + "\r\n";
    return s;
}

class VimoTrw : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimotrw");
    }
    // Reads the Tucson raw file `name` as list entry 2.
    static bool read_back(const std::string& name) {
        using namespace vimodata;
        cnam(2) = core::pad(name, kLabel);
        rawok(2) = 1;
        cf = 2;
        vimoutil::find_rftyp();
        return rftype(2) == 3 && vimoutil::read_raw();
    }
};

TEST_F(VimoTrw, IdsFromNames) {
    struct Case {
        const char* name;
        const char* id;
    } cases[] = {{"dir/abcd.txt", "abcd    "},
                 {"c:\\data\\abcd.txt", "abcd    "},
                 {"abcdefghij.txt", "abcdefgh"},
                 {"x/y\\abcdefghijk.trw", "abcdefgh"},
                 {"ab", "ab      "},
                 {"d/ab", "ab      "},
                 {"abc.t", "a       "},
                 {"  spaced.txt  ", "spaced  "}};
    for (const auto& c : cases)
        EXPECT_EQ(vimoutil::trw_id(c.name), c.id) << c.name;
}

TEST_F(VimoTrw, ImportsTheExistingFilesAndLeavesTheStore) {
    using namespace vimodata;
    // A loaded file: its cores and list entry stay as they are.
    vimotest::add_core("KEEP1", 1950, {1.0, 1.1, 1.2, 1.3});
    vimotest::add_core("KEEP2", 1951, {2.0, 2.1, 2.2});
    vimotest::list_one("site.rwl", 3);
    nfil = 1;
    const std::string name40 = "m3-a-very-long-name-of-forty-characters.txtXXXXX"; // 48 characters
    std::filesystem::create_directories("meas");
    write_file("TRW.fil", "joined.rwl\nmeas/m1a.txt\nmissing.txt\n" + name40 + "\n\n");
    write_file("meas/m1a.txt", trw_records(1901, {1.234, -1.0, 0.5, 2.0, 1, 1, 1, 1, 1, 1.5}));
    // The name line is cut to 40 characters: the file read is the 40-character name.
    std::vector<double> w120(120, 0.8);
    w120[5] = 1.25;
    write_file(name40.substr(0, 40), trw_records(0, w120, false));
    vimotest::answer(2);
    EXPECT_EQ(vimoutil::read_trw(), 2);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"missing.txt does not exist", "Imported 2 series into joined.rwl"}));
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(nd, 2);
    EXPECT_EQ(nam(1), "KEEP1   ");
    EXPECT_EQ(yr(2), 3);
    EXPECT_DOUBLE_EQ(x(ring_pos(2, 3)), 2.2);
    EXPECT_EQ(core::rtrim(cnam(1)), "site.rwl");

    const auto lines = vimotest::lines_of("joined.rwl");
    ASSERT_FALSE(lines.empty());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "m1a     1901  1234 -9990   500  2000  1000  1000  1000  1000  1000");
    EXPECT_EQ(lines[1], "m1a     1910  1500 -9999");
    ASSERT_TRUE(read_back("joined.rwl"));
    ASSERT_EQ(nc, 2);
    EXPECT_EQ(nam(1), "m1a     ");
    EXPECT_EQ(fy(1), 1901);
    EXPECT_EQ(yr(1), 10);
    EXPECT_EQ(xok(ring_pos(1, 2)), 0);
    EXPECT_DOUBLE_EQ(x(ring_pos(1, 1)), 1.234);
    EXPECT_EQ(nam(2), vimoutil::trw_id(name40.substr(0, 40)));
    EXPECT_EQ(fy(2), 1890);
    EXPECT_EQ(ly(2), 2009);
    EXPECT_DOUBLE_EQ(x(ring_pos(2, 6)), 1.25);
}

// Ids made from the files' names that would repeat (one name in two folders, names alike in
// their first 8 characters) are made unique, said with the file each came from; the file
// written reads back with every name distinct and every width in place.
TEST_F(VimoTrw, IdsMadeFromNamesNeverRepeat) {
    using namespace vimodata;
    std::filesystem::create_directories("a");
    std::filesystem::create_directories("b");
    write_file("TRW.fil", "joined.rwl\na/site.txt\nb/site.txt\nsiteABCDE1.txt\nsiteABCDE2.txt\n");
    write_file("a/site.txt", trw_records(1901, {1.1, 1.2}));
    write_file("b/site.txt", trw_records(1902, {2.1, 2.2}));
    write_file("siteABCDE1.txt", trw_records(1903, {3.1, 3.2}));
    write_file("siteABCDE2.txt", trw_records(1904, {4.1, 4.2}));
    // An import whose output is cut short (here the file-size limit) names no id made unique:
    // no file holds them.
    {
        vimotest::answer(4);
        testsupport::Heard heard;
        const testsupport::FileSizeLimit limit(100);
        EXPECT_EQ(vimoutil::read_trw(), 0);
        EXPECT_FALSE(heard.said().empty());
        for (const std::string& m : heard.said())
            EXPECT_EQ(m.find("made unique"), std::string::npos) << m;
    }
    EXPECT_FALSE(std::filesystem::exists("joined.rwl"));
    vimotest::open_page(); // the page and the script afresh
    vimotest::answer(4);
    EXPECT_EQ(vimoutil::read_trw(), 4);
    // Each line of the list fits the message strip.
    const std::string head = "joined.rwl - ids made from file names that would repeat made unique: ";
    EXPECT_EQ(messages(),
              (std::vector<std::string>{head + "b/site.txt as site_2", head + "siteABCDE2.txt as siteAB_2",
                                        "Imported 4 series into joined.rwl"}));
    ASSERT_TRUE(read_back("joined.rwl"));
    ASSERT_EQ(nc, 4);
    const char* ids[] = {"site", "site_2", "siteABCD", "siteAB_2"};
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(core::rtrim(nam(i)), ids[i - 1]);
        EXPECT_EQ(fy(i), 1900 + i);
        ASSERT_EQ(yr(i), 2);
        EXPECT_DOUBLE_EQ(x(ring_pos(i, 1)), i + 0.1);
        EXPECT_DOUBLE_EQ(x(ring_pos(i, 2)), i + 0.2);
    }
}

TEST_F(VimoTrw, Refusals) {
    using namespace vimodata;
    vimotest::answer(1);
    EXPECT_EQ(vimoutil::read_trw(), 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{"TRW.fil does not exist: write the output file's name on its "
                                       "first line and the ring-measuring files one a line after it"});

    // The output may not replace a listed data file or a measuring file.
    write_file("Vimo.fil", "a.rwl\nb.rwl\n");
    write_file("m1.txt", trw_records(1900, {1.0, 1.0}));
    for (const char* out : {"b.rwl", "m1.txt"}) {
        gfx::test::clear_script();
        write_file("TRW.fil", std::string(out) + "\nm1.txt\n");
        vimotest::answer(1);
        EXPECT_EQ(vimoutil::read_trw(), 0) << out;
        EXPECT_FALSE(std::filesystem::exists("b.rwl"));
    }
    const auto m = messages();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[1], "Output b.rwl is named in Vimo.fil, not written");
    EXPECT_EQ(m[2], "Output m1.txt is named in TRW.fil, not written");
    EXPECT_EQ(vimotest::lines_of("m1.txt").size(), 2u);
}

// An output file that exists and that no import or save of this run wrote is asked about and
// replaced when "Read TRW" is the very next click only; one this run wrote is replaced without a
// question.
TEST_F(VimoTrw, ExistingOutputReplacedOnTheNextClick) {
    write_file("TRW.fil", "out.rwl\nm1.txt\n");
    write_file("m1.txt", trw_records(1900, {1.0, 2.0}));
    write_file("out.rwl", "earlier\n");
    const std::string ask = "out.rwl exists (not written in this run): click Read TRW again to replace it";
    const std::string done = "Imported 1 series into out.rwl";
    struct Step {
        int others; // clicks elsewhere before this click on "Read TRW"
        int got;
        std::vector<std::string> said;
        const char* file; // out.rwl after the step
    };
    const char* joined = "m1      1900  1000  2000 -9999";
    const Step steps[] = {
        {0, 0, {ask}, "earlier"}, {1, 0, {ask}, "earlier"}, {0, 1, {done}, joined}, {3, 1, {done}, joined}};
    for (const Step& st : steps) {
        SCOPED_TRACE(st.others);
        gfx::erase();
        for (int i = 0; i <= st.others; ++i)
            stand::action_came();
        if (st.got == 1)
            vimotest::answer(1);
        EXPECT_EQ(vimoutil::read_trw(), st.got);
        EXPECT_EQ(messages(), st.said);
        EXPECT_EQ(vimotest::lines_of("out.rwl"), std::vector<std::string>{st.file});
    }
}

// Over an existing output the question comes before the measuring files are read: what they
// say is said once, at the click that imports them.
TEST_F(VimoTrw, QuestionBeforeTheMeasuringFilesSpeak) {
    using namespace vimodata;
    write_file("TRW.fil", "out.rwl\ndup.txt\n");
    write_file("dup.txt", trw_records(1921, {1.0, 2.0}) + trw_records(1922, {3.0, 4.0}));
    write_file("out.rwl", "earlier\n");
    stand::action_came();
    EXPECT_EQ(vimoutil::read_trw(), 0);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "out.rwl exists (not written in this run): click Read TRW again to replace it"});
    gfx::erase();
    stand::action_came();
    vimotest::answer(2);
    EXPECT_EQ(vimoutil::read_trw(), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "dup.txt line 3 - year 1922 repeated or out of order, record not imported",
                              "Imported 1 series into out.rwl"}));
}

// A repeated year is passed over with a message naming file and line, so the rings after it keep
// their years; a measuring file without rings is not imported and not counted.
TEST_F(VimoTrw, RepeatedYearAndEmptyFile) {
    using namespace vimodata;
    write_file("TRW.fil", "out.rwl\ndup.txt\nempty.txt\nblank.txt\n");
    write_file("dup.txt", trw_records(1921, {1.0, 2.0}) + trw_records(1922, {3.0, 4.0}));
    write_file("empty.txt", "");
    write_file("blank.txt", "   \r\n\r\n");
    vimotest::answer(4);
    EXPECT_EQ(vimoutil::read_trw(), 1);
    EXPECT_EQ(messages(), (std::vector<std::string>{
                              "dup.txt line 3 - year 1922 repeated or out of order, record not imported",
                              "empty.txt - no rings, not imported", "blank.txt - no rings, not imported",
                              "Imported 1 series into out.rwl"}));
    EXPECT_EQ(vimotest::lines_of("out.rwl"),
              std::vector<std::string>{"dup     1921  1000  2000  4000 -9999"});
    ASSERT_TRUE(read_back("out.rwl"));
    ASSERT_EQ(nc, 1);
    EXPECT_EQ(fy(1), 1921);
    EXPECT_EQ(ly(1), 1923);
    EXPECT_DOUBLE_EQ(x(ring_pos(1, 3)), 4.0);
}

// The import and the file layer it opens through say what went wrong through core's hooks,
// drawing nothing themselves.
TEST_F(VimoTrw, ReportsThroughTheHooks) {
    std::vector<std::string> said;
    core::set_message_display([&](const std::string& t) { said.push_back(t); });
    core::set_io_error_display([&](std::string_view label, std::string_view name, int status) {
        said.push_back(std::string(label) + std::string(name) + " " + std::to_string(status));
        return true;
    });
    write_file("TRW.fil", "out.rwl\nmissing.txt\nbad.txt\n");
    write_file("bad.txt", "core-xx-01 abc  1900  1.5x\n");
    EXPECT_EQ(vimoutil::read_trw(), 0);
    rawfmt::TextFile in;
    EXPECT_FALSE(vimoutil::read_open(in, "gone.rwl"));
    vimoutil::install_displays();
    EXPECT_EQ(said,
              (std::vector<std::string>{"missing.txt does not exist", "Read2bad.txt 22",
                                        "No ring-measuring file of TRW.fil imported: out.rwl not written",
                                        "'gone.rwl' - Does not exist"}));
    EXPECT_FALSE(std::filesystem::exists("out.rwl"));
    EXPECT_TRUE(gfx::test::texts().empty());
}

// Garbage measuring files end in a message or are read as far as they go: never a crash.
TEST_F(VimoTrw, GarbageMeasuringFiles) {
    const std::string cases[] = {
        std::string("\0\x01\xff\xfe garbage\n", 13),
        std::string(5000, 'x') + "\n",
        "core-xx-01 abc  1900  1.5e999\n",
        "core-xx-01 abc 99999999 12345\n",
        "core-xx-01 abc  1900\n",
        "core-xx-01 abc  1900  -0+99\ncore-xx-01 abc  1899  1000\n",
        "\r\r\r",
    };
    for (const auto& c : cases) {
        gfx::test::clear_script();
        write_file("TRW.fil", "out.rwl\ng.txt\n");
        write_file("g.txt", c);
        vimotest::answer(4);
        const int n = vimoutil::read_trw();
        EXPECT_GE(n, 0);
        EXPECT_LE(n, 1);
    }
}

TEST_F(VimoTrw, DemoFiles) {
    using namespace vimodata;
    for (const char* f : {"TRW.fil", "tr_a01.txt", "tr_a02.txt", "tr_b01.txt"})
        std::filesystem::copy_file(std::filesystem::path(TR_SOURCE_DIR) / "demo" / f, f);
    vimotest::answer(1);
    EXPECT_EQ(vimoutil::read_trw(), 3);
    EXPECT_EQ(messages(), std::vector<std::string>{"Imported 3 series into trwjoin.rwl"});
    ASSERT_TRUE(read_back("trwjoin.rwl"));
    ASSERT_EQ(nc, 3);
    EXPECT_EQ(nam(2), "tr_a02  ");
    EXPECT_EQ(fy(2), 1935);
    EXPECT_EQ(yr(2), 66);
    EXPECT_EQ(xok(ring_pos(2, 21)), 0);
    EXPECT_EQ(ly(3), 2000);
}

} // namespace
