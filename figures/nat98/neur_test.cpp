// The northern European site chronologies: the six files of entries 9 and 10 from the site list,
// the file each plot entry draws, the bank aligned on the earliest year, and the stacked plot.
#include "figures/nat98/neur.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "utils/index_file.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::messages;

class Nat98Neur : public testsupport::SetPage {
  protected:
    Nat98Neur()
        : SetPage("nat98neur", core::Program::sylvor, {"raw/neur", "raw/mxd", "a/b/nat98"}, nat98::reset) {}

    // The site list of 46 sites in the group table's counts, stems `stem(k)`; each site's raw
    // files hold 4 trees of 40 rings from 1901 (the density file left out for `no_mxd`).
    static std::vector<std::string> list(int no_mxd = 0) {
        std::vector<std::string> paths;
        std::ofstream f("../../raw/neur/sites.fil");
        int k = 0;
        for (const auto& g : nat98::kNeurTable) {
            f << core::fmt_i(g.sites, 2) << "\n";
            for (int i = 0; i < g.sites; ++i) {
                ++k;
                const std::string stem = k == 1   ? "abisko"
                                         : k == 2 ? "averyveryverylongname"
                                                  : "s" + std::to_string(k);
                paths.push_back("../../raw/mxd/" + stem + ".raw");
                f << paths.back() << "\n";
                std::string raw, den;
                for (int t = 1; t <= 4; ++t) {
                    std::vector<int> w, d;
                    for (int y = 0; y < 40; ++y) {
                        w.push_back(800 + 300 * ((y * 7 + t * 3 + k) % 5) - 6 * y);
                        d.push_back(600 + 40 * ((y * 3 + t + k) % 4));
                    }
                    raw += fixtures::tucson("t" + std::to_string(t), 1901, w, -9999);
                    den += fixtures::tucson("t" + std::to_string(t), 1901, d, -9999);
                }
                fixtures::write_file("../../raw/mxd/" + stem + ".raw", raw);
                if (k != no_mxd)
                    fixtures::write_file("../../raw/mxd/" + stem + ".mxd", den);
            }
        }
        return paths;
    }
    static void read_back(const std::string& file) {
        icf = 0;
        crcsutil::read_index(file, kSlots);
    }
    // A file of 92 chronologies: chronology c from first(c) to 1990, value value(c), depth 5.
    template <class First, class Value>
    static void crn_file(const std::string& name, First first, Value value) {
        append = 0;
        for (int c = 1; c <= 92; ++c) {
            cf = c;
            cfy(c) = first(c);
            cly(c) = 1990;
            cyr(c) = 1990 - first(c) + 1;
            for (int r = 1; r <= cyr(c); ++r) {
                crn(r, c) = value(c);
                num(r, c) = 5;
                okc(r, c) = 1;
            }
            study::set_label(c, "c" + std::to_string(c));
            stand::write_index(name);
            append = 1;
        }
        append = 0;
        cf = 1;
        icf = 0;
    }
    // Page position of a user position in the plot's axis system (x 1620-1994, y 0.2 to 9 s).
    static double px(double year) { return 200 + (year - 1620) / (1994 - 1620) * 2600; }
    static double py(double v, double s) { return 1800 - (v - 0.2) / (9 * s - 0.2) * 1600; }
    // The earliest x of the lines in colour `colour` at the page height y.
    static double first_x(int colour, double y) {
        double x = 1e9;
        for (const auto& l : gfx::test::lines())
            if (l.colour == colour && std::abs(l.y1 - y) < 0.5 && std::abs(l.y2 - y) < 0.5)
                x = std::min({x, l.x1, l.x2});
        return x;
    }
};

// Entry 9 then entry 10: six files of 92 chronologies (TRW, then MXD, in list order), labelled
// from the path's 15th character (at most 20), the first file replacing an older one; a missing
// density file keeps its place as a missing chronology.
TEST_F(Nat98Neur, SixFilesOfNinetyTwo) {
    list(3);
    std::ofstream("nat98/neurhugsf0.crn") << "old\n";
    cf = 7;
    answer(2); // s3.mxd does not exist, once per entry
    nat98::neur_crns(9);
    nat98::neur_crns(10);
    EXPECT_EQ(messages(), (std::vector<std::string>(2, "'../../raw/mxd/s3.mxd' - Does not exist")));
    EXPECT_EQ(cf, 7);
    EXPECT_EQ(core::rtrim(cnam(47)), "../../raw/mxd/abisko.mxd");
    std::vector<std::string> texts;
    for (const char* f : nat98::kNeurFiles) {
        SCOPED_TRACE(f);
        read_back(f);
        ASSERT_EQ(icf, 92);
        EXPECT_EQ(core::rtrim(wnam(1)), "abisko.raw");
        EXPECT_EQ(core::rtrim(wnam(2)), "averyveryverylongnam");
        EXPECT_EQ(core::rtrim(wnam(46)), "s46.raw");
        EXPECT_EQ(core::rtrim(wnam(47)), "abisko.mxd");
        EXPECT_EQ(cfy(1), 1901);
        EXPECT_EQ(cly(92), 1940);
        EXPECT_EQ(num(1, 1), 4);
        for (int r = 1; r <= 10; ++r)
            EXPECT_EQ(okc(r, 49), 0);
        texts.push_back(fixtures::slurp(f));
    }
    EXPECT_FALSE(texts[0].starts_with("old"));
    EXPECT_NE(texts[0], texts[2]);
    EXPECT_NE(texts[2], texts[4]);
}

// A missing list ends the study with the set's message; nothing is written.
TEST_F(Nat98Neur, MissingList) {
    answer(2);
    nat98::neur_crns(9);
    testsupport::expect_ended("Network", "../../raw/neur/sites.fil", "nat98/neurhugsf0.crn", [] {});
}

// Entries 14 to 25 and their files: the method and signal-free choice repeat every 6 entries.
TEST(Nat98NeurFiles, EntryToFile) {
    const std::pair<int, const char*> cases[] = {
        {14, "nat98/neurhugsf0.crn"},  {15, "nat98/neurhugsf1.crn"},  {16, "nat98/neurs20sf0.crn"},
        {19, "nat98/neurs100sf1.crn"}, {20, "nat98/neurhugsf0.crn"},  {21, "nat98/neurhugsf1.crn"},
        {24, "nat98/neurs100sf0.crn"}, {25, "nat98/neurs100sf1.crn"},
    };
    for (const auto& [entry, file] : cases)
        EXPECT_EQ(nat98::site_file(entry), file) << entry;
}

// The bank aligned on the earliest first year; the plot draws from 1620 or a later first year,
// each group one unit (TRW) above the last, its label at 0.6 above the group's base.
TEST_F(Nat98Neur, AlignedBankAndTrwPlot) {
    crn_file(
        "nat98/neurhugsf1.crn", [](int c) { return c == 1   ? 1500
                                                   : c == 2 ? 1800
                                                            : 1700; },
        [](int c) {
            return c == 1 ? 1.0 : c == 2 ? 1.5 : c == 92 ? 1.2 : 0.8;
        });
    nat98::site_plot(15);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(core::rtrim(cnam(1)), "nat98/neurhugsf1.crn");
    ASSERT_EQ(icf, 92);
    EXPECT_EQ(nat98::data.site_f, 1500);
    EXPECT_EQ(nat98::data.site_l, 1990);
    EXPECT_EQ(cfy(1), 1);
    EXPECT_EQ(cly(1), 491);
    EXPECT_EQ(cfy(2), 301);
    EXPECT_EQ(cly(2), 491);
    EXPECT_EQ(num(300, 2), 0);
    EXPECT_EQ(num(301, 2), 5);
    EXPECT_DOUBLE_EQ(crn(301, 2), 1.5);

    gfx::erase();
    nat98::site_plotd(15);
    EXPECT_NEAR(first_x(12, py(1.0, 1)), px(1620), 0.5); // from 1500: drawn from 1620
    EXPECT_NEAR(first_x(12, py(1.5, 1)), px(1800), 0.5); // from 1800
    EXPECT_NEAR(first_x(8, py(7 + 0.8, 1)), 1e9, 0.5);   // group 2 lies around 2, not 8
    EXPECT_NEAR(first_x(8, py(1 + 0.8, 1)), px(1700), 0.5);
    EXPECT_NEAR(first_x(13, py(7 + 0.8, 1)), px(1700), 0.5); // group 8 around 8
    const auto* others = gfx::test::find_text("others");
    const auto* scannpy = gfx::test::find_text("scannpy");
    ASSERT_NE(others, nullptr);
    ASSERT_NE(scannpy, nullptr);
    EXPECT_NEAR(others->y, py(0.6, 1), 1);
    EXPECT_NEAR(scannpy->y, py(7.6, 1), 1);
    EXPECT_EQ(scannpy->colour, 13);
    EXPECT_NE(gfx::test::find_text("nat98/neurhugsf1.crn"), nullptr);

    // The MXD half (entry 21): chronology 92 is site 46's, in group 8 at 0.4 x 8 - 1 + 1.2.
    gfx::erase();
    nat98::site_plotd(21);
    EXPECT_NEAR(first_x(13, py(-0.6 + 7 * 0.4 + 1.2, 0.4)), px(1700), 0.5);
    EXPECT_NEAR(first_x(12, py(-0.6 + 1.0, 0.4)), 1e9, 0.5); // TRW chronology 1 not drawn
}

// Each group's label stands just under its own curves, in TRW (step 1) and MXD (step 0.4) alike:
// group g's indices of 0.8 lie at g s - 0.2, its label at (g - 0.4) s, in MXD (g - 0.3) s, the
// other groups' curves a whole step away; no grid line, tick or frame edge meets a label.
TEST_F(Nat98Neur, GroupLabelsBesideTheirOwnCurves) {
    crn_file(
        "nat98/neurhugsf1.crn", [](int) { return 1700; }, [](int) { return 0.8; });
    nat98::site_plot(15);
    ASSERT_TRUE(nat98::data.site_ready);
    for (const auto& [entry, s, under] : {std::tuple{15, 1.0, 0.4}, std::tuple{21, 0.4, 0.3}}) {
        SCOPED_TRACE(entry);
        gfx::erase();
        nat98::site_plotd(entry);
        int g = 0;
        for (const auto& grp : nat98::kNeurTable) {
            ++g;
            SCOPED_TRACE(grp.label);
            const auto* label = gfx::test::find_text(grp.label);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->colour, grp.colour);
            EXPECT_NEAR(label->y, py((g - under) * s, s), 1);
            EXPECT_EQ(testsupport::lines_touching(*label, testsupport::grid_or_tick),
                      std::vector<std::string>{});
            EXPECT_GT(label->y, 200); // in the frame, clear of the year labels under it
            EXPECT_LT(label->y + 11, 1800);
            EXPECT_NEAR(first_x(grp.colour, py(g * s - 0.2, s)), px(1700), 0.5);
        }
    }
}

// A missing file (no 92 chronologies) ends the study after the reader's message and its own;
// the plot then draws nothing, not the bank of an earlier plot.
TEST_F(Nat98Neur, PlotWithoutNinetyTwoChronologies) {
    crn_file(
        "nat98/neurs20sf0.crn", [](int) { return 1900; }, [](int) { return 1.0; });
    nat98::site_plot(16);
    ASSERT_TRUE(nat98::data.site_ready);
    answer(2);
    nat98::site_plot(15);
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().back(), "nat98/neurhugsf1.crn holds 0 chronologies, not 92 - study ended");
    EXPECT_FALSE(nat98::data.site_ready);
    gfx::erase();
    nat98::site_plotd(15);
    EXPECT_TRUE(gfx::test::lines().empty());
}

} // namespace
