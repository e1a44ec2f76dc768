/*
 * Relates the mean ring width and growth rate of the trees at four sites to their altitude, then
 * draws the result as three panels. bbb_alt loads the raw files one after another, pairs each new
 * series with a line of the site's pith file through read_alt, and leaves its results in numbered
 * slots of the shared store. group_line fits its lines with alt_trend on those slots, so it runs
 * after the means, growth rates and altitude flags are in place. bbb_altd computes no statistics
 * beyond axis ranges: it draws from the slots, and returns at once unless data.alt_ready says that
 * bbb_alt reached its end.
 */
#include "figures/china/altitude.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "figures/china/china_data.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "utils/graph.h"

namespace china {

using namespace detdata;

namespace {

struct Site {
    const char* file;
    const char* label;
    int base; // m
    int colour;
};
// Entry 0 is a blank filler, so that sites count from 1 like the store's rows.
constexpr Site kAltSites[5] = {{"", "", 0, 0},
                               {"../../raw/bbb/DLHm.raw", "DLH", 3900, 9},
                               {"../../raw/bbb/HYGm.raw", "HYGm", 3400, 2},
                               {"../../raw/bbb/QFm.raw", "QFm", 3350, 12},
                               {"../../raw/bbb/ZMSXm.raw", "ZMSXm", 3500, 11}};

std::string name12(int i) { return core::pad(core::cut(nam(i), 12), 12); }

// The group line of series lo..hi with an altitude into slot s (rows 1-6) and slots 24, 25.
void group_line(int lo, int hi, int s) {
    int n = 0;
    for (int i = lo; i <= hi; ++i)
        n += okc(i, 20) == 1;
    // The first pass counts because the arrays are sized by n; the second fills in the series
    // numbers.
    core::Vec1<int> rows(n);
    n = 0;
    for (int i = lo; i <= hi; ++i)
        if (okc(i, 20) == 1)
            rows(++n) = i;
    // Clearing comes before both early returns, so a group without a line reports zeros and keeps
    // nothing from an earlier run.
    for (int r = 1; r <= 6; ++r)
        crn(r, s) = 0.0;
    okc(1, s) = 0;
    if (n < 2)
        return;
    core::Vec1<double> x(n), g(n), w(n), fg(n), fw(n);
    for (int k = 1; k <= n; ++k) {
        x(k) = crn(rows(k), 20);
        g(k) = crn(rows(k), 21);
        w(k) = crn(rows(k), 10);
    }
    double lo_x = x(1), hi_x = x(1);
    for (int k = 1; k <= n; ++k) {
        lo_x = std::min(lo_x, x(k));
        hi_x = std::max(hi_x, x(k));
    }
    if (lo_x == hi_x)
        return; // one altitude: no line
    double b = 0, a = 0;
    alt_trend(n, x, g, fg, b, a);
    crn(1, s) = lo_x;
    crn(2, s) = hi_x;
    crn(3, s) = b * lo_x + a;
    crn(4, s) = b * hi_x + a;
    // This second fit overwrites b and a, so rows 3 and 4 must already hold the growth-rate line.
    alt_trend(n, x, w, fw, b, a);
    crn(5, s) = b * lo_x + a;
    crn(6, s) = b * hi_x + a;
    okc(1, s) = 1;
    for (int k = 1; k <= n; ++k) {
        // Fitted values go back to the series' own rows, not to row k, because series without an
        // altitude leave gaps.
        crn(rows(k), 24) = fg(k);
        crn(rows(k), 25) = fw(k);
    }
}

// Values of slot s of the flagged series (flag slot f) sorted ascending into rows 1.. of slot
// `into`, the series numbers in its counts; returns their count.
int sort_flagged(int s, int f, int into) {
    int m = 0;
    for (int i = 1; i <= nc; ++i)
        if (okc(i, f) == 1) {
            ++m;
            crn(m, into) = crn(i, s);
            num(m, into) = i;
        }
    // at(k) is the row the k-th smallest value held before the sort. With series 2, 5, 7 and
    // values 30, 10, 20, at becomes 2, 3, 1 and the series numbers 5, 7, 2. They pass through a
    // second array because reordering num in place would overwrite entries still to be read.
    core::Vec1<int> at(m);
    stand::pair_sort(m, core::Span1<double>(crn.column(into), m), at);
    core::Vec1<int> series(m);
    for (int k = 1; k <= m; ++k)
        series(k) = num(at(k), into);
    for (int k = 1; k <= m; ++k)
        num(k, into) = series(k);
    return m;
}

// Slot 10's counts are cumulative, so the first bound not below i gives the site. With counts 0,
// 3, 5, 7, 9, series 4 exceeds 3 but not 5 and takes site 2's colour; whatever lies past the third
// bound is site 4.
int site_colour(int i) {
    for (int k = 1; k <= 3; ++k)
        if (i <= num(k + 1, 10))
            return kAltSites[k].colour;
    return kAltSites[4].colour;
}

// Smallest and largest value of slot s over the series flagged in slot f; false without any.
bool range(int s, int f, double& lo, double& hi) {
    // The first flagged value seeds both ends; without one, lo and hi keep what the caller put in
    // them.
    bool any = false;
    for (int i = 1; i <= nc; ++i)
        if (okc(i, f) == 1) {
            lo = any ? std::min(lo, crn(i, s)) : crn(i, s);
            hi = any ? std::max(hi, crn(i, s)) : crn(i, s);
            any = true;
        }
    return any;
}

void grid_after_frame() {
    gfx::setclr(8);
    gfx::grid(1, 1);
    gfx::linwid(1);
    gfx::height(22);
    gfx::setclr(15);
}

// Circles of the series flagged in slot f at (slot xs, slot ys), radius r, in their site colours.
void circles(int xs, int ys, int f, double r) {
    for (int i = 1; i <= nc; ++i)
        if (okc(i, f) == 1) {
            gfx::setclr(site_colour(i));
            gfx::rlcirc(crn(i, xs), crn(i, ys), r);
        }
    gfx::setclr(15);
}

// The two group lines from rows (1, y0) to (2, y1) of slots 28 and 29.
void lines(int y0, int y1) {
    gfx::setclr(15);
    for (int s : {28, 29})
        if (okc(1, s) == 1) {
            gfx::rlstrt(crn(1, s), crn(y0, s));
            gfx::rlconn(crn(2, s), crn(y1, s));
        }
}

} // namespace

std::string alt_file(std::string_view name, std::string_view ext) {
    const std::string s = core::rtrim(name);
    const auto dot = s.rfind('.');
    // The position is 0-based, so 2 means the third character. "ab.raw" keeps "ab."; in "a.raw"
    // the dot comes too early, but the first two characters are "a." and the result is still
    // "a.pth".
    const std::string stem = dot != std::string::npos && dot >= 2 ? s.substr(0, dot + 1) : s.substr(0, 2);
    return stem + std::string(ext);
}

bool alt_name_matches(std::string_view tree, std::string_view series) {
    // Padding to 8 also cuts the 10-character tree name, and it keeps n[7] valid for short series
    // names.
    const std::string t = core::pad(tree, 8), n = core::pad(series, 8);
    return t == n || (n[7] == '-' && t.compare(0, 7, n, 0, 7) == 0);
}

void read_alt(std::string_view name, int first, int last, core::Vec1<int>& alt, core::Vec1<int>& has) {
    // Cleared before any return, so has(i) alone tells whether alt(i) may be used; alt(i) is left
    // untouched on failure.
    for (int i = first; i <= last; ++i)
        has(i) = 0;
    std::string pfile = alt_file(name, "pth");
    if (!std::filesystem::exists(pfile))
        pfile = alt_file(name, "PTH");
    if (!std::filesystem::exists(pfile)) {
        stand::out_err("Pith file not found " + core::rtrim(name));
        return;
    }
    std::ifstream in;
    if (!stand::read_open(in, pfile))
        return;
    const std::string pname = core::pad(pfile, 60);
    stand::PithLines lines(in, pfile);
    std::string line, joined;
    // Lines pair with series by position, not by name: each pass asks for one line, even when the
    // previous one could not be used.
    for (int i = first; i <= last; ++i) {
        if (!lines.read(nam(i), i < last ? std::string_view(nam(i + 1)) : std::string_view(), line, joined)) {
            stand::io_err("Read1", name12(i) + pname);
            continue;
        }
        if (!joined.empty())
            stand::out_err(joined);
        int a = 0;
        // The altitude follows fields of 10, 6 and 8 characters, hence column 25.
        if (!core::try_int_field(line, 25, 6, a)) {
            // io_err takes no status argument, so the code stands in the shared ios during the
            // call and is cleared afterwards.
            ios = EINVAL;
            stand::io_err("Read1", name12(i) + pname);
            ios = 0;
            continue;
        }
        const std::string tree = core::pad(core::cut(line, 10), 10);
        if (!alt_name_matches(tree, core::cut(nam(i), 8)))
            stand::out_err("7Pith " + tree + "  " + " tree " + name12(i) + pname);
        alt(i) = a;
        has(i) = 1;
    }
}

void alt_trend(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<double> fit,
               double& b, double& a) {
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int i = 1; i <= n; ++i) {
        sx += x(i);
        sy += y(i);
        sxy += x(i) * y(i);
        sxx += x(i) * x(i);
    }
    // Zero when all x are equal, which includes n of 0 or 1. For (1, 5) and (2, 3): den = 2*5 -
    // 3*3 = 1, b = (2*11 - 3*8) / 1 = -2, a = 4 + 2*3/2 = 7, and the fit returns 5 and 3.
    const double den = n * sxx - sx * sx;
    b = den != 0.0 ? (n * sxy - sx * sy) / den : 0.0;
    a = n > 0 ? sy / n - b * sx / n : 0.0;
    for (int i = 1; i <= n; ++i)
        fit(i) = b * x(i) + a;
}

void bbb_alt() {
    // Withdrawn first, so that a return on missing data leaves nothing for bbb_altd to draw.
    data.alt_ready = false;
    for (int k = 1; k <= 4; ++k) {
        study::set_path(k, kAltSites[k].file);
        study::set_label(k + 4, kAltSites[k].label);
    }
    study::empty_store();
    core::Vec1<int> alt(kSeriesCap), has(kSeriesCap);
    num(1, 10) = 0;
    for (int k = 1; k <= 4; ++k) {
        if (!study::read_more(kSet, {kAltSites[k].file}))
            return;
        // Site k owns series num(k, 10) + 1 to num(k + 1, 10); colours, bases and groups all rest
        // on these bounds.
        num(k + 1, 10) = nc;
        read_alt(kAltSites[k].file, num(k, 10) + 1, nc, alt, has);
    }
    int without = 0;
    for (int k = 1; k <= 4; ++k)
        for (int i = num(k, 10) + 1; i <= num(k + 1, 10); ++i) {
            okc(i, 20) = has(i);
            crn(i, 20) = has(i) == 1 ? alt(i) : 0.0;
            okc(i, 40) = has(i) == 1 && alt(i) > 0 ? 1 : 0;
            // May be negative: a DLH tree at 3812 m stands at -88 against the base of 3900.
            crn(i, 40) = okc(i, 40) == 1 ? alt(i) - kAltSites[k].base : 0.0;
            crn(i, 24) = crn(i, 25) = 0.0;
            without += 1 - has(i);
        }
    if (without > 0)
        stand::out_err(core::fmt_i(without, 1) + " trees without altitude are left out");
    for (int i = 1; i <= nc; ++i) {
        double sum = 0.0;
        int count = 0;
        // Averages just the rings marked valid. A series without any gets 0 and is still flagged,
        // so slot 11 lists every series, with or without an altitude.
        for (int k = 0; k < yr(i); ++k)
            if (xok(ad(i) + k) == 1) {
                sum += x(ad(i) + k);
                ++count;
            }
        crn(i, 10) = count > 0 ? sum / count : 0.0;
        okc(i, 10) = 1;
    }
    sort_flagged(10, 10, 11);
    stand::growth_rate(core::Span1<double>(crn.column(21), nc));
    sort_flagged(20, 20, 22);
    // growth_rate was given rows for all nc series; copying the altitude flags keeps trees without
    // an altitude out of slot 23.
    for (int i = 1; i <= nc; ++i)
        okc(i, 21) = okc(i, 20);
    sort_flagged(21, 21, 23);
    // Site 1 stands alone and sites 2 to 4 are pooled. Both calls read slots 10, 20 and 21, so
    // they come after those are filled.
    group_line(1, num(2, 10), 28);
    group_line(num(2, 10) + 1, nc, 29);
    std::vector<std::string> report;
    for (int s : {28, 29}) {
        std::string line;
        for (int r = 1; r <= 6; ++r)
            line += core::fmt_f(crn(r, s), 10, 2);
        report.push_back(line);
    }
    study::write_lines("zzz.prn", report);
    data.alt_ready = true;
}

void bbb_altd() {
    if (!data.alt_ready)
        return;
    double a0 = 0, a1 = 0, g0 = 0, g1 = 0, w0 = 0, w1 = 0, r0 = 0, r1 = 0;
    const bool any = range(20, 20, a0, a1);
    range(21, 20, g0, g1);
    range(10, 20, w0, w1);
    const bool rel = range(40, 40, r0, r1);
    // The upper end is kept at least 1 above the lower, so a single altitude of 3800 gives an axis
    // from 3800 to 3801 rather than an empty one.
    const int x0 = static_cast<int>(std::trunc(a0)), x1 = std::max(static_cast<int>(std::trunc(a1)), x0 + 1);
    grl = 200;
    grr = 2400;
    // 1: growth rate against altitude, with the site labels.
    grt = 140;
    grb = 640;
    // This panel has no X labels; the one below spans the same altitudes and carries them.
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("Relative Growth Rate", "Y");
    crcsutil::zibbox(x0, x1, g0, g1 > g0 ? g1 : g0 + 1.0);
    grid_after_frame();
    if (any)
        circles(20, 21, 20, 2.0);
    // The site labels beside the frame: the growth-rate dots may fill any part of it.
    for (int k = 1; k <= 4; ++k)
        study::text_beside(core::rtrim(wnam(k + 4)), kAltSites[k].colour, k - 1);
    lines(3, 4);
    gfx::setclr(15);
    gfx::endgrf();
    // 2: mean ring width against altitude.
    grt = 660;
    grb = 1160;
    gfx::labels("FLOAT", "X");
    gfx::name("Altitude", "X");
    gfx::name("Mean Ring Width", "Y");
    const double wy1 = w1 > w0 ? w1 : w0 + 1.0;
    crcsutil::zibbox(x0, x1, w0, wy1);
    grid_after_frame();
    if (any)
        circles(20, 10, 20, 2.0);
    lines(5, 6);
    gfx::endgrf();
    // 3: mean ring width against the altitude above the site's base; no group lines (they are
    // fitted on absolute altitude).
    grt = 1300;
    grb = 1800;
    gfx::name("Relative Altitude", "X");
    // One unit of margin on each side keeps the axis from being empty when all relative altitudes
    // agree: -88 to 50 becomes -89 to 51.
    crcsutil::zibbox(static_cast<int>(std::trunc(r0)) - 1, static_cast<int>(std::trunc(r1)) + 1, w0, wy1);
    grid_after_frame();
    if (rel)
        circles(40, 10, 40, 1.0);
    gfx::endgrf();
}

} // namespace china
