#include "figures/common/summer_temp.h"

#include <algorithm>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/bands.h"
#include "figures/common/study.h"
#include "series/store.h"
#include "utils/climate.h"

namespace study {

namespace {

using namespace detdata;
constexpr double kNone = -999.0;

core::Span1<double> mcol(int k) { return core::Span1<double>(met.column(k), kMetYears); }
core::Span1<const int> mflags(int k) { return core::Span1<const int>(okm.column(k), kMetYears); }

// Series k := per year the mean of the month series first..last present there, / 10 (tenths
// to degrees), over the union of their years; rows after its length cleared.
void season(int k, int first, int last, std::string_view name) {
    int y0 = mfy(first), y1 = mly(first);
    for (int j = first + 1; j <= last; ++j) {
        y0 = std::min(y0, mfy(j));
        y1 = std::max(y1, mly(j));
    }
    const int n = std::clamp(y1 - y0 + 1, 0, kMetYears);
    core::Vec1<double> sum(kMetYears, 0.0);
    core::Vec1<int> count(kMetYears, 0);
    for (int j = first; j <= last; ++j)
        for (int r = 1; r <= myr(j); ++r) {
            const int row = mfy(j) - y0 + r;
            if (okm(r, j) == 1 && row >= 1 && row <= n) {
                sum(row) += met(r, j);
                ++count(row);
            }
        }
    mnam(k) = core::pad(name, 20);
    mfy(k) = y0;
    mly(k) = y0 + n - 1;
    myr(k) = n;
    for (int r = 1; r <= kMetYears; ++r) {
        const bool in = r <= n && count(r) > 0;
        met(r, k) = in ? sum(r) / (count(r) * 10.0) : (r <= n ? kNone : 0.0);
        okm(r, k) = in ? 1 : 0;
    }
}

} // namespace

bool read_summer(std::string_view path, int zscores, std::string_view set) {
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    crcsutil::read_metf(path);
    if (mcf != 12) {
        data_missing(set);
        return false;
    }
    season(1, 6, 7, "June-July Temp");
    mnam(2) = mnam(1);
    mfy(2) = mfy(1);
    mly(2) = mly(1);
    myr(2) = myr(1);
    for (int r = 1; r <= kMetYears; ++r) {
        met(r, 2) = met(r, 1);
        okm(r, 2) = okm(r, 1);
    }
    season(3, 6, 8, "June-August Temp");
    if (zscores != 0)
        for (int k = 1; k <= 3; ++k)
            zscore(mcol(k), mflags(k), 1, myr(k), mfy(k), mfy(k), k == 1 ? 2005 : 2006);

    for (int k = 1; k <= 3; ++k) {
        const int n = myr(k);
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
