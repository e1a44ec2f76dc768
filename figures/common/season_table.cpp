/*
 * Fills a table of correlations between the current chronology and seasonal climate means, and
 * maps its values to colours. The main routine first shifts the twelve monthly series in the
 * shared store onto one starting year, which changes the store for later readers too. It then
 * finds the common period, averages each season's months per year and correlates the result with
 * the chronology. A cell's colour comes from its class, and the class from its value in
 * hundredths.
 */
#include "figures/common/season_table.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "series/screen.h"
#include "series/store.h"

namespace study {

namespace {

using namespace detdata;
using core::Ovf;

constexpr double kNoSeason = -999.0;
constexpr int kNoValue = -999;
constexpr int kMinYears = 20;

constexpr int kColours[] = {7, 10, 2, 14, 6, 4, 12, 13, 5};

// Earliest first year, latest and smallest last year of the series k0..k0 + 11.
void file_span(int k0, int& first, int& last, int& shortest) {
    first = mfy(k0);
    last = shortest = mly(k0);
    for (int j = k0 + 1; j <= k0 + 11; ++j) {
        first = std::min(first, mfy(j));
        last = std::max(last, mly(j));
        shortest = std::min(shortest, mly(j));
    }
}

// Moves the series that start after the file's first year F down, so that row r of every
// series of the file stands for the year F + r - 1; one line per series.
void align(int k0, std::vector<std::string>& lines) {
    int f = 0, l = 0, s = 0;
    file_span(k0, f, l, s);
    const int rows = std::min(l - f + 1, kMetYears);
    for (int j = k0; j <= k0 + 11; ++j) {
        if (mfy(j) > f) {
            const int d = mfy(j) - f;
            // Values that would land past row kMetYears are dropped.
            const int n = std::min(myr(j), kMetYears - d);
            // Copying runs from the last row back, because source and target overlap and a forward
            // copy would overwrite rows not yet moved.
            for (int r = n; r >= 1; --r) {
                met(r + d, j) = met(r, j);
                okm(r + d, j) = okm(r, j);
            }
            for (int r = 1; r <= rows; ++r)
                if (r <= d || r > d + n) {
                    met(r, j) = kNoSeason;
                    okm(r, j) = 0;
                }
            mfy(j) = f;
            // A moved series takes the file's last year as its own, so it no longer shortens the
            // common period; its years without data count as missing through okm.
            mly(j) = l;
            myr(j) = rows;
        }
        std::string line =
            core::fmt_i(j, 6, Ovf::stars) + core::fmt_i(f, 6, Ovf::stars) + core::fmt_i(l, 6, Ovf::stars);
        for (int r = 1; r <= 6; ++r)
            line += core::fmt_f(met(r, j), 8, 1, Ovf::stars);
        lines.push_back(line);
    }
}

std::string table_row(int m, const core::Mat1<int>& out) {
    std::string line = mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3);
    // Cells outside the dimensions of out print as 0, so the line keeps its eight columns.
    for (int l = 1; l <= 8; ++l)
        line += core::fmt_i(l <= out.cols() && m <= out.rows() ? out(m, l) : 0, 4, Ovf::stars);
    return line;
}

} // namespace

std::vector<int> season_months(int m, int l) {
    std::vector<int> q;
    for (int j = 0; j < l; ++j)
        q.push_back(m - l / 2 + j);
    return q;
}

int hundredths(double r) { return static_cast<int>(core::nint(100.0 * r)); }

int season_class(int v) {
    // Tested first because -999 / 10 would be clamped to class 1, where negative correlations and
    // values under 20 go. At the other end 100 gives 10 and is held at 8.
    if (v == kNoValue)
        return 0;
    return std::clamp(v / 10, 1, 8);
}

bool seasons(int f, int nm, int nl, core::Mat1<int>& out, std::vector<std::string>& lines, bool tell_span) {
    const int k0 = 12 * f - 11;
    align(k0, lines);

    int fy0 = 0, ly0 = 0, shortest = 0;
    file_span(k0, fy0, ly0, shortest);
    // After align the twelve series start in the same year, so the first one's start serves for
    // all.
    const int first = std::max(cfy(cf), mfy(k0));
    const int last = std::min(cly(cf), shortest);
    const int n = last - first + 1;
    // Returning here also keeps n positive for the arrays below.
    if (n < kMinYears) {
        if (tell_span) {
            std::string span;
            for (int v : {cly(cf), mly(k0), cf, k0})
                span += core::fmt_i(v, 6, Ovf::stars);
            stand::out_err(span);
        }
        stand::out_err("Insufficient data");
        return false;
    }
    const int c0 = first - cfy(cf); // chronology row of year y: c0 + y
    const int m0 = first - mfy(k0); // climate row of year y: m0 + y
    core::Vec1<double> chron(n), value(n), sum(n);
    core::Vec1<int> count(n), ok(n);
    for (int y = 1; y <= n; ++y)
        chron(y) = crn(c0 + y, cf);

    for (int l = 1; l <= nl; ++l)
        for (int m = 1; m <= nm; ++m) {
            sum.fill(0.0);
            count.fill(0);
            auto add = [&](int y, int row, int month) {
                const int k = k0 + month - 1;
                if (okm(row, k) == 1) {
                    sum(y) += met(row, k);
                    ++count(y);
                }
            };
            for (int q : season_months(m, l)) {
                if (q < 1) {
                    for (int y = 2; y <= n; ++y)
                        add(y, m0 + y - 1, q + 12);
                    // The mark must outlast the months still to be added: with m 1 and l 3 the
                    // count ends at -20 + 2 = -18 at most, so year 1 stays invalid.
                    count(1) = -20;
                } else if (q <= 12) {
                    for (int y = 1; y <= n; ++y)
                        add(y, m0 + y, q);
                } else {
                    for (int y = 1; y <= n - 1; ++y)
                        add(y, m0 + y + 1, q - 12);
                    // Set after the loop, so it replaces whatever the season's earlier months
                    // counted in the last year.
                    count(n) = -20;
                }
            }
            for (int y = 1; y <= n; ++y) {
                const bool valid = count(y) > 0;
                value(y) = valid ? sum(y) / count(y) : 0.0;
                ok(y) = valid && okc(c0 + y, cf) == 1 ? 1 : 0;
            }
            double r = 0.0;
            int flag = 0;
            stand::covmiss(chron, value, ok, n, r, flag);
            out(m, l) = flag == 1 ? hundredths(r) : kNoValue;
        }

    lines.push_back("");
    for (int m = 1; m <= 12; ++m)
        lines.push_back(table_row(m, out));
    return true;
}

int season_colour(int k) { return kColours[std::clamp(k, 0, 8)]; }

} // namespace study
