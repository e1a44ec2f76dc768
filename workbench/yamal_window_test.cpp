// Sylvor in a real window under Xvfb on a data tree of the twelve Yamal site files (the demo's,
// in root/raw/yam, the demo directory in root/a/b): "Yamal1", entry 3 (the site figure),
// Continue, entry 2 ("Save this plot"), Continue, entry 1 (leave) and "Quit". The figure
// "yamal/ym103.eps" renders and the program exits 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "testing/xvfb.h"

namespace fs = std::filesystem;

namespace {

using testsupport::xvfb::read_file;

const std::string yamal_script = testsupport::xvfb::prelude("sylvor") +
                                 R"SH(at 100 1900   # an empty spot
at 2700 652   # "Yamal1": the Yamal and Polar Urals set
at 300 310    # entry 3, the Yamal sites
at 2800 52    # Continue
at 300 260    # entry 2, "Save this plot" of entry 3
at 2800 52    # Continue
at 300 210    # entry 1: leave
at 100 1900
at 2700 52    # Quit
)SH" + testsupport::xvfb::epilogue;

class YamalWindow : public testsupport::xvfb::ProgramWindow {
  protected:
    YamalWindow() : ProgramWindow("sylvor", "yamal_window") {}
};

TEST_F(YamalWindow, SitesFigureSavedAndQuit) {
    const fs::path root = out_ / "root", work = root / "a" / "b";
    const fs::path sites = fs::path(TR_SOURCE_DIR) / "demo" / "sets" / "raw" / "yam";
    std::ofstream(out_ / "drive.sh") << yamal_script;
    ASSERT_TRUE(testsupport::xvfb::run(out_ / "drive.sh", program_, work, out_, "", 120, [&] {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::create_directories(root / "raw" / "yam");
        for (const auto& e : fs::directory_iterator(sites))
            if (e.path().stem() != "yml-all" && e.path().stem() != "yamalad")
                fs::copy(e.path(), root / "raw" / "yam" / e.path().filename());
        fs::create_directories(root / "a");
        testsupport::xvfb::copy_demo(work);
        fs::remove_all(work / "sets", ec);
    }));
    EXPECT_EQ(read_file(out_ / "status"), "0\n") << read_file(out_ / "stderr");
    EXPECT_EQ(read_file(out_ / "stderr"), "");
    const fs::path eps = work / "yamal" / "ym103.eps";
    ASSERT_TRUE(fs::exists(eps));
    EXPECT_TRUE(testsupport::xvfb::renders(eps, out_ / "ym103.png"));
}

} // namespace
