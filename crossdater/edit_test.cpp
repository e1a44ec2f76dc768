// The edit table: its first row and columns, the cells drawn, typed values, re-dating and
// scrolling with their limits, backup and restore after an insert, and the loop's Exit, Quit
// and Reset.
#include "crossdater/edit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "crossdater/writers.h"
#include "platform/gfx.h"
#include "series/late_years.h"
#include "testing/heard.h"
#include "testing/vimo_setup.h"

namespace {

using vimotest::add_core;
using vimotest::click_button;

std::vector<double> edit_ramp(int n, double w0) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(w0 + 0.001 * (j % 23));
    return v;
}

std::vector<std::string> edit_texts_at(int x, int y) {
    std::vector<std::string> v;
    for (const auto& t : gfx::test::texts())
        if (t.x == x && t.y == y)
            v.push_back(t.text);
    return v;
}

// A click on row r (0 .. 29) of column c.
void click_cell(int c, int r) { gfx::test::click(200 + 250 * c + 100, 240 + 46 * r + 10); }

class VimoEdit : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimoedit");
        vimoprocs::set_up_graph();
    }
    static void edit(std::vector<int> slots) {
        vimodata::chs = static_cast<int>(slots.size());
        for (int i = 1; i <= vimodata::chs; ++i)
            vimodata::chc(i) = slots[static_cast<std::size_t>(i - 1)];
    }
    static double width(int k, int year) {
        return vimodata::x(vimodata::ring_pos(k, year - vimodata::fy(k) + 1));
    }
};

TEST_F(VimoEdit, FirstRowAndColumns) {
    using namespace vimodata;
    add_core("LONG", 1850, edit_ramp(150, 1.0)); // 1850-1999
    struct Case {
        int fs, edfs;
    } cases[] = {{1900, 1900}, {1990, 1970}, {1800, 1850}};
    for (const auto& c : cases) {
        edit({1});
        fs = c.fs;
        vimoutil::edit_setup();
        EXPECT_EQ(edfs, c.edfs) << c.fs;
    }
    EXPECT_EQ(edcols, 2);
    EXPECT_EQ(core::rtrim(b(126).label), "LONG");
    EXPECT_EQ(core::rtrim(b(127).label), "All Trees");
    EXPECT_EQ(b(127).on, 1);
    EXPECT_EQ(b(128).on, 0);
    EXPECT_EQ(b(126).hi, 1);
    EXPECT_EQ(edtree, 1);

    // Never more than five series.
    for (int i = 2; i <= 7; ++i)
        add_core(vimotest::numbered("S", i), 1900, edit_ramp(40, 1.0));
    edit({1, 2, 3, 4, 5, 6, 7});
    vimoutil::edit_setup();
    EXPECT_EQ(chs, 5);
    EXPECT_EQ(core::rtrim(b(131).label), "All Trees");
}

TEST_F(VimoEdit, CellsStandOnTheirOwnYearsRounded) {
    using namespace vimodata;
    add_core("LONG", 1850, edit_ramp(150, 1.0));
    const int k = add_core("LATE", 1905, edit_ramp(40, 1.0));
    x(ring_pos(k, 1)) = 0.0006;
    x(ring_pos(k, 2)) = 0.0004;
    edit({1, 2});
    fs = 1900;
    vimoutil::edit_setup();
    gfx::test::clear_script();
    vimoutil::edit_disp();
    EXPECT_EQ(edit_texts_at(210, 248), std::vector<std::string>{" 1900"});
    EXPECT_EQ(edit_texts_at(210, 248 + 46 * 5), std::vector<std::string>{" 1905"});
    for (int r = 1; r <= 5; ++r)
        EXPECT_TRUE(edit_texts_at(740, 248 + 46 * (r - 1)).empty()) << r;
    EXPECT_EQ(edit_texts_at(740, 248 + 46 * 5), std::vector<std::string>{"    1"});
    EXPECT_EQ(edit_texts_at(740, 248 + 46 * 6), std::vector<std::string>{"    0"});
    EXPECT_EQ(edit_texts_at(490, 248),
              std::vector<std::string>{core::fmt_i(core::nint(width(1, 1900) * 1000), 5)});
}

TEST_F(VimoEdit, TypedValues) {
    using namespace vimodata;
    const int k = add_core("A", 1900, edit_ramp(50, 1.0));
    xok(ring_pos(k, 4)) = 0; // 1903 missing
    edit({1});
    fs = 1900;
    vimoutil::edit_setup();
    struct Case {
        const char* keys;
        int row;
        double want;
        const char* said; // "" nothing
    } cases[] = {{"1234\r", 0, 1.234, ""},
                 {"9999\r", 0, 1.234, "Ring width 0 to 9998 (0.001 mm): 9999 not taken"},
                 {"0\r", 1, 0.0, ""},
                 {"12x", 1, 0.0, "Ring width 0 to 9998 (0.001 mm): 12x not taken"},
                 {"-\r", 0, 1.234, ""}, // a lone minus is an empty entry, not 0
                 {"-5\r", 1, 0.0, "Ring width 0 to 9998 (0.001 mm): -5 not taken"},
                 {"9998\r", 3, 9.998, ""}};
    for (const auto& c : cases) {
        testsupport::Heard heard;
        gfx::test::clear_script();
        gfx::test::keys(c.keys);
        vimotest::answer(*c.said != 0 ? 1 : 0);
        vimoutil::edit_cell(c.row);
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(heard.said(), *c.said != 0 ? std::vector<std::string>{c.said} : std::vector<std::string>{});
        EXPECT_DOUBLE_EQ(width(k, 1900 + c.row), c.want) << c.keys;
        EXPECT_EQ(b(132).y1, 240);
        EXPECT_EQ(b(132).y2, 1640);
    }
    EXPECT_EQ(xok(ring_pos(k, 4)), 1); // the typed ring is measured now
    // and is saved as typed, not as a missing ring.
    vimotest::list_one("a.rwl", 3);
    vimodata::nfil = 1;
    vimotest::answer(1); // "Saved ..."
    vimoutil::write_raw();
    const auto lines = vimotest::lines_of("a.RWW");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].substr(12, 24), "  1234     0  1002  9998");
}

TEST_F(VimoEdit, SteppingAndScrollingLimits) {
    using namespace vimodata;
    add_core("LONG", 1850, edit_ramp(150, 1.0)); // 1850-1999
    add_core("MID", 1900, edit_ramp(60, 1.0));
    edit({1, 2});
    fs = 1900;
    vimoutil::edit_setup();
    edcol = 3; // "All Trees": scroll
    const int steps[] = {50, 50, -50, -50, -50, -10, 1};
    const int want[] = {1950, 1971, 1921, 1871, 1849, 1849, 1850};
    for (int i = 0; i < 7; ++i) {
        vimoutil::edit_scr(steps[i]);
        EXPECT_EQ(edfs, want[i]) << i;
    }
    EXPECT_EQ(fy(1), 1850);

    // A series is re-dated; the store stays within 12000 years.
    edcol = 2;
    vimoutil::edit_scr(10);
    EXPECT_EQ(fy(2), 1910);
    EXPECT_EQ(ly(2), 1969);
    for (int i = 0; i < 300; ++i)
        vimoutil::edit_scr(50);
    EXPECT_EQ(ly(2) - fy(1) + 1, 12000);
    for (int i = 0; i < 600; ++i)
        vimoutil::edit_scr(-50);
    EXPECT_EQ(ly(1) - fy(2) + 1, 12000);
}

TEST_F(VimoEdit, ResetAfterInsertRestoresLengthAndLaterSeries) {
    using namespace vimodata;
    const auto a = edit_ramp(50, 1.0), bw = edit_ramp(40, 2.0);
    add_core("A", 1900, a);
    add_core("B", 1910, bw);
    const int k = add_core("C", 1900, edit_ramp(30, 0.5));
    xok(ring_pos(k, 3)) = 0; // missing: restored with an estimate, not -9.99
    edit({1, 3});
    fs = 1900;
    ASSERT_TRUE(vimoutil::edit_write());
    vimoutil::edit_setup();
    b(133).hi = 1; // insert mode
    vimoutil::edit_cell(5);
    ASSERT_EQ(yr(1), 51);
    EXPECT_EQ(ad(2), 52);
    fy(3) += 7; // re-dated
    x(ring_pos(3, 1)) = 7.0;
    ASSERT_TRUE(vimoutil::edit_read());
    EXPECT_EQ(yr(1), 50);
    EXPECT_EQ(ly(1), 1949);
    EXPECT_EQ(ad(2), 51);
    EXPECT_EQ(fy(3), 1900);
    for (int j = 1; j <= 50; ++j)
        EXPECT_NEAR(x(ring_pos(1, j)), a[static_cast<std::size_t>(j - 1)], 5e-7);
    for (int j = 1; j <= 40; ++j)
        EXPECT_EQ(x(ring_pos(2, j)), bw[static_cast<std::size_t>(j - 1)]);
    EXPECT_NEAR(x(ring_pos(3, 1)), 0.5, 5e-7);
    EXPECT_EQ(xok(ring_pos(3, 3)), 0);
    EXPECT_GT(x(ring_pos(3, 3)), 0.0);
    for (int j = 1; j <= 3; ++j)
        EXPECT_EQ(ad(j + 1), ad(j) + yr(j)) << j;
}

TEST_F(VimoEdit, LoopExitKeepsQuitRestores) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(50, 1.0));
    add_core("B", 1900, edit_ramp(50, 1.2));
    fs = 1900;
    const double old = width(1, 1902);
    // Quit: the typed value is undone.
    edit({1});
    gfx::test::clear_script();
    click_cell(1, 2);
    gfx::test::keys("2500\r");
    click_button(136);
    vimoprocs::edit_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_NEAR(width(1, 1902), old, 5e-7);
    // Reset, then a value, then Exit: kept.
    edit({1});
    gfx::test::clear_script();
    click_cell(1, 2);
    gfx::test::keys("2500\r");
    click_button(137);
    click_cell(1, 3);
    gfx::test::keys("777\r");
    click_button(135);
    vimoprocs::edit_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_NEAR(width(1, 1902), old, 5e-7);
    EXPECT_DOUBLE_EQ(width(1, 1903), 0.777);
    EXPECT_TRUE(std::filesystem::exists("Edit.raw"));
}

// A click takes the row drawn under it, down to the grid's bottom line, where the grey column
// of the chosen series ends too; below the line no row is named.
TEST_F(VimoEdit, RowsAndTheGreyColumnKeepToTheDrawnGrid) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(50, 1.0));
    fs = 1900;
    const double ring_1928 = width(1, 1928), ring_1929 = width(1, 1929);
    edit({1});
    gfx::test::clear_script();
    gfx::test::click(550, 240 + 46 * 29 + 3); // the top of the last row, 1929
    gfx::test::keys("777\r");
    gfx::test::click(550, 1630); // below the bottom line
    gfx::test::keys("555\r");
    EXPECT_THROW(vimoprocs::edit_menu(), gfx::test::ScriptEnded);
    EXPECT_DOUBLE_EQ(width(1, 1929), 0.777);
    EXPECT_DOUBLE_EQ(width(1, 1928), ring_1928);
    EXPECT_NE(ring_1929, 0.777);
    int grey_bottom = 0, line_bottom = 0;
    for (const auto& f : gfx::test::fills())
        if (f.colour == 7)
            grey_bottom = std::max(grey_bottom, static_cast<int>(*std::max_element(f.y.begin(), f.y.end())));
    for (const auto& l : gfx::test::lines())
        if (l.colour == 2)
            line_bottom = std::max(line_bottom, static_cast<int>(std::max(l.y1, l.y2)));
    EXPECT_EQ(grey_bottom, 1620);
    EXPECT_EQ(line_bottom, 1620);
}

TEST_F(VimoEdit, StepButtonsRedateTheChosenSeriesLeftToRight) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(50, 1.0));
    fs = 1900;
    const int steps[] = {-50, -10, -1, 1, 10, 50}; // buttons 120 to 125
    for (int k = 120; k <= 125; ++k) {
        edit({1});
        const int before = fy(1);
        gfx::test::clear_script();
        click_button(k);
        click_button(135);
        vimoprocs::edit_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(fy(1) - before, steps[k - 120]) << k;
        EXPECT_EQ(ly(1) - fy(1), 49) << k;
    }
}

TEST_F(VimoEdit, WithoutBackupQuitAndResetAreHidden) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(50, 1.0));
    std::filesystem::create_directory("Edit.raw");
    fs = 1900;
    edit({1});
    gfx::test::clear_script();
    vimotest::answer(1);
    click_cell(1, 2);
    gfx::test::keys("2500\r");
    click_button(136); // hidden: nothing
    EXPECT_THROW(vimoprocs::edit_menu(), gfx::test::ScriptEnded);
    EXPECT_DOUBLE_EQ(width(1, 1902), 2.5);
    // The page says why Quit and Reset are missing.
    EXPECT_EQ(edit_texts_at(2380, 165),
              std::vector<std::string>{"Quit off: no Edit.raw"}); // at the caption it replaces
    EXPECT_EQ(edit_texts_at(2400, 435), std::vector<std::string>{"Reset off: no Edit.raw"});
    // ... and what to do.
    EXPECT_EQ(edit_texts_at(200, 1650),
              std::vector<std::string>{"No Edit.raw: Exit keeps the edits and nothing undoes them; make "
                                       "Edit.raw writable and open the table again to undo"});
    gfx::test::clear_script();
    vimotest::answer(1); // the backup fails again
    click_button(135);
    vimoprocs::edit_menu();
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(b(136).on, 1); // shown again for the next visit
}

TEST_F(VimoEdit, StepCaptionSaysWhatTheStepsDo) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(50, 1.0));
    add_core("B7", 1910, edit_ramp(50, 1.0));
    fs = 1900;
    struct Case {
        std::vector<int> clicks; // column buttons before the pass that the script ends in
        const char* caption;
    };
    const Case cases[] = {
        {{}, "Steps re-date A"},
        {{127}, "Steps re-date B7"},            // column of B7
        {{127, 128}, "Steps scroll the table"}, // "All Trees"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        edit({1, 2});
        gfx::test::clear_script();
        for (int k : c.clicks)
            click_button(k);
        EXPECT_THROW(vimoprocs::edit_menu(), gfx::test::ScriptEnded);
        EXPECT_EQ(edit_texts_at(1200, 45), std::vector<std::string>{c.caption});
    }
}

// Whether the file holds unsaved changes after the table: set by what changed a series, left
// by clicks that changed nothing, and put back to what it was by Quit and Reset.
TEST_F(VimoEdit, UnsavedFollowsWhatChanged) {
    using namespace vimodata;
    struct Case {
        const char* what;
        int before; // unsaved when the table opens
        std::function<void()> script;
        int want;
        int end = 135; // the button that leaves the table: Exit, or Quit
    };
    auto value = [](int row, const char* keys) {
        click_cell(1, row);
        gfx::test::keys(keys);
    };
    const Case cases[] = {
        {"a step re-dates the series", 0, [] { click_button(123); }, 1},
        {"a step scrolls all trees", 0, [] { click_button(127), click_button(123); }, 0},
        {"a typed value", 0, [&] { value(12, "2500\r"); }, 1},
        {"the value the ring holds", 0, [&] { value(13, "1500\r"); }, 0},
        {"a value out of range", 0, [&] { value(12, "9999\r"), vimotest::answer(1); }, 0},
        {"keys that make no number", 0, [&] { value(12, "12x"), vimotest::answer(1); }, 0},
        {"a negative value", 0, [&] { value(12, "-5\r"), vimotest::answer(1); }, 0},
        {"a missing ring typed as it stands", 0, [&] { value(14, "1500\r"); }, 1},
        {"a year before the series", 0, [&] { value(5, ""); }, 0},
        {"an insert", 0, [] { click_button(133), click_cell(1, 12); }, 1},
        {"an insert before the series", 0, [] { click_button(133), click_cell(1, 9); }, 0},
        {"a delete", 0, [] { click_button(134), click_cell(1, 12); }, 1},
        {"a delete before the series", 0, [] { click_button(134), click_cell(1, 9); }, 0},
        {"Quit after a change", 0, [&] { value(12, "2500\r"); }, 0, 136},
        {"Quit keeps what was unsaved before", 1, [] { click_button(123); }, 1, 136},
        {"Reset after a change", 0, [&] { value(12, "2500\r"), click_button(137); }, 0},
        {"a change after Reset", 0, [&] { click_button(137), value(12, "2500\r"); }, 1},
        {"nothing changed, unsaved before", 1, [&] { value(12, "9999\r"), vimotest::answer(1); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vimodata::reset();
        vimoprocs::set_up_graph();
        add_core("A", 1900, edit_ramp(20, 1.0)); // 1900 to 1919, in rows 10 to 29 from 1890
        x(ring_pos(1, 4)) = 1.5;                 // 1903
        x(ring_pos(1, 5)) = 1.5;                 // 1904, missing
        xok(ring_pos(1, 5)) = 0;
        fs = 1900;
        edit({1});
        unsaved = c.before;
        gfx::test::clear_script();
        c.script();
        click_button(c.end);
        vimoprocs::edit_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        EXPECT_EQ(unsaved, c.want);
    }
}

// The backup reads as Vimo's Tucson reader reads a file, by position: a series longer than a
// Tucson file's series may be (10010 rings) comes back whole, as the store held it; a damaged
// backup restores nothing, the parse naming what it refused.
TEST_F(VimoEdit, RestoreReadsTheBackupAsTheTucsonReader) {
    using namespace vimodata;
    const std::vector<double> w = edit_ramp(10020, 1.0);
    // Ends in 2019: no note on years after this one.
    add_core("LONG", -8000, w);
    add_core("B", 1900, edit_ramp(12, 2.0));
    edit({1, 2});
    ASSERT_TRUE(vimoutil::edit_write());
    fy(1) = -7995;
    x(ring_pos(1, 10020)) = 9.0;
    ASSERT_TRUE(vimoutil::edit_read());
    EXPECT_EQ(fy(1), -8000);
    ASSERT_EQ(yr(1), 10020);
    EXPECT_NEAR(x(ring_pos(1, 10020)), w.back(), 5e-7);

    // B's second line ("B       1910") with a letter in a value field.
    std::vector<std::string> lines = vimotest::lines_of("Edit.raw");
    std::string& b_line = lines[lines.size() - 1];
    ASSERT_EQ(b_line.substr(0, 12), "B       1910");
    b_line[14] = 'x';
    std::string text;
    for (const std::string& l : lines)
        text += l + "\n";
    vimotest::write_file("Edit.raw", text);
    fy(2) = 1950;
    vimotest::answer(2);
    testsupport::Heard heard;
    EXPECT_FALSE(vimoutil::edit_read());
    EXPECT_EQ(fy(2), 1950);
    EXPECT_EQ(fy(1), -8000);
    EXPECT_EQ(heard.said(), (std::vector<std::string>{"Edit.raw - B not read: line 1005, value 1 (columns "
                                                      "13-18) \"  x010\": no number, \"x\" at column 15",
                                                      "Read2 Edit.raw fail err =    22: Invalid argument"}));
}

// A restore that succeeds says nothing of the backup: notes on its series (years after this one,
// a mean wider than trees grow) were said when the store read them.
TEST_F(VimoEdit, ARestoreRepeatsNoNoteOnTheStoresSeries) {
    using namespace vimodata;
    add_core("LATE", rawfmt::this_year() - 5, edit_ramp(12, 2.0)); // ends 6 years after this one
    add_core("WIDE", 1900, edit_ramp(11, 150.0));
    edit({1, 2});
    ASSERT_TRUE(vimoutil::edit_write());
    fy(1) = 1900;
    gfx::test::clear_script();
    vimotest::answer(3);
    testsupport::Heard heard;
    ASSERT_TRUE(vimoutil::edit_read());
    EXPECT_EQ(heard.said(), std::vector<std::string>{});
    EXPECT_EQ(fy(1), rawfmt::this_year() - 5);
    EXPECT_NEAR(width(2, 1900), 150.0, 5e-7);
}

// A backup that ends before the chosen series do restores nothing, said in one box: "Read" when
// it holds no line, "Read2" when a later series is missing, each with the end of the file.
TEST_F(VimoEdit, ABackupEndedShortIsSaidOnce) {
    using namespace vimodata;
    add_core("A", 1900, edit_ramp(12, 2.0));
    add_core("B", 1950, edit_ramp(15, 1.0));
    edit({1, 2});
    struct Case {
        const char* title;
        std::string text;
        const char* said;
    };
    const Case cases[] = {
        {"empty", "", "Read Edit.raw fail err =    -1: end of file"},
        {"blank lines", "\n  \n", "Read Edit.raw fail err =    -1: end of file"},
        {"A alone",
         "A       1900  2000  2001  2002  2003  2004  2005  2006  2007  2008  2009\n"
         "A       1910  2010  2011 -9999\n",
         "Read2 Edit.raw fail err =    -1: end of file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        vimotest::write_file("Edit.raw", c.text);
        fy(1) = 1901;
        gfx::test::clear_script();
        vimotest::answer(3);
        testsupport::Heard heard;
        EXPECT_FALSE(vimoutil::edit_read());
        EXPECT_EQ(heard.said(), std::vector<std::string>{c.said});
        EXPECT_EQ(fy(1), 1901);
        EXPECT_EQ(yr(2), 15);
    }
}

} // namespace

// The backup goes through the one writer of Tucson records: ids the layout would write alike (cut
// to 7 before -999, an 8th "-" written "_") are made unique in "Edit.raw" and said; restoring,
// which reads the backup by position, puts every series back.
TEST_F(VimoEdit, BackupIdsNeverRepeatAndRestoreByPosition) {
    using namespace vimodata;
    const std::vector<std::vector<double>> w = {edit_ramp(3, 1.0), edit_ramp(3, 2.0), edit_ramp(2, 3.0),
                                                edit_ramp(2, 4.0)};
    add_core("GHIJKL01", -1500, w[0]);
    add_core("GHIJKL02", -1500, w[1]);
    add_core("STUVWXY-", 1900, w[2]);
    add_core("STUVWXY_", 1900, w[3]);
    edit({2, 1, 4, 3});
    vimotest::answer(2);
    testsupport::Heard heard;
    ASSERT_TRUE(vimoutil::edit_write());
    EXPECT_EQ(vimotest::lines_of("Edit.raw"),
              (std::vector<std::string>{"GHIJKL0-1500  2000  2001  2002 -9999",
                                        "GHIJK_2-1500  1000  1001  1002 -9999",
                                        "STUVWXY_1900  4000  4001 -9999", "STUVWX_21900  3000  3001 -9999"}));
    EXPECT_EQ(heard.said(),
              (std::vector<std::string>{
                  "Edit.raw - ids that would repeat as written made unique: GHIJKL01 as GHIJK_2, STUVWXY- as "
                  "STUVWX_2",
                  "Edit.raw - ids cut to 7 characters (series ending before -999): 2; ids with \"-\" as 8th "
                  "character written with \"_\": 1"}));
    for (int k = 1; k <= 4; ++k) {
        fy(k) += 3;
        x(ring_pos(k, 1)) = 9.0;
    }
    ASSERT_TRUE(vimoutil::edit_read());
    const int first[] = {-1500, -1500, 1900, 1900};
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(fy(k), first[k - 1]);
        ASSERT_EQ(yr(k), static_cast<int>(w[static_cast<std::size_t>(k - 1)].size()));
        for (int j = 1; j <= yr(k); ++j)
            EXPECT_NEAR(x(ring_pos(k, j)),
                        w[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)], 5e-7);
    }
}
