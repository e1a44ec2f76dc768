#include "utils/climate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "core/message.h"
#include "core/text.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/save_table.h"

namespace crcsutil {

namespace {

constexpr double kMissing = -999.0;

// A climate value that marks a missing month: -999 to the nearest whole number.
bool missing(double v) { return core::nint(v) == -999; }

// The series name stem of a climate file: the name from after its last "/" or "\" up to and
// including its last "." (the whole name when it has no "." or only a leading one, or when the
// last "." lies in a directory part); `tenths` when the character before that "." is "T".
std::string met_stem(const std::string& file, bool& tenths) {
    const auto slash = file.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const auto dot = file.find_last_of('.');
    tenths = false;
    std::size_t end = file.size(); // one past the last character used
    if (dot != std::string::npos && dot > 0) {
        end = dot + 1;
        tenths = file[dot - 1] == 'T';
    }
    if (end <= start)
        end = file.size();
    return file.substr(start, end - start);
}

// Sets fm and lm to the earliest first and latest last year of series 1 .. mcf (0 when none).
void met_span() {
    using namespace detdata;
    if (mcf < 1) {
        fm = lm = 0;
        return;
    }
    fm = mfy(1);
    lm = mly(1);
    for (int k = 2; k <= mcf; ++k) {
        fm = std::min(fm, mfy(k));
        lm = std::max(lm, mly(k));
    }
}

// Whether a line is text: no control character but the tab (a binary file given as a climate
// file has them).
bool text_line(const std::string& line) {
    return std::none_of(line.begin(), line.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 && c != '\t';
    });
}

void choose_first() {
    detdata::chs = 1;
    detdata::chc(1) = 1;
}

} // namespace

void read_metf(std::string_view name) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    std::ifstream in;
    if (!stand::read_open(in, file))
        return;
    auto fail = [&] {
        if (ios == 0)
            ios = EINVAL;
        core::io_error("Read ", file, detdata::ios);
    };
    std::string line;
    int first = 0, last = 0;
    if (!stand::read_line(in, line))
        return fail();
    if (!core::try_int_field(line, 57, 4, first) || !core::try_int_field(line, 61, 4, last)) {
        ios = EINVAL;
        return fail();
    }
    // A file that is no climate file (binary, or without years in its first line) would give
    // series at year 0: refused, naming the line.
    auto refuse = [&](int lineno, const std::string& why) {
        core::message(file + " line " + std::to_string(lineno) + " - " + why + ", not read");
    };
    if (!text_line(line))
        return refuse(1, "not text");
    if (core::blank_field(line, 57, 8))
        return refuse(1, "no first and last year in columns 57-64");
    const int base = std::max(mcf, 0);
    if (base + 12 > kMetSeries) {
        core::message(file + " - climate store full (360 series), not read");
        return;
    }
    if (last < first) {
        core::message(file + " - last year before first year, not read");
        return;
    }
    int n = last - first + 1;
    if (n > kMetYears) {
        n = kMetYears;
        core::message(file + " - more than 360 years, years after " + core::fmt_i(first + n - 1, 1) +
                      " not read");
    }

    core::Mat1<double> v(n, 12);
    for (int r = 1; r <= n; ++r) {
        if (!stand::read_line(in, line))
            return fail();
        if (!text_line(line))
            return refuse(r + 1, "not text");
        for (int m = 1; m <= 12; ++m)
            if (!core::try_real_field(line, 5 + 5 * (m - 1), 5, v(r, m))) {
                ios = EINVAL;
                return fail();
            }
    }

    bool tenths = false;
    const std::string stem = met_stem(file, tenths);
    for (int m = 1; m <= 12; ++m) {
        const int k = base + m;
        // Leading missing years: the first present one among the first n - 1 (else the last).
        int j = 1;
        while (j < n && missing(v(j, m)))
            ++j;
        int len = n - j + 1;
        // Trailing missing years, keeping at least one.
        while (len > 1 && missing(v(j + len - 1, m)))
            --len;
        for (int r = 1; r <= kMetYears; ++r) {
            met(r, k) = 0.0;
            okm(r, k) = 0;
        }
        for (int r = 1; r <= len; ++r) {
            const double x = v(j + r - 1, m);
            if (missing(x)) {
                met(r, k) = kMissing;
            } else {
                met(r, k) = tenths ? x * 0.1 : x;
                okm(r, k) = 1;
            }
        }
        mfy(k) = first + j - 1;
        myr(k) = len;
        mly(k) = mfy(k) + len - 1;
        mnam(k) = core::rtrim(core::cut(stem + mth.substr(static_cast<std::size_t>(3 * (m - 1)), 3), 20));
    }
    mcf = base + 12;
}

void read_met() {
    using namespace detdata;
    std::ifstream in;
    if (!stand::read_open(in, "clim.fil"))
        return;
    std::vector<std::string> names;
    std::string line;
    while (static_cast<int>(names.size()) < kMetFiles) {
        if (!stand::read_line(in, line)) {
            if (ios == -1)
                break;
            core::io_error("Read", "clim.fil", detdata::ios);
            return;
        }
        names.push_back(core::rtrim(core::cut(line, 60)));
    }
    in.close();
    met.fill(0.0);
    okm.fill(0);
    mcf = 0;
    mfil = static_cast<int>(names.size());
    for (int i = 1; i <= mfil; ++i) {
        metn(i) = names[static_cast<std::size_t>(i - 1)];
        read_metf(metn(i));
    }
    met_span();
    choose_first();
}

bool write_met(std::string_view name, std::string_view header, int first, int last,
               const core::Mat1<double>& values) {
    const std::string file = core::rtrim(name);
    const int n = last - first + 1;
    if (n > values.rows() || values.cols() < 12) {
        core::message(file + " - climate table smaller than its years, not written");
        return false;
    }
    stand::OutFile out;
    if (!out.open(file, false, "Open"))
        return false;
    if (!out.put(core::pad(header, 56) + core::fmt_i(first, 4, core::Ovf::stars) +
                     core::fmt_i(last, 4, core::Ovf::stars),
                 "Write1 ", file))
        return false;
    int clamped = 0; // values beyond the 5 columns, clamped to them
    for (int r = 1; r <= n; ++r) {
        std::string row = core::fmt_i(first + r - 1, 4, core::Ovf::stars);
        for (int m = 1; m <= 12; ++m) {
            const double x = values(r, m);
            long long v = -999;
            if (std::isfinite(x)) {
                const double c = std::clamp(x, -9999.0, 99999.0);
                clamped += c != x ? 1 : 0;
                v = core::nint(c);
            }
            row += core::fmt_i(v, 5, core::Ovf::stars);
        }
        if (!out.put(row, "Write2 ", file))
            return false;
    }
    out.changed("values clamped to fit their fields", clamped);
    out.close("Write2 ", file);
    return detdata::ios == 0;
}

void write_metsav(std::string_view name) {
    using namespace detdata;
    // The valid series numbers among the chosen entries, ks(1 .. nk).
    const int nchosen = std::clamp(chs, 0, chc.size());
    core::Vec1<int> ks(nchosen);
    int nk = 0;
    for (int j = 1; j <= nchosen; ++j)
        if (chc(j) >= 1 && chc(j) <= kMetSeries) {
            ++nk;
            ks(nk) = chc(j);
        }
    std::vector<savetab::Head> heads;
    for (int j = 1; j <= nk; ++j)
        heads.push_back({mfy(ks(j)), mly(ks(j)), mnam(ks(j))});
    int moved = 0; // present values that would read back as missing
    savetab::write(
        name, heads, 1,
        [&](int j, int y) {
            const int k = ks(j);
            const long row = static_cast<long>(y) - mfy(k) + 1;
            if (y < mfy(k) || y > mly(k) || row < 1 || row > kMetYears || okm(static_cast<int>(row), k) != 1)
                return kMissing;
            const double x = met(static_cast<int>(row), k);
            if (!std::isfinite(x))
                return kMissing;
            if (std::fabs(x - kMissing) < 0.05) {
                ++moved;
                return kMissing + 0.1;
            }
            return x;
        },
        [&] {
            return moved == 0 ? std::string()
                              : core::rtrim(name) + " - " + std::to_string(moved) +
                                    (moved == 1 ? " value" : " values") +
                                    " of -999.0 written as -998.9 (-999.0 is missing)";
        });
}

void read_metsav(std::string_view name) {
    using namespace detdata;
    savetab::Table t;
    if (!savetab::read(name, kMetSeries, kMetYears, 1, t))
        return;
    const std::string file = core::rtrim(name);
    if (static_cast<int>(t.heads.size()) > t.kept)
        core::message(file + " - more than 360 climate series, the rest not read");
    if (t.capped > 0)
        core::message(file + " - series of more than 360 years cut to 360");
    for (int j = 1; j <= t.kept; ++j) {
        const savetab::Head& h = t.heads[static_cast<std::size_t>(j - 1)];
        mfy(j) = h.first;
        mly(j) = h.last;
        myr(j) = h.last - h.first + 1;
        mnam(j) = h.name;
        for (int r = 1; r <= kMetYears; ++r) {
            const bool in = r <= myr(j);
            met(r, j) = in ? t.values(r, j) : 0.0;
            okm(r, j) = in && met(r, j) != kMissing ? 1 : 0;
        }
    }
    mcf = t.kept;
    met_span();
    choose_first();
}

} // namespace crcsutil
