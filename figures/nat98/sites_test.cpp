// The network site tables: box centres, the 1998 table byte for byte on a short list, the 2001
// region lines, failed list lines and a missing list.
#include "figures/nat98/sites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "figures/nat98/nat98_data.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"

namespace {

namespace fs = std::filesystem;
using testsupport::lines_of;
using testsupport::messages;

TEST(Nat98Box, CentreOfTheFiveDegreeBox) {
    const struct {
        double v, centre;
        bool positive;
    } cases[] = {{67.93, 67.5, true},   {-12.3, 12.5, false}, {-0.4, 2.5, false},
                 {179.99, 177.5, true}, {0.0, 2.5, true},     {5.0, 7.5, true},
                 {-5.0, 7.5, false},    {4.99, 2.5, true},    {-179.9, 177.5, false}};
    for (const auto& c : cases) {
        const nat98::BoxCentre b = nat98::box_centre(c.v);
        EXPECT_DOUBLE_EQ(b.centre, c.centre) << c.v;
        EXPECT_EQ(b.positive, c.positive) << c.v;
    }
}

class Nat98Sites : public testsupport::SetPage {
  protected:
    Nat98Sites()
        : SetPage("nat98sites", core::Program::sylvor, {"raw/hug", "treerings/ivrels", "a/b/nat98"},
                  nat98::reset) {}
    static void list(const std::string& name, const std::vector<std::string>& sites) {
        std::ofstream f("../../raw/hug/" + name);
        for (int i = 1; i <= 7; ++i)
            f << "header " << i << "\n";
        for (const std::string& s : sites)
            f << s << "\n";
    }
    static void touch(const std::string& file) { std::ofstream("../../treerings/ivrels/" + file) << "x\n"; }
    // A 1998 site line: code (9 columns as written), longitude and latitude fields as written.
    static std::string site98(const std::string& code, const std::string& lon, const std::string& lat) {
        return std::string(33, '.') + code + std::string(8, ' ') + lon + lat;
    }
};

// A short list: its sites with their files and boxes (implied decimals, a code with a leading
// blank kept as read but looked up trimmed), a line that fails, then blank lines for every site
// the list does not reach, after one message.
TEST_F(Nat98Sites, Table1998ByteForByte) {
    touch("abc01.raw");
    touch("abc01.mxd");
    touch("abc01.pth");
    touch("pp02.pth");
    touch("ab123.raw");
    list("b98sens_site.txt",
         {site98("abc01    ", "  -12.30", "     67.93"), site98("pp02     ", "   -0040", "      1230"),
          site98(" ab123   ", "  179.99", "      0.00"), site98("bad04    ", "  12.x  ", "     50.00"),
          site98("ok05     ", "    0.00", "    -12.30")});
    answer(2); // Read2 of the 4th site; the list ending
    nat98::sit_1998();
    EXPECT_EQ(gfx::test::texts_with("Read2 ../../raw/hug/b98sens_site.txt fail err =").size(), 1u);
    EXPECT_EQ(messages(), std::vector<std::string>{"../../raw/hug/b98sens_site.txt ends before its sites"});
    const auto t = lines_of("../../raw/hug/site1998.prn");
    ASSERT_EQ(t.size(), 8u + 314u);
    const std::string blank =
        "  " + std::string(9, ' ') + "  " + std::string(12, ' ') + "  T" + std::string(11, ' ');
    EXPECT_EQ(t[0], "esib    6");
    EXPECT_EQ(t[1], "esib    1  abc01      raw mxd pth   T67.5N 12.5W");
    EXPECT_EQ(t[2], "esib    2  pp02               pth   T12.5N  2.5W");
    EXPECT_EQ(t[3], "esib    3   ab123     raw           T 2.5N177.5E");
    EXPECT_EQ(t[4], "esib    4" + blank);
    EXPECT_EQ(t[5], "esib    5  ok05                     T12.5S  2.5E");
    EXPECT_EQ(t[6], "esib    6" + blank);
    EXPECT_EQ(t[7], "csib   31");
    EXPECT_EQ(t[8], "csib    1" + blank);
    int regions = 0;
    for (const std::string& l : t)
        regions += l.size() == 9 ? 1 : 0;
    EXPECT_EQ(regions, 8);
    EXPECT_EQ(t.back(), "swna   53" + blank);
}

// The 2001 list's region line: the table's line, and after it a difference line only when the
// list's code or count differs.
TEST_F(Nat98Sites, Table2001DifferenceLine) {
    for (const int listed : {48, 47}) {
        SCOPED_TRACE(listed);
        std::vector<std::string> sites = {"NWNA  26"};
        for (int i = 1; i <= 26; ++i)
            sites.push_back(std::string(26, ' ') + "nw" + std::to_string(100 + i) + "    " +
                            std::string(8, ' ') + "  -120.0" + "      60.0");
        sites.push_back("WNA " + std::string(listed == 48 ? "  48" : "  47"));
        list("b01abd_site.txt", sites);
        answer(1); // the list ends in WNA
        gfx::erase();
        nat98::sit_2001();
        const auto t = lines_of("../../raw/hug/site2001.prn");
        ASSERT_GE(t.size(), 30u);
        EXPECT_EQ(t[0], "NWNA   26");
        EXPECT_EQ(t[1], "NWNA    1  nw101                    T62.5N122.5W");
        EXPECT_EQ(t[27], "WNA    48");
        if (listed == 48) {
            EXPECT_TRUE(t[28].starts_with("WNA     1  ")) << t[28];
            EXPECT_EQ(t.size(), 9u + 389u);
        } else {
            EXPECT_EQ(t[28], "WNA   47  WNA   48");
            EXPECT_EQ(t.size(), 10u + 389u);
        }
        EXPECT_EQ(t.back().substr(0, 9), "ESIB   36");
    }
}

// Without the list: the reader's message, the set's end message, and the old table stays.
TEST_F(Nat98Sites, MissingListKeepsTheOldTable) {
    std::ofstream("../../raw/hug/site1998.prn") << "old\n";
    answer(2);
    nat98::sit_1998();
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/hug/b98sens_site.txt' - Does not exist",
                                                    "Network data missing - study ended"}));
    EXPECT_EQ(lines_of("../../raw/hug/site1998.prn"), std::vector<std::string>{"old"});
}

} // namespace
