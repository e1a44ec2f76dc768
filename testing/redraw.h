// Test support for the screens' redraws: the heights of the texts on the test page by their
// position, and the check that a screen's redraw writes its texts at the heights of its first
// draw.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/workdir.h"
#include "utils/options_file.h"

namespace testsupport {

// Heights of the texts on the test page, by their page position (upper-left corner).
using Heights = std::map<std::pair<int, int>, std::set<int>>;

inline Heights page_heights() {
    Heights h;
    for (const auto& t : gfx::test::texts())
        h[{t.x, t.y}].insert(t.height);
    return h;
}

// Every text position of both pages has the same heights on both; the pages share at least
// `min_shared` positions, so the check does not pass on pages of different screens.
inline void expect_same_heights(const Heights& first, const Heights& redrawn, int min_shared = 5) {
    int shared = 0;
    for (const auto& [at, heights] : first) {
        const auto it = redrawn.find(at);
        if (it == redrawn.end())
            continue;
        ++shared;
        EXPECT_EQ(it->second, heights) << "text at " << at.first << ", " << at.second;
    }
    EXPECT_GE(shared, min_shared);
}

// One user action on Kesta's or Sylvor's screens: a click at a page position, then (when
// given) typed text ended by Return.
struct RoadStep {
    int x, y;
    const char* keys = nullptr;
};
using Road = std::vector<RoadStep>;

inline Road operator+(Road a, const Road& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs a program from its start (`program`, after `reset`) over the road; the heights of the
// page it waits on when the road ends.
inline Heights page_after(const Road& road, const std::function<void()>& reset,
                          const std::function<void()>& program) {
    reset();
    gfx::test::enable();
    for (const RoadStep& s : road) {
        gfx::test::click(s.x, s.y);
        if (s.keys != nullptr)
            gfx::test::keys(std::string(s.keys) + "\r");
    }
    EXPECT_THROW(program(), gfx::test::ScriptEnded);
    return page_heights();
}

// A screen test of Kesta or Sylvor in a working folder holding a copy of demo/, whose options
// file detrends by a horizontal line (a quick curve fit); `program` runs from its start.
class RedrawTest : public ::testing::Test {
  protected:
    RedrawTest(const char* folder, core::Program prog, std::function<void()> program)
        : folder_(folder), prog_(prog), program_(std::move(program)) {}
    void SetUp() override {
        namespace fs = std::filesystem;
        work_.enter(folder_);
        fs::copy(fs::path(TR_SOURCE_DIR) / "demo", fs::current_path(), fs::copy_options::recursive);
        core::set_program(prog_);
        reset_all();
        detdata::idt = 5;
        crcsutil::write_first_default();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }
    // The program from its start over the road; the page it waits on when the road ends.
    Heights page_after(const Road& road) const { return testsupport::page_after(road, reset_all, program_); }

  private:
    const char* folder_;
    core::Program prog_;
    std::function<void()> program_;
    WorkDir work_;
};

} // namespace testsupport
