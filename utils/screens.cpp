/*
 * Draws the detrending screens, each as two panels one above the other: ring widths or RCS curves
 * on top, indices by calendar year below. A panel first clips the requested span to the rows that
 * hold data, then finds the value range, sets its box, draws axes and grid, and last plots the
 * curves. Series, curves and flags are only read from the store; the frame edges in detdata and
 * the three work buffers are rewritten by panel after panel. Spans handed out over those buffers
 * are therefore good only until the next fill. An empty store still gives framed panels, on a
 * default scale.
 */
#include "utils/screens.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace crcsutil {

namespace {

using core::Span1;

// Rows from .. from + n - 1 of column c, seen as 1 .. n.
template <class T> Span1<const T> part(const core::Mat1<T>& m, int c, int from, int n) {
    // An empty range returns before a pointer is formed, so callers may pass a row outside the
    // column when n is below 1.
    if (n < 1)
        return Span1<const T>();
    // Shifts the origin so that index 1 is row `from`: from 5 with n 3 shows rows 5 to 7 as 1 to
    // 3.
    return Span1<const T>(m.column(c) + (from - 1), n);
}

// The screens' work arrays (utils_data.h). One thread draws.
core::Vec1<double>& xwork = data.xwork;
core::Vec1<double>& plus_buf = data.plus_buf;
core::Vec1<double>& minus_buf = data.minus_buf;
// Grows a buffer and never shrinks it. Old contents are not carried over, and growing replaces the
// array, so a span taken before the call must not be used after it.
void room(core::Vec1<double>& v, int n) {
    if (n > v.size())
        v = core::Vec1<double>(n);
}
// Evenly spaced x positions, one unit apart: xs(1900, 3) gives 1900, 1901, 1902. The next call
// overwrites them, so only one x span can be in use at a time.
Span1<const double> xs(double first, int n) {
    room(xwork, n);
    for (int i = 1; i <= n; ++i)
        xwork(i) = first + (i - 1);
    return Span1<const double>(xwork.data(), n);
}

// A curve plus and minus its spread over rows from .. from + n - 1 of column c.
void screens_spread(const core::Mat1<double>& v, const core::Mat1<double>& sd, int c, int from, int n) {
    // Fills both limits at once; plus(n) and minus(n) then view them. Both must be plotted before
    // the next call here, which is why callers finish one spread before they ask for another.
    room(plus_buf, n);
    room(minus_buf, n);
    for (int i = 1; i <= n; ++i) {
        plus_buf(i) = v(from + i - 1, c) + sd(from + i - 1, c);
        minus_buf(i) = v(from + i - 1, c) - sd(from + i - 1, c);
    }
}
Span1<const double> plus(int n) { return Span1<const double>(plus_buf.data(), n); }
Span1<const double> minus(int n) { return Span1<const double>(minus_buf.data(), n); }

// The titles and labels drawn later are placed relative to these edges, so the box has to be set
// before them. Top is smaller than bottom: y grows downwards, and grt - 70 lies above the frame.
void scr_box(int l, int r, int t, int b) {
    detdata::grl = l;
    detdata::grr = r;
    detdata::grt = t;
    detdata::grb = b;
}

// A frame needs a span: an empty or flat range gets one unit above its lower end.
void settle(double& low, double& high, bool found) {
    // One end that is not finite discards both, since the other says nothing useful on its own;
    // the scale becomes 0 to 1.
    if (!found || !std::isfinite(low) || !std::isfinite(high)) {
        low = 0;
        high = 1;
    }
    // Also catches an inverted range: 0 to -2 becomes 0 to 1.
    if (!(high > low))
        high = low + 1;
}
// Same rule for whole-number axes: 1900 to 1900 is drawn as 1900 to 1901.
int span_end(int first, int last) { return last > first ? last : first + 1; }

// The lower bound of an RCS or chronology panel: a tenth below the minimum, 0 when that is negative
// and the minimum is not.
double tenth_floor(double m) {
    // Cuts to one decimal: 0.87 gives 8.7, then 8, then 0.8.
    const double t = std::trunc(10 * m) / 10;
    if (m >= -1e-9 && t < 0)
        return 0;
    return t;
}

// Leaves colour 15 and text height 22 set for the titles that follow.
void grid_and_text() {
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::setclr(15);
    gfx::height(22);
}

// Range of v(from..to, c) (every row), widening lo/hi.
void widen(const core::Mat1<double>& v, int c, int from, int to, double& lo, double& hi, bool& found) {
    for (int i = from; i <= to; ++i) {
        // The first value seeds both ends, so what lo and hi held before does not matter. `found`
        // carries over between calls, which lets several columns build up one range; an empty row
        // range changes nothing.
        lo = found ? std::min(lo, v(i, c)) : v(i, c);
        hi = found ? std::max(hi, v(i, c)) : v(i, c);
        found = true;
    }
}

// One RCS curve panel (age or radius class): val, smo, ok, cnt, first/last class arrays.
struct Curves {
    // Holds references only, in the order the callers' brace lists follow. Column 12 is the
    // overall curve, columns 1 to 11 the groups' curves.
    const core::Mat1<double>& val;
    const core::Mat1<double>& smo;
    const core::Mat1<int>& ok;
    const core::Mat1<int>& cnt;
    const core::Vec1<int>& first;
    const core::Vec1<int>& last;
};

void curve_panel(const Curves& cv, bool age) {
    using namespace detdata;
    const int classes = max_classes();
    // First and last class to draw: the requested span cut to what column 12 holds and to the
    // array. When they do not meet, n falls below 1 and the panel keeps its frame but gets no
    // curves.
    const int a = std::max({rdfy, cv.first(12), 1});
    const int b = std::min({rdly, cv.last(12), classes});
    const int n = b - a + 1;

    double lo = 0, hi = 0;
    bool found = false;
    if (n >= 1) {
        if (lins(4).on || lins(5).on) {
            // The range must hold the band on show, not just the curve. With both switches on,
            // mssd sets it.
            const core::Mat1<double>& sd = lins(4).on ? mssd : mserr;
            for (int i = a; i <= b; ++i) {
                const double l = cv.val(i, 12) - sd(i, 12), h = cv.val(i, 12) + sd(i, 12);
                lo = found ? std::min(lo, l) : l;
                hi = found ? std::max(hi, h) : h;
                found = true;
            }
        } else {
            widen(cv.val, 12, a, b, lo, hi, found);
        }
        const bool groups = age ? src > 1 : src == 2;
        if (groups)
            for (int j = 1; j <= std::min(srcno, 11); ++j) {
                const int aj = age ? std::max(a, cv.first(j)) : std::max(cv.first(j), 1);
                const int bj = age ? std::min(b, cv.last(j)) : std::min(cv.last(j), classes);
                widen(cv.smo, j, aj, bj, lo, hi, found);
            }
    }
    double lower = found ? tenth_floor(lo) : 0;
    // The mean less its spread can fall below 0, which a ring width cannot: 0.2 - 0.5 gives -0.3,
    // and the axis starts at 0.
    if (lower < 0)
        lower = 0;
    double upper = hi;
    settle(lower, upper, found);

    scr_box(500, 2400, 250, 900);
    if (n >= 1 && lins(6).on)
        stand::plot_trees(n, part(cv.cnt, 12, a, n));
    if (age) {
        gfx::name("Ring Age", "X");
        gfx::name(itn == 3 ? "Ring Area" : "Ring mm", "Y");
        gfx::ticks(10, "X");
        gfx::ticks(5, "Y");
    } else {
        gfx::name("Radius mm", "X");
        gfx::name("Ring mm", "Y");
    }
    // The axis covers the requested span, not a to b, so the frame stays put and curves that hold
    // fewer classes start or end inside it.
    zibbox(rdfy, span_end(rdfy, rdly), lower, upper);
    grid_and_text();
    if (psok == 1) {
        gfx::setclr(15);
        gfx::messag(core::pad(cnam(cf >= 1 && cf <= kListCap ? cf : 1), 60), grl, grt - (age ? 90 : 70));
    }
    if (n >= 1) {
        if (src > 1)
            for (int j = 1; j <= std::min(srcno, 11); ++j) {
                // Each group is clipped to the drawn span by itself; one that lies wholly outside
                // is passed over.
                const int aj = std::max(a, cv.first(j)), bj = std::min(b, cv.last(j));
                const int nj = bj - aj + 1;
                if (nj < 1)
                    continue;
                // Each group owns four line settings in a row: k smoothed, k + 1 values, k + 2
                // mssd limits, k + 3 mserr limits. Group 1 has 15 to 18, group 11 has 55 to 58,
                // clear of the fixed entries up to 14.
                const int k = 4 * j + 11;
                const auto x = xs(aj, nj);
                const auto ok = part(cv.ok, j, aj, nj);
                screens_spread(cv.val, mssd, j, aj, nj);
                plot_line(nj, x, plus(nj), ok, k + 2, -1);
                plot_line(nj, x, minus(nj), ok, k + 2, -1);
                screens_spread(cv.val, mserr, j, aj, nj);
                plot_line(nj, x, plus(nj), ok, k + 3, -1);
                plot_line(nj, x, minus(nj), ok, k + 3, -1);
                plot_line(nj, x, part(cv.val, j, aj, nj), ok, k + 1, -1);
                plot_line(nj, x, part(cv.smo, j, aj, nj), ok, k, -1);
            }
        // Built again after the loop because the groups' xs calls have overwritten the shared
        // buffer.
        const auto x = xs(a, n);
        const auto ok = part(cv.ok, 12, a, n);
        screens_spread(cv.val, mssd, 12, a, n);
        plot_line(n, x, plus(n), ok, 4, -1);
        plot_line(n, x, minus(n), ok, 4, 60);
        screens_spread(cv.val, mserr, 12, a, n);
        plot_line(n, x, plus(n), ok, 5, -1);
        plot_line(n, x, minus(n), ok, 5, 80);
        plot_line(n, x, part(cv.val, 12, a, n), ok, 2, 30);
        plot_line(n, x, part(cv.smo, 12, a, n), ok, 3, 2);
    }
    gfx::endgrf();
    gfx::setclr(15);
}

// The current tree (series tre(cc)) or 0 when there is none.
int current_tree() {
    using namespace detdata;
    // cc is a position in the order tre, not a series number: with tre(3) = 17, cc 3 means series
    // 17. The bounds are tested before tre is read, and a series without rings counts as none.
    if (nc < 1 || cc < 1 || cc > nc)
        return 0;
    const int s = tre(cc);
    return s >= 1 && s <= nc && yr(s) >= 1 ? s : 0;
}

// Largest of v over the tree's rings where xok = 1.
void tree_max(const core::Vec1<double>& v, int s, double& hi, bool& found) {
    using namespace detdata;
    // Adds to hi rather than restarting it, so calls for several arrays give their joint maximum.
    // With no valid ring, hi and found stay as they were.
    for (int k = 1; k <= yr(s); ++k) {
        const int p = ring_pos(s, k);
        if (xok(p) == 1) {
            hi = found ? std::max(hi, v(p)) : v(p);
            found = true;
        }
    }
}

// The measurement panel's range: 0 to the largest measurement or fitted value of tree s (0: no
// tree), settled to a span.
void ring_range(int s, double& low, double& hi) {
    using namespace detdata;
    // low comes out as 0 in every case. Without a tree or a valid ring hi becomes 1.
    hi = 0;
    bool found = false;
    if (s > 0) {
        tree_max(tx, s, hi, found);
        tree_max(cx, s, hi, found);
    }
    low = 0;
    settle(low, hi, found);
}

// Chronology rows of the tree's years that the chronology holds: rows r1..r2 for years y1..y2.
bool chron_rows(int s, int& y1, int& r1, int& n) {
    using namespace detdata;
    // Years common to tree and chronology. A tree of 1850-1950 against a chronology from 1900 to
    // 2000 gives y1 = 1900, r1 = 1 and n = 51.
    y1 = std::max(fy(s), xfy);
    const int y2 = std::min(ly(s), xly);
    r1 = y1 - xfy + 1;
    n = y2 - y1 + 1;
    if (r1 < 1) {
        n -= 1 - r1;
        y1 += 1 - r1;
        r1 = 1;
    }
    n = std::min(n, kYearCap - r1 + 1);
    // False when there is no chronology or no common year; n may then be 0 or negative, so callers
    // test the result before using the rows.
    return xyr > 0 && n >= 1;
}

void chron_max(int r1, int n, double& hi, bool& found) {
    using namespace detdata;
    // Widens the maximum tree_max began, so that tree and chronology share one scale.
    for (int i = r1; i < r1 + n; ++i)
        if (cok(i, 12) == 1) {
            hi = found ? std::max(hi, xcrn(i, 12)) : xcrn(i, 12);
            found = true;
        }
}

std::string file_name() {
    using namespace detdata;
    return cf >= 1 && cf <= kListCap ? cnam(cf) : std::string();
}

} // namespace

void plot_det() {
    // An idt of -2 selects the RCS screen: curves by radius when trc is 2, otherwise by age, with
    // the chronology panel below. Other values show the current tree alone.
    if (detdata::idt == -2) {
        if (detdata::trc == 2)
            plot_detb();
        else
            plot_deta();
        plot_detc();
    } else {
        det_plot();
    }
}

void plot_deta() {
    using namespace detdata;
    curve_panel({mval, msmo, mok, mcnt, sfy, sly}, true);
}

void plot_detb() {
    using namespace detdata;
    // Without at least two radius classes, or when all end before the requested start, the upper
    // panel is left out altogether, frame included.
    if (dfy(12) < rdfy || dly(12) <= dfy(12))
        return;
    curve_panel({dval, dsmo, dok, dcnt, dfy, dly}, false);
}

void plot_detc() {
    using namespace detdata;
    // Turns years into chronology rows, row 1 being xfy: with xfy 1800, years 1850 to 1900 become
    // rows 51 to 101, so n is 51.
    const int i1 = std::max({cdfy, xfy}) - xfy + 1;
    const int i2 = std::min({cdly, xly, xfy + kYearCap - 1}) - xfy + 1;
    const int a = std::max(i1, 1);
    const int n = xyr > 0 ? i2 - a + 1 : 0;

    double lo = 0, hi = 0;
    bool found = false;
    // Unlike widen, this is called only for rows flagged valid, so filler in the gaps cannot
    // stretch the scale.
    auto take = [&](double v) {
        lo = found ? std::min(lo, v) : v;
        hi = found ? std::max(hi, v) : v;
        found = true;
    };
    for (int i = a; i < a + n; ++i)
        if (cok(i, 12) == 1)
            take(xcrn(i, 12));
    if (src > 1)
        for (int j = 1; j <= std::min(srcno, 11); ++j)
            for (int i = a; i < a + n; ++i)
                if (cok(i, j) == 1)
                    take(xcsm(i, j));
    double lower = found ? tenth_floor(lo) : 0;
    double upper = hi;
    settle(lower, upper, found);

    scr_box(500, 2400, 1100, 1750);
    if (n >= 1 && lins(9).on)
        stand::plot_trees(n, part(xnum, 12, a, n));
    gfx::name("Calendar Years", "X");
    gfx::name("Index", "Y");
    zibbox(cdfy, span_end(cdfy, cdly), lower, upper);
    grid_and_text();
    if (n >= 1) {
        if (src > 1)
            for (int j = 1; j <= std::min(srcno, 11); ++j) {
                // xfa and xla are compared as rows, not years; the x positions are turned back
                // with xfy + aj - 1, so row 51 from 1800 is plotted at 1850.
                const int aj = std::max(a, xfa(j)), bj = std::min(a + n - 1, xla(j));
                const int nj = bj - aj + 1;
                if (nj < 1)
                    continue;
                // Carries on after the RCS groups' last setting, 58: group 1 starts at 59, group
                // 11 at 99.
                const int k = 4 * j + 55;
                const auto x = xs(xfy + aj - 1, nj);
                const auto ok = part(cok, j, aj, nj);
                screens_spread(xcrn, xcsd, j, aj, nj);
                plot_line(nj, x, plus(nj), ok, k + 2, -1);
                plot_line(nj, x, minus(nj), ok, k + 2, -1);
                plot_line(nj, x, part(xcrn, j, aj, nj), ok, k + 1, -1);
                plot_line(nj, x, part(xcsm, j, aj, nj), ok, k, -1);
            }
        const auto x = xs(xfy + a - 1, n);
        const auto ok = part(cok, 12, a, n);
        screens_spread(xcrn, xcsd, 12, a, n);
        plot_line(n, x, plus(n), ok, 8, -1);
        plot_line(n, x, minus(n), ok, 8, 70);
        plot_line(n, x, part(xcrn, 12, a, n), ok, 7, 35);
        plot_line(n, x, part(xcsm, 12, a, n), ok, 10, 2);
    }
    gfx::endgrf();
    gfx::setclr(15);
}

void det_plot() {
    using namespace detdata;
    const int s = current_tree();
    // With no tree, nr is 0 and both panels still get axes and labels.
    const int a = s > 0 ? ad(s) : 1;
    const int nr = s > 0 ? yr(s) : 0;

    // Upper panel: measurements and fitted curve by cambial age.
    scr_box(500, 2400, 350, 950);
    double low = 0, hi = 0;
    ring_range(s, low, hi);
    // The year pth counts as age 1: a first ring in 1900 with pth 1881 has age 20, and 50 rings
    // end at age 69.
    const double age1 = s > 0 ? fy(s) - pth(s) + 1 : 0;
    gfx::name("Ring Age", "X");
    gfx::name("Ring mm", "Y");
    const int xa = static_cast<int>(std::lround(age1));
    zibbox(xa, span_end(xa, static_cast<int>(std::lround(age1 + nr - 1))), 0, hi);
    grid_and_text();
    gfx::linwid(1);
    if (s > 0) {
        // Works on a copy to pick a label: codes above 8 take the label of 8, codes below -4 that
        // of 9, and the store's jdt is left alone.
        int c = jdt(s);
        if (c > 8)
            c = 8;
        else if (c < -4)
            c = 9;
        gfx::setclr(15);
        gfx::messag(core::rtrim(file_name()) + ", tree " + core::pad(nam(s), 12) + " " +
                        label14(idtlab, idt_entry(c)),
                    grl, grt - 90);
    }
    gfx::setclr(12);
    gfx::messag("Measurements", grl, grt - 35);
    gfx::setclr(9);
    gfx::messag("Detrend Curve", grl + (grr - grl) / 2, grt - 35);
    if (s > 0) {
        const auto x = xs(age1, nr);
        const Span1<const int> ok(xok, a, nr);
        gfx::setclr(9);
        line_miss(nr, x, Span1<const double>(cx, a, nr), ok);
        gfx::setclr(12);
        line_miss(nr, x, Span1<const double>(tx, a, nr), ok);
    }
    gfx::setclr(15);
    gfx::endgrf();

    // Lower panel: the tree's indices beside the chronology by calendar year.
    scr_box(500, 2400, 1150, 1750);
    int y1 = 0, r1 = 0, nch = 0;
    const bool chron = s > 0 && chron_rows(s, y1, r1, nch);
    double upper = 0, lower = 0;
    bool fu = false, fl = false;
    if (s > 0) {
        tree_max(dx, s, upper, fu);
        for (int k = 1; k <= nr; ++k) {
            lower = fl ? std::min(lower, dx(ring_pos(s, k))) : dx(ring_pos(s, k));
            fl = true;
        }
    }
    if (chron) {
        chron_max(r1, nch, upper, fu);
        const int slot = cf >= 1 && cf <= kSlots ? cf : 1;
        for (int i = r1; i < r1 + nch; ++i) {
            lower = fl ? std::min(lower, crn(i, slot)) : crn(i, slot);
            fl = true;
        }
    }
    if (fl) {
        const double t = std::trunc(10 * lower) / 10;
        // A minimum that is not negative keeps the axis just above 0: 0.47 gives 0.4, while 0.04
        // is cut to 0 and becomes 0.001.
        lower = lower >= -1e-9 ? std::max(t, 0.001) : t;
    }
    // Both ends must have been found; a tree without one valid ring and no valid chronology year
    // falls back to 0 to 1.
    settle(lower, upper, fu && fl);
    gfx::name("Calendar Year", "X");
    gfx::name("Indices", "Y");
    const int f = s > 0 ? fy(s) : 0;
    zibbox(f, span_end(f, s > 0 ? ly(s) : 0), lower, upper);
    grid_and_text();
    gfx::linwid(1);
    gfx::setclr(12);
    gfx::messag("Tree Indices", grl, grt - 35);
    gfx::setclr(9);
    gfx::messag("Site Indices", grl + (grr - grl) / 2, grt - 35);
    if (chron) {
        gfx::setclr(9);
        line_miss(nch, xs(y1, nch), part(xcrn, 12, r1, nch), part(cok, 12, r1, nch));
    }
    if (s > 0) {
        gfx::setclr(12);
        line_miss(nr, xs(fy(s), nr), Span1<const double>(dx, a, nr), Span1<const int>(xok, a, nr));
    }
    gfx::setclr(15);
    gfx::endgrf();
}

void plot_core() {
    using namespace detdata;
    const int s = current_tree();
    const int a = s > 0 ? ad(s) : 1;
    const int nr = s > 0 ? yr(s) : 0;

    scr_box(300, 2400, 350, 950);
    double low = 0, hi = 0;
    ring_range(s, low, hi);
    // Ages count from pth only when poo is 1; otherwise the rings are simply numbered from 1.
    const double x1 = s > 0 && poo == 1 ? fy(s) - pth(s) + 1 : 1;
    gfx::name("Ring Age", "X");
    gfx::name("Ring mm", "Y");
    // Starts at 0 whatever the first age, unlike det_plot, whose axis starts at the tree's own
    // first age.
    zibbox(0, span_end(0, static_cast<int>(std::lround(x1 + nr - 1))), 0, hi);
    grid_and_text();
    // The width stays in force for later drawing, so it is set back to 1 before each panel closes.
    gfx::linwid(4);
    if (psok == 1) {
        gfx::setclr(15);
        gfx::messag(core::pad(file_name(), 60), grl, grt - 70);
    }
    if (s > 0) {
        const auto x = xs(x1, nr);
        const Span1<const int> ok(xok, a, nr);
        plot_line(nr, x, Span1<const double>(cx, a, nr), ok, 12, 10);
        if (src > 1) {
            gfx::setclr(15);
            // Names the tree's two group numbers, which matter only with several RCS curves. It
            // starts 30 hundredths across the frame: 300 + 5 + 630 = 935.
            gfx::messag(
                core::pad("(RCS" + core::fmt_i(trr(s), 2) + ", DET" + core::fmt_i(trm(s), 2) + ")", 14),
                grl + 5 + (30 * (grr - grl)) / 100, grt - 40);
        }
        plot_line(nr, x, Span1<const double>(tx, a, nr), ok, 11, 60);
    }
    gfx::linwid(1);
    gfx::endgrf();
    gfx::setclr(15);

    scr_box(300, 2400, 1150, 1750);
    int y1 = 0, r1 = 0, nch = 0;
    const bool chron = s > 0 && chron_rows(s, y1, r1, nch);
    double upper = 0;
    bool fu = false;
    if (s > 0)
        tree_max(dx, s, upper, fu);
    if (chron)
        chron_max(r1, nch, upper, fu);
    double lower = 0;
    // The lower end is fixed at 0 and only the maximum is searched; if that is 0 or less, the axis
    // runs to 1.
    settle(lower, upper, fu);
    gfx::name("Calendar Year", "X");
    gfx::name("Indices", "Y");
    const int f = s > 0 ? fy(s) : 0;
    zibbox(f, span_end(f, s > 0 ? ly(s) : 0), 0, upper);
    grid_and_text();
    gfx::linwid(4);
    if (chron)
        plot_line(nch, xs(y1, nch), part(xcrn, 12, r1, nch), part(cok, 12, r1, nch), 14, 50);
    if (s > 0)
        plot_line(nr, xs(fy(s), nr), Span1<const double>(dx, a, nr), Span1<const int>(xok, a, nr), 13, 2);
    gfx::linwid(1);
    gfx::endgrf();
    gfx::setclr(15);
}

void install_screens() {
    // Fills the first two entries of the screen table. This has to run before a caller reaches
    // these screens through ps_screen.
    ps_screen[0] = plot_det;
    ps_screen[1] = plot_core;
}

} // namespace crcsutil
