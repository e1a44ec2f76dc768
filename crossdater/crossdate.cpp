#include "crossdater/crossdate.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/copies.h"
#include "crossdater/correl.h"
#include "crossdater/correlate.h"
#include "crossdater/screen.h"
#include "crossdater/start.h"
#include "crossdater/store.h"
#include "platform/gfx.h"

namespace vimoutil {

namespace {

constexpr int kXdPasses = 20000;
constexpr int kWidthMin = 21, kWidthMax = 12000; // typed display width, years
constexpr int kGraphX = 200, kGraphY = 1300, kGraphW = 2500, kGraphH = 850;
constexpr double kSkelLength = 3.0; // a skeleton line's full length, S.Dev units: 0 to the frame
constexpr int kSpan = 12000;        // years the whole store may span
// Height of the live correlation texts: 10 characters of the fixed-pitch face end left of the
// bar, 200 units to the right of their start.
constexpr int kLiveH = 24;
constexpr int kLiveLegendY = 1610; // the lag legend, under the live correlations

bool xd_is_core(int k) { return k >= 1 && k <= vimodata::nc; }

// Years between x labels: 10, or for a wide window the smallest of 20, 50, 100, ... 5000 that
// keeps the labels (up to 6 characters at height 20, 100 page units) apart.
int label_step(double scx) {
    constexpr int kSteps[] = {10, 20, 50, 100, 200, 500, 1000, 2000, 5000};
    constexpr double kLabelRoom = 100.0;
    for (int s : kSteps)
        if (s * scx >= kLabelRoom)
            return s;
    return kSteps[std::size(kSteps) - 1];
}

// First x label: the step's multiple after fs, or the one of a negative fs (truncated toward
// zero); with the step 10, the decade after fs.
int first_label(int fs, int step) { return fs >= 0 ? (fs / step + 1) * step : fs / step * step; }

// A rectangle one year wide and one unit high at `year`, its top edge at `top`, as an outline.
void year_box(int year, double top) {
    gfx::shdpat(0);
    gfx::rlrec(year - 0.5, top - 1.0, 1.0, 1.0);
    gfx::shdpat(16);
}

// Normal mode: the scroll, shift and option buttons; insert and delete when the pair holds a
// core; "Save Change" of a copy holding a change.
void normal_mode() {
    using namespace vimodata;
    for (int k = 1; k <= 33; ++k)
        b(k).on = 1;
    for (int k = 21; k <= 27; ++k)
        b(k).on = 0;
    b(19).on = b(20).on = xd_is_core(tr1) || xd_is_core(tr2) ? 1 : 0;
    b(34).on = tr1ok != 0 ? 1 : 0;
    b(35).on = tr2ok != 0 ? 1 : 0;
}

// Insert or delete chosen: only the year areas of the series that are cores can be clicked.
void year_choice(bool insert) {
    using namespace vimodata;
    ins = insert ? 1 : 0;
    for (int k = 1; k <= 35; ++k)
        b(k).on = 0;
    b(25).on = xd_is_core(tr1) ? 1 : 0;
    b(26).on = xd_is_core(tr2) ? 1 : 0;
}

// A click in year area 25 (top) or 26 (bottom): the insert or delete is made at once; Confirm
// mode follows only when it changed the copy.
void apply_at(int area) {
    using namespace vimodata;
    ul = area == 25 ? 1 : 0;
    insdel = fs + static_cast<int>((msx - kGraphX) / scx);
    for (int k = 25; k <= 27; ++k)
        b(k).on = 0;
    const int k = ul != 0 ? nd + 1 : nd + 2;
    const bool done = ins != 0 ? ins_year(k, false) : del_year(k);
    if (!done) {
        normal_mode();
        return;
    }
    const int first = ins != 0 ? 21 : 23;
    b(first).on = b(first + 1).on = 1;
    mtext(8) = core::pad((ins != 0 ? "Insert " : "Delete ") + core::fmt_i(insdel, 4), kLabel);
}

void typed_width() {
    using namespace vimodata;
    if (typed_number(31, sl, kWidthMin, kWidthMax, "Display width", " years")) {
        ls = sl + fs - 1;
        scx = 2500.0 / sl;
    }
    b(31).label = number_label(sl);
}

} // namespace

namespace {

void toggle(int k, int& flag, const char* on, const char* off) {
    flag = flag != 0 ? 0 : 1;
    vimodata::b(k).label = core::pad(flag != 0 ? on : off, vimodata::kLabel);
}

} // namespace

bool set_chs() {
    using namespace vimodata;
    // The copies are made afresh or, with no pair left, gone: no change of them is left unsaved.
    tr1ok = tr2ok = 0;
    if (nd < 2)
        return false;
    if (tr1 < 1 || tr1 > nd)
        tr1 = tr2 == 1 ? 2 : 1;
    if (tr2 < 1 || tr2 > nd)
        tr2 = tr1 == 1 ? 2 : 1;
    const int first = std::min(fy(tr1), fy(tr2)), last = std::max(ly(tr1), ly(tr2));
    if (fs < first - 2 || fs > last + 2 - sl)
        fs = std::min(ly(tr1), ly(tr2)) - sl + 1;
    ls = sl + fs - 1;
    chc(1) = tr1;
    chc(2) = tr2;
    chs = 2;
    const bool ok = remove_tree();
    b(19).on = b(20).on = xd_is_core(tr1) || xd_is_core(tr2) ? 1 : 0;
    return ok;
}

void scr(int step) {
    using namespace vimodata;
    const int first = std::min(fy(tr1), fy(tr2)), last = std::max(ly(tr1), ly(tr2));
    int a = fs - step;
    if (a + sl + 1 < last)
        a = std::max(a, first - 1);
    if (a > first)
        a = std::min(a, last - sl);
    fs = a;
    ls = sl + fs - 1;
}

void topbot(int step) {
    using namespace vimodata;
    const bool top = mous >= 7 && mous <= 12;
    const int k = top ? nd + 1 : nd + 2;
    // The other series' years; the copy may move as far as keeps the store within kSpan years,
    // and where the store is already wider, no further than it stands.
    int first = 0, last = 0;
    bool any = false;
    for (int j = 1; j <= nd + 2; ++j) {
        if (j == k)
            continue;
        first = any ? std::min(first, fy(j)) : fy(j);
        last = any ? std::max(last, ly(j)) : ly(j);
        any = true;
    }
    const int lo = last - kSpan + 1, hi = first + kSpan - yr(k);
    const int f = std::clamp(fy(k) + step, std::min(lo, fy(k)), std::max(hi, fy(k)));
    ly(k) += f - fy(k);
    fy(k) = f;
    if (xd_is_core(top ? tr1 : tr2)) {
        (top ? tr1ok : tr2ok) = 1;
        b(top ? 34 : 35).on = 1;
    }
}

void line_miss(int n, int y1, int y2, core::Span1<const double> v, core::Span1<const int> ok) {
    if (n < 1 || y2 - y1 + 1 != n)
        return;
    bool all = true;
    for (int i = 1; i <= n; ++i)
        all = all && ok(i) != 0;
    if (all) {
        core::Vec1<double> years(n);
        for (int i = 1; i <= n; ++i)
            years(i) = y1 + i - 1;
        gfx::curve(years.data(), v.data(), n);
        return;
    }
    for (int i = 1; i < n; ++i)
        if (ok(i) != 0 && ok(i + 1) != 0)
            gfx::rline(y1 + i - 1, v(i), y1 + i, v(i + 1));
}

void plotlin(int k) {
    using namespace vimodata;
    const int y1 = std::max(fs, fy(k)), y2 = std::min(ls, ly(k));
    const int n = y2 - y1 + 1;
    if (n <= 2)
        return;
    int i1 = y1 - fy(k) + 1, i2 = y2 - fy(k) + 1;
    if (n < 20) {
        if (i1 < 2 && i2 < yr(k))
            i2 = std::min(yr(k), sl + i1 - 1);
        if (i1 >= 2)
            i1 = std::max(1, i2 - sl + 1);
    }
    const int source = k == nd + 1 ? chc(1) : chc(2);
    const auto& values = indon == 0 && xd_is_core(source) ? x : ax;
    const auto v = core::Span1<const double>(values, ad(k), yr(k));
    const auto ok = core::Span1<const int>(xok, ad(k), yr(k));
    double sum = 0.0;
    int m = 0;
    for (int i = i1; i <= i2; ++i) {
        if (ok(i) == 1) {
            sum += v(i);
            ++m;
        }
    }
    if (m < 2)
        return;
    const double mean = sum / m;
    double ss = 0.0;
    for (int i = i1; i <= i2; ++i)
        if (ok(i) == 1)
            ss += (v(i) - mean) * (v(i) - mean);
    const double sd = std::sqrt(ss / (m - 1));
    if (!(sd > 0.0) || !std::isfinite(sd))
        return;
    core::Vec1<double> z(n);
    core::Vec1<int> valid(n);
    const int j0 = y1 - fy(k); // ring j0 + i shows at year y1 + i - 1
    for (int i = 1; i <= n; ++i) {
        z(i) = (v(j0 + i) - mean) / sd;
        valid(i) = ok(j0 + i) == 1 ? 1 : 0;
    }
    line_miss(n, y1, y2, z, valid);
}

void skelplot(int k, int dir) {
    using namespace vimodata;
    const int source = k == nd + 1 ? chc(1) : chc(2);
    const auto& values = xd_is_core(source) ? x : ax;
    // Rings 2 .. yr - 1 that show: a mark needs a neighbour on each side.
    const int j1 = std::max(2, fs - fy(k) + 1), j2 = std::min(yr(k) - 1, ls - fy(k) + 1);
    for (int j = j1; j <= j2; ++j) {
        const int p = ring_pos(k, j);
        if (xok(p) == 0 || xok(p - 1) == 0 || xok(p + 1) == 0)
            continue;
        const double w = values(p), around = 0.5 * (values(p - 1) + values(p + 1));
        if (!(w < values(p - 1) && w < values(p + 1)) || !(around > 0.0) || w < 0.0)
            continue;
        const double len = kSkelLength * (1.0 - w / around);
        const double year = fy(k) + j - 1;
        gfx::rline(year, 0.0, year, dir * len);
    }
}

void cor_graph() {
    using namespace vimodata;
    const int t = nd + 1, bt = nd + 2;
    const int c = (fs + ls) / 2;
    const int o1 = std::max(fy(t), fy(bt)), o2 = std::min(ly(t), ly(bt));
    if (o2 - o1 < 20 || c + 2 < o1 || c - 2 > o2)
        return;
    const int a = std::max({o1, fy(t) + 2, c - seg});
    const int e = std::min({o2, ly(t) - 2, c + seg - 1});

    const int x0 = kGraphX + static_cast<int>(std::lround((c - fs) * scx));
    const int x1 = x0 + static_cast<int>(std::lround(scx));
    gfx::setclr(15);
    const int xs[4] = {x0, x1, x1, x0}, ys[4] = {1400, 1400, 1580, 1580};
    gfx::areaf(xs, ys, 4);

    // The right texts 40 units right of the bar's left edge, and clear of a bar wider than 25
    // units (a display width below 100 years), which would hide them in the text colour.
    const int right_x = x0 + std::max(40, x1 - x0 + 15);
    const char* const lag[5] = {"-2", "-1", " 0", "+1", "+2"};
    auto cell = [](bool valid, double r) { return valid ? core::fmt_f(r, 5, 2) : std::string(" None"); };
    gfx::winfnt("Times New Roman");
    gfx::height(kLiveH);
    if (c - 9 > a) {
        for (int g = -2; g <= 2; ++g) {
            double r = 0.0;
            const bool valid = pair_cor(t, a + g, bt, a, c - a + 1, r);
            gfx::messag(cell(valid, r) + " < " + lag[g + 2], x0 - 200, 1470 + 36 * g);
        }
    }
    if (e - 9 > c) {
        for (int g = -2; g <= 2; ++g) {
            double r = 0.0;
            const bool valid = pair_cor(t, c + g, bt, c, e - c + 1, r);
            gfx::messag(std::string(lag[g + 2]) + " > " + cell(valid, r), right_x, 1470 + 36 * g);
        }
    }
    gfx::winfnt("Arial");
    gfx::height(25);
    gfx::messag("Correlation to", 660, 1480);
    gfx::messag("  left of bar", 660, 1520);
    gfx::messag("Correlation to", 2000, 1480);
    gfx::messag(" right of bar", 2000, 1520);
    gfx::messag(kLagLegend, kGraphX, kLiveLegendY);
}

void setupbuttons() {
    using namespace vimodata;
    gfx::erase();
    for (int k = 1; k <= 35; ++k)
        if (k != 25 && k != 26)
            but_draw(k);
    if (b(1).on != 0) {
        gfx::setclr(9);
        gfx::messag(core::pad(nam(tr1), kId), 580, 117);
        gfx::setclr(12);
        gfx::messag(core::pad(nam(tr2), kId), 580, 192);
        gfx::setclr(15);
        gfx::messag("Scroll", 580, 42);
        for (int m : {48, 49, 50})
            mwrite(m);
    }
    if (b(25).on != 0 || b(26).on != 0)
        mwrite(ins != 0 ? 17 : 18);
    if (b(21).on != 0 || b(23).on != 0)
        mwrite(8);
    graph_mes("Cores");
}

void plot_graph() {
    using namespace vimodata;
    setupbuttons();
    cor_graph();

    gfx::axspos(kGraphX, kGraphY);
    gfx::axslen(kGraphW, kGraphH);
    gfx::height(20);
    gfx::labdig(-1, "X");
    gfx::ticks(10, "X");
    gfx::ticks(1, "Y");
    gfx::setclr(7);
    gfx::name("Years", "X");
    gfx::name(lineon != 0 ? "S.Dev" : "Skeleton", "Y"); // the y unit of the marks: see kSkelLength
    const int step = label_step(scx);
    gfx::graf(fs - 0.5, ls + 0.5, first_label(fs, step), step, -3, 3, -3, 1);
    gfx::grid(1, 1);

    if (b(21).on != 0 || b(23).on != 0) {
        gfx::setclr(11);
        year_box(insdel, ul != 0 ? 3.0 : -2.0);
    }
    if (b(25).on != 0) {
        gfx::setclr(9);
        for (int y = fs; y <= ls; y += 2)
            year_box(y, 3.0);
    }
    if (b(26).on != 0) {
        gfx::setclr(12);
        for (int y = fs; y <= ls; y += 2)
            year_box(y, -2.0);
    }

    gfx::height(20);
    if (lineon != 0) {
        gfx::setclr(9);
        plotlin(nd + 1);
        gfx::setclr(12);
        plotlin(nd + 2);
    } else {
        gfx::setclr(9);
        skelplot(nd + 1, 1);
        gfx::setclr(12);
        skelplot(nd + 2, -1);
    }
    gfx::endgrf();
    gfx::setclr(15);
    gfx::height(25);
}

} // namespace vimoutil

namespace vimoprocs {

void cross_menu() {
    using namespace vimodata;
    tr1 = 1;
    tr2 = 2;
    if (!vimoutil::set_chs())
        return;
    // The screen opens in Normal mode whatever mode it was left in (after its last pass): no
    // answer buttons or pending action over the scroll and choice buttons.
    vimoutil::normal_mode();
    // The change flags before the insert or delete awaiting OK or NOT: NOT takes the change back.
    int ok_before[2] = {tr1ok, tr2ok};
    for (int pass = 1; pass <= vimoutil::kXdPasses; ++pass) {
        vimoutil::plot_graph();
        gfx::sendbf();
        vimoutil::mouse_click(1, 35);
        const int k = mous;
        if (k >= 1 && k <= 6) {
            vimoutil::scr(vv((7 - k) % 6 + 1));
            continue;
        }
        if (k >= 7 && k <= 18) {
            vimoutil::topbot(vv(k % 6 + 1));
            continue;
        }
        const int copy = ul != 0 ? nd + 1 : nd + 2;
        switch (k) {
        case 19:
        case 20:
            vimoutil::year_choice(k == 19);
            break;
        case 25:
        case 26:
            ok_before[0] = tr1ok;
            ok_before[1] = tr2ok;
            vimoutil::apply_at(k);
            break;
        case 21:
        case 23:
            vimoutil::normal_mode();
            break;
        case 22:
        case 24:
            if (k == 22)
                vimoutil::del_year(copy, true);
            else
                vimoutil::ins_year(copy, true, true);
            tr1ok = ok_before[0];
            tr2ok = ok_before[1];
            vimoutil::normal_mode();
            break;
        case 28:
            if (!vimoutil::may_drop(vimoutil::kWarnChoose))
                break;
            if (choose_screen)
                choose_screen();
            if (!vimoutil::copies_ready())
                return; // no pair left to crossdate
            break;
        case 29:
            if (!vimoutil::may_drop(vimoutil::kWarnExit))
                break;
            tr1ok = tr2ok = 0; // the working copies are left behind
            return;
        case 30:
            cor_menu();
            if (!vimoutil::copies_ready())
                return;
            break;
        case 31:
            vimoutil::typed_width();
            break;
        case 32:
            vimoutil::toggle(32, lineon, "Line Plot", "Skeleton");
            break;
        case 33:
            vimoutil::toggle(33, indon, "Indices", "Raw Data");
            break;
        case 34:
        case 35:
            if (vimoutil::save_tree(k - 33))
                b(k).on = 0;
            break;
        default:
            break;
        }
    }
}

} // namespace vimoprocs
