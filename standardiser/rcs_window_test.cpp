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
type_keys() {
    w=$(timeout 10 xdotool search --sync --onlyvisible --name '^kesta$' | head -n 1)
    xdotool windowfocus --sync "$w"
    xdotool type --delay 100 "$1"
    xdotool key Return
    sleep 0.4
}
sleep 1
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
timeout 30 tail --pid=$pid -f /dev/null
wait $pid
echo $? > "$out/status"
)SH";

class RcsWindow : public ::testing::Test {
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
