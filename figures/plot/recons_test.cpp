// Reconstruction converters on tables of the documented layouts: the bank slots they fill, their
// chronology files read back through the index reader and their index save file through its
// reader, the QSR value layouts, and short or missing tables.
#include "figures/plot/recons.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using detdata::cfy;
using detdata::crn;
using detdata::cyr;
using detdata::num;
using detdata::okc;
using fixtures::fmt;
using fixtures::write_file;
using testsupport::lines_of;
using testsupport::messages;

TEST(ValueLayouts, RestrictedToCountedRealAndIntegerFields) {
    struct Case {
        const char* text;
        bool ok;
        char kind = ' ';
        int n = 0, w = 0, d = 0;
    };
    for (const Case& c :
         {Case{"(10F8.2)", true, 'F', 10, 8, 2}, Case{"(F8.2)  ", true, 'F', 1, 8, 2},
          Case{" (8E10.3)", true, 'E', 8, 10, 3}, Case{"(10I6)  ", true, 'I', 10, 6, 0},
          Case{"(10A8)  ", false}, Case{"(10F8)  ", false}, Case{"(10I6.2)", false}, Case{"10F8.2  ", false},
          Case{"(2X,F8) ", false}, Case{"(10F0.2)", false}, Case{"        ", false}}) {
        plot::ValueLayout f{};
        ASSERT_EQ(plot::parse_layout(c.text, f), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(f.kind, c.kind) << c.text;
            EXPECT_EQ(f.n, c.n) << c.text;
            EXPECT_EQ(f.w, c.w) << c.text;
            EXPECT_EQ(f.d, c.d) << c.text;
        }
    }
}

class Recons : public testsupport::SetPage {
  protected:
    Recons()
        : SetPage("recons", core::Program::sylvor, {"raw/yam/supp", "raw/torn/supp", "raw/bbb/clim"},
                  plot::reset) {}
    // Reads a chronology file into slot 1 of an emptied bank.
    static void read_back(const std::string& name) {
        detdata::icf = 0;
        crcsutil::read_index(name);
    }
};

// A Tucson chronology file of one chronology from year fy: values in thousandths and depths.
std::string tucson_crn(int fy, const std::vector<int>& v, const std::vector<int>& depth) {
    std::string s = fmt("%20s%-20s\n", "", "Orlkanov");
    std::string line;
    for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        const int y = fy + i;
        if (i == 0 || y % 10 == 0) {
            if (!line.empty())
                s += line + "\n";
            line = fmt("%-6s%4d", "ORLK", y);
        }
        line += fmt("%4d%3d", depth[static_cast<std::size_t>(i)] == 0 ? 9990 : v[static_cast<std::size_t>(i)],
                    depth[static_cast<std::size_t>(i)]);
    }
    return s + line + "\n";
}

// A QSR entry: heading, then values (k + i) / 100 four to a line in (4F8.2).
std::string qsr_entry(int k, int len, int fy, const char* layout, bool values = true) {
    std::string s =
        fmt("%8d%2s%8d%3s%-20s%30s%-8s\n", len, "", fy, "", fmt("Entry %d", k).c_str(), "", layout);
    if (!values)
        return s;
    for (int i = 0; i < len; ++i) {
        s += k == 2 ? fmt("%8s", "x.yz") : fmt("%8.2f", (k + i) / 100.0);
        if (i % 4 == 3 || i == len - 1)
            s += "\n";
    }
    return s;
}

TEST_F(Recons, QsrEntriesWithTheOrlkanovCounts) {
    // Orlkanov chronology 1990-2005, depth year - 1989, none in 1992.
    std::vector<int> v, d;
    for (int y = 1990; y <= 2005; ++y) {
        v.push_back(1000 + y % 100);
        d.push_back(y == 1992 ? 0 : y - 1989);
    }
    write_file(plot::kOrlkCrn, tucson_crn(1990, v, d));
    // Entries 1-18 of 6 values, entry 2's values not numbers; entry 19 1980-1995; entry 20 a layout
    // outside the three forms.
    std::string t;
    for (int k = 1; k <= 18; ++k)
        t += qsr_entry(k, 6, 1900, "(4F8.2)");
    t += qsr_entry(19, 16, 1980, "(4F8.2)") + qsr_entry(20, 3, 1900, "(3A8)", false);
    write_file(plot::kQsrTable, t);
    testsupport::answer_boxes(2);
    plot::read_qsr();
    EXPECT_EQ(gfx::test::texts_with("read Entry 2 fail").size(), 1U);
    EXPECT_EQ(gfx::test::texts_with("read Entry 20 fail").size(), 1U);
    EXPECT_EQ(core::rtrim(detdata::wnam(18)), "Entry 18");
    EXPECT_DOUBLE_EQ(crn(6, 18), 0.23);
    EXPECT_EQ(core::rtrim(detdata::wnam(19)), "QSR2000");
    EXPECT_EQ(cfy(50), 1990);
    // 1980-1989 lie before the chronology; 1992 has depth 0.
    EXPECT_EQ(num(10, 19), 0);
    EXPECT_EQ(num(11, 19), 1);
    EXPECT_EQ(num(13, 19), 0);
    EXPECT_EQ(num(16, 19), 6);
    read_back("QSR2000.crn");
    // By calendar year: a year of depth 0 reads back missing.
    const auto at = [](int year) { return year - cfy(1) + 1; };
    EXPECT_EQ(detdata::cly(1), 1995);
    EXPECT_EQ(okc(at(1991), 1), 1);
    EXPECT_EQ(okc(at(1992), 1), 0);
    EXPECT_NEAR(crn(at(1995), 1), (19 + 15) / 100.0, 1e-9);
    EXPECT_EQ(num(at(1995), 1), 6);
}

// A zero mantissa with an exponent ("0+873" with implied decimals) is zero, not a NaN stored in
// the slot.
TEST_F(Recons, QsrZeroWithAnExponentIsZero) {
    write_file(plot::kQsrTable,
               fmt("%8d%2s%8d%3s%-20s%30s%-8s\n", 3, "", 1900, "", "Entry 1", "", "(3F8.2)") +
                   "   0+873  -0E+9    125\n");
    testsupport::answer_boxes(1);
    plot::read_qsr();
    EXPECT_EQ(crn(1, 1), 0.0);
    EXPECT_EQ(crn(2, 1), 0.0);
    EXPECT_DOUBLE_EQ(crn(3, 1), 1.25);
}

TEST_F(Recons, QsrTableOfFewerThan19Entries) {
    std::string t;
    for (int k = 1; k <= 18; ++k)
        t += qsr_entry(k, 2, 1900, "(4F8.2)");
    write_file(plot::kQsrTable, t);
    testsupport::answer_boxes(2); // entry 2's values, then the count
    plot::read_qsr();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(plot::kQsrTable) +
                                                    " holds 18 entries - QSR2000.crn not written"}));
    EXPECT_FALSE(fs::exists("QSR2000.crn"));
}

// The Orlkanov table: three heading lines, then (16X,F8.0,I8) for each of n years; line 100
// holds -350 hundredths (-3.5 degrees).
std::string orlk_table(int n) {
    std::string s = "h1\nh2\nh3\n";
    for (int i = 1; i <= n; ++i)
        s += fmt("%16s%8d%8d\n", "", i == 100 ? -350 : i % 900, i % 7);
    return s;
}

TEST_F(Recons, OrlkanovYearZeroAndShortTable) {
    write_file(plot::kOrlkTable, orlk_table(4000));
    testsupport::answer_boxes(1);
    plot::readorlk();
    EXPECT_EQ(messages(), (std::vector<std::string>{std::string(plot::kOrlkTable) +
                                                    " ends at line 4003 - nothing written"}));
    EXPECT_FALSE(fs::exists("Orlk2002.crn"));

    write_file(plot::kOrlkTable, orlk_table(4064));
    plot::readorlk();
    EXPECT_EQ(cfy(1), -2067);
    EXPECT_EQ(detdata::cly(1), 1996);
    EXPECT_EQ(cyr(1), 4064);
    const auto z = lines_of("zzz.prn");
    ASSERT_EQ(z.size(), 10U);
    EXPECT_EQ(z[2], "       3       3   0.030");
    EXPECT_NEAR(crn(100, 1), -3.5, 1e-9);
    detdata::idb = 1;
    read_back("Orlk2002.crn");
    ASSERT_EQ(cfy(1), -2067);
    // The file holds hundredths, named in its header, and reads back at a tenth: index 2068 is
    // the year 0, 2068 % 900 = 268 hundredths, depth 2068 % 7 = 3; -3.5 degrees is kept whole.
    EXPECT_NE(lines_of("Orlk2002.crn").at(1).find("Normal CRN"), std::string::npos);
    EXPECT_EQ(detdata::idb, 1);
    EXPECT_NEAR(crn(2068, 1), 0.268, 1e-9);
    EXPECT_NEAR(crn(100, 1), -0.35, 1e-9);
    EXPECT_EQ(num(2068, 1), 3);
    EXPECT_EQ(okc(2065, 1), 0); // depth 0
}

TEST_F(Recons, TornetraskFirstColumnSaved) {
    std::string s;
    for (int i = 1; i <= 7405; ++i)
        s += fmt("%8s%8.2f%8.2f%8.2f\n", "", i == 7 ? -3.5 : (i % 500) / 100.0, -1.0 * (i % 3), 7.0);
    write_file(plot::kTornTable, s);
    // Its site code keeps 5 columns (the sixth carries the sign of years before -999), said.
    testsupport::answer_boxes(1);
    plot::readtorn();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"Vantle2002.crn - site codes cut to 5 characters, column 6 "
                                        "holding the sign of years before -999: Vantle as Vantl"}));
    EXPECT_EQ(lines_of("Vantle2002.crn").at(3).substr(0, 10), "Vantl-5407");
    EXPECT_EQ(cfy(2), -5407);
    EXPECT_DOUBLE_EQ(crn(5, 2), -2.0);
    EXPECT_EQ(num(5, 2), 0);
    EXPECT_DOUBLE_EQ(crn(7405, 3), 7.0);
    read_back("Vantle2002.crn");
    EXPECT_EQ(detdata::icf, 1);
    EXPECT_EQ(cfy(1), -5407);
    EXPECT_EQ(detdata::cly(1), 1997);
    // Hundredths, read back at a tenth; -3.5 is kept whole.
    EXPECT_NE(lines_of("Vantle2002.crn").at(1).find("Normal CRN"), std::string::npos);
    EXPECT_NEAR(crn(499, 1), 0.499, 1e-9);
    EXPECT_NEAR(crn(7, 1), -0.35, 1e-9);
    EXPECT_EQ(okc(500, 1), 1);
}

TEST_F(Recons, QinghaiTablesIntoTheIndexSaveFile) {
    std::string a = "h\nh\nh\n", c = "h\nh\nh\n";
    for (int y = 1480; y <= 2008; ++y)
        a += fmt("%5s%8.3f%13.1f\n", "", 1.0 + (y - 1480) / 1000.0, 300.0 + (y % 10));
    for (int y = 1377; y <= 1990; ++y)
        c += fmt("%8s%12.3f%11.1f\n", "", 0.5, 40.0 + (y % 10));
    write_file(plot::kQelc[0], a);
    write_file(plot::kQelc[2], c);
    testsupport::answer_boxes(1);
    plot::readqelc(); // the second table is missing
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"'" + std::string(plot::kQelc[1]) + "' - Does not exist"}));
    EXPECT_EQ(detdata::chs, 4);
    const auto l = lines_of(plot::kReconsInd);
    ASSERT_EQ(l.size(), 5U + (2008 - 1377 + 1));
    detdata::icf = 0;
    crcsutil::read_indsav(plot::kReconsInd);
    EXPECT_EQ(detdata::icf, 4);
    // Series 1, 2 (the first table) from 1480; 3, 4 (the third) to 1990, -9.999 outside.
    EXPECT_EQ(cfy(1), 1480);
    EXPECT_EQ(detdata::cly(2), 2008);
    EXPECT_EQ(cfy(3), 1377);
    EXPECT_EQ(detdata::cly(4), 1990);
    EXPECT_EQ(core::rtrim(detdata::wnam(2)), "QI2011_precip/10");
    EXPECT_EQ(core::rtrim(detdata::wnam(4)), "Hol2010_precip");
    EXPECT_NEAR(crn(1, 2), 30.0, 1e-9);   // 1480: 300 / 10
    EXPECT_NEAR(crn(614, 4), 40.0, 1e-9); // 1990
    EXPECT_NEAR(crn(529, 1), 1.528, 1e-9);
}

} // namespace
