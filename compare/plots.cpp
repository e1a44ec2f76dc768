/*
 * Lines up two stored series on one year axis, turns them into z-scores and draws them as one of
 * three figures, with a running-correlation panel where the data allow one. plot_index drives it:
 * plot_pair builds the PlotPair and fills chrondata::rrb, the years present in both are gathered
 * into x, y and yrs, and draw picks the figure from the menu flags b(350) to b(352). plot_pair has
 * to come first, since it may change those flags and is the source of what plot_ind4 later reads
 * from rrb. The figures share the frame globals, and the saved copy and the screen go through the
 * same draw call.
 */
#include "compare/plots.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/stores.h"
#include "core/array.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/stats.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/warn.h"
#include "utils/graph.h"

namespace chron {

namespace {

// The axis frame of the next figure: left, right, top and bottom in page units.
void frame(int l, int r, int t, int b) {
    // title_at, thin_line and the year lookup in plot_ind71 and plot_ind72 read these globals, so
    // a figure has to call frame before any of them. Page y grows downward, hence t is smaller
    // than b.
    detdata::grl = l;
    detdata::grr = r;
    detdata::grt = t;
    detdata::grb = b;
}

// Length in years of a running window, and also the fewest shared years for which plot_pair
// computes a correlation.
constexpr int kWin = 30;

// Series s of the store `kind` moved onto the axis from year fy, n positions.
void place(int kind, int s, int fy, int n, core::Vec1<double>& v, core::Vec1<int>& f) {
    // n can be 0 or negative when the periods do not meet, so one element is the minimum. The loop
    // writes only years that hold a value; the flag 0 of the others has to come from resize.
    v.resize(std::max(n, 1));
    f.resize(std::max(n, 1));
    const StoreView st = store_view(kind);
    if (s < 1 || s > st.count)
        return;
    for (int i = 1; i <= n; ++i) {
        // Turns an axis position into a row of the series. With fy 1900 and a series starting in
        // 1890, i = 1 gives row 11. Rows outside the series are passed over, so the axis may reach
        // beyond it on both sides.
        const int r = fy + i - 1 - st.first(s) + 1;
        if (r >= 1 && r <= st.len(s) && st.ok(r, s)) {
            v(i) = st.val(r, s);
            f(i) = 1;
        }
    }
}

int present(const core::Vec1<int>& f, int n) {
    int c = 0;
    for (int i = 1; i <= n; ++i)
        c += f(i) != 0;
    return c;
}

// The values at present positions have spread (beyond rounding).
bool spread(const core::Vec1<double>& v, const core::Vec1<int>& f, int n) {
    std::vector<double> in;
    for (int i = 1; i <= n; ++i)
        if (f(i))
            in.push_back(v(i));
    return stand::has_spread(core::Span1<const double>(in.data(), static_cast<int>(in.size())),
                             static_cast<int>(in.size()));
}

// Correlation of x(from..from+len-1) and y(...) over positions with both flags; count of pairs.
double window_r(const core::Vec1<double>& x, const core::Vec1<int>& fx, int xo, const core::Vec1<double>& y,
                const core::Vec1<int>& fy, int yo, int len, int& pairs, int& flag) {
    // xo and yo are the first positions in x and y, so the same series passed with offsets 1 and 2
    // and length n - 1 gives its lag-one autocorrelation. A pair counts only if both flags are
    // set.
    core::Vec1<int> ok(len);
    pairs = 0;
    for (int i = 1; i <= len; ++i) {
        ok(i) = fx(xo + i - 1) && fy(yo + i - 1);
        pairs += ok(i);
    }
    // 2.0 is a start value that no correlation can take.
    double r = 2.0;
    stand::covmiss(core::Span1<const double>(x, xo, len), core::Span1<const double>(y, yo, len), ok, len, r,
                   flag);
    return r;
}

// Tests the flags in the same order as draw, so that the file name matches the figure drawn:
// b(350) wins over b(351), and the pair-sort name is the remaining case.
const char* eps_name() {
    if (detdata::b(350).hi)
        return "CRNplot.eps";
    if (detdata::b(351).hi)
        return "ScatPlot.eps";
    return "CRNsort.eps";
}

void title_at(const std::string& t, int tenths, int colour) {
    using namespace detdata;
    // tenths places the text along the frame's width, 40 units above its top. In a frame 200 to
    // 2400 with top 350, tenths 7 gives x = 200 + 7 * 2200 / 10 + 5 = 1745 and y = 310.
    gfx::setclr(colour);
    gfx::messag(t, grl + tenths * (grr - grl) / 10 + 5, grt - 40);
}

// A curve of more points than the graph box has page units, reduced for drawing without a
// visible change: positions are grouped by the column of 2 page units they fall in, and a column whose
// positions are all present keeps its first, lowest, highest and last point in their order;
// a column with a gap keeps all its points. Consecutive kept points of different columns are
// consecutive positions, so gaps stay where they were.
void thin_line(int n, const core::Vec1<double>& x, core::Span1<const double> y, core::Span1<const int> ok,
               double x0, double x1) {
    const int width = (detdata::grr - detdata::grl) / 2; // columns of 2 page units, about a pixel
    // A frame 2200 units wide has 1100 columns, so curves of up to 2200 points are drawn
    // unchanged. The second test also keeps the column formula below from dividing by zero.
    if (n <= 2 * width || !(x1 > x0)) {
        crcsutil::line_miss(n, core::Span1<const double>(x, 1, n), y, ok);
        return;
    }
    // Size n is enough, because no position is kept twice.
    core::Vec1<double> tx(n), ty(n);
    core::Vec1<int> tk(n);
    int m = 0;
    auto keep = [&](int i) {
        ++m;
        tx(m) = x(i);
        ty(m) = y(i);
        tk(m) = ok(i);
    };
    for (int i = 1; i <= n;) {
        // With 1100 columns over a span of 8000 years, offsets 0 to 7 fall in column 0 (7 / 8000 *
        // 1100 = 0.96) and offset 8 starts column 1. A point exactly at x1 gets the extra column
        // number width.
        const int col = static_cast<int>((x(i) - x0) / (x1 - x0) * width);
        int j = i;
        bool full = ok(i) != 0;
        while (j < n && static_cast<int>((x(j + 1) - x0) / (x1 - x0) * width) == col) {
            ++j;
            full = full && ok(j) != 0;
        }
        // Up to four points are no more than the reduced form would keep, so they pass through
        // whole.
        if (!full || j - i < 4) {
            for (int k = i; k <= j; ++k)
                keep(k);
        } else {
            // Strict comparisons keep the first of equal extremes. In a flat column lo and hi both
            // stay at i, and only the two end points are kept.
            int lo = i, hi = i;
            for (int k = i; k <= j; ++k) {
                if (y(k) < y(lo))
                    lo = k;
                if (y(k) > y(hi))
                    hi = k;
            }
            keep(i);
            // The extremes go out in position order so that the line never runs backwards; the
            // tests skip an extreme that is also an end point or the same as the other one.
            if (std::min(lo, hi) != i)
                keep(std::min(lo, hi));
            if (std::max(lo, hi) != std::min(lo, hi) && std::max(lo, hi) != j)
                keep(std::max(lo, hi));
            keep(j);
        }
        i = j + 1;
    }
    crcsutil::line_miss(m, core::Span1<const double>(tx, 1, m), core::Span1<const double>(ty, 1, m),
                        core::Span1<const int>(tk, 1, m));
}

// In place of the running-correlation panel: why it is missing.
void why_note(const PlotPair& pp) {
    if (pp.why.empty())
        return;
    // The note starts at the upper left corner of the frame plot_ind4 would have used.
    gfx::setclr(15);
    gfx::height(22);
    gfx::messag(pp.why, 200, 1150);
}

void draw(const PlotPair& pp, int m, const core::Vec1<double>& x, const core::Vec1<double>& y,
          const core::Vec1<int>& yrs) {
    // b(350) takes precedence when several flags are set, and with none set nothing is drawn. For
    // the pair-sort figure x, y and yrs must already be sorted, which plot_index does.
    if (detdata::b(350).hi)
        plot_ind70(pp);
    else if (detdata::b(351).hi)
        plot_ind71(x, y, yrs, m);
    else if (detdata::b(352).hi)
        plot_ind72(x, y, yrs, m, pp);
}

} // namespace

bool norm_dat(core::Span1<const double> x, core::Span1<double> z, int n, int pa, int pb,
              core::Span1<const int> ok) {
    std::vector<double> in;
    for (int i = pa; i <= pb; ++i)
        if (ok(i))
            in.push_back(x(i));
    double mean = 0.0, sd = 0.0;
    const bool spread = stand::has_spread(core::Span1<const double>(in.data(), static_cast<int>(in.size())),
                                          static_cast<int>(in.size()), mean, sd);
    // Mean and sd are complete before the first write, which is what lets x and z be the same
    // array. The values 1, 2, 3 have mean 2 and sd 1 and become -1, 0, 1.
    for (int i = 1; i <= n; ++i)
        z(i) = spread ? (x(i) - mean) / sd : 0.0;
    return spread;
}

double crit95(int n, double p) {
    // Autocorrelation shrinks the number of independent pairs: n = 100 and p = 0.25 give 100 *
    // 0.75 / 1.25 = 60, and a critical value of tanh(1.96 / sqrt(57)), about 0.25.
    double neff = n * (1.0 - p) / (1.0 + p);
    // The floor of 4 keeps the root below at 1 or more, so the result is at most tanh(1.96), about
    // 0.96. Written as a negation, the test catches NaN as well.
    if (!(neff >= 4.0))
        neff = 4.0;
    return std::tanh(1.96 / std::sqrt(neff - 3.0));
}

void rc_range(double r, double& low, double& high) {
    // The choice is made on whole hundredths: 0.504 rounds to 50 and gets -0.25 to 0.75, while
    // 0.506 rounds to 51 and gets 0.001 to 1.
    const long r100 = std::lround(100.0 * r);
    if (r100 >= 51) {
        low = 0.001;
        high = 1.0;
    } else if (r100 >= 20) {
        low = -0.25;
        high = 0.75;
    } else if (r100 >= -19) {
        low = -0.5;
        high = 0.5;
    } else if (r100 >= -50) {
        low = -0.75;
        high = 0.25;
    } else {
        low = -1.0;
        high = 0.001;
    }
}

PlotPair plot_pair(int top, int bottom) {
    using namespace detdata;
    PlotPair pp;
    const StoreView ts = store_view(toplin), bs = store_view(botlin);
    const bool th = top >= 1 && top <= ts.count, bh = bottom >= 1 && bottom <= bs.count;
    const int fya = th ? ts.first(top) : 0, lya = th ? ts.last(top) : 0;
    const int fyb = bh ? bs.first(bottom) : 0, lyb = bh ? bs.last(bottom) : 0;
    b(341).label = core::pad(th ? ts.name(top) : "", kLabel);
    b(342).label = core::pad(bh ? bs.name(bottom) : "", kLabel);
    // Cleared on every call, before the early returns, so that no correlation of an earlier pair
    // remains.
    chrondata::rrb.fill(0.0);
    if (!th || !bh) {
        pp.n = 0;
        return pp;
    }
    // The shared period is the overlap of both series and the display period; without an overlap n
    // comes out as 0 or less.
    pp.fy = std::max({fya, fyb, chrondata::dsfy});
    pp.ly = std::min({lya, lyb, chrondata::dsly});
    pp.n = pp.ly - pp.fy + 1;
    const int shared = std::max(pp.n, 0);
    // Three cases follow from n: below 20 the axis widens to both whole series, from 20 to 29 the
    // shared years are drawn without a correlation, and from 30 the correlations are computed if
    // both series have spread.
    const bool forced = pp.n < 20;
    if (shared < kWin)
        pp.why = fmt::format("No correlation: {} common years in {}-{}, {} needed", shared, chrondata::dsfy,
                             chrondata::dsly, kWin);
    if (forced) {
        pp.why += fmt::format("; both series shown whole, the year fields keep {}-{}", chrondata::dsfy,
                              chrondata::dsly);
        // Changes the menu flags themselves, so eps_name, draw and the sorting step in plot_index
        // all follow the switch to the line graph.
        b(350).hi = 1;
        b(351).hi = b(352).hi = 0;
        // Series of 1800-1850 and 1840-1900 share 11 years at most, so the axis becomes 1800-1900
        // with 101 positions.
        pp.fy = std::min(fya, fyb);
        pp.ly = std::max(lya, lyb);
        pp.n = pp.ly - pp.fy + 1;
        if (pp.n > chrondata::kPlotYears) {
            pp.too_long = true;
            // n = 0 makes the later loops over the axis empty, and plot_ind70 then draws bare axes
            // over the display period.
            pp.n = 0;
            return pp;
        }
    }
    place(toplin, top, pp.fy, pp.n, pp.a, pp.fa);
    place(botlin, bottom, pp.fy, pp.n, pp.b, pp.fb);
    // Spread is judged on the raw values, before norm_dat overwrites both arrays in place.
    const bool usable_a = present(pp.fa, pp.n) >= 2 && spread(pp.a, pp.fa, pp.n);
    const bool usable_b = present(pp.fb, pp.n) >= 2 && spread(pp.b, pp.fb, pp.n);
    const bool usable = usable_a && usable_b;
    norm_dat(pp.a, pp.a, pp.n, 1, pp.n, pp.fa);
    norm_dat(pp.b, pp.b, pp.n, 1, pp.n, pp.fb);
    const int n = pp.n;
    // A reason already set for too few years stands. If both series lack spread, the top one is
    // named.
    if (pp.why.empty() && !usable)
        pp.why = fmt::format("No correlation: {} has no spread in {}-{}",
                             core::rtrim(b(usable_a ? 342 : 341).label), pp.fy, pp.ly);
    // Correlations only for a shared period of a full window, when both series have spread.
    if (!forced && n >= kWin && usable) {
        int pairs = 0, flag = 0;
        // The whole-period value sits at n + 2, beyond the last running value at index n - 13, so
        // the two do not collide. plot_ind4 finds it by the same formula.
        chrondata::rrb(n + 2) = window_r(pp.a, pp.fa, 1, pp.b, pp.fb, 1, n, pairs, flag);
        // Saved now because the calls below reuse pairs.
        pp.pairs = pairs;
        const double ra = window_r(pp.a, pp.fa, 1, pp.a, pp.fa, 2, n - 1, pairs, flag);
        const double rb = window_r(pp.b, pp.fb, 1, pp.b, pp.fb, 2, n - 1, pairs, flag);
        // A product of two correlations is at least -1, so replacing the default -25 is what
        // switches the panel on in plot_ind70 and plot_ind72.
        pp.p = ra * rb;
        // 100 years give 71 windows. Window k covers positions k to k + 29 and is stored under k +
        // 15, near its middle.
        for (int k = 1; k <= n - kWin + 1; ++k) {
            double r = window_r(pp.a, pp.fa, k, pp.b, pp.fb, k, kWin, pairs, flag);
            // A window with fewer than 20 usable pairs is entered as 0, so the running curve has
            // no gaps.
            if (flag == 0 || pairs < 20)
                r = 0.0;
            chrondata::rrb(k + 15 + 1) = r; // position k + 15 of 0..10003
        }
    }
    return pp;
}

int nearest_pair(const core::Vec1<double>& x, const core::Vec1<double>& y, int m, double xc, double yc) {
    int best = 0;
    double bd = 0.0;
    for (int i = 1; i <= m; ++i) {
        const double d = (x(i) - xc) * (x(i) - xc) + (y(i) - yc) * (y(i) - yc);
        // best == 0 accepts the first pair whatever its distance, and with m = 0 the result stays
        // 0. Squared distances order the pairs as well as true ones would.
        if (best == 0 || d < bd) {
            best = i;
            bd = d;
        }
    }
    return best;
}

std::vector<std::string> nothing_to_plot(int top, int bottom) {
    std::vector<std::string> lines;
    for (const bool is_top : {true, false}) {
        const int kind = is_top ? detdata::toplin : detdata::botlin;
        const int s = is_top ? top : bottom;
        if (s >= 1 && s <= store_view(kind).count)
            continue;
        // Reached with lines filled only on the second pass, when the top line was already
        // reported; equal kinds then mean the same store.
        if (!lines.empty() && kind == (is_top ? detdata::botlin : detdata::toplin))
            continue; // both lines show the one empty store: said once
        const char* line = is_top ? "top" : "bottom";
        const bool climate = kind == 1;
        lines.push_back(fmt::format("Nothing to plot: the {} line shows {}, and there are none.", line,
                                    climate ? "climate series" : "chronologies"));
        lines.push_back(
            climate ? "Chron's reads the monthly climate files named in clim.fil, one file name a line."
                    : "Chron's reads the chronologies of crns.crn (see the message on reading it).");
        // The switch is suggested only if the other store has something to show.
        if (store_view(climate ? 0 : 1).count > 0)
            lines.push_back(fmt::format("\"{}\" switches the {} line to the {}.",
                                        climate ? "Met Data" : "Index Data", line,
                                        climate ? "chronologies" : "climate series"));
    }
    return lines;
}

void plot_index(int top, int bottom) {
    PlotPair pp = plot_pair(top, bottom);
    // A line without a series draws no empty axes: what is missing is said in their place, and
    // "Save Plot" writes no file of it.
    if (const std::vector<std::string> none = nothing_to_plot(top, bottom); !none.empty()) {
        if (chrondata::drawon == 1)
            core::message("Save Plot: nothing to plot, no file written");
        // The save request is used up here too; otherwise it would still be pending at the next
        // drawing.
        chrondata::drawon = 0;
        gfx::setclr(15);
        gfx::height(22);
        for (std::size_t i = 0; i < none.size(); ++i)
            gfx::messag(none[i], 200, 350 + 40 * static_cast<int>(i));
        return;
    }
    // Pairs present in both, for the scatter and pair-sort plots.
    core::Vec1<double> x(std::max(pp.n, 1)), y(std::max(pp.n, 1));
    core::Vec1<int> yrs(std::max(pp.n, 1));
    int m = 0;
    for (int i = 1; i <= pp.n; ++i)
        if (pp.fa(i) && pp.fb(i)) {
            // m counts the pairs without gaps; yrs carries each pair's year along, since the index
            // no longer tells it.
            ++m;
            x(m) = pp.a(i);
            y(m) = pp.b(i);
            yrs(m) = pp.fy + i - 1;
        }
    if (!detdata::b(350).hi && detdata::b(352).hi && m > 0) {
        core::Vec1<int> perm(m);
        // y and yrs are rewritten through perm, so the unsorted values must be read from copies.
        // Sorting by x alone would separate each pair from its partner and its year.
        core::Vec1<double> yy = y;
        core::Vec1<int> yy2 = yrs;
        stand::pair_sort(m, core::Span1<double>(x, 1, m), core::Span1<int>(perm, 1, m));
        for (int i = 1; i <= m; ++i) {
            y(i) = yy(perm(i));
            yrs(i) = yy2(perm(i));
        }
    }
    if (pp.too_long)
        core::message("Series too far apart to plot");
    if (chrondata::drawon == 1) {
        chrondata::drawon = 0;
        const std::string file = eps_name();
        // A figure of an earlier run is replaced only at the next "Save Plot".
        if (stand::may_replace(file, "Save Plot") && crcsutil::can_create(file)) {
            // While psok is not 0, plot_ind71 and plot_ind72 leave out the marked year and keep
            // psyear pending, so the saved copy does not consume the request.
            detdata::psok = 1;
            detdata::figm = file;
            crcsutil::open_ps(0, 1);
            draw(pp, m, x, y, yrs);
            crcsutil::plot_psend();
            if (gfx::file_written())
                stand::note_saved(file);
            core::message(crcsutil::ps_saved_note(file));
        }
    }
    draw(pp, m, x, y, yrs);
}

void plot_ind70(const PlotPair& pp) {
    using namespace detdata;
    frame(200, 2400, 350, 950);
    gfx::name("Year", "X");
    gfx::name("Standard Deviation", "Y");
    // Without data the axis takes the display period, stretched to at least one year so that its
    // ends differ.
    const int fy = pp.n > 0 ? pp.fy : chrondata::dsfy,
              ly = pp.n > 0 ? pp.ly : std::max(chrondata::dsly, fy + 1);
    crcsutil::zibbox(fy, ly, -2.99, 2.99);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::height(22);
    gfx::linwid(4);
    if (pp.n > 0) {
        core::Vec1<double> yr(pp.n);
        for (int i = 1; i <= pp.n; ++i)
            yr(i) = pp.fy + i - 1;
        gfx::setclr(12);
        thin_line(pp.n, yr, pp.a, pp.fa, pp.fy, pp.ly);
        title_at(core::rtrim(b(341).label), 7, 12);
        gfx::setclr(9);
        thin_line(pp.n, yr, pp.b, pp.fb, pp.fy, pp.ly);
        title_at(core::rtrim(b(342).label), 5, 9);
    }
    title_at("Comparison of Normalised Indices", 1, 15);
    gfx::linwid(1);
    gfx::endgrf();
    // p keeps its default of -25 unless plot_pair computed the correlations; plot_ind4 needs them
    // and must not run without.
    if (pp.p > -2.0)
        plot_ind4(pp);
    else
        why_note(pp);
}

void plot_ind4(const PlotPair& pp) {
    using namespace detdata;
    frame(200, 2400, 1150, 1750);
    // Equals the n of plot_pair, on which the position of the whole-period value in rrb depends.
    const int n = pp.ly - pp.fy + 1;
    // The band and the caption go by the pairs the correlation used, not the period's years.
    const double rc = crit95(pp.pairs, pp.p);
    const double r = chrondata::rrb(n + 2);
    double lo = 0, hi = 0;
    rc_range(r, lo, hi);
    gfx::name("Year", "X");
    gfx::name("St.Dev", "Y");
    crcsutil::zibbox(pp.fy, pp.ly, lo, hi);
    // The band is drawn first so that the grid and the curves lie on top of it.
    gfx::setclr(7);
    gfx::shdpat(16);
    gfx::rlrec(pp.fy, -rc, pp.ly - pp.fy, 2 * rc);
    title_at("95% Significance", 8, 7);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::height(22);
    gfx::linwid(4);
    gfx::setclr(12);
    gfx::rline(pp.fy, r, pp.ly, r);
    title_at(fmt::format("{:5d} yr Correlation {:5.2f}", pp.pairs, r), 5, 12);
    if (n >= kWin + 0) {
        const int m = n - 29;
        core::Vec1<double> xs(m), ys(m);
        for (int i = 1; i <= m; ++i) {
            // For a series from 1900 the first window, 1900-1929, is drawn at 1915. The index into
            // rrb on the next line has to match the one plot_pair stored under.
            xs(i) = pp.fy + 15 + i - 1;
            ys(i) = chrondata::rrb(i + 15 + 1);
        }
        core::Vec1<int> all(m, 1);
        gfx::setclr(9);
        thin_line(m, xs, ys, all, pp.fy, pp.ly);
        title_at(fmt::format("Running{:4d}yr Correlation", kWin), 1, 9);
    }
    gfx::linwid(1);
    gfx::setclr(15);
    gfx::endgrf();
}

void plot_ind71(const core::Vec1<double>& x, const core::Vec1<double>& y, const core::Vec1<int>& yrs, int m) {
    using namespace detdata;
    // This frame comes from the box of b(359) instead of fixed numbers; the lookup of the marked
    // year depends on it.
    frame(b(359).x1, b(359).x2, b(359).y1, b(359).y2);
    gfx::name("Standard Deviations", "X");
    gfx::name("Standard Deviations", "Y");
    gfx::axspos(700, 1700);
    gfx::axslen(1500, 1200);
    gfx::setclr(8);
    gfx::graf(-3, 3, -3, 1, -3, 3, -3, 1);
    gfx::grid(1, 1);
    gfx::height(22);
    gfx::linwid(1);
    for (int i = 1; i <= m; ++i)
        crcsutil::pgcirc(x(i), y(i), 0.02, 0.02, 0);
    gfx::linwid(4);
    if (psok == 0 && chrondata::psyear == 1 && m > 0) {
        // Converts the page position msx, msy to the axes' -3 to 3: halfway across the frame gives
        // 6 * 0.5 - 3 = 0. The y term is measured from the bottom because page y grows downward.
        const double xc = 6.0 * (msx - grl) / (grr - grl) - 3.0, yc = 6.0 * (grb - msy) / (grb - grt) - 3.0;
        const int i = nearest_pair(x, y, m, xc, yc);
        gfx::setclr(12);
        gfx::rlmess(fmt::format("{:4d}", yrs(i)), x(i) + 0.02, y(i));
        crcsutil::pgcirc(x(i), y(i), 0.02, 0.02, 0);
        gfx::setclr(15);
        // Cleared after use, so the year is marked in one drawing only.
        chrondata::psyear = 0;
    }
    gfx::messag("Indices Scatter Plot", grl + (grr - grl) / 10 + 5, grt - 40);
    gfx::messag("Y = " + core::rtrim(b(342).label), grl + 4 * (grr - grl) / 10 + 5, grt - 40);
    gfx::messag("X = " + core::rtrim(b(341).label), grl + 7 * (grr - grl) / 10 + 5, grt - 40);
    gfx::linwid(1);
    gfx::endgrf();
}

void plot_ind72(const core::Vec1<double>& x, const core::Vec1<double>& y, const core::Vec1<int>& yrs, int m,
                const PlotPair& pp) {
    using namespace detdata;
    frame(200, 2400, 350, 950);
    gfx::name("Sorted Year", "X");
    gfx::name("St.Dev", "Y");
    // At least 2 as upper end, so the axis keeps a length with no pair or just one.
    crcsutil::zibbox(1, std::max(m, 2), -3.0, 3.0);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::height(22);
    gfx::linwid(4);
    if (m > 0) {
        core::Vec1<double> rk(m), ys(m);
        // All flags are 1, as x and y hold only years present in both series.
        core::Vec1<int> ok(m, 1);
        for (int i = 1; i <= m; ++i)
            rk(i) = i;
        gfx::setclr(12);
        thin_line(m, rk, core::Span1<const double>(x, 1, m), ok, 1, std::max(m, 2));
        title_at(core::rtrim(b(341).label), 7, 12);
        gfx::setclr(9);
        thin_line(m, rk, core::Span1<const double>(y, 1, m), ok, 1, std::max(m, 2));
        title_at(core::rtrim(b(342).label), 5, 9);
        if (psok == 0 && chrondata::psyear == 1) {
            // Turns msx into a rank: with m = 100, a position 55 units into the 2200 wide frame
            // gives 2.5 + 0.50001, rounded to 3. The clamp keeps positions outside the frame on
            // the first or last pair.
            const int i = std::clamp(
                static_cast<int>(std::lround(m * double(msx - grl) / (grr - grl) + 0.50001)), 1, m);
            gfx::setclr(12);
            gfx::rlmess(fmt::format("{:4d}", yrs(i)), i + 1, y(i));
            // The x radius grows with m because the axis runs over m ranks; a fixed one would
            // shrink on the page as pairs are added.
            crcsutil::pgcirc(i, y(i), m / 400.0, 0.04, 0);
            chrondata::psyear = 0;
        }
    }
    title_at("Normalised and sorted Indices", 1, 15);
    gfx::linwid(1);
    gfx::endgrf();
    // The panel stays in year order and uses pp; only the curves above it are sorted.
    if (pp.p > -2.0)
        plot_ind4(pp);
    else
        why_note(pp);
}

} // namespace chron
