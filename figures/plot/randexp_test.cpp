// The synthetic decay population: its series table, the bounds its trend and noise keep, the
// last tree's trend against the formula, the file read back, and two runs giving one file.
#include "figures/plot/randexp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/plot/plot.h"
#include "series/raw_read.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

class RandExp : public testsupport::SetPage {
  protected:
    RandExp() : SetPage("randexp", core::Program::sylvor, {"a/b/Plot"}, plot::reset) {}
};

TEST_F(RandExp, PopulationBoundsAndFile) {
    cf = 3;
    plot::randexp();
    ASSERT_EQ(nc, 101);
    const struct {
        int i;
        const char* name;
    } names[] = {{1, "RAND 1  "}, {10, "RAND10  "}, {99, "RAND99  "}, {100, "RAND100 "}, {101, "RAND101 "}};
    for (const auto& c : names)
        EXPECT_EQ(nam(c.i), c.name);
    int at = 1;
    for (int i = 1; i <= nc; ++i) {
        SCOPED_TRACE(i);
        const int n = 301 - 2 * (i - 1);
        ASSERT_EQ(fy(i), 1700 + 2 * (i - 1));
        ASSERT_EQ(ly(i), 2000);
        ASSERT_EQ(yr(i), n);
        ASSERT_EQ(ad(i), at);
        EXPECT_EQ(pth(i), fy(i) - 1);
        EXPECT_EQ(pthr(i), 0.1);
        // Trend with amplitude and noise each within 5 %: the widest and narrowest rings.
        const double a0 = 2.0 - n / 300.0;
        for (int t = 1; t <= n; ++t) {
            const double e = std::exp(-static_cast<double>(t) / (n / 2));
            const double w = x(at + t - 1);
            ASSERT_GE(w, 0.95 * (0.95 * a0 * e + 0.1)) << t;
            ASSERT_LT(w, 1.05 * (1.05 * a0 * e + 0.1)) << t;
            ASSERT_EQ(xok(at + t - 1), 1);
        }
        at += n;
    }
    EXPECT_EQ(ad(nc + 1), at);

    // Slot 1 holds the last tree's trend: 101 rings, h = 50, amplitude within 5 % of 2 - 101/300;
    // each ring is that trend times a factor in [0.95, 1.05), not all alike.
    const double amp = (crn(1, 1) - 0.1) / std::exp(-1.0 / 50);
    EXPECT_NEAR(amp, 2.0 - 101 / 300.0, 0.05 * (2.0 - 101 / 300.0));
    double lo = 2.0, hi = 0.0;
    for (int t = 1; t <= 101; ++t) {
        ASSERT_NEAR(crn(t, 1), amp * std::exp(-t / 50.0) + 0.1, 1e-12) << t;
        const double f = x(ad(101) + t - 1) / crn(t, 1);
        ASSERT_GE(f, 0.95);
        ASSERT_LT(f, 1.05);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_GT(hi - lo, 0.05);
    // The current slot spans the population.
    EXPECT_EQ(cfy(3), 1700);
    EXPECT_EQ(cly(3), 2000);
    EXPECT_EQ(cyr(3), 301);

    // The file reads back to the same series in thousandths (999 among them).
    const std::vector<double> kept(x.data(), x.data() + (at - 1));
    const std::string first = fixtures::slurp("randexp.raw");
    nc = 0;
    ASSERT_TRUE(stand::read_rft("randexp.raw"));
    ASSERT_EQ(nc, 101);
    EXPECT_EQ(core::trim(nam(100)), "RAND100");
    EXPECT_EQ(fy(101), 1900);
    for (int k = 1; k < at; ++k) {
        const long long w = std::llround(kept[static_cast<std::size_t>(k - 1)] * 1000.0);
        ASSERT_NEAR(x(k), w / 1000.0, 1e-9) << k;
    }

    // A second run writes the same file.
    fs::remove("randexp.raw");
    plot::randexp();
    EXPECT_EQ(fixtures::slurp("randexp.raw"), first);
}

} // namespace
