/*
 * Runs two bootstrap studies of Urals ring-width sets and draws their figures. boot_u loads four
 * sets in turn, resamples them from one random stream, collects a text summary and leaves its
 * results in slots 21 to 44, which urals_panels draws in three ways. boot_rcs2 writes a replicate
 * file for one set and reduces its sums to means and deviations for boot_rcs2d. Each study raises
 * its own ready flag last, and drawing returns while it is down. Both studies write slots 21 to 24
 * and 41 to 44, so a figure has to be drawn before the other study runs.
 */
#include "figures/polar_urals_uncertainty/urals_boot.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/boot.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/polar_urals_uncertainty/boot_gen.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;
using core::Ovf;

constexpr std::string_view kUralsBootSet = "Polar Urals";

struct UralsSet {
    const char* path;
    const char* label;
};
// The order matters to the results: the sets share one random stream in boot_u, so moving or
// changing one shifts the limits of those after it.
const UralsSet kSets[4] = {{"../../raw/ural/urals.raw", "a) Urals.raw"},
                           {"../../raw/ural/urals_nor.raw", "b) Urals_Nor.raw"},
                           {"../../raw/ural/polarmav.raw", "c) Polar_Mav.raw"},
                           {"../../raw/ural/polarmav_nor.raw", "d) Polar_Mav_Nor.raw"}};

std::string urals_boot_i6(int v) { return core::fmt_i(v, 6, Ovf::stars); }

// Reads `path` into the emptied store, then slot s gets the span and rings per year (det_crnfy)
// and slot s + 1 the age span; false when the study ends (its messages shown).
bool load(const std::string& path, int s, study::Boot& b) {
    if (!study::read_group(kUralsBootSet, {path}))
        return false;
    int first_age = 0, m = 0;
    study::boot_ages(first_age, m);
    // det_crnfy works on the slot that cf names, so cf is lent to it and then put back for the
    // caller.
    const int keep = cf;
    cf = s;
    stand::det_crnfy();
    cf = keep;
    if (cyr(s) > kYearCap || m > kYearCap) {
        stand::out_err(path + " spans more than " + core::fmt_i(kYearCap, 1) + " years or ring ages");
        study::data_missing(kUralsBootSet);
        return false;
    }
    // Rows count from age 1 even when the youngest ring is older: a first age of 2 and an oldest
    // of 70 give 2, 70, 70.
    cfy(s + 1) = std::max(first_age, 1);
    cly(s + 1) = cyr(s + 1) = m;
    b = study::Boot{cfy(s), cyr(s), m, s, s + 1, false};
    return true;
}

// Rows from..to of slots lo, hi (each plus `shift`) as one filled box per row, from x - 0.5 to
// x + 0.5, x = x0 + r; `base` r subtracted from both when not 0.
void boxes(int x0, int from, int to, int lo, int hi, int base, double shift) {
    for (int r = from; r <= to; ++r) {
        const double x = x0 + r;
        // With a base slot the box shows the distance from it: chronology 0.9, limits 0.7 and 1.2
        // and a shift of 1.0 give a box from 0.8 to 1.3.
        const double c = base != 0 ? crn(r, base) : 0.0;
        const std::array<double, 4> px{x - 0.5, x + 0.5, x + 0.5, x - 0.5};
        const double l = crn(r, lo) - c + shift, u = crn(r, hi) - c + shift;
        const std::array<double, 4> py{l, l, u, u};
        gfx::rlarea(px.data(), py.data(), 4);
    }
}

// Rows from..to of slot s as one curve at x = x0 + r.
void curve(int x0, int from, int to, int s) {
    // A set that ends before the plotted range leaves no rows, and gfx::curve is then not called
    // with empty arrays.
    if (from > to)
        return;
    std::vector<double> xs, ys;
    for (int r = from; r <= to; ++r) {
        xs.push_back(x0 + r);
        ys.push_back(crn(r, s));
    }
    gfx::curve(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

constexpr int kFromYear = 600, kToYear = 1996, kBarYears = 1398; // bars for the years 600..1997

// The figures of entries 61-63: kind 1 curves by age, 2 chronologies, 3 chronology bands about 1.
void urals_panels(int kind) {
    if (!urals_ready)
        return;
    grl = 200;
    grr = 2400;
    const int oldest = cyr(22);
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    for (int k = 1; k <= 4; ++k) {
        const int s = 6 * k + 15;
        grt = 150 + 310 * (k - 1);
        grb = 450 + 310 * (k - 1);
        if (k == 1) {
            gfx::setclr(15);
            gfx::height(22);
            gfx::messag(kind == 1   ? "RCS curve and Error Range"
                        : kind == 2 ? "Chronology and Error Range"
                                    : "Chronology and 1.0 +/- Error Range",
                        grl + 200, grt - 45);
        }
        if (k == 4) {
            gfx::labels("FLOAT", "X");
            gfx::name(kind == 1 ? "Ring Age" : "Calendar Year", "X");
        }
        gfx::name(kind == 1 ? "Ring Width" : "Index value", "Y");
        if (kind == 1) {
            const int rows = std::min(oldest, kYearCap);
            stand::plot_treesq(rows, core::Span1<const int>(num.column(s + 1), rows), 800);
            crcsutil::zibbox(1, oldest, 0.0, 1.2);
        } else {
            // Rings per calendar year 600..1997, 0 where the set has no year.
            core::Vec1<int> bars(kBarYears);
            for (int y = kFromYear; y < kFromYear + kBarYears; ++y) {
                // Calendar year to row of the set: for one starting in 1000, year 1000 is row 1
                // and fills bar 401.
                const int r = y - cfy(s) + 1;
                if (r >= 1 && r <= cyr(s))
                    bars(y - kFromYear + 1) = num(r, s);
            }
            stand::plot_treesq(kBarYears, core::Span1<const int>(bars), 440);
            crcsutil::zibbox(kFromYear, kToYear, 0.0, 2.9);
        }
        study::panel_grid(4);
        gfx::setclr(11);
        int from = 1, to = 0;
        if (kind == 1) {
            from = cfy(s + 1);
            to = cly(s + 1);
            boxes(0, from, to, s + 4, s + 5, 0, 0.0);
        } else {
            // Skips the rows before 600: a set starting in 500 begins at row 101, one starting in
            // 1000 at row 1.
            from = std::max(kFromYear, cfy(s)) - cfy(s) + 1;
            to = cyr(s);
            if (kind == 2)
                boxes(cfy(s) - 1, from, to, s + 2, s + 3, 0, 0.0);
            else
                boxes(cfy(s) - 1, from, to, s + 2, s + 3, s, 1.0);
        }
        gfx::linwid(1);
        gfx::setclr(12);
        if (kind == 1)
            curve(0, from, to, s + 1);
        else
            curve(cfy(s) - 1, from, to, s);
        gfx::setclr(15);
        // Right of the frame past the count scale's labels (grr + 8 to about grr + 90).
        gfx::messag(core::pad(wnam(10 + k), 20), grr + 110, grt + 30);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace

void boot_u() {
    urals_ready = false;
    // Seeded here, once for all four sets, so each call of boot_u repeats the same draws for the
    // same data.
    core::Rng rng(study::kBootSeed);
    const int e = cf;
    for (int k = 1; k <= 4; ++k) {
        study::set_path(10 + k, kSets[k - 1].path);
        study::set_label(10 + k, kSets[k - 1].label);
    }
    // The summary stays in memory until the fourth set is done, so a study that stops early writes
    // no partial file.
    std::vector<std::string> lines = boot_legend();
    for (int k = 1; k <= 4; ++k) {
        const int s = 6 * k + 15;
        lines.push_back(core::pad(wnam(10 + k), 20));
        study::Boot b;
        if (!load(core::trim(cnam(10 + k)), s, b)) {
            cf = e;
            return;
        }
        lines.push_back(urals_boot_i6(cfy(s)) + urals_boot_i6(cly(s)) + urals_boot_i6(cyr(s)));
        lines.push_back(urals_boot_i6(cfy(s + 1)) + urals_boot_i6(cly(s + 1)) + urals_boot_i6(cyr(s + 1)));
        boot_u1(b.n, b.m, s, rng, lines);
    }
    lines.emplace_back();
    study::write_lines("Saved.bootc", lines);
    cf = e;
    urals_ready = true;
}

void boot_urd() { urals_panels(1); }
void boot_ucd() { urals_panels(2); }
void boot_uc1d() { urals_panels(3); }

void boot_rcs2() {
    rcs2_ready = false;
    core::Rng rng(study::kBootSeed);
    study::set_path(1, "../../raw/ural/urals.raw");
    study::set_label(1, "Urals.raw");
    study::Boot b;
    if (!load(core::trim(cnam(1)), 1, b))
        return;
    cf = 1;
    // Set after load, which fills the whole of b and would overwrite it.
    b.from_age1 = true;
    // boot_rcs2d takes its years and ages from slots 21 and 22, so the spans are copied there from
    // slot 1 and b.m.
    cfy(21) = cfy(1);
    cly(21) = cly(1);
    cyr(21) = cyr(1);
    cyr(22) = b.m;

    // "Urals.boot": the label without its last three characters ("raw"), then "boot".
    const std::string label = core::rtrim(wnam(1));
    plot::BootFile file;
    // Trailing blanks have to be gone before the cut, and the label needs at least three
    // characters for the length not to wrap.
    plot::boot_open(file, label.substr(0, label.size() - 3) + "boot");
    study::boot_sums(b, rng, &file, 21);
    plot::boot_close(file);
    // Turns the sums by year, then those by age, into mean and deviation, so it can only follow
    // boot_sums.
    study::boot_moments(21, 23, b.n, 41, 42);
    study::boot_moments(22, 24, b.m, 43, 44);
    rcs2_ready = true;
}

void boot_rcs2d() {
    if (!rcs2_ready)
        return;
    grl = 200;
    grr = 2400;
    const int m = cyr(22), first = cfy(21), last = cly(21);
    const std::string label = core::pad(wnam(1), 20);
    for (int panel = 1; panel <= 2; ++panel) {
        const bool ages = panel == 1;
        grt = ages ? 150 : 800;
        grb = ages ? 650 : 1300;
        // Panel 2 from the later of 900 and the first year.
        const int from = ages ? 1 : std::max(900, first) - first + 1;
        const int to = ages ? m : cyr(21);
        const int x0 = ages ? 0 : first - 1;
        // Zero for a set that ends before 900; the sample-depth plot then gets an empty span with
        // a null pointer instead of the address of an unused row.
        const int rows = std::max(0, to - from + 1);
        stand::plot_trees(rows,
                          core::Span1<const int>(rows > 0 ? &num(from, ages ? 22 : 21) : nullptr, rows));
        gfx::name(ages ? "Ring Age" : "Calendar Year", "X");
        gfx::name(ages ? "Ring Width" : "Index", "Y");
        if (ages)
            crcsutil::zibbox(1, m, 0.0, 1.5);
        else
            crcsutil::zibbox(x0 + from, last, 0.0, 2.5);
        study::panel_grid(1);
        gfx::setclr(11);
        for (int r = from; r <= to; ++r) {
            const double x = x0 + r;
            // By age the line is centred on the mean curve, by year on 1.0: a mean of 0.9 with a
            // deviation of 0.2 gives a line from 0.8 to 1.2 while the curve passes at 0.9.
            if (ages)
                gfx::rline(x, crn(r, 43) + crn(r, 44), x, crn(r, 43) - crn(r, 44));
            else
                gfx::rline(x, 1.0 + crn(r, 42), x, 1.0 - crn(r, 42));
        }
        gfx::setclr(12);
        curve(x0, from, to, ages ? 43 : 41);
        // The title over the frame, clear of the sample-depth area inside it.
        gfx::setclr(15);
        gfx::messag(std::string(ages ? "a) " : "b) ") + label, grl + 600, grt - 45);
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace yamal2
