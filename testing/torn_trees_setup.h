// Test support of the Tornetrask tree studies: a working directory two folders below a root that
// holds raw/torn/ and raw/torn/supp/ (so "../../raw/torn/..." paths resolve), the test page with
// the status and Continue buttons, and raw files written from ring values.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/torn_page.h"

namespace ttest {

// One series of a raw file: name, first year, ring values in 0.001 units (negative: missing),
// and its pith year (0: none written, the reader's default of the year before the first ring).
struct Ser {
    std::string name;
    int fy;
    std::vector<int> v;
    int pith = 0;
};

// A Tucson decadal file of the series under the root ("raw/torn/S88.raw" and the like). When a
// series names its pith year, a pith file beside it gives every series its pith year (the
// year before the first ring for the others); else an older pith file of that stem is removed.
inline void raw(const std::string& file, const std::vector<Ser>& s) {
    std::string t, p;
    bool piths = false;
    for (const Ser& x : s) {
        t += fixtures::tucson(x.name, x.fy, x.v, -9999);
        p += fixtures::pith_line(x.name, x.pith != 0 ? x.pith : x.fy - 1, 0.1);
        piths = piths || x.pith != 0;
    }
    const std::string at = "../../" + file;
    fixtures::write_file(at, t);
    const std::string pth = at.substr(0, at.rfind('.')) + ".pth";
    if (piths)
        fixtures::write_file(pth, p);
    else
        std::filesystem::remove(pth);
}

// n values around `level` with a wiggle of period 7, one of period 3 scaled by w, and a decline
// of `slope` per ring.
inline std::vector<int> wave(int n, int level, int w = 1, int slope = 0) {
    std::vector<int> v;
    for (int k = 0; k < n; ++k)
        v.push_back(level + 20 * ((k * 5) % 7) + w * 15 * (k % 3) - slope * k);
    return v;
}

// Kesta with a fresh store and default settings, the test page with the browser's buttons,
// working in R/a/b of a fresh data tree R.
class TornTest : public testsupport::TornPage {
  protected:
    TornTest() : TornPage("torntrees") {}
};

} // namespace ttest
