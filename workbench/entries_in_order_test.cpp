// Kesta's figure sets (Sylvor's sets 1 and 6 in Kesta's browser): every titled entry run in menu
// order in one visit on the demo tree and Kesta's start state says nothing that it does not say
// alone, or after the entries its hint names. An entry that an earlier one left another current
// file, list or options would say more ("'' - Does not exist", "File type unknown"). Sylvor's
// sets run in order within their every-entry sweeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program.h"
#include "testing/entry_sweep.h"
#include "testing/sets_root.h"

namespace {

// What entry n says alone in Kesta's browser, and after what its hint names.
std::vector<std::string> kesta_said_alone(int set, int n, testsupport::TreeKeeper& keeper) {
    using namespace testsupport;
    keeper.undo();
    kesta_started();
    const EntryOutcome alone = run_in_visit(set, n, true);
    std::vector<std::string> said = alone.said;
    if (!alone.said.empty())
        if (const Hint hint = hint_in(alone.said.front()); hint.any()) {
            const EntryOutcome after = after_hints(
                set, n, hint, kesta_started, [&keeper] { keeper.undo(); }, true);
            said.insert(said.end(), after.said.begin(), after.said.end());
        }
    keeper.undo();
    return said;
}

void kesta_in_order(int set) {
    testsupport::SetsRoot root;
    root.enter();
    testsupport::TreeKeeper keeper(root.root());
    testsupport::kesta_started();
    testsupport::expect_in_order_as_alone(set, true, [&](int n) { return kesta_said_alone(set, n, keeper); });
    core::set_program(core::Program::kesta);
}

TEST(EveryEntryInOrder, KestaRawDataReports) { kesta_in_order(1); }
TEST(EveryEntryInOrder, KestaTornetrask) { kesta_in_order(6); }

} // namespace
