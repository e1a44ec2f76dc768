#include "series/raw_write.h"
#include "core/array.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/fit_field.h"
#include "core/message.h"
#include "core/text.h"
#include "series/names.h"
#include "series/raw_format.h"
#include "series/store.h"

namespace stand {

namespace {

// What a writer changed to fit the file is counted and told once with its count when the file
// closes (OutFile::changed).
constexpr std::string_view kClamped = "values clamped to fit their fields";
constexpr std::string_view kOffMissing = "values of -9990, the missing-ring code, written as -9989";

// Counts a value clamped to fit its field.
long long fit(long long v, long long lo, long long hi, int& clamped) {
    bool c = false;
    v = rawfmt::fit(v, lo, hi, c);
    clamped += c ? 1 : 0;
    return v;
}

// A measured value in 0.001 units as the Tucson and Heidelberg layouts hold it: within the
// 6-column field and never the missing-ring code -9990 (written as -9989, counted).
long long measured_001(double v, int& clamped, int& off_missing) {
    long long w = fit(core::nint(v * 1000.0), -99999, 999999, clamped);
    if (w == rawfmt::kMissing) {
        w = rawfmt::kMissing + 1;
        ++off_missing;
    }
    return w;
}

// Tucson value of pool position p: 0.001 units, -9999 (the 0.001-mm end marker) as -9998,
// -9990 for a missing ring. 999 is written as it is: the series' marker -9999 follows its
// last value, so a reader takes it for the 0.01-mm marker nowhere.
long long tucson_value(const core::Vec1<double>& a, int p, int& clamped, int& off_marker, int& off_missing) {
    if (detdata::xok(p) != 1)
        return rawfmt::kMissing;
    long long w = measured_001(a(p), clamped, off_missing);
    if (w == rawfmt::kEnd001) {
        w = rawfmt::kEnd001 + 1;
        ++off_marker;
    }
    return w;
}

// The names series tre(first .. last) leave with in the Tucson layout: their first 8
// characters, or 7 for a series whose lines all lie before -999 (the 8th column carries the
// year's sign), an 8th character "-" written "_". A name so changed that would repeat another
// series' name is made unique (rawfmt::unique_names), so that no two series read back as one.
struct TucsonNames {
    std::vector<std::string> names;      // by k - first
    std::vector<bool> changed;           // cut to 7 or made unique
    int cut8 = 0, cut7 = 0, signs = 0;   // names cut to 8, to 7 characters; "-" written "_"
    int cut7across = 0;                  // names of series across -999 alike in their first 7, cut to 7
    std::vector<rawfmt::Renamed> unique; // names made unique
};
TucsonNames tucson_names(const std::vector<int>& series) {
    TucsonNames t;
    std::vector<rawfmt::NameField> fields;
    // The first 7 characters of the series with lines before -1000, where only 7 fit: series of
    // them alike there that go on past -999 keep 7 throughout, made unique with the others, or
    // their early lines would carry one name.
    std::vector<std::string> early;
    for (const int s : series)
        if (detdata::fy(s) < -999)
            early.push_back(core::rtrim(core::cut(rawfmt::name_field(detdata::nam(s), 8, 8), 7)));
    for (const int s : series) {
        // Lines of years before -999 give column 8 to the year's sign: an 8-character name loses
        // its last character there, for good when no line of the series starts after -1000 (a
        // reader takes it back from such a line).
        const int last_line = std::max(detdata::fy(s), rawfmt::decade_of(detdata::fy(s) + detdata::yr(s)));
        const std::string whole = core::rtrim(detdata::nam(s));
        const std::string field = rawfmt::name_field(whole, 8, 8);
        const bool alike = detdata::fy(s) < -999 && last_line >= -999 && core::sub(field, 8, 1) != " " &&
                           std::count(early.begin(), early.end(), core::rtrim(core::cut(field, 7))) > 1;
        const int width = last_line < -999 || alike ? 7 : 8;
        const bool sign = width == 8 && field != core::pad(core::cut(whole, 8), 8);
        const bool cut = static_cast<int>(whole.size()) > width;
        if (alike)
            ++t.cut7across;
        else if (width == 7 && core::sub(field, 8, 1) != " ")
            ++t.cut7;
        else if (width == 8 && whole.size() > 8)
            ++t.cut8;
        t.signs += sign && !cut ? 1 : 0;
        fields.push_back({core::rtrim(core::cut(field, width)), width, cut || sign, whole});
        t.changed.push_back(cut && width == 7);
    }
    std::vector<std::string> before;
    for (const rawfmt::NameField& f : fields)
        before.push_back(f.name);
    t.unique = rawfmt::unique_names(fields);
    auto changed = t.changed.begin();
    auto was = before.begin();
    for (const rawfmt::NameField& f : fields) {
        t.names.push_back(f.name);
        *changed = *changed || f.name != *was;
        ++changed;
        ++was;
    }
    return t;
}
// The same for the series at sort positions first to last.
TucsonNames tucson_names(int first, int last) {
    std::vector<int> series;
    for (int k = first; k <= last; ++k)
        series.push_back(detdata::tre(k));
    return tucson_names(series);
}

} // namespace

std::vector<std::string> pith_line_names(const std::vector<int>& series) {
    // As in the Tucson file (its 8th character "-" as "_", a name cut to 7 or made unique there as
    // it was), so that the two still match.
    const TucsonNames names = tucson_names(series);
    std::vector<std::string> out;
    auto changed = names.changed.begin();
    auto name = names.names.begin();
    for (const int s : series) {
        out.push_back(*changed++ ? *name : std::string(detdata::nam(s)));
        ++name;
    }
    return out;
}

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
    int clamped = 0, off_marker = 0, off_missing = 0;
    const TucsonNames names = tucson_names(first, last);
    for (int k = first; k <= last; ++k) {
        const int s = detdata::tre(k), at = detdata::ad(s);
        const bool ok = rawfmt::tucson_series(
            names.names[static_cast<std::size_t>(k - first)], detdata::fy(s), detdata::yr(s),
            [&](int j) { return tucson_value(a, at + j - 1, clamped, off_marker, off_missing); },
            [&](const std::string& line) { return out.put(line, "Write", fname); });
        if (!ok)
            return;
    }
    out.changed("values of -9999, the end marker, written as -9998", off_marker);
    out.changed(kOffMissing, off_missing);
    out.changed("names cut to 8 characters", names.cut8);
    out.changed("names cut to 7 characters (series ending before -999)", names.cut7);
    out.changed("names cut to 7 characters (series across -999 alike in their first 7)", names.cut7across);
    out.changed("names with \"-\" as 8th character written with \"_\"", names.signs);
    out.changed(kClamped, clamped);
    for (const std::string& line :
         rawfmt::renamed_lines(fname + " - names that would repeat as written made unique", names.unique))
        out.after_close(line);
    out.close("Write", fname);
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
    int clamped = 0, off_missing = 0;
    for (int k = 1; k <= nc; ++k) {
        const int s = detdata::tre(k);
        const int at = detdata::ad(s);
        const std::string nm = core::rtrim(core::pad(detdata::nam(s), 12));
        // A measured value within the 4-column field and never -999, the missing-ring code.
        auto value = [&](int j) -> long long {
            const int p = at + j - 1;
            if (detdata::xok(p) != 1)
                return -999;
            const long long w = core::nint(a(p) * factor);
            if (w == -999)
                ++off_missing;
            return w == -999 ? -998 : fit(w, -998, 9999, clamped);
        };
        if (!rawfmt::compact_series(
                detdata::nam(s), detdata::fy(s), detdata::yr(s), exponent, "(19F4.0)~", 19, 4, value,
                [&](const std::string& line, bool) { return out.put(line, "write", fname); }))
            return;
    }
    out.changed("values of -999, the missing-ring code, written as -998", off_missing);
    out.changed(kClamped, clamped);
    out.close("write", fname);
}

// ---- Heidelberg layout

void write_heidel(std::string_view name, const core::Vec1<double>& a) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    int clamped = 0, off_missing = 0;
    for (int k = 1; k <= detdata::nc; ++k) {
        const int s = detdata::tre(k);
        const int at = detdata::ad(s);
        auto value = [&](int j) -> long long {
            const int p = at + j - 1;
            return detdata::xok(p) != 1 ? rawfmt::kMissing : measured_001(a(p), clamped, off_missing);
        };
        if (!rawfmt::heidel_series(
                core::rtrim(core::cut(detdata::nam(s), 12)), detdata::ly(s), detdata::yr(s), value,
                [&](const std::string& line, bool) { return out.put(line, "Write ", fname); }))
            return;
    }
    out.changed(kOffMissing, off_missing);
    out.changed(kClamped, clamped);
    out.close("Write ", fname);
}

// ---- pith file

void write_pith(std::string_view name) { write_pithft(name, 1, detdata::nc); }

void write_pithft(std::string_view name, int first, int last) {
    const std::string fname = core::rtrim(name);
    OutFile out;
    if (!out.open(fname, false, "Open"))
        return;
    std::vector<int> series;
    for (int k = first; k <= last; ++k)
        series.push_back(detdata::tre(k));
    const std::vector<std::string> names = pith_line_names(series);
    for (int k = first; k <= last; ++k) {
        const int s = detdata::tre(k);
        // The distance in cm with four decimals (0.001 mm), so that it reads back as written.
        const std::string line = name_field(names[static_cast<std::size_t>(k - first)], 10, 8) +
                                 core::fmt_i(detdata::pth(s), 6) +
                                 core::fmt_fit(detdata::pthr(s) / 10.0, 8, 4);
        if (!out.put(line, "Write", fname))
            return;
    }
    out.close("Write", fname);
}

} // namespace stand
