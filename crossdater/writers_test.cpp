// Vimo's writers: the three raw records line by line, "Index.prn" and "Column.prn", clamped
// values, the saved-series name, and raw files read back by both programs' readers.
#include "crossdater/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/readers.h"
#include "crossdater/reports.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "crossdater/trw.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::lines_of;
using vimotest::messages;

// n widths w0, w0 + step, ...
std::vector<double> widths(int n, double w0, double step = 0.001) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(w0 + step * j);
    return v;
}

// The 6-column fields of the values.
std::string six(std::initializer_list<int> v) {
    std::string s;
    for (int x : v)
        s += core::fmt_i(x, 6);
    return s;
}

class VimoWrite : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimowrite");
    }
    // The records of the given slots, written by `record` into "out.txt".
    static std::vector<std::string> records(void (*record)(int, vimoutil::OutFile&), std::vector<int> slots) {
        vimoutil::OutFile out;
        EXPECT_TRUE(out.open("out.txt", false, "Open"));
        for (int k : slots)
            record(k, out);
        out.close();
        return lines_of("out.txt");
    }
};

TEST_F(VimoWrite, TucsonRecords) {
    const int a = add_core("A1", 1953, widths(9, 1.001));    // 1953-1961
    const int b = add_core("B", 1950, widths(10, 0.5, 0.0)); // ends in a year ending in 9
    const int c = add_core("C", -5, widths(7, 2.0));         // -5 .. 1
    const int d = add_core("LONGNAME", -1003, widths(19, 0.1));
    const int e = add_core("ABCDEFG-", 2000, {0.0004, 0.0005});
    // An 8-character id with no line after -1000 loses its 8th character to the sign; measured
    // rings that would read as the end marker or the missing-ring code move one unit toward 0.
    const int f = add_core("EIGHTCHR", -1100, {-9.999, -9.99, 0.999});
    vimodata::xok(vimodata::ring_pos(c, 2)) = 0;
    const std::vector<std::string> want = {
        "A1      1953" + six({1001, 1002, 1003, 1004, 1005, 1006, 1007}),
        "A1      1960" + six({1008, 1009, -9999}),
        "B       1950" + six({500, 500, 500, 500, 500, 500, 500, 500, 500, 500}),
        "B       1960" + six({-9999}),
        "C         -5" + six({2000, -9990, 2002, 2003, 2004}),
        "C          0" + six({2005, 2006, -9999}),
        "LONGNAM-1003" + six({100, 101, 102}),
        "LONGNAM-1000" + six({103, 104, 105, 106, 107, 108, 109, 110, 111, 112}),
        "LONGNAME-990" + six({113, 114, 115, 116, 117, 118, -9999}),
        "ABCDEFG_2000" + six({0, 1, -9999}),
        "EIGHTCH-1100" + six({-9998, -9989, 999, -9999}),
    };
    vimotest::answer(1);
    EXPECT_EQ(records(vimoutil::write_rrec, {a, b, c, d, e, f}), want);
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "out.txt - ids with \"-\" as 8th character written with \"_\": 1; ids cut to 7 "
                  "characters (series ending before -999): 1; values of -9999, the end marker, "
                  "written as -9998: 1; values of -9990, the missing-ring code, written as -9989: 1"});
}

TEST_F(VimoWrite, HeidelbergRecord) {
    const int k = add_core("H1", 1971, widths(23, 1.5)); // 1971-1993
    const auto lines = records(vimoutil::write_hrec, {k});
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], "HEADER:");
    EXPECT_EQ(lines[1], "KeyCode=H1      ");
    EXPECT_EQ(lines[2], "Unit=1/1000 mm");
    EXPECT_EQ(lines[3], "DateEnd=1993  ");
    EXPECT_EQ(lines[4], "Length=23    ");
    EXPECT_EQ(lines[5], "DATA:Tree");
    EXPECT_EQ(lines[6], six({1500, 1501, 1502, 1503, 1504, 1505, 1506, 1507, 1508, 1509}));
    EXPECT_EQ(lines[8], six({1520, 1521, 1522, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(VimoWrite, CompactRecords) {
    const int a = add_core("C1", 1953, widths(20, 0.25));
    std::vector<double> wide = widths(3, 1.0);
    wide[1] = 12.0;
    const int b = add_core("WIDE", -12, wide);
    vimodata::xok(vimodata::ring_pos(a, 20)) = 0;
    const auto lines = records(vimoutil::write_crec, {a, b});
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "      20=N    1953=I C1      " + std::string(42, ' ') + "(19F4.0)");
    std::string v;
    for (int j = 0; j < 19; ++j)
        v += core::fmt_i(250 + j, 4);
    EXPECT_EQ(lines[1], v);
    EXPECT_EQ(lines[2], "-999");
    // A ring of 12 mm: hundredths, exponent -2 in columns 69-71.
    EXPECT_EQ(lines[3], "       3=N     -12=I WIDE    " + std::string(39, ' ') + " -2(19F4.0)");
    EXPECT_EQ(lines[4], " 1001200 100");
}

// Rings too wide for their fields are clamped, said once per file with their count.
TEST_F(VimoWrite, ClampedRingsSaidWithTheirCount) {
    const int k = add_core("W1", 1950, {1.0, 1500.0, 2.0, 2000.0});
    for (auto* record : {vimoutil::write_rrec, vimoutil::write_hrec, vimoutil::write_crec}) {
        const auto said = messages().size();
        vimotest::answer(1);
        records(record, {k, k});
        ASSERT_EQ(messages().size(), said + 1);
        EXPECT_EQ(messages().back(), "out.txt - values clamped to fit their fields: 4");
    }
}

TEST_F(VimoWrite, IndexFile1953To1999) {
    using namespace vimodata;
    vimotest::list_one("data/site12.rwl");
    cfy(1) = 1953;
    cyr(1) = 47;
    cly(1) = 1999;
    for (int j = 1; j <= 47; ++j) {
        crn(j, 1) = (1000.0 + j) / 1000.0;
        num(j, 1) = j % 7 + 1;
    }
    num(10, 1) = 0; // 1962 without data
    vimotest::answer(1);
    vimoutil::write_indcrn();
    EXPECT_EQ(messages(),
              std::vector<std::string>{"Saved the chronology of data/site12.rwl to Index.prn: 1953 to 1999"});
    const auto lines = lines_of("Index.prn");
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], core::pad("data/site12.rwl", 60));
    auto pair = [](int v, int d) { return core::fmt_i(v, 4) + core::fmt_i(d, 3); };
    const std::string filler = pair(9990, 0);
    std::string l1 = "data/s1953" + filler + filler + filler;
    for (int j = 1; j <= 7; ++j)
        l1 += pair(1000 + j, j % 7 + 1);
    EXPECT_EQ(lines[1], l1 + "  IND");
    EXPECT_EQ(lines[2].substr(0, 10), "data/s1960");
    EXPECT_EQ(lines[2].substr(10 + 14, 7), pair(9990, 0)); // 1962
    std::string l1990 = "data/s1990";
    for (int j = 38; j <= 47; ++j)
        l1990 += pair(1000 + j, j % 7 + 1);
    EXPECT_EQ(lines[5], l1990 + "  IND");
    std::string l2000 = "data/s2000";
    for (int s = 0; s < 10; ++s)
        l2000 += filler;
    EXPECT_EQ(lines[6], l2000 + "  IND");
    for (const auto& l : lines)
        if (&l != &lines[0]) {
            EXPECT_EQ(l.size(), 85u);
        }
}

TEST_F(VimoWrite, IndexFileNegativeYearsAndClamps) {
    using namespace vimodata;
    vimotest::list_one("neg.crn");
    cfy(1) = -5;
    cyr(1) = 8;
    cly(1) = 2;
    for (int j = 1; j <= 8; ++j) {
        crn(j, 1) = 0.5;
        num(j, 1) = 3;
    }
    num(4, 1) = 1500; // above 999
    // A value beyond what the decade lines hold refuses the save, above and below, naming the
    // column file: nothing is written as the missing-value code.
    for (const double beyond : {10.0, -1.0}) {
        testsupport::Heard heard;
        crn(2, 1) = beyond;
        vimotest::answer(1);
        vimoutil::write_indcrn();
        EXPECT_EQ(heard.said(), std::vector<std::string>{"Index.prn not written: " + core::rtrim(cnam(1)) +
                                                         " holds values beyond -0.999 to 9.999, which its "
                                                         "decade lines cannot hold; Column on saves "
                                                         "Column.prn, which holds them"});
        EXPECT_FALSE(std::filesystem::exists("Index.prn"));
    }
    gfx::test::clear_script();
    crn(2, 1) = 9.995;  // 9990 to 9999: off the code of a year without data
    crn(3, 1) = -0.999; // the missing-value code
    testsupport::Heard heard;
    vimotest::answer(2);
    vimoutil::write_indcrn();
    ASSERT_EQ(heard.said().size(), 2u);
    EXPECT_EQ(heard.said()[0],
              "Index.prn - values of 9990 to 9999 (9990, the code of a year without data) "
              "written as 9989: 1; values of -999, the missing-value code, written as -998: 1; "
              "sample depths clamped to 0..999: 1");
    auto lines = lines_of("Index.prn");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 10), "neg.cr  -5");
    EXPECT_EQ(lines[1].substr(10 + 5 * 7, 28), " 500  39989  3-998  3 500999");
    EXPECT_EQ(lines[2].substr(0, 10), "neg.cr   0");

    // Years below -999: the sign in column 6; both index readers take the line back.
    cfy(1) = -1003;
    cly(1) = -996;
    crn(2, 1) = crn(3, 1) = 0.5;
    num(4, 1) = 3;
    vimotest::answer(2);
    heard.clear();
    vimoutil::write_indcrn();
    // The site code cut to 5 columns on those lines is said, as Kesta's writers say it.
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Saved the chronology of neg.crn to Index.prn: -1003 to -996",
                                        "Index.prn - site codes cut to 5 characters, column 6 "
                                        "holding the sign of years before -999: neg.cr as neg.c"}));
    lines = lines_of("Index.prn");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 10), "neg.c-1003");
    EXPECT_EQ(lines[2].substr(0, 10), "neg.c-1000");
    cnam(2) = core::pad("Index.prn", 60);
    rawok(2) = 1;
    cf = 2;
    vimoutil::find_rftyp();
    EXPECT_EQ(rftype(2), 4);
    ASSERT_TRUE(vimoutil::read_ind());
    EXPECT_EQ(cfy(2), -1003);
    EXPECT_EQ(cyr(2), 8);
    EXPECT_DOUBLE_EQ(crn(8, 2), 0.5);
    EXPECT_EQ(num(8, 2), 3);
}

TEST_F(VimoWrite, IndexFileNameWithDashInSignColumn) {
    using namespace vimodata;
    vimotest::list_one("abcde-fg.rwl"); // "-" is the 6th character, the column of a year's sign
    cfy(1) = 1995;
    cyr(1) = 6;
    cly(1) = 2000;
    for (int j = 1; j <= 6; ++j) {
        crn(j, 1) = 0.9 + 0.01 * j;
        num(j, 1) = 2;
    }
    vimotest::answer(1);
    vimoutil::write_indcrn();
    gfx::erase(); // "Saved ..."; the reader says nothing
    const auto lines = lines_of("Index.prn");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(0, 10), "abcde_1995");
    EXPECT_EQ(lines[2].substr(0, 10), "abcde_2000");
    cnam(2) = core::pad("Index.prn", 60);
    rawok(2) = 1;
    cf = 2;
    vimoutil::find_rftyp();
    EXPECT_EQ(rftype(2), 4);
    ASSERT_TRUE(vimoutil::read_ind());
    EXPECT_EQ(cfy(2), 1995);
    EXPECT_EQ(cyr(2), 6);
    EXPECT_DOUBLE_EQ(crn(6, 2), 0.96);
    EXPECT_TRUE(messages().empty());
}

// Years without data as 9990; a value of 9.990 is moved off that code, and said.
TEST_F(VimoWrite, ColumnFile) {
    using namespace vimodata;
    vimotest::list_one("a.rwl");
    cfy(1) = 1998;
    cyr(1) = 4;
    cly(1) = 2001;
    crn(1, 1) = 0.9875;
    crn(2, 1) = 1.0;
    crn(3, 1) = 1.1;
    crn(4, 1) = 9.99;
    num(1, 1) = 4;
    num(3, 1) = 12;
    num(4, 1) = 1;
    b(115).hi = 1;
    vimotest::answer(2);
    vimoutil::write_ind();
    const auto lines = lines_of("Column.prn");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "   1998    988      4");
    EXPECT_EQ(lines[2], "   1999   9990      0");
    EXPECT_EQ(lines[3], "   2000   1100     12");
    EXPECT_EQ(lines[4], "   2001   9989      1");
    EXPECT_EQ(messages(),
              (std::vector<std::string>{
                  "Column.prn - values of 9990, the code of a year without data, written as 9989: 1",
                  "Saved the chronology of a.rwl to Column.prn: 1998 to 2001"}));
}

TEST_F(VimoWrite, SavedSeriesName) {
    struct Case {
        const char *listed, *saved;
    };
    for (const Case c : {Case{"site.rwl", "site.RWW"}, Case{"x.ab", "x.RWW"}, Case{"a.b", "a.RWW"},
                         Case{"site.abcd", "site.RWW"}, Case{"plain", "plain.RWW"},
                         Case{"dir.d/plain", "dir.d/plain.RWW"}, Case{"data/site12.rwl", "data/site12.RWW"}})
        EXPECT_EQ(vimoutil::rww_name(c.listed), c.saved) << c.listed;
}

// Two listed files of one stem save to one saved-series file: the second's save asks before it
// replaces what the first saved in this run; the first's again does not.
TEST_F(VimoWrite, SaveRawOfAnotherFileOfTheSameStemAsks) {
    using namespace vimodata;
    add_core("A", 1900, widths(12, 1.0));
    testsupport::Heard heard;
    const std::string ask = "names.RWW (saved in this run from names.rwl; 1 series, saved 2020-01-01 00:05) "
                            "exists: click Save Raw "
                            "again to replace it";
    const vimotest::UtcZone utc;
    struct Step {
        const char* source;
        bool asked;
    };
    for (const Step& s : {Step{"names.rwl", false}, Step{"names.fh", true}, Step{"names.rwl", false}}) {
        SCOPED_TRACE(s.source);
        rawsrc = core::pad(s.source, kLabel);
        heard.clear();
        stand::action_came();
        if (!s.asked)
            vimotest::answer(1); // the save's message
        vimoutil::write_raw();
        if (s.asked) {
            EXPECT_EQ(heard.said(), std::vector<std::string>{ask});
        } else {
            ASSERT_EQ(heard.said().size(), 1u);
            EXPECT_EQ(heard.said()[0], "Saved 1 series to names.RWW (Tucson)");
            // The stamp the question shows; a new stamp noted as this run's.
            vimotest::stamp_at("names.RWW", 5);
            stand::note_saved("names.RWW", "names.rwl");
        }
    }
}

TEST_F(VimoWrite, SaveRawClearsUnsavedOnlyWhenWritten) {
    using namespace vimodata;
    add_core("A", 1900, widths(12, 1.0));
    add_core("B", 1901, widths(12, 1.0));
    xok(ring_pos(1, 3)) = xok(ring_pos(2, 4)) = 0;
    vimotest::list_one("site.rwl", 3);
    testsupport::Heard heard;

    // Refused: said in one box, the file's own error, as Kesta's and Sylvor's saves say it; the
    // work stays unsaved and a file there stays as it was.
    struct Refusal {
        const char* what;
        std::function<void()> make;
        int err;
    };
    const Refusal refusals[] = {
        {"a folder of its name", [] { std::filesystem::create_directory("site.RWW"); }, EISDIR},
        {"a file without write permission",
         [] {
             vimotest::write_file("site.RWW", "earlier\n");
             std::filesystem::permissions("site.RWW", std::filesystem::perms::owner_read);
         },
         EACCES},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        r.make();
        heard.clear();
        unsaved = 1;
        vimotest::answer(1);
        vimoutil::write_raw();
        EXPECT_EQ(heard.said(), std::vector<std::string>{core::io_error_text("Open", "site.RWW", r.err)});
        EXPECT_EQ(unsaved, 1);
        EXPECT_EQ(gfx::test::pending(), 0);
        if (!std::filesystem::is_directory("site.RWW")) {
            EXPECT_EQ(fixtures::slurp("site.RWW"), "earlier\n");
            std::filesystem::permissions("site.RWW", std::filesystem::perms::owner_all);
        }
        std::filesystem::remove("site.RWW");
    }

    // Written: the rings without a width are counted once.
    heard.clear();
    vimotest::answer(1);
    vimoutil::write_raw();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{
                  "Saved 2 series to site.RWW (Tucson); 2 missing/inserted rings written as -9990"});
    EXPECT_EQ(unsaved, 0);
    EXPECT_EQ(gfx::test::pending(), 0);

    // A file of that name from an earlier run: asked about, replaced at the very next click only.
    vimodata::reset();
    add_core("A", 1900, widths(12, 1.0));
    vimotest::list_one("site.rwl", 3);
    const vimotest::UtcZone utc;
    vimotest::write_file("site.RWW", fixtures::tucson("OLD", 1900, {100, 200}, -9999));
    vimotest::stamp_at("site.RWW", 2);
    heard.clear();
    unsaved = 1;
    const std::string ask =
        "site.RWW (not written in this run; 1 series, saved 2020-01-01 00:02; replacing it "
        "loses OLD, not loaded; and puts back A, which it lacks) exists: click Save Raw "
        "again to replace it";
    for (int others : {0, 1, 0}) { // asked, a click elsewhere between, Save Raw again at once
        for (int i = 0; i <= others; ++i)
            stand::action_came();
        if (heard.said().size() == 2)
            vimotest::answer(1); // the message of the save
        vimoutil::write_raw();
    }
    EXPECT_EQ(heard.said(), (std::vector<std::string>{ask, ask, "Saved 1 series to site.RWW (Tucson)"}));
    EXPECT_EQ(lines_of("site.RWW").size(), 2u);
    EXPECT_EQ(unsaved, 0);
}

// The question over an earlier saved-series file counts its series: a Tucson series across -999
// (7 characters of its id on its lines before -1000, 8 after) is one, and two of one first 7
// characters are two.
TEST_F(VimoWrite, HeldSeriesCountedAcrossMinus999) {
    add_core("A", 1900, widths(3, 1.0));
    vimotest::list_one("site.rwl", 3);
    const vimotest::UtcZone utc;
    const std::string decade =
        "     0     0     0     0     0     0     0     0     0     0"; // -1000 .. -991
    const std::vector<std::string> lines = {"ABCDEF1-1002  3000  3001",      "ABCDEF1-1000" + decade,
                                            "ABCDEF1A-990  3004 -9999",      "ABCDEF1-1002  4000  4001",
                                            "ABCDEF1-1000" + decade,         "ABCDEF1B-990  4004 -9999",
                                            "OTHER8AA1900  5000  5001 -9999"};
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    vimotest::write_file("site.RWW", text);
    vimotest::stamp_at("site.RWW", 2);
    EXPECT_EQ(vimoutil::rww_holds("site.RWW", {}).rfind("3 series, saved 2020-01-01 00:02;", 0), 0u);
}

// A Tucson series longer than Vimo's reader takes (10011 rings) is still held by the file: the
// question names it among what replacing the file loses.
TEST_F(VimoWrite, HeldSeriesLongerThanTheReaderTakesIsNamed) {
    add_core("A", 1900, widths(3, 1.0));
    vimotest::list_one("site.rwl", 3);
    const vimotest::UtcZone utc;
    vimotest::write_file("site.RWW",
                         fixtures::tucson("A", 1900, {1000, 1001, 1002}, -9999) +
                             fixtures::tucson("LONG", -8000, std::vector<int>(10011, 500), -9999));
    vimotest::stamp_at("site.RWW", 2);
    EXPECT_EQ(vimoutil::rww_holds("site.RWW", {1}),
              "2 series, saved 2020-01-01 00:02; replacing it loses LONG, not loaded");
}

// A saved-series file mended by hand holds what Vimo's reader cannot read, which replacing the
// file loses too: the question says it in the reader's words and counts only the series read, and
// says no core is lacking that a series left unread may hold.
TEST_F(VimoWrite, TheQuestionSaysWhatTheReaderCannotRead) {
    for (const char* id : {"01A", "22B"})
        add_core(id, 1900, widths(3, 1.0));
    vimotest::list_one("site.rwl", 3);
    const vimotest::UtcZone utc;
    const std::string a = "01A     1900  1000  1001  1002 -9999\n",
                      b = "22B     1900  1000  1001  1002 -9999\n";
    std::string decade = "CRN1  1900"; // an index file's decade line: ten values with their depths
    for (int i = 0; i < 10; ++i)
        decade += "1000  2";
    struct Case {
        const char* what;
        std::string text, holds;
    } const cases[] = {
        {"a value mistyped", a + "07C     1900  1000  1x01  1002 -9999\n" + b,
         "2 series, saved 2020-01-01 00:02; Vimo's reader says of it: site.RWW - 07C not read: "
         "line 2, value 2 (columns 19-24) \"  1x01\": no number, \"x\" at column 22"},
        // 22B, left unread, is not said to be lacking.
        {"an end marker lost: the rest unread", a + "07C     1900  1000  1001  1002\n" + b,
         "1 series, saved 2020-01-01 00:02; Vimo's reader says of it: Bad end site.RWW 22B      1900 "
         "189901A; site.RWW - 07C not read: no end marker; from line 3 on, 1 more series (1 line) not read"},
        {"the only series mistyped: no raw layout", "07C     1900  1000  1x01  1002 -9999\n",
         "0 series, saved 2020-01-01 00:02; Vimo's reader says of it: File type unknown site.RWW (tried "
         "Tucson, compact, Heidelberg)"},
        {"a chronology", decade + "\n",
         "0 series, saved 2020-01-01 00:02; Vimo's reader says of it: site.RWW - a chronology file: no "
         "series of cores"},
        {"read whole", a + b, "2 series, saved 2020-01-01 00:02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vimotest::write_file("site.RWW", c.text);
        vimotest::stamp_at("site.RWW", 2);
        EXPECT_EQ(vimoutil::rww_holds("site.RWW", {1, 2}), c.holds);
    }
}

// The question before an earlier saved-series file is replaced says what replacing it loses: its
// series whose years or rings differ from the core of their id (a day's corrections: a core
// redated, a ring set missing) and those of no core, and the cores it lacks, which come back. A
// core moving out with the save leaves as it is in memory: its copy is lost where it differs
// (moved as in memory), never "not loaded"; one moved alike, or one the file lacks, loses nothing.
// A file holding the cores alike adds nothing.
TEST_F(VimoWrite, TheQuestionSaysWhatReplacingLoses) {
    for (const char* id : {"01A", "22B", "13A", "05A"})
        add_core(id, 1900, widths(3, 1.0));
    vimotest::list_one("site.rwl", 3);
    const vimotest::UtcZone utc;
    vimotest::write_file("site.RWW", fixtures::tucson("01A", 1900, {1000, 1001, 1002}, -9999) +
                                         fixtures::tucson("22B", 1901, {1000, 1001, 1002}, -9999) +
                                         fixtures::tucson("13A", 1900, {1000, -9990, 1002}, -9999) +
                                         fixtures::tucson("07C", 1900, {500, 500, 500}, -9999));
    vimotest::stamp_at("site.RWW", 2);
    EXPECT_EQ(
        vimoutil::rww_holds("site.RWW", {1, 2, 3, 4}),
        "4 series, saved 2020-01-01 00:02; replacing it loses the years of 22B; the rings of 13A; 07C, not "
        "loaded; and puts back 05A, which it lacks");
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {1, 2, 3}),
              "replacing it loses the years of 22B; the rings of 13A; 07C, not loaded");
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {1, 4}),
              "replacing it loses 22B, 13A, 07C, not loaded; and puts back 05A, which it lacks");
    EXPECT_EQ(
        vimoutil::replace_drops("site.RWW", {1, 4}, {2, 3}),
        "replacing it loses the years of 22B, moved as in memory; the rings of 13A, moved as in memory; "
        "07C, not loaded; and puts back 05A, which it lacks");
    EXPECT_EQ(vimoutil::rww_holds("site.RWW", {2, 3}, {1, 4}),
              "4 series, saved 2020-01-01 00:02; replacing it loses the years of 22B; the rings of 13A; 07C, "
              "not loaded");
    vimotest::write_file("site.RWW", fixtures::tucson("01A", 1900, {1000, 1001, 1002}, -9999));
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {1}), "");
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {}), "replacing it loses 01A, not loaded");
    EXPECT_EQ(vimoutil::replace_drops("site.RWW", {}, {1}), "");
}

// Appended to a file that holds a Tucson series across -999, a series across -999 of the same
// first 7 characters (core B of the tree whose core A the file holds) keeps 7 throughout and is
// made unique: its lines before -1000 never carry the held series' name.
TEST_F(VimoWrite, AppendedAcrossMinus999ApartFromTheHeldSeries) {
    // 12 rings from -1001: lines of -1001, -1000 (ten rings) and -990.
    const auto across = [](const std::string& early, const std::string& late, const char* v) {
        std::string decade = early + "-1000";
        for (int i = 1; i <= 10; ++i)
            decade += v;
        return std::vector<std::string>{early + "-1001" + v, decade, late + "-990" + v + " -9999"};
    };
    const int b = add_core("ABCDEF1B", -1001, widths(12, 4.0, 0.0));
    std::vector<std::string> want = across("ABCDEF1", "ABCDEF1A", "  3000");
    std::string text;
    for (const std::string& l : want)
        text += l + "\n";
    vimotest::write_file("ca533.rwl", text);
    testsupport::Heard heard;
    vimotest::answer(2);
    {
        vimoutil::OutFile out;
        ASSERT_TRUE(vimoutil::append_whole("ca533.rwl", {b}, vimoutil::write_rrec, out));
        out.close();
    }
    const std::vector<std::string> added = across("ABCDE_2", "ABCDE_2 ", "  4000");
    want.insert(want.end(), added.begin(), added.end());
    EXPECT_EQ(lines_of("ca533.rwl"), want);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{
                  "ca533.rwl - ids that would repeat as written made unique: ABCDEF1B as ABCDE_2",
                  "ca533.rwl - ids cut to 7 characters (series across -999 alike in their first 7): 1"}));
}

// A held series whose first year is -1000 has one line before -999, its id in 7 characters
// there: a core of the same first 7 appended across -999 is kept apart from it as well.
TEST_F(VimoWrite, AppendedApartFromAHeldSeriesFromMinus1000) {
    const int b = add_core("ABCDEF1B", -1001, widths(12, 4.0, 0.0));
    std::string decade = "ABCDEF1-1000";
    for (int i = 1; i <= 10; ++i)
        decade += "  3000";
    const std::vector<std::string> held = {decade, "ABCDEF1A-990  3000 -9999"};
    vimotest::write_file("ca533.rwl", held[0] + "\n" + held[1] + "\n");
    vimotest::answer(2);
    {
        vimoutil::OutFile out;
        ASSERT_TRUE(vimoutil::append_whole("ca533.rwl", {b}, vimoutil::write_rrec, out));
        out.close();
    }
    const std::vector<std::string> lines = lines_of("ca533.rwl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2].substr(0, 12), "ABCDE_2-1001");
    EXPECT_EQ(lines[3].substr(0, 12), "ABCDE_2-1000");
    EXPECT_EQ(lines[4].substr(0, 12), "ABCDE_2 -990");
}

// Records appended to a file are told apart from the ids Vimo reads from it, as its reader reads
// them: a Tucson name after a blank first column keeps that blank (ca667.rwl's habit), a
// Heidelberg block under a "header:" in small letters and without a key bears the name the
// reader makes for it. A core of such an id with other rings is added under an id made unique.
TEST_F(VimoWrite, AppendedIdsApartFromTheIdsVimoReads) {
    struct Case {
        const char* file;
        std::string text;
        const char* id;
        void (*record)(int, vimoutil::OutFile&);
        std::vector<std::string> added;
        const char* said;
    };
    const std::string lower_case = "header:\nlength=3\ndatebegin=1900\ndata:tree\n   100   101   102\n" +
                                   fixtures::heidel("B", 1900, {200, 201, 202});
    const Case cases[] = {
        {"ca667.rwl",
         fixtures::tucson(" SS25B", 1900, {100, 101, 102}, -9999),
         " SS25B",
         vimoutil::write_rrec,
         {" SS25B_21900  4000  4001  4002 -9999"},
         "ca667.rwl - ids that would repeat as written made unique:  SS25B as  SS25B_2"},
        {"site.fh",
         lower_case,
         "site_1",
         vimoutil::write_hrec,
         {"HEADER:", "KeyCode=site_1_2"},
         "site.fh - ids that would repeat as written made unique: site_1 as site_1_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        vimodata::reset();
        const int k = add_core(c.id, 1900, widths(3, 4.0));
        vimotest::write_file(c.file, c.text);
        const std::vector<std::string> before = lines_of(c.file);
        vimotest::answer(4);
        testsupport::Heard heard;
        {
            vimoutil::OutFile out;
            ASSERT_TRUE(vimoutil::append_whole(c.file, {k}, c.record, out));
            out.close();
        }
        const std::vector<std::string> after = lines_of(c.file);
        ASSERT_GE(after.size(), before.size() + c.added.size());
        EXPECT_TRUE(
            std::equal(c.added.begin(), c.added.end(), after.begin() + static_cast<long>(before.size())));
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
    }
}

// The question over an earlier saved-series file counts the series Vimo reads from it: a
// Heidelberg file's value lines (lapp.fh's, ten 6-column fields) are no series of their own.
TEST_F(VimoWrite, HeldHeidelbergSeriesCounted) {
    add_core("A", 1900, widths(3, 1.0));
    vimotest::list_one("site.fh", 1);
    const vimotest::UtcZone utc;
    vimotest::write_file("site.RWW",
                         fixtures::heidel("LP001A", 1900, fixtures::ramp(25, 4815), "1/1000 mm") +
                             fixtures::heidel("LP001B", 1901, fixtures::ramp(12, 2962), "1/1000 mm"));
    vimotest::stamp_at("site.RWW", 2);
    EXPECT_EQ(vimoutil::rww_holds("site.RWW", {}).rfind("2 series, saved 2020-01-01 00:02;", 0), 0u);
}

// A save cut short by a full disk (here the file-size limit) leaves the earlier file byte for
// byte and no file beside it, names the file and says the earlier one is kept, says nothing was
// saved and leaves the work unsaved: every writer of Vimo, Save Raw over the file the cores came
// from included. The same save without the limit then writes the file.
TEST_F(VimoWrite, ACutSaveKeepsTheEarlierFile) {
    using namespace vimodata;
    struct Case {
        const char* file;
        void (*save)();
    };
    const Case cases[] = {
        {"site.RWW", vimoutil::write_raw},
        {"site.RWW",
         [] { // compact
             vimodata::b(113).hi = 1;
             vimoutil::write_raw();
         }},
        {"site.RWW",
         [] { // Heidelberg
             vimodata::b(112).hi = 1;
             vimoutil::write_raw();
         }},
        {"Index.prn", vimoutil::write_indcrn},
        {"Column.prn", vimoutil::write_colcrn},
        {"Stats.prn", vimoutil::stats_rep},
        {"Corr.prn", vimoutil::cor_report},
        {"joined.rwl", [] { vimoutil::read_trw(); }},
    };
    const std::string earlier = "an earlier run's file\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        vimodata::reset();
        for (int i = 1; i <= 3; ++i)
            add_core("CORE" + std::to_string(i), 1800 + i, widths(2000, 0.5 + 0.1 * i, 0.003 * i));
        vimotest::list_one("site.RWW", 3);
        rawsrc = "site.RWW"; // the cores came from the file Save Raw writes
        nfil = 1;
        splineon = aron = logon = 0;
        ASSERT_TRUE(vimoutil::data_man2());
        vimotest::write_file("TRW.fil", "joined.rwl\nm2.txt\n");
        std::string m2;
        for (int j = 0; j < 40; ++j)
            m2 += "core-xx-01 abc" + core::fmt_i(1900 + j, 6) + core::fmt_f(1.0 + 0.01 * j, 7, 3) + "\r\n";
        vimotest::write_file("m2.txt", m2);
        vimotest::write_file(c.file, earlier);
        stand::note_saved(c.file); // written earlier in this run: no question before replacing it
        std::set<std::string> before;
        for (const auto& e : std::filesystem::directory_iterator("."))
            before.insert(e.path().filename().string());
        unsaved = 1;
        testsupport::Heard heard;
        gfx::test::clear_script();
        vimotest::answer(5);
        {
            const testsupport::FileSizeLimit limit(100);
            c.save();
        }
        std::set<std::string> after;
        for (const auto& e : std::filesystem::directory_iterator("."))
            after.insert(e.path().filename().string());
        EXPECT_EQ(after, before);
        EXPECT_EQ(lines_of(c.file), std::vector<std::string>{"an earlier run's file"});
        EXPECT_EQ(unsaved, 1);
        const auto& said = heard.said();
        EXPECT_NE(std::find(said.begin(), said.end(), std::string(c.file) + ": the earlier file is kept"),
                  said.end())
            << testing::PrintToString(said);
        for (const std::string& t : said) {
            EXPECT_FALSE(t.starts_with("Saved") || t.starts_with("Imported")) << t;
            if (t.find("fail err") != std::string::npos) {
                EXPECT_NE(t.find(c.file), std::string::npos) << t; // the file, never a series
                // ... after the operation in words, never a writer's inner label
                EXPECT_TRUE(t.starts_with("Write " + std::string(c.file)) || t.starts_with("WRITE ")) << t;
            }
        }
        heard.clear();
        gfx::test::clear_script();
        vimotest::answer(5);
        c.save();
        EXPECT_GT(lines_of(c.file).size(), 3u);
        EXPECT_TRUE(said.back().starts_with("Saved") || said.back().starts_with("Imported")) << said.back();
    }
}

// ---- read-back

// Cores as written: ids, first years, widths to 0.001 mm (0.01 mm in a series written in
// hundredths) and one missing ring.
struct Core {
    std::string id;
    int first;
    std::vector<double> w;
};

std::vector<Core> sample() {
    std::vector<Core> cores = {{"R1", 1953, {}}, {"NEG", -1005, {}}, {"WIDE", 1900, {}}, {"LAST", 2001, {}}};
    for (int j = 0; j < 30; ++j) {
        cores[0].w.push_back(0.001 * (137 * j % 2900 + 1));
        cores[1].w.push_back(0.001 * (71 * j % 900 + 50));
        cores[2].w.push_back(0.01 * (53 * j % 700 + 10));
    }
    cores[2].w[7] = 12.0;
    cores[3].w = {0.0, 3.21, 9.999};
    return cores;
}

class VimoReadBack : public VimoWrite, public ::testing::WithParamInterface<int> {};

TEST_P(VimoReadBack, BothProgramsReadTheSavedFile) {
    using namespace vimodata;
    const auto cores = sample();
    for (const auto& c : cores)
        add_core(c.id, c.first, c.w);
    xok(ring_pos(1, 5)) = 0;
    vimotest::list_one("back.rwl", 3);
    b(111).hi = 0;
    b(111 + GetParam()).hi = 1; // 0 Tucson, 1 Heidelberg, 2 compact
    vimotest::answer(1);
    vimoutil::write_raw();
    EXPECT_EQ(mtext(21), core::pad("back.RWW", 60));
    const char* layout[3] = {"Tucson", "Heidelberg", "compact"};
    const std::string saved = "Saved 4 series to back.RWW (" + std::string(layout[GetParam()]) + ")";
    if (GetParam() == 2) { // the compact layout's own missing mark
        EXPECT_EQ(messages(), std::vector<std::string>{saved});
    } else {
        EXPECT_EQ(messages(), std::vector<std::string>{saved + "; 1 missing/inserted ring written as -9990"});
    }
    const auto said = messages();

    // Vimo's readers.
    nc = nd = 0;
    cnam(1) = core::pad("back.RWW", 60);
    vimoutil::find_rftyp();
    const int types[3] = {3, 1, 2};
    EXPECT_EQ(rftype(1), types[GetParam()]);
    const bool read = rftype(1) == 1 ? vimoutil::read_heidel()
                                     : (rftype(1) == 2 ? vimoutil::read_compact() : vimoutil::read_raw());
    ASSERT_TRUE(read);
    ASSERT_EQ(nc, static_cast<int>(cores.size()));
    for (int i = 1; i <= nc; ++i) {
        const auto& c = cores[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(nam(i), core::pad(c.id, 8));
        EXPECT_EQ(fy(i), c.first);
        ASSERT_EQ(yr(i), static_cast<int>(c.w.size()));
        for (int j = 1; j <= yr(i); ++j) {
            const bool missing = i == 1 && j == 5;
            EXPECT_EQ(xok(ring_pos(i, j)), missing ? 0 : 1) << j;
            if (!missing) {
                EXPECT_NEAR(x(ring_pos(i, j)), c.w[static_cast<std::size_t>(j - 1)], 1e-9) << j;
            }
        }
    }

    // Kesta's reader.
    detdata::reset_store();
    ASSERT_TRUE(stand::read_rft("back.RWW"));
    ASSERT_EQ(detdata::nc, static_cast<int>(cores.size()));
    for (int i = 1; i <= detdata::nc; ++i) {
        const auto& c = cores[static_cast<std::size_t>(i - 1)];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(core::rtrim(detdata::nam(i)), c.id);
        EXPECT_EQ(detdata::fy(i), c.first);
        ASSERT_EQ(detdata::yr(i), static_cast<int>(c.w.size()));
        for (int j = 1; j <= detdata::yr(i); ++j) {
            const int p = detdata::ad(i) + j - 1;
            const bool missing = i == 1 && j == 5;
            EXPECT_EQ(detdata::xok(p), missing ? 0 : 1) << j;
            if (!missing) {
                EXPECT_NEAR(detdata::x(p), c.w[static_cast<std::size_t>(j - 1)], 1e-9) << j;
            }
        }
    }
    EXPECT_EQ(messages(), said); // the readers said nothing
}

INSTANTIATE_TEST_SUITE_P(Layouts, VimoReadBack, ::testing::Values(0, 1, 2));

} // namespace

// Save Raw in the Tucson layout: ids that the layout would write alike (cut to 7 before -999,
// an 8th "-" written "_") are made unique and said by name once the file is in place; the file
// reads back with one name a series.
TEST_F(VimoWrite, SaveRawTucsonIdsNeverRepeat) {
    using namespace vimodata;
    add_core("GHIJKL01", -1500, widths(3, 1.0));
    add_core("GHIJKL02", -1500, widths(3, 2.0));
    add_core("STUVWXY-", 1900, widths(2, 1.0));
    add_core("STUVWXY_", 1900, widths(2, 2.0));
    // Across -999: alike in their first 7, they keep 7 throughout; one alone keeps its 8.
    add_core("ABCDEF1A", -1002, widths(14, 3.0));
    add_core("ABCDEF1B", -1002, widths(14, 4.0));
    add_core("MNOPQR1A", -1002, widths(14, 5.0));
    vimotest::list_one("ids.rwl", 3);
    testsupport::Heard heard;
    vimotest::answer(4);
    vimoutil::write_raw();
    // The three lines of a series of 14 rings from -1002 with values from v.
    const auto across = [](const std::string& early, const std::string& late, int v) {
        std::string middle = early + "-1000";
        for (int i = 2; i <= 11; ++i)
            middle += fixtures::fmt("%6d", v + i);
        return std::vector<std::string>{early + "-1002" + fixtures::fmt("%6d%6d", v, v + 1), middle,
                                        late + "-990" + fixtures::fmt("%6d%6d", v + 12, v + 13) + " -9999"};
    };
    std::vector<std::string> want = {"GHIJKL0-1500  1000  1001  1002 -9999",
                                     "GHIJK_2-1500  2000  2001  2002 -9999", "STUVWX_21900  1000  1001 -9999",
                                     "STUVWXY_1900  2000  2001 -9999"};
    for (const auto& lines : {across("ABCDEF1", "ABCDEF1 ", 3000), across("ABCDE_2", "ABCDE_2 ", 4000),
                              across("MNOPQR1", "MNOPQR1A", 5000)})
        want.insert(want.end(), lines.begin(), lines.end());
    EXPECT_EQ(lines_of("ids.RWW"), want);
    EXPECT_EQ(
        heard.said(),
        (std::vector<std::string>{
            "ids.RWW - ids cut to 7 characters (series ending before -999): 2; ids with \"-\" as 8th "
            "character written with \"_\": 1; ids cut to 7 characters (series across -999 alike in their "
            "first 7): 2",
            "ids.RWW - ids that would repeat as written made unique: GHIJKL02 as GHIJK_2, STUVWXY- as "
            "STUVWX_2",
            "ids.RWW - ids that would repeat as written made unique: ABCDEF1B as ABCDE_2",
            "Saved 7 series to ids.RWW (Tucson)"}));
    // Read back, each series keeps a name of its own.
    vimodata::reset();
    vimotest::list_one("ids.RWW", 3);
    heard.clear();
    ASSERT_TRUE(vimoutil::read_raw());
    EXPECT_TRUE(heard.said().empty());
    ASSERT_EQ(nc, 7);
    EXPECT_EQ(nam(5), "ABCDEF1 ");
    EXPECT_EQ(nam(6), "ABCDE_2 ");
    EXPECT_EQ(nam(7), "MNOPQR1A");
    EXPECT_EQ(yr(6), 14);
}
