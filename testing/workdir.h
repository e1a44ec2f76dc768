// A fresh directory for one test, made the working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace testsupport {

// A fresh directory under the temporary directory, made the working directory for one test.
class WorkDir {
  public:
    WorkDir() = default;
    // Works in a fresh directory until the end of the scope.
    explicit WorkDir(const std::string& stem) { enter(stem); }
    ~WorkDir() { leave(); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    // Makes <temp>/<stem>XXXXXX and works in it.
    void enter(const std::string& stem) {
        old_ = std::filesystem::current_path();
        std::string t = (std::filesystem::temp_directory_path() / (stem + "XXXXXX")).string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        dir_ = t;
        std::filesystem::current_path(dir_);
    }
    // Back to the previous working directory; the temporary one is removed with its files.
    void leave() {
        if (dir_.empty())
            return;
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        dir_.clear();
    }

  private:
    std::filesystem::path old_, dir_;
};

} // namespace testsupport
