/*
 * Checks the rescaling study on made-up trees whose outcome is known beforehand: the original
 * widths are 0.8 times those of the matching update trees, so three passes must bring two unequal
 * mean factors together. The report is read back as text and its final factor recomputed from the
 * pass lines. The same test then checks the written files and the drawn figure, and ends by
 * running the study without its update file.
 */
#include "figures/scand/tthh/rescale_tthh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/scand/scand.h"
#include "platform/gfx.h"
#include "series/store.h"
#include "testing/tthh_page.h"
#include "testing/yamal_page.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

class RescTthh : public testsupport::TthhPage {
  protected:
    RescTthh() : TthhPage("resctthh") {}
    // 6 original trees at 0.8 times the widths of 8 update trees, 80 rings each.
    static void write_trees() {
        std::vector<testsupport::TthhTree> orig, upda;
        for (int i = 0; i < 8; ++i) {
            upda.push_back(
                testsupport::tthh_tree(fixtures::fmt("UP%02d", i + 1), 1850 + 5 * i, 80, false, i));
            if (i < 6) {
                testsupport::TthhTree t = upda.back();
                t.name = fixtures::fmt("OR%02d", i + 1);
                // Widths are whole numbers, so the product is rounded: 7 becomes 5.6 and then 6,
                // where a bare cast would give 5 and pull the ratio below 0.8.
                for (int& w : t.w)
                    w = static_cast<int>(std::lround(0.8 * w));
                orig.push_back(t);
            }
        }
        testsupport::write_tthh("../../raw/tthh/tthh_orig.raw", orig);
        testsupport::write_tthh("../../raw/tthh/tthh_upda.raw", upda);
    }
};

// The report of eleven lines (replaced by a second run), its factors against the pass lines, the
// adjusted files, the figure's fixed ranges and captions, "Save this plot"; a missing update file.
TEST_F(RescTthh, ReportFilesAndFigure) {
    write_trees();
    for (int run = 0; run < 2; ++run) {
        gfx::erase();
        gfx::test::click(2800, 50);
        scand::scandv(52, 3);
        ASSERT_TRUE(testsupport::messages().empty());
    }
    const auto t = lines_of("Rescale_tthh.prn");
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(t[0], " ../../raw/tthh/tthh_orig.raw");
    EXPECT_EQ(t[1], " ../../raw/tthh/tthh_upda.raw");
    EXPECT_EQ(t[2], " ../../raw/tthh/tthh_origadj.raw");
    EXPECT_EQ(t[3], " Rings Cores  Mean SF     SDev   Iter");
    double fm = 1.0;
    // Four heading lines come first, then two lines per pass: pass 1 is t[4] and t[5], pass 3 is
    // t[8] and t[9], which leaves t[10] for the totals.
    for (int k = 1; k <= 3; ++k) {
        const std::string& g = t[2 + 2 * k];
        const std::string& u = t[3 + 2 * k];
        EXPECT_EQ(g.substr(0, 12), "   480     6");
        EXPECT_EQ(u.substr(0, 12), "   640     8");
        EXPECT_EQ(u.substr(30), fixtures::fmt("%7d", k));
        const double mo = std::stod(g.substr(12, 9)), mu = std::stod(u.substr(12, 9));
        if (k == 1) {
            EXPECT_LT(mo, mu - 0.1);
        }
        if (k == 3) {
            EXPECT_NEAR(mo, mu, 0.01);
        }
        // When the ring-weighted mean of both groups is 1, this term equals 1 + mu - mo. With mu =
        // 1.09, mo is 0.88 and the term is 0.09 * 1120 / 480 + 1 = 1.21. The total is the product
        // over the passes.
        fm *= (mu - 1.0) * (480 + 640) / 480.0 + 1.0;
    }
    EXPECT_EQ(t[10].substr(0, 8), "Mean adj");
    EXPECT_NEAR(std::stod(t[10].substr(8, 9)), fm, 2e-4);
    EXPECT_EQ(t[10].substr(17), "  SDev adj   1.0000");
    EXPECT_TRUE(fs::exists("../../raw/tthh/tthh_origadj.raw"));
    EXPECT_TRUE(fs::exists("../../raw/tthh/tthh_origadj.pth"));
    // Both sets are in the store after the run: 6 originals and 8 updates.
    EXPECT_EQ(nc, 14);
    EXPECT_EQ(core::rtrim(cnam(4)), "../../raw/tthh/tthh_origadj.pth");

    // Titles and legends right of each frame, one above the other.
    testsupport::expect_captions({{"TTHH Original (counts)", 2510, 205, 9},
                                  {"TTHH Update", 2510, 245, 12},
                                  {"Original RCS Curves", 2510, 165, 15},
                                  {"TTHHadj.raw", 2510, 615, 9},
                                  {"TTHH Update (counts)", 2510, 655, 12},
                                  {"Adjusted RCS Curves", 2510, 575, 15},
                                  {"Original Chronologies", 2510, 1085, 15},
                                  {"Adjusted Chronologies", 2510, 1495, 15}});
    for (int top : {140, 550, 1060, 1470})
        EXPECT_TRUE(ytest::framed(200, 2400, top, top + 400)) << top;
    // Fixed ranges: the y labels of 0 to 0.6 and of 0 to 2.5.
    EXPECT_FALSE(gfx::test::texts_with("0.6").empty());
    EXPECT_FALSE(gfx::test::texts_with("2.5").empty());
    testsupport::expect_redraws_same(scand::resc_tthhd);
    gfx::test::click(2800, 50);
    scand::scandv(2, 52);
    EXPECT_TRUE(fs::exists("scand/Scan52.eps"));

    fs::remove("../../raw/tthh/tthh_upda.raw");
    // The report of the earlier runs is removed too, so one found afterwards could only come from
    // the failed run.
    fs::remove("Rescale_tthh.prn");
    gfx::erase();
    testsupport::answer_boxes(2);
    scand::resc_tthh();
    testsupport::expect_ended("TTHH", "../../raw/tthh/tthh_upda.raw", "Rescale_tthh.prn", scand::resc_tthhd);
}

} // namespace
