/*
 * Runs two studies on one merged ring file and draws the same two-panel figure for both. Each
 * study calls start, which reads and detrends the file into slot 1, then builds its report and
 * sets its own ready flag last; the drawing functions return at once while that flag is false.
 * bbb_volc compares single trees with the chronology in four event years, while bbb_sfind ranks
 * the trees of each year and compares the lowest and highest thirds. Both use slots 2 and up of
 * crn and num as work space, so running one overwrites results of the other.
 */
#include "figures/china/extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/china/china_data.h"
#include "figures/china/rows.h"
#include "figures/china/sf_table.h"
#include "figures/china/tree_corr.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/options_file.h"

namespace china {

using namespace detdata;

namespace {

constexpr const char* kFile = "../../raw/bbb/Allm.raw";
constexpr double kLow = 0.8;   // a chronology value below this is marked
constexpr int kDepthFrom = 25; // entry 33 starts at the first year of this many series

// Reads and standardises the merged file into slot 1; false when it is missing or (with
// `limits`) holds more trees or years than entry 33 takes.
bool start(bool limits) {
    study::set_path(1, kFile);
    crcsutil::det_default();
    if (!study::read_group(kSet, {kFile}))
        return false;
    const std::string name = study::file_part(kFile);
    // The tree limit is tested before the detrending, but the year limit has to wait until after
    // it, when cyr(1) describes the new chronology.
    if (limits && nc > kExtTrees) {
        stand::out_err(name + " holds more than " + core::fmt_i(kExtTrees, 1) + " trees: study not run");
        return false;
    }
    sfo = 2;
    idt = 50;
    cf = 1;
    stand::detrend();
    if (limits && cyr(1) > kCorrYears) {
        stand::out_err(name + " gives a chronology of more than " + core::fmt_i(kCorrYears, 1) +
                       " years: study not run");
        return false;
    }
    return true;
}

// An empty group gives 0.0 instead of a division by zero.
double mean(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// The chronology of slot 1 from the year `from` (its first row at the latest) to its end.
void chronology(int from) {
    const int n = std::clamp(cyr(1), 0, kYearCap);
    // A start year before the chronology would give a row below 1 and is raised to 1. With cfy(1)
    // 1400, the year 1800 is row 401; a chronology that ends earlier draws no curve.
    const int r0 = std::max(from - cfy(1) + 1, 1);
    if (n < r0)
        return;
    std::vector<double> xs, ys;
    for (int r = r0; r <= n; ++r) {
        xs.push_back(cfy(1) + r - 1);
        ys.push_back(crn(r, 1));
    }
    gfx::curve(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

// The upper panel covers the full span with the sample depth and no year labels; the lower one
// starts at 1800 and carries the labels.
void extremes_panel(int top, bool first) {
    grl = 200;
    grr = 2800;
    grt = top;
    grb = top + 500;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    if (first && n > 0)
        stand::plot_trees(n, core::Span1<const int>(num.column(1), n));
    gfx::labels(first ? "NONE" : "FLOAT", "X");
    gfx::name(first ? "" : "Calendar Year", "X");
    gfx::labels("FLOAT", "Y");
    gfx::name("Index Value", "Y");
    frame(first ? cfy(1) : 1800, cly(1), 0.4, 1.9);
    gfx::setclr(15);
    chronology(first ? cfy(1) : 1800);
    gfx::messag("50-year Spline", grl + 850, grt + 30);
    gfx::endgrf();
}

void figure(bool ready) {
    if (!ready)
        return;
    extremes_panel(140, true);
    extremes_panel(740, false);
}

} // namespace

// The mark tests the unrounded value, so a number printed as 0.80 may still carry a star.
std::string volc_line(int year, int count, double value) {
    return core::fmt_i(year, 6) + core::fmt_i(count, 6) + core::fmt_f(value, 8, 2) + " " +
           (value < kLow ? "*" : " ");
}

void bbb_volc() {
    data.volc_ready = false;
    if (!start(false))
        return;
    const int n = std::clamp(cyr(1), 0, kYearCap);
    std::vector<std::string> report;
    for (int j = 1; j <= n; ++j)
        report.push_back(volc_line(cfy(1) + j - 1, num(j, 1), crn(j, 1)));
    for (int e = 1; e <= 4; ++e)
        num(e, 2) = kEventYears[e - 1];
    // Trees that lack an event year are skipped further down, so their flags must already be 0 for
    // the sum to be right.
    for (int s = 3; s <= 6; ++s)
        for (int i = 1; i <= nc; ++i) {
            crn(i, s) = 0.0;
            num(i, s) = 0;
        }
    for (int e = 1; e <= 4; ++e) {
        const int y = kEventYears[e - 1], r = y - cfy(1) + 1;
        // An event outside the chronology leaves its flags at 0 for all trees.
        if (r < 1 || r > n)
            continue;
        for (int i = 1; i <= nc; ++i)
            if (fy(i) <= y && y <= ly(i)) {
                // Series i starts at ad(i) in the pool with the year fy(i), so the ring of year y
                // lies y - fy(i) further on.
                const double v = dx(ad(i) + y - fy(i));
                num(i, e + 2) = crn(r, 1) > v ? 1 : -1;
                crn(i, e + 2) = v;
            }
    }
    for (int i = 1; i <= nc; ++i) {
        // A sum beyond 2 either way needs at least three covered events on one side and none on
        // the other: three +1 and a missing year give 3 and are listed, three +1 and one -1 give 2
        // and are not.
        const int s = num(i, 3) + num(i, 4) + num(i, 5) + num(i, 6);
        if (s <= 2 && s >= -2)
            continue;
        std::string line = core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(i, 4);
        for (int e = 1; e <= 4; ++e)
            line += core::fmt_i(num(i, e + 2), 4);
        line += core::fmt_i(s, 4);
        for (int e = 1; e <= 4; ++e)
            line += core::fmt_f(crn(i, e + 2), 6, 2);
        report.push_back(line);
    }
    study::write_lines("zzz.prn", report);
    data.volc_ready = true;
}

void bbb_volcd() { figure(data.volc_ready); }

void bbb_sfind() {
    data.sfind_ready = false;
    if (!start(true))
        return;
    std::vector<std::string> report = {
        "  Year     Counts       Means" + std::string(9, ' ') + "CRN   No of   Mean",
        std::string(9, ' ') + "Low  High     Low    High" + "   Index Years    Diff"};
    core::Mat1<double> qa;
    core::Mat1<int> ok;
    sf_table(4, qa, ok);
    const int n = qa.rows();
    // Turns ratios into deviations around 0, so 1.12 becomes 0.12. Absent entries stay untouched,
    // which is why each later use tests ok first.
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= n; ++j)
            if (ok(j, i) == 1)
                qa(j, i) -= 1.0;
    for (int s : {2, 3, 8})
        for (int j = 1; j <= n; ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
    // If no row reaches the depth, y0 ends at n + 1 and the report holds just its two header
    // lines. The depth is not tested again, so later years with fewer trees still take part.
    int y0 = 1;
    while (y0 <= n && num(y0, 1) < kDepthFrom)
        ++y0;
    // Each tree's first and last present row.
    core::Vec1<int> lo(nc, n + 1), hi(nc, 0);
    for (int i = 1; i <= nc; ++i)
        for (int j = 1; j <= n; ++j)
            if (ok(j, i) == 1) {
                lo(i) = std::min(lo(i), j);
                hi(i) = j;
            }
    core::Vec1<double> key(nc);
    core::Vec1<int> order(nc);
    for (int y = y0; y <= n; ++y) {
        // The trees present this year, by deviation.
        int m = 0;
        for (int i = 1; i <= nc; ++i)
            if (ok(y, i) == 1) {
                ++m;
                // Packs the present trees into positions 1 to m; order keeps the tree number that
                // belongs to each position.
                key(m) = qa(y, i);
                order(m) = i;
            }
        core::Vec1<int> at(m);
        // Afterwards at(k) is the packed position of the k-th smallest deviation, so order(at(k))
        // is its tree.
        stand::pair_sort(m, core::Span1<double>(key.data(), m), core::Span1<int>(at.data(), m));
        // A third, rounded up: 25 trees give g = 9, with ranks 1 to 9 low and 17 to 25 high. A
        // single tree lands in both groups.
        const int g = (m + 2) / 3;
        // The group series are rebuilt for each year y, so after the loop slots 4 and 5 hold those
        // of the last year.
        for (int s : {4, 5})
            for (int j = 1; j <= n; ++j) {
                crn(j, s) = 0.0;
                num(j, s) = 0;
            }
        for (int k = 1; k <= g; ++k)
            for (int side = 0; side < 2; ++side) {
                const int t = order(at(side == 0 ? k : m - g + k));
                const int year_slot = side == 0 ? 2 : 3, mean_slot = side == 0 ? 4 : 5;
                // Slots 2 and 3 collect the deviations of year y alone; the loop below adds the
                // same tree's whole series to slot 4 or 5.
                crn(y, year_slot) += qa(y, t);
                num(y, year_slot) += 1;
                for (int r = lo(t); r <= hi(t); ++r)
                    if (ok(r, t) == 1) {
                        crn(r, mean_slot) += qa(r, t);
                        num(r, mean_slot) += 1;
                    }
            }
        for (int s : {4, 5})
            for (int j = 1; j <= n; ++j)
                if (num(j, s) > 1)
                    crn(j, s) /= num(j, s);
        int rows = 0;
        double sum = 0.0;
        for (int r = 1; r <= n; ++r) {
            // Slot 7 is filled for all rows, but a row enters the mean only where both groups have
            // a tree; elsewhere one side would be a mere 0.0.
            okc(r, 8) = num(r, 4) >= 1 && num(r, 5) >= 1 ? 1 : 0;
            crn(r, 7) = std::abs(crn(r, 4) - crn(r, 5));
            if (okc(r, 8) == 1) {
                ++rows;
                sum += crn(r, 7);
            }
        }
        num(y, 8) = rows;
        crn(y, 8) = mean(sum, rows);
        // Slots 2 and 3 still hold sums here, so their means are taken while printing.
        report.push_back(core::fmt_i(cfy(1) + y - 1, 6) + core::fmt_i(num(y, 2), 6) +
                         core::fmt_i(num(y, 3), 6) + core::fmt_f(mean(crn(y, 2), num(y, 2)), 8, 3) +
                         core::fmt_f(mean(crn(y, 3), num(y, 3)), 8, 3) + core::fmt_f(crn(y, 1), 8, 3) +
                         core::fmt_i(num(y, 8), 6) + core::fmt_f(crn(y, 8), 8, 3));
    }
    study::write_lines("zzz.prn", report);
    data.sfind_ready = true;
}

void bbb_sfindd() { figure(data.sfind_ready); }

} // namespace china
