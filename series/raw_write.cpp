#include "series/raw_write.h"

#include <algorithm>
#include <cerrno>
#include <string>

#include "core/fields.h"
#include "core/fit_field.h"
#include "core/message.h"
#include "core/text.h"
#include "series/raw_format.h"
#include "series/store.h"

namespace stand {

namespace {

using rawfmt::fit;

// Reports once, after a file is written, that values were clamped to fit their fields.
void report_clamped(bool clamped, std::string_view fname) {
    if (clamped)
        core::message(core::rtrim(fname) + " - values clamped to fit their fields");
}

// Tucson value of pool position p: 0.001 units, 999 (the 0.01-mm end marker) as 998, -9990
// for a missing ring.
long long tucson_value(const core::Vec1<double>& a, int p, bool& clamped) {
    if (detdata::xok(p) != 1)
        return -9990;
    long long w = core::nint(a(p) * 1000.0);
    if (w == 999)
        w = 998;
    return fit(w, -99999, 999999, clamped);
}

// An integer left-aligned in w columns (wider when it needs more).
std::string left_i(long long v, int w) {
    std::string s = core::fmt_i(v, 1);
    return core::pad(s, std::max(w, static_cast<int>(s.size())));
}

// Writes value(1) .. value(count) in lines of `per` fields of `width` columns, the last line
// holding what is left; false after a failed write (shown).
template <class F>
bool put_values(OutFile& out, int count, int per, int width, F value, std::string_view label,
                std::string_view errname) {
    std::string line;
    for (int j = 1; j <= count; ++j) {
        line += core::fmt_i(value(j), width);
        if (j % per == 0 || j == count) {
            if (!out.put(line, label, errname))
                return false;
            line.clear();
        }
    }
    return true;
}

} // namespace

std::string name_field(std::string_view name, int width, int sign) {
    return rawfmt::name_field(name, width, sign);
}

// ---- Tucson decadal layout

void write_raw(std::string_view name, const core::Vec1<double>& a) { write_rawft(name, a, 1, detdata::nc); }

void write_rawft(std::string_view name, const core::Vec1<double>& a, int first, int last) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    bool clamped = false;
    for (int k = first; k <= last; ++k) {
        const int s = detdata::tre(k), at = detdata::ad(s);
        const bool ok = rawfmt::tucson_series(
            detdata::nam(s), detdata::fy(s), detdata::yr(s),
            [&](int j) { return tucson_value(a, at + j - 1, clamped); },
            [&](const std::string& line) { return out.put(line, "Write", fname); });
        if (!ok)
            return;
    }
    out.close("Write", fname);
    report_clamped(clamped, fname);
}

// ---- compact layout

void write_compact(std::string_view name, const core::Vec1<double>& a) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    const int nc = detdata::nc;
    // One unit for the whole file, from every value of the pool array.
    const int npool = nc >= 1 ? detdata::ad(nc) + detdata::yr(nc) - 1 : 0;
    bool big = false;
    for (int p = 1; p <= npool && !big; ++p)
        big = a(p) > 9.8;
    const double factor = big ? 100.0 : 1000.0;
    const int exponent = big ? -2 : -3;
    bool clamped = false;
    for (int k = 1; k <= nc; ++k) {
        const int s = detdata::tre(k);
        const int n = detdata::yr(s), at = detdata::ad(s);
        const std::string nm = core::pad(detdata::nam(s), 12);
        const std::string head = rawfmt::compact_header(n, detdata::fy(s), nm, exponent, "(19F4.0)~");
        if (!out.put(head, "write", core::rtrim(nm)))
            return;
        auto value = [&](int j) -> long long {
            const int p = at + j - 1;
            return detdata::xok(p) != 1 ? -999 : fit(core::nint(a(p) * factor), -999, 9999, clamped);
        };
        if (!put_values(out, n, 19, 4, value, "write", core::rtrim(nm)))
            return;
    }
    out.close("write", fname);
    report_clamped(clamped, fname);
}

// ---- Heidelberg layout

void write_heidel(std::string_view name, const core::Vec1<double>& a) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    bool clamped = false;
    for (int k = 1; k <= detdata::nc; ++k) {
        const int s = detdata::tre(k);
        const int n = detdata::yr(s), at = detdata::ad(s);
        const std::string head[] = {"HEADER:",
                                    "KeyCode=" + core::rtrim(core::cut(detdata::nam(s), 12)),
                                    "Unit=1/1000 mm",
                                    "DateEnd=" + left_i(detdata::ly(s), 6),
                                    "Length=" + left_i(n, 6),
                                    "DATA:Tree"};
        for (const auto& h : head)
            if (!out.put(h, "Write ", fname))
                return;
        // Ten values a line, the last line filled up with zeros.
        auto value = [&](int j) -> long long {
            if (j > n)
                return 0;
            const int p = at + j - 1;
            return detdata::xok(p) != 1 ? -9990 : fit(core::nint(a(p) * 1000.0), -99999, 999999, clamped);
        };
        if (!put_values(out, (n + 9) / 10 * 10, 10, 6, value, "Write ", fname))
            return;
    }
    out.close("Write ", fname);
    report_clamped(clamped, fname);
}

// ---- pith file

void write_pith(std::string_view name) { write_pithft(name, 1, detdata::nc); }

void write_pithft(std::string_view name, int first, int last) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    for (int k = first; k <= last; ++k) {
        const int s = detdata::tre(k);
        // The name as in the Tucson file (its 8th character "-" as "_"), so that the two still
        // match; the distance in cm with four decimals (0.001 mm), so that it reads back as written.
        const std::string line = name_field(detdata::nam(s), 10, 8) + core::fmt_i(detdata::pth(s), 6) +
                                 core::fmt_fit(detdata::pthr(s) / 10.0, 8, 4);
        if (!out.put(line, "Write", fname))
            return;
    }
    out.close("Write", fname);
}

} // namespace stand
