#include "figures/polar_urals_uncertainty/urals_eps.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text.h"
#include "figures/polar_urals_uncertainty/figure_pins.h"
#include "figures/polar_urals_uncertainty/yamal2.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "testing/fixtures.h"
#include "testing/frame_check.h"
#include "testing/torn_page.h"
#include "testing/yamal_page.h"
#include "utils/options_file.h"
#include "utils/running_eps.h"

namespace {

namespace fs = std::filesystem;
using namespace detdata;
using testsupport::lines_of;

std::string urals_eps_fmt(const char* f, auto... v) {
    char b[200];
    std::snprintf(b, sizeof b, f, v...);
    return b;
}

// Twelve series of 120 rings from 1800 + 8i (widths in 0.01 mm: an age trend, a shared signal
// and each tree's own noise): more than 3 series over 1824-1919.
std::string urals_eps_set_file() {
    std::string t;
    for (int i = 0; i < 12; ++i) {
        std::vector<int> v;
        for (int j = 0; j < 120; ++j) {
            const int year = 1800 + 8 * i + j;
            v.push_back(50 + 2500 / (j + 15) + 20 * ((year * 7) % 5) + 9 * ((j * 13 + i * 7) % 11));
        }
        t += fixtures::tucson(urals_eps_fmt("PE%02d", i + 1), 1800 + 8 * i, v, 999);
    }
    return t;
}

const char* const kFiles[] = {"../../raw/ural/urals.raw",    "../../raw/ural/urals_nor.raw",
                              "../../raw/ural/polarmav.raw", "../../raw/ural/polarmav_nor.raw",
                              "../../raw/polar/polar.raw",   "../../raw/polar/polar.mxd",
                              "../../raw/yam/yml-all.raw",   "../../raw/yam/yamalad.raw"};

class UralsEps : public testsupport::TornPage {
  protected:
    UralsEps() : TornPage("uralseps", true, {"raw/ural", "raw/polar", "raw/yam", "a/b/yamal"}) {}
    void SetUp() override {
        TornPage::SetUp();
        yamal2::reset();
        for (const char* f : kFiles)
            fixtures::write_file(f, urals_eps_set_file());
    }
    // Slots 1 to 19 over the rows of slot 1.
    static std::vector<double> slots() {
        std::vector<double> v;
        for (int s = 1; s <= 19; ++s)
            for (int r = 1; r <= cyr(1); ++r)
                v.push_back(crn(r, s));
        return v;
    }
    static std::string dump() {
        std::string d;
        for (const auto& t : gfx::test::texts())
            d += urals_eps_fmt("T %s %d %d %d %d\n", t.text.c_str(), t.x, t.y, t.height, t.colour);
        for (const auto& l : gfx::test::lines())
            d += urals_eps_fmt("L %.3f %.3f %.3f %.3f %d %d\n", l.x1, l.y1, l.x2, l.y2, l.colour, l.width);
        return d;
    }
};

// The eleven variants: names left in the lists, the report's name and title line, the RCS form,
// and the options after the study.
TEST_F(UralsEps, Variants) {
    struct Case {
        int k;
        const char* file;
        const char* label;
        const char* report;
        const char* method;
        int src, srcno;
    };
    const char* one = "One-Curve, Signal-Free, Ratio RCS";
    const char* two = "Two-Curve, Signal-Free, Ratio RCS";
    const char* norm = "Two-Curve, Signal-Free, Normal RCS";
    const Case cases[] = {
        {1, kFiles[0], "Urals.raw", "EPS_Urals.prn", one, 1, 1},
        {2, kFiles[1], "Urals_Nor.raw", "EPS_Urals_Nor.prn", one, 1, 1},
        {3, kFiles[2], "Polar_Mav.raw", "EPS_Polar_Mav.prn", one, 1, 1},
        {4, kFiles[3], "Polar_Mav_Nor.raw", "EPS_Polar_Mav_Nor.prn", one, 1, 1},
        {5, kFiles[4], "Polar TRW Ratio", "EPS_Polar TRW R.prn", two, 2, 2},
        {6, kFiles[5], "Polar MXD Ratio", "EPS_Polar MXD R.prn", two, 2, 2},
        {7, kFiles[6], "Yamal TRW ratio", "EPS_Yamal TRW r.prn", two, 2, 2},
        {8, kFiles[7], "Yamal (Dovrel 2000)", "EPS_Yamal (Dovrel 2.prn", two, 2, 2},
        {9, kFiles[4], "Polar TRW Norm", "EPS_Polar TRW .prn", norm, 2, 2},
        {10, kFiles[5], "Polar MXD Norm", "EPS_Polar MXD .prn", norm, 2, 2},
        {11, kFiles[6], "Yamal TRW norm", "EPS_Yamal TRW .prn", norm, 2, 2},
    };
    std::vector<double> ratio, normal;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        wnam(61) = "stale title";
        yamal2::urals_eps(c.k);
        ASSERT_TRUE(testsupport::messages().empty());
        EXPECT_EQ(core::rtrim(cnam(21)), c.file);
        EXPECT_EQ(core::rtrim(wnam(21)), c.label);
        EXPECT_EQ(core::rtrim(cnam(60)), c.label);
        EXPECT_EQ(core::rtrim(wnam(61)), c.label);
        EXPECT_EQ(core::rtrim(cnam(61)), c.method);
        EXPECT_EQ(core::rtrim(cnam(62)), c.report);
        EXPECT_EQ(src, c.src);
        EXPECT_EQ(srcno, c.srcno);
        EXPECT_EQ(sfo, 2);
        EXPECT_EQ(cf, 21);
        EXPECT_EQ(idb, 1);
        EXPECT_EQ(idt, 50);
        const auto report = lines_of(c.report);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report[0], core::pad(c.label, 20) + "  " + core::pad(c.method, 60));
        if (c.k == 5)
            ratio = slots();
        if (c.k == 9)
            normal = slots();
    }
    EXPECT_NE(ratio, normal); // the same file, another chronology form
}

// Variants 1 and 5 are the report routine's windows with the caller's options set by hand.
TEST_F(UralsEps, SameWindowsAsTheReportRoutine) {
    for (int k : {1, 5}) {
        SCOPED_TRACE(k);
        yamal2::urals_eps(k);
        const std::vector<double> got = slots();
        crcsutil::det_default();
        sfo = 2;
        idt = -2;
        src = k == 1 ? 1 : 2;
        srcno = src;
        idb = 1;
        nc = 0;
        ASSERT_TRUE(stand::read_rft(kFiles[k - 1]));
        stand::OutFile out;
        out.open("own.prn", false, "Open");
        cf = 1;
        crcsutil::eps_prep1(50, out, "own.prn");
        out.close("Write", "own.prn");
        EXPECT_TRUE(slots() == got);
        EXPECT_EQ(lines_of("own.prn").size(),
                  lines_of(k == 1 ? "EPS_Urals.prn" : "EPS_Polar TRW R.prn").size());
    }
}

// Through the dispatcher: the figure's frames, ranges, colours and titles, "Save this plot" draws it again; a
// report that cannot be opened shows its box and the figure still comes; a missing file ends
// the study.
TEST_F(UralsEps, FigureReportFailureAndMissingInput) {
    gfx::test::click(2800, 50);
    yamal2::yam2v(40, 3);
    ASSERT_TRUE(testsupport::messages().empty());
    testsupport::expect_captions({{"Polar TRW Norm", 500, 95, 15},
                                  {"Two-Curve, Signal-Free, Normal RCS", 1400, 95, 15},
                                  {"Spline RBar", 2430, 160, 15},
                                  {"RCS RBar", 2430, 200, 12},
                                  {"Spline EPS", 2510, 470, 15},
                                  {"RCS EPS", 2510, 510, 12},
                                  {"RCS adj eff EPS", 2510, 550, 9}});
    // Each panel's legends right of its frame, the EPS panel's past its depth scale (inside the
    // frame the sample-depth area would lie under them), and no top label of the EPS panel by the
    // RBar floor 10 above it: no line of the page (curve, grid line, tick) meets the legends.
    EXPECT_EQ(testsupport::texts_crowding_other_frames(), std::vector<std::string>{});
    for (const char* text : {"Spline RBar", "RCS RBar", "Spline EPS", "RCS EPS", "RCS adj eff EPS"}) {
        const gfx::test::Text* t = gfx::test::find_text(text);
        ASSERT_NE(t, nullptr) << text;
        EXPECT_EQ(testsupport::lines_touching(*t), std::vector<std::string>{}) << text;
    }
    // RBar on 0.1-0.8 in 200-2400 x 140-440, EPS on 0.7-1.0 in 450-1050, over the window centres
    // but the last: slots 8, 11 (colours 15, 12) and 16, 17, 19 (15, 12, 9), width 1.
    std::vector<double> xs, s8, s11, s16, s17, s19;
    for (int j = cfy(2); j <= cly(2) - 1; ++j) {
        xs.push_back(cfy(1) + j - 1);
        s8.push_back(crn(j, 8));
        s11.push_back(crn(j, 11));
        s16.push_back(crn(j, 16));
        s17.push_back(crn(j, 17));
        s19.push_back(crn(j, 19));
    }
    ASSERT_GE(xs.size(), 2u);
    const urtest::Box rbar{200, 2400, 140, 440, xs.front(), xs.back(), 0.1, 0.8};
    const urtest::Box eps{200, 2400, 450, 1050, xs.front(), xs.back(), 0.7, 1.0};
    EXPECT_TRUE(ytest::framed(200, 2400, 140, 440));
    EXPECT_TRUE(ytest::framed(200, 2400, 450, 1050));
    EXPECT_TRUE(urtest::has_step(rbar, xs, s8, 15, 1));
    EXPECT_TRUE(urtest::has_step(rbar, xs, s11, 12, 1));
    EXPECT_TRUE(urtest::has_step(eps, xs, s16, 15, 1));
    EXPECT_TRUE(urtest::has_step(eps, xs, s17, 12, 1));
    EXPECT_TRUE(urtest::has_step(eps, xs, s19, 9, 1));
    gfx::erase();
    yamal2::eps_prepd();
    const std::string first = dump();
    EXPECT_NE(first.find("L "), std::string::npos);
    gfx::erase();
    yamal2::eps_prepd();
    EXPECT_EQ(dump(), first);
    gfx::test::click(2800, 50);
    yamal2::yam2v(2, 40);
    EXPECT_TRUE(fs::exists("yamal/ym240.eps"));

    fs::create_directory("EPS_Urals.prn"); // cannot be opened as a file
    testsupport::answer_boxes(1);
    gfx::erase();
    yamal2::urals_eps(1);
    EXPECT_EQ(gfx::test::pending(), 0);
    ASSERT_EQ(gfx::test::texts_with("fail err =").size(), 1u);
    EXPECT_EQ(core::rtrim(gfx::test::texts_with("fail err =")[0].text),
              "Open EPS_Urals.prn fail err =    21: Is a directory");
    EXPECT_TRUE(fs::is_directory("EPS_Urals.prn"));
    EXPECT_LT(cfy(2), cly(2)); // the windows were computed
    yamal2::eps_prepd();
    EXPECT_TRUE(gfx::test::find_text("Urals.raw") != nullptr);

    fs::remove("../../raw/ural/urals_nor.raw");
    gfx::erase();
    testsupport::answer_boxes(2);
    yamal2::urals_eps(2);
    testsupport::expect_ended("Polar Urals", "../../raw/ural/urals_nor.raw", "EPS_Urals_Nor.prn",
                              yamal2::eps_prepd);
    EXPECT_EQ(idb, 1);
}

} // namespace
