#include "series/problems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "testing/fixtures.h"
#include "testing/workdir.h"

namespace {

// What a Problems said, in order: message texts as they are, error boxes as "<label> <name>
// <status>".
struct Said {
    std::vector<std::string> texts;
    rawfmt::Report report() {
        return {[this](const std::string& t) { texts.push_back(t); },
                [this](std::string_view label, std::string_view name, int status) {
                    texts.push_back(std::string(label) + " " + std::string(name) + " " +
                                    std::to_string(status));
                    return true;
                }};
    }
};

// The first five problems of a file are shown and the rest counted, told once by close() as
// "<n> more problems in <file>" with where all of them are; a status of 0 is no problem; notes of
// how values were read are shown however many problems came before and never counted. start()
// begins another file's count afresh, whatever the file before left.
TEST(Problems, FiveShownTheRestCountedNotesNeverFolded) {
    testsupport::WorkDir dir("problems");
    Said said;
    rawfmt::Problems p("f.rwl", said.report());
    p.io("Read", "f.rwl", 0);
    for (int k = 1; k <= 6; ++k)
        p.say("problem " + std::to_string(k));
    p.note("a note");
    p.io("Read", "f.rwl", 5);
    p.refuse("AB12    ", "why");
    EXPECT_EQ(p.shown(), 5);
    EXPECT_EQ(said.texts, (std::vector<std::string>{"problem 1", "problem 2", "problem 3", "problem 4",
                                                    "problem 5", "a note"}));
    said.texts.clear();
    p.close();
    p.close();
    EXPECT_EQ(said.texts, (std::vector<std::string>{"f.rwl - 1 of 1 series not read",
                                                    "3 more problems in f.rwl: all 8 in problems.prn"}));

    // A count left open (a file never closed) is not carried into the next file's.
    for (int k = 1; k <= 6; ++k)
        p.say("again " + std::to_string(k));
    p.repeat("repeated in ", "A1");
    said.texts.clear();
    p.start("g.rwl");
    EXPECT_EQ(p.shown(), 0);
    EXPECT_EQ(p.file(), "g.rwl");
    p.refuse("AB12    ", "line 3");
    p.io("Read", "g.rwl", 5);
    p.close();
    EXPECT_EQ(said.texts, (std::vector<std::string>{"g.rwl - AB12 not read: line 3", "Read g.rwl 5",
                                                    "g.rwl - 1 of 1 series not read"}));
}

// Series a stop leaves unread (said in the stop's own message) are counted with those refused;
// a file whose only problem is a stop before any series read is explained by the count.
TEST(Problems, SeriesLeftByAStopAreCountedNotRead) {
    testsupport::WorkDir dir("problems");
    Said said;
    rawfmt::Problems p("f.rwl", said.report());
    p.given();
    p.refuse("A1", "line 2");
    p.not_read(2);
    p.not_read(0);
    p.given();
    p.close();
    EXPECT_EQ(said.texts.back(), "f.rwl - 3 of 5 series not read");
    EXPECT_FALSE(p.explained);
    p.start("g.rwl");
    p.say("g.rwl - from line 1 on, 2 more series (4 lines) not read");
    p.not_read(2);
    p.close();
    EXPECT_EQ(said.texts.back(), "g.rwl - 2 of 2 series not read");
    EXPECT_TRUE(p.explained);
    p.start("h.rwl");
    p.not_read(0);
    p.given();
    said.texts.clear();
    p.close();
    EXPECT_EQ(said.texts, std::vector<std::string>{});
}

// Every problem of a file that had more than are shown is appended to problems.prn, in order,
// under a heading naming the file, the series not read last: a second file's follow the first's,
// a file of no more than five writes nothing. Where the report cannot be written its error box is
// shown and the closing message says so; a report that keeps nothing writes no file.
TEST(Problems, EveryProblemReachableInTheReport) {
    testsupport::WorkDir dir("problems");
    Said said;
    rawfmt::Problems p("a.rwl", said.report());
    for (int k = 1; k <= 6; ++k)
        p.say("problem " + std::to_string(k));
    p.io("Read", "a.rwl", 5);
    p.given();
    p.given();
    p.refuse("B1", "blank value in 1901");
    p.note("a note");
    p.repeat("zeroed in ", "C1");
    p.close();
    p.start("b.fh");
    for (int k = 1; k <= 5; ++k)
        p.say("shown " + std::to_string(k));
    p.close();
    p.start("c.fh");
    for (int k = 1; k <= 6; ++k)
        p.say("c " + std::to_string(k));
    p.given();
    p.close();
    EXPECT_EQ(said.texts[said.texts.size() - 1], "1 more problems in c.fh: all 6 in problems.prn");
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              "a.rwl - 9 problems\n"
              "problem 1\nproblem 2\nproblem 3\nproblem 4\nproblem 5\nproblem 6\n"
              "Read a.rwl fail err =     5: Input/output error\n"
              "a.rwl - B1 not read: blank value in 1901\n"
              "zeroed in C1\n"
              "a.rwl - 1 of 3 series not read\n"
              "c.fh - 6 problems\nc 1\nc 2\nc 3\nc 4\nc 5\nc 6\n");
    EXPECT_EQ(std::vector<std::string>(said.texts.begin() + 5, said.texts.begin() + 8),
              (std::vector<std::string>{"a note", "a.rwl - 1 of 3 series not read",
                                        "4 more problems in a.rwl: all 9 in problems.prn"}));

    // The report cannot be written (a folder of its name): its box, and the count says so.
    std::filesystem::remove("problems.prn");
    std::filesystem::create_directory("problems.prn");
    said.texts.clear();
    p.start("d.rwl");
    for (int k = 1; k <= 7; ++k)
        p.say("d " + std::to_string(k));
    p.close();
    ASSERT_EQ(said.texts.size(), 7u);
    EXPECT_EQ(said.texts[5], "Open problems.prn 21");
    EXPECT_EQ(said.texts[6], "2 more problems in d.rwl: problems.prn not written");

    // Nothing kept: counted only.
    std::filesystem::remove("problems.prn");
    rawfmt::Report quiet = said.report();
    quiet.keep = false;
    rawfmt::Problems q("e.rwl", quiet);
    said.texts.clear();
    for (int k = 1; k <= 6; ++k)
        q.say("e " + std::to_string(k));
    q.close();
    EXPECT_EQ(said.texts.back(), "1 more problems in e.rwl");
    EXPECT_FALSE(std::filesystem::exists("problems.prn"));
}

// A problem that repeats is said once at close(), before the count of those not shown, and
// counts among the five as any other ("zeroed in C1" comes sixth): with its one name as given,
// or with the first five names trimmed, "..." for more and the number in all, every name in the
// problems report. Problems of another text or tail are told apart; a repeated note is shown past
// five problems.
TEST(Problems, RepeatsSaidOnceWithTheirNames) {
    testsupport::WorkDir dir("problems");
    Said said;
    rawfmt::Problems p("f.fh", said.report());
    for (const char* name : {"A1  ", "A2", "A3", "A4", "A5", "A6"})
        p.repeat("blocks not read: ", name, " - no DATA line");
    p.repeat("blocks not read: ", "B1", " - mean curves");
    p.repeat("zeroed in ", "C1  ");
    for (int k = 1; k <= 3; ++k)
        p.say("problem " + std::to_string(k));
    p.note_repeat("no unit, values of ", "D1", " read as 1/1000 mm");
    p.note_repeat("no unit, values of ", "D2", " read as 1/1000 mm");
    EXPECT_EQ(said.texts.size(), 3u);
    said.texts.clear();
    p.close();
    EXPECT_EQ(said.texts, (std::vector<std::string>{
                              "blocks not read: A1, A2, A3, A4, A5, ... (6 in all) - no DATA line",
                              "blocks not read: B1 - mean curves",
                              "no unit, values of D1, D2 (2 in all) read as 1/1000 mm",
                              "1 more problems in f.fh: all 6 in problems.prn",
                          }));
    // Said once: a second close says nothing.
    said.texts.clear();
    p.close();
    EXPECT_TRUE(said.texts.empty());
    // The report holds every name of a list cut on the screen.
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              "f.fh - 6 problems\nproblem 1\nproblem 2\nproblem 3\n"
              "blocks not read: A1, A2, A3, A4, A5, A6 (6 in all) - no DATA line\n"
              "blocks not read: B1 - mean curves\nzeroed in C1  \n");

    // Names cut, no problem beyond five: the report is written for the names. A note's names
    // (series read) are not kept.
    std::filesystem::remove("problems.prn");
    said.texts.clear();
    p.start("g.fh");
    for (const char* name : {"D1", "D2", "D3", "D4", "D5", "D6"})
        p.note_repeat("no unit, values of ", name, " read as 1/1000 mm");
    p.close();
    EXPECT_FALSE(std::filesystem::exists("problems.prn"));
    for (const char* name : {"E1", "E2", "E3", "E4", "E5", "E6"})
        p.repeat("blocks not read: ", name);
    p.close();
    EXPECT_EQ(said.texts, (std::vector<std::string>{
                              "no unit, values of D1, D2, D3, D4, D5, ... (6 in all) read as 1/1000 mm",
                              "blocks not read: E1, E2, E3, E4, E5, ... (6 in all)",
                              "g.fh - every name in problems.prn"}));
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              "g.fh - 1 problem\nblocks not read: E1, E2, E3, E4, E5, E6 (6 in all)\n");
}

// The name of the k-th series of a file that gives none: the file's name without folders,
// extension and blanks, cut to leave room for "_" and k within 8 characters.
TEST(Problems, UnnamedSeriesNamedAfterTheirFile) {
    struct Case {
        const char* file;
        int k;
        const char* name;
    };
    const Case cases[] = {
        {"site.rwl", 1, "site_1"},     {"data/sub\\longername.rwl", 12, "longe_12"},
        {"my file.fh", 2, "myfile_2"}, {"x.tar.gz", 1, "x.tar_1"},
        {".rwl", 3, ".rwl_3"},         {"noextension", 7, "noexte_7"},
        {"a", 12345678, "_12345678"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rawfmt::unnamed_name(c.file, c.k), c.name) << c.file;

    Said said;
    rawfmt::Problems p("d/s.rwl", said.report());
    rawfmt::Unnamed none;
    none.report(p, "d/s.rwl", "series number");
    rawfmt::Unnamed one;
    EXPECT_EQ(one.name("d/s.rwl", 4), "s_4");
    one.report(p, "d/s.rwl", "series number");
    rawfmt::Unnamed three;
    for (const int k : {2, 5, 9})
        three.name("d/s.rwl", k);
    three.report(p, "d/s.rwl", "block number");
    EXPECT_EQ(said.texts,
              (std::vector<std::string>{"d/s.rwl - a series without a name is named s_4",
                                        "d/s.rwl - 3 series without a name are named s_<block number>"}));
}

} // namespace
