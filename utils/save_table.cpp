#include "utils/save_table.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/array.h"
#include "core/fields.h"
#include "core/fit_field.h"
#include "core/message.h"
#include "core/text.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace crcsutil::savetab {

namespace {

constexpr int kValueWidth = 6; // of a value's 7 columns: the first stays blank

// A header line (and, with an empty name, the summary line).
std::string head_line(int j, int first, int last, const std::string& name) {
    return core::fmt_i(j, 4) + core::fmt_i(first, 6) + core::fmt_i(last, 6) + "  " + core::pad(name, 20);
}

} // namespace

int write(std::string_view name, const std::vector<Head>& heads, int decimals,
          const std::function<double(int, int)>& value, const std::function<std::string()>& note) {
    const std::string file = core::rtrim(name);
    stand::OutFile out;
    if (!out.open(file, false, "Open"))
        return -1;
    const int n = static_cast<int>(heads.size());
    int lo = 100000, hi = -100000;
    for (int j = 1; j <= n; ++j) {
        const Head& h = heads[static_cast<std::size_t>(j - 1)];
        if (!out.put(head_line(j, h.first, h.last, h.name), "write1", file))
            return -1;
        lo = std::min(lo, h.first);
        hi = std::max(hi, h.last);
    }
    if (n == 0)
        lo = hi = 0;
    if (!out.put(head_line(n, lo, hi, ""), "write1", file))
        return -1;
    int rows = 0;
    // A value takes at most 6 of its 7 columns, so that a blank keeps it apart from the field
    // before it (-10.672 would run into its year). One too wide keeps them with fewer decimals
    // (or in E form, which reads back); one too wide even so (beyond 1E+99) is clamped to the
    // widest whole number the field holds with its point (a number without one reads as
    // thousandths). Both are counted and said.
    int fewer = 0, clamped = 0;
    if (n > 0) {
        for (int y = lo; y <= hi; ++y) {
            std::string row = core::fmt_i(y, 6);
            for (int j = 1; j <= n; ++j) {
                const double v = value(j, y);
                std::string cell = core::fmt_f(v, kValueWidth, decimals, core::Ovf::stars);
                if (cell.find('*') != std::string::npos) {
                    cell = core::fmt_fit(v, kValueWidth, decimals);
                    if (cell.find('*') == std::string::npos) {
                        ++fewer;
                    } else {
                        ++clamped;
                        cell = core::fmt_f(v > 0 ? 99999.0 : -9999.0, kValueWidth, 0);
                    }
                }
                row += " " + cell;
            }
            if (!out.put(row, "write2", file))
                return -1;
            ++rows;
        }
    }
    out.changed("values written with fewer decimals to fit their fields", fewer);
    out.changed("values clamped to fit their fields", clamped);
    if (const std::string text = note ? note() : std::string(); !text.empty())
        out.after_close(text);
    out.close("write2", file);
    return detdata::ios == 0 ? rows : -1;
}

bool read(std::string_view name, int max_series, int max_years, int decimals, Table& t) {
    const std::string file = core::rtrim(name);
    t = Table();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        detdata::ios = std::filesystem::exists(file, ec) ? EISDIR : ENOENT;
        core::io_error("Open", file, detdata::ios);
        return false;
    }
    std::ifstream in(file);
    if (!in.is_open()) {
        detdata::ios = errno != 0 ? errno : EACCES;
        core::io_error("Open", file, detdata::ios);
        return false;
    }
    auto fail = [&](std::string_view label) {
        if (detdata::ios == 0)
            detdata::ios = EINVAL;
        core::io_error(label, file, detdata::ios);
        return false;
    };

    std::string line;
    for (int pos = 1;; ++pos) {
        if (!stand::read_line(in, line))
            return fail("Read1");
        int j = 0;
        if (!core::try_int_field(line, 1, 4, j)) {
            detdata::ios = EINVAL;
            return fail("Read1");
        }
        if (j != pos && pos == 1) {
            // A blank first line, or one that heads no series 1, is no table: refused.
            detdata::ios = EINVAL;
            return fail("Read1");
        }
        if (j != pos)
            break; // the summary line
        Head h;
        if (!core::try_int_field(line, 5, 6, h.first) || !core::try_int_field(line, 11, 6, h.last) ||
            h.last < h.first) {
            detdata::ios = EINVAL;
            return fail("Read1");
        }
        h.name = core::rtrim(core::sub(line, 19, 20));
        t.heads.push_back(h);
    }

    const int n = static_cast<int>(t.heads.size());
    t.kept = std::min(n, max_series);
    int lo = 0, hi = -1;
    if (n > 0) {
        lo = t.heads[0].first;
        hi = t.heads[0].last;
        for (const Head& h : t.heads) {
            lo = std::min(lo, h.first);
            hi = std::max(hi, h.last);
        }
    }
    // Years kept of each kept series.
    core::Vec1<int> last(t.kept);
    for (int j = 1; j <= t.kept; ++j) {
        const Head& h = t.heads[static_cast<std::size_t>(j - 1)];
        int l = h.last;
        if (static_cast<long>(l) - h.first + 1 > max_years) {
            l = h.first + max_years - 1;
            ++t.capped;
        }
        last(j) = l;
    }
    t.values.resize(std::max(1, std::min(max_years, hi - lo + 1)), std::max(1, t.kept));
    for (int y = lo; y <= hi; ++y) {
        if (!stand::read_line(in, line))
            return fail("Read2");
        for (int j = 1; j <= t.kept; ++j) {
            const Head& h = t.heads[static_cast<std::size_t>(j - 1)];
            if (y < h.first || y > last(j))
                continue;
            double v = 0;
            if (!core::try_real_field(line, 7 + 7 * (j - 1), 7, v, decimals)) {
                detdata::ios = EINVAL;
                return fail("Read2");
            }
            t.values(y - h.first + 1, j) = v;
        }
    }
    for (int j = 1; j <= t.kept; ++j)
        t.heads[static_cast<std::size_t>(j - 1)].last = last(j);
    return true;
}

} // namespace crcsutil::savetab
