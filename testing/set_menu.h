// Test support for a figure set's menu: its table of 90 labels and the dispatcher's common
// paths ("Save this plot" naming the previous entry's EPS file, the Continue wait that fifty
// clicks elsewhere end, and the open box when the set's EPS folder is missing).
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "core/array.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/store.h"

namespace testsupport {

// An entry of a label table and its text before padding.
struct LabelCase {
    int n;
    const char* label;
};

// Each case's label is its text padded to the table's 30 characters.
inline void expect_labels(const core::Vec1<std::string>& names, std::span<const LabelCase> cases) {
    for (const LabelCase& c : cases)
        EXPECT_EQ(names(c.n), core::pad(c.label, 30)) << c.n;
}

// How an entry's number heads its label: "( 3)" and "(12)", or "(3)" and "(12)".
enum class Heads { padded, plain };

// Checks that every one of the 90 labels is 30 characters and that those from entry 3 on begin
// with their number; returns the entries whose label is that number alone.
inline std::set<int> bare_labels(const core::Vec1<std::string>& names, Heads heads = Heads::padded) {
    std::set<int> bare;
    for (int n = 1; n <= 90; ++n) {
        EXPECT_EQ(names(n).size(), 30u) << n;
        if (n < 3)
            continue;
        char head[8];
        std::snprintf(head, sizeof head, heads == Heads::padded ? "(%2d)" : "(%d)", n);
        EXPECT_TRUE(names(n).starts_with(head)) << n;
        if (core::rtrim(names(n)) == head)
            bare.insert(n);
    }
    return bare;
}

// "Save this plot" after entry `prev` (Continue clicked): `file` written, the wait ended.
inline void expect_saved(void (*dispatch)(int, int), int prev, const std::string& file) {
    gfx::test::click(2800, 50);
    dispatch(2, prev);
    EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(gfx::test::pending(), 0) << file;
    EXPECT_EQ(detdata::b(272).on, 0) << file;
}

// Entry `entry` after `prev` with fifty clicks beside "Continue" queued and one more on it: the
// fiftieth ends the wait and the last is left for the browser.
inline void expect_fifty_clicks_end_wait(void (*dispatch)(int, int), int entry, int prev) {
    for (int i = 0; i < 50; ++i)
        gfx::test::click(1000, 1000);
    gfx::test::click(2800, 50);
    dispatch(entry, prev);
    EXPECT_EQ(gfx::test::pending(), 1);
    EXPECT_EQ(detdata::b(272).on, 0);
}

// "Save this plot" after `prev` with the set's folder `folder` removed: the open box for `file`
// (answered) and nothing written.
inline void expect_open_box(void (*dispatch)(int, int), const std::string& folder, int prev,
                            const std::string& file) {
    std::filesystem::remove_all(folder);
    gfx::test::click(100, 2000); // the error box
    gfx::test::click(2800, 50);
    dispatch(2, prev);
    EXPECT_EQ(gfx::test::pending(), 0);
    EXPECT_EQ(gfx::test::texts_with("Open " + file + " fail err =").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace testsupport
