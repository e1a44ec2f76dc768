// The real window under Xvfb: clickprobe opens it as the programs do, xdotool clicks and types,
// and the probe reports the codes and page positions it read.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// The probe's road after the common start: "click" aims at page positions with the window's
// scale, clicks left, clicks right, types "ab" and Return, each once the probe waits for it;
// "close" closes the window.
const std::string script = testsupport::xvfb::prelude("clickprobe") + R"SH(what=$4
if [ "$what" = close ]; then
    ready
    xdotool windowclose "$wid"
    wait $pid
    echo $? > "$out/status"
    exit 0
fi
at 1200 1020
at 250 500 3
key a
type_keys b
wait $pid
echo $? > "$out/status"
)SH";

// Runs the probe under Xvfb with the script; the directory then holds its stdout, stderr,
// exit status and the window's scale.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const std::string why = testsupport::xvfb::missing_tools(); !why.empty())
            GTEST_SKIP() << why;
        if (!fs::exists(probe_))
            GTEST_SKIP() << "clickprobe not built";
        fs::create_directories(dir_);
        std::ofstream(dir_ / "drive.sh") << script;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // False when the window never appeared (the log is then in the failure message).
    ::testing::AssertionResult run(const std::string& what) {
        return testsupport::xvfb::run(dir_ / "drive.sh", probe_, dir_, dir_, what, 60);
    }
    std::string file(const char* name) { return read_file(dir_ / name); }

  private:
    fs::path probe_ = fs::path(TR_BINARY_DIR) / "clickprobe";
    fs::path dir_ = fs::temp_directory_path() / ("gfx_window_" + std::to_string(getpid()));
};

} // namespace

TEST_F(Window, ClicksAndKeysArriveWithTheirPagePositions) {
    ASSERT_TRUE(run("click"));
    const double scale = std::stod(file("scale"));
    ASSERT_GT(scale, 0.1);
    EXPECT_EQ(file("status"), "0\n") << file("stderr");

    struct {
        int code, x, y;
    } want[] = {{5, 1200, 1020}, {6, 250, 500}, {97, 250, 500}, {98, 250, 500}, {13, 250, 500}};
    std::istringstream out(file("stdout"));
    const double slack = 1 / scale; // a pixel's rounding
    for (const auto& w : want) {
        int code = -1, x = -1, y = -1;
        ASSERT_TRUE(out >> code >> x >> y) << "fewer than five events reported\n" << file("stderr");
        EXPECT_EQ(code, w.code);
        EXPECT_LE(std::abs(x - w.x), slack) << "code " << code;
        EXPECT_LE(std::abs(y - w.y), slack) << "code " << code;
    }
    // One line in the wait file each time the probe started waiting: five waits, one per event.
    EXPECT_EQ(file("waits"), "wait\nwait\nwait\nwait\nwait\n");
}

TEST_F(Window, ClosingTheWindowEndsTheProgramNormally) {
    ASSERT_TRUE(run("close"));
    EXPECT_EQ(file("status"), "0\n") << file("stderr");
    EXPECT_EQ(file("stdout"), "");
    EXPECT_EQ(file("stderr"), "");
    EXPECT_EQ(file("waits"), "wait\n"); // closed during the first wait
}
