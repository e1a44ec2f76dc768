/*
 * Standardises the eleven sites' series together in two engine runs, one with a single RCS curve
 * and one with two, and turns each run's rings into smoothed site means by age and by row.
 * yml_sep1r does this and writes the report; yml_sepr1d and yml_sepr2d only draw the slots it
 * leaves, so it must run before them. It sets data.sep_ended on entry and clears it as its last
 * step, so a failed read makes both drawings return without output.
 */
#include "figures/yamal1/site_rcs.h"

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

constexpr int kSiteRcsN = 11;     // the sites without KHAD
constexpr int kSiteRcsChron = 80; // the two-curve chronology: the axis of slots 12-22 and 34-44
constexpr int kSiteRcsThick = 3;

void site_rcs_close_panel(std::string_view title, int x, int y) {
    gfx::setclr(15);
    gfx::messag(title, x, y);
    gfx::endgrf();
    gfx::linwid(1);
}

core::Span1<const int> site_rcs_counts_of(int s) { return core::Span1<const int>(num.column(s), kYearCap); }

// One report row: the row number, the eleven counts by age, then 22 values from slot `from` on.
// The counts come from slots 1-11 whichever half is printed, so both halves repeat them; from 1
// gives slots 1-22, from 23 gives slots 23-44.
std::string row_line(int i, int from) {
    std::string l = core::fmt_i(i, 6, core::Ovf::stars);
    for (int k = 1; k <= kSiteRcsN; ++k)
        l += core::fmt_i(num(i, k), 4, core::Ovf::stars);
    for (int s = from; s < from + 2 * kSiteRcsN; ++s)
        l += core::fmt_f(crn(i, s), 7, 3, core::Ovf::stars);
    return l;
}

} // namespace

void yml_sep1r() {
    data.sep_ended = true;
    core::Vec1<int> ns;
    if (!read_yml(kSiteRcsN, ns))
        return;
    study::rcs_options(1, true);
    cf = kSiteRcsChron;
    stand::detrend();
    const int rings = nc >= 1 ? ad(nc) + yr(nc) - 1 : 0;
    // The second detrend writes dx and fx anew, so the first run's rings are copied out before it;
    // with no series in the store, rings is 0 and the copies are empty.
    std::vector<double> one_dx(dx.data(), dx.data() + rings), one_fx(fx.data(), fx.data() + rings);
    study::rcs_options(2, true);
    cf = kSiteRcsChron;
    stand::detrend();

    const study::MeanForm by_age{std::nullopt, true, true}, by_row{cfy(kSiteRcsChron), true};
    const core::Span1<const double> dx1(one_dx.data(), rings), fx1(one_fx.data(), rings);
    for (int k = 1; k <= kSiteRcsN; ++k) {
        // ns(k) is the last series of site k: with ns(1) = 10 and ns(2) = 25, site 2 is series 11
        // to 25.
        const std::vector<int> s = study::range(k == 1 ? 1 : ns(k - 1) + 1, ns(k));
        study::group_mean(fx1, s, study::By::Age, k, by_age);
        study::group_mean(core::Span1<const double>(fx), s, study::By::Age, 2 * kSiteRcsN + k, by_age);
        study::group_mean(dx1, s, study::By::Year, kSiteRcsN + k, by_row);
        study::group_mean(core::Span1<const double>(dx), s, study::By::Year, 3 * kSiteRcsN + k, by_row);
        // Both runs share one set of spans and counts, so each pair is smoothed together under its
        // one-curve slot. For k = 3 the ages are slots 3 and 25, the rows slots 14 and 36.
        study::smooth_ages(k, {k, 2 * kSiteRcsN + k});
        study::smooth_years(kSiteRcsN + k, {kSiteRcsN + k, 3 * kSiteRcsN + k});
    }

    std::vector<std::string> lines{"Name    Start  End"};
    for (int s = 1; s <= 2 * kSiteRcsN; ++s)
        lines.push_back(
            core::pad(core::cut(core::rtrim(wnam(20 + (s > kSiteRcsN ? s - kSiteRcsN : s))), 8), 8) +
            core::fmt_i(cfy(s), 5, core::Ovf::stars) + core::fmt_i(cly(s), 5, core::Ovf::stars));
    lines.insert(lines.end(),
                 {"", "Column 1     = Row", "Column 2-12  = Site sample counts by age",
                  "Column 13-23 = Site RCS curves by age", "Column 24-34 = Site chronologies by row"});
    const int rows = std::clamp(cyr(kSiteRcsChron), 0, kYearCap);
    for (int i = 1; i <= rows; ++i)
        lines.push_back(row_line(i, 1));
    lines.push_back("");
    for (int i = 1; i <= rows; ++i)
        lines.push_back(row_line(i, 2 * kSiteRcsN + 1));
    study::write_lines("zzz.prn", lines);
    data.sep_ended = false;
}

void yml_sepr1d() {
    if (data.sep_ended)
        return;
    // Starting from 2 keeps the age axis, which begins at 1, from having no width when no site has
    // rows.
    int oldest = 2;
    for (int k = 1; k <= kSiteRcsN; ++k)
        if (cyr(k) >= 1)
            oldest = std::max(oldest, std::min(cly(k), kYearCap));
    for (int p = 0; p < 2; ++p) {
        if (p == 0)
            site_frame(150, 550, 1, oldest, 1.6, "NONE", "", "Ring Width");
        else
            site_frame(560, 960, 1, oldest, 1.6, "FLOAT", "Ring Age", nullptr);
        for (int k = 1; k <= kSiteRcsN; ++k) {
            gfx::setclr(k);
            if (cyr(k) >= 1)
                study::depth_rows(cfy(k), cly(k), 1, study::slot_values(p == 0 ? k : 2 * kSiteRcsN + k),
                                  site_rcs_counts_of(k), kSiteRcsThick);
            if (p == 0)
                gfx::messag(core::cut(wnam(20 + k), 3), 250 + 150 * (k - 1), 105);
        }
        if (p == 0)
            site_rcs_close_panel("a) One-curve RCS Site Curves", 1000, 200);
        else
            site_rcs_close_panel("b) Two-curve Site RCS Curves", 1000, 610);
    }
}

void yml_sepr2d() {
    if (data.sep_ended)
        return;
    // The axis is read through cf, so cf must still be 80, as yml_sep1r leaves it.
    const int axis = cfy(cf);
    for (int p = 0; p < 2; ++p) {
        if (p == 0)
            site_frame(150, 550, 1600, 2006, 2.7, "NONE", "", "Index Value");
        else
            site_frame(560, 960, 1600, 2006, 2.7, "FLOAT", "Calendar Year", nullptr);
        for (int k = 1; k <= kSiteRcsN; ++k) {
            const int s = kSiteRcsN + k;
            gfx::setclr(k);
            // Row r is year axis + r - 1, so 1601 - axis is the row of 1600: with an axis from
            // 1500 that is row 101.
            if (cyr(s) >= 1)
                study::depth_rows(std::max(cfy(s), 1601 - axis), cly(s), axis,
                                  study::slot_values(p == 0 ? s : 3 * kSiteRcsN + k), site_rcs_counts_of(s),
                                  kSiteRcsThick);
            if (p == 0)
                gfx::messag(core::cut(wnam(20 + k), 3), 250 + 150 * (k - 1), 105);
        }
        if (p == 0)
            site_rcs_close_panel("a) One-curve RCS Site Chronologies", 400, 180);
        else
            site_rcs_close_panel("b) Two-curve RCS Site Chronologies", 400, 590);
    }
}

} // namespace yamal1
