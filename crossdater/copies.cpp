#include "crossdater/copies.h"

#include <algorithm>

#include "crossdater/screen.h"
#include "crossdater/store.h"
#include "crossdater/transform.h"

namespace vimoutil {

namespace {

constexpr int kNewRingFrom = 6; // rings averaged for the width of a new ring

// Last pool position in use: the last ring of the bottom working copy.
int copies_pool_end() { return vimodata::ad(vimodata::nd + 2) + vimodata::yr(vimodata::nd + 2) - 1; }

// Moves the rings of positions from .. to by d positions (all four values); overlapping ranges
// are safe.
void move_rings(int from, int to, int d) {
    using namespace vimodata;
    if (from > to || d == 0)
        return;
    const int n = to - from + 1;
    auto shift = [&](auto& v) {
        auto* first = v.begin() + (from - 1);
        if (d > 0)
            std::copy_backward(first, first + n, first + n + d);
        else
            std::copy(first, first + n, first + d);
    };
    if (from + d < 1 || to + d > kPool)
        return; // the callers have made room; nothing is written outside the pool
    shift(x);
    shift(tx);
    shift(ax);
    shift(xok);
}

// Start positions of the series after k, and the end mark after the bottom copy, moved by d.
void move_starts(int k, int d) {
    for (int j = k + 1; j <= vimodata::nd + 3; ++j)
        vimodata::ad(j) += d;
}

// Copies series `from` into working copy slot `to` at pool position `start`.
void copy_series(int from, int to, int start) {
    using namespace vimodata;
    nam(to) = nam(from);
    fy(to) = fy(from);
    ly(to) = ly(from);
    yr(to) = yr(from);
    ad(to) = start;
    for (int j = 1; j <= yr(from); ++j) {
        const int p = ring_pos(from, j), q = ring_pos(to, j);
        x(q) = x(p);
        tx(q) = tx(p);
        ax(q) = ax(p);
        xok(q) = xok(p);
    }
}

// The chronology copy g without core copy k, over the years they share. Where the core's ring
// is missing the core was not part of the mean, which stays as it is.
void leave_one_out(int k, int g) {
    using namespace vimodata;
    const int a = std::max(fy(k), fy(g)), e = std::min(ly(k), ly(g));
    for (int y = a; y <= e; ++y) {
        const int pk = ad(k) + y - fy(k), pg = ad(g) + y - fy(g);
        if (xok(pk) != 1)
            continue;
        const int n = num(y - fy(g) + 1, cf);
        if (n > 1) {
            ax(pg) = (n * ax(pg) - ax(pk)) / (n - 1);
        } else {
            ax(pg) = 1.0;
            xok(pg) = 0;
        }
    }
}

// After an edit of series k: a working copy of a core is transformed again and flagged changed.
void edited(int k) {
    using namespace vimodata;
    if (k == nd + 1 && tr1 >= 1 && tr1 <= nc) {
        data_man(k);
        tr1ok = 1;
    } else if (k == nd + 2 && tr2 >= 1 && tr2 <= nc) {
        data_man(k);
        tr2ok = 1;
    }
}

bool pool_room(long more) {
    if (copies_pool_end() + more <= vimodata::kPool)
        return true;
    out_err("Would be too many rings");
    return false;
}

} // namespace

bool copies_ready() {
    using namespace vimodata;
    return nd >= 2 && tr1 >= 1 && tr1 <= nd && tr2 >= 1 && tr2 <= nd && yr(nd + 1) > 0 && yr(nd + 2) > 0;
}

bool remove_tree() {
    using namespace vimodata;
    const int top = nd + 1, bottom = nd + 2;
    const int start = ad(nd) + yr(nd);
    if (start - 1L + yr(tr1) + yr(tr2) > kPool) {
        out_err("Would be too many rings");
        for (int k : {top, bottom}) {
            nam(k) = nam(k == top ? tr1 : tr2);
            fy(k) = fy(k == top ? tr1 : tr2);
            yr(k) = 0;
            ly(k) = fy(k) - 1;
            ad(k) = start;
        }
        ad(bottom + 1) = start;
        tr1ok = tr2ok = 0;
        return false;
    }
    copy_series(tr1, top, start);
    copy_series(tr2, bottom, start + yr(top));
    ad(bottom + 1) = ad(bottom) + yr(bottom);

    // Leave-one-out between a core of the current raw file and that file's chronology.
    const bool raw = cf >= 1 && cf <= nfil && rftype(cf) >= 1 && rftype(cf) <= 3;
    const int own = nc + cf;
    if (raw && tr1 >= 1 && tr1 <= nc && tr2 == own)
        leave_one_out(top, bottom);
    else if (raw && tr2 >= 1 && tr2 <= nc && tr1 == own)
        leave_one_out(bottom, top);
    return true;
}

bool save_tree(int w) {
    using namespace vimodata;
    const int s = w == 1 ? tr1 : tr2, m = nd + w;
    const int d = yr(m) - yr(s);
    if (d > 0 && !pool_room(d))
        return false;
    (w == 1 ? tr1ok : tr2ok) = 0;
    unsaved = 1;
    move_rings(ad(s + 1), copies_pool_end(), d);
    move_starts(s, d);
    yr(s) = yr(m);
    fy(s) = fy(m);
    ly(s) = ly(m);
    for (int j = 1; j <= yr(m); ++j) {
        const int p = ring_pos(m, j), q = ring_pos(s, j);
        x(q) = x(p);
        tx(q) = tx(p);
        ax(q) = ax(p);
        xok(q) = xok(p);
    }
    return true;
}

bool del_year(int k, bool undo) {
    using namespace vimodata;
    if (!undo && yr(k) <= 10) {
        out_err("Tree age too small ");
        return false;
    }
    if (insdel < fy(k) || insdel > ly(k))
        return false;
    const int p = ad(k) + insdel - fy(k);
    rgx = x(p);
    rgax = ax(p);
    rgxok = xok(p);
    move_rings(p + 1, copies_pool_end(), -1);
    move_starts(k, -1);
    --ly(k);
    --yr(k);
    edited(k);
    return true;
}

bool ins_year(int k, bool remembered, bool undo) {
    using namespace vimodata;
    int first = fy(1);
    for (int j = 2; j <= nd + 2; ++j)
        first = std::min(first, fy(j));
    if (!undo && static_cast<long>(ly(k)) + 1 - first + 1 > kYears) {
        out_err("Chronology age limit MXY reached");
        return false;
    }
    if (insdel < fy(k) || insdel > ly(k) + 1)
        return false;
    if (!pool_room(1))
        return false;
    const int p = ad(k) + insdel - fy(k);
    const int after = ly(k) - insdel + 1; // rings of the series from the insert on
    move_rings(p, copies_pool_end(), 1);
    move_starts(k, 1);
    ++ly(k);
    ++yr(k);
    if (remembered) {
        x(p) = rgx;
        ax(p) = rgax;
        xok(p) = rgxok;
    } else {
        // Up to six following rings of the series, or up to six preceding ones at its end.
        const int before = p - ad(k);
        const int n = after > 0 ? std::min(after, kNewRingFrom) : std::min(before, kNewRingFrom);
        const int from = after > 0 ? p + 1 : p - n;
        double sum = 0.0;
        for (int q = from; q < from + n; ++q)
            sum += x(q);
        x(p) = n > 0 ? sum / n : 0.0;
        ax(p) = 1.0;
        xok(p) = 0;
    }
    tx(p) = x(p);
    edited(k);
    return true;
}

} // namespace vimoutil
