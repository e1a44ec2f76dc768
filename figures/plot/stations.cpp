/*
 * Turns climate tables with fixed columns into files of yearly rows with twelve monthly values,
 * and loads some of them as climate series. The readers share one pattern: open the input, step
 * over its heading lines, cut each line into numeric fields, and report a short or unreadable
 * input before giving it up. Results are gathered in memory first, so an input that fails while
 * being read leaves no partial output. read_climmy and read_duv also fill the climate store from
 * series 1 upwards, each replacing what was there, while read_clim only reports block headings.
 */
#include "figures/plot/stations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/plot/convert.h"
#include "figures/plot/textin.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/climate.h"

namespace plot {

using namespace detdata;

namespace {

// Upper limits on the records, list entries and table rows taken in, and the mark for a missing
// month, which fits the five columns of a row value.
constexpr int kGqRecords = 50000, kStatNames = 1000, kStatRows = 200, kMetMissing = -999;

// A climate row (I4,12I5): the year and twelve whole numbers.
std::string stations_met_row(int year, const int (&v)[12]) {
    // The row is 4 + 12 * 5 = 64 characters long as long as each number fits its field.
    std::string s = core::fmt_i(year, 4);
    for (int m : v)
        s += core::fmt_i(m, 5);
    return s;
}

// Writes the lines as a new file; false after the error box.
bool write_file(const std::string& name, const std::vector<std::string>& lines, const char* label) {
    stand::OutFile out;
    if (!out.open(name, false, "Open"))
        return false;
    for (const std::string& l : lines)
        if (!out.put(l, label, name))
            return false;
    // The result is taken from `ios` after the close, not after the last line.
    out.close(label, name);
    return ios == 0;
}

// Climate series s := rows 1..n of column c of t, from year `first`, all present; its name the
// file part of `file` up to its last "." and the month's abbreviation.
void store_series(int s, const core::Mat1<double>& t, const core::Mat1<int>& ok, int c, int first, int n,
                  const std::string& file, int month) {
    // Row 1 is the year `first`. A missing month is stored as -999 whatever mark the caller's
    // table holds, with the flag copied beside it.
    for (int r = 1; r <= n; ++r) {
        met(r, s) = ok(r, c) == 1 ? t(r, c) : -999.0;
        okm(r, s) = ok(r, c);
    }
    mfy(s) = first;
    mly(s) = first + n - 1;
    myr(s) = n;
    std::string stem =
        file.substr(file.find_last_of("/\\") == std::string::npos ? 0 : file.find_last_of("/\\") + 1);
    // The dot is kept: "DelinghaHom.met" in month 1 gives "DelinghaHom." and the first three
    // letters of `mth`. Without a dot, rfind gives npos, which wraps to 0 when 1 is added, and the
    // name is the month alone.
    stem = stem.substr(0, stem.rfind('.') + 1);
    mnam(s) = core::pad(core::cut(stem + mth.substr(static_cast<std::size_t>(3 * (month - 1)), 3), 20), 20);
}

} // namespace

// Gathers the monthly records of a station and year into one row for each of the two values. A row
// is closed when the station or year changes, so the records of one year must stand together; if a
// year comes back later it gets a second row. An unreadable record ends the run with neither file
// written.
void read_gq() {
    DataLines in;
    if (!in.open(kQinghai))
        return;
    const std::string outt = new_ext(kQinghai, 4, "T.met"), outp = new_ext(kQinghai, 4, "P.met");
    std::vector<std::string> tl, pl;
    int t[12], p[12];
    int station = 0, year = 0, skipped = 0;
    bool started = false, any = false;
    std::string_view line;
    if (!in.skip(1))
        return (void)in.ended();
    // Skipped records count towards the limit as well.
    for (int rec = 1; rec <= kGqRecords && in.next(line); ++rec) {
        int st = 0, y = 0, m = 0, v1 = 0, v2 = 0;
        if (!core::try_int_field(line, 1, 9, st) || !core::try_int_field(line, 10, 8, y) ||
            !core::try_int_field(line, 18, 7, m) || !core::try_int_field(line, 25, 9, v1) ||
            !core::try_int_field(line, 53, 8, v2))
            return (void)in.bad();
        // The month indexes the arrays below, so it is checked before use. A record left out here
        // neither closes the current row nor opens a new one.
        if (m < 1 || m > 12) {
            ++skipped;
            continue;
        }
        // `any` forces a start at the first record, even if its station and year equal the initial
        // zeros.
        if (!any || st != station || y != year) {
            if (started) {
                tl.push_back(stations_met_row(year, t));
                pl.push_back(stations_met_row(year, p));
            }
            // A station's number stands on its own line ahead of its years, in both outputs.
            if (!any || st != station) {
                tl.push_back(core::fmt_i(st, 8));
                pl.push_back(core::fmt_i(st, 8));
            }
            // Months without a record keep this mark.
            std::fill(std::begin(t), std::end(t), -999);
            std::fill(std::begin(p), std::end(p), -999);
            station = st;
            year = y;
            started = any = true;
        }
        // If a month is repeated within the year, the last record wins.
        t[m - 1] = v1;
        p[m - 1] = v2;
    }
    // The last row has no following record to close it, so it is added here.
    if (started) {
        tl.push_back(stations_met_row(year, t));
        pl.push_back(stations_met_row(year, p));
    }
    if (skipped > 0)
        stand::out_err(std::to_string(skipped) + " records with a month outside 1 to 12 left out of " +
                       in.name());
    write_file(outt, tl, "Write2 dat");
    write_file(outp, pl, "Write2 dat");
}

// Converts each table named in the list, one at a time: a table that fails is reported or passed
// over, and the next one is still tried.
void read_stat() {
    DataLines list;
    if (!list.open("stat.fil"))
        return;
    std::string_view entry;
    for (int k = 1; k <= kStatNames && list.next(entry); ++k) {
        const std::string table = core::rtrim(core::cut(entry, 60));
        if (table.empty())
            continue;
        const std::string out = new_ext(table, 3, "met");
        // Checked before the table is opened, since writing would destroy the data being read.
        if (out == table) {
            stand::out_err(out + " - output would replace its input, not written");
            continue;
        }
        DataLines in;
        if (!in.open(table))
            continue;
        if (!in.skip(1)) {
            in.ended();
            continue;
        }
        std::vector<std::string> rows;
        int first = 0, last = 0, wide = 0, wide_at = 0;
        bool good = true;
        std::string_view line;
        while (static_cast<int>(rows.size()) < kStatRows && in.next(line)) {
            int v[13] = {};
            // Thirteen fields of 8 columns: the year at column 1, the first month at 9, the last
            // at 97. Reading stops at the first bad field.
            for (int f = 0; f < 13 && good; ++f)
                good = core::try_int_field(line, 8 * f + 1, 8, v[f]);
            // A year must fit the row's 4 columns, or every column after it would shift.
            if (!good || v[0] < -999 || v[0] > 9999) {
                good = false;
                break;
            }
            int m[12];
            for (int k = 0; k < 12; ++k) {
                m[k] = v[k + 1];
                // Five columns hold -9999 to 99999. A wider value would shift the months after it,
                // so it becomes missing; all such values are counted, but only the line of the
                // first is kept for the message.
                if (m[k] < -9999 || m[k] > 99999) {
                    m[k] = kMetMissing;
                    wide_at = wide++ == 0 ? in.line() : wide_at;
                }
            }
            rows.push_back(stations_met_row(v[0], m));
            // The span comes from the first and last rows in file order, not from the lowest and
            // highest year.
            if (rows.size() == 1)
                first = v[0];
            last = v[0];
        }
        if (!good) {
            in.bad();
            continue;
        }
        if (rows.empty()) {
            stand::out_err(table + " holds no rows - nothing written");
            continue;
        }
        if (wide > 0)
            stand::out_err(table + " line " + std::to_string(wide_at) + ": " + std::to_string(wide) +
                           " values wider than 5 columns written as missing");
        // Rows past the capacity are named, not dropped without a word.
        while (in.next(line))
            if (!core::trim(line).empty()) {
                stand::out_err(table + " line " + std::to_string(in.line()) + ": more than " +
                               std::to_string(kStatRows) + " rows - the rest not written");
                break;
            }
        // The heading can be made only now that the last year is known. Its 56 + 4 + 4 columns
        // match the 64 of a data row.
        rows.insert(rows.begin(),
                    core::pad(core::cut(out, 56), 56) + core::fmt_i(first, 4) + core::fmt_i(last, 4));
        write_file(out, rows, "Write2 dat");
    }
}

// Reads 49 years of 12 lines each, 1960 to 2008, with two values on each line. The first goes to
// columns 1-12 of the table and the second to 13-24, which become climate series 1-24 and two
// files.
void read_climmy(std::string_view root) {
    const std::string r(root);
    const std::string names[3] = {r + "raw/bbb/clim/DelinghaHom.met", r + "raw/bbb/clim/DelinghaTemp.met",
                                  r + "raw/bbb/clim/DelinghaHom.prn"};
    for (int k = 1; k <= 3; ++k)
        metn(k) = core::pad(names[k - 1], 60);
    constexpr int kFirst = 1960, kYears = 49;
    DataLines in;
    if (!in.open(names[2]))
        return;
    if (!in.skip(2))
        return (void)in.ended();
    core::Mat1<double> t(kYears, 24);
    std::string_view line;
    for (int y = 1; y <= kYears; ++y)
        for (int m = 1; m <= 12; ++m) {
            if (!in.next(line))
                return (void)in.ended();
            int yr = 0, mo = 0;
            double a = 0, c = 0;
            if (!core::try_int_field(line, 1, 8, yr) || !core::try_int_field(line, 9, 8, mo) ||
                !core::try_real_field(line, 17, 8, a) || !core::try_real_field(line, 25, 8, c))
                return (void)in.bad();
            // A line out of sequence is reported but does not stop the run; its values stay at the
            // place given by the loops, not by its own year and month.
            if (mo != m || yr != kFirst + y - 1) {
                mess = core::pad("Error i,j,n,m " + core::fmt_i(m, 6) + core::fmt_i(y, 6) +
                                     core::fmt_i(mo, 6) + core::fmt_i(yr, 6),
                                 160);
                stand::out_err(mess.substr(0, 40));
            }
            t(y, m) = a;
            t(y, m + 12) = c;
        }
    // All flags are 1: no value of this input is treated as missing.
    core::Mat1<int> ok(kYears, 24, 1);
    // Series 15, for example, takes its name from the second file and month 14 % 12 + 1 = 3.
    for (int s = 1; s <= 24; ++s)
        store_series(s, t, ok, s, kFirst, kYears, names[s <= 12 ? 0 : 1], (s - 1) % 12 + 1);
    mcf = 24;
    // The writer gets one table of twelve months per file, so the two halves are copied apart.
    core::Mat1<double> a(kYears, 12), c(kYears, 12);
    for (int y = 1; y <= kYears; ++y)
        for (int m = 1; m <= 12; ++m) {
            a(y, m) = t(y, m);
            c(y, m) = t(y, m + 12);
        }
    crcsutil::write_met(names[0], "5273700  3737   9737 2982 DELINGHA-Wq          CHINA    ", kFirst,
                        kFirst + kYears - 1, a);
    crcsutil::write_met(names[1], "5273700  3737   9737 2982 DELINGHA-WqHom       CHINA    ", kFirst,
                        kFirst + kYears - 1, c);
}

// Shows the heading of three successive blocks in the message box and stores no climate values.
// `wnam(1)` is overwritten by each block and ends with the last one read.
void read_clim() {
    const std::string name = "../../Desktop/for_Zib/tmp.1109091428.30N50N.90E110E.dat";
    metn(1) = core::pad(name, 60);
    metn(2) = core::pad("../../Desktop/for_Zib/pre.dl__lumbra.30N50N.90E110E.dat", 60);
    DataLines in;
    if (!in.open(name))
        return;
    std::string_view line;
    for (int blk = 1; blk <= 3; ++blk) {
        if (!in.next(line))
            return (void)in.ended();
        int fy = 0, ly = 0;
        if (!core::try_int_field(line, 62, 4, fy) || !core::try_int_field(line, 67, 4, ly))
            return (void)in.bad();
        mess = core::pad(core::str_field(line, 1, 26), 160);
        wnam(1) = core::str_field(line, 27, 20);
        // Padding to 160 characters above guarantees that positions 56 to 63 exist for the two
        // years.
        mess.replace(56, 8, core::fmt_i(fy, 4) + core::fmt_i(ly, 4));
        stand::out_err(mess.substr(0, 26) + wnam(1) + std::string(9, ' ') + mess.substr(56, 8));
        // Steps to the next heading: one line plus one for each year, so 1901 to 2000 skips 101. A
        // reversed span counts as no years.
        if (!in.skip(1 + std::max(ly - fy + 1, 0)))
            return (void)in.ended();
    }
}

// Each input must hold the 161 years from 1850 to 2010 in order. Years without data at either end
// are cut off before writing. Every file that succeeds fills series 1-12 again, so the store ends
// up with the last good one.
void read_duv() {
    constexpr int kFirst = 1850, kYears = 161;
    for (int f = 1; f <= 3; ++f)
        metn(f) = core::pad(kDuv[f - 1], 60);
    for (const char* name : kDuv) {
        DataLines in;
        if (!in.open(name))
            continue;
        std::string_view line;
        // Heading lines 1 to 3: the data-set name, the latitude, the longitude; four more lines.
        std::string head[3];
        bool read = true;
        for (int h = 0; h < 3 && read; ++h)
            if ((read = in.next(line)))
                head[h] = std::string(line);
        if (!read || !in.skip(4)) {
            in.ended();
            continue;
        }
        const std::string ds = core::str_field(head[0], 37, 7), lat = core::str_field(head[1], 29, 4),
                          lon = core::str_field(head[2], 28, 5);
        const std::string latt = "T" + lat + "N", lont = " " + lon + "E";
        core::Mat1<double> t(kYears, 12);
        core::Mat1<int> ok(kYears, 12);
        bool good = true;
        for (int y = 1; y <= kYears && good; ++y) {
            if (!in.next(line)) {
                in.ended();
                good = false;
                break;
            }
            int yr = 0;
            good = core::try_int_field(line, 1, 4, yr);
            for (int m = 1; m <= 12 && good; ++m)
                good = core::try_real_field(line, 5 + 7 * (m - 1), 7, t(y, m), 2);
            if (!good) {
                in.bad();
                break;
            }
            // A wrong year rejects the whole file, because the row number alone dates the values
            // from here on.
            if (yr != kFirst + y - 1) {
                stand::out_err("Wrong Year " + core::fmt_i(yr, 6) + core::fmt_i(kFirst + y - 1, 6) + latt +
                               lont + ds);
                good = false;
                break;
            }
            // The comparison is exact: -99.99 is missing, but -99.9 would count as a value.
            for (int m = 1; m <= 12; ++m)
                ok(y, m) = t(y, m) != -99.99 ? 1 : 0;
        }
        if (!good)
            continue;
        // First and last row with at least one month present, 0 while none is found. Empty years
        // between them are kept. Rows 11 to 161 would give 1860 to 2010, 151 years.
        int first = 0, last = 0;
        for (int y = 1; y <= kYears; ++y)
            for (int m = 1; m <= 12; ++m)
                if (ok(y, m) == 1) {
                    if (first == 0)
                        first = y;
                    last = y;
                }
        if (first == 0) {
            stand::out_err("No Data");
            continue;
        }
        const int n = last - first + 1;
        core::Mat1<double> rows(n, 12);
        core::Mat1<int> rok(n, 12);
        for (int y = first; y <= last; ++y)
            for (int m = 1; m <= 12; ++m) {
                // The mark -99.9 becomes -999 when the table is multiplied by 10 for the file.
                rok(y - first + 1, m) = ok(y, m);
                rows(y - first + 1, m) = ok(y, m) == 1 ? t(y, m) : -99.9;
            }
        // The name starts with the seventh character of the data-set field, followed by the
        // latitude and longitude texts.
        const std::string out = std::string(1, ds[6]) + latt + lont + ".dat";
        core::Mat1<double> tenths(n, 12);
        for (int r = 1; r <= n; ++r)
            for (int m = 1; m <= 12; ++m)
                tenths(r, m) = 10.0 * rows(r, m);
        crcsutil::write_met(
            out, core::fmt_a(latt, 7) + lont + "  " + ds + "  Temperature Anomaly" + std::string(12, ' '),
            kFirst + first - 1, kFirst + last - 1, tenths);
        // The store gets the values as read; only the file holds them times ten.
        for (int m = 1; m <= 12; ++m)
            store_series(m, rows, rok, m, kFirst + first - 1, n, out, m);
        mcf = 12;
    }
}

} // namespace plot
