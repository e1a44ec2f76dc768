// The figure sets' demo tree for a test: a fresh temporary root R holding copies of the folders
// of demo/sets/ (R/raw/..., R/treerings/...) and the demo working files (demo/ without sets/) in
// R/a/b, which becomes the working directory. A study's "../../raw/torn/S88.mxd" then reads
// R/raw/torn/S88.mxd, and what it writes stays in R, which leave() removes.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

class SetsRoot {
  public:
    SetsRoot() = default;
    SetsRoot(const SetsRoot&) = delete;
    SetsRoot& operator=(const SetsRoot&) = delete;
    ~SetsRoot() { leave(); }

    // Makes <temp>/setsXXXXXX from `demo` (default: the source tree's demo/) and its folder
    // sets/, and works in its a/b.
    void enter(const std::filesystem::path& demo = std::filesystem::path(TR_SOURCE_DIR) / "demo") {
        namespace fs = std::filesystem;
        old_ = fs::current_path();
        std::string t = (fs::temp_directory_path() / "setsXXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        root_ = t;
        ASSERT_TRUE(fs::is_directory(demo / "sets")) << demo / "sets";
        for (const auto& e : fs::directory_iterator(demo / "sets"))
            fs::copy(e.path(), root_ / e.path().filename(), fs::copy_options::recursive);
        const fs::path work = root_ / "a" / "b";
        fs::create_directories(work);
        for (const auto& e : fs::directory_iterator(demo))
            if (e.path().filename() != "sets")
                fs::copy(e.path(), work / e.path().filename(), fs::copy_options::recursive);
        fs::current_path(work);
    }
    // Back to the previous working directory; the root is removed with everything in it.
    void leave() {
        if (root_.empty())
            return;
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
        root_.clear();
    }
    // R, empty when not entered.
    const std::filesystem::path& root() const { return root_; }

  private:
    std::filesystem::path old_, root_;
};

} // namespace testsupport
