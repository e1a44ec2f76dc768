// The regional chronology files: hugcrn's three files per region from the site raw files,
// ulvocrn's file from the index chronologies, a site whose file is missing, and the largest
// region of the 1998 table.
#include "figures/nat98/regional.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

std::vector<std::string> all_folders() {
    std::vector<std::string> d = {"treerings/ivrels", "treerings/WSL/INDICES/CHRONOS", "a/b/nat98"};
    for (const auto c : nat98::kCodes98)
        d.push_back("raw/hug/" + core::rtrim(c));
    return d;
}

class Nat98Regional : public testsupport::SetPage {
  protected:
    Nat98Regional() : SetPage("nat98reg", core::Program::sylvor, all_folders(), nat98::reset) {}

    // The 1998 site table with the given codes per region (regions not given have no sites).
    static void table(const std::vector<std::vector<std::string>>& regions) {
        std::ofstream f("../../raw/hug/site1998.prn");
        for (std::size_t k = 0; k < nat98::kCodes98.size(); ++k) {
            const auto codes = k < regions.size() ? regions[k] : std::vector<std::string>{};
            f << nat98::kCodes98[k] << core::fmt_i(static_cast<int>(codes.size()), 5) << "\n";
            int i = 0;
            for (const std::string& c : codes)
                f << nat98::kCodes98[k] << core::fmt_i(++i, 5) << "  " << core::pad(c, 9)
                  << "  raw mxd pth   T67.5N 12.5E\n";
        }
    }
    // A site's raw files: `trees` series of `years` rings from 1901, widths and densities
    // (thousandths) varying with the year and the tree.
    static void site(const std::string& code, int trees, int years, bool mxd = true) {
        std::string raw, den;
        for (int t = 1; t <= trees; ++t) {
            std::vector<int> w, d;
            for (int i = 0; i < years; ++i) {
                w.push_back(800 + 300 * ((i * 7 + t * 3) % 5) - 4 * i);
                d.push_back(600 + 40 * ((i * 3 + t) % 4));
            }
            const std::string name = code.substr(0, 5) + std::to_string(t);
            raw += fixtures::tucson(name, 1901, w, -9999);
            den += fixtures::tucson(name, 1901, d, -9999);
        }
        fixtures::write_file("../../treerings/ivrels/" + code + ".raw", raw);
        if (mxd)
            fixtures::write_file("../../treerings/ivrels/" + code + ".mxd", den);
    }
    // Reads a regional file into the emptied bank.
    static void read_back(const std::string& file) {
        icf = 0;
        crcsutil::read_index(file, kSlots);
    }
    static std::vector<std::string> labels() {
        std::vector<std::string> l;
        for (int s = 1; s <= icf; ++s)
            l.push_back(core::rtrim(wnam(s)));
        return l;
    }
};

// Two regions: per file 2n chronologies, TRW then MXD in site order, the first written replaces
// the old file; a missing density file keeps its site's place as a missing chronology.
TEST_F(Nat98Regional, HugcrnWritesEachRegionsThreeFiles) {
    table({{"aa01", "aa02"}, {"bb01"}});
    site("aa01", 3, 60);
    site("aa02", 2, 45, false);
    site("bb01", 2, 50);
    std::ofstream("../../raw/hug/esib/hugsf0.crn") << "old\n";
    cf = 7;
    answer(1); // aa02.mxd does not exist
    nat98::hugcrn();
    EXPECT_EQ(gfx::test::pending(), 0); // the reader's box; the page is cleared after each region
    EXPECT_EQ(cf, 7);
    std::vector<std::string> texts;
    for (const char* v : {"hugsf0.crn", "sp80sf0.crn", "sp80sf1.crn"}) {
        SCOPED_TRACE(v);
        read_back(std::string("../../raw/hug/esib/") + v);
        EXPECT_EQ(labels(), (std::vector<std::string>{"aa01.trw", "aa02.trw", "aa01.mxd", "aa02.mxd"}));
        EXPECT_EQ(cfy(1), 1901);
        EXPECT_EQ(cly(1), 1960);
        EXPECT_EQ(cfy(2), 1901);
        EXPECT_EQ(cly(2), 1945);
        EXPECT_EQ(num(1, 1), 3);
        EXPECT_EQ(num(1, 2), 2);
        // The missing density file: its place kept, without a value.
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(okc(r, 4), 0);
        read_back(std::string("../../raw/hug/csib/") + v);
        EXPECT_EQ(labels(), (std::vector<std::string>{"bb01.trw", "bb01.mxd"}));
        texts.push_back(fixtures::slurp(std::string("../../raw/hug/esib/") + v));
    }
    EXPECT_FALSE(texts[0].starts_with("old"));
    EXPECT_NE(texts[0], texts[1]);
    EXPECT_NE(texts[1], texts[2]);
    EXPECT_FALSE(fs::exists("../../raw/hug/wsib/hugsf0.crn"));
}

// The 1998 table's largest region, 72 sites: 144 chronologies a file.
TEST_F(Nat98Regional, SeventyTwoSitesFillTheirFiles) {
    std::vector<std::string> seur;
    for (int i = 1; i <= 72; ++i) {
        seur.push_back("se" + std::to_string(100 + i));
        site(seur.back(), 1, 25);
    }
    table({{}, {}, {}, {}, seur});
    nat98::hugcrn();
    EXPECT_TRUE(messages().empty());
    read_back("../../raw/hug/seur/sp80sf1.crn");
    ASSERT_EQ(icf, 144);
    EXPECT_EQ(core::rtrim(wnam(72)), "se172.trw");
    EXPECT_EQ(core::rtrim(wnam(144)), "se172.mxd");
}

// A missing regional folder skips its region after one message; a missing table ends the study.
TEST_F(Nat98Regional, MissingFolderAndTable) {
    table({{"aa01"}, {"bb01"}});
    site("aa01", 2, 30);
    site("bb01", 2, 30);
    fs::remove_all("../../raw/hug/esib");
    answer(1);
    nat98::hugcrn();
    EXPECT_EQ(gfx::test::pending(), 0); // one box
    EXPECT_TRUE(fs::exists("../../raw/hug/csib/hugsf0.crn"));

    fs::remove("../../raw/hug/site1998.prn");
    gfx::erase();
    answer(2);
    nat98::ulvocrn();
    EXPECT_EQ(messages(), (std::vector<std::string>{"'../../raw/hug/site1998.prn' - Does not exist",
                                                    "Network data missing - study ended"}));
}

// An index chronology: "(12X,2I4,8X,F4.0,20X,F4.0)" lines, then year 9999.
std::string hci(const std::string& code, int first, const std::vector<int>& depth,
                const std::vector<int>& mxd, const std::vector<int>& trw) {
    std::string s;
    for (std::size_t i = 0; i < depth.size(); ++i)
        s += core::pad(code, 12) + core::fmt_i(first + static_cast<int>(i), 4) + core::fmt_i(depth[i], 4) +
             std::string(8, ' ') + core::fmt_i(mxd[i], 4) + std::string(20, ' ') + core::fmt_i(trw[i], 4) +
             "\n";
    return s + core::pad(code, 12) + "9999\n";
}

// 120 year lines give 120 rows; -999 in one column marks that slot's year alone; the file gives
// back the index values in their own units; a missing index file gives a missing chronology.
TEST_F(Nat98Regional, UlvocrnConvertsTheIndexChronologies) {
    table({{"aa01", "aa02", "aa03"}});
    std::vector<int> depth, mxd, trw;
    for (int i = 0; i < 120; ++i) {
        depth.push_back(3 + i % 4);
        mxd.push_back(80 + (i * 7) % 40);
        trw.push_back(700 + (i * 37) % 600);
    }
    mxd[10] = -999;
    trw[20] = -999;
    const std::string dir = "../../treerings/WSL/INDICES/CHRONOS/";
    fixtures::write_file(dir + "aa01.HCI", hci("aa01", 1801, depth, mxd, trw));
    fixtures::write_file(dir + "aa03.HCI", hci("aa03", 1850, {5, 6}, {90, 91}, {1100, 900}));
    answer(1);
    nat98::ulvocrn();
    EXPECT_EQ(messages(), std::vector<std::string>{dir + "/aa02.HCI not exist"});
    // The slots as converted: TRW in 1..3, MXD in 4..6.
    EXPECT_EQ(cyr(1), 120);
    EXPECT_EQ(cyr(4), 120);
    EXPECT_EQ(cly(1), 1920);
    EXPECT_EQ(num(11, 4), 0);
    EXPECT_EQ(num(11, 1), depth[10]);
    EXPECT_EQ(num(21, 1), 0);
    EXPECT_EQ(num(21, 4), depth[20]);
    EXPECT_DOUBLE_EQ(crn(1, 4), 0.80);
    EXPECT_DOUBLE_EQ(crn(1, 1), 0.700);
    for (const int s : {2, 5}) {
        EXPECT_EQ(cfy(s), 1990);
        EXPECT_EQ(cly(s), 1999);
    }

    read_back("../../raw/hug/esib/ulvo.crn");
    ASSERT_EQ(icf, 6);
    EXPECT_EQ(labels(), (std::vector<std::string>{"aa01 TRW", "aa02 TRW", "aa03 TRW", "aa01 MXD", "aa02 MXD",
                                                  "aa03 MXD"}));
    // The reader keeps thousandths of what the file holds: TRW thousandths, MXD hundredths.
    for (int r = 1; r <= 120; ++r) {
        const auto i = static_cast<std::size_t>(r - 1);
        EXPECT_EQ(okc(r, 1), r == 21 ? 0 : 1) << r;
        EXPECT_EQ(okc(r, 4), r == 11 ? 0 : 1) << r;
        if (r != 21) {
            EXPECT_EQ(std::lround(crn(r, 1) * 1000), trw[i]) << r;
            EXPECT_EQ(num(r, 1), depth[i]) << r;
        }
        if (r != 11) {
            EXPECT_EQ(std::lround(crn(r, 4) * 1000), mxd[i]) << r;
        }
    }
    // aa02 is missing: not aa01's values but a chronology without a value.
    for (const int s : {2, 5})
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(okc(r, s), 0);
    EXPECT_EQ(cfy(3), 1850);
    EXPECT_EQ(std::lround(crn(2, 6) * 1000), 91);
}

} // namespace
