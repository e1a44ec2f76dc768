/*
 * Ties one data set's reader, site list, year limits and captions into a single constant template,
 * which the three entry points pass with n to the shared site-study code.
 */
#include "figures/yamal1/site_curves.h"

#include "figures/common/site_template.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1.h"

namespace yamal1 {

namespace {

// Designated initializers must keep the order in which SiteTemplate declares its members, or this
// does not compile.
const study::SiteTemplate kTemplate{
    .set = kSet,
    .read = read_yml,
    .sites = kSites,
    .colours = {},
    .first = 1600,
    .last = 2006,
    .table_last = 2010,
    .year_top = 2.7,
    .age_top = 1.8,
    .label_chars = 3,
    .label_step = 150,
    .two_curve = "c) Two-curve RCS",
    .age_one = "b) One-curve RCS, Site curves",
    .age_two = "c) Two-curve RCS, Site curves",
};

} // namespace

// n goes on unchanged, so its valid range is the one site_study accepts.
void figy(int n) { study::site_study(kTemplate, n); }
void figyd(int n) { study::site_years(kTemplate, n); }
void figyad(int n) { study::site_ages(kTemplate, n); }

} // namespace yamal1
