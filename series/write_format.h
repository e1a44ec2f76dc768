// The field formats the writers of the raw and chronology layouts share: names and years that
// begin a line, whole series in the Tucson, Heidelberg and compact layouts, and compact headers.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace rawfmt {

// v limited to lo .. hi; `clamped` set when it had to be.
long long fit(long long v, long long lo, long long hi, bool& clamped);
// The first `width` characters of a name, blank-padded, with a "-" in column `sign` written as
// "_" (in a Tucson line that column carries a year's sign).
std::string name_field(std::string_view name, int width, int sign);
// The name and year that begin a Tucson decadal line: an 8-column name and a 4-column year,
// or for years below -999 the first 7 characters and a 5-column year.
std::string tucson_head(std::string_view name, int year);
// The lines of one series in the Tucson decadal layout: value(j) for rings j = 1 .. n (file
// units, 6 columns each) and the end marker -9999 after them; the first line runs to the year
// before the next multiple of 10, every later line holds a decade. Each line goes to put; false
// as soon as put fails.
bool tucson_series(std::string_view name, int first, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&)>& put);
// The lines of one series in the Heidelberg layout: "HEADER:", "KeyCode=" and `name` as given,
// "Unit=1/1000 mm", "DateEnd=" and `last`, "Length=" and n (both left-aligned in 6 columns),
// "DATA:Tree", then value(j) for j = 1 .. n ten a line in 6 columns, the last line filled up
// with zeros. Each line goes to put (true for a header line); false as soon as put fails.
bool heidel_series(std::string_view name, int last, int n, const std::function<long long(int)>& value,
                   const std::function<bool(const std::string&, bool header)>& put);
// The lines of one series in the compact layout: compact_header(n, first, name, e, format),
// then value(j) for j = 1 .. n, `per` a line in `width` columns (the format's count and width).
// Each line goes to put (true for the header); false as soon as put fails.
bool compact_series(std::string_view name, int first, int n, int e, std::string_view format, int per,
                    int width, const std::function<long long(int)>& value,
                    const std::function<bool(const std::string&, bool header)>& put);
// The same for an index line: a 6-column site code and a 4-column year, or 5 and 5.
std::string index_head(std::string_view site, int year);
// Compact header: count and first year in 8 columns each, the name in columns 22-33, the
// exponent in columns 69-71 (blank for 0) and the format from column 72.
std::string compact_header(int count, int first, std::string_view name, int e, std::string_view format);

} // namespace rawfmt
