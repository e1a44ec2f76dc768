#include "figures/odds/odds.h"

#include <vector>

#include "figures/common/dispatch.h"
#include "figures/odds/stem.h"
#include "figures/odds/yelt.h"

namespace odds {

namespace {

// Entries that carry a text; every other entry shows its number, two places, in parentheses.
const study::Label kLabels[] = {
    {1, "Exit end align"},           {2, "Save this plot"},
    {20, "(20) Yelt Neg Exp table"}, {24, "(24) Tuv Stem New - Chrons"},
    {25, "(25) Tuv Stem New - RCS"},
};

// What each entry runs: its study with its argument, then its drawing routine with its argument
// (the figure that "Save this plot" draws again). Entry 20 writes its table only.
const std::vector<study::Binding> kBindings = {
    {20, [](int) { yelt_nexp(); }, 0, nullptr, 0},
    {24, tuv3, kCollections, tuv3d, kCollections},
    {25, tuv3, kCollections, tuv3ad, kCollections},
};

const study::Frame kFrame{"other/oth", kBindings};

} // namespace

void odds_val() { study::fill_labels(odnam, kLabels); }

void oddsv(int cur, int prev) { study::dispatch(kFrame, cur, prev); }

} // namespace odds
