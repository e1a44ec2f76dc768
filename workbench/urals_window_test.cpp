// The Polar Urals uncertainty set in Sylvor's real window under Xvfb, on a small data tree of
// its own: "Yamal2", entry 12 (the bootstrap of the current file), "Continue", "Save this plot",
// "Continue", leave, "Quit"; the summary, the figure file, its rendering and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/fixtures.h"
#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string urals_script = testsupport::xvfb::prelude("sylvor") +
                                 R"SH(at 100 1900   # an empty spot
at 2700 712   # "Yamal2"
at 300 775    # entry 12, Boot General
at 100 1900   # a message, if one shows
at 2800 52    # Continue
at 300 275    # entry 2, Save this plot
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

// Four series of 60 rings, 1901-1990, in the working folder, the only file of the list.
void small_tree(const fs::path& work) {
    testsupport::xvfb::copy_demo(work);
    fs::create_directories(work / "yamal");
    std::string raw;
    for (int s = 0; s < 4; ++s) {
        std::vector<int> v;
        for (int j = 0; j < 60; ++j)
            v.push_back(400 + 2400 / (j + 2) + 90 * ((j * 3 + s) % 7));
        raw += fixtures::tucson("PU" + std::to_string(s + 1), 1901 + 10 * s, v, -9999);
    }
    std::ofstream(work / "pu4.rwl") << raw;
    std::ofstream(work / "ars.fil") << "pu4.rwl\n";
}

TEST(UralsWindow, BootstrapAndItsFigure) {
    if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
        GTEST_SKIP() << why;
    const fs::path program = fs::path(TR_BINARY_DIR) / "sylvor";
    if (!fs::exists(program))
        GTEST_SKIP() << "sylvor not built";
    const fs::path out = fs::temp_directory_path() / ("urals_window_" + std::to_string(getpid()));
    ASSERT_TRUE(testsupport::xvfb::run_in_work(urals_script, program, out, 120, small_tree));
    const fs::path work = out / "work";
    EXPECT_EQ(read_file(out / "status"), "0\n") << read_file(out / "stderr");
    EXPECT_EQ(testsupport::lines_of((work / "Saved.boot").string()).size(), 10u + 90u);
    EXPECT_TRUE(fs::exists(work / "pu4.rwlboot"));
    ASSERT_TRUE(fs::exists(work / "yamal/ym212.eps"));
    EXPECT_TRUE(testsupport::xvfb::renders(work / "yamal/ym212.eps", out / "ym212.png"));
    // The list's file is read in the window, under the options file's pith offsets: without a
    // pith file beside it, the note of what was taken shows there (the first click takes it),
    // not on standard error.
    EXPECT_EQ(read_file(out / "stderr"), "");
    std::error_code ec;
    fs::remove_all(out, ec);
}

} // namespace
