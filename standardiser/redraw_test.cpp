// Every Kesta screen keeps its text heights from its first draw to its redraw after a click,
// whatever a figure, a typed number or a submenu left in force between the two.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "standardiser/start.h"
#include "testing/kesta_setup.h"
#include "testing/redraw.h"
#include "testing/workdir.h"
#include "utils/options_file.h"
#include "utils/settings.h"

namespace {

namespace fs = std::filesystem;

// One user action: a click at a page position, then (when given) typed text ended by Return.
struct Step {
    int x, y;
    const char* keys = nullptr;
};
using Road = std::vector<Step>;

// Page positions on Kesta's screens.
const Step kFile{1000, 200}, kCurveFit{2700, 292}, kRcs{2700, 352}, kFigures{2700, 472}, kRcsQuit{2760, 52},
    kSaveData{190, 517}, kDisplay{190, 677}, kSelect{190, 837}, kTrees{190, 917}, kDisplayExit{2820, 52},
    kTreeDisplay{1600, 172}, kNowhere{1500, 1900};

Road operator+(Road a, const Road& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class KestaRedraw : public ::testing::Test {
  protected:
    void SetUp() override {
        work_.enter("kesta_redraw");
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(), fs::copy_options::recursive);
        // Horizontal-line detrending: a quick curve fit.
        testsupport::reset_all();
        detdata::idt = 5;
        crcsutil::write_first_default();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }
    // Kesta from its start over the road; the page it waits on when the road ends.
    static testsupport::Heights page_after(const Road& road) {
        testsupport::reset_all();
        gfx::test::enable();
        for (const Step& s : road) {
            gfx::test::click(s.x, s.y);
            if (s.keys != nullptr)
                gfx::test::keys(std::string(s.keys) + "\r");
        }
        EXPECT_THROW(kestaprocs::kesta(), gfx::test::ScriptEnded);
        return testsupport::page_heights();
    }
    testsupport::WorkDir work_;
};

TEST_F(KestaRedraw, EveryScreenKeepsItsTextHeights) {
    struct Case {
        const char* screen;
        Road to;    // from the start to the screen's first draw
        Road again; // one action that comes back to the screen
    };
    const Case cases[] = {
        {"start menu", {}, {kRcs, kRcsQuit}},
        {"start menu after the curve-fit menu", {}, {kCurveFit, kRcsQuit}},
        {"RCS menu", {kRcs}, {kDisplay, kDisplayExit}},
        {"display menu", {kRcs, kDisplay}, {{580, 1062, "1600"}}},
        {"curve-fit menu", {kCurveFit}, {{2912, 1562, "32"}}},
        {"tree menu", {kRcs, kTrees}, {kTreeDisplay, kDisplayExit}},
        {"save menu", {kRcs, kSaveData}, {{660, 562}}},
        {"RCS selection menu", {kRcs, kSelect}, {kNowhere}},
        {"file grid", {kFile}, {kNowhere}},
        {"figure-set browser", {kFigures}, {kNowhere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::expect_same_heights(page_after(c.to), page_after(c.to + c.again));
    }
}

} // namespace
