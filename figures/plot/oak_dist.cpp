// How the trees of one oak site share their common signal in 1900-1950: each tree's 30-year
// spline indices divided by the site chronology, the correlation matrix of the trees covering the
// period and the correlations between its columns, then their principal components (the
// component report goes to "Journal.prn").
//
// "oak_dist.prn": (I5," Cores,",I7," rings, ",A60) series, rings of the pool, file name; per
// chosen tree (I3,40I4) its place and 100 r + 100 for columns 1..30 of the correlation matrix; an
// empty line; the same for the column correlations; (2I5) the chosen trees + 1; per year
// 1900-2000 (2I5) the year and the sample depth of the current slot (0 outside its years).
#include <algorithm>
#include <string>
#include <vector>

#include "compare/chrondata.h"
#include "compare/pcomp.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/study.h"
#include "figures/plot/divergence.h"
#include "figures/plot/plot.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"
#include "utils/settings.h"

namespace plot {

using namespace detdata;

namespace {

constexpr int kOakDistFirst = 1900, kLast = 1950, kYears = kLast - kOakDistFirst + 1;
constexpr int kDepthLast = 2000;
constexpr int kMatrixColumns = 30;

// One matrix line: the place, then 100 m(i, k) + 100 for k = 1..30.
std::string matrix_line(const core::Mat1<double>& m, int i) {
    std::string line = core::fmt_i(i, 3);
    for (int k = 1; k <= kMatrixColumns; ++k)
        line += core::fmt_i(core::nint(100.0 * m(i, k)) + 100, 4);
    return line;
}

} // namespace

void pc_div(int first, int last) {
    const int n = last - first + 1;
    if (n < 1 || n > kMetYears || chs < 1 || chs > kPcTrees) {
        core::message("Principal components: " + std::to_string(chs) + " trees over " + std::to_string(n) +
                      " years is more than the climate store holds");
        return;
    }
    botlin = 1;
    mcf = chs;
    mfil = std::min(chs, kMetFiles); // the file-name table holds kMetFiles names
    met.fill(0.0);
    okm.fill(1);
    for (int k = 1; k <= kMetSeries; ++k) {
        mfy(k) = first;
        mly(k) = last;
        myr(k) = n;
        mnam(k).clear();
    }
    fm = first;
    lm = last;
    chrondata::rgfy = first;
    chrondata::rgly = last;
    for (int k = 1; k <= chs; ++k) {
        const int i = chc(k);
        mnam(k) = core::rtrim(core::cut(nam(i), 12));
        chc(k) = k;
        for (int y = 1; y <= n; ++y)
            met(y, k) = ax(ad(i) + first + y - 1 - fy(i));
    }
    journal = 1;
    chron::pc_calc();
}

void pc_oak() {
    pc_div(kOakDistFirst, kLast);
    chs = 1;
    chc(1) = 1;
}

void oak_dist() {
    crcsutil::det_default();
    idt = 30;
    const std::string name = cf >= 1 && cf <= kListCap ? cnam(cf) : std::string();
    if (!study::read_group(kSet, std::vector<std::string>{core::rtrim(name)}))
        return;
    stand::detrend();

    // Chronology-relative indices: the site chronology where it rests on two trees or more.
    const int rows = std::clamp(xyr, 0, kYearCap);
    for (int i = 1; i <= nc; ++i)
        for (int r = 1; r <= yr(i); ++r) {
            const int t = fy(i) - cfy(cf) + r, p = ring_pos(i, r);
            const bool relative = t >= 1 && t <= rows && xnum(t, 12) >= 2 && xcrn(t, 12) != 0.0;
            ax(p) = relative ? dx(p) / xcrn(t, 12) : dx(p);
        }

    chs = 0;
    for (int i = 1; i <= nc; ++i)
        if (fy(i) <= kOakDistFirst && ly(i) >= kLast) {
            if (chs == kPcTrees) {
                core::message("Oak distribution: more than " + std::to_string(kPcTrees) +
                              " trees cover 1900-1950 - study ended");
                chs = 1;
                chc(1) = 1;
                return;
            }
            chc(++chs) = i;
        }

    using chrondata::xte;
    using chrondata::xtt;
    xtt.fill(0.0);
    xte.fill(0.0);
    const auto tree = [](int k) {
        return core::Span1<const double>(ax, ad(chc(k)) + kOakDistFirst - fy(chc(k)), kYears);
    };
    for (int i = 1; i <= chs; ++i)
        for (int j = i + 1; j <= chs; ++j) {
            stand::cov(tree(i), tree(j), kYears, xtt(i, j));
            xtt(j, i) = xtt(i, j);
        }
    for (int i = 1; i <= chs; ++i)
        for (int j = i + 1; j <= chs; ++j) {
            stand::cov(core::Span1<const double>(xtt.column(i), chs),
                       core::Span1<const double>(xtt.column(j), chs), chs, xte(i, j));
            xte(j, i) = xte(i, j);
        }

    std::vector<std::string> lines{core::fmt_i(nc, 5) + " Cores," + core::fmt_i(pool_used(), 7) + " rings, " +
                                   core::pad(core::cut(name, 60), 60)};
    for (int i = 1; i <= chs; ++i)
        lines.push_back(matrix_line(xtt, i));
    lines.emplace_back();
    for (int i = 1; i <= chs; ++i)
        lines.push_back(matrix_line(xte, i));
    lines.push_back(core::fmt_i(chs + 1, 5));
    for (int y = kOakDistFirst; y <= kDepthLast; ++y) {
        const int t = y - cfy(cf) + 1;
        const bool in = t >= 1 && t <= std::min(cyr(cf), kYearCap);
        lines.push_back(core::fmt_i(y, 5) + core::fmt_i(in ? num(t, cf) : 0, 5));
    }
    study::write_lines("oak_dist.prn", lines);
    if (chs > 0)
        pc_oak();
    chs = 1;
    chc(1) = 1;
}

} // namespace plot
