/*
 * Reads monthly station precipitation and reports means over the years that stations share.
 * common_table serves both studies: it loads the files, puts the series on rows counted from year
 * fm, marks the shared years in extra flag series and leaves the means in crn and num, with the
 * table column as row and the month as slot. ch_prec1 adds whole-record means, while ch_prec2
 * rescales the stored values. ch_prec1d draws what is then in met, and only if prec_ready is set.
 */
#include "figures/china/precip_tables.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/china/china_data.h"
#include "figures/china/group_climate.h"
#include "figures/common/panel.h"
#include "figures/common/study.h"
#include "platform/gfx.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"
#include "utils/graph.h"

namespace china {

namespace {

using namespace detdata;
using core::Ovf;

constexpr int kPrecipStations = 6;
const std::array<const char*, kPrecipStations> kNames = {"Delingha", "Dulan", "Chaka",
                                                         "Qilian",   "Tuole", "Yeniugou"};
constexpr int kPrecipColours[kPrecipStations] = {9, 11, 2, 12, 6, 15};
// The six stations fill series 1 to 72, twelve each, so the flags follow at 73-84, 85-96 and
// 97-108.
constexpr int kDdc = 72, kQty = 84, kAll = 96; // flag series of month m: base + m

std::string month(int m) { return mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3); }

// Reads the stations and writes the common-period table (lines and slots 1-12); false when a
// file was missing (the study has ended). June records as read go to `june`.
bool common_table(std::vector<std::string>& lines, std::array<std::array<int, 3>, kPrecipStations>& june) {
    met.fill(0.0);
    okm.fill(0);
    // Counting restarts at 0 so that month m of station i lands in series 12 * (i - 1) + m, the
    // index used from here on.
    mcf = 0;
    for (int i = 1; i <= kPrecipStations; ++i) {
        metn(i) =
            std::string("../../raw/bbb/clim/stat/P_") + kNames[static_cast<std::size_t>(i - 1)] + ".met";
        study::set_label(20 + i, kNames[static_cast<std::size_t>(i - 1)]);
        const int before = mcf;
        crcsutil::read_metf(metn(i));
        // A file that was read adds its twelve months to mcf; any other growth would shift the
        // series of the stations after it, so the run stops.
        if (mcf != before + 12) {
            study::data_missing(kSet);
            return false;
        }
        // Noted before align_common moves the series to shared rows, so that the report can show
        // each record's own years.
        const int s = 12 * (i - 1) + 6;
        june[static_cast<std::size_t>(i - 1)] = {mfy(s), mly(s), mly(s) - mfy(s) + 1};
    }
    mfil = kPrecipStations;
    if (!align_common(1, 12 * kPrecipStations))
        return false;
    const int n = lm - fm + 1;
    for (int k = 1; k <= 48; ++k)
        for (int r = 1; r <= n; ++r) {
            crn(r, k) = 0.0;
            num(r, k) = 0;
        }
    for (int m = 1; m <= 12; ++m) {
        for (int f : {kDdc + m, kQty + m, kAll + m}) {
            for (int r = 1; r <= kMetYears; ++r) {
                met(r, f) = 0.0;
                okm(r, f) = 0;
            }
            mfy(f) = fm;
            mly(f) = lm;
            myr(f) = n;
        }
        for (int r = 1; r <= n; ++r) {
            // 1 only if each of the stations a to b has a value in month m of row r; one gap drops
            // the year for the whole group.
            auto all = [&](int a, int b) {
                for (int i = a; i <= b; ++i)
                    if (okm(r, 12 * (i - 1) + m) != 1)
                        return 0;
                return 1;
            };
            okm(r, kDdc + m) = all(1, 3);
            okm(r, kQty + m) = all(4, 6);
            okm(r, kAll + m) = okm(r, kDdc + m) * okm(r, kQty + m);
        }
        std::string means = month(m) + "  ", counts = "     ";
        for (int c = 1; c <= 12; ++c) {
            // Columns 1-6 are the stations over their own group's years, 7-12 the same stations
            // over the years of all six: c = 8 gives station 2, series 12 + m, with flags 96 + m.
            const int i = c <= 6 ? c : c - 6;
            const int f = c <= 6 ? (i <= 3 ? kDdc : kQty) + m : kAll + m;
            const int s = 12 * (i - 1) + m;
            double sum = 0.0;
            int cnt = 0;
            for (int r = 1; r <= n; ++r)
                if (okm(r, f) == 1) {
                    sum += met(r, s);
                    ++cnt;
                }
            // Without a shared year the mean is stored as 0.0 and the count as 0; ch_prec2 tests
            // both before it divides.
            crn(c, m) = cnt > 0 ? sum / cnt : 0.0;
            num(c, m) = cnt;
            means += core::fmt_f(crn(c, m), 8, 1, Ovf::stars);
            counts += core::fmt_i(cnt, 8, Ovf::stars);
        }
        lines.push_back(means);
        lines.push_back(counts);
    }
    return true;
}

} // namespace

void ch_prec1() {
    data.prec_ready = false;
    std::vector<std::string> lines;
    std::array<std::array<int, 3>, kPrecipStations> june{};
    if (!common_table(lines, june))
        return;
    data.prec_ready = true;
    for (int i = 1; i <= kPrecipStations; ++i) {
        const auto& j = june[static_cast<std::size_t>(i - 1)];
        lines.push_back(core::fmt_i(i, 2, Ovf::stars) + "  " + core::pad(wnam(20 + i), 20) + "    " +
                        core::fmt_i(j[0], 6, Ovf::stars) + core::fmt_i(j[1], 6, Ovf::stars) +
                        core::fmt_i(j[2], 6, Ovf::stars));
    }
    std::string head = "     ";
    for (int i = 1; i <= kPrecipStations; ++i)
        head += core::fmt_i(i, 8);
    lines.push_back(head + "   Mean");

    const int n = lm - fm + 1;
    std::array<double, kPrecipStations> ann{};
    std::array<int, kPrecipStations> ann_n{};
    for (int m = 1; m <= 12; ++m) {
        std::string means = month(m) + "  ", counts = "     ";
        double all = 0.0;
        int all_n = 0;
        for (int i = 1; i <= kPrecipStations; ++i) {
            const int s = 12 * (i - 1) + m;
            double sum = 0.0;
            int cnt = 0;
            for (int r = 1; r <= n; ++r)
                if (okm(r, s) == 1) {
                    sum += met(r, s);
                    ++cnt;
                }
            const double mean = cnt > 0 ? sum / cnt : 0.0;
            // A station without values in this month adds 0.0 and still counts in the division by
            // six: 10, 20, 0, 40, 50 and 60 give 30.
            all += mean;
            all_n += cnt;
            // The annual figure is the sum of twelve monthly means, not a mean of yearly totals,
            // so a year with gaps still contributes its other months.
            ann[static_cast<std::size_t>(i - 1)] += mean;
            ann_n[static_cast<std::size_t>(i - 1)] += cnt;
            means += core::fmt_f(mean, 8, 1, Ovf::stars);
            counts += core::fmt_i(cnt, 8, Ovf::stars);
        }
        lines.push_back(means + core::fmt_f(all / kPrecipStations, 8, 1, Ovf::stars));
        lines.push_back(counts + core::fmt_i(all_n, 8, Ovf::stars));
    }
    std::string a = "Ann  ", b = "Ann  ";
    for (int i = 0; i < kPrecipStations; ++i) {
        crn(i + 1, 13) = ann[static_cast<std::size_t>(i)];
        num(i + 1, 13) = ann_n[static_cast<std::size_t>(i)];
        a += core::fmt_f(ann[static_cast<std::size_t>(i)], 8, 1, Ovf::stars);
        b += core::fmt_i(ann_n[static_cast<std::size_t>(i)], 8, Ovf::stars);
    }
    lines.push_back(a);
    lines.push_back(b);
    study::write_lines("zzz.prn", lines);
}

void ch_prec2() {
    data.prec_ready = false;
    std::vector<std::string> lines;
    std::array<std::array<int, 3>, kPrecipStations> june{};
    if (!common_table(lines, june))
        return;
    data.prec_ready = true;
    // Written before the scaling below, so the report holds the unscaled means.
    study::write_lines("zzz.prn", lines);
    const int n = lm - fm + 1;
    for (int m = 1; m <= 12; ++m)
        for (int g = 0; g <= 1; ++g) {
            const int c0 = 3 * g;
            // The three stations of a group share one flag series and hence one count, so the
            // first stands for all.
            if (num(c0 + 1, m) == 0)
                continue; // the group has no common year in this month
            // January means of 12, 20 and 30 give a target of 20.67, and the first station's
            // January values are then multiplied by 20.67 / 12.
            const double target = (crn(c0 + 1, m) + crn(c0 + 2, m) + crn(c0 + 3, m)) / 3.0;
            for (int c = c0 + 1; c <= c0 + 3; ++c) {
                if (crn(c, m) == 0.0)
                    continue;
                const int s = 12 * (c - 1) + m;
                // Each year with a value is scaled, also those outside the common period; it is
                // the common-period mean that becomes the target. crn keeps the old means.
                for (int r = 1; r <= n; ++r)
                    if (okm(r, s) == 1)
                        met(r, s) *= target / crn(c, m);
            }
        }
}

void ch_prec1d() {
    if (!data.prec_ready)
        return;
    int first = mfy(1), last = mly(1);
    for (int s = 2; s <= 12 * kPrecipStations; ++s) {
        first = std::min(first, mfy(s));
        last = std::max(last, mly(s));
    }
    gfx::ticks(0, "Y");
    gfx::labels("NONE", "X");
    gfx::name("", "X");
    gfx::name("mm", "Y");
    grl = 200;
    grr = 2000;
    grt = 140;
    grb = 450;
    for (int p = 1; p <= 5; ++p) {
        const int m = p + 4; // May to September
        if (p == 5) {
            gfx::labels("FLOAT", "X");
            gfx::name("Calendar Year", "X");
        }
        crcsutil::zibbox(first, last, 0.0, 1600.0);
        gfx::setclr(8);
        gfx::grid(1, 1);
        gfx::linwid(1);
        gfx::height(22);
        for (int i = 1; i <= kPrecipStations; ++i) {
            const int s = 12 * (i - 1) + m;
            const int n = std::clamp(myr(s), 0, kMetYears);
            gfx::setclr(kPrecipColours[i - 1]);
            study::rows_line(mfy(s), 1, n, core::Span1<const double>(met.column(s), kMetYears),
                             core::Span1<const int>(okm.column(s), kMetYears));
            if (p == 1)
                gfx::messag(core::rtrim(wnam(20 + i)), 250 * i - 50, grt - 45);
        }
        gfx::setclr(15);
        gfx::messag(month(m), grl + 20, grt + 30);
        gfx::endgrf();
        // Panels step down by 320, so their tops run from 140 to 1420; the start values are set on
        // every call because the loop leaves grt and grb moved.
        grt += 320;
        grb += 320;
    }
    gfx::ticks(5, "Y");
}

} // namespace china
