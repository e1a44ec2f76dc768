/*
 * Builds two temperature reconstructions from tree-ring chronologies, tabulates them with a
 * seasonal climate series and draws them in five panels. botten() runs the whole calculation: it
 * detrends each chronology and takes its standard errors, calibrates both to degrees, reduces the
 * monthly climate data to one series and writes the table last. The steps hand results on through
 * shared chronology slots and climate series 1, partly overwriting them in place, so their order
 * is fixed. bottend() draws from that same state, and only once botten_ready is set.
 */
#include "figures/tornetrask/botten.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;
using core::Ovf;

constexpr const char* kTrw = "../../raw/torn/alltrw.raw";
constexpr const char* kMxd = "../../raw/torn/S88G1112A.mxd";
constexpr const char* kBottenClimate = "../../raw/torn/supp/BottenT.dat";
constexpr double kBottenNone = -999.0;

// Slot s + 2 := the standard error of every row of slot s from the detrending just run (for
// ring widths relative to the chronology's value).
void standard_errors(int s, bool ratio) {
    // Must run before the next detrending, because xcsd holds the spread of the latest one. With
    // ratio set, a spread of 0.3 at index 1.2 becomes 0.25, and a count of 25 makes that 0.25 / 5
    // = 0.05. A zero index or zero count gives 0 instead of a division by zero.
    for (int r = 1; r <= cyr(s); ++r) {
        double se = 0.0;
        if (num(r, s) > 0) {
            double spread = xcsd(r, 12);
            if (ratio)
                spread = crn(r, s) != 0.0 ? spread / crn(r, s) : 0.0;
            se = spread / std::sqrt(static_cast<double>(num(r, s)));
        }
        crn(r, s + 1) = 0.0;
        crn(r, s + 2) = se;
    }
}

// Slot s in degrees C, its bands about its mean and its low pass into slot `low`.
void calibrate(int s, double a, double b, int low) {
    const int n = cyr(s);
    double sum = 0.0;
    int present = 0;
    for (int r = 1; r <= n; ++r)
        if (okc(r, s) == 1) {
            // The slot is overwritten, so a second call would treat degrees as index values. Index
            // 1.0 in slot 1 gives 2.77038 + 7.14188 = 9.91226.
            crn(r, s) = a * crn(r, s) + b;
            sum += crn(r, s);
            ++present;
        }
    const double m = present > 0 ? sum / present : 0.0;
    for (int r = 1; r <= n; ++r) {
        // Slot s + 2 still holds the standard error here, so it is read before the lower band
        // replaces it. The intercept b shifts every value alike and adds no width: an error of
        // 0.05 with a = 2.77038 gives e = 0.277.
        const double e = 2.0 * a * crn(r, s + 2);
        crn(r, s + 1) = m + e;
        crn(r, s + 2) = m - e;
    }
    stand::spline_miss(n, study::slot_values(s), 10, study::slot_values(low), study::slot_flags(s));
    // Clearing waits until here because the band loop also wrote to missing rows.
    for (int r = 1; r <= n; ++r)
        if (okc(r, s) != 1)
            crn(r, s) = crn(r, s + 1) = crn(r, s + 2) = crn(r, low) = 0.0;
}

// Needs calibrated slots and the finished climate series 1. The first line that cannot be put ends
// the table.
void botten_write_table() {
    const std::string name = "Fig5.col";
    stand::OutFile out;
    if (!study::open_table(out, name))
        return;
    auto put = [&](const std::string& l) { return study::put(out, name, l); };
    struct Block {
        const char* titles[5];
        int s, low;
        double a;
    };
    const Block blocks[] = {
        {{"TRW 650 Trees", "TRW Sample Counts", "TRW Reconstruction", "TRW 2 Standard Errors",
          "TRW 10-year Low Pass"},
         1,
         7,
         kTrwSlope},
        {{"MXD 130 Trees", "MXD Sample Counts", "MXD Reconstruction", "MXD 2 Standard Errors",
          "MXD 10-year Low Pass"},
         4,
         8,
         kMxdSlope},
    };
    for (const Block& b : blocks) {
        for (const char* t : b.titles)
            if (!put(t))
                return;
        const int s = b.s;
        for (int r = 1; r <= cyr(s); ++r) {
            // Two standard errors: half the width of the band.
            const double e = (crn(r, s + 1) - crn(r, s + 2)) / 2.0;
            // A missing year keeps its row, with zeros as values, so the years run on without a
            // jump.
            if (!put(study::year_row(cfy(s) + r - 1, num(r, s), {crn(r, s), e, crn(r, b.low)})))
                return;
        }
    }
    if (!put("Bottenviken, Mean May to August"))
        return;
    for (int r = 1; r <= myr(1); ++r)
        if (!put(study::year_row(mfy(1) + r - 1, {met(r, 1)})))
            return;
    if (!put("RMSerror MXD=" + core::fmt_f(rms_error(4), 8, 3, Ovf::stars) +
             "  TRW=" + core::fmt_f(rms_error(1), 8, 3, Ovf::stars)))
        return;
    out.close("Close", name);
}

// One panel's frame as every panel of the figure has it.
void botten_frame(int x1, int x2, int width) {
    // All panels share one degree scale, so heights compare between them. The max keeps the axis
    // at least one year long: a record of 1990 alone spans 1990 to 1991.
    crcsutil::zibbox(x1, std::max(x2, x1 + 1), 7.5, 12.3);
    study::panel_grid(width);
}

// Call it before the frame and captions of a panel, which are placed from these shared edges. Page
// y grows downward, so t is less than b.
void botten_box(int l, int r, int t, int b) {
    grl = l;
    grr = r;
    grt = t;
    grb = b;
}

void botten_close_panel() {
    gfx::setclr(15);
    gfx::endgrf();
}

// A reconstruction with its band over the years 500 to 2010.
void botten_band_panel(int s, int colour) {
    int from = 0, to = 0;
    // With no row inside these years the panel keeps just its frame and captions.
    if (!study::rows_in(cfy(s), cyr(s), 500, 2010, from, to))
        return;
    // The band goes first so that the curve is drawn over it.
    study::error_band(cfy(s), from, to, study::slot_values(s + 1), study::slot_values(s + 2),
                      study::slot_flags(s));
    gfx::setclr(colour);
    gfx::linwid(1);
    study::rows_line(cfy(s), from, to, study::slot_values(s), study::slot_flags(s));
}

// The seasonal series with gaps, then slot s over the same years.
void climate_panel(int s, int colour) {
    gfx::linwid(1);
    gfx::setclr(15);
    study::rows_line(mfy(1), 1, myr(1), core::Span1<const double>(met.column(1), kMetYears),
                     core::Span1<const int>(okm.column(1), kMetYears));
    gfx::setclr(colour);
    int from = 0, to = 0;
    // Slot s is cut to the climate years, since the axis covers no others.
    if (study::rows_in(cfy(s), cyr(s), mfy(1), mly(1), from, to))
        study::rows_line(cfy(s), from, to, study::slot_values(s), study::slot_flags(s));
}

} // namespace

double rms_error(int s) {
    double q = 0.0;
    int n = 0;
    for (int r = 1; r <= myr(1); ++r) {
        // Turns a climate row into the chronology row of the same year. With climate from 2001 and
        // a chronology from 2002, r = 2 gives i = 1; r = 1 gives 0 and is skipped.
        const int i = mfy(1) - cfy(s) + r;
        if (okm(r, 1) != 1 || i < 1 || i > cyr(s) || okc(i, s) != 1)
            continue;
        q += (met(r, 1) - crn(i, s)) * (met(r, 1) - crn(i, s));
        ++n;
    }
    return n > 0 ? std::sqrt(q / n) : kBottenNone;
}

bool botten() {
    // Cleared first, so that a run that stops early leaves bottend() nothing to draw.
    botten_ready = false;
    study::set_path(1, kTrw);
    study::set_path(2, kMxd);
    study::rcs_options(2, true);
    for (int k = 1; k <= 2; ++k) {
        // Gives slots 1 and 4, leaving two slots after each for its bands.
        const int s = 3 * k - 2;
        if (!study::read_group({cnam(k)}))
            return false;
        study::detrend_into(s);
        standard_errors(s, k == 1);
    }
    calibrate(1, kTrwSlope, kTrwIntercept, 7);
    calibrate(4, kMxdSlope, kMxdIntercept, 8);

    met.fill(0.0);
    okm.fill(0);
    // Reset before reading, as the count is then checked for all twelve months.
    mcf = 0;
    crcsutil::read_metf(kBottenClimate);
    if (mcf != 12) {
        study::data_missing();
        return false;
    }
    // The mean replaces month series 1, which is not among the months 5 to 8 it is formed from.
    study::months_mean(1, 5, 8, 1.0, "May-August Temp");
    botten_write_table();
    botten_ready = true;
    return true;
}

void bottend() {
    if (!botten_ready)
        return;
    gfx::ticks(0, "XY");
    gfx::name("a) Degrees C", "Y");
    // Axis settings carry over from panel to panel: the years stay off for a and b, and come back
    // at c.
    gfx::labels("NONE", "X");
    gfx::name("", "X");

    botten_box(200, 2400, 150, 480);
    botten_frame(500, 2010, 4);
    botten_band_panel(1, 9);
    gfx::setclr(9);
    gfx::messag("TRW Chronology", grl + 80, grt + 30);
    gfx::setclr(15);
    gfx::messag("Two RCS Curve Chronologies", grl + 50, grt - 45);
    gfx::messag("2.0 Standard Errors", grl + 1600, grt - 45);
    botten_close_panel();

    botten_box(200, 2400, 490, 820);
    gfx::name("b) Degrees C", "Y");
    botten_frame(500, 2010, 4);
    botten_band_panel(4, 12);
    gfx::setclr(12);
    gfx::messag("MXD Chronology", grl + 80, grt + 30);
    botten_close_panel();

    botten_box(200, 2400, 830, 1160);
    gfx::name("c) Degrees C", "Y");
    gfx::labels("FLOAT", "X");
    gfx::name("Calendar Year", "X");
    botten_frame(500, 2010, 4);
    // The low-pass slots have no years or flags of their own here, so those of the chronology slot
    // are used.
    for (const auto& [s, low, colour] : {std::tuple{1, 7, 9}, std::tuple{4, 8, 12}}) {
        int from = 0, to = 0;
        gfx::setclr(colour);
        gfx::linwid(4);
        if (study::rows_in(cfy(s), cyr(s), 500, 2010, from, to))
            study::rows_line(cfy(s), from, to, study::slot_values(low), study::slot_flags(s));
    }
    gfx::linwid(1);
    gfx::setclr(9);
    gfx::messag("TRW Chronology", grl + 800, grt + 30);
    gfx::setclr(12);
    gfx::messag("MXD Chronology", grl + 1500, grt + 30);
    gfx::setclr(15);
    gfx::messag("10-year Low-pass Filtered", grl + 50, grt + 30);
    botten_close_panel();

    botten_box(200, 1240, 1330, 1660);
    gfx::name("d) Degrees C", "Y");
    botten_frame(mfy(1), mly(1), 1);
    climate_panel(1, 9);
    gfx::setclr(15);
    gfx::messag(core::pad(mnam(1), 20), grl + 100, grt - 40);
    gfx::setclr(9);
    gfx::messag("TRW Chronology", grl + 600, grt - 40);
    botten_close_panel();

    botten_box(1350, 2390, 1330, 1660);
    gfx::labels("NONE", "Y");
    gfx::name("e) Degrees C", "Y");
    botten_frame(mfy(1), mly(1), 1);
    climate_panel(4, 12);
    gfx::setclr(15);
    gfx::messag(core::pad(mnam(1), 20), grl + 100, grt - 40);
    gfx::setclr(12);
    gfx::messag("MXD Chronology", grl + 600, grt - 40);
    botten_close_panel();

    // Turns the Y labels back on after panel e and sets ticks again, so later drawing does not
    // inherit this figure's choices.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

} // namespace vantle
