// The long Urals set behind the Polar Urals uncertainty set's stored replicate file
// (raw/yam/supp/urals.boot): ring widths (mm) of trees over 598-1996 whose oldest ring has age
// 488, in ten lanes of overlapping trees of 150-470 rings (pith years 1-16 years before the first
// ring, the longest tree's set so that its last ring has age 488). Not written as a raw file;
// the replicate file holds its bootstrap. The same seed gives the same set.
#pragma once

#include <cstdint>

#include "tools/demosets.h"

namespace demosets {

Set urals_long(std::uint32_t seed);

} // namespace demosets
