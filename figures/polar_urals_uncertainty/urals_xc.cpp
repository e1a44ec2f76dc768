/*
 * Correlates the chronologies of the Ural sites pair by pair over their common well-replicated
 * years and writes the pair list and the matrix to UTab1.prn. urals_xc first reads and detrends
 * site k with cf at k and stores its span in slot 20 + k, and only then compares the slots.
 * read_urals is a separate entry that reads the same files in a row and records the running count.
 * Both call name_urals first, because their loops take the paths from cnam(k).
 */
#include "figures/polar_urals_uncertainty/urals_xc.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/study.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/store.h"

namespace yamal2 {

namespace {

using namespace detdata;

constexpr int kSpan = 20;      // slot 20 + k holds site k's well-replicated span
constexpr int kMinYears = 100; // common years of a correlated pair

struct Site {
    const char* path;
    const char* label;
};
const Site kSites[kUralSites] = {
    {"../../raw/ural/NONBLASI.raw", "NONBLASI"},
    {"../../raw/ural/KEDVLANO.raw", "KEDVLANO"},
    {"../../raw/ural/SHCHLA.raw", "SHCHLA"},
    {"../../raw/ural/russ002.rwl", "russ002"},
    {"../../raw/ural/KOZHLASI.raw", "KOZHLASI"},
    {"../../raw/ural/MUZYLASI.raw", "MUZYLASI"},
    {"../../raw/ural/russ001.rwl", "russ001"},
    {"../../raw/polar/poula/pou_la.raw", "POU_LA"},
    {"../../raw/polar/poula/polurula.raw", "POLURULA"},
    {"../../raw/ural/PLL.rwl", "PLL"},
    {"../../raw/yam/yamalad.raw", "yamalad"},
    {"../../raw/ural/KHADYTLA.raw", "KHADYTLA"},
    {"../../raw/ural/PLR.rwl", "PLR"},
    {"../../raw/ural/PDP.rwl", "PDP"},
    {"../../raw/ural/PLO.rwl", "PLO"},
    {"../../raw/ural/NADILASI.raw", "NADILASI"},
    {"../../raw/ural/KHEYLANA.raw", "KHEYLANA"},
};

// Site k's well-replicated span into cfy(20 + k), cly(20 + k): the first and last rows with more
// than 4 series; an empty span (first after last) when there is none.
void replicated_span(int k) {
    // Held to 0 to kYearCap so that neither scan leaves the column; 0 rows gives an empty span.
    const int rows = std::clamp(cyr(k), 0, kYearCap);
    int r1 = 1;
    while (r1 <= rows && num(r1, k) <= 4)
        ++r1;
    int r2 = rows;
    while (r2 > r1 && num(r2, k) <= 4)
        --r2;
    if (r1 > rows)
        r2 = rows;
    // Row 1 is the year cfy(k), hence the - 1: with cfy(k) 1800 and r1 11 the span starts in 1810.
    cfy(kSpan + k) = cfy(k) + r1 - 1;
    cly(kSpan + k) = cfy(k) + r2 - 1;
}

} // namespace

void name_urals() {
    for (int k = 1; k <= kUralSites; ++k) {
        study::set_path(k, kSites[k - 1].path);
        study::set_label(kSpan + k, kSites[k - 1].label);
    }
}

void read_urals(std::array<int, kUralSites + 1>& ns) {
    name_urals();
    // Cleared once and not per site, so ns[k] is the running value of nc after file k, and ns[0]
    // is the lower bound for site 1.
    nc = 0;
    ns[0] = 0;
    for (int k = 1; k <= kUralSites; ++k) {
        stand::read_rft(cnam(k));
        ns[k] = nc;
    }
}

void urals_xc() {
    name_urals();
    for (int k = 1; k <= kUralSites; ++k) {
        // One failed read ends the whole study before UTab1.prn is written.
        if (!study::read_group("Polar Urals", {std::string_view(core::rtrim(cnam(k)))}))
            return;
        study::spline_options(30);
        sfo = 2;
        cf = k;
        stand::detrend();
        replicated_span(k);
    }

    // Only pairs with enough common years are assigned below; the diagonal and the skipped pairs
    // keep the value the matrix was built with.
    core::Mat1<double> r(kUralSites, kUralSites);
    std::vector<std::string> lines = {"  X  Y  From    To Years"};
    for (int i = 1; i < kUralSites; ++i)
        for (int j = i + 1; j <= kUralSites; ++j) {
            const int first = std::max(cfy(kSpan + i), cfy(kSpan + j));
            const int last = std::min(cly(kSpan + i), cly(kSpan + j));
            // Both end years count: 1810 to 1909 gives 100, just enough. A site with an empty span
            // gives n below 1 and drops out here.
            const int n = last - first + 1;
            if (n < kMinYears)
                continue;
            // With cfy(i) 1700 and first 1810, ri is 110, so t = 1 falls on row 111, the year
            // 1810.
            const int ri = first - cfy(i), rj = first - cfy(j); // rows before the span's first
            core::Vec1<int> ok(n);
            // A year is marked usable only when okc is 1 in both chronologies. The Years column
            // still prints n, the full length of the common span.
            for (int t = 1; t <= n; ++t)
                ok(t) = okc(ri + t, i) == 1 && okc(rj + t, j) == 1 ? 1 : 0;
            double c = 0.0;
            int flag = 0;
            stand::covmiss(core::Span1<const double>(crn.column(i) + ri, n),
                           core::Span1<const double>(crn.column(j) + rj, n), core::Span1<const int>(ok), n, c,
                           flag);
            // Stored both ways round, since the loops above visit only i < j while the table
            // prints whole rows.
            r(i, j) = r(j, i) = c;
            lines.push_back(core::fmt_i(i, 3) + core::fmt_i(j, 3) + core::fmt_i(first, 6) +
                            core::fmt_i(last, 6) + core::fmt_i(n, 6) + "  " +
                            core::pad(wnam(kSpan + i), 10).substr(0, 10) +
                            core::pad(wnam(kSpan + j), 10).substr(0, 10));
        }
    lines.push_back("");
    // Three blanks match the width of the row number, and 7 per site matches the coefficients
    // below.
    std::string head = "   ";
    for (int k = 1; k <= kUralSites; ++k)
        head += core::fmt_i(k, 7);
    lines.push_back(head);
    for (int i = 1; i <= kUralSites; ++i) {
        std::string row = core::fmt_i(i, 3);
        for (int j = 1; j <= kUralSites; ++j)
            row += core::fmt_f(r(i, j), 7, 2);
        lines.push_back(row + "  " + core::pad(wnam(kSpan + i), 20).substr(0, 20));
    }
    study::write_lines("UTab1.prn", lines);
}

} // namespace yamal2
