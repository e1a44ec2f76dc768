// Kesta in a real window under Xvfb: started in a copy of the demo directory, driven with
// xdotool through the start menu into the raw-data reports' browser ("Save this plot", leave)
// and out with "Quit", and through four of the raw-data reports; the files it wrote and its exit
// status.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/text.h"
#include "testing/store_setup.h"
#include "testing/xvfb.h"
#include "utils/index_file.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// Runs inside xvfb-run: starts kesta in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) as a user would. A click on an empty spot after each
// detrending lets a message of the engine, if one shows, be acknowledged.
const std::string script = testsupport::xvfb::prelude("kesta") +
                           R"SH(at 1500 1000  # an empty spot
at 2700 472   # Figures: the raw-data reports' browser
at 300 260    # entry 2, "Save this plot" (of entry 3)
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 1500 1000  # an empty spot
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

// The raw-data reports: raw statistics (entry 5), the tree figure by pith year (15) and its EPS
// copy (2), the batch of chronologies (3), each ended with Continue; leave and Quit.
const std::string reports_script = testsupport::xvfb::prelude("kesta") +
                                   R"SH(at 1500 1000  # an empty spot
at 2700 472   # Figures
at 300 425    # entry 5, raw statistics of ars.fil
at 2800 52    # Continue
at 300 925    # entry 15, trees by pith year
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot" of entry 15
at 2800 52    # Continue
at 300 325    # entry 3, the chronologies of crns.fil
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 1500 1000  # an empty spot
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class KestaWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    KestaWindow() : ProgramWindow("kesta", "kesta_window") {}
};

TEST_F(KestaWindow, StartBrowserLeaveQuit) {
    ASSERT_TRUE(run(script));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(testsupport::lines_of((work_ / "RCSdefault.fil").string()).size(), 127u);
    EXPECT_TRUE(fs::exists(work_ / "rfigs" / "rfig03.eps"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

TEST_F(KestaWindow, RawDataReports) {
    ASSERT_TRUE(run(reports_script));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    EXPECT_EQ(testsupport::lines_of((work_ / "rawstats.prn").string()).size(), 1u + 6u + 3u);
    const fs::path eps = work_ / "rfigs" / "rfig15.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "rfig15.png"));
    // "crns.crn" reads back with the three chronologies of "crns.fil".
    testsupport::reset_data();
    crcsutil::read_index((work_ / "crns.crn").string());
    EXPECT_EQ(detdata::icf, 3);
    EXPECT_EQ(core::rtrim(detdata::wnam(1)), "torn S30");
}

} // namespace
