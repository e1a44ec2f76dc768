// Test support of the figure sets' studies on the demo tree (sets_root.h): Sylvor with a fresh
// store and default settings, the set's own module data reset, the test page (with the browser's
// buttons unless asked otherwise), working in R/a/b of a fresh copy of the demo sets (removed
// afterwards).
#pragma once

#include <gtest/gtest.h>

#include "core/program.h"
#include "platform/gfx.h"
#include "testing/kesta_setup.h"
#include "testing/set_page.h"
#include "testing/sets_root.h"
#include "testing/store_setup.h"

namespace testsupport {

class SetsPage : public ::testing::Test {
  protected:
    // `reset` resets the set's module data; `more`, unless null, further module data after it;
    // `buttons`: the browser's buttons on the page.
    explicit SetsPage(void (*reset)(), void (*more)() = nullptr, bool buttons = true)
        : reset_(reset), more_(more), buttons_(buttons) {}
    void SetUp() override {
        root_.enter();
        core::set_program(core::Program::sylvor);
        reset_all();
        reset_();
        if (more_ != nullptr)
            more_();
        open_test_page();
        if (buttons_)
            page_buttons();
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        root_.leave();
    }
    SetsRoot root_;

  private:
    void (*reset_)();
    void (*more_)();
    bool buttons_;
};

} // namespace testsupport
