// Every Kesta screen keeps its text heights from its first draw to its redraw after a click,
// whatever a figure, a typed number or a submenu left in force between the two.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "standardiser/start.h"
#include "testing/redraw.h"
#include "utils/settings.h"

namespace {

using RedrawStep = testsupport::RoadStep;
using testsupport::Road;
using testsupport::operator+;

// Page positions on Kesta's screens.
const RedrawStep kRdFile{1000, 200}, kRdCurveFit{2700, 292}, kRdRcs{2700, 352}, kRdFigures{2700, 472},
    kRdRcsQuit{2760, 52}, kRdSaveData{190, 517}, kRdDisplay{190, 677}, kRdSelect{190, 837},
    kRdTrees{190, 917}, kRdDisplayExit{2820, 52}, kRdTreeDisplay{1600, 172}, kRdNowhere{1500, 1900};

class KestaRedraw : public testsupport::RedrawTest {
  protected:
    KestaRedraw() : RedrawTest("kesta_redraw", core::Program::kesta, kestaprocs::kesta) {}
};

TEST_F(KestaRedraw, EveryScreenKeepsItsTextHeights) {
    struct Case {
        const char* screen;
        Road to;    // from the start to the screen's first draw
        Road again; // one action that comes back to the screen
    };
    const Case cases[] = {
        {"start menu", {}, {kRdRcs, kRdRcsQuit}},
        {"start menu after the curve-fit menu", {}, {kRdCurveFit, kRdRcsQuit}},
        {"RCS menu", {kRdRcs}, {kRdDisplay, kRdDisplayExit}},
        {"display menu", {kRdRcs, kRdDisplay}, {{580, 1062, "1600"}}},
        {"curve-fit menu", {kRdCurveFit}, {{2912, 1562, "32"}}},
        {"tree menu", {kRdRcs, kRdTrees}, {kRdTreeDisplay, kRdDisplayExit}},
        {"save menu", {kRdRcs, kRdSaveData}, {{660, 562}}},
        {"RCS selection menu", {kRdRcs, kRdSelect}, {kRdNowhere}},
        {"file grid", {kRdFile}, {kRdNowhere}},
        {"figure-set browser", {kRdFigures}, {kRdNowhere}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        testsupport::expect_same_heights(page_after(c.to), page_after(c.to + c.again));
    }
}

} // namespace
