// Files of known values read back by both programs: as written when undamaged, and once damaged
// read as written, said or refused, the readers' known silent classes aside, each try's verdict
// as the table in the tree keeps it (TR_DAMAGE_TRIES seeds a cell for a larger sweep, its rates
// printed and its table not compared).
#include "testing/fuzz/damage_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/fixtures.h"

namespace {

using fuzzcheck::Damage;
using fuzzcheck::Hit;
using fuzzcheck::Verdict;
using fuzzcheck::Written;

// Three tests loop over this list, the hit test twice, so a layout left out here is tried by none
// of them. The sweep is handed a count of tries and does not read this list.
constexpr Written kLayouts[] = {Written::tucson, Written::compact, Written::heidelberg, Written::chronology,
                                Written::pith};

// The table of verdicts kept in the tree, its seeds a cell, and the variable that names a file
// to write the sweep's table to in its place.
constexpr const char* kTable = TR_SOURCE_DIR "/testing/fuzz/damage_verdicts.txt";
// The table is compared when the sweep runs exactly this many seeds a cell. If it is raised to 50
// with the table left alone, seeds 41 to 50 of each cell come out as new tries and the test fails
// until the table is written anew.
constexpr int kTableTries = 40;
// One name serves both the lookup in the environment and the commands printed in the table's
// heading and in the failure text, so a rename here keeps the three in step.
constexpr const char* kWriteTable = "TR_DAMAGE_TABLE";

// Every kind of file the generator writes (Tucson and compact files written left, Heidelberg
// blocks without DateEnd=, each a file of three) among the seeds.
TEST(DamageCheck, FilesOfKnownValuesReadAsWritten) {
    // Twelve seeds for each of five layouts make 60 tries. The seed is all that varies within a
    // layout, so a failing layout and seed name a try that can be run again alone.
    for (Written w : kLayouts)
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(std::string(fuzzcheck::written_name(w)) + " seed " + std::to_string(seed));
            // With Damage::none the file is read just as generated, so a verdict other than
            // as_written points at the generator, a reader or the judging itself. The tests with
            // damage mean little while this one fails.
            const fuzzcheck::Outcome o = fuzzcheck::run_try({w, Damage::none, seed});
            EXPECT_EQ(o.verdict, Verdict::as_written) << o.detail;
        }
}

// A digit turned into another digit in a value is read as another value, said by nobody: the
// check sees every such value and counts it apart.
TEST(DamageCheck, AnotherDigitIsSeenAndCountedApart) {
    for (Written w : kLayouts) {
        SCOPED_TRACE(fuzzcheck::written_name(w));
        // Counted anew for each layout, so that one layout with many unseen digits cannot hide
        // another with none.
        int unseen = 0;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            const fuzzcheck::Outcome o = fuzzcheck::run_try({w, Damage::digit, seed});
            // Said, refused and as written all pass here. What is ruled out are the two verdicts
            // for silent faults, since a digit for a digit leaves nothing a reader could notice
            // and must go to its own label.
            EXPECT_NE(o.verdict, Verdict::wrong);
            EXPECT_NE(o.verdict, Verdict::lost);
            unseen += o.verdict == Verdict::invisible ? 1 : 0;
        }
        // This keeps the test from passing blind: a judge that called each try as written would
        // satisfy both checks above, yet would count no unseen digit.
        EXPECT_GT(unseen, 0);
    }
}

// The labels by what was said, on hand-made readings of a file of Tucson series as written (its
// first series' first value on line 1): a value read otherwise is said where a text names its
// line, counted apart where no such text names its year itself (a decade or a span of years is
// no year), and silent where no text names its line; a value not read is refused where its
// series is said not read, lost where nothing is said; a try takes the worse program's label.
TEST(DamageCheck, LabelsWhatWasSaid) {
    // The try carries no damage, so the label rests on the hand-made changes to the readings and
    // on the texts alone. Seed 1 fixes the file, and with it the name and year the texts below are
    // built from.
    const fuzzcheck::Try t{Written::tucson, Damage::none, 1};
    const fuzzcheck::Pair as_written = fuzzcheck::written_readings(t);
    // Stops the test before series[0] is read, which would be undefined behaviour on an empty
    // vector.
    ASSERT_FALSE(as_written.kesta.series.empty());
    // Refers into as_written, which each case copies and none changes, so the name, year and value
    // taken from it hold for the whole test.
    const fuzzcheck::Series& first = as_written.kesta.series[0];
    // Whole-number division drops the last digit: a first year of 1876 gives 1876 / 10 = 187, then
    // 187 * 10 = 1870 as its decade.
    const std::string name = first.name, year = std::to_string(first.first),
                      decade = std::to_string(first.first / 10 * 10);
    // One more than the value as written, so the reading surely differs from it, and the same
    // number can be quoted in a text.
    const double read = first.values[0] + 1.0;
    // What one program is made to read and say. Left as {}, it reads the file as written and says
    // nothing, so a case need fill in just the program it is about.
    struct Program {
        int change = 0; // 1 the first value read otherwise, 2 read as a missing ring, 3 the series not read
        std::vector<std::string> said;
    };
    // The label expected is that of both programs together, which is why a case can set the two
    // against each other, such as one that names the year and one that names the line alone.
    struct Case {
        const char* what;
        Program kesta, vimo;
        Verdict verdict;
    };
    const std::string off = "in.rwl line 1 off its 6-column fields: read by its blanks; check ";
    // For a first year of 1876 the texts end in 1870-1879 for the decade, 1876 to 1885 for the
    // span and 18764 for the longer number. The last two do hold the characters 1876, so a plain
    // search for the year in the text would wrongly take them as naming it. The decade is built
    // from the first three characters, which needs a year of four digits.
    const std::vector<Case> cases = {
        {"read as written", {}, {}, Verdict::as_written},
        {"a value read otherwise, its line and year named",
         {1, {"in.rwl line 1 - " + name + " " + year + ": read as " + std::to_string(read)}},
         {},
         Verdict::said},
        {"read as a missing ring, its line and year named",
         {2, {"in.rwl line 1 - " + name + " " + year + " read as missing"}},
         {},
         Verdict::said},
        {"its line and decade named",
         {1, {off + decade + "-" + decade.substr(0, 3) + "9"}},
         {},
         Verdict::said_no_year},
        {"its line and a span of years named",
         {1, {off + year + " to " + std::to_string(first.first + 9)}},
         {},
         Verdict::said_no_year},
        {"its line named, the year in a longer number",
         {1, {"in.rwl line 1: " + year + "4"}},
         {},
         Verdict::said_no_year},
        {"its year named, not its line", {1, {name + " " + year + " read otherwise"}}, {}, Verdict::wrong},
        {"another line named with its year",
         {1, {"in.rwl line 2 - " + name + " " + year}},
         {},
         Verdict::wrong},
        {"nothing said", {1, {}}, {}, Verdict::wrong},
        {"one program said the year, the other only the line",
         {1, {"in.rwl line 1 - " + year}},
         {1, {"in.rwl line 1"}},
         Verdict::said_no_year},
        {"its series not read, said", {3, {"in.rwl - " + name + " not read"}}, {}, Verdict::refused},
        {"refused by one, said by the other",
         {3, {"in.rwl - " + name + " not read"}},
         {1, {"in.rwl line 1 - " + year}},
         Verdict::refused},
        {"its series not read, nothing said", {3, {}}, {}, Verdict::lost},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, since the steps below overwrite values and even erase a
        // series; a shared copy would carry one case's change into the next.
        fuzzcheck::Pair p = as_written;
        // Pairs each program's change with its own reading through pointers, so the changes land
        // in p and not in a copy of it.
        for (auto [program, r] : {std::pair{&c.kesta, &p.kesta}, std::pair{&c.vimo, &p.vimo}}) {
            // Taken before the erase below, after which it no longer refers to the first series.
            // It is used in the first two branches alone and must not be used past them.
            fuzzcheck::Series& x = r->series[0];
            if (program->change == 1)
                x.values[0] = read;
            else if (program->change == 2)
                x.flags[0] = 0;
            else if (program->change == 3)
                r->series.erase(r->series.begin());
            // Replaces the whole list of texts, so nothing the undamaged reading may have said can
            // bear on the label.
            r->said = program->said;
        }
        // The verdict comes from comparing p with what the try t is known to hold, so t must be
        // the same try that as_written was made from.
        EXPECT_EQ(fuzzcheck::judge(t, p).verdict, c.verdict);
    }
}

// What each damage records of where it fell, on the files of a few seeds: a character's field
// as written and after (one character fewer, more, or turned into a tab), a line damage's two
// lines, and whether the damaged field's characters still stand in its columns.
TEST(DamageCheck, HitsRecordTheFieldAsWrittenAndAfter) {
    for (Written w : kLayouts)
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            // Five layouts, six seeds and seven damages make 210 tries. Swapped and repeated fall
            // on whole lines, the other five on a character within a field, and the checks below
            // part along that border.
            for (Damage d : {Damage::deleted, Damage::inserted, Damage::tab, Damage::swapped,
                             Damage::repeated, Damage::cr, Damage::transposed}) {
                SCOPED_TRACE(std::string(fuzzcheck::written_name(w)) + ", " + fuzzcheck::damage_name(d) +
                             ", seed " + std::to_string(seed));
                // Just the record of the hit is kept. The verdict is not looked at here, so a
                // change in what the readers say does not fail this test.
                const Hit h = fuzzcheck::run_try({w, d, seed}).hit;
                // Lines count from 1, so 0 would mean that no place was recorded. The assertion
                // leaves the whole test, the later loops included, as the checks below would have
                // nothing to stand on.
                ASSERT_GT(h.line, 0);
                if (d == Damage::swapped || d == Damage::repeated) {
                    // Fields count from 1, so 0 marks a damage that belongs to no single field.
                    EXPECT_EQ(h.field, 0);
                    // Here before and after hold two neighbouring lines and not one field at two
                    // times. A repeated line must equal its copy, while two swapped lines must
                    // differ, or the swap would have changed nothing in the file.
                    EXPECT_TRUE(d == Damage::repeated ? h.after == h.before : h.after != h.before);
                    continue;
                }
                ASSERT_GT(h.field, 0);
                EXPECT_LE(h.field, h.fields);
                if (d == Damage::deleted) {
                    // Written as a sum because sizes are unsigned: before.size() - 1 would wrap
                    // round to a huge number for an empty field.
                    EXPECT_EQ(h.after.size() + 1, h.before.size());
                    // The lost character must come from the field as written, which ties the
                    // recorded character to the recorded field.
                    EXPECT_NE(h.before.find(h.was), std::string::npos);
                } else if (d == Damage::inserted) {
                    EXPECT_EQ(h.after.size(), h.before.size() + 1);
                } else if (d == Damage::cr) {
                    EXPECT_EQ(h.put, '\r');
                    EXPECT_GT(h.column, 1); // inside its line
                    // Putting a CR into the field as written, at the place where the damaged one
                    // has it, must give the damaged field: "   109" with a CR at index 4 gives "
                    // 1", the CR, then "09". This shows that nothing else in the field changed.
                    // Were there no CR in it, insert would throw and the test would fail.
                    EXPECT_EQ(h.after, std::string(h.before).insert(h.after.find('\r'), "\r"));
                } else if (d == Damage::transposed) {
                    // Swapping two equal characters would leave the file as it was, so such a pair
                    // may not be chosen.
                    EXPECT_NE(h.was, h.put);
                    // A swap keeps the length, also when the second character lies in the next
                    // field: the field then loses one character and gains another.
                    EXPECT_EQ(h.after.size(), h.before.size());
                    EXPECT_NE(h.after, h.before);
                } else {
                    // What is left here is the tab, which takes the place of a blank, so the field
                    // must have held one.
                    EXPECT_EQ(h.was, ' ');
                    EXPECT_NE(h.after.find('\t'), std::string::npos);
                }
                // The columns are those the field had as written, so at most that many characters
                // can stand in them; there are fewer where the damage has made the line end
                // sooner.
                EXPECT_EQ(h.at_columns.size() <= h.before.size(), true);
            }
        }
    // A try of every sixth kind damages the file's first line, one other its first line of values
    // (a Heidelberg file's 7th or 8th, after HEADER: and its keys), one other the characters of
    // one part but values (a Heidelberg block's keys, few beside its values).
    for (Written w : kLayouts) {
        SCOPED_TRACE(fuzzcheck::written_name(w));
        // The counts start anew for each layout, so each layout must reach the bounds by itself.
        int first = 0, values = 0, keys = 0;
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            const Hit h = fuzzcheck::run_try({w, Damage::deleted, seed}).hit;
            first += h.line == 1 ? 1 : 0;
            values += (w == Written::heidelberg ? h.line == 7 || h.line == 8
                                                : h.line == (w == Written::compact      ? 2
                                                             : w == Written::chronology ? 4
                                                                                        : 1))
                          ? 1
                          : 0;
            // Counts the hits on a part that holds no values, such as a name, a year or a key.
            keys += h.values ? 0 : 1;
        }
        // One try in six of 30 comes to 5, and the bound of 3 leaves room for the seeds to fall
        // unevenly. A change to how places are drawn that makes these lines rare fails here.
        EXPECT_GE(first, 3);
        EXPECT_GE(values, 3);
        // Asked of Heidelberg files alone, whose few key lines would seldom be hit if characters
        // were drawn evenly over the whole file.
        if (w == Written::heidelberg) {
            EXPECT_GE(keys, 8);
        }
    }
    // A digit lost from a Tucson line's last value: the number left stands in its columns.
    bool met = false;
    // Tries seeds until one has lost a digit from a line's last value, then stops, so the checks
    // below run at most once.
    for (std::uint32_t seed = 1; seed <= 60 && !met; ++seed) {
        const Hit h = fuzzcheck::run_try({Written::tucson, Damage::deleted, seed}).hit;
        // Place 'w' is the last value of its line. A lost blank is passed over too, since it would
        // leave the number whole and show nothing about a lost digit.
        if (h.place != 'w' || h.was < '0' || h.was > '9')
            continue;
        met = true;
        // Six characters is the width of a Tucson value field, its leading blanks included.
        EXPECT_EQ(h.before.size(), 6u);
        // Nothing follows the last value that could slide into its columns, so "   123" that
        // became "   13" is found there as "   13". An earlier value would have drawn in the first
        // character of the next field.
        EXPECT_EQ(h.at_columns, h.after);
        EXPECT_TRUE(h.inside);
    }
    // Without this the test would pass without having checked anything if none of the 60 seeds
    // gave such a hit.
    EXPECT_TRUE(met);
}

// Each known class covers the exact pattern its reason names, and nothing beside it: hand-made
// hits in and just outside each pattern; damage the readers say or read as written (a Tucson or
// chronology line's digit lost, a line repeated) is covered by none.
TEST(DamageCheck, KnownClassesCoverTheirPatternOnly) {
    const auto trim = [](const std::string& t) {
        // Cuts blanks alone, so a tab or a CR stays and counts as a difference. For "  11  " the
        // first and last other characters are at 2 and 3, which gives substr(2, 2), or "11".
        const std::size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
        // For a text of blanks alone both searches give npos, and substr would throw on it, so the
        // empty string is returned first.
        return a == std::string::npos ? std::string() : t.substr(a, b - a + 1);
    };
    // A character damage of field `field` of `fields` on line 2 of a series of lines 1-3.
    const auto chars = [&](char place, int field, int fields, char was, const std::string& before,
                           const std::string& after, const std::string& at_columns) {
        // The fields that are not set here, such as put, left, first_left, edge and sole_year,
        // keep the defaults of Hit. A case that turns on one of them sets it afterwards.
        Hit h;
        h.place = place;
        h.line = 2;
        h.column = 13;
        h.field = field;
        h.fields = fields;
        h.series = 0;
        h.first_line = 1;
        h.last_line = 3;
        // A case passes 0 where a character was added and none was lost.
        h.was = was;
        h.before = before;
        h.after = after;
        h.at_columns = at_columns;
        // True where the field's own columns still hold the damaged text, blanks aside. "   13"
        // against "   13 " is inside; "    1.5" against "    1.51" is not, as a digit of what
        // follows has come into the columns.
        h.inside = trim(after) == trim(at_columns);
        // Just the places 'v' and 'w' are values. A hit on a name or year that lies in a line of
        // values has to set this by hand.
        h.values = place == 'v' || place == 'w';
        return h;
    };
    // A line damage of line `line` (of a series of lines 1-3, or a title line: series -1) and the
    // line after it.
    const auto lines = [](int line, int series, bool values, const std::string& before,
                          const std::string& after, int next_series = 0, bool next_values = true) {
        Hit h;
        // A whole line has a letter of its own: 'L' where it holds values, 'H' where it is a
        // header, key or title.
        h.place = values ? 'L' : 'H';
        h.line = line;
        h.series = series;
        // A title line belongs to no series, so its span of lines is 0 to 0.
        h.first_line = series < 0 ? 0 : 1;
        h.last_line = series < 0 ? 0 : 3;
        h.values = values;
        h.before = before;
        h.after = after;
        // These describe the second line of a swap or repeat. Left to their defaults it is another
        // line of values of series 0; a case that crosses into another series or a header passes
        // its own.
        h.next_series = next_series;
        h.next_values = next_values;
        return h;
    };
    const auto first_line = [](Hit h) {
        // Both are set, so that the hit lies on its series' first line, which is also the file's
        // first. The last line stays 3, so the series still has lines after it.
        h.line = h.first_line = 1;
        return h;
    };
    // A character damage of a Heidelberg key line (no values) of block 0.
    const auto lines_key = [&](char place, const std::string& before) {
        // The same text stands for before, after and at_columns, so these cases test the place and
        // kind of damage and not the change in the text. Key and value are the two fields of such
        // a line: the key is field 1, whatever follows it field 2.
        Hit h = chars(place, place == 'k' ? 1 : 2, 2, 0, before, before, before);
        h.values = false;
        return h;
    };
    // Takes the hit by value and gives back a changed copy, so it can be wrapped round the other
    // helpers, as in putting('\r', first_line(chars(...))).
    const auto putting = [](char c, Hit h) {
        h.put = c;
        return h;
    };
    // Two lines of ten values, six characters each. Both are full, so neither line's length can
    // show that the two have changed places.
    const std::string full = "  2259  1013  3607   750  1949  2542  2781  1649   685   361",
                      other = "   116  1836   531   197   261   920  3898  1248  3423   173";
    // One hand-made hit and the classes that must cover it. No file is written or read for it, so
    // these cases test the patterns alone.
    struct Case {
        const char* what;
        Written layout;
        Damage damage;
        Hit hit;
        const char* keys; // the classes that cover it ("" none)
    };
    // Most patterns come with near misses that change one thing: the layout's alignment, the line,
    // the field or the character put in. When a class is widened or added, the near misses with
    // empty keys are what shows that it reaches too far, so a new class needs such neighbours here
    // too.
    const std::vector<Case> cases =
        {
            {"a digit lost from a Tucson line's last value", Written::tucson, Damage::deleted,
             chars('w', 12, 12, '2', "   123", "   13", "   13"), ""},
            {"a blank lost from a pith distance", Written::pith, Damage::deleted,
             chars('w', 3, 3, ' ', "    12.5", "   12.5", "   12.5"), ""},
            {"a digit lost from it, another come into its columns", Written::pith, Damage::deleted,
             chars('w', 3, 3, '2', "    12.5", "    1.5", "    1.51"), ""},
            {"a digit lost from a Tucson line's first value", Written::tucson, Damage::deleted,
             chars('v', 3, 12, '2', "   123", "   13", "   13 "), ""},
            {"a digit lost from a Tucson line's fifth value", Written::tucson, Damage::deleted,
             chars('v', 5, 12, '2', "   123", "   13", "   13 "), ""},
            {"a digit lost from a pith distance", Written::pith, Damage::deleted,
             chars('w', 3, 3, '2', "    12.5", "    1.5", "    1.5"), ""},
            {"the point lost from a pith distance", Written::pith, Damage::deleted,
             chars('w', 3, 3, '.', "    12.5", "    125", "    125"), ""},
            {"a digit lost from a chronology's last depth", Written::chronology, Damage::deleted,
             chars('w', 22, 22, '1', " 12", " 2", " 2"), ""},
            {"that digit doubled", Written::chronology, Damage::doubled,
             chars('w', 22, 22, 0, " 12", " 112", " 11"), ""},
            {"a character added to the name on a file's first line of one value", Written::tucson,
             Damage::inserted, first_line(chars('n', 1, 3, 0, "ZP13    ", "ZP130    ", "ZP130   ")), ""},
            {"a blank lost from that name", Written::tucson, Damage::deleted,
             first_line(chars('n', 1, 3, ' ', "UZ116   ", "UZ116  ", "UZ116  1")), ""},
            {"the blanks after that name turned into a tab", Written::tucson, Damage::tab,
             first_line(chars('n', 1, 3, ' ', "LF19    ", "LF19\t", "LF19\t195")), ""},
            {"its one value turned into a letter", Written::tucson, Damage::letter,
             first_line(chars('w', 3, 3, '9', "     9", "     d", "     d")), ""},
            {"the same on a first line of two values", Written::tucson, Damage::inserted,
             [&] {
                 // Four fields are a name, a year and two values, where the cases before have
                 // three. The name fills 8 columns, so one more character pushes its last blank
                 // out of them: "ZP130    " is 9 long and the columns hold "ZP130   ".
                 Hit h = first_line(chars('n', 1, 4, 0, "ZP13    ", "ZP130    ", "ZP130   "));
                 return h;
             }(),
             ""},
            {"a Tucson series' last line repeated", Written::tucson, Damage::repeated,
             lines(3, 0, true, "A1      1880   272   999", "A1      1880   272   999"), ""},
            {"a Tucson series' middle line repeated", Written::tucson, Damage::repeated,
             lines(2, 0, true, "A1      1870   272   310", "A1      1870   272   310"), ""},
            {"a compact header repeated", Written::compact, Damage::repeated,
             lines(1, 0, false, "      29=N    1685=I NE1533", "      29=N    1685=I NE1533"), ""},
            {"two full Heidelberg lines swapped", Written::heidelberg, Damage::swapped,
             lines(2, 0, true, full, other), "full-lines-swapped"},
            {"two full lines of two series swapped", Written::heidelberg, Damage::swapped,
             lines(3, 0, true, full, other, 1, true), ""},
            {"KeyCode= swapped with DateBegin=", Written::heidelberg, Damage::swapped,
             lines(1, 1, false, "KeyCode=JC27798", "DateBegin=1939", 1, false), ""},
            {"a chronology's title line repeated", Written::chronology, Damage::repeated,
             lines(1, -1, false, "AB1 1 Known values forest", "AB1 1 Known values forest", -1, false), ""},
            {"a chronology's decade line repeated", Written::chronology, Damage::repeated,
             lines(4, 0, true, "AB1   1950", "AB1   1950"), ""},
            {"a Heidelberg unit damaged", Written::heidelberg, Damage::inserted,
             chars('u', 2, 2, 0, "1/100 mm", "1/1000 mm", "1/1000 m"), "unit"},
            {"a zero lost from it", Written::heidelberg, Damage::deleted,
             chars('u', 2, 2, '0', "1/100 mm", "1/10 mm", "1/10 mm "), "unit"},
            {"a zero added to 1/1000 mm", Written::heidelberg, Damage::doubled,
             chars('u', 2, 2, 0, "1/1000 mm", "1/10000 mm", "1/10000 m"), "unit"},
            {"1/1000 mm's blank lost", Written::heidelberg, Damage::deleted,
             chars('u', 2, 2, ' ', "1/1000 mm", "1/1000mm", "1/1000mm"), ""},
            {"a zero added beyond the usual units", Written::heidelberg, Damage::inserted,
             chars('u', 2, 2, 0, "1/10000 mm", "1/100000 mm", "1/100000 m"), ""},
            {"a blank put inside the number", Written::heidelberg, Damage::inserted,
             chars('u', 2, 2, 0, "1/1000 mm", "1/10 00 mm", "1/10 00 m"), ""},
            {"a one added before the slash", Written::heidelberg, Damage::doubled,
             chars('u', 2, 2, 0, "1/100 mm", "11/100 mm", "11/100 m"), ""},
            {"a zero added to a compact exponent", Written::compact, Damage::inserted,
             chars('u', 7, 8, 0, " -2", " -20", " -2"), ""},
            {"a blank and a digit swapped across two fields of a compact line", Written::compact,
             Damage::transposed,
             [&] {
                 // The 3 has gone over into the next field and a blank has come back for it, so
                 // "313" reads as 31 here. Both fields still look like plain numbers.
                 Hit h = chars('v', 8, 26, '3', "313", "31 ", "31 ");
                 h.put = ' ';
                 h.edge = true;
                 return h;
             }(),
             "swap-across-edge"},
            {"two digits swapped inside a compact value", Written::compact, Damage::transposed,
             [&] {
                 // Both digits stay in the field, so edge is left unset and the class for swaps
                 // across two fields must not cover it.
                 Hit h = chars('v', 8, 26, '1', "313", "331", "331");
                 h.put = '3';
                 return h;
             }(),
             ""},
            {"a digit added to a value of a compact line written left", Written::compact, Damage::inserted,
             [&] {
                 // The field is 4 columns wide, so of "34720" the columns hold "3472" and the last
                 // digit falls outside. The mark left is what parts this from the same damage on a
                 // right-aligned line, which no class covers.
                 Hit h = chars('v', 3, 5, 0, "3720", "34720", "3472");
                 h.left = true;
                 return h;
             }(),
             "left-compact-added"},
            {"a digit lost from the year of a compact header written left", Written::compact, Damage::deleted,
             [&] {
                 // With the 2 gone, the character after the year moves up, so the columns hold
                 // "169=" and the damaged year no longer fills them.
                 Hit h = chars('y', 3, 8, '2', "1629", "169", "169=");
                 h.left = true;
                 h.values = false;
                 return h;
             }(),
             "left-header-year"},
            {"a letter put in it", Written::compact, Damage::inserted,
             [&] {
                 // The same field and alignment as the case before, but "16x29" is no number, so
                 // the class for a year turned into another year must not take it.
                 Hit h = chars('y', 3, 8, 0, "1629", "16x29", "16x2");
                 h.left = true;
                 h.values = false;
                 return h;
             }(),
             ""},
            {"the same on a right-aligned line", Written::compact, Damage::inserted,
             chars('v', 3, 5, 0, "3720", "34720", "3472"), ""},
            {"a digit lost from a value of a compact line written left", Written::compact, Damage::deleted,
             [&] {
                 // The next value's first digit moves into the columns: "320" was left, yet they
                 // hold "3209". The class for compact lines written left is for added digits and
                 // must not cover a lost one.
                 Hit h = chars('v', 3, 5, '7', "3720", "320", "3209");
                 h.left = true;
                 return h;
             }(),
             ""},
            {"a CR in a Tucson file's first line of values", Written::tucson, Damage::cr,
             putting('\r', first_line(chars('v', 3, 4, 0, "   109", "   1\r09", "   1\r0"))),
             ""},
            {"a CR in its second line", Written::tucson, Damage::cr,
             putting('\r', chars('v', 3, 12, 0, "   109", "   1\r09", "   1\r0")), ""},
            {"a CR in a Heidelberg KeyCode= key", Written::heidelberg, Damage::cr,
             putting('\r', lines_key('k', "KeyCode=")), ""},
            {"a CR in a Heidelberg block's name", Written::heidelberg, Damage::cr,
             putting('\r', lines_key('n', "FK3869")), ""},
            {"a CR in its first year", Written::heidelberg, Damage::cr, putting('\r', lines_key('y', "1815")),
             ""},
            {"a CR in a line of values", Written::heidelberg, Damage::cr,
             putting('\r', chars('v', 3, 10, 0, "   109", "   1\r09", "   1\r0")), ""},
            {"two letters of KeyCode= swapped", Written::heidelberg, Damage::transposed,
             putting('y', lines_key('k', "KeyCode=")), ""},
            {"two letters of DateBegin= swapped", Written::heidelberg, Damage::transposed,
             putting('y', lines_key('k', "DateBegin=")), ""},
            {"a CR in a chronology's decade line", Written::chronology, Damage::cr,
             [&] {
                 Hit h = putting('\r', chars('n', 1, 22, 0, "TE113 ", "TE\r113 ", "TE\r113"));
                 // The damage is in the name, for which the helper leaves this false.
                 h.values = true; // its line holds values
                 return h;
             }(),
             ""},
            {"a CR in its title line", Written::chronology, Damage::cr,
             putting('\r', lines(1, -1, false, "AB1 1 Known values forest", "AB1 1 Known values forest", -1,
                                 false)),
             ""},
            {"a Heidelberg unit become unusual", Written::heidelberg, Damage::inserted,
             chars('u', 2, 2, 0, "1/100 mm", "1/1009 mm", "1/1009 m"), ""},
            {"a Heidelberg unit become no unit", Written::heidelberg, Damage::letter,
             chars('u', 2, 2, '/', "1/100 mm", "1x100 mm", "1x100 mm"), ""},
            {"a Heidelberg unit's blank lost", Written::heidelberg, Damage::deleted,
             chars('u', 2, 2, ' ', "1/100 mm", "1/100mm", "1/100mm"), ""},
            {"a character damaged in the Unit= key", Written::heidelberg, Damage::letter,
             chars('k', 1, 2, 'n', "Unit=", "Uxit=", "Uxit="), ""},
            {"a blank added to the last value of a Tucson series' short first line", Written::tucson,
             Damage::inserted, putting(' ', first_line(chars('w', 6, 6, 0, "   330", "    330", "    33"))),
             ""},
            {"a digit added there", Written::tucson, Damage::inserted,
             putting('1', first_line(chars('w', 4, 4, 0, "  1430", "  11430", "  1143"))), ""},
            {"that blank added on a full decade line", Written::tucson, Damage::inserted,
             putting(' ', chars('w', 12, 12, 0, "   330", "    330", "    33")), ""},
            {"the one digit of a chronology's last depth lost", Written::chronology, Damage::deleted,
             chars('w', 22, 22, '9', "  9", "  ", "  "), ""},
            {"a digit lost from a chronology's last depth, leaving 0", Written::chronology, Damage::deleted,
             chars('w', 22, 22, '6', " 60", " 0", " 0"), ""},
            {"a digit lost from the DateBegin= of a block without DateEnd=", Written::heidelberg, Damage::deleted,
             [&] {
                 // Losing its first digit turns 1633 into 633, a thousand years earlier and still
                 // a plain year. sole_year marks that the block gives no last year to hold it
                 // against.
                 Hit h = chars('y', 2, 2, '1', "1633", "633", "633");
                 h.values = false;
                 h.sole_year = true;
                 return h;
             }(),
             "sole-year"},
            {"the same where the block has DateEnd=", Written::heidelberg, Damage::deleted,
             [&] {
                 // The same hit without sole_year: this one mark must decide whether the class
                 // covers it.
                 Hit h = chars('y', 2, 2, '1', "1633", "633", "633");
                 h.values = false;
                 return h;
             }(),
             ""},
            {"a letter put in that only year", Written::heidelberg, Damage::inserted,
             [&] {
                 // A letter makes the year no number, so the class must not cover it even though
                 // the block has no other year.
                 Hit h = chars('y', 2, 2, 0, "1633", "16x33", "16x33");
                 h.values = false;
                 h.sole_year = true;
                 return h;
             }(),
             ""},
            {"a digit lost from a value of a Tucson series' last line written left", Written::tucson,
             Damage::deleted,
             [&] {
                 Hit h = chars('v', 3, 12, '3', "  113 ", "  11 ", "  11  ");
                 h.left = true;
                 h.line = h.last_line;
                 return h;
             }(),
             ""},
            {"the same on a line between two others", Written::tucson, Damage::deleted,
             [&] {
                 Hit h = chars('v', 3, 12, '3', "  113 ", "  11 ", "  11  ");
                 h.left = h.first_left = true;
                 return h;
             }(),
             ""},
            {"a minus put before the year of a compact header written left", Written::compact, Damage::inserted,
             [&] {
                 // A line written left has room for the longer year, so its columns hold the whole
                 // of "-1912", a year that reads as a number.
                 Hit h = chars('y', 3, 8, 0, "1912", "-1912", "-1912");
                 h.left = true;
                 h.values = false;
                 return h;
             }(),
             "left-header-bc"},
            {"the same on a header in its columns", Written::compact, Damage::inserted,
             [&] {
                 // On a right-aligned header the columns hold 4 characters, so they cut the year
                 // to "-191" and differ from the damaged field.
                 Hit h = chars('y', 3, 8, 0, "1912", "-1912", "-191");
                 h.values = false;
                 return h;
             }(),
             ""},
            {"a minus put before the DateBegin= of a block without DateEnd=", Written::heidelberg,
             Damage::inserted,
             [&] {
                 // The minus has a class apart from that of a changed digit. The keys are compared
                 // as a whole, so the case also fails if the digit class covers it too.
                 Hit h = chars('y', 2, 2, 0, "1896", "-1896", "-1896");
                 h.values = false;
                 h.sole_year = true;
                 return h;
             }(),
             "sole-year-bc"},
            {"the same where the block has DateEnd=", Written::heidelberg, Damage::inserted,
             [&] {
                 Hit h = chars('y', 2, 2, 0, "1896", "-1896", "-1896");
                 h.values = false;
                 return h;
             }(),
             ""},
            {"a digit lost from the first value of a right-aligned first line", Written::tucson, Damage::deleted,
             first_line(chars('v', 3, 8, '3', "  1340", "  140", "  140 ")), "right-first-line-short"},
            {"the same on a line written left", Written::tucson, Damage::deleted,
             [&] {
                 // Differs from the covered case before it in the mark left alone; field 3 is the
                 // first value, after the name and the year.
                 Hit h = first_line(chars('v', 3, 8, '3', "  1340", "  140", "  140 "));
                 h.left = true;
                 return h;
             }(),
             ""},
            {"the same from the line's second value", Written::tucson, Damage::deleted,
             first_line(chars('v', 4, 8, '3', "  1340", "  140", "  140 ")), ""},
            {"the same on the series' second line", Written::tucson, Damage::deleted,
             chars('v', 3, 8, '3', "  1340", "  140", "  140 "), ""},
            {"a digit lost from the first value of a series' second line written left", Written::tucson,
             Damage::deleted,
             [&] {
                 // Covered when four things meet: the line is written left, the series' first line
                 // is not, the hit is on the second line, and it is on the first value. The three
                 // cases after this one each change one of the last three.
                 Hit h = chars('v', 3, 12, '3', "   13 ", "   1 ", "   1  ");
                 h.left = true;
                 h.line = h.first_line + 1;
                 return h;
             }(),
             "left-second-line-short"},
            {"the same where the first line is written left too", Written::tucson, Damage::deleted,
             [&] {
                 Hit h = chars('v', 3, 12, '3', "   13 ", "   1 ", "   1  ");
                 h.left = h.first_left = true;
                 h.line = h.first_line + 1;
                 return h;
             }(),
             ""},
            {"the same on its third line", Written::tucson, Damage::deleted,
             [&] {
                 Hit h = chars('v', 3, 12, '3', "   13 ", "   1 ", "   1  ");
                 h.left = true;
                 h.line = h.first_line + 2;
                 return h;
             }(),
             ""},
            {"the same from its second value", Written::tucson, Damage::deleted,
             [&] {
                 // Field 4 is the second value of the line, one past the field the class is for.
                 Hit h = chars('v', 4, 12, '3', "   13 ", "   1 ", "   1  ");
                 h.left = true;
                 h.line = h.first_line + 1;
                 return h;
             }(),
             ""},
            {"a chronology depth's digit swapped with the blank after it", Written::chronology,
             Damage::transposed, putting(' ', chars('d', 16, 22, '8', "  8", "   ", "   ")), ""},
            {"two digits of a chronology depth swapped", Written::chronology, Damage::transposed,
             putting('3', chars('d', 16, 22, '8', " 38", " 83", " 83")), ""},
            {"a compact header swapped with its first line of values", Written::compact, Damage::swapped,
             lines(3, 1, false, "      15=N    1927=I KM2993", " 2128 3817", 1, true), ""},
            {"a compact header swapped with the series before's last line", Written::compact, Damage::swapped,
             lines(3, 0, true, " 2128 3817", "      15=N    1927=I KM2993", 1, false), ""},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string keys;
        // Each try here has seed 1, since a class is judged by the layout, the damage and the hit.
        for (const fuzzcheck::Silent* k : fuzzcheck::covering({c.layout, c.damage, 1}, c.hit))
            keys += std::string(keys.empty() ? "" : "+") + k->key;
        // Compares the whole list of keys, so a class that covers too much fails here just as one
        // that covers too little.
        EXPECT_EQ(keys, c.keys);
    }
}

// Two tables of verdicts compared by try: a verdict, place or class changed, a try added and a
// try gone are each shown; comments and the heading are no tries.
TEST(DamageCheck, MovedLinesAreShownByTry) {
    // A small table with each kind of line: a comment, the heading and three tries. The layout,
    // damage and seed at the start of a line name the try, and what follows is its outcome.
    const std::string kept =
        "# rates\n"
        "layout      damage          seed  verdict\n"
        "Tucson raw  inserted           1  said        value                      3  -\n"
        "Tucson raw  inserted           2  as written  year                       1  -\n"
        "compact     tab                1  refused     value                      4  -\n";
    std::string now = kept;
    // Both texts are 16 characters long, so the columns stay where they were and the verdict is
    // the sole change.
    now.replace(now.find("as written  year"), 16, "WRONG       year");
    // The seed is part of what names a try, so changing 1 to 7 makes another try. It must show as
    // one new and one gone, not as one that changed.
    now.replace(now.find("compact     tab                1"), 32, "compact     tab                7");
    EXPECT_EQ(fuzzcheck::moved(kept, kept), std::vector<std::string>{});
    // The order counts in this comparison: changed and new tries come first, in the order of the
    // new table, and those gone follow. The first Tucson try, alike in both tables, must not
    // appear.
    EXPECT_EQ(fuzzcheck::moved(kept, now),
              (std::vector<std::string>{
                  "was: Tucson raw  inserted           2  as written  year                       1  -",
                  "now: Tucson raw  inserted           2  WRONG       year                       1  -",
                  "new: compact     tab                7  refused     value                      4  -",
                  "gone: compact     tab                1  refused     value                      4  -"}));
}

// The sweep: every silent try within a known class's pattern, and every try's verdict as the
// table in the tree keeps it. A reader change that moves a try fails here, showing the moved
// lines, until the table is written anew (TR_DAMAGE_TABLE names the file to write) and committed
// with the reason.
TEST(DamageCheck, VerdictsAsInTheTable) {
    const char* more = std::getenv("TR_DAMAGE_TRIES");
    // atoi gives 0 for text that is no number, and max lifts that to 1, so at least one seed a
    // cell is run. A value equal to the table's own count still leads to the comparison below.
    const int tries = more != nullptr ? std::max(1, std::atoi(more)) : kTableTries;
    const fuzzcheck::Sweep s = fuzzcheck::sweep(tries);
    std::printf("%s", s.rates.c_str());
    std::string faults;
    for (const std::string& f : s.faults)
        faults += f + "\n";
    // An expectation and not an assertion, so that the table is still written or compared after a
    // fault and one run shows both.
    EXPECT_TRUE(s.faults.empty()) << s.faults.size() << " silent tries outside every known class:\n"
                                  << faults;
    // The rates are put into the table as lines that start with "# ", which the comparison takes
    // for no tries. Rates that change therefore never show as moved lines by themselves.
    const std::string rates_as_comments = [&] {
        std::string c;
        std::istringstream in(s.rates);
        for (std::string l; std::getline(in, l);)
            c += "# " + l + "\n";
        return c;
    }();
    if (const char* to = std::getenv(kWriteTable); to != nullptr) {
        // Binary mode keeps line ends the same on each platform, and trunc drops the old table. A
        // relative name is taken from the folder the test is run in, and so the command in the
        // heading is meant for the source folder.
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        // Each line of this heading must start with "#", or the comparison would take it for a
        // try. The number of tries is written in, but is not read back from here.
        out << "# The damage check's verdict for each try of its sweep (" << tries
            << " seeds for each layout and damage), against\n"
               "# the readers of the commit that holds it; a reader change that moves a try changes it, "
               "its reason\n# given in the same commit. Written by\n#   "
            << kWriteTable
            << "=testing/fuzz/damage_verdicts.txt build-test/fuzz_replay_tests "
               "--gtest_filter=DamageCheck.VerdictsAsInTheTable\n# (from the source folder). Verdicts: "
               "\"said\" a value "
               "read otherwise, a text naming its line names its year;\n# \"said, no year\" its line named "
               "by no "
               "text that names its year; \"refused\" a value not read, its line,\n# series or year named or "
               "the "
               "file's rest said not read; \"unseen\" other digits read without a word;\n# WRONG / LOST a "
               "value "
               "read otherwise / not read, nothing named (a fault unless a known class\n# below covers it). "
               "The "
               "rates:\n"
            << rates_as_comments << s.verdicts;
        // A path that cannot be opened leaves the stream failed, so the test stops here and does
        // not report a table as written.
        ASSERT_TRUE(out.good()) << to;
        std::printf("the table of verdicts written to %s\n", to);
        // Writing takes the place of comparing. A table written with TR_DAMAGE_TRIES=200 and kept
        // would hold tries the usual 40 seeds never run, and they would show as gone.
        return;
    }
    // A sweep of another size holds other tries than the table, and the difference would drown the
    // real moves. Such a run still checks for silent tries outside the known classes.
    if (tries != kTableTries)
        return;
    // Says plainly that the table is not there, where a comparison with nothing to compare would
    // be hard to read.
    ASSERT_TRUE(std::filesystem::exists(kTable)) << kTable;
    // The kept table goes first and the new one second; turned round, "was" and "now", and "new"
    // and "gone", would change places.
    const std::vector<std::string> m = fuzzcheck::moved(fixtures::slurp(kTable), s.verdicts);
    std::string lines;
    for (const std::string& l : m)
        lines += "  " + l + "\n";
    // Each moved try is listed along with the command that writes the table to its place in the
    // source folder, whatever folder the test was built in.
    EXPECT_TRUE(m.empty())
        << "tries moved against " << kTable << ":\n"
        << lines << "where the moves are meant, write the table anew and commit it with the reason:\n  "
        << kWriteTable << "=" << kTable
        << " ./fuzz_replay_tests --gtest_filter=DamageCheck.VerdictsAsInTheTable";
}

} // namespace
