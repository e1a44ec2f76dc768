// Kesta's RCS menu in a real window under Xvfb: started in a copy of the demo directory, into the
// RCS menu, several curves with a typed count, "Calc CRN", "Save Plot", back out with "Quit"
// twice; "detrend.eps" is written and renders in ghostscript, and the program exits 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/text.h"
#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::have;
using testsupport::xvfb::read_file;

// Runs inside xvfb-run: starts kesta in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) as a user would. A click on an empty spot after each
// detrending lets a message of the engine, if one shows, be acknowledged.
const std::string script = testsupport::xvfb::prelude("kesta") + testsupport::xvfb::actions("kesta") +
                           R"SH(sleep 1
at 1500 1000  # an empty spot
at 2700 352   # "Detrend" beside "RCS Detrend"
at 1500 1000  # an empty spot (a message of the engine, if one shows)
at 2710 722   # "Multi RCS"
at 2912 722   # the curve-count field
type_keys 2
at 190 437    # Calc CRN
at 1500 1000  # an empty spot
at 190 597    # Save Plot
at 2760 52    # Quit: back to the start menu
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class RcsWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
            GTEST_SKIP() << why;
        if (!fs::exists(kesta_))
            GTEST_SKIP() << "kesta not built";
        fs::create_directories(out_);
        std::ofstream(out_ / "drive.sh") << script;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }

    ::testing::AssertionResult run() {
        return testsupport::xvfb::run(out_ / "drive.sh", kesta_, work_, out_, "", 120, [this] {
            std::error_code ec;
            fs::remove_all(work_, ec);
            fs::create_directories(work_);
            fs::copy(fs::path(TR_SOURCE_DIR) / "demo", work_, fs::copy_options::recursive);
        });
    }

    fs::path kesta_ = fs::path(TR_BINARY_DIR) / "kesta";
    fs::path out_ = fs::temp_directory_path() / ("rcs_window_" + std::to_string(getpid()));
    fs::path work_ = out_ / "work";
};

TEST_F(RcsWindow, CurvesCalcSavePlotQuit) {
    ASSERT_TRUE(run());
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path eps = work_ / "detrend.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_EQ(read_file(eps).rfind("%!PS-Adobe-3.0 EPSF", 0), 0u);
    if (have("gs")) {
        const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r30 -sOutputFile='" +
                                (out_ / "detrend.png").string() + "' '" + eps.string() + "' > '" +
                                (out_ / "gs.log").string() + "' 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(out_ / "gs.log");
        EXPECT_GT(fs::file_size(out_ / "detrend.png"), 1000u);
    }
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
