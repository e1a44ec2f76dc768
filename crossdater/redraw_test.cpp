// Every Vimo screen keeps its text heights from its first draw to its redraw after a click,
// whatever a graph or a typed number left in force between the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "crossdater/choose.h"
#include "crossdater/crossdate.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "crossdater/tables.h"
#include "testing/redraw.h"
#include "testing/vimo_setup.h"

namespace {

namespace fs = std::filesystem;

// One user action: a click in the middle of button k, then (when given) typed text ended by
// Return.
struct Step {
    int button;
    const char* keys = nullptr;
};
using Road = std::vector<Step>;

// Buttons: the start menu's segment field and "Crossdate"; the crossdating screen's first
// "<50", "Choose Cores", "Correlate"; the correlation screen's segment field and "  Exit".
constexpr int kSegment = 99, kCrossdate = 105, kScroll = 1, kChoose = 28, kCorrelate = 30, kCorSegment = 47,
              kCorExit = 46, kExitMenu = 29;

Road operator+(Road a, const Road& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class VimoRedraw : public vimotest::VimoTest {
  protected:
    void SetUp() override {
        VimoTest::SetUp();
        dir.enter("vimo_redraw");
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(), fs::copy_options::recursive);
        vimoprocs::cross_screen = vimoprocs::cross_menu;
        vimoprocs::choose_screen = [] { vimoprocs::choose(); };
    }
    void TearDown() override {
        vimoprocs::cross_screen = nullptr;
        vimoprocs::choose_screen = nullptr;
        VimoTest::TearDown();
    }
    // Vimo from its start over the road; the page it waits on when the road ends.
    static testsupport::Heights page_after(const Road& road) {
        vimodata::reset();
        vimoprocs::set_up_graph(); // the boxes the road aims at
        gfx::test::enable();
        for (const Step& s : road) {
            const auto& b = vimodata::b(s.button);
            gfx::test::click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
            if (s.keys != nullptr)
                gfx::test::keys(std::string(s.keys) + "\r");
        }
        EXPECT_THROW(vimoprocs::vimo(), gfx::test::ScriptEnded);
        return testsupport::page_heights();
    }
};

TEST_F(VimoRedraw, EveryScreenKeepsItsTextHeights) {
    struct Case {
        const char* screen;
        Road to;             // from the start to the screen's first draw
        Road again;          // one action that comes back to the screen
        const char* caption; // a text that only this screen shows
    };
    const Case cases[] = {
        {"start menu after a typed number", {}, {{kSegment, "40"}}, "PARAMETER OPTIONS"},
        {"start menu after the crossdating screen", {}, {{kCrossdate}, {kExitMenu}}, "PARAMETER OPTIONS"},
        {"crossdating screen", {{kCrossdate}}, {{kScroll}}, "Scroll"},
        {"crossdating screen after the correlation screen",
         {{kCrossdate}},
         {{kCorrelate}, {kCorExit}},
         "Scroll"},
        {"correlation screen", {{kCrossdate}, {kCorrelate}}, {{kCorSegment, "40"}}, "Start Year"},
        {"choice screen", {{kCrossdate}, {kChoose}}, {{kScroll}}, "Choose a Pair of Trees"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const testsupport::Heights first = page_after(c.to);
        EXPECT_NE(gfx::test::find_text(c.caption), nullptr);
        testsupport::expect_same_heights(first, page_after(c.to + c.again));
        EXPECT_NE(gfx::test::find_text(c.caption), nullptr);
    }
}

} // namespace
