/*
 * Turns 22 seasonal regional temperature files into chronologies in slots 1 to 22, writes them to
 * one chronology file and reports mean and spread over two periods for each. A file goes through
 * read_series, which judges it line by line with line_value; one without a usable value becomes a
 * dated but empty slot, so slot numbers keep matching region and season. The slots must be filled
 * before they are written or summarised, since both later passes take them from the shared store.
 * Separately, a mask of five-degree boxes becomes a list of box centres with region codes, without
 * using the slots.
 */
#include "figures/nat98/climate.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "series/crn_write.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"

namespace nat98 {

namespace {

constexpr const char* kFolder = "../../raw/hug/N98_clim/";

// Shows the error box for a field that does not read (or the stream's error), then clears ios.
void read_failed(const char* label, const std::string& file) {
    // Neither a field that does not convert (0) nor the end of the file (-1) carries a system
    // error, so EINVAL stands in; a real stream error is kept.
    if (detdata::ios == 0 || detdata::ios == -1)
        detdata::ios = EINVAL;
    stand::io_err(label, file);
    detdata::ios = 0;
}

// A year line's value: false for a missing year ("NaN" in characters 8-10 of the field).
// Sets bad when the line does not read.
bool line_value(const std::string& line, int& year, double& v, bool& bad) {
    bad = !core::try_int_field(line, 1, 4, year);
    if (bad)
        return false;
    // Characters 8-10 of a field starting in column 5 are columns 12-14. This test precedes the
    // number's, so a NaN line counts as missing and not as bad; year is already set, v keeps its
    // old value.
    if (core::str_field(line, 12, 3) == "NaN")
        return false;
    bad = !core::try_real_field(line, 5, 10, v, 3);
    return !bad;
}

// Slot s as a missing chronology: 1990-1999 without a value.
void climate_missing_slot(int s) {
    using namespace detdata;
    cfy(s) = 1990;
    cly(s) = 1999;
    cyr(s) = 10;
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = okc(r, s) = 0;
    }
}

// Reads one instrumental series into slot s; false (slot untouched) when the file gives no value.
bool read_series(const std::string& file, int s) {
    using namespace detdata;
    std::ifstream in;
    if (!stand::read_open(in, file))
        return false;
    std::string line;
    if (!stand::read_line(in, line)) {
        read_failed("Read1 ", file);
        return false;
    }
    int first = 0, year = 0;
    double v = 0;
    bool bad = false, found = false;
    // Skips leading NaN years, so that row 1 is the first year with a value. The slot is not
    // written until one is found.
    for (int n = 1; n <= kClimRows && !found; ++n) {
        if (!stand::read_line(in, line)) {
            if (ios != -1)
                read_failed("Read2 ", file);
            ios = 0;
            return false;
        }
        found = line_value(line, year, v, bad);
        if (bad) {
            read_failed("Read2 ", file);
            return false;
        }
    }
    if (!found)
        return false;
    // Kept apart from year, which line_value overwrites on each later line.
    first = year;
    for (int r = 1; r <= kYearCap; ++r) {
        crn(r, s) = 0.0;
        num(r, s) = okc(r, s) = 0;
    }
    crn(1, s) = v / 10;
    num(1, s) = okc(1, s) = 1;
    int n = 1;
    // Rows are dated by position, row n being first + n - 1, so the file needs one line per
    // consecutive year. A failed read ends the series but keeps the rows before it.
    while (n < kClimRows) {
        if (!stand::read_line(in, line)) {
            if (ios != -1)
                read_failed("Read3 ", file);
            break;
        }
        const bool present = line_value(line, year, v, bad);
        if (bad) {
            read_failed("Read3 ", file);
            break;
        }
        ++n;
        // 9.99 only fills the row of a missing year; depth and flag 0 mark it, so test okc before
        // using the value.
        crn(n, s) = present ? v / 10 : 9.99;
        num(n, s) = okc(n, s) = present ? 1 : 0;
    }
    ios = 0;
    cfy(s) = first;
    cyr(s) = n;
    cly(s) = first + n - 1;
    return true;
}

// One period's line fields: the years used, mean and SD over the flagged rows of from..1940,
// or of the whole series where that period has 1 or fewer.
struct Period {
    int from = 0, to = 0;
    double mean = 0, sd = 0;
};
Period period_stats(int s, int from_year) {
    using namespace detdata;
    const int fy = cfy(s), len = cyr(s);
    // Years become rows, clipped to the series: with fy 1881 and 80 rows, 1901-1940 is rows 21 to
    // 60. A series outside the period gives hi below lo, which counts as 0.
    int lo = std::max(from_year - fy + 1, 1);
    int hi = std::min(1940 - fy + 1, len);
    auto count = [&] {
        int c = 0;
        for (int r = lo; r <= hi; ++r)
            c += okc(r, s) > 0 ? 1 : 0;
        return c;
    };
    int c = count();
    if (c <= 1) {
        lo = 1;
        hi = len;
        c = count();
    }
    // The years reported are those of the clipped rows, flagged or not, so they can be wider than
    // the years that entered the mean.
    Period p{fy + lo - 1, fy + hi - 1, 0.0, 0.0};
    std::vector<double> v;
    for (int r = lo; r <= hi; ++r)
        if (okc(r, s) > 0)
            v.push_back(crn(r, s));
    const int n = static_cast<int>(v.size());
    study::mean_spread(core::Span1<const double>(v.data(), n), n, p.mean, p.sd);
    return p;
}

// The line of the cell's region rule: code, lines and characters.
struct Rule {
    int code, r1, r2, c1, c2;
};
// The rectangles do not overlap, so their order does not affect the code found.
constexpr Rule kRules[] = {{1, 4, 12, 63, 72}, {2, 4, 6, 52, 62},  {3, 4, 6, 45, 51}, {4, 4, 8, 35, 44},
                           {5, 9, 18, 33, 51}, {6, 4, 12, 17, 30}, {7, 4, 7, 1, 16},  {8, 8, 18, 1, 16}};

} // namespace

void clim98() {
    using namespace detdata;
    const int keep_cf = cf;
    for (int k = 1; k <= 22; ++k) {
        const int m = k <= 11 ? k : k - 11;
        const char* season = k <= 11 ? "aprsep" : "junaug";
        const std::string region(kClimRegions[static_cast<std::size_t>(m - 1)]);
        const std::string file = std::string(kFolder) + "reginstr_" + season + "_" + region + ".txt";
        study::set_label(k, region + " " + season);
        if (!read_series(file, k))
            climate_missing_slot(k);
    }
    // The first write replaces the old file and the other 21 add to it; cf picks the slot written,
    // hence its restoring at the end.
    append = 0;
    for (int k = 1; k <= 22; ++k) {
        cf = k;
        stand::write_index(std::string(kFolder) + "regclim.crn");
        append = 1;
    }
    std::vector<std::string> lines{"      From   To    Mean    SDev      Name"};
    for (int k = 1; k <= 22; ++k) {
        const Period a = period_stats(k, 1881), b = period_stats(k, 1901);
        lines.push_back(core::fmt_i(k, 5) + core::fmt_i(a.from, 5) + core::fmt_i(a.to, 5) +
                        core::fmt_f(a.mean, 8, 3) + core::fmt_f(a.sd, 8, 3) + "  " + core::pad(wnam(k), 20));
        lines.push_back(core::fmt_i(k, 5) + core::fmt_i(b.from, 5) + core::fmt_i(b.to, 5) +
                        core::fmt_f(b.mean, 8, 3) + core::fmt_f(b.sd, 8, 3));
    }
    study::write_lines("zzz3.prn", lines);
    cf = keep_cf;
}

int box_region(int r, int c) {
    for (const Rule& u : kRules)
        if (r >= u.r1 && r <= u.r2 && c >= u.c1 && c <= u.c2)
            return u.code;
    return 9;
}

void oc_gbox() {
    using namespace detdata;
    const std::string mask = std::string(kFolder) + "alltreeringboxes_5by5.txt";
    std::ifstream in;
    if (!stand::read_open(in, mask))
        return;
    std::vector<std::string> out;
    std::string line;
    for (int r = 1; r <= 36; ++r) {
        if (!stand::read_line(in, line)) {
            read_failed("Read3 ", mask);
            return;
        }
        for (int c = 1; c <= 72; ++c) {
            if (core::str_field(line, c, 1) != "1")
                continue;
            const bool north = r <= 18, west = c <= 36;
            const double lat = north ? 90 - 5 * r + 2.5 : 5 * r - 90 - 2.5;
            const double lon = west ? 180 - 5 * c + 2.5 : 5 * c - 180 - 2.5;
            out.push_back(core::fmt_i(r, 4) + core::fmt_i(c, 4) + "  " + (north ? "N" : "S") +
                          core::fmt_f(lat, 6, 1) + "  " + (west ? "W" : "E") + core::fmt_f(lon, 6, 1) +
                          core::fmt_i(box_region(r, c), 4));
        }
    }
    // Written only after all 36 lines were read, so a short mask leaves an earlier list as it was.
    study::write_lines(std::string(kFolder) + "alltreeringboxes.txt", out);
}

} // namespace nat98
