// Vimo in a real window under Xvfb with a list naming files it cannot use: the type listing
// waits for a key or click before the start menu, which then quits.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

class VimoListWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
            GTEST_SKIP() << why;
        if (!fs::exists(vimo_))
            GTEST_SKIP() << "vimo not built";
        fs::create_directories(out_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
    fs::path vimo_ = fs::path(TR_BINARY_DIR) / "vimo";
    fs::path out_ = fs::temp_directory_path() / ("vimo_list_window_" + std::to_string(getpid()));
};

TEST_F(VimoListWindow, ListingOfUnusableFilesWaitsBeforeTheStartMenu) {
    // The first click only ends the listing's wait; had the program not waited, it would quit on
    // it and the road would stop before the second.
    const std::string road = "at 2320 50    # the listing: any click goes on (notes.txt of no layout)\n"
                             "at 2320 50    # (the two other files that cannot be used)\n"
                             "at 2320 50    # Quit\n";
    ASSERT_TRUE(testsupport::xvfb::run_in_work(
        testsupport::xvfb::prelude("vimo") + road + testsupport::xvfb::epilogue, vimo_, out_, 120,
        [](const fs::path& work) {
            for (const auto& e : fs::directory_iterator(fs::path(TR_SOURCE_DIR) / "demo"))
                if (e.is_regular_file())
                    fs::copy(e.path(), work / e.path().filename());
            std::ofstream(work / "Vimo.fil", std::ios::trunc)
                << "nothere.rwl\nempty.rwl\nnotes.txt\nsite1.rwl\n";
            std::ofstream(work / "empty.rwl") << "";
            std::ofstream(work / "notes.txt") << "not a data file\n";
        }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
