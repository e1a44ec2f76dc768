/*
 * These are the steps a method study is put together from: setting options, reading site files,
 * detrending into a slot, averaging rings into a slot, smoothing or standardising slots, and
 * writing tables. They pass data through the global store of detdata rather than through
 * arguments, so order matters: options are set before detrend_into, and a slot is filled before it
 * is smoothed or scaled. The read_group functions start from an empty store, while read_more keeps
 * the series already there. Readers and scalers return false when a study cannot go on with the
 * result.
 */
#include "figures/common/study.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/curvefit.h"
#include "engine/detrend.h"
#include "figures/common/spread.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace study {

void rcs_options(int curves, bool signal_free) {
    // The defaults are loaded first so that the settings below stand; options a caller wants to
    // change must be set after this call.
    crcsutil::det_default();
    detdata::idt = -2;
    // src only separates one curve from several, while srcno holds the number: three curves give
    // src 2 and srcno 3.
    detdata::src = curves > 1 ? 2 : 1;
    detdata::srcno = curves;
    detdata::sfo = signal_free ? 2 : 1;
}

void spline_options(int years) {
    crcsutil::det_default();
    detdata::idt = years;
}

void set_path(int k, std::string_view path) { detdata::cnam(k) = core::pad(path, 60); }
void set_label(int k, std::string_view label) { detdata::wnam(k) = core::pad(label, 20); }

// Only the series count is reset; the ring arrays are not cleared.
void empty_store() { detdata::nc = 0; }

std::string missing_text(std::string_view set) { return std::string(set) + " data missing - study ended"; }

void data_missing(std::string_view set) { stand::out_err(missing_text(set)); }
void data_missing() { data_missing(kTornetrask); }

std::string file_part(std::string_view path) {
    const std::string t = core::rtrim(path);
    // Either kind of slash ends the directory part, and a path that ends in a slash gives an empty
    // name.
    const auto k = t.find_last_of("/\\");
    return k == std::string::npos ? t : t.substr(k + 1);
}

std::string year_row(int year, std::initializer_list<double> values) {
    std::string l = core::fmt_i(year, 6, core::Ovf::stars);
    for (double x : values)
        l += core::fmt_f(x, 8, 3, core::Ovf::stars);
    return l;
}

std::string year_row(int year, int count, std::initializer_list<double> values) {
    std::string l = core::fmt_i(year, 6, core::Ovf::stars);
    l += core::fmt_i(count, 6, core::Ovf::stars);
    for (double x : values)
        l += core::fmt_f(x, 8, 3, core::Ovf::stars);
    return l;
}

namespace {

// Reading stops at the first file that fails, with the series of the earlier files still in the
// store. Trimming lets blank-padded names be passed as they are.
template <class List> bool read_all(std::string_view set, const List& paths) {
    for (const auto& p : paths) {
        if (!stand::read_rft(core::trim(p))) {
            data_missing(set);
            return false;
        }
    }
    return true;
}

} // namespace

bool read_more(std::string_view set, std::initializer_list<std::string_view> paths) {
    return read_all(set, paths);
}
bool read_more(std::string_view set, const std::vector<std::string>& paths) { return read_all(set, paths); }

bool read_group(std::string_view set, std::initializer_list<std::string_view> paths) {
    empty_store();
    return read_all(set, paths);
}
bool read_group(std::string_view set, const std::vector<std::string>& paths) {
    empty_store();
    return read_all(set, paths);
}

bool read_more(std::initializer_list<std::string_view> paths) { return read_more(kTornetrask, paths); }
bool read_more(const std::vector<std::string>& paths) { return read_more(kTornetrask, paths); }
bool read_group(std::initializer_list<std::string_view> paths) { return read_group(kTornetrask, paths); }
bool read_group(const std::vector<std::string>& paths) { return read_group(kTornetrask, paths); }

void detrend_into(int slot) {
    // The target slot is handed over through the global cf, which is put back so that the caller's
    // slot stays selected.
    const int keep = detdata::cf;
    detdata::cf = slot;
    stand::detrend();
    detdata::cf = keep;
}

bool open_table(stand::OutFile& out, std::string_view name) {
    return out.open(core::trim(name), false, "Open");
}

bool put(stand::OutFile& out, std::string_view name, std::string_view line) {
    return out.put(line, "Write", core::trim(name));
}

void write_lines(std::string_view name, const std::vector<std::string>& lines) {
    write_lines(name, lines, "Write");
}

void write_lines(std::string_view name, const std::vector<std::string>& lines, std::string_view close_label) {
    stand::OutFile out;
    if (!open_table(out, name))
        return;
    // The first line that fails ends the table, so the close label is used only once every line
    // has been put.
    for (const std::string& l : lines)
        if (!put(out, name, l))
            return;
    out.close(close_label, name);
}

std::vector<int> range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i)
        v.push_back(i);
    return v;
}

// Sums the present rings by row, divides by the counts, then sets the slot's span. Returns how
// many present rings fell outside the slot's rows and were left out.
int group_mean(core::Span1<const double> values, const std::vector<int>& series, By by, int slot,
               const MeanForm& form) {
    using namespace detdata;
    const int rows = kYearCap;
    const bool common = by == By::Year && form.axis.has_value();
    // The calendar year of row 1: the common axis, or the group's first year (then shifted to
    // its first year with rings below).
    int y0 = 0;
    if (common) {
        y0 = *form.axis;
    } else if (by == By::Year) {
        // A flag marks the first series found, because year 0 or a negative year can be a real
        // start. Series without rings are skipped so that their first year cannot move row 1.
        bool any = false;
        for (int i : series)
            if (yr(i) > 0 && (!any || fy(i) < y0)) {
                y0 = fy(i);
                any = true;
            }
    }
    const int end_row = form.end_row > 0 ? std::min(form.end_row, rows) : rows;
    for (int r = 1; r <= rows; ++r) {
        crn(r, slot) = 0.0;
        num(r, slot) = 0;
        okc(r, slot) = 0;
    }
    // The row of ring k of series i; the key itself for Age, Ring and End.
    auto row_of = [&](int i, int k) {
        // With first year 1900 and pith year 1890, ring 1 has age key 10, or 11 with ring_age.
        // With end_row 100, a series of 80 rings fills rows 21 to 100.
        const long year = static_cast<long>(fy(i)) + k - 1;
        long key = k;
        if (by == By::Year)
            key = year;
        else if (by == By::Age)
            key = year - pth(i) + (form.ring_age ? 1 : 0);
        else if (by == By::End)
            key = static_cast<long>(end_row) - yr(i) + k;
        const long row = by == By::Year ? year - y0 + 1 : key;
        // Clamping to one step outside the rows keeps a far-off key out of range after the
        // narrowing to int.
        return static_cast<int>(std::clamp<long>(row, -1, rows + 1));
    };
    int lo = 0, hi = 0, out = 0;
    for (int i : series) {
        for (int k = 1; k <= yr(i); ++k) {
            const int p = ad(i) + k - 1;
            if ((form.present.size() > 0 ? form.present(p) : xok(p)) != 1)
                continue;
            const int row = row_of(i, k);
            if (row < 1 || row > rows) {
                ++out;
                continue;
            }
            crn(row, slot) += values(p);
            num(row, slot) += 1;
            // hi is 0 until the first ring is placed, which is safe as a marker because accepted
            // rows start at 1.
            if (hi == 0 || row < lo)
                lo = row;
            if (row > hi)
                hi = row;
        }
    }
    for (int r = 1; r <= hi; ++r)
        if (num(r, slot) > 0) {
            crn(r, slot) /= num(r, slot);
            okc(r, slot) = 1;
        }
    // Rows are fixed keys (a common year axis, ages, ring numbers), or years shifted to row 1.
    const bool keyed = by != By::Year || common;
    if (form.series_rows && keyed) {
        // The span follows the series' own ends, even where rings are missing there. A group
        // without series keeps 3000 and -1000, which gives a length of -3999.
        cfy(slot) = 3000;
        cly(slot) = -1000;
        for (int i : series)
            if (yr(i) > 0) {
                cfy(slot) = std::min(cfy(slot), std::clamp(row_of(i, 1), 1, rows));
                cly(slot) = std::max(cly(slot), std::clamp(row_of(i, yr(i)), 1, rows));
            }
        cyr(slot) = cly(slot) - cfy(slot) + 1;
        return out;
    }
    if (hi == 0) {
        cfy(slot) = cly(slot) = cyr(slot) = 0;
        return out;
    }
    if (!keyed) {
        // Row 1 is the group's first year with rings.
        const int shift = lo - 1;
        if (shift > 0) {
            // Going upwards, each row is read before a later move writes to it. With lo 3 and hi
            // 5, rows 3, 4, 5 go to 1, 2, 3, and rows 4 and 5 end up cleared.
            for (int r = lo; r <= hi; ++r) {
                crn(r - shift, slot) = crn(r, slot);
                num(r - shift, slot) = num(r, slot);
                okc(r - shift, slot) = okc(r, slot);
                crn(r, slot) = 0.0;
                num(r, slot) = 0;
                okc(r, slot) = 0;
            }
        }
        cfy(slot) = y0 + lo - 1;
        cly(slot) = y0 + hi - 1;
        cyr(slot) = hi - lo + 1;
    } else {
        // The span is in rows even on a common year axis: with the axis at 1000 and rings from
        // 1200, cfy is 201, not 1200.
        cfy(slot) = lo;
        cly(slot) = hi;
        cyr(slot) = hi - lo + 1;
    }
    return out;
}

int group_mean(core::Span1<const double> values, int first, int last, By by, int slot, const MeanForm& form) {
    return group_mean(values, range(first, last), by, slot, form);
}

// Mean and deviation come from the flagged years lo to hi only, but every flagged value is scaled:
// with 1, 2, 3 in the period, a 5 outside it becomes 3. On false the values are unchanged.
bool zscore(core::Span1<double> values, core::Span1<const int> ok, int from, int to, int first_year, int lo,
            int hi) {
    std::vector<double> in;
    for (int i = from; i <= to; ++i) {
        const int y = first_year + i - from;
        if (ok(i) == 1 && y >= lo && y <= hi)
            in.push_back(values(i));
    }
    double mean = 0.0, sd = 0.0;
    if (!mean_sd(in, mean, sd))
        return false;
    for (int i = from; i <= to; ++i)
        if (ok(i) == 1)
            values(i) = (values(i) - mean) / sd;
    return true;
}

void smooth_slot(int from, int to, int years) {
    using namespace detdata;
    // Rows past n are not written, so `to` keeps there what it held before.
    const int n = std::min(cyr(from), kYearCap);
    cfy(to) = cfy(from);
    cly(to) = cly(from);
    cyr(to) = cyr(from);
    for (int r = 1; r <= n; ++r) {
        num(r, to) = num(r, from);
        okc(r, to) = okc(r, from);
    }
    stand::spline_miss(n, core::Span1<const double>(crn.column(from), n), years,
                       core::Span1<double>(crn.column(to), n), core::Span1<const int>(okc.column(from), n));
}

core::Span1<double> slot_values(int s) {
    return core::Span1<double>(detdata::crn.column(s), detdata::kYearCap);
}
core::Span1<const int> slot_flags(int s) {
    return core::Span1<const int>(detdata::okc.column(s), detdata::kYearCap);
}

bool zscore_slot(int slot, int lo, int hi) {
    using namespace detdata;
    if (cyr(slot) < 1)
        return false;
    return zscore(slot_values(slot), slot_flags(slot), 1, cyr(slot), cfy(slot), lo, hi);
}

bool zscore_slot_or_clear(int slot, int lo, int hi, std::string_view name) {
    using namespace detdata;
    if (zscore_slot(slot, lo, hi))
        return true;
    const int n = std::min(cyr(slot), kYearCap);
    // zscore_slot does not say why it failed, so the flagged years in the period are counted to
    // choose the message.
    int years = 0;
    for (int r = 1; r <= n; ++r)
        years += okc(r, slot) == 1 && cfy(slot) + r - 1 >= lo && cfy(slot) + r - 1 <= hi ? 1 : 0;
    const std::string period = core::fmt_i(lo, 1) + "-" + core::fmt_i(hi, 1);
    stand::out_err(std::string(name) + (years < 2 ? " has fewer than two years in " : " has no spread in ") +
                   period);
    // The values are still unscaled here; clearing them with their flags keeps them from being
    // taken for z-scores. Counts and span stay.
    for (int r = 1; r <= n; ++r) {
        crn(r, slot) = 0.0;
        okc(r, slot) = 0;
    }
    return false;
}

} // namespace study
