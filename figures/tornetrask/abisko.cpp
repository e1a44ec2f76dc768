/*
 * Sets two tree-ring chronologies, ring width in slot 1 and density in slot 7, beside two
 * temperature series, with everything put on a z-score scale. vantle5 computes: it reads the
 * climate, runs the two-curve study that fills the chronology slots, then derives the scaled and
 * smoothed slots and writes the table. vantle5d only draws, taking its values from the shared
 * stores (crn, okc, met, okm) and the abisko_ flags that vantle5 left. Rows count from 1, so row r
 * of slot s is the year cfy(s) + r - 1. Derived slots have no presence flags of their own and
 * borrow those of slot s.
 */
#include "figures/tornetrask/abisko.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "core/text.h"
#include "engine/curvefit.h"
#include "figures/common/panel.h"
#include "figures/common/season.h"
#include "figures/common/study.h"
#include "figures/tornetrask/std_error.h"
#include "platform/gfx.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr const char* kClimate = "../../raw/torn/supp/abisko.dat";
constexpr double kNone = -999.0;
constexpr int kLastYear = 2008;

core::Span1<double> mcol(int k) { return core::Span1<double>(met.column(k), kMetYears); }
core::Span1<const int> mflags(int k) { return core::Span1<const int>(okm.column(k), kMetYears); }

void no_spread(const std::string& name) {
    stand::out_err(core::rtrim(name) + " - fewer than 2 years or no spread, not z-scored");
}

// Slot `to` := slot s z-scored over its present rows in the years lo..hi; missing rows 0.
bool scaled(int s, int to, int lo, int hi) {
    // Runs to kYearCap, not cyr(s), so that values a longer earlier chronology left in the slot
    // are cleared too.
    for (int r = 1; r <= kYearCap; ++r)
        crn(r, to) = r <= cyr(s) && okc(r, s) == 1 ? crn(r, s) : 0.0;
    // The years lo..hi only supply the mean and SD; present rows outside them are scaled with the
    // same two numbers.
    if (study::zscore(study::slot_values(to), study::slot_flags(s), 1, cyr(s), cfy(s), lo, hi))
        return true;
    // A failed scaling must not leave the plain copy of slot s behind. Rows past cyr(s) are
    // already 0.
    for (int r = 1; r <= cyr(s); ++r)
        crn(r, to) = 0.0;
    return false;
}

// Slot `to` := the 100-year spline of slot `from` over the present rows of slot s.
void smooth(int s, int from, int to) {
    stand::spline_miss(cyr(s), study::slot_values(from), 100, study::slot_values(to), study::slot_flags(s));
    // Restores the rule that missing rows hold 0, whatever the spline put there.
    for (int r = 1; r <= cyr(s); ++r)
        if (okc(r, s) != 1)
            crn(r, to) = 0.0;
}

// Climate series k's value of the year, -999.0 where it has none.
double climate(int k, int year) {
    const int r = year - mfy(k) + 1;
    // The range test comes before okm is indexed: for a series starting in 1992, the year 1990
    // gives r = -1 and so -999.0.
    return r >= 1 && r <= myr(k) && okm(r, k) == 1 ? met(r, k) : kNone;
}

void write_table() {
    const std::string name = "S20.col";
    stand::OutFile out;
    if (!study::open_table(out, name))
        return;
    auto put = [&](const std::string& l) { return study::put(out, name, l); };
    const char* const trw[] = {"TRW 650 Trees",
                               "Counts",
                               "Values",
                               "2 Standard Errors",
                               "Normalised 1913-2008",
                               "Normalised 600-2010",
                               "Matched to climate"};
    const char* const mxd[] = {"MXD 130 Trees",
                               "Counts",
                               "Values",
                               "2 Standard Errors",
                               "Normalised 1913-2008",
                               "Normalised 600-2008",
                               "Matched to climate"};
    for (int s : {1, 7}) {
        for (const char* t : s == 1 ? trw : mxd)
            if (!put(t))
                return;
        // The splines come before the unsmoothed matched values; the unsmoothed s + 22 is not
        // written.
        for (int r = 1; r <= cyr(s); ++r)
            if (!put(study::year_row(
                    cfy(s) + r - 1, num(r, s),
                    {crn(r, s), crn(r, s + 2), crn(r, s + 21), crn(r, s + 23), crn(r, s + 20)})))
                return;
    }
    if (!put("Mean July") || !put("Mean April-August"))
        return;
    const int y0 = std::min(mfy(1), mfy(2));
    // A series without rows offers y0 - 1 as its end, so it cannot lengthen the span, and two
    // empty series give no rows. Spans of 1992-2008 and 1990-2008 give 1990 to 2008.
    const int y1 = std::max(myr(1) > 0 ? mly(1) : y0 - 1, myr(2) > 0 ? mly(2) : y0 - 1);
    for (int y = y0; y <= y1; ++y)
        if (!put(study::year_row(y, {climate(1, y), climate(2, y)})))
            return;
    out.close("Close", name);
}

// Sets the shared panel edges. Call it before placing legends, which are offsets from grl and grt;
// y grows downwards, so grt - 45 lies above the frame.
void box(int l, int r, int t, int b) {
    grl = l;
    grr = r;
    grt = t;
    grb = b;
}

void frame(int x1, int x2, double y2, int width) {
    // Keeps the axis at least one year wide when a series has a single year.
    crcsutil::zibbox(x1, std::max(x2, x1 + 1), -2.9, y2);
    study::panel_grid(width);
}

void close_panel() {
    gfx::setclr(15);
    gfx::endgrf();
}

// A chronology with its band about 0, years 500 to 2008.
void band_panel(int s, int colour) {
    int from = 0, to = 0;
    // The study's success flags are indexed by chronology, not slot: entry 1 belongs to slot 1 and
    // entry 3 to slot 7.
    if (!tcomp_done[static_cast<std::size_t>(s == 1 ? 1 : 3)] ||
        !study::rows_in(cfy(s), cyr(s), 500, 2008, from, to))
        return;
    core::Vec1<double> low(to);
    // Only from..to is filled, the same rows the band is asked to draw.
    for (int r = from; r <= to; ++r)
        low(r) = -crn(r, s + 2);
    study::error_band(cfy(s), from, to, study::slot_values(s + 2), low, study::slot_flags(s));
    // Width and colour are set after the band, which is drawn in its own, and the curve then lies
    // on top of it.
    gfx::linwid(1);
    gfx::setclr(colour);
    study::rows_line(cfy(s), from, to, study::slot_values(s), study::slot_flags(s));
}

// Slot `slot` of chronology s over the years lo..hi in the colour and width in force.
void slot_line(int s, int slot, int lo, int hi) {
    int from = 0, to = 0;
    if (study::rows_in(cfy(s), cyr(s), lo, hi, from, to))
        study::rows_line(cfy(s), from, to, study::slot_values(slot), study::slot_flags(s));
}

} // namespace

bool read_aclim(int /*choice*/) {
    met.fill(0.0);
    okm.fill(0);
    // Zeroed so that a count left by an earlier read cannot pass the test for twelve months below.
    mcf = 0;
    crcsutil::read_metf(kClimate);
    if (mcf != 12)
        return false;
    // July, in degrees C.
    mnam(1) = core::pad("July Temp", 20);
    // July takes the place of January, which nothing below needs. The April to August mean goes
    // into series 2, outside its own sources 4 to 8.
    mfy(1) = mfy(7);
    mly(1) = mly(7);
    myr(1) = myr(7);
    for (int r = 1; r <= kMetYears; ++r) {
        okm(r, 1) = okm(r, 7);
        // Only present values are divided, so the missing mark stays -999.0 and does not become
        // -99.9.
        met(r, 1) = okm(r, 7) == 1 ? met(r, 7) / 10.0 : met(r, 7);
    }
    study::months_mean(2, 4, 8, 10.0, "April-August Temp");
    return true;
}

bool vantle5() {
    // Cleared before anything can fail, so an early return leaves vantle5d with nothing to draw.
    abisko_ready = false;
    abisko_matched.fill(false);
    abisko_long.fill(false);
    // The climate first: the chronologies' run writes their table, which a run refused for
    // want of climate must leave as it was.
    if (!read_aclim(1)) {
        study::data_missing();
        return false;
    }
    if (!tcompc(2))
        return false;
    for (int k = 1; k <= 2; ++k) {
        // Cut at 2008.
        if (mly(k) > kLastYear) {
            mly(k) = kLastYear;
            // A series from 1992 to 2012 keeps 2008 - 1992 + 1 = 17 rows; one starting after 2008
            // keeps none.
            myr(k) = std::max(kLastYear - mfy(k) + 1, 0);
            // The cut rows are emptied as well, because mcol and mflags hand over the whole
            // column.
            for (int r = myr(k) + 1; r <= kMetYears; ++r) {
                met(r, k) = 0.0;
                okm(r, k) = 0;
            }
        }
        const int n = myr(k);
        if (!study::zscore(mcol(k), mflags(k), 1, n, mfy(k), mfy(k), mfy(k) + n - 1))
            no_spread(mnam(k));
        const int s = k == 1 ? 1 : 7;
        // Must follow the cut, since the matched period is the series' remaining years.
        abisko_matched[static_cast<std::size_t>(k)] = scaled(s, s + 20, mfy(k), mfy(k) + n - 1);
        smooth(s, s + 20, s + 21);
        abisko_long[static_cast<std::size_t>(k)] = scaled(s, s + 22, 600, cly(s));
        smooth(s, s + 22, s + 23);
        if (!abisko_matched[static_cast<std::size_t>(k)] || !abisko_long[static_cast<std::size_t>(k)])
            no_spread(wnam(s == 1 ? 21 : 23));
    }
    write_table();
    abisko_ready = true;
    return true;
}

void vantle5d() {
    if (!abisko_ready)
        return;
    gfx::ticks(0, "XY");
    gfx::name("a) z-score", "Y");
    // Holds for panels a to c; panel d turns the year labels back on for the column.
    gfx::labels("NONE", "X");
    gfx::name("", "X");

    box(200, 2400, 150, 425);
    frame(500, 2008, 2.9, 4);
    band_panel(1, 9);
    gfx::setclr(9);
    gfx::messag("TRW Chronology", grl + 600, grt - 45);
    gfx::setclr(12);
    gfx::messag("MXD Chronology", grl + 1100, grt - 45);
    gfx::setclr(15);
    gfx::messag("2 RCS Chronologies", grl + 50, grt - 45);
    gfx::messag("2 Standard Errors", grl + 1600, grt - 45);
    close_panel();

    // Only 5 units below panel a, as the legend above a serves both.
    box(200, 2400, 430, 705);
    gfx::name("b) z-score", "Y");
    frame(500, 2008, 2.9, 4);
    band_panel(7, 12);
    close_panel();

    // Panels c and d: the two scalings' splines, each with its legend above its frame (inside it
    // the grid lines and the splines would run through it), the panels set apart for it.
    struct Smooth {
        int top;
        const char* yname;
        // Added to s to give the spline slot: 21 leads to slots 22 and 28, 23 to slots 24 and 30.
        int offset;
        const char* text;
        const std::array<bool, 3>& ok;
    };
    // Panel c ends at 750 + 275 = 1025 and d starts at 1070, so d's legend at 1030 falls in the
    // gap.
    const Smooth smooths[] = {{750, "c) z-score", 21, "Normalised 1913-2008", abisko_matched},
                              {1070, "d) z-score", 23, "Normalised 600-2008", abisko_long}};
    for (const Smooth& p : smooths) {
        box(200, 2400, p.top, p.top + 275);
        if (p.top == 1070)
            gfx::labels("FLOAT", "X");
        gfx::name(p.yname, "Y");
        frame(500, 2008, 2.0, 4);
        for (const auto& [s, k, colour] : {std::tuple{1, 1, 9}, std::tuple{7, 2, 12}}) {
            gfx::setclr(colour);
            gfx::linwid(4);
            if (p.ok[static_cast<std::size_t>(k)])
                slot_line(s, s + p.offset, 500, 2008);
        }
        // Back to thin lines before the next frame is drawn.
        gfx::linwid(1);
        gfx::setclr(9);
        gfx::messag("TRW Chronology", grl + 800, grt - 40);
        gfx::setclr(12);
        gfx::messag("MXD Chronology", grl + 1500, grt - 40);
        gfx::setclr(15);
        gfx::messag(p.text, grl + 50, grt - 40);
        close_panel();
    }

    // Panels e and f: each climate series at its own years with the matched chronology.
    gfx::name("Calendar Year", "X");
    gfx::name("z-score", "Y");
    for (int k = 1; k <= 2; ++k) {
        const int s = k == 1 ? 1 : 7;
        if (k == 1) {
            box(240, 1290, 1450, 1725);
        } else {
            // Panel f shares e's vertical scale, so it goes without labels and a title there.
            box(1340, 2390, 1450, 1725);
            gfx::labels("NONE", "Y");
            gfx::name("", "Y");
        }
        frame(mfy(k), mly(k), 2.9, 1);
        // From here colour 9 is the climate and 12 the chronology, unlike panels a to d, where
        // they tell ring width from density.
        gfx::setclr(9);
        study::rows_line(mfy(k), 1, myr(k), mcol(k), mflags(k));
        gfx::setclr(12);
        if (abisko_matched[static_cast<std::size_t>(k)])
            slot_line(s, s + 20, mfy(k), mly(k));
        gfx::setclr(9);
        gfx::messag(core::pad(mnam(k), 20), grl + 100, grt - 40);
        gfx::setclr(12);
        gfx::messag(k == 1 ? "TRW Chronology" : "MXD Chronology", grl + 600, grt - 40);
        close_panel();
    }
    // Undoes the label and tick settings made above, which would otherwise carry over to later
    // plots.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

} // namespace vantle
