#include "compare/menu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/operations.h"
#include "compare/plots.h"
#include "compare/tables.h"
#include "core/message.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/crn_write.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/compare_setup.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace {

using namespace detdata;
using testsupport::add_met;

std::string fmtv(int v) {
    std::string t = std::to_string(v);
    return std::string(5 - t.size(), ' ') + t;
}
std::string fmtv4(int v) {
    std::string t = std::to_string(v);
    return std::string(4 - t.size(), ' ') + t;
}

// clim.fil naming clim1T.met, a climate series of the years first .. last, and crns.crn with one
// chronology, SiteA, of 1900 to 2009.
void write_pair(int first, int last) {
    std::ofstream("clim.fil") << "clim1T.met\n";
    std::ofstream m("clim1T.met");
    m << std::string(56, ' ') << first << last << "\n";
    for (int y = first; y <= last; ++y) {
        m << y;
        for (int k = 1; k <= 12; ++k)
            m << fmtv(static_cast<int>(100 + 30 * std::sin(y * 0.7 + k)));
        m << '\n';
    }
    std::ofstream c("crns.crn");
    c << std::string(20, ' ') << "SiteA\n";
    for (int d = 1900; d <= 2000; d += 10) {
        c << "SiteA " << d;
        for (int i = 0; i < 10; ++i)
            c << fmtv4(900 + ((d + i) * 37) % 200) << "  5";
        c << '\n';
    }
}

class CompareMenu : public testsupport::ComparePage {
  protected:
    CompareMenu() : ComparePage("cmenu") {}
    template <class F> static int add_crn(const std::string& name, int f, int n, F val) {
        return testsupport::add_crn(name, f, n, val, 3);
    }
    // A save of the chronology in hand (of the entry "oak.rwl") as `stem`.crn in `dir`, appended
    // to the file there or replacing it.
    static stand::CrnSave chron_save(const std::string& dir, const std::string& stem, bool append) {
        stand::CrnSave save;
        save.dir = dir;
        save.stem = stem;
        save.append = append;
        save.chron = true;
        save.entry = "oak.rwl";
        return save;
    }
    // An empty climate list, and a chronology of 60 years from 1801 in hand (column 12 of the
    // chronologies in hand, 12 series a year): what the saves of these tests write.
    static void chronology_in_hand() {
        std::ofstream("clim.fil") << "";
        xfy = 1801;
        xyr = 60;
        for (int i = 1; i <= xyr; ++i) {
            xcrn(i, 12) = 1.0 + 0.25 * std::sin(i * 0.9);
            xnum(i, 12) = 12;
        }
    }
};

TEST_F(CompareMenu, DisplayPeriodAndClamps) {
    add_met("T", 1901, 100, [](int y) { return std::sin(y); });
    add_crn("C", 1980, 40, [](int y) { return std::cos(y); });
    int top = 1, bottom = 1;
    zibprocs::dsfyly(top, bottom); // overlap 1980-2000: 31 years ending at 2000
    EXPECT_EQ(chrondata::dsfy, 1970);
    EXPECT_EQ(chrondata::dsly, 2000);
    EXPECT_EQ(core::rtrim(b(343).label), " 1970");
    // The period opens on years its fields take: one that would start before both series starts
    // at the earlier first year and runs 30 years where the series reach so far, else all of them.
    struct Open {
        int fa, la, fb, lb, dsfy, dsly;
    } const opens[] = {
        {1980, 2000, 1980, 2015, 1980, 2009}, // 31 years back from 2000 would start in 1970
        {1980, 2000, 1985, 2005, 1980, 2005}, // 26 years in all
        {1901, 2000, 1980, 2019, 1970, 2000}, // within: 31 years back from the common last year
    };
    for (const Open& o : opens) {
        detdata::mcf = detdata::icf = 0; // the stores emptied: each pair its first series
        add_met("T", o.fa, o.la - o.fa + 1, [](int y) { return std::sin(y); });
        add_crn("C", o.fb, o.lb - o.fb + 1, [](int y) { return std::cos(y); });
        zibprocs::dsfyly(top, bottom);
        EXPECT_EQ(chrondata::dsfy, o.dsfy) << o.fa;
        EXPECT_EQ(chrondata::dsly, o.dsly) << o.fa;
        const zibprocs::YearRange f = zibprocs::first_year_range(chrondata::dsly, o.fa, o.la, o.fb, o.lb),
                                  l = zibprocs::last_year_range(chrondata::dsfy, o.fa, o.la, o.fb, o.lb);
        EXPECT_TRUE(f.lo <= chrondata::dsfy && chrondata::dsfy <= f.hi) << o.fa;
        EXPECT_TRUE(l.lo <= chrondata::dsly && chrondata::dsly <= l.hi) << o.fa;
    }
    // typed first year: at most dsly - 29, at least the earlier first year (the fit's floor winning
    // where the ends cross, which the menu leaves to the year in force); where the two series
    // span fewer than 30 years, the period holds them all
    struct Span {
        int fa, la, fb, lb;
    };
    const auto first = [](int v, int dsly, Span s) {
        const zibprocs::YearRange r = zibprocs::first_year_range(dsly, s.fa, s.la, s.fb, s.lb);
        return stand::fit_low_wins(v, r.lo, r.hi);
    };
    const auto last = [](int v, int dsfy, Span s) {
        const zibprocs::YearRange r = zibprocs::last_year_range(dsfy, s.fa, s.la, s.fb, s.lb);
        return stand::fit_low_wins(v, r.lo, r.hi);
    };
    const Span wide{1901, 2000, 1980, 2019}, shorter{1970, 1990, 1970, 1990}, apart{1980, 2000, 1985, 2005};
    EXPECT_EQ(first(1990, 2000, wide), 1971);
    EXPECT_EQ(first(1800, 2000, wide), 1901);
    EXPECT_EQ(first(1950, 1920, wide), 1901); // floor wins
    EXPECT_EQ(first(1950, 2000, wide), 1950);
    EXPECT_EQ(last(1930, 1910, wide), 1939);
    EXPECT_EQ(last(2100, 1910, wide), 2019);
    EXPECT_EQ(last(2010, 2000, wide), 2029); // floor wins
    EXPECT_EQ(first(1975, 1990, shorter), 1970);
    EXPECT_EQ(last(1980, 1970, shorter), 1990);
    EXPECT_EQ(last(1990, 1970, shorter), 1990);
    EXPECT_EQ(last(2000, 1980, apart), 2005); // 26 years from 1980 to 2005
    EXPECT_EQ(zibprocs::period_least(1901, 2000, 1980, 2019), 30);
    EXPECT_EQ(zibprocs::period_least(1980, 2000, 1985, 2005), 26);
    EXPECT_EQ(zibprocs::period_least(1980, 2009, 1980, 2009), 30);
    EXPECT_EQ(zibprocs::period_least(1980, 2008, 1980, 2008), 29);
}

TEST_F(CompareMenu, KindSwitchingAndJournal) {
    int top = 1, bottom = 1;
    toplin = 0;
    botlin = 1;
    zibprocs::switch_kind(true, top, bottom); // top to climate while bottom shows climate 1
    EXPECT_EQ(toplin, 1);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(core::rtrim(b(348).label), " Met Data");
    zibprocs::switch_kind(true, top, bottom);
    EXPECT_EQ(toplin, 0);
    EXPECT_EQ(top, 1);
    botlin = 0;
    zibprocs::switch_kind(true, top, bottom);
    zibprocs::switch_kind(true, top, bottom); // back to index while bottom shows index 1
    EXPECT_EQ(top, 2);
}

TEST_F(CompareMenu, RunningCorrelationWindows) {
    toplin = 1;
    botlin = 0;
    for (int n : {19, 20, 30, 31}) {
        mcf = icf = 0;
        add_met("T", 1901, 100, [](int y) { return std::sin(y * 1.3); });
        add_crn("C", 2000 - n + 1, 100, [](int y) { return std::sin(y * 1.3); }); // shares n years
        chrondata::dsfy = 1000;
        chrondata::dsly = 3000;
        b(350).hi = 0;
        b(351).hi = 1;
        const chron::PlotPair pp = chron::plot_pair(1, 1);
        if (n == 19) {
            EXPECT_EQ(b(350).hi, 1); // forced line graph over the union
            EXPECT_EQ(pp.n, 100 + (100 - n));
            EXPECT_LT(pp.p, -2.0);
        } else {
            EXPECT_EQ(pp.n, n);
            EXPECT_EQ(b(351).hi, 1);
        }
        if (n == 20) {
            EXPECT_LT(pp.p, -2.0); // 20-29 years: no panel
        }
        // why there is no panel
        const std::string why[] = {
            "No correlation: 19 common years in 1000-3000, 30 needed; both series shown "
            "whole, the year fields keep 1000-3000",
            "No correlation: 20 common years in 1000-3000, 30 needed", ""};
        EXPECT_EQ(pp.why, why[n == 19 ? 0 : n == 20 ? 1 : 2]);
        if (n >= 30) {
            EXPECT_NEAR(chrondata::rrb(n + 2), 1.0, 1e-12);
            EXPECT_NEAR(chrondata::rrb(16 + 1), 1.0, 1e-12); // first window at its 16th year
            EXPECT_EQ(chrondata::rrb(15 + 1), 0.0);
            EXPECT_EQ(chrondata::rrb(17 + 1) != 0.0, n == 31);
        }
    }
}

TEST_F(CompareMenu, LineGraphAndPanelTitles) {
    toplin = 1;
    botlin = 0;
    add_met("T", 1901, 60, [](int y) { return std::sin(y * 1.3); });
    add_crn("C", 1901, 60, [](int y) { return std::sin(y * 1.3); });
    chrondata::dsfy = 1000;
    chrondata::dsly = 3000;
    b(350).hi = 1;
    b(351).hi = b(352).hi = 0;
    chron::plot_index(1, 1);
    // Graph boxes 200..2400 across; titles at tenths of the width, 40 above the box top
    // (350 for the graph, 1150 for the panel).
    struct Case {
        std::string text;
        int x, y, colour;
    } const cases[] = {{"Comparison of Normalised Indices", 425, 310, 15},
                       {"95% Significance", 1965, 1110, 7},
                       {"60 yr Correlation  1.00", 1305, 1110, 12},
                       {"Running  30yr Correlation", 425, 1110, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const gfx::test::Text* t = gfx::test::find_text(c.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->x, c.x);
        EXPECT_EQ(t->y, c.y);
        EXPECT_EQ(t->colour, c.colour);
    }
}

// The whole-period correlation counts the years both series have, not the period's years.
TEST_F(CompareMenu, CorrelationCaptionCountsThePairsUsed) {
    toplin = 1;
    botlin = 0;
    add_met("T", 1901, 60, [](int y) { return y >= 1910 && y <= 1914 ? -999.0 : std::sin(y * 1.3); });
    add_crn("C", 1901, 60, [](int y) { return std::sin(y * 1.3); });
    chrondata::dsfy = 1000;
    chrondata::dsly = 3000;
    b(350).hi = 1;
    b(351).hi = b(352).hi = 0;
    chron::plot_index(1, 1);
    EXPECT_NE(gfx::test::find_text("55 yr Correlation  1.00"), nullptr);
    EXPECT_EQ(gfx::test::find_text("60 yr Correlation  1.00"), nullptr);
}

// Without a panel the figure says why, where the panel would be: a constant series is named;
// series without a common year are counted as 0 years.
TEST_F(CompareMenu, MissingPanelSaysWhy) {
    toplin = 1;
    botlin = 0;
    add_met("T", 1901, 60, [](int y) { return std::sin(y * 1.3); });
    add_crn("Flat", 1901, 60, [](int) { return 1.0; });
    add_crn("Later", 2001, 60, [](int y) { return std::sin(y * 1.3); });
    chrondata::dsfy = 1901;
    chrondata::dsly = 1960;
    b(350).hi = 1;
    b(351).hi = b(352).hi = 0;
    chron::plot_index(1, 1);
    const gfx::test::Text* t = gfx::test::find_text("No correlation: Flat has no spread in 1901-1960");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->x, 200);
    EXPECT_EQ(t->y, 1150);
    EXPECT_EQ(gfx::test::find_text("95% Significance"), nullptr);
    gfx::erase();
    chron::plot_index(1, 2);
    EXPECT_NE(
        gfx::test::find_text("No correlation: 0 common years in 1901-1960, 30 needed; both series shown "
                             "whole, the year fields keep 1901-1960"),
        nullptr);
    // with a panel, no note
    add_met("T2", 1901, 60, [](int y) { return std::cos(y * 0.7); });
    toplin = botlin = 1;
    gfx::erase();
    chron::plot_index(1, 2);
    EXPECT_TRUE(gfx::test::texts_with("No correlation").empty());
    // the top series without spread is named too, as is one whose values are equal up to rounding
    toplin = 1;
    botlin = 0;
    const int level = add_met("Level", 1901, 60, [](int) { return 0.25; });
    const int round = add_crn("Round", 1901, 60, [](int y) { return 1.0 + 1e-13 * (y % 3); });
    const int wavy = add_crn("Wavy", 1901, 60, [](int y) { return std::cos(y * 0.9); });
    struct Flat {
        int top, bottom;
        std::string said;
    } const flat[] = {{level, wavy, "No correlation: Level has no spread in 1901-1960"},
                      {1, round, "No correlation: Round has no spread in 1901-1960"}};
    for (const Flat& f : flat) {
        b(350).hi = 1;
        b(351).hi = b(352).hi = 0;
        gfx::erase();
        chron::plot_index(f.top, f.bottom);
        EXPECT_NE(gfx::test::find_text(f.said), nullptr) << f.said;
        EXPECT_EQ(gfx::test::find_text("95% Significance"), nullptr) << f.said;
    }
}

// The chronology of the save menu's standard road (directory work, name crns) reads into the
// comparison menu when no crns.crn is in the folder; without either, the message says where the
// menu looked and how to name the file.
TEST_F(CompareMenu, ChronologySavedByTheSaveMenuLoads) {
    std::ofstream("clim.fil") << "";
    testsupport::Heard heard;
    gfx::test::keys(" "); // after the message
    click_button(340);    // Quit
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(),
              std::vector<std::string>{"No chronologies: none of crns.crn, work/crns.crn exists; save "
                                       "one with \"Save CRN\" (directory work, name crns) or "
                                       "copy it here as crns.crn"});
    EXPECT_EQ(icf, 0);

    dirc = "work";
    namc = "crns";
    xfy = 1801;
    xyr = 150;
    for (int i = 1; i <= xyr; ++i) {
        xcrn(i, 12) = 1.0 + 0.25 * std::sin(i * 0.9);
        xnum(i, 12) = i == 40 ? 0 : 12; // 1840 without trees
    }
    stand::CrnSave save = chron_save(dirc, namc, false);
    heard.clear();
    gfx::test::keys("  ");
    stand::save_crn(save);
    ASSERT_EQ(heard.said(), std::vector<std::string>{"Saved work/crns.crn: 1801-1950"});
    heard.clear();
    gfx::test::keys(" ");
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"No crns.crn in this folder: read work/crns.crn"});
    ASSERT_EQ(icf, 1);
    EXPECT_EQ(cfy(1), 1801);
    EXPECT_EQ(cly(1), 1950);
    for (int i = 1; i <= 150; ++i) {
        EXPECT_EQ(okc(i, 1), i == 40 ? 0 : 1) << i;
        if (i != 40) {
            EXPECT_NEAR(crn(i, 1), xcrn(i, 12), 0.0005) << i;
        }
    }
    // said once for the file as it stands: not at the next entry, again once it is saved anew
    icf = 0;
    heard.clear();
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_TRUE(heard.said().empty());
    EXPECT_EQ(icf, 1);
    icf = 0;
    xyr = 149;
    heard.clear();
    gfx::test::keys("  ");
    stand::save_crn(save);
    gfx::test::keys(" ");
    click_button(340);
    zibprocs::chron_menu();
    const std::vector<std::string> anew{"Saved work/crns.crn: 1801-1949",
                                        "No crns.crn in this folder: read work/crns.crn"};
    EXPECT_EQ(heard.said(), anew);
    EXPECT_EQ(cly(1), 1949);
    // a crns.crn in the folder comes first, and says nothing
    std::filesystem::copy_file("work/crns.crn", "crns.crn");
    heard.clear();
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_TRUE(heard.said().empty());
    EXPECT_EQ(icf, 1);
}

// The comparison reads the file the save wrote, under whatever name, when the index writers have
// since changed the save name (detdata::namc); the places looked are each named.
TEST_F(CompareMenu, ChronologySavedUnderAnotherNameLoads) {
    chronology_in_hand();
    struct Case {
        std::string dir, stem, file;
    } const cases[] = {{"work", "mine", "work/mine.crn"}, {".", "s", "s.crn"}};
    testsupport::Heard heard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        dirc = c.dir;
        namc = c.stem;
        stand::CrnSave save = chron_save(dirc, namc, false);
        gfx::test::keys("  ");
        stand::save_crn(save);
        ASSERT_TRUE(std::filesystem::is_regular_file(c.file));
        namc = "ca533"; // as an index save file leaves it
        heard.clear();
        gfx::test::keys(" ");
        click_button(340);
        zibprocs::chron_menu();
        EXPECT_EQ(heard.said(), std::vector<std::string>{"No crns.crn in this folder: read " + c.file});
        EXPECT_EQ(icf, 1);
        EXPECT_EQ(cfy(1), 1801);
        icf = 0;
        std::filesystem::remove(c.file);
        heard.clear();
        gfx::test::keys(" ");
        click_button(340);
        zibprocs::chron_menu();
        EXPECT_EQ(heard.said(),
                  std::vector<std::string>{"No chronologies: none of crns.crn, " + c.file +
                                           ", work/crns.crn exists; save one with \"Save CRN\" (directory "
                                           "work, name crns) or copy it here as crns.crn"});
        EXPECT_EQ(icf, 0);
    }
}

// A display year typed outside its range is brought to the nearer end, and said with the range;
// a stiffness outside the spline's limits is refused, as in Kesta's display menu, and said; a
// lone minus is an empty entry.
TEST_F(CompareMenu, TypedYearsOutsideTheirRangeAreSaid) {
    // A climate series and a chronology of 1900 to 2009: the first year runs from 1900 to 29
    // before the last year, 1980.
    write_pair(1900, 2009);
    testsupport::Heard heard;
    const auto type = [](int k, const char* keys) {
        click_button(k);
        gfx::test::keys(keys);
    };
    type(343, "3000\r ");
    type(343, "-\r");
    type(343, "1200\r ");
    cdsp = 40;
    type(345, "4\r ");
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"First Year 1900 to 1980: 3000 taken as 1980",
                                                      "First Year 1900 to 1980: 1200 taken as 1900",
                                                      "Spline Stiffness 5 to 9999 years: 4 not taken"}));
    EXPECT_EQ(chrondata::dsfy, 1900);
    EXPECT_EQ(cdsp, 40);
    EXPECT_EQ(core::rtrim(b(345).label), "  40");
    // The stiffness of the display menu's range (four digits, as the options file keeps it).
    heard.clear();
    type(345, "99999\r ");
    type(345, "9999\r");
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(), std::vector<std::string>{"Spline Stiffness 5 to 9999 years: 99999 not taken"});
    EXPECT_EQ(cdsp, 9999);
    EXPECT_EQ(gfx::test::pending(), 0);
}

// The display period follows the series the lines show: a line without a series (no climate
// file) takes the other line's span, and a line switched to the other store gives the period of
// the pair it then shows. Where no first year fits (series shorter than the 30 years the period
// keeps) none is taken: the year in force is kept, and said.
TEST_F(CompareMenu, DisplayPeriodFollowsTheLinesShown) {
    const auto crns = [](int first, int decades) {
        std::ofstream c("crns.crn");
        for (const char* site : {"SiteA", "SiteB"}) {
            c << std::string(20, ' ') << site << "\n";
            for (int d = first; d < first + 10 * decades; d += 10) {
                c << core::pad(site, 6) << d;
                for (int i = 0; i < 10; ++i)
                    c << fmtv4(900 + ((d + i) * 37) % 200) << "  5";
                c << '\n';
            }
            first += 100; // SiteB a century later
        }
    };
    std::ofstream("clim.fil") << "";
    crns(1700, 20); // SiteA 1700-1899, SiteB 1800-1999
    toplin = 1;
    botlin = 0;
    testsupport::Heard heard;
    click_button(343);
    gfx::test::keys("1750\r"); // within SiteA's 1700 to 29 before its last year
    click_button(348);         // top to index data: SiteB over SiteA
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(toplin, 0);
    // SiteB (1800-1999) over SiteA (1700-1899): their common years.
    EXPECT_EQ(chrondata::dsfy, 1800);
    EXPECT_EQ(chrondata::dsly, 1899);
    EXPECT_EQ(b(343).label, core::pad(" 1800", detdata::kLabel));
    EXPECT_EQ(b(344).label, core::pad(" 1899", detdata::kLabel));

    // Chronologies of 20 years: the period opens on their years and holds them all; the fields
    // take those years, and a year that would cut the period is taken at the end, said once with
    // what the period does.
    crns(1900, 2); // SiteA 1900-1919, SiteB 2000-2019
    toplin = 1;
    heard.clear();
    click_button(343);
    gfx::test::keys("1900\r");
    click_button(344);
    gfx::test::keys("1919\r");
    click_button(344);
    gfx::test::keys("1915\r ");
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{
                  "Last Year 1919 only (the two series span 20 years, 1900-1919, fewer than the "
                  "30 of a period: it holds them all): 1915 taken as 1919"}));
    EXPECT_EQ(chrondata::dsfy, 1900);
    EXPECT_EQ(chrondata::dsly, 1919);
    EXPECT_EQ(b(343).label, core::pad(" 1900", detdata::kLabel));
    EXPECT_EQ(gfx::test::pending(), 0);

    // A pair whose years leave no period within them (another top series chosen keeps the
    // period): no year fits, the year in force is kept, and said with the years there are.
    const zibprocs::YearRange r = zibprocs::first_year_range(1919, 1900, 1990, 1900, 1919);
    EXPECT_GT(r.lo, r.hi);
    EXPECT_EQ(r.lo_set, "within the 20 years from 1900, the earlier first year, to the Last Year 1919: "
                        "the period needs 30");
    const zibprocs::YearRange s = zibprocs::first_year_range(1985, 1970, 1990, 1970, 1990);
    EXPECT_GT(s.lo, s.hi);
    EXPECT_EQ(s.lo_set, "within the 16 years from 1970, the earlier first year, to the Last Year 1985: "
                        "the period needs all 21 years the two series span");
    // Each end's words where nothing fits: the other end past the series' years, or too near.
    struct Crossed {
        bool first;
        int other;
        int fa, la, fb, lb;
        const char* why;
    };
    for (const Crossed& c :
         {Crossed{true, 1890, 1900, 1990, 1900, 1919,
                  "between 1900, the earlier first year, and the Last Year 1890"},
          Crossed{false, 1995, 1900, 1990, 1900, 1919,
                  "between the First Year 1995 and 1990, the later last year"},
          Crossed{false, 1970, 1900, 1990, 1900, 1919,
                  "within the 21 years from the First Year 1970 to 1990, the later last year: the period "
                  "needs 30"},
          Crossed{true, 1900, 1900, 1990, 1900, 1919,
                  "within the 1 year from 1900, the earlier first year, to the Last Year 1900: the period "
                  "needs 30"},
          Crossed{false, 1990, 1970, 1990, 1970, 1990,
                  "within the 1 year from the First Year 1990 to 1990, the later last year: the period "
                  "needs all 21 years the two series span"},
          Crossed{false, 1975, 1970, 1990, 1970, 1990,
                  "within the 16 years from the First Year 1975 to 1990, the later last year: the period "
                  "needs all 21 years the two series span"}}) {
        const zibprocs::YearRange t = c.first ? zibprocs::first_year_range(c.other, c.fa, c.la, c.fb, c.lb)
                                              : zibprocs::last_year_range(c.other, c.fa, c.la, c.fb, c.lb);
        EXPECT_GT(t.lo, t.hi) << c.why;
        EXPECT_EQ(t.lo_set, c.why);
        EXPECT_EQ(t.hi_set, "");
    }
}

// The comparison opens its index series on the chronology the chronology save last wrote when
// it reads that file: appended after two others, the third; with another file in the folder,
// the first.
TEST_F(CompareMenu, OpensOnTheChronologyJustSaved) {
    chronology_in_hand();
    testsupport::Heard heard;
    stand::CrnSave save = chron_save("work", "crns", true);
    for (const char* entry : {"aaa.rwl", "bbb.rwl", "oak.rwl"}) {
        save.entry = entry;
        gfx::test::keys(" ");
        stand::save_crn(save);
    }
    ASSERT_EQ(heard.said().back(), "Saved work/crns.crn: 1801-1860, appended as chronology 3");
    gfx::test::keys(" ");
    click_button(340);
    zibprocs::chron_menu();
    ASSERT_EQ(icf, 3);
    EXPECT_EQ(core::rtrim(b(342).label), core::rtrim(wnam(3)));
    EXPECT_NE(wnam(3), wnam(1));

    std::filesystem::copy_file("work/crns.crn", "crns.crn"); // another file, read first
    std::filesystem::remove("work/crns.crn");
    icf = 0;
    click_button(340);
    zibprocs::chron_menu();
    ASSERT_EQ(icf, 3);
    EXPECT_EQ(core::rtrim(b(342).label), core::rtrim(wnam(1)));
}

// Over a chronology with a damaged line, which the readers pass over, the append is numbered as
// the readers read the file, and Chron's opens on it; after a stray year (2970 for 1910) no reader
// reaches it, which the save says, and Chron's opens on the file's first as without a save.
TEST_F(CompareMenu, OpensOnTheChronologyJustSavedAfterADamagedOne) {
    chronology_in_hand();
    const auto decade = [](const std::string& site, int year, const std::string& value) {
        std::string l = core::pad(site, 6) + std::to_string(year) + value + "  5";
        for (int k = 0; k < 9; ++k)
            l += "9990  0";
        return l + "\n";
    };
    // Its 1910 line damaged: the readers pass the chronology over, lines 1900 to 1920.
    const std::string bad = std::string(20, ' ') + "Bad\n" + decade("BAD", 1900, " 500") +
                            decade("BAD", 1910, " 5x0") + decade("BAD", 1920, " 520");
    const std::string good = std::string(20, ' ') + "Good\n" + decade("GOOD", 1900, " 500");
    std::filesystem::create_directory("work");
    stand::CrnSave save = chron_save("work", "crns", true);
    struct Case {
        std::string earlier, said;
        int read, opens; // chronologies the bank reads, the one Chron's opens on
    };
    const Case cases[] = {
        {bad + good, "Saved work/crns.crn: 1801-1860, appended as chronology 2", 2, 2},
        {good + decade("GOOD", 2970, " 510") + decade("GOOD", 1920, " 520"),
         "Saved work/crns.crn: 1801-1860, appended; the chronology readers stop before it at line 3 (year "
         "2970 "
         "where 1910 was due): mend that line, or save to a file of its own",
         1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        std::ofstream("work/crns.crn") << c.earlier;
        testsupport::Heard heard;
        gfx::test::keys(" ");
        stand::save_crn(save);
        ASSERT_FALSE(heard.said().empty());
        EXPECT_EQ(heard.said().back(), c.said);
        gfx::test::keys("     ");
        click_button(340);
        icf = 0;
        zibprocs::chron_menu();
        ASSERT_EQ(icf, c.read);
        EXPECT_EQ(core::rtrim(b(342).label), core::rtrim(wnam(c.opens)));
        EXPECT_EQ(core::rtrim(wnam(c.opens)), c.opens == 2 ? "oak." : "Good");
        gfx::test::clear_script();
    }
}

// The bank takes a file's first 120 chronologies: one appended as the 120th is the one the menu
// opens on; appended as the 121st no reader reaches it, and the menu opens on the file's first.
TEST_F(CompareMenu, OpensOnTheChronologyJustSavedUpToTheBanksLast) {
    chronology_in_hand();
    std::filesystem::create_directory("work");
    stand::CrnSave save = chron_save("work", "crns", true);
    for (const int before : {119, 120}) {
        SCOPED_TRACE(before);
        {
            std::ofstream crn("work/crns.crn");
            for (int k = 1; k <= before; ++k) {
                const std::string site = fmt::format("S{:03d}", k);
                crn << std::string(20, ' ') << site << "\n" << core::pad(site, 6) << "1900";
                for (int i = 0; i < 10; ++i)
                    crn << fmtv4(900 + 10 * i) << "  5";
                crn << "\n";
            }
        }
        testsupport::Heard heard;
        gfx::test::keys(" ");
        stand::save_crn(save);
        ASSERT_FALSE(heard.said().empty());
        EXPECT_TRUE(heard.said().back().starts_with(
            before == 119
                ? "Saved work/crns.crn: 1801-1860, appended as chronology 120"
                : "Saved work/crns.crn: 1801-1860, appended; the chronology readers take a file's first "
                  "120"))
            << heard.said().back();
        EXPECT_EQ(stand::file_data.saved_chron, before == 119 ? 120 : 0);
        gfx::test::keys("     ");
        click_button(340);
        icf = 0;
        zibprocs::chron_menu();
        ASSERT_EQ(icf, 120);
        const int opens = before == 119 ? 120 : 1;
        EXPECT_EQ(core::rtrim(b(342).label), core::rtrim(wnam(opens)));
        EXPECT_EQ(core::rtrim(wnam(opens)), before == 119 ? "oak." : "S001");
        gfx::test::clear_script();
    }
}

TEST_F(CompareMenu, FarApartSeriesDrawTheFrameAndAMessage) {
    std::vector<std::string> shown;
    core::set_message_display([&](const std::string& t) { shown.push_back(t); });
    toplin = 0;
    botlin = 0;
    add_crn("Old", -5000, 100, [](int y) { return std::sin(y); });
    add_crn("New", 5000, 100, [](int y) { return std::cos(y); });
    chrondata::dsfy = -9000;
    chrondata::dsly = 9000;
    chron::plot_index(1, 2);
    core::set_message_display({});
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_FALSE(gfx::test::lines().empty()); // the frame
}

TEST_F(CompareMenu, PanelRangeCriticalValueAndNearestPair) {
    struct Case {
        double r, lo, hi;
    };
    for (const Case& c : {Case{0.505, 0.001, 1.0}, Case{0.50, -0.25, 0.75}, Case{0.195, -0.25, 0.75},
                          Case{0.194, -0.5, 0.5}, Case{-0.195, -0.75, 0.25}, Case{-0.505, -1.0, 0.001}}) {
        double lo = 0, hi = 0;
        chron::rc_range(c.r, lo, hi);
        EXPECT_EQ(lo, c.lo) << c.r;
        EXPECT_EQ(hi, c.hi) << c.r;
    }
    EXPECT_NEAR(chron::crit95(100, 0.25), 0.254, 5e-4);
    EXPECT_NEAR(chron::crit95(3, 0.0), std::tanh(1.96), 1e-12); // neff raised to 4
    core::Vec1<double> x(3), y(3);
    x(1) = 0;
    y(1) = 0;
    x(2) = 1;
    y(2) = 1;
    x(3) = 1;
    y(3) = 1;
    EXPECT_EQ(chron::nearest_pair(x, y, 3, 0.9, 0.8), 2);
    EXPECT_EQ(chron::nearest_pair(x, y, 3, 0.1, 0.4), 1);
}

TEST_F(CompareMenu, SeriesMenuPicksPagesAndChooses) {
    for (int s = 1; s <= 360; ++s)
        add_met("M" + std::to_string(s), 1900, 40, [s](int y) { return std::sin(y * s); });
    int series = 1;
    gfx::test::click(1100, 480); // list: column 2, row 5
    click_button(384);           // next page: 121
    click_button(384);           // 211 (count - 149)
    click_button(384);           // stays 211
    click_button(383);           // back to 91
    click_button(370);           // High Pass
    gfx::test::click(250, 325);  // list: sccc 91 row 2 -> 93
    click_button(381);
    zibprocs::met_menu(series);
    EXPECT_EQ(series, 93);
    EXPECT_EQ(sccc, 91);
    // High Pass starts from no series: 66, shown under "Choose One", is not taken along
    ASSERT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 93);

    // High Pass: clicks 4, 9, 4 with series 2 shown leave 9 alone and the series number 4
    series = 2;
    click_button(370);
    gfx::test::click(250, 375); // entry 4
    gfx::test::click(250, 625); // 9
    gfx::test::click(250, 375); // 4 again
    click_button(381);
    zibprocs::met_menu(series);
    ASSERT_EQ(chs, 1);
    EXPECT_EQ(chc(1), 9);
    EXPECT_EQ(series, 4);

    // Select All then Unselect
    click_button(379);
    click_button(381);
    zibprocs::met_menu(series);
    EXPECT_EQ(chs, 360);
    EXPECT_EQ(core::rtrim(b(379).label), "Unselect");
}

// Load of a file that is no save table (a blank first line, a monthly climate file, a table
// whose first line heads no series 1): the error box, then the store as it was, its names listed.
TEST_F(CompareMenu, LoadOfAFileThatIsNoSaveTableKeepsTheStore) {
    const char* const bad[] = {
        "\n   1  1900  1901  a\n   1  1900  1901\n  1900    1.0\n  1901    2.0\n",
        "                                                        19012000\n1901  100  101\n",
        "   2  1900  1901  b\n   2  1900  1901\n  1900    1.0\n",
    };
    struct Kind {
        int load, field, ok, exit;
        const char* file; // as typed, and as the error box names it
    };
    const Kind kinds[] = {{378, 382, 380, 381, "bad.met"}, {441, 446, 444, 445, "bad.ind"}};
    for (const Kind& k : kinds)
        for (const char* text : bad) {
            SCOPED_TRACE(std::string(k.file) + " " + text);
            mcf = icf = 0;
            add_met("keptA", 1901, 30, [](int y) { return y * 0.5; });
            add_met("keptB", 1911, 30, [](int y) { return y * 0.25; });
            add_crn("keptC", 1700, 40, [](int) { return 1.0; });
            add_crn("keptD", 1720, 40, [](int) { return 0.75; });
            std::ofstream(k.file) << text;
            gfx::test::clear_script();
            click_button(k.load);
            click_button(k.field);
            gfx::test::keys(std::string(k.file).substr(0, 3) + "\r");
            // "Ok" moves to the row of the option armed.
            gfx::test::click((b(k.ok).x1 + b(k.ok).x2) / 2, (b(k.load).y1 + b(k.load).y2) / 2);
            // The script ends at the error box's wait, while the box is on the page.
            int series = 2;
            auto menu = [&] { k.load == 378 ? zibprocs::met_menu(series) : zibprocs::ind_menu(series); };
            EXPECT_THROW(menu(), gfx::test::ScriptEnded);
            const auto e = gfx::test::texts_with("fail err =");
            ASSERT_EQ(e.size(), 1u);
            EXPECT_TRUE(
                e[0].text.starts_with(std::string("Read1 ") + k.file + " fail err =    22: Invalid argument"))
                << e[0].text;
            EXPECT_EQ(mcf, 2);
            EXPECT_EQ(mnam(2), "keptB");
            EXPECT_DOUBLE_EQ(met(1, 2), 1911 * 0.25);
            EXPECT_EQ(icf, 2);
            EXPECT_EQ(wnam(1), "keptC");
            EXPECT_EQ(cfy(2), 1720);
            // Opened again, the menu lists the store's names.
            gfx::test::clear_script();
            click_button(k.exit);
            menu();
            EXPECT_NE(gfx::test::find_text(k.load == 378 ? "keptA" : "keptC"), nullptr);
        }
}

TEST_F(CompareMenu, ScriptedRunThroughTheMenu) {
    write_pair(1901, 2000);
    detdata::journal = 0;
    click_button(349);    // bottom to climate
    click_button(349);    // back to index
    click_button(348);    // top to index
    click_button(348);    // top to climate
    click_button(351);    // scatter
    click_button(356);    // Save Plot: ScatPlot.eps
    gfx::test::keys(" "); // after "Saved ScatPlot.eps"
    click_button(359);    // mark the nearest year
    click_button(352);    // pair sort
    click_button(356);    // CRNsort.eps
    gfx::test::keys(" ");
    click_button(350); // line graph
    click_button(356); // CRNplot.eps
    gfx::test::keys(" ");
    click_button(347); // journal on
    click_button(347); // journal off
    click_button(340); // Quit
    testsupport::Heard heard;
    zibprocs::chron_menu();
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Saved ScatPlot.eps", "Saved CRNsort.eps", "Saved CRNplot.eps"}));
    EXPECT_EQ(mcf, 12);
    EXPECT_EQ(icf, 1);
    for (const char* f : {"CRNplot.eps", "ScatPlot.eps", "CRNsort.eps"}) {
        ASSERT_TRUE(std::filesystem::exists(f)) << f;
        if (std::system("command -v gs >/dev/null 2>&1") == 0) {
            const std::string cmd =
                std::string("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=nullpage ") + f + " >gs.out 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << f;
        }
    }
    EXPECT_EQ(core::rtrim(b(347).label), "Off");
    EXPECT_EQ(core::rtrim(b(451).label), "Journal Off");
    EXPECT_EQ(toplin, 1);
    EXPECT_EQ(botlin, 0);
    EXPECT_EQ(chrondata::drawon, 0);

    // A later run: the figures are an earlier run's. "Save Plot" asks first and leaves the file
    // byte for byte; "Save Plot" again at once replaces it.
    stand::reset_warnings();
    for (const char* f : {"CRNplot.eps", "ScatPlot.eps", "CRNsort.eps"})
        fixtures::write_file(f, "earlier\n");
    click_button(356); // asked
    click_button(356); // replaced
    gfx::test::keys(" ");
    click_button(340);
    heard.clear();
    zibprocs::chron_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(heard.said().size(), 2u);
    const std::string ask = " exists (not written in this run): click Save Plot again to replace it";
    ASSERT_TRUE(heard.said()[0].ends_with(ask)) << heard.said()[0];
    const std::string file = heard.said()[0].substr(0, heard.said()[0].size() - ask.size());
    EXPECT_EQ(heard.said()[1], "Saved " + file);
    for (const char* f : {"CRNplot.eps", "ScatPlot.eps", "CRNsort.eps"})
        EXPECT_EQ(fixtures::slurp(f) == "earlier\n", f != file) << f;
}

} // namespace

namespace {

// The demo's comparison files: six chronologies, two climate files of twelve months, and the
// summer temperature following the chronologies' common signal.
TEST_F(CompareMenu, DemoFilesLoadAndCorrelate) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met", "Journal.prn"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_GE(icf, 6);
    EXPECT_EQ(mcf, 24);
    EXPECT_EQ(mnam(7), "climT.Jul");
    // July temperature (series 7) against the first chronology over 1901-2020
    toplin = 1;
    botlin = 0;
    chrondata::dsfy = 1901;
    chrondata::dsly = 2020;
    b(350).hi = 1;
    chron::plot_pair(7, 1);
    EXPECT_GT(chrondata::rrb(120 + 2), 0.4);
}

} // namespace

namespace {

// A 10000-year line graph is drawn from fewer points but keeps the curve's highest and lowest
// points (uniform values: every z-score lies inside the frame).
TEST_F(CompareMenu, LongCurvesKeepTheirExtremes) {
    toplin = botlin = 0;
    std::mt19937 g(4);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int s = 1; s <= 2; ++s)
        add_crn(s == 1 ? "One" : "Two", -7999, 10000, [&](int) { return u(g); });
    // the highest and lowest values inside one column, the highest first, away from its ends
    crn(5002, 1) = 1.2;
    crn(5004, 1) = -0.2;
    chrondata::dsfy = -7999;
    chrondata::dsly = 2000;
    const chron::PlotPair pp = chron::plot_pair(1, 2);
    double lo = 1e9, hi = -1e9;
    for (int i = 1; i <= pp.n; ++i) {
        lo = std::min(lo, pp.a(i));
        hi = std::max(hi, pp.a(i));
    }
    gfx::erase();
    chron::plot_index(1, 2);
    double ylo = 1e9, yhi = -1e9;
    int segs = 0;
    for (const auto& l : gfx::test::lines())
        if (l.colour == 12 && l.width == 4 && l.y1 != l.y2) {
            ++segs;
            ylo = std::min({ylo, l.y1, l.y2});
            yhi = std::max({yhi, l.y1, l.y2});
        }
    // page y of a z-score in the line graph's box (350 top, 950 bottom, -2.99 .. 2.99)
    auto page_y = [](double z) { return 950.0 - (z + 2.99) / 5.98 * 600.0; };
    EXPECT_NEAR(yhi, page_y(lo), 0.5);
    EXPECT_NEAR(ylo, page_y(hi), 0.5);
    EXPECT_GT(segs, 1000);
    EXPECT_LT(segs, 9999);
}

} // namespace

namespace {

// The demo files through the whole menu: the top series' climate menu makes a lag, a mean and
// the principal components of all climate series, which turn the bottom line to the climate
// store; the bottom series is picked from it; Save Plot; Quit.
TEST_F(CompareMenu, ScriptedRunWithOperations) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met", "Journal.prn"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    click_button(341);            // top: climate series menu
    click_button(367);            // Last Year
    gfx::test::click(250, 225);   // of series 1
    gfx::test::click(2930, 277);  // Ok beside it: series 25 = Jan-1
    click_button(369);            // Create Mean
    gfx::test::click(250, 225);   // of series 1
    gfx::test::click(2930, 427);  // Ok: series 26
    click_button(377);            // Princ Comp
    click_button(379);            // Select All
    gfx::test::click(2930, 1027); // Ok: 26 components
    click_button(381);            // Exit Met
    click_button(342);            // bottom: Princ Comp made it a climate line
    gfx::test::click(250, 275);   // series 2
    click_button(381);            // Exit Met
    click_button(356);            // Save Plot
    gfx::test::keys(" ");         // after "Saved CRNplot.eps"
    click_button(340);            // Quit
    zibprocs::chron_menu();
    ASSERT_EQ(mcf, 52);
    EXPECT_EQ(mnam(25), "climT.Jan-1");
    EXPECT_EQ(mnam(26), "Mean");
    EXPECT_EQ(mnam(27), "PC01");
    EXPECT_EQ(mnam(52), "PC26");
    EXPECT_TRUE(std::filesystem::exists("CRNplot.eps"));
    EXPECT_EQ(botlin, 1);
    EXPECT_EQ(core::rtrim(b(349).label), " Met Data");
    EXPECT_EQ(core::rtrim(b(342).label), "climT.Feb");
}

// What the screen says at each wait of a series menu: the line naming the chosen (or shown)
// series under the list and the line saying what the last "Ok" did.
std::vector<std::string> watch_choice() {
    std::string chosen, done;
    for (const gfx::test::Text& t : gfx::test::texts_with(""))
        if (t.x == 200 && t.y == 1730)
            chosen = t.text;
        else if (t.x == 200 && t.y == 1790)
            done = t.text;
    return {chosen, done};
}

// "Ok" of the index menu acts on exactly the series clicked for the armed option, named under
// the list before and said after: not on the series the comparison line shows (BBB), not on
// what an earlier option had, and with nothing chosen on nothing.
TEST_F(CompareMenu, SeriesMenuOkActsOnWhatItNames) {
    add_crn("AAA", 1900, 50, [](int) { return 1.0; });
    add_crn("BBB", 1900, 50, [](int) { return 3.0; });
    add_crn("CCC", 1900, 50, [](int) { return 1.0; });
    add_crn("DDD", 1900, 50, [](int) { return 1.0; });
    add_crn("EEE", 1900, 50, [](int y) { return 1.0 + 0.1 * (y % 7); });
    chrondata::dsfy = 1900;
    chrondata::dsly = 1949;
    auto entry = [](int e) { gfx::test::click(250, 200 + 50 * (e - 1) + 25); };
    auto ok = [](int option) { gfx::test::click(2930, (b(option).y1 + b(option).y2) / 2); };
    std::vector<std::vector<std::string>> seen;
    gfx::test::on_wait([&] { seen.push_back(watch_choice()); });
    testsupport::Heard heard;
    click_button(433); // Create Mean
    entry(3);
    entry(4);
    ok(433);
    click_button(436); // Delete
    entry(4);
    ok(436);
    ok(436); // nothing chosen
    gfx::test::keys(" ");
    click_button(442); // Normalise, one series: the click counts
    entry(4);          // EEE, moved up
    ok(442);
    click_button(440); // Princ Comp of one series
    entry(1);
    ok(440);
    gfx::test::keys(" ");
    click_button(445);
    int series = 2;
    zibprocs::ind_menu(series);
    gfx::test::on_wait({});
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(icf, 5);
    const char* names[] = {"AAA", "BBB", "CCC", "EEE", "Mean"};
    for (int s = 1; s <= 5; ++s)
        EXPECT_EQ(wnam(s), names[s - 1]);
    EXPECT_DOUBLE_EQ(crn(1, 2), 3.0); // BBB, shown all along, untouched
    EXPECT_DOUBLE_EQ(crn(1, 5), 1.0); // the mean of CCC and DDD alone
    double m = 0;
    for (int r = 1; r <= 50; ++r)
        m += crn(r, 4);
    EXPECT_NEAR(m / 50, 0.0, 1e-12); // EEE normalised
    const std::string none = "Chosen: none - click the series in the list";
    const std::vector<std::vector<std::string>> expected = {
        {"Shown: BBB", ""},
        {none, ""}, // Create Mean
        {"Chosen: CCC", ""},
        {"Chosen: CCC, DDD", ""},
        {"Chosen: Mean", "Create Mean of CCC, DDD: made Mean"},
        {none, ""}, // Delete
        {"Chosen: DDD", ""},
        {none, "Deleted DDD"},
        {none, "Deleted DDD"}, // the message's wait, over that page
        {none, ""},
        {"Chosen: none - click the series in the list", ""}, // Normalise
        {"Chosen: EEE", ""},
        {"Chosen: EEE", "Normalised EEE"},
        {none, ""}, // Princ Comp
        {"Chosen: AAA", ""},
        {"Chosen: AAA", ""}, // the message's wait
        {"Chosen: AAA", ""},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{"Create Mean of CCC, DDD: made Mean", "Deleted DDD",
                                        "Delete: no series chosen; click them in the list first",
                                        "Normalised EEE", "Princ Comp: choose at least 2 series"}));
}

// Series made in the tools stay while the program runs: the menu's next entry puts the store
// back as it was left, though a figure set used the store in between; "Reload" drops them only
// at the second "Ok" after its warning (a click between asks again); a store with nothing made
// is read from its files again.
TEST_F(CompareMenu, MadeSeriesStayAcrossVisitsAndReloadWarnsFirst) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    testsupport::Heard heard;
    auto ok = [](int option) { gfx::test::click(2930, (b(option).y1 + b(option).y2) / 2); };
    click_button(341);          // top: climate series menu
    click_button(367);          // Last Year
    gfx::test::click(250, 225); // of series 1
    ok(367);                    // series 25
    click_button(381);
    click_button(340);
    zibprocs::chron_menu();
    ASSERT_EQ(mcf, 25);
    const double lagged = met(2, 25);
    const int bank = icf;
    // a figure set uses the stores
    mcf = 3;
    mnam(1) = "figure";
    icf = 1;
    click_button(340);
    zibprocs::chron_menu();
    ASSERT_EQ(mcf, 25);
    EXPECT_EQ(mnam(25), "climT.Jan-1");
    EXPECT_EQ(mnam(1), "climT.Jan");
    EXPECT_DOUBLE_EQ(met(2, 25), lagged);
    EXPECT_EQ(icf, bank); // nothing made in the bank: read again
    EXPECT_EQ(chron::unsaved_series(), std::vector<std::string>{"climT.Jan-1"});

    const std::string warning =
        "Reload drops 1 series made or changed here and not saved (climT.Jan-1): Save Files "
        "keeps it, or click Ok again to drop it";
    click_button(341);
    click_button(375); // Reload
    ok(375);           // warned, no key to wait for
    click_button(375); // another click: the warning no longer holds
    ok(375);           // warned again
    ok(375);           // dropped
    click_button(381);
    click_button(340);
    heard.clear();
    zibprocs::chron_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{warning, warning, "Reload read 24 series from their files"}));
    EXPECT_EQ(mcf, 24);
    EXPECT_TRUE(chron::unsaved_series().empty());
    mcf = 3;
    click_button(340);
    zibprocs::chron_menu();
    EXPECT_EQ(mcf, 24); // read from the files
}

// The smoothing stiffness typed here is the one Kesta's display menu shows: a choice of the
// user's, kept through the next rebuild of the chronology rather than set back to 40.
TEST_F(CompareMenu, ATypedStiffnessIsTheUsersChoice) {
    core::set_message_display([](const std::string&) {}); // no chronologies, no climate list
    cdsp = 40;
    crcsutil::data.cdsp_chosen = false;
    click_button(345);
    gfx::test::keys("40\r"); // the value as it is: no choice
    click_button(345);
    gfx::test::keys("100\r");
    click_button(340);
    zibprocs::chron_menu();
    core::set_message_display({});
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(cdsp, 100);
    EXPECT_TRUE(crcsutil::data.cdsp_chosen);
    crcsutil::reset();
}

// A store the tools changed comes back as the user left it, though nothing in it is unsaved: a
// series made and saved, a series of the files deleted, or renamed and saved. One left as its
// files give it is read again.
TEST_F(CompareMenu, ChangedStoresStayAsLeftAcrossVisits) {
    for (const char* f : {"crns.crn", "clim.fil", "climT.met", "climP.met"})
        std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/" + f, f);
    std::vector<std::string> said; // what the saves say, without their key waits
    core::set_message_display([&said](const std::string& t) { said.push_back(t); });
    click_button(340);
    zibprocs::chron_menu();
    const int bank = icf, climate = mcf;
    ASSERT_GE(bank, 2);
    const std::string first = core::rtrim(wnam(1)), second = core::rtrim(wnam(2));
    const std::string month2 = core::rtrim(mnam(2));
    struct Case {
        const char* what;
        int kind; // 0 the bank, 1 the climate store
        std::vector<std::pair<chron::Op, std::vector<int>>> ops;
        int count;        // the store's count after them
        int at;           // a slot to check
        std::string name; // its name
    };
    int field = 0;
    const std::string hp = first + "HP";
    const Case cases[] = {
        {"made and saved",
         0,
         {{chron::Op::HighPass, {1}}, {chron::Op::Save, {bank + 1}}},
         bank + 1,
         bank + 1,
         hp},
        {"deleted", 0, {{chron::Op::Delete, {2}}}, bank - 1, 1, first},
        {"renamed and saved", 0, {{chron::Op::Rename, {1}}, {chron::Op::Save, {1}}}, bank, 1, "Renamed"},
        {"climate deleted", 1, {{chron::Op::Delete, {1}}}, climate - 1, 1, month2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click_button(340);
        zibprocs::chron_menu(); // the stores as before (the last case was reloaded)
        for (const auto& [op, chosen] : c.ops) {
            testsupport::choose(chosen);
            field = c.kind == 1 ? 382 : 446;
            b(field).label = core::pad(op == chron::Op::Rename ? "Renamed" : "kept", kLabel);
            int series = 1;
            chrondata::data.open = true;
            chron::store_op(c.kind, op, series, field);
        }
        EXPECT_TRUE(chron::unsaved_series().empty());
        chron::keep_stores(); // as leaving the menu does
        chrondata::data.open = false;
        // a figure set uses the stores
        icf = 1;
        mcf = 3;
        click_button(340);
        zibprocs::chron_menu();
        EXPECT_EQ(c.kind == 0 ? icf : mcf, c.count);
        EXPECT_EQ(core::rtrim(c.kind == 0 ? wnam(c.at) : mnam(c.at)), c.name);
        if (c.kind == 0 && c.count < bank) {
            for (int s = 1; s <= icf; ++s)
                EXPECT_NE(core::rtrim(wnam(s)), second);
        }
        EXPECT_EQ(c.kind == 0 ? mcf : icf, c.kind == 0 ? climate : bank); // the other store read again
        // Reload reads the files again, and so does the next entry.
        testsupport::choose({});
        int series = 1;
        chrondata::data.open = true;
        chron::store_op(c.kind, chron::Op::Reload, series, field);
        EXPECT_EQ(chrondata::data.done,
                  "Reload read " + std::to_string(c.kind == 0 ? bank : climate) + " series from their files");
        chron::keep_stores();
        chrondata::data.open = false;
        icf = 1;
        mcf = 3;
        click_button(340);
        zibprocs::chron_menu();
        EXPECT_EQ(icf, bank);
        EXPECT_EQ(mcf, climate);
    }
    core::set_message_display({});
}

// The help key in the index series and regression menus explains their buttons and captions;
// a spot with none of them shows nothing.
TEST_F(CompareMenu, HelpInTheIndexSeriesAndRegressionMenus) {
    std::filesystem::copy_file(std::string(TR_SOURCE_DIR) + "/demo/help.prn", "help.prn");
    auto help_on = [](int k) { gfx::test::help((b(k).x1 + b(k).x2) / 2, (b(k).y1 + b(k).y2) / 2); };
    auto titles = [] {
        std::vector<std::string> v;
        for (const auto& t : gfx::test::texts())
            if (t.x == 88 && t.y == 1822)
                v.push_back(core::rtrim(t.text));
        return v;
    };
    add_crn("AAA", 1900, 50, [](int) { return 1.0; });
    help_on(433);
    help_on(445);
    gfx::test::help(2500, 1900);
    click_button(445);
    int series = 1;
    zibprocs::ind_menu(series);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Create Mean", "Exit Ind"}));
    help_on(418);
    gfx::test::help(2700, 817); // the caption "Probability Test"
    gfx::test::help(2500, 1900);
    click_button(420);
    zibprocs::rg_menu();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Regress", "Probability Test"}));
    EXPECT_EQ(gfx::test::pending(), 0);
}

// A visit starts in "Choose One": the name field and prompt an earlier visit's "Rename File" or
// "Save Files" armed, and its "Ok", are hidden until an option that takes a name is chosen
// again (which blanks the field).
TEST_F(CompareMenu, SeriesMenusStartWithoutTheLastVisitsNameField) {
    add_crn("AAA", 1900, 50, [](int) { return 1.0; });
    add_met("Tmean", 1901, 30, [](int y) { return y * 0.1; });
    struct Case {
        int option, exit, field, ok;
        const char* prompt;
    } cases[] = {
        {439, 445, 446, 444, "New save file name"},
        {437, 445, 446, 444, "Enter new name"},
        {376, 381, 382, 380, "Save file name"},
        {374, 381, 382, 380, "Enter new name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prompt);
        auto menu = [&c] {
            int series = 1;
            c.exit == 445 ? zibprocs::ind_menu(series) : zibprocs::met_menu(series);
        };
        click_button(c.option);
        click_button(c.exit);
        menu();
        ASSERT_EQ(b(c.field).on, 1);
        b(c.field).label = core::pad("kept", kLabel);
        // Each page of the next visit: whether it shows the prompt, the field and "Ok".
        std::vector<std::vector<bool>> pages;
        gfx::test::on_wait([&] {
            pages.push_back({!gfx::test::texts_with(c.prompt).empty(), b(c.field).on == 1, b(c.ok).on == 1});
        });
        click_button(c.option);
        click_button(c.exit);
        menu();
        gfx::test::on_wait({});
        ASSERT_GE(pages.size(), 2u);
        EXPECT_EQ(pages[0], (std::vector<bool>{false, false, false}));
        EXPECT_EQ(pages[1], (std::vector<bool>{true, true, true}));
        EXPECT_EQ(core::rtrim(b(c.field).label), "");
    }
}

} // namespace
