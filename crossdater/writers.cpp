#include "crossdater/writers.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"

namespace vimoutil {

namespace {

constexpr int kTucsonMissing = -9990; // Tucson and Heidelberg layouts, and years without data
constexpr int kTucsonEnd = -9999;
constexpr int kCompactMissing = -999;
constexpr int kNoYear = 9990; // chronology files: a year without data

// Largest multiple of 10 not above y.
int decade_of(int y) { return y >= 0 ? y - y % 10 : -((-y + 9) / 10) * 10; }

// v limited to lo .. hi; out notes a value that had to be limited.
long long fit(long long v, long long lo, long long hi, OutFile& out) {
    if (v < lo || v > hi) {
        out.clamped();
        return std::clamp(v, lo, hi);
    }
    return v;
}

// Ring j of slot k in thousandths of a millimetre, or `missing` when it was not measured.
long long ring_value(int k, int j, int missing) {
    const int p = vimodata::ring_pos(k, j);
    return vimodata::xok(p) != 0 ? core::nint(vimodata::x(p) * 1000.0) : missing;
}

// The 8-character id of slot k; in the Tucson layout column 8 is where a year's sign goes, so a
// "-" there is written as "_".
std::string id_of(int k) { return core::pad(vimodata::nam(k), vimodata::kId); }

// The first n characters of a chronology's name as the field before a 4-column year: the index
// readers take column n for a year's sign, so a "-" there is written as "_".
std::string name_field(std::string_view name, int n) {
    std::string f = core::pad(name, n);
    if (f[static_cast<std::size_t>(n - 1)] == '-')
        f[static_cast<std::size_t>(n - 1)] = '_';
    return f;
}

} // namespace

// ---- output file

OutFile::~OutFile() {
    if (f_ != nullptr)
        std::fclose(f_);
}

bool OutFile::open(std::string_view name, bool app, std::string_view label) {
    if (f_ != nullptr)
        std::fclose(f_);
    name_ = core::rtrim(name);
    failed_ = clamped_ = false;
    errno = 0;
    f_ = std::fopen(name_.c_str(), app ? "a" : "w");
    if (f_ != nullptr) {
        vimodata::ios = 0;
        return true;
    }
    vimodata::ios = errno != 0 ? errno : EACCES;
    io_err(label, name_);
    return false;
}

bool OutFile::put(std::string_view line, std::string_view label, std::string_view errname) {
    if (!ok())
        return false;
    errno = 0;
    if (std::fwrite(line.data(), 1, line.size(), f_) == line.size() && std::fputc('\n', f_) != EOF)
        return true;
    failed_ = true;
    vimodata::ios = errno != 0 ? errno : EIO;
    io_err(label, errname);
    return false;
}

void OutFile::close() {
    if (f_ == nullptr)
        return;
    errno = 0;
    const bool flushed = std::fflush(f_) == 0 && std::ferror(f_) == 0;
    const int err = errno;
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    if (!failed_ && (!flushed || !closed)) {
        vimodata::ios = err != 0 ? err : (errno != 0 ? errno : EIO);
        io_err("Write", name_);
    }
    if (clamped_)
        out_err("Values clamped to fit their fields in " + name_);
    failed_ = clamped_ = false;
}

// ---- record writers

void write_rrec(int k, OutFile& out) {
    using namespace vimodata;
    std::string id = id_of(k);
    if (id[7] == '-')
        id[7] = '_';
    const int n = yr(k);
    std::string line;
    int year = fy(k);
    for (int j = 1; j <= n + 1; ++j, ++year) {
        if (j == 1 || year % 10 == 0) {
            if (j > 1 && !out.put(line, "Write", id))
                return;
            // Years below -999 take column 8 for their sign.
            line = year >= -999 ? id + core::fmt_i(year, 4) : core::cut(id, 7) + core::fmt_i(year, 5);
        }
        const long long v = j <= n ? fit(ring_value(k, j, kTucsonMissing), -99999, 999999, out) : kTucsonEnd;
        line += core::fmt_i(v, 6);
    }
    out.put(line, "Write", id);
}

void write_hrec(int k, OutFile& out) {
    using namespace vimodata;
    const std::string id = id_of(k);
    const int n = yr(k);
    const std::string head[6] = {"HEADER:",
                                 "KeyCode=" + id,
                                 "Unit=1/1000 mm",
                                 "DateEnd=" + core::pad(std::to_string(ly(k)), 6),
                                 "Length=" + core::pad(std::to_string(n), 6),
                                 "DATA:Tree"};
    for (const auto& h : head)
        if (!out.put(h, "Write ", id))
            return;
    for (int first = 1; first <= n; first += 10) {
        std::string line;
        for (int j = first; j < first + 10; ++j)
            line += core::fmt_i(j <= n ? fit(ring_value(k, j, kTucsonMissing), -99999, 999999, out) : 0, 6);
        if (!out.put(line, "Write ", id))
            return;
    }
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
    const std::string head = core::fmt_i(n, 8) + "=N" + core::fmt_i(fy(k), 8) + "=I " + id +
                             std::string(39, ' ') + (hundredths ? " -2" : "   ") + "(19F4.0)";
    if (!out.put(head, "writeH", id))
        return;
    for (int first = 1; first <= n; first += 19) {
        std::string line;
        for (int j = first; j <= std::min(n, first + 18); ++j) {
            const int p = ring_pos(k, j);
            long long v = kCompactMissing;
            if (xok(p) != 0)
                v = fit(core::nint(x(p) * (hundredths ? 100.0 : 1000.0)), 0, 9999, out);
            line += core::fmt_i(v, 4);
        }
        if (!out.put(line, "writeD", id))
            return;
    }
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
    if (!out.open(name, false, "Open"))
        return;
    void (*record)(int, OutFile&) = write_rrec;
    if (b(112).hi != 0)
        record = write_hrec;
    else if (b(113).hi != 0)
        record = write_crec;
    for (int k = 1; k <= nc && out.ok(); ++k)
        record(k, out);
    out.close();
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
        // Years below -999 take column 6 for their sign.
        std::string line = year >= -999 ? name_field(name, 6) + core::fmt_i(year, 4)
                                        : core::cut(name, 5) + core::fmt_i(year, 5);
        for (int s = 1; s <= 10; ++s) {
            const int j = 10 * l + s - d; // row of the bank column
            long long v = kNoYear, depth = 0;
            if (j >= 1 && j <= n) {
                depth = fit(num(j, c), 0, 999, out);
                if (num(j, c) > 0)
                    v = fit(core::nint(crn(j, c) * 1000.0), -999, 9989, out);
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
