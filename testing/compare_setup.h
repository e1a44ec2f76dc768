// Test support for the comparison menus: climate series and chronologies in the stores, a choice
// of series, the comparison data at start values and the test page with the comparison tables.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "compare/tables.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"
#include "utils/settings.h"

namespace testsupport {

// Appends a climate series of n years from year f, value val(year) in year order, and returns
// its number; -999.0 marks a missing year.
template <class F> int add_met(const std::string& name, int f, int n, F val) {
    using namespace detdata;
    const int s = ++mcf;
    mnam(s) = name;
    mfy(s) = f;
    myr(s) = n;
    mly(s) = f + n - 1;
    for (int i = 1; i <= n; ++i) {
        met(i, s) = val(f + i - 1);
        okm(i, s) = met(i, s) != -999.0;
    }
    return s;
}

// The same from a list of values, the first in year f.
inline int add_met(const std::string& name, int f, const std::vector<double>& v) {
    return add_met(name, f, static_cast<int>(v.size()),
                   [&](int y) { return v[static_cast<std::size_t>(y - f)]; });
}

// Appends a chronology of n years from year f, index val(year) in year order, every year present
// with `depth` series, and returns its number.
template <class F> int add_crn(const std::string& name, int f, int n, F val, int depth) {
    using namespace detdata;
    const int s = ++icf;
    wnam(s) = name;
    cfy(s) = f;
    cyr(s) = n;
    cly(s) = f + n - 1;
    for (int i = 1; i <= n; ++i) {
        crn(i, s) = val(f + i - 1);
        okc(i, s) = 1;
        num(i, s) = depth;
    }
    return s;
}

// The same from a list of indices, the first in year f.
inline int add_crn(const std::string& name, int f, const std::vector<double>& v, int depth) {
    return add_crn(
        name, f, static_cast<int>(v.size()), [&](int y) { return v[static_cast<std::size_t>(y - f)]; },
        depth);
}

// The chosen series: detdata::chs and chc(1..chs).
inline void choose(const std::vector<int>& c) {
    detdata::chs = static_cast<int>(c.size());
    for (int i = 1; i <= detdata::chs; ++i)
        detdata::chc(i) = c[static_cast<std::size_t>(i - 1)];
}

// The series store, the option codes, the screen tables, the settings and the comparison data
// as at program start.
inline void reset_compare_data() {
    reset_data();
    detdata::reset_settings();
    chrondata::reset();
}

// A comparison menu's test: Sylvor in a temporary working directory named after `stem`, the data
// at start values, the test page with the comparison tables and the message strip's button.
class ComparePage : public ::testing::Test {
  protected:
    explicit ComparePage(std::string stem) : stem_(std::move(stem)) {}

    void SetUp() override {
        core::set_program(core::Program::sylvor);
        work.enter(stem_);
        reset_compare_data();
        open_test_page();
        zibprocs::apply_compare_tables();
        detdata::b(268) = {150, 30, 400, 75, core::pad("", detdata::kLabel), 1, 0};
    }
    void TearDown() override {
        gfx::test::clear_script();
        work.leave();
    }

    // A click in the middle of button k.
    static void click_button(int k) {
        using detdata::b;
        gfx::test::click((b(k).x1 + b(k).x2) / 2, (b(k).y1 + b(k).y2) / 2);
    }

    WorkDir work;

  private:
    std::string stem_;
};

} // namespace testsupport
