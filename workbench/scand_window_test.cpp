// Set 9 in Sylvor's real window under Xvfb, in a copy of the demo directory two folders below a
// copy of demo/sets/: "Scand", entry 34, Continue, "Save this plot", Continue, leave, Quit; the
// report and figure written, the figure's rendering and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string scand_script = testsupport::xvfb::prelude("sylvor") + R"SH(at 100 1900   # an empty spot
at 2700 1012  # "Scand": set 9
at 1033 360   # entry 34
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class ScandWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    ScandWindow() : ProgramWindow("sylvor", "scand_window") {}
};

TEST_F(ScandWindow, EntryThirtyFourAndItsSavedFigure) {
    // The work folder R/a/b of a root R holding the demo sets.
    const fs::path root = out_ / "root", work = root / "a" / "b";
    ASSERT_TRUE(testsupport::xvfb::run_in_demo_root(scand_script, program_, out_, 180));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_TRUE(fs::exists(work / "zzz.prn"));
    ASSERT_TRUE(fs::exists(work / "scand/Scan34.eps"));
    EXPECT_TRUE(testsupport::xvfb::renders(work / "scand/Scan34.eps", out_ / "Scan34.png"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
