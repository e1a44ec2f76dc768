#include "series/problems.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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
// "<n> more problems in <file>"; a status of 0 is no problem; notes of how values were read are
// shown however many problems came before and never counted. start() begins another file's count
// afresh, whatever the file before left.
TEST(Problems, FiveShownTheRestCountedNotesNeverFolded) {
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
    EXPECT_EQ(said.texts, std::vector<std::string>{"3 more problems in f.rwl"});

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
    EXPECT_EQ(said.texts, (std::vector<std::string>{"g.rwl - AB12 not read: line 3", "Read g.rwl 5"}));
}

// A problem that repeats is said once at close(), before the count of those not shown, and
// counts among the five as any other ("zeroed in C1" comes sixth): with its one name as given,
// or with the first five names trimmed, "..." for more and the number in all. Problems of another
// text or tail are told apart; a repeated note is shown past five problems.
TEST(Problems, RepeatsSaidOnceWithTheirNames) {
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
                              "1 more problems in f.fh",
                          }));
    // Said once: a second close says nothing.
    said.texts.clear();
    p.close();
    EXPECT_TRUE(said.texts.empty());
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
