#include "series/crn_write.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/message.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/file_data.h"
#include "series/index_read.h"
#include "series/options.h"
#include "series/raw_format.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/file_limit.h"
#include "testing/fixtures.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;

using testsupport::lines_of;

std::string pairs(int k, const char* pair) {
    std::string s;
    for (int i = 0; i < k; ++i)
        s += pair;
    return s;
}
const char* const kGap = "9990  0"; // a missing pair of the decade lines

// The options of a typical RCS chronology.
void rcs_options() {
    using namespace detdata;
    idt = -2, itn = 1, ind = 1, krb = 1, isb = 1, poo = 2, rdt = 1, idb = 1;
    trc = 1, tst = 4, sfo = 2, sfono = 5, src = 2, srcno = 3, gtr = 1, bfc = 2, jrb = 1;
}

class CrnWrite : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("crnwrite");
        testsupport::reset_data();
        testsupport::open_test_page();
        rcs_options();
        detdata::cf = 1;
        listen();
    }
    void TearDown() override {
        core::set_message_display({});
        gfx::test::clear_script();
        work_.leave();
    }
    static std::vector<gfx::test::Text> errors() { return gfx::test::texts_with("fail err ="); }
    // The decade lines of one series written alone to a file.
    static std::vector<std::string> ind_lines(int n, int fy, const std::vector<double>& v,
                                              const std::vector<int>& d, const char* code = "STD") {
        EXPECT_TRUE(stand::crn_open("ind.crn", false, "Open"));
        stand::write_ind(n, fy, core::Span1<const double>(v.data(), n), core::Span1<const int>(d.data(), n),
                         code, "ind.crn");
        stand::crn_close();
        return lines_of("ind.crn");
    }

    testsupport::WorkDir work_;
    // Takes what the writers say through core's message hook, in place of the message strip
    // and its key wait.
    void listen() {
        core::set_message_display([this](const std::string& t) { said.push_back(t); });
    }
    std::vector<std::string> said;
};

TEST_F(CrnWrite, HeaderLines) {
    struct Case {
        const char* what;
        void (*set)();
        const char* line2;
        const char* line3;
    } cases[] = {
        {"typical RCS", [] {},
         "RCS method, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Age Dep Smo, Ratios CRN",
         "Age RCS, Growth Rate, Sig Free On(5), Multi RCS(3), No Adjust, Arith Mn CRN, STD Chron"},
        {"curve fit",
         [] {
             using namespace detdata;
             idt = 100, poo = 1, sfo = 1, gtr = 2, gtrno = 50, bfc = 1, jrb = 2, idb = 2;
         },
         "100yr Spline, No Transform, Ratios, Arith Mean, Var.Stab Off, PO on, Normal CRN",
         "Growth Rate, Sig Free Off, Ring Trans(50), Mean trees, RES Chron"},
        {"percentage spline", [] { detdata::idt = -66; },
         "-66% Spline, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Ratios CRN",
         "Growth Rate, Sig Free On(5), No Adjust, Arith Mn CRN, STD Chron"},
        {"code -9 of no method", [] { detdata::idt = -9; },
         "Not used, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Ratios CRN",
         "Growth Rate, Sig Free On(5), No Adjust, Arith Mn CRN, STD Chron"},
        {"code -3 of no method", [] { detdata::idt = -3; },
         "Not used, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Ratios CRN",
         "Growth Rate, Sig Free On(5), No Adjust, Arith Mn CRN, STD Chron"},
        {"percentage spline -10", [] { detdata::idt = -10; },
         "-10% Spline, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Ratios CRN",
         "Growth Rate, Sig Free On(5), No Adjust, Arith Mn CRN, STD Chron"},
        {"curve code 8", [] { detdata::idt = 8; },
         "Splin 50% Var, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, Ratios CRN",
         "Growth Rate, Sig Free On(5), No Adjust, Arith Mn CRN, STD Chron"},
        {"RCS spline years",
         [] {
             using namespace detdata;
             rdt = 6, rdtno = 60, src = 1, trc = 3;
         },
         "RCS method, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, 60yr Smo, Ratios CRN",
         "Age+Diam RCS, Growth Rate, Sig Free On(5), Single RCS, No Adjust, Arith Mn CRN, STD Chron"},
        {"RCS spline percent",
         [] {
             using namespace detdata;
             rdt = 7, rdtno = -10;
         },
         "RCS method, No Transform, Ratios, Arith Mean, Var.Stab Off, PO off, 10% Smo, Ratios CRN",
         "Age RCS, Growth Rate, Sig Free On(5), Multi RCS(3), No Adjust, Arith Mn CRN, STD Chron"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        rcs_options();
        c.set();
        detdata::wnam(1) = "site1.raw";
        ASSERT_TRUE(stand::crn_open("head.crn", false, "Open"));
        stand::crn_head();
        stand::crn_close();
        const auto l = lines_of("head.crn");
        ASSERT_EQ(l.size(), 3u);
        EXPECT_EQ(l[0], std::string(20, ' ') + "site1.raw           ");
        EXPECT_EQ(l[1], c.line2);
        EXPECT_EQ(l[2], c.line3);
    }
}

TEST_F(CrnWrite, DecadeLines) {
    detdata::namc = "site01xyz";
    const std::vector<double> ten = {1, 1.5, 0.25, 1, 1, 1, 1, 1, 1, 2};
    const std::vector<int> d5(10, 5);
    // 1900..1909: a full decade, then a line of missing pairs only.
    EXPECT_EQ(ind_lines(10, 1900, ten, d5),
              (std::vector<std::string>{"site011900" + std::string("1000  51500  5 250  5") +
                                            pairs(6, "1000  5") + "2000  5  STD",
                                        "site011910" + pairs(10, kGap) + "  STD"}));
    // From 1905: the year field carries 1905, the first five pairs are missing.
    EXPECT_EQ(ind_lines(2, 1905, ten, d5)[0],
              "site011905" + pairs(5, kGap) + "1000  51500  5" + pairs(3, kGap) + "  STD");
    // From 1 BC: the decade -10, its value in the tenth slot, and a line of the decade 0.
    const auto bc = ind_lines(1, -1, ten, d5);
    ASSERT_EQ(bc.size(), 2u);
    EXPECT_EQ(bc[0], "site01  -1" + pairs(9, kGap) + "1000  5  STD");
    EXPECT_EQ(bc[1], "site01   0" + pairs(10, kGap) + "  STD");
    // From -1003: the wide-year form (5-character site code) up to the decade -1000.
    const std::vector<double> v20(20, 1.0);
    const std::vector<int> d20(20, 1);
    const auto wide = ind_lines(20, -1003, v20, d20);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0], "site0-1003" + pairs(7, kGap) + pairs(3, "1000  1") + "  STD");
    EXPECT_EQ(wide[1], "site0-1000" + pairs(10, "1000  1") + "  STD");
    EXPECT_EQ(wide[2], "site01-990" + pairs(7, "1000  1") + pairs(3, kGap) + "  STD");
    for (const auto& l : wide)
        EXPECT_EQ(l.size(), 85u);
    EXPECT_TRUE(errors().empty());
}

// Values and depths that the fields cannot hold: 12.5 and -1.5 clamped to the 4 columns, an
// index of 9.990 (9990, the code of a year without data) written as 9989, depths over 999 as
// 999; depth 0 is a year without data. Each is counted over the whole file and told once, when
// it closes, with its count.
TEST_F(CrnWrite, DecadeLinesCapDepthsAndMoveValuesOffTheCodesReportingOnce) {
    detdata::namc = "abc";
    const std::vector<double> v = {1.5, -0.999, 0.5, 3.0, 9.99, 9.9904, 9.9894, 9.9906};
    const std::vector<int> d = {1200, 3, 0, 7, 2, 1000, 999, 4};
    const std::string line = "abc   1990" + std::string("1500999-998  3") + kGap + "3000  79989  29989999" +
                             "9989999" + "9991  4" + pairs(2, kGap) + "  RCM";
    ASSERT_TRUE(stand::crn_open("ind.crn", false, "Open"));
    for (int block = 0; block < 2; ++block)
        stand::write_ind(8, 1990, core::Span1<const double>(v.data(), 8), core::Span1<const int>(d.data(), 8),
                         "RCM", "ind.crn");
    EXPECT_TRUE(said.empty()); // nothing before the file closes
    stand::crn_close();
    EXPECT_EQ(lines_of("ind.crn"), (std::vector<std::string>{line, line}));
    EXPECT_EQ(said,
              std::vector<std::string>{
                  "ind.crn - values of 9990, the code of a year without data, written as 9989: 4; values "
                  "of -999, the missing-value code, written as -998: 2; sample depths over 999 written "
                  "as 999: 4"});
    // A file within the fields says nothing; normal scores are written in hundredths.
    said.clear();
    detdata::idb = 2;
    EXPECT_EQ(ind_lines(1, 2000, {-1.234}, {4})[0], "abc   2000-123  4" + pairs(9, kGap) + "  STD");
    EXPECT_TRUE(said.empty());
}

// A value beyond what the decade lines hold (thousandths, or hundredths with idb 2: -999 to 9999,
// finite) is never clamped: its series is left out whole and named once the file is in place,
// with what to do; the other series are written. A value without depth is not written and
// does not count.
TEST_F(CrnWrite, SeriesBeyondTheFieldsAreLeftOutAndNamed) {
    struct Case {
        int idb;
        double value;
        int depth;
        bool fits;
    };
    const Case cases[] = {
        {1, 9.9994, 1, true}, {1, 9.9996, 1, false}, {1, -0.9994, 1, true}, {1, -0.9996, 1, false},
        {1, -12.4, 1, false}, {1, 20.9, 1, false},   {1, 20.9, 0, true},    {2, 99.99, 1, true},
        {2, 100.0, 1, false}, {2, -9.99, 1, true},   {2, -9.996, 1, false}, {1, std::nan(""), 1, false},
    };
    for (const Case& c : cases) {
        detdata::idb = c.idb;
        const std::vector<double> v = {0.5, c.value};
        const std::vector<int> d = {1, c.depth};
        EXPECT_EQ(
            stand::index_fits(2, core::Span1<const double>(v.data(), 2), core::Span1<const int>(d.data(), 2)),
            c.fits)
            << c.idb << " " << c.value;
    }
    detdata::idb = 1;
    const std::vector<double> ok = {1.0}, big = {20.9}, low = {-12.4};
    const std::vector<int> one = {1};
    ASSERT_TRUE(stand::crn_open("pc.crn", false, "Open"));
    stand::crn_left_out_hint("pc.ind holds them");
    for (const auto& [name, v] : {std::pair{"PC1", &big}, {"Ring", &ok}, {"PC2", &low}})
        stand::write_ind(1, 2000, core::Span1<const double>(v->data(), 1),
                         core::Span1<const int>(one.data(), 1), "CRN", name, name);
    stand::crn_close();
    EXPECT_EQ(lines_of("pc.crn"),
              std::vector<std::string>{"Ring  2000" + std::string("1000  1") + pairs(9, kGap) + "  CRN"});
    EXPECT_EQ(said,
              std::vector<std::string>{"pc.crn - PC1, PC2 left out: values beyond -0.999 to 9.999 do not "
                                       "fit its decade lines; pc.ind holds them"});
}

// A store with an RCS result: groups 1 and 2 and the all-series curve 12, a chronology of 1990..1992.
void rcs_result() {
    using namespace detdata;
    srcno = 2;
    sfy(1) = 3, sly(1) = 5, sfy(2) = 2, sly(2) = 4, sfy(12) = 2, sly(12) = 5;
    for (int a = 1; a <= 5; ++a)
        for (int g : {1, 2, 12}) {
            mval(a, g) = 0.1 * a + 0.01 * g;
            msmo(a, g) = 0.2 * a;
            mssd(a, g) = 0.01 * a;
            mserr(a, g) = 0.001 * a;
            mcnt(a, g) = 10 * a + g;
        }
    xfy = 1990, xyr = 3;
    for (int i = 1; i <= 3; ++i)
        for (int g : {1, 2, 12}) {
            xcrn(i, g) = 1.0 + 0.1 * i;
            xcsd(i, g) = 0.3;
            xcsm(i, g) = 0.9;
            xnum(i, g) = 20 + i + g;
        }
}

// A save of list entry `entry` to dir/stem.
stand::CrnSave save_of(const char* entry, const char* dir, const char* stem, bool column = false) {
    stand::CrnSave c;
    c.entry = entry, c.dir = dir, c.stem = stem, c.column = column;
    return c;
}

TEST_F(CrnWrite, TucsonChronologySaveWritesTheChosenSeries) {
    rcs_result();
    detdata::cnam(1) = "data/site1.raw";
    detdata::wnam(1) = "site1 RCS";
    detdata::mess = "message";
    fs::create_directory("work");
    auto what = save_of("data/site1.raw", "work", "crns");
    what.rcs_mean = what.chron = what.groups = true;
    stand::save_crn(what);
    const auto l = lines_of("work/crns.crn");
    std::vector<std::string> names, codes;
    for (const auto& s : l) {
        if (s.rfind(std::string(20, ' '), 0) == 0)
            names.push_back(core::rtrim(s.substr(20)));
        else if (s.rfind("crns", 0) == 0)
            codes.push_back(s.substr(82));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"site1.M1", "site1.M2", "site1.RCM", "site1.C1", "site1.C2",
                                               "site1.STD"}));
    EXPECT_EQ(l[0], std::string(20, ' ') + "site1.M1            ");
    // Group 1's age curve from age 3: three values with their counts.
    EXPECT_EQ(l[3], "crns     3" + pairs(3, kGap) + " 310 31 410 41 510 51" + pairs(4, kGap) + "  M1 ");
    // The chronology from 1990 with its sample depths.
    EXPECT_EQ(l.back(), "crns  1990" + std::string("1100 331200 341300 35") + pairs(7, kGap) + "  STD");
    EXPECT_EQ(codes, (std::vector<std::string>{"M1 ", "M2 ", "RCM", "C1 ", "C2 ", "STD"}));
    // The list's names and the message text stay as they were.
    EXPECT_EQ(detdata::cnam(1), "data/site1.raw");
    EXPECT_EQ(detdata::wnam(1), "site1 RCS");
    EXPECT_EQ(detdata::mess, "message");

    // Without a point among the last four characters the code is appended; append adds blocks.
    what.entry = "oakridge";
    what.chron = what.groups = false;
    what.append = true;
    stand::save_crn(what);
    const auto l2 = lines_of("work/crns.crn");
    EXPECT_EQ(l2.size(), l.size() + 4u);
    EXPECT_EQ(l2[l.size()], std::string(20, ' ') + "oakridgeRCM         ");
    // Saved again, the same block follows under a name of its own, said; and a third time.
    listen();
    for (const char* name : {"oakridgeRCM_2", "oakridgeRCM_3"}) {
        said.clear();
        const auto before = lines_of("work/crns.crn");
        stand::save_crn(what);
        const auto after = lines_of("work/crns.crn");
        ASSERT_EQ(after.size(), before.size() + 4u);
        EXPECT_EQ(after[before.size()], std::string(20, ' ') + core::pad(name, 20));
        EXPECT_TRUE(std::equal(l2.end() - 3, l2.end(), after.end() - 3));
        ASSERT_EQ(said.size(), 2u);
        EXPECT_EQ(said[0], "work/crns.crn - chronology names that would repeat made unique: oakridgeRCM as " +
                               std::string(name));
    }
    // An append to a missing file creates it.
    what.stem = "fresh";
    stand::save_crn(what);
    EXPECT_EQ(lines_of("work/fresh.crn").size(), 4u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CrnWrite, ColumnFileOfSeveralChronologies) {
    rcs_result();
    detdata::srcno = 3;
    for (int i = 1; i <= 3; ++i)
        detdata::xcrn(i, 3) = 1234.5678; // too wide for 3 decimals: fewer decimals, same columns
    auto what = save_of("site2.raw", ".", "cols", true);
    what.chron = what.chron_sd = what.chron_smooth = what.groups = true;
    stand::save_crn(what);
    const auto l = lines_of("./cols.col");
    ASSERT_EQ(l.size(), 3u + 1u + 3u);
    EXPECT_EQ(l[0], std::string(20, ' ') + "site2.raw           ");
    EXPECT_EQ(l[3], "  Year  N1   N2   N3   num    C1     C2     C3     STD    D1     D2     D3  CRNdev"
                    "    S1     S2     S3  CRNsmo");
    EXPECT_EQ(l[4], "  1990   22   23    0   33  1.100  1.1001234.57  1.100  0.300  0.300  0.000  0.300"
                    "  0.900  0.900  0.000  0.900");
    EXPECT_EQ(l[4].size(), l[3].size());
}

TEST_F(CrnWrite, ColumnAgeTableOfElevenGroupsFillsTheLongestLine) {
    rcs_result();
    detdata::srcno = 11;
    auto what = save_of("x.raw", ".", "ages", true);
    what.rcs_mean = what.rcs_smooth = what.rcs_sd = what.rcs_err = what.groups = true;
    stand::save_crn(what);
    const auto l = lines_of("./ages.col");
    // Header lines, an empty line, the heading and ages 1 .. sly(12) = 5.
    ASSERT_EQ(l.size(), 3u + 1u + 1u + 5u);
    EXPECT_EQ(l[3], "");
    EXPECT_EQ(l[4].substr(0, 21), "   Age  N1   N2   N3 ");
    for (std::size_t i = 4; i < l.size(); ++i)
        EXPECT_EQ(l[i].size(), 402u) << i;
    EXPECT_EQ(l[5].substr(0, 16), "     1   11   12");
}

TEST_F(CrnWrite, BankSlotAsTucsonChronologyFile) {
    using namespace detdata;
    cf = 2;
    wnam(2) = "oak.raw";
    cfy(2) = 1901, cyr(2) = 12;
    for (int i = 1; i <= 12; ++i)
        crn(i, 2) = 0.9 + 0.01 * i, num(i, 2) = i;
    stand::write_index("oak.crn");
    const auto l = lines_of("oak.crn");
    ASSERT_EQ(l.size(), 3u + 2u);
    EXPECT_EQ(l[0], std::string(20, ' ') + "oak.raw             ");
    EXPECT_EQ(l[3], "oak.ra1901" + std::string(kGap) +
                        " 910  1 920  2 930  3 940  4 950  5 960  6 970  7 980  8"
                        " 990  9  RCS");
    EXPECT_EQ(namc, "oak.raw");

    // The type code by jrb, else by idt.
    struct Case {
        int idt, jrb;
        const char* code;
    } cases[] = {{-2, 1, "RCS"},  {-1, 1, "-  "},  {-3, 1, "-  "}, {-9, 1, "-  "}, {-10, 1, "%SP"},
                 {0, 1, "RAW"},   {7, 1, "GEX"},   {8, 1, "SPL"},  {9, 1, "%SP"},  {10, 1, "SPL"},
                 {100, 1, "SPL"}, {-66, 1, "%SP"}, {5, 2, "RES"},  {5, 3, "ARS"}};
    for (const auto& c : cases) {
        idt = c.idt, jrb = c.jrb;
        stand::write_index("oak.crn");
        EXPECT_EQ(lines_of("oak.crn")[3].substr(82), c.code) << c.idt << " " << c.jrb;
    }
    // Append adds a block.
    append = 1;
    stand::write_index("oak.crn");
    EXPECT_EQ(lines_of("oak.crn").size(), 10u);
    EXPECT_TRUE(errors().empty());
}

// Slots written one after another to one open file (Create CRNs): a slot whose values the
// decade lines cannot hold leaves no line in the file, its title lines neither, and is named
// once the file is in place; the blocks around it read as they were written.
TEST_F(CrnWrite, ASlotLeftOutWritesNoTitleLines) {
    using namespace detdata;
    const char* const names[] = {"One", "Two", "Three"};
    for (int s = 1; s <= 3; ++s) {
        wnam(s) = names[s - 1];
        cfy(s) = 1901, cyr(s) = 3;
        for (int i = 1; i <= 3; ++i)
            crn(i, s) = s == 2 && i == 2 ? 12.5 : 0.9, num(i, s) = 4;
    }
    ASSERT_TRUE(stand::crn_open("crns.crn", false, "Open"));
    for (int s = 1; s <= 3; ++s) {
        cf = s;
        stand::write_slot();
    }
    stand::crn_close();
    const auto l = lines_of("crns.crn");
    ASSERT_EQ(l.size(), 8u);
    EXPECT_EQ(l[0], std::string(20, ' ') + "One                 ");
    EXPECT_EQ(l[3].substr(0, 10), "One   1901");
    EXPECT_EQ(l[4], std::string(20, ' ') + "Three               ");
    EXPECT_EQ(l[7].substr(0, 10), "Three 1901");
    EXPECT_EQ(said, std::vector<std::string>{
                        "crns.crn - Two left out: values beyond -0.999 to 9.999 do not fit its "
                        "decade lines"});
    const rawfmt::IndexFileWalk w = rawfmt::walk_index_file("crns.crn");
    ASSERT_EQ(w.read.size(), 2u);
    EXPECT_EQ(w.read[0].name, "One");
    EXPECT_EQ(w.read[1].name, "Three");
}

TEST_F(CrnWrite, SeriesSaveWritesTheChosenArrays) {
    using namespace detdata;
    nc = 1, nam(1) = "TREE1", fy(1) = 2001, yr(1) = 2, ly(1) = 2002, ad(2) = 3, pth(1) = 1990, pthr(1) = 25.0;
    tre(1) = 1;
    x(1) = 1.5, x(2) = 2.5, xok(1) = xok(2) = 1;
    dx(1) = 0.8, dx(2) = 1.2;
    dirr = "out", namr = "rawdata";
    fs::create_directory("out");
    stand::DataSave what;
    what.sets[0] = what.sets[4] = true; // raw measurements and indices
    rft = 1;
    stand::save_data(what);
    EXPECT_EQ(lines_of("out/rawdata.rww"), (std::vector<std::string>{"TREE1   2001  1500  2500 -9999"}));
    EXPECT_EQ(lines_of("out/rawdata.ind"), (std::vector<std::string>{"TREE1   2001   800  1200 -9999"}));
    EXPECT_EQ(lines_of("out/rawdata.pth"), (std::vector<std::string>{"TREE1       1990  2.5000"}));
    for (const char* e : {".trn", ".sfm", ".crv", ".res"})
        EXPECT_FALSE(fs::exists(std::string("out/rawdata") + e)) << e;

    what = {};
    what.sets[1] = true; // transformed
    tx(1) = tx(2) = 0.5;
    rft = 2;
    stand::save_data(what);
    EXPECT_EQ(lines_of("out/rawdata.trn")[0], "HEADER:");
    what = {};
    what.sets[5] = true; // autoregressive indices
    rft = 3;
    stand::save_data(what);
    EXPECT_EQ(lines_of("out/rawdata.res")[0].substr(68), " -3(19F4.0)~");
    EXPECT_TRUE(errors().empty());
}

// "Saved" names the blocks written, in file order, with their years or ages.
TEST_F(CrnWrite, SavedMessageNamesWhatWentIn) {
    using namespace detdata;
    rcs_result();
    jrb = 2;
    struct Case {
        const char* what;
        bool column;
        void (*choose)(stand::CrnSave&);
        std::string said;
    };
    const Case cases[] = {
        {"residual chronology", false, [](stand::CrnSave& c) { c.chron = true; }, "RES 1990-1992"},
        {"curves and year series", false,
         [](stand::CrnSave& c) { c.rcs_mean = c.rcs_err = c.chron_sd = c.chron_smooth = true; },
         "RCM ages 2-5, RCE ages 2-5, CSD 1990-1992, CSM 1990-1992"},
        {"with the groups, column file", true,
         [](stand::CrnSave& c) { c.rcs_smooth = c.rcs_sd = c.chron = c.groups = true; },
         "RCS ages 2-5, RCD ages 2-5, RES 1990-1992 (also groups 1-2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto what = save_of("site1.raw", "", "crns", c.column);
        c.choose(what);
        said.clear();
        stand::save_crn(what);
        EXPECT_EQ(said, std::vector<std::string>{std::string("Saved crns.") + (c.column ? "col" : "crn") +
                                                 ": " + c.said});
    }
}

TEST_F(CrnWrite, BlankSaveDirectoryIsTheWorkingDirectory) {
    using namespace detdata;
    rcs_result();
    nc = 1, nam(1) = "T", fy(1) = 2000, yr(1) = 1, ly(1) = 2000, ad(2) = 2, tre(1) = 1, xok(1) = 1,
    x(1) = 0.5;
    pth(1) = 1999, pthr(1) = 0.1;
    stand::DataSave raw;
    raw.sets[0] = true;
    rft = 1;
    for (const char* dir : {"", "   ", ".", "./"}) {
        SCOPED_TRACE(std::string("directory \"") + dir + "\"");
        auto what = save_of("site1.raw", dir, "crns");
        what.chron = true;
        dirr = dir, namr = "rawdata";
        for (const char* f : {"crns.crn", "rawdata.rww", "rawdata.pth"})
            fs::remove(f);
        gfx::erase();
        said.clear();
        stand::save_crn(what);
        stand::save_data(raw);
        EXPECT_TRUE(errors().empty());
        EXPECT_EQ(said,
                  (std::vector<std::string>{"Saved crns.crn: STD 1990-1992", "Saved rawdata.rww: 1 series",
                                            "Saved rawdata.pth: 1 series"}));
        const auto crn = lines_of("crns.crn");
        ASSERT_EQ(crn.size(), 4u);
        EXPECT_EQ(crn[3].substr(0, 10), "crns  1990");
        EXPECT_EQ(lines_of("rawdata.rww"), (std::vector<std::string>{"T       2000   500 -9999"}));
        EXPECT_EQ(lines_of("rawdata.pth"), (std::vector<std::string>{"T           1999  0.0100"}));
    }
}

TEST_F(CrnWrite, FailedOpenOrWriteShowsTheErrorBoxOnceAndWritesNothing) {
    using namespace detdata;
    rcs_result();
    // A save directory that cannot be made: a file of that name stands there.
    std::ofstream("nodir") << "a file\n";
    auto what = save_of("site1.raw", "nodir", "crns");
    what.chron = true;
    gfx::test::keys(" ");
    stand::save_crn(what);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Make directory nodir fail err =    20: Not a directory");

    gfx::erase();
    gfx::test::keys(" ");
    stand::write_index("nodir/slot.crn");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Open Replace nodir/slot.crn fail err =    20: Not a directory");
    // Appending to something that exists but cannot be written.
    fs::create_directory("adir");
    append = 1;
    gfx::erase();
    gfx::test::keys(" ");
    stand::write_index("adir");
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Open App adir fail err =    21: Is a directory");
    append = 0;

    // Three series files of one save (a directory stands in each one's place): the first
    // failure ends the save, whose files are put in place together or not at all.
    for (const char* f : {"rodir/rawdata.rww", "rodir/rawdata.trn", "rodir/rawdata.pth"})
        fs::create_directories(f);
    nc = 1, nam(1) = "T", fy(1) = 2000, yr(1) = 1, ly(1) = 2000, ad(2) = 2, tre(1) = 1, xok(1) = 1;
    dirr = "rodir", namr = "rawdata", rft = 1;
    stand::DataSave two;
    two.sets[0] = two.sets[1] = true;
    gfx::erase();
    gfx::test::keys(" ");
    stand::save_data(two);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Open rodir/rawdata.rww fail err =    21: Is a directory");
    EXPECT_TRUE(said.empty()); // no "Saved" for a file that failed

    if (!fs::exists("/dev/full"))
        return;
    // A write that fails: the first line's failure is told once and the file abandoned.
    gfx::erase();
    gfx::test::keys(" ");
    stand::write_index("/dev/full");
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Write head CRN file fail err =    28: No space left on device");
}

// A save cut short by a full disk (here the file-size limit) leaves the earlier file byte for
// byte and no file beside it, says the earlier file is kept and says nothing was saved: the
// series files (.rww, .ind) and the chronology file written anew and appended to. An append
// cut back is not counted as a chronology of the file.
TEST_F(CrnWrite, ACutSaveKeepsTheEarlierFile) {
    using namespace detdata;
    rcs_result();
    nc = 1, nam(1) = "TREE1", fy(1) = 1, yr(1) = 3000, ly(1) = 3000, ad(2) = 3001, tre(1) = 1;
    for (int p = 1; p <= 3000; ++p)
        x(p) = dx(p) = 1.25, xok(p) = 1;
    dirr = "out", namr = "rawdata", rft = 1;
    fs::create_directory("out");
    struct Case {
        const char* file;
        void (*save)();
    };
    const Case cases[] = {
        {"out/rawdata.rww",
         [] {
             stand::DataSave w;
             w.sets[0] = true;
             stand::save_data(w);
         }},
        {"out/rawdata.ind",
         [] {
             stand::DataSave w;
             w.sets[4] = true;
             stand::save_data(w);
         }},
        {"out/crns.crn",
         [] {
             auto w = save_of("site1.raw", "out", "crns");
             w.chron = w.rcs_mean = w.groups = true;
             stand::save_crn(w);
         }},
        {"out/crns.crn",
         [] {
             auto w = save_of("site1.raw", "out", "crns");
             w.chron = w.rcs_mean = w.groups = w.append = true;
             stand::save_crn(w);
         }},
    };
    // An earlier file: a chronology of one decade, its last line without a line end.
    const std::string earlier = std::string(20, ' ') + "old.STD\n" + std::string(20, ' ') + "\n" +
                                std::string(20, ' ') + "\nold   1990" + pairs(10, " 999 10") + "  STD";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(c.file, std::ios::binary) << earlier;
        stand::note_saved(c.file); // its replacement agreed to: the save goes ahead and is cut
        said.clear();
        gfx::test::clear_script();
        gfx::test::keys(" ");
        {
            const testsupport::FileSizeLimit limit(earlier.size() + 150);
            c.save();
        }
        std::ifstream in(c.file, std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
                  earlier);
        fs::remove("out/rawdata.pth"); // the pith file that goes with raw measurements, written
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("out"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{fs::path(c.file).filename().string()});
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(said[0], std::string(c.file) + ": the earlier file is kept");
        EXPECT_EQ(std::count_if(
                      said.begin(), said.end(),
                      [&](const std::string& t) { return t.starts_with("Saved " + std::string(c.file)); }),
                  0);
        EXPECT_EQ(errors().size(), 1u);
        EXPECT_NE(stand::file_data.saved_crn, c.file);
        fs::remove(c.file);
        gfx::erase();
    }
}

// Two appends in one run onto another program's file (CR LF lines, no line end after its last),
// the second cut short by a full disk: the file stays as the first left it, byte for byte, the
// number of its chronology kept for the comparison tools; the next append follows the first's
// block, numbered after it.
TEST_F(CrnWrite, ASecondAppendCutShortLeavesTheFirstWhole) {
    rcs_result();
    fs::create_directory("out");
    std::ofstream("out/crns.crn", std::ios::binary)
        << std::string(20, ' ') << "old.STD\r\nold   1990" << pairs(10, " 999 10") << "  STD\r\nold   2000"
        << pairs(1, " 998 10") << pairs(9, kGap) << "  STD";
    auto what = save_of("site1.raw", "out", "crns");
    what.chron = what.append = true;
    const auto saved = [&](int n) {
        return std::count_if(said.begin(), said.end(), [&](const std::string& t) {
            return t.starts_with("Saved out/crns.crn: ") &&
                   t.ends_with(", appended as chronology " + std::to_string(n));
        });
    };
    stand::save_crn(what);
    EXPECT_EQ(saved(2), 1);
    EXPECT_EQ(stand::file_data.saved_chron, 2);
    const std::string first = fixtures::slurp("out/crns.crn");
    ASSERT_NE(first.find("old.STD\r\n"), std::string::npos);

    said.clear();
    gfx::test::keys(" ");
    {
        const testsupport::FileSizeLimit limit(first.size() + 100);
        stand::save_crn(what);
    }
    EXPECT_EQ(fixtures::slurp("out/crns.crn"), first);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[0], "out/crns.crn: the earlier file is kept");
    EXPECT_EQ(saved(3), 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(stand::file_data.saved_chron, 2);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("out"))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"crns.crn"});

    said.clear();
    stand::save_crn(what);
    EXPECT_EQ(saved(3), 1);
    EXPECT_EQ(stand::file_data.saved_chron, 3);
    EXPECT_EQ(fixtures::slurp("out/crns.crn").substr(0, first.size()), first);
}

// An append is numbered as the chronology readers read the file as it then stands (the number
// the comparison tools open on): a damaged chronology before it takes no number. A stray year
// (2970 for 1970) that ends the reading before it, or the 120 chronologies of a file the bank
// takes, keep it from every reader: said with what to do, and no number kept. Text at the end of
// the file that the readers take for its title is said with what to do. A name the readers give a chronology
// of the file (its site code, where it has no title line) is one a block's name must not repeat.
TEST_F(CrnWrite, AnAppendIsNumberedAsTheReadersReadTheFile) {
    rcs_result();
    fs::create_directory("out");
    const auto title = [](const std::string& name) { return std::string(20, ' ') + name + "\n"; };
    const auto dec = [](const std::string& site, int year, int v) {
        return core::pad(site, 6) + std::to_string(year) + " " + std::to_string(v) + "  5" + pairs(9, kGap) +
               "\n";
    };
    std::string damaged = dec("TWO", 1950, 800);
    damaged[18] = 'x';
    std::string many; // 119 chronologies without title lines
    for (int k = 1; k <= 119; ++k)
        many += dec("C" + std::to_string(k), 1900, 500);
    const std::string saved = "Saved out/crns.crn: ";
    const std::string stop = "; the chronology readers stop before it at line ";
    struct Case {
        const char* what;
        std::string earlier;
        bool rcs; // the RCS curve by age written before the chronology
        std::vector<std::string> said;
        int number;
    };
    const Case cases[] = {
        {"a damaged chronology passed over",
         title("One") + dec("ONE", 1900, 500) + title("Two") + damaged + dec("TWO", 1960, 810) +
             title("Three") + dec("THR", 1800, 700),
         false,
         {saved + "STD 1990-1992, appended as chronology 3"},
         3},
        {"a stray year",
         title("One") + dec("ONE", 1950, 500) + dec("ONE", 1960, 510) + dec("ONE", 2970, 520) +
             dec("ONE", 1980, 530),
         false,
         {saved + "STD 1990-1992, appended" + stop +
          "4 (year 2970 where 1970 was due): mend that line, or save to a file of its own"},
         0},
        {"a title of more than three lines, read",
         title("One") + dec("ONE", 1900, 500) + title("Two") + "options\nmore options\nyet more\n" +
             dec("TWO", 1900, 600),
         false,
         {saved + "STD 1990-1992, appended as chronology 3"},
         3},
        {"text at the end of the file, read as the title of the chronology after it",
         title("One") + dec("ONE", 1900, 500) + "notes\nmore notes\nyet more\n",
         false,
         {saved +
          "STD 1990-1992, appended as chronology 2; the chronology readers take lines 3-5 before it as "
          "its title: mend them, or save to a file of its own"},
         2},
        {"a site code as the name",
         dec("abSTD", 1900, 500),
         false,
         {"out/crns.crn - chronology names that would repeat made unique: abSTD as abSTD_2",
          saved + "STD 1990-1992, appended as chronology 2"},
         2},
        {"past the bank's 120",
         many,
         true,
         {saved +
          "RCM ages 2-5, STD 1990-1992, appended as chronology 120; the chronology readers take a file's "
          "first 120 chronologies, not the rest: save to a file of its own"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream("out/crns.crn", std::ios::binary) << c.earlier;
        auto what = save_of("ab", "out", "crns");
        what.chron = what.append = true;
        what.rcs_mean = c.rcs;
        said.clear();
        stand::save_crn(what);
        EXPECT_EQ(said, c.said);
        EXPECT_EQ(stand::file_data.saved_chron, c.number);
        EXPECT_EQ(fixtures::slurp("out/crns.crn").substr(0, c.earlier.size()), c.earlier);
    }
}

// A second append in one run onto a file made read-only since the first is refused: the file
// stays as the first left it, nothing is said saved, and the number of the first's chronology
// is kept for the comparison tools.
TEST_F(CrnWrite, ASecondAppendOntoAReadOnlyFileLeavesItAsTheFirstLeftIt) {
    rcs_result();
    fs::create_directory("out");
    auto what = save_of("site1.raw", "out", "crns");
    what.chron = what.append = true;
    stand::save_crn(what);
    ASSERT_EQ(said, std::vector<std::string>{"Saved out/crns.crn: STD 1990-1992"});
    stand::save_crn(what);
    EXPECT_EQ(said.back(), "Saved out/crns.crn: STD 1990-1992, appended as chronology 2");
    EXPECT_EQ(stand::file_data.saved_chron, 2);
    const std::string first = fixtures::slurp("out/crns.crn");
    fs::permissions("out/crns.crn", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    said.clear();
    gfx::test::keys(" ");
    stand::save_crn(what);
    fs::permissions("out/crns.crn", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_EQ(fixtures::slurp("out/crns.crn"), first);
    EXPECT_EQ(
        std::count_if(said.begin(), said.end(), [](const std::string& t) { return t.starts_with("Saved"); }),
        0);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_EQ(stand::file_data.saved_chron, 2);
    EXPECT_EQ(stand::file_data.saved_crn, "out/crns.crn");
}

// Save RAW's files (the measurements, the indices and the pith file) are put in place together:
// when the pith file cannot be written, the measurement and index files written before it are
// not put in place either, said kept in one text, and nothing is said saved; once it can, all
// three replace the earlier ones.
TEST_F(CrnWrite, SaveRawPutsItsFilesInPlaceTogether) {
    using namespace detdata;
    nc = 1, nam(1) = "TREE1", fy(1) = 1990, yr(1) = 3, ly(1) = 1992, ad(2) = 4, tre(1) = 1;
    for (int p = 1; p <= 3; ++p)
        x(p) = dx(p) = 1.25, xok(p) = 1;
    dirr = "out", namr = "rawdata", rft = 1;
    fs::create_directories("out/rawdata.pth");
    const char* const kept[] = {"out/rawdata.rww", "out/rawdata.ind"};
    for (const char* f : kept) {
        std::ofstream(f, std::ios::binary) << "earlier " << f << "\n";
        stand::note_saved(f); // replacing it agreed to
    }
    stand::DataSave w;
    w.sets[0] = w.sets[4] = true;
    gfx::test::keys(" ");
    stand::save_data(w);
    for (const char* f : kept)
        EXPECT_EQ(lines_of(f), std::vector<std::string>{std::string("earlier ") + f});
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Open out/rawdata.pth fail err =    21: Is a directory");
    EXPECT_EQ(said,
              std::vector<std::string>{"out/rawdata.rww and out/rawdata.ind: the earlier files are kept"});
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("out"))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"rawdata.ind", "rawdata.pth", "rawdata.rww"}));

    fs::remove("out/rawdata.pth");
    said.clear();
    gfx::erase();
    stand::save_data(w);
    EXPECT_TRUE(errors().empty());
    EXPECT_EQ(said,
              (std::vector<std::string>{"Saved out/rawdata.rww: 1 series", "Saved out/rawdata.ind: 1 series",
                                        "Saved out/rawdata.pth: 1 series"}));
    EXPECT_EQ(lines_of("out/rawdata.rww").size(), 1u);
    EXPECT_EQ(lines_of("out/rawdata.pth").size(), 1u);
}

// The chronology writer lives in module data and serves every save of a run, so a set of files
// put in place together takes only its open file. Saved again and again through sets: one
// cut short by a full disk, one whose other file fails before the chronology file is closed
// (the set's status stays a failure), then a whole one: each says what it must (the value
// moved off the no-data code only where the file went in place), and only files put in place
// are listed as written.
TEST_F(CrnWrite, TheSharedWriterServesEverySetOfARun) {
    detdata::namc = "abc";
    const std::vector<double> v = {9.99}; // 9990, the no-data code: written as 9989, a note
    const std::vector<int> d = {1};
    const std::string note = "b.crn - values of 9990, the code of a year without data, written as 9989: 1";
    // A set of a.txt (or the folder a.dir, which fails) and the chronology file b.crn.
    fs::create_directory("a.dir");
    const auto save = [&](bool a_fails) {
        stand::file_data.written.clear();
        said.clear();
        gfx::erase();
        gfx::test::clear_script();
        gfx::test::keys("    ");
        rawfmt::Together set;
        stand::OutFile a;
        if (a.open(a_fails ? "a.dir" : "a.txt", false, "Open")) {
            a.put("a", "Write", "a.txt");
            a.close();
        }
        EXPECT_TRUE(stand::crn_open("b.crn", false, "Open"));
        stand::write_ind(1, 2000, core::Span1<const double>(v.data(), 1), core::Span1<const int>(d.data(), 1),
                         "STD", "b.crn");
        stand::crn_close();
        return set.close();
    };
    ASSERT_TRUE(save(false));
    EXPECT_EQ(said, std::vector<std::string>{note});
    EXPECT_EQ(stand::file_data.written, (std::vector<std::string>{"a.txt", "b.crn"}));
    const std::vector<std::string> first = lines_of("b.crn");

    {
        const testsupport::FileSizeLimit limit(20);
        EXPECT_FALSE(save(false));
    }
    EXPECT_NE(detdata::ios, 0);
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_EQ(errors()[0].text, "Write data b.crn fail err =    27: File too large");
    EXPECT_EQ(said, std::vector<std::string>{"b.crn and a.txt: the earlier files are kept"});
    EXPECT_TRUE(stand::file_data.written.empty());

    EXPECT_FALSE(save(true));
    EXPECT_NE(detdata::ios, 0);
    EXPECT_EQ(said, std::vector<std::string>{"b.crn: the earlier file is kept"});
    EXPECT_TRUE(stand::file_data.written.empty());
    EXPECT_EQ(lines_of("b.crn"), first);

    ASSERT_TRUE(save(false));
    EXPECT_EQ(detdata::ios, 0);
    EXPECT_EQ(said, std::vector<std::string>{note});
    EXPECT_EQ(stand::file_data.written, (std::vector<std::string>{"a.txt", "b.crn"}));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator("."))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.dir", "a.txt", "b.crn"}));
}

// A Tucson chronology save with a series beyond its decade lines is refused before it writes,
// saying what holds it; the column file takes it.
TEST_F(CrnWrite, ATucsonSaveBeyondItsFieldsIsRefusedAndAColumnFileHoldsIt) {
    rcs_result();
    detdata::xcrn(2, 12) = 12.5;
    auto what = save_of("site1.raw", "", "crns");
    what.chron = what.rcs_mean = true;
    stand::save_crn(what);
    EXPECT_FALSE(fs::exists("crns.crn"));
    EXPECT_EQ(said, std::vector<std::string>{"crns.crn not written: STD hold values beyond -0.999 to 9.999, "
                                             "which its decade lines cannot hold; a column file holds them"});
    said.clear();
    what.column = true;
    stand::save_crn(what);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("Saved crns.col")) << said[0];
}

// Chronologies of a file the readers read: a title line and one decade line each (site code
// `site`, 1900).
std::string chronologies(int first, int n) {
    std::string text;
    for (int k = first; k < first + n; ++k) {
        const std::string site = "C" + std::to_string(k);
        text +=
            std::string(20, ' ') + site + "\n" + core::pad(site, 6) + "1900 500  5" + pairs(9, kGap) + "\n";
    }
    return text;
}

// An append's number around the bank's 120 (the number the comparison tools open on): the 120th
// chronology is numbered 120 alone or as the second of a save's two; the 121st and later are
// reached by no reader, said with what to do, and numbered 0 (no number kept from a save before),
// whether the file held its 120 before the save or the save's own blocks pass it.
TEST_F(CrnWrite, AnAppendPastTheBanks120IsNumberedByNone) {
    rcs_result();
    fs::create_directory("out");
    const std::string saved = "Saved out/crns.crn: ";
    const std::string past = "; the chronology readers take a file's first 120 chronologies, not ";
    struct Case {
        int earlier; // chronologies in the file before the save
        bool rcs;    // the RCS curve by age written before the chronology
        std::string said;
        int number;
    };
    const Case cases[] = {
        {119, false, saved + "STD 1990-1992, appended as chronology 120", 120},
        {118, true, saved + "RCM ages 2-5, STD 1990-1992, appended as chronologies 119 to 120", 120},
        {120, false, saved + "STD 1990-1992, appended" + past + "it: save to a file of its own", 0},
        {121, true,
         saved + "RCM ages 2-5, STD 1990-1992, appended" + past + "them: save to a file of its own", 0},
        {130, false, saved + "STD 1990-1992, appended" + past + "it: save to a file of its own", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.earlier);
        const std::string earlier = chronologies(1, c.earlier);
        std::ofstream("out/crns.crn", std::ios::binary) << earlier;
        stand::file_data.saved_chron = 2; // an earlier save's number, not to be kept
        auto what = save_of("ab", "out", "crns");
        what.chron = what.append = true;
        what.rcs_mean = c.rcs;
        said.clear();
        stand::save_crn(what);
        EXPECT_EQ(said, std::vector<std::string>{c.said});
        EXPECT_EQ(stand::file_data.saved_chron, c.number);
        EXPECT_EQ(fixtures::slurp("out/crns.crn").substr(0, earlier.size()), earlier);
    }
}

// Appends one after the other, with another program's append landing on the file just after the
// first is in place (before it reads the file again for its number): each is numbered by its own
// blocks, the numbers follow on and none repeats; the second passes the bank's 120 with its
// second block.
TEST_F(CrnWrite, AppendsOneAfterTheOtherAreNumberedInTurn) {
    rcs_result();
    for (int i = 1; i <= 3; ++i)
        detdata::xnum(i, 12) = 1500; // said once the file is in place: the moment the other lands
    fs::create_directory("out");
    const std::string earlier = chronologies(1, 116), other = chronologies(500, 1);
    std::ofstream("out/crns.crn", std::ios::binary) << earlier;
    bool land = true;
    core::set_message_display([&](const std::string& t) {
        said.push_back(t);
        if (land && t.find("sample depths over 999") != std::string::npos) {
            land = false;
            std::ofstream("out/crns.crn", std::ios::binary | std::ios::app) << other;
        }
    });
    auto what = save_of("ab", "out", "crns");
    what.chron = what.append = what.rcs_mean = true;
    const std::string capped = "out/crns.crn - sample depths over 999 written as 999: 3";
    stand::save_crn(what);
    EXPECT_EQ(said, (std::vector<std::string>{capped, "Saved out/crns.crn: RCM ages 2-5, STD 1990-1992, "
                                                      "appended as chronologies 117 to 118"}));
    EXPECT_EQ(stand::file_data.saved_chron, 118);
    const std::string first = fixtures::slurp("out/crns.crn");
    ASSERT_TRUE(first.ends_with(other));
    said.clear();
    stand::save_crn(what);
    const std::string renamed = "out/crns.crn - chronology names that would repeat made unique: abRCM as "
                                "abRCM_2, abSTD as abSTD_2";
    EXPECT_EQ(said, (std::vector<std::string>{capped, renamed,
                                              "Saved out/crns.crn: RCM ages 2-5, STD 1990-1992, "
                                              "appended as chronology 120; the chronology readers "
                                              "take a file's first 120 chronologies, not the rest: "
                                              "save to a file of its own"}));
    EXPECT_EQ(stand::file_data.saved_chron, 0);
    EXPECT_EQ(fixtures::slurp("out/crns.crn").substr(0, first.size()), first);

    // Below the bank's bound: 3 and 4 for the first, 6 and 7 for the second, the other's 5 between.
    std::ofstream("out/crns.crn", std::ios::binary) << chronologies(1, 2);
    land = true;
    said.clear();
    stand::save_crn(what);
    EXPECT_EQ(stand::file_data.saved_chron, 4);
    stand::save_crn(what);
    EXPECT_EQ(stand::file_data.saved_chron, 7);
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  capped, "Saved out/crns.crn: RCM ages 2-5, STD 1990-1992, appended as chronologies 3 to 4",
                  capped, renamed,
                  "Saved out/crns.crn: RCM ages 2-5, STD 1990-1992, appended as chronologies 6 to 7"}));
}

} // namespace

// ---- Save CRN Append onto a file not there yet

namespace {

// Two first Save CRN Appends at once, from two processes, onto a crns.crn not there yet: each
// holds the file from its first look, so both say "Saved" and both blocks are in the file (one
// written anew, the other appended to it as chronology 2), or one is refused in words; never two
// "Saved" and one block lost.
TEST_F(CrnWrite, TwoFirstAppendsAtOnceKeepBoth) {
    rcs_result();
    fs::create_directory("one");
    auto what = save_of("site1.raw", "one", "crns");
    what.chron = what.append = true;
    stand::save_crn(what);
    const std::vector<std::string> block = lines_of("one/crns.crn");
    ASSERT_FALSE(block.empty());
    fs::create_directory("out");
    what.dir = "out";
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        fs::remove("out/crns.crn");
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        std::vector<pid_t> pids;
        for (int k = 0; k < 2; ++k) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(go[1]);
                char c = 0;
                if (::read(go[0], &c, 1) != 1)
                    ::_exit(3);
                said.clear();
                stand::save_crn(what);
                const bool ok = std::any_of(said.begin(), said.end(), [](const std::string& t) {
                    return t.starts_with("Saved out/crns.crn");
                });
                ::_exit(ok ? 0 : 1);
            }
            pids.push_back(pid);
        }
        ::close(go[0]);
        ASSERT_EQ(::write(go[1], "gg", 2), 2);
        ::close(go[1]);
        int saved = 0;
        for (const pid_t pid : pids) {
            int st = 0;
            ASSERT_EQ(::waitpid(pid, &st, 0), pid);
            saved += WIFEXITED(st) && WEXITSTATUS(st) == 0;
        }
        EXPECT_EQ(saved, 2);
        EXPECT_EQ(lines_of("out/crns.crn").size(), saved * block.size());
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("out"))
            names.push_back(e.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"crns.crn"});
    }
}

} // namespace
