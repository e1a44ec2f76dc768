// The Qinghai site group that most studies of the China set read: seven site raw files in a
// fixed order, named in the list-name tables, and the count of series after each file, so that a
// study can address each site's series.
#pragma once

#include <array>

namespace china {

inline constexpr int kSites = 7;

// ns[0] = 0 and ns[k] the number of series in the store after site k's file: site k holds the
// store's series ns[k - 1] + 1 to ns[k].
using SiteCounts = std::array<int, kSites + 1>;

// Names all seven sites (cnam(1..7) their raw files "../../raw/bbb/DLHm.raw" ...; wnam(6..12)
// their labels "DLH" ...), empties the series store and reads the first n files (1 to 7) one
// after another, ns[k] taken after file k; ns[k] for k > n is left as it was. A missing or
// unreadable file ends the reading after the reader's message and "China data missing - study
// ended", and false is returned (the files read so far stay in the store).
bool read_bbb(SiteCounts& ns, int n);

} // namespace china
