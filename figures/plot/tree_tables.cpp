/*
 * Writes per-ring values of the trees in the store in two forms: a table with a row per year and a
 * column per tree, and a chronology file in which each tree stands as its own chronology. holtswan
 * reads and detrends one site, then sends widths, fitted curves, indices and signal-free indices
 * through both. treeind builds each tree in bank slot cf, so whatever that slot held is lost.
 */
#include "figures/plot/tree_tables.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/plot/plot.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace plot {

using namespace detdata;

void treecol(std::string_view name, const core::Vec1<double>& values) {
    stand::OutFile out;
    const std::string fname = core::rtrim(name);
    if (!out.open(fname, false, "Open"))
        return;
    // With no series, last stays below first and no year rows are written.
    int first = 0, last = -1;
    for (int i = 1; i <= nc; ++i) {
        first = i == 1 ? fy(i) : std::min(first, fy(i));
        last = i == 1 ? ly(i) : std::max(last, ly(i));
        if (!out.put(core::fmt_i(i, 4) + core::fmt_i(fy(i), 6) + core::fmt_i(ly(i), 6) + "  " +
                         core::pad(nam(i), 12),
                     "write1", fname))
            return;
    }
    for (int y = first; y <= last; ++y) {
        std::string line = core::fmt_i(y, 6);
        for (int i = 1; i <= nc; ++i) {
            const int p = ad(i) + y - fy(i);
            // The year tests must come before xok(p): outside the tree's own span p points at
            // another series' rings or past the pool.
            const bool in = y >= fy(i) && y <= ly(i) && xok(p) == 1;
            // Thousandths as whole numbers: 1.234 becomes 1234, and a year without a measured ring
            // becomes -999.
            line += core::fmt_i(in ? core::nint(values(p) * 1000.0) : -999, 5, core::Ovf::stars);
        }
        if (!out.put(line, "write2", fname))
            return;
    }
    out.close();
}

void treeind(std::string_view name, const core::Vec1<double>& values) {
    const std::string fname = core::rtrim(name);
    if (!stand::crn_open(fname, false, "Open Replace"))
        return;
    for (int i = 1; i <= nc; ++i) {
        // A bank column holds kYearCap rows, so later rings of a longer tree are dropped and cly
        // is worked out from the shortened count.
        const int n = std::min(yr(i), kYearCap);
        cfy(cf) = fy(i);
        cly(cf) = fy(i) + n - 1;
        cyr(cf) = n;
        for (int r = 1; r <= n; ++r) {
            const int p = ad(i) + r - 1;
            crn(r, cf) = values(p);
            num(r, cf) = xok(p) == 1 ? 1 : 0;
            okc(r, cf) = num(r, cf);
        }
        namc = core::pad(nam(i), 12);
        const core::Span1<const double> v(crn.column(cf), n);
        const core::Span1<const int> d(num.column(cf), n);
        // A tree whose values the decade lines cannot hold is left out whole, named.
        if (!stand::index_fits(n, v, d)) {
            stand::leave_out(nam(i));
            continue;
        }
        if (!stand::crn_line(std::string(20, ' ') + core::pad(core::cut(nam(i), 8), 8), "write ", fname))
            return;
        stand::write_ind(n, fy(i), v, d, "TRE", fname, stand::site_code(nam(i), fy(i)));
    }
    stand::crn_close();
}

void holtswan(int k) {
    study::set_path(1, "work/holt.raw");
    study::set_path(2, "work/swan.raw");
    const std::string raw = core::rtrim(cnam(k));
    cf = k;
    if (!study::read_group(kSet, {raw}))
        return;
    study::spline_options(30);
    stand::detrend();
    // treeind overwrites slot cf, so it is moved off k: the division below still needs the
    // chronology in slot k. This relies on k not being 10.
    cf = 10;
    // "work/holt." and "work/holt": the column tables' and the chronology files' stems.
    const std::string base = raw.substr(0, raw.size() - 3), stem = base.substr(0, base.size() - 1);
    // For "work/holt.raw" and "rww" this writes "work/holt.rww" and "work/holtrww.crn".
    auto both = [&](const char* s, const core::Vec1<double>& values) {
        treecol(base + s, values);
        treeind(stem + s + ".crn", values);
    };
    both("rww", x);
    both("sfm", fx);
    both("ind", dx);
    // Signal-free indices: each measured ring's index over the site chronology in its year.
    for (int i = 1; i <= nc; ++i)
        for (int r = 1; r <= yr(i); ++r) {
            const int p = ad(i) + r - 1;
            // Skipped rings need no value in ax: treecol prints -999 for them and treeind gives
            // them count 0.
            if (xok(p) != 1)
                continue;
            // Row of the ring's year in the chronology: a tree from 1900 against a chronology from
            // 1890 has its first ring in row 11. Years outside the chronology, or with a zero
            // value there, get index 0 instead of a division by zero.
            const int row = fy(i) + r - 1 - cfy(k) + 1;
            const double c = row >= 1 && row <= cyr(k) ? crn(row, k) : 0.0;
            ax(p) = c != 0.0 ? dx(p) / c : 0.0;
        }
    both("sfi", ax);
}

} // namespace plot
