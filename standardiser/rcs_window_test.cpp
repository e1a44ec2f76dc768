// Kesta's RCS menu in a real window under Xvfb: started in a copy of the demo directory, into the
// RCS menu, several curves with a typed count, "Calc CRN", "Save Plot", back out with "Quit"
// twice; "detrend.eps" is written and renders in ghostscript, and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// Runs inside xvfb-run: starts kesta in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) as a user would. A click on an empty spot after each
// detrending lets a message of the engine, if one shows, be acknowledged.
const std::string rcs_window_script = testsupport::xvfb::prelude("kesta") +
                                      R"SH(at 1500 1000  # an empty spot
at 2700 352   # "Detrend" beside "RCS Detrend"
at 1500 1000  # an empty spot (a message of the engine, if one shows)
at 2710 722   # "Multi RCS"
at 2912 722   # the curve-count field
type_keys 2
at 190 437    # Calc CRN
at 1500 1000  # an empty spot
at 190 597    # Save Plot
at 1500 1000  # an empty spot: the message Saved detrend.eps
at 2760 52    # Quit: back to the start menu
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class RcsWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    RcsWindow() : ProgramWindow("kesta", "rcs_window") {}
};

TEST_F(RcsWindow, CurvesCalcSavePlotQuit) {
    ASSERT_TRUE(run(rcs_window_script));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path eps = work_ / "detrend.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_EQ(read_file(eps).rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "detrend.png"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
