#include "crossdater/reports.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "core/whole_file.h"
#include "crossdater/correl.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "series/warn.h"

namespace vimoutil {

namespace {

constexpr int kTableSegs = 24; // segments per table of "Corr.prn"
constexpr int kRepPage = 50;   // cores per page of "Stats.prn"

// floor(a / b) for b > 0.
int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// A report is made in memory and written whole at close_out (core::write_whole): a failure
// leaves the earlier report as it was.
// Whether the report may be written; the error box labelled `label` when not.
bool open_out(std::ostringstream& out, const std::string& name, std::string_view label) {
    out.str("");
    vimodata::ios = core::may_write(name);
    if (vimodata::ios == 0)
        return true;
    io_err(label, name);
    return false;
}

// Writes the report and says what it holds (`said`); a failed write shows the error box labelled
// "WRITE" and that the earlier file is kept instead.
void close_out(std::ostringstream& out, const std::string& name, const std::string& said) {
    bool existed = false;
    vimodata::ios = core::write_whole(name, out.str(), false, existed);
    if (vimodata::ios != 0) {
        if (vimodata::ios != EBUSY) { // refused for another save: said by the save
            io_err("WRITE", name);
            core::message(core::kept_text(name, existed));
        }
        return;
    }
    stand::note_saved(name);
    core::message(said);
}

std::string f52(double v) { return core::fmt_f(v, 5, 2); }

// A year in 5 columns after text or another year: a year before -999 fills all five and takes
// a sixth for the blank that keeps it apart.
std::string year5(int y) { return core::fmt_i(y, y < -999 ? 6 : 5); }

// A table's cell widened to `width` columns (right-aligned).
std::string widen(const std::string& cell, int width) {
    return std::string(static_cast<std::size_t>(std::max(0, width - static_cast<int>(cell.size()))), ' ') +
           cell;
}

} // namespace

std::string corr_cell(double r) {
    const double v = core::round_dec(r, 2);
    if (v >= 1.0)
        return " 1.00";
    if (v <= -1.0)
        return "-1.00";
    const int hundredths = static_cast<int>(std::lround(std::abs(v) * 100.0)); // 0 to 99
    char cell[32];
    std::snprintf(cell, sizeof cell, " %c.%02d", v < 0.0 && hundredths != 0 ? '-' : ' ', hundredths);
    return cell;
}

void cor_report() {
    using namespace vimodata;
    const std::string file = "Corr.prn";
    if (!stand::may_replace(file, "Corr Rep"))
        return;
    std::ostringstream out;
    if (!open_out(out, file, "Open "))
        return;
    const int c = cf;
    out << " Correlation tables from" << year5(cfy(c)) << " to" << year5(cly(c)) << " for "
        << core::pad(cnam(c), kLabel) << '\n';

    // Replicated years Y1 .. Y2: the first and last of depth above 1.
    int y1 = 0, y2 = -1;
    for (int j = 1; j <= cyr(c); ++j) {
        if (num(j, c) > 1) {
            if (y2 < y1)
                y1 = cfy(c) + j - 1;
            y2 = cfy(c) + j - 1;
        }
    }
    const std::string said =
        "Saved " + file + ": correlations with the chronology of " + core::rtrim(cnam(c));
    if (y2 < y1) {
        close_out(out, file, said + " (no year of more than one core)");
        return;
    }
    // Per year of the chronology: S = n x value and D = n - 1, the depth n taken as at least 2.
    auto row = [&](int year) { return year - cfy(c) + 1; };
    auto depth = [&](int year) { return std::max(num(row(year), c), 2); };

    const int a = olap * floor_div(y1, olap);
    const int bb = olap * (floor_div(y2 - 1, olap) + 1) - 1;
    const int nseg = bb - a + 1 >= seg ? (bb - a + 1 - seg) / olap + 1 : 0;

    const int own = nc + c;            // the current file's own chronology is not compared with itself
    const int last = std::max(nd, nc); // the cores, then the chronologies of the list
    core::Vec1<double> ssum(std::max(last, 1)); // by series
    core::Vec1<int> scnt(std::max(last, 1));
    core::Mat1<double> corr(std::max(last, 1), kTableSegs);
    core::Mat1<int> valid(std::max(last, 1), kTableSegs);
    core::Vec1<double> ref(kYears); // the reference of one segment, year w1 at 1

    for (int t = 0; nseg > 0 && t <= (nseg - 1) / kTableSegs; ++t) {
        const int t1 = a + kTableSegs * olap * t;
        const int t2 = std::min(bb, t1 + seg + (kTableSegs - 1) * olap - 1);
        const int nt = (t2 - t1 + 1 - seg) / olap + 1;
        valid.fill(0);
        core::Vec1<double> segsum(kTableSegs); // by segment of the table
        core::Vec1<int> segcnt(kTableSegs);

        for (int k = 1; k <= last; ++k) {
            if (k == own)
                continue;
            if (std::min({t2, ly(k), y2}) - std::max({t1, fy(k), y1}) <= olap)
                continue;
            for (int j = 1; j <= nt; ++j) {
                const int s = t1 + (j - 1) * olap, e = s + seg - 1;
                int w1 = std::max({s, fy(k), y1}), w2 = std::min({e, ly(k), y2});
                if (w2 - w1 <= olap)
                    continue;
                // A series starting or ending inside the segment gets seg years inside it where it can.
                if (s < w1)
                    w2 = std::min({w1 + seg - 1, ly(k), y2});
                else if (w2 < e)
                    w1 = std::max({w2 - seg + 1, fy(k), y1});
                const int m = w2 - w1 + 1;
                const int p = ring_pos(k, w1 - fy(k) + 1);
                for (int yv = w1; yv <= w2; ++yv) {
                    const int r = row(yv);
                    const int i = yv - w1 + 1;
                    if (k <= nc) // leave-one-out chronology
                        ref(i) = (depth(yv) * crn(r, c) - ax(p + yv - w1)) / std::max(depth(yv) - 1, 1);
                    else
                        ref(i) = crn(r, c);
                }
                double rv = 0.0;
                int ok = 0;
                covmiss(core::Span1<const double>(ax, p, m), core::Span1<const double>(ref, 1, m),
                        core::Span1<const int>(xok, p, m), m, rv, ok);
                if (ok == 0)
                    continue;
                corr(k, j) = rv;
                valid(k, j) = 1;
                ssum(k) += rv;
                ++scnt(k);
                if (k <= nc) {
                    segsum(j) += rv;
                    ++segcnt(j);
                }
            }
        }

        // Columns of 5, or of 6 in a table whose years reach before -999 so that they stay apart.
        const int w = t1 < -999 ? 6 : 5;
        auto cell = [w](const std::string& text) { return widen(text, w); };
        out << '\n' << "Year     ";
        for (int j = 1; j <= nt; ++j)
            out << core::fmt_i(t1 + (j - 1) * olap, w);
        out << "  Mean\n"
            << "To       ";
        for (int j = 1; j <= nt; ++j)
            out << core::fmt_i(t1 + (j - 1) * olap + seg - 1, w);
        out << "  Core\n";
        auto series_line = [&](int k) {
            bool any = false;
            for (int j = 1; j <= nt; ++j)
                any = any || valid(k, j) != 0;
            if (!any)
                return;
            out << core::pad(nam(k), kId) << ' ';
            for (int j = 1; j <= nt; ++j)
                out << cell(valid(k, j) != 0 ? corr_cell(corr(k, j)) : std::string(5, ' '));
            out << ' ' << corr_cell(ssum(k) / scnt(k)) << '\n';
        };
        for (int k = 1; k <= nc; ++k)
            if (k != own)
                series_line(k);
        out << '\n' << "Means    ";
        double all = 0.0;
        int nall = 0;
        for (int j = 1; j <= nt; ++j) {
            out << cell(f52(segcnt(j) > 0 ? segsum(j) / segcnt(j) : 0.0));
            all += segsum(j);
            nall += segcnt(j);
        }
        out << ' ' << f52(nall > 0 ? all / nall : 0.0) << '\n' << '\n';
        for (int k = nc + 1; k <= last; ++k)
            if (k != own)
                series_line(k);
    }
    if (nseg == 0) {
        close_out(out, file,
                  said + " (no table: the segment of " + std::to_string(seg) +
                      " years is longer than the years " + std::to_string(a) + " to " + std::to_string(bb) +
                      ")");
        return;
    }
    close_out(out, file, said);
}

void stats_rep() {
    using namespace vimodata;
    const std::string file = "Stats.prn";
    if (!stand::may_replace(file, "Stats Rep"))
        return;
    std::ostringstream out;
    if (!open_out(out, file, "Open"))
        return;
    out << " Stats report for " << core::pad(cnam(cf), kLabel) << '\n';
    core::Vec1<double> rc(std::max(nc, 1)), rr(std::max(nc, 1));
    double cmean = 0.0, rmean = 0.0;
    cbar(rc, cmean);
    rbar(rr, rmean);

    double rings_total = 0.0, width_total = 0.0;
    for (int k = 1; k <= nc; ++k) {
        if ((k - 1) % kRepPage == 0)
            out << "Name      First   Last    Age   Mean  S.Dev Correl.   RBAR\n"
                << std::string(11, ' ') << "year   year        Ring (mm)    with CRN   Tree\n\n";
        const int n = yr(k);
        const auto w = rings(x, k);
        double sum = 0.0;
        for (const double v : w)
            sum += v;
        const double mean = n > 0 ? sum / n : 0.0;
        double ss2 = 0.0;
        for (const double v : w)
            ss2 += (v - mean) * (v - mean);
        const double sd = n > 1 ? std::sqrt(ss2 / (n - 1)) : 0.0;
        out << core::pad(nam(k), kId) << core::fmt_i(fy(k), 7) << core::fmt_i(ly(k), 7) << core::fmt_i(n, 7)
            << core::fmt_f(mean, 7, 2) << core::fmt_f(sd, 7, 2) << core::fmt_f(rc(k), 7, 2)
            << core::fmt_f(rr(k), 7, 2) << '\n';
        if (k % kRepPage == 0 || k == nc)
            out << '\n';
        rings_total += n;
        width_total += sum;
    }
    out << '\n'
        << " Number of trees " << core::fmt_i(nc, 7) << '\n'
        << " Mean tree age   " << core::fmt_f(nc > 0 ? rings_total / nc : 0.0, 7, 2) << '\n'
        << " Mean ring width " << core::fmt_f(rings_total > 0 ? width_total / rings_total : 0.0, 7, 2) << '\n'
        << " Mean correlation" << core::fmt_f(cmean, 7, 2) << '\n'
        << " Mean RBAR       " << core::fmt_f(rmean, 7, 2) << '\n';
    close_out(out, file,
              "Saved " + file + ": statistics of " + std::to_string(nc) + " cores of " +
                  core::rtrim(cnam(cf)));
}

} // namespace vimoutil
