/*
 * Builds fixed-column text lines and hands each to the caller's `put`, keeping no state between
 * calls. The series functions start a line with a head or header, then ask `value` for one ring at
 * a time, counted from 1, and append it. A false from `put` ends the series at once, so the lines
 * before it have already gone out.
 */
#include "series/write_format.h"

#include <algorithm>
#include <string>

#include "core/fields.h"
#include "core/text.h"
#include "series/file_data.h"

namespace rawfmt {

long long fit(long long v, long long lo, long long hi, bool& clamped) {
    if (v < lo || v > hi) {
        // Set but never cleared here, so one flag can gather over many calls; the caller starts it
        // at false.
        clamped = true;
        return std::clamp(v, lo, hi);
    }
    return v;
}

std::string name_field(std::string_view name, int width, int sign) {
    std::string nm = core::pad(name, width);
    // Left as "-", a name ending in column 8 before 1990 would read as the year -1990.
    if (sign <= width && core::sub(nm, sign, 1) == "-")
        core::put(nm, sign, "_");
    return nm;
}

std::string tucson_head(std::string_view name, int year) {
    const std::string nm = name_field(name, 8, 8);
    // -1000 needs five columns, so the name gives up its eighth: "ABCDEFG-" at -1001 becomes
    // "ABCDEFG-1001", the "-" now the year's.
    return year >= -999 ? nm + core::fmt_i(year, 4) : core::cut(nm, 7) + core::fmt_i(year, 5);
}

bool tucson_series(std::string_view name, int first, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&)>& put) {
    std::string line;
    // The extra pass places the end marker like a value: ten rings from 1950 leave it alone on a
    // 1960 line, and no rings give one line with just the marker.
    for (int j = 1; j <= n + 1; ++j) {
        const int year = first + j - 1;
        if (j == 1 || year % 10 == 0) {
            if (j > 1 && !put(line))
                return false;
            line = tucson_head(name, year);
        }
        core::append_i(line, j <= n ? value(j) : kEnd001, 6);
    }
    return put(line);
}

std::string index_head(std::string_view site, int year) {
    const std::string s = name_field(site, 6, 6);
    return year >= -999 ? s + core::fmt_i(year, 4) : core::cut(s, 5) + core::fmt_i(year, 5);
}

std::string compact_header(int count, int first, std::string_view name, int e, std::string_view format) {
    return core::fmt_i(count, 8) + "=N" + core::fmt_i(first, 8) + "=I " + core::pad(name, 12) +
           std::string(35, ' ') + (e == 0 ? std::string("   ") : core::fmt_i(e, 3)) + std::string(format);
}

namespace {
// An integer left-aligned in w columns (wider when it needs more).
std::string left_i(long long v, int w) {
    std::string s = core::fmt_i(v, 1);
    // The pad cuts as well as fills, so the width grows to keep all digits of 1234567.
    return core::pad(s, std::max(w, static_cast<int>(s.size())));
}
} // namespace

bool heidel_series(std::string_view name, int last, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&, bool header)>& put) {
    const std::string head[] = {"HEADER:",
                                "KeyCode=" + std::string(name),
                                "Unit=1/1000 mm",
                                "DateEnd=" + left_i(last, 6),
                                "Length=" + left_i(n, 6),
                                "DATA:Tree"};
    for (const auto& h : head)
        if (!put(h, true))
            return false;
    std::string line;
    // Rounds n up to whole lines: 12 rings run to 20, eight of them zeros; 0 rings give no data
    // line.
    for (int j = 1; j <= (n + 9) / 10 * 10; ++j) {
        core::append_i(line, j <= n ? value(j) : 0, 6);
        if (j % 10 == 0) {
            if (!put(line, false))
                return false;
            line.clear();
        }
    }
    return true;
}

bool compact_series(std::string_view name, int first, int n, int e, std::string_view format, int per,
                    int width, const std::function<long long(int)>& value,
                    const std::function<bool(const std::string&, bool header)>& put) {
    if (!put(compact_header(n, first, name, e, format), true))
        return false;
    std::string line;
    for (int j = 1; j <= n; ++j) {
        core::append_i(line, value(j), width);
        // `per` must not be 0. The second test puts a short last line, and a full one is not put
        // twice.
        if (j % per == 0 || j == n) {
            if (!put(line, false))
                return false;
            line.clear();
        }
    }
    return true;
}

} // namespace rawfmt
