// Test support: each input file of a figure set removed in turn, and the set's entry that reads
// it first run through Sylvor's browser, which must say that the file does not exist.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "core/program.h"
#include "platform/gfx.h"
#include "testing/browser_page.h"
#include "testing/heard.h"
#include "testing/sets_root.h"
#include "workbench/browser.h"

namespace testsupport {

// An input file of a set (path under the sets folder) and the first entry of the set that reads it.
struct SetInput {
    int entry;
    const char* file;
};

// In one copy of the sets, for each input: the file moved aside, the browser opened on fresh
// module data (`more`, unless null, resetting the set's own; `after`, unless null, run on the
// open page), the entry run with "Continue" clicked ahead, and "'../../<file>' - Does not exist"
// expected among what was said; the file put back.
inline void expect_each_missing_said(int set, std::span<const SetInput> inputs, void (*more)() = nullptr,
                                     void (*after)() = nullptr) {
    namespace fs = std::filesystem;
    SetsRoot root;
    root.enter();
    for (const SetInput& c : inputs) {
        SCOPED_TRACE(c.file);
        const fs::path file = root.root() / c.file, away = file.string() + ".away";
        fs::rename(file, away);
        open_browser(more);
        if (after != nullptr)
            after();
        click_entry(c.entry);
        for (int k = 0; k < 8; ++k)
            click_continue();
        const Heard heard;
        try {
            zibprocs::tfigs_menu(set);
        } catch (const gfx::test::ScriptEnded&) {
        }
        gfx::test::clear_script();
        const std::string want = "'../../" + std::string(c.file) + "' - Does not exist";
        EXPECT_NE(std::find(heard.said().begin(), heard.said().end(), want), heard.said().end())
            << testing::PrintToString(heard.said());
        fs::rename(away, file);
    }
    core::set_program(core::Program::kesta);
}

} // namespace testsupport
