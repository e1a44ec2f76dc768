#include "crossdater/writers.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/store.h"

namespace vimoutil {

namespace {

constexpr int kTucsonMissing = rawfmt::kMissing; // Tucson and Heidelberg layouts
constexpr int kCompactMissing = -999;
constexpr int kNoYear = rawfmt::kNoData; // chronology files: a year without data

using rawfmt::decade_of;

constexpr std::string_view kClamped = "values clamped to fit their fields";

// v limited to lo .. hi; out counts a value that had to be limited under `what` (said once
// when the file closes, with the count).
long long fit(long long v, long long lo, long long hi, OutFile& out, std::string_view what = kClamped) {
    bool clamped = false;
    v = rawfmt::fit(v, lo, hi, clamped);
    if (clamped)
        out.changed(what);
    return v;
}

// Ring j of slot k in thousandths of a millimetre, or `missing` when it was not measured.
long long ring_value(int k, int j, int missing) {
    const int p = vimodata::ring_pos(k, j);
    return vimodata::xok(p) != 0 ? core::nint(vimodata::x(p) * 1000.0) : missing;
}

// The 8-character id of slot k.
std::string id_of(int k) { return core::pad(vimodata::nam(k), vimodata::kId); }

} // namespace

OutFile::OutFile() : rawfmt::OutFile([]() -> int& { return vimodata::ios; }, report()) {}

// ---- record writers

void write_rrec(int k, OutFile& out) {
    using namespace vimodata;
    const std::string id = rawfmt::name_field(id_of(k), vimodata::kId, 8);
    rawfmt::tucson_series(
        id, fy(k), yr(k), [&](int j) { return fit(ring_value(k, j, kTucsonMissing), -99999, 999999, out); },
        [&](const std::string& line) { return out.put(line, "Write", id); });
}

void write_hrec(int k, OutFile& out) {
    using namespace vimodata;
    const std::string id = id_of(k);
    rawfmt::heidel_series(
        id, ly(k), yr(k), [&](int j) { return fit(ring_value(k, j, kTucsonMissing), -99999, 999999, out); },
        [&](const std::string& line, bool) { return out.put(line, "Write ", id); });
}

void write_crec(int k, OutFile& out) {
    using namespace vimodata;
    const std::string id = id_of(k);
    const int n = yr(k);
    // Thousandths fit 4 columns up to 9.999 mm; a series with a wider ring is written in
    // hundredths, exponent -2.
    bool hundredths = false;
    for (int j = 1; j <= n && !hundredths; ++j)
        hundredths = ring_value(k, j, 0) > 9999;
    auto value = [&](int j) -> long long {
        const int p = ring_pos(k, j);
        return xok(p) != 0 ? fit(core::nint(x(p) * (hundredths ? 100.0 : 1000.0)), 0, 9999, out)
                           : kCompactMissing;
    };
    rawfmt::compact_series(id, fy(k), n, hundredths ? -2 : 0, "(19F4.0)", 19, 4, value,
                           [&](const std::string& line, bool header) {
                               return out.put(line, header ? "writeH" : "writeD", id);
                           });
}

// ---- files

std::string rww_name(std::string_view listed) {
    const std::string s = core::rtrim(listed);
    const int len = static_cast<int>(s.size());
    const auto slash = s.find_last_of("/\\");
    const int own = slash == std::string::npos
                        ? 1
                        : static_cast<int>(slash) + 2; // first character of the file's own name
    auto dot_at = [&](int q) { return q >= own && q <= len && s[static_cast<std::size_t>(q - 1)] == '.'; };
    for (int q : {len - 1, len - 2, len - 3})
        if (dot_at(q))
            return core::cut(s.substr(0, static_cast<std::size_t>(q)) + "RWW", vimodata::kLabel);
    if (dot_at(len - 4))
        return core::cut(s.substr(0, static_cast<std::size_t>(len - 4)) + "RWW", vimodata::kLabel);
    return core::cut(s + ".RWW", vimodata::kLabel);
}

void write_raw() {
    using namespace vimodata;
    const std::string name = rww_name(cnam(cf));
    mtext(21) = core::pad(name, kLabel);
    OutFile out;
    bool written = out.open(name, false, "Open");
    void (*record)(int, OutFile&) = write_rrec;
    if (b(112).hi != 0)
        record = write_hrec;
    else if (b(113).hi != 0)
        record = write_crec;
    for (int k = 1; k <= nc && out.ok(); ++k)
        record(k, out);
    written = written && out.ok();
    ios = 0;
    if (out.is_open())
        out.close();
    if (!written || ios != 0) {
        core::message(name + " not saved: the work is still in memory only");
        return;
    }
    unsaved = 0;
    // A ring not measured (or inserted) has no width: the Tucson and Heidelberg layouts mark it
    // -9990, which a reader that does not know the mark takes for a width of -9.99 mm.
    if (record != write_crec) {
        int missing = 0;
        for (int k = 1; k <= nc; ++k)
            for (int j = 1; j <= yr(k); ++j)
                missing += xok(ring_pos(k, j)) == 0 ? 1 : 0;
        if (missing > 0)
            core::message(std::to_string(missing) + " missing/inserted ring" + (missing == 1 ? "" : "s") +
                          " written as " + std::to_string(kTucsonMissing) + " in " + name);
    }
}

void write_ind() {
    if (vimodata::b(115).hi != 0)
        write_colcrn();
    else
        write_indcrn();
}

void write_indcrn() {
    using namespace vimodata;
    const std::string file = "Index.prn";
    OutFile out;
    if (!out.open(file, false, "Open"))
        return;
    const int c = cf;
    const std::string name = core::pad(cnam(c), kLabel);
    if (!out.put(name, "Write", file))
        return;
    const int first = cfy(c), n = std::clamp(cyr(c), 0, kYears);
    const int d = first - decade_of(first);
    const int lines = (n + d) / 10 + 1;
    for (int l = 0; l < lines; ++l) {
        const int year = l == 0 ? first : decade_of(first) + 10 * l;
        std::string line = rawfmt::index_head(name, year);
        for (int s = 1; s <= 10; ++s) {
            const int j = 10 * l + s - d; // row of the bank column
            long long v = kNoYear, depth = 0;
            if (j >= 1 && j <= n) {
                depth = fit(num(j, c), 0, 999, out, "sample depths clamped to 0..999");
                if (num(j, c) > 0)
                    v = fit(core::nint(crn(j, c) * 1000.0), -999, 9989, out, "values clamped to -999..9989");
            }
            line += core::fmt_i(v, 4) + core::fmt_i(depth, 3);
        }
        if (!out.put(line + "  IND", "Write", file))
            return;
    }
    out.close();
}

void write_colcrn() {
    using namespace vimodata;
    const std::string file = "Column.prn";
    OutFile out;
    if (!out.open(file, false, "Open"))
        return;
    const int c = cf;
    if (!out.put("   Year  Value  Count  " + core::pad(cnam(c), kLabel), "Write", file))
        return;
    const int n = std::clamp(cyr(c), 0, kYears);
    for (int j = 1; j <= n; ++j) {
        const long long v = num(j, c) > 0 ? core::nint(crn(j, c) * 1000.0) : kNoYear;
        if (!out.put(core::fmt_i(cfy(c) + j - 1, 7) + core::fmt_i(v, 7) + core::fmt_i(num(j, c), 7), "Write",
                     file))
            return;
    }
    out.close();
}

} // namespace vimoutil
