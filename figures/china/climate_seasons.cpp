/*
 * Turns raw ring files and station climate files into a report and a pair of colour grids of
 * seasonal correlations. run_seasons builds the chronology in slot 1, loads three climate files as
 * series 1 to 36 and calls cseasons for one file after another until a common period proves too
 * short. Results pass through the shared store: tables in num, captions in wnam, and
 * data.season_ready, which tells cseasond that there is something to draw. The drawing only reads
 * that store, so it can be repeated while the store is unchanged. idb is 2 during a study, because
 * cseasons reads it to choose how the line is removed, and goes back to 1 on each way out.
 */
#include "figures/china/climate_seasons.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/china/china_data.h"
#include "figures/china/group_climate.h"
#include "figures/common/season_table.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/options_file.h"

namespace china {

namespace {

using namespace detdata;
using core::Ovf;

// Lies outside the -100 to 100 of a real cell, so a table needs no separate flag for missing
// values.
constexpr int kNoValue = -999;
constexpr int kMinYears = 20;
constexpr int kCentres = 15; // centre months -5 (previous July) .. 9 (September)
constexpr int kLengths = 12;
constexpr const char* kReport = "bbb.met";

const std::array<const char*, kCentres> kCentreLabels = {"pJul", "pAug", "pSep", "pOct", "pNov",
                                                         "pDec", " Jan", " Feb", " Mar", " Apr",
                                                         " May", " Jun", " Jul", " Aug", " Sep"};

// Position in both arrays is the file number i: it fixes the series 12 i - 11 to 12 i, the caption
// slot 11 + i and the row of grids on the page.
struct Climate {
    const char* files[3];
    const char* labels[3];
};
const std::string kStat = "../../raw/bbb/clim/stat/";
const std::string kGroup = "../../raw/bbb/clim/";
const Climate kTemp1 = {{"T_Chaka.met", "T_Delingha.met", "T_Dulan.met"},
                        {"Chaka Temp", "Delingha Temp", "Dulan Temp"}};
const Climate kTemp2 = {{"T_Zhangye.met", "T_Qilian.met", "T_Tuole.met"},
                        {"Zhangye Temp", "Qilian Temp", "Tuole Temp"}};
const Climate kTemp1Late = {{"T_Chaka.met", "T_Delingha.met", "T_Dulan.met"},
                            {"Chaka-1 Temp", "Delingha-1 Temp", "Dulan-1 Temp"}};
const Climate kTemp2Late = {{"T_Zhangye.met", "T_Qilian.met", "T_Tuole.met"},
                            {"Zhangye-1 Temp", "Qilian-1 Temp", "Tuole-1 Temp"}};
const Climate kSouth = {{"P_Delingha.met", "P_Dulan.met", "P_Chaka.met"},
                        {"Delingha Precip", "Dulan Precip", "Chaka Precip"}};
const Climate kNorth = {{"P_Yeniugou.met", "P_Qilian.met", "P_Tuole.met"},
                        {"Yeniugou Precip", "Qilian Precip", "Tuole Precip"}};
const Climate kGroups = {{"P_DDC.met", "P_QTY.met", "P_DDCQTY.met"},
                         {"South Precip", "North Precip", "All Precip"}};

// The climate pointer does not own its target; it refers to one of the constants above, which live
// as long as the program.
struct Variant {
    std::vector<const char*> raws; // under "../../raw/bbb/"
    // Goes to srcno before the detrending.
    int curves;
    const char* label;
    const Climate* climate;
    bool group; // climate files under "../../raw/bbb/clim/", else under its "stat/"
};

// These lists are copied into kVariants during start-up, so they must stay defined above it.
const std::vector<const char*> kClimateDlh = {"DLHm.raw", "GMm.raw"};
const std::vector<const char*> kHygZms = {"HYGm.raw", "ZMSXm.raw"};
const std::vector<const char*> kRegion = {"DLHm.raw", "GMm.raw", "chin005m.raw", "chin006m.raw",
                                          "dulanm.raw"};

// Row k - 1 belongs to variant k. Rows 3 and 4 name the same files as rows 1 and 2; their years
// are moved in run_seasons, which tests k itself, so reordering the rows would part the labels
// from that shift.
const std::array<Variant, 15> kVariants = {{
    {kClimateDlh, 3, "DLH TRW", &kTemp1, false},
    {kClimateDlh, 3, "DLH TRW", &kTemp2, false},
    {kClimateDlh, 3, "DLH TRW", &kTemp1Late, false},
    {kClimateDlh, 3, "DLH TRW", &kTemp2Late, false},
    {kClimateDlh, 3, "DLH TRW", &kSouth, false},
    {kHygZms, 2, "HYG/ZMS TRW", &kNorth, false},
    {{"HYGm.raw"}, 2, "HYG TRW", &kNorth, false},
    {{"ZMSXm.raw"}, 2, "ZMS TRW", &kNorth, false},
    {{"chin005m.raw"}, 2, "Chin005", &kSouth, false},
    {{"chin006m.raw"}, 2, "chin006", &kSouth, false},
    {{"dulanm.raw"}, 2, "Dulan", &kSouth, false},
    {kRegion, 4, "Delhi-Dulan", &kSouth, false},
    {kRegion, 4, "Delhi-Dulan", &kGroups, true},
    {kHygZms, 2, "HYG/ZMS TRW", &kGroups, true},
    {{"Allm.raw"}, 4, "All trees", &kGroups, true},
}};

// Value of climate series s for calendar year y, when present.
bool climate_at(int s, int y, double& v) {
    // Row 1 is the series' first year: with mfy 1950, year 1952 is row 3. The range tests come
    // before okm so that no row outside the array is read. On false, v keeps the caller's value,
    // which the yearly table relies on.
    const long r = static_cast<long>(y) - mfy(s) + 1;
    if (r < 1 || r > myr(s) || r > kMetYears || okm(static_cast<int>(r), s) != 1)
        return false;
    v = met(static_cast<int>(r), s);
    return true;
}

// The grids in num: every cell of the three files set to no data.
void clear_tables() {
    for (int m = 1; m <= kLengths; ++m)
        for (int i = 1; i <= 3; ++i)
            for (int j = -5; j <= 9; ++j) {
                // File i takes rows 20 i - 5 to 20 i + 9, that is 15-29, 35-49 and 55-69, so the
                // three files never overlap within a slot.
                num(20 * i + j, 20 + m) = kNoValue;
                num(20 * i + j, 40 + m) = kNoValue;
            }
}

std::string period_text(int y1, int y2) {
    return core::fmt_i(y1, 4, Ovf::stars) + " to " + core::fmt_i(y2, 4, Ovf::stars);
}

} // namespace

int season_colour(int v) {
    // Must come first, since -999 would also pass the test for -50 and below.
    if (v == kNoValue)
        return 7;
    if (v <= -50)
        return 9;
    if (v <= -40)
        return 10;
    if (v <= -30)
        return 2;
    if (v <= -20)
        return 14;
    // Negative limits include their bound and positive ones exclude it, which makes the classes
    // mirror each other: -20 and 20 both leave the middle class, -19 and 19 both stay in it.
    if (v < 20)
        return 0;
    if (v < 30)
        return 4;
    if (v < 40)
        return 12;
    if (v < 50)
        return 13;
    return 5;
}

bool cseasons(int i, core::Mat1<int>& raw, core::Mat1<int>& det, std::vector<std::string>& lines) {
    const int s0 = 12 * i - 11;
    // After this the twelve months share one first year, so mfy(s0) can stand for all of them
    // below. A month that starts later gets leading -999 rows that are flagged as not present.
    align_common(s0, s0 + 11, -999.0);
    for (int s = s0; s <= s0 + 11; ++s) {
        std::string l = core::fmt_i(s, 6, Ovf::stars) + core::fmt_i(mfy(s), 6, Ovf::stars) +
                        core::fmt_i(mly(s), 6, Ovf::stars);
        for (int r = 1; r <= 6; ++r)
            l += core::fmt_f(met(r, s), 8, 1, Ovf::stars);
        lines.push_back(l);
    }

    // Without any overlap n is zero or negative and ends here too. A chronology of 1981-2000
    // inside a longer climate file gives n = 20 and passes; one of 1982-2000 gives 19 and stops.
    // The month lines are already in the report by then.
    const int y1 = std::max(cfy(cf), mfy(s0)), y2 = std::min(cly(cf), mly(s0));
    const int n = y2 - y1 + 1;
    if (n < kMinYears) {
        stand::out_err("Insufficient data");
        return false;
    }
    // With a chronology from 1900 and y1 = 1951, c0 is 51 and t = 1 reads row 52, the year 1951.
    const int c0 = y1 - cfy(cf); // chronology row of year t: c0 + t
    core::Vec1<double> chron(n), ratio(n), line(n), mean(n), fit(n), resid(n);
    core::Vec1<int> count(n), ok(n);
    for (int t = 1; t <= n; ++t)
        chron(t) = crn(c0 + t, cf);
    double slope = 0.0, icpt = 0.0, x0 = 0.0;
    stand::trend(n, chron, line, slope, icpt, x0);
    // The chronology without its line: an index chronology (around 1) divided by it, a
    // normal-score one (around 0, where the line may cross or lie below zero and a ratio would
    // turn or blow up the signal) less it.
    const bool centred = idb == 2;
    // For a score of 0.25 over a line at -0.25, the difference is 0.5 and keeps its sign, while
    // the quotient would be -1. A line value of exactly zero gives 0 in the index case instead of
    // a division by zero.
    for (int t = 1; t <= n; ++t) {
        crn(c0 + t, cf + 2) = line(t);
        if (centred)
            ratio(t) = chron(t) - line(t);
        else
            ratio(t) = line(t) != 0.0 ? chron(t) / line(t) : 0.0;
        crn(c0 + t, cf + 1) = ratio(t);
    }
    lines.push_back(period_text(y1, y2) + "  CRN Slope " + core::fmt_f(slope, 10, 6, Ovf::stars));
    study::set_label(30 + i, period_text(y1, y2));

    for (int m = 1; m <= kLengths; ++m)
        for (int j = -5; j <= 9; ++j) {
            mean.fill(0.0);
            count.fill(0);
            // A season reaching into the previous (following) year has no value in the
            // period's first (last) year.
            bool no_first = false, no_last = false;
            for (int q : study::season_months(j, m)) {
                // Months count from January of the ring's year, so q = -5 is last July: series s0
                // + 6 with shift -1. q = 13 is next January: series s0 with shift 1. Centres -5 to
                // 9 with lengths up to 12 stay within -11 to 14, so one step of 12 is enough.
                const int s = q < 1 ? s0 - 1 + q + 12 : q > 12 ? s0 - 1 + q - 12 : s0 - 1 + q;
                const int shift = q < 1 ? -1 : q > 12 ? 1 : 0;
                no_first = no_first || shift < 0;
                no_last = no_last || shift > 0;
                for (int t = 1; t <= n; ++t) {
                    double v = 0.0;
                    if (climate_at(s, y1 + t - 1 + shift, v)) {
                        mean(t) += v;
                        ++count(t);
                    }
                }
                lines.push_back("Month " + core::fmt_i(m, 4, Ovf::stars) + core::fmt_i(j, 4, Ovf::stars) +
                                core::fmt_i(q, 4, Ovf::stars) + core::fmt_i(s, 4, Ovf::stars));
            }
            // Zeroing the count drops the whole season for that year, even if some of its months
            // fall inside the period or the climate file reaches beyond it. Otherwise the end
            // years would be averages of fewer months than the rest.
            if (no_first)
                count(1) = 0;
            if (no_last)
                count(n) = 0;
            for (int t = 1; t <= n; ++t) {
                // A month missing inside the period does not drop the season: the mean is taken
                // over the months present, so the divisor is the count and not m.
                mean(t) = count(t) > 0 ? mean(t) / count(t) : 0.0;
                ok(t) = count(t) > 0 && okc(c0 + t, cf) == 1 ? 1 : 0;
            }
            double ms = 0.0;
            // The climate line is fitted anew for each season on its usable years. icpt and x0 are
            // overwritten here, which is harmless because the chronology's line is already stored.
            stand::trendmiss(n, mean, fit, ok, ms, icpt, x0);
            for (int t = 1; t <= n; ++t)
                resid(t) = mean(t) - fit(t);
            lines.push_back("Met Slope " + core::fmt_i(m, 4, Ovf::stars) + core::fmt_i(j, 4, Ovf::stars) +
                            core::fmt_f(ms, 10, 6, Ovf::stars));
            double r_raw = 0.0, r_trend = 0.0;
            int f_raw = 0, f_trend = 0;
            stand::covmiss(ratio, resid, ok, n, r_trend, f_trend);
            stand::covmiss(chron, mean, ok, n, r_raw, f_raw);
            // Both correlations use the same years through ok, and a cell is filled in both tables
            // or in neither, so the two grids can be compared cell by cell.
            const bool enough = f_raw == 1 && f_trend == 1;
            raw(j + 6, m) = enough ? study::hundredths(r_raw) : kNoValue;
            det(j + 6, m) = enough ? study::hundredths(r_trend) : kNoValue;
        }

    for (const core::Mat1<int>* tab : {&raw, &det}) {
        lines.emplace_back();
        for (int j = -5; j <= 9; ++j) {
            std::string l = std::string(kCentreLabels[static_cast<std::size_t>(j + 5)]).substr(0, 3);
            for (int m = 1; m <= kLengths; ++m)
                l += core::fmt_i((*tab)(j + 6, m), 4, Ovf::stars);
            lines.push_back(l);
        }
    }
    return true;
}

namespace {

const Climate kAllTrees = {{"P_DDC.met", "T_DDCQTY.met", "P_DDCQTY.met"},
                           {"South Precip", "Temperature", "Precipitation"}};
const Variant kAllTreesVariant = {{"Allm.raw"}, 4, "All trees", &kAllTrees, true};

// The study on the sites and climate files of v; k chooses the later climate year (3, 4) and
// the yearly table (15).
void run_seasons(int k, const Variant& v) {
    // Cleared before anything can fail, so that a study ended by a missing file does not leave an
    // earlier study's figure to be drawn.
    data.season_ready = false;
    crcsutil::det_default();
    idb = 2;
    sfo = 2;
    idt = -2;
    src = 2;
    srcno = v.curves;
    study::set_label(10, v.label);
    std::vector<std::string> paths;
    for (const char* r : v.raws)
        paths.push_back(std::string("../../raw/bbb/") + r);
    for (std::size_t p = 0; p < paths.size(); ++p)
        study::set_path(static_cast<int>(p) + 1, paths[p]);
    if (!study::read_group(kSet, paths)) {
        idb = 1;
        return;
    }
    cf = 1;
    stand::detrend();

    study::set_label(11, "No Slope");
    met.fill(0.0);
    okm.fill(0);
    // Restarting the series count makes the first file load as series 1 to 12, the numbering
    // cseasons assumes.
    mcf = 0;
    for (int i = 1; i <= 3; ++i) {
        metn(i) = (v.group ? kGroup : kStat) + v.climate->files[i - 1];
        study::set_label(11 + i, v.climate->labels[i - 1]);
        const int before = mcf;
        crcsutil::read_metf(metn(i));
        // Each file must add exactly twelve series; any other number would shift the months of the
        // files after it.
        if (mcf != before + 12) {
            study::data_missing(kSet);
            idb = 1;
            return;
        }
    }
    mfil = 3;
    // Relabels the climate one year earlier: a file from 1951 now starts in 1950, so asking for
    // 1990 gives row 41, the values recorded for 1991. It has to happen before cseasons works out
    // the common period.
    if (k == 3 || k == 4)
        for (int s = 1; s <= 36; ++s) {
            --mfy(s);
            --mly(s);
        }

    std::vector<std::string> lines;
    if (k == 15)
        for (int y = 1956; y <= 2011; ++y) {
            const long r = static_cast<long>(y) - cfy(1) + 1;
            const bool in = r >= 1 && r <= cyr(1) && r <= kYearCap && okc(static_cast<int>(r), 1) == 1;
            std::string l =
                core::fmt_i(y, 5) + core::fmt_f(in ? crn(static_cast<int>(r), 1) : -999.0, 8, 3, Ovf::stars);
            // Series 25 to 36 are the months of the third climate file. x stays -999 where
            // climate_at finds nothing.
            for (int s = 25; s <= 36; ++s) {
                double x = -999.0;
                climate_at(s, y, x);
                l += core::fmt_f(x, 8, 1, Ovf::stars);
            }
            lines.push_back(l);
        }

    // Cells start as no data and the flag is set before the loop, so a study that stops at a later
    // file still has a figure, with -999 in the grids it did not reach.
    clear_tables();
    data.season_ready = true;
    core::Mat1<int> raw(kCentres, kLengths), det(kCentres, kLengths);
    for (int i = 1; i <= 3; ++i) {
        lines.push_back(core::pad(wnam(10), 20) + "  " + core::fmt_a(core::pad(wnam(11 + i), 20), 60));
        // raw and det are reused from file to file and cseasons leaves them untouched on failure;
        // leaving before the copy keeps the previous file's values out of this file's rows.
        if (!cseasons(i, raw, det, lines))
            break;
        lines.emplace_back();
        for (int m = 1; m <= kLengths; ++m)
            for (int j = -5; j <= 9; ++j) {
                num(20 * i + j, 20 + m) = raw(j + 6, m);
                num(20 * i + j, 40 + m) = det(j + 6, m);
            }
    }
    study::write_lines(kReport, lines);
    idb = 1;
}

} // namespace

void cseason(int k) {
    if (k < 1 || k > 15) {
        data.season_ready = false;
        return;
    }
    run_seasons(k, kVariants[static_cast<std::size_t>(k - 1)]);
}

// k needs no range check here, as it only switches options and never indexes a table.
void fcseason(int k) { run_seasons(k, kAllTreesVariant); }

void fcseasond() { cseasond(); }

void cseasond() {
    if (!data.season_ready)
        return;
    gfx::height(22);
    gfx::setclr(15);
    gfx::linwid(1);
    for (int p = 1; p <= 2; ++p)
        for (int i = 1; i <= 3; ++i) {
            for (int m = 1; m <= kLengths; ++m) {
                // Cells are 70 by 35 on a pitch of 80 by 40, which leaves narrow gaps. Length 1 is
                // the bottom row, longer seasons stack upwards: for i = 1, bottom is 700 at m = 1
                // and 260 at m = 12.
                const int bottom = 600 * i - 40 * m + 140, top = bottom - 35;
                for (int j = -5; j <= 9; ++j) {
                    const int v = num(20 * i + j, 20 * p + m);
                    // Even lengths sit 30 further left because their middle falls half a month
                    // before j: length 2 centred on January covers December and January. For p =
                    // 1, j = -5, m = 1 the right edge is -400 + 1400 - 800 = 200.
                    const int right = 80 * j + 1400 * p - 800 - (m % 2 == 0 ? 30 : 0), left = right - 70;
                    const int xs[4] = {left, right, right, left}, ys[4] = {bottom, bottom, top, top};
                    gfx::setclr(season_colour(v));
                    gfx::areaf(xs, ys, 4);
                    gfx::setclr(15);
                    gfx::messag(v == kNoValue ? "***" : core::fmt_i(v, 3), left, top + 10);
                    if (m == 1) { // the month under its cell, small enough to keep apart at 80
                        gfx::height(20);
                        gfx::messag(kCentreLabels[static_cast<std::size_t>(j + 5)], left, top + 50);
                        gfx::height(22);
                    }
                }
                gfx::messag(core::fmt_i(m, 3).substr(1), 50, top + 10);
            }
            // p = 1 takes the chronology's label from wnam(10), p = 2 the "No Slope" label from
            // wnam(11).
            gfx::messag(core::rtrim(wnam(9 + p)) + " and " + core::rtrim(wnam(11 + i)), 1400 * p - 1100,
                        600 * i - 420);
            if (p == 1)
                gfx::messag(core::pad(wnam(30 + i), 20), 1100, 600 * i - 420);
        }
    gfx::setclr(15);
}

} // namespace china
