// Every Sylvor screen keeps its text heights from its first draw to its redraw after a click,
// whatever a figure, a typed number or a submenu left in force between the two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "testing/redraw.h"
#include "utils/settings.h"
#include "workbench/start.h"

namespace {

using Step = testsupport::RoadStep;
using testsupport::Road;
using testsupport::operator+;

// The main menu's button k (455 to 466 in one column).
Step menu(int k) { return {2700, 352 + 60 * (k - 455)}; }

// Page positions on Sylvor's screens.
const Step kFile{1000, 202}, kRcsQuit{2760, 52}, kDisplay{190, 677}, kDisplayExit{2820, 52},
    kCompareQuit{1850, 52}, kTopSeries{1080, 52}, kTopKind{2795, 502}, kSeriesExit{1960, 52},
    kXcorr{2795, 952}, kTablePlot{2770, 1267}, kRegress{2795, 1012}, kNowhere{100, 1900};

class SylvorRedraw : public testsupport::RedrawTest {
  protected:
    SylvorRedraw() : RedrawTest("sylvor_redraw", core::Program::sylvor, zibprocs::sylvor) {}
};

TEST_F(SylvorRedraw, EveryScreenKeepsItsTextHeights) {
    struct Case {
        const char* screen;
        Road to;    // from the start to the screen's first draw
        Road again; // one action that comes back to the screen
    };
    const Case cases[] = {
        {"main menu after the RCS menu", {}, {menu(456), kRcsQuit}},
        {"main menu after the comparison menu", {}, {menu(457), kCompareQuit}},
        {"main menu after the file grid", {}, {kFile, {2140, 52}}},
        {"RCS menu", {menu(456)}, {kDisplay, kDisplayExit}},
        {"comparison menu", {menu(457)}, {kTopSeries, kSeriesExit}},
        {"comparison menu after a typed stiffness", {menu(457)}, {{2850, 232, "30"}}},
        {"climate-series menu", {menu(457), kTopSeries}, {kNowhere}},
        {"index-series menu", {menu(457), kTopKind, kTopSeries}, {kNowhere}},
        {"cross-correlation menu", {menu(457), kXcorr}, {kTablePlot}},
        {"regression menu", {menu(457), kRegress}, {kNowhere}},
        {"figure-set browser", {menu(458)}, {kNowhere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::expect_same_heights(page_after(c.to), page_after(c.to + c.again));
    }
}

} // namespace
