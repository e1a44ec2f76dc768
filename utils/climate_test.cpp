/*
 * Checks how monthly climate files and climate save files enter and leave the shared store in
 * detdata, by writing small files, running the readers and writers on them and comparing both the
 * store and the messages said. Store indices are 1-based, and series numbers follow from mcf at
 * the moment of a read, so the tests set mcf before they call read_metf. Input files come from
 * met_file and months or from literal text, and written files are compared line by line. Where a
 * message box is expected, a key is queued before the call, while tests that use a HookLog read
 * the messages from it instead.
 */
#include "utils/climate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"

namespace {

using fixtures::fmt;
using testsupport::lines_of;
using testsupport::messages;

constexpr int M = -999; // a missing month in a file

// A monthly climate file written from the layout: header text, years in columns 57-64, then
// one row (I4,12I5) a year; rows[y][m] are the file's numbers as text.
void met_file(const std::string& name, int first, const std::vector<std::vector<std::string>>& rows,
              int last = 0) {
    std::ofstream f(name);
    // The header text is padded to 56 columns so that the years land in 57-60 and 61-64. With last
    // left at 0 the last year follows from the rows, so 1950 with two rows gives 1951. An explicit
    // last lets the header promise more years than the file holds.
    f << fmt("%-56s%4d%4d\n", "Station 1  test data", first, last == 0 ? first + int(rows.size()) - 1 : last);
    int y = first;
    for (const auto& r : rows) {
        f << fmt("%4d", y++);
        // Values go in as text so that a test can write "-999." or a bad number. A value longer
        // than five characters would push the later months out of their columns.
        for (const auto& v : r)
            f << fmt("%5s", v.c_str());
        f << "\n";
    }
}

// Twelve months of whole numbers.
std::vector<std::string> months(std::vector<int> v) {
    std::vector<std::string> r;
    for (int x : v)
        r.push_back(std::to_string(x));
    // Months not given get ten times their zero-based position, so months({1}) is 1, 10, 20 and so
    // on up to 110 for December. The padding is never -999, so such a month counts as present.
    while (r.size() < 12)
        r.push_back(std::to_string(10 * int(r.size())));
    return r;
}

// Gives a test its own working directory, a reset store and an open page on which message boxes
// can be drawn. The directory is entered first because the tests name their files by relative
// paths.
class Climate : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("climate");
        testsupport::reset_data();
        testsupport::open_test_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        work_.leave();
    }
    // Keys for n message boxes.
    static void keys(int n) { gfx::test::keys(std::string(static_cast<std::size_t>(n), ' ')); }
    // Picks out the drawn texts that report an I/O error number. Plain refusals such as "Does not
    // exist" lack "fail err =" and are seen through messages() instead.
    static std::vector<std::string> errors() {
        std::vector<std::string> r;
        for (const auto& t : gfx::test::texts_with("fail err ="))
            r.push_back(t.text);
        return r;
    }

    testsupport::WorkDir work_;
};

TEST_F(Climate, EachMonthDropsItsOwnMissingYears) {
    using namespace detdata;
    // Ten years 1990-1999. January: missing in 1990, 1991 and 1999. February: missing in the
    // first two and last two years, and in 1994. March: missing throughout. April: missing
    // written with its decimal point in 1990, a value with a decimal in 1999.
    std::vector<std::vector<std::string>> rows;
    // January keeps 102 to 108, and February keeps 202, 203, a gap, then 205 to 207. May comes
    // from the padding in months and is 40 in all ten years.
    for (int y = 0; y < 10; ++y) {
        const int jan = (y < 2 || y == 9) ? M : 100 + y;
        const int feb = (y < 2 || y > 7 || y == 4) ? M : 200 + y;
        auto r = months({jan, feb, M, 400 + y});
        if (y == 0)
            r[3] = "-999.";
        if (y == 9)
            r[3] = "-12.5";
        rows.push_back(r);
    }
    met_file("st.met", 1990, rows);
    // With mcf at 0 the file's months become series 1 to 12, so a series number below is also the
    // month number.
    mcf = 0;
    crcsutil::read_metf("st.met");
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(mcf, 12);
    struct Want {
        int k, first, last;
    } want[] = {{1, 1992, 1998}, {2, 1992, 1997}, {3, 1999, 1999}, {4, 1991, 1999}, {5, 1990, 1999}};
    // March has nothing present, so the search for a first year stops at the tenth row and one
    // missing year, 1999, is kept. A series therefore has at least one year even when it holds no
    // value.
    for (const auto& w : want) {
        SCOPED_TRACE(w.k);
        EXPECT_EQ(mfy(w.k), w.first);
        EXPECT_EQ(mly(w.k), w.last);
        EXPECT_EQ(myr(w.k), w.last - w.first + 1);
    }
    for (int r = 1; r <= 7; ++r) { // January moved down to row 1
        EXPECT_DOUBLE_EQ(met(r, 1), 101 + r);
        EXPECT_EQ(okm(r, 1), 1);
    }
    // January has seven years, and the rows after them are cleared along with their flags.
    EXPECT_EQ(okm(8, 1), 0);
    EXPECT_DOUBLE_EQ(met(1, 2), 202);
    EXPECT_DOUBLE_EQ(met(3, 2), -999.0); // 1994 inside the kept years
    EXPECT_EQ(okm(3, 2), 0);
    EXPECT_EQ(okm(2, 2), 1);
    EXPECT_DOUBLE_EQ(met(1, 3), -999.0); // missing throughout: one year, flagged missing
    EXPECT_EQ(okm(1, 3), 0);
    // April starts in 1991 because "-999." reads as missing, which puts 1999 in row 9.
    EXPECT_DOUBLE_EQ(met(9, 4), -12.5);
    EXPECT_EQ(okm(9, 4), 1);
    EXPECT_DOUBLE_EQ(met(10, 5), 40);
}

TEST_F(Climate, NamesAndTenthsFromTheFileName) {
    using namespace detdata;
    // The "T" counts only directly before the last ".", so "noextT" is not scaled and gives its
    // whole name as the stem. The long name fills the 20 columns before the month is reached, so
    // its January and December series end up with the same name.
    struct Case {
        std::string file, jan, dec;
        double scale;
    } cases[] = {
        {"T_ChakaT.met", "T_ChakaT.Jan", "T_ChakaT.Dec", 0.1},
        {"T_Chaka.met", "T_Chaka.Jan", "T_Chaka.Dec", 1.0},
        {"sub/P_Dulan.met", "P_Dulan.Jan", "P_Dulan.Dec", 1.0},
        {"sub\\P_TuoleT.dat", "P_TuoleT.Jan", "P_TuoleT.Dec", 0.1},
        {"noextT", "noextTJan", "noextTDec", 1.0},
        {"a_very_long_station_name.met", "a_very_long_station_", "a_very_long_station_", 1.0},
    };
    // An output stream does not create directories, so "sub" must exist before met_file writes
    // into it.
    std::filesystem::create_directory("sub");
    mcf = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // March is 1, missing, 3, which leaves a gap inside the kept years. April is missing, 4,
        // 5, so its series starts in 1901.
        met_file(c.file, 1900, {months({123, -5, 1, M}), months({7, 8, M, 4}), months({7, 8, 3, 5})});
        crcsutil::read_metf(c.file);
        // The file just read holds the last twelve series, so its January is mcf - 11: 1 after the
        // first file, 13 after the second.
        const int k = mcf - 11;
        EXPECT_EQ(mnam(k), c.jan);
        EXPECT_EQ(mnam(k + 11), c.dec);
        EXPECT_NEAR(met(1, k), 123 * c.scale, 1e-12);
        EXPECT_NEAR(met(1, k + 1), -5 * c.scale, 1e-12);
        EXPECT_DOUBLE_EQ(met(2, k + 2), -999.0); // missing values are not scaled
        EXPECT_EQ(okm(2, k + 2), 0);
        EXPECT_EQ(mfy(k + 3), 1901);
    }
    EXPECT_EQ(mcf, 72);
    EXPECT_TRUE(messages().empty());
}

TEST_F(Climate, CapacitiesAreCheckedAsFilesArrive) {
    using namespace detdata;
    met_file("a.met", 1900, {months({1}), months({2})});
    // The limit is reached exactly here, as 348 + 12 = 360. From 349 the file would need 361
    // series and is refused whole, with no months taken from it.
    mcf = 348; // twelve more fit
    crcsutil::read_metf("a.met");
    EXPECT_EQ(mcf, 360);
    EXPECT_DOUBLE_EQ(met(2, 360), 110);
    mcf = 349;
    keys(1);
    crcsutil::read_metf("a.met");
    EXPECT_EQ(mcf, 349);
    EXPECT_EQ(messages(), std::vector<std::string>{"a.met - climate store full (360 series), not read"});

    // More than 360 years: the first 360 are read.
    std::vector<std::vector<std::string>> rows;
    // January holds the year's offset from 1600, so row 360 must be 359 and the last year kept is
    // 1600 + 360 - 1 = 1959.
    for (int y = 0; y < 400; ++y)
        rows.push_back(months({y}));
    met_file("long.met", 1600, rows);
    mcf = 0;
    keys(1);
    crcsutil::read_metf("long.met");
    EXPECT_EQ(mcf, 12);
    EXPECT_EQ(messages().back(), "long.met - more than 360 years, years after 1959 not read");
    EXPECT_EQ(mfy(1), 1600);
    EXPECT_EQ(mly(2), 1959);
    EXPECT_EQ(myr(2), 360);
    EXPECT_DOUBLE_EQ(met(360, 1), 359);
}

TEST_F(Climate, FailedFilesLeaveTheStoreAsItWas) {
    using namespace detdata;
    met_file("good.met", 1950, {months({1}), months({2})});
    mcf = 0;
    crcsutil::read_metf("good.met");
    ASSERT_EQ(mcf, 12);
    const double before = met(1, 1);

    keys(1);
    crcsutil::read_metf("none.met");
    EXPECT_EQ(messages(), std::vector<std::string>{"'none.met' - Does not exist"});

    // The second row fails at its February field, after a good first row. The reader collects the
    // rows in a table of its own and touches the store once they have all been read, so the good
    // row leaves no trace either.
    met_file("bad.met", 1950, {months({1}), {"1", "x2"}});
    keys(1);
    crcsutil::read_metf("bad.met");

    met_file("short.met", 1950, {months({1})}, 1960); // header promises eleven years
    keys(1);
    crcsutil::read_metf("short.met");

    EXPECT_EQ(errors(), (std::vector<std::string>{"Read bad.met fail err =    22: Invalid argument",
                                                  "Read short.met fail err =    -1: end of file"}));
    EXPECT_EQ(mcf, 12);
    EXPECT_EQ(met(1, 1), before);
    // Series 13 is where a further file would start, so a zero year there shows that nothing was
    // written past mcf.
    EXPECT_EQ(mfy(13), 0);
}

// The climate readers say what went wrong through core's hooks (nothing drawn by themselves);
// garbage gives a message or an I/O error, never a crash, and the store keeps what it held.
TEST_F(Climate, GarbageIsSaidThroughTheHooks) {
    using namespace detdata;
    const std::string header = fmt("%-56s", "Station");
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    } cases[] = {
        {"empty", "", "Read empty fail err =    -1"},
        {"binary",
         header + std::string("\xff\0\xfe\x01"
                              "abcd\n\0\0",
                              11),
         "Read binary fail err =    22"},
        {"years backwards", header + "19501949\n", "years backwards - last year before first year, not read"},
        {"a row of garbage", header + "19501950\n1950 ab\x7f!cd#$%^&*()\n",
         "Read a row of garbage fail err =    22"},
        {"rows missing", header + "19001999\n1900\n", "Read rows missing fail err =    -1"},
        // Refused rather than read as series at year 0.
        {"binary short", fixtures::garbage_texts()[1], "binary short line 1 - not text, not read"},
        {"no years", header + "\n1950   12\n",
         "no years line 1 - no first and last year in columns 57-64, not read"},
        {"binary row", header + "19501951\n1950   12\n" + std::string("\0\0\x01\n", 4),
         "binary row line 3 - not text, not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fixtures::write_file(c.what, c.text);
        mcf = 0;
        testsupport::HookLog log;
        crcsutil::read_metf(c.what);
        EXPECT_EQ(log.said, std::vector<std::string>{c.said});
        EXPECT_EQ(mcf, 0);
        // The message must arrive through the hook alone, so no text may appear on the page.
        EXPECT_TRUE(gfx::test::texts().empty());
    }
    testsupport::HookLog log;
    fixtures::write_file("sav", "garbage\n\xff\xff\n");
    crcsutil::read_metsav("sav");
    EXPECT_EQ(log.said.size(), 1u);
    EXPECT_TRUE(gfx::test::texts().empty());
}

TEST_F(Climate, ClimateListLoadsEveryNamedFile) {
    using namespace detdata;
    // January is missing in 1950, so that series starts in 1951, but the other months still start
    // in 1950.
    met_file("b.met", 1950, {months({M}), months({5})});
    met_file("cT.met", 1940, {months({70}), months({80}), months({90})});
    std::ofstream("clim.fil") << "b.met\ncT.met\n";
    // These leftovers show what read_met resets: the old mcf must not shift the new series, and
    // series 30 lies beyond the 24 loaded, so it becomes zero only because the whole store is
    // cleared.
    mcf = 5;
    met(1, 30) = 9;
    chs = 3;
    chc(1) = 7;
    crcsutil::read_met();
    EXPECT_EQ(mfil, 2);
    EXPECT_EQ(metn(1), "b.met");
    EXPECT_EQ(metn(2), "cT.met");
    EXPECT_EQ(mcf, 24);
    EXPECT_DOUBLE_EQ(met(1, 30), 0); // the store was emptied first
    // Series 13 is January of the second file, whose name marks tenths, so 90 is stored as 9.
    EXPECT_DOUBLE_EQ(met(3, 13), 9);
    // The span comes from both files: the earliest year from cT.met and the latest from b.met.
    EXPECT_EQ(fm, 1940);
    EXPECT_EQ(lm, 1951);
    EXPECT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 1);

    // Without a list nothing changes.
    std::filesystem::remove("clim.fil");
    keys(1);
    crcsutil::read_met();
    EXPECT_EQ(messages(), std::vector<std::string>{"'clim.fil' - Does not exist"});
    EXPECT_EQ(mcf, 24);
}

TEST_F(Climate, ClimateFileWriterRoundsAndReadsBack) {
    core::Mat1<double> v(3, 12, 0.0);
    for (int m = 1; m <= 12; ++m) {
        // The first months are 10.5, 21 and 31.5, written as 11, 21 and 32. The negative row
        // mirrors them.
        v(1, m) = m * 10.5; // halves away from zero
        v(2, m) = -m * 10.5;
        v(3, m) = m == 4 ? std::numeric_limits<double>::quiet_NaN() : -999.0;
    }
    v(3, 1) = 12.49;
    ASSERT_TRUE(crcsutil::write_met("outT.met", "Box 52.5N 2.5W  anomalies", 2001, 2003, v));
    const auto l = lines_of("outT.met");
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0], core::pad("Box 52.5N 2.5W  anomalies", 56) + "20012003");
    EXPECT_EQ(l[1].substr(0, 19), "2001   11   21   32");
    EXPECT_EQ(l[2].substr(0, 19), "2002  -11  -21  -32");
    std::string row3 = "2003   12";
    for (int m = 2; m <= 12; ++m)
        row3 += " -999";
    // April was not a number and the months around it were -999, yet they look alike in the file.
    EXPECT_EQ(l[3], row3);
    detdata::mcf = 0;
    crcsutil::read_metf("outT.met");
    EXPECT_EQ(detdata::mcf, 12);
    EXPECT_NEAR(detdata::met(1, 1), 1.1, 1e-12); // tenths
    EXPECT_NEAR(detdata::met(3, 1), 1.2, 1e-12);
    // February is -999 in 2003, so reading back drops that year.
    EXPECT_EQ(detdata::mly(2), 2002);
    // Values beyond the 5 columns are clamped to them, and said.
    v(1, 2) = 1e6;
    v(2, 2) = -1e6;
    {
        testsupport::HookLog log;
        ASSERT_TRUE(crcsutil::write_met("big.met", "", 2001, 2003, v));
        // The count is 2 because the value that is not a number is written as missing and not
        // counted as clamped.
        EXPECT_EQ(log.said, std::vector<std::string>{"big.met - values clamped to fit their fields: 2"});
    }
    // A clamped value fills its five columns, so it runs into the 11 before it with no blank
    // between.
    EXPECT_EQ(lines_of("big.met")[1].substr(0, 14), "2001   1199999");
    EXPECT_EQ(lines_of("big.met")[2].substr(0, 14), "2002  -11-9999");
    // A table smaller than its years is refused.
    keys(1);
    // Four years are asked of a table with three rows. The check comes before the file is opened,
    // so no file is left behind.
    EXPECT_FALSE(crcsutil::write_met("x.met", "", 2001, 2004, v));
    EXPECT_FALSE(std::filesystem::exists("x.met"));
}

TEST_F(Climate, SaveFileRoundTrip) {
    using namespace detdata;
    // Series 2: 1901-1905 with 1903 flagged missing; series 5: 1899-1902.
    mcf = 6;
    mfy(2) = 1901, mly(2) = 1905, myr(2) = 5, mnam(2) = "Abisko.Jul";
    mfy(5) = 1899, mly(5) = 1902, myr(5) = 4, mnam(5) = "Station with a long n";
    for (int r = 1; r <= 5; ++r) {
        met(r, 2) = 10 + r + 0.04;
        okm(r, 2) = r == 3 ? 0 : 1;
        // The fifth row lies outside series 5's four years and is flagged absent, so -6.25 must
        // not reach the file.
        met(r, 5) = -r * 1.25;
        okm(r, 5) = r <= 4 ? 1 : 0;
    }
    chs = 2;
    // The file follows the order of the choice list, so series 5 is saved first and comes back as
    // series 1.
    chc(1) = 5;
    chc(2) = 2;
    crcsutil::write_metsav("save.met");
    const auto l = lines_of("save.met");
    // Two header lines, one summary line and seven year rows, 1899 to 1905, make ten.
    ASSERT_EQ(l.size(), 10u);
    EXPECT_EQ(l[0], "   1  1899  1902  Station with a long ");
    EXPECT_EQ(l[1], "   2  1901  1905  Abisko.Jul          ");
    EXPECT_EQ(l[2], "   2  1899  1905" + std::string(22, ' '));
    EXPECT_EQ(l[3], "  1899   -1.3 -999.0");
    EXPECT_EQ(l[5], "  1901   -3.8   11.0");
    // The two missing codes have different causes: the first series ended in 1902, and the second
    // has 1903 flagged missing.
    EXPECT_EQ(l[7], "  1903 -999.0 -999.0");
    EXPECT_EQ(l[9], "  1905 -999.0   15.0");

    reset_store();
    met(7, 1) = 3; // stale row of series 1 outside its years
    okm(7, 1) = 1;
    // A save file replaces series from number 1 and sets mcf to its own count, unlike read_metf,
    // which appends.
    mcf = 40;
    crcsutil::read_metsav("save.met");
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(mcf, 2);
    EXPECT_EQ(mnam(1), "Station with a long");
    EXPECT_EQ(mnam(2), "Abisko.Jul");
    EXPECT_EQ(mfy(1), 1899);
    EXPECT_EQ(mly(1), 1902);
    EXPECT_EQ(myr(2), 5);
    EXPECT_EQ(fm, 1899);
    EXPECT_EQ(lm, 1905);
    // One decimal is kept in the file, so -1.25 comes back as -1.3.
    EXPECT_DOUBLE_EQ(met(1, 1), -1.3);
    EXPECT_DOUBLE_EQ(met(2, 2), 12.0);
    EXPECT_DOUBLE_EQ(met(3, 2), -999.0);
    EXPECT_EQ(okm(3, 2), 0);
    EXPECT_EQ(okm(2, 2), 1);
    EXPECT_EQ(okm(4, 1), 1);
    EXPECT_EQ(okm(7, 1), 0); // flags only within the series' years
    EXPECT_EQ(chs, 1);
}

// A present value that would be written as -999.0, the missing code, is written as -998.9;
// one too wide for the 6 columns after its blank keeps them with fewer decimals, or is clamped
// to them. Each
// is said, and the file reads back without a value turned missing.
TEST_F(Climate, SaveFileNeverWritesAValueAsTheMissingCode) {
    using namespace detdata;
    mcf = 1;
    mfy(1) = 1901, mly(1) = 1904, myr(1) = 4, mnam(1) = "Odd";
    // The first two lie within 0.05 of -999 and would print as the missing code. With one decimal
    // 12345.67 needs seven columns, so it becomes "12346.", and the last value is clamped to
    // "-9999.".
    const double v[] = {-999.0, -999.04, 12345.67, -1e300};
    for (int r = 1; r <= 4; ++r) {
        met(r, 1) = v[r - 1];
        okm(r, 1) = 1;
    }
    chs = 1;
    chc(1) = 1;
    {
        testsupport::HookLog log;
        crcsutil::write_metsav("odd.met");
        EXPECT_EQ(log.said, (std::vector<std::string>{
                                "odd.met - values written with fewer decimals to fit their fields: 1; values "
                                "clamped to fit their fields: 1",
                                "odd.met - 2 values of -999.0 written as -998.9 (-999.0 is missing)"}));
    }
    const auto l = lines_of("odd.met");
    ASSERT_EQ(l.size(), 6u);
    EXPECT_EQ(l[2], "  1901 -998.9");
    EXPECT_EQ(l[3], "  1902 -998.9");
    EXPECT_EQ(l[4], "  1903 12346.");
    EXPECT_EQ(l[5], "  1904 -9999.");
    crcsutil::read_metsav("odd.met");
    EXPECT_TRUE(errors().empty());
    // The flag is derived on reading from whether the value equals -999.0, so four flags of 1 show
    // that no value turned into the missing code.
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(okm(r, 1), 1) << r;
    EXPECT_DOUBLE_EQ(met(3, 1), 12346.0);
}

TEST_F(Climate, SaveFileAtTheSeriesCapacity) {
    using namespace detdata;
    // 360 series: the summary line follows the 360th header line.
    mcf = 360;
    chs = 360;
    for (int k = 1; k <= 360; ++k) {
        mfy(k) = 1900 + k % 7, mly(k) = mfy(k) + 2, myr(k) = 3, mnam(k) = "s" + std::to_string(k);
        for (int r = 1; r <= 3; ++r)
            met(r, k) = k + r / 10.0, okm(r, k) = 1;
        // The choice list runs backwards, so series 360 is saved first and series 1 last. After
        // reading, number 360 is the old series 1, whose first year is 1900 + 1 % 7 = 1901.
        chc(k) = 361 - k;
    }
    crcsutil::write_metsav("all.met");
    reset_store();
    crcsutil::read_metsav("all.met");
    ASSERT_EQ(mcf, 360);
    EXPECT_EQ(mnam(1), "s360");
    EXPECT_DOUBLE_EQ(met(3, 1), 360.3);
    EXPECT_DOUBLE_EQ(met(2, 360), 1.2);
    EXPECT_EQ(mfy(360), 1901);

    // A file of 361 series keeps the first 360.
    std::ofstream f("361.met");
    for (int j = 1; j <= 361; ++j)
        f << fmt("%4d%6d%6d  %-20s\n", j, 2000, 2000, ("n" + std::to_string(j)).c_str());
    f << fmt("%4d%6d%6d%22s\n", 361, 2000, 2000, "");
    f << fmt("%6d", 2000);
    for (int j = 1; j <= 361; ++j)
        f << fmt("%7.1f", j / 2.0);
    f << "\n";
    // The stream has to be closed before the file is read, or buffered text might not have reached
    // it yet.
    f.close();
    keys(1);
    crcsutil::read_metsav("361.met");
    EXPECT_EQ(messages(),
              std::vector<std::string>{"361.met - more than 360 climate series, the rest not read"});
    EXPECT_EQ(mcf, 360);
    EXPECT_EQ(mnam(360), "n360");
    // Series j holds j / 2 in its single year, so 180.0 shows that the 360th column was matched to
    // the 360th header although a further column follows.
    EXPECT_DOUBLE_EQ(met(1, 360), 180.0);
}

TEST_F(Climate, SaveFileFailuresLeaveTheStore) {
    using namespace detdata;
    mcf = 3;
    mnam(1) = "kept";
    keys(1);
    crcsutil::read_metsav("none.met");
    // The 1901 row holds "x" where a number belongs, so the read fails after the header and a good
    // row. The store is filled only once the whole table has been read, so the name "kept" must
    // survive.
    std::ofstream("bad.met") << "   1  1900  1901  a\n   1  1900  1901\n  1900    1.0\n  1901    x\n";
    keys(1);
    crcsutil::read_metsav("bad.met");
    EXPECT_EQ(errors(), (std::vector<std::string>{"Open none.met fail err =     2: No such file or directory",
                                                  "Read2 bad.met fail err =    22: Invalid argument"}));
    EXPECT_EQ(mcf, 3);
    EXPECT_EQ(mnam(1), "kept");
}

} // namespace
