/*
 * Sorts the trees of one merged ring-width file into 3 to 10 clusters by k-means and writes the
 * result as text. bbb_clus reads the file, detrends it and hands the tree count to kmeansc, which
 * builds one table of values and present flags and runs kmeans on it once per k. Centroids and
 * member counts live in the shared store arrays crn and num, so each run overwrites the centroids
 * of the one before. Only the memberships of every k survive, in higher columns of num, from which
 * the closing table is printed.
 */
#include "figures/china/clusters.h"

#include <algorithm>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/sf_table.h"
#include "figures/common/study.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr const char* kMerged = "../../raw/bbb/Allm.raw";
constexpr int kFirstK = 3, kLastK = 10;

// Rows lo(i)..hi(i) of each tree: from its first to its last present row (lo > hi when none), so
// that the distances walk a tree's own span only.
struct Spans {
    core::Vec1<int> lo, hi;
};

// Sum of squared differences of tree i's present values from the centroid in slot s.
double distance(const Spans& sp, int i, int s, const core::Mat1<int>& p, const core::Mat1<double>& x) {
    // The sum is not divided by the number of rows, and a row where slot s has no member counts
    // the tree's full square, since the centroid there is 0.
    double d = 0.0;
    for (int j = sp.lo(i); j <= sp.hi(i); ++j)
        if (p(j, i) == 1) {
            const double e = x(j, i) - crn(j, s);
            d += e * e;
        }
    return d;
}

std::string totals(double s, double d) {
    return "  Clene" + core::fmt_f(s, 10, 2) + " sumf" + core::fmt_f(d, 10, 2);
}

} // namespace

void kmeans(int n, int nt, int k, int max_pass, int& pass, const core::Mat1<int>& p,
            const core::Mat1<double>& x, core::Vec1<int>& m, std::vector<std::string>& log) {
    core::Vec1<int> present(nt);
    // lo starts past the end and hi at 0, so a tree without present rows gets an empty span and
    // distance 0.
    Spans sp{core::Vec1<int>(nt, n + 1), core::Vec1<int>(nt, 0)};
    core::Vec1<double> dist(nt), total(k);
    auto sum_of = [](const core::Vec1<double>& v) {
        double s = 0.0;
        for (int i = 1; i <= v.size(); ++i)
            s += v(i);
        return s;
    };
    for (int g = 1; g <= k; ++g)
        for (int j = 1; j <= n; ++j) {
            // The slots still hold the centroids of the previous k.
            crn(j, g + 2) = 0.0;
            num(j, g + 2) = 0;
        }
    // Start partition, and its centroids.
    for (int i = 1; i <= nt; ++i) {
        m(i) = i % k + 1;
        const int s = m(i) + 2;
        for (int j = 1; j <= n; ++j)
            if (p(j, i) == 1) {
                ++present(i);
                sp.lo(i) = std::min(sp.lo(i), j);
                sp.hi(i) = j;
                crn(j, s) += x(j, i);
                num(j, s) += 1;
            }
    }
    // A count of 1 needs no division, and a count of 0 leaves the centroid at 0.
    for (int g = 1; g <= k; ++g)
        for (int j = 1; j <= n; ++j)
            if (num(j, g + 2) > 1)
                crn(j, g + 2) /= num(j, g + 2);
    for (int i = 1; i <= nt; ++i) {
        dist(i) = distance(sp, i, m(i) + 2, p, x);
        total(m(i)) += dist(i);
    }
    log.push_back(std::string(17, ' ') + totals(sum_of(total), sum_of(dist)));

    for (pass = 1; pass <= max_pass; ++pass) {
        int moves = 0;
        for (int i = 1; i <= nt; ++i) {
            const int a = m(i);
            // The counts include tree i itself, so their sum over its rows is at least present(i).
            // With three rows and counts 1, 2, 1 the sum is 4 > 3, so it has company in one row. A
            // tree with no rows gives 0 <= 0 and is skipped too.
            int shared = 0;
            for (int j = sp.lo(i); j <= sp.hi(i); ++j)
                if (p(j, i) == 1)
                    shared += num(j, a + 2);
            if (shared <= present(i))
                continue; // alone in its cluster in every row it has
            int b = a;
            double dmin = dist(i);
            for (int g = 1; g <= k; ++g) {
                if (g == a)
                    continue;
                const double d = distance(sp, i, g + 2, p, x);
                if (d < dmin) {
                    dmin = d;
                    b = g;
                }
            }
            if (b == a)
                continue;
            // Move tree i from a to b: both centroids as sums, changed by the tree, divided again.
            const int sa = a + 2, sb = b + 2;
            // Mean times count gives back the sum: a mean of 1 over values 0 and 2 is 2, and
            // taking out the 0 leaves 2 / 1 = 2.
            for (int j = 1; j <= n; ++j) {
                double va = crn(j, sa) * num(j, sa), vb = crn(j, sb) * num(j, sb);
                if (p(j, i) == 1) {
                    va -= x(j, i);
                    num(j, sa) -= 1;
                    vb += x(j, i);
                    num(j, sb) += 1;
                }
                crn(j, sa) = num(j, sa) > 0 ? va / num(j, sa) : va;
                crn(j, sb) = num(j, sb) > 0 ? vb / num(j, sb) : vb;
            }
            m(i) = b;
            // Only clusters a and b changed, so only their members need new distances. Later trees
            // in this pass compare against dist(i), which must therefore be current.
            total(a) = 0.0;
            total(b) = 0.0;
            for (int t = 1; t <= nt; ++t)
                if (m(t) == a || m(t) == b) {
                    dist(t) = distance(sp, t, m(t) + 2, p, x);
                    total(m(t)) += dist(t);
                }
            ++moves;
        }
        log.push_back(core::fmt_i(pass, 4) + "  Swapped" + core::fmt_i(moves, 4) +
                      totals(sum_of(total), sum_of(dist)));
        // Without a move the next pass would see the same centroids and change nothing.
        if (moves == 0)
            break;
    }
    // Running out of passes leaves the counter at max_pass + 1.
    pass = std::min(pass, max_pass);
}

void kmeansc(int n, int nt, std::vector<std::string>& report) {
    core::Mat1<double> x;
    core::Mat1<int> p;
    sf_table(3, x, p);
    n = std::min(n, x.rows());
    nt = std::min(nt, x.cols());
    core::Vec1<int> m(nt);
    for (int k = kFirstK; k <= kLastK; ++k) {
        int pass = 0;
        kmeans(n, nt, k, kMaxPasses, pass, p, x, m, report);
        // Columns 20 to 27 lie clear of the centroid slots, which reach 12 at k = 10.
        for (int i = 1; i <= nt; ++i)
            num(i, k + 17) = m(i);
    }
    report.push_back("");
    std::string head(14, ' ');
    for (int k = kFirstK; k <= kLastK; ++k)
        head += core::fmt_i(k, 5);
    report.push_back(head);
    for (int i = 1; i <= nt; ++i) {
        std::string line = core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(i, 4) + "  ";
        for (int k = kFirstK; k <= kLastK; ++k)
            line += core::fmt_i(num(i, k + 17), 5);
        report.push_back(line);
    }
}

void bbb_clus() {
    study::set_path(1, kMerged);
    crcsutil::det_default();
    if (!study::read_group(kSet, {kMerged}))
        return;
    // Tree numbers serve as row indices of num when memberships are stored, hence the limit.
    if (nc > kYearCap) {
        stand::out_err(study::file_part(kMerged) + " holds more than " + core::fmt_i(kYearCap, 1) +
                       " trees: clusters not run");
        return;
    }
    sfo = 2;
    idt = 50;
    cf = 1;
    stand::detrend();
    std::vector<std::string> report;
    kmeansc(cyr(1), nc, report);
    study::write_lines("zzz.prn", report);
}

} // namespace china
