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

using Step = testsupport::RoadStep;
using testsupport::Road;
using testsupport::operator+;

// Page positions on Kesta's screens.
const Step kFile{1000, 200}, kCurveFit{2700, 292}, kRcs{2700, 352}, kFigures{2700, 472}, kRcsQuit{2760, 52},
    kSaveData{190, 517}, kDisplay{190, 677}, kSelect{190, 837}, kTrees{190, 917}, kDisplayExit{2820, 52},
    kTreeDisplay{1600, 172}, kNowhere{1500, 1900};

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
