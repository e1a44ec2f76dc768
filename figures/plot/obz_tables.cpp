// Readers of one group of treeline site data sets: column tables of ring widths cut into blocks,
// tree size metadata for pith estimates, and a table of environmental tree data.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/text.h"
#include "figures/common/study.h"
#include "figures/plot/convert.h"
#include "figures/plot/table_lines.h"
#include "figures/plot/tables.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"

namespace plot {

using namespace detdata;

namespace {

// Counts the year column too, so a table holds at most 119 series. read_obzrel uses the same
// number as its cap on list entries.
constexpr int kMaxColumns = 120;

// One site of the list: its table's columns (years in column 1, series in 2 to N + 1) cut into
// blocks of B columns, each a names line, `skip` lines and one line per year.
void obz_site(const std::string& table, int n, int first, int last, int skip, int code, int block) {
    // Code 8 means fields 8 characters wide, and any other code means 10. Either way a full line
    // is 240 characters: 30 fields of 8 or 24 of 10.
    const int cols = n + 1, w = code == 8 ? 8 : 10, per_line = code == 8 ? 30 : 24;
    if (cols > kMaxColumns || n < 1) {
        stand::out_err(table + ": " + std::to_string(n) + " series - more than 119 or none - site skipped");
        return;
    }
    // These checks come before the loops and arrays that rely on them: a block of 0 would never
    // advance c0, and the year span sizes the value matrix.
    if (block < 1 || block > per_line || last < first || last - first + 1 > kYearCap) {
        stand::out_err(table + ": block width or years out of range - site skipped");
        return;
    }
    Lines f;
    if (!f.open(table))
        return;
    std::vector<Tree> trees;
    std::string line;
    const int rows = last - first + 1;
    int negative = 0, negative_at = 0; // negative values inside a series, the first one's line
    core::Vec1<int> row_line(std::max(rows, 1));
    // With 50 series and blocks of 30 there are 51 columns: the first block covers 1 to 30, the
    // second 31 to 51 with a width of 21. The first failed read clears ok, which skips the
    // remaining steps of the block.
    for (int c0 = 1; c0 <= cols; c0 += block) {
        const int c1 = std::min(cols, c0 + block - 1), width = c1 - c0 + 1;
        bool ok = f.next(line);
        std::vector<std::string> names(static_cast<std::size_t>(width));
        for (int j = 0; ok && j < width; ++j)
            names[static_cast<std::size_t>(j)] = core::trim(core::str_field(line, 1 + w * j, w));
        for (int k = 0; ok && k < skip; ++k)
            ok = f.next(line);
        core::Mat1<double> vals(rows, width); // (table row, block column)
        for (int r = 1; ok && r <= rows; ++r) {
            ok = f.next(line);
            // Kept for the message on negative values, since the columns are only examined after
            // the whole block has been read.
            row_line(r) = f.line();
            // The year column must read as a number as well, but its values are not used: a row's
            // year comes from `first` and its position.
            for (int j = 1; ok && j <= width; ++j)
                ok = real_at(line, 1 + w * (j - 1), w, vals(r, j));
        }
        if (!ok) {
            stand::out_err(table + " line " + std::to_string(f.line() + (f.next(line) ? 0 : 1)) +
                           " does not read - columns " + std::to_string(c0) + " to " + std::to_string(c1) +
                           " left out");
            // The series of earlier blocks are already in `trees` and are still stored and written
            // below.
            break;
        }
        // Column 1 of the first block holds the years; in later blocks column 1 is a series.
        for (int j = (c0 == 1 ? 2 : 1); j <= width; ++j) {
            // The series runs from the first to the last row above 0.0001, so zeros and negatives
            // at either end are trimmed. Values 0, 0, 1.2, 0, 1.4, 0 from 1901 give r0 = 3 and r1
            // = 5, that is 1903 to 1905, and the inner zero stays a measured ring.
            int r0 = 0, r1 = 0;
            for (int r = 1; r <= rows; ++r)
                if (vals(r, j) > 0.0001) {
                    r0 = r0 == 0 ? r : r0;
                    r1 = r;
                }
            if (r0 == 0)
                continue; // a column without values gives no series
            Tree t;
            t.name = core::cut(names[static_cast<std::size_t>(j - 1)], 12);
            t.fy = first + r0 - 1;
            // A negative value is no width: a missing ring (stored as measured it would be written
            // as a negative width, which reads back as missing anyway).
            for (int r = r0; r <= r1; ++r) {
                const bool measured = vals(r, j) >= 0.0;
                // The post-increment is zero only once, so the line kept is that of the first
                // negative met going column by column, which need not be the highest one in the
                // file.
                if (!measured && negative++ == 0)
                    negative_at = row_line(r);
                t.add(measured ? vals(r, j) : 0.0, measured);
            }
            t.pthr = 1.0;
            trees.push_back(std::move(t));
        }
    }
    if (negative > 0)
        stand::out_err(table + " line " + std::to_string(negative_at) + ": " + std::to_string(negative) +
                       " negative values taken as missing rings");
    // The writers take their data from the store, so the trees have to be put there first.
    store_trees(trees);
    stand::write_raw(new_ext(table, 3, "raw"), x);
    stand::write_pith(new_ext(table, 3, "pth"));
}

} // namespace

// Works through the list one site at a time, so an entry that does not read or a site that is
// refused does not stop the ones after it.
void read_obzrel() {
    const std::string list_name = "Obzrel/list.fil";
    Lines list;
    if (!list.open(list_name))
        return;
    std::string line;
    if (!list.next(line)) {
        ios = -1;
        stand::io_err("Read0 ", list_name);
        return;
    }
    // Emptied only once the list is read: a refused run leaves an earlier report.
    study::write_lines("zzz.prn", {});
    for (int s = 1; s <= kMaxColumns && list.next(line); ++s) {
        const std::string table = core::rtrim(core::str_field(line, 1, 30));
        int v[6] = {};
        bool ok = true;
        // The six numbers start at columns 31, 39, 47, 55, 63 and 71: series count, first year,
        // last year, lines to skip, width code and block width.
        for (int k = 0; k < 6; ++k)
            ok = ok && int_at(line, 31 + 8 * k, 8, v[k]);
        if (!ok || table.empty()) {
            ios = EINVAL;
            stand::io_err("Read2 ", table);
            continue;
        }
        start_store();
        cf = 1;
        obz_site(table, v[0], v[1], v[2], v[3], v[4], v[5]);
    }
}

// Joins the ring widths of the current raw file with the tree sizes in the "dat" file of the same
// name, leaves the estimates in num, crn and pthr, and reports them in a "ppp" file.
void read_obzp() {
    // Blank while no list entry is current: the reader then says the file is missing.
    const std::string raw = core::rtrim(cf >= 1 && cf <= kListCap ? cnam(cf) : std::string());
    study::empty_store();
    if (!stand::read_rft(raw))
        return;
    const std::string meta = new_ext(raw, 3, "dat");
    Lines f;
    if (!f.open(meta))
        return;
    std::string line;
    if (!f.next(line)) {
        ios = -1;
        stand::io_err("Read0 ", meta);
        return;
    }
    // The report lists every series, so those without a metadata line need these defaults: pith
    // year 0 and a pthr of 0.1.
    for (int i = 1; i <= nc; ++i) {
        num(i, 1) = num(i, 2) = 0;
        for (int s = 1; s <= 4; ++s)
            crn(i, s) = 0.0;
        pthr(i) = 0.1;
    }
    for (int k = 1; k <= 500 && f.next(line); ++k) {
        const std::string tree = core::str_field(line, 1, 8);
        int age = 0;
        double height = 0, d = 0;
        if (!int_at(line, 25, 8, age) || !real_at(line, 49, 8, height) || !real_at(line, 57, 8, d)) {
            stand::out_err(meta + " line " + std::to_string(f.line()) + " does not read - tree left out");
            continue;
        }
        // Every series is searched, so a raw file in any order loses no tree.
        int i = 1;
        // Both names are compared as 8 characters with trailing blanks. The first series that
        // matches takes the line, and a later line for the same tree overwrites its values.
        while (i <= nc && core::pad(core::cut(nam(i), 8), 8) != tree)
            ++i;
        if (i > nc)
            continue;
        const int n10 = std::min(10, yr(i));
        double s = 0, s10 = 0;
        for (int j = 0; j < yr(i); ++j)
            s += x(ad(i) + j);
        for (int j = 0; j < n10; ++j)
            s10 += x(ad(i) + j);
        // Five times the diameter is the radius in tenths of its unit, and p is the part of 1.15
        // radii not covered by the rings, back in the diameter's unit. For d = 20 and s = 90, r is
        // 100 and p is (115 - 90) / 10 = 2.5.
        const double r = 5.0 * d, p = (1.15 * r - s) / 10.0;
        num(i, 1) = age;
        // The gap of 10 p divided by the mean early width s10 / 10 gives the rings missing to the
        // pith. With p = 2.5, s10 = 15 and a first year of 1901, 250 / 15 rounds to 17 and the
        // pith year is 1883. Without a positive p and s10 it is the year before the first ring,
        // which also avoids dividing by zero.
        num(i, 2) = p > 0 && s10 > 0 ? fy(i) - static_cast<int>(core::nint(100.0 * p / s10)) - 1 : fy(i) - 1;
        crn(i, 1) = height;
        crn(i, 2) = r;
        crn(i, 3) = s;
        crn(i, 4) = s10;
        pthr(i) = p;
    }
    std::vector<std::string> out{"Name     Pith yr      cm   Sapw   Ht"
                                 "     DBH     Sum  1st 10    yr   age   pth  pthr calc"};
    // The "cm" column raises pthr to at least 0.1, while the last column shows it as computed, so
    // a tree with p = -3.025 has 0.1 in one and a negative value in the other.
    for (int i = 1; i <= nc; ++i)
        out.push_back(core::pad(core::cut(nam(i), 8), 8) + core::fmt_i(num(i, 2), 8) +
                      core::fmt_f(std::max(pthr(i), 0.1), 8, 1) + core::fmt_f(-1.0, 7, 1) +
                      core::fmt_f(crn(i, 1), 5, 1) + core::fmt_f(crn(i, 2), 8, 2) +
                      core::fmt_f(crn(i, 3), 8, 2) + core::fmt_f(crn(i, 4), 8, 2) + core::fmt_i(yr(i), 6) +
                      core::fmt_i(num(i, 1), 6) + core::fmt_i(fy(i), 6) + core::fmt_f(pthr(i), 8, 1));
    study::write_lines(new_ext(raw, 3, "ppp"), out);
}

void read_obze() {
    const std::string input = "Obz_meta/BRNF envirodata.prn";
    Lines f;
    if (!f.open(input))
        return;
    std::string line;
    // Both heading lines must exist; otherwise the run stops before the output file is written.
    if (!f.next(line) || !f.next(line)) {
        ios = -1;
        stand::io_err("Read0 ", input);
        return;
    }
    // The 39 characters of heading are set right in 40, so that "Start" ends where the fifth
    // 8-character field of a row ends.
    std::vector<std::string> out{core::fmt_a("Name    Pith yr      mm     Age   Start", 40) +
                                 "     End  Height     DBH    Mass     Lat     Lon    Elev"};
    // A line that does not read still counts towards the 88. If the input ends early, the trees
    // gathered so far are written after the message.
    for (int k = 1; k <= 88; ++k) {
        if (!f.next(line)) {
            stand::out_err(input + " ends after " + std::to_string(k - 1) + " tree lines");
            break;
        }
        int age = 0, elev = 0;
        double lat = 0, lon = 0, h = 0, d = 0, m = 0;
        if (!int_at(line, 23, 8, age) || !real_at(line, 36, 12, lat) || !real_at(line, 48, 12, lon) ||
            !int_at(line, 86, 6, elev) || !real_at(line, 114, 8, h) || !real_at(line, 122, 8, d) ||
            !real_at(line, 130, 8, m)) {
            stand::out_err(input + " line " + std::to_string(f.line()) + " does not read - tree left out");
            continue;
        }
        // Pith year, start and end are fixed at -1 and the "mm" column at 0.1, as none of them is
        // read from the input. The two text fields at the end of the row have no heading.
        out.push_back(core::pad(core::str_field(line, 8, 8), 8) + core::fmt_i(-1, 8) +
                      core::fmt_f(0.1, 8, 1) + core::fmt_i(age, 8) + core::fmt_i(-1, 8) + core::fmt_i(-1, 8) +
                      core::fmt_f(h, 8, 1) + core::fmt_f(d, 8, 1) + core::fmt_f(m, 8, 1) +
                      core::fmt_f(lat, 8, 2) + core::fmt_f(lon, 8, 2) + core::fmt_i(elev, 8) + "  " +
                      core::str_field(line, 31, 3) + " " + core::str_field(line, 92, 22));
    }
    study::write_lines("Obzrel/???.dat", out);
}

} // namespace plot
