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

namespace fs = std::filesystem;

namespace {

bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs inside xvfb-run: starts the probe and waits for its window. "click": aims at page
// positions with the window's scale (pixels per page unit), clicks left, clicks right, types
// "ab" and Return. "close": closes the window.
const char* const script = R"SH(#!/bin/sh
probe=$1
out=$2
what=$3
"$probe" > "$out/stdout" 2> "$out/stderr" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^clickprobe$' | head -n 1)
if [ -z "$wid" ]; then
    kill $pid 2>/dev/null
    exit 3
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 2970; if (h / 2100 < s) s = h / 2100; printf "%.6f", s }')
echo "$scale" > "$out/scale"
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
if [ "$what" = close ]; then
    xdotool windowclose "$wid"
    wait $pid
    echo $? > "$out/status"
    exit 0
fi
xdotool windowfocus "$wid"
xdotool mousemove --window "$wid" "$(px 1200)" "$(px 1020)" click 1
xdotool mousemove --window "$wid" "$(px 250)" "$(px 500)" click 3
xdotool type ab
xdotool key Return
wait $pid
echo $? > "$out/status"
)SH";

// Runs the probe under Xvfb with the script; the directory then holds its stdout, stderr,
// exit status and the window's scale.
class Window : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have("xvfb-run") || !have("xdotool") || !have("timeout"))
            GTEST_SKIP() << "xvfb-run or xdotool missing";
        if (!fs::exists(probe_))
            GTEST_SKIP() << "clickprobe not built";
        fs::create_directories(dir_);
        std::ofstream(dir_ / "drive.sh") << script;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // False when the window never appeared (the log is then in the failure message).
    ::testing::AssertionResult run(const std::string& what) {
        // xvfb-run -a can lose a race for a display number to a parallel test: try again then.
        for (int attempt = 0; attempt < 3 && !fs::exists(dir_ / "scale"); ++attempt) {
            const std::string cmd = "timeout -k 5 60 xvfb-run -a -s '-screen 0 1280x1024x24' sh '" +
                                    (dir_ / "drive.sh").string() + "' '" + probe_.string() + "' '" +
                                    dir_.string() + "' " + what + " > '" + (dir_ / "xvfb.log").string() +
                                    "' 2>&1";
            std::system(cmd.c_str());
        }
        if (fs::exists(dir_ / "scale"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window did not appear\n" << read_file(dir_ / "xvfb.log");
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
}

TEST_F(Window, ClosingTheWindowEndsTheProgramNormally) {
    ASSERT_TRUE(run("close"));
    EXPECT_EQ(file("status"), "0\n") << file("stderr");
    EXPECT_EQ(file("stdout"), "");
    EXPECT_EQ(file("stderr"), "");
}
