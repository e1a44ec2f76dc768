// What the demo-data benchmarks share: a copy of the demo data set to work in, the browser's
// off-screen page with its Continue button, and one entry of a set's dispatcher run as the
// browser runs it.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <system_error>

#include "core/program.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"

namespace benchsupport {

// The tree R = <temp>/<name>, made afresh once per name in a run: a copy of demo/sets/ in R, the
// folders `folders` in R/a/b (the work lies there) and, with `work_files`, the rest of demo/
// (the demo working files) in R/a/b too. Returns R.
inline const std::filesystem::path&
demo_tree(const std::string& name, std::initializer_list<const char*> folders, bool work_files = false) {
    namespace fs = std::filesystem;
    static std::map<std::string, fs::path> made;
    if (const auto it = made.find(name); it != made.end())
        return it->second;
    const fs::path r = fs::temp_directory_path() / name;
    std::error_code ec;
    fs::remove_all(r, ec);
    fs::create_directories(r / "a" / "b");
    const fs::path demo = fs::path(TR_SOURCE_DIR) / "demo";
    for (const auto& e : fs::directory_iterator(demo / "sets"))
        fs::copy(e.path(), r / e.path().filename(), fs::copy_options::recursive);
    if (work_files)
        for (const auto& e : fs::directory_iterator(demo))
            if (e.path().filename() != "sets")
                fs::copy(e.path(), r / "a" / "b" / e.path().filename(), fs::copy_options::recursive);
    for (const char* f : folders)
        fs::create_directories(r / "a" / "b" / f);
    return made.emplace(name, r).first->second;
}

// The off-screen page opened as the browser opens it, with its Continue button (box 272).
inline void continue_page() {
    gfx::test::enable();
    stand::graph_start("XWIN");
    detdata::b(272) = {2700, 30, 2900, 75, core::pad("Continue", detdata::kLabel), 0, 1};
}

// Runs `entry` of a set's dispatcher as the browser does: Continue clicked ahead, also answering
// any message box the study shows, and the clicks left over dropped.
template <class Dispatch> void run_entry(Dispatch dispatch, int entry) {
    for (int k = 0; k < 20; ++k)
        gfx::test::click(2800, 52);
    dispatch(entry, 3);
    gfx::test::clear_script();
}

// Works in R/a/b of the demo tree R as `program` on the Continue page; at the end closes the
// page, puts the working directory back and, when `after` is given, sets that program.
class OnDemoPage {
  public:
    enum class After { keep, kesta };
    OnDemoPage(const std::filesystem::path& root, core::Program program, After after = After::keep)
        : old_(std::filesystem::current_path()), after_(after) {
        std::filesystem::current_path(root / "a" / "b");
        core::set_program(program);
        continue_page();
    }
    ~OnDemoPage() {
        gfx::test::enable(false);
        if (after_ == After::kesta)
            core::set_program(core::Program::kesta);
        std::filesystem::current_path(old_);
    }
    OnDemoPage(const OnDemoPage&) = delete;
    OnDemoPage& operator=(const OnDemoPage&) = delete;

  private:
    std::filesystem::path old_;
    After after_;
};

} // namespace benchsupport
