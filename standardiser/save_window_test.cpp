// Kesta's file grid, display and save menus in a real window under Xvfb: started in a copy of
// the demo directory, the second list file chosen in the file grid, into the RCS menu, "Calc CRN", the
// display menu (the chronology line off), the save menu (the chronology on, "Save CRN" into work/), back out
// with "Exit" and "Quit" twice; the chronology file reads back and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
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
    ASSERT_TRUE(run(save_script));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    const fs::path crn = work_ / "work" / "crns.crn";
    ASSERT_TRUE(fs::exists(crn));
    // The chronology of the file chosen in the grid, not of the first list entry.
    EXPECT_NE(read_file(crn).find("lapp"), std::string::npos);
    EXPECT_EQ(read_file(crn).find("torn"), std::string::npos);
    // The chronology reads back with the program's reader of chronology files.
    testsupport::reset_all();
    testsupport::open_test_page();
    crcsutil::read_index(crn.string());
    EXPECT_EQ(detdata::icf, 1);
    EXPECT_GT(detdata::cyr(1), 100);
    EXPECT_EQ(read_file(out_ / "stderr"), "");
}

} // namespace
