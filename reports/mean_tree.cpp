/*
 * Groups the cores of a raw data file into trees by name and replaces each tree of overlapping
 * cores by the yearly mean of its rings. mean_tree walks the list file and loads each entry into
 * the shared store; mean_tree1 then has pith_sort order the cores, splits off those that cannot be
 * averaged, prints the listings and rebuilds the store from the results. The mean and pith files
 * are written from that rebuilt store, so the steps must stay in this order.
 */
#include "reports/mean_tree.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/lines.h"
#include "core/text.h"
#include "reports/report_names.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "series/warn.h"

namespace rfigs {

namespace {

// Upper-cased first eight characters of a name, blank-padded.
std::string key8(const std::string& name) { return core::pad(core::upper(core::cut(name, 8)), 8); }

// The name with its last non-blank character replaced by 'M'.
std::string mean_of(const std::string& name) {
    std::string t = core::rtrim(name);
    if (!t.empty())
        t.back() = 'M';
    return t;
}

// One series of the output: a copy of core `from`, or (from 0) a mean.
struct OutSeries {
    std::string name;
    int fy = 0, ly = 0, pth = 0;
    double pthr = 0;
    std::vector<double> x;
    std::vector<int> ok;
};

// A listing row: name (8), first and last year, rings, pith offset in years (6 each), pith
// distance in cm (6.1).
std::string row(const std::string& name, int first, int last, int rings, int pith, double pthr_mm) {
    // The offset is the first year less the pith year: 1800 with pith 1790 prints 10.
    return core::pad(core::cut(name, 8), 8) + core::fmt_i(first, 6) + core::fmt_i(last, 6) +
           core::fmt_i(rings, 6) + core::fmt_i(first - pith, 6) + core::fmt_f(pthr_mm / 10.0, 6, 1);
}

} // namespace

void pith_sort(core::Vec1<int>& order, core::Vec1<int>& start) {
    using namespace detdata;
    const int n = nc;
    std::vector<std::string> key(static_cast<std::size_t>(n) + 1);
    std::vector<int> idx;
    for (int i = 1; i <= n; ++i) {
        key[static_cast<std::size_t>(i)] = key8(nam(i));
        idx.push_back(i);
    }
    std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
        return key[static_cast<std::size_t>(a)] < key[static_cast<std::size_t>(b)];
    });
    int at = 0;
    for (int i : idx) {
        order(++at) = i;
        start(at) = 0;
    }
    int p = 1;
    while (p <= n) {
        start(p) = 1;
        // The run is measured against its first core in name order, taken before the swap below.
        // ABC01B and ABC01C share ABC01 and form a run; ABC01AA is longer than ABC01A and so
        // starts a run of its own.
        const std::string k0 = core::rtrim(key[static_cast<std::size_t>(order(p))]);
        const std::size_t len = k0.size();
        int q = p + 1;
        while (q <= n) {
            const std::string k = core::rtrim(key[static_cast<std::size_t>(order(q))]);
            // Blank names have length 0 and match each other; the len > 0 test also keeps len - 1
            // from wrapping.
            if (k.size() != len || (len > 0 && k.compare(0, len - 1, k0, 0, len - 1) != 0))
                break;
            ++q;
        }
        // The strict < keeps the first of equal years. The swap sends the former first core to the
        // place of the earliest, so the rest of the run may leave name order.
        int best = p;
        for (int r = p + 1; r < q; ++r)
            if (fy(order(r)) < fy(order(best)))
                best = r;
        std::swap(order(p), order(best));
        p = q;
    }
}

std::string mean_name(std::string_view file) {
    const std::string t = core::rtrim(file);
    const int n = static_cast<int>(t.size());
    // Positions count from 1 and 0 means no '.' was found: in site.raw it is 5, so four characters
    // go before the m.
    const int dot = dot_in(t, n - 6, n);
    if (dot == 0)
        return core::cut(t + "m", 60);
    return core::cut(t.substr(0, static_cast<std::size_t>(dot - 1)) + "m" +
                         t.substr(static_cast<std::size_t>(dot - 1)),
                     60);
}

std::string mean_pith_name(std::string_view mean) {
    const std::string t = core::rtrim(mean);
    const int n = static_cast<int>(t.size());
    const int dot = dot_in(t, n - 6, n);
    if (dot == 0)
        return t + ".pth";
    return t.substr(0, static_cast<std::size_t>(dot)) + "pth";
}

bool mean_tree1(stand::OutFile& out) {
    using namespace detdata;
    const std::string fname = "mean.prn";
    const int n = nc;
    core::Vec1<int> order(std::max(n, 1)), start(std::max(n, 1));
    pith_sort(order, start);

    // Trees as runs of positions.
    std::vector<std::vector<int>> trees;
    // pith_sort marks position 1 as a start, so trees.back() exists before the first push_back.
    for (int p = 1; p <= n; ++p) {
        if (start(p) == 1)
            trees.emplace_back();
        trees.back().push_back(order(p));
    }

    // Pith checks against each tree's first core, distances in tenths of a millimetre.
    for (const auto& t : trees) {
        // pith_sort put the earliest-starting core in front. A later core with a smaller pith
        // distance is reported as a problem, and one starting in the same year must match the
        // distance after rounding: 2.34 mm and 2.36 mm become 23 and 24 and differ.
        const int f = t.front();
        const long long df = core::nint(pthr(f) * 10.0);
        for (std::size_t k = 1; k < t.size(); ++k) {
            const int c = t[k];
            const long long dc = core::nint(pthr(c) * 10.0);
            const std::string names =
                core::pad(core::cut(nam(f), 8), 8) + "  " + core::pad(core::cut(nam(c), 8), 8);
            if (fy(c) == fy(f) && dc != df)
                out.put(std::string("Pith ??? ") + names, "Write", fname);
            if (dc < df)
                out.put(std::string("Pith problem ") + names, "Write", fname);
        }
    }

    // Status of each core; the output trees in order (cores taken out of a tree first).
    core::Vec1<int> status(std::max(n, 1));
    // Each core goes into exactly one entry of outs, so there are never more output series than
    // cores. A core that stays in a mean keeps status 0, which relies on Vec1 starting at 0.
    std::vector<std::vector<int>> outs;
    for (const auto& t : trees) {
        if (t.size() == 1) {
            status(t[0]) = 4;
            outs.push_back(t);
            continue;
        }
        const std::string first = core::rtrim(nam(t[0]));
        const std::size_t len = first.size();
        // Either nonzero value breaks the tree into single cores; they differ in the message
        // alone.
        int bad = 0;
        if (len > 0 && first.back() == 'M')
            bad = 1;
        for (std::size_t k = 1; k < t.size(); ++k) {
            const std::string other = core::rtrim(nam(t[k]));
            // The sort key ends at eight characters, so names in one tree can still differ in
            // length beyond them.
            if (other.size() != len)
                bad = 2;
            if (len > 0 && other.size() >= len && other[len - 1] == 'M')
                bad = 1;
        }
        if (bad != 0) {
            for (int c : t) {
                status(c) = bad;
                outs.push_back({c});
            }
            continue;
        }
        std::vector<int> kept;
        for (int c : t) {
            bool overlaps = false;
            // With strict comparisons, cores that merely touch, such as 1800-1850 and 1850-1900,
            // do not overlap. One partner is enough to stay, so a mean may span a gap between two
            // groups. Overlap works both ways, so kept ends up with no core or at least two.
            for (int d : t)
                if (d != c && fy(c) < ly(d) && fy(d) < ly(c))
                    overlaps = true;
            if (overlaps) {
                kept.push_back(c);
            } else {
                status(c) = 3;
                outs.push_back({c});
            }
        }
        if (!kept.empty())
            outs.push_back(kept);
    }

    // The core listing in tree order.
    out.put("Name     Start   End Years   POy  POcm  Message", "Write", fname);
    static const char* const kMessages[] = {"", "One core is a Mean", "Name length misfit",
                                            "Core - no overlap", "One core this tree"};
    for (const auto& t : outs)
        for (int c : t) {
            const int s = status(c);
            // The message shows each core's own name with the M, while the mean itself is named
            // after the first core kept.
            const std::string m = s == 0 ? mean_of(nam(c)) : kMessages[s];
            out.put(row(nam(c), fy(c), ly(c), yr(c), pth(c), pthr(c)) + "  " + core::pad(m, 18), "Write",
                    fname);
        }

    // The output series: means of trees of two or more cores, copies of single cores.
    std::vector<OutSeries> made;
    long long rings = 0;
    // The series are built outside the store, because their rings are read from it and the
    // rebuilding below overwrites them.
    for (const auto& t : outs) {
        OutSeries o;
        if (t.size() == 1) {
            const int c = t[0];
            o = {nam(c), fy(c), ly(c), pth(c), pthr(c), {}, {}};
            for (int k = 1; k <= yr(c); ++k) {
                o.x.push_back(x(ring_pos(c, k)));
                o.ok.push_back(xok(ring_pos(c, k)));
            }
        } else {
            o.name = mean_of(nam(t[0]));
            o.fy = fy(t[0]);
            o.ly = ly(t[0]);
            for (int c : t) {
                o.fy = std::min(o.fy, fy(c));
                o.ly = std::max(o.ly, ly(c));
            }
            // The pith year and distance come from a core that starts in the mean's first year; if
            // several do, the last in the tree counts.
            for (int c : t)
                if (fy(c) == o.fy) {
                    o.pth = pth(c);
                    o.pthr = pthr(c);
                }
            const int span = o.ly - o.fy + 1;
            core::Vec1<double> sum(span);
            core::Vec1<int> cnt(span);
            for (int c : t)
                for (int k = 1; k <= yr(c); ++k)
                    if (xok(ring_pos(c, k)) == 1) {
                        // Year within the mean, counted from 1: a core from 1850 in a mean from
                        // 1800 adds its first ring at r = 51.
                        const int r = fy(c) + k - o.fy;
                        sum(r) += x(ring_pos(c, k));
                        ++cnt(r);
                    }
            for (int r = 1; r <= span; ++r) {
                // Divides by the cores with a ring present in that year, not by the size of the
                // tree: 1 mm and 3 mm give 2 mm. A year with none gets -9.99 and status 0.
                o.x.push_back(cnt(r) > 0 ? sum(r) / cnt(r) : -9.99);
                o.ok.push_back(cnt(r) > 0 ? 1 : 0);
            }
        }
        rings += static_cast<long long>(o.x.size());
        made.push_back(std::move(o));
    }
    if (rings > max_rings()) {
        stand::out_err(std::string("Mean trees of ") + core::rtrim(cnam(1)) +
                       " do not fit in the ring store, left out");
        return false;
    }

    // The store holds only the output series, in tree order.
    nc = 0;
    ad(1) = 1;
    for (const OutSeries& o : made) {
        const int i = ++nc;
        nam(i) = o.name;
        fy(i) = o.fy;
        ly(i) = o.ly;
        yr(i) = static_cast<int>(o.x.size());
        pth(i) = o.pth;
        pthr(i) = o.pthr;
        // Series lie end to end: lengths of 151 and 51 rings put the starts at 1, 152 and 203.
        ad(i + 1) = ad(i) + yr(i);
        int k = 0;
        for (double v : o.x)
            x(ring_pos(i, ++k)) = v;
        k = 0;
        for (int f : o.ok)
            xok(ring_pos(i, ++k)) = f;
    }

    out.put("", "Write", fname);
    out.put("MEAN FILE trees", "Write", fname);
    out.put("Name     Start   End Years   POy  POcm", "Write", fname);
    for (int i = 1; i <= nc; ++i)
        out.put(row(nam(i), fy(i), ly(i), yr(i), pth(i), pthr(i)), "Write", fname);
    return true;
}

void mean_tree() {
    using namespace detdata;
    std::ifstream in;
    if (!stand::read_open(in, "mean.fil"))
        return;
    {
        // The mean files of an earlier run are replaced only at the entry's second click.
        std::vector<std::string> outputs;
        // A second stream scans the names, so the first one still stands at the first entry for
        // the main loop. Both loops stop after max_series() entries.
        std::ifstream list("mean.fil");
        std::string entry;
        for (int k = 1; k <= max_series() && core::read_line(list, entry); ++k) {
            const std::string file = core::rtrim(core::str_field(entry, 1, 60));
            const std::string mean = mean_name(file);
            // A 60-character name with no '.' among its last seven loses the added m to the cut
            // and equals its input, so it is not offered for replacement.
            if (mean != file)
                outputs.insert(outputs.end(), {mean, mean_pith_name(mean)});
        }
        if (!stand::may_replace(outputs, "(4) Mean tree   (mean.fil)"))
            return;
    }
    stand::OutFile out;
    const std::string fname = "mean.prn";
    if (!out.open(fname, false, "Open"))
        return;
    cf = 1;
    std::string line;
    for (int k = 1; k <= max_series(); ++k) {
        if (!stand::read_line(in, line)) {
            // An ios of -1 counts as the normal end of the list; any other value is reported.
            if (ios != -1)
                stand::io_err("Read", "Mean Tree");
            break;
        }
        const std::string file = core::rtrim(core::str_field(line, 1, 60));
        cnam(1) = file;
        out.put(core::pad(file, 60), "Write", fname);
        empty_store();
        // The && keeps mean_tree1 off a file that could not be read. A false result from either
        // writes no mean or pith file, and the loop goes on to the next entry.
        if (stand::read_rft(file) && mean_tree1(out)) {
            const std::string mean = mean_name(file);
            const std::string pith = mean_pith_name(mean);
            if (!refuse_same(mean, file)) {
                cnam(1) = mean;
                // The store was rebuilt with new series numbers, so tre is numbered afresh, one
                // number per output series.
                for (int i = 1; i <= nc; ++i)
                    tre(i) = i;
                // The mean series and their pith file are put in place together, or neither.
                write_noted({{mean, [](const std::string& f) { stand::write_raw(f, detdata::x); }},
                             {pith, [](const std::string& f) { stand::write_pith(f); }}});
            }
        }
        out.put("", "Write", fname);
    }
    out.close("Write", fname);
}

} // namespace rfigs
