// The TTHH chronology variants and their two studies: the report "zzz.prn" with the mean-adjusted
// chronology (slot 50), and the signal-free chronologies matched to their negative-exponential
// partners with the 20th-century weighted chronology (slot 51) and "crns.crn".
//
// "zzz.prn": 18 lines (4I6) slot, first year, last year, length; an empty line; one line per
// position of slot 1 (I4,18F6.3) slot 1's year and the 18 values at that position; an empty
// line; the same rows (I4,18I6) with the counts; 10 lines (2I7) slot and its total count. A slot
// that begins later than slot 1 shows its own year cfy + i - 1 in row i (the spans block dates
// the columns).
#include <string>
#include <vector>

#include "core/array.h"
#include "core/fields.h"
#include "engine/detrend.h"
#include "figures/common/study.h"
#include "figures/scand/scand_data.h"
#include "figures/scand/tthh/common.h"
#include "figures/scand/tthh/tthh.h"
#include "series/crn_write.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/options_file.h"

namespace scand {

namespace {

using namespace detdata;
using core::Ovf;

constexpr int kVariantsVariants = 18;
constexpr int kVariantsSmooth = 20;
constexpr int kVariantsNonResponders = 11;
constexpr int kCurveHorizontal = 5;

// The weights of the horizontal-fit slot h and the sloping-fit slot s: their ring counts over
// 1900-1975 over the sum of both; false when both are 0.
bool weights(int h, int s, double& wh, double& ws) {
    const long long a = tthh::counts_in(h, 1900, 1975), b = tthh::counts_in(s, 1900, 1975);
    if (a + b == 0)
        return false;
    wh = static_cast<double>(a) / static_cast<double>(a + b);
    ws = static_cast<double>(b) / static_cast<double>(a + b);
    return true;
}

std::vector<std::string> report() {
    std::vector<std::string> lines;
    for (int k = 1; k <= kVariantsVariants; ++k)
        lines.push_back(core::fmt_i(k, 6, Ovf::stars) + core::fmt_i(cfy(k), 6, Ovf::stars) +
                        core::fmt_i(cly(k), 6, Ovf::stars) + core::fmt_i(cyr(k), 6, Ovf::stars));
    lines.emplace_back();
    const int n = std::min(cyr(1), kYearCap);
    for (int i = 1; i <= n; ++i) {
        std::string l = core::fmt_i(cfy(1) + i - 1, 4, Ovf::stars);
        for (int k = 1; k <= kVariantsVariants; ++k)
            l += core::fmt_f(crn(i, k), 6, 3, Ovf::stars);
        lines.push_back(l);
    }
    lines.emplace_back();
    for (int i = 1; i <= n; ++i) {
        std::string l = core::fmt_i(cfy(1) + i - 1, 4, Ovf::stars);
        for (int k = 1; k <= kVariantsVariants; ++k)
            l += core::fmt_i(num(i, k), 6, Ovf::stars);
        lines.push_back(l);
    }
    for (int k = 1; k <= 10; ++k) {
        long long total = 0;
        for (int i = 1; i <= std::min(cyr(k), kYearCap); ++i)
            total += num(i, k);
        lines.push_back(core::fmt_i(k, 7, Ovf::stars) + core::fmt_i(total, 7, Ovf::stars));
    }
    return lines;
}

void smooth_all() {
    for (int k = 1; k <= kVariantsVariants; ++k)
        study::smooth_slot(k, k, kVariantsSmooth);
}

} // namespace

bool ttexample4a(int k) {
    data.tthh_ready = TthhReady::none;
    crcsutil::det_default();
    idt = 2;
    nc = 0;
    const bool all = k == 1 || k == 2;
    study::set_path(27, k == 2 ? tthh::kCores : tthh::kMeanTrees);
    study::set_path(40, all ? "Using All Trees" : "Excluding non-responders");
    if (!tthh::read_set(core::rtrim(cnam(27))))
        return false;
    if (!all) {
        if (nc <= kVariantsNonResponders) {
            stand::out_err("The TTHH mean-tree file holds 11 series or fewer: none is left");
            return false;
        }
        nc -= kVariantsNonResponders;
    }

    // Signal-free run into slot 4; its indices kept in qx.
    sfo = 2;
    cf = 4;
    stand::detrend();
    core::Vec1<int> h2(nc), h1(nc), old(nc); // per series: horizontal fit in each run, original tree
    for (int i = 1; i <= nc; ++i)
        h2(i) = jdt(i) == kCurveHorizontal;
    for (int p = 1; p < ad(nc + 1); ++p)
        qx(p) = dx(p);

    // Run without signal-free into slot 1.
    cf = 1;
    sfo = 1;
    stand::detrend();
    for (int i = 1; i <= nc; ++i) {
        h1(i) = jdt(i) == kCurveHorizontal;
        old(i) = tthh::original(i);
    }

    // The groups: which series of a run's fit (fit 1 horizontal, 2 sloping, 0 both) and origin
    // (1 update, 2 original, 0 both).
    struct Group {
        int slot;
        bool signal_free;
        int fit, origin;
    };
    constexpr Group kGroups[] = {
        {2, false, 1, 0},  {3, false, 2, 0},  {5, true, 1, 0},  {6, true, 2, 0},
        {7, false, 0, 1},  {8, false, 1, 1},  {9, false, 2, 1}, {10, false, 0, 2},
        {11, false, 1, 2}, {12, false, 2, 2}, {13, true, 0, 1}, {14, true, 1, 1},
        {15, true, 2, 1},  {16, true, 0, 2},  {17, true, 1, 2}, {18, true, 2, 2},
    };
    const core::Span1<const double> without_sf(dx, 1, ad(nc + 1) - 1), with_sf(qx, 1, ad(nc + 1) - 1);
    for (const Group& g : kGroups) {
        std::vector<int> members;
        for (int i = 1; i <= nc; ++i) {
            const bool horizontal = (g.signal_free ? h2(i) : h1(i)) == 1;
            if ((g.fit == 1 && !horizontal) || (g.fit == 2 && horizontal))
                continue;
            if ((g.origin == 1 && old(i) == 1) || (g.origin == 2 && old(i) == 0))
                continue;
            members.push_back(i);
        }
        study::group_mean(g.signal_free ? with_sf : without_sf, members, study::By::Year, g.slot);
    }
    cf = 1;
    return true;
}

void ttexample4(int k) {
    if (!ttexample4a(k))
        return;
    study::write_lines("zzz.prn", report());
    smooth_all();
    double wh = 0.0, ws = 0.0;
    const bool weighted = weights(2, 3, wh, ws);
    for (int p = 1; p <= std::min(cyr(1), kYearCap); ++p) {
        const int year = cfy(1) + p - 1;
        crn(p, 50) = year < 1900 || !weighted ? crn(p, 1) : wh * tthh::at(2, year) + ws * tthh::at(3, year);
    }
    cf = 1;
    data.tthh_ready = TthhReady::variants4;
}

void ttexample(int k) {
    if (!ttexample4a(k))
        return;
    smooth_all();
    double wh = 0.0, ws = 0.0;
    const bool weighted = weights(5, 6, wh, ws);
    const int n = std::min(cyr(4), kYearCap);
    for (int p = 1; p <= n; ++p) {
        const int year = cfy(4) + p - 1;
        const double group = wh * tthh::at(5, year) + ws * tthh::at(6, year);
        crn(p, 51) = year < 1900 || !weighted ? 1.0 : crn(p, 4) != 0.0 ? group / crn(p, 4) : 0.0;
        num(p, 51) = num(p, 4);
        okc(p, 51) = okc(p, 4);
    }
    cfy(51) = cfy(4);
    cly(51) = cly(4);
    cyr(51) = cyr(4);

    constexpr int kPairs[][2] = {{2, 5}, {3, 6}, {7, 13}, {10, 16}, {1, 4}};
    for (const auto& pq : kPairs)
        tthh::match_window(pq[0], pq[1]);
    for (int p = 1; p <= n; ++p)
        crn(p, 51) *= crn(p, 4);

    struct Out {
        int slot;
        const char* label;
    };
    constexpr Out kOut[] = {{1, "NEXP TTHH"},     {2, "Horiz TTHH"},    {3, "Sloping TTHH"},
                            {4, "Sig-free TTHH"}, {7, "NEXP new TTHH"}, {10, "NEXP old TTHH"}};
    for (const Out& o : kOut) {
        cf = o.slot;
        study::set_label(o.slot, o.label);
        append = o.slot == 1 ? 0 : 1;
        stand::write_index("crns.crn");
    }
    study::set_label(4, "TTHHsf");
    study::set_label(1, "TTHHexp");
    data.tthh_ready = TthhReady::variants;
}

} // namespace scand
