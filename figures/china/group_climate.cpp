/*
 * Turns the monthly files of a group of stations into one group file. Station i's month m sits in
 * climate series 12 * (i - 1) + m of the shared store, with values in met and presence flags in
 * okm. The stations are read one after another, moved by align_common so that a row means the same
 * year in every series, adjusted by their means over common years, and averaged into series 1 to
 * 12 for writing. The alignment must come before any comparison between stations, and it also
 * supplies the period fm to lm.
 */
#include "figures/china/group_climate.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/china/china_data.h"
#include "figures/common/study.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"

namespace china {

namespace {

using namespace detdata;

constexpr double kGroupMissing = -999.0;
// The largest group has 6 stations of 12 months, 72 series, so the flags begin right behind them.
constexpr int kFlags = 72; // series 73-84: the common-year flags of January to December
constexpr int kTitle = 37; // title columns of a group file

// The groups below pick stations by position, so the order here matters.
const std::array<const char*, 6> kStations = {"Delingha", "Dulan", "Chaka", "Qilian", "Tuole", "Yeniugou"};

struct Group {
    int first, n;            // stations first .. first + n - 1 of kStations
    const char* code;        // file stem after "T_" / "P_"
    const char *temp, *prec; // title texts
};
const std::array<Group, 3> kGroupGroups = {{
    {0, 3, "DDC", "Mean Delingha, Dulan and Chaka Temperature",
     "Mean Delingha, Dulan and Chaka Precipitation"},
    {3, 3, "QTY", "Mean Qilian, Tuole and Yeniugou Temperature",
     "Mean Qilian, Tuole and Yeniugou Precipitation"},
    {0, 6, "DDCQTY", "Mean DDC and QTY Temperature", "Mean DDC and QTY"},
}};

// Clears all kMetYears rows, so nothing stale remains beyond the common period.
void clear_series(int k) {
    for (int r = 1; r <= kMetYears; ++r) {
        met(r, k) = 0.0;
        okm(r, k) = 0;
    }
}

// The group study of variant k; `temp` chooses anomalies of "T_" files, else ratios of "P_".
void group_file(int k, bool temp) {
    if (k < 1 || k > 3)
        return;
    const Group& g = kGroupGroups[static_cast<std::size_t>(k - 1)];
    const std::string kind = temp ? "T_" : "P_";
    const std::string out = "../../raw/bbb/clim/" + kind + g.code + ".met";
    const int n = g.n;

    // With mcf at 0 the first station lands in series 1 to 12, the next in 13 to 24, as the index
    // formula expects.
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    for (int i = 1; i <= n; ++i) {
        metn(i) =
            "../../raw/bbb/clim/stat/" + kind + kStations[static_cast<std::size_t>(g.first + i - 1)] + ".met";
        const int before = mcf;
        crcsutil::read_metf(metn(i));
        // A successful read adds exactly 12 series; any other growth ends the study before a group
        // file is written.
        if (mcf != before + 12) {
            study::data_missing(kSet);
            return;
        }
    }
    mfil = n;
    study::set_path(20, out);
    mess = temp ? g.temp : g.prec;
    if (!temp)
        study::write_lines("zzz.prn", {}); // emptied, as every study's report is written
    if (!align_common(1, 12 * n))
        return;
    const int years = lm - fm + 1;

    // Common years: every station of the group has the month.
    for (int m = 1; m <= 12; ++m) {
        const int f = kFlags + m;
        clear_series(f);
        mfy(f) = fm;
        mly(f) = lm;
        myr(f) = years;
        // If one station starts in 1952 and another lacks January 1954, January of 1951 to 1954
        // has only 1952 and 1953 as common years.
        for (int j = 1; j <= years; ++j) {
            int all = 1;
            for (int i = 1; i <= n; ++i)
                all = all != 0 && okm(j, 12 * (i - 1) + m) == 1 ? 1 : 0;
            okm(j, f) = all;
        }
    }

    // Base means over the common years, then each station's adjustment.
    const int base_slot = temp ? 20 : 0;
    for (int s = 1; s <= 12; ++s) {
        // Precipitation keeps its base means in rows 1 to n of these slots, so at least n rows are
        // cleared even when the period is shorter.
        for (int j = 1; j <= std::max(years, n); ++j) {
            crn(j, s) = 0.0;
            num(j, s) = 0;
        }
        for (int j = 1; j <= n; ++j) {
            crn(j, base_slot + s) = 0.0;
            num(j, base_slot + s) = 0;
        }
    }
    std::vector<int> no_common;
    for (int m = 1; m <= 12; ++m) {
        core::Vec1<double> b(n); // station base means
        int c = 0;
        for (int j = 1; j <= years; ++j)
            if (okm(j, kFlags + m) == 1) {
                ++c;
                for (int i = 1; i <= n; ++i)
                    b(i) += met(j, 12 * (i - 1) + m);
            }
        // Without a common year there is no base to divide by; the month is noted and later
        // written as missing.
        if (c == 0) {
            no_common.push_back(m);
            continue;
        }
        double gm = 0.0;
        for (int i = 1; i <= n; ++i) {
            b(i) /= c;
            gm += b(i);
            crn(i, base_slot + m) = b(i);
            num(i, base_slot + m) = c;
        }
        // With base means 25, 5 and 10 the group mean is 13.33. A reading of 20 at the third
        // station then becomes 20 * 13.33 / 10 = 26.67 as precipitation, or 20 - 10 = 10 as a
        // temperature anomaly.
        gm /= n;
        for (int i = 1; i <= n; ++i) {
            const int s = 12 * (i - 1) + m;
            const double bi = b(i);
            if (!temp && bi == 0.0)
                continue; // no rain in the common years: the station's month stays as read
            // Every year the station has is adjusted, not just the common ones.
            for (int j = 1; j <= years; ++j)
                if (okm(j, s) == 1)
                    met(j, s) = temp ? met(j, s) - bi : met(j, s) * gm / bi;
        }
    }

    // Group means into series 1-12; a month without common years is missing throughout.
    core::Mat1<double> values(years, 12);
    for (int m = 1; m <= 12; ++m) {
        const bool none = std::find(no_common.begin(), no_common.end(), m) != no_common.end();
        for (int j = 1; j <= years; ++j) {
            double sum = 0.0;
            int cnt = 0;
            // Averages whichever stations have the month, so anomalies of -15 and -10 with a third
            // station absent give -12.5. The result overwrites the first station's series, which
            // is safe only because its value has been summed by then.
            for (int i = 1; i <= n; ++i)
                if (okm(j, 12 * (i - 1) + m) == 1) {
                    sum += met(j, 12 * (i - 1) + m);
                    ++cnt;
                }
            const bool ok = cnt > 0 && !none;
            met(j, m) = ok ? sum / cnt : kGroupMissing;
            okm(j, m) = ok ? 1 : 0;
            values(j, m) = met(j, m);
        }
    }
    // Month names take three letters each in mth, so m = 2 starts at offset 3.
    for (int m : no_common)
        stand::out_err(out + ": no common year in " + mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3) +
                       ", written -999");
    // Cutting and then padding makes the title exactly kTitle columns, whether the text is longer
    // or shorter.
    crcsutil::write_met(out, core::pad(core::cut(mess, kTitle), kTitle), fm, lm, values);
}

} // namespace

bool align_common(int first, int last, double pad) {
    if (last < first)
        return false;
    // The span is found and checked before anything moves, so a refusal leaves the series as they
    // were.
    int f = mfy(first), l = mly(first);
    for (int k = first + 1; k <= last; ++k) {
        f = std::min(f, mfy(k));
        l = std::max(l, mly(k));
    }
    const long years = static_cast<long>(l) - f + 1;
    if (years > kMetYears) {
        stand::out_err("Climate series span " + core::fmt_i(f, 1) + " to " + core::fmt_i(l, 1) +
                       ": more than 360 years, not aligned");
        return false;
    }
    const int n = static_cast<int>(years);
    for (int k = first; k <= last; ++k) {
        const int d = mfy(k) - f;
        // Limits the copy to the rows that fit in the period after the shift.
        const int len = std::clamp(myr(k), 0, n - d);
        // Runs from the last row back because rows move to higher numbers: with d = 1 and 3 rows,
        // 3 goes to 4, then 2 to 3, then 1 to 2. Going forward would overwrite rows not yet
        // copied.
        for (int r = len; r >= 1; --r) {
            met(r + d, k) = met(r, k);
            okm(r + d, k) = okm(r, k);
        }
        // Padded rows are told from real values by okm = 0, since pad may itself be a valid
        // reading such as 0.
        for (int r = 1; r <= d; ++r) {
            met(r, k) = pad;
            okm(r, k) = 0;
        }
        for (int r = d + len + 1; r <= n; ++r) {
            met(r, k) = pad;
            okm(r, k) = 0;
        }
        // Replaced only now, as the shift and length above depend on the old span.
        mfy(k) = f;
        mly(k) = l;
        myr(k) = n;
    }
    fm = f;
    lm = l;
    return true;
}

void ddc_temp(int k) { group_file(k, true); }
void ddc_prec(int k) { group_file(k, false); }

} // namespace china
