// Kesta in a real window under Xvfb: started in a copy of the demo directory, driven with
// xdotool through the start menu into the raw-data reports' browser ("Save this plot", leave)
// and out with "Quit", and through four of the raw-data reports; the files it wrote and its exit
// status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text.h"
#include "testing/kesta_setup.h"
#include "testing/xvfb.h"
#include "utils/index_file.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// Runs inside xvfb-run: starts kesta in the work directory, waits for its window, then clicks at
// page positions (scaled to pixels) as a user would. A click on an empty spot after each
// detrending lets a message of the engine, if one shows, be acknowledged.
const std::string kesta_script = testsupport::xvfb::prelude("kesta") +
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
at 300 325    # entry 3, the chronologies of crns.fil: asks before it replaces the demo's crns.crn
at 300 325    # entry 3 again at once: replaced
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 1500 1000  # an empty spot
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

// A typed list name whose list the program cannot use, then "RCS Detrend", "Calc CRN" and the
// chronology saved ("Save CRN" into work/); back out with "Quit" twice. `list` names the list
// typed; the reader's message is acknowledged with a key.
std::string bad_list_script(const std::string& list) {
    return testsupport::xvfb::prelude("kesta") + R"SH(at 1500 1000  # an empty spot
at 800 142    # the list-file name
type_keys )SH" +
           list + R"SH(
key space     # the reader's message
at 2700 352   # "Detrend" beside "RCS Detrend"
at 1500 1000  # an empty spot (a message of the engine, if one shows)
at 190 437    # Calc CRN
at 1500 1000  # an empty spot
at 190 517    # Save Data
at 660 562    # "Chronology" on
at 2340 822   # Save CRN
at 1500 1900  # an empty spot: the "Saved" message (or an error box)
at 2670 52    # Exit
at 2760 52    # Quit: back to the start menu
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;
}

class KestaWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    KestaWindow() : ProgramWindow("kesta", "kesta_window") {}
};

TEST_F(KestaWindow, StartBrowserLeaveQuit) {
    ASSERT_TRUE(run(kesta_script));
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
    testsupport::reset_all();
    crcsutil::read_index((work_ / "crns.crn").string());
    EXPECT_EQ(detdata::icf, 3);
    EXPECT_EQ(core::rtrim(detdata::wnam(1)), "torn S30");
}

// A list naming a file of no raw layout, a list naming a missing file and a list with a name
// under three characters: after the message the list and file before (torn.rwl) stay current,
// the chronology saved is theirs, and the program goes on to exit 0 on "Quit". A test each, so
// that the three runs of the program spread over the test program's parts.
class KestaBadList : public KestaWindow, public ::testing::WithParamInterface<const char*> {};

TEST_P(KestaBadList, KeepsTheFileBefore) {
    const char* list = GetParam();
    ASSERT_TRUE(
        testsupport::xvfb::run_in_work(bad_list_script(list), program_, out_, 120, [](const fs::path& work) {
            testsupport::xvfb::copy_demo(work);
            std::ofstream(work / "notes.txt") << "some words\nand more words\n";
            std::ofstream(work / "bad.fil") << "notes.txt\nsite1.rwl\n";
            std::ofstream(work / "gone.fil") << "gone.rwl\nsite1.rwl\n";
            std::ofstream(work / "short.fil") << "site1.rwl\nab\n";
        }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    const std::string crn = read_file(work_ / "work" / "crns.crn");
    EXPECT_NE(crn.find("torn"), std::string::npos) << crn.substr(0, 200);
    EXPECT_EQ(crn.find("notes"), std::string::npos);
    EXPECT_EQ(crn.find("site1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(KestaWindow, KestaBadList, ::testing::Values("bad.fil", "gone.fil", "short.fil"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             return n.substr(0, n.find('.'));
                         });

} // namespace
