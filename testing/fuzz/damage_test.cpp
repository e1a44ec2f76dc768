// Files of known values read back by both programs: as written when undamaged, and with one
// character damaged read as written or said, the readers' known silent classes aside; the
// sweep's table of silent readings is printed (TR_DAMAGE_TRIES seeds a cell for a larger one).
#include "testing/fuzz/damage_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using fuzzcheck::Damage;
using fuzzcheck::Verdict;
using fuzzcheck::Written;

constexpr Written kLayouts[] = {Written::tucson, Written::compact, Written::heidelberg, Written::chronology,
                                Written::pith};

TEST(DamageCheck, FilesOfKnownValuesReadAsWritten) {
    for (Written w : kLayouts)
        for (std::uint32_t seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(fuzzcheck::written_name(w)) + " seed " + std::to_string(seed));
            const fuzzcheck::Outcome o = fuzzcheck::run_try({w, Damage::none, seed});
            EXPECT_EQ(o.verdict, Verdict::as_written) << o.detail;
        }
}

// A digit turned into another digit in a value is read as another value, said by nobody: the
// check sees every such value and counts it apart.
TEST(DamageCheck, AnotherDigitIsSeenAndCountedApart) {
    for (Written w : kLayouts) {
        SCOPED_TRACE(fuzzcheck::written_name(w));
        int unseen = 0;
        for (std::uint32_t seed = 1; seed <= 12; ++seed) {
            const fuzzcheck::Outcome o = fuzzcheck::run_try({w, Damage::digit, seed});
            EXPECT_NE(o.verdict, Verdict::wrong);
            EXPECT_NE(o.verdict, Verdict::lost);
            unseen += o.verdict == Verdict::invisible ? 1 : 0;
        }
        EXPECT_GT(unseen, 0);
    }
}

TEST(DamageCheck, OneDamagedCharacterIsReadAsWrittenOrSaid) {
    const char* more = std::getenv("TR_DAMAGE_TRIES");
    const int tries = more != nullptr ? std::max(1, std::atoi(more)) : 32;
    std::vector<std::string> faults;
    const std::string table = fuzzcheck::sweep(tries, &faults);
    std::printf("%s", table.c_str());
    std::string all;
    for (const std::string& f : faults)
        all += f + "\n";
    EXPECT_EQ(all, "");
}

} // namespace
