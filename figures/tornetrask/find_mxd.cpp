#include "figures/tornetrask/find_mxd.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "engine/stats.h"
#include "figures/common/study.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/store.h"

namespace vantle {

namespace {

using namespace detdata;

constexpr const char* kReport = "zzz.prn";
constexpr const char* kSetA = "../../treerings/morvane/vax_raw/Raw2/faindexra.raw";
constexpr const char* kSetB = "../../treerings/morvane/vax_raw/Extra/turku.raw";

// Whether the file is one that can be opened and read (not a folder, nor closed to us).
bool readable(const char* path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return false;
    std::ifstream in(path, std::ios::binary);
    char c = 0;
    return in.is_open() && (in.get(c) || in.eof());
}

// Appends a set's series. A readable file that gives no series is an empty set (the reader has
// said why); a missing file, or one that cannot be read, ends the study.
bool read_set(const char* path) {
    if (stand::read_rft(path) || readable(path))
        return true;
    study::data_missing();
    return false;
}

std::string name8(const std::string& name) { return core::pad(core::cut(name, 8), 8); }

} // namespace

void find_mxd() {
    study::set_path(1, kSetA);
    study::set_path(2, kSetB);
    study::set_label(1, "Tornetrask Vantle");
    study::set_label(2, "Tornetrask Ulvo");
    study::spline_options(30);
    study::empty_store();
    if (!read_set(kSetA))
        return;
    const int na = nc;
    if (!read_set(kSetB))
        return;
    cf = 1;
    idt = 30;
    stand::detrend();
    find_list(na);
}

void find_list(int na) {
    // Missing rings counted up to each pool position: a pair without any in its common years
    // is correlated over all of them.
    const int rings = pool_used();
    core::Vec1<int> before(rings + 1); // before(p): missing rings at positions 1..p-1
    for (int p = 1; p <= rings; ++p)
        before(p + 1) = before(p) + (xok(p) == 1 ? 0 : 1);
    auto gaps = [&](int from, int n) { return before(from + n) - before(from); };

    std::vector<std::string> lines;
    auto put = [&](std::string line) { lines.push_back(std::move(line)); };
    int longest = 0;
    for (int i = 1; i <= nc; ++i)
        longest = std::max(longest, yr(i));
    core::Vec1<int> both(std::max(longest, 1));
    for (int b = na + 1; b <= nc; ++b) {
        put(name8(nam(b)));
        for (int a = 1; a <= na; ++a) {
            const int first = std::max(fy(a), fy(b)), last = std::min(ly(a), ly(b));
            if (last - first <= yr(a) / 2)
                continue;
            const int n = last - first + 1;
            const int pa = ad(a) + first - fy(a), pb = ad(b) + first - fy(b);
            const core::Span1<const double> xb(dx, pb, n), xa(dx, pa, n);
            double r = 0.0;
            if (gaps(pa, n) == 0 && gaps(pb, n) == 0) {
                if (n < 5)
                    continue;
                stand::cov(xb, xa, n, r);
            } else {
                int m = 0;
                for (int j = 1; j <= n; ++j) {
                    both(j) = xok(pa + j - 1) == 1 && xok(pb + j - 1) == 1 ? 1 : 0;
                    m += both(j);
                }
                if (m < 5)
                    continue;
                int flag = 0;
                stand::covmiss(xb, xa, core::Span1<const int>(both, 1, n), n, r, flag);
            }
            if (r > 0.7)
                put(std::string(10, ' ') + name8(nam(a)) + "  " + core::fmt_i(first, 5) +
                    core::fmt_i(last, 5) + core::fmt_i(n, 5) + core::fmt_f(r, 7, 2));
        }
    }
    study::write_lines(kReport, lines);
}

} // namespace vantle
