// Test support shared by the Tornetrask study tests and the report tests: a fresh data tree laid
// out as the studies expect it (the data under R/raw/torn and R/raw/torn/supp, work in R/a/b),
// beside what every set's tests use (set_page.h).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/program.h"
#include "figures/tornetrask/vantle_data.h"
#include "testing/set_page.h"

namespace testsupport {

// The Tornetrask tree's folders (raw/torn/supp, a/b/vantle) and the further folders `more`.
inline std::vector<std::string> torn_dirs(std::vector<std::string> more) {
    more.insert(more.begin(), {"raw/torn/supp", "a/b/vantle"});
    return more;
}

// Kesta with a fresh store (and, when `settings`, default settings), the test page with the
// browser's buttons, working in R/a/b of a fresh Tornetrask data tree R (removed afterwards) with
// the further folders `more`.
class TornPage : public SetPage {
  protected:
    explicit TornPage(const char* stem, bool settings = true, std::vector<std::string> more = {})
        : SetPage(stem, core::Program::kesta, torn_dirs(std::move(more)), vantle::reset, settings) {}
};

} // namespace testsupport
