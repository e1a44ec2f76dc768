#include "series/problems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/leftovers.h"
#include "core/message.h"
#include "core/program.h"
#include "core/save_lock.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/save_fixture.h"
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

// The report's clock stopped at 2026-12-17 hh:mm:ss while it lives (then the system's again), and
// the program that reads, Kesta unless set.
struct Clock {
    explicit Clock(int hh = 14, int mm = 5, int ss = 9) { at(hh, mm, ss); }
    ~Clock() {
        rawfmt::set_problems_clock({});
        core::set_program(core::Program::kesta);
    }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    void at(int hh, int mm, int ss) {
        std::tm t{};
        t.tm_year = 2026 - 1900;
        t.tm_mon = 11;
        t.tm_mday = 17;
        t.tm_hour = hh;
        t.tm_min = mm;
        t.tm_sec = ss;
        rawfmt::set_problems_clock([t] { return t; });
    }
};

// A reading of `file` with n problems "<file> <tag> <k>", closed.
void read_with(rawfmt::Problems& p, const std::string& file, int n, const std::string& tag = "p") {
    p.start(file);
    for (int k = 1; k <= n; ++k)
        p.say(file + " " + tag + " " + std::to_string(k));
    p.close();
}

// A block an earlier day's reading wrote: "Kesta 2026-12-16 09:00:00 - <file> - <m> problems"
// and m problems "<file> line <k> - old", indented as the report writes them or not (an earlier
// release's).
std::string earlier_block(const std::string& file, int m, bool indented) {
    std::string b = "Kesta 2026-12-16 09:00:00 - " + file + " - " + std::to_string(m) + " problems\n";
    for (int k = 1; k <= m; ++k)
        b += (indented ? "  " : "") + file + " line " + std::to_string(k) + " - old\n";
    return b;
}

// The report's first line: the rule that tells a block's lines from a user's, where the user types.
const std::string kGuide = "problems.prn - a file's block goes when the file is read again, with the lines "
                           "under its heading that begin with two blanks; any other line you write here "
                           "stays where it is\n";

// Each test hears core's messages and shows them nowhere, whatever display or test page an
// earlier test left: a message box there would wait for a key no test gives.
class Problems : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_message_display([](const std::string&) {});
    }
    void TearDown() override { core::reset_displays(); }
};

// The first five problems of a file are shown and the rest counted, told once by close() as
// "<n> more problems in <file>" with where all of them are; a status of 0 is no problem; notes of
// how values were read are shown however many problems came before and never counted. start()
// begins another file's count afresh, whatever the file before left.
TEST_F(Problems, FiveShownTheRestCountedNotesNeverFolded) {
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
TEST_F(Problems, SeriesLeftByAStopAreCountedNotRead) {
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

// Every problem of a file that had more than are shown is written to problems.prn, in order,
// under a heading naming the program, date, time and file, the series not read last: a second
// file's follow the first's,
// a file of no more than five writes nothing; a report that keeps nothing writes no file.
TEST_F(Problems, EveryProblemReachableInTheReport) {
    testsupport::WorkDir dir("problems");
    Clock clock;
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
    EXPECT_EQ(
        fixtures::slurp("problems.prn"),
        kGuide + "Kesta 2026-12-17 14:05:09 - a.rwl - 9 problems\n"
                 "  problem 1\n  problem 2\n  problem 3\n  problem 4\n  problem 5\n  problem 6\n"
                 "  Read a.rwl fail err =     5: Input/output error\n"
                 "  a.rwl - B1 not read: blank value in 1901\n"
                 "  zeroed in C1\n"
                 "  a.rwl - 1 of 3 series not read\n"
                 "Kesta 2026-12-17 14:05:09 - c.fh - 6 problems\n  c 1\n  c 2\n  c 3\n  c 4\n  c 5\n  c 6\n");
    EXPECT_EQ(std::vector<std::string>(said.texts.begin() + 5, said.texts.begin() + 8),
              (std::vector<std::string>{"a note", "a.rwl - 1 of 3 series not read",
                                        "4 more problems in a.rwl: all 9 in problems.prn"}));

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
TEST_F(Problems, RepeatsSaidOnceWithTheirNames) {
    testsupport::WorkDir dir("problems");
    Clock clock(9, 30, 0);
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
              kGuide +
                  "Kesta 2026-12-17 09:30:00 - f.fh - 6 problems\n  problem 1\n  problem 2\n  problem 3\n"
                  "  blocks not read: A1, A2, A3, A4, A5, A6 (6 in all) - no DATA line\n"
                  "  blocks not read: B1 - mean curves\n  zeroed in C1  \n");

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
              kGuide + "Kesta 2026-12-17 09:30:00 - g.fh - 1 problem\n  blocks not "
                       "read: E1, E2, E3, E4, E5, E6 (6 in all)\n");
}

// A new reading of a file, by any program, takes the place of that file's earlier block, dated
// (a file read first goes last); other files' blocks stay, in their order: three readings of
// a.rwl leave one block, the latest, above b.rwl's, read between them.
TEST_F(Problems, EachFileKeepsOneBlockItsLatestReading) {
    testsupport::WorkDir dir("problems");
    Clock clock(14, 5, 9);
    Said said;
    rawfmt::Problems p("", said.report());
    read_with(p, "a.rwl", 6, "first");
    const std::string first = fixtures::slurp("problems.prn");
    EXPECT_EQ(first,
              kGuide + "Kesta 2026-12-17 14:05:09 - a.rwl - 6 problems\n"
                       "  a.rwl first 1\n  a.rwl first 2\n  a.rwl first 3\n  a.rwl first 4\n  a.rwl first 5\n"
                       "  a.rwl first 6\n");
    clock.at(14, 6, 10);
    core::set_program(core::Program::vimo);
    read_with(p, "b.rwl", 6);
    clock.at(14, 7, 11);
    core::set_program(core::Program::sylvor);
    read_with(p, "a.rwl", 7, "second");
    EXPECT_EQ(said.texts.back(), "2 more problems in a.rwl: all 7 in problems.prn");
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              kGuide + "Sylvor 2026-12-17 14:07:11 - a.rwl - 7 problems\n"
                       "  a.rwl second 1\n  a.rwl second 2\n  a.rwl second 3\n"
                       "  a.rwl second 4\n  a.rwl second 5\n  a.rwl second 6\n  a.rwl second 7\n"
                       "Vimo 2026-12-17 14:06:10 - b.rwl - 6 problems\n"
                       "  b.rwl p 1\n  b.rwl p 2\n  b.rwl p 3\n  b.rwl p 4\n  b.rwl p 5\n  b.rwl p 6\n");
    clock.at(15, 0, 0);
    core::set_program(core::Program::kesta);
    read_with(p, "a.rwl", 6, "third");
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              kGuide + "Kesta 2026-12-17 15:00:00 - a.rwl - 6 problems\n"
                       "  a.rwl third 1\n  a.rwl third 2\n  a.rwl third 3\n  a.rwl third 4\n  a.rwl third 5\n"
                       "  a.rwl third 6\n"
                       "Vimo 2026-12-17 14:06:10 - b.rwl - 6 problems\n"
                       "  b.rwl p 1\n  b.rwl p 2\n  b.rwl p 3\n  b.rwl p 4\n  b.rwl p 5\n  b.rwl p 6\n");
    // The report stays the size of one reading of each file.
    read_with(p, "a.rwl", 6, "first");
    read_with(p, "b.rwl", 6);
    read_with(p, "a.rwl", 6, "first");
    // b.rwl's block is a.rwl's first less "irst" on each of its six lines; the first line once.
    EXPECT_EQ(fixtures::slurp("problems.prn").size(), 2 * first.size() - kGuide.size() - 6 * 4);

    // A file with no more problems than are shown leaves its earlier block as it was.
    read_with(p, "b.rwl", 5, "few");
    EXPECT_EQ(fixtures::slurp("problems.prn").find("few"), std::string::npos);
}

// A report of the earlier releases' forms, as their writer left it: each problem a line of its
// own, not indented, under "<file> - <m> problems" (later dated), the count of series not read
// last, CR LF ends. A reading of a file takes the place of its block with only the lines that
// reading wrote (its problems, all beginning with the file's name and a blank, an error's text or
// a reader's own words naming the file; no more than the m its heading names); every line a user
// typed stays where it stands: above, inside, under and between blocks, a note beginning with the
// file's name past the m problems, a heading-shaped line over notes, and the notes under a dated
// heading whose problems were removed.
TEST_F(Problems, EarlierReleasesBlocksTakeOnlyTheirOwnLines) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    const std::vector<std::string> earlier = {
        "my notes: every core re-measured in May",
        "gpd.rwl - 5 problems",
        "gpd.rwl line 12 - 01A: header off its columns, read as 1950",
        "MY NOTE: 01B re-measured on 12 May",
        "Read gpd.rwl fail err =     5: Input/output error",
        "Bad end gpd.rwl 01C      1990 ring count",
        "gpd.rwl - 01D not read: blank value in 1901",
        "Too many rings gpd.rwl 01E, max=5000",
        "gpd.rwl - 1 of 4 series not read",
        "MY NOTE under: ask about 01D",
        "gpd.rwl 02A is fine now", // the file's name first, past the m problems
        "",
        "site.rwl - 3 problems", // typed: no problem line of site.rwl under it
        "to fix: 01A, 02B",
        "Vimo 2026-12-16 10:00:00 - e.rwl - 2 problems",
        "e.rwl line 3 - E1: values past column 72",
        "checked on the bench",
        "e.rwl - E2 not read: no rings",
        "Kesta 2026-12-16 11:00:00 - f.rwl - 6 problems", // its problems removed by the user
        "f.rwl: all six fixed by hand",
        "cores 3 and 4 re-dated",
        "Kesta 2026-12-16 12:00:00 - h.rwl - 1 problem",
        "  h.rwl line 2 - H1: short",
        "h's note",
    };
    std::string text;
    for (const std::string& line : earlier)
        text += line + "\r\n";
    fixtures::write_file("problems.prn", text);
    for (const char* file : {"site.rwl", "gpd.rwl", "e.rwl", "f.rwl"})
        read_with(p, file, 6);
    const auto block = [](const std::string& file) {
        std::string b = "Kesta 2026-12-17 14:05:09 - " + file + " - 6 problems\r\n";
        for (int k = 1; k <= 6; ++k)
            b += "  " + file + " p " + std::to_string(k) + "\r\n";
        return b;
    };
    std::string guide = kGuide;
    guide.insert(guide.size() - 1, "\r");
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              guide + "my notes: every core re-measured in May\r\n" + block("gpd.rwl") +
                  "MY NOTE: 01B re-measured on 12 May\r\n"
                  "MY NOTE under: ask about 01D\r\n"
                  "gpd.rwl 02A is fine now\r\n"
                  "\r\n"
                  "site.rwl - 3 problems\r\n"
                  "to fix: 01A, 02B\r\n" +
                  block("e.rwl") + "checked on the bench\r\n" + block("f.rwl") +
                  "f.rwl: all six fixed by hand\r\n"
                  "cores 3 and 4 re-dated\r\n"
                  "Kesta 2026-12-16 12:00:00 - h.rwl - 1 problem\r\n"
                  "  h.rwl line 2 - H1: short\r\n"
                  "h's note\r\n" +
                  block("site.rwl"));

    // The oldest form, a block for each reading (no count of series not read, one cut short
    // with its not-kept line): a file read again takes the place of its last block, every one
    // of its blocks goes.
    fixtures::write_file("problems.prn", "a.rwl - 2 problems\n"
                                         "a.rwl line 1 - first reading\n"
                                         "a.rwl line 2 - first reading\n"
                                         "note on the first reading\n"
                                         "b.rwl - 1 problem\n"
                                         "b.rwl line 1 - b\n"
                                         "a.rwl - 3 problems\n"
                                         "a.rwl line 1 - second reading\n"
                                         "a.rwl - 2 more problems not kept: 1 kept of each file\n"
                                         "note on the second reading\n");
    read_with(p, "a.rwl", 6);
    EXPECT_EQ(
        fixtures::slurp("problems.prn"), kGuide +
                                             "note on the first reading\n"
                                             "b.rwl - 1 problem\n"
                                             "b.rwl line 1 - b\n" +
                                             [] {
                                                 std::string b =
                                                     "Kesta 2026-12-17 14:05:09 - a.rwl - 6 problems\n";
                                                 for (int k = 1; k <= 6; ++k)
                                                     b += "  a.rwl p " + std::to_string(k) + "\n";
                                                 return b;
                                             }() +
                                             "note on the second reading\n");
}

// Under an earlier release's heading a line goes with the block only in a shape a reading wrote
// ("<file> - ", "<file> line <n> - ", "<file> line <n>: ", "<file> lines <n>-<m>, <k>: ", a damaged
// key line's, an opening that names the file later), and no more of its problems than the heading
// counts: a note that begins with the file's name in other words stays where it stands, and so
// does a line of the reading's shape past the count; the block's last problem goes with it.
TEST_F(Problems, EarlierReleasesBlocksTellNotesByTheReadersShapes) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    fixtures::write_file(
        "problems.prn",
        "gpd.rwl - 7 problems\n"
        "gpd.rwl tree 3 re-measured 12 May\n"
        "gpd.rwl line 12 - 01A: header off its columns, read as 1950\n"
        "gpd.rwl lines 1-6, 9: the number past column 72 on each line (a card number) passed over\n"
        "gpd.rwl line 9 looks wrong to me\n"
        "gpd.rwl line 7 KeyCode==A1: a damaged key, read as a series without a name\n"
        "gpd.rwl: ask about 01C\n"
        "gpd.rwl lines 3-4 swapped?\n"
        "Bad end gpd.rwl2 01B 1990 is another file's\n"
        "gpd.rwl line 20 DateBegin=19x is no year within +-9999: block 01C not read\n"
        "Series too long in gpd.rwl, max=5000\n"
        "Too many rings gpd.rwl 01D, max=9\n"
        "Compact file unknown type gpd.rwl\n"
        "gpd.rwl - 1 of 4 series not read\n"
        "c.rwl - 2 problems\n"
        "c.rwl line 1 - first\n"
        "c.rwl line 2 - second\n"
        "c.rwl line 3 - past the count\n");
    read_with(p, "gpd.rwl", 6);
    read_with(p, "c.rwl", 6);
    const auto block = [](const std::string& file) {
        std::string b = "Kesta 2026-12-17 14:05:09 - " + file + " - 6 problems\n";
        for (int k = 1; k <= 6; ++k)
            b += "  " + file + " p " + std::to_string(k) + "\n";
        return b;
    };
    EXPECT_EQ(fixtures::slurp("problems.prn"), kGuide + block("gpd.rwl") +
                                                   "gpd.rwl tree 3 re-measured 12 May\n"
                                                   "gpd.rwl line 9 looks wrong to me\n"
                                                   "gpd.rwl: ask about 01C\n"
                                                   "gpd.rwl lines 3-4 swapped?\n"
                                                   "Bad end gpd.rwl2 01B 1990 is another file's\n" +
                                                   block("c.rwl") + "c.rwl line 3 - past the count\n");
}

// A report that cannot be written is said once, by the closing message with the system's reason
// (no error box of its own on top), and is left as it was; one held by another reading past the
// wait is said by the file itself, the closing message telling what to do.
TEST_F(Problems, AReportNotWrittenIsSaidOnceWithWhy) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    // The file's own texts (core's messages), heard, shown nowhere (whatever display an earlier
    // test left).
    testsupport::Heard heard;
    core::set_message_display([](const std::string&) {});
    struct Displays {
        ~Displays() { core::reset_displays(); }
    } displays;
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* closing;
        std::size_t files_own; // texts the file said itself
    };
    int held = -1;
    std::optional<testsupport::FileSizeLimit> limit;
    const Case cases[] = {
        {"a folder of its name", [] { std::filesystem::create_directory("problems.prn"); },
         "2 more problems in d.rwl: problems.prn not written (Is a directory)", 0},
        {"marked read-only",
         [] {
             fixtures::write_file("problems.prn", "mine\n");
             std::filesystem::permissions("problems.prn", std::filesystem::perms::owner_read);
         },
         "2 more problems in d.rwl: problems.prn not written (Permission denied)", 0},
        {"held by another reading",
         [&held] {
             fixtures::write_file("problems.prn", "mine\n");
             held = ::open("problems.prn", O_RDWR | O_CLOEXEC);
             ASSERT_EQ(::flock(held, LOCK_EX), 0);
         },
         "2 more problems in d.rwl: problems.prn not written - read d.rwl again to add its problems", 1},
        {"cut part-way (a file-size limit)",
         [&limit] {
             fixtures::write_file("problems.prn", "mine\n");
             limit.emplace(100);
         },
         "2 more problems in d.rwl: problems.prn not written (File too large)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("problems.prn");
        c.make();
        Said said;
        heard.clear();
        rawfmt::Problems p("", said.report());
        read_with(p, "d.rwl", 7);
        limit.reset();
        ASSERT_EQ(said.texts.size(), 6u);
        EXPECT_EQ(said.texts.back(), c.closing);
        EXPECT_EQ(heard.said().size(), c.files_own) << (heard.said().empty() ? "" : heard.said().front());
        if (!std::filesystem::is_directory("problems.prn"))
            EXPECT_EQ(fixtures::slurp("problems.prn"), "mine\n");
        std::vector<std::string> names; // nothing left beside it
        for (const auto& e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"problems.prn"});
        if (held >= 0)
            ::close(std::exchange(held, -1));
        std::filesystem::permissions("problems.prn", std::filesystem::perms::owner_all);
    }
}

// Lines a user types among a block's own (under its heading, between its problems, after it)
// are no part of it: when its file is read again, the block's lines go, the new block takes its
// place, every line of the user stays where it stood, under it, and nothing of the old block is
// left behind (a line of it shaped as a heading too).
TEST_F(Problems, AUsersLinesAmongABlocksStayWhereTheyStand) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    fixtures::write_file("problems.prn", "Vimo 2026-12-16 10:00:00 - a.rwl - 3 problems\n"
                                         "checked: a.rwl re-measured\n"
                                         "  a.rwl old 1\n"
                                         "  a.rwl old 2\n"
                                         "\n"
                                         "  a.rwl - rings of A1 - 2 problems\n" // a block's line, no heading
                                         "  a.rwl old 3\n"
                                         "  a.rwl - 1 of 2 series not read\n"
                                         "see the lab sheet\n"
                                         "Vimo 2026-12-16 10:00:00 - b.rwl - 1 problem\n"
                                         "b's note\n"
                                         "  b.rwl old 1\n");
    read_with(p, "a.rwl", 6);
    const std::string a = "Kesta 2026-12-17 14:05:09 - a.rwl - 6 problems\n"
                          "  a.rwl p 1\n  a.rwl p 2\n  a.rwl p 3\n  a.rwl p 4\n  a.rwl p 5\n  a.rwl p 6\n";
    EXPECT_EQ(fixtures::slurp("problems.prn"), kGuide + a +
                                                   "checked: a.rwl re-measured\n"
                                                   "\n"
                                                   "see the lab sheet\n"
                                                   "Vimo 2026-12-16 10:00:00 - b.rwl - 1 problem\n"
                                                   "b's note\n"
                                                   "  b.rwl old 1\n");
    read_with(p, "b.rwl", 6);
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              kGuide + a + "checked: a.rwl re-measured\n\nsee the lab sheet\n" +
                  "Kesta 2026-12-17 14:05:09 - b.rwl - 6 problems\n"
                  "  b.rwl p 1\n  b.rwl p 2\n  b.rwl p 3\n  b.rwl p 4\n  b.rwl p 5\n  b.rwl p 6\n"
                  "b's note\n");
    // The first line is the report's own: read again it is not doubled, and a user's copy of it
    // moved elsewhere is taken for it.
    fixtures::write_file("problems.prn", "mine\n" + kGuide + "  b.rwl old 1\n");
    read_with(p, "a.rwl", 6);
    EXPECT_EQ(fixtures::slurp("problems.prn"), kGuide + "mine\n  b.rwl old 1\n" + a);
}

// The report keeps its size: a block holds the first kKeptProblems (500) problems of its file and
// says how many it left out, the closing message saying so too; the blocks hold kReportLines
// (2000) lines at most, the oldest blocks of other files removed to keep that, named in the
// line after the report's first, which stays until a later cut; a user's text is not removed.
TEST_F(Problems, ReportBoundedSaysWhatItCut) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    // Eight blocks of 250 lines: 2000.
    std::string earlier = "my notes\n";
    std::vector<std::string> blocks;
    for (int f = 1; f <= 8; ++f) {
        blocks.push_back(earlier_block("f" + std::to_string(f) + ".rwl", 249, false));
        earlier += blocks.back();
    }
    fixtures::write_file("problems.prn", earlier);

    // 600 problems: heading, 500, the line of those left out, the series line: 503 lines, so
    // that f1 to f3 go (2503 - 750 = 1753; 2003 with two only).
    p.start("a.rwl");
    for (int k = 1; k <= 600; ++k)
        p.say("a.rwl p " + std::to_string(k));
    p.given();
    p.refuse("S1", "line 3");
    p.close();
    EXPECT_EQ(said.texts.back(), "596 more problems in a.rwl: the first 500 of 601 in problems.prn");
    std::string a = "Kesta 2026-12-17 14:05:09 - a.rwl - 601 problems\n";
    for (int k = 1; k <= 500; ++k)
        a += "  a.rwl p " + std::to_string(k) + "\n";
    a += "  a.rwl - 101 more problems not kept: 500 kept of each file\n  a.rwl - 1 of 2 series not read\n";
    const std::string note =
        "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: the blocks of "
        "f1.rwl, f2.rwl, f3.rwl (3 in all) removed\n";
    std::string want = kGuide + note + "my notes\n";
    for (int f = 4; f <= 8; ++f)
        want += blocks[f - 1];
    EXPECT_EQ(fixtures::slurp("problems.prn"), want + a);

    // Read again, a.rwl's block (the not-kept and series lines with it) is replaced as a whole;
    // nothing more to cut, the note stays.
    clock.at(14, 10, 0);
    read_with(p, "a.rwl", 6);
    EXPECT_EQ(said.texts.back(), "1 more problems in a.rwl: all 6 in problems.prn");
    const std::string a2 = "Kesta 2026-12-17 14:10:00 - a.rwl - 6 problems\n"
                           "  a.rwl p 1\n  a.rwl p 2\n  a.rwl p 3\n  a.rwl p 4\n  a.rwl p 5\n  a.rwl p 6\n";
    EXPECT_EQ(fixtures::slurp("problems.prn"), want + a2);

    // A later cut names its own blocks after those of the earlier note, in its place: 1257
    // lines, 502 more for y.rwl (1759), 502 for z.rwl, so that f4 and f5 go (2261 - 500 = 1761).
    clock.at(14, 20, 0);
    read_with(p, "y.rwl", 600);
    EXPECT_TRUE(fixtures::slurp("problems.prn").starts_with(want));
    read_with(p, "z.rwl", 600);
    const std::string text = fixtures::slurp("problems.prn");
    EXPECT_TRUE(
        text.starts_with(kGuide +
                         "Kesta 2026-12-17 14:20:00 - problems.prn keeps at most 2000 lines: the blocks of "
                         "f1.rwl, f2.rwl, f3.rwl, f4.rwl, f5.rwl (5 in all) removed\nmy notes\n" +
                         blocks[5]))
        << text.substr(0, 300);
}

// Files read one after another, each reading removing the oldest block: the line after the
// first names the blocks removed by every reading, the first ten names (thirty files of 150
// problems: a block of 151 lines, thirteen of them kept; an earlier note of one name and one of
// an earlier bound first), then "..." and the count of them all. An earlier note naming more
// (every block, as an earlier release wrote it) is cut so where it stands, its date and bound
// kept, and a later cut goes on from it.
TEST_F(Problems, CutsOfSeveralReadingsNamedOnOneBoundedLine) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    fixtures::write_file("problems.prn",
                         "Vimo 2026-12-16 09:00:00 - problems.prn keeps at most 1500 lines: the block of "
                         "old 1.rwl removed\n"
                         "Kesta 2026-12-16 09:00:00 - problems.prn keeps at most 2000 lines: the blocks of "
                         "old 2.rwl, old 3.rwl (2 in all) removed\n"
                         "Kesta 2026-12-16 09:00:00 - problems.prn keeps at most 2000 lines: my own words\n");
    for (int f = 1; f <= 30; ++f)
        read_with(p, "d" + std::to_string(f) + ".rwl", 150);
    std::string text = fixtures::slurp("problems.prn");
    ASSERT_TRUE(text.starts_with(kGuide));
    EXPECT_EQ(text.substr(kGuide.size(), text.find('\n', kGuide.size()) - kGuide.size()),
              "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: the blocks of old 1.rwl, "
              "old 2.rwl, old 3.rwl, d1.rwl, d2.rwl, d3.rwl, d4.rwl, d5.rwl, d6.rwl, d7.rwl, ... (20 in all) "
              "removed");
    // A line of another shape is a user's, kept.
    EXPECT_NE(text.find("\nKesta 2026-12-16 09:00:00 - problems.prn keeps at most 2000 lines: my own words\n"
                        "Kesta 2026-12-17 14:05:09 - d18.rwl - 150 problems\n"),
              std::string::npos);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 13 * 151);

    // An earlier note of 30 names, nothing more to cut: cut in place to ten and "...".
    std::string names;
    for (int f = 1; f <= 30; ++f)
        names += (f > 1 ? ", n" : "n") + std::to_string(f) + ".rwl";
    const std::string head = "Vimo 2026-12-16 09:00:00 - problems.prn keeps at most 1500 lines: ";
    fixtures::write_file("problems.prn", "mine\n" + head + "the blocks of " + names +
                                             " (31 in all) removed\n" + earlier_block("g.rwl", 2, true));
    read_with(p, "a.rwl", 6);
    text = fixtures::slurp("problems.prn");
    const std::string ten =
        "n1.rwl, n2.rwl, n3.rwl, n4.rwl, n5.rwl, n6.rwl, n7.rwl, n8.rwl, n9.rwl, n10.rwl, ...";
    EXPECT_TRUE(text.starts_with(kGuide + "mine\n" + head + "the blocks of " + ten +
                                 " (31 in all) removed\n" + earlier_block("g.rwl", 2, true)))
        << text.substr(0, 400);
    // A cut after it (g.rwl and a.rwl go: 3 + 7 + 1992 + 7 lines) names those ten, "..." and
    // counts on.
    fixtures::write_file("problems.prn", text + earlier_block("big.rwl", 1991, true));
    read_with(p, "b.rwl", 6);
    text = fixtures::slurp("problems.prn");
    EXPECT_TRUE(text.starts_with(kGuide +
                                 "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: "
                                 "the blocks of " +
                                 ten + " (33 in all) removed\nmine\nKesta 2026-12-16 09:00:00 - big.rwl"))
        << text.substr(0, 400);

    // One block removed where no note was (ten blocks of 200 lines and one of 7): named alone.
    std::string blocks;
    for (int f = 1; f <= 10; ++f)
        blocks += earlier_block("g" + std::to_string(f) + ".rwl", 199, true);
    fixtures::write_file("problems.prn", blocks);
    read_with(p, "a.rwl", 6);
    EXPECT_TRUE(
        fixtures::slurp("problems.prn")
            .starts_with(kGuide +
                         "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: the block "
                         "of g1.rwl removed\nKesta 2026-12-16 09:00:00 - g2.rwl - 199 problems\n"));
}

// A report whose lines end in CR LF, CR CR LF or a lone CR is read as one that ends them in LF:
// the earlier block of the file read again is replaced, the other file's kept, a user's lines
// (a blank one among them) kept where they stand; it is written with CR LF where its first line
// ends so, else LF; a last line left without its line end is ended.
TEST_F(Problems, EveryLineEndReadBack) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    const std::vector<std::string> lines = {"my notes",
                                            "Vimo 2026-12-16 10:00:00 - a.rwl - 2 problems",
                                            "  a.rwl old 1",
                                            "checked",
                                            "  a.rwl old 2",
                                            "",
                                            "Vimo 2026-12-16 10:00:00 - b.rwl - 1 problem",
                                            "  b.rwl old 1"};
    struct Case {
        const char* what;
        const char* end;
        const char* written;
        bool last_ended = true;
    };
    for (const Case& c :
         {Case{"LF", "\n", "\n"}, Case{"CR LF", "\r\n", "\r\n"}, Case{"CR CR LF", "\r\r\n", "\r\n"},
          Case{"a lone CR", "\r", "\n"}, Case{"CR LF, the last line without one", "\r\n", "\r\n", false}}) {
        SCOPED_TRACE(c.what);
        std::string earlier;
        for (const std::string& line : lines)
            earlier += line + c.end;
        if (!c.last_ended)
            earlier.resize(earlier.size() - std::string_view(c.end).size());
        fixtures::write_file("problems.prn", earlier);
        read_with(p, "a.rwl", 6);
        std::string want;
        for (const std::string& line :
             {kGuide.substr(0, kGuide.size() - 1), std::string("my notes"),
              std::string("Kesta 2026-12-17 14:05:09 - a.rwl - 6 problems"), std::string("  a.rwl p 1"),
              std::string("  a.rwl p 2"), std::string("  a.rwl p 3"), std::string("  a.rwl p 4"),
              std::string("  a.rwl p 5"), std::string("  a.rwl p 6"), std::string("checked"), std::string(),
              std::string("Vimo 2026-12-16 10:00:00 - b.rwl - 1 problem"), std::string("  b.rwl old 1")})
            want += line + c.written;
        EXPECT_EQ(fixtures::slurp("problems.prn"), want);
    }
}

// Every block a cut removes is named (ten at most): twenty blocks of 100 lines and a block of
// 503 leave fourteen (six go: with five, 2003 lines).
TEST_F(Problems, ACutNamesEveryBlockItRemoves) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    std::string earlier;
    for (int f = 1; f <= 20; ++f)
        earlier += earlier_block("g" + std::to_string(f) + ".rwl", 99, true);
    fixtures::write_file("problems.prn", earlier);
    p.start("a.rwl");
    for (int k = 1; k <= 600; ++k)
        p.say("a.rwl p " + std::to_string(k));
    p.given();
    p.refuse("S1", "line 3");
    p.close();
    const std::string text = fixtures::slurp("problems.prn");
    EXPECT_TRUE(text.starts_with(
        kGuide + "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: the blocks of "
                 "g1.rwl, g2.rwl, g3.rwl, g4.rwl, g5.rwl, g6.rwl (6 in all) removed\n"
                 "Kesta 2026-12-16 09:00:00 - g7.rwl - 99 problems\n"))
        << text.substr(0, 300);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 14 * 100 + 503);
}

// A large report of an earlier release (20,000 blocks of three lines) is cut to its bound in time
// linear in its size: every block but the last 664 is removed, counted, the first ten named.
TEST_F(Problems, ALargeReportIsCutInLinearTime) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    std::string earlier;
    for (int f = 1; f <= 20000; ++f) {
        const std::string file = "g" + std::to_string(f) + ".rwl";
        earlier += "Kesta 2026-12-16 09:00:00 - " + file + " - 2 problems\n";
        for (int k = 1; k <= 2; ++k)
            earlier += file + " line " + std::to_string(k) + " - a value of 50 characters, more or less\n";
    }
    fixtures::write_file("problems.prn", earlier);
    const auto from = std::chrono::steady_clock::now();
    read_with(p, "new.rwl", 6);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    // About a second with the sanitizers on a busy machine; cut block by block, nearly a minute.
    EXPECT_LT(seconds, 20.0);
    const std::string text = fixtures::slurp("problems.prn");
    EXPECT_TRUE(text.starts_with(
        kGuide + "Kesta 2026-12-17 14:05:09 - problems.prn keeps at most 2000 lines: the blocks "
                 "of g1.rwl, g2.rwl, g3.rwl, g4.rwl, g5.rwl, g6.rwl, g7.rwl, g8.rwl, g9.rwl, "
                 "g10.rwl, ... (19336 in all) removed\n"
                 "Kesta 2026-12-16 09:00:00 - g19337.rwl - 2 problems\n"))
        << text.substr(0, 400);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 664 * 3 + 7);
}

// The name of the k-th series of a file that gives none: the file's name without folders,
// extension and blanks, cut to leave room for "_" and k within 8 characters.
TEST_F(Problems, UnnamedSeriesNamedAfterTheirFile) {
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

// A reading of `file` (6 problems) in a process of its own: 0 where it says all its problems are
// in the report and said nothing else (a refusal, "made meanwhile"), but that a mode the disk
// cannot keep is said where `mode_said`; else 1 or 2.
int read_at_once(const std::string& file, bool mode_said) {
    bool failed = false;
    core::set_message_display([&failed, mode_said](const std::string& text) {
        failed = failed || !(mode_said && text.starts_with("problems.prn: could not keep its mode"));
    });
    Said said;
    rawfmt::Problems p("", said.report());
    read_with(p, file, 6);
    const bool all =
        !said.texts.empty() && said.texts.back() == "1 more problems in " + file + ": all 6 in problems.prn";
    return failed ? 1 : all ? 0 : 2;
}

// Two programs' readings writing the report at once (two processes started by one signal): each
// file's block is in the report after both, neither said a failure, the earlier text kept: over a
// long report that takes a while to copy, and where there is no report yet, so that both set out
// to make it (the second builds on the first's); on a local disk and on disks that refuse second
// names, locks, or modes and owners (the readings then hold the report by its lock file, or say
// the mode not kept), nothing left beside the report.
TEST_F(Problems, TwoReadingsAtOnceKeepBothBlocks) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    struct Disk {
        const char* what;
        int link, lock, mode;
        int rounds_long, rounds_none; // rounds over a long report and with none yet
    };
    const Disk disks[] = {{"a local disk", 0, 0, 0, 4, 10},      {"no links (FUSE)", ENOSYS, 0, 0, 2, 4},
                          {"no links (FAT)", EPERM, 0, 0, 2, 4}, {"no lock service", 0, ENOLCK, 0, 2, 4},
                          {"neither", ENOSYS, ENOLCK, 0, 2, 4},  {"no mode or owner", 0, 0, ENOSYS, 2, 4}};
    const std::string long_report = std::string(400000, 'n') + "\n";
    for (const Disk& d : disks) {
        const savetest::Disk disk(d.link, d.lock, d.mode);
        for (const std::string& earlier : {long_report, std::string()}) {
            const int rounds = earlier.empty() ? d.rounds_none : d.rounds_long;
            for (int round = 0; round < rounds; ++round) {
                SCOPED_TRACE(std::string(d.what) + (earlier.empty() ? ", no report yet" : ", a long report") +
                             ", round " + std::to_string(round));
                std::filesystem::remove("problems.prn");
                if (!earlier.empty())
                    fixtures::write_file("problems.prn", earlier);
                const bool mode_said = d.mode != 0;
                const std::vector<int> results =
                    savetest::at_once({[mode_said] { return read_at_once("a.rwl", mode_said); },
                                       [mode_said] { return read_at_once("b.rwl", mode_said); }});
                EXPECT_EQ(results, (std::vector<int>{0, 0}));
                const std::string got = fixtures::slurp("problems.prn");
                EXPECT_TRUE(got.starts_with(kGuide + earlier));
                for (const char* file : {"a.rwl", "b.rwl"})
                    EXPECT_NE(
                        got.find(std::string("Kesta 2026-12-17 14:05:09 - ") + file + " - 6 problems\n"),
                        std::string::npos)
                        << file;
                std::vector<std::string> names;
                for (const auto& e : std::filesystem::directory_iterator("."))
                    names.push_back(e.path().filename().string());
                EXPECT_EQ(names, std::vector<std::string>{"problems.prn"});
            }
        }
    }
}

// Locks a save asks for while a test counts them (flock otherwise).
int save_locks = 0;
int counted_flock(int fd, int op) {
    ++save_locks;
    return ::flock(fd, op);
}

// A reading that finds no report and waits for another save that holds it (by its lock file)
// and makes it meanwhile builds its block on that report in one pass: the report is locked once,
// both blocks are in it, the reading says all its problems are there.
TEST_F(Problems, AReadingThatWaitedBuildsOnTheReportMadeMeanwhile) {
    testsupport::WorkDir dir("problems");
    Clock clock;
    Said said;
    rawfmt::Problems p("", said.report());
    fixtures::write_file("problems.prn.lock", core::saves::hold_line("1-1-1")); // held by this process
    std::thread other([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        fixtures::write_file("made.tmp", "Vimo 2026-12-17 14:00:00 - b.rwl - 1 problem\n  b.rwl old 1\n");
        std::filesystem::rename("made.tmp", "problems.prn");
        std::filesystem::remove("problems.prn.lock");
    });
    save_locks = 0;
    const core::saves::LockAsk was = core::saves::set_save_lock(counted_flock);
    read_with(p, "a.rwl", 6);
    core::saves::set_save_lock(was);
    other.join();
    EXPECT_EQ(save_locks, 1);
    EXPECT_EQ(fixtures::slurp("problems.prn"),
              kGuide +
                  "Vimo 2026-12-17 14:00:00 - b.rwl - 1 problem\n  b.rwl old 1\n"
                  "Kesta 2026-12-17 14:05:09 - a.rwl - 6 problems\n  a.rwl p 1\n  a.rwl p 2\n  a.rwl p 3\n"
                  "  a.rwl p 4\n  a.rwl p 5\n  a.rwl p 6\n");
    EXPECT_EQ(said.texts.back(), "1 more problems in a.rwl: all 6 in problems.prn");
    EXPECT_FALSE(std::filesystem::exists("problems.prn.lock"));
}

// On a disk without second names, without locks, or keeping no mode or owner, the report is
// made by a first reading and built on by the next, as on a local disk: each says where all its
// problems are, and nothing is left beside the report; a mode the disk cannot keep is said, the
// report written all the same.
TEST_F(Problems, EveryDiskKeepsTheReport) {
    struct Case {
        const char* what;
        bool link, lock, mode;
        int err;
    };
    for (const Case& c :
         {Case{"no links (FUSE)", true, false, false, ENOSYS},
          Case{"no links (FAT)", true, false, false, EPERM},
          Case{"no lock service", false, true, false, ENOLCK}, Case{"neither", true, true, false, ENOSYS},
          Case{"no mode or owner", false, false, true, ENOSYS}}) {
        SCOPED_TRACE(c.what);
        testsupport::WorkDir dir("problems");
        Clock clock;
        const savetest::Disk disk(c.link ? c.err : 0, c.lock ? c.err : 0, c.mode ? c.err : 0);
        testsupport::Heard heard;
        Said said;
        rawfmt::Problems p("", said.report());
        read_with(p, "a.rwl", 7);
        EXPECT_EQ(said.texts.back(), "2 more problems in a.rwl: all 7 in problems.prn");
        read_with(p, "b.rwl", 6);
        EXPECT_EQ(said.texts.back(), "1 more problems in b.rwl: all 6 in problems.prn");
        std::string want = kGuide + "Kesta 2026-12-17 14:05:09 - a.rwl - 7 problems\n";
        for (int k = 1; k <= 7; ++k)
            want += "  a.rwl p " + std::to_string(k) + "\n";
        want += "Kesta 2026-12-17 14:05:09 - b.rwl - 6 problems\n";
        for (int k = 1; k <= 6; ++k)
            want += "  b.rwl p " + std::to_string(k) + "\n";
        EXPECT_EQ(fixtures::slurp("problems.prn"), want);
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"problems.prn"});
        for (const std::string& text : heard.said())
            EXPECT_TRUE(c.mode && text.starts_with("problems.prn: could not keep its mode")) << text;
    }
}

} // namespace
