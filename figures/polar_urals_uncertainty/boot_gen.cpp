/*
 * Runs the bootstrap on one raw data file, keeps its limits in the store's slots, writes them as
 * text tables and draws them as two panels. prepare loads the store and lays out slots 1 and 2,
 * study::boot_limits supplies the limits and extreme lists, and summary_rows formats them. The
 * drawing reads the slots and not the files, so it depends on boot_ready, which is cleared before
 * a load and set once the slots are complete. boot_u1 skips prepare and works on slots its caller
 * has set up.
 */
#include "figures/polar_urals_uncertainty/boot_gen.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/boot.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal2 {

namespace {

using namespace detdata;
using core::Ovf;

constexpr std::string_view kSet = "Polar Urals";

// The order is that of the ten columns summary_rows prints, so a column moved there must move here
// too.
const char* const kLegend[] = {"Ring Age",
                               "Bootstrap RCS Counts",
                               "Calendar year",
                               "Bootstrap Chronology Counts",
                               "Full Chronology Value",
                               "Full Chronology RCS Value",
                               "2.5% Low Chronology Value",
                               "2.5% High Chronology Value",
                               "2.5% Low RCS Value",
                               "2.5% High RCS Value"};

// With Ovf::stars a number too wide for its field prints as asterisks, which keeps the columns
// after it in place.
std::string i5(int v) { return core::fmt_i(v, 5, Ovf::stars); }
std::string i6(int v) { return core::fmt_i(v, 6, Ovf::stars); }
std::string f83(double v) { return core::fmt_f(v, 8, 3, Ovf::stars); }

// The summary rows of a bootstrap into slots s..s + 5 (year indices 1..n from cfy(s), ages 1..m).
void summary_rows(const study::Boot& b, int s, const study::Extremes& years, const study::Extremes& ages,
                  std::vector<std::string>& out) {
    // Row a pairs ring age a with year index a, which are otherwise unrelated. With n = 40 and m =
    // 31 this loop gives 31 full rows and the next one 9 rows of years alone; with m = 80 it gives
    // 80 rows, the last 40 with zeros for the year's count and values, and the next loop does not
    // run.
    for (int a = 1; a <= b.m; ++a) {
        const bool year = a <= b.n;
        out.push_back(i5(a) + i5(ages.count(a)) + i5(b.first + a - 1) + i5(year ? years.count(a) : 0) +
                      f83(year ? crn(a, s) : 0.0) + f83(crn(a, s + 1)) + f83(year ? crn(a, s + 2) : 0.0) +
                      f83(year ? crn(a, s + 3) : 0.0) + f83(crn(a, s + 4)) + f83(crn(a, s + 5)));
    }
    for (int a = b.m + 1; a <= b.n; ++a)
        out.push_back(std::string(10, ' ') + i5(b.first + a - 1) + i5(years.count(a)) + f83(crn(a, s)) +
                      std::string(8, ' ') + f83(crn(a, s + 2)) + f83(crn(a, s + 3)));
}

// Reads the current data file cnam(e) into the emptied store and prepares slot 1 (span and rings
// per year) and slot 2's age span; false when the study ends (its messages shown).
bool prepare(int e, study::Boot& b) {
    // Cleared before the load, so a study that ends in here leaves boot_gend nothing to draw.
    boot_ready = false;
    const std::string file = core::trim(cnam(e));
    if (!study::read_group(kSet, {file}))
        return false;
    int first_age = 0, m = 0;
    study::boot_ages(first_age, m);
    cf = 1;
    stand::det_crnfy();
    cf = e;
    // cf is already the entry again at this point, so a refusal leaves the list position as it
    // was.
    if (cyr(1) > kYearCap || m > kYearCap) {
        stand::out_err(file + " spans more than " + core::fmt_i(kYearCap, 1) + " years or ring ages");
        study::data_missing(kSet);
        return false;
    }
    // Slot 2 is indexed by the age itself, so its length is the greatest age m, not the number of
    // ages from the first one on.
    cfy(2) = std::max(first_age, 1);
    cly(2) = cyr(2) = m;
    b = study::Boot{cfy(1), cyr(1), m, 1, 2, false};
    return true;
}

} // namespace

std::vector<std::string> boot_legend() {
    return std::vector<std::string>(std::begin(kLegend), std::end(kLegend));
}

void boot_gen() {
    // A new generator from the same seed on each call makes a second run on the same data repeat
    // its draws.
    core::Rng rng(study::kBootSeed);
    const int e = cf;
    study::Boot b;
    if (!prepare(e, b))
        return;
    plot::BootFile file;
    plot::boot_open(file, core::rtrim(cnam(e)) + "boot");

    study::Extremes years, ages;
    study::boot_limits(b, rng, &file, years, ages);
    // The limit positions, by the list columns the slots below keep them in.
    auto put_pair = [&](int p, int q) {
        // After a failed open or write the positions are passed over, while the lists below still
        // reach the slots.
        if (file.out.ok())
            file.out.put(i6(p) + i6(q), "Write", file.name);
    };
    for (int y = 1; y <= b.n; ++y)
        if (years.count(y) > 0) {
            // With 1000 replicates the rank k is 25, so year index y writes the pairs y, 45 and
            // 25, 20: the columns of its 25th lowest and 25th highest value.
            const int k = study::Extremes::rank(years.count(y));
            put_pair(y, 70 - k);
            put_pair(k, 45 - k);
        }
    for (int a = 1; a <= b.m; ++a)
        if (ages.count(a) > 0) {
            // An age found in only 400 replicates has rank 10 and points to columns 110 and 85.
            const int k = study::Extremes::rank(ages.count(a));
            put_pair(a, 120 - k);
            put_pair(k, 95 - k);
        }
    plot::boot_close(file);

    // The extreme lists and replicate counts in slots 20-119.
    for (int j = 1; j <= study::kBootList; ++j) {
        for (int y = 1; y <= b.n; ++y) {
            // The four blocks start 25 columns apart, so kBootList must not exceed 25: a 26th
            // value of years.high would land in column 45, the first of years.low.
            crn(y, 19 + j) = years.high(y, j);
            crn(y, 44 + j) = years.low(y, j);
        }
        for (int a = 1; a <= b.m; ++a) {
            crn(a, 69 + j) = ages.high(a, j);
            crn(a, 94 + j) = ages.low(a, j);
        }
    }
    for (int y = 1; y <= b.n; ++y)
        num(y, 20) = years.count(y);
    for (int a = 1; a <= b.m; ++a)
        num(a, 70) = ages.count(a);

    std::vector<std::string> lines = boot_legend();
    summary_rows(b, 1, years, ages, lines);
    study::write_lines("Saved.boot", lines);
    cf = e;
    // Set last, when the slots are filled and cf is back on the entry whose name boot_gend prints.
    boot_ready = true;
}

void boot_qor() {
    const int e = cf;
    study::Boot b;
    if (!prepare(e, b))
        return;
    // boot_qor1 leaves boot_ready alone, so it is set here after the call.
    boot_qor1(b.n, b.m, core::rtrim(cnam(e)) + "bootc");
    cf = e;
    boot_ready = true;
}

void boot_qor1(int n, int m, const std::string& name) {
    // The seed is the one boot_gen uses, so both entries write the same replicates for the same
    // data.
    core::Rng rng(study::kBootSeed);
    const study::Boot b{cfy(1), n, m, 1, 2, false};
    plot::BootFile file;
    plot::boot_open(file, name);
    study::Extremes years, ages;
    study::boot_limits(b, rng, &file, years, ages);
    plot::boot_close(file);

    std::vector<std::string> lines = boot_legend();
    lines.push_back(i6(b.first) + i6(cfy(2)) + i6(n));
    lines.push_back(i6(cfy(2)) + i6(m));
    summary_rows(b, 1, years, ages, lines);
    study::write_lines("Saved.bootc", lines);
}

void boot_u1(int n, int m, int s, core::Rng& rng, std::vector<std::string>& summary) {
    const study::Boot b{cfy(s), n, m, s, s + 1, false};
    study::Extremes years, ages;
    // The null file means no replicate lines, and rng moves on, so the caller's next data set gets
    // different draws.
    study::boot_limits(b, rng, nullptr, years, ages);
    summary_rows(b, s, years, ages, summary);
}

namespace {

// The greatest value of slot s over rows 1..n; a range of at least 1 above `low` when none is
// greater, so the frame keeps a height.
double top(int s, int n, double low) {
    double t = low;
    for (int r = 1; r <= n; ++r)
        t = std::max(t, crn(r, s));
    return t > low ? t : low + 1.0;
}

// Rows from..to of slots lo, hi as one filled box per row, from x - 0.5 to x + 0.5, x = x0 + r.
void band(int x0, int from, int to, int lo, int hi) {
    for (int r = from; r <= to; ++r) {
        const double x = x0 + r;
        // The corners go round the box, low edge left to right and high edge back; another order
        // would cross the sides.
        const std::array<double, 4> px{x - 0.5, x + 0.5, x + 0.5, x - 0.5};
        const std::array<double, 4> py{crn(r, lo), crn(r, lo), crn(r, hi), crn(r, hi)};
        gfx::rlarea(px.data(), py.data(), 4);
    }
}

// Rows from..to of slot s as one curve at x = x0 + r.
void line(int x0, int from, int to, int s) {
    if (from > to)
        return;
    std::vector<double> xs, ys;
    for (int r = from; r <= to; ++r) {
        xs.push_back(x0 + r);
        ys.push_back(crn(r, s));
    }
    gfx::curve(xs.data(), ys.data(), static_cast<int>(xs.size()));
}

} // namespace

void boot_gend() {
    if (!boot_ready)
        return;
    const int first = cfy(1), n = cyr(1), m = cyr(2), a1 = cfy(2);
    grl = 200;
    grr = 2400;
    for (int panel = 1; panel <= 2; ++panel) {
        const bool ages = panel == 1;
        grt = ages ? 150 : 800;
        grb = ages ? 650 : 1300;
        const int rows = ages ? m : n;
        stand::plot_trees(rows, core::Span1<const int>(num.column(ages ? 2 : 1), rows));
        gfx::name(ages ? "Ring Age" : "Calendar Year", "X");
        gfx::name(ages ? "Ring Width" : "Index", "Y");
        if (ages)
            crcsutil::zibbox(0, m + 1, 0.0, top(6, m, 0.0));
        else
            crcsutil::zibbox(first, cly(1), -0.5, top(4, n, -0.5));
        study::panel_grid(4);
        // Ages use x0 = 0 because the row is the age, and years first - 1 so that row 1 falls on
        // the first year. The age rows start at a1, the first age with rings. The band is drawn
        // before the line, which it would otherwise cover.
        gfx::setclr(11);
        if (ages)
            band(0, a1, m, 5, 6);
        else
            band(first - 1, 1, n, 3, 4);
        gfx::linwid(1);
        gfx::setclr(12);
        if (ages)
            line(0, a1, m, 2);
        else
            line(first - 1, 1, n, 1);
        // The file's name over the frame, clear of the sample-depth area inside it.
        gfx::setclr(15);
        gfx::messag(core::pad(wnam(cf), 20), grl + 600, grt - 45);
        // Ends this panel's axis system so that the next pass can set up its own.
        gfx::endgrf();
        gfx::linwid(1);
    }
}

} // namespace yamal2
