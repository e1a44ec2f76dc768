// Sylvor runs the same RCS and curve-fit menus as Kesta, with its own differences: each row of the
// table below is one difference, run in both programs from the same options file and the same
// clicks, with what each program must end with.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/rcs_menu.h"
#include "standardiser/tables.h"
#include "testing/kesta_menu.h"
#include "utils/list_file.h"
#include "utils/options_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::KestaMenuTest;

constexpr int kSylvorSeries = 120;

enum class Menu { rcs, curve_fit };

struct Row {
    const char* what;
    Menu menu;
    std::function<void()> options; // codes put into the options file before the menu starts
    std::function<void()> script;  // the user's clicks and keys, before the closing "Quit"
    std::function<int()> seen;     // what the row looks at once the menu has returned
    int kesta, sylvor;
};

int rings_in_store() {
    int n = 0;
    for (int i = 1; i <= nc; ++i)
        n += yr(i);
    return n;
}

class SylvorMenus : public KestaMenuTest {
  protected:
    SylvorMenus() : KestaMenuTest("sylvormenus") {}
    void SetUp() override {
        KestaMenuTest::SetUp();
        testsupport::write_site(kSylvorSeries);
    }

    // Runs one row in one program, from program-start data and a fresh options file.
    static int run_row(const Row& row, core::Program program) {
        core::set_program(program);
        gfx::test::clear_script();
        testsupport::reset_all();
        kestaprocs::kesta_setup();
        lnam = "ars.fil";
        fs::remove(crcsutil::kDefaultFile);
        crcsutil::write_first_default();
        crcsutil::read_default();
        row.options();
        crcsutil::write_default();
        if (row.menu == Menu::rcs) {
            row.script();
            click(23);
            kestaprocs::rcs_menu();
        } else {
            crcsutil::start_init();
            row.script();
            click(23);
            kestaprocs::detrend_menu();
        }
        EXPECT_EQ(gfx::test::pending(), 0) << (core::sylvor() ? "Sylvor: " : "Kesta: ") << row.what;
        return row.seen();
    }
};

TEST_F(SylvorMenus, EachDifferenceAgainstKesta) {
    const auto none = [] {};
    const auto typing = [](int k, const char* keys) {
        return [k, keys] {
            click(k);
            gfx::test::keys(keys);
        };
    };
    // A spline curve chosen (its field is shown only then) and a number typed into its field.
    const auto spline_field = [typing](int curve, int k, const char* keys) {
        return [=] {
            click(curve);
            typing(k, keys)();
        };
    };
    // The same where a program refuses the number and says so: a key for its message.
    const auto refused_field = [typing](int curve, int k, const char* keys, bool in_kesta, bool in_sylvor) {
        return [=] {
            click(curve);
            typing(k, keys)();
            if (core::sylvor() ? in_sylvor : in_kesta)
                gfx::test::keys(" ");
        };
    };
    // The spline field's value when it is the curve in force (idt), else 0.
    const auto spline_years = [] { return idt == idtsl ? idtsl : 0; };
    const auto spline_percent = [] { return idt == idtsn ? idtsn : 0; };
    const auto multi = [](int g) {
        return [g] {
            src = 2;
            gtr = g;
        };
    };
    constexpr int untrimmed = [] {
        int n = 0;
        for (int i = 1; i <= kSylvorSeries; ++i)
            n += 40 + i % 30; // the fixture's series lengths
        return n;
    }();
    const Row rows[] = {
        // Tree adjustment: Kesta 1 to 4 ("Best Fit Tree" 3, "Mean Single" 4), Sylvor 1 to 3
        // ("Mean Single" 3, which a transform or residuals rule out).
        {"gtr after Ring Trans, twice", Menu::rcs, multi(2),
         [] {
             click(12);
             click(12);
         },
         [] { return gtr; }, 4, 1},
        {"gtr after Ring Trans under Basal Area", Menu::rcs,
         [multi] {
             multi(2)();
             itn = 3;
         },
         [] { click(12); }, [] { return gtr; }, 3, 1},
        {"gtr 3 kept by button 1 only in Kesta", Menu::rcs, multi(3), [] { click(1); }, [] { return gtr; }, 3,
         1},
        {"gtr 3 kept by button 3 only in Kesta", Menu::rcs, multi(3), [] { click(3); }, [] { return gtr; }, 3,
         1},
        {"Mean Single reset by button 1", Menu::rcs, [multi] { multi(core::sylvor() ? 3 : 4)(); },
         [] { click(1); }, [] { return gtr; }, 1, 1},
        {"gtr label after Ring Trans", Menu::rcs, multi(2), [] { click(12); },
         [] { return static_cast<int>(label(12) == (core::sylvor() ? "Mean Single" : "Best Fit Tree")); }, 1,
         1},
        // Curve-group chronology: Kesta 1 to 5, Sylvor 1 to 3; tree sort: Kesta 1 to 4, Sylvor 1 to 7.
        {"bfc after 3", Menu::rcs,
         [] {
             src = 2;
             bfc = 3;
         },
         [] { click(18); }, [] { return bfc; }, 4, 1},
        {"tst after 4", Menu::rcs, [] { tst = 4; }, [] { click(19); }, [] { return tst; }, 1, 5},
        {"tst label after 4", Menu::rcs, [] { tst = 4; }, [] { click(19); },
         [] { return static_cast<int>(drawn("Tree Name")); }, 0, 1},
        // A new file read: Kesta sorts by growth rate, Sylvor keeps the sort of the options file.
        {"tst on entry", Menu::rcs, [] { tst = 2; }, none, [] { return tst; }, 4, 2},
        // Ignored rings in the RCS menu: Kesta rebuilds at once; Sylvor marks the chronology out of
        // date and trims at the next rebuild, from the file's rings. The fixture's series have no
        // pith file: the first ring stands at position 2, so 3 rings ignored take one ring a series.
        {"RCS ignored rings: mark", Menu::rcs, none, typing(21, "3\r"), [] { return bred; }, 0, 1},
        {"RCS ignored rings: pending trim", Menu::rcs, none, typing(21, "3\r"), [] { return ignok; }, 0, 1},
        {"RCS ignored rings: rings lost", Menu::rcs, none, typing(21, "3\r"),
         [] { return untrimmed - rings_in_store(); }, kSylvorSeries, 0},
        {"RCS ignored rings, Calc CRN twice: rings lost", Menu::rcs, none,
         [typing] {
             typing(21, "3\r")();
             click(26);
             click(26);
         },
         [] { return untrimmed - rings_in_store(); }, kSylvorSeries, kSylvorSeries},
        // Curve-fit menu: the count marks the chronology in Sylvor only; both trim at "Calc CRN".
        {"curve-fit ignored rings: mark", Menu::curve_fit, none, typing(21, "3\r"), [] { return bred; }, 0,
         1},
        {"curve-fit ignored rings, Calc CRN: rings lost", Menu::curve_fit, none,
         [typing] {
             typing(21, "3\r")();
             click(26);
         },
         [] { return untrimmed - rings_in_store(); }, kSylvorSeries, kSylvorSeries},
        // Curve-fit spline fields: Sylvor takes 10 to 9998 years and -998 to -10 percent, Kesta the
        // engine's 10 to 9999 and -999 to -10; both programs take the lower bounds 10 and -10 and
        // refuse 9 and -9 (the field shows 100, -66).
        // The field's length, taken or kept, stays the curve in force (idt).
        {"spline years 10", Menu::curve_fit, none, spline_field(49, 51, "10\r"), spline_years, 10, 10},
        {"spline years 9", Menu::curve_fit, none, refused_field(49, 51, "9\r", true, true), spline_years, 100,
         100},
        {"spline percent -10", Menu::curve_fit, none, spline_field(50, 52, "-10\r"), spline_percent, -10,
         -10},
        {"spline percent -9", Menu::curve_fit, none, refused_field(50, 52, "-9\r", true, true),
         spline_percent, -66, -66},
        {"spline years 9999", Menu::curve_fit, none, refused_field(49, 51, "9999\r", false, true),
         spline_years, 9999, 100},
        {"spline years 9998", Menu::curve_fit, none, spline_field(49, 51, "9998\r"), spline_years, 9998,
         9998},
        {"spline percent -999", Menu::curve_fit, none, refused_field(50, 52, "-999\r", false, true),
         spline_percent, -999, -66},
        {"spline percent -998", Menu::curve_fit, none, spline_field(50, 52, "-998\r"), spline_percent, -998,
         -998},
        {"spline years 10000", Menu::curve_fit, none, refused_field(49, 51, "10000\r", true, true),
         spline_years, 100, 100},
        {"spline percent -1000", Menu::curve_fit, none, refused_field(50, 52, "-1000\r", true, true),
         spline_percent, -66, -66},
        // Curve-fit "Display Opt": Sylvor draws it and opens the display menu (there a click
        // switches the chronology's line off, and "Save as Default" is not offered).
        {"curve-fit Display Opt drawn", Menu::curve_fit, none, none,
         [] { return static_cast<int>(drawn("Display Opt")); }, 0, 1},
        {"curve-fit Display Opt opens the display menu", Menu::curve_fit, none,
         [] {
             click(34);
             if (core::sylvor()) { // Kesta's curve-fit screen has "Quit" where the display menu's is
                 click(73);
                 click(67);
             }
         },
         [] { return static_cast<int>(label(73) == "Off"); }, 0, 1},
        {"curve-fit display menu offers no Save as Default", Menu::curve_fit, none,
         [] {
             click(34);
             if (core::sylvor())
                 click(67);
         },
         [] { return static_cast<int>(drawn("Save as Default")); }, 0, 0},
        // Curve-fit button 12: "No Adjust" and code 3, whose label is the program's own.
        {"curve-fit gtr", Menu::curve_fit, [] { src = 2; }, [] { click(12); },
         [] { return static_cast<int>(label(12) == (core::sylvor() ? "Mean Single" : "Best Fit Tree")); }, 1,
         1},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(run_row(row, core::Program::kesta), row.kesta) << "Kesta: " << row.what;
        EXPECT_EQ(run_row(row, core::Program::sylvor), row.sylvor) << "Sylvor: " << row.what;
    }
}

TEST_F(SylvorMenus, DataFileButtonShowsTheListNameInSylvor) {
    // A list entry whose name is longer than the 20 characters that the file grid puts on the
    // button: Kesta draws the button's label, Sylvor the list name whole.
    fs::create_directories("sites/northern");
    fs::copy_file("site.rwl", "sites/northern/site.rwl");
    fixtures::write_file("ars.fil", "site.rwl\nsites/northern/site.rwl\n");
    for (auto program : {core::Program::kesta, core::Program::sylvor}) {
        core::set_program(program);
        gfx::test::clear_script();
        testsupport::reset_all();
        kestaprocs::kesta_setup();
        lnam = "ars.fil";
        fs::remove(crcsutil::kDefaultFile);
        // The file grid: the second entry (first column, second row), "Exit".
        click(24);
        gfx::test::click(300, 200 + 75);
        click(265);
        click(23);
        kestaprocs::rcs_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        const bool sylvor = program == core::Program::sylvor;
        EXPECT_EQ(cf, 2);
        EXPECT_EQ(drawn("sites/northern/site.rwl"), sylvor);
        EXPECT_EQ(drawn("es/northern/site.rwl"), !sylvor); // its last 20 characters
        EXPECT_TRUE(drawn("Data File"));
        EXPECT_TRUE(drawn("Exit Program"));
    }
}

} // namespace
