#include "crossdater/readers.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "crossdater/files.h"
#include "crossdater/screen.h"
#include "crossdater/store.h"

namespace vimoutil {

namespace {

using vimodata::cf;
using vimodata::cnam;

constexpr int kMissingYear = 9990; // index files: a year without data

// The list entry's file name without trailing blanks.
std::string entry_name() { return core::rtrim(cnam(cf)); }

// Refusal of a file that does not fit: its name, what is too large and the limit.
void too_large(const std::string& what, const std::string& file, int limit) {
    out_err(what + " in " + file + ", max=" + core::fmt_i(limit, 7));
}

// A failed read: the error box with the given status and label.
void read_failed(int status, std::string_view label, const std::string& file) {
    vimodata::ios = status;
    io_err(label, file);
}

// Series of a file gathered before they replace the cores, so a refused file leaves the store
// as it was.
struct Staged {
    std::vector<std::string> ids;
    core::Vec1<int> first{vimodata::kSlots}, count{vimodata::kSlots}; // of series i at i
    core::Vec1<double> widths{vimodata::kPool}; // all series one after another, mm: 1 .. rings
    int rings = 0;
    std::string file;

    int series() const { return static_cast<int>(ids.size()); }
    // Slots the cores may take: the chronology of each list entry and the two working copies
    // follow them.
    static int slot_room() { return vimodata::kSlots - 2 - std::max(vimodata::nfil, 0); }

    // Room for one more series of n widths; shown and false when the file does not fit.
    bool room_for(long n) const {
        if (series() + 1 > slot_room()) {
            too_large("Too many series", file, slot_room());
            return false;
        }
        if (rings + n > vimodata::kPool) {
            too_large("Too many rings", file, vimodata::kPool);
            return false;
        }
        return true;
    }
    void add(const std::string& id, int fy, int n) {
        ids.push_back(core::pad(id, vimodata::kId));
        first(series()) = fy;
        count(series()) = n;
    }
    // Appends one width; room_for has made room for it.
    void push(double w) { widths(++rings) = w; }

    // The series replace the cores; missing rings are flagged and estimated.
    void commit() const {
        using namespace vimodata;
        nc = series();
        ad(1) = 1;
        for (int i = 1; i <= nc; ++i) {
            nam(i) = ids[static_cast<std::size_t>(i - 1)];
            fy(i) = first(i);
            yr(i) = count(i);
            ly(i) = fy(i) + yr(i) - 1;
            ad(i + 1) = ad(i) + yr(i);
        }
        bool missing = false;
        for (int p = 1; p <= rings; ++p) {
            x(p) = widths(p);
            xok(p) = widths(p) >= 0.0 ? 1 : 0;
            missing = missing || xok(p) == 0;
        }
        if (missing)
            mdet_miss(1, nc);
    }
};

// Reads lines up to the first one that is not blank; false (ios set) at the end of the file or
// on a read error. `lines` counts every line read.
bool next_nonblank(std::ifstream& in, std::string& line, int& lines) {
    while (read_line(in, line)) {
        ++lines;
        if (!blank(line))
            return true;
    }
    return false;
}

// Opens the current file and reads past its rfhead(cf) header lines to the first line that is not
// blank (`line`); false, reported, when the file fails to open, a header fails to read (`header`
// labels the message) or no data line follows.
bool open_at_data(std::ifstream& in, const std::string& file, const char* header, std::string& line) {
    using namespace vimodata;
    if (!read_open(in, file))
        return false;
    for (int h = 1; h <= rfhead(cf); ++h) {
        if (!read_line(in, line)) {
            io_err(header, file);
            return false;
        }
    }
    int lines = 0;
    if (!next_nonblank(in, line, lines)) {
        io_err("Read2", file);
        return false;
    }
    return true;
}

// Smallest multiple of 10 above y.
int next_decade(int y) {
    const int d = y >= 0 ? y / 10 : -((-y + 9) / 10); // floor(y / 10)
    return 10 * d + 10;
}
// Largest multiple of 10 not above y.
int decade_of(int y) { return next_decade(y) - 10; }

// ---- Tucson decadal layout: id in columns 1-8, year in 9-12, ten 6-column values from 13.

struct TucsonLine {
    std::string id; // columns 1-8
    int year = 0;   // columns 9-12 as written
    std::array<int, 10> v{};
    std::array<bool, 10> set{}; // the field is not blank
};

bool parse_tucson(std::string_view line, TucsonLine& t) {
    t.id = core::sub(line, 1, 8);
    if (!core::try_int_field(line, 9, 4, t.year))
        return false;
    for (std::size_t k = 0; k < 10; ++k) {
        const int col = 13 + 6 * static_cast<int>(k);
        if (!core::try_int_field(line, col, 6, t.v[k]))
            return false;
        t.set[k] = !core::blank_field(line, col, 6);
    }
    return true;
}

// Whether the first line of a Tucson raw series: its length fits the values of its first decade.
bool tucson_raw_line(const std::string& line) {
    const int len = static_cast<int>(line.size());
    int y = 0, d = 0;
    if (!core::try_int_field(line, 9, 4, y) || !core::try_int_field(line, 12, 1, d))
        return false;
    if (d != 0 && (y < 0 || (y > 999 && line[7] == '-')))
        d = 10 - d;
    TucsonLine t;
    return len == 72 - 6 * d && parse_tucson(line, t);
}

// Whether a Tucson index line: a 4-column year after 6 columns, then ten pairs of 4 + 3 columns.
bool tucson_index_line(const std::string& line) {
    int v = 0;
    if (!core::try_int_field(line, 7, 4, v))
        return false;
    for (int k = 0; k < 10; ++k)
        if (!core::try_int_field(line, 11 + 7 * k, 4, v) || !core::try_int_field(line, 15 + 7 * k, 3, v))
            return false;
    return true;
}

// ---- compact layout

// Value layout "(nFw.d)": n values per line, w columns each, d implied decimals.
struct Layout {
    int per = 0, width = 0, decimals = 0;
};

bool parse_layout(const std::string& text, Layout& f) {
    const std::string t = core::trim(text);
    if (t.size() < 4 || t.front() != '(' || t.back() != ')')
        return false;
    const std::string body = t.substr(1, t.size() - 2);
    const auto fpos = body.find_first_of("Ff");
    if (fpos == std::string::npos)
        return false;
    const std::string w = body.substr(fpos + 1);
    const auto dot = w.find('.');
    if (!core::parse_int(body.substr(0, fpos), f.per) || !core::parse_int(w.substr(0, dot), f.width))
        return false;
    f.decimals = 0;
    if (dot != std::string::npos && !core::parse_int(w.substr(dot + 1), f.decimals))
        return false;
    return f.per >= 1 && f.width >= 1 && f.width <= 30 && f.decimals >= 0 && f.decimals <= 9;
}

// ---- Heidelberg layout

constexpr int kUnset = -999999; // a date not yet known

// Reads up to the next line beginning "HEAD", starting with the current one; false at the end
// of the file (ios -1) or on a read error.
bool next_header(std::ifstream& in, std::string& line) {
    while (core::sub(line, 1, 4) != "HEAD")
        if (!read_line(in, line))
            return false;
    return true;
}

// Whether a block's "DATA" line and format say one value per ring.
bool single_values(const std::string& data_line, bool chrono) {
    if (chrono)
        return false;
    const std::string kind = core::upper(core::trim(core::sub(data_line, 6, 30)));
    return kind.empty() || kind == "TREE" || kind == "SINGLE";
}

} // namespace

void find_rftyp() {
    using namespace vimodata;
    rftype(cf) = 5;
    rfhead(cf) = 0;
    const std::string file = entry_name();
    std::ifstream in;
    if (!open_in(in, file, "Open"))
        return;
    std::string line;
    int lines = 0;
    if (!next_nonblank(in, line, lines)) {
        io_err("Read", file);
        return;
    }
    line = core::rtrim(core::cut(line, 85));
    if (core::sub(line, 1, 7) == "HEADER:") {
        rftype(cf) = 1;
        return;
    }
    if (core::sub(line, 72, 1) == "(" && core::sub(line, 79, 1) == ")") {
        rftype(cf) = 2;
        return;
    }
    for (int examined = 1; examined <= 4; ++examined) {
        const int len = static_cast<int>(line.size());
        if (len >= 80 && tucson_index_line(line)) {
            rftype(cf) = 4;
            rfhead(cf) = lines - 1;
            return;
        }
        if (len >= 18 && len <= 79 && tucson_raw_line(line)) {
            rftype(cf) = 3;
            rfhead(cf) = lines - 1;
            return;
        }
        if (examined == 4 || !next_nonblank(in, line, lines)) {
            if (ios != -1 && ios != 0)
                io_err("Read", file);
            return;
        }
        line = core::rtrim(core::cut(line, 85));
    }
}

bool read_raw() {
    using namespace vimodata;
    Staged st;
    st.file = entry_name();
    const std::string& file = st.file;
    std::ifstream in;
    std::string line;
    if (!open_at_data(in, file, "Read Headers ", line))
        return false;
    TucsonLine t;
    if (!parse_tucson(line, t)) {
        read_failed(EINVAL, "Read2", file);
        return false;
    }

    // Values of the series in hand by buffer position: position j is year first + j - 1.
    core::Vec1<int> buf(kLineBuf);
    // The ten values of a line into buf(p .. p + 9).
    auto put = [&buf](const TucsonLine& l, int p) {
        for (int k = 1; k <= 10; ++k)
            buf(p + k - 1) = l.v[static_cast<std::size_t>(k - 1)];
    };
    std::string id = t.id;
    int first = id[7] == '-' ? -t.year : t.year;
    TucsonLine last = t; // the series' last line, its first value at buffer position lastp
    int lastp = 1;
    put(t, 1);
    while (true) {
        int p = next_decade(first) - first + 1;
        bool ended = false;
        TucsonLine l;
        while (true) {
            if (!read_line(in, line)) {
                if (ios != -1) {
                    io_err("Read2", file);
                    return false;
                }
                ended = true;
                break;
            }
            if (core::blank_field(line, 1, 8)) {
                ended = true;
                break;
            }
            if (!parse_tucson(line, l)) {
                read_failed(EINVAL, "Read2", file + " " + core::rtrim(core::sub(line, 1, 12)));
                return false;
            }
            std::string next_id = id;
            if (l.id != id) {
                std::string signed_id = l.id;
                signed_id[7] = '-';
                if (signed_id != id)
                    break;
                next_id[7] = l.id[7]; // the sign of years -1000 and below has been left behind
            }
            const int y = next_id[7] == '-' ? -l.year : l.year;
            if (y != first + p - 1)
                break;
            if (p + 9 > kLineBuf) {
                too_large("Series too long", file, kLineBuf);
                return false;
            }
            id = next_id;
            put(l, p);
            last = l;
            lastp = p;
            p += 10;
        }

        // End marker: -9999 (0.001 mm) or 999 (0.01 mm) on the series' last line.
        int n = -1;
        double unit = 100.0;
        for (int j = 10; j >= 1; --j) {
            const int v = last.v[static_cast<std::size_t>(j - 1)];
            if (v == -9999 || v == 999) {
                n = lastp + j - 2;
                unit = v == -9999 ? 1000.0 : 100.0;
                break;
            }
        }
        if (n < 0) {
            // Without a marker the series ends at its last value, taken in 0.01 mm.
            n = lastp - 1;
            for (int j = 10; j >= 1; --j) {
                if (last.set[static_cast<std::size_t>(j - 1)]) {
                    n = lastp + j - 1;
                    break;
                }
            }
            out_err("No end marker, series ends at its last value " + core::rtrim(id) + " " + file);
        }
        if (!st.room_for(n))
            return false;
        if (id[7] == '-')
            id[7] = ' '; // the year's sign, not part of the id
        st.add(id, first, n);
        for (int j = 1; j <= n; ++j)
            st.push(buf(j) / unit);
        if (ended)
            break;
        // The line that began the next series is its first line.
        id = l.id;
        first = id[7] == '-' ? -l.year : l.year;
        buf.fill(0);
        put(l, 1);
        last = l;
        lastp = 1;
    }
    st.commit();
    return true;
}

bool read_heidel() {
    using namespace vimodata;
    Staged st;
    st.file = entry_name();
    const std::string& file = st.file;
    std::ifstream in;
    if (!read_open(in, file))
        return false;
    std::string line;
    int lines = 0;
    if (!next_nonblank(in, line, lines)) {
        io_err("Read1 ", file);
        return false;
    }
    bool finished = false;
    while (!finished) {
        // Key lines up to the "DATA" line.
        int divisor = 0, count = kUnset, first = kUnset, lastyear = kUnset;
        bool chrono = false, data = false, keys = false;
        std::string key(kId, ' ');
        for (int k = 1; k <= 200; ++k) {
            const std::string h4 = core::sub(line, 1, 4);
            auto number = [&](int col, int width, int& out) {
                if (core::try_int_field(line, col, width, out))
                    return true;
                read_failed(EINVAL, "Read ", line);
                return false;
            };
            if (h4 == "KeyC") {
                key = core::sub(line, 9, 8);
                keys = true;
            } else if (h4 == "Date") {
                int v = 0;
                if (line.starts_with("DateBegin=")) {
                    if (!number(11, 6, v))
                        return false;
                    first = v;
                    lastyear = count != kUnset ? first + count - 1 : kUnset;
                    keys = true;
                } else if (line.starts_with("DateEnd=")) {
                    if (!number(9, 6, v))
                        return false;
                    lastyear = v;
                    first = count != kUnset ? lastyear - count + 1 : kUnset;
                    keys = true;
                }
            } else if (h4 == "Leng") {
                int v = 0;
                if (!number(8, 4, v))
                    return false;
                count = v;
                if (first == kUnset && lastyear != kUnset)
                    first = lastyear - count + 1;
                else if (first != kUnset)
                    lastyear = first + count - 1;
                keys = true;
            } else if (h4 == "Unit") {
                const std::string u = core::sub(line, 8, 4);
                divisor = u == "1000" ? 1000 : (u == "100 " ? 100 : divisor);
            } else if (line.starts_with("DataFormat=")) {
                chrono = core::upper(line).find("CHRONO") != std::string::npos;
            } else if (h4 == "DATA") {
                data = true;
                break;
            }
            if (!read_line(in, line)) {
                if (ios != -1) {
                    io_err("Read3 ", file);
                    return false;
                }
                // The end of the file among key lines ends the file; a block cut short is named.
                if (keys)
                    out_err("Heidelberg block skipped, no DATA line: " + core::rtrim(key) + " " + file);
                finished = true;
                break;
            }
        }
        if (finished)
            break;
        if (!data) {
            out_err("No DATA line in Heidelberg block " + core::rtrim(key) + " " + file);
            return false;
        }
        if (!single_values(line, chrono) || count == kUnset || count < 0 || first == kUnset) {
            out_err("Heidelberg block skipped, not one value per ring: " + core::rtrim(key) + " " + file);
            if (!next_header(in, line)) {
                if (ios != -1) {
                    io_err("Read4", file);
                    return false;
                }
                break;
            }
            continue;
        }
        if (st.series() + 1 > kHeidel) {
            too_large("Too many Heidelberg series", file, kHeidel);
            return false;
        }
        if (!st.room_for(count))
            return false;

        // Values, 10 per line in 6 columns.
        const int from = st.rings + 1;
        double sum = 0.0;
        for (int j = 0; j < count; ++j) {
            const int k = j % 10;
            if (k == 0 && !read_line(in, line)) {
                io_err("Read2 ", file);
                return false;
            }
            double v = 0.0;
            if (!core::try_real_field(line, 1 + 6 * k, 6, v) || !std::isfinite(v)) {
                read_failed(EINVAL, "Read2 ", file);
                return false;
            }
            st.push(v);
            sum += v;
        }
        if (divisor == 0)
            divisor = count > 0 && sum / count > 300.0 ? 1000 : 100;
        for (int p = from; p <= st.rings; ++p)
            st.widths(p) /= divisor;
        st.add(key, first, count);

        if (!read_line(in, line)) {
            if (ios != -1) {
                io_err("Read4", file);
                return false;
            }
            break;
        }
    }
    st.commit();
    return true;
}

bool read_compact() {
    using namespace vimodata;
    Staged st;
    st.file = entry_name();
    const std::string& file = st.file;
    std::ifstream in;
    if (!exists(file)) {
        read_open(in, file); // the missing file is reported
        return false;
    }
    if (!open_in(in, file, "open"))
        return false;
    std::string line;
    int lines = 0;
    bool started = false;
    while (true) {
        const bool got = started ? read_line(in, line) : next_nonblank(in, line, lines);
        started = true;
        if (!got) {
            if (ios != -1) {
                io_err("Read c1", file);
                return false;
            }
            break;
        }
        if (core::blank_field(line, 22, 8))
            break;
        int count = 0, first = 0, e = 0;
        Layout f;
        const std::string layout = core::sub(line, 72, 8);
        if (!core::try_int_field(line, 2, 7, count) || !core::try_int_field(line, 11, 8, first) ||
            !core::try_int_field(line, 69, 3, e) || count < 0 || !parse_layout(layout, f)) {
            read_failed(EINVAL, "Read c1", file);
            return false;
        }
        if (!st.room_for(count))
            return false;
        const std::string id = core::sub(line, 22, kId);
        // Units: 10^e mm; without an exponent 0.001 mm for 4-column fields, else 0.01 mm.
        const double scale = e != 0 ? std::pow(10.0, std::abs(e)) : (layout[4] == '4' ? 1000.0 : 100.0);
        const bool divide = e <= 0;
        for (int j = 0; j < count; ++j) {
            const int k = j % f.per;
            if (k == 0 && !read_line(in, line)) {
                io_err("Read c2", file);
                return false;
            }
            double v = 0.0;
            if (!core::try_real_field(line, 1 + k * f.width, f.width, v, f.decimals)) {
                read_failed(EINVAL, "Read c2", file);
                return false;
            }
            v = divide ? v / scale : v * scale;
            if (!std::isfinite(v)) {
                read_failed(ERANGE, "Read c2", file);
                return false;
            }
            st.push(v);
        }
        st.add(id, first, count);
    }
    st.commit();
    return true;
}

bool read_ind() {
    using namespace vimodata;
    const std::string file = entry_name();
    std::ifstream in;
    std::string line;
    if (!open_at_data(in, file, "Read1", line))
        return false;
    // Values (file units) and depths by row, row 1 the first year.
    core::Vec1<int> value(kYears), depth(kYears); // year first + j - 1 at j
    int rows = 0;
    auto pairs = [&](const std::string& l, int from, const char* label) {
        for (int k = from; k <= 10; ++k) {
            int v = 0, d = 0;
            if (!core::try_int_field(l, 11 + 7 * (k - 1), 4, v) ||
                !core::try_int_field(l, 15 + 7 * (k - 1), 3, d)) {
                read_failed(EINVAL, label, file);
                return false;
            }
            if (rows >= kYears) {
                too_large("Chronology too long", file, kYears);
                return false;
            }
            ++rows;
            value(rows) = v;
            depth(rows) = d;
        }
        return true;
    };
    int first = 0;
    if (!core::try_int_field(line, 7, 4, first)) {
        read_failed(EINVAL, "Read2", file);
        return false;
    }
    if (core::sub(line, 6, 1) == "-")
        first = -first;
    if (!pairs(line, first - decade_of(first) + 1, "Read2"))
        return false;
    while (true) {
        if (!read_line(in, line)) {
            if (ios != -1) {
                io_err("Read3", file);
                return false;
            }
            break;
        }
        if (blank(line))
            break; // the chronology ends at a blank line
        if (!pairs(line, 1, "Read3"))
            return false;
    }
    // Trailing years marked 9990 (at most the last 11 rows) are not part of the chronology.
    const int stop = std::max(rows - 11, 0);
    while (rows > stop && value(rows) == kMissingYear)
        --rows;

    const int c = cf;
    for (int j = 1; j <= kYears; ++j) {
        crn(j, c) = 0.0;
        num(j, c) = 0;
    }
    for (int j = 1; j <= rows; ++j) {
        if (value(j) == kMissingYear) {
            crn(j, c) = 1.0;
            num(j, c) = 0;
        } else {
            crn(j, c) = value(j) / 1000.0;
            num(j, c) = depth(j);
        }
    }
    cfy(c) = first;
    cyr(c) = rows;
    cly(c) = first + rows - 1;
    return true;
}

void mdet_miss(int first, int last) {
    using namespace vimodata;
    first = std::max(first, 1);
    last = std::min(last, kSlots);
    if (first > last)
        return;
    int y0 = fy(first), y1 = ly(first), m = 0;
    for (int i = first; i <= last; ++i) {
        y0 = std::min(y0, fy(i));
        y1 = std::max(y1, ly(i));
        m = std::max(m, yr(i));
    }
    if (m == 0)
        return;
    // Means of the measured rings by calendar year (C) and by ring number (R).
    const int years = y1 - y0 + 1;
    core::Vec1<double> csum(years), rsum(m); // year y0 + t - 1 at t; ring number j at j
    core::Vec1<int> ccnt(years), rcnt(m);
    for (int i = first; i <= last; ++i) {
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ring_pos(i, j);
            if (xok(p) != 1)
                continue;
            const int t = fy(i) + j - 1 - y0 + 1;
            csum(t) += x(p);
            ++ccnt(t);
            rsum(j) += x(p);
            ++rcnt(j);
        }
    }
    auto mean = [](double s, int n) { return n > 0 ? s / n : 0.0; };
    for (int i = first; i <= last; ++i) {
        bool any = false;
        double own = 0.0, curve = 0.0;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ring_pos(i, j);
            if (xok(p) == 1) {
                own += x(p);
                curve += mean(rsum(j), rcnt(j));
            } else {
                any = true;
            }
        }
        if (!any)
            continue;
        const double f = curve > 0.0 ? own / curve : 1.0;
        for (int j = 1; j <= yr(i); ++j) {
            const int p = ring_pos(i, j);
            if (xok(p) == 1)
                continue;
            const int t = fy(i) + j - 1 - y0 + 1;
            x(p) = mean(csum(t), ccnt(t)) * f;
        }
    }
}

} // namespace vimoutil
