// Test support for Vimo's tests: a temporary working directory, the gfx test page opened as
// Vimo opens its window, the store at its start values, cores put straight into the store and
// the texts shown on the message strip.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/list.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "testing/workdir.h"

namespace vimotest {

using testsupport::WorkDir;

// The off-screen test page with Vimo's settings and its message displays; script and display
// list empty.
inline void open_page() {
    gfx::test::enable();
    gfx::metafl("XWIN");
    gfx::setpag("DA4L");
    gfx::scrmod("REVERS");
    gfx::disini();
    gfx::csrmod("READ", "POS");
    gfx::setvlt("VGA");
    gfx::height(25);
    gfx::shdpat(16);
    vimoutil::install_displays();
}

// Store at its start values and a fresh page: what every Vimo test starts from.
class VimoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vimodata::reset();
        open_page();
    }
    void TearDown() override {
        gfx::test::clear_script();
        dir.leave();
    }
    WorkDir dir;
};

// The text p followed by the number i ("K" and 12 give "K12").
inline std::string numbered(const char* p, int i) {
    std::string s(p);
    s += std::to_string(i);
    return s;
}

inline void write_file(const std::string& name, const std::string& text) {
    std::ofstream f(name, std::ios::binary);
    f << text;
}

inline std::vector<std::string> lines_of(const std::string& name) {
    std::ifstream in(name);
    std::vector<std::string> r;
    for (std::string l; std::getline(in, l);)
        r.push_back(l);
    return r;
}

// The texts shown on the message strip, without " - hit key to continue" (a message written in
// several lines joined again).
inline std::vector<std::string> messages() {
    constexpr std::string_view kPrompt = " - hit key to continue";
    std::vector<std::string> r;
    const auto& texts = gfx::test::texts();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].x != vimoutil::kStripTextX || texts[i].y != vimoutil::kStripTextY)
            continue;
        std::string m = texts[i].text; // with the further lines of a message the strip wrapped
        for (std::size_t j = i + 1;
             j < texts.size() && texts[j].x == texts[j - 1].x &&
             texts[j].y - texts[j - 1].y == stand::kStripLineStep && !texts[j - 1].text.ends_with(kPrompt);
             ++j)
            m += " " + texts[j].text;
        r.push_back(m.ends_with(kPrompt) ? m.substr(0, m.size() - kPrompt.size()) : m);
    }
    return r;
}

// Keys enough for n message boxes.
inline void answer(int n) {
    for (int i = 0; i < n; ++i)
        gfx::test::keys(" ");
}

// Appends a core of the given widths (all measured) after the cores in store; returns its slot.
inline int add_core(const std::string& id, int first, const std::vector<double>& w) {
    using namespace vimodata;
    const int k = ++nc;
    nd = nc;
    nam(k) = core::pad(id, kId);
    fy(k) = first;
    yr(k) = static_cast<int>(w.size());
    ly(k) = first + yr(k) - 1;
    ad(k + 1) = ad(k) + yr(k);
    for (int j = 1; j <= yr(k); ++j) {
        x(ring_pos(k, j)) = w[static_cast<std::size_t>(j - 1)];
        ax(ring_pos(k, j)) = w[static_cast<std::size_t>(j - 1)];
        xok(ring_pos(k, j)) = 1;
    }
    return k;
}

// Appends a core of the given widths and indices (flags 1, or `ok` when given) after the cores
// in store; returns its slot.
inline int add_core(const std::string& id, int first, const std::vector<double>& w,
                    const std::vector<double>& a, const std::vector<int>& ok = {}) {
    using namespace vimodata;
    const int k = add_core(id, first, w);
    for (int j = 1; j <= yr(k); ++j) {
        const auto i = static_cast<std::size_t>(j - 1);
        ax(ring_pos(k, j)) = a[i];
        xok(ring_pos(k, j)) = ok.empty() ? 1 : ok[i];
    }
    return k;
}

// Makes list entry 1 the current file, named `name`.
inline void list_one(const std::string& name, int type = 0) {
    vimodata::cnam(1) = core::pad(name, vimodata::kLabel);
    vimodata::rftype(1) = type;
    vimodata::rawok(1) = 1;
    vimodata::cf = 1;
}

// The cores in store as one raw file (list entry 1, current): its chronology is built from
// their indices (rescaled as loading does) and appended as pseudo-series nc + 1 = nd.
inline void raw_file(const std::string& name = "site.rwl") {
    list_one(name, 3);
    vimodata::nfil = vimodata::nraw = 1;
    vimoutil::std_crn();
    vimoutil::show_crns();
}

// A click at the centre of button k's box.
inline void click_button(int k) {
    const auto& b = vimodata::b(k);
    gfx::test::click((b.x1 + b.x2) / 2, (b.y1 + b.y2) / 2);
}

// Every series of the store up to the bottom working copy lies right after the one before it.
inline ::testing::AssertionResult packed() {
    using namespace vimodata;
    for (int j = 1; j <= nd + 2; ++j)
        if (ad(j + 1) != ad(j) + yr(j) || ly(j) != fy(j) + yr(j) - 1)
            return ::testing::AssertionFailure()
                   << "slot " << j << ": ad " << ad(j) << " yr " << yr(j) << " next ad " << ad(j + 1)
                   << " fy " << fy(j) << " ly " << ly(j);
    return ::testing::AssertionSuccess();
}

} // namespace vimotest
