#include "utils/list_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "core/stop.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"
#include "testing/fixtures.h"
#include "testing/heard.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "utils/options_file.h"
#include "utils/settings.h"
#include "utils/user_state.h"
#include "utils/utils_data.h"

namespace {

using namespace detdata;

// A Tucson raw file of n series T0001.. with `rings` rings from 1901, values 1.00 mm upward.
void raw_file(const std::string& name, int n, int rings) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += fixtures::tucson(fixtures::fmt("T%04d", i), 1901, fixtures::ramp(rings, 100 + i), 999);
    fixtures::write_file(name, s);
}

// A text file of the given lines.
void text_file(const std::string& name, const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines)
        s += l + "\n";
    fixtures::write_file(name, s);
}

class ListFile : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("listfile");
        testsupport::reset_all();
        testsupport::open_test_page();
        // Every message is kept, and shown on the page with its key wait as the program does.
        core::set_message_display([this](const std::string& t) {
            shown.push_back(t);
            stand::out_err(t);
        });
        lnam = "ars.fil";
        // Quick curve-fit options: horizontal lines, no signal-free passes.
        crcsutil::det_default();
        idt = 5;
        sfo = 1;
        cdsp = 30;
    }
    void TearDown() override {
        core::set_message_display({});
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        reset_options();
        work_.leave();
    }
    static std::vector<std::string> strip_texts(std::string_view part) {
        std::vector<std::string> r;
        for (const auto& t : gfx::test::texts_with(part))
            r.push_back(core::rtrim(t.text));
        return r;
    }
    std::vector<std::string> shown;
    testsupport::WorkDir work_;
};

// ---- the list file

TEST_F(ListFile, ReadsAtMost120NamesWithTheirShortNames) {
    std::vector<std::string> l;
    for (int i = 1; i <= 121; ++i)
        l.push_back(fixtures::fmt("site%03d.raw", i));
    l[0] = "dir/sub\\site.raw";
    l[1] = "c:\\data/x/averyveryverylongname_of_a_site.rwl";
    l[2] = "averyveryverylongname_of_a_site.rwl";
    l[3] = std::string(58, 'a') + "bcdef"; // 63 characters: the name is the first 60
    text_file("ars.fil", l);
    crcsutil::read_list();
    EXPECT_EQ(nfil, 120);
    EXPECT_EQ(cnam(120), "site120.raw");
    EXPECT_EQ(wnam(1), "site.raw");
    EXPECT_EQ(cnam(1), "dir/sub\\site.raw");
    EXPECT_EQ(wnam(2), "averyveryverylongnam");
    EXPECT_EQ(wnam(3), "averyveryverylongnam");
    EXPECT_EQ(cnam(4), std::string(58, 'a') + "bc");
    EXPECT_EQ(wnam(120), "site120.raw");
    EXPECT_EQ(cf, 1);
    EXPECT_EQ(b(24).label, core::pad("dir/sub\\site.raw", 60));
    EXPECT_TRUE(strip_texts("hit key").empty());
}

TEST_F(ListFile, TheCurrentEntryStaysWhenTheNewListHoldsIt) {
    struct Case {
        int cf_before, names, cf_after;
    };
    const Case cases[] = {{0, 3, 1}, {2, 3, 2}, {3, 3, 3}, {5, 3, 1}, {-1, 3, 1}};
    for (const auto& c : cases) {
        std::vector<std::string> l;
        for (int i = 1; i <= c.names; ++i)
            l.push_back("file" + std::to_string(i) + ".raw");
        text_file("ars.fil", l);
        cf = c.cf_before;
        crcsutil::read_list();
        EXPECT_EQ(cf, c.cf_after) << c.cf_before;
        EXPECT_EQ(b(24).label, core::pad("file" + std::to_string(c.cf_after) + ".raw", 60));
    }
}

// A list the program cannot use is refused with its message: the list before, its current entry
// and the file button stay; the program goes on.
TEST_F(ListFile, AListWithATooShortNameIsRefused) {
    struct Case {
        std::vector<std::string> lines;
        int entry;
    };
    const Case cases[] = {
        {{"one.raw", "two.raw", "", "four.raw"}, 3}, // a blank line inside
        {{"one.raw", "two.raw", ""}, 3},             // a blank line at the end
        {{"one.raw", "ab  "}, 2},                    // trailing blanks do not count
        {{"x"}, 1},
    };
    text_file("ars.fil", {"abc.raw", "def.raw", "ghi.raw"});
    ASSERT_TRUE(crcsutil::read_list());
    cf = 3;
    b(24).label = core::pad("ghi.raw", kLabel);
    for (const auto& c : cases) {
        text_file("ars.fil", c.lines);
        gfx::test::enable();
        gfx::test::keys(" ");
        EXPECT_FALSE(crcsutil::read_list());
        EXPECT_EQ(gfx::test::pending(), 0);
        const std::string want =
            "No" + fixtures::fmt("%4d", c.entry) + " filename too short " + core::pad("ars.fil", 60);
        EXPECT_EQ(testsupport::messages(), std::vector<std::string>{want});
        EXPECT_EQ(nfil, 3);
        EXPECT_EQ(cf, 3);
        EXPECT_EQ(core::rtrim(cnam(1)), "abc.raw");
        EXPECT_EQ(core::rtrim(cnam(3)), "ghi.raw");
        EXPECT_EQ(core::rtrim(wnam(3)), "ghi.raw");
        EXPECT_EQ(core::rtrim(b(24).label), "ghi.raw");
    }
    text_file("ars.fil", {"abc"});
    EXPECT_TRUE(crcsutil::read_list());
    EXPECT_EQ(nfil, 1);
    EXPECT_EQ(cnam(1), "abc");
}

TEST_F(ListFile, AListWithoutNamesChangesNothing) {
    text_file("ars.fil", {"one.raw", "two.raw"});
    cf = 2;
    crcsutil::read_list();
    fixtures::write_file("ars.fil", "");
    gfx::test::keys(" ");
    crcsutil::read_list();
    EXPECT_EQ(strip_texts("No data files"),
              std::vector<std::string>{"No data files in ars.fil" + std::string(53, ' ') +
                                       " - hit key to continue"});
    EXPECT_EQ(nfil, 2);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(b(24).label, core::pad("two.raw", 60));
}

// ---- trimming the first rings

TEST_F(ListFile, IgnoredRingsAreDroppedUpToTheirPositionFromThePith) {
    // (ignor, a1 = position of the first ring from the pith year, rings) -> rings dropped, and
    // whether the half kept held the trim back
    struct Case {
        int ignor, a1, n, dropped;
        bool held; // the trim stopped at half the rings: said
    };
    const Case cases[] = {
        {5, 2, 100, 3, false},   // the first ring afterwards sits at position 5
        {5, 6, 100, 0, false},   // already beyond: only moved in the pool
        {5, 5, 100, 0, false},   // at it
        {50, 2, 20, 9, true},    // capped: 21 - 20 / 2 = 11 is the furthest position, 11 rings remain
        {50, 2, 100, 48, false}, // the cap 51 lies beyond 50
        {50, 2, 21, 10, true},   // 22 - 21 / 2 = 12 the furthest: 11 rings remain (half of 21, plus one)
        {5, -3, 10, 4, true},    // pith year after the first ring: the cap 1 - (-3)
        {0, 2, 100, 0, false},   // nothing to ignore
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("ignor " + std::to_string(c.ignor) + " a1 " + std::to_string(c.a1) + " n " +
                     std::to_string(c.n));
        testsupport::reset_data();
        // Series of 7 rings far from their pith before and after the one under test: they lose
        // nothing, and the packing shows.
        const int first = testsupport::append_series("A", 1950, 7, 1850, 0.5);
        const int s = testsupport::append_series("S", 1901, c.n, 1901 - c.a1 + 1, 0.1);
        const int last = testsupport::append_series("Z", 1901, 7, 1800, 0.1);
        for (int p = 1; p <= pool_used(); ++p) {
            x(p) = 0.01 * p;
            xok(p) = p % 5 == 0 ? 0 : 1;
        }
        const int old_ad = ad(s);
        ignor = c.ignor;
        EXPECT_EQ(crcsutil::ignore_rings(),
                  c.held
                      ? "Ignore first " + std::to_string(c.ignor) +
                            " rings: a series keeps at least half its rings plus one, so 1 of 3 series had "
                            "fewer ignored (" +
                            std::to_string(c.dropped) + ")"
                      : "");
        EXPECT_EQ(yr(first), 7);
        EXPECT_EQ(fy(s), 1901 + c.dropped);
        EXPECT_EQ(yr(s), c.n - c.dropped);
        EXPECT_EQ(ly(s), 1901 + c.n - 1);
        double sum = 0.0;
        for (int j = 0; j < c.dropped; ++j)
            sum += 0.01 * (old_ad + j);
        EXPECT_NEAR(pthr(s), 0.1 + sum, 1e-12);
        EXPECT_EQ(ad(s), 8);
        EXPECT_EQ(ad(last), 8 + c.n - c.dropped);
        EXPECT_EQ(ad(4), ad(last) + 7);
        // Values and flags moved with their rings.
        for (int k = 1; k <= yr(s); ++k) {
            const int was = old_ad + c.dropped + k - 1;
            EXPECT_DOUBLE_EQ(x(ring_pos(s, k)), 0.01 * was);
            EXPECT_EQ(xok(ring_pos(s, k)), was % 5 == 0 ? 0 : 1);
        }
        for (int k = 1; k <= 7; ++k) {
            const int was = old_ad + c.n + k - 1;
            EXPECT_DOUBLE_EQ(x(ring_pos(last, k)), 0.01 * was);
            EXPECT_EQ(xok(ring_pos(last, k)), was % 5 == 0 ? 0 : 1);
        }
    }
}

TEST_F(ListFile, AFullStoreIsTrimmedAndPacked) {
    // Kesta's capacity: 5000 series of 250 rings; every series loses 3 rings (pith the year before).
    const int n = max_series(), rings = max_rings() / n;
    for (int i = 1; i <= n; ++i)
        testsupport::append_series("S", 1001 + i % 50, rings);
    ASSERT_EQ(pool_used(), max_rings());
    for (int p = 1; p <= pool_used(); ++p) {
        x(p) = p;
        xok(p) = p % 3 == 0 ? 0 : 1;
    }
    ignor = 5;
    crcsutil::ignore_rings();
    EXPECT_EQ(pool_used(), max_rings() - 3 * n);
    for (int i = 1; i <= n; ++i) {
        ASSERT_EQ(yr(i), rings - 3);
        ASSERT_EQ(ad(i), 1 + (i - 1) * (rings - 3));
        // The first ring kept is the old ring 4 of the series.
        ASSERT_DOUBLE_EQ(x(ad(i)), (i - 1) * rings + 4.0);
    }
    const int last = ring_pos(n, yr(n));
    EXPECT_DOUBLE_EQ(x(last), n * rings);
    EXPECT_EQ(xok(last), (n * rings) % 3 == 0 ? 0 : 1);
}

TEST_F(ListFile, CutAtAnEndYearKeepsEachSeriesRingsInOrder) {
    // Series ending before, at and after 1950, one beginning after it (left out) and one
    // reaching past it last; every ring and flag marked by its old pool position.
    struct S {
        const char* name;
        int fy, n;
        int kept; // rings kept; -1 left out
    };
    const S table[] = {{"BEFORE", 1900, 30, 30}, {"AFTER", 1901, 80, 50}, {"LATE", 1951, 10, -1},
                       {"AT", 1920, 31, 31},     {"ONE", 1950, 5, 1},     {"LAST", 1800, 200, 151}};
    std::vector<int> old_ad;
    for (const S& c : table) {
        const int i = testsupport::append_series(c.name, c.fy, c.n, c.fy - 3, 0.25 * c.n);
        old_ad.push_back(ad(i));
        tre(i) = 7 - i; // sorted in reverse
        tso(i) = 10.0 * (7 - i);
    }
    for (int p = 1; p <= pool_used(); ++p) {
        x(p) = p;
        xok(p) = p % 4 == 0 ? 0 : 1;
    }
    EXPECT_EQ(crcsutil::cut_series(1950), 1);
    ASSERT_EQ(nc, 5);
    int i = 0, next = 1;
    for (std::size_t c = 0; c < std::size(table); ++c) {
        const S& s = table[c];
        if (s.kept < 0)
            continue;
        ++i;
        SCOPED_TRACE(s.name);
        EXPECT_EQ(nam(i), s.name);
        EXPECT_EQ(fy(i), s.fy);
        EXPECT_EQ(yr(i), s.kept);
        EXPECT_EQ(ly(i), fy(i) + yr(i) - 1);
        EXPECT_EQ(pth(i), s.fy - 3);
        EXPECT_DOUBLE_EQ(pthr(i), 0.25 * s.n);
        EXPECT_EQ(ad(i), next);
        for (int k = 1; k <= yr(i); ++k) {
            const int was = old_ad[c] + k - 1;
            ASSERT_DOUBLE_EQ(x(ring_pos(i, k)), was);
            ASSERT_EQ(xok(ring_pos(i, k)), was % 4 == 0 ? 0 : 1);
        }
        next += s.kept;
    }
    EXPECT_EQ(ad(6), next);
    // The reverse order without LATE (old 3), renumbered: 5 (LAST), 4 (ONE), 3 (AT), 2, 1.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(tre(k), 6 - k);
        EXPECT_DOUBLE_EQ(tso(k), k <= 3 ? 10.0 * (7 - k) : 10.0 * (6 - k));
    }
    // Nothing past the end year: a second cut changes nothing.
    EXPECT_EQ(crcsutil::cut_series(1950), 0);
    EXPECT_EQ(ad(6), next);
}

// ---- the rebuild

TEST_F(ListFile, ARebuildSetsTheCurveCountFromTheSeries) {
    // series -> RCS curves, one per 40 series, 1 to 11
    const int cases[][2] = {{1, 1}, {79, 1}, {80, 2}, {119, 2}, {120, 3}, {440, 11}, {480, 11}};
    for (const auto& c : cases) {
        raw_file("site.raw", c[0], 10);
        text_file("ars.fil", {"site.raw"});
        crcsutil::read_list();
        srcno = 0;
        ASSERT_TRUE(crcsutil::new_chron(1));
        EXPECT_EQ(nc, c[0]);
        EXPECT_EQ(srcno, c[1]) << c[0];
        EXPECT_EQ(b(16).label, core::pad(fixtures::fmt("%4d", c[1]), 60));
    }
}

TEST_F(ListFile, ARebuildRefreshesTheDisplayFields) {
    for (auto prog : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(prog);
        raw_file("site.raw", 3, 60);
        text_file("ars.fil", {"site.raw"});
        crcsutil::read_list();
        tst = 2;
        bred = 1;
        b(19).label = b(55).label = core::pad("Tree Age", 60);
        cdsp = 55; // the smoothing stiffness the user chose is kept and shown
        crcsutil::data.cdsp_chosen = true;
        ASSERT_TRUE(crcsutil::new_chron(1));
        const bool kesta = prog == core::Program::kesta;
        EXPECT_EQ(tst, kesta ? 4 : 2);
        EXPECT_EQ(b(19).label, core::pad(kesta ? "Growth Rate" : "Tree Age", 60));
        EXPECT_EQ(b(55).label, b(19).label);
        EXPECT_EQ(bred, 0);
        EXPECT_EQ(xfy, 1901);
        EXPECT_EQ(cdfy, 1901);
        EXPECT_EQ(cdly, 1960);
        EXPECT_EQ(cdsp, 55);
        EXPECT_EQ(tdfy, fy(tre(cc)));
        EXPECT_EQ(tdly, 1960);
        EXPECT_EQ(rdfy, trc == 2 ? dfy(12) : sfy(12));
        const std::pair<int, std::string> fields[] = {{83, " 1901"},
                                                      {84, "1960"},
                                                      {85, "  55"},
                                                      {86, " 1901"},
                                                      {87, " 1960"},
                                                      {81, fixtures::fmt("%4d", rdfy)},
                                                      {82, fixtures::fmt("%4d", rdly)}};
        for (const auto& [k, text] : fields)
            EXPECT_EQ(b(k).label, core::pad(text, 60)) << k;
    }
}

// A rebuild sets the smoothing stiffness to 40 unless the user chose one inside the field's 5 to
// 9999 (typed it, or saved it as default).
TEST_F(ListFile, ARebuildKeepsOnlyAChosenStiffness) {
    raw_file("site.raw", 3, 60);
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    const struct {
        bool chosen;
        int before, after;
    } cases[] = {{false, 30, 40},    {false, 55, 40}, {true, 55, 55},   {true, 5, 5},
                 {true, 9999, 9999}, {true, 4, 40},   {true, 10000, 40}};
    for (const auto& c : cases) {
        crcsutil::data.cdsp_chosen = c.chosen;
        cdsp = c.before;
        ASSERT_TRUE(crcsutil::new_chron(1));
        EXPECT_EQ(cdsp, c.after) << c.chosen << " " << c.before;
        EXPECT_EQ(b(85).label, core::pad(fixtures::fmt("%4d", c.after), 60));
    }
}

// A stiffness saved in the options file is the user's, 30 too (a first start writes the standard
// 40): it stays through rebuilds. The standard one read back is no choice.
TEST_F(ListFile, AStiffnessSavedAsDefaultStaysThroughRebuilds) {
    raw_file("site.raw", 3, 60);
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    const struct {
        int saved;
        bool chosen;
    } cases[] = {{30, true}, {55, true}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved);
        cdsp = c.saved;
        crcsutil::write_default();
        cdsp = 0;
        crcsutil::data.cdsp_chosen = !c.chosen;
        crcsutil::read_default();
        EXPECT_EQ(cdsp, c.saved);
        EXPECT_EQ(crcsutil::data.cdsp_chosen, c.chosen);
        for (int rebuild = 0; rebuild < 2; ++rebuild) {
            ASSERT_TRUE(crcsutil::new_chron(rebuild == 0 ? 1 : 0));
            EXPECT_EQ(cdsp, c.saved);
            EXPECT_EQ(b(85).label, core::pad(fixtures::fmt("%4d", c.saved), 60));
        }
    }
}

// A rebuild smooths the chronology with the stiffness the field then shows, from the first one
// on: a second rebuild with nothing changed gives the same smoothed chronology.
TEST_F(ListFile, EveryRebuildSmoothsWithTheStiffnessShown) {
    // Three trees of one year-to-year signal of periods about 7 and 25 years.
    std::string rwl;
    for (int i = 1; i <= 3; ++i) {
        std::vector<int> v;
        for (int j = 1; j <= 80; ++j)
            v.push_back(static_cast<int>(150 + 50 * std::sin(0.9 * j) + 40 * std::sin(0.25 * j)) + 5 * i);
        rwl += fixtures::tucson(fixtures::fmt("T%04d", i), 1901, v, 999);
    }
    fixtures::write_file("site.raw", rwl);
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    cdsp = 30; // a stiffness left from elsewhere, not chosen
    crcsutil::data.cdsp_chosen = false;
    ASSERT_TRUE(crcsutil::new_chron(1));
    EXPECT_EQ(cdsp, 40);
    const int n = xyr;
    ASSERT_GT(n, 10);
    std::vector<double> first(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r)
        first[static_cast<std::size_t>(r - 1)] = xcsm(r, 12);
    // Not the smoothing at 30 the stiffness left before would give.
    cdsp = 30;
    crcsutil::data.cdsp_chosen = true;
    ASSERT_TRUE(crcsutil::new_chron(0));
    double apart = 0.0;
    for (int r = 1; r <= n; ++r)
        apart = std::max(apart, std::fabs(xcsm(r, 12) - first[static_cast<std::size_t>(r - 1)]));
    EXPECT_GT(apart, 1e-6);
    crcsutil::data.cdsp_chosen = false;
    ASSERT_TRUE(crcsutil::new_chron(0)); // Calc CRN, nothing changed
    for (int r = 1; r <= n; ++r)
        EXPECT_EQ(xcsm(r, 12), first[static_cast<std::size_t>(r - 1)]) << r;
}

TEST_F(ListFile, TrimsStartFromTheFilesRingsEveryTime) {
    raw_file("site.raw", 3, 20); // pith the year before: the first ring at position 2
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    ignor = 50;
    testsupport::Heard heard;
    // What was said of the count (the pith file's note aside).
    const auto of_count = [&heard] {
        std::vector<std::string> r;
        for (const std::string& m : heard.said())
            if (m.starts_with("Ignore first"))
                r.push_back(m);
        return r;
    };
    ASSERT_TRUE(crcsutil::new_chron(1));
    EXPECT_EQ(yr(1), 11);
    EXPECT_EQ(fy(1), 1910);
    // What the count came to is said as the file is read, not at every rebuild after.
    EXPECT_EQ(of_count(), std::vector<std::string>{"Ignore first 50 rings: a series keeps at least half its "
                                                   "rings plus one, so 3 of 3 series had fewer ignored (9)"});
    heard.clear();
    // "Calc CRN" again and again: the same rings, the tree being looked at kept.
    cc = 3;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(crcsutil::new_chron(0));
        EXPECT_EQ(of_count(), std::vector<std::string>{});
        EXPECT_EQ(yr(1), 11);
        EXPECT_EQ(pool_used(), 33);
        EXPECT_EQ(cc, 3);
    }
    // The start step reads the file without trimming; the next rebuild trims it.
    nc = 0;
    ASSERT_TRUE(stand::read_rft("site.raw"));
    EXPECT_EQ(yr(1), 20);
    ASSERT_TRUE(crcsutil::new_chron(0));
    EXPECT_EQ(yr(1), 11);
    // A new count of 0 typed: all rings back.
    ignor = 0;
    ignok = 1;
    ASSERT_TRUE(crcsutil::new_chron(0));
    EXPECT_EQ(yr(1), 20);
    EXPECT_EQ(ignok, 0);
    EXPECT_DOUBLE_EQ(x(1), 1.01);
    // Without a trim, the store is worked on as it stands.
    x(1) = 5.0;
    ASSERT_TRUE(crcsutil::new_chron(0));
    EXPECT_DOUBLE_EQ(x(1), 5.0);
}

TEST_F(ListFile, InSylvorOnlyANewCountTrimsAgain) {
    core::set_program(core::Program::sylvor);
    raw_file("site.raw", 2, 20);
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    ASSERT_TRUE(crcsutil::new_chron(1));
    EXPECT_EQ(yr(1), 20);
    ignor = 5;
    x(1) = 5.0;
    ASSERT_TRUE(crcsutil::new_chron(0)); // no new count typed: the store as it stands
    EXPECT_EQ(yr(1), 20);
    EXPECT_DOUBLE_EQ(x(1), 5.0);
    ignok = 1;
    ASSERT_TRUE(crcsutil::new_chron(0));
    EXPECT_EQ(yr(1), 17);
    EXPECT_DOUBLE_EQ(x(1), 1.04);
}

TEST_F(ListFile, AMissingCurrentFileKeepsTheStoreAndTheProgramGoesOn) {
    raw_file("site.raw", 2, 30);
    text_file("ars.fil", {"site.raw", "gone.raw"});
    crcsutil::read_list();
    ASSERT_TRUE(crcsutil::new_chron(1));
    const int span = xyr;
    const double v = x(5);
    bred = 1;
    for (int entry : {2, 0}) {
        cf = entry;
        gfx::test::enable();
        gfx::test::keys(" ");
        EXPECT_FALSE(crcsutil::new_chron(1));
        const std::string name = entry == 2 ? "gone.raw" : "";
        EXPECT_EQ(strip_texts("Raw data file"),
                  std::vector<std::string>{name + " Raw data file does not exist - hit key to continue"});
        EXPECT_EQ(cf, entry);
        EXPECT_EQ(nc, 2);
        EXPECT_EQ(xyr, span);
        EXPECT_DOUBLE_EQ(x(5), v);
        EXPECT_EQ(bred, 1);
    }
    // A trim needs the file too.
    cf = 2;
    ignor = 5;
    gfx::test::keys(" ");
    EXPECT_FALSE(crcsutil::new_chron(0));
    EXPECT_EQ(yr(1), 30);
}

// A file that gives no series (no raw layout, empty, a Tucson series without its end, gone):
// joined to the store, and as the current file of a rebuild, it leaves the store, the current
// tree and the chronology as they were.
TEST_F(ListFile, AFileThatGivesNoSeriesKeepsTheStoreAndTheCurrentTree) {
    raw_file("site.raw", 2, 30);
    text_file("notes.txt", {"some words", "and more words"});
    fixtures::write_file("empty.raw", "");
    const std::string one = fixtures::tucson("T0001", 1901, fixtures::ramp(9, 100), 999);
    fixtures::write_file("noend.raw", one.substr(0, one.find('\n') + 1)); // the marker's line cut off
    const std::vector<std::string> bad = {"notes.txt", "empty.raw", "noend.raw", "gone.raw"};
    text_file("ars.fil", {"site.raw", bad[0], bad[1], bad[2], bad[3]});
    crcsutil::read_list();
    ASSERT_TRUE(crcsutil::new_chron(1));
    cc = 2;
    bred = 1;
    const int span = xyr, used = pool_used();
    const double v = x(35), crn = xcrn(10, 12);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(bad[k]);
        gfx::test::enable();
        // The two readers' messages; the series without its end marker is said three times by
        // each (the bad end, that it is not read, and the count of the series not read).
        const std::size_t said = bad[k] == "noend.raw" ? 6 : 2;
        gfx::test::keys(std::string(said, ' '));
        EXPECT_FALSE(stand::read_rft(bad[k])); // a join
        EXPECT_EQ(nc, 2);
        EXPECT_EQ(cc, 2);
        cf = k + 2;
        EXPECT_FALSE(crcsutil::new_chron(1));
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(testsupport::messages().size(), said);
        EXPECT_EQ(nc, 2);
        EXPECT_EQ(cc, 2);
        EXPECT_EQ(nam(1), "T0001");
        EXPECT_EQ(pool_used(), used);
        EXPECT_DOUBLE_EQ(x(35), v);
        EXPECT_EQ(xyr, span);
        EXPECT_DOUBLE_EQ(xcrn(10, 12), crn);
        EXPECT_EQ(bred, 1);
        gfx::test::clear_script();
    }
}

// The reader's problems with the current file are said once while the file stays as it is: read
// again unchanged, it says nothing, waits for no key and writes no problems report; read after it
// changed, or after another file was read, it says them all again, the same, and the series read
// are the same each time.
TEST_F(ListFile, AFilesProblemsSaidOnceWhileItIsUnchanged) {
    // Seven series without rings: five boxes, the count of series not read, the rest counted.
    std::string damaged = fixtures::tucson("A", 1990, {1}, 999);
    for (int k = 1; k <= 7; ++k)
        damaged += "E" + std::to_string(k) + "      1990   999\n";
    fixtures::write_file("site.rwl", damaged + fixtures::tucson("Z", 1990, {2}, 999));
    raw_file("good.rwl", 2, 10);
    text_file("ars.fil", {"site.rwl", "good.rwl"});
    crcsutil::read_list();
    const std::vector<std::string> all = {"site.rwl - E1 not read: no rings",
                                          "site.rwl - E2 not read: no rings",
                                          "site.rwl - E3 not read: no rings",
                                          "site.rwl - E4 not read: no rings",
                                          "site.rwl - E5 not read: no rings",
                                          "site.rwl - 7 of 9 series not read",
                                          "2 more problems in site.rwl: all 7 in problems.prn"};
    poo = 2; // pith offsets off: no note of a pith file beside
    // Reads the current entry with `keys` keys queued: what it showed.
    const auto read = [this](int keys) {
        gfx::test::keys(std::string(static_cast<std::size_t>(keys), ' '));
        shown.clear();
        EXPECT_TRUE(crcsutil::read_current());
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(nc, 2); // A and Z, or the good file's two
        return shown;
    };
    cf = 1;
    EXPECT_EQ(read(7), all);
    std::filesystem::remove("problems.prn");
    EXPECT_TRUE(read(0).empty());
    EXPECT_TRUE(read(0).empty());
    EXPECT_FALSE(std::filesystem::exists("problems.prn"));
    // The file changed (its time only).
    std::filesystem::last_write_time("site.rwl",
                                     std::filesystem::last_write_time("site.rwl") + std::chrono::seconds(2));
    EXPECT_EQ(read(7), all);
    EXPECT_TRUE(std::filesystem::exists("problems.prn"));
    EXPECT_TRUE(read(0).empty());
    // Another file read between.
    cf = 2;
    EXPECT_TRUE(read(0).empty());
    cf = 1;
    EXPECT_EQ(read(7), all);
    EXPECT_EQ(core::trim(nam(1)), "A");
}

// With pith offsets on, a raw file read without its pith file is noted with what was taken, and
// reading and standardising go on (no key wait). Not with pith offsets off or unset, beside a pith
// file of either spelling, nor when the read fails; the reader alone says nothing, as the figure
// studies read raw files under the options an earlier study left.
TEST_F(ListFile, ARawFileWithoutItsPithFileIsNotedWhenPithOffsetsAreOn) {
    const std::string raw = fixtures::tucson("P1", 1900, fixtures::ramp(5, 100), 999) +
                            fixtures::tucson("P2", 1910, fixtures::ramp(5, 100), 999);
    fixtures::write_file("site.rwl", raw);
    fixtures::write_file("abc", raw);
    text_file("notes.txt", {"some words", "and more words"});
    text_file("ars.fil", {"site.rwl", "abc", "notes.txt"});
    crcsutil::read_list();
    const std::string note = "site.rwl - no pith file site.pth read: pith at the first ring";
    struct Case {
        std::string what;
        int po, entry;
        std::string pith; // the pith file written beside the raw file, "" none
        std::string said; // the note, "" none
        int keys;         // the messages of a failed read, each with its key wait
    };
    const std::vector<Case> cases = {
        {"offsets on", 1, 1, "", note, 0},
        {"offsets off", 2, 1, "", "", 0},
        {"offsets unset", 0, 1, "", "", 0},
        {"lower-case pith file", 1, 1, "site.pth", "", 0},
        {"upper-case pith file", 1, 1, "site.PTH", "", 0},
        {"a name without a dot", 1, 2, "", "abc - no pith file abc.pth read: pith at the first ring", 0},
        {"the read fails", 1, 3, "", "", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        poo = c.po;
        cf = c.entry;
        if (!c.pith.empty())
            fixtures::write_file(c.pith,
                                 fixtures::pith_line("P1", 1850, 1.5) + fixtures::pith_line("P2", 1850, 1.5));
        gfx::test::enable();
        gfx::erase();
        stand::action_came(); // the case before's note lapses
        gfx::test::keys(std::string(static_cast<std::size_t>(c.keys), ' '));
        shown.clear();
        testsupport::Heard heard;
        EXPECT_EQ(crcsutil::read_current(), c.keys == 0); // no key queued for the note
        EXPECT_EQ(gfx::test::pending(), 0);
        std::vector<std::string> notes;
        for (const std::string& t : heard.said())
            if (t.find("pith") != std::string::npos)
                notes.push_back(t);
        EXPECT_EQ(notes, c.said.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.said});
        EXPECT_EQ(strip_texts("no pith file"), notes); // left on the strip, no key prompt
        EXPECT_EQ(shown.size(), static_cast<std::size_t>(c.keys));
        // The menu's next pass erases its page and draws it again: the note stays until the next
        // action.
        gfx::erase();
        stand::draw_warning();
        EXPECT_EQ(strip_texts("no pith file"), notes);
        stand::action_came();
        gfx::erase();
        stand::draw_warning();
        EXPECT_TRUE(strip_texts("no pith file").empty());
        if (c.keys == 0) {
            EXPECT_EQ(nc, 2);
            EXPECT_EQ(pth(2), c.pith.empty() ? 1909 : 1850);
            EXPECT_DOUBLE_EQ(pthr(2), c.pith.empty() ? 0.1 : 15.0);
        }
        if (!c.pith.empty())
            std::filesystem::remove(c.pith);
    }
    // The reader alone, under pith offsets left on, says nothing.
    poo = 1;
    nc = 0;
    gfx::erase();
    testsupport::Heard heard;
    ASSERT_TRUE(stand::read_rft("site.rwl"));
    EXPECT_EQ(pth(1), 1899);
    EXPECT_TRUE(heard.said().empty());
    EXPECT_TRUE(strip_texts("no pith file").empty());
}

// ---- the RCS menu's start

TEST_F(ListFile, TheRcsMenusStartWritesTheOptionsFileWhenMissingAndReadsEverything) {
    raw_file("site.raw", 4, 40);
    text_file("ars.fil", {"other.raw", "site.raw"});
    cf = 2;
    reset_options(); // as at program start
    crcsutil::start_init();
    EXPECT_TRUE(std::filesystem::exists("RCSdefault.fil"));
    EXPECT_EQ(testsupport::lines_of("RCSdefault.fil").size(), 127u);
    EXPECT_EQ(idt, -2);
    EXPECT_EQ(sfono, 10);
    EXPECT_EQ(b(1).label, core::pad("No Transform", 60));
    EXPECT_EQ(nfil, 2);
    EXPECT_EQ(cf, 2);
    EXPECT_EQ(nc, 4);
    EXPECT_EQ(srcno, 1);

    // A saved file is read, not replaced.
    idt = 5, sfo = 1, ignor = 3;
    crcsutil::write_default();
    idt = 1;
    crcsutil::start_init();
    EXPECT_EQ(idt, 5);
    EXPECT_EQ(yr(1), 39);
}

// Nothing to work on: the message, and the menu does not open; the program goes on.
TEST_F(ListFile, TheRcsMenusStartWithoutTheListFileOrSeriesSaysSo) {
    crcsutil::write_default();
    gfx::test::keys(" ");
    EXPECT_FALSE(crcsutil::start_init());
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"Does not exist " + core::pad("ars.fil", 60)});

    // A list whose only file gives no series: the reader's message, then "No raw data loaded".
    text_file("ars.fil", {"notes.txt"});
    text_file("notes.txt", {"some words", "and more words"});
    gfx::test::enable();
    gfx::test::keys("  ");
    EXPECT_FALSE(crcsutil::start_init());
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(testsupport::messages(),
              (std::vector<std::string>{"File type unknown notes.txt (tried Tucson, compact, Heidelberg)",
                                        "No raw data loaded"}));
    EXPECT_EQ(nc, 0);
}

// A list whose current file cannot be read (no raw layout, or gone): the reader's message; the
// list, its current entry and the store stay those of the file read before, and the menu works
// on that file's series.
TEST_F(ListFile, TheRcsMenusStartKeepsTheFileReadBeforeWhenTheNewOneFails) {
    raw_file("site.raw", 3, 30);
    text_file("notes.txt", {"some words", "and more words"});
    text_file("ars.fil", {"site.raw"});
    ASSERT_TRUE(crcsutil::start_init());
    cc = 2;
    const double v = x(40);
    const int span = xyr;
    for (const char* bad : {"notes.txt", "gone.raw"}) {
        SCOPED_TRACE(bad);
        text_file("ars.fil", {bad, "site.raw"});
        gfx::test::enable();
        gfx::test::keys(" ");
        xyr = 0; // the chronology is built again from the kept series
        EXPECT_TRUE(crcsutil::start_init());
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(
            testsupport::messages(),
            std::vector<std::string>{std::string(bad) == "notes.txt"
                                         ? "File type unknown notes.txt (tried Tucson, compact, Heidelberg)"
                                         : "gone.raw Raw data file does not exist"});
        EXPECT_EQ(nfil, 1);
        EXPECT_EQ(cf, 1);
        EXPECT_EQ(core::rtrim(cnam(1)), "site.raw");
        EXPECT_EQ(core::rtrim(b(24).label), "site.raw");
        EXPECT_EQ(nc, 3);
        EXPECT_EQ(cc, 2);
        EXPECT_DOUBLE_EQ(x(40), v);
        EXPECT_EQ(xyr, span);
        gfx::test::clear_script();
    }
}

} // namespace

namespace {

// What a study behind a browser entry may change comes back on leaving: list file name, list,
// current entry, every option; the current file is read and standardised again.
TEST_F(ListFile, UserStateComesBackAndTheCurrentFileIsReadAgain) {
    raw_file("site.raw", 3, 40);
    raw_file("other.raw", 5, 20);
    text_file("ars.fil", {"other.raw", "site.raw"});
    crcsutil::read_list();
    cf = 2;
    ASSERT_TRUE(crcsutil::new_chron(1));
    const detdata::OptionSet before = detdata::current_options();
    const crcsutil::UserState user = crcsutil::keep_user_state();

    // A study's own list, file and options.
    lnam = "study.fil";
    cnam(1) = "study1.raw";
    cnam(2) = "study2.raw";
    wnam(2) = "study2";
    nfil = 7;
    cf = 1;
    idt = 32, sfo = 2, krb = 2, tst = 6, srcno = 9, cdsp = 99, ignor = 4;
    nc = 0;
    xyr = 0;

    crcsutil::restore_user_state(user);
    EXPECT_EQ(lnam, "ars.fil");
    EXPECT_EQ(core::rtrim(cnam(1)), "other.raw");
    EXPECT_EQ(core::rtrim(cnam(2)), "site.raw");
    EXPECT_EQ(nfil, 2);
    EXPECT_EQ(cf, 2);
    const detdata::OptionSet after = detdata::current_options();
    EXPECT_EQ(after.idt, before.idt);
    EXPECT_EQ(after.sfo, before.sfo);
    EXPECT_EQ(after.krb, before.krb);
    EXPECT_EQ(after.tst, before.tst);
    EXPECT_EQ(after.srcno, before.srcno);
    EXPECT_EQ(after.ignor, before.ignor);
    EXPECT_EQ(nc, 3); // site.raw read again
    EXPECT_EQ(xyr, 40);
    EXPECT_TRUE(shown.empty());
}

// A current file that can no longer be read on leaving (here: overwritten with text): the
// reader's message, and the series kept on entering come back, standardised.
TEST_F(ListFile, UserStateBringsBackTheSeriesWhenTheFileNoLongerReads) {
    raw_file("site.raw", 3, 40);
    text_file("ars.fil", {"site.raw"});
    crcsutil::read_list();
    ASSERT_TRUE(crcsutil::new_chron(1));
    const double v = x(50), crn = xcrn(20, 12);
    const crcsutil::UserState user = crcsutil::keep_user_state();

    raw_file("study.raw", 5, 20); // a study's own series in the store
    cnam(1) = "study.raw";
    ASSERT_TRUE(crcsutil::new_chron(1));
    text_file("site.raw", {"some words", "and more words"});
    gfx::test::enable();
    gfx::test::keys(" ");
    crcsutil::restore_user_state(user);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(testsupport::messages(),
              std::vector<std::string>{"File type unknown site.raw (tried Tucson, compact, Heidelberg)"});
    EXPECT_EQ(core::rtrim(cnam(1)), "site.raw");
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(yr(3), 40);
    EXPECT_DOUBLE_EQ(x(50), v);
    EXPECT_EQ(xyr, 40);
    EXPECT_DOUBLE_EQ(xcrn(20, 12), crn);
}

// Before any list file was read there is no current file: nothing is read, nothing shown.
TEST_F(ListFile, UserStateWithoutACurrentFileReadsNothing) {
    cf = 0;
    nfil = 0;
    const crcsutil::UserState user = crcsutil::keep_user_state();
    idt = 32;
    crcsutil::restore_user_state(user);
    EXPECT_EQ(idt, 5);
    EXPECT_EQ(nc, 0);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(strip_texts("does not exist").empty());
}

// A study may fill the bank past what the user's menus take: on leaving, such a bank is emptied;
// one within the limit stays.
TEST_F(ListFile, UserStateEmptiesABankPastTheLimit) {
    cf = 0;
    nfil = 0;
    const crcsutil::UserState user = crcsutil::keep_user_state();
    for (const auto& [left, kept] : {std::pair{120, 120}, {121, 0}, {576, 0}}) {
        icf = left;
        crcsutil::restore_user_state(user);
        EXPECT_EQ(icf, kept) << left;
    }
}

} // namespace
