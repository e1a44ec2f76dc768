/*
 * Reads the site files into one store, recording the running series total after each file so that
 * site boundaries can be recovered from neighbouring totals.
 */
#include "figures/china/sites.h"

#include <algorithm>
#include <string_view>

#include "figures/china/china_data.h"
#include "figures/common/study.h"
#include "series/store.h"

namespace china {

namespace {

struct SitesSite {
    std::string_view file, label;
};
// In reading order; file k is cnam(k), its label wnam(k + 5).
constexpr SitesSite kSitesGroup[kSites] = {
    {"../../raw/bbb/DLHm.raw", "DLH"},         {"../../raw/bbb/GMm.raw", "GM"},
    {"../../raw/bbb/HYGm.raw", "HYG"},         {"../../raw/bbb/ZMSXm.raw", "ZMSX"},
    {"../../raw/bbb/dulanm.raw", "Dulan"},     {"../../raw/bbb/chin005m.raw", "Chin005"},
    {"../../raw/bbb/chin006m.raw", "Chin006"},
};

} // namespace

bool read_bbb(SiteCounts& ns, int n) {
    for (int k = 1; k <= kSites; ++k) {
        // All names are set before any reading, so they are complete even when n is small or a
        // file fails.
        study::set_path(k, kSitesGroup[k - 1].file);
        study::set_label(k + 5, kSitesGroup[k - 1].label);
    }
    study::empty_store();
    ns[0] = 0;
    for (int k = 1; k <= std::min(n, kSites); ++k) {
        if (!study::read_more(kSet, {kSitesGroup[k - 1].file}))
            return false;
        // Files with 2, 1 and 3 series give 2, 3 and 6.
        ns[static_cast<std::size_t>(k)] = detdata::nc;
    }
    return true;
}

} // namespace china
