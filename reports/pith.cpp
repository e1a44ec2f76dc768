/*
 * Reports how far cores lie from the pith, writes pith listings for ARSTAN and joins the listed
 * files into one data set. Each job reads files through the shared store, emptying it first unless
 * series are meant to add up. Radii are held in millimetres there and divided by 10 for the
 * centimetre columns. The joining job reads the files twice, first to measure each one and then to
 * collect those that fit.
 */
#include "reports/pith.h"

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/fields.h"
#include "core/text.h"
#include "reports/mean_tree.h"
#include "reports/report_names.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"

namespace rfigs {

namespace {

// Sum of the first n raw values of series i (mm), stopping at its last ring.
double first_rings(int i, int n) {
    using namespace detdata;
    double s = 0;
    // An n of zero or less adds nothing and gives 0, as when a core begins in its pith year.
    for (int k = 1; k <= std::min(n, yr(i)); ++k)
        s += x(ring_pos(i, k));
    return s;
}

// Name (8), pith year (8), pith distance in cm (8.1), the first columns of the pith lines.
std::string pith_cols(const std::string& name, int year, double cm) {
    return core::pad(core::cut(name, 8), 8) + core::fmt_i(year, 8) + core::fmt_f(cm, 8, 1);
}

} // namespace

void pith_year() {
    using namespace detdata;
    if (cf < 1 || cf > nfil)
        return;
    stand::OutFile out;
    const std::string fname = "Core_pith.prn";
    if (!out.open(fname, false, "Open"))
        return;
    const std::string file = cnam(cf);
    empty_store();
    stand::read_rft(file);
    const int n = nc;
    core::Vec1<int> order(std::max(n, 1)), start(std::max(n, 1));
    pith_sort(order, start);
    out.put(std::string(" ") + core::pad(file, 60), "Write", fname);
    out.put("Name        Pith    Pith  Start    End      Pith     Missing   1st 50", "Write", fname);
    out.put("            Year  Offset   Year   Year  Estimate  Radius(cm)    rings", "Write", fname);
    out.put("", "Write", fname);

    // The tree values for "blank.pth"; the store keeps its own.
    core::Vec1<int> year(std::max(n, 1));
    core::Vec1<double> cm(std::max(n, 1));
    // Store index of the current tree's first core. The cores after it in order are measured
    // against it, so order has to begin with a core marked in start.
    int ref = 0;
    for (int p = 1; p <= n; ++p) {
        const int i = order(p);
        std::string line =
            pith_cols(nam(i), pth(i), pthr(i) / 10.0) + core::fmt_i(fy(i), 7) + core::fmt_i(ly(i), 7);
        if (start(p) == 1) {
            ref = i;
            // The rings between pith and first year are estimated by as many of the core's own
            // first rings: pith 1790 and start 1800 take ten rings, which at 1 mm each give 1.000
            // cm.
            line += core::fmt_f(first_rings(i, fy(i) - pth(i)) / 10.0, 10, 3);
            line += std::string(12, ' ');
            line += core::fmt_f(first_rings(i, 50) / 10.0, 9, 3);
            year(i) = pth(i);
            cm(i) = pthr(i) / 10.0;
        } else {
            // What the first core grew before this one begins: starts of 1800 and 1805 take five
            // rings, 0.5 cm at 1 mm each. Added to the first core's pith distance of 1.2 cm, this
            // gives 1.7 cm for blank.pth.
            const double radius = first_rings(ref, fy(i) - fy(ref)) / 10.0;
            line += std::string(10, ' ');
            line += core::fmt_f(radius, 12, 3);
            year(i) = pth(ref);
            cm(i) = pthr(ref) / 10.0 + radius;
        }
        if (!out.put(line, "Write", fname))
            return;
    }
    out.close("Write", fname);

    stand::OutFile blank;
    const std::string bname = "blank.pth";
    if (!blank.open(bname, false, "Open"))
        return;
    // Goes by store index, not by order, so the lines follow the data file while Core_pith.prn
    // follows the trees.
    for (int i = 1; i <= n; ++i)
        if (!blank.put(pith_cols(nam(i), year(i), cm(i)), "Write", bname))
            return;
    blank.close("Write", bname);
}

std::string apth_name(std::string_view file) {
    const std::string t = core::rtrim(file);
    const int n = static_cast<int>(t.size());
    // Looks at the last four characters, which finds the '.' of endings up to three letters long.
    // The next test covers four letters: in site.rwlx, n is 9 and t[4] is the '.', so dot becomes
    // 5, counted from 1.
    int dot = dot_in(t, n - 3, n);
    if (dot == 0 && n >= 5 && t[static_cast<std::size_t>(n - 5)] == '.')
        dot = n - 4;
    if (dot == 0)
        return core::cut(t + ".apth", 60);
    return core::cut(t.substr(0, static_cast<std::size_t>(dot)) + "apth", 60);
}

void arstan_pith() {
    using namespace detdata;
    // Files of an earlier run are replaced only at the entry's second click.
    std::vector<std::string> outputs;
    for (int f = 1; f <= nfil; ++f)
        if (const std::string name = apth_name(cnam(f)); name != core::rtrim(cnam(f)))
            outputs.push_back(name);
    // One question covers the whole list, asked before the first file is written.
    if (!stand::may_replace(outputs, "(20) ARSTAN pith (ars.fil)"))
        return;
    for (int f = 1; f <= nfil; ++f) {
        const std::string name = apth_name(cnam(f));
        if (refuse_same(name, cnam(f)))
            continue;
        empty_store();
        stand::read_rft(cnam(f));
        stand::OutFile out;
        if (!out.open(name, false, "Open"))
            return;
        // The count leaves out both the pith year and the first ring's year: 1900 with pith 1880
        // gives 19, and a pith in the year before gives 0.
        for (int i = 1; i <= nc; ++i)
            if (!out.put(core::fmt_i(fy(i) - pth(i) - 1, 4) + "    " + core::pad(core::cut(nam(i), 8), 8) +
                             core::fmt_i(fy(i), 6),
                         "Write", name))
                return;
        // Cleared so that the test below sees the result of this close and not an older error.
        // Only a file closed without error is noted as saved.
        ios = 0;
        out.close("Write", name);
        if (ios == 0)
            stand::note_saved(name);
    }
}

void all_sites() {
    using namespace detdata;
    // An earlier run's joined files are replaced only at the entry's second click.
    const std::vector<std::string> out = {"allsites.raw", "allsites.pth"};
    if (!stand::may_replace(out, "(22) Join All Sites (ars.fil)"))
        return;
    cf = 1;
    // Each file's size, read alone, so that one that does not fit is left out whole.
    core::Vec1<int> series(std::max(nfil, 1)), rings(std::max(nfil, 1));
    for (int f = 1; f <= nfil; ++f) {
        empty_store();
        stand::read_rft(cnam(f));
        series(f) = nc;
        rings(f) = pool_used();
    }
    // The measuring pass left the last file in the store. From here on it is not emptied, so each
    // read adds its series after those already joined.
    empty_store();
    long long total = 0;
    for (int f = 1; f <= nfil; ++f) {
        const int s = series(f), r = rings(f);
        if (s == 0)
            continue;
        // The readers keep the last positions of the ring pool free.
        if (nc + s > max_series() || total + r > max_rings() - 15) {
            // A file left out does not end the joining: with room for 5000 series and 4000 joined,
            // one of 2000 is passed over, but a later one of 500 can still go in.
            stand::out_err(fmt::format("{} does not fit beside the {} series joined, left out",
                                       core::rtrim(cnam(f)), nc));
            continue;
        }
        stand::read_rft(cnam(f));
        total = pool_used();
    }
    for (int i = 1; i <= nc; ++i)
        tre(i) = i;
    write_raw_pith_noted(out[0], out[1]);
}

} // namespace rfigs
