/*
 * Correlates every pair of trees in a group, then correlates the resulting columns with each
 * other, so that trees are compared by how they relate to the rest. The three entry points hand
 * run a variant, which fixes the file, the limits and the form of the report. run detrends the
 * group, takes the index table from sf_table, passes it through corr_stages and ranks the trees by
 * their mean with group A. corr_stages uses pair_corr for both stages, and only the second stage
 * reaches "zzz.prn".
 */
#include "figures/china/tree_corr.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/sf_table.h"
#include "figures/common/study.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr int kBlock = 25; // matrix columns per block

// What sets the three studies apart; run holds the steps they share.
struct TreeCorrVariant {
    const char* file;
    int trees;       // most trees the study takes
    bool from_500;   // rings of the years before 500 left out
    int a_lo, a_hi;  // group A (slot 4)
    bool years;      // rank lines with the first and last year
    bool all_blocks; // blocks while the first column is at most nc (else three: 1-75)
};

constexpr TreeCorrVariant kTreeCorrAll{"../../raw/bbb/Allm.raw", 430, false, 1, 9, false, false};
constexpr TreeCorrVariant kAll500{"../../raw/bbb/Allm.raw", 430, true, 1, 9, true, false};
constexpr TreeCorrVariant kMid{"../../raw/bbb/bbb1/All_Midm.raw", 280, false, 223, 260, true, true};
// The same in all three studies, unlike group A.
constexpr int kBLo = 22, kBHi = 25; // group B (slot 5)

// Column c of a table as a 1-based array.
template <class T> core::Span1<const T> col(const core::Mat1<T>& m, int c) { return {m.column(c), m.rows()}; }

// Count and mean of m(t, i) over the flagged trees t = lo..hi of the store into row i of slot s;
// the mean only with at least two of them.
void group_means(const CorrMatrix& m, int lo, int hi, int s) {
    // A group reaching past the last tree is cut: with 240 trees, 223 to 260 becomes 223 to 240.
    // corr_stages never writes the diagonal, so a tree's match with itself adds nothing to its own
    // group's mean.
    hi = std::min(hi, nc);
    for (int i = 1; i <= nc; ++i) {
        double sum = 0.0;
        int count = 0;
        for (int t = lo; t <= hi; ++t)
            if (m.f(t, i) == 1) {
                sum += m.v(t, i);
                ++count;
            }
        num(i, s) = count;
        crn(i, s) = count > 1 ? sum / count : 0.0;
    }
}

void run(const TreeCorrVariant& v) {
    study::set_path(1, v.file);
    crcsutil::det_default();
    if (!study::read_group(kSet, {v.file}))
        return;
    const std::string name = study::file_part(v.file);
    // Checked before detrending; this return and the one for too many years leave without writing
    // a report.
    if (nc > v.trees) {
        stand::out_err(name + " holds more than " + core::fmt_i(v.trees, 1) + " trees: study not run");
        return;
    }
    sfo = 2;
    idt = 50;
    cf = 1;
    stand::detrend();
    // Can be tested only now, as the length of the chronology comes from the detrending.
    if (cyr(1) > kCorrYears) {
        stand::out_err(name + " gives a chronology of more than " + core::fmt_i(kCorrYears, 1) +
                       " years: study not run");
        return;
    }
    core::Mat1<double> q;
    core::Mat1<int> f;
    sf_table(4, q, f);
    const int n = q.rows();
    // Row j is the year cfy(1) + j - 1, so year 499 is row 500 - cfy(1): a chronology from 401
    // loses rows 1 to 99. One that starts in 500 or later loses none. Clearing the flags is
    // enough, since corr_stages looks at a value only where its flag is 1.
    if (v.from_500)
        for (int i = 1; i <= nc; ++i)
            for (int j = 1; j <= std::min(500 - cfy(1), n); ++j)
                f(j, i) = 0;

    CorrMatrix cor(nc), cor2(nc);
    corr_stages(q, f, cor, cor2);
    group_means(cor2, v.a_lo, v.a_hi, 4);
    group_means(cor2, kBLo, kBHi, 5);
    // The sort works on a copy in slot 6, because slot 4 is still read by tree number in the rank
    // lines. After it, num(r, 6) is the tree at rank r.
    for (int i = 1; i <= nc; ++i)
        crn(i, 6) = crn(i, 4);
    stand::pair_sort(nc, core::Span1<double>(crn.column(6), nc), core::Span1<int>(num.column(6), nc));

    std::vector<std::string> report;
    for (int r = 1; r <= nc; ++r) {
        const int k = num(r, 6);
        std::string line = core::fmt_i(r, 5);
        if (v.years)
            line += core::fmt_i(fy(k), 5) + core::fmt_i(ly(k), 5);
        line += core::pad(core::cut(nam(k), 8), 8) + core::fmt_i(k, 5) + core::fmt_i(num(k, 4), 5) +
                core::fmt_f(crn(k, 4), 8, 3) + core::fmt_i(num(k, 5), 5) + core::fmt_f(crn(k, 5), 8, 3);
        report.push_back(line);
    }
    // With 260 trees the full form starts blocks at 1, 26 and so on to 251, eleven in all; the
    // short form always starts at 1, 26 and 51.
    for (int t0 = 1; v.all_blocks ? t0 <= nc : t0 <= 3 * kBlock; t0 += kBlock) {
        report.push_back("");
        std::string head(4, ' ');
        for (int m = 0; m < kBlock; ++m)
            head += core::fmt_i(t0 + m, 6);
        report.push_back(head);
        for (int i = 1; i <= nc; ++i) {
            std::string line = core::fmt_i(i, 4);
            for (int m = 0; m < kBlock; ++m) {
                const int t = t0 + m;
                // The test against nc comes first, so the matrix is not indexed past its last
                // tree. Blanks of the same width keep the columns aligned.
                line += t <= nc && cor2.f(i, t) == 1 ? core::fmt_f(cor2.v(i, t), 6, 2) : std::string(6, ' ');
            }
            report.push_back(line);
        }
    }
    study::write_lines("zzz.prn", report);
}

} // namespace

void corr_stages(const core::Mat1<double>& q, const core::Mat1<int>& f, CorrMatrix& cor, CorrMatrix& cor2) {
    const int n = q.rows(), nt = q.cols();
    // Each tree's first and last present row, so that a pair walks only its overlap.
    core::Vec1<int> lo(nt, n + 1), hi(nt, 0);
    // A tree without a present row keeps lo = n + 1 and hi = 0, which makes its overlap with any
    // other tree empty.
    for (int i = 1; i <= nt; ++i)
        for (int j = 1; j <= n; ++j)
            if (f(j, i) == 1) {
                lo(i) = std::min(lo(i), j);
                hi(i) = j;
            }
    for (int i = 1; i < nt; ++i)
        for (int t = i + 1; t <= nt; ++t) {
            double r = 0.0;
            // Rows 10 to 200 and 150 to 300 overlap from 150 to 200, 51 rows. The length is only a
            // quick first test: rows inside can be absent, so pair_corr counts again.
            const int a = std::max(lo(i), lo(t)), b = std::min(hi(i), hi(t));
            if (b - a + 1 >= kCorrCommon && pair_corr(col(q, i), col(f, i), col(q, t), col(f, t), a, b, r)) {
                cor.v(t, i) = cor.v(i, t) = r;
                cor.f(t, i) = cor.f(i, t) = 1;
            }
        }
    // Needs the first stage complete, since it walks whole columns of cor. Rows i and t drop out
    // because the diagonal carries no flag, so 40 trees give a pair at most 38 common values. The
    // minimum kCorrCommon here applies to trees, not years.
    for (int i = 1; i < nt; ++i)
        for (int t = i + 1; t <= nt; ++t) {
            double r = 0.0;
            if (pair_corr(col(cor.v, i), col(cor.f, i), col(cor.v, t), col(cor.f, t), 1, nt, r)) {
                cor2.v(t, i) = cor2.v(i, t) = r;
                cor2.f(t, i) = cor2.f(i, t) = 1;
            }
        }
}

// Both means and all sums use only the rows present in both series, which takes two passes. When
// it returns false, out is left as it was.
bool pair_corr(core::Span1<const double> a, core::Span1<const int> fa, core::Span1<const double> b,
               core::Span1<const int> fb, int lo, int hi, double& out) {
    int count = 0;
    double sa = 0.0, sb = 0.0;
    for (int r = lo; r <= hi; ++r)
        if (fa(r) == 1 && fb(r) == 1) {
            ++count;
            sa += a(r);
            sb += b(r);
        }
    if (count < kCorrCommon)
        return false;
    const double ma = sa / count, mb = sb / count;
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (int r = lo; r <= hi; ++r)
        if (fa(r) == 1 && fb(r) == 1) {
            const double da = a(r) - ma, db = b(r) - mb;
            sab += da * db;
            saa += da * da;
            sbb += db * db;
        }
    // A series that is constant over the common rows has no defined correlation, and the division
    // would fail.
    if (saa <= 0.0 || sbb <= 0.0)
        return false;
    out = sab / std::sqrt(saa * sbb);
    return true;
}

// Rank lines without years and the first 75 matrix columns.
void bbb_tcor() { run(kTreeCorrAll); }
// The same file and groups, with rings before the year 500 left out and the years added to the
// rank lines.
void bbb_tcor5() { run(kAll500); }
// A file of its own with a later group A, and the matrix printed for all trees.
void bbb_mcor() { run(kMid); }

} // namespace china
