/*
 * Correlates each column series with each row series over their shared valid years, then runs the
 * click loop that scrolls, edits, plots and saves the result. The tables are computed once per
 * menu entry and stay indexed by series number. Later edits touch only the order lists and their
 * counts, so restoring them needs no recomputation. Clicks on names gather display positions in
 * the chosen list, which the pending operation consumes at "Ok". Row and column operations share
 * that one list, so it is emptied whenever one of them starts or finishes.
 */
#include "compare/xcorr.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/plots.h"
#include "compare/stores.h"
#include "compare/xc_display.h"
#include "core/array.h"
#include "engine/stats.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/warn.h"
#include "utils/mouse.h"

namespace chron {

namespace {

using detdata::b;

// Bounds the menu loop: each pass redraws and handles one click, and the menu also ends when the
// passes run out.
constexpr int kXcPasses = 10000;

bool xcorr_hi(int k) { return b(k).hi != 0; }

void first_order() {
    for (int i = 1; i <= chrondata::kTable; ++i)
        chrondata::xro(i) = chrondata::xco(i) = i;
}

void counts() {
    chrondata::xcf = detdata::toplin == 1 ? detdata::mcf : detdata::icf;
    chrondata::xrf = detdata::botlin == 1 ? detdata::mcf : detdata::icf;
}

// Removes the chosen positions from an order list of count entries.
void delete_chosen(core::Vec1<int>& order, int& count) {
    using detdata::chc;
    using detdata::chs;
    // The chosen values are positions, so each removal shifts the ones behind it. With 2 and 5
    // chosen, removing 2 turns the pending 5 into 4, which still names the same series.
    for (int i = 1; i <= chs; ++i) {
        const int c = chc(i);
        if (c < 1 || c > count)
            continue;
        for (int p = c; p < count; ++p)
            order(p) = order(p + 1);
        --count;
        for (int j = i + 1; j <= chs; ++j)
            if (chc(j) > c)
                --chc(j);
    }
}

// Keeps only the chosen positions, in the order chosen.
void select_chosen(core::Vec1<int>& order, int& count) {
    using detdata::chc;
    using detdata::chs;
    // Moves each chosen entry up to place i, then cuts the list. For 5 then 3 out of 1..6, the
    // first move gives 5,1,2,3,4,6 and the pending 3 becomes 4. The second gives 5,3,1,2,4,6, and
    // the count becomes 2.
    for (int i = 1; i <= chs; ++i) {
        const int c = chc(i);
        if (c > i && c <= count) {
            const int s = order(c);
            for (int p = c; p > i; --p)
                order(p) = order(p - 1);
            order(i) = s;
            for (int j = i + 1; j <= chs; ++j)
                if (chc(j) < c)
                    ++chc(j);
        }
    }
    count = std::min(chs, count);
}

} // namespace

void xcor_tab() {
    using namespace chrondata;
    // The resets and counts must precede xcor_tab1, which takes its table size from xcf and xrf
    // and leaves the correlations of rejected pairs untouched, relying on the zeros filled here.
    first_order();
    for (auto* m : {&xtt, &xte, &xtl})
        m->fill(0.0);
    xt95.fill(0);
    xtn.fill(0);
    detdata::chs = 0;
    counts();
    const StoreView c = store_view(detdata::toplin), r = store_view(detdata::botlin);
    xcor_tab1(c.rows, r.rows, c.cap, r.cap, c.val, c.first, c.last, r.val, r.first, r.last, c.ok, r.ok);
}

void xcor_tab1(int nyc, int nyr, int nsc, int nsr, const core::Mat1<double>& xc, const core::Vec1<int>& fyc,
               const core::Vec1<int>& lyc, const core::Mat1<double>& xr, const core::Vec1<int>& fyr,
               const core::Vec1<int>& lyr, const core::Mat1<int>& okc, const core::Mat1<int>& okr) {
    using namespace chrondata;
    static core::Vec1<double> px(detdata::kYearCap), py(detdata::kYearCap);
    // Limits the counts to what the stores and the tables can hold.
    const int ncol = std::min({xcf, nsc, kTable}), nrow = std::min({xrf, nsr, kTable});
    for (int c = 1; c <= ncol; ++c) {
        for (int r = 1; r <= nrow; ++r) {
            // common years within both series' rows
            const int f = std::max(fyc(c), fyr(r));
            // A last year may lie beyond the rows the store has, so the range also stops at each
            // store's final row, keeping ic and ir within bounds.
            const int l = std::min({lyc(c), lyr(r), fyc(c) + nyc - 1, fyr(r) + nyr - 1});
            int n = 0;
            for (int y = f; y <= l; ++y) {
                const int ic = y - fyc(c) + 1, ir = y - fyr(r) + 1;
                if (okc(ic, c) == 1 && okr(ir, r) == 1) {
                    ++n;
                    px(n) = xc(ic, c);
                    py(n) = xr(ir, r);
                }
            }
            xtn(c, r) = n;
            // The static buffers still hold values of earlier pairs past n, so only the first n
            // are passed on.
            const core::Span1<const double> x(px, 1, n), yv(py, 1, n);
            if (n < kMinPairs || !stand::has_spread(x, n) || !stand::has_spread(yv, n)) {
                xt95(c, r) = kNoCorr;
                continue;
            }
            stand::cov(x, yv, n, xtt(c, r));
            xc_b95(x, yv, n, xtt(c, r), xt95(c, r));
            // The halves split the valid pairs, not the calendar span. For 30 pairs they are 1-15
            // and 16-30; for 31, h is 16 and pair 16 belongs to both.
            const int h = (n + 1) / 2;
            stand::cov(x, yv, h, xte(c, r));
            stand::cov(core::Span1<const double>(px, n - h + 1, h),
                       core::Span1<const double>(py, n - h + 1, h), h, xtl(c, r));
        }
    }
    xcx = 1;
    xcy = 1;
}

void xc_b95(core::Span1<const double> x, core::Span1<const double> y, int n, double r, int& flag) {
    double mx = 0.0, my = 0.0;
    for (int i = 1; i <= n; ++i) {
        mx += x(i);
        my += y(i);
    }
    mx /= n;
    my /= n;
    double sx = 0.0, sy = 0.0, ax = 0.0, ay = 0.0;
    // Stops at n - 1 because each step needs a successor; the squared sums cover the same n - 1
    // deviations as the lagged products.
    for (int i = 1; i <= n - 1; ++i) {
        const double dx = x(i) - mx, dy = y(i) - my;
        sx += dx * dx;
        sy += dy * dy;
        ax += dx * (x(i + 1) - mx);
        ay += dy * (y(i + 1) - my);
    }
    // Without variation in either series the quotient is undefined, and the autocorrelation
    // product is taken as 0.
    const double p = sx * sy > 0.0 ? (ax / sx) * (ay / sy) : 0.0;
    flag = std::fabs(r) > crit95(n, p) ? 1 : 0;
}

void xc_ch(int k) {
    using detdata::chc;
    using detdata::chs;
    for (int i = 1; i <= chs; ++i)
        if (chc(i) == k) {
            // Closes the gap so that the click order survives, since selecting uses it as the new
            // display order.
            for (int j = i; j < chs; ++j)
                chc(j) = chc(j + 1);
            --chs;
            return;
        }
    if (chs < chc.size())
        chc(++chs) = k;
}

// With nothing chosen, a row or column operation matches no branch and is merely cleared. Deleting
// or selecting again works on the already edited lists, as positions refer to the current display.
void xc_change() {
    using namespace chrondata;
    const int chs = detdata::chs;
    if (xcorr_hi(395) && chs > 0) {
        delete_chosen(xco, xcf);
    } else if (xcorr_hi(396) && chs > 0) {
        delete_chosen(xro, xrf);
    } else if (xcorr_hi(397) && chs > 0) {
        select_chosen(xco, xcf);
    } else if (xcorr_hi(398) && chs > 0) {
        select_chosen(xro, xrf);
    } else if (xcorr_hi(399)) {
        blank95 = 1 - blank95;
    } else if (xcorr_hi(400)) {
        first_order();
        xcx = xcy = 1;
        counts();
    } else if (xcorr_hi(401)) {
        // Asked about an earlier run's report: "Save XCrep" stays chosen with its "Ok", so that
        // "Ok" again at once replaces the file.
        if (!write_xctab())
            return;
    }
    for (int k = 395; k <= 401; ++k)
        b(k).hi = 0;
    b(403).on = 0;
    detdata::chs = 0;
}

} // namespace chron

namespace zibprocs {

void xc_menu() {
    using namespace chrondata;
    using chron::xcorr_hi;
    using detdata::b;
    using detdata::msx;
    using detdata::msy;
    // Rebuilding on entry discards the deletions and selections of an earlier visit.
    chron::xcor_tab();
    // Said once as the tables are made; the table shows it under its cells.
    if (const std::string note = chron::xc_note(); !note.empty())
        stand::note_until_action(note);
    detdata::sccc = 1;
    for (int pass = 1; pass <= chron::kXcPasses; ++pass) {
        gfx::erase();
        chron::plot_xc();
        gfx::setclr(15);
        b(399).on = xcorr_hi(402) ? 0 : 1;
        for (int k = 391; k <= 406; ++k)
            stand::but_draw(k, "");
        crcsutil::mouse_click(10, 389, 406);
        const int k = detdata::mous;
        switch (k) {
        case 389:
            if ((xcorr_hi(396) || xcorr_hi(398)) && ys > 0) {
                // With ys 46 and the strip's top at 240, a click at 342 gives 102 / 46 = 2, the
                // third visible row.
                const int p = xcy + (msy - b(389).y1) / ys;
                if (p >= xcy && p <= xcy + lrow - 1)
                    chron::xc_ch(p);
            }
            break;
        case 390:
            // The height test also keeps the slant division below from dividing by zero.
            if ((xcorr_hi(395) || xcorr_hi(397)) && xs > 0 && b(390).y2 > b(390).y1) {
                // the names are slanted: carry the click along the slant to the strip's lower edge
                msx += (2 * xs * (b(390).y2 - msy)) / (b(390).y2 - b(390).y1);
                // Division truncates toward zero, so a click less than one cell left of the first
                // column still counts as that column.
                const int p = xcx + (msx - b(389).x2) / xs;
                if (p >= xcx && p <= xcx + lcoll - 1)
                    chron::xc_ch(p);
            }
            break;
        case 391:
            xcy = std::max(1, xcy - lrow / 2);
            break;
        case 392:
            xcx = std::max(1, xcx - lcoll / 2);
            break;
        case 393:
            // Moves half a window but keeps the last one full: with 40 columns and 19 visible, xcx
            // goes 1, 10, 19, 22. The inner max keeps it at 1 when all columns fit.
            xcx = std::min(std::max(1, xcf - lcoll + 1), xcx + lcoll / 2);
            break;
        case 394:
            xcy = std::min(std::max(1, xrf - lrow + 1), xcy + lrow / 2);
            break;
        case 395:
        case 396:
        case 397:
        case 398:
        case 399:
        case 400:
        case 401:
            // Leaves one operation pending at a time, as xc_change carries out the first
            // highlighted one it finds; "Ok" moves level with its button.
            for (int j = 395; j <= 401; ++j)
                b(j).hi = 0;
            b(k).hi = 1;
            b(403).on = 1;
            b(403).y1 = b(k).y1;
            b(403).y2 = b(k).y2;
            if (k == 395 || k == 397) {
                b(390).on = 1;
                detdata::chs = 0;
            } else if (k == 396 || k == 398) {
                b(389).on = 1;
                detdata::chs = 0;
            }
            break;
        case 402:
            b(402).hi = xcorr_hi(402) ? 0 : 1;
            break;
        case 403:
            chron::xc_change();
            break;
        case 404:
            return;
        case 406:
            // Only marks the request; plot_xc writes the copy at the start of the next pass.
            b(406).hi = 1;
            break;
        default:
            break;
        }
    }
}

} // namespace zibprocs
