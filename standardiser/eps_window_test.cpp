// Kesta in a real window under Xvfb on a Tornetrask data tree: the demo directory two folders
// below a root holding raw/torn/S88G08.mxd; the start menu's "Vantle", entry 23 (running RBar and
// EPS), Continue, entry 2 ("Save this plot"), Continue, entry 1 (leave) and "Quit". The table
// "S23.col" and the figure "vantle/irv23.eps" are written and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/fixtures.h"
#include "testing/running_eps_setup.h"
#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string script = testsupport::xvfb::prelude("kesta") +
                           R"SH(at 1500 1000  # an empty spot
at 2700 532   # Vantle: the Tornetrask browser
at 300 1310   # entry 23, running RBar and EPS of S88G08
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot" of entry 23
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 1500 1000  # an empty spot
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class EpsWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    EpsWindow() : ProgramWindow("kesta", "eps_window") {}
};

TEST_F(EpsWindow, VantleEntry23SaveLeaveQuit) {
    const fs::path root = out_ / "root", work = root / "a" / "b";
    fs::create_directories(out_);
    std::ofstream(out_ / "drive.sh") << script;
    ASSERT_TRUE(testsupport::xvfb::run(out_ / "drive.sh", program_, work, out_, "", 120, [&] {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "raw" / "torn");
        fixtures::write_file(root / "raw" / "torn" / "S88G08.mxd", testsupport::eps_five());
        fs::create_directories(root / "a");
        testsupport::xvfb::copy_demo(work);
        fs::create_directories(work / "vantle");
    }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    const auto table = testsupport::lines_of((work / "S23.col").string());
    ASSERT_EQ(table.size(), 2u + 8u + 2u + 60u);
    EXPECT_EQ(table[0], "Range 1903 1959  fy  1928  ly 1935");
    const fs::path eps = work / "vantle" / "irv23.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "irv23.png"));
}

} // namespace
