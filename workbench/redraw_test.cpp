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
Step redraw_menu(int k) { return {2700, 352 + 60 * (k - 455)}; }

// Page positions on Sylvor's screens.
const Step kRdFile{1000, 202}, kRdRcsQuit{2760, 52}, kRdDisplay{190, 677}, kRdDisplayExit{2820, 52},
    kRdCompareQuit{1850, 52}, kRdTopSeries{1080, 52}, kRdTopKind{2795, 502}, kRdSeriesExit{1960, 52},
    kRdXcorr{2795, 952}, kRdTablePlot{2770, 1267}, kRdRegress{2795, 1012}, kRdNowhere{100, 1900};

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
        {"main menu after the RCS menu", {}, {redraw_menu(456), kRdRcsQuit}},
        {"main menu after the comparison menu", {}, {redraw_menu(457), kRdCompareQuit}},
        {"main menu after the file grid", {}, {kRdFile, {2140, 52}}},
        {"RCS menu", {redraw_menu(456)}, {kRdDisplay, kRdDisplayExit}},
        {"comparison menu", {redraw_menu(457)}, {kRdTopSeries, kRdSeriesExit}},
        {"comparison menu after a typed stiffness", {redraw_menu(457)}, {{2850, 232, "30"}}},
        {"climate-series menu", {redraw_menu(457), kRdTopSeries}, {kRdNowhere}},
        {"index-series menu", {redraw_menu(457), kRdTopKind, kRdTopSeries}, {kRdNowhere}},
        {"cross-correlation menu", {redraw_menu(457), kRdXcorr}, {kRdTablePlot}},
        {"regression menu", {redraw_menu(457), kRdRegress}, {kRdNowhere}},
        {"figure-set browser", {redraw_menu(458)}, {kRdNowhere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::expect_same_heights(page_after(c.to), page_after(c.to + c.again));
    }
}

} // namespace
