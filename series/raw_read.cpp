#include "series/raw_read.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/fields.h"
#include "core/row.h"
#include "core/stop.h"
#include "core/text.h"
#include "series/screen.h"
#include "series/store.h"

namespace stand {

namespace {

constexpr int kUnset = -999999; // a Heidelberg date or count not yet read

bool blank(std::string_view s) { return core::rtrim(s).empty(); }

// The error box for a failed operation with the given status; the caller abandons it.
void fail(int status, std::string_view label, std::string_view name) {
    detdata::ios = status;
    io_err(label, name);
}

std::string name12(int i) { return core::pad(detdata::nam(i), 12); }

void too_many_trees(int i) { out_err("Too many trees - Last tree read " + name12(i)); }

std::string ring_cap() { return core::fmt_i(detdata::max_rings(), 7); }

bool file_exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

// ---- steps shared by the three layout readers

// Readers append to the series in store, the pool starting at position 1; false (shown) when
// the store holds no more series.
bool store_has_room() {
    detdata::ad(1) = 1;
    if (detdata::nc >= detdata::max_series()) {
        too_many_trees(detdata::nc);
        return false;
    }
    return true;
}

// Whether series i is the last the store holds (shown).
bool store_full(int i) {
    if (i != detdata::max_series())
        return false;
    too_many_trees(i);
    return true;
}

// Of `count` rings of series i, those the pool takes from ad(i): all that fit, else (shown,
// `cut` set) those up to 10 short of the pool's end; -1 when not one fits.
long rings_that_fit(const std::string& file, int i, long count, bool& cut) {
    const int a = detdata::ad(i);
    if (a + count <= detdata::max_rings() - 15L)
        return count;
    cut = true;
    out_err("Too many rings " + file + core::rtrim(detdata::nam(i)) + ring_cap());
    const long room = detdata::max_rings() - 10L - a;
    return room < 1 ? -1 : std::min(count, room);
}

// Series i: n rings from year `first` on, at its pool position; the next series starts after them.
void set_rings(int i, int first, long n) {
    using namespace detdata;
    fy(i) = first;
    yr(i) = static_cast<int>(n);
    ly(i) = first + yr(i) - 1;
    ad(i + 1) = ad(i) + yr(i);
}

// Closes the file; the series first..last that were kept join the store with their pith offsets.
void finish_read(std::ifstream& in, const std::string& file, int first, int last) {
    in.close();
    if (last >= first) {
        detdata::nc = last;
        read_pith(file, first, last);
    }
}

// ---- Tucson decadal layout: name in columns 1-8, year in 9-12, ten 6-column values from 13.

struct TucsonLine {
    std::string name; // columns 1-8
    int year = 0;     // columns 9-12 as written (the sign of years <= -1000 is in column 8)
    std::array<int, 10> v{};
};

bool parse_tucson(std::string_view line, TucsonLine& t) {
    t.name = core::sub(line, 1, 8);
    if (!core::try_int_field(line, 9, 4, t.year))
        return false;
    for (int k = 0; k < 10; ++k)
        if (!core::try_int_field(line, 13 + 6 * k, 6, t.v[static_cast<std::size_t>(k)]))
            return false;
    return true;
}

bool is_marker(int v) { return v == 999 || v == -9999; }

// Whether a line can be the first line of a Tucson series: its length (without trailing
// blanks) must match the number of values that the year's last digit leaves on the first line
// of a decade, or the line must close with an end marker within that room (a first series that
// ends on its first line).
bool tucson_first(std::string_view raw) {
    const std::string line = core::rtrim(core::cut(raw, 85));
    const int len = static_cast<int>(line.size());
    if (len < 18 || len > 72)
        return false;
    const char c12 = line[11];
    int d = 0;
    if (std::isdigit(static_cast<unsigned char>(c12)))
        d = c12 - '0';
    else if (c12 != ' ')
        return false;
    TucsonLine t;
    if (!parse_tucson(line, t))
        return false;
    const bool bc = t.year < 0 || (t.year > 999 && line[7] == '-');
    if (len == 72 - 6 * d)
        return true;
    if (bc && len == 6 * d + 12)
        return true;
    if ((len - 12) % 6 != 0)
        return false;
    const int m = (len - 12) / 6;                    // values on the line
    const int room = bc ? (d > 0 ? d : 10) : 10 - d; // values the first line of the series can hold
    return m >= 1 && m <= room && is_marker(t.v[static_cast<std::size_t>(m - 1)]);
}

// ---- Heidelberg layout

// Moves on to the next line that begins "HEAD", starting with the current one; false at the
// end of the file or on a read error (shown).
bool next_header(std::ifstream& in, std::string& line, const std::string& file) {
    while (core::sub(line, 1, 4) != "HEAD") {
        if (!read_line(in, line)) {
            if (detdata::ios != -1)
                io_err("Readh8", file);
            return false;
        }
    }
    return true;
}

// Whether the DATA line and the DataFormat of a block say one value per ring.
bool single_values(const std::string& data_line, bool chrono) {
    if (chrono)
        return false;
    const std::string kind = core::upper(core::trim(core::sub(data_line, 6, 27)));
    return kind.empty() || kind == "TREE" || kind == "SINGLE";
}

// Divisor that turns compact-layout numbers into millimetres, from the header's exponent e and
// field width w: units of 10^e mm, or of 0.001 mm (0.01 mm for width 3) when e is 0.
// Returns the factor to multiply by and whether to divide instead (exact for powers of ten).
struct Scale {
    double f = 1.0;
    bool divide = true;
    double apply(double v) const { return divide ? v / f : v * f; }
};

Scale compact_scale(int e, int w) {
    if (e < 0)
        return {std::pow(10.0, -e), true};
    if (e > 0)
        return {std::pow(10.0, e), false};
    return {w == 3 ? 100.0 : 1000.0, true};
}

// Reads n values of a compact series into the pool from position a: `per` fields of w columns
// per line, d implied decimals. False (ios set) when a line is missing or a field unreadable.
bool compact_values(std::ifstream& in, int a, int n, int per, int w, int d, const Scale& s) {
    std::string line;
    for (int j = 0; j < n; ++j) {
        const int k = j % per;
        if (k == 0 && !read_line(in, line))
            return false;
        double v = 0.0;
        if (!core::try_real_field(line, 1 + k * w, w, v, d)) {
            detdata::ios = EINVAL;
            return false;
        }
        v = s.apply(v);
        if (!std::isfinite(v)) {
            detdata::ios = ERANGE;
            return false;
        }
        detdata::x(a + j) = v;
    }
    return true;
}

// Name of the pith file beside a raw file, without its last three letters: the raw file's name
// up to and including its last "." (at the third character or later, in the file's own name,
// not a directory's), else the whole name followed by ".".
std::string pith_stem(const std::string& file) {
    const std::size_t slash = file.find_last_of("/\\");
    const std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = file.find_last_of('.');
    if (dot != std::string::npos && dot >= 2 && dot >= from)
        return file.substr(0, dot + 1);
    return file + ".";
}

} // namespace

bool read_open(std::ifstream& in, std::string_view name) {
    const std::string path = core::rtrim(name);
    const bool exists = file_exists(path);
    detdata::fileok = exists ? 1 : 0;
    if (!exists) {
        if (!path.ends_with("pth"))
            out_err("'" + path + "' - Does not exist");
        return false;
    }
    in.close();
    in.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        fail(EISDIR, "Open", path);
        return false;
    }
    errno = 0;
    in.open(path);
    if (!in.is_open()) {
        fail(errno != 0 ? errno : EACCES, "Open", path);
        return false;
    }
    detdata::ios = 0;
    return true;
}

bool read_line(std::ifstream& in, std::string& line) {
    errno = 0;
    if (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        detdata::ios = 0;
        return true;
    }
    line.clear();
    if (in.bad() || (!in.eof() && errno != 0))
        detdata::ios = errno != 0 ? errno : EIO;
    else
        detdata::ios = -1;
    return false;
}

bool read_rft(std::string_view name) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    std::ifstream in;
    if (!read_open(in, file))
        return false;

    // Blank lines before the first line of data are passed over; `lineno` counts every line.
    std::string line;
    int lineno = 0;
    auto next_nonblank = [&] {
        while (read_line(in, line)) {
            ++lineno;
            if (!blank(line))
                return true;
        }
        return false;
    };

    const int nc0 = nc;
    if (!next_nonblank()) {
        io_err("Read", file);
        in.close();
        core::stop("File type unknown " + file);
    }
    const std::string l1 = core::cut(line, 85);
    if (core::sub(l1, 1, 7) == "HEADER:") {
        in.close();
        read_heidel(file);
    } else if (core::sub(l1, 72, 1) == "(" && core::sub(l1, 79, 1) == ")") {
        in.close();
        const char w = l1[75];
        if (w != '5' && w != '4' && w != '3') {
            out_err("Compact file unknown type " + file);
            return false;
        }
        read_compact(file);
    } else {
        for (int tested = 1;; ++tested) {
            if (tucson_first(line)) {
                in.close();
                read_raw(file, lineno - 1);
                break;
            }
            if (tested == 4 || !next_nonblank()) {
                in.close();
                core::stop("File type unknown " + file);
            }
        }
    }

    cc = 1;
    // Flags of the rings just read: measured when the value rounds to 0.000 mm or more.
    bool missing = false;
    for (int p = ad(nc0 + 1); p < ad(nc + 1); ++p)
        xok(p) = core::nint(1000.0 * x(p)) >= 0 ? 1 : 0;
    for (int p = 1; p < ad(nc + 1) && !missing; ++p)
        missing = xok(p) == 0;
    if (missing)
        mdet_miss(1, nc);
    return true;
}

void read_raw(std::string_view name, int skip) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    std::ifstream in;
    if (!read_open(in, file))
        return;
    std::string line;
    for (int s = 0; s < skip; ++s) {
        if (!read_line(in, line)) {
            io_err("Read Headers ", file);
            return;
        }
    }
    if (!store_has_room())
        return;
    const int first = nc + 1;
    TucsonLine t;
    if (!read_line(in, line)) {
        io_err("Read First ", file);
        return;
    }
    if (!parse_tucson(line, t)) {
        fail(EINVAL, "Read First ", file);
        return;
    }

    // Values of the current series by buffer position (position j = year fy + j - 1). The
    // buffer grows with the series up to the ring capacity; further values are not kept, but the
    // values of the last line are, for the end marker.
    std::vector<int> buf;
    const std::size_t bufmax = static_cast<std::size_t>(max_rings()) + 20;
    std::array<int, 10> lastv{}; // values of the series' last line, at positions lastp ..
    long lastp = 1;
    auto keep = [&](long p, const std::array<int, 10>& v) {
        lastp = p;
        lastv = v;
        const std::size_t end = static_cast<std::size_t>(p) + 9;
        if (end > bufmax)
            return;
        if (buf.size() < end)
            buf.resize(std::min(bufmax, std::max(end, 2 * buf.size())));
        std::copy(v.begin(), v.end(), buf.begin() + (p - 1));
    };

    int i = first;
    int last = first - 1;     // last series kept
    std::string cur = t.name; // name field of series i (column 8 may carry a minus sign)
    int fyi = cur[7] == '-' ? -t.year : t.year;
    keep(1, t.v);
    std::string lastname = t.name; // name field and year of the line read last
    int lastyear = fyi;

    bool finished = false;
    while (true) {
        const std::string prev = i > 1 ? name12(i - 1) : core::pad(cur, 12);
        // Position of the year that begins the next line (a multiple of 10).
        long p = fyi >= 0 ? (fyi / 10 + 1) * 10L + 1 - fyi : ((fyi + 1) / 10) * 10L + 1 - fyi;
        bool dropped = false;
        TucsonLine l;
        while (true) {
            if (!read_line(in, line)) {
                finished = true;
                if (ios != -1) {
                    io_err("Read2", file + " " + prev);
                    dropped = true;
                }
                break;
            }
            const std::string field = core::sub(line, 1, 8);
            if (blank(field)) {
                out_err("Null name" + file + core::pad(cur, 12) + core::fmt_i(fyi + p - 1, 5));
                finished = true;
                break;
            }
            if (!parse_tucson(line, l)) {
                fail(EINVAL, "Read2", file + " " + core::rtrim(field) + prev);
                finished = dropped = true;
                break;
            }
            lastname = l.name;
            lastyear = l.name[7] == '-' ? -l.year : l.year;
            if (l.name != cur) {
                // A year of -1000 or earlier has given way to a shorter one: same series.
                if (cur[7] == '-' && l.name.compare(0, 7, cur, 0, 7) == 0)
                    cur[7] = l.name[7];
                else
                    break;
            }
            const int y = cur[7] == '-' ? -l.year : l.year;
            if (y != fyi + p - 1)
                break;
            keep(p, l.v);
            p += 10;
        }
        if (dropped)
            break;

        // End marker: the last 999 (0.01 mm) or -9999 (0.001 mm) on the series' last line.
        long k = 0;
        double unit = 1000.0;
        for (int j = 9; j >= 0; --j) {
            if (is_marker(lastv[static_cast<std::size_t>(j)])) {
                k = lastp + j;
                unit = lastv[static_cast<std::size_t>(j)] == 999 ? 100.0 : 1000.0;
                break;
            }
        }
        if (k == 0) {
            in.close();
            core::stop("Bad end " + file + " " + lastname + core::fmt_i(lastyear, 5) +
                       core::fmt_i(fyi - 1, 5) + prev);
        }
        long n = k - 1;
        const int a = ad(i);
        if (k + a > max_rings() - 10) {
            // Ring capacity: the series is cut at the end of the pool and reading ends.
            const long room = static_cast<long>(max_rings()) - a + 1;
            out_err("Too many rings " + file + lastname + ring_cap());
            finished = true;
            if (room < 1)
                break;
            n = std::min(n, room);
        }
        if (cur[7] == '-')
            cur[7] = ' ';
        nam(i) = core::rtrim(cur);
        set_rings(i, fyi, n);
        for (int j = 1; j <= yr(i); ++j)
            x(a + j - 1) = buf[static_cast<std::size_t>(j - 1)] / unit;
        last = i;
        if (store_full(i) || finished)
            break;
        // The line that ended series i is the first line of series i + 1.
        ++i;
        cur = l.name;
        fyi = cur[7] == '-' ? -l.year : l.year;
        keep(1, l.v);
    }
    finish_read(in, file, first, last);
}

void read_compact(std::string_view name) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    std::ifstream in;
    if (!read_open(in, file))
        return;
    if (!store_has_room())
        return;
    const int first = nc + 1;
    int last = nc;
    std::string line;
    bool started = false; // blank lines before the first header line are passed over
    int n = first;
    while (true) {
        if (!read_line(in, line)) {
            if (ios != -1)
                io_err("Readc1", file);
            break;
        }
        if (!started && blank(line))
            continue;
        started = true;
        if (core::blank_field(line, 22, 8))
            break;
        int count = 0, year = 0, e = 0, per = 0;
        const std::string fmt = core::sub(line, 72, 8); // "(nnFw.d)"
        const char w = fmt[4], d = fmt[6];
        const bool ok = core::try_int_field(line, 2, 7, count) && core::try_int_field(line, 11, 8, year) &&
                        core::try_int_field(line, 69, 3, e) && core::try_int_field(fmt, 2, 2, per) &&
                        count >= 0 && per >= 1 && w >= '1' && w <= '9' &&
                        (d == ' ' || std::isdigit(static_cast<unsigned char>(d)));
        if (!ok) {
            fail(EINVAL, "Readc1", file);
            break;
        }
        nam(n) = core::rtrim(core::sub(line, 22, 12));
        // Ring capacity: a series cut to fit ends the reading.
        bool cut = false;
        const long cnt = rings_that_fit(file, n, count, cut);
        if (cnt < 0)
            break;
        // Each series in the unit of its own header line.
        const Scale s = compact_scale(e, w - '0');
        if (!compact_values(in, ad(n), static_cast<int>(cnt), per, w - '0', d == ' ' ? 0 : d - '0', s)) {
            io_err(cut ? "Readc2" : "Readc3", file);
            break;
        }
        set_rings(n, year, cnt);
        last = n;
        if (cut || store_full(n))
            break;
        ++n;
    }
    finish_read(in, file, first, last);
}

void read_heidel(std::string_view name) {
    using namespace detdata;
    const std::string file = core::rtrim(name);
    std::ifstream in;
    if (!read_open(in, file))
        return;
    std::string line;
    if (!read_line(in, line)) {
        io_err("Readh1 ", file);
        return;
    }
    if (!store_has_room())
        return;
    const int first = nc + 1;
    int last = nc;
    int i = first;
    bool finished = false;
    while (!finished) {
        // Header block: "key=value" lines up to the "DATA" line.
        double unit = 1000.0;
        int count = kUnset, fyr = kUnset, lyr = kUnset;
        std::string key;
        bool chrono = false, data = false, any = false, bad = false;
        for (int hl = 1; hl <= 200; ++hl) {
            const std::string h = core::cut(line, 32);
            const std::string h4 = core::sub(h, 1, 4);
            any = any || !blank(h);
            const std::string where = core::pad(h, 32) + core::pad(key, 12) + core::fmt_i(ad(i), 8);
            if (h4 == "KeyC") {
                key = core::rtrim(core::sub(h, 9, 12));
            } else if (h.starts_with("DateBegin=")) {
                int v = 0;
                if (!core::try_int_field(h, 11, 6, v)) {
                    fail(EINVAL, "Readh2 ", where);
                    bad = true;
                    break;
                }
                fyr = v;
                if (count != kUnset)
                    lyr = fyr + count - 1;
            } else if (h.starts_with("DateEnd=")) {
                int v = 0;
                if (!core::try_int_field(h, 9, 6, v)) {
                    fail(EINVAL, "Readh3 ", h);
                    bad = true;
                    break;
                }
                lyr = v;
                if (count != kUnset)
                    fyr = lyr - count + 1;
            } else if (h4 == "Leng") {
                int v = 0;
                if (!core::try_int_field(h, 8, 4, v) || v < 0) {
                    fail(EINVAL, "Readh4 ", h);
                    bad = true;
                    break;
                }
                count = v;
                if (fyr == kUnset && lyr != kUnset)
                    fyr = lyr - count + 1;
                else if (lyr == kUnset && fyr != kUnset)
                    lyr = fyr + count - 1;
            } else if (h4 == "Unit") {
                unit = core::sub(h, 8, 4) == "100 " ? 100.0 : 1000.0;
            } else if (h.starts_with("DataFormat=")) {
                chrono = core::upper(h).find("CHRONO") != std::string::npos;
            } else if (h4 == "DATA") {
                data = true;
                break;
            }
            if (!read_line(in, line)) {
                // Blank lines after the last block end the file quietly.
                if (any || ios != -1)
                    io_err("Readh7 ", file);
                finished = true;
                break;
            }
        }
        if (finished)
            break;
        if (!bad && (!data || !single_values(line, chrono) || count == kUnset || fyr == kUnset)) {
            // Not a block of one value per ring (a mean curve, several values per ring) or not
            // placeable in years: passed over with a message.
            out_err("Heidelberg block not read " + core::pad(key, 12));
            bad = true;
        }
        if (bad) {
            if (!next_header(in, line, file))
                break;
            continue;
        }

        nam(i) = key;
        const int a = ad(i);
        bool cut = false; // a series cut to fit is the last one read
        const long cnt = rings_that_fit(file, i, count, cut);
        if (cnt < 0)
            break;
        finished = cut;
        bool ok = true;
        for (long j = 0; j < cnt; ++j) {
            const int k = static_cast<int>(j % 10);
            if (k == 0 && !read_line(in, line)) {
                io_err(cut ? "Readh5 " : "Readh6 ", file);
                finished = true;
                ok = false;
                break;
            }
            double v = 0.0;
            if (!core::try_real_field(line, 1 + 6 * k, 6, v)) {
                fail(EINVAL, cut ? "Readh5 " : "Readh6 ", file);
                ok = false;
                break;
            }
            x(a + static_cast<int>(j)) = v / unit;
        }
        if (!ok) {
            // The series is dropped; reading goes on with the next block.
            if (finished || !next_header(in, line, file))
                break;
            continue;
        }
        set_rings(i, fyr, cnt);
        last = i;
        if (store_full(i) || finished)
            break;
        ++i;
        if (!read_line(in, line)) {
            if (ios != -1)
                io_err("Readh8", file);
            break;
        }
    }
    finish_read(in, file, first, last);
}

void read_pith(std::string_view name, int first, int last) {
    using namespace detdata;
    if (first > last)
        return;
    auto defaults = [](int i) {
        pth(i) = fy(i) - 1;
        pthr(i) = 0.1;
    };
    const std::string stem = pith_stem(core::rtrim(name));
    std::string pfile = stem + "pth";
    if (!file_exists(pfile))
        pfile = stem + "PTH";
    std::ifstream in;
    if (!file_exists(pfile) || !read_open(in, pfile)) {
        for (int i = first; i <= last; ++i)
            defaults(i);
        return;
    }
    const std::string pname = core::pad(pfile, 60);
    std::string line;
    bool ended = false; // after a failed read the remaining series take the defaults
    for (int i = first; i <= last; ++i) {
        defaults(i);
        if (ended)
            continue;
        if (!read_line(in, line)) {
            io_err("Read1", name12(i) + pfile);
            ended = true;
            continue;
        }
        int year = 0;
        double dist = 0.0;
        if (!core::try_int_field(line, 11, 6, year) || !core::try_real_field(line, 17, 8, dist) ||
            !std::isfinite(10.0 * dist)) {
            fail(EINVAL, "Read1", name12(i) + pfile);
            continue;
        }
        const std::string l8 = core::sub(line, 1, 8);
        const std::string n8 = core::pad(nam(i), 8);
        if (l8 != n8 && !(n8[7] == '-' && l8.compare(0, 7, n8, 0, 7) == 0)) {
            out_err("7Pith " + core::pad(core::sub(line, 1, 10), 12) + " tree " + name12(i) + pname);
        } else if (year >= fy(i)) {
            out_err("8Pith after first ring " + name12(i) + pname);
        } else {
            pth(i) = year;
            // Below 0.01 cm the distance is the default 0.1 mm, so written distances read back.
            pthr(i) = std::max(dist, 0.01);
        }
    }
    in.close();
    for (int i = first; i <= last; ++i)
        pthr(i) *= 10.0; // cm to mm
}

void mdet_miss(int first, int last) {
    using namespace detdata;
    first = std::max(first, 1);
    last = std::min(last, nc);
    if (first > last)
        return;
    constexpr int kAxis = kYearCap; // years of the calendar axis and of the age axis
    int y0 = INT_MAX;
    for (int i = first; i <= last; ++i)
        if (yr(i) > 0)
            y0 = std::min(y0, fy(i));
    if (y0 == INT_MAX)
        return;
    auto age_row = [](int i, int year) {
        const long age = static_cast<long>(year) - pth(i) + 1;
        return (age < 1 || age > kAxis) ? 0 : static_cast<int>(age);
    };

    // Means of the measured rings by calendar year and by age.
    std::vector<double> ysum(kAxis + 1, 0.0), asum(kAxis + 1, 0.0);
    std::vector<int> ycnt(kAxis + 1, 0), acnt(kAxis + 1, 0);
    for (int i = first; i <= last; ++i) {
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1;
            if (xok(p) != 1)
                continue;
            const int year = fy(i) + j - 1;
            if (const int r = core::row(year, y0, kAxis)) {
                ysum[r] += x(p);
                ++ycnt[r];
            }
            if (const int r = age_row(i, year)) {
                asum[r] += x(p);
                ++acnt[r];
            }
        }
    }

    for (int i = first; i <= last; ++i) {
        bool any = false;
        double num = 0.0, den = 0.0;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1;
            if (xok(p) != 1) {
                any = true;
                continue;
            }
            if (const int r = age_row(i, fy(i) + j - 1)) {
                num += x(p);
                den += asum[r] / acnt[r];
            }
        }
        if (!any)
            continue;
        // Level of the series against the age curve; 1 without measured rings to tell it.
        double ratio = den > 0.0 ? num / den : 1.0;
        if (!std::isfinite(ratio))
            ratio = 1.0;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ad(i) + j - 1;
            if (xok(p) == 1)
                continue;
            const int year = fy(i) + j - 1;
            double est = 0.0;
            const int r = core::row(year, y0, kAxis);
            const int ra = age_row(i, year);
            if (r != 0 && ycnt[r] > 0)
                est = ratio * (ysum[r] / ycnt[r]);
            else if (ra != 0 && acnt[ra] > 0)
                est = ratio * (asum[ra] / acnt[ra]);
            x(p) = std::isfinite(est) ? est : 0.0;
        }
    }
}

} // namespace stand
