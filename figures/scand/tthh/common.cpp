/*
 * Wraps the readers so that a failed read ends with the set's message, and turns calendar years
 * into slot rows for the sums, the 1650-1850 matching and the curves. Row r of slot s stands for
 * the year cfy(s) + r - 1, and rows are cut off at kYearCap. match_window alters the values of its
 * second slot; the lookups and drawing helpers leave the chronologies as they are.
 */
#include "figures/scand/tthh/common.h"

#include <algorithm>

#include "core/array.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"
#include "utils/slopes.h"

namespace scand::tthh {

using namespace detdata;

void data_missing() { study::data_missing(kSet); }

bool read_set(std::string_view path) { return study::read_group(kSet, {path}); }

bool read_climate(std::string_view path) {
    const int before = mcf;
    crcsutil::read_metf(path);
    // Success is judged by the growth of mcf: a file that adds other than twelve series counts as
    // missing.
    if (mcf == before + 12)
        return true;
    data_missing();
    return false;
}

bool original(int i) { return nam(i).size() >= 2 && nam(i)[0] == '0' && nam(i)[1] == '0'; }

bool rows_of(int s, int lo, int hi, int& r1, int& r2) {
    r1 = std::max(1, lo - cfy(s) + 1);
    // For a slot of 300 years from 1700, the years 1650-1850 give rows 1 to 151; a span wholly
    // outside the slot leaves r1 above r2.
    r2 = std::min(std::min(cyr(s), kYearCap), hi - cfy(s) + 1);
    return r1 <= r2;
}

double at(int s, int year) {
    const int r = year - cfy(s) + 1;
    return r >= 1 && r <= std::min(cyr(s), kYearCap) ? crn(r, s) : 0.0;
}

long long counts_in(int s, int lo, int hi) {
    int r1 = 0, r2 = 0;
    long long sum = 0;
    if (rows_of(s, lo, hi, r1, r2))
        for (int r = r1; r <= r2; ++r)
            sum += num(r, s);
    return sum;
}

void match_window(int p, int q) {
    constexpr int kLo = 1650, kHi = 1850;
    int p1 = 0, p2 = 0, q1 = 0, q2 = 0;
    cf = q;
    if (!rows_of(p, kLo, kHi, p1, p2) || !rows_of(q, kLo, kHi, q1, q2))
        return;
    double sp = 0.0, sq = 0.0;
    crcsutil::det_slope(p2 - p1 + 1, core::Span1<const double>(&crn(p1, p), p2 - p1 + 1),
                        core::Span1<const int>(&num(p1, p), p2 - p1 + 1), sp);
    crcsutil::det_slope(q2 - q1 + 1, core::Span1<const double>(&crn(q1, q), q2 - q1 + 1),
                        core::Span1<const int>(&num(q1, q), q2 - q1 + 1), sq);
    crcsutil::crn_slope(kLo, kHi, sp - sq);
    // Summed after the tilt, because crn_slope has just changed slot q; sums of 190 and 200 give a
    // factor of 0.95.
    double mp = 0.0, mq = 0.0;
    for (int r = p1; r <= p2; ++r)
        mp += crn(r, p);
    for (int r = q1; r <= q2; ++r)
        mq += crn(r, q);
    if (mq == 0.0)
        return;
    const double f = mp / mq;
    // The factor goes over the whole slot, not just the window.
    for (int r = 1; r <= std::min(cyr(q), kYearCap); ++r)
        crn(r, q) *= f;
}

// A slot starting in 1580 gives position 22, and 1580 + 21 is 1601.
int from_1601(int s) { return std::max(1, 1602 - cfy(s)); }

namespace {

// Years first + j - 1 and the values of slot v at positions j0..n.
void points(int v, int first, int j0, int n, core::Vec1<double>& x, core::Vec1<double>& y) {
    const int m = n - j0 + 1;
    x = core::Vec1<double>(m);
    y = core::Vec1<double>(m);
    for (int j = j0; j <= n; ++j) {
        x(j - j0 + 1) = first + j - 1;
        y(j - j0 + 1) = crn(j, v);
    }
}

} // namespace

void slot_thickthin(int s, int j0, int limit) {
    const int n = std::min(cyr(s), kYearCap);
    if (n < 1 || j0 > n)
        return;
    core::Vec1<double> x, y;
    points(s, cfy(s), j0, n, x, y);
    crcsutil::thickthin(n - j0 + 1, x, y, core::Span1<const int>(&num(j0, s), n - j0 + 1), limit);
}

void plain(int v, int first, int j0, int n) {
    n = std::min(n, kYearCap);
    if (n < 1 || j0 > n)
        return;
    core::Vec1<double> x, y;
    points(v, first, j0, n, x, y);
    gfx::curve(x.data(), y.data(), n - j0 + 1);
}

void slot_plain(int s, int j0) { plain(s, cfy(s), j0, cyr(s)); }

} // namespace scand::tthh
