// Test support for the engine: series of indices in the store and the chronology span that the
// detrending driver leaves.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/program.h"
#include "series/store.h"
#include "testing/store_setup.h"

namespace testsupport {

// The engine as Kesta runs it, module data at start values; the engine's messages are collected
// in `shown` instead of being shown on a page.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::set_program(core::Program::kesta);
        reset_data();
        core::set_message_display([this](const std::string& t) { shown.push_back(t); });
    }
    void TearDown() override {
        core::set_message_display({});
        core::set_program(core::Program::kesta);
    }
    std::vector<std::string> shown;
};

// Appends a series in RCS group `group` whose values go to x, dx and fx alike; a value of -9
// marks a missing ring. Returns its number.
inline int add_series(int first, const std::vector<double>& v, int group = 1) {
    using namespace detdata;
    const int i = append_series("", first, static_cast<int>(v.size()));
    trm(i) = trr(i) = group;
    for (int k = 1; k <= yr(i); ++k) {
        const int pos = ring_pos(i, k);
        const double val = v[static_cast<std::size_t>(k - 1)];
        dx(pos) = fx(pos) = x(pos) = val;
        xok(pos) = val == -9 ? 0 : 1;
    }
    return i;
}

// The chronology span and the depths of column 12, as the detrending driver leaves them; with
// groups > 0 also the RCS set-up's groups 1..groups: cur, and their depths and spans by trm.
inline void set_span(int groups = 0) {
    using namespace detdata;
    xfy = fy(1), xly = ly(1);
    for (int i = 2; i <= nc; ++i) {
        xfy = std::min(xfy, fy(i));
        xly = std::max(xly, ly(i));
    }
    xyr = xly - xfy + 1;
    xnum.fill(0);
    cok.fill(0);
    if (groups > 0)
        cur = groups;
    for (int g = 1; g <= groups; ++g) {
        xfa(g) = kYearCap;
        xla(g) = 0;
    }
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i); ++k) {
            const int p = fy(i) - xfy + k;
            if (xok(ring_pos(i, k)) == 1) {
                ++xnum(p, 12);
                if (groups > 0)
                    ++xnum(p, trm(i));
            }
            if (groups > 0) {
                xfa(trm(i)) = std::min(xfa(trm(i)), fy(i) - xfy + 1);
                xla(trm(i)) = std::max(xla(trm(i)), ly(i) - xfy + 1);
            }
        }
    for (int p = 1; p <= xyr; ++p)
        for (int c = 1; c <= 12; ++c)
            cok(p, c) = xnum(p, c) > 0 ? 1 : 0;
}

} // namespace testsupport
