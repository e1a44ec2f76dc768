#include "figures/yamal1/stitch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "engine/detrend.h"
#include "figures/common/panel.h"
#include "figures/common/site_template.h"
#include "figures/common/study.h"
#include "figures/yamal1/sites.h"
#include "figures/yamal1/yamal1_data.h"
#include "platform/gfx.h"
#include "series/options.h"
#include "series/screen.h"
#include "series/store.h"
#include "utils/graph.h"

namespace yamal1 {

namespace {

using namespace detdata;

constexpr int kStitchN = 11;     // the sites without KHAD
constexpr int kStitchChron = 35; // the common chronology: the axis of slots 1-22
constexpr int kValues = 26;      // the site measures in slots 26 and 27
constexpr int kStitchThick = 5;

} // namespace

void yml_stit(int m) {
    data.sep_ended = true;
    m = std::clamp(m, 1, 3);
    core::Vec1<int> ns;
    if (!read_yml(kStitchN, ns))
        return;
    study::rcs_options(m, true);
    const char* const texts[3] = {"One-curve RCS", "Two-curve RCS", "Three-curve RCS"};
    study::set_path(40, texts[m - 1]);
    cf = kStitchChron;
    stand::detrend();
    const int axis = cfy(kStitchChron), rows = std::clamp(cyr(kStitchChron), 0, kYearCap);

    core::Vec1<int> rings(kStitchN, 0);
    std::vector<std::string> lines;
    for (int k = 1; k <= kStitchN; ++k) {
        const int first = k == 1 ? 1 : ns(k - 1) + 1, last = ns(k);
        study::group_mean(core::Span1<const double>(dx), first, last, study::By::Year, k, {axis, true});
        // The measures over the site's present rings; F over those whose year has a chronology
        // value above 0.
        double index = 0.0, common = 0.0, ratio_sum = 0.0;
        int n = 0, nf = 0;
        for (int i = first; i <= last; ++i)
            for (int j = 0; j < yr(i); ++j) {
                const int r = fy(i) + j - axis + 1;
                if (xok(ad(i) + j) != 1 || r < 1 || r > rows)
                    continue;
                ++n;
                index += dx(ad(i) + j);
                common += crn(r, kStitchChron);
                if (crn(r, kStitchChron) > 0.0) {
                    ratio_sum += dx(ad(i) + j) / crn(r, kStitchChron);
                    ++nf;
                }
            }
        rings(k) = n;
        const double f = nf > 0 ? ratio_sum / nf : 0.0;
        crn(k, kValues) = n > 0 ? index / n : 0.0;
        crn(k, kValues + 1) = f;
        crn(kStitchN + k, kValues) = n > 0 ? common / n : 0.0;
        crn(kStitchN + k, kValues + 1) =
            crn(kStitchN + k, kValues) > 0.0 ? crn(k, kValues) / crn(kStitchN + k, kValues) : 0.0;
        crn(2 * kStitchN + k, kValues) = 0.0;
        crn(2 * kStitchN + k, kValues + 1) = 0.0;
        // The scaled chronology over the site's rows with rings.
        for (int r = 1; r <= kYearCap; ++r)
            crn(r, kStitchN + k) = f > 0.0 && okc(r, k) == 1 ? crn(r, k) / f : 0.0;
        study::smooth_years(k, {k, kStitchN + k});
    }

    for (int k = 1; k <= kStitchN; ++k)
        lines.push_back(core::fmt_i(k, 6) + core::fmt_i(rings(k), 6, core::Ovf::stars));
    lines.push_back("");
    lines.push_back(" First  Last Years   Index  SF Ind     CRN   Ratio");
    for (int k = 1; k <= kStitchN; ++k) {
        std::string l = core::fmt_i(axis + cfy(k) - 1, 6, core::Ovf::stars) +
                        core::fmt_i(axis + cly(k) - 1, 6, core::Ovf::stars) +
                        core::fmt_i(cyr(k), 6, core::Ovf::stars);
        for (const double v : {crn(k, kValues), crn(k, kValues + 1), crn(kStitchN + k, kValues),
                               crn(kStitchN + k, kValues + 1), crn(2 * kStitchN + k, kValues),
                               crn(2 * kStitchN + k, kValues + 1)})
            l += core::fmt_f(v, 8, 3, core::Ovf::stars);
        lines.push_back(l + "  " + core::pad(wnam(20 + k), 20));
    }
    study::write_lines("zzz.prn", lines);
    data.sep_ended = false;
}

void yml_stitd() {
    if (data.sep_ended)
        return;
    const int axis = cfy(kStitchChron);
    site_frame(200, 600, 1600, 2006, 2.7, "NONE", "", "Index Values");
    for (int k = 1; k <= kStitchN; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1)
            study::depth_rows(std::max(cfy(k), 1601 - axis), cly(k), axis, study::slot_values(k),
                              core::Span1<const int>(num.column(k), kYearCap), kStitchThick);
        gfx::messag(core::cut(wnam(20 + k), 3), 200 + 150 * k, 155);
    }
    gfx::setclr(15);
    gfx::messag(core::rtrim(cnam(40)), 1000, 230);
    gfx::messag("a) Not Scaled", 300, 260);
    gfx::endgrf();
    gfx::linwid(1);
    site_frame(610, 1010, 1600, 2006, 2.7, "FLOAT", "Calendar Year", nullptr);
    for (int k = 1; k <= kStitchN; ++k) {
        gfx::setclr(k);
        if (cyr(k) >= 1 && crn(k, kValues + 1) > 0.0)
            study::depth_rows(std::max(cfy(k), 1601 - axis), cly(k), axis, study::slot_values(kStitchN + k),
                              core::Span1<const int>(num.column(k), kYearCap), kStitchThick);
    }
    gfx::setclr(15);
    gfx::messag("b) Scaled to Fit", 300, 670);
    gfx::endgrf();
    gfx::linwid(1);
}

} // namespace yamal1
