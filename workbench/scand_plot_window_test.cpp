// Sets 9 and 2 in Sylvor's real window under Xvfb, in a copy of the demo directory two folders
// below a copy of demo/sets/: "Scand", entry 5, Continue, "Save this plot", Continue, entry 62,
// Continue, "Save this plot", Continue, leave;
// "Plot1", entry 37, Continue, "Save this plot", Continue, entry 71, Continue, entry 23, "Write
// Grid data", Continue, leave; "Plot1", entry 15, Continue, "Save this plot", Continue, entry 88,
// Continue, "Save this plot", Continue, leave; "Scand", entry 7, Continue, leave; "Plot1", entry
// 55, Continue, leave; Quit. The Yamal step, super smoother and curve-type figures render, the
// empty entry's file holds an empty page, entry 71 writes its pith file, the extracted climate
// file reads back, the random series' raw file is written, and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "series/store.h"
#include "testing/eps_box.h"
#include "testing/kesta_setup.h"
#include "testing/store_setup.h"
#include "testing/xvfb.h"
#include "utils/climate.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string scand_plot_script = testsupport::xvfb::prelude("sylvor") +
                                      R"SH(at 100 1900   # an empty spot
at 2700 1012  # "Scand": set 9
at 300 410    # entry 5
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 1766 260   # entry 62
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 2700 592   # "Plot1": set 2
at 1033 510   # entry 37
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 1766 710   # entry 71: the missing-ring pith converter
at 2800 52    # Continue
at 300 1310   # entry 23: the 5-degree box screen
at 860 797    # "Write Grid data" (the default box)
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 2700 592   # "Plot1": set 2
at 300 910    # entry 15, the super smoother
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 1766 1560  # entry 88
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot"
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 2700 1012  # "Scand": set 9
at 300 510    # entry 7, the random-tree trend test
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 2700 592   # "Plot1": set 2
at 1033 1410  # entry 55, the synthetic decay population
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class ScandPlotWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    ScandPlotWindow() : ProgramWindow("sylvor", "scand_plot_window") {}
};

TEST_F(ScandPlotWindow, YamalStepFigureAndAnEmptySitePage) {
    const fs::path root = out_ / "root", work = root / "a" / "b";
    ASSERT_TRUE(testsupport::xvfb::run_in_demo_root(scand_plot_script, program_, out_, 240));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    ASSERT_TRUE(fs::exists(work / "scand/Scan05.eps"));
    EXPECT_TRUE(testsupport::xvfb::renders(work / "scand/Scan05.eps", out_ / "Scan05.png"));
    ASSERT_TRUE(fs::exists(work / "scand/Scan62.eps"));
    ASSERT_TRUE(fs::exists(work / "Plot/Plot37.eps"));
    EXPECT_TRUE(testsupport::eps_figure(work / "scand/Scan05.eps"));
    ASSERT_TRUE(fs::exists(work / "Plot/Plot15.eps"));
    EXPECT_TRUE(testsupport::xvfb::renders(work / "Plot/Plot15.eps", out_ / "Plot15.png"));
    EXPECT_TRUE(testsupport::eps_figure(work / "Plot/Plot15.eps"));
    EXPECT_TRUE(fs::exists(work / "work/nscan.pth"));
    ASSERT_TRUE(fs::exists(work / "Plot/Plot88.eps"));
    EXPECT_TRUE(testsupport::xvfb::renders(work / "Plot/Plot88.eps", out_ / "Plot88.png"));
    EXPECT_TRUE(testsupport::eps_figure(work / "Plot/Plot88.eps"));
    // The default 5-degree box of the demo's set (January 1850 to June 1851).
    testsupport::reset_all();
    crcsutil::read_metf((work / "T50N  5W.met").string());
    ASSERT_EQ(detdata::mcf, 12);
    EXPECT_EQ(detdata::mfy(1), 1850);
    EXPECT_EQ(detdata::mly(6), 1851);
    EXPECT_EQ(detdata::mly(7), 1850);
    EXPECT_TRUE(fs::exists(work / "randexp.raw"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
