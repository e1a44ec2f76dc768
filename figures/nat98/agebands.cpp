#include "figures/nat98/agebands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace nat98 {

namespace {

using namespace detdata;

constexpr int kBands = 19;
constexpr int kSpan = 40;                    // slot of the chronology of all series
constexpr int kLo = 1700, kHi = 1994;        // z-score period
constexpr double kFloor = 0.01, kTop = 20.0; // the figure's fixed y range: band b stacked at b - 1
// Band b holds the cambial ages kBound[b - 1] + 1 to kBound[b].
constexpr int kBound[kBands + 1] = {0,   10,  20,  30,  40,  50,  60,  70,  80,  90,
                                    100, 150, 200, 250, 300, 350, 400, 450, 500, 5000};
constexpr const char* kLabel[kBands] = {"  1:10 ", " 11:20 ", " 21:30 ", " 31:40 ", " 41:50 ",
                                        " 51:60 ", " 61:70 ", " 71:80 ", " 81:90 ", " 91:100",
                                        "101:150", "151:200", "201:250", "251:300", "301:350",
                                        "351:400", "401:450", "451:500", "501+   "};

// Adds the present rings of series i to the band sums of slots 1 to 19 (rows 1 to n).
void add_series(int i, int n) {
    int p = ad(i), t = fy(i) - cfy(kSpan) + 1, age = fy(i) - pth(i) + 1;
    const int e = ad(i) + yr(i) - 1;
    int b = 1;
    while (b <= kBands && kBound[b] < age)
        ++b;
    for (; b <= kBands && p <= e; ++b) {
        const int m = std::min(kBound[b] - age, e - p);
        for (int k = 0; k <= m; ++k) {
            const int r = t + k;
            if (xok(p + k) == 1 && r >= 1 && r <= n) {
                crn(r, b) += x(p + k);
                ++num(r, b);
            }
        }
        p += m + 1;
        t += m + 1;
        age = kBound[b] + 1;
    }
}

// Band b's z-scores into slot b + 19 over 1700-1994 and its report line.
std::string zscores(int b, int n) {
    const int z = b + 19;
    std::vector<double> v;
    for (int r = 1; r <= n; ++r) {
        const int y = cfy(kSpan) + r - 1;
        if (okc(r, b) == 1 && y >= kLo && y <= kHi)
            v.push_back(crn(r, b));
    }
    const int count = static_cast<int>(v.size());
    double mean = 0, sd = 0;
    if (count >= 3) {
        study::mean_spread(core::Span1<const double>(v.data(), count), count, mean, sd);
        for (int r = 1; r <= n; ++r)
            crn(r, z) = okc(r, b) == 1 ? crn(r, b) : 0.0;
        // A band without spread keeps z-scores of 0.
        if (!study::zscore(study::slot_values(z), study::slot_flags(b), 1, n, cfy(kSpan), kLo, kHi))
            for (int r = 1; r <= n; ++r)
                crn(r, z) = 0.0;
    }
    return core::fmt_i(count, 5) + core::fmt_f(mean, 8, 3) + core::fmt_f(sd, 8, 3);
}

// The depths and means of bands first to last by year, after an empty line.
void table(std::vector<std::string>& lines, int first, int last, int n) {
    lines.emplace_back();
    for (int r = 1; r <= n; ++r) {
        std::string line = core::fmt_i(cfy(kSpan) + r - 1, 5);
        for (int b = first; b <= last; ++b)
            line += core::fmt_i(num(r, b), 5);
        for (int b = first; b <= last; ++b)
            line += core::fmt_f(crn(r, b), 7, 3);
        lines.push_back(line);
    }
}

} // namespace

void abdmeth() {
    data.abd_ready = false;
    study::set_path(1, kTornend);
    if (!study::read_group(kSet, {kTornend}))
        return;
    idt = 0;
    study::detrend_into(kSpan);
    const int n = std::clamp(cyr(kSpan), 0, kYearCap);
    for (int s = 1; s <= 2 * kBands; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    for (int i = 1; i <= nc; ++i)
        add_series(i, n);
    for (int b = 1; b <= kBands; ++b)
        for (int r = 1; r <= n; ++r)
            if (num(r, b) > 0) {
                okc(r, b) = 1;
                crn(r, b) /= num(r, b);
            }
    std::vector<std::string> lines = {"Cores  cfy  cly  cyr  name",
                                      core::fmt_i(nc, 5) + core::fmt_i(cfy(kSpan), 5) +
                                          core::fmt_i(cly(kSpan), 5) + core::fmt_i(cyr(kSpan), 5) + "  " +
                                          core::pad(kTornend, 40)};
    for (int b = 1; b <= kBands; ++b)
        lines.push_back(zscores(b, n));
    for (int b = 1; b <= kBands; ++b) {
        for (int r = 1; r <= n; ++r)
            okc(r, b + 19) = okc(r, b);
        cfy(b) = cfy(b + 19) = cfy(kSpan);
        cly(b) = cly(b + 19) = cly(kSpan);
        cyr(b) = cyr(b + 19) = n;
    }
    table(lines, 1, 6, n);
    table(lines, 7, 12, n);
    table(lines, 13, 19, n);
    study::write_lines("zzz.prn", lines);
    data.abd_ready = true;
}

void abdmethd() {
    if (!data.abd_ready)
        return;
    const int n = std::clamp(cyr(kSpan), 0, kYearCap);
    grl = 200;
    grr = 1800;
    grt = 200;
    grb = 1800;
    gfx::name("Calendar Year", "X");
    gfx::name("Ring Width", "Y");
    crcsutil::zibbox(cfy(kSpan), std::max(cly(kSpan), cfy(kSpan) + 1), kFloor, kTop);
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::linwid(4);
    gfx::height(22);
    core::Vec1<double> v(std::max(n, 1));
    for (int b = 1; b <= kBands; ++b) {
        const double o = b - 1;
        for (const int s : {b, b + 19}) {
            for (int r = 1; r <= n; ++r)
                v(r) = crn(r, s) + o;
            gfx::setclr(s == b ? 15 : 12);
            study::rows_line(cfy(kSpan), 1, n, core::Span1<const double>(v), study::slot_flags(b));
        }
        // The band's name right of the frame, its top at level b, where no curve, grid line or
        // tick runs (inside, the left axis's ticks and the grid lines every 5 levels meet them).
        const double top = grb - (o + 1 - kFloor) / (kTop - kFloor) * (grb - grt);
        gfx::messag(kLabel[b - 1], grr + 20, static_cast<int>(std::lround(top)));
    }
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace nat98
