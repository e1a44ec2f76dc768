#include "figures/nat98/compare.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/stats.h"
#include "figures/common/spread.h"
#include "figures/common/study.h"
#include "figures/nat98/nat98_data.h"
#include "figures/nat98/sites.h"
#include "platform/gfx.h"
#include "series/depth_profile.h"
#include "series/raw_write.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"
#include "utils/index_file.h"

namespace nat98 {

namespace {

constexpr const char* kReport = "zzz.prn";
constexpr int kColours[4] = {12, 10, 11, 9};
constexpr const char* kCompareNames[4] = {"ulvo", "hugsf0", "sp80sf0", "sp80sf1"};
constexpr int kMinCommon = 20; // correlations need more common years than this

// Reads the region's four files into the emptied bank. Each must exist and add the same number
// of chronologies; otherwise returns the name of the first that does not (empty on success).
// `report_missing`: a missing file is read anyway, so that the reader names it.
std::string read_versions(int region, bool report_missing) {
    using namespace detdata;
    icf = 0;
    int per = -1;
    for (const char* v : kVersions) {
        const std::string file = region_folder(region) + v;
        if (!std::filesystem::exists(file) && !report_missing)
            return file;
        const int before = icf;
        crcsutil::read_index(file, kSlots);
        if (per < 0)
            per = icf - before;
        if (icf - before != per || per == 0)
            return file;
    }
    // Present flags: a depth above 0.
    for (int s = 1; s <= icf; ++s)
        for (int r = 1; r <= kYearCap; ++r)
            okc(r, s) = r <= cyr(s) && num(r, s) > 0 ? 1 : 0;
    return {};
}

// Whether the region's folder holds all four version files.
bool region_ready(int region) {
    return std::ranges::all_of(
        kVersions, [region](const char* v) { return std::filesystem::exists(region_folder(region) + v); });
}

} // namespace

SlotStats slot_stats(int s) {
    using namespace detdata;
    const int n = std::clamp(cyr(s), 0, kYearCap);
    std::vector<double> v;
    for (int r = 1; r <= n; ++r)
        if (okc(r, s) == 1)
            v.push_back(crn(r, s));
    SlotStats st;
    if (!study::mean_sd(v, st.mean, st.sd))
        return {};
    return st;
}

double version_corr(int a, int b) {
    using namespace detdata;
    const int first = std::max(cfy(a), cfy(b)), last = std::min(cly(a), cly(b));
    if (cyr(a) < 1 || cyr(b) < 1 || last - first + 1 <= kMinCommon)
        return 2.0;
    std::vector<double> x, y;
    std::vector<int> ok;
    for (int yr = first; yr <= last; ++yr) {
        const int ra = yr - cfy(a) + 1, rb = yr - cfy(b) + 1;
        if (ra < 1 || rb < 1 || ra > kYearCap || rb > kYearCap)
            continue;
        x.push_back(crn(ra, a));
        y.push_back(crn(rb, b));
        ok.push_back(okc(ra, a) == 1 && okc(rb, b) == 1 ? 1 : 0);
    }
    const int n = static_cast<int>(x.size());
    double r = 2.0;
    int flag = 0;
    stand::covmiss(core::Span1<const double>(x.data(), n), core::Span1<const double>(y.data(), n),
                   core::Span1<const int>(ok.data(), n), n, r, flag);
    return flag == 1 && std::isfinite(r) ? r : 2.0;
}

void comp_crn() {
    using namespace detdata;
    data.comp_ready = false;
    const int keep_cf = cf;
    const int region = cf >= 1 && cf <= kRegions98 ? cf : 1;
    const std::string bad = read_versions(region, true);
    cf = keep_cf;
    if (!bad.empty()) {
        if (std::filesystem::exists(bad))
            stand::out_err(bad + " holds other chronologies than " + region_folder(region) + kVersions[0]);
        study::data_missing(kSet);
        return;
    }
    // Written once the study runs: a refused comparison leaves the report as it was.
    study::write_lines(kReport, {std::string(15, ' ') + "Start  End Year     Mean     SDev"});
    for (int s = 1; s <= icf; ++s)
        study::zscore_slot(s, cfy(s), cly(s));
    data.comp_ready = true;
}

void comp_crnd(int entry) {
    using namespace detdata;
    if (!data.comp_ready)
        return;
    const int m = icf / 4, sites = m / 2, offset = entry == 84 ? sites : 0;
    gfx::name(entry == 84 ? "MXD Indices" : "TRW Indices", "Y");
    gfx::name("", "X");
    gfx::ticks(0, "Y");
    gfx::labels("FLOAT", "XY"); // whatever the figure before left hidden
    // The year labels under a frame take 54 page units with the ticks outside (as the screens
    // have them); the site's name stands above its frame, under the year labels of the panel
    // before, as the z-scores fill the fixed range from its floor to its top. So each frame ends
    // 100 above the next panel's top.
    constexpr int kBetweenPanels = 100;
    for (int p = 1; p <= std::min(5, sites); ++p) {
        const int c = p + offset, depth = m + c;
        grl = 200;
        grr = 2800;
        grt = 150 + 370 * (p - 1);
        grb = grt + 370 - kBetweenPanels;
        if (p == 5)
            gfx::name("Calendar Year", "X");
        const int n = std::clamp(cyr(depth), 0, kYearCap);
        stand::plot_trees(n, core::Span1<const int>(num.column(depth), n));
        crcsutil::zibbox(cfy(depth), cly(depth), -2.99, 2.99);
        gfx::setclr(7);
        gfx::grid(1, 1);
        gfx::linwid(2);
        gfx::height(22);
        gfx::setclr(15);
        gfx::messag(core::rtrim(core::cut(wnam(c), 20)), grl + 50, grt - 35);
        for (int v = 1; v <= 4; ++v) {
            const int s = (v - 1) * m + c, len = std::clamp(cyr(s), 0, kYearCap);
            core::Vec1<double> years(len);
            for (int r = 1; r <= len; ++r)
                years(r) = cfy(s) + r - 1;
            gfx::setclr(kColours[v - 1]);
            crcsutil::line_miss(len, core::Span1<const double>(years.data(), len),
                                core::Span1<const double>(crn.column(s), len),
                                core::Span1<const int>(okc.column(s), len));
            if (p == 1) {
                gfx::linwid(4);
                gfx::messag(kCompareNames[v - 1], grl + 400 * v, grt - 80);
                gfx::linwid(2);
            }
        }
        gfx::endgrf();
        gfx::linwid(1);
    }
    gfx::setclr(15);
}

std::string report_input(int version) {
    const auto file = [version](int k) {
        return region_folder(k) + kVersions[static_cast<std::size_t>(version)];
    };
    for (int k = 1; k <= kRegions98; ++k)
        if (region_ready(k))
            return file(k);
    for (int k = 1; k <= kRegions98; ++k)
        if (std::filesystem::exists(file(k)))
            return file(k);
    return file(1);
}

void comp_rep() {
    using namespace detdata;
    data.comp_ready = false;
    // A report without a single region to compare is refused before it replaces the last one.
    bool any = false;
    for (int k = 1; k <= kRegions98 && !any; ++k)
        any = region_ready(k);
    if (!any) {
        study::data_missing(kSet);
        return;
    }
    stand::OutFile out;
    if (!study::open_table(out, kReport))
        return;
    const auto f72 = [](double v) { return core::fmt_f(v, 7, 2, core::Ovf::stars); };
    for (int k = 1; k <= kRegions98; ++k) {
        const std::string bad = read_versions(k, false);
        std::string head = core::fmt_a(kCodes98[static_cast<std::size_t>(k - 1)], 5) + std::string(7, ' ') +
                           "Start  End Year   Mean   SDev";
        if (!bad.empty())
            head += "  " + bad + " missing";
        study::put(out, kReport, head);
        if (!bad.empty())
            continue;
        const int m = icf / 4;
        for (int c = 1; c <= m; ++c) {
            const auto slot = [&](int v) { return (v - 1) * m + c; };
            std::string line = core::pad(core::cut(wnam(c), 10), 10) + core::fmt_i(1, 2);
            const SlotStats s1 = slot_stats(slot(1));
            line += core::fmt_i(cfy(slot(1)), 5) + core::fmt_i(cly(slot(1)), 5) +
                    core::fmt_i(cyr(slot(1)), 5) + f72(s1.mean) + f72(s1.sd) + "  ";
            for (const auto& [a, b] : {std::pair{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}})
                line += f72(version_corr(slot(a), slot(b)));
            study::put(out, kReport, line);
            for (int v = 2; v <= 4; ++v) {
                if (cfy(slot(v)) == cfy(slot(v - 1)) && cly(slot(v)) == cly(slot(v - 1)))
                    continue;
                const SlotStats s = slot_stats(slot(v));
                study::put(out, kReport,
                           std::string(10, ' ') + core::fmt_i(v, 2) + core::fmt_i(cfy(slot(v)), 5) +
                               core::fmt_i(cly(slot(v)), 5) + core::fmt_i(cyr(slot(v)), 5) + f72(s.mean) +
                               f72(s.sd));
            }
        }
    }
    out.close();
}

} // namespace nat98
