// Test support shared by the Tornetrask study tests and the report tests: a fresh data tree laid
// out as the studies expect it (the data under R/raw/torn and R/raw/torn/supp, work in R/a/b),
// beside what every set's tests use (set_page.h).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "figures/tornetrask/vantle_data.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace testsupport {

// In the working directory R: makes raw/torn/supp, a/b/vantle and the further folders, then
// works in R/a/b.
inline void make_torn_tree(const std::vector<std::string>& more = {}) {
    namespace fs = std::filesystem;
    fs::create_directories("raw/torn/supp");
    fs::create_directories("a/b/vantle");
    for (const std::string& d : more)
        fs::create_directories(d);
    fs::current_path("a/b");
}

// Kesta with a fresh store (and, when `settings`, default settings), the test page with the
// browser's buttons, working in R/a/b of a fresh Tornetrask data tree R (removed afterwards) with
// the further folders `more`.
class TornPage : public ::testing::Test {
  protected:
    explicit TornPage(const char* stem, bool settings = true, std::vector<std::string> more = {})
        : stem_(stem), settings_(settings), more_(std::move(more)) {}
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter(stem_);
        if (settings_)
            reset_all();
        else
            reset_data();
        vantle::reset();
        open_test_page();
        page_buttons();
        make_torn_tree(more_);
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }
    // Answers the next n message boxes.
    static void answer(int n = 1) { answer_boxes(n); }
    WorkDir work_;

  private:
    std::string stem_;
    bool settings_;
    std::vector<std::string> more_;
};

} // namespace testsupport
