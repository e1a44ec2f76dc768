/*
 * Prepares temperature series for the Yamal figures and writes or draws them. The routines share
 * one store: met holds values by row and series, okm marks the usable ones, and mfy, mly and myr
 * give each series its years. read_yclim loads the summer series, which climdat writes out as a
 * table. py_stat instead loads two sets of monthly series and reduces them to anomalies, and
 * py_statd draws three summer months of them, but only once py_stat has set climate_study to 49.
 */
#include "figures/yamal1/climate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/text.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "figures/common/summer_temp.h"
#include "figures/yamal1/yamal1.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr const char* kStation = "../../raw/yam/clim/Salehard.dat";
constexpr double kClimateNone = -999.0;

// Summer series j's value in year y, read in the rows of its seasonal series (j - 1) % 3 + 1;
// -999.0 outside them or where that series has no value.
double summer(int j, int y) {
    // The seasonal series repeat in threes: j = 13 uses the years and flags of series 1, and j =
    // 15 those of series 3. Row 1 is the first year of series k.
    const int k = (j - 1) % 3 + 1, r = y - mfy(k) + 1;
    // The row is tested first, so okm is not read outside its rows.
    if (r < 1 || r > std::min(myr(k), kMetYears) || okm(r, k) != 1)
        return kClimateNone;
    return met(r, j);
}

} // namespace

bool read_yclim(int iz) {
    if (!study::read_summer(kAdjusted, iz, kSet))
        return false;
    mcf = 15;
    return true;
}

void py_stat() {
    // Cleared first and set to 49 only at the end, so a run that stops early leaves py_statd
    // nothing to draw.
    data.climate_study = 0;
    metn(1) = core::pad(kAdjusted, 60);
    metn(2) = core::pad(kStation, 60);
    met.fill(0.0);
    okm.fill(0);
    // The count starts at 0 so that 12 after the first file and 24 after the second show that both
    // sets of months arrived.
    mcf = 0;
    crcsutil::read_metf(kAdjusted);
    if (mcf == 12)
        crcsutil::read_metf(kStation);
    if (mcf != 24) {
        study::data_missing(kSet);
        return;
    }
    study::write_lines("zzz.prn", {});
    for (int s = 1; s <= 24; ++s) {
        const int n = std::min(myr(s), kMetYears);
        double sum = 0.0;
        int count = 0;
        for (int r = 1; r <= n; ++r)
            if (okm(r, s) == 1) {
                sum += met(r, s);
                ++count;
            }
        // A series without usable values has no mean, and skipping it avoids a division by zero.
        if (count == 0)
            continue;
        // The sum is complete before any value changes, so each row loses the same mean: 10 and 20
        // become -5 and 5. Unflagged rows stay as they are.
        for (int r = 1; r <= n; ++r)
            if (okm(r, s) == 1)
                met(r, s) -= sum / count;
    }
    data.climate_study = 49;
}

void py_statd() {
    if (data.climate_study != 49)
        return;
    // The span covers all 24 series, so the three panels share one year axis.
    int x0 = mfy(1), x1 = mly(1);
    for (int s = 2; s <= 24; ++s) {
        x0 = std::min(x0, mfy(s));
        x1 = std::max(x1, mly(s));
    }
    grl = 200;
    grr = 2400;
    grt = 140;
    grb = 540;
    gfx::name("Degrees C/10", "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    const char* months[3] = {"June  ", "July  ", "August"};
    for (int p = 1; p <= 3; ++p) {
        if (p == 3) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        // The right end is kept at least one year past the left, so the axis cannot have zero
        // width.
        crcsutil::zibbox(x0, std::max(x1, x0 + 1), -60.0, 65.0);
        study::panel_grid(4);
        // Panel 1 takes series 6 and 18: June of the grid box data and, 12 series on, June of the
        // station.
        const int m = p + 5;
        for (const auto& [s, colour] : {std::pair{m, 9}, std::pair{m + 12, 12}}) {
            gfx::setclr(colour);
            study::rows_line(mfy(s), 1, std::min(myr(s), kMetYears),
                             core::Span1<const double>(met.column(s), kMetYears),
                             core::Span1<const int>(okm.column(s), kMetYears));
        }
        if (p == 1) {
            gfx::setclr(9);
            gfx::messag("Grid Box Data", grl + 400, grt - 45);
            gfx::setclr(12);
            gfx::messag("Salekhard", grl + 1200, grt - 45);
        }
        // Between the frame's top and the grid line at 50 (48 below it).
        gfx::setclr(15);
        gfx::messag(months[p - 1], grl + 800, grt + 10);
        gfx::endgrf();
        gfx::linwid(1);
        // Moves the frame down by its height of 400 plus a gap of 10, so the second panel runs
        // from 550 to 950.
        grt += 410;
        grb += 410;
    }
}

void climdat() {
    if (!read_yclim(0))
        return;
    std::vector<std::string> lines = {"Grid 67.5N 67.5E Infilled Temperature Anomaly",
                                      "1st Calendar Year",
                                      "2nd June-July",
                                      "3rd June-July >100 year",
                                      "4th June-July 100 to 15 year",
                                      "5th June-July <15 year",
                                      "6th June-August",
                                      "7th June-August >100 year",
                                      "8th June-August 100 to 15 year",
                                      "9th June-August <15 year",
                                      ""};
    // The years are those of series 1; a June-August value outside its own years comes out as
    // -999. The order of the calls must match the column titles above.
    for (int y = mfy(1); y <= mly(1); ++y)
        lines.push_back(study::year_row(y, {summer(1, y), summer(4, y), summer(10, y), summer(13, y),
                                            summer(3, y), summer(6, y), summer(12, y), summer(15, y)}));
    study::write_lines("climate.prn", lines);
}

} // namespace yamal1
