// Every Vimo screen keeps its texts apart, inside their buttons and on the page: the whole road
// from the start menu through the crossdating screen, the correlation menu, the choose menu and
// the edit table in each of their modes, the help boxes of the start menu, and a store of many
// series with the messages its refusals show.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/text.h"
#include "crossdater/choose.h"
#include "crossdater/crossdate.h"
#include "crossdater/edit.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "testing/layout_check.h"
#include "testing/vimo_setup.h"

namespace {

namespace fs = std::filesystem;
using testsupport::LayoutAllowance;
using testsupport::LayoutCheck;

// The trimmed texts of every page the program waited on.
class SeenTexts {
  public:
    explicit SeenTexts(LayoutCheck& check) {
        gfx::test::on_wait([this, &check] {
            check.check();
            for (const auto& t : gfx::test::texts())
                seen_.insert(core::trim(t.text));
        });
    }
    bool has(const std::string& text) const { return seen_.count(text) != 0; }

  private:
    std::set<std::string> seen_;
};

// A step of a script: its name for the faults found, a click on button k, then typed keys.
void layout_step(LayoutCheck& check, const char* name, int k, const char* keys = nullptr) {
    check.mark(name);
    vimotest::click_button(k);
    if (keys != nullptr)
        gfx::test::keys(keys);
}

std::vector<double> layout_rings(int n, double w0) {
    std::vector<double> v;
    for (int j = 0; j < n; ++j)
        v.push_back(w0 + 0.01 * (j % 17) + 0.003 * (j % 5));
    return v;
}

class VimoLayout : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimo_layout");
        vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    }
    void TearDown() override {
        vimoprocs::cross_screen = nullptr;
        vimoprocs::choose_screen = nullptr;
        VimoTest::TearDown();
    }
    // demo/ with two real files added to its list: ca533.rwl and gp.rwl, list entries 5 and 6.
    static void demo_and_real_files() {
        for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo"))
            if (e.is_regular_file())
                fs::copy(e.path(), fs::current_path() / e.path().filename());
        std::ofstream list("Vimo.fil", std::ios::app);
        for (const char* f : {"ca533.rwl", "gp.rwl"}) {
            fs::copy(fs::path(TR_SOURCE_DIR) / ".." / "shared" / "data" / "real" / f, f);
            list << f << "\n";
        }
        vimoprocs::cross_screen = vimoprocs::cross_menu;
    }
    // Vimo from its start over the queued script, which ends with Quit.
    static void run_vimo(const std::function<void()>& script) {
        vimodata::reset();
        vimoprocs::set_up_graph(); // the boxes the script aims at
        gfx::test::enable();
        gfx::test::clear_script();
        script();
        EXPECT_EQ(vimoprocs::vimo(), 0);
        EXPECT_EQ(gfx::test::pending(), 0);
    }
};

// gp.rwl picked from the chronology list, crossdated through every mode of the screen, its
// correlation menu in both displays, the choose menu in every mode (opened from both screens)
// and the edit table in its modes with a typed value.
TEST_F(VimoLayout, CrossdatingRoadThroughEveryScreen) {
    demo_and_real_files();
    LayoutCheck check;
    const SeenTexts seen(check);
    run_vimo([&check] {
        check.mark("start menu");
        layout_step(check, "chronology list", 101);
        check.mark("gp.rwl picked");
        gfx::test::click(400, 240 + 46 * 5 + 20);
        layout_step(check, "crossdating screen", 105);
        layout_step(check, "display width typed", 31, "80\r");
        layout_step(check, "skeleton", 32);
        layout_step(check, "raw widths", 33);
        layout_step(check, "insert: year choice", 19);
        check.mark("insert: confirm");
        gfx::test::click(1450, 520);
        layout_step(check, "insert taken back", 22);
        layout_step(check, "delete: year choice", 20);
        check.mark("delete: confirm");
        gfx::test::click(1450, 1200);
        layout_step(check, "delete kept", 23);
        layout_step(check, "top copy shifted", 10);
        layout_step(check, "correlation menu", 30);
        layout_step(check, "segment typed", 47, "40\r");
        layout_step(check, "best fit", 51);
        layout_step(check, "choose from the correlation menu: the shift is not saved", 52);
        layout_step(check, "choose menu from the correlation menu", 52);
        layout_step(check, "back to the correlation menu", 61);
        layout_step(check, "back to the crossdating screen", 46);
        layout_step(check, "choose menu", 28);
        layout_step(check, "delete mode", 64);
        layout_step(check, "mean mode", 65);
        check.mark("mean mode: a core chosen");
        gfx::test::click(220, 260);
        layout_step(check, "mean name typed", 69, "ABCDEFGHIJKL\r");
        layout_step(check, "move mode", 67);
        layout_step(check, "edit mode", 66);
        layout_step(check, "edit table", 62);
        layout_step(check, "edit: insert mode", 133);
        layout_step(check, "edit: delete mode", 134);
        layout_step(check, "edit: value mode", 134);
        check.mark("edit: value typed");
        gfx::test::click(575, 343);
        gfx::test::keys("1500\r");
        layout_step(check, "back to the choose menu", 135);
        layout_step(check, "back to the crossdating screen", 61);
        layout_step(check, "back to the start menu", 29);
        layout_step(check, "quit: the edit is not saved", 102);
        layout_step(check, "quit", 102);
    });
    check.expect_none();
    // The warnings stand on the strip until the next click: no message box waits for a key.
    EXPECT_EQ(check.take_messages(), std::vector<std::string>{});
    // The road reached every mode it names.
    for (const char* t :
         {"Choose a Chronology", "Select Insert (before) year", "Select year to Delete", "NOT",
          "Correlation to", "Segment", "Best Fit", "Choose a Pair of Trees", "Choose Several Trees",
          "Mean Tree Name 01AM", "ABCDEFGHIJKL", "Choose a Tree", "Keep all changes", "Insert a year",
          "Delete a year", "1500",
          "Unsaved change to 01A and 01B: Exit, Save Change, or click Choose again to drop it",
          "Unsaved changes: Save Raw, or click Quit again to drop them"})
        EXPECT_TRUE(seen.has(t)) << t;
}

// The help box of every button and message of the start menu that has one. The box, fixed at
// (80, 1770)-(1640, 2070) below the message strip, stays over the menu until its next pass and
// covers none of its texts.
TEST_F(VimoLayout, HelpBoxesOfTheStartMenu) {
    demo_and_real_files();
    LayoutCheck check;
    const SeenTexts seen(check);
    run_vimo([&check] {
        for (int k = 94; k <= 115; ++k) {
            const auto& b = vimodata::b(k);
            if (b.on == 0)
                continue;
            check.mark("help of button " + std::to_string(k));
            gfx::test::help((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
        }
        for (int m = 20; m <= 37; ++m) {
            const auto& box = vimodata::madd(m);
            check.mark("help of message " + std::to_string(m));
            gfx::test::help(box.x2 - 5, (box.y1 + box.y2) / 2);
        }
        check.mark("help of nothing");
        gfx::test::help(1500, 1000);
        layout_step(check, "chronology list", 101);
        check.mark("help of the chronology list");
        gfx::test::help(1500, 1000);
        check.mark("help of Cancel");
        gfx::test::help((vimodata::b(103).x1 + vimodata::b(103).x2) / 2,
                        (vimodata::b(103).y1 + vimodata::b(103).y2) / 2);
        vimotest::click_button(102);
    });
    check.expect_none();
    // Every record of "Help.prn" but its end record was shown: after the two header lines, a
    // record line (end mark, button, message, line count, title) and its text lines.
    const auto lines = vimotest::lines_of("Help.prn");
    int records = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const std::string title = core::trim(lines[i].substr(14));
        if (std::stoi(lines[i].substr(0, 2)) != 0)
            EXPECT_TRUE(seen.has(title)) << title;
        ++records;
        i += static_cast<std::size_t>(std::stoi(lines[i].substr(10, 4)));
    }
    EXPECT_GT(records, 20);
}

// A file of 250 cores: the choose menu's pages and its refused mean core, and the edit table of
// five cores with the "All Trees" column and refused deletes; each message stands on the strip
// below the lowest rows, which stay whole.
TEST_F(VimoLayout, ManySeriesPagesAndMessages) {
    using namespace vimodata;
    vimoprocs::set_up_graph();
    for (int i = 1; i <= 250; ++i)
        vimotest::add_core("CORE" + std::to_string(i), 1800 + i % 7,
                           layout_rings(60 + i % 11, 1.0 + 0.001 * i));
    vimotest::raw_file("site.rwl");
    tr1 = 1;
    tr2 = 2;
    ASSERT_TRUE(vimoutil::set_chs());
    {
        LayoutCheck check;
        gfx::test::clear_script();
        layout_step(check, "mean mode", 65);
        check.mark("mean mode: a core chosen");
        gfx::test::click(220, 260);
        check.mark("one core left in the choice");
        gfx::test::click(220, 240 + 1400 / 60); // core 1 leaves the pair
        layout_step(check, "refused mean core", 62);
        gfx::test::keys(" ");
        layout_step(check, "next page", 71);
        layout_step(check, "previous page", 70);
        layout_step(check, "move mode", 67);
        layout_step(check, "exit", 61);
        EXPECT_TRUE(vimoprocs::choose());
        EXPECT_EQ(gfx::test::pending(), 0);
        check.expect_none();
        EXPECT_EQ(check.take_messages(), std::vector<std::string>{"Need more than one core"});
    }
    {
        LayoutCheck check;
        chs = 5;
        for (int i = 1; i <= 5; ++i)
            chc(i) = i;
        vimodata::fs = 1800;
        gfx::test::clear_script();
        layout_step(check, "all trees", 131);
        layout_step(check, "first core", 126);
        layout_step(check, "delete mode", 134);
        check.mark("deletes down to the last rings");
        for (int r = 0; r < yr(1) - 9; ++r) {
            gfx::test::click(575, 240 + 10);
            gfx::test::keys(" ");
        }
        layout_step(check, "exit", 135);
        vimoprocs::edit_menu();
        EXPECT_EQ(gfx::test::pending(), 0);
        check.expect_none();
        EXPECT_FALSE(check.take_messages().empty());
    }
}

} // namespace
