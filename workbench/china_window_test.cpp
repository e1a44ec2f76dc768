// Sylvor in a real window under Xvfb on the China set's demo data: the browser's "China", entry
// 56 (Figure 2), "Continue", "Save this plot", "Continue", then entries 16, 12 and 52 (the group
// climate files and the chronology against them) and "Save this plot" again, leave, "Quit"; both
// figure files render and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string script = testsupport::xvfb::prelude("sylvor") +
                           R"SH(at 100 1900   # an empty spot
at 2700 952   # "China": the China set
at 1033 1460  # entry 56
at 2800 52    # Continue
at 300 260    # entry 2: Save this plot
at 2800 52    # Continue
at 300 960    # entry 16: the group temperature file
at 2800 52    # Continue
at 300 760    # entry 12: the group precipitation file
at 2800 52    # Continue
at 1033 1260  # entry 52: chronology against the group climate
at 2800 52    # Continue
at 300 260    # entry 2: Save this plot
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class ChinaWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    ChinaWindow() : ProgramWindow("sylvor", "china_window") {}
};

// The run in R/a/b of a root R holding the folders of demo/sets/ (the studies read
// ../../raw/bbb/...), a/b a copy of the rest of demo/.
TEST_F(ChinaWindow, FigureTwoSavedAndQuit) {
    const fs::path root = out_ / "root", work = root / "a" / "b";
    ASSERT_TRUE(testsupport::xvfb::run_in_demo_root(script, program_, out_, 180));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path eps = work / "china" / "ch56.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "ch56.png"));
    const fs::path eps52 = work / "china" / "ch52.eps";
    ASSERT_TRUE(fs::exists(eps52));
    EXPECT_TRUE(testsupport::xvfb::renders(eps52, out_ / "ch52.png"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
