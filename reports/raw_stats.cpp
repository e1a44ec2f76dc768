#include "reports/raw_stats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "reports/report_names.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace rfigs {

namespace {

constexpr int kMinYears = 20; // a correlation needs more years than this

// Ends the header line: Corr and RBar are not those of the user's own standardisation.
constexpr const char* kIndicesNote = "  (Corr, RBar: indices of a signal-free 30-year spline)";

// Mean correlation of the index series over all pairs with more than 20 common years in which
// both rings are present; -2.0 when no pair qualifies.
double rbar(core::Vec1<int>& mask) {
    using namespace detdata;
    // Series with every ring present need no mask: their pairs take all common years.
    core::Vec1<int> complete(std::max(nc, 1), 1);
    for (int i = 1; i <= nc; ++i)
        for (int k = 1; k <= yr(i) && complete(i) == 1; ++k)
            complete(i) = xok(ring_pos(i, k)) == 1 ? 1 : 0;
    const core::Vec1<int> ones(mask.size(), 1);
    double sum = 0;
    int used = 0;
    for (int i = 1; i < nc; ++i)
        for (int j = i + 1; j <= nc; ++j) {
            const int a = std::max(fy(i), fy(j)), e = std::min(ly(i), ly(j));
            const int n = e - a + 1;
            if (n <= kMinYears)
                continue;
            const int pi = ring_pos(i, a - fy(i) + 1), pj = ring_pos(j, a - fy(j) + 1);
            const int* flags = ones.data();
            if (complete(i) != 1 || complete(j) != 1) {
                int marked = 0;
                for (int t = 1; t <= n; ++t) {
                    mask(t) = xok(pi + t - 1) == 1 && xok(pj + t - 1) == 1 ? 1 : 0;
                    marked += mask(t);
                }
                if (marked <= kMinYears)
                    continue;
                flags = mask.data();
            }
            double r = 0;
            int valid = 0;
            stand::covmiss(core::Span1<const double>(dx, pi, n), core::Span1<const double>(dx, pj, n),
                           core::Span1<const int>(flags, n), n, r, valid);
            if (valid == 1) {
                sum += r;
                ++used;
            }
        }
    return used > 0 ? sum / used : -2.0;
}

// Mean correlation of each series' indices with the chronology of bank slot 1 less its own
// share (held in slot 3), over its years of depth above 1 with a present ring; -2.0 when no
// series has more than 20 such years.
double corr(core::Vec1<int>& mask) {
    using namespace detdata;
    double sum = 0;
    int used = 0;
    for (int i = 1; i <= nc; ++i) {
        const int n = std::min(yr(i), kYearCap);
        int marked = 0;
        for (int k = 1; k <= n; ++k) {
            const int row = fy(i) + k - 1 - cfy(1) + 1;
            mask(k) = row >= 1 && row <= cyr(1) && num(row, 1) > 1 && xok(ring_pos(i, k)) == 1 ? 1 : 0;
            marked += mask(k);
        }
        if (marked <= kMinYears)
            continue;
        for (int k = 1; k <= n; ++k) {
            const int row = fy(i) + k - 1 - cfy(1) + 1;
            const bool in = row >= 1 && row <= cyr(1);
            const double c = in ? crn(row, 1) : 0.0;
            const int depth = in ? std::max(num(row, 1), 1) : 1;
            crn(k, 3) = c - dx(ring_pos(i, k)) / depth;
        }
        double r = 0;
        int valid = 0;
        stand::covmiss(core::Span1<const double>(dx, ad(i), n), core::Span1<const double>(crn.column(3), n),
                       core::Span1<const int>(mask, 1, n), n, r, valid);
        if (valid == 1) {
            sum += r;
            ++used;
        }
    }
    return used > 0 ? sum / used : -2.0;
}

} // namespace

void raw_stats() {
    using namespace detdata;
    stand::OutFile out;
    const std::string fname = "rawstats.prn";
    if (!out.open(fname, false, "Open"))
        return;
    crcsutil::det_default();
    idt = 30;
    cf = 1;
    long long cores = 0, rings = 0;
    for (int f = 1; f <= nfil; ++f) {
        empty_store();
        stand::read_rft(cnam(f));
        stand::detrend();
        if (f % 40 == 1)
            out.put(std::string("File name") + std::string(52, ' ') +
                        "Cores Start   End Years   Rings  Corr  RBar  MnRaw" + kIndicesNote,
                    "Write", fname);
        const int n = pool_used();
        double total = 0;
        int present = 0;
        for (int p = 1; p <= n; ++p)
            if (xok(p) == 1) {
                total += x(p);
                ++present;
            }
        const double mnraw = present > 0 ? total / present : 0.0;
        // Work mask of the longest series (a pair's common years are no more).
        int longest = 1;
        for (int i = 1; i <= nc; ++i)
            longest = std::max(longest, yr(i));
        core::Vec1<int> mask(longest);
        const double rb = rbar(mask);
        const double co = corr(mask);
        const bool chron = nc > 0;
        std::string line = core::pad(cnam(f), 60);
        line += core::fmt_i(nc, 6);
        line += core::fmt_i(chron ? cfy(1) : 0, 6);
        line += core::fmt_i(chron ? cly(1) : 0, 6);
        line += core::fmt_i(chron ? cyr(1) : 0, 6);
        line += core::fmt_i(n, 8);
        line += core::fmt_f(co, 6, 2);
        line += core::fmt_f(rb, 6, 2);
        line += core::fmt_f(mnraw, 7, 3);
        out.put(line, "Write", fname);
        cores += nc;
        rings += n;
    }
    out.put("", "Write", fname);
    out.put(std::string(16, ' ') + "Cores     Rings     Sites", "Write", fname);
    out.put(std::string("Totals     ") + core::fmt_i(cores, 10) + core::fmt_i(rings, 10) +
                core::fmt_i(nfil, 10),
            "Write", fname);
    out.close("Write", fname);
}

} // namespace rfigs
