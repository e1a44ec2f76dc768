/*
 * Checks the printed table of four filtered chronologies line by line against literal text. The
 * slots are filled by hand, with no filter run, so the test covers column order, number format and
 * block layout alone.
 */
#include "figures/common/yamalia.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "series/store.h"
#include "testing/store_setup.h"
#include "testing/workdir.h"

namespace {

using namespace detdata;

class Yamalia : public ::testing::Test {
  protected:
    // The table is written by a bare file name, so each test enters a work directory of its own
    // and leaves it afterwards.
    void SetUp() override {
        testsupport::reset_data();
        testsupport::open_test_page();
        dir_.enter("yamalia");
    }
    void TearDown() override { dir_.leave(); }
    testsupport::WorkDir dir_;
};

// Four blocks of slots 1..4, each with its band slots in the column order of the heads; a name
// longer than 12 characters is cut; 2*SE stays 0.000 where the filter left 0 (depth 2 or less).
TEST_F(Yamalia, FilteredChronologiesTable) {
    const char* names[4] = {"Yamal TRW", "Polar TRW", "Polar MXD", "Yamalia TRW long"};
    for (int k = 1; k <= 4; ++k) {
        wnam(k) = core::pad(names[k - 1], 20);
        cfy(k) = 1000 + k;
        // Block 3 has a length of 1 although two rows are filled below, so its second row must not
        // be printed.
        cyr(k) = k == 3 ? 1 : 2;
        for (int r = 1; r <= 2; ++r) {
            num(r, k) = r == 1 ? 2 : 4;
            // The value names its own place: slot offset 4, row 1 of block 1 gives 1 + 0.04 +
            // 0.001 = 1.041, so a swapped column shows up. The sums k + d are all different, so no
            // block overwrites another's slots.
            for (int d = 4; d <= 44; d += 4)
                crn(r, k + d) = (d >= 20 && d <= 32 && r == 1) ? 0.0 : k + d / 100.0 + r / 1000.0;
        }
    }
    // Block 3's first mean: -123.457 needs eight characters, so seven stars are expected.
    crn(1, 7) = -123.4567; // overflows F7.3
    study::write_py_chrons();
    const std::string head =
        "  Year Count  Index   2*SE  Index   2*SE  Index   2*SE  Index   2*SE   High   Band    Low";
    const std::vector<std::string> want = {
        "Yamal TRW       Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology",
        head,
        "  1001     2  1.041  0.000  1.081  0.000  1.121  0.000  1.161  0.000  1.361  1.401  1.441",
        "  1002     4  1.042  1.202  1.082  1.242  1.122  1.282  1.162  1.322  1.362  1.402  1.442",
        "",
        "Polar TRW       Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology",
        head,
        "  1002     2  2.041  0.000  2.081  0.000  2.121  0.000  2.161  0.000  2.361  2.401  2.441",
        "  1003     4  2.042  2.202  2.082  2.242  2.122  2.282  2.162  2.322  2.362  2.402  2.442",
        "",
        "Polar MXD       Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology",
        head,
        "  1003     2*******  0.000  3.081  0.000  3.121  0.000  3.161  0.000  3.361  3.401  3.441",
        "",
        "Yamalia TRW     Chronology     High Pass     Band Pass      Low Pass  Filtered Chronology",
        head,
        "  1004     2  4.041  0.000  4.081  0.000  4.121  0.000  4.161  0.000  4.361  4.401  4.441",
        "  1005     4  4.042  4.202  4.082  4.242  4.122  4.282  4.162  4.322  4.362  4.402  4.442",
        "",
    };
    EXPECT_EQ(testsupport::lines_of("PY_Chrons.prn"), want);
}

} // namespace
