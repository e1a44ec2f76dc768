/*
 * Describes three ring-width collections to the shared site template, which does the computing and
 * drawing. The template gets read_tuv as its reader, and tuv3 has to run before tuv3d or tuv3ad,
 * which draw its results.
 */
#include "figures/odds/stem.h"

#include <algorithm>

#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/odds/odds.h"
#include "series/store.h"

namespace odds {

namespace {

// Row order is the collection number: kColours follows it, and read_tuv(2, count) reads the first
// two rows.
const study::SiteFile kTable[kCollections] = {
    {"../../raw/polar/polar.raw", "Polar"},
    {"../../raw/polar/stem.rwl", "Stem"},
    {"../../raw/polar/living.rwl", "Living"},
};
const int kColours[kCollections] = {9, 12, 2};

const study::SiteTemplate kTemplate{
    .set = kSet,
    .read = read_tuv,
    .sites = kCollections,
    .colours = kColours,
    .first = 801,
    .last = 2012,
    .table_last = 2012,
    .year_top = 2.5,
    .age_top = 1.0,
    .label_chars = 7,
    .label_step = 250,
    .two_curve = "c) Two-Curve RCS",
    .age_one = "b) One-curve RCS",
    .age_two = "c) Two-curve RCS",
};

} // namespace

bool read_tuv(int n, core::Vec1<int>& count) { return study::read_sites(kSet, kTable, n, count); }

void tuv3(int n) { study::site_study(kTemplate, n); }
void tuv3d(int n) { study::site_years(kTemplate, n); }
void tuv3ad(int n) { study::site_ages(kTemplate, n); }

} // namespace odds
