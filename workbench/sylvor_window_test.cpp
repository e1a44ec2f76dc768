// Sylvor in a real window under Xvfb, in a copy of the demo directory: the journal switch, a
// typed list name, the second file of the grid, the curve-fit menu, the RCS menu ("Calc CRN",
// "Save Data": the chronology on, "Save CRN"; "Save Plot"), the comparison menu reading that
// chronology ("Save Plot"), the raw-data reports (raw statistics) and the
// Tornetrask set, then "Quit"; the files written, their rendering and the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testing/store_setup.h"
#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

// Clicks at page positions (scaled to pixels) as a user would. A click on an empty spot after
// each step that reads or detrends lets a message, if one shows, be acknowledged.
const std::string sylvor_script = testsupport::xvfb::prelude("sylvor") +
                                  R"SH(at 100 1900   # an empty spot
at 2700 182   # "Journal Off"
at 800 142    # the list-file name
type_keys ars.fil
at 100 1900
at 1000 202   # the current data file: the file grid
at 300 262    # its second file
at 2140 52    # Exit
at 2700 352   # "Detrend": the curve-fit menu
at 100 1900
at 2760 52    # Quit
at 100 1900
at 2700 412   # "Detrend": the RCS menu
at 100 1900
at 190 437    # Calc CRN
at 100 1900
at 190 517    # Save Data
at 660 562    # "Chronology" on
at 2340 822   # Save CRN: work/crns.crn
at 100 1900   # the message Saved work/crns.crn
at 2670 52    # Exit
at 190 597    # Save Plot
at 100 1900   # the message Saved detrend.eps
at 2760 52    # Quit
at 2700 472   # "Chron's": the comparison menu
at 100 1900   # the message: no crns.crn here, work/crns.crn read
at 2795 802   # Save Plot
at 100 1900   # "Saved CRNplot.eps"
at 1850 52    # Quit
at 2700 532   # "Figures": the raw-data reports
at 300 425    # entry 5, raw statistics
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 832   # "Vantle": the Tornetrask set
at 300 375    # entry 4
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class SylvorWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    SylvorWindow() : ProgramWindow("sylvor", "sylvor_window") {}
};

// Without a crns.crn in the folder, the comparison menu reads the chronology just saved.
TEST_F(SylvorWindow, MainRoad) {
    ASSERT_TRUE(testsupport::xvfb::run_in_work(sylvor_script, program_, out_, 120, [](const fs::path& work) {
        testsupport::xvfb::copy_demo(work);
        fs::remove(work / "crns.crn");
    }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(testsupport::lines_of((work_ / "RCSdefault.fil").string()).size(), 129u);
    for (const char* eps : {"detrend.eps", "CRNplot.eps"}) {
        SCOPED_TRACE(eps);
        ASSERT_TRUE(fs::exists(work_ / eps));
        EXPECT_TRUE(testsupport::xvfb::renders(work_ / eps, out_ / (std::string(eps) + ".png")));
    }
    EXPECT_TRUE(fs::exists(work_ / "rawstats.prn"));
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    // The chronology saved (of lapp.fh, the second file) is the one the comparison plotted.
    ASSERT_TRUE(fs::exists(work_ / "work" / "crns.crn"));
    EXPECT_NE(read_file(work_ / "work" / "crns.crn").find("lapp.STD"), std::string::npos);
    EXPECT_FALSE(fs::exists(work_ / "crns.crn"));
    EXPECT_NE(read_file(work_ / "CRNplot.eps").find("(lapp.STD)"), std::string::npos);
}

// An empty list file: its message shows in the window, which opens first, and waits for its
// click; nothing goes to standard error, and the program goes on to its main menu.
TEST_F(SylvorWindow, TheFirstReadingsMessageShowsInTheWindow) {
    const std::string quit =
        testsupport::xvfb::prelude("sylvor") + "at 100 1900\nat 2700 52\n" + testsupport::xvfb::epilogue;
    ASSERT_TRUE(testsupport::xvfb::run_in_work(
        quit, program_, out_, 60, [](const fs::path& work) { std::ofstream(work / "ars.fil"); }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

// A typed list naming a file of no raw layout, or with a name under three characters: after the
// message the list before stays, so the raw statistics of the browser are those of its files,
// and the program goes on to exit 0 on "Quit".
TEST_F(SylvorWindow, ABadListKeepsTheListBefore) {
    for (const char* list : {"bad.fil", "short.fil"}) {
        SCOPED_TRACE(list);
        const std::string road = testsupport::xvfb::prelude("sylvor") + R"SH(at 100 1900   # an empty spot
at 800 142    # the list-file name
type_keys )SH" + list + R"SH(
key space     # the reader's message
at 2700 532   # "Figures": the raw-data reports
at 300 425    # entry 5, raw statistics
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;
        ASSERT_TRUE(testsupport::xvfb::run_in_work(road, program_, out_, 120, [](const fs::path& work) {
            testsupport::xvfb::copy_demo(work);
            std::ofstream(work / "notes.txt") << "some words\nand more words\n";
            std::ofstream(work / "bad.fil") << "notes.txt\nsite1.rwl\n";
            std::ofstream(work / "short.fil") << "site1.rwl\nab\n";
        }));
        EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
        EXPECT_EQ(read_file(out_ / "stderr"), "");
        const auto stats = testsupport::lines_of((work_ / "rawstats.prn").string());
        ASSERT_EQ(stats.size(), 1u + 6u + 3u);
        EXPECT_EQ(stats[1].rfind("torn.rwl", 0), 0u) << stats[1];
        std::error_code ec;
        fs::remove_all(out_, ec);
    }
}

} // namespace
