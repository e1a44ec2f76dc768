// Programs in a real window under Xvfb, driven by xdotool from a shell script: the script's
// common start, its actions that wait for the program, its end, and the run. Header-only, so the plotting
// layer's own window test can use it too.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <system_error>
#include <unistd.h>

namespace testsupport::xvfb {

namespace fs = std::filesystem;

inline bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The reason to skip a window test on this machine, empty when xvfb-run and xdotool are there.
inline std::string missing_tools() {
    return have("xvfb-run") && have("xdotool") && have("timeout") ? "" : "xvfb-run or xdotool missing";
}

inline std::string read_file(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The start of a driving script run as `sh script program workdir outdir [more]`: starts the
// program in workdir with its stdout and stderr in outdir and TR_WAIT_FILE naming outdir/waits
// (the program appends a line there each time it starts waiting for input), waits for its window
// titled `title` (exit 3 when none appears), writes the window's scale (pixels per page unit) to
// outdir/scale and defines px, page units to pixels. The variables prog, work, out, pid, wid and
// scale are set.
//
// The road's actions wait for the program, never for time: `ready` waits until the program has
// taken every event sent so far and waits for the next (more lines in outdir/waits than events
// sent). Each action first calls ready, then sends its events and counts them in `sent`:
// `at X Y [BUTTON]` clicks (left by default) at page position (X, Y); `type_keys TEXT` types the
// text and Return; `key NAME` presses one key. Each finds the window afresh, as a program may
// have opened it again. When the program ends before it is ready, or is not ready within 90 s,
// the road stops: outdir/status then says after how many events, so no test passes on a lost
// click.
inline std::string prelude(const std::string& title) {
    return R"SH(#!/bin/sh
prog=$1
work=$2
out=$3
cd "$work" || exit 4
TR_WAIT_FILE="$out/waits"
export TR_WAIT_FILE
rm -f "$TR_WAIT_FILE"
"$prog" > "$out/stdout" 2> "$out/stderr" &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^)SH" +
           title + R"SH($' | head -n 1)
if [ -z "$wid" ]; then
    kill $pid 2>/dev/null
    exit 3
fi
eval "$(xdotool getwindowgeometry --shell "$wid")"
scale=$(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { s = w / 2970; if (h / 2100 < s) s = h / 2100; printf "%.6f", s }')
echo "$scale" > "$out/scale"
px() { awk -v v="$1" -v s="$scale" 'BEGIN { printf "%d", v * s + 0.5 }'; }
sent=0
waits() { if [ -f "$TR_WAIT_FILE" ]; then wc -l < "$TR_WAIT_FILE"; else echo 0; fi; }
# Whether the program still runs (an ended one not yet waited for is a zombie).
alive() { [ -r /proc/$pid/status ] && ! grep -q '^State:.*zombie' /proc/$pid/status; }
stop_road() {
    wait $pid
    echo "road stopped after $sent events ($1), exit $?" > "$out/status"
    exit 0
}
ready() {
    polls=0
    while [ "$(waits)" -le "$sent" ]; do
        alive || stop_road "the program ended"
        polls=$((polls + 1))
        if [ $polls -gt 1800 ]; then
            kill $pid 2>/dev/null
            stop_road "no wait for input within 90 s"
        fi
        sleep 0.05
    done
}
window() {
    ready
    w=$(timeout 10 xdotool search --sync --onlyvisible --name '^)SH" +
           title + R"SH($' | head -n 1)
}
at() {
    window
    xdotool mousemove --window "$w" "$(px "$1")" "$(px "$2")" click "${3:-1}"
    sent=$((sent + 1))
}
type_keys() {
    window
    xdotool windowfocus --sync "$w"
    xdotool type --delay 20 "$1"
    xdotool key Return
    sent=$((sent + ${#1} + 1))
}
key() {
    window
    xdotool windowfocus --sync "$w"
    xdotool key "$1"
    sent=$((sent + 1))
}
)SH";
}

// The end of a driving script: waits up to 30 s for the program to end; its exit status goes to
// outdir/status.
inline const char* const epilogue = R"SH(timeout 30 tail --pid=$pid -f /dev/null
wait $pid
echo $? > "$out/status"
)SH";

// Runs `sh script program work out extra` under xvfb-run, within `seconds`. xvfb-run -a can lose
// a race for a display number to a parallel test, so each test process starts its search for a
// free number at a place of its own (from its process id), and a run whose window never appeared
// (no out/scale) is tried again, up to three times, after `before_each` (which may lay out the
// working directory afresh). The server does not reset when its last client leaves: a program
// that closes its window to write a figure file and then opens it again would otherwise race
// the reset and find no display.
inline ::testing::AssertionResult run(const fs::path& script, const fs::path& program, const fs::path& work,
                                      const fs::path& out, const std::string& extra, int seconds,
                                      const std::function<void()>& before_each = {}) {
    for (int attempt = 0; attempt < 3 && !fs::exists(out / "scale"); ++attempt) {
        if (before_each)
            before_each();
        const std::string cmd = "timeout -k 5 " + std::to_string(seconds) + " xvfb-run -a -n " +
                                std::to_string(100 + (getpid() % 300) * 3 + attempt) +
                                " -s '-screen 0 1280x1024x24 -noreset' sh '" + script.string() + "' '" +
                                program.string() + "' '" + work.string() + "' '" + out.string() + "' " +
                                extra + " > '" + (out / "xvfb.log").string() + "' 2>&1";
        std::system(cmd.c_str());
    }
    if (fs::exists(out / "scale"))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the window did not appear\n" << read_file(out / "xvfb.log");
}

// A fresh copy of the demo directory in `work`.
inline void copy_demo(const fs::path& work) {
    fs::copy(fs::path(TR_SOURCE_DIR) / "demo", work, fs::copy_options::recursive);
}

// Writes `script` to out/drive.sh and runs it for `program` under Xvfb (see run) in out/work, which
// is made afresh and laid out by `lay_out` before each attempt.
inline ::testing::AssertionResult run_in_work(const std::string& script, const fs::path& program,
                                              const fs::path& out, int seconds,
                                              const std::function<void(const fs::path&)>& lay_out) {
    const fs::path work = out / "work";
    fs::create_directories(out);
    std::ofstream(out / "drive.sh") << script;
    return run(out / "drive.sh", program, work, out, "", seconds, [&] {
        std::error_code ec;
        fs::remove_all(work, ec);
        fs::create_directories(work);
        lay_out(work);
    });
}

// Writes `script` to out/drive.sh and runs it for `program` under Xvfb (see run) in R/a/b of the
// root R = out/root, made afresh before each attempt as the programs are run: a copy of
// demo/sets/ in R and of the rest of the demo directory in R/a/b. Returns what run returns.
inline ::testing::AssertionResult run_in_demo_root(const std::string& script, const fs::path& program,
                                                   const fs::path& out, int seconds) {
    const fs::path root = out / "root", work = root / "a" / "b";
    const fs::path demo = fs::path(TR_SOURCE_DIR) / "demo";
    fs::create_directories(out);
    std::ofstream(out / "drive.sh") << script;
    return run(out / "drive.sh", program, work, out, "", seconds, [&] {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(work);
        for (const auto& e : fs::directory_iterator(demo / "sets"))
            fs::copy(e.path(), root / e.path().filename(), fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(demo))
            if (e.path().filename() != "sets")
                fs::copy(e.path(), work / e.path().filename(), fs::copy_options::recursive);
    });
}

// Renders an EPS file as a PNG image (30 dpi) with ghostscript: success when ghostscript ends
// without error and the image holds more than 1000 bytes, or when ghostscript is not installed.
inline ::testing::AssertionResult renders(const fs::path& eps, const fs::path& png) {
    if (!have("gs"))
        return ::testing::AssertionSuccess();
    const fs::path log = png.parent_path() / "gs.log";
    const std::string cmd = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r30 -sOutputFile='" +
                            png.string() + "' '" + eps.string() + "' > '" + log.string() + "' 2>&1";
    if (std::system(cmd.c_str()) != 0)
        return ::testing::AssertionFailure() << "ghostscript failed on " << eps << "\n" << read_file(log);
    std::error_code ec;
    const auto size = fs::file_size(png, ec);
    if (ec || size <= 1000)
        return ::testing::AssertionFailure() << png << " holds " << (ec ? 0 : size) << " bytes";
    return ::testing::AssertionSuccess();
}

// A program's real-window test: skipped when xvfb-run, xdotool or the program is missing; the
// driving script, the program's outputs (out_) and its working directory (work_, a copy of the
// demo directory) lie in a temporary directory removed afterwards.
class ProgramWindow : public ::testing::Test {
  protected:
    // `program` names the built program; `tag` the temporary directory.
    ProgramWindow(const std::string& program, const std::string& tag)
        : program_(fs::path(TR_BINARY_DIR) / program),
          out_(fs::temp_directory_path() / (tag + "_" + std::to_string(getpid()))), work_(out_ / "work") {}

    void SetUp() override {
        if (const std::string why = missing_tools(); !why.empty())
            GTEST_SKIP() << why;
        if (!fs::exists(program_))
            GTEST_SKIP() << program_.filename().string() << " not built";
        fs::create_directories(out_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(out_, ec);
    }

    // Runs the driving script within 120 s on a fresh copy of the demo directory.
    ::testing::AssertionResult run(const std::string& script) {
        return run_in_work(script, program_, out_, 120, copy_demo);
    }

    fs::path program_, out_, work_;
};

} // namespace testsupport::xvfb
