/*
 * Reduces a file of monthly grid-box values to seasonal box series and eleven regional means.
 * Everything passes through the shared detdata store: read_ogbox fills the box slots, then
 * old_study writes one twin's boxes and builds the regions from them. For each region old_reg
 * leaves box numbers in chs and chc, old_study replaces them with slot numbers as it sums, and the
 * stabilisation relies on that list. Both twins use the same regional slots, so a second run
 * replaces the regional series of the first.
 */
#include "figures/nat98/oldgrid.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/nat98/gridmean.h"
#include "figures/nat98/nat98_data.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"

namespace nat98 {

namespace {

using namespace detdata;

constexpr std::string_view kFile = "../../raw/hug/N98_clim/all_instrts.txt";
constexpr int kFirst = 1856, kLast = 1992;
constexpr double kOldgridGap = -9.99;
constexpr const char* kOldgridNames[kOldRegions] = {"esib ", "csib ", "wsib ", "neur ", "seur ", "ena  ",
                                                    "nwna ", "swna ", "all  ", "north", "south"};

// Reports with the current status and then clears it, so that a later read does not inherit this
// failure.
void read_fail(std::string_view label) {
    if (ios <= 0)
        ios = EINVAL; // an early end of the file is a read failure too
    stand::io_err(label, kFile);
    ios = 0;
}

// The sign of the longitude moves into the letter: latitude 62.5 and longitude -99 in season A-S
// give "A-S62.5N 99.0W". Latitude is printed with N whatever its sign.
std::string label(const char* season, double lat, double lon) {
    return season + core::fmt_f(lat, 4, 1) + "N" + core::fmt_f(std::abs(lon), 5, 1) + (lon < 0 ? "W" : "E");
}

void span(int s) {
    cfy(s) = kFirst;
    cly(s) = kLast;
    cyr(s) = kOldYears;
}

// Box slots rows 1..ny: flag where months are present and divide the sums of tenths.
void finish_boxes(int nb, int ny) {
    for (int s = 1; s <= 2 * nb; ++s) {
        for (int t = 1; t <= ny; ++t) {
            okc(t, s) = num(t, s) > 0 ? 1 : 0;
            // Three months of 3, 5 and -2 tenths sum to 6 and give 6 / (10 * 3) = 0.2 degrees. A
            // year without months is not divided and stays 0.0, so readers must go by okc rather
            // than the value.
            if (num(t, s) > 0)
                crn(t, s) /= 10.0 * num(t, s);
        }
        // The years are constants, so they agree with the row count only when ny is 137.
        cfy(s) = kFirst;
        cly(s) = kLast;
        cyr(s) = ny;
    }
}

// Limits are in degrees, east positive. Regions may overlap: a box at longitude -99 satisfies rule
// 6 and also rule 7 or 8, depending on its latitude. A box that fits no regional rule still
// belongs to region 9.
bool in_region(int k, double phi, double lam) {
    switch (k) {
    case 1:
        return phi >= 30 && lam >= 131;
    case 2:
        return phi >= 60 && lam >= 75 && lam < 131;
    case 3:
        return phi >= 60 && lam >= 38 && lam < 75;
    case 4:
        return phi >= 50 && lam >= -20 && lam < 38;
    // The negated pairs cut stepped corners out of the rectangle: latitude 43 at longitude 20 is
    // kept, but at longitude 23 it falls to the last pair.
    case 5:
        return phi < 50 && lam >= -20 && lam < 75 && !(lam < -3 && phi < 38) && !(lam > 10 && phi < 41) &&
               !(lam > 17 && phi < 42) && !(lam > 22 && phi < 44);
    case 6:
        return lam >= -99 && lam < -30;
    case 7:
        return lam <= -99 && phi >= 56;
    case 8:
        return lam <= -99 && phi < 56;
    case 9:
        return true;
    case 10:
        // The union stops at the first match, so a box lying in both 6 and 7 is taken once.
        for (const int r : {1, 2, 3, 4, 6, 7})
            if (in_region(r, phi, lam))
                return true;
        return false;
    case 11:
        // Region 8 shares longitude -99 with region 6, so a box at latitude 50 there counts in
        // both the north and the south.
        return in_region(5, phi, lam) || in_region(8, phi, lam);
    default:
        return false;
    }
}

// Slot s rows 1..137 unflagged at -9.99 with the span of the regional series.
void empty_slot(int s) {
    for (int t = 1; t <= kOldYears; ++t) {
        crn(t, s) = kOldgridGap;
        num(t, s) = okc(t, s) = 0;
    }
    span(s);
}

void write_lines(const std::string& name, const std::vector<std::string>& lines) {
    study::write_lines(name, lines);
}

// The twins: `mxd` selects the April-September boxes and the plain cos(latitude) weights.
void old_study(bool mxd) {
    const std::string type = mxd ? "MXD" : "TRW";
    const std::string stab_name = mxd ? "zzz4.prn" : "zzz6.prn", reg_name = mxd ? "zzz5.prn" : "zzz7.prn";
    core::Vec1<double> lat(kOldBoxes), lon(kOldBoxes);
    if (!read_ogbox(kOldBoxes, kOldYears, lat, lon)) {
        study::data_missing(kSet);
        return;
    }
    // The April-September series lie kOldBoxes slots above the June-August ones, so box 1 is slot
    // 100 for MXD and slot 1 for TRW. The caller's cf is kept because the writing loops below use
    // it to choose the slot.
    const int keep_cf = cf, box0 = mxd ? kOldBoxes : 0;
    append = 0;
    for (int b = 1; b <= kOldBoxes; ++b) {
        cf = box0 + b;
        stand::write_index("../../raw/hug/N98_clim/gridT1_" + type + ".crn");
        // Only the first write of a file runs with append at 0; the others add to it.
        append = 1;
    }
    // The region loop adds onto these 33 slots, so values and depths must start at zero, not at
    // the gap value or at what an earlier run left.
    for (int s = 199; s <= 231; ++s) {
        empty_slot(s);
        for (int t = 1; t <= kOldYears; ++t)
            crn(t, s) = 0.0;
    }
    append = 0;
    std::vector<std::string> stab, reg;
    for (int k = 1; k <= kOldRegions; ++k) {
        // Region 1 uses slots 199, 210 and 221, region 11 uses 209, 220 and 231.
        const int s = 198 + k, j = s + 11, z = s + 22;
        const std::string name = core::rtrim(kOldgridNames[k - 1]);
        wnam(s) = core::pad(name + " Mean Anom", 20);
        wnam(j) = core::pad(name + " Var Stab", 20);
        wnam(z) = core::pad(name + " Norm Var", 20);
        old_reg(k, kOldBoxes, lat, lon);
        const int boxes = chs;
        core::Vec1<double> wsum(kOldYears, 0.0);
        for (int i = 1; i <= boxes; ++i) {
            const int b = chc(i), slot = box0 + b;
            const double w = std::cos(std::numbers::pi * lat(b) / 180.0);
            for (int t = 1; t <= kOldYears; ++t)
                if (okc(t, slot) == 1) {
                    // The slot holds a mean, so the TRW twin multiplies by the months behind it.
                    // At latitude 50 one month weighs 0.643; at 62.5 two months weigh 2 * 0.462 =
                    // 0.924.
                    const double weight = mxd ? w : w * num(t, slot);
                    // Regional depth counts boxes, not months.
                    ++num(t, s);
                    crn(t, s) += weight * crn(t, slot);
                    wsum(t) += weight;
                }
            chc(i) = slot; // the stabilisation correlates the twin's own box series
            reg.push_back(core::fmt_i(i, 5) + core::fmt_i(b, 5) + core::fmt_f(lat(b), 8, 3) +
                          core::fmt_f(lon(b), 8, 3));
        }
        reg.emplace_back();
        for (int t = 1; t <= kOldYears; ++t) {
            const double ws = wsum(t);
            // The threshold keeps the division away from a zero weight sum, which is what a year
            // without any box has.
            okc(t, s) = ws >= 0.001 ? 1 : 0;
            crn(t, s) = ws >= 0.001 ? crn(t, s) / ws : kOldgridGap;
        }
        int count = 0;
        for (int t = 1; t <= kOldYears; ++t)
            count += okc(t, s);
        // The mean's own slot already holds gaps from the loop above, so only the other two need
        // emptying. All three are still written below, which keeps 33 series in the file.
        if (count == 0) {
            stand::out_err(name + ": no grid box with data - region left empty");
            empty_slot(j);
            empty_slot(z);
        } else {
            // A single box has no changing box count to correct for, so its mean is copied
            // unchanged, gaps included.
            if (boxes < 2) {
                for (int t = 1; t <= kOldYears; ++t)
                    crn(t, j) = crn(t, s);
                span(j);
            } else {
                stabvarm(11, s, stab);
            }
            // Depth and flags come from the mean, so both series are present in the same years.
            for (int t = 1; t <= kOldYears; ++t) {
                num(t, j) = num(t, s);
                okc(t, j) = okc(t, s);
            }
            // Mean and SD of the stabilised series over 1901-1940 (rows 46-85), else all years.
            int lo = 46, hi = 85, n = 0;
            for (int t = lo; t <= hi; ++t)
                n += okc(t, s);
            // One value cannot give a spread, so the base widens to all rows and n becomes the
            // number of flagged years.
            if (n <= 1) {
                lo = 1;
                hi = kOldYears;
                n = count;
            }
            std::vector<double> v;
            for (int t = lo; t <= hi; ++t)
                if (okc(t, s) == 1)
                    v.push_back(crn(t, j));
            double mean = 0, sd = 0;
            // Without 2 years or any spread the normalised series stays missing.
            const int got = static_cast<int>(v.size());
            const bool spread = study::mean_spread(core::Span1<const double>(v.data(), got), got, mean, sd);
            for (int t = 1; t <= kOldYears; ++t) {
                const bool ok = okc(t, s) == 1 && spread;
                // With mean 0.3 and SD 0.2 a value of 0.7 becomes 0.1 * 0.4 / 0.2 = 0.2. The
                // spread test in ok also keeps a zero SD out of the division.
                crn(t, z) = ok ? 0.1 * (crn(t, j) - mean) / sd : kOldgridGap;
                num(t, z) = ok ? num(t, s) : 0; // a missing year has no depth, so none is written
                okc(t, z) = ok ? 1 : 0;
            }
            span(z);
            reg.push_back(core::fmt_i(k, 5) + core::fmt_i(1901, 5) + core::fmt_i(1940, 5) +
                          core::fmt_i(n, 5) + core::fmt_f(mean, 8, 3) + core::fmt_f(sd, 8, 3) + "  " +
                          core::pad(kOldgridNames[k - 1], 20));
        }
        for (const int w : {s, j, z}) {
            cf = w;
            stand::write_index("old_grid_" + type + ".crn");
            append = 1;
        }
    }
    write_lines(stab_name, stab);
    write_lines(reg_name, reg);
    cf = keep_cf;
    // The list is left with the single slot 71 instead of the last region's boxes.
    chs = 1;
    chc(1) = 71;
}

} // namespace

bool read_ogbox(int nb, int ny, core::Vec1<double>& lat, core::Vec1<double>& lon) {
    std::ifstream in;
    if (!stand::read_open(in, kFile))
        return false;
    // Months are added straight into the slots, so both seasons must be cleared before reading.
    for (int s = 1; s <= 2 * nb; ++s)
        for (int t = 1; t <= ny; ++t) {
            crn(t, s) = 0.0;
            num(t, s) = okc(t, s) = 0;
        }
    std::string line;
    // After the end of the file (reported once) the remaining boxes are missing.
    bool ended = false;
    int line_no = 0, bad_lines = 0, first_bad = 0; // year lines with a value that does not read
    // Once the end is reached this returns false without another message, and the loops run on so
    // that every box still gets a label and a centre.
    const auto next = [&](std::string_view label) {
        if (!ended && stand::read_line(in, line)) {
            ++line_no;
            return true;
        }
        if (!ended)
            read_fail(label);
        ended = true;
        return false;
    };
    for (int b = 1; b <= nb; ++b) {
        double x = 0, y = 0;
        const bool got = next("Read1 ");
        if (got && (!core::try_real_field(line, 1, 10, x) || !core::try_real_field(line, 11, 10, y)))
            read_fail("Read1 ");
        lon(b) = x;
        lat(b) = y;
        wnam(b) = core::pad(label("J-A", y, x), 20);
        wnam(nb + b) = core::pad(label("A-S", y, x), 20);
        for (int t = 1; t <= ny; ++t) {
            const bool got = next("Read2 ");
            bool bad = false;
            for (int m = 1; m <= 12; ++m) {
                double v = -999;
                // Fields are ten wide after a five-character year, so July (m = 7) starts at
                // column 66. Without a line v keeps -999, and the month is skipped without
                // counting as bad.
                if (got && !core::try_real_field(line, 6 + 10 * (m - 1), 10, v)) {
                    v = -999;
                    bad = true;
                }
                if (v == -999)
                    continue;
                // June to August fall in both ranges, so a July value is added to slot nb + b and
                // to slot b.
                if (m >= 4 && m <= 9) {
                    crn(t, nb + b) += v;
                    ++num(t, nb + b);
                }
                if (m >= 6 && m <= 8) {
                    crn(t, b) += v;
                    ++num(t, b);
                }
            }
            if (bad && bad_lines++ == 0)
                first_bad = line_no;
        }
    }
    // Values that do not read are missing; one report names the first such line and the count.
    if (bad_lines > 0) {
        ios = EINVAL;
        stand::io_err("Read2 ",
                      std::string(kFile) + " line " + std::to_string(first_bad) +
                          (bad_lines > 1 ? " and " + std::to_string(bad_lines - 1) + " more lines" : ""));
    }
    ios = 0;
    finish_boxes(nb, ny);
    return true;
}

void old_reg(int k, int nb, const core::Vec1<double>& lat, const core::Vec1<double>& lon) {
    // The whole list is cleared, not just the part in use, so no entry of a longer earlier list
    // remains beyond chs.
    for (int i = 1; i <= chc.size(); ++i)
        chc(i) = 0;
    chs = 0;
    for (int b = 1; b <= nb; ++b)
        if (in_region(k, lat(b), lon(b)))
            chc(++chs) = b;
}

void old_gbox() { old_study(false); }
void old_gbox2() { old_study(true); }

} // namespace nat98
