/*
 * Builds tree-ring chronologies, splits them into frequency bands in the store's slots, and draws
 * them beside summer temperatures split the same way. A chronology and its bands sit at fixed
 * offsets from one slot number, so the helpers read a band by its own slot but take years and
 * length from the chronology's slot. The studies expvar and climexp set data.climate_study to 0 on
 * entry and to their own code only after their last step. The drawing functions expvard and
 * climexpd check that code and draw nothing after a study that stopped early or a different one.
 */
#include "figures/yamal1/climate_bands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/bands.h"
#include "figures/common/panel.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/common/yamalia.h"
#include "figures/yamal1/climate.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr double kClimateBandsNone = -999.0;
constexpr int kClimateBandsClimateFirst = 1883, kClimateLast = 2005;

// The span covers the column's full capacity, not the rows in use, so callers must pass or apply
// the row count themselves.
core::Span1<const double> slot_in(int s) { return core::Span1<const double>(crn.column(s), kYearCap); }
core::Span1<const int> mflags(int k) { return core::Span1<const int>(okm.column(k), kMetYears); }

// Regional options: two-curve signal-free RCS, ratio (idb 1) or normal-distribution (idb 2)
// indices.
void regional_options(int idb_kind) {
    study::rcs_options(2, true);
    idb = idb_kind;
}

// The bands of slot f into f + 3 .. f + 12, over its rows.
void split_slot(int f, study::Split how) {
    // The length is capped at the column's capacity, so the split cannot run past it. With f = 2
    // the parts go to slots 5, 8, 11 and 14; steps of 3 keep the three sets from overwriting one
    // another.
    const int n = std::min(cyr(f), kYearCap);
    study::band_split(n, slot_in(f), how, study::slot_values(f + 3), study::slot_values(f + 6),
                      study::slot_values(f + 9), study::slot_values(f + 12));
}

// Slot s (in the rows of slot f) in year y; -999.0 outside them.
double slot_at(int s, int f, int y) {
    // Row 1 is the first year: with a first year of 850, the year 1883 is row 1034.
    const int r = y - cfy(f) + 1;
    return r >= 1 && r <= std::min(cyr(f), kYearCap) ? crn(r, s) : kClimateBandsNone;
}

// Summer series j in year y, read in the rows of its seasonal series; -999.0 where it has none.
double climate_bands_summer_at(int j, int y) {
    // Series come in threes, and the remainder gives the seasonal series whose first year, length
    // and flags apply: j = 10 gives k = 1, j = 5 gives k = 2.
    const int k = (j - 1) % 3 + 1, r = y - mfy(k) + 1;
    return r >= 1 && r <= std::min(myr(k), kMetYears) && okm(r, k) == 1 ? met(r, j) : kClimateBandsNone;
}

// Slot s over the rows of slot f from the year `from_year` on, as one curve.
void slot_curve(int s, int f, int from_year) {
    int from = 0, to = 0;
    // The upper year lies one past the last row a column can hold, so only from_year and the
    // slot's length limit the curve.
    if (!study::rows_in(cfy(f), std::min(cyr(f), kYearCap), from_year, cfy(f) + kYearCap, from, to))
        return;
    std::vector<double> x, y;
    for (int r = from; r <= to; ++r) {
        x.push_back(cfy(f) + r - 1);
        y.push_back(crn(r, s));
    }
    gfx::curve(x.data(), y.data(), static_cast<int>(x.size()));
}

// Summer series j over the rows of its seasonal series k, broken where k has no value.
void summer_curve(int j, int k) {
    // The flags come from k, not j, so a band breaks in the same years as the series it was split
    // from.
    study::rows_line(mfy(k), 1, std::min(myr(k), kMetYears),
                     core::Span1<const double>(met.column(j), kMetYears), mflags(k));
}

// Sets the frame of the next panel in page units, with y growing downwards (t is less than b). The
// captions are placed relative to these values, so call it before drawing a panel's texts.
void climate_bands_box(int l, int r, int t, int b) {
    grl = l;
    grr = r;
    grt = t;
    grb = b;
}

const char* const kClimateBandsLabels[3] = {"a) Yamal TRW", "b) Polar TRW", "c) Polar MXD"};
const char* const kClimateBandsNames[3] = {"Yamal TRW", "Polar TRW", "Polar MXD"};

} // namespace

bool regional_chron(int f) {
    study::set_path(f, kRegional[f - 1]);
    if (!study::read_group(kSet, {kRegional[f - 1]}))
        return false;
    // cf picks the slot that detrend fills, so it has to be set before the call.
    cf = f;
    stand::detrend();
    return true;
}

bool yamalia_chrons(void (*each)()) {
    study::rcs_options(2, true);
    isb = 1;
    tst = 4;
    idb = 2;
    std::vector<study::SavedRun> runs;
    for (int k = 1; k <= 3; ++k) {
        if (!regional_chron(k)) {
            idb = 1;
            return false;
        }
        // Only the first two sets enter the combined chronology. Each run is saved here because
        // the next regional_chron empties the store, and before the callback gets a chance to
        // change anything.
        if (k <= 2)
            runs.push_back(study::save_run());
        if (each != nullptr)
            each();
    }
    if (!study::combined_chron(kSet, {kRegional[0], kRegional[1]}, runs, 4)) {
        idb = 1;
        return false;
    }
    return true;
}

bool period_rows(int f, int year, int& from, int& to) {
    to = std::min(cyr(f), kYearCap);
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs, even for an empty
    // slot. A year before the slot begins gives row 1; one after its end gives the last row, so
    // the period then holds a single row.
    from = std::clamp(year - cfy(f) + 1, 1, std::max(to, 1));
    return to >= 1;
}

void slot_mean_sd(int s, int from, int to, double& mean, double& sd) {
    const int n = to - from + 1;
    mean = sd = 0.0;
    if (n < 1)
        return;
    // The span is shifted so that its first element is row `from`; an empty range has already
    // returned with both results 0.
    study::mean_spread(core::Span1<const double>(crn.column(s) + from - 1, n), n, mean, sd);
}

// Lets a constant series, whose standard deviation is 0, standardise to zeros instead of dividing
// by zero.
double ratio(double v, double d) { return d != 0.0 ? v / d : 0.0; }

void expvar(int k) {
    // Cleared first, so that any early return below leaves the drawing function with nothing to
    // accept.
    data.climate_study = 0;
    regional_options(k == 2 ? 2 : 1);
    study::set_path(40, k == 2 ? "Two-curve RCS, Normal Distribution" : "Two-curve RCS, Ratios");
    for (int f = 1; f <= 3; ++f) {
        study::set_label(20 + f, kClimateBandsLabels[f - 1]);
        if (!regional_chron(f))
            return;
        // The split has to match the index kind: the low, band and high parts multiply back to a
        // ratio chronology, but add up to a normal-distribution one.
        split_slot(f, k == 1 ? study::Split::ratio : study::Split::difference);
    }
    if (!read_yclim(0))
        return;
    // The June-July low pass centred over the years of the June-July series.
    const int n = std::min(myr(1), kMetYears);
    double sum = 0.0;
    int count = 0;
    for (int r = 1; r <= n; ++r)
        if (okm(r, 2) == 1) {
            sum += met(r, 4);
            ++count;
        }
    // A second pass, because the mean must be complete before any value changes. If no year
    // counted, ratio gives 0 and nothing is shifted.
    for (int r = 1; r <= n; ++r)
        if (okm(r, 2) == 1)
            met(r, 4) -= ratio(sum, count);
    // 50 for k = 1 and 51 for k = 2, the codes expvard(k) tests for.
    data.climate_study = 49 + k;
}

void expvard(int k) {
    if (data.climate_study != 49 + k)
        return;
    gfx::height(22);
    gfx::labels("FLOAT", "Y");
    gfx::name("Index Values", "Y");
    for (int f = 1; f <= 3; ++f) {
        // Panels are 350 high at steps of 360: f = 2 runs from 510 to 860. Only the lowest one
        // carries year labels.
        climate_bands_box(200, 2400, 150 + 360 * (f - 1), 500 + 360 * (f - 1));
        gfx::labels(f == 3 ? "FLOAT" : "NONE", "X");
        gfx::name("", "X");
        const double lo = k == 2 ? -3.0 : (f == 3 ? 0.6 : 0.2), hi = k == 2 ? 1.5 : (f == 3 ? 1.3 : 2.0);
        // Panels 10 over the next leave out a floor label that would touch it.
        crcsutil::zibbox(800, 2005, lo, hi, f < 3 ? crcsutil::kBoxLabel : 0.0);
        study::panel_grid(1);
        if (f == 1) {
            gfx::setclr(15);
            gfx::messag(core::pad(cnam(40), 60), grl + 50, grt - 40);
            gfx::setclr(9);
            gfx::messag("15yr High Pass", grl + 1000, grt - 40);
            gfx::setclr(12);
            gfx::messag("100-15 Band Pass", grl + 1400, grt - 40);
            gfx::setclr(11);
            gfx::messag("100yr Low Pass", grl + 1800, grt - 40);
        }
        // Offset from the chronology's slot, colour and line width of the high, band and low pass.
        // The colours must agree with the legend above, and the thick low pass comes last so that
        // it lies on top.
        for (const auto& [d, colour, width] :
             {std::tuple{12, 9, 1}, std::tuple{9, 12, 4}, std::tuple{3, 11, 4}}) {
            gfx::setclr(colour);
            gfx::linwid(width);
            slot_curve(f + d, f, 800);
        }
        // The normal scores' fixed range reaches far below them: their titles along its floor.
        // The ratios' titles between the frame's top and the first grid line (50 below it for
        // the density's range).
        gfx::setclr(15);
        gfx::linwid(1);
        gfx::messag(core::pad(wnam(20 + f), 20), grl + 500, k == 2 ? grb - 45 : grt + 11);
        gfx::endgrf();
    }

    gfx::name("Calendar Year", "X");
    gfx::name("Anomalies Deg C", "Y");
    for (int side = 0; side < 2; ++side) {
        // Series 1 is June-July and series 3 June-August. The right panel shares the left one's y
        // axis, so its labels and name are switched off, and the labels come back on after the
        // loop.
        const int k0 = side == 0 ? 1 : 3;
        if (side == 0) {
            climate_bands_box(220, 1305, 1300, 1650);
        } else {
            climate_bands_box(1315, 2400, 1300, 1650);
            gfx::labels("NONE", "Y");
            gfx::name("", "Y");
        }
        // Both panels use the June-July years, so their x axes agree; the max keeps the axis at
        // least one year long.
        crcsutil::zibbox(mfy(1), std::max(mly(1), mfy(1) + 1), -3.9, 3.8);
        study::panel_grid(1);
        for (const auto& [d, colour, width] :
             {std::tuple{12, 9, 1}, std::tuple{9, 12, 4}, std::tuple{3, 11, 4}}) {
            gfx::setclr(colour);
            gfx::linwid(width);
            summer_curve(k0 + d, k0);
        }
        gfx::setclr(15);
        gfx::linwid(1);
        gfx::messag(std::string(side == 0 ? "d) " : "e) ") + core::pad(mnam(k0), 20), grl + 300, grt + 30);
        gfx::endgrf();
    }
    gfx::labels("FLOAT", "Y");
}

void climexp(int k) {
    data.climate_study = 0;
    regional_options(k == 1 ? 1 : 2);
    study::set_path(40, k == 1 ? "Two RCS Curve Ratios" : "Two RCS, Normal Distribution CRNs");
    for (int f = 1; f <= 3; ++f) {
        study::set_label(20 + f, kClimateBandsNames[f - 1]);
        if (!regional_chron(f))
            return;
        int from = 0, to = 0;
        if (!period_rows(f, kClimateBandsClimateFirst, from, to))
            continue;
        double m = 0.0, s = 0.0;
        // The mean and deviation come from the rows since 1883 but are applied below to every row,
        // so earlier centuries are expressed in units of the climate period.
        slot_mean_sd(f, from, to, m, s);
        if (k == 1) {
            // The ratio split must come before standardising: centred values lie around 0, where
            // dividing by a low pass has no useful meaning.
            split_slot(f, study::Split::ratio);
            for (int r = 1; r <= to; ++r)
                crn(r, f) = ratio(crn(r, f) - m, s);
            for (int d : {3, 6, 9, 12}) {
                double md = 0.0, unused = 0.0;
                slot_mean_sd(f + d, from, to, md, unused);
                // Dividing by the chronology's deviation rather than the part's own keeps the
                // parts' relative sizes. With md = 1.0 and s = 0.4, a low-pass value of 1.2
                // becomes 0.5.
                for (int r = 1; r <= to; ++r)
                    crn(r, f + d) = ratio(crn(r, f + d) - md, s);
            }
        } else {
            for (int r = 1; r <= to; ++r)
                crn(r, f) = ratio(crn(r, f) - m, s);
            // Here the split follows the standardising, so the difference parts add up to the
            // standardised chronology without scaling of their own.
            split_slot(f, study::Split::difference);
        }
    }
    if (!read_yclim(1))
        return;
    std::vector<std::string> lines;
    // Both tables run over the June-July years, whatever the span of the slot or series in a
    // column. Slot 5, for example, is looked up in the rows of slot 2.
    for (int table = 1; table <= 2; ++table) {
        lines.emplace_back("CRNs");
        for (int y = mfy(1); y <= mly(1); ++y) {
            std::string line = core::fmt_i(y, 6, core::Ovf::stars);
            for (int j = 1; j <= (table == 1 ? 12 : 10); ++j)
                line +=
                    core::fmt_f(table == 1 ? slot_at(j, (j - 1) % 3 + 1, y) : climate_bands_summer_at(j, y),
                                8, 2, core::Ovf::stars);
            lines.push_back(line);
        }
    }
    study::write_lines("zzz.prn", lines);
    // 52 or 53, set only once the table has been written; climexpd accepts either.
    data.climate_study = 51 + k;
}

// Rows j are bands and columns i are sets. The row names are read from the labels 31 to 34, so the
// caller must set them first.
void band_grid(const int (&slot)[4], const int (&series)[4], const int (&width)[4],
               void (*legend)(int j, int i)) {
    gfx::ticks(0, "XY");
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 3; ++i) {
            // Columns step by 780 and rows by 410: panel j = 3, i = 2 spans 1020 to 1780 across
            // and 1000 to 1400 down. Only the outer panels are labelled, since all share the same
            // axes.
            climate_bands_box(240 + 780 * (i - 1), 1000 + 780 * (i - 1), 180 + 410 * (j - 1),
                              580 + 410 * (j - 1));
            gfx::labels(j == 4 ? "FLOAT" : "NONE", "X");
            gfx::name(j == 4 ? "Calendar Year" : "", "X");
            gfx::labels(i == 1 ? "FLOAT" : "NONE", "Y");
            gfx::name(i == 1 ? core::pad(wnam(30 + j), 20) : "", "Y");
            crcsutil::zibbox(kClimateBandsClimateFirst, kClimateLast, -2.9, 2.9);
            study::panel_grid(1);
            legend(j, i);
            // Width and colour are set after the legend, which may change the colour, and the
            // width returns to 1 before the next panel's frame and texts.
            gfx::linwid(width[j - 1]);
            gfx::setclr(9);
            slot_curve(i + slot[j - 1], i, kClimateBandsClimateFirst);
            gfx::setclr(12);
            summer_curve(i + series[j - 1], i);
            gfx::setclr(15);
            gfx::endgrf();
            gfx::linwid(1);
        }
    // Columns 2 and 3 switched the y labels off and the grid began with ticks at 0; these settings
    // would otherwise carry over to the next figure.
    gfx::labels("FLOAT", "Y");
    gfx::ticks(5, "Y");
    gfx::ticks(10, "X");
}

void climexpd() {
    if (data.climate_study != 52 && data.climate_study != 53)
        return;
    const char* rows[4] = {"All Frequencies", "100-yr Low Pass", "100-15yr Band Pass", "15-yr High Pass"};
    for (int j = 1; j <= 4; ++j)
        study::set_label(30 + j, rows[j - 1]);
    // The offsets run whole series, low, band, high, in the order of the row names; offset 6, the
    // chronology without its low pass, is not shown. The lambda captures nothing because band_grid
    // takes a plain function pointer.
    band_grid({0, 3, 9, 12}, {0, 3, 9, 12}, {1, 4, 4, 1}, [](int j, int i) {
        if (j != 1)
            return;
        gfx::setclr(9);
        gfx::messag(core::pad(wnam(20 + i), 20), grl + 30, grt - 45);
        gfx::setclr(12);
        gfx::messag(core::pad(mnam(i), 20), grl + 300, grt - 45);
        if (i == 1) {
            gfx::setclr(15);
            gfx::messag(core::pad(cnam(40), 60), grl + 500, grt - 90);
        }
    });
}

} // namespace yamal1
