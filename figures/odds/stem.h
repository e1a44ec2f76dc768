// Entries 24 "(24) Tuv Stem New - Chrons" and 25 "(25) Tuv Stem New - RCS": three Polar Urals
// ring-width collections through the site template (figures/common/site_template.h): 1 the
// regional set "../../raw/polar/polar.raw" ("Polar", colour 9), 2 the stem samples
// "../../raw/polar/stem.rwl" ("Stem", 12), 3 the living trees "../../raw/polar/living.rwl"
// ("Living", 2). By year 801-2012, by ring age 1 to the oldest collection age; labels of seven
// characters, 250 apart.
#pragma once

#include "core/array.h"

namespace odds {

inline constexpr int kCollections = 3;

// Names the three collections (cnam(1..3), wnam(21..23)), empties the store and reads the first
// n files (n clamped to 1..3): count(k) the series after collection k. A missing file, or one
// without series, ends the study ("Odds data missing - study ended"): false.
bool read_tuv(int n, core::Vec1<int>& count);

// The study over the first n collections (the dispatcher passes 3).
void tuv3(int n);
// The collection chronologies by year (entry 24).
void tuv3d(int n);
// The collection curves by ring age (entry 25).
void tuv3ad(int n);

} // namespace odds
