// Test support for Kesta's menus on the test page: a fixture in a temporary working directory
// with the program's start-up done, clicks on buttons, and a site file to work on.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "standardiser/start.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/workdir.h"
#include "utils/list_file.h"
#include "utils/screens.h"

namespace testsupport {

// A list file "ars.fil" naming one Tucson file "site.rwl" of n series T001.. with an age trend,
// different first years (1850 to 1889) and lengths (40 to 69 rings), and its pith file "site.pth"
// with the pith at each first ring (0.1 mm before it); lnam names the list.
inline void write_site(int n) {
    std::string rwl, pth;
    for (int i = 1; i <= n; ++i) {
        std::vector<int> v;
        const int len = 40 + i % 30;
        for (int j = 1; j <= len; ++j)
            v.push_back(80 + static_cast<int>(250 * std::exp(-j / 25.0)) + (i * 37 + j * 11) % 40);
        rwl += fixtures::tucson(fixtures::fmt("T%03d", i), 1850 + (i * 7) % 40, v, 999);
        pth += fixtures::pith_line(fixtures::fmt("T%03d", i), 1849 + (i * 7) % 40, 0.01, 4);
    }
    fixtures::write_file("site.rwl", rwl);
    fixtures::write_file("site.pth", pth);
    fixtures::write_file("ars.fil", "site.rwl\n");
    detdata::lnam = "ars.fil";
}

// A Kesta menu's test: a temporary working directory named after `stem`, module data at start
// values, Kesta's start-up done and the test page open; afterwards the script is cleared, the
// test page closed and Kesta is the program again.
class KestaMenuTest : public ::testing::Test {
  protected:
    explicit KestaMenuTest(std::string stem) : stem_(std::move(stem)) {}

    void SetUp() override {
        work_.enter(stem_);
        reset_all();
        kestaprocs::kesta_setup();
        open_test_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        gfx::test::enable(false);
        core::set_program(core::Program::kesta);
        work_.leave();
    }

    // A click in the middle of button k.
    static void click(int k) {
        const auto& btn = detdata::b(k);
        gfx::test::click((btn.x1 + btn.x2) / 2, (btn.y1 + btn.y2) / 2);
    }
    static std::string label(int k) { return core::rtrim(detdata::b(k).label); }
    static bool drawn(const std::string& text) { return gfx::test::find_text(text) != nullptr; }
    // Loads the list's file and builds its chronology, as the RCS menu does on entry.
    static void load() {
        crcsutil::install_screens();
        crcsutil::start_init();
    }

    WorkDir work_;

  private:
    std::string stem_;
};

} // namespace testsupport
