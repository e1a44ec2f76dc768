// Every titled entry of a figure set run in menu order in one visit of the browser, on the demo
// tree and Sylvor's (or Kesta's) start state: what an entry says there it also says when run
// alone, or after the entries its hint names. An entry that an earlier one left another current
// file, list or options would say more ("'' - Does not exist", "File type unknown").
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "testing/entry_sweep.h"
#include "testing/sets_root.h"

namespace {

using testsupport::EntryOutcome;

// Which browser: Sylvor's set `set`, or Kesta's (whose set 2 is Sylvor's 1, its 7 Sylvor's 6).
struct OrderBrowser {
    int set;    // Sylvor's number of the set
    bool kesta; // run in Kesta's browser
};

void order_start(const OrderBrowser& b) {
    if (b.kesta)
        testsupport::kesta_started();
    else
        testsupport::sylvor_started();
}

// What the titled entries of the set say in one visit, in menu order, by entry.
std::map<int, std::vector<std::string>> said_in_order(const OrderBrowser& b) {
    order_start(b);
    std::vector<int> entries;
    for (int n = 3; n <= 90; ++n)
        if (testsupport::titled(b.set, n))
            entries.push_back(n);
    const std::vector<EntryOutcome> out = testsupport::run_visit(b.set, entries, b.kesta);
    std::map<int, std::vector<std::string>> said;
    for (std::size_t k = 0; k < entries.size(); ++k)
        if (!out[k].said.empty())
            said[entries[k]] = out[k].said;
    return said;
}

// What entry n says alone, and after what its hint names.
std::vector<std::string> said_alone(const OrderBrowser& b, int n, testsupport::TreeKeeper& keeper) {
    keeper.undo();
    order_start(b);
    const EntryOutcome alone = testsupport::run_in_visit(b.set, n, b.kesta);
    std::vector<std::string> said = alone.said;
    if (!alone.said.empty())
        if (const testsupport::Hint hint = testsupport::hint_in(alone.said.front()); hint.any()) {
            const EntryOutcome after = testsupport::after_hints(
                b.set, n, hint, [&b] { order_start(b); }, [&keeper] { keeper.undo(); }, b.kesta);
            said.insert(said.end(), after.said.begin(), after.said.end());
        }
    keeper.undo();
    return said;
}

void every_entry_in_order(const OrderBrowser& b) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::TreeKeeper keeper(root.root());
    order_start(b); // the labels
    const auto in_order = said_in_order(b);
    for (const auto& [n, said] : in_order) {
        SCOPED_TRACE("set " + std::to_string(b.set) + " entry " + std::to_string(n));
        const std::vector<std::string> alone = said_alone(b, n, keeper);
        for (const std::string& s : said)
            EXPECT_TRUE(std::find(alone.begin(), alone.end(), s) != alone.end())
                << "said in order, not alone: " << s << "\nalone: " << testing::PrintToString(alone);
    }
    core::set_program(core::Program::kesta);
}

TEST(EveryEntryInOrder, RawDataReports) { every_entry_in_order({1, false}); }
TEST(EveryEntryInOrder, SiteStudies) { every_entry_in_order({2, false}); }
TEST(EveryEntryInOrder, Yamal1) { every_entry_in_order({3, false}); }
TEST(EveryEntryInOrder, Yamal2) { every_entry_in_order({4, false}); }
TEST(EveryEntryInOrder, Odds) { every_entry_in_order({5, false}); }
TEST(EveryEntryInOrder, Tornetrask) { every_entry_in_order({6, false}); }
TEST(EveryEntryInOrder, Network) { every_entry_in_order({7, false}); }
TEST(EveryEntryInOrder, China) { every_entry_in_order({8, false}); }
TEST(EveryEntryInOrder, Scandinavia) { every_entry_in_order({9, false}); }
TEST(EveryEntryInOrder, KestaRawDataReports) { every_entry_in_order({1, true}); }
TEST(EveryEntryInOrder, KestaTornetrask) { every_entry_in_order({6, true}); }

} // namespace
