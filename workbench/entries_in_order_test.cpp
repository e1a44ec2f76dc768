// Kesta's figure sets (Sylvor's sets 1 and 6 in Kesta's browser): every titled entry run in menu
// order in one visit on the demo tree and Kesta's start state says nothing that it does not say
// alone, or after the entries its hint names, and reads no file that it does not read there. An
// entry that an earlier one left another current file, list or options would say more ("'' -
// Does not exist", "File type unknown") or work on another file without a word. Sylvor's sets
// run in order within their every-entry sweeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/program.h"
#include "engine/detrend.h"
#include "testing/entry_sweep.h"
#include "testing/fixtures.h"
#include "testing/sets_root.h"

namespace {

// What entry n says and reads alone in Kesta's browser, and after what its hint names.
struct Alone {
    std::vector<std::string> said;
    std::set<std::string> read;
};

Alone kesta_alone(int set, int n, testsupport::TreeKeeper& keeper) {
    using namespace testsupport;
    keeper.undo();
    kesta_started();
    const EntryOutcome alone = run_in_visit(set, n, true);
    Alone out{alone.said, alone.read};
    if (!alone.said.empty())
        if (const Hint hint = hint_in(alone.said.front()); hint.any()) {
            const EntryOutcome after = after_hints(
                set, n, hint, kesta_started, [&keeper] { keeper.undo(); }, true);
            out.said.insert(out.said.end(), after.said.begin(), after.said.end());
            out.read.insert(after.read.begin(), after.read.end());
        }
    keeper.undo();
    return out;
}

void kesta_in_order(int set) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::TreeKeeper keeper(root.root());
    testsupport::kesta_started();
    std::map<int, Alone> alone; // run once an entry is asked about
    const auto of = [&](int n) -> const Alone& {
        if (!alone.contains(n))
            alone[n] = kesta_alone(set, n, keeper);
        return alone[n];
    };
    testsupport::expect_in_order_as_alone(
        set, true, [&](int n) { return of(n).said; }, [&](int n) { return of(n).read; });
    core::set_program(core::Program::kesta);
}

// The raw-data reports in one visit of either browser: the mean tree (entry 4) reads its own list
// and leaves the means in store, the set adjustment (29) its adjusted list; every later entry
// still works on the user's list and current file: the tree distribution (15) draws the
// current file's trees, the pith listing (20) and the RBar and EPS report (26, Sylvor's) read
// the list's files.
TEST(ReportsInOneVisit, EachEntryStartsFromTheUsersList) {
    for (const bool kesta : {true, false}) {
        SCOPED_TRACE(kesta ? "Kesta" : "Sylvor");
        testsupport::SetsRoot root;
        root.enter();
        kesta ? testsupport::kesta_started() : testsupport::sylvor_started();
        testsupport::VisitChecks checks;
        checks.keep_texts = true;
        const auto out = testsupport::run_visit(1, {4, 15, 20, 29, 26}, kesta, checks);
        ASSERT_EQ(out.size(), 5u);
        EXPECT_TRUE(out[0].read.contains("mean.fil"));
        EXPECT_TRUE(out[1].texts.contains("Tree distribution through time torn.rwl"))
            << testing::PrintToString(out[1].texts);
        for (const std::size_t k : {2u, 3u, 4u}) {
            SCOPED_TRACE(k);
            if (k == 4 && kesta)
                continue; // Kesta's set has no entry 26
            EXPECT_TRUE(out[k].read.contains("torn.rwl")) << testing::PrintToString(out[k].read);
            EXPECT_FALSE(out[k].read.contains("site2m.fh")) << testing::PrintToString(out[k].read);
        }
        for (const auto& o : out)
            for (const std::string& s : o.said)
                EXPECT_EQ(s.find("File type unknown"), std::string::npos) << s;
        EXPECT_TRUE(std::filesystem::exists("torn.apth"));
        EXPECT_FALSE(std::filesystem::exists("site2m.apth"));
        core::set_program(core::Program::kesta);
    }
}

// The raw statistics (entry 5) read every file of the list with options of their own: the
// browser still names the file the user chose (not the list's first or last), and the trees
// export (entry 9) after it writes that file's trees, as it does alone.
TEST(ReportsInOneVisit, AfterTheRawStatisticsTheChosenFile) {
    for (const bool kesta : {true, false}) {
        SCOPED_TRACE(kesta ? "Kesta" : "Sylvor");
        testsupport::SetsRoot root;
        root.enter();
        const auto start = [kesta] {
            kesta ? testsupport::kesta_started() : testsupport::sylvor_started();
            testsupport::choose_list("ars.fil", 2);
            stand::detrend(); // as the start menu's file button leaves it
        };
        start();
        testsupport::run_visit(1, {9}, kesta);
        const std::string alone = fixtures::slurp("trees.crn");
        ASSERT_FALSE(alone.empty());
        std::filesystem::remove("trees.crn");
        start();
        testsupport::VisitChecks checks;
        checks.keep_texts = true;
        const auto out = testsupport::run_visit(1, {5, 9}, kesta, checks);
        EXPECT_TRUE(out[0].read.contains("site3.rwm")); // the list's last file
        EXPECT_TRUE(out[0].texts.contains("lapp.fh")) << testing::PrintToString(out[0].texts);
        EXPECT_FALSE(out[0].texts.contains("site3.rwm"));
        const std::string after = fixtures::slurp("trees.crn");
        std::size_t at = 0; // the first character that differs
        while (at < after.size() && at < alone.size() && after[at] == alone[at])
            ++at;
        EXPECT_EQ(after.size(), alone.size());
        EXPECT_EQ(at, alone.size()) << "alone: " << alone.substr(at > 80 ? at - 80 : 0, 160)
                                    << "\nafter entry 5: " << after.substr(at > 80 ? at - 80 : 0, 160);
        core::set_program(core::Program::kesta);
    }
}

// Yamal2's Boot QOR (entry 22) bootstraps the current file: after the Urals bootstrap (18),
// which reads its own file into list place 1, it still reads the user's file, as it does alone.
TEST(Yamal2InOneVisit, BootQorWorksOnTheUsersFile) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::sylvor_started();
    const auto alone = testsupport::run_visit(4, {22}, false);
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_FALSE(alone[0].read.empty());
    testsupport::sylvor_started();
    const auto out = testsupport::run_visit(4, {18, 22}, false);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0].read.contains("../../raw/ural/urals.raw")) << testing::PrintToString(out[0].read);
    EXPECT_EQ(out[1].read, alone[0].read);
    EXPECT_EQ(out[1].said, alone[0].said);
    core::set_program(core::Program::kesta);
}

TEST(EveryEntryInOrder, KestaRawDataReports) { kesta_in_order(1); }
TEST(EveryEntryInOrder, KestaTornetrask) { kesta_in_order(6); }

} // namespace
