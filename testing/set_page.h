// Test support of every figure set's studies: the browser's buttons on the test page, answers
// to message boxes, checks of a figure's captions and of a study that ended on missing input,
// and a fixture working in a fresh data tree laid out as the studies expect it (data under
// R/raw/..., work in R/a/b with the set's EPS folders).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace testsupport {

// The browser's buttons: the status box, the label grid when `grid`, and "Continue".
inline void page_buttons(bool grid = true) {
    using detdata::b;
    b(268) = {150, 30, 400, 75, core::pad("", detdata::kLabel), 1, 0};
    if (grid)
        b(271) = {200, 200, 2400, 1700, core::pad("", detdata::kLabel), 1, 0};
    b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
}

// Answers the next n message boxes.
inline void answer_boxes(int n = 1) {
    for (int i = 0; i < n; ++i)
        gfx::test::click(100, 2000);
}

// A text of a figure: where its first occurrence on the page is drawn (page units), its colour
// and, unless 0, its height.
struct Caption {
    const char* text;
    int x, y, colour;
    int height = 0;
};

// Each caption's first occurrence is on the page at its place, in its colour (and height).
inline void expect_captions(std::initializer_list<Caption> want) {
    for (const Caption& c : want) {
        const auto* t = gfx::test::find_text(c.text);
        if (t == nullptr) {
            ADD_FAILURE() << "no text " << c.text;
            continue;
        }
        EXPECT_EQ(t->x, c.x) << c.text;
        EXPECT_EQ(t->y, c.y) << c.text;
        EXPECT_EQ(t->colour, c.colour) << c.text;
        if (c.height != 0) {
            EXPECT_EQ(t->height, c.height) << c.text;
        }
    }
}

// A study of set `set` ended on its missing input `path` (as the study names it): the reader's
// message and "<set> data missing - study ended", no table `table`, and its drawing routine
// `draw` then draws no text and no line.
inline void expect_ended(const std::string& set, const std::string& path, const std::string& table,
                         void (*draw)()) {
    EXPECT_EQ(messages(), (std::vector<std::string>{"'" + path + "' - Does not exist",
                                                    set + " data missing - study ended"}));
    EXPECT_FALSE(std::filesystem::exists(table)) << table;
    gfx::erase();
    draw();
    EXPECT_TRUE(gfx::test::texts().empty());
    EXPECT_TRUE(gfx::test::lines().empty());
}
// The same for a Tornetrask study.
inline void expect_ended(const std::string& path, const std::string& table, void (*draw)()) {
    expect_ended("Tornetrask", path, table, draw);
}

// In the working directory R: makes the folders `dirs` (relative to R: "raw/yam",
// "a/b/yamal", ...) and a/b, then works in R/a/b.
inline void make_set_tree(const std::vector<std::string>& dirs) {
    namespace fs = std::filesystem;
    fs::create_directories("a/b");
    for (const std::string& d : dirs)
        fs::create_directories(d);
    fs::current_path("a/b");
}

// A figure set's studies in program `program` with a fresh store and (when `settings`) default
// settings (the set's own module data reset by `reset`), the test page with the browser's
// buttons, working in R/a/b of a fresh data tree R (removed afterwards) with the folders `dirs`.
class SetPage : public ::testing::Test {
  protected:
    SetPage(const char* stem, core::Program program, std::vector<std::string> dirs, void (*reset)(),
            bool settings = true)
        : stem_(stem), program_(program), dirs_(std::move(dirs)), reset_(reset), settings_(settings) {}
    void SetUp() override {
        core::set_program(program_);
        work_.enter(stem_);
        if (settings_)
            reset_all();
        else
            reset_data();
        if (reset_ != nullptr)
            reset_();
        open_test_page();
        page_buttons();
        make_set_tree(dirs_);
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
    core::Program program_;
    std::vector<std::string> dirs_;
    void (*reset_)();
    bool settings_;
};

} // namespace testsupport
