// Sylvor in a real window under Xvfb on the network set's demo data: the browser's "Nat98",
// entries 3 (site table), 80 and 79 (regional files), 83 (TRW comparison), each with "Continue",
// then "Save this plot", "Continue", leave, "Quit"; the figure file renders and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string nat98_script = testsupport::xvfb::prelude("sylvor") +
                                 R"SH(at 100 1900   # an empty spot
at 2700 892   # "Nat98": the network set
at 300 310    # entry 3
at 2800 52    # Continue
at 1766 1160  # entry 80
at 2800 52    # Continue
at 1766 1110  # entry 79
at 2800 52    # Continue
at 1766 1310  # entry 83
at 2800 52    # Continue
at 300 260    # entry 2: Save this plot
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class Nat98Window : public testsupport::xvfb::ProgramWindow {
  protected:
    Nat98Window() : ProgramWindow("sylvor", "nat98_window") {}
};

// The run in R/a/b of a root R holding the folders of demo/sets/ (the studies read
// ../../raw/hug/... and ../../treerings/...), a/b a copy of the rest of demo/.
TEST_F(Nat98Window, ComparisonSavedAndQuit) {
    const fs::path work = out_ / "root" / "a" / "b";
    ASSERT_TRUE(testsupport::xvfb::run_in_demo_root(nat98_script, program_, out_, 300));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path eps = work / "nat98" / "nat83.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "nat83.png"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
