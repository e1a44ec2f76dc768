#include "compare/rg_menu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "compare/chrondata.h"
#include "compare/menu.h"
#include "compare/operations.h"
#include "compare/regression.h"
#include "compare/rg_report.h"
#include "compare/stores.h"
#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "engine/stats.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "utils/mouse.h"

namespace chron {

namespace {

using detdata::b;

constexpr int kRgMenuPasses = 10000;
// The fewest years of a regression period: the least the period fields take and a run uses.
constexpr int kRgPeriodLeast = 11;

void rg_menu_set_label(int k, const std::string& t) { b(k).label = core::pad(t, detdata::kLabel); }
// A number right-aligned in 4 characters, or as many as it needs: a field shows the value in
// force (a count of 12000 permutations, a year before -999), never asterisks.
std::string i4(int v) { return core::fmt_i(v, 4); }
bool hi(int k) { return b(k).hi != 0; }

// Why no year fits a period field: the years fy..ly left to the period, shorter than
// kRgPeriodLeast; `common` when they are the chosen series' common years, else what the other
// field leaves (said inside "(none fits ...)").
std::string none_fits_why(int fy, int ly, bool common) {
    if (fy > ly)
        return common ? "where the chosen series share no year" : "where the other end leaves no year";
    return fmt::format("within the {} years {}, {}-{}: a period needs {}", ly - fy + 1,
                       common ? "in common" : "the other end leaves", fy, ly, kRgPeriodLeast);
}

// Buttons 411 and 412 show the period fy..ly, "none" in both when it holds no year (nothing
// chosen, or chosen series that share no year).
void period_labels(int fy, int ly) {
    const bool none = fy == INT_MIN || ly == INT_MAX || fy > ly;
    rg_menu_set_label(411, none ? std::string("none") : i4(fy));
    rg_menu_set_label(412, none ? std::string("none") : i4(ly));
}

// The list in use is the climate list while the chosen side's line shows climate series.
bool climate_list() { return (hi(415) && detdata::toplin == 1) || (hi(416) && detdata::botlin == 1); }
// Columns of the list: 8 for climate names (12 past 240 names, so every one can be chosen), 6
// for the bank.
int list_cols(bool climate) { return climate ? (detdata::mcf > 240 ? 12 : 8) : 6; }

void mode_label() {
    rg_menu_set_label(422, chrondata::rgmlab(chrondata::rgmod + 1));
    b(423).on = chrondata::rgmod > 0 ? 1 : 0;
}

void ok_beside(int k) {
    b(419).on = 1;
    b(419).y1 = b(k).y1;
    b(419).y2 = b(k).y2;
}

void draw_list() {
    using namespace detdata;
    gfx::messag(hi(415) ? "Single choice" : "Multiple choice", b(410).x1, b(410).y1 - 45);
    const bool clim = climate_list();
    const int cols = list_cols(clim);
    const int count = clim ? mcf : icf;
    const core::Vec1<int>& chosen = hi(415) ? chrondata::xco : chrondata::xro;
    const int nch = hi(415) ? chrondata::xcf : chrondata::xrf;
    // A name wider than its cell shows its end, where names alike at their start differ.
    stand::ch_disp(cols, count, clim ? mnam : wnam, nch, chosen, 1);
}

// The chosen predictand and predictors by name, under the list: what "Regress" will run on.
void draw_choice() {
    using namespace chrondata;
    const StoreView ys = store_view(detdata::toplin), xs = store_view(detdata::botlin);
    auto name = [](const StoreView& st, int s) {
        return s >= 1 && s <= st.count ? core::rtrim(st.name(s)) : std::string("?");
    };
    const std::string y = xcf >= 1 ? name(ys, xco(1)) : std::string("none");
    std::vector<std::string> x;
    for (int i = 1; i <= xrf; ++i)
        x.push_back(name(xs, xro(i)));
    const int was = gfx::text_height();
    gfx::height(kListLineHeight);
    gfx::messag("Predictand Y: " + y, kListLineX, 1740);
    gfx::messag(x.empty() ? std::string("Predictors X: none")
                          : fit_list_line([&](int most) { return "Predictors X: " + name_list(x, most); }, 8),
                kListLineX, 1790);
    gfx::height(was);
}

void list_click() {
    using namespace detdata;
    const bool clim = climate_list();
    const int c = list_cols(clim);
    const int count = clim ? mcf : icf;
    const int col = static_cast<int>(static_cast<double>(msx - 200) * c / (gright(1) - 200));
    const int row = static_cast<int>(static_cast<double>(b(410).y1 - msy) * 30 / (b(410).y1 - b(410).y2));
    int entry = 30 * col + row + 1;
    if (entry >= 1 && entry <= count)
        ch_rg(entry);
}

// Stores one result series (fitted values or residuals) in the predictand's store.
void store_result(const StoreView& st, const char* stem, bool fitted, int n, const core::Vec1<int>& flag) {
    using namespace chrondata;
    const int s = ++st.count;
    st.name(s) = made_name(st, s, std::string(stem) + core::ltrim(core::fmt_i(rgnom, 2, core::Ovf::stars)));
    st.first(s) = rgfy;
    st.last(s) = rgly;
    st.len(s) = n;
    for (int y = 1, t = 0; y <= st.rows; ++y) {
        const bool in = y <= n && flag(y) == 1;
        if (in) {
            ++t;
            st.val(y, s) = fitted ? rgy(t) - rgr(t) : rgr(t);
        } else {
            st.val(y, s) = y <= n ? st.missing : 0.0;
        }
        st.ok(y, s) = in ? 1 : 0;
        // A fitted year counts one in the bank: a depth of 0 is a year without data.
        if (st.depth)
            (*st.depth)(y, s) = in ? 1 : 0;
    }
    st.made(s) = 1;
    st.edited = true;
}

// The first predictor that is a linear combination of the constant and the predictors before it
// over the nv valid years, found by Gram-Schmidt on the design's columns scaled to unit length:
// "Singular matrix: " and its name and theirs; empty when every column adds a direction. (A
// column of zeros is refused before, as a constant predictor.)
std::string dependent(int nv, int c, const StoreView& xs) {
    using namespace chrondata;
    const int m = xrf + c;
    std::vector<std::vector<double>> q; // orthonormal columns so far
    for (int j = 1; j <= m; ++j) {
        double norm = 0.0;
        for (int t = 1; t <= nv; ++t)
            norm += rgx(t, j) * rgx(t, j);
        norm = std::sqrt(norm);
        std::vector<double> v;
        for (int t = 1; t <= nv; ++t)
            v.push_back(norm > 0.0 ? rgx(t, j) / norm : 0.0);
        for (const std::vector<double>& u : q) {
            const double d = std::inner_product(u.begin(), u.end(), v.begin(), 0.0);
            std::transform(v.begin(), v.end(), u.begin(), v.begin(),
                           [d](double a, double b) { return a - d * b; });
        }
        double rest = 0.0;
        for (double x : v)
            rest += x * x;
        if (rest < 1e-10) {
            std::string before = c == 1 ? "the constant" : "";
            for (int i = 1; i < j - c; ++i)
                before += (before.empty() ? "" : ", ") + core::rtrim(xs.name(xro(i)));
            return fmt::format("Singular matrix: {} is a linear combination of {}",
                               core::rtrim(xs.name(xro(j - c))), before);
        }
        rest = std::sqrt(rest);
        for (double& x : v)
            x /= rest;
        q.push_back(std::move(v));
    }
    return std::string();
}

} // namespace

void rg_mnmx(int& fy, int& ly) {
    using namespace chrondata;
    auto span = [](int kind, const core::Vec1<int>& list, int count, int& f, int& l) {
        const StoreView st = store_view(kind);
        f = INT_MIN;
        l = INT_MAX;
        for (int i = 1; i <= count; ++i) {
            const int s = list(i);
            if (s < 1 || s > st.cap)
                continue;
            f = std::max(f, st.first(s));
            l = std::min(l, st.last(s));
        }
    };
    int f1, l1, f2, l2;
    span(detdata::toplin, xco, xcf, f1, l1);
    span(detdata::botlin, xro, xrf, f2, l2);
    fy = std::max(f1, f2);
    ly = std::min(l1, l2);
    period_labels(fy, ly);
}

void ch_rg(int& n) {
    using namespace chrondata;
    if (hi(415)) {
        xco(1) = n;
        xcf = 1;
    } else if (hi(416)) {
        int at = 0;
        for (int i = 1; i <= xrf && at == 0; ++i)
            if (xro(i) == n)
                at = i;
        if (at > 0) {
            for (int i = at; i < xrf; ++i)
                xro(i) = xro(i + 1);
            --xrf;
        } else if (xrf < kTable) {
            xro(++xrf) = n;
        }
    }
    rg_mnmx(rgfy, rgly);
}

bool rg_given() {
    using namespace chrondata;
    const StoreView ys = store_view(detdata::toplin), xs = store_view(detdata::botlin);
    if (xcf < 1 || xrf < 1) {
        core::message(xcf < 1 ? "Regression: no predictand chosen; choose it under \"Column 'Y'\""
                              : "Regression: no predictor chosen; choose them under \"Rows 'Xs'\"");
        return false;
    }
    bool loaded = xco(1) >= 1 && xco(1) <= ys.count;
    for (int i = 1; i <= xrf; ++i)
        loaded = loaded && xro(i) >= 1 && xro(i) <= xs.count;
    if (!loaded) {
        core::message("Regression: a chosen series is not loaded");
        return false;
    }
    const int n = rgly - rgfy + 1;
    const int c = rgconst == 1 ? 1 : 0;
    const int m = xrf + c;
    const int most = std::min(kRegYears, ys.rows);
    if (n < 1) {
        core::message("Regression: the chosen series share no year");
        return false;
    }
    // The fields keep a period of kRgPeriodLeast years or more; chosen series that share fewer
    // leave a shorter one, and the run refuses it by the same rule.
    if (n < kRgPeriodLeast) {
        core::message(fmt::format("Regression: the period {}-{} holds {} {}: a period needs {}", rgfy, rgly,
                                  n, n == 1 ? "year" : "years", kRgPeriodLeast));
        return false;
    }
    if (n > most) {
        core::message(fmt::format("Regression: the period is longer than {} years", most));
        return false;
    }
    if (m > kTable) {
        core::message("Regression: more than 360 columns");
        return false;
    }
    // Without the constant the permutation tests double the data.
    if (c == 0 && 2 * n > kRegYears) {
        rgmod = 0;
        mode_label();
    }
    static core::Vec1<int> flag(kRegYears);
    auto present = [&](const StoreView& st, int s, int k) {
        const int r = rgfy + k - 1 - st.first(s) + 1;
        return r >= 1 && r <= st.rows && st.ok(r, s) == 1;
    };
    int nv = 0;
    for (int k = 1; k <= kRegYears; ++k) {
        int f = k <= n ? 1 : 0;
        for (int i = 1; i <= xrf && f; ++i)
            f = present(xs, xro(i), k) ? 1 : 0;
        if (f && !present(ys, xco(1), k))
            f = 0;
        flag(k) = f;
        nv += f;
    }
    if (nv - m <= 0) {
        core::message(fmt::format("Regression: {} valid years for {} columns", nv, m));
        return false;
    }
    const int first = rgfy;
    auto value = [&](const StoreView& st, int s, int k) {
        return st.val(first + k - 1 - st.first(s) + 1, s);
    };
    for (int k = 1, t = 0; k <= n; ++k) {
        if (!flag(k))
            continue;
        ++t;
        if (c == 1)
            rgx(t, 1) = 1.0;
        for (int i = 1; i <= xrf; ++i)
            rgx(t, i + c) = value(xs, xro(i), k);
        rgy(t) = value(ys, xco(1), k);
    }
    // A predictor without spread over the valid years leaves the cross products singular (with
    // the constant, or when it is all zero): say which series.
    for (int i = 1; i <= xrf; ++i) {
        core::Vec1<double> col(std::max(nv, 0));
        bool zero = true;
        for (int t = 1; t <= nv; ++t) {
            col(t) = rgx(t, i + c);
            zero = zero && rgx(t, i + c) == 0.0;
        }
        const bool spread = stand::has_spread(core::Span1<const double>(col), nv);
        if (!spread && (c == 1 || zero)) {
            core::message(fmt::format("Regression: {} is constant over the {} valid years",
                                      core::rtrim(xs.name(xro(i))), nv));
            return false;
        }
    }
    // So is a predictand without spread: it has nothing to explain.
    {
        bool zero = true;
        for (int t = 1; t <= nv; ++t)
            zero = zero && rgy(t) == 0.0;
        if (!stand::has_spread(core::Span1<const double>(rgy.data(), nv), nv) && (c == 1 || zero)) {
            core::message(fmt::format("Regression: the predictand {} is constant over the {} valid years",
                                      core::rtrim(ys.name(xco(1))), nv));
            return false;
        }
    }
    if (const std::string dep = dependent(nv, c, xs); !dep.empty()) {
        core::message(dep);
        return false;
    }
    RegFit fit;
    if (!regression(nv, m, fit)) {
        std::string names;
        for (int i = 1; i <= xrf; ++i)
            names += (i == 1 ? "" : ", ") + core::rtrim(xs.name(xro(i)));
        core::message("Regression: refused, the predictors " + names + " leave the cross products singular");
        return false;
    }
    rg_repj(nv, fit);
    // A full store takes what fits; what does not is said.
    std::string left;
    for (const char* stem : {"Reg", "Res"}) {
        const bool fitted = std::string_view(stem) == "Reg";
        if (!fitted && savres != 1)
            continue;
        if (ys.count < ys.cap)
            store_result(ys, stem, fitted, n, flag);
        else
            left += (left.empty() ? "" : " and ") + std::string(stem) +
                    core::ltrim(core::fmt_i(rgnom, 2, core::Ovf::stars));
    }
    if (!left.empty())
        core::message(
            fmt::format("Regression: no room for {}; {}: {}", left, store_held(ys), store_make_room(ys)));
    if (ys.climate)
        met_range();
    return true;
}

void rg_change() {
    // A run leaves its report on the screen until a key; a refusal has said why already.
    if (hi(418) && rg_given()) {
        stand::out_err("Cont");
        ++chrondata::rgnom;
    }
    for (int k = 415; k <= 418; ++k)
        b(k).hi = 0;
    b(419).on = 0;
    b(417).on = 0;
}

} // namespace chron

namespace zibprocs {

void rg_menu() {
    using namespace chrondata;
    using chron::hi;
    using detdata::b;
    // Nothing is chosen at the start: the predictand and the predictors are the user's clicks.
    xcf = 0;
    xrf = 0;
    detdata::sccc = 1;
    xcy = xcx = 1;
    rgnom = 1;
    rgmod = 2;
    nperm = 999;
    chron::mode_label();
    chron::rg_menu_set_label(423, chron::i4(nperm));
    rgconst = 1;
    chron::rg_menu_set_label(413, " Constant");
    savres = 0;
    chron::rg_menu_set_label(414, "No Resids");
    itail = 1;
    chron::rg_menu_set_label(421, "Two tailed");
    chron::rg_mnmx(rgfy, rgly);

    for (int pass = 1; pass <= chron::kRgMenuPasses; ++pass) {
        gfx::erase();
        gfx::setclr(15);
        if (hi(415) || hi(416))
            chron::draw_list();
        chron::draw_choice();
        for (int k = 411; k <= 423; ++k)
            stand::but_draw(k, "");
        for (int k = 290; k <= 295; ++k)
            stand::mwrite(k);
        crcsutil::mouse_click(27, 410, 423);
        int fy = 0, ly = 0;
        switch (detdata::mous) {
        case 410:
            chron::list_click();
            break;
        // A year outside the chosen series' common span is taken at its nearer end, and said.
        // Both fields then show the period in force, which the run uses.
        case 411: {
            chron::rg_mnmx(fy, ly);
            const int last = rgly - (chron::kRgPeriodLeast - 1);
            stand::typed_number(stand::kit(), 411, rgfy, fy, last, "Period from", "", stand::fit_high_wins,
                                fy > last ? chron::none_fits_why(fy, rgly, rgly == ly) : "");
            chron::period_labels(rgfy, rgly);
            break;
        }
        case 412: {
            chron::rg_mnmx(fy, ly);
            const int first = rgfy + (chron::kRgPeriodLeast - 1);
            stand::typed_number(stand::kit(), 412, rgly, first, ly, "Period to", "", stand::fit_low_wins,
                                first > ly ? chron::none_fits_why(rgfy, ly, rgfy == fy) : "");
            chron::period_labels(rgfy, rgly);
            break;
        }
        case 413:
            rgconst = rgconst == 1 ? 0 : 1;
            chron::rg_menu_set_label(413, rgconst == 1 ? " Constant" : "No Constant");
            break;
        case 414:
            savres = savres == 1 ? 0 : 1;
            chron::rg_menu_set_label(414, savres == 1 ? "Save Resid" : "No Resids");
            break;
        case 415:
        case 416:
            for (int k = 415; k <= 418; ++k)
                b(k).hi = 0;
            b(detdata::mous).on = 1;
            b(detdata::mous).hi = 1;
            chron::ok_beside(detdata::mous);
            b(410).on = 1;
            break;
        case 418:
            for (int k = 415; k <= 418; ++k)
                b(k).hi = 0;
            b(418).hi = 1;
            chron::ok_beside(418);
            b(417).on = 0;
            break;
        case 419:
            chron::rg_change();
            break;
        case 420:
            return;
        case 421:
            itail = itail == 1 ? 0 : 1;
            chron::rg_menu_set_label(421, itail == 1 ? "Two tailed" : "One tailed");
            break;
        case 422:
            rgmod = rgmod == 2 ? 0 : rgmod + 1;
            chron::mode_label();
            break;
        case 423:
            stand::typed_number(423, nperm, 2, INT_MAX, "Permutations");
            chron::rg_menu_set_label(423, chron::i4(nperm));
            break;
        default:
            break;
        }
    }
}

} // namespace zibprocs
