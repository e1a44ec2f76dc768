/*
 * Reduces twelve monthly temperature series to two seasonal means, with June-July held twice so
 * that each copy is scaled up to a different end year. Each of the three series is optionally
 * z-scored, then split into frequency bands. All of it works in the shared climate store, whose
 * earlier contents are lost.
 */
#include "figures/common/summer_temp.h"

#include "core/array.h"
#include "figures/common/bands.h"
#include "figures/common/season.h"
#include "figures/common/study.h"
#include "series/store.h"
#include "utils/climate.h"

namespace study {

namespace {

using namespace detdata;

core::Span1<double> mcol(int k) { return core::Span1<double>(met.column(k), kMetYears); }
core::Span1<const int> mflags(int k) { return core::Span1<const int>(okm.column(k), kMetYears); }

} // namespace

bool read_summer(std::string_view path, int zscores, std::string_view set) {
    met.fill(0.0);
    okm.fill(0);
    // Zeroed first so that a count left by an earlier read cannot pass the check for 12.
    mcf = 0;
    crcsutil::read_metf(path);
    if (mcf != 12) {
        data_missing(set);
        return false;
    }
    months_mean(1, 6, 7, 10.0, "June-July Temp");
    mnam(2) = mnam(1);
    mfy(2) = mfy(1);
    mly(2) = mly(1);
    myr(2) = myr(1);
    for (int r = 1; r <= kMetYears; ++r) {
        met(r, 2) = met(r, 1);
        okm(r, 2) = okm(r, 1);
    }
    months_mean(3, 6, 8, 10.0, "June-August Temp");
    if (zscores != 0)
        for (int k = 1; k <= 3; ++k)
            zscore(mcol(k), mflags(k), 1, myr(k), mfy(k), mfy(k), k == 1 ? 2005 : 2006);

    for (int k = 1; k <= 3; ++k) {
        const int n = myr(k);
        // Steps of three keep the parts apart: series 2 fills slots 5, 8, 11 and 14.
        for (int d : {3, 6, 9, 12}) {
            mfy(k + d) = mfy(k);
            mly(k + d) = mly(k);
            myr(k + d) = n;
            for (int r = 1; r <= kMetYears; ++r) {
                okm(r, k + d) = okm(r, k);
                met(r, k + d) = 0.0;
            }
        }
        band_split(n, mcol(k), Split::difference, mcol(k + 3), mcol(k + 6), mcol(k + 9), mcol(k + 12),
                   mflags(k));
    }
    return true;
}

} // namespace study
