/*
 * Finds the missing and zero rings of raw data files, either to list them or to write them out as
 * ordinary rings. Both jobs empty the shared store, read a file into it and then reach rings by
 * series and ring number. The listing goes through the whole file list, while the save handles the
 * current file and changes the store's ring flags before writing.
 */
#include "reports/missing.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "reports/report_names.h"
#include "series/options.h"
#include "series/raw_read.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/sort.h"
#include "series/store.h"
#include "series/warn.h"

namespace rfigs {

void miss_report() {
    using namespace detdata;
    stand::OutFile out;
    const std::string fname = "missing.prn";
    if (!out.open(fname, false, "Open"))
        return;
    for (int f = 1; f <= nfil; ++f) {
        empty_store();
        stand::read_rft(cnam(f));
        const std::string file = core::pad(cnam(f), 60);
        for (int i = 1; i <= nc; ++i) {
            const int n = yr(i);
            core::Vec1<long long> v(std::max(n, 1));
            bool bad = false;
            for (int k = 1; k <= n; ++k) {
                // Rounding decides what counts as zero: 0.0004 becomes 0 and is reported, 0.0005
                // becomes 1 and is not.
                v(k) = core::nint(x(ring_pos(i, k)) * 1000.0);
                bad = bad || v(k) == 0 || xok(ring_pos(i, k)) != 1;
            }
            if (!bad)
                continue;
            const auto good = [&](int k) { return xok(ring_pos(i, k)) == 1 && v(k) > 0; };
            const std::string tail = core::pad(core::cut(nam(i), 8), 8) + "  " + file;
            int k = 1;
            for (int pass = 1; pass <= n; ++pass) {
                while (k <= n && xok(ring_pos(i, k)) == 1 && v(k) != 0)
                    ++k;
                if (k > n)
                    break;
                // e stops at the first good ring after k, or at n + 1 when the run reaches the
                // series end, so the run is rings k to e - 1. With fy 1850, k = 2 and e = 5, the
                // years are 1851-1853.
                int e = k + 1;
                while (e <= n && !good(e))
                    ++e;
                const bool zero = v(k) == 0;
                std::string line;
                if (e - k == 1) {
                    line = core::fmt_i(fy(i) + k - 1, 4);
                    line += zero ? "    zero ring  " : " missing ring  ";
                } else {
                    line = core::fmt_i(fy(i) + k - 1, 4) + "-" + core::fmt_i(fy(i) + e - 2, 4);
                    line += zero ? " are zero " : " missing  ";
                }
                if (!out.put(line + tail, "Write", fname))
                    return;
                k = e;
            }
        }
    }
    out.close("Write", fname);
}

std::string missing_name(std::string_view file, bool& heidel) {
    const std::string t = core::rtrim(file);
    const int dot = dot_in(t, 3, static_cast<int>(t.size()));
    heidel = dot > 0 && core::sub(t, dot + 1, 2) == "fn";
    const std::string ext = heidel ? "hei" : "mis";
    if (dot == 0)
        return t + "." + ext;
    // dot counts from 1, so the '.' itself is kept: in site.raw it is 5, leaving "site." before
    // the ending.
    return t.substr(0, static_cast<std::size_t>(dot)) + ext;
}

void save_missing() {
    using namespace detdata;
    if (cf < 1 || cf > nfil)
        return;
    const std::string file = core::rtrim(cnam(cf));
    empty_store();
    if (!stand::read_rft(file))
        return;
    tst = 1;
    stand::tree_sort();
    // With each ring flagged present, the writers put out the values held for missing rings as
    // ordinary ones.
    for (int p = 1; p <= pool_used(); ++p)
        xok(p) = 1;
    bool heidel = false;
    const std::string name = missing_name(file, heidel);
    // The name clash is tested first, so a refused file does not also bring up the replace
    // question.
    if (refuse_same(name, file) || !stand::may_replace(name, "(7) Save Missing rings (cf)"))
        return;
    if (heidel)
        write_noted(name, [](const std::string& f) { stand::write_heidel(f, detdata::x); });
    else
        write_noted(name, [](const std::string& f) { stand::write_raw(f, detdata::x); });
}

} // namespace rfigs
