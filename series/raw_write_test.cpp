#include "series/raw_write.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMissing = -1.0; // marks a missing ring in the fixtures (stored with xok 0)

using testsupport::lines_of;

class RawWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("rawwrite");
        testsupport::reset_data();
        testsupport::open_test_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }

    // Appends a series to the store (sort position = series number). A ring of kMissing is
    // stored as missing with the estimate 0.7.
    static int add(const std::string& name, int first, const std::vector<double>& v, int pith = 0,
                   double dist = 0.1) {
        const int i = testsupport::append_series(name, first, static_cast<int>(v.size()), pith, dist);
        for (int j = 1; j <= detdata::yr(i); ++j) {
            const double w = v[static_cast<std::size_t>(j - 1)];
            detdata::x(testsupport::ring_pos(i, j)) = w == kMissing ? 0.7 : w;
            detdata::xok(testsupport::ring_pos(i, j)) = w == kMissing ? 0 : 1;
        }
        detdata::tre(i) = i;
        return i;
    }
    static std::vector<gfx::test::Text> errors() { return gfx::test::texts_with("fail err ="); }

    testsupport::WorkDir work_;
};

TEST_F(RawWrite, TucsonLinesByDecade) {
    // 1745, 12 rings: a line of 5 values from 1745, one of 7 from 1750 and the end marker.
    // 0.999 mm is written as 999 (the series' marker -9999 follows it); a missing ring as -9990.
    add("TEST1", 1745, {1.234, 0.999, 0.5, kMissing, 2.0, 0.0005, 0.0015, 10.0, 0.001, 0.998, 3.3333, 0.12});
    // 1740, 10 rings: the marker alone on the line of 1750.
    add("TEST2LON", 1740, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // 0.999 mm as the last ring, on the line of its marker.
    add("TEST3", 1950, {0.5, 0.999});
    stand::write_raw("t.rwl", detdata::x);
    const std::vector<std::string> want = {
        "TEST1   1745  1234   999   500 -9990  2000",
        "TEST1   1750     1     2 10000     1   998  3333   120 -9999",
        "TEST2LON1740  1000  2000  3000  4000  5000  6000  7000  8000  9000 10000",
        "TEST2LON1750 -9999",
        "TEST3   1950   500   999 -9999",
    };
    EXPECT_EQ(lines_of("t.rwl"), want);
    EXPECT_TRUE(errors().empty());
    // Read back: every ring as it was, in 0.001 mm.
    const core::Vec1<double> was = detdata::x;
    const core::Vec1<int> had = detdata::xok;
    detdata::nc = 0;
    ASSERT_TRUE(stand::read_rft("t.rwl"));
    ASSERT_EQ(detdata::nc, 3);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= detdata::yr(i); ++j) {
            const int p = testsupport::ring_pos(i, j);
            EXPECT_EQ(detdata::xok(p), had(p)) << i << " " << j;
            if (had(p) == 1) {
                EXPECT_NEAR(detdata::x(p), std::round(was(p) * 1000.0) / 1000.0, 1e-12) << i << " " << j;
            }
        }
}

TEST_F(RawWrite, TucsonYearsBeforeMinus999TakeColumn8) {
    // -1234 .. -985: 4 values on the first line; lines of -1000 and earlier carry 7 name
    // characters and the year in columns 8-12; the line of -990 the full name, which a reader
    // takes. A name that no line carries whole is said once for the file with the number of
    // such names: not for a 7-character name, nor for one with a line after -1000.
    std::vector<double> v(250, 0.25);
    add("ABCDEFGHIJ", -1234, v);
    add("SEVEN77", -1100, {0.5});
    add("EIGHT888", -900, {0.5});
    add("OTHER888", -1001, {0.5, 0.5});
    add("LOSTNAME", -1500, {0.5});
    testsupport::HookLog log;
    stand::write_raw("bc.rwl", detdata::x);
    const auto l = lines_of("bc.rwl");
    ASSERT_EQ(l.size(), 31u); // -1234, the 24 decades -1230 .. -1000, -990; then 1, 1, 2 and 1 lines
    EXPECT_EQ(l[0], "ABCDEFG-1234   250   250   250   250");
    EXPECT_EQ(l[1], "ABCDEFG-1230   250   250   250   250   250   250   250   250   250   250");
    EXPECT_EQ(l[24], "ABCDEFG-1000   250   250   250   250   250   250   250   250   250   250");
    EXPECT_EQ(l[25], "ABCDEFGH-990   250   250   250   250   250   250 -9999");
    EXPECT_EQ(l[26], "SEVEN77-1100   500 -9999");
    EXPECT_EQ(l[27], "EIGHT888-900   500 -9999");
    EXPECT_EQ(l[28], "OTHER88-1001   500");
    EXPECT_EQ(l[29], "OTHER88-1000   500 -9999");
    EXPECT_EQ(l[30], "LOSTNAM-1500   500 -9999");
    EXPECT_EQ(log.said, std::vector<std::string>{"bc.rwl - names cut to 8 characters: 1; names cut to 7 "
                                                 "characters (series ending before -999): 2"});
}

// Names longer than 8 characters (Heidelberg keys hold up to 12) are cut, and said; a name
// that would repeat another after the cut is made unique, said with what it became, and the
// pith file names it the same: every series reads back under a name of its own.
TEST_F(RawWrite, TucsonNamesCutAreSaidAndNeverRepeat) {
    add("SITE0001A", 1950, {1.0}, 1940, 2.0);
    add("SITE0001B", 1950, {2.0}, 1941, 2.0);
    add("SITE0001", 1950, {3.0}, 1942, 2.0);
    add("LONGNAME12", 1950, {4.0}, 1943, 2.0);
    add("BCSITE0001", -1500, {5.0}, -1510, 2.0); // 7 characters before -999
    add("BCSITE0002", -1500, {6.0}, -1511, 2.0);
    {
        testsupport::HookLog log;
        stand::write_raw("uniq.rwl", detdata::x);
        stand::write_pith("uniq.pth");
        EXPECT_EQ(log.said, (std::vector<std::string>{
                                "uniq.rwl - names cut to 8 characters: 3; names cut to 7 characters (series "
                                "ending before -999): 2",
                                // The list in lines that fit the message strip.
                                "uniq.rwl - names that would repeat as written made unique: SITE0001A as "
                                "SITE00_2, SITE0001B as SITE00_3",
                                "uniq.rwl - names that would repeat as written made unique: BCSITE0002 as "
                                "BCSIT_2"}));
    }
    EXPECT_EQ(lines_of("uniq.rwl"),
              (std::vector<std::string>{"SITE00_21950  1000 -9999", "SITE00_31950  2000 -9999",
                                        "SITE00011950  3000 -9999", "LONGNAME1950  4000 -9999",
                                        "BCSITE0-1500  5000 -9999", "BCSIT_2-1500  6000 -9999"}));
    testsupport::HookLog log;
    detdata::nc = 0;
    ASSERT_TRUE(stand::read_rft("uniq.rwl"));
    EXPECT_TRUE(log.said.empty()) << log.said.front();
    ASSERT_EQ(detdata::nc, 6);
    const char* names[] = {"SITE00_2", "SITE00_3", "SITE0001", "LONGNAME", "BCSITE0", "BCSIT_2"};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(detdata::nam(i), names[i - 1]);
        EXPECT_DOUBLE_EQ(detdata::x(testsupport::ring_pos(i, 1)), i);
        EXPECT_EQ(detdata::pth(i), i <= 4 ? 1939 + i : -1505 - i);
    }
}

// A ring that would be written as the 0.001-mm end marker -9999 is written as -9998, and said
// with its count; -9990 stays the missing ring's.
TEST_F(RawWrite, TucsonValueNeverWrittenAsTheEndMarker) {
    add("NEG", 2000, {-9.999, -9.9985, 1.0, kMissing});
    testsupport::HookLog log;
    stand::write_raw("neg.rwl", detdata::x);
    EXPECT_EQ(lines_of("neg.rwl"), std::vector<std::string>{"NEG     2000 -9998 -9998  1000 -9990 -9999"});
    EXPECT_EQ(log.said,
              std::vector<std::string>{"neg.rwl - values of -9999, the end marker, written as -9998: 2"});
}

// Negative values (difference indices) never leave as a layout's missing-ring code: -9.990 is
// written as -9989 in the Tucson and Heidelberg layouts, -0.999 as -998 in the compact layout,
// where -1.5 and below are clamped to -998; every change is counted and said.
TEST_F(RawWrite, NoValueWrittenAsTheMissingRingCode) {
    add("NEG", 2000, {-9.99, -0.999, -1.5, kMissing, 1.0});
    struct Case {
        const char* file;
        void (*write)(std::string_view, const core::Vec1<double>&);
        std::string values, said;
    };
    const Case cases[] = {
        {"neg.rwl", stand::write_raw, "NEG     2000 -9989  -999 -1500 -9990  1000 -9999",
         "neg.rwl - values of -9990, the missing-ring code, written as -9989: 1"},
        {"neg.fh", stand::write_heidel, " -9989  -999 -1500 -9990  1000     0     0     0     0     0",
         "neg.fh - values of -9990, the missing-ring code, written as -9989: 1"},
        {"neg.rwm", stand::write_compact, "-998-998-998-9991000",
         "neg.rwm - values of -999, the missing-ring code, written as -998: 1; values clamped to fit their "
         "fields: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::HookLog log;
        c.write(c.file, detdata::x);
        const auto l = lines_of(c.file);
        ASSERT_FALSE(l.empty());
        EXPECT_EQ(l.back(), c.values);
        EXPECT_EQ(log.said, std::vector<std::string>{c.said});
    }
}

TEST_F(RawWrite, TucsonNameWithMinusInColumn8IsWrittenWithAnUnderscore) {
    // Column 8 carries the sign of a year: a name's 8th character "-" is written as "_". The
    // 7-character form of years before -999 keeps its sign; a "-" elsewhere in a name stays.
    add("ABCDEFG-", 1995, {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    add("ABCDEFG-XYZ", -5, {0.5});
    add("AB-CD-E-", -1001, std::vector<double>(12, 0.25));
    add("ABC-EFGH", 2000, {0.1});
    add("ABCDEF-", 2000, {0.1});
    {
        testsupport::HookLog log;
        stand::write_raw("minus.rwl", detdata::x);
        // ABCDEFG-XYZ cut to 8 would be ABCDEFG- as the Tucson file writes it.
        EXPECT_EQ(log.said, (std::vector<std::string>{
                                "minus.rwl - names cut to 8 characters: 1; names with \"-\" as 8th "
                                "character written with \"_\": 2",
                                "minus.rwl - names that would repeat as written made "
                                "unique: ABCDEFG-XYZ as ABCDEF_2"}));
    }
    const std::vector<std::string> want = {
        "ABCDEFG_1995  1000  2000  3000  4000  5000",
        "ABCDEFG_2000  6000 -9999",
        "ABCDEF_2  -5   500 -9999",
        "AB-CD-E-1001   250",
        "AB-CD-E-1000   250   250   250   250   250   250   250   250   250   250",
        "AB-CD-E_-990   250 -9999",
        "ABC-EFGH2000   100 -9999",
        "ABCDEF- 2000   100 -9999",
    };
    EXPECT_EQ(lines_of("minus.rwl"), want);
    // The pith file takes the same name, so that it matches the Tucson series read back.
    stand::write_pith("minus.pth");
    EXPECT_EQ(lines_of("minus.pth")[1], "ABCDEF_2      -6  0.0100");

    // Read back: the same years, the names with "_", each pith line matched to its series.
    detdata::pth(1) = 1980;
    detdata::pthr(1) = 12.5;
    {
        testsupport::HookLog log;
        stand::write_pith("minus.pth");
    }
    gfx::erase();
    ASSERT_TRUE(stand::read_rft("minus.rwl"));
    EXPECT_TRUE(gfx::test::texts_with("Pith").empty());
    ASSERT_EQ(detdata::nc, 10);
    const int fy[] = {1995, -5, -1001, 2000, 2000};
    const char* nm[] = {"ABCDEFG_", "ABCDEF_2", "AB-CD-E_", "ABC-EFGH", "ABCDEF-"};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(detdata::nam(6 + k), nm[k]);
        EXPECT_EQ(detdata::fy(6 + k), fy[k]);
        EXPECT_EQ(detdata::yr(6 + k), detdata::yr(1 + k));
    }
    EXPECT_EQ(detdata::pth(6), 1980);
    EXPECT_NEAR(detdata::pthr(6), 12.5, 1e-9);
}

TEST_F(RawWrite, TucsonSubsetInSortOrder) {
    add("A", 2000, {1.0});
    add("B", 2000, {2.0});
    add("C", 2000, {3.0});
    detdata::tre(1) = 3, detdata::tre(2) = 1, detdata::tre(3) = 2;
    stand::write_rawft("s.rwl", detdata::x, 2, 3);
    EXPECT_EQ(lines_of("s.rwl"),
              (std::vector<std::string>{"A       2000  1000 -9999", "B       2000  2000 -9999"}));
    stand::write_rawft("e.rwl", detdata::x, 3, 2);
    EXPECT_TRUE(fs::exists("e.rwl"));
    EXPECT_EQ(fs::file_size("e.rwl"), 0u);
}

TEST_F(RawWrite, CompactUnitFromTheWholePoolArray) {
    // 21 rings of 0.5 mm, one missing: 19 values on the first line, 2 on the next.
    std::vector<double> v(21, 0.5);
    v[3] = kMissing;
    add("CMP1", 1900, v);
    const std::string head3 =
        "      21=N    1900=I CMP1        " + std::string(35, ' ') + " -3" + "(19F4.0)~";
    std::string vals1;
    for (int j = 1; j <= 19; ++j)
        vals1 += j == 4 ? "-999" : " 500";
    stand::write_compact("c3.rwm", detdata::x);
    EXPECT_EQ(lines_of("c3.rwm"), (std::vector<std::string>{head3, vals1, " 500 500"}));

    // A largest value of 9.8 keeps 0.001 units; 9.81 anywhere in the pool gives 0.01 units.
    detdata::x(1) = 9.8;
    stand::write_compact("c98.rwm", detdata::x);
    EXPECT_EQ(lines_of("c98.rwm")[1].substr(0, 4), "9800");
    detdata::x(21) = 9.81;
    stand::write_compact("c2.rwm", detdata::x);
    const auto l = lines_of("c2.rwm");
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].substr(68), " -2(19F4.0)~");
    EXPECT_EQ(l[1].substr(0, 12), " 980  50  50");
    EXPECT_EQ(l[2], "  50 981");
}

TEST_F(RawWrite, HeidelbergBlocks) {
    add("HD1", 1801, {1.234, 0.999, kMissing, 0.01, 0.02, 0.03, 0.04, 0.05, 0.06, 0.07, 0.08, 0.09});
    add("HD2 B", -5, {0.1, 0.2});
    add("HEIDELBERG12", 2000, {0.5});
    stand::write_heidel("h.fh", detdata::x);
    // KeyCode= values without trailing blanks (a blank inside the name stays).
    const std::vector<std::string> want = {
        "HEADER:",
        "KeyCode=HD1",
        "Unit=1/1000 mm",
        "DateEnd=1812  ",
        "Length=12    ",
        "DATA:Tree",
        "  1234   999 -9990    10    20    30    40    50    60    70",
        "    80    90     0     0     0     0     0     0     0     0",
        "HEADER:",
        "KeyCode=HD2 B",
        "Unit=1/1000 mm",
        "DateEnd=-4    ",
        "Length=2     ",
        "DATA:Tree",
        "   100   200     0     0     0     0     0     0     0     0",
        "HEADER:",
        "KeyCode=HEIDELBERG12",
        "Unit=1/1000 mm",
        "DateEnd=2000  ",
        "Length=1     ",
        "DATA:Tree",
        "   500     0     0     0     0     0     0     0     0     0",
    };
    EXPECT_EQ(lines_of("h.fh"), want);
}

TEST_F(RawWrite, PithLines) {
    add("PITHSERIES12", 1700, {1.0}, 1650, 12.34);
    add("P2", 1800, {1.0}, 0, 0.1);
    add("P3", -20, {1.0}, -25, 1234.5);
    stand::write_pith("p.pth");
    // Distances in cm with four decimals: 0.1 mm is 0.0100 cm, not 0.0.
    EXPECT_EQ(lines_of("p.pth"),
              (std::vector<std::string>{"PITHSERIES  1650  1.2340", "P2          1799  0.0100",
                                        "P3           -25123.4500"}));
    stand::write_pithft("q.pth", 2, 2);
    EXPECT_EQ(lines_of("q.pth"), (std::vector<std::string>{"P2          1799  0.0100"}));
}

TEST_F(RawWrite, EveryLayoutFollowsTheSortOrder) {
    add("CHARLIE", 1900, {1.0});
    add("ALPHA", 1900, {1.0});
    add("BRAVO", 1900, {1.0});
    detdata::tre(1) = 2, detdata::tre(2) = 3, detdata::tre(3) = 1;
    stand::write_raw("o.rwl", detdata::x);
    stand::write_compact("o.rwm", detdata::x);
    stand::write_heidel("o.fh", detdata::x);
    stand::write_pith("o.pth");
    auto names = [](const std::string& f, int col, int step, int from) {
        std::vector<std::string> r;
        const auto l = lines_of(f);
        for (std::size_t i = static_cast<std::size_t>(from); i < l.size();
             i += static_cast<std::size_t>(step))
            r.push_back(core::rtrim(l[i].substr(static_cast<std::size_t>(col - 1), 8)));
        return r;
    };
    const std::vector<std::string> want = {"ALPHA", "BRAVO", "CHARLIE"};
    EXPECT_EQ(names("o.rwl", 1, 1, 0), want);
    EXPECT_EQ(names("o.rwm", 22, 2, 0), want);
    EXPECT_EQ(names("o.fh", 9, 7, 1), want);
    EXPECT_EQ(names("o.pth", 1, 1, 0), want);
}

TEST_F(RawWrite, ValuesBeyondTheFieldAreClampedAndReportedOnce) {
    // 1234.5 mm does not fit 6 columns in 0.001 units, nor 4 columns in 0.01 units.
    add("BIG", 2000, {1234.5, 2000.0, 1.0});
    gfx::test::keys(" ");
    stand::write_raw("big.rwl", detdata::x);
    EXPECT_EQ(lines_of("big.rwl")[0], "BIG     2000999999999999  1000 -9999");
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(gfx::test::texts_with("clamped").size(), 1u);
    EXPECT_EQ(
        gfx::test::texts_with("clamped")[0].text.find("big.rwl - values clamped to fit their fields: 2"), 0u);
    gfx::test::keys(" ");
    stand::write_compact("big.rwm", detdata::x);
    EXPECT_EQ(lines_of("big.rwm")[1], "99999999 100");
    EXPECT_EQ(gfx::test::pending(), 0);
}

TEST_F(RawWrite, FailedOpenOrWriteShowsTheErrorBoxOnceAndAbandonsTheFile) {
    std::vector<double> v(3000, 1.0);
    add("S1", 1000, v);
    add("S2", 1000, v);
    struct Case {
        const char* what;
        void (*write)(std::string_view);
    } cases[] = {
        {"raw", [](std::string_view n) { stand::write_raw(n, detdata::x); }},
        {"rawft", [](std::string_view n) { stand::write_rawft(n, detdata::x, 1, 2); }},
        {"compact", [](std::string_view n) { stand::write_compact(n, detdata::x); }},
        {"heidel", [](std::string_view n) { stand::write_heidel(n, detdata::x); }},
        {"pith", [](std::string_view n) { stand::write_pith(n); }},
        {"pithft", [](std::string_view n) { stand::write_pithft(n, 1, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        gfx::test::keys(" ");
        c.write("nodir/out.txt");
        EXPECT_EQ(gfx::test::pending(), 0);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].text, "Open nodir/out.txt fail err =     2: No such file or directory");
        EXPECT_FALSE(fs::exists("nodir"));
    }
    if (!fs::exists("/dev/full"))
        return;
    // A device that is always full: the first failed write is told once (naming the file), the
    // rest dropped.
    const char* labels[] = {"Write /dev/full", "Write /dev/full", "write /dev/full",
                            "Write /dev/full", "Write /dev/full", "Write /dev/full"};
    int k = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gfx::erase();
        gfx::test::keys(" ");
        c.write("/dev/full");
        EXPECT_EQ(gfx::test::pending(), 0);
        ASSERT_EQ(errors().size(), 1u);
        EXPECT_EQ(errors()[0].text, std::string(labels[k++]) + " fail err =    28: No space left on device");
    }
}

// ---- read, write, read

struct Snapshot {
    std::vector<std::string> nam;
    std::vector<int> fy, yr, pth, xok;
    std::vector<double> x, pthr;
};

Snapshot snapshot() {
    using namespace detdata;
    Snapshot s;
    for (int i = 1; i <= nc; ++i) {
        s.nam.push_back(nam(i));
        s.fy.push_back(fy(i));
        s.yr.push_back(yr(i));
        s.pth.push_back(pth(i));
        s.pthr.push_back(pthr(i));
        for (int p = ad(i); p < ad(i + 1); ++p) {
            s.x.push_back(x(p));
            s.xok.push_back(xok(p));
        }
    }
    return s;
}

void expect_same(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.nam, b.nam);
    EXPECT_EQ(a.fy, b.fy);
    EXPECT_EQ(a.yr, b.yr);
    EXPECT_EQ(a.pth, b.pth);
    EXPECT_EQ(a.xok, b.xok);
    ASSERT_EQ(a.x.size(), b.x.size());
    int bad = 0;
    for (std::size_t i = 0; i < a.x.size(); ++i)
        bad += std::fabs(a.x[i] - b.x[i]) > 5e-7;
    EXPECT_EQ(bad, 0) << "rings differing beyond the file's resolution";
    ASSERT_EQ(a.pthr.size(), b.pthr.size());
    for (std::size_t i = 0; i < a.pthr.size(); ++i)
        EXPECT_NEAR(a.pthr[i], b.pthr[i], 5e-7) << a.nam[i];
}

// Reads a file into an empty store, allowing for messages (keys queued and dropped after).
bool load(const std::string& name) {
    detdata::nc = 0;
    detdata::ad(1) = 1;
    gfx::test::keys(std::string(20, ' '));
    bool ok = stand::read_rft(name);
    gfx::test::clear_script();
    return ok;
}

struct Layout {
    const char* ext;
    void (*write)(std::string_view, const core::Vec1<double>&);
};
const Layout kLayouts[] = {
    {".rwl", stand::write_raw}, {".rwm", stand::write_compact}, {".fh", stand::write_heidel}};

// Writes the store in every layout with its pith file, reads each back and compares.
void round_trip(const Snapshot& before, bool with_pith) {
    for (const auto& l : kLayouts) {
        SCOPED_TRACE(l.ext);
        for (int k = 1; k <= detdata::nc; ++k)
            detdata::tre(k) = k;
        const std::string stem = std::string("rt") + (l.ext + 1);
        fs::remove(stem + ".pth");
        l.write(stem + l.ext, detdata::x);
        if (with_pith)
            stand::write_pith(stem + ".pth");
        ASSERT_TRUE(load(stem + l.ext));
        expect_same(before, snapshot());
        // Back to the state of the first read for the next layout.
        for (int k = 1; k <= detdata::nc; ++k)
            detdata::tre(k) = k;
    }
}

TEST_F(RawWrite, SyntheticStoreReadsBackInEveryLayout) {
    add("BCSERIES", -1234, std::vector<double>(250, 0.321), -1300, 45.6);
    add("MODERN01", 1745, {1.234, 0.5, kMissing, 2.0, 0.001, 0.0, 9.765, 0.4, 0.3, 0.2, 0.1, 0.05}, 1700,
        12.345);
    add("SHORT", 1990, {0.8}, 1980, 0.1); // the default distance, 0.1 mm, reads back as written
    stand::write_raw("syn.rwl", detdata::x);
    stand::write_pith("syn.pth");
    ASSERT_TRUE(load("syn.rwl"));
    const Snapshot first = snapshot();
    ASSERT_EQ(first.nam, (std::vector<std::string>{"BCSERIES", "MODERN01", "SHORT"}));
    EXPECT_EQ(first.pth, (std::vector<int>{-1300, 1700, 1980}));
    EXPECT_NEAR(first.pthr[1], 12.345, 1e-9);
    EXPECT_NEAR(first.pthr[2], 0.1, 1e-12);
    round_trip(first, true);
}

TEST_F(RawWrite, TenThousandRingSeriesReadsBackInEveryLayout) {
    // A series of 10000 rings between two short ones: the ring count takes 5 digits in the
    // compact header and after "Length=", and the series after it must start where it ends.
    add("SHORT-1", 1990, {0.5, 0.6});
    std::vector<double> v(10000);
    for (std::size_t j = 0; j < v.size(); ++j)
        v[j] = static_cast<double>((j * 37) % 9800 + 1) / 1000.0;
    v[4999] = kMissing;
    add("LONG-SERIES", -2000, v, -2010, 3.5);
    add("SHORT-2", 1800, {1.5}, 1790, 0.1);
    {
        testsupport::HookLog log;
        stand::write_raw("long.rwl", detdata::x);
        stand::write_pith("long.pth");
        EXPECT_EQ(log.said, std::vector<std::string>{"long.rwl - names cut to 8 characters: 1"});
    }
    ASSERT_TRUE(load("long.rwl"));
    const Snapshot first = snapshot();
    ASSERT_EQ(first.yr, (std::vector<int>{2, 10000, 1}));
    ASSERT_EQ(first.fy, (std::vector<int>{1990, -2000, 1800}));
    round_trip(first, true);
}

// The pith file names a series as the Tucson file does (cut to 7, made unique) even beside a
// Heidelberg or compact file, which keeps the whole name: read back beside either, every series
// takes its own line.
TEST_F(RawWrite, PithFileBesideLongNamesReadsBackInEveryLayout) {
    add("SITE0001A", 1950, {1.0}, 1940, 2.0);
    add("SITE0001B", 1950, {2.0}, 1941, 2.0);
    add("SITE0001", 1950, {3.0}, 1942, 2.0);
    add("LONGNAME12", 1950, {4.0}, 1943, 2.0);
    add("BCSITE0001", -1500, {5.0}, -1510, 2.0);
    add("BCSITE0002", -1500, {6.0}, -1511, 2.0);
    const std::vector<std::string> names = {"SITE0001A",  "SITE0001B",  "SITE0001",
                                            "LONGNAME12", "BCSITE0001", "BCSITE0002"};
    const std::vector<int> pith = {1940, 1941, 1942, 1943, -1510, -1511};
    EXPECT_EQ(
        stand::pith_line_names({1, 2, 3, 4, 5, 6}),
        (std::vector<std::string>{"SITE00_2", "SITE00_3", "SITE0001", "LONGNAME12", "BCSITE0", "BCSIT_2"}));
    for (const auto& l : {kLayouts[1], kLayouts[2]}) {
        SCOPED_TRACE(l.ext);
        for (int k = 1; k <= 6; ++k)
            detdata::tre(k) = k;
        const std::string stem = std::string("long") + (l.ext + 1);
        l.write(stem + l.ext, detdata::x);
        stand::write_pith(stem + ".pth");
        testsupport::HookLog log;
        ASSERT_TRUE(load(stem + l.ext));
        EXPECT_EQ(log.said, std::vector<std::string>{});
        const Snapshot back = snapshot();
        EXPECT_EQ(back.nam, names);
        EXPECT_EQ(back.pth, pith);
    }
}

TEST_F(RawWrite, RealFilesReadBackInEveryLayout) {
    const fs::path real = fs::path(TR_SOURCE_DIR "/../shared/data/real");
    ASSERT_TRUE(fs::exists(real)) << "no real data at " << real;
    struct File {
        const char* name;
        int series;
    } files[] = {{"ca533.rwl", 34}, {"gp.rwl", 58}, {"twyn01_compact.rwm", 1}, {"DOEL1.fh", 7}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(load((real / f.name).string()));
        ASSERT_EQ(detdata::nc, f.series);
        const Snapshot first = snapshot();
        round_trip(first, true); // with a pith file, also where the original had none
    }
}

} // namespace

// A name whose 8th character is "-" is written with "_" (column 8 carries a year's sign), said,
// and made unique where that would repeat another series' name.
TEST_F(RawWrite, TucsonSignColumnNamesNeverRepeat) {
    add("STUVWXY-", 1950, {1.0});
    add("STUVWXY_", 1950, {2.0});
    testsupport::HookLog log;
    stand::write_raw("sign.rwl", detdata::x);
    EXPECT_EQ(lines_of("sign.rwl"),
              (std::vector<std::string>{"STUVWX_21950  1000 -9999", "STUVWXY_1950  2000 -9999"}));
    EXPECT_EQ(log.said,
              (std::vector<std::string>{
                  "sign.rwl - names with \"-\" as 8th character written with \"_\": 1",
                  "sign.rwl - names that would repeat as written made unique: STUVWXY- as STUVWX_2"}));
}

// Series across -999 whose first 7 characters are alike would write the same name on their
// lines before -1000 (7 characters there) and read back as one: they keep 7 characters
// throughout and go through the uniqueness pass; a series alone of its first 7 keeps its 8.
TEST_F(RawWrite, TucsonSeriesAcrossMinus999AlikeInTheirFirst7KeepNamesApart) {
    add("ABCDEF1A", -1002, std::vector<double>(14, 3.0));
    add("ABCDEF1B", -1002, std::vector<double>(14, 4.0));
    add("MNOPQR1A", -1002, std::vector<double>(14, 5.0));
    testsupport::HookLog log;
    stand::write_raw("across.rwl", detdata::x);
    const auto l = lines_of("across.rwl");
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0], "ABCDEF1-1002  3000  3000");
    EXPECT_EQ(l[2], "ABCDEF1 -990  3000  3000 -9999");
    EXPECT_EQ(l[3], "ABCDE_2-1002  4000  4000");
    EXPECT_EQ(l[5], "ABCDE_2 -990  4000  4000 -9999");
    EXPECT_EQ(l[6], "MNOPQR1-1002  5000  5000");
    EXPECT_EQ(l[8], "MNOPQR1A-990  5000  5000 -9999");
    EXPECT_EQ(log.said,
              (std::vector<std::string>{
                  "across.rwl - names cut to 7 characters (series across -999 alike in their first 7): 2",
                  "across.rwl - names that would repeat as written made unique: ABCDEF1B as ABCDE_2"}));
    ASSERT_TRUE(load("across.rwl"));
    ASSERT_EQ(detdata::nc, 3);
    EXPECT_EQ(detdata::nam(1), "ABCDEF1");
    EXPECT_EQ(detdata::nam(2), "ABCDE_2");
    EXPECT_EQ(detdata::nam(3), "MNOPQR1A");
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(detdata::yr(i), 14);
}
