/*
 * Draws panels, series and shapes in the graph box, and writes figures to EPS by running drawing
 * routines with the output switched to a file. The tick functions feed zibbox, which opens the
 * axis system the series routines then draw in. For a file, the screen is ended, plot_psbeg starts
 * the EPS page, the drawing runs, and plot_psend closes it and reopens the screen. The box edges,
 * file name and status are shared through detdata.
 */
#include "utils/graph.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include "core/fields.h"
#include "core/program.h"
#include "core/text.h"
#include "core/whole_file.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/warn.h"
#include "utils/figure_note.h"
#include "utils/settings.h"
#include "utils/utils_data.h"

namespace crcsutil {

void xticks(int first, int last, int& label1, int& step) {
    // A reversed span makes s negative and takes step 1. For 1900..1951 s is 51, so the step is 10
    // and the label (190 + 1) * 10 = 1910; from -149 at step 50 the quotient is -2, giving -100.
    const int s = last - first;
    step = s <= 10     ? 1
           : s <= 50   ? 5
           : s <= 100  ? 10
           : s <= 200  ? 20
           : s <= 500  ? 50
           : s <= 1000 ? 100
           : s <= 2000 ? 200
           : s <= 5000 ? 500
                       : 1000;
    // Integer division truncates toward zero.
    label1 = first >= 0 ? (first / step + 1) * step : (first / step) * step;
}

void yticks(double low, double high, double& label1, double& step) {
    // Whole hundredths keep rounding noise in the subtraction from moving a range across a band
    // edge: 0..2.5 gives 250 and step 0.5, 0..2.51 gives 251 and step 1.
    const long long r = core::nint(100.0 * (high - low));
    if (r <= 50)
        step = 0.1;
    else if (r <= 100)
        step = 0.2;
    else if (r <= 250)
        step = 0.5;
    else if (r <= 500) // six labels at most: 27 units apart on a panel 135 high, as 18-high labels need
        step = 1;
    else if (r <= 1000)
        step = 2;
    else if (r <= 2000)
        step = 5;
    else if (r <= 5000)
        step = 10;
    else if (r <= 10000)
        step = 20;
    else if (!core::sylvor() || r <= 20000)
        step = 50;
    else if (r <= 50000)
        step = 100;
    else if (r <= 100000)
        step = 200; // a y range of 500 to 1000: 3 to 5 labels
    else if (r <= 200000)
        step = 500;
    else if (r <= 500000)
        step = 1000;
    else
        step = 2000;
    // A bound that is a whole number of steps in decimals may fall a hair short of it in binary
    // (0.6 / 0.2 gives 2.9999999999999996): such a quotient counts as the whole number.
    double q = low / step;
    if (std::abs(q - std::round(q)) < 1e-9)
        q = std::round(q);
    // Truncation takes a positive low down, so it needs one more step, but a negative low up into
    // the range: at step 0.1, 0.25 gives t = 2 and label 0.3, -0.35 gives t = -3 and label -0.3.
    // The small margin lets a bound just under zero count as 0.
    const double t = std::trunc(q);
    label1 = low >= -1e-9 ? (t + 1) * step : t * step;
}

void zibbox(int xfirst, int xlast, double ylow, double yhigh, double below_clear, double above_clear,
            double right_clear) {
    using namespace detdata;
    gfx::axspos(grl, grb);
    gfx::axslen(grr - grl, grb - grt);
    gfx::height(kBoxLabel);
    gfx::setclr(15);
    int xlab = 0, xstep = 1;
    double ylab = 0, ystep = 1;
    xticks(xfirst, xlast, xlab, xstep);
    yticks(ylow, yhigh, ylab, ystep);
    const double per = yhigh > ylow ? (grb - grt) / (yhigh - ylow) : 0.0; // page units per y unit
    // On a panel 135 high over 0..5, per is 27: a clearance of 30 skips label 1 (27 units up) and
    // starts at 2. An empty or reversed range has per 0 and skips nothing.
    if (below_clear > 0.0 && ystep > 0.0 && per > 0.0)
        while (ylab <= yhigh && (ylab - ylow) * per < below_clear)
            ylab += ystep;
    const double inf = std::numeric_limits<double>::infinity();
    const double per_x = xlast > xfirst ? static_cast<double>(grr - grl) / (xlast - xfirst) : 0.0;
    const double xmax = right_clear > 0.0 && per_x > 0.0 ? xlast - right_clear / per_x : inf;
    // A panel drawn close under the one boxed before it on this page: its top labels would touch
    // that panel's floor.
    const Data::Panel& before = data.last_panel;
    if (before.page == gfx::pages() && grt >= before.b && grt - before.b < kBoxLabel && grl < before.r &&
        grr > before.l)
        above_clear = std::max(above_clear, static_cast<double>(kBoxLabel));
    // `before` refers to this same record, so it may be overwritten only after the test above has
    // read the earlier panel.
    data.last_panel = {gfx::pages(), grl, grr, grb};
    const double ymax = above_clear > 0.0 && per > 0.0 ? yhigh - above_clear / per : inf;
    gfx::graf(xfirst, xlast, xlab, xstep, ylow, yhigh, ylab, ystep, xmax, ymax);
}

void line_miss(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok) {
    if (n < 1)
        return;
    // Only flags of exactly 1 lead to the single curve; other non-zero values count as present in
    // the segment loop below.
    bool all = true;
    for (int i = 1; i <= n && all; ++i)
        all = ok(i) == 1;
    if (all) {
        (void)x(n), (void)y(n); // both hold n values
        gfx::curve(x.data(), y.data(), n);
        return;
    }
    for (int i = 2; i <= n; ++i)
        if (ok(i - 1) != 0 && ok(i) != 0)
            gfx::rline(x(i - 1), y(i - 1), x(i), y(i));
}

void beside_frame(const std::string& s, int colour, int y) {
    const int x = detdata::grr + 110;
    int h = 22;
    // Shrinks one unit at a time until the text ends by column 2960. At height 12 it stops, so a
    // very long text can still run past.
    while (h > 12 && x + gfx::text_length(s, h) > 2960)
        --h;
    gfx::setclr(colour);
    gfx::height(h);
    gfx::messag(s, x, y);
    gfx::height(22);
}

void thickthin(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> count,
               int threshold) {
    if (n < 1)
        return;
    // Both passes share these flags, and a segment needs both its ends flagged. Counts 3, 8, 8
    // with threshold 5 give a thick segment from 2 to 3, then thin ones from 1 to 2 and 2 to 3.
    core::Vec1<int> f(n);
    gfx::linwid(4);
    for (int i = 1; i <= n; ++i)
        f(i) = count(i) > threshold ? 1 : 0;
    line_miss(n, x, y, f);
    gfx::linwid(1);
    for (int i = 1; i <= n; ++i)
        f(i) = count(i) > 0 ? 1 : 0;
    line_miss(n, x, y, f);
}

void plot_line(int n, core::Span1<const double> x, core::Span1<const double> y, core::Span1<const int> ok,
               int k, int position) {
    using namespace detdata;
    const LineStyle& s = lins(k);
    if (!s.on)
        return;
    gfx::linwid(s.thickness);
    gfx::lintyp(s.style);
    gfx::setclr(s.colour);
    line_miss(n, x, y, ok);
    if (position >= 0)
        gfx::messag(core::pad(s.label, 30), grl + 5 + ((grr - grl) * position) / 100, grt - 40);
    gfx::linwid(1);
    gfx::lintyp(0);
}

void plot_fill(int n, int first, core::Span1<const double> low, core::Span1<const double> high) {
    if (n < 1)
        return;
    core::Vec1<double> x(n);
    for (int i = 1; i <= n; ++i)
        x(i) = first + i - 1;
    (void)low(n), (void)high(n); // both hold n values
    gfx::shdcrv(x.data(), low.data(), n, x.data(), high.data(), n);
}

void pgcirc(double xc, double yc, double rx, double ry, int fill) {
    core::Vec1<double> x(73), y(73);
    for (int i = 0; i <= 72; ++i) {
        // 72 / (2 pi) is about 11.46, so 72 steps go round once, starting at (xc + rx, yc).
        const double a = i / 11.46; // about 5 degrees a step
        x(i + 1) = xc + rx * std::cos(a);
        y(i + 1) = yc + ry * std::sin(a);
    }
    if (fill == 0)
        gfx::shdpat(0);
    gfx::rlarea(x.data(), y.data(), 72);
    if (fill == 0)
        gfx::shdpat(16);
}

namespace {

// Positions count from 1. With "figs/f0" and pos 7, 12 overwrites the zero to give "figs/f12.eps",
// while 5 goes after it to give "figs/f05.eps"; a one-digit number therefore relies on the zero
// already standing at pos.
void put_number(std::string& name, int n, int pos) {
    if (n > 9)
        core::put(name, pos, core::fmt_i(n, 2) + ".eps");
    else if (n > 0)
        core::put(name, pos + 1, core::fmt_i(n, 1) + ".eps");
}

} // namespace

void open_ps(int n, int pos) {
    using detdata::figm;
    gfx::disfin();
    gfx::metafl("EPS");
    put_number(figm, n, pos);
    gfx::setfil(core::rtrim(figm));
    plot_psbeg();
}

std::string ps_name(int n, int pos) {
    std::string name = detdata::figm;
    put_number(name, n, pos);
    return core::rtrim(name);
}

bool can_create(const std::string& name) {
    // The status stays in detdata::ios after the return, and save_figure reads it there for the
    // note on the page.
    detdata::ios = core::may_write(name);
    if (detdata::ios == 0)
        return true;
    stand::io_err("Open", name);
    return false;
}

bool save_figure(int n, int pos, std::string_view button, const std::function<void()>& draw) {
    const std::string file = ps_name(n, pos);
    // Asked before can_create, so a click that only raises the question reports no write error.
    // The flag is set anew on each call, which clears an earlier question.
    data.figure_asked = !stand::may_replace(file, button);
    if (data.figure_asked)
        return false;
    if (!can_create(file)) {
        // The page the entry leaves says it too, beside the error box's status.
        show_note(not_written_note(file, detdata::ios));
        return false;
    }
    // Opening and closing the file set settings of their own: the screen keeps those it had.
    const gfx::Settings screen = gfx::settings();
    open_ps(n, pos);
    draw();
    plot_psend();
    gfx::restore(screen);
    // Read only after plot_psend has closed the file. The note below must wait for that too: drawn
    // earlier, it would land in the EPS file instead of on the screen page.
    const bool written = gfx::file_written();
    if (written)
        stand::note_saved(file);
    // Shown on the page, which the entry's Continue wait keeps.
    show_note(ps_saved_note(file));
    return written;
}

std::string plot_ps_file(int kind) { return kind == 1 ? "detrend.eps" : kind == 2 ? "Trees.eps" : ""; }

void plot_ps(int kind) {
    // Also keeps the index kind - 1 within the two entries of ps_screen.
    if (kind != 1 && kind != 2)
        return;
    detdata::psok = 1;
    gfx::disfin();
    gfx::metafl("EPS");
    gfx::setfil(plot_ps_file(kind));
    plot_psbeg();
    if (const auto& draw = ps_screen[kind - 1])
        draw();
    plot_psend();
}

void plot_psbeg() {
    gfx::disini();
    gfx::setvlt("VGA");
    gfx::psfont("Courier");
    gfx::winmod("NONE");
    gfx::height(22);
    gfx::shdpat(16);
    stand::axis_settings(20);
}

void plot_psend() {
    gfx::disfin();
    detdata::psok = 0;
    gfx::metafl("XWIN");
    gfx::setpag("DA4L");
    gfx::disini();
    stand::page_settings(22);
    stand::axis_settings(18);
}

std::string not_written_note(const std::string& file, int error) {
    // With an error code, exists returns false instead of throwing when the lookup fails, and the
    // note then leaves out the earlier file.
    std::error_code ec;
    return file + " not written" + (std::filesystem::exists(file, ec) ? " (the earlier file is kept)" : "") +
           (error > 0 ? ": " + std::generic_category().message(error) : "");
}

std::string ps_saved_note(const std::string& file) {
    if (gfx::file_written())
        return "Saved " + file;
    // The plotting layer writes a figure whole or not at all: an earlier figure stays.
    return not_written_note(file, gfx::file_error());
}

} // namespace crcsutil
