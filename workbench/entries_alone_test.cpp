// Every titled entry of the nine figure sets, run alone through Sylvor's browser on the demo tree
// as copied and on Sylvor's start state: it draws or writes, or the first thing it says is what
// to make first (an entry of the set, or a list file and its entry), and once that is made the
// entry draws or writes without such a hint. A hint said after the entry's other messages is a
// fault too: the user reads the first message.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/program.h"
#include "testing/entry_sweep.h"
#include "testing/sets_root.h"

namespace {

// Entries that neither draw nor write on the demo data and name nothing to make first, and why.
struct AloneQuiet {
    int set, entry;
    const char* why;
};
const AloneQuiet kAloneQuiet[] = {
    {2, 22, "the grid screen's first box holds no data in the demo grid (\"No Data this Grid\")"},
    {2, 25, "the half-degree grid screen is left by its \"Quit\" before writing"},
    {2, 72, "its station file lies at an absolute path outside the demo tree"},
    {2, 81, "it shows the climate file's boxes one by one and writes nothing"},
};

bool alone_quiet(int set, int entry) {
    return std::any_of(std::begin(kAloneQuiet), std::end(kAloneQuiet),
                       [&](const AloneQuiet& q) { return q.set == set && q.entry == entry; });
}

std::string alone_said_of(const testsupport::EntryOutcome& o) {
    std::string all;
    for (const std::string& s : o.said)
        all += "\n  " + s;
    return all;
}

void every_entry_alone(int set) {
    using namespace testsupport;
    SetsRoot root;
    root.enter();
    TreeKeeper keeper(root.root());
    sylvor_started(); // the labels
    for (int n = 3; n <= 90; ++n) {
        if (!titled(set, n))
            continue;
        SCOPED_TRACE("set " + std::to_string(set) + " entry " + std::to_string(n));
        sylvor_started();
        const EntryOutcome alone = run_in_visit(set, n);
        for (std::size_t k = 1; k < alone.said.size(); ++k)
            EXPECT_FALSE(hint_in(alone.said[k]).any())
                << "a hint after other messages:" << alone_said_of(alone);
        const Hint hint = alone.said.empty() ? Hint{} : hint_in(alone.said.front());
        if (hint.any()) {
            const EntryOutcome after =
                after_hints(set, n, hint, sylvor_started, [&keeper] { keeper.undo(); });
            EXPECT_TRUE(after.drew || after.wrote) << "after the hint:" << alone_said_of(after);
            EXPECT_TRUE(after.said.empty() || !hint_in(after.said.front()).any())
                << "after the hint:" << alone_said_of(after);
        } else if (!alone_quiet(set, n)) {
            EXPECT_TRUE(alone.drew || alone.wrote) << alone.note << alone_said_of(alone);
        }
        keeper.undo();
    }
    core::set_program(core::Program::kesta);
}

TEST(EveryEntryAlone, RawDataReports) { every_entry_alone(1); }
TEST(EveryEntryAlone, SiteStudies) { every_entry_alone(2); }
TEST(EveryEntryAlone, Yamal1) { every_entry_alone(3); }
TEST(EveryEntryAlone, Yamal2) { every_entry_alone(4); }
TEST(EveryEntryAlone, Odds) { every_entry_alone(5); }
TEST(EveryEntryAlone, Tornetrask) { every_entry_alone(6); }
TEST(EveryEntryAlone, Network) { every_entry_alone(7); }
TEST(EveryEntryAlone, China) { every_entry_alone(8); }
TEST(EveryEntryAlone, Scandinavia) { every_entry_alone(9); }

} // namespace
