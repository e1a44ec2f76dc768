// A replicate file written by the site set's RCS ensembles (entry 42) read back by the Polar Urals
// set's replicate reader (its entry 17): both sets share the file layout, so the reader takes the
// file without a message and its means by year and by age equal the ensemble's to the file's 0.001.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "figures/plot/boot_rcs.h"
#include "figures/plot/plot.h"
#include "figures/polar_urals_uncertainty/boot_read.h"
#include "figures/polar_urals_uncertainty/yamal2_data.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/set_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;

// `count` series of 20 + 3i rings from first + 4i, widths with an age trend (0.001 mm).
std::string site(const char* stem, int count, int first) {
    std::string t;
    for (int i = 0; i < count; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 20 + 3 * i; ++j)
            v.push_back(280 + 1400 / (j + 2) + 50 * ((j * 5 + i * 3) % 7));
        char name[16];
        std::snprintf(name, sizeof name, "%s%02d", stem, i + 1);
        t += fixtures::tucson(name, first + 4 * i, v, -9999);
    }
    return t;
}

void reset_both() {
    plot::reset();
    yamal2::reset();
}

class SiteBootReadBack : public testsupport::SetPage {
  protected:
    SiteBootReadBack()
        : SetPage("siteboot_readback", core::Program::sylvor,
                  {"raw/scan", "raw/siberia", "raw/yam/supp", "a/b/Plot", "a/b/yamal"}, reset_both) {}
};

TEST_F(SiteBootReadBack, UralsReaderTakesEntry42sFile) {
    fixtures::write_file("../../raw/scan/scand.raw", site("SC", 5, 1800));
    fixtures::write_file("../../raw/siberia/urals.raw", site("UR", 7, 1650));
    fixtures::write_file("../../raw/siberia/taimyr.raw", site("TM", 3, 1900));
    plot::boot_rcs();
    ASSERT_TRUE(plot::rcs_ready);
    // The Urals file is file 2: chronology mean in slot 42 (rows from cfy(22)), curve mean in 48.
    const int first = cfy(22), years = cyr(22), ages = cyr(25);
    std::vector<double> chron, curve;
    std::vector<int> covered, reached;
    for (int r = 1; r <= years; ++r) {
        chron.push_back(crn(r, 42));
        covered.push_back(num(r, 22));
    }
    for (int a = 1; a <= ages; ++a) {
        curve.push_back(crn(a, 48));
        reached.push_back(num(a, 25));
    }
    fs::copy_file("../../raw/siberia/urals.boot", "../../raw/yam/supp/urals.boot");

    yamal2::boot_read();
    EXPECT_TRUE(testsupport::messages().empty());
    ASSERT_TRUE(yamal2::read_ready);
    const int shift = 203; // the reader's year row: year + 203
    for (int r = 1; r <= years; ++r) {
        const int row = first + r - 1 + shift;
        if (covered[static_cast<std::size_t>(r - 1)] > 0)
            EXPECT_NEAR(crn(row, 1), chron[static_cast<std::size_t>(r - 1)], 0.0006) << first + r - 1;
        else
            EXPECT_EQ(crn(row, 1), 0.0) << first + r - 1;
    }
    for (int a = 1; a <= ages; ++a)
        if (reached[static_cast<std::size_t>(a - 1)] > 0) {
            EXPECT_NEAR(crn(a, 4), curve[static_cast<std::size_t>(a - 1)], 0.0006) << a;
        }
    EXPECT_GT(crn(first + shift, 1), 0.0);
}

} // namespace
