#include "reports/batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/fields.h"
#include "reports/rfigs.h"
#include "reports/rfigs_data.h"
#include "series/crn_write.h"
#include "series/file_data.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/heard.h"
#include "testing/report_setup.h"
#include "testing/store_setup.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

// An option line of "crns.fil": 3 ignored columns, 15 codes of 4 columns, 4 counts of 6.
std::string options(const std::vector<int>& codes, const std::vector<int>& counts) {
    std::string l = "   ";
    for (int c : codes)
        l += fixtures::fmt("%4d", c);
    for (int c : counts)
        l += fixtures::fmt("%6d", c);
    return l + "\n";
}
// A 30-year spline chronology, arithmetic mean of ratios; krb as given.
std::string spline_options(int krb = 1) {
    return options({30, 1, 1, 1, krb, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1}, {1, 10, 60, 50});
}
std::string entry(const std::string& file, const std::string& code) {
    return fixtures::fmt("%-60s%-4s\n", file.c_str(), code.c_str());
}

using Batch = rtest::Report;

TEST_F(Batch, ChronologyNames) {
    struct Case {
        const char *file, *code, *name;
    } const cases[] = {
        {"data/site1.raw", "ab12", "site1 ab12"},
        {"site1", "ab12", "site1 ab12"},
        {"a\\b\\site1.rw", "ab12", "site1 ab12"},
        {"dir.x/site", "ab12", "site ab12"},       // a dot before the last '/' is not an extension
        {"site1.rwlx", "ab12", "site1.rwlx ab12"}, // the dot must lie among the last four characters
        {"averylongsitename.raw", "ab12", "averylongsitename ab"},
        {"site1.raw", "", "site1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rfigs::crn_name(c.file, c.code), c.name) << c.file;
}

// Entry 3 in the Tucson format: each entry's chronology as stand::detrend made it, read back from
// "crns.crn" through the chronology reader; an invalid code is reported and replaced.
TEST_F(Batch, CrnsCrnReadsBackAsDetrendMadeIt) {
    fs::create_directory("data");
    rtest::raw("data/site1.raw",
               {{"AAA01A", 1900, rtest::wave(50, 1000)}, {"AAA02A", 1910, rtest::wave(60, 1400, 2)}});
    rtest::raw("site2", {{"BBB01A", 1800, rtest::wave(40, 900, 3)}, {"BBB02A", 1805, rtest::wave(40, 700)}});
    fixtures::write_file("crns.fil", "title line\n" + entry("data/site1.raw", "ab12") + spline_options() +
                                         entry("site2", "cd34") + spline_options(7));
    cft = 1;
    answer(); // " Invalid KRB, Arith mean used"
    rfigs::crns_save();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"site2 Invalid KRB, Arith mean used"});
    EXPECT_EQ(krb, 1);
    EXPECT_EQ(cf, 3); // the slot after the last entry
    EXPECT_EQ(append, 1);
    EXPECT_EQ(wnam(1), "site1 ab12");
    EXPECT_EQ(wnam(2), "site2 cd34");
    ASSERT_NE(gfx::test::find_text("data/site1.raw"), nullptr);
    EXPECT_EQ(gfx::test::find_text("site2")->y, 280);

    struct Slot {
        int fy, n;
        std::vector<double> v;
        std::vector<int> d;
    };
    std::vector<Slot> made;
    for (int s = 1; s <= 2; ++s) {
        Slot m{cfy(s), cyr(s), {}, {}};
        for (int k = 1; k <= cyr(s); ++k) {
            m.v.push_back(crn(k, s));
            m.d.push_back(num(k, s));
        }
        made.push_back(m);
    }
    EXPECT_EQ(made[0].fy, 1900);
    EXPECT_EQ(made[0].n, 70);
    EXPECT_EQ(made[1].fy, 1800);

    icf = 0;
    crcsutil::read_index("crns.crn");
    ASSERT_EQ(icf, 2);
    for (int s = 1; s <= 2; ++s) {
        const Slot& m = made[static_cast<std::size_t>(s - 1)];
        EXPECT_EQ(core::rtrim(wnam(s)), s == 1 ? "site1 ab12" : "site2 cd34");
        ASSERT_EQ(cfy(s), m.fy);
        ASSERT_EQ(cyr(s), m.n);
        for (int k = 1; k <= m.n; ++k) {
            EXPECT_NEAR(crn(k, s), m.v[static_cast<std::size_t>(k - 1)], 0.0005 + 1e-9) << s << " " << k;
            EXPECT_EQ(num(k, s), m.d[static_cast<std::size_t>(k - 1)]);
        }
    }
}

TEST_F(Batch, ThirtyThreeEntriesStartASecondScreenColumn) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("one.pth", fixtures::pith_line("ONE01A", 1899, 0.01, 4)); // pith at the first ring
    std::string t = "title\n";
    for (int k = 0; k < 33; ++k)
        t += entry("one.raw", fixtures::fmt("%04d", k)) + spline_options();
    fixtures::write_file("crns.fil", t);
    cft = 1;
    gfx::test::keys(std::string(40, ' '));
    testsupport::Heard heard;
    rfigs::crns_save();
    // The 33 chronologies share "one 00" in the site code's 6 columns: each after the first gets
    // one of its own, said.
    ASSERT_FALSE(heard.said().empty());
    EXPECT_TRUE(heard.said()[0].starts_with(
        "crns.crn - site codes that would repeat made unique: one 0001 as one_2, one 0002 as one_3"))
        << heard.said()[0];
    gfx::test::clear_script();
    const auto shown = gfx::test::texts_with("one.raw");
    ASSERT_EQ(shown.size(), 33u);
    EXPECT_EQ(shown[31].x, 50);
    EXPECT_EQ(shown[31].y, 1780);
    EXPECT_EQ(shown[32].x, 550);
    EXPECT_EQ(shown[32].y, 230);
    EXPECT_EQ(cf, 34);
}

// Entries standardised under pith offsets (the eighth code 1) without their pith file are noted
// once the batch is done, on the strip with no key wait; entries with one, or with pith offsets
// off, are not.
TEST_F(Batch, EntriesWithoutTheirPithFileUnderPithOffsetsAreNoted) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    rtest::raw("two.raw", {{"TWO01A", 1900, rtest::wave(30, 1000)}});
    rtest::raw("three.raw", {{"THR01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("three.pth", fixtures::pith_line("THR01A", 1880, 1.5));
    const std::string off = options({30, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 2, 1, 1}, {1, 10, 60, 50});
    struct Case {
        std::string list, said;
    } const cases[] = {
        {entry("one.raw", "aa") + spline_options(),
         "one.raw - no pith file one.pth read: pith at the first ring"},
        {entry("one.raw", "aa") + spline_options() + entry("three.raw", "cc") + spline_options() +
             entry("two.raw", "bb") + spline_options(),
         "2 files read without their pith file: pith at the first ring (one.raw, two.raw)"},
        {entry("one.raw", "aa") + off, ""},
        {entry("three.raw", "cc") + spline_options(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        fixtures::write_file("crns.fil", "title\n" + c.list);
        fs::remove("crns.crn");
        cft = 1;
        testsupport::Heard heard;
        rfigs::crns_save();
        ASSERT_TRUE(fs::exists("crns.crn"));
        std::vector<std::string> notes;
        for (const std::string& t : heard.said())
            if (t.find("pith") != std::string::npos)
                notes.push_back(t);
        EXPECT_EQ(notes, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        stand::action_came();
    }
}

// A chronology format other than 2 is the Tucson file.
TEST_F(Batch, OtherFormatCodesWriteTheTucsonFile) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("crns.fil", "title\n" + entry("one.raw", "aa") + spline_options());
    cft = 3;
    rfigs::crns_save();
    EXPECT_TRUE(fs::exists("crns.crn"));
    EXPECT_FALSE(fs::exists("Column.prn"));
}

TEST_F(Batch, TitleOnly) {
    fixtures::write_file("crns.fil", "title\n");
    fixtures::write_file("crns.crn", "kept\n");
    cft = 1;
    rfigs::crns_save();
    EXPECT_EQ(fixtures::slurp("crns.crn"), "kept\n");
    cft = 2;
    rfigs::crns_save();
    EXPECT_EQ(fixtures::slurp("Column.prn"), "\n");
}

TEST_F(Batch, MissingListIsReported) {
    answer();
    rfigs::crns_save();
    EXPECT_EQ(testsupport::messages(), std::vector<std::string>{"'crns.fil' - Does not exist"});
    EXPECT_FALSE(fs::exists("crns.crn"));
}

// Format 2: the header lines of each entry, an empty line, then the table.
TEST_F(Batch, ColumnFormatWritesHeadersThenTheTable) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}, {"ONE02A", 1905, rtest::wave(30, 1300)}});
    fixtures::write_file("crns.fil", "title\n" + entry("one.raw", "aa") + spline_options() +
                                         entry("one.raw", "bb") + spline_options());
    cft = 2;
    rfigs::crns_save();
    const auto l = lines_of("Column.prn");
    ASSERT_EQ(l.size(), 3u + 3u + 1u + 4u + 35u);
    EXPECT_EQ(core::rtrim(l[0]), std::string(20, ' ') + "one aa");
    EXPECT_EQ(core::rtrim(l[3]), std::string(20, ' ') + "one bb");
    EXPECT_EQ(l[6], "");
    EXPECT_EQ(l[7], "  0  Year");
    EXPECT_EQ(l[8], "  1  " + core::pad("one aa", 20));
    EXPECT_EQ(l[9], "  3  " + core::pad("one bb", 20));
    EXPECT_EQ(l[10], "     0     1 num     3 num");
    EXPECT_EQ(core::int_field(l[11], 1, 6), 1900);
    EXPECT_EQ(core::int_field(l[11], 13, 4), 1);
    EXPECT_EQ(core::int_field(l[20], 13, 4), 2); // 1909: both series
    EXPECT_EQ(l[11].substr(6, 10), l[11].substr(16, 10));
    EXPECT_EQ(icf, 2);
}

// Hand-set bank slots: rows over the whole span, -9999 and 0 outside a chronology, values
// rounded to thousandths, blocks of 30 chronologies.
TEST_F(Batch, ColumnTableFromTheBank) {
    icf = 2;
    cfy(1) = 1900, cly(1) = 1950, cyr(1) = 51;
    cfy(2) = 1920, cly(2) = 2000, cyr(2) = 81;
    for (int k = 1; k <= 81; ++k)
        for (int s = 1; s <= 2; ++s) {
            crn(k, s) = 1.0;
            num(k, s) = 3;
        }
    crn(1, 1) = 1.2346, crn(2, 1) = 0.9994, crn(3, 1) = 0.0005, crn(4, 1) = -0.0005;
    wnam(1) = "first", wnam(2) = "second";
    ASSERT_TRUE(stand::crn_open("Column.prn", false, "Open"));
    rfigs::column_crn(0);
    const auto l = lines_of("Column.prn");
    ASSERT_EQ(l.size(), 4u + 101u);
    EXPECT_EQ(l[0], "  0  Year");
    EXPECT_EQ(l[1], "  1  first               ");
    EXPECT_EQ(l[2], "  3  second              ");
    EXPECT_EQ(l[3], "     0     1 num     3 num");
    EXPECT_EQ(l[4], "  1900  1235   3 -9999   0");
    EXPECT_EQ(l[5], "  1901   999   3 -9999   0");
    EXPECT_EQ(l[6], "  1902     1   3 -9999   0");
    EXPECT_EQ(l[7], "  1903    -1   3 -9999   0");
    EXPECT_EQ(l[24], "  1920  1000   3  1000   3");
    EXPECT_EQ(l[54], "  1950  1000   3  1000   3");
    EXPECT_EQ(l[55], "  1951 -9999   0  1000   3");
    EXPECT_EQ(l[104], "  2000 -9999   0  1000   3");
    // The table is held in the bank's counts and names.
    EXPECT_EQ(num(1, 1), 1235);
    EXPECT_EQ(num(1, 4), 0);
    EXPECT_EQ(wnam(3), "second");
    EXPECT_EQ(wnam(4), "");
}

TEST_F(Batch, ThirtyOneChronologiesMakeTwoBlocks) {
    icf = 31;
    for (int s = 1; s <= 31; ++s) {
        cfy(s) = 1990, cly(s) = 1999, cyr(s) = 10;
        for (int k = 1; k <= 10; ++k) {
            crn(k, s) = s / 1000.0;
            num(k, s) = s;
        }
        wnam(s) = "c" + std::to_string(s);
    }
    ASSERT_TRUE(stand::crn_open("Column.prn", false, "Open"));
    rfigs::column_crn(0);
    const auto l = lines_of("Column.prn");
    ASSERT_EQ(l.size(), (1u + 30u + 1u + 10u) + (1u + 1u + 1u + 10u));
    EXPECT_EQ(l[30], " 59  " + core::pad("c30", 20));
    EXPECT_EQ(l[32].size(), 6u + 30u * 10u);
    EXPECT_EQ(l[32].substr(l[32].size() - 10), "    30  30");
    EXPECT_EQ(l[42], "  0  Year");
    EXPECT_EQ(l[43], " 61  " + core::pad("c31", 20));
    EXPECT_EQ(l[44], "     0     1 num");
    EXPECT_EQ(l[45], "  1990    31  31");
}

TEST_F(Batch, SixtyChronologiesAtMost) {
    icf = 61;
    for (int s = 1; s <= 61; ++s) {
        cfy(s) = 1990, cly(s) = 1990, cyr(s) = 1;
        crn(1, s) = 1.0;
        num(1, s) = 1;
    }
    ASSERT_TRUE(stand::crn_open("Column.prn", false, "Open"));
    answer();
    rfigs::column_crn(0);
    EXPECT_EQ(testsupport::messages().size(), 1u);
    const auto l = lines_of("Column.prn");
    EXPECT_EQ(l.size(), 2u * (1u + 30u + 1u + 1u));
}

// Entry 10: "crns.crn" read into the bank and turned into the table; a failed open of
// "Column.prn" is reported and writes nothing.
TEST_F(Batch, CrnToColumns) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("crns.fil", "title\n" + entry("one.raw", "aa") + spline_options());
    cft = 1;
    rfigs::crns_save();
    rfigs::column_crn(1);
    const auto l = lines_of("Column.prn");
    ASSERT_EQ(l.size(), 3u + 30u);
    EXPECT_EQ(l[1], "  1  " + core::pad("one aa", 20));
    EXPECT_EQ(l[3], "  1900  " + core::fmt_i(core::nint(crn(1, 1) * 1000), 4) + "   1");

    fs::remove("Column.prn");
    fs::create_directory("Column.prn");
    answer();
    rfigs::column_crn(1);
    EXPECT_EQ(gfx::test::texts_with("Column.prn fail err =").size(), 1u);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// Entry 9: every series' indices as a chronology of its own; a missing ring carries 9990 and 0.
TEST_F(Batch, TreesCrn) {
    testsupport::append_series("AAA01ABCDEF", 1898, 4);
    testsupport::append_series("BBB01A", 2001, 2);
    const double v[] = {1.2346, 0.5, 0.75, 1.0, 2.0, 0.25};
    for (int p = 1; p <= 6; ++p) {
        dx(p) = v[p - 1];
        xok(p) = p == 3 ? 0 : 1;
    }
    cf = 5;
    rfigs::tree_crn();
    const auto l = lines_of("trees.crn");
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0], std::string(20, ' ') + "AAA01ABC");
    std::string none;
    for (int k = 0; k < 8; ++k)
        none += "9990  0";
    EXPECT_EQ(l[1], "AAA01A1898" + none + "1235  1 500  1  TRE");
    EXPECT_EQ(l[2], "AAA01A19009990  01000  1" + none + "  TRE");
    EXPECT_EQ(l[3], std::string(20, ' ') + "BBB01A");
    EXPECT_EQ(namc, "BBB01A");
    EXPECT_EQ(cfy(5), 2001);
    EXPECT_EQ(cyr(5), 2);

    icf = 0;
    crcsutil::read_index("trees.crn");
    ASSERT_EQ(icf, 2);
    EXPECT_EQ(cfy(1), 1898);
    EXPECT_EQ(okc(3, 1), 0);
    EXPECT_EQ(crn(4, 1), 1.0);
    EXPECT_EQ(crn(1, 2), 2.0);
}

// The exports replace an earlier run's file only at their entry's second click; the first leaves
// it as it was. A file this run wrote is replaced without a question.
TEST_F(Batch, AnEarlierRunsOutputIsReplacedOnlyAtTheSecondClick) {
    struct Case {
        const char* file;
        int cft;
        void (*run)();
        const char* label;
    } const cases[] = {
        {"crns.crn", 1, [] { rfigs::crns_save(); }, "(3) Create CRNs (crns.fil)"},
        {"Column.prn", 2, [] { rfigs::crns_save(); }, "(3) Create CRNs (crns.fil)"},
        {"trees.crn", 1, [] { rfigs::tree_crn(); }, "(9) Trees to CRN format (cf)"},
        {"Column.prn", 1, [] { rfigs::column_crn(1); }, "(10) CRN to cols (crns.crn)"},
    };
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("one.pth", fixtures::pith_line("ONE01A", 1899, 0.01, 4)); // pith at the first ring
    fixtures::write_file("crns.fil", "title\n" + entry("one.raw", "aa") + spline_options());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        stand::reset_warnings();
        fs::remove("crns.crn");
        fs::remove("Column.prn");
        cft = 1;
        rfigs::crns_save(); // the chronology entry 10 reads and the series entry 9 writes
        cf = 5;
        cft = c.cft;
        stand::reset_warnings();
        fixtures::write_file(c.file, "earlier\n");
        testsupport::Heard heard;
        c.run();
        EXPECT_EQ(fixtures::slurp(c.file), "earlier\n");
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{std::string(c.file) + " exists (not written in this run): click " +
                                           c.label + " again to replace it"});
        heard.clear();
        stand::action_came(); // the same entry clicked again
        c.run();
        const std::string written = fixtures::slurp(c.file);
        EXPECT_NE(written, "earlier\n");
        stand::action_came();
        c.run(); // this run's file: no question
        EXPECT_TRUE(heard.said().empty());
    }
}

// Entry 10 with no chronology to read leaves an earlier Column.prn as it was and says so.
TEST_F(Batch, CrnToColumnsWithNothingReadKeepsColumnPrn) {
    fixtures::write_file("Column.prn", "earlier\n");
    stand::note_saved("Column.prn");
    testsupport::Heard heard;
    answer(2);
    rfigs::column_crn(1);
    EXPECT_EQ(fixtures::slurp("Column.prn"), "earlier\n");
    EXPECT_EQ(heard.said().back(), "No chronology read from crns.crn: Column.prn not written");
}

// Create CRNs (entry 3) cut short by a full disk keeps the earlier crns.crn, and its page names
// no file as written; done again, whole, its page names crns.crn.
TEST_F(Batch, ACutCreateCrnsNamesNoFileWritten) {
    rtest::raw("one.raw", {{"ONE01A", 1900, rtest::wave(30, 1000)}});
    fixtures::write_file("crns.fil", "title\n" + entry("one.raw", "A") + spline_options());
    fixtures::write_file("crns.crn", "earlier\n");
    stand::note_saved("crns.crn"); // its replacement agreed to
    cft = 1;
    answer(4);                  // the error box and what it left
    gfx::test::click(2800, 50); // Continue
    {
        const testsupport::FileSizeLimit limit(100);
        rfigs::rf_plot(3, 2);
    }
    EXPECT_EQ(fixtures::slurp("crns.crn"), "earlier\n");
    EXPECT_TRUE(rfigs::data.note.starts_with("Entry 3 wrote no file; no figure")) << rfigs::data.note;
    EXPECT_TRUE(stand::file_data.written.empty());
    gfx::test::clear_script();
    gfx::test::click(2800, 50);
    rfigs::rf_plot(3, 2);
    EXPECT_EQ(rfigs::data.note, "Entry 3 wrote crns.crn; no figure");
    EXPECT_NE(fixtures::slurp("crns.crn"), "earlier\n");
}

} // namespace
