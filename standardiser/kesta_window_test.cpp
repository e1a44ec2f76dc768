// Kesta in a real window under Xvfb: started in a copy of the demo directory, driven with
// xdotool through the start menu into the raw-data reports' browser ("Save this plot", leave)
// and out with "Quit"; the files it wrote and its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/text.h"
#include "testing/store_setup.h"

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

// Runs inside xvfb-run: starts kesta in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) as a user would. A click on an empty spot after each
// detrending lets a message of the engine, if one shows, be acknowledged.
const char* const script = R"SH(#!/bin/sh
kesta=$1
work=$2
out=$3
cd "$work" || exit 4
"$kesta" > "$out/stdout" 2> "$out/stderr" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^kesta$' | head -n 1)
if [ -z "$wid" ]; then
    kill $pid 2>/dev/null
    exit 3
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 2970; if (h / 2100 < s) s = h / 2100; printf "%.6f", s }')
echo "$scale" > "$out/scale"
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
at() {
    w=$(timeout 10 xdotool search --sync --onlyvisible --name '^kesta$' | head -n 1)
    xdotool mousemove --window "$w" "$(px "$1")" "$(px "$2")" click 1
    sleep 0.4
}
sleep 1
at 1500 1000  # an empty spot
at 2700 472   # Figures: the raw-data reports' browser
at 300 260    # entry 2, "Save this plot" (of entry 3)
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 1500 1000  # an empty spot
at 2700 52    # Quit
timeout 30 tail --pid=$pid -f /dev/null
wait $pid
echo $? > "$out/status"
)SH";

class KestaWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!have("xvfb-run") || !have("xdotool") || !have("timeout"))
            GTEST_SKIP() << "xvfb-run or xdotool missing";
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
        // xvfb-run -a can lose a race for a display number to a parallel test: try again then.
        for (int attempt = 0; attempt < 3 && !fs::exists(out_ / "scale"); ++attempt) {
            std::error_code ec;
            fs::remove_all(work_, ec);
            fs::create_directories(work_);
            fs::copy(fs::path(TR_SOURCE_DIR) / "demo", work_, fs::copy_options::recursive);
            const std::string cmd = "timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x1024x24' sh '" +
                                    (out_ / "drive.sh").string() + "' '" + kesta_.string() + "' '" +
                                    work_.string() + "' '" + out_.string() + "' > '" +
                                    (out_ / "xvfb.log").string() + "' 2>&1";
            std::system(cmd.c_str());
        }
        if (fs::exists(out_ / "scale"))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window did not appear\n" << read_file(out_ / "xvfb.log");
    }

    fs::path kesta_ = fs::path(TR_BINARY_DIR) / "kesta";
    fs::path out_ = fs::temp_directory_path() / ("kesta_window_" + std::to_string(getpid()));
    fs::path work_ = out_ / "work";
};

TEST_F(KestaWindow, StartBrowserLeaveQuit) {
    ASSERT_TRUE(run());
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(testsupport::lines_of((work_ / "RCSdefault.fil").string()).size(), 127u);
    EXPECT_TRUE(fs::exists(work_ / "rfigs" / "rfig03.eps"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
