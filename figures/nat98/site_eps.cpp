/*
 * Correlates the indices of one site's series pair by pair in 50-year windows, pools the
 * correlations into an overall RBar and combines that with each year's depth to give the EPS.
 * eps_windows places the windows, and eps_calc fills them from the series store and the chronology
 * in slot cf. site_eps must read and detrend a raw file before it calls eps_calc, with cf still
 * naming the detrended chronology.
 */
#include "figures/nat98/site_eps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/neur.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace nat98 {

namespace {

constexpr int kWindow = 50;

// Deviations of series i's indices over the years y1 .. y1 + 49 from their mean over the present
// rings; 0 for a missing ring. Entry k is year y1 + k - 1.
core::Vec1<double> deviations(int i, int y1) {
    using namespace detdata;
    // The caller passes only series that cover all 50 years, as the ring index is not checked
    // here. A missing ring, held at 0, adds nothing to the sums of products and squares in
    // eps_calc.
    core::Vec1<double> v(kWindow);
    double sum = 0;
    int n = 0;
    for (int k = 1; k <= kWindow; ++k) {
        const int j = ad(i) + y1 + k - 1 - fy(i);
        if (xok(j) == 1) {
            sum += dx(j);
            ++n;
        }
    }
    const double mean = n > 0 ? sum / n : 0.0;
    for (int k = 1; k <= kWindow; ++k) {
        const int j = ad(i) + y1 + k - 1 - fy(i);
        v(k) = xok(j) == 1 ? dx(j) - mean : 0.0;
    }
    return v;
}

} // namespace

// Rows 1 to 101 give w = (101 + 49) / 50 = 3 and starts 1, 2 and 52. Laid back from row 101 the
// first would start at -48; it is moved to row 1 and so shares rows 2 to 50 with the second.
std::vector<int> eps_windows(int p, int q) {
    const int w = (q - p + 1 + kWindow - 1) / kWindow;
    std::vector<int> starts;
    for (int k = 1; k <= w; ++k)
        starts.push_back(k == 1 && w >= 2 ? p : q - kWindow + 1 - kWindow * (w - k));
    return starts;
}

double eps_of(int n, double rbar) {
    if (n < 1)
        return 0.0;
    const double d = (n - 1) * rbar + 1;
    return d == 0.0 ? 0.0 : n * rbar / d;
}

void eps_calc(core::Span1<double> eps, std::vector<std::string>& report) {
    using namespace detdata;
    const int n = std::max(cyr(cf), 0);
    // First and last row with two series or more; rows between them may hold fewer and still
    // belong to the span.
    int p = 0, q = 0;
    for (int r = 1; r <= n; ++r)
        if (num(r, cf) > 1) {
            if (p == 0)
                p = r;
            q = r;
        }
    const std::vector<int> starts = p == 0 ? std::vector<int>{} : eps_windows(p, q);
    if (p == 0)
        stand::out_err("No year with two series - EPS 0");

    struct Window {
        int y1 = 0;
        double sum = 0;
        int pairs = 0, trees = 0;
    };
    // Kept until the end because the overall RBar goes into the report ahead of the table of
    // windows.
    std::vector<Window> win;
    double sum = 0;
    int pairs = 0;
    int number = 0;
    for (const int start : starts) {
        Window w;
        w.y1 = cfy(cf) + start - 1;
        const int y2 = w.y1 + kWindow - 1;
        report.push_back(core::fmt_i(++number, 6) + core::fmt_i(w.y1, 6) + core::fmt_i(y2, 6) +
                         core::fmt_i(start, 6));
        std::vector<core::Vec1<double>> dev;
        for (int i = 1; i <= nc; ++i)
            if (fy(i) <= w.y1 && ly(i) >= y2)
                dev.push_back(deviations(i, w.y1));
        // Taken before pairs are dropped, so a flat series counts as a tree although none of its
        // pairs does.
        w.trees = static_cast<int>(dev.size());
        for (std::size_t a = 0; a < dev.size(); ++a)
            for (std::size_t b = a + 1; b < dev.size(); ++b) {
                double sxy = 0, sxx = 0, syy = 0;
                for (int y = 1; y <= kWindow; ++y) {
                    const double u = dev[a](y), v = dev[b](y);
                    sxy += u * v;
                    sxx += u * u;
                    syy += v * v;
                }
                if (sxx <= 0 || syy <= 0)
                    continue; // no spread: no correlation
                const double r = sxy / std::sqrt(sxx * syy);
                w.sum += r;
                ++w.pairs;
                sum += r;
                ++pairs;
            }
        win.push_back(w);
    }
    // Pooled over pairs, not windows: a window of 3 pairs weighs three times as much as one of 1
    // pair. Without a pair the divisor 1 gives RBar 0, and so EPS 0.
    const double rbar = sum / std::max(pairs, 1);
    for (int r = 1; r <= n; ++r)
        eps(r) = eps_of(num(r, cf), rbar);

    report.push_back("Rbar" + core::fmt_f(rbar, 10, 3) + core::fmt_i(pairs, 7));
    report.push_back("  from    to      Rbar   count   trees");
    for (const Window& w : win)
        report.push_back(core::fmt_i(w.y1, 6) + core::fmt_i(w.y1 + kWindow - 1, 6) +
                         core::fmt_f(w.sum / std::max(w.pairs, 1), 10, 3) + core::fmt_i(w.pairs, 7) +
                         core::fmt_i(w.trees, 7));
    for (int r = 1; r <= n; ++r)
        report.push_back(core::fmt_i(cfy(cf) + r - 1, 6) + core::fmt_i(num(r, cf), 5) +
                         core::fmt_f(eps(r), 8, 3));
}

void site_eps() {
    using namespace detdata;
    data.comp_ready = false;
    if (!current_raw())
        return;
    // Slot 1 is taken for the chronology below, so both later ways out put this value back.
    const int keep_cf = cf;
    crcsutil::det_default();
    cf = 1;
    idt = 100;
    if (!study::read_group(kSet, {core::rtrim(cnam(1))})) {
        cf = keep_cf;
        return;
    }
    stand::detrend();
    std::vector<std::string> report;
    eps_calc(study::slot_values(2), report);
    study::write_lines("zzz.prn", report);
    cf = keep_cf;
}

} // namespace nat98
