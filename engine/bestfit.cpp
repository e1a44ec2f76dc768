// Best-fit chronology and best-fit tree (see bestfit.h).
#include "engine/bestfit.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/row.h"
#include "core/whole_file.h"
#include "series/file_data.h"
#include "series/options.h"
#include "series/store.h"

namespace stand {

namespace {

using namespace detdata;
using core::Span1;
using core::Vec1;

// Members sharing data, joined into systems of their own (union by halving paths).
class Links {
  public:
    explicit Links(int k) : up_(k) {
        for (int i = 1; i <= k; ++i)
            up_(i) = i;
    }
    int root(int i) {
        while (up_(i) != i) {
            up_(i) = up_(up_(i));
            i = up_(i);
        }
        return i;
    }
    void join(int i, int j) {
        const int a = root(i), b = root(j);
        if (a != b)
            up_(std::max(a, b)) = std::min(a, b);
    }

  private:
    Vec1<int> up_;
};

// Solves the best-fit system of members 1..K into x. n(k) is the usable count of member k
// (0: not in any system) and links joins the members that share data. Each system of m + 1
// members is built by build(loc, m, t): loc(k) is the place 0..m-1 of an unknown member k, m for
// the member fixed at 1 (the last) and -1 outside the system; column loc(k) of t, (m + 1) x m
// and zero on entry, receives equation k: a_kk in row loc(k), -b_kl in row loc(l).
// Row m thus holds minus the right-hand sides.
template <class Build>
void solve_system(int K, const Vec1<double>& n, Links& links, Build build, Span1<double> x) {
    for (int k = 1; k <= K; ++k)
        x(k) = 1.0;
    // Members of each system in ascending order, through a list per root.
    Vec1<int> first(K), next(K), last(K), size(K), loc(K, -1);
    for (int k = K; k >= 1; --k) {
        if (!(n(k) > 0.0))
            continue;
        const int r = links.root(k);
        next(k) = first(r);
        first(r) = k;
        if (size(r)++ == 0)
            last(r) = k;
    }
    for (int r = 1; r <= K; ++r) {
        const int m = size(r) - 1; // unknowns: every member but the last, which is fixed at 1
        if (m < 1)
            continue;
        int c = 0;
        for (int k = first(r); k != 0; k = next(k))
            loc(k) = k == last(r) ? m : c++;
        Eigen::MatrixXd t = Eigen::MatrixXd::Zero(m + 1, m);
        build(loc, m, t);
        const Eigen::VectorXd rhs = -t.row(m).transpose();
        // t holds the system transposed, one equation per column: solve with its transpose.
        Eigen::Ref<Eigen::MatrixXd> top(t.topRows(m)); // factorised in place
        Eigen::PartialPivLU<Eigen::Ref<Eigen::MatrixXd>> lu(top);
        const Eigen::VectorXd y = lu.transpose().solve(rhs);
        auto factor = [&](int k) { return loc(k) == m ? 1.0 : y(loc(k)); };
        double sn = 0.0, snx = 0.0;
        for (int k = first(r); k != 0; k = next(k)) {
            sn += n(k);
            snx += n(k) * factor(k);
        }
        // A singular system (a zero pivot) has no finite solution, and factors that do not
        // weigh up to a positive level cannot be normalised: the members keep 1.
        if (!(snx > 0.0) || !std::isfinite(snx)) {
            for (int k = first(r); k != 0; k = next(k))
                loc(k) = -1;
            continue;
        }
        for (int k = first(r); k != 0; k = next(k))
            x(k) = factor(k) * (sn / snx);
        for (int k = first(r); k != 0; k = next(k))
            loc(k) = -1;
    }
}

// The report's fields: 3-column integer, 8.1 and 10.6 reals, asterisks when too wide.
std::string report_line(int g, double count, const double (&v)[6]) {
    std::string s = core::fmt_i(g, 3, core::Ovf::stars) + core::fmt_f(count, 8, 1, core::Ovf::stars);
    for (double d : v)
        s += core::fmt_f(d, 10, 6, core::Ovf::stars);
    return s;
}

// Writes the text to "zzz.prn", replacing it; a failure is told as the I/O error box tells it.
void write_report(const std::string& text) {
    const char* name = "zzz.prn";
    if ((ios = core::may_write(name)) != 0) {
        core::message(core::io_error_text("Open ", name, ios));
        return;
    }
    bool existed = false;
    if ((ios = core::write_whole(name, text, false, existed)) != 0) {
        if (ios != EBUSY) { // refused for another save: said by the save
            core::message(core::io_error_text("Write ", name, ios));
            core::message(core::kept_text(name, existed));
        }
        return;
    }
    stand::note_written(name);
}

} // namespace

namespace detail {

void bestfit_solve(const core::Mat1<double>& coef, Span1<const double> n, Span1<double> x) {
    const int K = coef.rows();
    Vec1<double> cnt(K);
    Links links(K);
    for (int k = 1; k <= K; ++k) {
        cnt(k) = n(k);
        for (int l = k + 1; l <= K; ++l)
            if (coef(k, l) != 0.0 || coef(l, k) != 0.0)
                links.join(k, l);
    }
    solve_system(
        K, cnt, links,
        [&](const Vec1<int>& loc, int m, Eigen::MatrixXd& t) {
            for (int k = 1; k <= K; ++k) {
                if (loc(k) < 0 || loc(k) == m)
                    continue;
                for (int l = 1; l <= K; ++l)
                    if (loc(l) >= 0)
                        t(loc(l), loc(k)) += l == k ? coef(k, k) : -coef(k, l);
            }
        },
        x);
}

} // namespace detail

void bestfit_crn() {
    const int G = std::clamp(cur, 0, kCols - 1);
    const int Y = std::clamp(xyr, 0, kYearCap);
    auto usable = [&](int p, int g) { return xnum(p, g) > 0 && ccnt(p) > 1; };
    auto w = [&](int p) { return static_cast<double>(ccnt(p) - 1); };

    // Each group to mean 1 over its usable years; a group without them (or without a positive
    // sum) keeps its level and leaves the system.
    Vec1<double> cnt(kCols), f(kCols), a(kCols), x(kCols);
    for (int g = 1; g <= G; ++g) {
        double s = 0.0;
        for (int p = 1; p <= Y; ++p)
            if (usable(p, g)) {
                cnt(g) += 1.0;
                s += xcrn(p, g);
            }
        f(g) = 1.0;
        if (cnt(g) > 0.0 && s > 0.0)
            f(g) = cnt(g) / s;
        else
            cnt(g) = 0.0;
        for (int p = 1; p <= Y; ++p)
            xcrn(p, g) *= f(g);
    }
    const bool weighted = bfc == 5;
    core::Mat1<double> coef(G, G);
    for (int g = 1; g <= G; ++g) {
        if (!(cnt(g) > 0.0))
            continue;
        for (int p = 1; p <= Y; ++p) {
            if (!usable(p, g))
                continue;
            coef(g, g) += weighted ? w(p) * xcrn(p, g) : xcrn(p, g);
            for (int h = 1; h <= G; ++h)
                if (h != g && cnt(h) > 0.0 && usable(p, h))
                    coef(g, h) += weighted ? xcrn(p, h) : xcrn(p, h) / w(p);
        }
    }
    Vec1<double> n(kCols);
    for (int g = 1; g <= G; ++g)
        n(g) = cnt(g);
    detail::bestfit_solve(coef, Span1<const double>(n, 1, G), Span1<double>(x, 1, G));

    for (int g = 1; g <= G; ++g) {
        f(g) *= x(g);
        for (int p = 1; p <= Y; ++p)
            xcrn(p, g) *= x(g);
    }
    for (int p = 1; p <= Y; ++p) {
        double s = 0.0;
        for (int g = 1; g <= G; ++g)
            if (cok(p, g) == 1)
                s += xcrn(p, g);
        xcrn(p, 12) = cok(p, 12) == 1 && ccnt(p) > 0 ? s / ccnt(p) : 0.0;
    }
    for (int i = 1; i <= nc; ++i) {
        const int g = trm(i);
        if (g < 1 || g > G)
            continue;
        auto d = rings(dx, i);
        for (int k = 1; k <= d.size(); ++k)
            d(k) *= f(g);
    }

    std::string text = "CRN   Count  Mean Adj    BFmean     Mean   CRN Mean    Wt BFM   Wt Mean\n";
    for (int g = 1; g <= G; ++g) {
        double sg = 0.0, sc = 0.0, sw = 0.0, swg = 0.0, swc = 0.0;
        for (int p = 1; p <= Y; ++p)
            if (usable(p, g)) {
                sg += xcrn(p, g);
                sc += xcrn(p, 12);
                sw += w(p);
                swg += w(p) * xcrn(p, g);
                swc += w(p) * xcrn(p, 12);
            }
        const double m = cnt(g) > 0.0 ? cnt(g) : 0.0;
        const double v[6] = {f(g),
                             x(g),
                             m > 0 ? sg / m : 0.0,
                             m > 0 ? sc / m : 0.0,
                             sw > 0 ? swg / sw : 0.0,
                             sw > 0 ? swc / sw : 0.0};
        text += report_line(g, cnt(g), v) + "\n";
    }
    text += "\n";
    write_report(text);
}

void bestfit_tree() {
    const int N = std::max(nc, 0);
    const int Y = std::clamp(xyr, 0, kYearCap);
    auto usable = [&](int p) { return p >= 1 && p <= Y && xnum(p, 12) > 1; };
    auto w = [&](int p) { return static_cast<double>(xnum(p, 12) - 1); }; // at least 1 where usable
    auto row_of = [&](int i, int k) { return core::row(fy(i) + k - 1, xfy, kYearCap); };

    // Usable count and mean index of every tree; a tree without them leaves the system.
    Vec1<double> n(std::max(N, 1)), m(std::max(N, 1));
    for (int i = 1; i <= N; ++i) {
        const auto d = rings(dx, i);
        const auto ok = rings(xok, i);
        double s = 0.0;
        for (int k = 1; k <= d.size(); ++k)
            if (ok(k) == 1 && usable(row_of(i, k))) {
                n(i) += 1.0;
                s += d(k);
            }
        m(i) = n(i) > 0.0 ? s / n(i) : 0.0;
        if (m(i) == 0.0 || !std::isfinite(m(i)))
            n(i) = 0.0;
    }

    // The mean-scaled indices of each usable year, tree by tree: entries start(p) ..
    // start(p + 1) - 1 of who and val.
    Vec1<int> start(Y + 1);
    for (int i = 1; i <= N; ++i) {
        if (!(n(i) > 0.0))
            continue;
        const auto ok = rings(xok, i);
        for (int k = 1; k <= ok.size(); ++k)
            if (const int p = row_of(i, k); ok(k) == 1 && usable(p))
                ++start(p);
    }
    int total = 0;
    for (int p = 1; p <= Y; ++p) {
        const int c = start(p);
        start(p) = total + 1;
        total += c;
    }
    start(Y + 1) = total + 1;
    Vec1<int> who(std::max(total, 1)), fill(Y + 1);
    Vec1<double> val(std::max(total, 1));
    for (int p = 1; p <= Y; ++p)
        fill(p) = start(p);
    Links links(std::max(N, 1));
    for (int i = 1; i <= N; ++i) {
        if (!(n(i) > 0.0))
            continue;
        const auto d = rings(dx, i);
        const auto ok = rings(xok, i);
        for (int k = 1; k <= d.size(); ++k) {
            const int p = row_of(i, k);
            if (ok(k) != 1 || !usable(p))
                continue;
            who(fill(p)) = i;
            val(fill(p)) = d(k) / (w(p) * m(i));
            ++fill(p);
        }
    }
    for (int p = 1; p <= Y; ++p)
        for (int e = start(p) + 1; e < start(p + 1); ++e)
            links.join(who(start(p)), who(e));

    // Equation i: n_i in its own row, minus the scaled indices of every tree present in each
    // of its usable years in theirs (its own one added back). Each year's trees belong to one
    // system, so their places are looked up once per year.
    Vec1<int> place(std::max(total, 1));
    Vec1<double> x(std::max(N, 1));
    solve_system(
        N, n, links,
        [&](const Vec1<int>& loc, int msys, Eigen::MatrixXd& t) {
            for (int i = 1; i <= N; ++i) {
                if (loc(i) < 0 || loc(i) == msys)
                    continue;
                double* col = t.data() + static_cast<std::ptrdiff_t>(loc(i)) * (msys + 1);
                double own = n(i);
                const auto d = rings(dx, i);
                const auto ok = rings(xok, i);
                for (int k = 1; k <= d.size(); ++k) {
                    const int p = row_of(i, k);
                    if (ok(k) != 1 || !usable(p))
                        continue;
                    const int e0 = start(p), e1 = start(p + 1);
                    if (place(e0) == 0)
                        for (int e = e0; e < e1; ++e)
                            place(e) = loc(who(e)) + 1;
                    const int* pl = &place(e0);
                    const double* v = &val(e0);
                    for (int e = 0; e < e1 - e0; ++e)
                        col[pl[e] - 1] -= v[e];
                    own += d(k) / (w(p) * m(i));
                }
                col[loc(i)] += own;
            }
        },
        Span1<double>(x, 1, N));

    for (int i = 1; i <= N; ++i) {
        const double factor = n(i) > 0.0 ? x(i) / m(i) : 1.0;
        auto d = rings(dx, i);
        for (int k = 1; k <= d.size(); ++k)
            d(k) *= factor;
        bfdx(i) = factor;
    }
}

} // namespace stand
