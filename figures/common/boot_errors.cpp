/*
 * Loads one raw file into the shared store, detrends it three times in sequence, each pass filling
 * its own six chronology slots, then writes the slots as one table.
 */
#include "figures/common/boot_errors.h"

#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/boot.h"
#include "figures/common/study.h"
#include "series/options.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace study {

namespace {

constexpr int kMethods = 3;
constexpr int kIdt[kMethods] = {30, -67, -2};

} // namespace

bool boot_errors(std::string_view set, std::string_view path, int sfo) {
    using namespace detdata;
    const std::string file(path);
    if (!read_group(set, {std::string_view(file)}))
        return false;
    crcsutil::det_default();
    detdata::sfo = sfo;
    // The passes below reach slot 18 at most, but the report prints 24, so stale values would show
    // there.
    for (int s = 19; s <= 24; ++s)
        for (int r = 1; r <= kYearCap; ++r) {
            crn(r, s) = 0.0;
            num(r, s) = 0;
            okc(r, s) = 0;
        }
    for (int m = 1; m <= kMethods; ++m) {
        const int b = 6 * (m - 1) + 1;
        idt = kIdt[m - 1];
        // error_bands moves cf to b + 3, 4 after the first pass, so it is set anew each time.
        cf = b;
        stand::detrend();
        error_bands(b);
    }
    cf = 16;

    const std::string name40 = core::pad(file, 40).substr(0, 40);
    std::vector<std::string> out{name40 + "Bootstrap Errors ",
                                 "30-year 67% Spline RCS method SARCS Method",
                                 "",
                                 name40 + "30-year smoothed indices",
                                 "30-year",
                                 ""};
    // Slot 1 alone sets the rows and years; the other slots are read at the same row index.
    for (int i = 1; i <= cyr(1); ++i) {
        std::string l =
            core::fmt_i(cfy(1) + i - 1, 4, core::Ovf::stars) + core::fmt_i(num(i, 1), 5, core::Ovf::stars);
        for (int s = 1; s <= 24; ++s)
            l += core::fmt_f(crn(i, s), 7, 3, core::Ovf::stars);
        out.push_back(l);
    }
    write_lines("zzz.prn", out);
    return true;
}

} // namespace study
