// Test support of the raw-data reports (reports/): a fresh working directory, the test page with the
// status and Continue buttons, raw files written from ring values and the list file's entries.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "reports/rfigs_data.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/kesta_setup.h"
#include "testing/torn_page.h"
#include "testing/workdir.h"

namespace rtest {

// One series of a raw file: name, first year, ring values in 0.001 mm (negative: missing).
struct Ser {
    std::string name;
    int fy;
    std::vector<int> v;
};

// A Tucson decadal file in 0.001 mm of the series.
inline void raw(const std::string& file, const std::vector<Ser>& s) {
    std::string t;
    for (const Ser& x : s)
        t += fixtures::tucson(x.name, x.fy, x.v, -9999);
    fixtures::write_file(file, t);
}

// The list file's entries (as read_list leaves them), the first one current.
inline void list(const std::vector<std::string>& files) {
    detdata::nfil = static_cast<int>(files.size());
    for (int k = 1; k <= detdata::nfil; ++k)
        detdata::cnam(k) = files[static_cast<std::size_t>(k - 1)];
    detdata::cf = 1;
}

// n values around `level` with a wiggle of period 7 and one of period 3 scaled by `w`.
inline std::vector<int> wave(int n, int level, int w = 1) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k)
        v.push_back(level + 200 * ((k * 5) % 7) + w * 150 * (k % 3));
    return v;
}

class Report : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        work_.enter("rfigs");
        testsupport::reset_all();
        rfigs::reset();
        testsupport::open_test_page();
        testsupport::page_buttons(false);
    }
    void TearDown() override {
        gfx::test::clear_script();
        core::set_program(core::Program::kesta);
        work_.leave();
    }
    // Answers the next n message boxes.
    static void answer(int n = 1) { testsupport::answer_boxes(n); }
    testsupport::WorkDir work_;
};

} // namespace rtest
