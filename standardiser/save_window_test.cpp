// Kesta's file grid, display and save menus in a real window under Xvfb: started in a copy of
// the demo directory, the second list file chosen in the file grid, into the RCS menu, "Calc CRN", the
// display menu (the chronology line off), the save menu ("Save CRN" with nothing chosen leaves an earlier
// file as it was; then the chronology on, "Save CRN" appended to it in work/), back out
// with "Exit" and "Quit" twice; the chronology file reads back and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "series/store.h"
#include "testing/kesta_setup.h"
#include "testing/xvfb.h"
#include "utils/index_file.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string save_script = testsupport::xvfb::prelude("kesta") +
                                R"SH(at 1000 200   # the current file's button: the file grid
at 300 262    # its second entry, lapp.fh
at 2140 52    # Exit
at 1500 1000  # an empty spot (a message of the engine, if one shows)
at 2700 352   # "Detrend" beside "RCS Detrend"
at 1500 1000  # an empty spot (a message of the engine, if one shows)
at 190 437    # Calc CRN
at 1500 1000  # an empty spot
at 190 677    # Display Opt
at 580 822    # "Chronology" off
at 2820 52    # Exit
at 190 517    # Save Data
at 2160 552   # "New File"
at 2340 822   # Save CRN with nothing chosen
at 1500 1900  # an empty spot: the message on what to turn on
at 2160 552   # "Append"
at 660 562    # "Chronology" on
at 2340 822   # Save CRN
at 1500 1900  # an empty spot: the "Saved" message (or an error box)
at 2670 52    # Exit
at 2760 52    # Quit: back to the start menu
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class SaveWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    SaveWindow() : ProgramWindow("kesta", "save_window") {}
    void TearDown() override {
        gfx::test::enable(false);
        ProgramWindow::TearDown();
    }
};

TEST_F(SaveWindow, CalcDisplaySaveChronologyQuit) {
    // An earlier chronology in work/: a save with nothing chosen leaves it, the next one adds to it.
    const std::string earlier = "an earlier chronology\n";
    ASSERT_TRUE(testsupport::xvfb::run_in_work(save_script, program_, out_, 120, [&](const fs::path& work) {
        testsupport::xvfb::copy_demo(work);
        fs::create_directories(work / "work");
        std::ofstream(work / "work" / "crns.crn") << earlier;
    }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path crn = work_ / "work" / "crns.crn";
    ASSERT_TRUE(fs::exists(crn));
    EXPECT_EQ(read_file(crn).rfind(earlier, 0), 0u);
    fs::path rest = out_ / "rest.crn";
    std::ofstream(rest) << read_file(crn).substr(earlier.size());
    // The chronology of the file chosen in the grid, not of the first list entry.
    EXPECT_NE(read_file(crn).find("lapp"), std::string::npos);
    EXPECT_EQ(read_file(crn).find("torn"), std::string::npos);
    // The chronology reads back with the program's reader of chronology files.
    testsupport::reset_all();
    testsupport::open_test_page();
    crcsutil::read_index(rest.string());
    EXPECT_EQ(detdata::icf, 1);
    EXPECT_GT(detdata::cyr(1), 100);
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
